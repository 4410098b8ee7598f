// SPDX-License-Identifier: MIT
#include "TextFileCommon.h"

#include <QDir>

#include "CodePage.h"
#include "TextFile.h"

namespace textfile {

QString cannotCreate(const QString& fileName, const QString& reason) {
  return QString::fromUtf8("Ne peut cr\u00E9er le fichier %1 : %2").arg(fileName, reason);
}

QString writeFailed(const QString& fileName, QString reason) {
  if (reason.isEmpty()) reason = QString::fromUtf8("raison inconnue");
  return QString::fromUtf8(
             "Erreur d'\u00E9criture dans le fichier %1 : %2. Le fichier n'a pas \u00E9t\u00E9 "
             "enregistr\u00E9 ; s'il existait d\u00E9j\u00E0, il est rest\u00E9 tel quel.")
      .arg(fileName, reason);
}

QString writeFailedCopyKept(const QString& fileName, const QString& reason, const QString& copy) {
  return QString::fromUtf8(
             "Erreur d'\u00E9criture dans le fichier %1 : %2. Son ancien contenu n'a pu y "
             "\u00EAtre remis : il est gard\u00E9 dans %3.")
      .arg(fileName, reason.isEmpty() ? QString::fromUtf8("raison inconnue") : reason, copy);
}

QString notARegularFile() { return QString::fromUtf8("ce n'est pas un fichier ordinaire"); }

namespace {

// The line that holds text[culprit] and where in it, as the text gives it.
struct Place {
  QString line;
  qsizetype column;
  qsizetype lineNo;
};

Place placeOf(const QString& text, qsizetype culprit) {
  const qsizetype start = text.lastIndexOf(u'\n', culprit) + 1;
  const qsizetype end = text.indexOf(u'\n', culprit);
  return {text.mid(start, end < 0 ? -1 : end - start), culprit - start,
          text.first(culprit).count(u'\n')};
}

QString unencodable(const QString& fileName, const Place& place) {
  const QString character = characterName(place.line, place.column);
  return QString::fromUtf8(
             "Le caract\u00E8re %1 de la ligne %2 n'existe pas dans le jeu de caract\u00E8res "
             "Windows-1252 : le fichier %3 n'a pas \u00E9t\u00E9 \u00E9crit.")
      .arg(character)
      .arg(place.lineNo + 1)
      .arg(fileName);
}

QString notUtf8(const QString& fileName, const Place& place) {
  const QString character = characterName(place.line, place.column);
  return QString::fromUtf8(
             "Le caract\u00E8re %1 de la ligne %2 est une moiti\u00E9 de paire de "
             "substitution, qui ne s'\u00E9crit pas en UTF-8 : le fichier %3 n'a pas "
             "\u00E9t\u00E9 \u00E9crit.")
      .arg(character)
      .arg(place.lineNo + 1)
      .arg(fileName);
}

// The first surrogate of the text that is not one of a pair, or -1.
qsizetype loneSurrogate(const QString& text) {
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size; ++i) {
    const QChar c = text.at(i);
    if (!c.isSurrogate()) continue;
    if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
      ++i;
      continue;
    }
    return i;
  }
  return -1;
}

std::variant<std::string, QString> encodeUtf8(const QString& text, const QString& shownName) {
  // Qt would write a lone surrogate as a replacement character: refused
  // instead, as the code page's missing characters are, never substituted.
  if (const qsizetype bad = loneSurrogate(text); bad >= 0)
    return notUtf8(shownName, placeOf(text, bad));
  const QByteArray utf8 = text.toUtf8();
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(utf8.size() + utf8.count('\n')));
  for (const char c : utf8) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}

}  // namespace

std::variant<std::string, QString> encodeForFile(const QString& text, const QString& shownName,
                                                 FileEncoding encoding) {
  if (encoding == FileEncoding::Utf8) return encodeUtf8(text, shownName);
  // A character the code page lacks must never turn into a silent
  // substitute. In one go: a converter per line costs more than the
  // conversion itself.
  QString crlf = text;
  crlf.replace(u'\n', QStringLiteral("\r\n"));
  qsizetype bad = -1;
  auto encoded = toCp1252(crlf, &bad);
  if (encoded) return std::move(*encoded);
  // Where the culprit is in the text given, without the CRs added.
  return unencodable(shownName, placeOf(text, bad - crlf.first(bad).count(u'\n')));
}

}  // namespace textfile

// Windows completes a relative name its own way (TextFile_win.cpp).
#ifndef _WIN32
QString absoluteFileName(const QString& fileName) {
  // As the system writes a path (backslashes on Windows, where Qt's file
  // dialog gives slashes), so that a success names the file as a failure does.
  if (fileName.isEmpty() || QDir::isAbsolutePath(fileName))
    return QDir::toNativeSeparators(fileName);
  QString folder = QDir::currentPath();
  if (!folder.endsWith(u'/')) folder += u'/';
  return QDir::toNativeSeparators(folder + fileName);
}
#endif

// SPDX-License-Identifier: MIT
#include "TextFile.h"

#include <unistd.h>

#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "CodePage.h"

namespace {

SystemWrite& systemWrite() {
  static SystemWrite write = ::write;
  return write;
}

SystemSync& systemSync() {
  static SystemSync sync = ::fsync;
  return sync;
}

QString reasonOf(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString cannotCreate(const QString& fileName) {
  return QString::fromUtf8("Ne peut cr\u00E9er le fichier %1").arg(fileName);
}

QString writeFailed(const QString& fileName, QString reason) {
  if (reason.isEmpty()) reason = QString::fromUtf8("raison inconnue");
  return QString::fromUtf8(
             "Erreur d'\u00E9criture dans le fichier %1 : %2. Le fichier n'a pas \u00E9t\u00E9 "
             "enregistr\u00E9 ; s'il existait d\u00E9j\u00E0, il est rest\u00E9 tel quel.")
      .arg(fileName, reason);
}

QString unencodable(const QString& fileName, const QString& line, qsizetype at, qsizetype lineNo) {
  char32_t cp = line.at(at).unicode();
  if (line.at(at).isHighSurrogate() && at + 1 < line.size() && line.at(at + 1).isLowSurrogate())
    cp = QChar::surrogateToUcs4(line.at(at), line.at(at + 1));
  const QString code = QStringLiteral("U+%1").arg(uint(cp), 4, 16, QChar('0')).toUpper();
  // A control character or a lone surrogate has no glyph to show.
  const QString character =
      QChar::isPrint(cp)
          ? QString::fromUtf8("\u00AB %1 \u00BB (%2)").arg(QString::fromUcs4(&cp, 1), code)
          : code;
  return QString::fromUtf8(
             "Le caract\u00E8re %1 de la ligne %2 n'existe pas dans le jeu de caract\u00E8res "
             "Windows-1252 : le fichier %3 n'a pas \u00E9t\u00E9 \u00E9crit.")
      .arg(character)
      .arg(lineNo + 1)
      .arg(fileName);
}

}  // namespace

QString writeTextFile(const QString& fileName, const QString& text, TextFileError* error) {
  if (error) *error = TextFileError::None;
  const auto failed = [error](TextFileError kind, QString message) {
    if (error) *error = kind;
    return message;
  };
  // Everything is converted before the file is touched: a character the code
  // page lacks must never turn into a silent substitute. In one go: a
  // converter per line costs more than the conversion itself.
  QString crlf = text;
  crlf.replace(u'\n', QStringLiteral("\r\n"));
  qsizetype bad = -1;
  const auto encoded = toCp1252(crlf, &bad);
  if (!encoded) {
    // The line that holds the culprit, and where in it, in the text given.
    const qsizetype at = bad - crlf.first(bad).count(u'\n');
    const qsizetype lineNo = text.first(at).count(u'\n');
    const qsizetype start = text.lastIndexOf(u'\n', at) + 1;
    const qsizetype end = text.indexOf(u'\n', at);
    const QString line = text.mid(start, end < 0 ? -1 : end - start);
    return failed(TextFileError::Unencodable, unencodable(fileName, line, at - start, lineNo));
  }
  const QByteArray bytes =
      QByteArray::fromRawData(encoded->data(), static_cast<qsizetype>(encoded->size()));

  const QFileInfo info(fileName);
  // Only a regular file may be replaced: a rename over a folder, a pipe, a
  // socket or a device would destroy what the user had there. A link is
  // followed, as QSaveFile follows it.
  if (info.exists() && !info.isFile())
    return failed(TextFileError::CannotCreate, cannotCreate(fileName));
  // A file nobody may write is read-only, also to an administrator who could.
  constexpr auto anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
  if (info.exists() && !(info.permissions() & anyWrite))
    return failed(TextFileError::CannotCreate, cannotCreate(fileName));

  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    return failed(TextFileError::CannotCreate, cannotCreate(fileName));
  // Straight to the descriptor, piece by piece: a buffered write that returns
  // every byte proves nothing, and a disk that fills up may take part of a
  // piece and refuse the rest. Nothing is committed unless every byte went.
  const char* data = bytes.constData();
  qint64 left = bytes.size();
  while (left > 0) {
    errno = 0;
    const ssize_t written = systemWrite()(file.handle(), data, std::min(left, TextFilePiece));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write that takes nothing without a reason would loop for ever.
      const int reason = written < 0 && errno != 0 ? errno : EIO;
      file.cancelWriting();
      return failed(TextFileError::WriteFailed, writeFailed(fileName, reasonOf(reason)));
    }
    data += written;
    left -= written;
  }
  // QSaveFile syncs too, but does not say when that fails.
  errno = 0;
  if (systemSync()(file.handle()) != 0) {
    const int reason = errno != 0 ? errno : EIO;
    file.cancelWriting();
    return failed(TextFileError::WriteFailed, writeFailed(fileName, reasonOf(reason)));
  }
  if (!file.commit())
    return failed(TextFileError::WriteFailed, writeFailed(fileName, file.errorString()));
  return {};
}

SystemSync setSystemSync(SystemSync sync) {
  SystemSync previous = std::move(systemSync());
  systemSync() = sync ? std::move(sync) : SystemSync(::fsync);
  return previous;
}

SystemWrite setSystemWrite(SystemWrite write) {
  SystemWrite previous = std::move(systemWrite());
  systemWrite() = write ? std::move(write) : SystemWrite(::write);
  return previous;
}

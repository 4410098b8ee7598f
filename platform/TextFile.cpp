#include "TextFile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include "CodePage.h"

namespace {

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
  // page lacks must never turn into a silent substitute.
  QByteArray bytes;
  const QStringList lines = text.split(u'\n');
  for (qsizetype n = 0; n < lines.size(); ++n) {
    if (n > 0) bytes.append("\r\n");
    qsizetype bad = -1;
    const auto encoded = toCp1252(lines[n], &bad);
    if (!encoded)
      return failed(TextFileError::Unencodable, unencodable(fileName, lines[n], bad, n));
    bytes.append(encoded->data(), static_cast<qsizetype>(encoded->size()));
  }

  const QFileInfo info(fileName);
  if (info.isDir()) return failed(TextFileError::CannotCreate, cannotCreate(fileName));
  // A file nobody may write is read-only, also to an administrator who could.
  constexpr auto anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
  if (info.exists() && !(info.permissions() & anyWrite))
    return failed(TextFileError::CannotCreate, cannotCreate(fileName));

  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly))
    return failed(TextFileError::CannotCreate, cannotCreate(fileName));
  // A full disk may cut a write short without an error: write the rest until
  // the system gives its reason, and never commit a cut-off file.
  const char* data = bytes.constData();
  qint64 left = bytes.size();
  while (left > 0) {
    const qint64 written = file.write(data, left);
    if (written <= 0) break;
    data += written;
    left -= written;
  }
  if (left > 0) {
    const QString reason = file.errorString();
    file.cancelWriting();
    return failed(TextFileError::WriteFailed, writeFailed(fileName, reason));
  }
  if (!file.commit())
    return failed(TextFileError::WriteFailed, writeFailed(fileName, file.errorString()));
  return {};
}

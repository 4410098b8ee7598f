#include "Lines.h"

#include "CodePage.h"

QStringList decodedLines(const std::vector<std::string>& lines) { return fromCp1252Lines(lines); }

QString decodedText(const std::vector<std::string>& lines) {
  QString text;
  for (const QString& line : fromCp1252Lines(lines)) text += line + '\n';
  return text;
}

QByteArray withLineEnds(const std::vector<std::string>& lines) {
  QByteArray bytes;
  for (const std::string& line : lines) bytes += QByteArray::fromStdString(line) + "\r\n";
  return bytes;
}

// SPDX-License-Identifier: MIT
#include "Lines.h"

#include "CodePage.h"
#include "SourceLines.h"

QStringList decodedLines(const std::vector<std::string>& lines) { return fromCp1252Lines(lines); }

QString decodedText(const std::vector<std::string>& lines) {
  QString text;
  for (const QString& line : fromCp1252Lines(lines)) text += line + '\n';
  return text;
}

QString decodedText(const GeneratedSource& source) { return decodedText(linesOf(source)); }

QByteArray withLineEnds(const GeneratedSource& source) { return withLineEnds(linesOf(source)); }

QByteArray withLineEnds(const std::vector<std::string>& lines) {
  QByteArray bytes;
  for (const std::string& line : lines) bytes += QByteArray::fromStdString(line) + "\r\n";
  return bytes;
}

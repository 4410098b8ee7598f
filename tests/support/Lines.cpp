// SPDX-License-Identifier: MIT
#include "Lines.h"

#include "SourceLines.h"
#include "UnicodeText.h"

// Turns lines into what a test expects to see or to find saved. The overloads for a
// GeneratedSource go through linesOf, and the line end follows each line, the last included, so no
// lines give an empty result.
QStringList decodedLines(const std::vector<std::string>& lines) { return fromUtf8Lines(lines); }

QString decodedText(const std::vector<std::string>& lines) {
  QString text;
  for (const QString& line : fromUtf8Lines(lines)) text += line + '\n';
  return text;
}

QString decodedText(const GeneratedSource& source) { return decodedText(linesOf(source)); }

QByteArray withLineEnds(const GeneratedSource& source) { return withLineEnds(linesOf(source)); }

QByteArray withLineEnds(const std::vector<std::string>& lines) {
  QByteArray bytes;
  for (const std::string& line : lines) bytes += QByteArray::fromStdString(line) + "\r\n";
  return bytes;
}

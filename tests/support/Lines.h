// SPDX-License-Identifier: MIT
// The model's lines of UTF-8, as the windows show them and as a saved file
// holds them.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <string>
#include <vector>

#include "GeneratedSource.h"

QStringList decodedLines(const std::vector<std::string>& lines);

// The text of the source field filled with the lines: each followed by a
// line feed. Made line by line, not from the source's own text.
QString decodedText(const std::vector<std::string>& lines);
QString decodedText(const GeneratedSource& source);

// The bytes of a saved file: each line followed by CR LF.
QByteArray withLineEnds(const std::vector<std::string>& lines);
QByteArray withLineEnds(const GeneratedSource& source);

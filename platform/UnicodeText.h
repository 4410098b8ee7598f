// SPDX-License-Identifier: MIT
// Text in any character: composed as the fields keep it (NFC), and the
// model's UTF-8 to and from Qt's strings.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

// The text composed (NFC): a letter and its accents given apart ("e"
// U+0301, as macOS and text copied from a PDF give "é") become the one
// letter where Unicode has it; a mark with no composed form stays as it
// is. A lone surrogate, which is no character, becomes U+FFFD. In time
// linear in the length, a paste of megabytes included: a stretch between
// two places where composing stops (composesApart) that is longer than
// this many UTF-16 units, such as a letter under a hundred marks, is kept
// as it is. Composing composed text changes nothing.
inline constexpr qsizetype LongestComposedStretch = 64;
QString composedText(QStringView text);

// Whether the composition of the text from `position` on does not depend
// on what comes before it, nor that of the text before on what follows:
// the character there is one no earlier character composes with or is
// reordered across. The start and the end of the text are such places.
bool composesApart(QStringView text, qsizetype position);

// UTF-8, the model's text. A lone surrogate is written as U+FFFD; a byte
// that is not UTF-8 is read as U+FFFD.
std::string utf8Text(QStringView text);
QString fromUtf8Text(std::string_view utf8);

// Line lists, as the windows hand them to the model and back.
std::vector<std::string> utf8Lines(const QStringList& lines);
QStringList fromUtf8Lines(const std::vector<std::string>& lines);

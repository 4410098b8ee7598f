// SPDX-License-Identifier: MIT
// The one place where Qt's Unicode text meets the model's Windows-1252 bytes.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

QString fromCp1252(std::string_view bytes);

// The bytes as UTF-8, without a QString in between: for large text written
// out whole.
std::string utf8FromCp1252(std::string_view bytes);

// Every conversion into the code page below first composes the text (NFC):
// a letter and its accent given apart ("e" U+0301, as macOS and text copied
// from a PDF give "é") are the one letter of the code page.
QString composedForCp1252(const QString& text);

// Whether a combining mark (or a sign the code page holds as a letter,
// U+212B) is kept once composed after the character before it: "e" then
// U+0301 is; the field that takes it holds both, which convert as the one
// letter.
bool composesIntoCp1252(QChar before, QStringView character);

// The text in Windows-1252, or nothing when a character has no byte there
// even composed; then *firstUnencodable, when given, receives that
// character's index in text, as given.
std::optional<std::string> toCp1252(const QString& text, qsizetype* firstUnencodable = nullptr);

// Whether the code point has a byte in Windows-1252.
bool isCp1252(char32_t codePoint);

// The text, composed, without the characters Windows-1252 cannot hold (lone
// surrogates included).
QString withoutUnencodable(const QString& text);

// The character that starts at `position` in the text (a pair of surrogates
// whole), named for the user: "« c » (U+XXXX)", or its code alone where it
// has no glyph to show or would break the line it is shown on (a control
// character, a lone surrogate, a line or paragraph separator).
QString characterName(const QString& text, qsizetype position);

// The characters of the text, composed, that Windows-1252 cannot hold, each
// once, in the order they come (a pair of surrogates is one character).
QStringList unencodableCharacters(const QString& text);

// The text in Windows-1252, leaving out what the code page lacks: for text
// that should hold nothing else, such as a composing field's.
std::string toCp1252Kept(const QString& text);
std::string toCp1252Kept(QStringView text);

// Line lists, as the windows hand them to the model and back.
std::vector<std::string> toCp1252Lines(const QStringList& lines);  // leaves out what it lacks
QStringList fromCp1252Lines(const std::vector<std::string>& lines);
// The lines as one text, each followed by '\n', the last one included.
QString fromCp1252Text(const std::vector<std::string>& lines);

// SPDX-License-Identifier: MIT
// The one place where Qt's Unicode text meets Windows-1252, the code page in
// which Delphi reads and saves a unit: files read and written in it.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

QString fromCp1252(std::string_view bytes);

// The bytes as UTF-8, without a QString in between: for large text written
// out whole.
std::string utf8FromCp1252(std::string_view bytes);

// The text in Windows-1252, composed first (NFC): a letter and its accent
// given apart ("e" U+0301, as macOS and text copied from a PDF give "é")
// are the one letter of the code page. Nothing when a character has no byte
// there even composed; then *firstUnencodable, when given, receives that
// character's index in text, as given.
std::optional<std::string> toCp1252(const QString& text, qsizetype* firstUnencodable = nullptr);

// Whether the code point has a byte in Windows-1252.
bool isCp1252(char32_t codePoint);

// The character that starts at `position` in the text (a pair of surrogates
// whole), named for the user: "« c » (U+XXXX)", or its code alone where it
// has no glyph to show or would break the line it is shown on (a control
// character, a lone surrogate, a line or paragraph separator).
QString characterName(const QString& text, qsizetype position);

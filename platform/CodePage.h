// The one place where Qt's Unicode text meets the model's Windows-1252 bytes.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

QString fromCp1252(std::string_view bytes);

// The text in Windows-1252, or nothing when a character has no byte there;
// then *firstUnencodable, when given, receives that character's index in text.
std::optional<std::string> toCp1252(const QString& text, qsizetype* firstUnencodable = nullptr);

// Whether the code point has a byte in Windows-1252.
bool isCp1252(char32_t codePoint);

// SPDX-License-Identifier: MIT
// Object Pascal source cut into its tokens, comments apart, and the
// character conversions the reader and the generator need: UTF-8, and
// Windows-1252 for the Delphi form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pascal {

// A string that does not end on its line, or a character Pascal has no use
// for, is a Bad token.
enum class Kind { Identifier, Number, String, Symbol, Bad };

// Offsets of 32 bits: a token costs 12 bytes, so that a source of
// one-character tokens takes a dozen times its size, no more.
struct Token {
  Kind kind;
  std::uint32_t begin, end;  // bytes of the source
};

struct Comment {
  std::uint32_t begin, end;
};

// The longest source the offsets hold.
inline constexpr std::size_t MaxSource = 0xFFFFFFFE;

// The tokens and comments of a source of at most MaxSource bytes, in order.
void tokenize(std::string_view source, std::vector<Token>& tokens, std::vector<Comment>& comments);

// Pascal's words are the same in any case (ASCII letters).
bool sameWord(std::string_view a, std::string_view b);
bool digit(unsigned char c);
bool hexDigit(unsigned char c);

// Windows-1252: the character of a byte, and the byte of a character.
char32_t characterOf(unsigned char byte);
std::optional<char> byteOf(char32_t c);

// UTF-8: a character appended; the character whose sequence starts at
// `at`, and its length, 0 when the bytes there are not UTF-8 (overlong
// forms and surrogates included); "U+0107".
void appendUtf8(std::string& out, char32_t c);
std::pair<char32_t, std::size_t> decodeAt(std::string_view text, std::size_t at);
std::string codePoint(char32_t c);

// Whether the character acts on a terminal or on the lines around it: a
// control character (C0, DEL, C1), a line or paragraph separator, a
// direction mark.
bool actsOnTerminal(char32_t c);

// Text as one line that acts on no terminal: UTF-8 as it is, but a
// character that acts on it as its code point, "<U+000A>", and a byte that
// is not UTF-8 as its value, "<0xFF>".
std::string visibleText(std::string_view text);

}  // namespace pascal

// SPDX-License-Identifier: MIT
#include "PascalSource.h"

#include <cctype>

namespace {

// Its own encoder, not the model's: what checks the generator's text shares
// no code with what writes or reads it.
void appendUtf8(std::string& out, char32_t c) {
  // U+00E9 takes the two-byte branch: 0xC0 | 3 is 0xC3 and 0x80 | 0x29 is 0xA9. Surrogates are not
  // refused but take three bytes, which is how the reader shows a lone one.
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// True for the bytes 0x80 to 0xBF, which only follow a lead byte; counting the others counts
// characters.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::size_t charactersOf(const std::string& line) {
  std::size_t count = 0;
  for (const char c : line) count += !continuation(c);
  return count;
}

// Moves one index through the joined lines: the outer loop looks for a quote or a #, the inner one
// reads a whole expression from there. Comments get no special treatment, so an apostrophe in one
// opens a literal.
std::optional<StringExpressions> readStringExpressions(const std::vector<std::string>& lines) {
  std::string src;
  // The line feeds let an expression run on over a line end, and show when a literal is still open
  // at one.
  for (const auto& l : lines) src += l + '\n';

  StringExpressions out;
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < src.size() && (src[i] == ' ' || src[i] == '\n')) ++i;
  };
  while (i < src.size()) {
    if (src[i] != '\'' && src[i] != '#') {
      ++i;
      continue;
    }
    std::string value;
    char32_t high = 0;  // a UTF-16 surrogate waiting for its pair
    std::size_t places = 0;
    const auto flush = [&] {  // a lone surrogate, shown as such
      if (high) appendUtf8(value, high);
      high = 0;
    };
    const auto endLiteral = [&] {
      out.longestLiteral = std::max(out.longestLiteral, places);
      places = 0;
    };
    for (;;) {
      if (i < src.size() && src[i] == '\'') {
        // A quote after a high surrogate means that its pair is not coming.
        flush();
        ++i;
        for (;;) {
          if (i >= src.size() || src[i] == '\n') return std::nullopt;
          if (src[i] == '\'') {
            if (i + 1 < src.size() && src[i + 1] == '\'') {
              value += '\'';
              places += 2;
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          // Only lead bytes count, so a two-byte character takes one place.
          places += !continuation(src[i]);
          value += src[i++];
        }
      } else if (i < src.size() && src[i] == '#') {
        ++i;
        char32_t code = 0;
        if (i < src.size() && src[i] == '$') {
          ++i;
          while (i < src.size() && std::isxdigit(static_cast<unsigned char>(src[i]))) {
            const char c = src[i++];
            // Setting bit 0x20 makes a letter lower case: E gives 14, so $E9 is 14 * 16 + 9 = 233.
            code = code * 16 + static_cast<char32_t>(std::isdigit(static_cast<unsigned char>(c))
                                                         ? c - '0'
                                                         : (c | 0x20) - 'a' + 10);
          }
          ++places;
        } else {
          while (i < src.size() && std::isdigit(static_cast<unsigned char>(src[i])))
            code = code * 10 + static_cast<char32_t>(src[i++] - '0');
        }
        if (code >= 0xD800 && code <= 0xDBFF) {
          flush();
          high = code;
        } else if (code >= 0xDC00 && code <= 0xDFFF && high) {
          // For #$D83D#$DE00 this is 0x10000 + 0xF400 + 0x200, which is U+1F600. high outlives a
          // +, so the two halves may stand on either side of one.
          appendUtf8(value, 0x10000 + ((high - 0xD800) << 10) + (code - 0xDC00));
          high = 0;
        } else {
          flush();
          appendUtf8(value, code);
        }
      }
      // Literals and characters may follow each other directly or after a '+'.
      const std::size_t mark = i;
      skipBlanks();
      if (i < src.size() && src[i] == '+') {
        endLiteral();
        ++i;
        skipBlanks();
        continue;
      }
      // Glued means with no blank between. Without that or a + the expression ends, and i goes
      // back to before the blanks. In 'a' + S + 'b' the name S ends it as well, so a and b become
      // two values.
      if (i == mark && i < src.size() && (src[i] == '\'' || src[i] == '#')) continue;
      i = mark;
      break;
    }
    endLiteral();
    // A high surrogate may still be waiting when the expression ends.
    flush();
    out.values.push_back(value);
  }
  return out;
}

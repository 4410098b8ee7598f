// SPDX-License-Identifier: MIT
#include "PascalTokens.h"

#include <algorithm>
#include <array>

namespace pascal {
namespace {

// Windows-1252 is Latin-1 but for 0x80-0x9F; the five bytes it leaves
// undefined stand for the C1 controls of the same number, as the windows'
// converter reads them.
constexpr std::array<char16_t, 32> High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// A byte from 0x80 up counts as a letter, so a word with UTF-8 letters stays one token without
// being decoded: each byte of a multibyte character passes this test.
bool identifierStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}
bool identifierPart(unsigned char c) { return identifierStart(c) || (c >= '0' && c <= '9'); }

// The source cut into Pascal's tokens, comments apart. A string that does
// not end on its line or a character Pascal has no use for becomes a Bad
// token: it matters only where the call or its statement stands.
class Lexer {
 public:
  explicit Lexer(std::string_view source) : s_(source) {}

  void run(std::vector<Token>& tokens, std::vector<Comment>& comments) {
    // Each turn moves i_ by at least one byte, which is what ends the loop. Comments are tested
    // before token(), because '/' and '(' are symbols too and would otherwise be cut as such.
    while (i_ < s_.size()) {
      const auto c = static_cast<unsigned char>(s_[i_]);
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
        ++i_;
      } else if (c == '/' && at(1) == '/') {
        const std::size_t start = i_;
        while (i_ < s_.size() && s_[i_] != '\n' && s_[i_] != '\r') ++i_;
        comments.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(i_)});
      } else if (c == '{' || (c == '(' && at(1) == '*')) {
        // Taken before skipPast, which moves i_ to the comment's end.
        const auto start = static_cast<std::uint32_t>(i_);
        const auto end =
            static_cast<std::uint32_t>(c == '{' ? skipPast("}", 1) : skipPast("*)", 2));
        comments.push_back({start, end});
      } else {
        tokens.push_back(token());
      }
    }
  }

 private:
  unsigned char at(std::size_t ahead) const {
    // Past the end this gives 0, which is no digit, letter or sign, so callers look ahead and loop
    // on digits without checking bounds themselves.
    return i_ + ahead < s_.size() ? static_cast<unsigned char>(s_[i_ + ahead]) : 0;
  }

  // Past the end mark of a comment opened here, or to the end of the source.
  std::size_t skipPast(std::string_view mark, std::size_t opening) {
    // The search starts after the opening mark, so "(*)" does not close itself with its own star.
    // The first end mark found closes the comment, whatever marks were opened inside it.
    const std::size_t found = s_.find(mark, i_ + opening);
    i_ = found == std::string_view::npos ? s_.size() : found + mark.size();
    return i_;
  }

  Token token() {
    const std::size_t start = i_;
    const auto c = static_cast<unsigned char>(s_[i_]);
    // Reads i_ when called, not when defined: each branch must move i_ past its token first.
    const auto make = [&](Kind kind) {
      return Token{kind, static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(i_)};
    };
    // The token keeps its '&'. Before a digit from 0 to 7, '&' instead begins a number further
    // down.
    if (c == '&' && identifierStart(at(1))) {  // an identifier named as a keyword
      ++i_;
      while (i_ < s_.size() && identifierPart(at(0))) ++i_;
      return make(Kind::Identifier);
    }
    if (identifierStart(c)) {
      while (i_ < s_.size() && identifierPart(at(0))) ++i_;
      return make(Kind::Identifier);
    }
    if (digit(c)) {
      while (digit(at(0))) ++i_;
      // The point needs a digit behind it, so "1..5" gives 1, ".." and 5 rather than a number "1."
      // and a stray point.
      if (at(0) == '.' && digit(at(1))) {
        ++i_;
        while (digit(at(0))) ++i_;
      }
      // An 'e' with no digits after it is left for the next token. In "2E-3" the step of two
      // passes "E-" and the loop takes the 3; in "2E3" it passes "E3" and the loop finds nothing
      // more.
      if ((at(0) == 'e' || at(0) == 'E') &&
          (digit(at(1)) || ((at(1) == '+' || at(1) == '-') && digit(at(2))))) {
        i_ += 2;
        while (digit(at(0))) ++i_;
      }
      return make(Kind::Number);
    }
    if ((c == '$' && hexDigit(at(1))) || (c == '%' && (at(1) == '0' || at(1) == '1')) ||
        (c == '&' && at(1) >= '0' && at(1) <= '7')) {
      ++i_;
      while (hexDigit(at(0))) ++i_;
      return make(Kind::Number);
    }
    if (c == '\'' || c == '#') return characterString(start);
    static constexpr std::string_view pairs[] = {":=", "<>", "<=", ">=", ".."};
    // Pairs come before single characters, or ":=" would be cut into ':' and '='. At the last byte
    // substr gives one character, which matches no pair.
    for (const std::string_view pair : pairs) {
      if (s_.substr(i_, 2) == pair) {
        i_ += 2;
        return make(Kind::Symbol);
      }
    }
    if (std::string_view("()[],;:=+-*/.^@<>").find(static_cast<char>(c)) !=
        std::string_view::npos) {
      ++i_;
      return make(Kind::Symbol);
    }
    const auto [character, length] = decodeAt(s_, i_);
    i_ += length == 0 ? 1 : length;
    return make(Kind::Bad);
  }

  // Quoted pieces and character codes written together, 'a'#13'b': one
  // string in Pascal.
  Token characterString(std::size_t start) {
    bool bad = false;
    // One turn for each quoted piece or code, as long as they touch: 'a'#13'b' takes three turns,
    // and a blank between them ends the token.
    while (i_ < s_.size() && (s_[i_] == '\'' || s_[i_] == '#')) {
      if (s_[i_] == '#') {
        ++i_;
        if (at(0) == '$' && hexDigit(at(1))) {
          ++i_;
          while (hexDigit(at(0))) ++i_;
        } else if (digit(at(0))) {
          while (digit(at(0))) ++i_;
        } else {
          bad = true;
          break;
        }
        continue;
      }
      ++i_;
      for (;;) {
        // i_ stays on the line break, so an unclosed quote spoils only the rest of its own line
        // and the next line is cut normally.
        if (i_ >= s_.size() || s_[i_] == '\n' || s_[i_] == '\r') {
          bad = true;  // a string ends on its line
          break;
        }
        if (s_[i_] == '\'') {
          // A doubled quote is an apostrophe inside the string, so it is tested before a quote is
          // taken as the end: 'it''s' is one piece.
          if (at(1) == '\'') {
            i_ += 2;
            continue;
          }
          ++i_;
          break;
        }
        ++i_;
      }
      // The break above leaves only the inner loop; this one ends the token.
      if (bad) break;
    }
    return Token{bad ? Kind::Bad : Kind::String, static_cast<std::uint32_t>(start),
                 static_cast<std::uint32_t>(i_)};
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

}  // namespace

void tokenize(std::string_view source, std::vector<Token>& tokens, std::vector<Comment>& comments) {
  // Adds to both vectors without clearing them, so what they already held stays in front.
  Lexer(source).run(tokens, comments);
}

char32_t characterOf(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? High[byte - 0x80] : byte;
}

std::optional<char> byteOf(char32_t c) {
  // 0x80 to 0x9F go through the table instead: 0x81 is found there as itself, while 0x80, absent
  // from it, has no byte.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (std::size_t i = 0; i < High.size(); ++i)
    if (High[i] == c) return static_cast<char>(0x80 + i);
  return std::nullopt;
}

// Takes c as given, with no test for surrogates or values above 0x10FFFF. For 0x107, c >> 6 is 4
// and the low six bits are 7, giving the bytes C4 87.
void appendUtf8(std::string& out, char32_t c) {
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

// The character whose UTF-8 sequence starts at `at`, and its length; a
// length of 0 when the bytes there are not UTF-8 (overlong forms and
// surrogates included).
std::pair<char32_t, std::size_t> decodeAt(std::string_view text, std::size_t at) {
  // `at` must lie inside the text, since the first byte is read before any length is checked.
  const auto* b = reinterpret_cast<const unsigned char*>(text.data()) + at;
  const std::size_t left = text.size() - at;
  if (b[0] < 0x80) return {b[0], 1};
  std::size_t length = 0;
  char32_t min = 0;
  // C0 and C1 could begin only overlong forms, and F5 and up only values above 0x10FFFF, so they
  // get no length.
  if (b[0] >= 0xC2 && b[0] <= 0xDF)
    length = 2, min = 0x80;
  else if (b[0] >= 0xE0 && b[0] <= 0xEF)
    length = 3, min = 0x800;
  else if (b[0] >= 0xF0 && b[0] <= 0xF4)
    length = 4, min = 0x10000;
  if (length == 0 || length > left) return {0, 0};
  // The shift keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four. C4 87 gives 4, then 4 << 6 | 7 = 0x107.
  char32_t c = b[0] & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((b[k] & 0xC0) != 0x80) return {0, 0};
    c = (c << 6) | (b[k] & 0x3F);
  }
  // Some bad forms show only in the result: E0 80 80 gives 0, below its minimum of 0x800, and ED
  // A0 80 gives the surrogate 0xD800.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {0, 0};
  return {c, length};
}

std::string codePoint(char32_t c) {
  constexpr char hex[] = "0123456789ABCDEF";
  std::string text = "U+";
  // Starting at 12 pads small values to four digits: 0xA gives "U+000A".
  for (int shift = c > 0xFFFF ? 16 : 12; shift >= 0; shift -= 4) text += hex[(c >> shift) & 15];
  return text;
}

bool sameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Only ASCII letters are folded; bytes of other characters must match exactly.
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool hexDigit(unsigned char c) {
  return digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool actsOnTerminal(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x061C ||
         c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string visibleText(std::string_view text) {
  constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto [c, length] = decodeAt(text, i);
    if (length == 0) {
      // Moves on by one byte only, so a valid character right after a broken one is still read.
      const auto byte = static_cast<unsigned char>(text[i++]);
      out += {'<', '0', 'x', hex[byte >> 4], hex[byte & 15], '>'};
      continue;
    }
    if (actsOnTerminal(c))
      out.append("<").append(codePoint(c)).append(">");
    else
      out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

}  // namespace pascal

std::string utf8FromWindows1252(std::string_view bytes) {
  std::string out;
  // A first guess at the size: a byte from 0x80 up becomes two or three bytes, and the string
  // grows if needed.
  out.reserve(bytes.size() + bytes.size() / 4);
  for (const char b : bytes)
    pascal::appendUtf8(out, pascal::characterOf(static_cast<unsigned char>(b)));
  return out;
}

bool windows1252FromUtf8(std::string_view utf8, std::string& bytes) {
  // `utf8` must not view `bytes`, which is emptied before reading. After a false return `bytes`
  // holds only the characters converted before the failure.
  bytes.clear();
  bytes.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto [c, length] = pascal::decodeAt(utf8, i);
    if (length == 0) return false;
    const std::optional<char> byte = pascal::byteOf(c);
    if (!byte) return false;
    bytes += *byte;
    i += length;
  }
  return true;
}

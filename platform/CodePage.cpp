// SPDX-License-Identifier: MIT
#include "CodePage.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {
// Windows-1252 is Latin-1 but for 0x80-0x9F, where 27 bytes are typographic
// characters and five (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1
// controls of the same number, as Qt's converter reads them. A table of our
// own converts both ways exactly as that converter does (the tests check
// every byte and character against it) without opening it: the first use
// loads the ICU converter data, a megabyte, as the main window is built.
constexpr std::array<char16_t, 32> High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

struct Table {
  std::array<char16_t, 256> character{};
  std::array<std::pair<char16_t, unsigned char>, 256> bytes{};  // sorted by character
};

constexpr Table makeTable() {
  Table t;
  for (std::size_t b = 0; b < 256; ++b) {
    const char16_t c = b >= 0x80 && b < 0xA0 ? High[b - 0x80] : static_cast<char16_t>(b);
    t.character[b] = c;
    t.bytes[b] = {c, static_cast<unsigned char>(b)};
  }
  std::sort(t.bytes.begin(), t.bytes.end());
  return t;
}

constexpr Table Cp1252 = makeTable();

// The byte of a character, if the code page has one.
std::optional<char> byteOf(char16_t c) {
  if (c < 256 && Cp1252.character[c] == c) return static_cast<char>(c);  // most text
  const auto found = std::lower_bound(Cp1252.bytes.begin(), Cp1252.bytes.end(), std::pair(c, '\0'),
                                      [](auto a, auto b) { return a.first < b.first; });
  if (found == Cp1252.bytes.end() || found->first != c) return std::nullopt;
  return static_cast<char>(found->second);
}

// Text into bytes written at out, which has room for one per UTF-16 unit;
// the index of the first unit that has no byte, or -1.
qsizetype encodeInto(QStringView text, char* out) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const std::optional<char> byte = byteOf(text[i].unicode());
    if (!byte) return i;
    out[i] = *byte;
  }
  return -1;
}
// Whether every unit of the text has a byte.
bool encodes(QStringView text) {
  return std::all_of(text.begin(), text.end(),
                     [](QChar c) { return byteOf(c.unicode()).has_value(); });
}

// Where the character starting at i ends: a pair of surrogates is one.
qsizetype characterEnd(QStringView text, qsizetype i) {
  const bool pair =
      text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
  return i + (pair ? 2 : 1);
}

char32_t codePointAt(QStringView text, qsizetype i) {
  return characterEnd(text, i) == i + 2 ? QChar::surrogateToUcs4(text[i], text[i + 1])
                                        : text[i].unicode();
}

// Where the stretch that starts at `start` ends: a character and the
// combining marks after it, all a letter of the code page can be composed
// from.
qsizetype stretchEnd(QStringView text, qsizetype start) {
  qsizetype end = characterEnd(text, start);
  while (end < text.size() && QChar::combiningClass(codePointAt(text, end)) != 0)
    end = characterEnd(text, end);
  return end;
}

// One stretch composed (NFC). A letter of the code page takes one accent at
// most, so only its first characters need composing: Qt composes in a time
// that grows with the square of the length, and a hostile stretch may hold
// a million marks.
QString composedStretch(QStringView stretch) {
  constexpr qsizetype Composed = 16;
  qsizetype head = std::min(stretch.size(), Composed);
  if (head < stretch.size() && stretch[head].isLowSurrogate()) ++head;
  QString composed = stretch.left(head).toString().normalized(QString::NormalizationForm_C);
  composed += stretch.mid(head);
  return composed;
}

bool composes(QStringView stretch) { return encodes(stretch) || encodes(composedStretch(stretch)); }

// The text composed a stretch at a time, so that a long line costs in
// proportion to its length. Composing across stretches (Korean jamo) makes
// nothing the code page has.
QString composedStretches(QStringView text) {
  QString composed;
  composed.reserve(text.size());
  for (qsizetype start = 0; start < text.size();) {
    const qsizetype end = stretchEnd(text, start);
    const QStringView stretch = text.mid(start, end - start);
    if (encodes(stretch))
      composed += stretch;
    else
      composed += composedStretch(stretch);
    start = end;
  }
  return composed;
}

// The first character of the text, by its index there, that composing
// leaves without a byte.
qsizetype firstUncomposable(QStringView text) {
  for (qsizetype start = 0; start < text.size();) {
    const qsizetype end = stretchEnd(text, start);
    const QStringView stretch = text.mid(start, end - start);
    if (!composes(stretch)) {
      // The character that spoils it: a letter takes one accent at most,
      // so this stops within the first few.
      qsizetype at = 0;
      while (composes(stretch.left(characterEnd(stretch, at)))) at = characterEnd(stretch, at);
      return start + at;
    }
    start = end;
  }
  return -1;
}
}  // namespace

QString fromCp1252(std::string_view bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(text.data());
  for (const char b : bytes) *out++ = Cp1252.character[static_cast<unsigned char>(b)];
  return text;
}

std::string utf8FromCp1252(std::string_view bytes) {
  auto length = [](char16_t c) -> std::size_t { return c < 0x80 ? 1 : (c < 0x800 ? 2 : 3); };
  std::size_t size = 0;
  for (const char b : bytes) size += length(Cp1252.character[static_cast<unsigned char>(b)]);
  std::string text(size, '\0');
  char* out = text.data();
  for (const char b : bytes) {
    const char16_t c = Cp1252.character[static_cast<unsigned char>(b)];
    if (c < 0x80) {
      *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
      *out++ = static_cast<char>(0xC0 | (c >> 6));
      *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      *out++ = static_cast<char>(0xE0 | (c >> 12));
      *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return text;
}

bool isCp1252(char32_t codePoint) {
  if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return false;  // a surrogate is no character
  return codePoint <= 0xFFFF && byteOf(static_cast<char16_t>(codePoint)).has_value();
}

std::optional<std::string> toCp1252(const QString& text, qsizetype* firstUnencodable) {
  std::string bytes(static_cast<std::size_t>(text.size()), '\0');
  if (encodeInto(text, bytes.data()) < 0) return bytes;
  // Only text the code page does not take as it is pays for composing.
  const QString composed = composedStretches(text);
  bytes.resize(static_cast<std::size_t>(composed.size()));
  if (encodeInto(composed, bytes.data()) < 0) return bytes;
  if (firstUnencodable) *firstUnencodable = firstUncomposable(text);
  return std::nullopt;
}

QString characterName(const QString& text, qsizetype position) {
  const QChar first = text.at(position);
  char32_t cp = first.unicode();
  if (first.isHighSurrogate() && position + 1 < text.size() &&
      text.at(position + 1).isLowSurrogate())
    cp = QChar::surrogateToUcs4(first, text.at(position + 1));
  const QString code = QStringLiteral("U+%1").arg(uint(cp), 4, 16, QChar('0')).toUpper();
  // Qt counts the line and paragraph separators printable, but shown they
  // break the line they are named on, in a terminal or a dialog.
  const QChar::Category category = QChar::category(cp);
  if (!QChar::isPrint(cp) || category == QChar::Separator_Line ||
      category == QChar::Separator_Paragraph)
    return code;
  return QString::fromUtf8("\u00AB %1 \u00BB (%2)").arg(QString::fromUcs4(&cp, 1), code);
}

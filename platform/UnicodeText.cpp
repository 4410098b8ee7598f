// SPDX-License-Identifier: MIT
#include "UnicodeText.h"

#include <QChar>
#include <QList>
#include <algorithm>

namespace {
constexpr char16_t Replacement = 0xFFFD;

// No character below U+0300 composes with one before it, is reordered, or
// decomposes into a mark: text of those alone is composed as it is.
constexpr char16_t FirstMark = 0x0300;

bool plain(QStringView text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < FirstMark; });
}

bool pairAt(QStringView text, qsizetype i) {
  return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
}

char32_t codePointAt(QStringView text, qsizetype i) {
  return pairAt(text, i) ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
}

// No character past the first two planes decomposes into two (the
// ideographs of the third decompose into one): the table below is read from
// those planes alone, a ninth of the code points (test_codepage holds it).
constexpr char32_t LastCanonicalPair = 0x1FFFF;

// The characters that compose with a character before them though they are
// no mark (Hangul vowels and final consonants, some Indic vowel signs), and
// the marks that do, read once from Qt's tables: the second character of
// every canonical pair.
const std::vector<char32_t>& composingSeconds() {
  static const std::vector<char32_t> seconds = [] {
    std::vector<char32_t> found;
    for (char32_t c = 0xA0; c <= LastCanonicalPair; ++c) {
      if (QChar::decompositionTag(c) != QChar::Canonical) continue;
      const QList<uint> parts = QChar::decomposition(c).toUcs4();
      if (parts.size() == 2) found.push_back(parts[1]);
    }
    // A syllable and its final consonant compose by rule, not by table.
    for (char32_t c = 0x11A8; c <= 0x11C2; ++c) found.push_back(c);
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
  }();
  return seconds;
}
}  // namespace

bool composesApart(QStringView text, qsizetype position) {
  if (position <= 0 || position >= text.size()) return true;
  if (text[position].isLowSurrogate() && text[position - 1].isHighSurrogate()) return false;
  const char32_t c = codePointAt(text, position);
  // The line and paragraph separators, which a multi-line field holds from
  // its first text on, compose with nothing: answered before the table,
  // which is then not made at start-up.
  if (c < FirstMark || c == 0x2028 || c == 0x2029) return true;
  if (QChar::combiningClass(c) != 0) return false;
  // A few letters decompose into marks (U+0F73), which are then reordered.
  if (QChar::decompositionTag(c) == QChar::Canonical &&
      QChar::combiningClass(codePointAt(QChar::decomposition(c), 0)) != 0)
    return false;
  return !std::binary_search(composingSeconds().begin(), composingSeconds().end(), c);
}

QString composedText(QStringView text) {
  if (plain(text)) return text.toString();
  // Qt composes a string in place, moving the rest of it at each letter it
  // makes: the text is composed a piece at a time, cut where composing
  // cannot cross, once a piece is this long.
  constexpr qsizetype Piece = 64;
  QString composed;
  composed.reserve(text.size());
  const auto add = [&](qsizetype from, qsizetype to) {
    const QStringView piece = text.mid(from, to - from);
    if (plain(piece))
      composed += piece;
    else
      composed += piece.toString().normalized(QString::NormalizationForm_C);
  };
  qsizetype start = 0;    // of the piece
  qsizetype stretch = 0;  // where composing last could stop
  // Qt 6.4 composes nothing more of a string once it has made a letter
  // beyond the basic plane (U+1109A): a piece that holds such a letter ends
  // where composing can stop.
  bool beyond = false;
  // The stretch that ends here, kept as it is when too long.
  const auto stretchEnds = [&](qsizetype end) {
    if (end - stretch > LongestComposedStretch) {
      add(start, stretch);
      composed += text.mid(stretch, end - stretch);
      start = end;
    }
  };
  for (qsizetype i = 0; i < text.size();) {
    if (text[i].isSurrogate() && !pairAt(text, i)) {
      stretchEnds(i);
      add(start, i);
      composed += QChar(Replacement);
      start = stretch = ++i;
      beyond = false;
      continue;
    }
    if (i > stretch && composesApart(text, i)) {
      stretchEnds(i);
      if (i > start && (beyond || i - start >= Piece)) {
        add(start, i);
        start = i;
        beyond = false;
      }
      stretch = i;
    }
    const bool pair = pairAt(text, i);
    beyond = beyond || pair;
    i += pair ? 2 : 1;
  }
  stretchEnds(text.size());
  add(start, text.size());
  return composed;
}

std::string utf8Text(QStringView text) {
  std::string utf8;
  utf8.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t c = text[i].unicode();
    if (pairAt(text, i)) {
      c = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    } else if (text[i].isSurrogate()) {
      c = Replacement;
    }
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      utf8 += static_cast<char>(0xE0 | (c >> 12));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      utf8 += static_cast<char>(0xF0 | (c >> 18));
      utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

QString fromUtf8Text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::vector<std::string> utf8Lines(const QStringList& lines) {
  std::vector<std::string> converted;
  converted.reserve(static_cast<std::size_t>(lines.size()));
  for (const QString& line : lines) converted.push_back(utf8Text(line));
  return converted;
}

QStringList fromUtf8Lines(const std::vector<std::string>& lines) {
  QStringList converted;
  converted.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& line : lines) converted << fromUtf8Text(line);
  return converted;
}

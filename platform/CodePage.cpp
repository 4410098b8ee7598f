#include "CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <bitset>
#include <utility>

namespace {
// The code page as Qt's converter reads it. The converter maps the 256 bytes
// one to one onto characters of the basic plane, so a table read from it once
// converts both ways exactly as it does, without its cost per call and
// without the room it reserves for a text longer than it will be.
struct Table {
  bool valid = false;  // false if the converter is not one to one: then it does the work
  std::array<char16_t, 256> character{};
  std::array<std::pair<char16_t, unsigned char>, 256> bytes{};  // sorted by character
};

const Table& table() {
  static const Table read = [] {
    Table t;
    std::array<char, 256> all;
    for (int b = 0; b < 256; ++b) all[static_cast<std::size_t>(b)] = static_cast<char>(b);
    QStringDecoder decoder("windows-1252");
    const QString decoded = decoder.decode(QByteArrayView(all.data(), qsizetype(all.size())));
    if (decoder.hasError() || decoded.size() != 256) return t;
    for (std::size_t b = 0; b < 256; ++b) {
      const char16_t c = decoded.at(static_cast<qsizetype>(b)).unicode();
      if (QChar::isSurrogate(c)) return t;
      t.character[b] = c;
      t.bytes[b] = {c, static_cast<unsigned char>(b)};
    }
    std::sort(t.bytes.begin(), t.bytes.end());
    if (std::adjacent_find(t.bytes.begin(), t.bytes.end(),
                           [](auto a, auto b) { return a.first == b.first; }) != t.bytes.end())
      return t;
    t.valid = true;
    return t;
  }();
  return read;
}

// The byte of a character, if the code page has one.
std::optional<char> byteOf(const Table& t, char16_t c) {
  if (c < 256 && t.character[c] == c) return static_cast<char>(c);  // most text
  const auto found = std::lower_bound(t.bytes.begin(), t.bytes.end(), std::pair(c, '\0'),
                                      [](auto a, auto b) { return a.first < b.first; });
  if (found == t.bytes.end() || found->first != c) return std::nullopt;
  return static_cast<char>(found->second);
}

// Text into bytes written at out, which has room for one per UTF-16 unit;
// the index of the first unit that has no byte, or -1.
qsizetype encodeInto(const Table& t, QStringView text, char* out) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const std::optional<char> byte = byteOf(t, text[i].unicode());
    if (!byte) return i;
    out[i] = *byte;
  }
  return -1;
}
}  // namespace

QString fromCp1252(std::string_view bytes) {
  const Table& t = table();
  if (!t.valid) {
    QStringDecoder decoder("windows-1252");
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  }
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(text.data());
  for (const char b : bytes) *out++ = t.character[static_cast<unsigned char>(b)];
  return text;
}

QString fromCp1252Text(const std::vector<std::string>& lines) {
  qsizetype size = 0;
  for (const std::string& line : lines) size += static_cast<qsizetype>(line.size()) + 1;
  const Table& t = table();
  if (!t.valid) {
    QString text;
    text.reserve(size);
    for (const std::string& line : lines) text += fromCp1252(line) + u'\n';
    return text;
  }
  QString text(size, Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(text.data());
  for (const std::string& line : lines) {
    for (const char b : line) *out++ = t.character[static_cast<unsigned char>(b)];
    *out++ = u'\n';
  }
  return text;
}

namespace {
bool encodes(char32_t codePoint) {
  QStringEncoder encoder("windows-1252");
  const QByteArray bytes = encoder.encode(QString::fromUcs4(&codePoint, 1));
  return !encoder.hasError() && bytes.size() == 1;
}
}  // namespace

bool isCp1252(char32_t codePoint) {
  if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return false;  // a surrogate is no character
  if (codePoint > 0xFFFF) return encodes(codePoint);
  // Opening a converter costs far more than the test itself, and a paste is
  // tested one character at a time: each answer of the basic plane is kept.
  thread_local std::bitset<0x10000> known, answer;
  if (!known[codePoint]) {
    answer[codePoint] = encodes(codePoint);
    known[codePoint] = true;
  }
  return answer[codePoint];
}

std::optional<std::string> toCp1252(const QString& text, qsizetype* firstUnencodable) {
  if (const Table& t = table(); t.valid) {
    std::string bytes(static_cast<std::size_t>(text.size()), '\0');
    if (encodeInto(t, text, bytes.data()) < 0) return bytes;
  } else {
    QStringEncoder encoder("windows-1252");
    const QByteArray bytes = encoder.encode(text);
    // The encoder drops a lone surrogate silently, so count what came out.
    if (!encoder.hasError() && bytes.size() == text.size())
      return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  }
  if (firstUnencodable) {
    // Find the culprit one code point at a time; only reached on failure.
    for (qsizetype i = 0; i < text.size(); ++i) {
      char32_t cp = text.at(i).unicode();
      const bool pair =
          text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
      if (pair) cp = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
      if (!isCp1252(cp) || (text.at(i).isSurrogate() && !pair)) {
        *firstUnencodable = i;
        break;
      }
      if (pair) ++i;
    }
  }
  return std::nullopt;
}

QString withoutUnencodable(const QString& text) {
  if (toCp1252(text)) return text;
  QString kept;
  kept.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      ++i;  // no character beyond the basic plane is in the code page
      continue;
    }
    if (!c.isSurrogate() && isCp1252(c.unicode())) kept += c;
  }
  return kept;
}

// One conversion in the usual case: a large message has thousands of lines.
QStringList unencodableCharacters(const QString& text) {
  QStringList found;
  if (toCp1252(text)) return found;
  for (qsizetype i = 0; i < text.size();) {
    const bool pair =
        text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    const qsizetype length = pair ? 2 : 1;
    // Nothing beyond the basic plane is in the code page, nor is a surrogate.
    if ((pair || text.at(i).isSurrogate() || !isCp1252(text.at(i).unicode())) &&
        !found.contains(text.mid(i, length)))
      found.append(text.mid(i, length));
    i += length;
  }
  return found;
}

std::string toCp1252Kept(QStringView text) {
  if (const Table& t = table(); t.valid) {
    std::string bytes(static_cast<std::size_t>(text.size()), '\0');
    if (encodeInto(t, text, bytes.data()) < 0) return bytes;
  }
  return toCp1252Kept(text.toString());
}

std::string toCp1252Kept(const QString& text) {
  if (std::optional<std::string> bytes = toCp1252(text)) return std::move(*bytes);
  return toCp1252(withoutUnencodable(text)).value_or(std::string());
}

std::vector<std::string> toCp1252Lines(const QStringList& lines) {
  std::vector<std::string> converted;
  converted.reserve(static_cast<std::size_t>(lines.size()));
  for (const QString& line : lines) {
    if (std::optional<std::string> bytes = toCp1252(line))
      converted.push_back(std::move(*bytes));
    else
      converted.push_back(toCp1252Kept(line));
  }
  return converted;
}

QStringList fromCp1252Lines(const std::vector<std::string>& lines) {
  QStringList converted;
  converted.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& line : lines) converted << fromCp1252(line);
  return converted;
}

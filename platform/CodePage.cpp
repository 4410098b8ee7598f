#include "CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <bitset>

QString fromCp1252(std::string_view bytes) {
  QStringDecoder decoder("windows-1252");
  return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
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
  QStringEncoder encoder("windows-1252");
  const QByteArray bytes = encoder.encode(text);
  // The encoder drops a lone surrogate silently, so count what came out.
  if (!encoder.hasError() && bytes.size() == text.size())
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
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

std::string toCp1252Kept(const QString& text) {
  if (std::optional<std::string> bytes = toCp1252(text)) return std::move(*bytes);
  return toCp1252(withoutUnencodable(text)).value_or(std::string());
}

std::vector<std::string> toCp1252Lines(const QStringList& lines) {
  std::vector<std::string> converted;
  converted.reserve(static_cast<std::size_t>(lines.size()));
  // All lines in one conversion: opening the converter costs more than
  // converting a line. The code page has one byte per character, so each
  // line is the next slice of its own length.
  if (const std::optional<std::string> bytes = toCp1252(lines.join(QString()))) {
    std::size_t at = 0;
    for (const QString& line : lines) {
      converted.emplace_back(*bytes, at, static_cast<std::size_t>(line.size()));
      at += static_cast<std::size_t>(line.size());
    }
    return converted;
  }
  for (const QString& line : lines) converted.push_back(toCp1252Kept(line));
  return converted;
}

QStringList fromCp1252Lines(const std::vector<std::string>& lines) {
  QStringList converted;
  converted.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& line : lines) converted << fromCp1252(line);
  return converted;
}

// SPDX-License-Identifier: MIT
// Feeds arbitrary descriptions to both generators, for both targets, and
// checks what must hold for any input: no crash, lines within the
// compiler's limit (in characters) and free of control characters, every
// literal closed and short enough (codes counted), nothing but Windows-1252
// in the Delphi form and UTF-8 in both, and the message and title read back
// from the source, codes decoded, exactly as given (a byte that is not
// UTF-8 as U+FFFD).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>

#include "Generator.h"
#include "PascalSource.h"
#include "PascalTokens.h"
#include "SourceLines.h"

namespace {

void require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

// Text as it comes, mostly not UTF-8, or made of characters from every
// plane (beyond Windows-1252 most of them), as the windows give it.
std::string someText(FuzzedDataProvider& in, std::size_t most) {
  if (in.ConsumeBool()) return in.ConsumeRandomLengthString(most);
  std::string text;
  const std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, most);
  for (std::size_t i = 0; i < count && in.remaining_bytes() > 0; ++i) {
    // Mostly letters of a few scripts, some apostrophes and controls.
    char32_t c;
    switch (in.ConsumeIntegralInRange<int>(0, 5)) {
      case 0: c = in.ConsumeIntegralInRange<char32_t>(0, 0x7F); break;
      case 1: c = in.ConsumeIntegralInRange<char32_t>(0x80, 0x7FF); break;
      case 2: c = in.ConsumeIntegralInRange<char32_t>(0x800, 0xFFFF); break;
      case 3: c = in.ConsumeIntegralInRange<char32_t>(0x10000, 0x10FFFF); break;
      case 4: c = '\''; break;
      default: c = in.ConsumeBool() ? 0x0107 : 0x1F600; break;
    }
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
    pascal::appendUtf8(text, c);
  }
  return text;
}

std::vector<std::string> someLines(FuzzedDataProvider& in) {
  std::vector<std::string> lines(in.ConsumeIntegralInRange<std::size_t>(0, 8));
  for (auto& l : lines) l = someText(in, 2000);
  return lines;
}

// The text the source must give back: each byte that does not start a
// UTF-8 character as U+FFFD.
std::string asRead(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto [c, length] = pascal::decodeAt(text, i);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(text, i, length);
      i += length;
    }
  }
  return out;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (std::size_t i = 0; i < lines.size(); ++i) s += (i ? "\r" : "") + asRead(lines[i]);
  return s;
}

void check(const GeneratedSource& source, const std::vector<std::string>& texts, Target target) {
  require(!source.empty(), "no line");
  std::size_t bytes = 0;
  for (const std::string_view line : source) {
    require(charactersOf(std::string(line)) <= MaxLineLength, "line over the length limit");
    for (char c : line) require(static_cast<unsigned char>(c) >= 32, "control character in a line");
    for (std::size_t i = 0; i < line.size();) {
      const auto [c, length] = pascal::decodeAt(line, i);
      require(length > 0, "not UTF-8");
      require(target == Target::Lazarus || pascal::byteOf(c), "not in Windows-1252");
      i += length;
    }
    const std::string_view text = source.text().substr(bytes, line.size() + 1);
    require(text.size() == line.size() + 1 && text.substr(0, line.size()) == line &&
                text.back() == '\n',
            "text and lines differ");
    bytes += line.size() + 1;
  }
  require(bytes == source.text().size(), "text longer than its lines");
  const auto read = readStringExpressions(linesOf(source));
  require(read.has_value(), "literal left open");
  require(read->longestLiteral <= MaxLiteralLength, "literal over the length limit");
  require(read->values == texts, "text not recoverable");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  // TSortie holds 0..3; anything else is not a value of the type.
  const auto form = static_cast<TSortie>(in.ConsumeIntegralInRange<int>(0, 3));

  const Target target = in.ConsumeBool() ? Target::Lazarus : Target::Delphi;

  TAppelDLG d{someLines(in),    in.ConsumeIntegral<int>(),        in.ConsumeIntegral<int>(),
              in.ConsumeBool(), in.ConsumeRandomLengthString(64), form};
  check(GenererSourceDLG(d, target), {joined(d.Lignes)}, target);

  TAppelBOX b{someText(in, 2000),        someLines(in),
              in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>(),
              in.ConsumeIntegral<int>(), form};
  check(GenererSourceBOX(b, target), {joined(b.Lignes), asRead(b.Titre)}, target);
  return 0;
}

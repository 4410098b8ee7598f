// SPDX-License-Identifier: MIT
// Feeds arbitrary descriptions to both generators and checks what must hold
// for any input: no crash, lines within the compiler's limit and free of
// control characters, every literal closed and short enough, and the message
// and title read back from the source exactly as given.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>

#include "Generator.h"
#include "PascalSource.h"
#include "SourceLines.h"

namespace {

void require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

std::vector<std::string> someLines(FuzzedDataProvider& in) {
  std::vector<std::string> lines(in.ConsumeIntegralInRange<std::size_t>(0, 8));
  for (auto& l : lines) l = in.ConsumeRandomLengthString(2000);
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (std::size_t i = 0; i < lines.size(); ++i) s += (i ? "\r" : "") + lines[i];
  return s;
}

void check(const GeneratedSource& source, const std::vector<std::string>& texts) {
  require(!source.empty(), "no line");
  std::size_t bytes = 0;
  for (const std::string_view line : source) {
    require(line.size() <= MaxLineLength, "line over the length limit");
    for (char c : line) require(static_cast<unsigned char>(c) >= 32, "control character in a line");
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

  TAppelDLG d{someLines(in),    in.ConsumeIntegral<int>(),        in.ConsumeIntegral<int>(),
              in.ConsumeBool(), in.ConsumeRandomLengthString(64), form};
  check(GenererSourceDLG(d), {joined(d.Lignes)});

  TAppelBOX b{in.ConsumeRandomLengthString(2000), someLines(in),
              in.ConsumeIntegral<int>(),          in.ConsumeIntegral<int>(),
              in.ConsumeIntegral<int>(),          form};
  check(GenererSourceBOX(b), {joined(b.Lignes), b.Titre});
  return 0;
}

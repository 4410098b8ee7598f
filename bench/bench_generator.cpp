// SPDX-License-Identifier: MIT
// Generation time against the size of the message, beside a plain memcpy of
// the bytes it writes: the generator should stay linear and within a small
// factor of that copy.
#include <benchmark/benchmark.h>

#include <cstring>

#include "Generator.h"

namespace {

TAppelBOX messageOf(std::size_t bytes, const char* line =
                                           "Une ligne de message ordinaire, avec l'apostrophe et "
                                           "l'\u00E9t\u00E9 !") {
  TAppelBOX a = initialCallBOX();
  a.Boutons = 3;
  a.Sortie = soCase;
  // Lines of about the width of the message field, with an apostrophe in each.
  a.Lignes.clear();
  std::size_t total = 0;
  while (total < bytes) {
    a.Lignes.push_back(line);
    total += a.Lignes.back().size();
  }
  return a;
}

void Generate(benchmark::State& state) {
  const TAppelBOX a = messageOf(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(GenererSourceBOX(a));
  state.SetBytesProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(Generate)->RangeMultiplier(8)->Range(64, 1 << 20)->Complexity(benchmark::oN);

// A Polish message, for each target: the Delphi form writes a code for each
// letter Windows-1252 lacks, the Lazarus form copies them.
constexpr const char* Polish =
    "Czy zapisa\u0107 zmiany w pliku \u017A\u00F3\u0142w ? Za\u017C\u00F3\u0142\u0107 "
    "g\u0119\u015Bl\u0105 ja\u017A\u0144";

void GeneratePolish(benchmark::State& state) {
  const TAppelBOX a = messageOf(static_cast<std::size_t>(state.range(0)), Polish);
  const Target target = state.range(1) ? Target::Lazarus : Target::Delphi;
  for (auto _ : state) benchmark::DoNotOptimize(GenererSourceBOX(a, target));
  state.SetBytesProcessed(state.iterations() * state.range(0));
  state.SetLabel(state.range(1) ? "lazarus" : "delphi");
}
BENCHMARK(GeneratePolish)->ArgsProduct({{4096, 1 << 20}, {0, 1}});

// Copies as many bytes as the generator writes for the same message, line
// ends included.
void Memcpy(benchmark::State& state) {
  const std::size_t written =
      GenererSourceBOX(messageOf(static_cast<std::size_t>(state.range(0)))).text().size();
  std::string from(written, 'x');
  std::string to(from.size(), '\0');
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
  state.counters["written"] = static_cast<double>(written);
}
BENCHMARK(Memcpy)->RangeMultiplier(8)->Range(64, 1 << 20);

}  // namespace

BENCHMARK_MAIN();

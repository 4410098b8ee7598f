// SPDX-License-Identifier: MIT
// Reading existing calls back: 10,000 calls of mixed styles (the generator's
// own source for many descriptions, and the spellings real code uses:
// comments between tokens, PChar casts, #13#10 and sLineBreak, flags in
// another order or as a number, qualified and lowercase names, each call
// in a few lines of the user's code), and one call of a 4 MiB message,
// beside a memcpy of the same bytes. The reader should stay linear in the
// size of the source.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <variant>
#include <vector>

#include "Generator.h"
#include "Reader.h"

// The heap in use, and its peak since it was last reset, counted by the
// program's own operator new: what reading a large source holds at most.
namespace {
std::size_t heapInUse = 0, heapPeak = 0;
}  // namespace

// Neither end inlined: inlined into the library's allocation and
// deallocation, GCC takes the malloc() and free() inside for a mismatch
// with the operators (-Wmismatched-new-delete).
[[gnu::noinline]] void* operator new(std::size_t bytes) {
  void* p = std::malloc(bytes ? bytes : 1);
  if (!p) throw std::bad_alloc();
  heapInUse += malloc_usable_size(p);
  heapPeak = std::max(heapPeak, heapInUse);
  return p;
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  if (!p) return;
  heapInUse -= malloc_usable_size(p);
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

// A small deterministic generator, so that every run reads the same calls.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

 private:
  std::uint64_t state_;
};

// Words, apostrophes, accented letters and a Polish one among them.
constexpr const char* Words[] = {
    "Enregistrer",
    "les",
    "modifications",
    "du",
    "fichier",
    "l'\u00E9t\u00E9",
    "d'abord",
    "Supprimer",
    "?",
    "copie",
    "termin\u00E9e",
    "r\u00E9seau",
    "zapisa\u0107",
    "jour",
};

std::string sentence(Random& r) {
  std::string s;
  for (int n = 1 + r.below(10); n > 0; --n)
    s += std::string(s.empty() ? "" : " ") + Words[r.below(14)];
  return s;
}

std::vector<std::string> message(Random& r) {
  std::vector<std::string> lines(static_cast<std::size_t>(1 + r.below(3)));
  for (std::string& l : lines) l = sentence(r);
  return lines;
}

// A form the set offers: the bare call always, the if-form for two buttons,
// the case-form for three.
TSortie formFor(Random& r, int count) {
  if (r.below(3) == 0) return soStandart;
  return count == 2 ? soIf : count == 3 ? soCase : soStandart;
}

std::string generated(Random& r) {
  if (r.below(2) == 0) {
    TAppelDLG d = initialCallDLG();
    d.Lignes = message(r);
    d.Style = r.below(5);
    d.Boutons = r.below(6);
    d.Aide = r.below(4) == 0;
    d.Contexte = std::to_string(r.below(5000));
    d.Sortie = formFor(r, ButtonSetsDLG[d.Boutons].count);
    return std::string(GenererSourceDLG(d).text());
  }
  TAppelBOX b = initialCallBOX();
  b.Titre = sentence(r);
  b.Lignes = message(r);
  b.Style = r.below(5);
  b.Boutons = r.below(6);
  b.Defaut = 1 + r.below(ButtonSetsBOX[b.Boutons].count);
  b.Sortie = formFor(r, ButtonSetsBOX[b.Boutons].count);
  return std::string(GenererSourceBOX(b).text());
}

// A literal of the text, apostrophes doubled, in UTF-8.
std::string quoted(const std::string& text) {
  std::string q = "'";
  for (const char c : text) q += c == '\'' ? std::string("''") : std::string(1, c);
  return q + "'";
}

// The call as people write it, in a few lines of their own code.
std::string realCode(Random& r) {
  const std::string a = quoted(sentence(r)), b = quoted(sentence(r));
  const std::string title = quoted(sentence(r));
  std::string call;
  switch (r.below(8)) {
    case 0:
      call = "  if MessageDlg(" + a + " + sLineBreak + " + b +
             ", mtConfirmation, [mbYes, mbNo], 0) = mrYes then\n    Save;\n";
      break;
    case 1:
      call = "  Application.MessageBox(PChar(" + a + "#13#10" + b + "), PChar(" + title +
             "),\n    MB_ICONQUESTION or MB_DEFBUTTON2 or MB_YESNOCANCEL);\n";
      break;
    case 2:
      call = "  case MessageDlg(" + a +
             ", mtWarning, mbYesNoCancel, 0) of\n    mrYes: Save;\n"
             "    mrNo: ;\n    mrCancel: Abort;\n  end;\n";
      break;
    case 3:
      call = "  Dialogs.MessageDlg( { le texte } " + a + " (* puis *) + #13 + " + b +
             ", // deux lignes\n    mtInformation { type }, [mbOK], 0);\n";
      break;
    case 4: call = "  dialogs.messagedlg(" + a + ", mterror, [mbok, mbhelp], 1040);\n"; break;
    case 5:
      call = "  if Application.MessageBox(" + a + ", " + title +
             ", $24) = IDYES then\n    Application.Terminate;\n";
      break;
    case 6:
      call = "  Result := Application.MessageBox(" + a + ", " + title +
             ", MB_OKCANCEL + MB_ICONSTOP) = IDOK;\n";
      break;
    default:
      call = "  if MessageDlg(" + a +
             ", mtConfirmation, [mbYes, mbNo], 0) <> mrYes then\n"
             "    Exit;\n";
      break;
  }
  return "procedure TFormMain.Button" + std::to_string(r.below(100)) +
         "Click(Sender: TObject);\nbegin\n  // " + "avant l'appel\n" + call +
         "  Modified := False;\nend;\n";
}

// 10,000 calls, half of them the generator's, half real code, interleaved.
const std::vector<std::string>& mixedCalls() {
  static const std::vector<std::string> calls = [] {
    Random r(20270104);
    std::vector<std::string> all;
    for (int i = 0; i < 10000; ++i) all.push_back(i % 2 ? realCode(r) : generated(r));
    return all;
  }();
  return calls;
}

std::size_t bytesOf(const std::vector<std::string>& sources) {
  std::size_t bytes = 0;
  for (const std::string& s : sources) bytes += s.size();
  return bytes;
}

// Every source must hold a call read: a benchmark of refusals would
// measure the wrong thing.
void requireRead(benchmark::State& state, const ReadResult& result) {
  if (const auto* refusal = std::get_if<ReadRefusal>(&result))
    state.SkipWithError(("a call not read: " + placedReason(*refusal)).c_str());
}

void ReadMixedCalls(benchmark::State& state) {
  const std::vector<std::string>& calls = mixedCalls();
  for (const std::string& source : calls) requireRead(state, readCall(source));
  for (auto _ : state)
    for (const std::string& source : calls) benchmark::DoNotOptimize(readCall(source));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(calls.size()));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytesOf(calls)));
  state.counters["calls"] = static_cast<double>(calls.size());
  state.counters["bytes"] = static_cast<double>(bytesOf(calls));
}
BENCHMARK(ReadMixedCalls)->Unit(benchmark::kMillisecond);

// Read, then written back unchanged: what opening a call and keeping it
// costs.
void ReadAndRewriteMixedCalls(benchmark::State& state) {
  const std::vector<std::string>& calls = mixedCalls();
  for (const std::string& source : calls) requireRead(state, readCall(source));
  for (auto _ : state) {
    for (const std::string& source : calls) {
      const ReadResult result = readCall(source);
      const ReadCall& read = std::get<ReadCall>(result);
      if (read.page == CallPage::DLG)
        benchmark::DoNotOptimize(rewriteCall(source, read, read.dlg));
      else
        benchmark::DoNotOptimize(rewriteCall(source, read, read.box));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(calls.size()));
}
BENCHMARK(ReadAndRewriteMixedCalls)->Unit(benchmark::kMillisecond);

// The generator's source for a message of that many bytes, in UTF-8: lines
// of about the message field's width, or one letter a line, the command
// line's worst case.
std::string largeCall(std::size_t bytes, bool oneLetterLines) {
  TAppelDLG d = initialCallDLG();
  d.Boutons = 3;
  d.Sortie = soCase;
  d.Lignes.clear();
  const std::string line =
      oneLetterLines ? std::string("a")
                     : "Une ligne de message ordinaire, avec l'apostrophe et l'\u00E9t\u00E9 !";
  for (std::size_t total = 0; total < bytes; total += line.size() + 1) d.Lignes.push_back(line);
  return std::string(GenererSourceDLG(d).text());
}

void ReadLargeMessage(benchmark::State& state) {
  const std::string source =
      largeCall(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
  requireRead(state, readCall(source));
  for (auto _ : state) benchmark::DoNotOptimize(readCall(source));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.size()));
  state.SetComplexityN(static_cast<std::int64_t>(source.size()));
  state.counters["source"] = static_cast<double>(source.size());
  // Beyond the source, what one read holds at its peak, per byte of source.
  const std::size_t before = heapInUse;
  heapPeak = heapInUse;
  benchmark::DoNotOptimize(readCall(source));
  state.counters["heap_per_byte"] =
      static_cast<double>(heapPeak - before) / static_cast<double>(source.size());
}
// Ordinary lines at four sizes up to 4 MiB, for the fit; one-letter lines
// at 4 MiB.
BENCHMARK(ReadLargeMessage)
    ->ArgsProduct({{256 << 10, 1 << 20, 2 << 20, 4 << 20}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(ReadLargeMessage)->Args({4 << 20, 1})->Unit(benchmark::kMillisecond);

// Copies the 4 MiB message's source: the floor of any pass over it.
void MemcpyLargeMessage(benchmark::State& state) {
  const std::string from = largeCall(4 << 20, false);
  std::string to(from.size(), '\0');
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(from.size()));
}
BENCHMARK(MemcpyLargeMessage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// SPDX-License-Identifier: MIT
// Looks for inputs on which the reader of existing calls is not linear: each
// file given is grown to two sizes, four times apart, by repeating it whole
// and by repeating a short piece of it in place (where a piece is repeated,
// the reader meets the same tokens many times over: comments, joins, line
// ends, flags), and the times of reading each size (and of writing the call
// back, where it reads) are compared. A linear reader takes about four times
// as long for the larger; a time more than ten times as long, once it is
// long enough to measure, is reported with the grown input, written into
// the folder given as <file's name>.<first byte repeated>-<bytes>.scaled.
// The fuzzer finds hangs on its own; a quadratic cost on its small inputs
// is too short for its timeout.
//
//   reader_scaling FOLDER FILE...    exit status 1 when an input scales badly
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Reader.h"

namespace {

constexpr std::size_t SmallBytes = 64 << 10, LargeBytes = 256 << 10;
constexpr double WorstRatio = 10;  // linear is 4, quadratic 16
constexpr double MeasurableSeconds = 0.005;

// Reads the source and, where it holds a call, writes that call back: the
// work a user's "open, change, write back" costs. The best of `attempts`.
double secondsToRead(const std::string& source, int attempts) {
  double best = 1e9;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    const auto start = std::chrono::steady_clock::now();
    const ReadResult result = readCall(source);
    if (const auto* read = std::get_if<ReadCall>(&result)) {
      if (read->page == CallPage::DLG)
        (void)rewriteCall(source, *read, read->dlg);
      else
        (void)rewriteCall(source, *read, read->box);
    }
    best = std::min(
        best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

// How many times as long the larger takes, for four times the size; once,
// then, when that is too long, again from the best of three of each, so
// that a pause of the machine is not taken for the reader's cost.
double growthRatio(const std::string& small, const std::string& large, double& largeSeconds) {
  const double scale = static_cast<double>(small.size()) / static_cast<double>(large.size()) * 4;
  double ts = secondsToRead(small, 1), tl = secondsToRead(large, 1);
  if (tl >= MeasurableSeconds && tl / std::max(ts, 1e-9) * scale > WorstRatio) {
    ts = secondsToRead(small, 3);
    tl = secondsToRead(large, 3);
  }
  largeSeconds = tl;
  return tl / std::max(ts, 1e-9) * scale;
}

// The input with input[at, at + length) repeated until it is about `bytes`
// long.
std::string grown(std::string_view input, std::size_t at, std::size_t length, std::size_t bytes) {
  const std::string_view piece = input.substr(at, length);
  const std::size_t times = std::max<std::size_t>(1, (bytes - input.size()) / piece.size() + 1);
  std::string out(input.substr(0, at));
  out.reserve(input.size() + times * piece.size());
  for (std::size_t i = 0; i < times; ++i) out += piece;
  out += input.substr(at + length);
  return out;
}

struct Growth {
  std::size_t at, length;
  const char* what;
};

bool scalesWell(const std::string& file, const std::string& input, const std::string& folder) {
  std::vector<Growth> growths{{0, input.size(), "the whole input"}};
  for (const std::size_t quarter : {0, 1, 2, 3}) {
    const std::size_t at = input.size() * quarter / 4;
    growths.push_back({at, std::min<std::size_t>(16, input.size() - at), "a piece"});
  }
  bool well = true;
  for (const Growth& g : growths) {
    if (g.length == 0) continue;
    const std::string small = grown(input, g.at, g.length, SmallBytes);
    const std::string large = grown(input, g.at, g.length, LargeBytes);
    double tl = 0;
    const double ratio = growthRatio(small, large, tl);
    if (tl >= MeasurableSeconds && ratio > WorstRatio) {
      const std::string out = folder + "/" + file.substr(file.find_last_of('/') + 1) + "." +
                              std::to_string(g.at) + "-" + std::to_string(g.length) + ".scaled";
      std::ofstream(out, std::ios::binary) << large;
      std::printf(
          "%s: %s repeated (bytes %zu, %zu of them): %zu bytes in %.1f ms, %.1f times"
          " as long as a quarter of them; the larger is %s\n",
          file.c_str(), g.what, g.at, g.length, large.size(), tl * 1e3, ratio, out.c_str());
      well = false;
    }
  }
  return well;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: reader_scaling FOLDER FILE...\n");
    return 64;
  }
  int bad = 0, checked = 0;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      std::fprintf(stderr, "%s: cannot be read\n", argv[i]);
      return 2;
    }
    if (input.empty() || input.size() > SmallBytes) continue;
    ++checked;
    bad += !scalesWell(argv[i], input, argv[1]);
  }
  std::printf("%d inputs grown to %zu and %zu bytes, %d not linear\n", checked, SmallBytes,
              LargeBytes, bad);
  return bad ? 1 : 0;
}

// SPDX-License-Identifier: MIT
// dialogcrafter-gen as a function of its arguments and standard streams.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The program's help and version texts, in UTF-8.
std::string helpText();
std::string versionText();

// The standard streams of one run. The program passes its own descriptors
// (systemStreams()); tests and the fuzzer run it over memory.
struct GeneratorStreams {
  // Up to `size` bytes of standard input into `data`: how many, 0 at its
  // end (read no further), or -1 with errno set.
  std::function<std::ptrdiff_t(char* data, std::size_t size)> read;
  // All of `bytes` to standard output, or to standard error: false, with
  // errno set, when not all of them went.
  std::function<bool(std::string_view bytes)> write;
  std::function<bool(std::string_view bytes)> writeError;
  // The stream was closed when the program started.
  bool inputClosed = false;
  bool outputClosed = false;
};

// Runs the command line (the arguments after the program's name): reads the
// message from standard input when no line is given, writes the source to
// standard output or the -o file, reasons to standard error. Returns the
// exit status (sysexits.h).
int runGenerator(const std::vector<std::string>& args, const GeneratorStreams& streams);

// One run over memory: standard input holds `input`, and what the program
// writes is kept.
struct GeneratorRun {
  int status = -1;
  std::string out, err;
};
GeneratorRun runGenerator(const std::vector<std::string>& args, std::string_view input = {});

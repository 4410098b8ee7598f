// SPDX-License-Identifier: MIT
// dialogcrafter-gen as a function of its arguments and standard streams.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Console.h"

// The program's help and version texts, in UTF-8.
std::string helpText();
std::string versionText();

// The standard streams of one run: the program's own (standardStreams()),
// or memory for tests and the fuzzer.
using GeneratorStreams = StandardStreams;

// Runs the command line (the arguments after the program's name): reads the
// message from standard input when no line is given, writes the source to
// standard output or the -o file, reasons to standard error. Returns the
// exit status (SysExits.h).
int runGenerator(const std::vector<std::string>& args, const GeneratorStreams& streams);

// One run over memory: standard input holds `input`, and what the program
// writes is kept.
struct GeneratorRun {
  int status = -1;
  std::string out, err;
};
GeneratorRun runGenerator(const std::vector<std::string>& args, std::string_view input = {});

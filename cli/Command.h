// SPDX-License-Identifier: MIT
// dialogcrafter-gen as a function of its arguments and standard streams.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// The program's help and version texts, in UTF-8.
std::string helpText();
std::string versionText();

// Runs the command line (the arguments after the program's name): reads the
// message from `in` when no line is given, writes the source to `out` or the
// -o file, reasons to `err`. Returns the exit status (sysexits.h).
int runGenerator(const std::vector<std::string>& args, std::FILE* in, std::FILE* out,
                 std::FILE* err);

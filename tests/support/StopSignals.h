// SPDX-License-Identifier: MIT
// A save that a stop signal ends halfway: the writer must leave the old file
// whole and no temporary file beside it. POSIX only, as its signals are.
#pragma once

#include <QString>
#include <functional>
#include <utility>
#include <vector>

// Each signal that ends a program and that a save cleans up after, by name:
// the three a terminal and a session send, and every other one whose
// default is to end the program and that a user or a script may send.
const std::vector<std::pair<const char*, int>>& stopSignals();

// The rows "signal" of a test of each of them.
void addStopSignalRows();

// Runs `save` in a child process that a signal ends in the middle of the
// file: at its second piece, or at the sync when `atSync`; `unnamed` as
// setUnnamedTemporaryFiles. Empty when the child ended by that signal, else
// how it ended. SIGKILL, which cannot be caught, shows what a crash or a
// power cut leaves.
QString endedBySignal(int signal, const std::function<void()>& save, bool unnamed = false,
                      bool atSync = false);

// Runs `work` in a child process and gives what it returned, or how the
// child ended when it did not return.
QString inChild(const std::function<QString()>& work);

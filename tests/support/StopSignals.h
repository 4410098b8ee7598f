// SPDX-License-Identifier: MIT
// A save that a stop signal ends halfway: the writer must leave the old file
// whole and no temporary file beside it. POSIX only, as its signals are.
#pragma once

#include <QString>
#include <functional>

// The rows "signal" of a test of each stop signal a save cleans up after.
void addStopSignalRows();

// Runs `save` in a child process that a stop signal ends in the middle of
// the file: at its second piece, or at the sync when `atSync`; `unnamed` as
// setUnnamedTemporaryFiles. Empty when the child ended by that signal, else
// how it ended.
QString endedBySignal(int signal, const std::function<void()>& save, bool unnamed = false,
                      bool atSync = false);

// SPDX-License-Identifier: MIT
// Linux: a package manager replaces a running program's files without
// harm, and nothing asks whether one runs.
#include "RunningCopy.h"

void markRunningCopy() {}

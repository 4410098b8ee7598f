// SPDX-License-Identifier: MIT
// Windows: a named mutex, held until the process ends (the system closes
// the handle then, however the program ends); the installer and the
// uninstaller look for it by this name (RUNNING_MUTEX in
// packaging/windows/DialogCrafter.nsi). "Local\": the user's session, where
// a per-user install runs.
#include <windows.h>

#include "RunningCopy.h"

void markRunningCopy() {
  // A second copy opens the same mutex; either is enough to be seen. A
  // failure only means the installer cannot see this copy: it then stops
  // at the files the copy holds, as before.
  static const HANDLE running = CreateMutexW(nullptr, FALSE, L"Local\\DialogCrafter.Running");
  (void)running;
}

// SPDX-License-Identifier: MIT
// That a copy of the program is running, told to whoever would replace or
// remove its files: on Windows, the installer and the uninstaller
// (packaging/windows/DialogCrafter.nsi), which ask the user to close it
// first, where otherwise the files it holds could be neither replaced nor
// removed. Nothing to tell elsewhere.
#pragma once

// Marks the program as running until it ends. Called once, at start.
void markRunningCopy();

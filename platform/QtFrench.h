// SPDX-License-Identifier: MIT
// Qt's own texts in French, like the rest of the program: the reasons a file
// operation gives, the edit menus, the file dialog and its dates. Shared by
// the desktop program and the command line so both give the same reasons.
#pragma once

// Call once the application object exists.
void useFrenchQtTexts();

// SPDX-License-Identifier: MIT
// The program's three windows, created in the order start-up needs: the main
// window first, then the about box and the generated-source window, which it
// owns. Shared by the program, its picture-making tool and its tests.
#pragma once

// What start-up does once the application exists and before any window: the
// application's name (the title of dialogs that name none; no display name,
// which the window manager would add to each window's title), Qt's own texts
// in French, the fonts the windows name and the style. Shared so that what
// measures start-up, and what takes the README's pictures, do exactly what
// the program does.
void prepareApplication();

// Sets FormGenerale, AboutBox and ClipboardDLG; deleting FormGenerale frees all three.
void createWindows();

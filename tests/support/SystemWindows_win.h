// SPDX-License-Identifier: MIT
// Reading the system's own windows back through Win32: their text, their
// class, and the message box a thread shows. Includes <windows.h>: include it
// after the program's headers, whose MB_ and ID constants the system's
// macros of the same names would replace.
#pragma once

#include <QString>
#include <windows.h>

QString textOf(HWND window);
QString classOf(HWND window);
// The thread's visible dialog-class window once it is up, within ten seconds;
// null if none comes.
HWND waitForBox(DWORD thread);

// SPDX-License-Identifier: MIT
#include "SystemWindows_win.h"

// Reads windows through Win32 and polls for a thread's dialog. Text longer than the buffer is cut:
// 4095 characters for a text, 63 for a class name.
QString textOf(HWND h) {
  wchar_t buffer[4096];
  const int n = GetWindowTextW(h, buffer, 4096);
  return QString::fromWCharArray(buffer, n);
}

QString classOf(HWND h) {
  wchar_t buffer[64];
  const int n = GetClassNameW(h, buffer, 64);
  return QString::fromWCharArray(buffer, n);
}

HWND waitForBox(DWORD thread) {
  // 1000 tries, 10 ms apart, make the ten seconds.
  for (int i = 0; i < 1000; ++i) {
    HWND found = nullptr;
    EnumThreadWindows(
        thread,
        [](HWND h, LPARAM out) {
          if (classOf(h) == "#32770" && IsWindowVisible(h)) {
            *reinterpret_cast<HWND*>(out) = h;
            // FALSE ends the enumeration, so the first match is kept.
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    if (found) return found;
    Sleep(10);
  }
  return nullptr;
}

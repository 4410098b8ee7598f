// SPDX-License-Identifier: MIT
#include "SystemBox_win.h"

#include <windows.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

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

// The thread's visible dialog-class window, once it is up.
HWND waitForBox(DWORD thread) {
  for (int i = 0; i < 1000; ++i) {
    HWND found = nullptr;
    EnumThreadWindows(
        thread,
        [](HWND h, LPARAM out) {
          if (classOf(h) == "#32770" && IsWindowVisible(h)) {
            *reinterpret_cast<HWND*>(out) = h;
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

}  // namespace

SystemBoxSeen answerSystemBox(const std::function<void()>& open) {
  const DWORD thread = GetCurrentThreadId();
  SystemBoxSeen seen;
  std::thread reader([&] {
    const HWND box = waitForBox(thread);
    if (!box) return;
    Sleep(50);  // let it finish its set-up
    seen.found = true;
    seen.title = textOf(box);
    std::vector<std::pair<LONG, QString>> buttons;
    struct Reading {
      SystemBoxSeen* seen;
      std::vector<std::pair<LONG, QString>>* buttons;
    } reading{&seen, &buttons};
    EnumChildWindows(
        box,
        [](HWND child, LPARAM data) {
          auto* r = reinterpret_cast<Reading*>(data);
          SystemBoxSeen* s = r->seen;
          const QString kind = classOf(child);
          if (kind.compare("button", Qt::CaseInsensitive) == 0 && IsWindowVisible(child)) {
            RECT rect;
            GetWindowRect(child, &rect);
            r->buttons->push_back({rect.left, textOf(child)});
            return TRUE;
          }
          if (kind.compare("static", Qt::CaseInsensitive) != 0) return TRUE;
          if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            s->stopIcon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) ==
                          LoadIconW(nullptr, IDI_HAND);
          else if (!textOf(child).isEmpty())
            s->text = textOf(child);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&reading));
    std::sort(buttons.begin(), buttons.end());
    for (const auto& [left, caption] : buttons) seen.buttons << caption;
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  open();
  reader.join();
  return seen;
}

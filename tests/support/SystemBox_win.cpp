// SPDX-License-Identifier: MIT
#include "SystemBox_win.h"

#include "SystemWindows_win.h"

#include <algorithm>
#include <thread>
#include <vector>

// Shows a system box on the calling thread and answers it from a second one, since open() does not
// return while the box is up. The reader finds the box by the caller's thread id, copies its
// title, text, icon and buttons into the result, then presses OK, which lets open() return. The
// result is read only after join(), so the two threads never use it at once. With no box in time,
// found stays false.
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
          // The system's icons are shared, so loading the error sign again gives the same handle
          // and comparing handles is enough.
          if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            s->stopIcon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) ==
                          LoadIconW(nullptr, IDI_HAND);
          else if (!textOf(child).isEmpty())
            s->text = textOf(child);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&reading));
    // Child windows are not enumerated by position; sorting on the left edge gives the order seen
    // on screen.
    std::sort(buttons.begin(), buttons.end());
    for (const auto& [left, caption] : buttons) seen.buttons << caption;
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  open();
  reader.join();
  return seen;
}

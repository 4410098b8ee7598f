// SPDX-License-Identifier: MIT
// The system's own message box (MessageBoxW), which Windows shows where the
// other systems show our dialog: read back through Win32 while it is up and
// closed with its OK button, for the tests of what shows one.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

struct SystemBoxSeen {
  bool found = false;
  QString title, text;
  QStringList buttons;    // their captions, left to right
  bool stopIcon = false;  // the icon is the system's error sign
};

// Runs `open` on this thread, which shows a box; reads the first box of this
// thread that comes up within ten seconds and presses its OK button.
SystemBoxSeen answerSystemBox(const std::function<void()>& open);

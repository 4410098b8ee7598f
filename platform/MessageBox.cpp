// SPDX-License-Identifier: MIT
// The operating system's message box, drawn by our own dialog where the
// system has none to show.
#include "Dialogs.h"

int MessageBox(const QString& text, const QString& caption, unsigned flags) {
  return showDialog(describeMessageBox(text, caption, flags));
}

bool systemShowsMessageBox() { return false; }

// SPDX-License-Identifier: MIT
// Windows: the message box is the system's own, shown by MessageBoxW with
// the flags as given, owned by the active window as the desktop platform's
// Application.MessageBox owns it.
#include "Dialogs.h"
// After our header: its MB_ and ID constants are declared before the
// system's macros of the same names and values exist.
#include <windows.h>
#undef MessageBox

#include <QApplication>
#include <QPointer>
#include <QWidget>

int MessageBox(const QString& text, const QString& caption, unsigned flags) {
  QPointer<QWidget> previous = QApplication::activeWindow();
  // A window's id is the system's handle on Qt's windows platform only; on
  // another (offscreen) it would name no window, or someone else's, and
  // MessageBoxW would show nothing: the box is then nobody's.
  const bool systemWindows = QGuiApplication::platformName() == QLatin1String("windows");
  const HWND owner =
      previous && systemWindows ? reinterpret_cast<HWND>(previous->window()->winId()) : nullptr;
  // Qt's strings are UTF-16, as the system's wide calls take them: every
  // character goes whole, one beyond the basic plane as its pair.
  const int result = MessageBoxW(owner, reinterpret_cast<const wchar_t*>(text.utf16()),
                                 reinterpret_cast<const wchar_t*>(caption.utf16()), flags);
  if (previous && previous->isVisible()) previous->activateWindow();
  // Escape on a box with OK alone gives IDOK on Windows, IDCANCEL under
  // Wine; the button shown is what the caller hears of.
  if (result == IDCANCEL && (flags & MB_TYPEMASK) == MB_OK) return IDOK;
  return result;
}

bool systemShowsMessageBox() { return true; }

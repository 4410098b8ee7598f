// How the windows of the desktop they were drawn for behave where Qt's own
// windows differ: the size a window's table gives, where a window opens, and
// which keys press a button.
#pragma once

#include <QSize>

class QAbstractButton;
class QWidget;

// The sizes in the windows' tables are whole windows, frame included, as the
// desktop measures them: a sizing border of 4 pixels on every side and a
// caption of 19 pixels above the client. The client is what is left; on
// Linux the window manager draws its own frame around it. Every table size
// of a whole window goes through here; the about box's table gives its client.
inline constexpr int FrameBorder = 4;
inline constexpr int CaptionHeight = 19;
constexpr QSize clientSize(QSize window) {
  return window - QSize(2 * FrameBorder, CaptionHeight + 2 * FrameBorder);
}

// Puts the window, frame included, in the middle of the available area of
// the screen it is on (its parent's, for a dialog), wherever its parent is.
void centreOnScreen(QWidget* window);

// Enter and the keypad's Enter press the button while it has the focus, as
// Space does. Qt's push buttons do so only as a dialog's default, and the
// first of them would then be framed as the default while the focus is in a
// text field.
void pressOnEnter(QAbstractButton* button);

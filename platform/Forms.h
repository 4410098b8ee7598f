// SPDX-License-Identifier: MIT
// How the windows of the desktop they were drawn for behave where Qt's own
// windows differ: the size a window's table gives, where a window opens, and
// which keys press a button.
#pragma once

#include <QSize>
#include <QWidget>

class QAbstractButton;
class QAction;
class QFont;
class QKeySequence;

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
// One larger than that area has its top-left corner at the area's.
void centreOnScreen(QWidget* window);

// Enter and the keypad's Enter press the button while it has the focus, as
// Space does. Qt's push buttons do so only as a dialog's default, and the
// first of them would then be framed as the default while the focus is in a
// text field.
void pressOnEnter(QAbstractButton* button);

// Gives a button or a menu item of a window a key that presses it wherever
// the focus is in the window (the buttons that take no focus are reached so),
// and tells the key in its tooltip, after its hint or else its caption: a
// screen reader reads that tooltip as its description, and the key as its
// key binding. The caption stays as it is.
void giveKey(QAbstractButton* button, const QKeySequence& key);
void giveKey(QAction* action, const QKeySequence& key);

// A page of a window's tab widget (`TabSheet1`...). uic makes each page
// without a parent and adds it to its tab widget once the page's controls
// exist, so they would be made and laid out in the application's font, then
// again in the window's when the page is added (a tenth of start-up). A page
// is made in the font given here instead, which should be its window's.
class TTabSheet : public QWidget {
  Q_OBJECT

 public:
  explicit TTabSheet(QWidget* parent = nullptr);

  // The font of the pages made from now on: call it before the window's
  // table is built.
  static void setPageFont(const QFont& font);
};

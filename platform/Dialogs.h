// SPDX-License-Identifier: MIT
// Our stand-in for the desktop platform's message dialog and for the
// operating system's message box. Each call is split in two: a pure function
// that turns the arguments into a description of the dialog (checked without
// a screen), and showDialog(), which shows a description modally.
#pragma once

#include <QString>
#include <initializer_list>
#include <vector>

#include "Pictures.h"

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Bit positions in a TMsgDlgButtons set.
enum TMsgDlgBtn {
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp
};

// A button set in the platform's encoding: bit 0 Yes ... bit 10 Help.
using TMsgDlgButtons = unsigned;

constexpr TMsgDlgButtons mbSet(std::initializer_list<TMsgDlgBtn> buttons) {
  TMsgDlgButtons set = 0;
  for (TMsgDlgBtn b : buttons) set |= 1u << b;
  return set;
}

// Modal results of MessageDlg.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;
inline constexpr int mrAll = 8;
inline constexpr int mrNoToAll = 9;
inline constexpr int mrYesToAll = 10;

// Shows the message with the type's title and picture and one button per
// member of the set; returns the modal result of the button pressed. There is
// no help file, so the Help button does nothing and the context is unused.
int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);

// Flags of the message box, with the operating system's values.
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
inline constexpr unsigned MB_TYPEMASK = 0xF;

inline constexpr unsigned MB_ICONHAND = 0x10;
inline constexpr unsigned MB_ICONSTOP = MB_ICONHAND;
inline constexpr unsigned MB_ICONERROR = MB_ICONHAND;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;
inline constexpr unsigned MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr unsigned MB_ICONASTERISK = 0x40;
inline constexpr unsigned MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr unsigned MB_ICONMASK = 0xF0;

inline constexpr unsigned MB_DEFBUTTON1 = 0x000;
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x200;
inline constexpr unsigned MB_DEFBUTTON4 = 0x300;
inline constexpr unsigned MB_DEFMASK = 0xF00;

// Results of the message box.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Shows the message box modally to the whole application; the window that
// was active before is active again afterwards. Returns IDOK ... IDNO. On
// Windows it is the system's own (MessageBoxW, owned by the active window);
// elsewhere, showDialog(describeMessageBox(...)).
int MessageBox(const QString& text, const QString& caption, unsigned flags);

// Whether MessageBox is the system's own box (Windows), which our dialog
// scripts cannot drive, rather than showDialog's.
bool systemShowsMessageBox();

struct DialogButton {
  QString caption;
  int result;          // what the dialog returns when this button is pressed
  bool closes = true;  // false for Help, which leaves the dialog open
};

// Everything that tells one dialog from another.
struct DialogDescription {
  QString title;
  QString picture;                    // resource path, empty for none
  QString text;                       // as given; a CR, an LF or a CR LF each start a new line
  std::vector<DialogButton> buttons;  // left to right
  int defaultButton = -1;             // index into buttons: pressed by Enter, has the focus
  int escapeButton = -1;  // index into buttons, or -1: Escape and the close box do nothing
};

DialogDescription describeMessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons,
                                     int helpContext);
DialogDescription describeMessageBox(const QString& text, const QString& caption, unsigned flags);

// Shows the description modally to the whole application, centred on the
// screen, the text wrapped at half the screen's width; returns the result of
// the button pressed. The whole dialog stays within the screen's available
// area: a text too large for it scrolls in a read-only QPlainTextEdit as
// wide as its widest line (up to that half), which wraps it at its own
// width, its buttons always in view. The dialog's object name is "MessageDialog", its
// text label (or scrolling field) "message", its picture label "picture"
// (absent without a picture), and its dynamic property "picture" holds the
// picture's resource path.
int showDialog(const DialogDescription& description);

// SPDX-License-Identifier: MIT
// "Visionner": shows the dialog a composed call would show, through the
// platform's message dialog and message box.
#pragma once

#include <QString>

#include "Calls.h"
#include "Dialogs.h"

// The arguments the preview passes to MessageDlg.
struct MessageDlgArguments {
  QString text;  // the lines joined by a carriage return alone
  TMsgDlgType type;
  TMsgDlgButtons buttons;
  int helpContext;  // always 0: there is no help file to open
};

// The arguments the preview passes to MessageBox.
struct MessageBoxArguments {
  QString text;
  QString caption;
  unsigned flags;
};

MessageDlgArguments previewArguments(const TAppelDLG& call);
MessageBoxArguments previewArguments(const TAppelBOX& call);

// Show the dialog modally and return once the user has closed it; the
// result is of no use to a preview.
void VisionnerDLG(const TAppelDLG& call);
void VisionnerBOX(const TAppelBOX& call);

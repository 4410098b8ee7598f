// SPDX-License-Identifier: MIT
#include "Preview.h"

#include <QStringList>

#include "UnicodeText.h"

namespace {

// The whole message, each character as itself (the records hold UTF-8),
// without the 255-character cut of a fixed text buffer.
QString joinLines(const std::vector<std::string>& lines) {
  return fromUtf8Lines(lines).join(QChar('\r'));
}

// The platform's value of each model name: MessageDlg takes an enumeration,
// MessageBox the flags of the model's tables.
TMsgDlgType dialogType(TypePicture picture) {
  switch (picture) {
    case TypePicture::Warning: return mtWarning;
    case TypePicture::Error: return mtError;
    case TypePicture::Information: return mtInformation;
    case TypePicture::Confirmation: return mtConfirmation;
    case TypePicture::None: break;
  }
  return mtCustom;
}

TMsgDlgBtn dialogButton(Button button) {
  switch (button) {
    case Button::OK: return mbOK;
    case Button::Cancel: return mbCancel;
    case Button::Yes: return mbYes;
    case Button::No: return mbNo;
    case Button::Abort: return mbAbort;
    case Button::Retry: return mbRetry;
    case Button::Ignore: break;
  }
  return mbIgnore;
}

}  // namespace

// The tables' entries; an index outside a table reads as its plainest entry
// (ChoiceTable).
MessageDlgArguments previewArguments(const TAppelDLG& call) {
  const ButtonSet& set = ButtonSetsDLG[call.Boutons];
  TMsgDlgButtons buttons = 0;
  for (int i = 0; i < set.count; ++i)
    buttons |= mbSet({dialogButton(set.buttons[static_cast<std::size_t>(i)])});
  if (call.Aide) buttons |= mbSet({mbHelp});
  return {joinLines(call.Lignes), dialogType(MessageTypesDLG[call.Style].picture), buttons, 0};
}

MessageBoxArguments previewArguments(const TAppelBOX& call) {
  const unsigned flags = ButtonSetsBOX[call.Boutons].flag | IconsBOX[call.Style].flag |
                         defaultButton(call.Defaut).flag;
  return {joinLines(call.Lignes), fromUtf8Text(call.Titre), flags};
}

void VisionnerDLG(const TAppelDLG& call) {
  const MessageDlgArguments a = previewArguments(call);
  MessageDlg(a.text, a.type, a.buttons, a.helpContext);
}

void VisionnerBOX(const TAppelBOX& call) {
  const MessageBoxArguments a = previewArguments(call);
  MessageBox(a.text, a.caption, a.flags);
}

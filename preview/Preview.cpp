// SPDX-License-Identifier: MIT
#include "Preview.h"

#include <QStringList>
#include <array>

#include "CodePage.h"

namespace {

// The whole message, without the 255-character cut of a fixed text buffer.
QString joinLines(const std::vector<std::string>& lines) {
  return fromCp1252Lines(lines).join(QChar('\r'));
}

template <typename T, std::size_t N>
T at(const std::array<T, N>& table, int index, T outside) {
  return index >= 0 && index < static_cast<int>(N) ? table[index] : outside;
}

constexpr std::array<TMsgDlgType, 5> TypesDLG{mtWarning, mtError, mtInformation, mtConfirmation,
                                              mtCustom};

constexpr std::array<TMsgDlgButtons, 6> SetsDLG{mbSet({mbOK}),
                                                mbSet({mbOK, mbCancel}),
                                                mbSet({mbYes, mbNo}),
                                                mbSet({mbYes, mbNo, mbCancel}),
                                                mbSet({mbAbort, mbRetry}),
                                                mbSet({mbAbort, mbRetry, mbIgnore})};

constexpr std::array<unsigned, 5> IconsBOX{MB_ICONEXCLAMATION, MB_ICONSTOP, MB_ICONINFORMATION,
                                           MB_ICONQUESTION, 0};

constexpr std::array<unsigned, 6> SetsBOX{MB_OK,          MB_OKCANCEL,    MB_YESNO,
                                          MB_YESNOCANCEL, MB_RETRYCANCEL, MB_ABORTRETRYIGNORE};

constexpr std::array<unsigned, 3> DefaultsBOX{MB_DEFBUTTON1, MB_DEFBUTTON2, MB_DEFBUTTON3};

}  // namespace

// An index outside its table (the records do not enforce them) falls back to
// the plainest choice: no picture, the OK set, the first button.
MessageDlgArguments previewArguments(const TAppelDLG& call) {
  TMsgDlgButtons buttons = at(SetsDLG, call.Boutons, mbSet({mbOK}));
  if (call.Aide) buttons |= mbSet({mbHelp});
  return {joinLines(call.Lignes), at(TypesDLG, call.Style, mtCustom), buttons, 0};
}

MessageBoxArguments previewArguments(const TAppelBOX& call) {
  const unsigned flags =
      at(SetsBOX, call.Boutons, MB_OK) + at(IconsBOX, call.Style, 0u) +
      at(DefaultsBOX, offersDefault(3, call.Defaut) ? call.Defaut - 1 : 0, MB_DEFBUTTON1);
  return {joinLines(call.Lignes), fromCp1252(call.Titre), flags};
}

void VisionnerDLG(const TAppelDLG& call) {
  const MessageDlgArguments a = previewArguments(call);
  MessageDlg(a.text, a.type, a.buttons, a.helpContext);
}

void VisionnerBOX(const TAppelBOX& call) {
  const MessageBoxArguments a = previewArguments(call);
  MessageBox(a.text, a.caption, a.flags);
}

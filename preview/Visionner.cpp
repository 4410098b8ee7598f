/*
 * Turns a call record into the arguments of MessageDlg or MessageBox and shows the dialog. Each
 * Visionner function gets its arguments from the previewArguments overload for its record and
 * passes them on unchanged, so the mapping can be examined without opening a dialog. The record's
 * numeric choices index the constant tables, and its text goes through fromCp1252.
 */
#include "Visionner.h"

#include <QStringList>
#include <array>

#include "CodePage.h"

namespace {

// The whole message, without the 255-character cut of a fixed text buffer.
QString joinLines(const std::vector<std::string>& lines) {
  QStringList joined;
  for (const std::string& line : lines) joined << fromCp1252(line);
  // The separator goes between lines only: two lines hold one carriage return, and an empty list
  // gives an empty text.
  return joined.join(QChar('\r'));
}

// T is deduced from both the table and `outside`, so their types must match exactly: hence 0u for
// the icons.
template <typename T, std::size_t N>
T at(const std::array<T, N>& table, int index, T outside) {
  return index >= 0 && index < static_cast<int>(N) ? table[index] : outside;
}

constexpr std::array<TMsgDlgType, 5> TypesDLG{mtWarning, mtError, mtInformation, mtConfirmation,
                                              mtCustom};

// Boutons is the position here, so the order matters. It differs from SetsBOX: 4 is Abort and
// Retry here, Retry and Cancel there.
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
MessageDlgArguments previewArguments(const TAppelDLG& appel) {
  TMsgDlgButtons buttons = at(SetsDLG, appel.Boutons, mbSet({mbOK}));
  if (appel.Aide) buttons |= mbSet({mbHelp});
  return {joinLines(appel.Lignes), at(TypesDLG, appel.Style, mtCustom), buttons, 0};
}

MessageBoxArguments previewArguments(const TAppelBOX& appel) {
  // The three groups use separate bits, so adding equals OR-ing: Boutons 2, Style 3 and an
  // accepted Defaut 2 give 0x4 + 0x20 + 0x100 = 0x124. Defaut counts from 1, the table from 0.
  const unsigned flags =
      at(SetsBOX, appel.Boutons, MB_OK) + at(IconsBOX, appel.Style, 0u) +
      at(DefaultsBOX, DefautOffert(3, appel.Defaut) ? appel.Defaut - 1 : 0, MB_DEFBUTTON1);
  return {joinLines(appel.Lignes), fromCp1252(appel.Titre), flags};
}

void VisionnerDLG(const TAppelDLG& appel) {
  const MessageDlgArguments a = previewArguments(appel);
  MessageDlg(a.text, a.type, a.buttons, a.helpContext);
}

void VisionnerBOX(const TAppelBOX& appel) {
  const MessageBoxArguments a = previewArguments(appel);
  MessageBox(a.text, a.caption, a.flags);
}

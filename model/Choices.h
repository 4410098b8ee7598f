// SPDX-License-Identifier: MIT
// The choices the user makes for a call, one table each: what the windows
// show for an entry (its caption, its picture), what the generator writes
// for it (its Pascal name or constant), the buttons and results it brings,
// and the word the command line takes for it. Every other place that lists
// the choices reads them here. Text is UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

enum TSortie { soStandart, soIf, soCase };

// A table of choices, read by the index a call record holds. The records do
// not enforce their indices: an index outside the table reads as its
// plainest entry, the one that adds least to the call (no picture, the OK
// button alone, the first button as default, the bare call). A description
// no window gives then asks for nothing it did not name, in the source as in
// the preview.
template <typename Entry, std::size_t N>
struct ChoiceTable {
  std::array<Entry, N> entries;
  std::size_t plainest;

  constexpr const Entry& operator[](long long index) const {
    return entries[index >= 0 && index < static_cast<long long>(N)
                       ? static_cast<std::size_t>(index)
                       : plainest];
  }
  static constexpr std::size_t size() { return N; }
  constexpr auto begin() const { return entries.begin(); }
  constexpr auto end() const { return entries.end(); }
};

// ---- Buttons, as the sets bring them

enum class Button { OK, Cancel, Yes, No, Abort, Retry, Ignore };

struct ButtonNames {
  Button button;
  std::string_view member;     // in a MessageDlg set: mbOk
  std::string_view resultDLG;  // what MessageDlg returns for it: mrOK
  std::string_view resultBOX;  // what MessageBox returns for it: idOK
};

inline constexpr std::array<ButtonNames, 7> ButtonNamesTable{{
    {Button::OK, "mbOk", "mrOK", "idOK"},
    {Button::Cancel, "mbCancel", "mrCANCEL", "idCANCEL"},
    {Button::Yes, "mbYes", "mrYES", "idYES"},
    {Button::No, "mbNo", "mrNO", "idNO"},
    {Button::Abort, "mbAbort", "mrABORT", "idABORT"},
    {Button::Retry, "mbRetry", "mrRETRY", "idRETRY"},
    {Button::Ignore, "mbIgnore", "mrIGNORE", "idIGNORE"},
}};

constexpr const ButtonNames& namesOf(Button button) {
  return ButtonNamesTable[static_cast<std::size_t>(button)];
}

// ---- Message types (MessageDlg) and icons (MessageBox)

// The picture the windows draw for a type or an icon.
enum class TypePicture { Warning, Error, Information, Confirmation, None };

struct MessageType {
  std::string_view caption;   // the radio group's item
  std::string_view constant;  // written in the call: mtWarning, MB_ICONSTOP; none for no icon
  unsigned flag;              // MessageBox's value of that constant
  std::string_view argument;  // what the command line takes for it
  TypePicture picture;
};

inline constexpr ChoiceTable<MessageType, 5> MessageTypesDLG{
    {{
        {"mtWarning", "mtWarning", 0, "mtWarning", TypePicture::Warning},
        {"mtError", "mtError", 0, "mtError", TypePicture::Error},
        {"mtInformation", "mtInformation", 0, "mtInformation", TypePicture::Information},
        {"mtConfirmation", "mtConfirmation", 0, "mtConfirmation", TypePicture::Confirmation},
        {"mtCustom", "mtCustom", 0, "mtCustom", TypePicture::None},
    }},
    4};

inline constexpr ChoiceTable<MessageType, 5> IconsBOX{
    {{
        {"Exclamation", "MB_ICONEXCLAMATION", 0x30, "MB_ICONEXCLAMATION", TypePicture::Warning},
        {"Stop", "MB_ICONSTOP", 0x10, "MB_ICONSTOP", TypePicture::Error},
        {"Information", "MB_ICONINFORMATION", 0x40, "MB_ICONINFORMATION",
         TypePicture::Information},
        {"Question", "MB_ICONQUESTION", 0x20, "MB_ICONQUESTION", TypePicture::Confirmation},
        {"Pas d'icone", "", 0, "none", TypePicture::None},
    }},
    4};

// ---- Button sets

struct ButtonSet {
  std::string_view caption;
  std::string_view constant;  // MessageBox's: MB_OKCANCEL; a MessageDlg set is written from its buttons
  unsigned flag;              // MessageBox's value of that constant
  int count;
  std::array<Button, 3> buttons;  // left to right, the first `count`
};

inline constexpr ChoiceTable<ButtonSet, 6> ButtonSetsDLG{
    {{
        {"OK", "", 0, 1, {Button::OK}},
        {"OK  Annuler", "", 0, 2, {Button::OK, Button::Cancel}},
        {"Oui  Non", "", 0, 2, {Button::Yes, Button::No}},
        {"Oui  Non  Annuler", "", 0, 3, {Button::Yes, Button::No, Button::Cancel}},
        {"Abandon  Retenter", "", 0, 2, {Button::Abort, Button::Retry}},
        {"Abandon  Retenter  Ignorer", "", 0, 3, {Button::Abort, Button::Retry, Button::Ignore}},
    }},
    0};

inline constexpr ChoiceTable<ButtonSet, 6> ButtonSetsBOX{
    {{
        {"OK", "MB_OK", 0x0, 1, {Button::OK}},
        {"OK  Annuler", "MB_OKCANCEL", 0x1, 2, {Button::OK, Button::Cancel}},
        {"Oui  Non", "MB_YESNO", 0x4, 2, {Button::Yes, Button::No}},
        {"Oui  Non  Annuler", "MB_YESNOCANCEL", 0x3, 3, {Button::Yes, Button::No, Button::Cancel}},
        {"R\u00E9essayer  Annuler",
         "MB_RETRYCANCEL", 0x5, 2, {Button::Retry, Button::Cancel}},
        {"Abandon  R\u00E9essayer  Ignorer",
         "MB_ABORTRETRYIGNORE", 0x2, 3, {Button::Abort, Button::Retry, Button::Ignore}},
    }},
    0};

// ---- Default buttons (MessageBox), counted from 1 by TAppelBOX::Defaut

struct DefaultButton {
  std::string_view caption;
  std::string_view constant;
  unsigned flag;
  std::string_view argument;
};

inline constexpr ChoiceTable<DefaultButton, 3> DefaultButtons{
    {{
        {"Premier", "MB_DEFBUTTON1", 0x000, "1"},
        {"Second", "MB_DEFBUTTON2", 0x100, "2"},
        {"Troisi\u00E8me", "MB_DEFBUTTON3", 0x200, "3"},
    }},
    0};

// ---- Output forms, indexed by TSortie

struct OutputForm {
  std::string_view caption;
  TSortie form;
  std::string_view opening;   // the word the call's first line opens with
  std::string_view argument;  // what the command line takes for it
  int offeredWith;            // the size of the sets that offer it, 0 for every set
};

inline constexpr ChoiceTable<OutputForm, 3> OutputForms{
    {{
        {"Standart", soStandart, "", "standart", 0},
        {"If..then..else", soIf, "IF ", "if", 2},
        {"Case", soCase, "Case ", "case", 3},
    }},
    0};

// Whether a set of that size offers the output form: the bare call always,
// the if-form for two buttons, the case-form for three.
constexpr bool offersOutput(int count, TSortie form) {
  const OutputForm& f = OutputForms[form];
  return f.form == form && count >= 1 && (f.offeredWith == 0 || f.offeredWith == count);
}

// Whether a set of that size offers the default button (counted from 1).
constexpr bool offersDefault(int count, int defaultButton) {
  return defaultButton >= 1 && defaultButton <= count &&
         defaultButton <= static_cast<int>(DefaultButtons.size());
}

// SPDX-License-Identifier: MIT
// The choices the user makes for a call, one table each: what the windows
// show for an entry (its caption, its picture), what the generator writes
// for it (its Pascal name or constant), the buttons and results it brings,
// and the word the command line takes for it. Every other place that lists
// the choices reads them here. Text is UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

enum TSortie { soStandart, soIf, soCase };

// A table of choices, read by the index a call record holds. The records do
// not enforce their indices: an index outside the table reads as its
// plainest entry, the one that adds least to the call (no picture, the OK
// button alone, the first button as default, the bare call). A description
// no window gives then asks for nothing it did not name, in the source as in
// the preview.
//
// ChoiceView reads a table the same way without its size in its type, for
// code that takes two tables of one kind alike: the two pages' tables need
// not hold as many entries.
template <typename Entry>
struct ChoiceView {
  std::span<const Entry> entries;
  std::size_t plainest;

  constexpr const Entry& operator[](long long index) const {
    return entries[index >= 0 && index < static_cast<long long>(entries.size())
                       ? static_cast<std::size_t>(index)
                       : plainest];
  }
  constexpr std::size_t size() const { return entries.size(); }
  constexpr auto begin() const { return entries.begin(); }
  constexpr auto end() const { return entries.end(); }
};

template <typename Entry, std::size_t N>
struct ChoiceTable {
  static_assert(N > 0, "a table without entries has no plainest one to fall back on");
  std::array<Entry, N> entries;
  std::size_t plainest;

  constexpr const Entry& operator[](long long index) const { return view()[index]; }
  static constexpr std::size_t size() { return N; }
  constexpr auto begin() const { return entries.begin(); }
  constexpr auto end() const { return entries.end(); }
  constexpr ChoiceView<Entry> view() const { return {entries, plainest}; }
};

// The tables' rules are held below each table by static_assert: a table
// that breaks one does not build. These read any table's entries alike.
namespace choiceRules {

template <typename Table>
constexpr bool plainestInside(const Table& table) {
  return table.plainest < table.size();
}

// No two entries with the same value of that field.
template <typename Table, typename Field>
constexpr bool distinct(const Table& table, Field field) {
  for (auto a = table.begin(); a != table.end(); ++a)
    for (auto b = table.begin(); b != a; ++b)
      if ((*a).*field == (*b).*field) return false;
  return true;
}

template <typename Table, typename Predicate>
constexpr bool all(const Table& table, Predicate predicate) {
  for (const auto& entry : table)
    if (!predicate(entry)) return false;
  return true;
}

template <typename Table, typename Predicate>
constexpr std::size_t countOf(const Table& table, Predicate predicate) {
  std::size_t n = 0;
  for (const auto& entry : table) n += predicate(entry) ? 1 : 0;
  return n;
}

}  // namespace choiceRules

// ---- Buttons, as the sets bring them

enum class Button { OK, Cancel, Yes, No, Abort, Retry, Ignore };
inline constexpr std::size_t ButtonCount = static_cast<std::size_t>(Button::Ignore) + 1;

// Entry i names Button i: namesOf reads it by the enumerator.
struct ButtonNames {
  Button button;
  std::string_view member;     // in a MessageDlg set: mbOk
  std::string_view resultDLG;  // what MessageDlg returns for it: mrOK
  std::string_view resultBOX;  // what MessageBox returns for it: idOK
};

inline constexpr std::array<ButtonNames, ButtonCount> ButtonNamesTable{{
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

static_assert(
    [] {
      for (std::size_t i = 0; i < ButtonCount; ++i)
        if (ButtonNamesTable[i].button != static_cast<Button>(i)) return false;
      return true;
    }(),
    "ButtonNamesTable: entry i names Button i");
static_assert(choiceRules::distinct(ButtonNamesTable, &ButtonNames::member) &&
                  choiceRules::distinct(ButtonNamesTable, &ButtonNames::resultDLG) &&
                  choiceRules::distinct(ButtonNamesTable, &ButtonNames::resultBOX),
              "ButtonNamesTable: each button its own names");

// The order MessageDlg shows its buttons in, left to right: that of its
// button type (mbYes, mbNo, mbOK...), whatever order the call writes the set
// in. Each button once.
inline constexpr std::array<Button, ButtonCount> DialogButtonOrder{
    Button::Yes,   Button::No,    Button::OK,    Button::Cancel,
    Button::Abort, Button::Retry, Button::Ignore};

// The button's place in DialogButtonOrder, also its bit in MessageDlg's set.
constexpr std::size_t dialogPlace(Button button) {
  for (std::size_t i = 0; i < DialogButtonOrder.size(); ++i)
    if (DialogButtonOrder[i] == button) return i;
  return DialogButtonOrder.size();
}

static_assert(
    [] {
      for (std::size_t i = 0; i < ButtonCount; ++i)
        if (dialogPlace(DialogButtonOrder[i]) != i ||
            dialogPlace(static_cast<Button>(i)) == ButtonCount)
          return false;
      return true;
    }(),
    "DialogButtonOrder: each button once");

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

// Each type its own caption, constant and word; no flag (MessageDlg takes
// the type itself); the plainest draws no picture.
inline constexpr ChoiceTable<MessageType, 5> MessageTypesDLG{
    {{
        {"mtWarning", "mtWarning", 0, "mtWarning", TypePicture::Warning},
        {"mtError", "mtError", 0, "mtError", TypePicture::Error},
        {"mtInformation", "mtInformation", 0, "mtInformation", TypePicture::Information},
        {"mtConfirmation", "mtConfirmation", 0, "mtConfirmation", TypePicture::Confirmation},
        {"mtCustom", "mtCustom", 0, "mtCustom", TypePicture::None},
    }},
    4};

static_assert(choiceRules::plainestInside(MessageTypesDLG) &&
                  MessageTypesDLG.entries[MessageTypesDLG.plainest].picture == TypePicture::None,
              "MessageTypesDLG: the plainest type draws no picture");
static_assert(choiceRules::distinct(MessageTypesDLG, &MessageType::caption) &&
                  choiceRules::distinct(MessageTypesDLG, &MessageType::constant) &&
                  choiceRules::distinct(MessageTypesDLG, &MessageType::argument),
              "MessageTypesDLG: each type its own caption, constant and word");
static_assert(choiceRules::all(MessageTypesDLG,
                               [](const MessageType& t) {
                                 return !t.constant.empty() && t.flag == 0;
                               }),
              "MessageTypesDLG: each type a constant and no flag");

// Each icon its own caption, word and flag, within the icon's bits
// (0xF0, as the reader takes them apart); one icon alone, the plainest,
// writes no constant and has the flag 0 and no picture.
inline constexpr ChoiceTable<MessageType, 5> IconsBOX{
    {{
        {"Exclamation", "MB_ICONEXCLAMATION", 0x30, "MB_ICONEXCLAMATION", TypePicture::Warning},
        {"Stop", "MB_ICONSTOP", 0x10, "MB_ICONSTOP", TypePicture::Error},
        {"Information", "MB_ICONINFORMATION", 0x40, "MB_ICONINFORMATION", TypePicture::Information},
        {"Question", "MB_ICONQUESTION", 0x20, "MB_ICONQUESTION", TypePicture::Confirmation},
        {"Pas d'icone", "", 0, "none", TypePicture::None},
    }},
    4};

static_assert(choiceRules::plainestInside(IconsBOX) &&
                  IconsBOX.entries[IconsBOX.plainest].constant.empty() &&
                  IconsBOX.entries[IconsBOX.plainest].flag == 0 &&
                  IconsBOX.entries[IconsBOX.plainest].picture == TypePicture::None,
              "IconsBOX: the plainest icon writes nothing and draws nothing");
static_assert(choiceRules::countOf(IconsBOX,
                                   [](const MessageType& t) {
                                     return t.constant.empty() || t.flag == 0;
                                   }) == 1,
              "IconsBOX: one icon alone without a constant or a flag");
static_assert(choiceRules::distinct(IconsBOX, &MessageType::caption) &&
                  choiceRules::distinct(IconsBOX, &MessageType::constant) &&
                  choiceRules::distinct(IconsBOX, &MessageType::flag) &&
                  choiceRules::distinct(IconsBOX, &MessageType::argument),
              "IconsBOX: each icon its own caption, constant, flag and word");
static_assert(choiceRules::all(IconsBOX,
                               [](const MessageType& t) { return (t.flag & ~0xF0u) == 0; }),
              "IconsBOX: the flags within the icon's bits");

// ---- Button sets

struct ButtonSet {
  std::string_view caption;
  std::string_view constant;  // MessageBox's: MB_OKCANCEL; MessageDlg's writes its buttons
  unsigned flag;              // MessageBox's value of that constant
  int count;
  std::array<Button, 3> buttons;  // left to right, the first `count`
};

namespace choiceRules {

// One to three buttons, each a different one.
constexpr bool wellFormed(const ButtonSet& set) {
  if (set.count < 1 || set.count > static_cast<int>(set.buttons.size())) return false;
  for (std::size_t i = 0; i < static_cast<std::size_t>(set.count); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (set.buttons[i] == set.buttons[j]) return false;
  return true;
}

constexpr bool inDialogOrder(const ButtonSet& set) {
  for (std::size_t i = 1; i < static_cast<std::size_t>(set.count); ++i)
    if (dialogPlace(set.buttons[i - 1]) >= dialogPlace(set.buttons[i])) return false;
  return true;
}

// The buttons of a set as MessageDlg's set holds them, one bit each.
constexpr unsigned dialogBits(const ButtonSet& set) {
  unsigned bits = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(set.count); ++i)
    bits |= 1u << dialogPlace(set.buttons[i]);
  return bits;
}

// What both pages' sets hold to: well formed, the plainest the OK button
// alone, each set its own caption.
template <typename Table>
constexpr bool pageSets(const Table& sets) {
  if (!plainestInside(sets) || !all(sets, wellFormed) || !distinct(sets, &ButtonSet::caption))
    return false;
  const ButtonSet& plainest = sets.entries[sets.plainest];
  return plainest.count == 1 && plainest.buttons[0] == Button::OK;
}

}  // namespace choiceRules

// MessageDlg's sets. Each lists its buttons in the dialog's own order
// (DialogButtonOrder), which the branch comments name left to right; no two
// sets hold the same buttons (the reader finds a set by its buttons); none
// has a constant or a flag, as the call writes its buttons.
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

static_assert(choiceRules::pageSets(ButtonSetsDLG),
              "ButtonSetsDLG: one to three different buttons a set, the plainest OK alone, each "
              "its own caption");
static_assert(choiceRules::all(ButtonSetsDLG, choiceRules::inDialogOrder),
              "ButtonSetsDLG: a set lists its buttons in the order MessageDlg shows them "
              "(DialogButtonOrder)");
static_assert(
    [] {
      for (std::size_t i = 0; i < ButtonSetsDLG.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
          if (choiceRules::dialogBits(ButtonSetsDLG.entries[i]) ==
              choiceRules::dialogBits(ButtonSetsDLG.entries[j]))
            return false;
      return true;
    }(),
    "ButtonSetsDLG: no two sets of the same buttons");
static_assert(choiceRules::all(ButtonSetsDLG,
                               [](const ButtonSet& set) {
                                 return set.constant.empty() && set.flag == 0;
                               }),
              "ButtonSetsDLG: no constant and no flag, the call writes the buttons");

// MessageBox's sets. Each lists its buttons in the order the box shows them
// for its constant (the preview's tests hold it); each its own constant and
// flag, within the set's bits (0xF, as the reader takes them apart), the
// plainest MB_OK with the flag 0. A page's sets need not be the other
// page's.
inline constexpr ChoiceTable<ButtonSet, 6> ButtonSetsBOX{
    {{
        {"OK", "MB_OK", 0x0, 1, {Button::OK}},
        {"OK  Annuler", "MB_OKCANCEL", 0x1, 2, {Button::OK, Button::Cancel}},
        {"Oui  Non", "MB_YESNO", 0x4, 2, {Button::Yes, Button::No}},
        {"Oui  Non  Annuler", "MB_YESNOCANCEL", 0x3, 3, {Button::Yes, Button::No, Button::Cancel}},
        {"R\u00E9essayer  Annuler", "MB_RETRYCANCEL", 0x5, 2, {Button::Retry, Button::Cancel}},
        {"Abandon  R\u00E9essayer  Ignorer",
         "MB_ABORTRETRYIGNORE",
         0x2,
         3,
         {Button::Abort, Button::Retry, Button::Ignore}},
    }},
    0};

static_assert(choiceRules::pageSets(ButtonSetsBOX),
              "ButtonSetsBOX: one to three different buttons a set, the plainest OK alone, each "
              "its own caption");
static_assert(ButtonSetsBOX.entries[ButtonSetsBOX.plainest].flag == 0,
              "ButtonSetsBOX: the plainest set is the one without a flag");
static_assert(choiceRules::distinct(ButtonSetsBOX, &ButtonSet::constant) &&
                  choiceRules::distinct(ButtonSetsBOX, &ButtonSet::flag) &&
                  choiceRules::all(ButtonSetsBOX,
                                   [](const ButtonSet& set) {
                                     return !set.constant.empty() && (set.flag & ~0xFu) == 0;
                                   }),
              "ButtonSetsBOX: each set its own constant and flag, within the set's bits");

// ---- Default buttons (MessageBox), counted from 1 by TAppelBOX::Defaut

struct DefaultButton {
  std::string_view caption;
  std::string_view constant;
  unsigned flag;
  std::string_view argument;
};

// Entry i is the default button i + 1: MB_DEFBUTTONi+1, its flag i * 0x100,
// the command line's word its number; the plainest the first, the flag 0.
// As many as the largest MessageBox set has buttons, so that each of them
// may be the default.
inline constexpr ChoiceTable<DefaultButton, 3> DefaultButtons{
    {{
        {"Premier", "MB_DEFBUTTON1", 0x000, "1"},
        {"Second", "MB_DEFBUTTON2", 0x100, "2"},
        {"Troisi\u00E8me", "MB_DEFBUTTON3", 0x200, "3"},
    }},
    0};

static_assert(
    [] {
      for (std::size_t i = 0; i < DefaultButtons.size(); ++i) {
        const DefaultButton& d = DefaultButtons.entries[i];
        const char digit = static_cast<char>('1' + i);
        if (d.flag != i * 0x100 || d.argument != std::string_view(&digit, 1) ||
            d.constant.size() != 13 || d.constant.substr(0, 12) != "MB_DEFBUTTON" ||
            d.constant[12] != digit)
          return false;
      }
      return DefaultButtons.plainest == 0 && DefaultButtons.size() <= 9;
    }(),
    "DefaultButtons: entry i is MB_DEFBUTTONi+1, its flag i * 0x100, its word i+1, the "
    "plainest the first");
static_assert(choiceRules::distinct(DefaultButtons, &DefaultButton::caption),
              "DefaultButtons: each its own caption");
static_assert(choiceRules::all(ButtonSetsBOX,
                               [](const ButtonSet& set) {
                                 return set.count <= static_cast<int>(DefaultButtons.size());
                               }),
              "DefaultButtons: one for each button of the largest MessageBox set");

// ---- Output forms, indexed by TSortie

struct OutputForm {
  std::string_view caption;
  TSortie form;
  std::string_view opening;   // the word the call's first line opens with
  std::string_view argument;  // what the command line takes for it
  int offeredWith;            // the size of the sets that offer it, 0 for every set
};

// Entry i is the form TSortie i. One form alone, the plainest (the bare
// call, which opens with no word), is offered with every set: the one each
// page checks when another set is picked; the others with one size of set,
// within what a set holds.
inline constexpr ChoiceTable<OutputForm, 3> OutputForms{
    {{
        {"Standart", soStandart, "", "standart", 0},
        {"If..then..else", soIf, "IF ", "if", 2},
        {"Case", soCase, "Case ", "case", 3},
    }},
    0};

static_assert(
    [] {
      for (std::size_t i = 0; i < OutputForms.size(); ++i)
        if (OutputForms.entries[i].form != static_cast<TSortie>(i)) return false;
      return true;
    }(),
    "OutputForms: entry i is the form TSortie i");
static_assert(choiceRules::plainestInside(OutputForms) &&
                  OutputForms.entries[OutputForms.plainest].form == soStandart &&
                  OutputForms.entries[OutputForms.plainest].offeredWith == 0 &&
                  OutputForms.entries[OutputForms.plainest].opening.empty() &&
                  choiceRules::countOf(OutputForms,
                                       [](const OutputForm& f) { return f.offeredWith == 0; }) == 1,
              "OutputForms: the bare call, the plainest, alone offered with every set");
static_assert(choiceRules::all(OutputForms,
                               [](const OutputForm& f) {
                                 return f.offeredWith >= 0 &&
                                        f.offeredWith <=
                                            static_cast<int>(ButtonSet{}.buttons.size());
                               }),
              "OutputForms: each offered with a size of set there can be");
static_assert(choiceRules::distinct(OutputForms, &OutputForm::caption) &&
                  choiceRules::distinct(OutputForms, &OutputForm::argument),
              "OutputForms: each its own caption and word");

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

// SPDX-License-Identifier: MIT
// Descriptions of the two calls the user composes, and the tables of choices
// their fields index. Text is Windows-1252 bytes ("\xE9" is "é").
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

enum TSortie { soStandart, soIf, soCase };

// A MessageDlg call.
struct TAppelDLG {
  std::vector<std::string> Lignes;  // the message as displayed, at least one line
  int Style;                        // index into StyleCaptionsDLG
  int Boutons;                      // index into ButtonCaptionsDLG
  bool Aide;                        // add a Help button and pass Contexte
  std::string Contexte;             // help context as typed, trailing blanks removed
  TSortie Sortie;

  bool operator==(const TAppelDLG&) const = default;
};

// An Application.MessageBox call.
struct TAppelBOX {
  std::string Titre;
  std::vector<std::string> Lignes;
  int Style;    // index into StyleCaptionsBOX
  int Boutons;  // index into ButtonCaptionsBOX
  int Defaut;   // 1..3, default button counted from the left
  TSortie Sortie;

  bool operator==(const TAppelBOX&) const = default;
};

// Captions, in the order of the radio groups that show them.
inline constexpr std::array<std::string_view, 3> OutputCaptions{"Standart", "If..then..else",
                                                                "Case"};

inline constexpr std::array<std::string_view, 5> StyleCaptionsDLG{
    "mtWarning", "mtError", "mtInformation", "mtConfirmation", "mtCustom"};

inline constexpr std::array<std::string_view, 5> StyleCaptionsBOX{
    "Exclamation", "Stop", "Information", "Question", "Pas d'icone"};

inline constexpr std::array<std::string_view, 6> ButtonCaptionsDLG{"OK",
                                                                   "OK  Annuler",
                                                                   "Oui  Non",
                                                                   "Oui  Non  Annuler",
                                                                   "Abandon  Retenter",
                                                                   "Abandon  Retenter  Ignorer"};

inline constexpr std::array<std::string_view, 6> ButtonCaptionsBOX{"OK",
                                                                   "OK  Annuler",
                                                                   "Oui  Non",
                                                                   "Oui  Non  Annuler",
                                                                   "R\xE9"
                                                                   "essayer  Annuler",
                                                                   "Abandon  R\xE9"
                                                                   "essayer  Ignorer"};

// Number of buttons in each set; the same for both tables.
inline constexpr std::array<int, 6> ButtonCounts{1, 2, 2, 3, 2, 3};

// Size of a button set, 0 for an index outside the table.
constexpr int buttonCount(int buttons) {
  return buttons >= 0 && buttons < static_cast<int>(ButtonCounts.size()) ? ButtonCounts[buttons]
                                                                         : 0;
}

// The output forms a set of that size offers: the bare call always, the
// if-form for two buttons, the case-form for three.
constexpr bool offersOutput(int count, TSortie form) {
  switch (form) {
    case soStandart: return count >= 1;
    case soIf: return count == 2;
    case soCase: return count == 3;
  }
  return false;
}

// The default buttons (1-based) a set of that size offers.
constexpr bool offersDefault(int count, int defaultButton) {
  return defaultButton >= 1 && defaultButton <= count;
}

TAppelDLG initialCallDLG();
TAppelBOX initialCallBOX();

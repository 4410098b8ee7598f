// SPDX-License-Identifier: MIT
// Descriptions of the two calls the user composes; their fields index the
// tables of Choices.h. Text is UTF-8, any character (the windows and the
// command line give it composed, NFC).
#pragma once

#include <string>
#include <vector>

#include "Choices.h"

// A MessageDlg call.
struct TAppelDLG {
  std::vector<std::string> Lignes;  // the message as displayed, at least one line
  int Style;                        // index into MessageTypesDLG
  int Boutons;                      // index into ButtonSetsDLG
  bool Aide;                        // add a Help button and pass Contexte
  std::string Contexte;             // help context as typed, trailing blanks removed
  TSortie Sortie;

  bool operator==(const TAppelDLG&) const = default;
};

// An Application.MessageBox call.
struct TAppelBOX {
  std::string Titre;
  std::vector<std::string> Lignes;
  int Style;    // index into IconsBOX
  int Boutons;  // index into ButtonSetsBOX
  int Defaut;   // 1..3, default button counted from the left (defaultButton)
  TSortie Sortie;

  bool operator==(const TAppelBOX&) const = default;
};

// The window's state as it opens, and so every default the command line
// takes from it.
TAppelDLG initialCallDLG();
TAppelBOX initialCallBOX();

// The entry of DefaultButtons that TAppelBOX::Defaut names.
constexpr const DefaultButton& defaultButton(int defaut) {
  return DefaultButtons[static_cast<long long>(defaut) - 1];
}

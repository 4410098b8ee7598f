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
  int Style;                        // index into StylesDLG
  int Boutons;                      // index into BoutonsDLG
  bool Aide;                        // add a Help button and pass Contexte
  std::string Contexte;             // help context as typed, trailing blanks removed
  TSortie Sortie;
};

// An Application.MessageBox call.
struct TAppelBOX {
  std::string Titre;
  std::vector<std::string> Lignes;
  int Style;    // index into StylesBOX
  int Boutons;  // index into BoutonsBOX
  int Defaut;   // 1..3, default button counted from the left
  TSortie Sortie;
};

// Captions, in the order of the radio groups that show them.
inline constexpr std::array<std::string_view, 3> LibellesSortie{"Standart", "If..then..else",
                                                                "Case"};

inline constexpr std::array<std::string_view, 5> StylesDLG{
    "mtWarning", "mtError", "mtInformation", "mtConfirmation", "mtCustom"};

inline constexpr std::array<std::string_view, 5> StylesBOX{"Exclamation", "Stop", "Information",
                                                           "Question", "Pas d'icone"};

inline constexpr std::array<std::string_view, 6> BoutonsDLG{
    "OK",       "OK  Annuler",       "Oui  Non",
    "Oui  Non  Annuler", "Abandon  Retenter", "Abandon  Retenter  Ignorer"};

inline constexpr std::array<std::string_view, 6> BoutonsBOX{
    "OK",       "OK  Annuler",          "Oui  Non",
    "Oui  Non  Annuler", "R\xE9" "essayer  Annuler", "Abandon  R\xE9" "essayer  Ignorer"};

// Number of buttons in each set; the same for both tables.
inline constexpr std::array<int, 6> TaillesBoutons{1, 2, 2, 3, 2, 3};

// Size of a button set, 0 for an index outside the table.
constexpr int TailleBoutons(int Boutons) {
  return Boutons >= 0 && Boutons < static_cast<int>(TaillesBoutons.size()) ? TaillesBoutons[Boutons]
                                                                           : 0;
}

// The output forms a set of that size offers: the bare call always, the
// if-form for two buttons, the case-form for three.
constexpr bool SortieOfferte(int Taille, TSortie Sortie) {
  switch (Sortie) {
    case soStandart: return Taille >= 1;
    case soIf: return Taille == 2;
    case soCase: return Taille == 3;
  }
  return false;
}

// The default buttons (1-based) a set of that size offers.
constexpr bool DefautOffert(int Taille, int Defaut) { return Defaut >= 1 && Defaut <= Taille; }

TAppelDLG AppelDLGInitial();
TAppelBOX AppelBOXInitial();

#include "Generateur.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

using Lignes = std::vector<std::string>;

constexpr std::array<std::string_view, 5> PiecesStyleDLG{
    ", mtWarning, ", ", mtError, ", ", mtInformation, ", ", mtConfirmation, ", ", mtCustom, "};

constexpr std::array<std::string_view, 6> PiecesBoutonsDLG{"[mbOk",
                                                           "[mbOk, mbCancel",
                                                           "[mbYes, mbNo",
                                                           "[mbYes, mbNo, mbCancel",
                                                           "[mbAbort, mbRetry",
                                                           "[mbAbort, mbRetry, mbIgnore"};

constexpr std::array<std::string_view, 6> ConstantesBoutonsBOX{
    "MB_OK", "MB_OKCANCEL", "MB_YESNO", "MB_YESNOCANCEL", "MB_RETRYCANCEL", "MB_ABORTRETRYIGNORE"};

constexpr std::array<std::string_view, 5> PiecesStyleBOX{
    " or MB_ICONEXCLAMATION", " or MB_ICONSTOP", " or MB_ICONINFORMATION", " or MB_ICONQUESTION",
    ""};

constexpr std::array<std::string_view, 3> PiecesDefaut{" or MB_DEFBUTTON1", " or MB_DEFBUTTON2",
                                                       " or MB_DEFBUTTON3"};

// Results of each set's buttons, left to right.
using Resultats = std::array<std::string_view, 3>;
constexpr std::array<Resultats, 6> ResultatsDLG{{{"mrOK"},
                                                 {"mrOK", "mrCANCEL"},
                                                 {"mrYES", "mrNO"},
                                                 {"mrYES", "mrNO", "mrCANCEL"},
                                                 {"mrABORT", "mrRETRY"},
                                                 {"mrABORT", "mrRETRY", "mrIGNORE"}}};
constexpr std::array<Resultats, 6> ResultatsBOX{{{"idOK"},
                                                 {"idOK", "idCANCEL"},
                                                 {"idYES", "idNO"},
                                                 {"idYES", "idNO", "idCANCEL"},
                                                 {"idRETRY", "idCANCEL"},
                                                 {"idABORT", "idRETRY", "idIGNORE"}}};

constexpr std::string_view IndentIf = "    ";
constexpr std::string_view IndentCase = "            ";
constexpr std::string_view IndentSuite = "  ";  // continuation lines of a long call

// An index outside its table is read as the table's first entry, so that a
// description that no window can produce still gives valid source.
template <typename Table>
const auto& Choisir(const Table& table, int index) {
  return table[index >= 0 && static_cast<std::size_t>(index) < table.size() ? index : 0];
}

int BoutonsValides(int Boutons) { return TailleBoutons(Boutons) > 0 ? Boutons : 0; }

// The call expression as pieces that must stay on one line; a line may end
// after any piece but the last, and each piece but the last ends with '+'.
// Text arguments become Pascal string expressions: apostrophes doubled (else
// the text could close the literal and turn the rest into code), control
// characters written as #n outside the quotes (a line end inside a literal
// would not compile), literals cut at LongueurMaxLitteral characters.
// Ordinary text gives exactly 'line'+#13+'line'.
class Expression {
 public:
  void Ajouter(std::string_view texte) { courante_ += texte; }

  // A text argument; its first atom follows "(" or ", " directly.
  void AjouterTexte(const std::vector<std::string>& lignes) {
    atomes_ = 0;
    if (lignes.empty()) AjouterLigne({});
    for (std::size_t i = 0; i < lignes.size(); ++i) {
      if (i > 0) {
        DebutAtome();
        courante_ += "#13";
      }
      AjouterLigne(lignes[i]);
    }
  }

  // Lays the call out, between the words before and after it, in lines of at
  // most LongueurMaxLigne characters broken only after a '+'.
  Lignes Disposer(std::string_view avant, std::string_view apres) const {
    Lignes lignes(1, std::string(avant));
    std::size_t debut = 0;
    for (std::size_t i = 0; i <= coupures_.size(); ++i) {
      const std::size_t fin = i < coupures_.size() ? coupures_[i] : courante_.size();
      const std::size_t longueur = fin - debut + (i == coupures_.size() ? apres.size() : 0);
      if (i > 0 && lignes.back().size() + longueur > LongueurMaxLigne)
        lignes.emplace_back(IndentSuite);
      lignes.back().append(courante_, debut, fin - debut);
      debut = fin;
    }
    lignes.back() += apres;
    return lignes;
  }

 private:
  // Writes straight into the current piece: large messages pass through here.
  void AjouterLigne(std::string_view ligne) {
    bool ecrit = false, ouvert = false;
    std::size_t longueur = 0;
    auto fermer = [&] {
      if (ouvert) courante_ += '\'';
      ouvert = false;
    };
    auto ouvrir = [&] {
      DebutAtome();
      courante_ += '\'';
      ouvert = ecrit = true;
      longueur = 0;
    };
    auto simple = [](char c) { return static_cast<unsigned char>(c) >= 32 && c != '\''; };
    for (std::size_t p = 0; p < ligne.size();) {
      const char c = ligne[p];
      if (static_cast<unsigned char>(c) < 32) {
        fermer();
        DebutAtome();
        courante_ += '#';
        courante_ += std::to_string(static_cast<unsigned char>(c));
        ecrit = true;
        ++p;
      } else if (c == '\'') {
        if (!ouvert || longueur + 2 > LongueurMaxLitteral) {
          fermer();
          ouvrir();
        }
        courante_ += "''";
        longueur += 2;
        ++p;
      } else {
        // A run of ordinary characters goes in whole, cut only at the literal's limit.
        std::size_t fin = p;
        while (fin < ligne.size() && simple(ligne[fin])) ++fin;
        while (p < fin) {
          if (!ouvert || longueur == LongueurMaxLitteral) {
            fermer();
            ouvrir();
          }
          const std::size_t prise = std::min(fin - p, LongueurMaxLitteral - longueur);
          courante_.append(ligne.substr(p, prise));
          longueur += prise;
          p += prise;
        }
      }
    }
    fermer();
    if (!ecrit) {
      DebutAtome();
      courante_ += "''";
    }
  }

  // Atoms are joined with '+', after which the line may be broken.
  void DebutAtome() {
    if (atomes_++ > 0) {
      courante_ += '+';
      coupures_.push_back(courante_.size());
    }
  }

  std::string courante_;
  std::vector<std::size_t> coupures_;  // where a line may end
  int atomes_ = 0;
};

// The help context written with Help on: its digits (the field may hold
// blanks between them), or 0 when there are none or they do not make a
// help-context value.
std::string ContexteAide(const std::string& contexte) {
  std::string chiffres;
  std::copy_if(contexte.begin(), contexte.end(), std::back_inserter(chiffres),
               [](char c) { return c >= '0' && c <= '9'; });
  const auto significatifs = chiffres.find_first_not_of('0');
  if (chiffres.empty() ||
      (significatifs != std::string::npos && chiffres.size() - significatifs > 9)) {
    return "0";
  }
  return chiffres;
}

void AjouterBranche(Lignes& lignes, std::string_view indent, std::string_view position, bool fin) {
  lignes.push_back(std::string(indent) + "{ici le code pour le bouton " + std::string(position) +
                   " enfonc\xE9}");
  lignes.push_back(std::string(indent) + (fin ? "end;" : "end"));
}

// Wraps the call (its pieces, without the leading keyword) in the output form.
Lignes Envelopper(const Expression& appel, TSortie sortie, const Resultats& resultats, int taille) {
  switch (sortie) {
    case soIf: {
      // Any set gets a valid if-form: the then-branch is its left button.
      Lignes lignes = appel.Disposer("IF ", " = " + std::string(resultats[0]) + " then begin");
      AjouterBranche(lignes, IndentIf, "gauche", false);
      lignes.push_back("else begin");
      AjouterBranche(lignes, IndentIf, "droit", true);
      return lignes;
    }
    case soCase: {
      Lignes lignes = appel.Disposer("Case ", " of");
      lignes.emplace_back();
      // One branch per button of the set, whatever its size.
      for (int i = 0; i < taille; ++i) {
        const std::string_view position =
            i == 0 ? "gauche" : (i == taille - 1 ? "droit" : "central");
        lignes.push_back("     " + std::string(resultats[static_cast<std::size_t>(i)]) +
                         " : begin");
        AjouterBranche(lignes, IndentCase, position, true);
        lignes.emplace_back();
      }
      lignes.push_back("     end;");
      return lignes;
    }
    case soStandart:
    default: {
      return appel.Disposer("", ";");
    }
  }
}

}  // namespace

std::vector<std::string> GenererSourceDLG(const TAppelDLG& Appel) {
  const int boutons = BoutonsValides(Appel.Boutons);
  Expression appel;
  appel.Ajouter("MessageDlg(");
  appel.AjouterTexte(Appel.Lignes);
  appel.Ajouter(Choisir(PiecesStyleDLG, Appel.Style));
  appel.Ajouter(PiecesBoutonsDLG[static_cast<std::size_t>(boutons)]);
  // An empty help context would leave ", )", which does not compile.
  appel.Ajouter(Appel.Aide ? ", mbHelp], " + ContexteAide(Appel.Contexte) + ")"
                           : std::string("], 0)"));
  return Envelopper(appel, Appel.Sortie, ResultatsDLG[static_cast<std::size_t>(boutons)],
                    TailleBoutons(boutons));
}

std::vector<std::string> GenererSourceBOX(const TAppelBOX& Appel) {
  const int boutons = BoutonsValides(Appel.Boutons);
  Expression appel;
  appel.Ajouter("Application.MessageBox(");
  appel.AjouterTexte(Appel.Lignes);
  appel.Ajouter(", ");
  appel.AjouterTexte({Appel.Titre});
  appel.Ajouter(", ");
  appel.Ajouter(ConstantesBoutonsBOX[static_cast<std::size_t>(boutons)]);
  appel.Ajouter(Choisir(PiecesStyleBOX, Appel.Style));
  appel.Ajouter(Choisir(PiecesDefaut, DefautOffert(3, Appel.Defaut) ? Appel.Defaut - 1 : 0));
  appel.Ajouter(")");
  return Envelopper(appel, Appel.Sortie, ResultatsBOX[static_cast<std::size_t>(boutons)],
                    TailleBoutons(boutons));
}

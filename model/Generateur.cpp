#include "Generateur.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

using Lignes = std::vector<std::string>;

constexpr std::array<std::string_view, 5> PiecesStyleDLG{
    ", mtWarning, ", ", mtError, ", ", mtInformation, ", ", mtConfirmation, ", ", mtCustom, "};

constexpr std::array<std::string_view, 6> PiecesBoutonsDLG{
    "[mbOk", "[mbOk, mbCancel", "[mbYes, mbNo", "[mbYes, mbNo, mbCancel", "[mbAbort, mbRetry",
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
      if (i > 0) Atome("#13");
      AjouterLigne(lignes[i]);
    }
  }

  std::vector<std::string> Pieces() && {
    pieces_.push_back(std::move(courante_));
    return std::move(pieces_);
  }

 private:
  void AjouterLigne(std::string_view ligne) {
    std::string litteral;
    bool ecrit = false;
    auto fermer = [&](bool meme_vide) {
      if (!litteral.empty() || meme_vide) Atome("'" + litteral + "'");
      ecrit = ecrit || !litteral.empty() || meme_vide;
      litteral.clear();
    };
    for (char c : ligne) {
      const auto octet = static_cast<unsigned char>(c);
      if (octet < 32) {
        fermer(false);
        Atome("#" + std::to_string(octet));
        ecrit = true;
        continue;
      }
      const std::size_t unite = c == '\'' ? 2 : 1;
      if (litteral.size() + unite > LongueurMaxLitteral) fermer(false);
      litteral.append(unite, c);
    }
    fermer(!ecrit);
  }

  void Atome(const std::string& atome) {
    if (atomes_++ > 0) {
      courante_ += '+';
      pieces_.push_back(std::move(courante_));
      courante_.clear();
    }
    courante_ += atome;
  }

  std::vector<std::string> pieces_;
  std::string courante_;
  int atomes_ = 0;
};

// Lays the pieces out in lines of at most LongueurMaxLigne characters.
Lignes Disposer(std::vector<std::string> pieces) {
  Lignes lignes(1);
  for (auto& piece : pieces) {
    if (!lignes.back().empty() &&
        lignes.back().size() + piece.size() > LongueurMaxLigne) {
      lignes.emplace_back(IndentSuite);
    }
    lignes.back() += piece;
  }
  return lignes;
}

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

void AjouterBranche(Lignes& lignes, std::string_view indent, std::string_view position,
                    bool fin) {
  lignes.push_back(std::string(indent) + "{ici le code pour le bouton " + std::string(position) +
                   " enfonc\xE9}");
  lignes.push_back(std::string(indent) + (fin ? "end;" : "end"));
}

// Wraps the call (its pieces, without the leading keyword) in the output form.
Lignes Envelopper(Expression appel, TSortie sortie, const Resultats& resultats, int taille) {
  switch (sortie) {
    case soIf: {
      // Any set gets a valid if-form: the then-branch is its left button.
      auto pieces = std::move(appel).Pieces();
      pieces.front().insert(0, "IF ");
      pieces.back() += " = " + std::string(resultats[0]) + " then begin";
      Lignes lignes = Disposer(std::move(pieces));
      AjouterBranche(lignes, IndentIf, "gauche", false);
      lignes.push_back("else begin");
      AjouterBranche(lignes, IndentIf, "droit", true);
      return lignes;
    }
    case soCase: {
      auto pieces = std::move(appel).Pieces();
      pieces.front().insert(0, "Case ");
      pieces.back() += " of";
      Lignes lignes = Disposer(std::move(pieces));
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
      auto pieces = std::move(appel).Pieces();
      pieces.back() += ";";
      return Disposer(std::move(pieces));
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
  return Envelopper(std::move(appel), Appel.Sortie, ResultatsDLG[static_cast<std::size_t>(boutons)],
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
  return Envelopper(std::move(appel), Appel.Sortie, ResultatsBOX[static_cast<std::size_t>(boutons)],
                    TailleBoutons(boutons));
}

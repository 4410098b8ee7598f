#include "Generateur.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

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

bool Simple(char c) { return static_cast<unsigned char>(c) >= 32 && c != '\''; }

// Copies the characters from p on into a literal whose content starts at w,
// with apostrophes doubled, as far as the literal holds them (an apostrophe
// takes two places); stops at a control character or fin. Moves p past what
// it took and returns the end of the content. Messages are mostly plain text,
// so eight bytes are tested and copied at once. A byte below 32 (or, after
// the xor, equal to the apostrophe) borrows from the byte above it in the
// subtraction, so only flags above the first true one can be false: the
// lowest flagged byte is the first special one, and its kind is exact.
// The last bytes of the text, from debut, are read in the word that ends at
// fin, shifted so that zeros, which stop the copy, stand for what lies beyond.
char* CopierLitteral(const char*& p, const char* const debut, const char* const fin, char* w) {
  char* const plein = w + LongueurMaxLitteral;
  for (;;) {
    if constexpr (std::endian::native == std::endian::little) {
      if (p < fin && plein - w >= 8 && fin - debut >= 8) {
        constexpr std::uint64_t un = 0x0101010101010101, haut = un * 0x80;
        std::uint64_t mot;
        if (fin - p >= 8) {
          std::memcpy(&mot, p, sizeof mot);
        } else {
          std::memcpy(&mot, fin - 8, sizeof mot);
          mot >>= 8 * (8 - (fin - p));
        }
        std::memcpy(w, &mot, sizeof mot);  // the bytes before the first special one are kept
        const std::uint64_t x = mot ^ (un * '\'');
        const std::uint64_t apostrophes = (x - un) & ~x & haut;
        const std::uint64_t special = apostrophes | ((mot - un * 32) & ~mot & haut);
        if (!special) {
          p += 8;
          w += 8;
          continue;
        }
        const int avant = std::countr_zero(special) / 8;
        p += avant;
        w += avant;
        const bool apostrophe = (special & (0 - special) & apostrophes) != 0;
        if (!apostrophe || plein - w < 2) return w;  // a control character, fin or a full literal
        *w++ = '\'';
        *w++ = '\'';
        ++p;
        continue;
      }
    }
    if (p == fin || w == plein) return w;
    if (Simple(*p)) {
      *w++ = *p++;
    } else {
      if (*p != '\'' || plein - w < 2) return w;
      *w++ = '\'';
      *w++ = '\'';
      ++p;
    }
  }
}

// The call expression as pieces that must stay on one line; a line may end
// after any piece but the last, and each piece but the last ends with '+'.
// Text arguments become Pascal string expressions: apostrophes doubled (else
// the text could close the literal and turn the rest into code), control
// characters written as #n outside the quotes (a line end inside a literal
// would not compile), literals cut at LongueurMaxLitteral characters.
// Ordinary text gives exactly 'line'+#13+'line'.
class Expression {
 public:
  // A call whose first line opens with avant, with room for text arguments
  // of that many bytes and lines, so that a large message is written
  // without the buffer moving: ordinary text grows by its apostrophes, a
  // quote pair and "+#13+" a line, and a cut every LongueurMaxLitteral
  // characters. Other text makes the buffer grow.
  Expression(std::string_view avant, std::size_t octets, std::size_t lignes)
      : avant_(avant), taille_(avant.size()) {
    Agrandir(octets + octets / 8 + 8 * lignes + 256);
  }

  void Ajouter(std::string_view texte) {
    std::memcpy(Place(fin_, texte.size()), texte.data(), texte.size());
    fin_ += texte.size();
  }

  // A text argument; its first atom follows "(" or ", " directly.
  void AjouterTexte(const std::vector<std::string>& lignes) {
    atomes_ = 0;
    if (lignes.empty()) AjouterLigne({});
    for (std::size_t i = 0; i < lignes.size(); ++i) {
      if (i > 0) {
        fin_ = DebutAtome(Place(fin_, 1));
        Ajouter("#13");
      }
      AjouterLigne(lignes[i]);
    }
  }

  // A one-line text argument.
  void AjouterTexte(std::string_view ligne) {
    atomes_ = 0;
    AjouterLigne(ligne);
  }

  // Lays the call out in lines of at most LongueurMaxLigne characters, the
  // first opening with the word given at construction, the last closing with
  // apres. The breaks but the last were chosen while writing; each line is
  // made in one piece.
  Lignes Disposer(std::string_view apres) const {
    const std::string_view texte(debut_.get(), Taille());
    Lignes lignes;
    lignes.reserve(sauts_.size() + 2);
    auto emettre = [&](std::string_view entete, std::size_t debut, std::size_t fin,
                       std::string_view queue) {
      std::string& ligne = lignes.emplace_back();
      ligne.reserve(entete.size() + (fin - debut) + queue.size());
      ligne.append(entete).append(texte.substr(debut, fin - debut)).append(queue);
    };
    std::size_t debut = 0;
    std::string_view entete = avant_;
    for (const std::size_t saut : sauts_) {
      emettre(entete, debut, saut, {});
      entete = IndentSuite;
      debut = saut;
    }
    // The last piece carries the words after the call.
    if (pieces_ > 0 && taille_ + (texte.size() - derniere_) + apres.size() > LongueurMaxLigne) {
      emettre(entete, debut, derniere_, {});
      entete = IndentSuite;
      debut = derniere_;
    }
    emettre(entete, debut, texte.size(), apres);
    return lignes;
  }

 private:
  // Large messages pass through here. It writes through a local pointer,
  // with room made once for each literal or control character, so that the
  // compiler can keep its state in registers across the byte stores.
  void AjouterLigne(std::string_view ligne) {
    bool ecrit = false;
    const char* p = ligne.data();
    const char* const fin = p + ligne.size();
    char* w = fin_;
    while (p < fin) {
      // Room for '+', the quotes and a full literal, with a word to spare.
      w = Place(w, LongueurMaxLitteral + 16);
      w = DebutAtome(w);
      const unsigned char c = static_cast<unsigned char>(*p);
      if (c < 32) {
        *w++ = '#';
        if (c >= 10) *w++ = static_cast<char>('0' + c / 10);
        *w++ = static_cast<char>('0' + c % 10);
        ++p;
      } else {
        *w++ = '\'';
        w = CopierLitteral(p, ligne.data(), fin, w);
        *w++ = '\'';
      }
      ecrit = true;
    }
    if (!ecrit) {
      w = DebutAtome(Place(w, 3));
      *w++ = '\'';
      *w++ = '\'';
    }
    fin_ = w;
  }

  // Atoms are joined with '+', after which the line may be broken.
  char* DebutAtome(char* w) {
    if (atomes_++ > 0) {
      *w++ = '+';
      Couper(static_cast<std::size_t>(w - debut_.get()));
    }
    return w;
  }

  // The piece that ends at a new place to break the line is complete: it
  // goes on the current line if it fits, else the line breaks before it.
  void Couper(std::size_t coupure) {
    const std::size_t longueur = coupure - derniere_;
    if (pieces_++ > 0 && taille_ + longueur > LongueurMaxLigne) {
      sauts_.push_back(derniere_);
      taille_ = IndentSuite.size();
    }
    taille_ += longueur;
    derniere_ = coupure;
  }

  // Makes room for n more bytes at w, the end of what is written, and
  // returns where they go.
  char* Place(char* w, std::size_t n) {
    if (static_cast<std::size_t>(limite_ - w) >= n) return w;
    fin_ = w;
    Agrandir(2 * Taille() + n);
    return fin_;
  }

  void Agrandir(std::size_t capacite) {
    std::unique_ptr<char[]> nouveau(new char[capacite]);  // left uninitialised: written before read
    const std::size_t taille = Taille();
    if (taille > 0) std::memcpy(nouveau.get(), debut_.get(), taille);
    debut_ = std::move(nouveau);
    fin_ = debut_.get() + taille;
    limite_ = debut_.get() + capacite;
  }

  std::size_t Taille() const { return static_cast<std::size_t>(fin_ - debut_.get()); }

  std::unique_ptr<char[]> debut_;  // the expression written so far, up to fin_
  char* fin_ = nullptr;
  char* limite_ = nullptr;
  std::string_view avant_;          // the word the first line opens with
  std::vector<std::size_t> sauts_;  // where the lines break, but the last
  std::size_t derniere_ = 0;        // the last place a line may break
  std::size_t taille_;              // the current line's length up to there
  std::size_t pieces_ = 0;          // pieces before that place
  int atomes_ = 0;
};

// The bytes and lines of a call's text arguments, to size its expression.
std::pair<std::size_t, std::size_t> TailleTextes(const std::vector<std::string>& lignes,
                                                 std::size_t autres = 0) {
  std::size_t octets = autres;
  for (const std::string& ligne : lignes) octets += ligne.size();
  return {octets, lignes.size() + 1};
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

void AjouterBranche(Lignes& lignes, std::string_view indent, std::string_view position, bool fin) {
  lignes.push_back(std::string(indent) + "{ici le code pour le bouton " + std::string(position) +
                   " enfonc\xE9}");
  lignes.push_back(std::string(indent) + (fin ? "end;" : "end"));
}

// The word the call's first line opens with in each output form.
std::string_view MotAvant(TSortie sortie) {
  switch (sortie) {
    case soIf: return "IF ";
    case soCase: return "Case ";
    case soStandart:
    default: return "";
  }
}

// Wraps the call, laid out after its opening word, in the output form.
Lignes Envelopper(const Expression& appel, TSortie sortie, const Resultats& resultats, int taille) {
  switch (sortie) {
    case soIf: {
      // Any set gets a valid if-form: the then-branch is its left button.
      Lignes lignes = appel.Disposer(" = " + std::string(resultats[0]) + " then begin");
      AjouterBranche(lignes, IndentIf, "gauche", false);
      lignes.push_back("else begin");
      AjouterBranche(lignes, IndentIf, "droit", true);
      return lignes;
    }
    case soCase: {
      Lignes lignes = appel.Disposer(" of");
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
      return appel.Disposer(";");
    }
  }
}

}  // namespace

std::vector<std::string> GenererSourceDLG(const TAppelDLG& Appel) {
  const int boutons = BoutonsValides(Appel.Boutons);
  const auto [octets, lignes] = TailleTextes(Appel.Lignes);
  Expression appel(MotAvant(Appel.Sortie), octets, lignes);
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
  const auto [octets, lignes] = TailleTextes(Appel.Lignes, Appel.Titre.size());
  Expression appel(MotAvant(Appel.Sortie), octets, lignes + 1);
  appel.Ajouter("Application.MessageBox(");
  appel.AjouterTexte(Appel.Lignes);
  appel.Ajouter(", ");
  appel.AjouterTexte(std::string_view(Appel.Titre));
  appel.Ajouter(", ");
  appel.Ajouter(ConstantesBoutonsBOX[static_cast<std::size_t>(boutons)]);
  appel.Ajouter(Choisir(PiecesStyleBOX, Appel.Style));
  appel.Ajouter(Choisir(PiecesDefaut, DefautOffert(3, Appel.Defaut) ? Appel.Defaut - 1 : 0));
  appel.Ajouter(")");
  return Envelopper(appel, Appel.Sortie, ResultatsBOX[static_cast<std::size_t>(boutons)],
                    TailleBoutons(boutons));
}

#include "Generator.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

using Lines = std::vector<std::string>;

constexpr std::array<std::string_view, 5> StylePiecesDLG{
    ", mtWarning, ", ", mtError, ", ", mtInformation, ", ", mtConfirmation, ", ", mtCustom, "};

constexpr std::array<std::string_view, 6> ButtonPiecesDLG{"[mbOk",
                                                          "[mbOk, mbCancel",
                                                          "[mbYes, mbNo",
                                                          "[mbYes, mbNo, mbCancel",
                                                          "[mbAbort, mbRetry",
                                                          "[mbAbort, mbRetry, mbIgnore"};

constexpr std::array<std::string_view, 6> ButtonConstantsBOX{
    "MB_OK", "MB_OKCANCEL", "MB_YESNO", "MB_YESNOCANCEL", "MB_RETRYCANCEL", "MB_ABORTRETRYIGNORE"};

constexpr std::array<std::string_view, 5> StylePiecesBOX{
    " or MB_ICONEXCLAMATION", " or MB_ICONSTOP", " or MB_ICONINFORMATION", " or MB_ICONQUESTION",
    ""};

constexpr std::array<std::string_view, 3> DefaultPiecesBOX{" or MB_DEFBUTTON1", " or MB_DEFBUTTON2",
                                                           " or MB_DEFBUTTON3"};

// Results of each set's buttons, left to right.
using Results = std::array<std::string_view, 3>;
constexpr std::array<Results, 6> ResultsDLG{{{"mrOK"},
                                             {"mrOK", "mrCANCEL"},
                                             {"mrYES", "mrNO"},
                                             {"mrYES", "mrNO", "mrCANCEL"},
                                             {"mrABORT", "mrRETRY"},
                                             {"mrABORT", "mrRETRY", "mrIGNORE"}}};
constexpr std::array<Results, 6> ResultsBOX{{{"idOK"},
                                             {"idOK", "idCANCEL"},
                                             {"idYES", "idNO"},
                                             {"idYES", "idNO", "idCANCEL"},
                                             {"idRETRY", "idCANCEL"},
                                             {"idABORT", "idRETRY", "idIGNORE"}}};

constexpr std::string_view IndentIf = "    ";
constexpr std::string_view IndentCase = "            ";
constexpr std::string_view IndentContinued = "  ";  // continuation lines of a long call

// An index outside its table is read as the table's first entry, so that a
// description that no window can produce still gives valid source.
template <typename Table>
const auto& pick(const Table& table, int index) {
  return table[index >= 0 && static_cast<std::size_t>(index) < table.size() ? index : 0];
}

int validButtons(int buttons) { return buttonCount(buttons) > 0 ? buttons : 0; }

// The call expression as pieces that must stay on one line; a line may end
// after any piece but the last, and each piece but the last ends with '+'.
// Text arguments become Pascal string expressions: apostrophes doubled (else
// the text could closeLiteral the literal and turn the rest into code), control
// characters written as #n outside the quotes (a line end inside a literal
// would not compile), literals cut at MaxLiteralLength characters.
// Ordinary text gives exactly 'line'+#13+'line'.
class Expression {
 public:
  void add(std::string_view text) { current_ += text; }

  // A text argument; its first atom follows "(" or ", " directly.
  void addText(const std::vector<std::string>& lines) {
    atoms_ = 0;
    if (lines.empty()) addLine({});
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) {
        startAtom();
        current_ += "#13";
      }
      addLine(lines[i]);
    }
  }

  // Lays the call out, between the words before and after it, in lines of at
  // most MaxLineLength characters broken only after a '+'.
  Lines layOut(std::string_view before, std::string_view after) const {
    Lines lines(1, std::string(before));
    std::size_t start = 0;
    for (std::size_t i = 0; i <= breaks_.size(); ++i) {
      const std::size_t end = i < breaks_.size() ? breaks_[i] : current_.size();
      const std::size_t length = end - start + (i == breaks_.size() ? after.size() : 0);
      if (i > 0 && lines.back().size() + length > MaxLineLength)
        lines.emplace_back(IndentContinued);
      lines.back().append(current_, start, end - start);
      start = end;
    }
    lines.back() += after;
    return lines;
  }

 private:
  // Writes straight into the current piece: large messages pass through here.
  void addLine(std::string_view line) {
    bool written = false, inLiteral = false;
    std::size_t length = 0;
    auto closeLiteral = [&] {
      if (inLiteral) current_ += '\'';
      inLiteral = false;
    };
    auto openLiteral = [&] {
      startAtom();
      current_ += '\'';
      inLiteral = written = true;
      length = 0;
    };
    auto simple = [](char c) { return static_cast<unsigned char>(c) >= 32 && c != '\''; };
    for (std::size_t p = 0; p < line.size();) {
      const char c = line[p];
      if (static_cast<unsigned char>(c) < 32) {
        closeLiteral();
        startAtom();
        current_ += '#';
        current_ += std::to_string(static_cast<unsigned char>(c));
        written = true;
        ++p;
      } else if (c == '\'') {
        if (!inLiteral || length + 2 > MaxLiteralLength) {
          closeLiteral();
          openLiteral();
        }
        current_ += "''";
        length += 2;
        ++p;
      } else {
        // A run of ordinary characters goes in whole, cut only at the literal's limit.
        std::size_t end = p;
        while (end < line.size() && simple(line[end])) ++end;
        while (p < end) {
          if (!inLiteral || length == MaxLiteralLength) {
            closeLiteral();
            openLiteral();
          }
          const std::size_t taken = std::min(end - p, MaxLiteralLength - length);
          current_.append(line.substr(p, taken));
          length += taken;
          p += taken;
        }
      }
    }
    closeLiteral();
    if (!written) {
      startAtom();
      current_ += "''";
    }
  }

  // Atoms are joined with '+', after which the line may be broken.
  void startAtom() {
    if (atoms_++ > 0) {
      current_ += '+';
      breaks_.push_back(current_.size());
    }
  }

  std::string current_;
  std::vector<std::size_t> breaks_;  // where a line may end
  int atoms_ = 0;
};

// The help context written with Help on: its digits (the field may hold
// blanks between them), or 0 when there are none or they do not make a
// help-context value.
std::string helpContextValue(const std::string& context) {
  std::string digits;
  std::copy_if(context.begin(), context.end(), std::back_inserter(digits),
               [](char c) { return c >= '0' && c <= '9'; });
  const auto significant = digits.find_first_not_of('0');
  if (digits.empty() || (significant != std::string::npos && digits.size() - significant > 9)) {
    return "0";
  }
  return digits;
}

void addBranch(Lines& lines, std::string_view indent, std::string_view position, bool end) {
  lines.push_back(std::string(indent) + "{ici le code pour le bouton " + std::string(position) +
                  " enfonc\xE9}");
  lines.push_back(std::string(indent) + (end ? "end;" : "end"));
}

// Wraps the call (its pieces, without the leading keyword) in the output form.
Lines wrap(const Expression& call, TSortie form, const Results& results, int count) {
  switch (form) {
    case soIf: {
      // Any set gets a valid if-form: the then-branch is its left button.
      Lines lines = call.layOut("IF ", " = " + std::string(results[0]) + " then begin");
      addBranch(lines, IndentIf, "gauche", false);
      lines.push_back("else begin");
      addBranch(lines, IndentIf, "droit", true);
      return lines;
    }
    case soCase: {
      Lines lines = call.layOut("Case ", " of");
      lines.emplace_back();
      // One branch per button of the set, whatever its size.
      for (int i = 0; i < count; ++i) {
        const std::string_view position =
            i == 0 ? "gauche" : (i == count - 1 ? "droit" : "central");
        lines.push_back("     " + std::string(results[static_cast<std::size_t>(i)]) + " : begin");
        addBranch(lines, IndentCase, position, true);
        lines.emplace_back();
      }
      lines.push_back("     end;");
      return lines;
    }
    case soStandart:
    default: {
      return call.layOut("", ";");
    }
  }
}

}  // namespace

std::vector<std::string> GenererSourceDLG(const TAppelDLG& record) {
  const int buttons = validButtons(record.Boutons);
  Expression expression;
  expression.add("MessageDlg(");
  expression.addText(record.Lignes);
  expression.add(pick(StylePiecesDLG, record.Style));
  expression.add(ButtonPiecesDLG[static_cast<std::size_t>(buttons)]);
  // An empty help context would leave ", )", which does not compile.
  expression.add(record.Aide ? ", mbHelp], " + helpContextValue(record.Contexte) + ")"
                             : std::string("], 0)"));
  return wrap(expression, record.Sortie, ResultsDLG[static_cast<std::size_t>(buttons)],
              buttonCount(buttons));
}

std::vector<std::string> GenererSourceBOX(const TAppelBOX& record) {
  const int buttons = validButtons(record.Boutons);
  Expression expression;
  expression.add("Application.MessageBox(");
  expression.addText(record.Lignes);
  expression.add(", ");
  expression.addText({record.Titre});
  expression.add(", ");
  expression.add(ButtonConstantsBOX[static_cast<std::size_t>(buttons)]);
  expression.add(pick(StylePiecesBOX, record.Style));
  expression.add(pick(DefaultPiecesBOX, offersDefault(3, record.Defaut) ? record.Defaut - 1 : 0));
  expression.add(")");
  return wrap(expression, record.Sortie, ResultsBOX[static_cast<std::size_t>(buttons)],
              buttonCount(buttons));
}

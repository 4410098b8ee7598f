// SPDX-License-Identifier: MIT
#include "Reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Generator.h"
#include "PascalTokens.h"
#include "Splice.h"

using namespace pascal;

namespace {

// ---- What the call's arguments may name

struct Named {
  std::string_view name;
  // Either MessageBox flag bits, in BoxFlags, or a mask of DlgButtons rows, in PredefinedSets. The
  // two meanings never meet: flagTerm and flagNames read the first table, readButtons the second.
  unsigned value;
};

// MessageBox's flags, with the aliases real code uses.
constexpr Named BoxFlags[] = {
    {"MB_OK", 0x0},
    {"MB_OKCANCEL", 0x1},
    {"MB_ABORTRETRYIGNORE", 0x2},
    {"MB_YESNOCANCEL", 0x3},
    {"MB_YESNO", 0x4},
    {"MB_RETRYCANCEL", 0x5},
    {"MB_CANCELTRYCONTINUE", 0x6},
    {"MB_ICONHAND", 0x10},
    {"MB_ICONSTOP", 0x10},
    {"MB_ICONERROR", 0x10},
    {"MB_ICONQUESTION", 0x20},
    {"MB_ICONEXCLAMATION", 0x30},
    {"MB_ICONWARNING", 0x30},
    {"MB_ICONASTERISK", 0x40},
    {"MB_ICONINFORMATION", 0x40},
    {"MB_USERICON", 0x80},
    {"MB_DEFBUTTON1", 0x000},
    {"MB_DEFBUTTON2", 0x100},
    {"MB_DEFBUTTON3", 0x200},
    {"MB_DEFBUTTON4", 0x300},
    {"MB_APPLMODAL", 0x0000},
    {"MB_SYSTEMMODAL", 0x1000},
    {"MB_TASKMODAL", 0x2000},
    {"MB_HELP", 0x4000},
    {"MB_NOFOCUS", 0x8000},
    {"MB_SETFOREGROUND", 0x10000},
    {"MB_DEFAULT_DESKTOP_ONLY", 0x20000},
    {"MB_TOPMOST", 0x40000},
    {"MB_RIGHT", 0x80000},
    {"MB_RTLREADING", 0x100000},
    {"MB_SERVICE_NOTIFICATION", 0x200000},
};

// MessageDlg's buttons, by their order in TMsgDlgBtn; those DialogCrafter
// composes map to its Button, the others to none.
struct DlgButton {
  std::string_view name;
  // dlgSet compares this number with the buttons of each set in ButtonSetsDLG. A row with -1 can
  // still be read from the source, and then makes the set one that dlgSet refuses, except mbHelp,
  // which readDlg takes out beforehand.
  int button;  // a Button, or -1
};
// A row's index k is also its bit, 1u << k, in the masks that readButtons builds and dlgSet
// compares. Moving a row therefore changes the masks, and HelpBit, written as a plain number, has
// to follow mbHelp.
constexpr DlgButton DlgButtons[] = {
    {"mbYes", static_cast<int>(Button::Yes)},
    {"mbNo", static_cast<int>(Button::No)},
    {"mbOK", static_cast<int>(Button::OK)},
    {"mbCancel", static_cast<int>(Button::Cancel)},
    {"mbAbort", static_cast<int>(Button::Abort)},
    {"mbRetry", static_cast<int>(Button::Retry)},
    {"mbIgnore", static_cast<int>(Button::Ignore)},
    {"mbAll", -1},
    {"mbNoToAll", -1},
    {"mbYesToAll", -1},
    {"mbHelp", -1},
    {"mbClose", -1},
};
// readDlg tests this bit and removes it before it looks the set up, because help is kept apart in
// Aide. For [mbYes, mbNo, mbHelp] the mask is 1 + 2 + 1024 = 1027, and the set looked up is 3.
constexpr unsigned HelpBit = 1u << 10;  // mbHelp's place above

// The buttons DialogCrafter composes stand first, in the order its tables
// and its dialog give them.
constexpr bool inDialogOrder() {
  // Checks the leading rows alone, as many as DialogButtonOrder has; the rows after them are free
  // of this rule.
  for (std::size_t k = 0; k < DialogButtonOrder.size(); ++k)
    if (DlgButtons[k].button != static_cast<int>(DialogButtonOrder[k])) return false;
  return true;
}
// Stops the build when a button is added to or moved in one of the two tables without the other.
static_assert(inDialogOrder(), "the reader's buttons in another order than the dialog's");

// Delphi's predefined sets, as bits of DlgButtons.
constexpr unsigned bit(std::string_view name) {
  // Compares names exactly, unlike the parse, which goes through sameWord. A name that is not in
  // the table gives 0, so a misspelt one would leave its button out of a predefined set without an
  // error.
  for (std::size_t i = 0; i < std::size(DlgButtons); ++i)
    if (DlgButtons[i].name == name) return 1u << i;
  return 0;
}
// The masks are computed from the names, so they follow the table's order: mbYesNoCancel is 1 | 2
// | 8 = 11. Several of these sets may still be refused later, since dlgSet has the last word on
// what can be composed.
constexpr Named PredefinedSets[] = {
    {"mbYesNo", bit("mbYes") | bit("mbNo")},
    {"mbYesNoCancel", bit("mbYes") | bit("mbNo") | bit("mbCancel")},
    {"mbYesAllNoAllCancel",
     bit("mbYes") | bit("mbYesToAll") | bit("mbNo") | bit("mbNoToAll") | bit("mbCancel")},
    {"mbOKCancel", bit("mbOK") | bit("mbCancel")},
    {"mbAbortRetryIgnore", bit("mbAbort") | bit("mbRetry") | bit("mbIgnore")},
    {"mbAbortIgnore", bit("mbAbort") | bit("mbIgnore")},
};

// The units and types a name of the call may be qualified with.
constexpr std::string_view DialogsUnits[] = {"Dialogs", "Vcl.Dialogs", "FMX.Dialogs"};
// Matched against the qualifier in front of Application, not the one in front of MessageBox:
// "Vcl.Forms.Application.MessageBox" is looked up as "Vcl.Forms".
constexpr std::string_view FormsUnits[] = {"Forms", "Vcl.Forms", "FMX.Forms"};
constexpr std::string_view TypeQualifiers[] = {"TMsgDlgType", "Dialogs", "Vcl.Dialogs",
                                               "System.UITypes", "UITypes"};
constexpr std::string_view ButtonQualifiers[] = {"TMsgDlgBtn", "Dialogs", "Vcl.Dialogs",
                                                 "System.UITypes", "UITypes"};
constexpr std::string_view FlagQualifiers[] = {"Windows", "Winapi.Windows", "LCLType"};
// Used for sLineBreak alone, the one named constant that a text may contain.
constexpr std::string_view TextQualifiers[] = {"System"};

// The whole dotted qualifier is compared with each entry, so "Vcl.Dialogs" matches its own entry
// while "Vcl" alone matches none of them.
template <std::size_t N>
bool among(const std::string_view (&names)[N], std::string_view name) {
  return std::any_of(std::begin(names), std::end(names),
                     [&](std::string_view n) { return sameWord(n, name); });
}

// The refusal carried out of the parse, its place an offset until the end.
struct Refused {
  std::string reason;
  // A byte offset into the source. The catch blocks of read and readAtLine turn it into a line and
  // column, so the parse does no line counting for most of its errors.
  std::size_t at;
};

// Our own comment in a branch, as the generator writes it.
bool ourComment(std::string_view text) {
  for (const std::string_view position : {"gauche", "central", "droit"}) {
    // The text must agree byte for byte with what the generator writes. A comment the user has
    // edited, even by one blank, counts as the user's own and protects its branch from being
    // replaced.
    const std::string comment =
        "{ici le code pour le bouton " + std::string(position) + " enfoncé}";
    if (text == comment) return true;
  }
  return false;
}

// Bounds the recursion of sum and term, and of flagSum and flagTerm, so that a long run of "("
// ends in a refusal and not in an exhausted stack. A PChar cast uses up two levels, one for the
// cast and one for its parenthesis.
constexpr int MaxNesting = 64;  // parentheses within an argument

// Places of offsets, asked in increasing order, found in one pass: LF, CR
// LF and CR each end a line.
class Placer {
 public:
  explicit Placer(std::string_view source) : s_(source) {}

  // Goes on from where the last question stopped, which makes a series of increasing offsets cost
  // a single pass over the text.
  SourcePlace at(std::size_t offset) {
    // An offset behind the current position cannot be reached by going forward, so the count
    // starts again from the beginning. The answer stays right, at the price of another pass.
    if (offset < i_) *this = Placer(s_);
    for (; i_ < offset && i_ < s_.size(); ++i_) {
      const char c = s_[i_];
      // A CR directly before an LF does not end the line here; the LF that follows does. Without
      // that test, CR LF would count as two lines.
      if (c == '\n' || (c == '\r' && (i_ + 1 >= s_.size() || s_[i_ + 1] != '\n'))) {
        ++place_.line;
        place_.column = 1;
      } else if (c != '\r' && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
        ++place_.column;
      }
    }
    return place_;
  }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
  SourcePlace place_;
};

// ---- The parse

class Reader {
 public:
  // Keeps a view of the source, not a copy, so the text must outlive the Reader. A text over
  // MaxSource is left without tokens, and both read and readAtLine refuse it before they look for
  // a call.
  explicit Reader(std::string_view source) : s_(source) {
    if (source.size() <= MaxSource) tokenize(source, tokens_, comments_);
  }

  ReadResult read() {
    if (s_.size() > MaxSource) return ReadRefusal{"le texte dépasse 4 Gio", {}, false};
    // The last field of a ReadRefusal is true when no call was found at all and false when
    // something was found but refused, so a caller can tell the two apart.
    const std::optional<std::size_t> name = findCall(0);
    if (!name) return ReadRefusal{"aucun appel MessageDlg ou Application.MessageBox", {}, true};
    try {
      // readAt has to come before the search for a second call, since it sets callEnd_. A fault in
      // the first call is thus reported in preference to the presence of a second one.
      ReadCall call = readAt(*name);
      if (const std::optional<std::size_t> second = findCall(callEnd_ + 1))
        throw Refused{"un second appel : DialogCrafter lit un appel à la fois",
                      tokens_[*second].begin};
      // Must follow the readAt of the same call, because placed uses the branch offsets which that
      // readAt left in branchAt_.
      return placed(std::move(call));
    } catch (const Refused& refused) {
      return ReadRefusal{visibleText(refused.reason), placeOf(refused.at), false};
    }
  }

  // The call at line `line` of a whole unit (see readCallAt).
  ReadResult readAtLine(std::size_t line, std::size_t column) {
    if (s_.size() > MaxSource) return ReadRefusal{"le texte dépasse 4 Gio", {}, false};
    const LineSpan span = lineAt(s_, line);
    const ReadRefusal none{
        "aucun appel MessageDlg ou Application.MessageBox à la ligne " + std::to_string(line),
        {line, 1},
        true};
    // A line past the end has an empty span at the end of the text, but so has the empty last line
    // after a final line break. Comparing with the line number of the text's end tells them apart:
    // the latter is a valid line.
    if (line < 1 || (span.begin == s_.size() && line > 1 && placeOf(s_.size()).line < line))
      return none;
    // The offset of the column on that line, in characters.
    std::size_t at = span.begin;
    // Advances column - 1 characters and stops at the end of the line, so a column of 0 or 1 means
    // its start and one that is too large means its end.
    for (std::size_t c = 1; c < column && at < span.end; ++c) at += decodeAt(s_, at).second;

    // Each bracket's closer, in one pass, so that every call is measured at
    // once however many there are.
    std::vector<std::uint32_t> closer(tokens_.size(), static_cast<std::uint32_t>(tokens_.size()));
    // Indexes of the brackets still open, the innermost last. Kinds are not compared in this pass,
    // which only measures the calls; the strict check is left to pairBrackets when a call is
    // really read.
    std::vector<std::uint32_t> opened;
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
      if (is(i, "(") || is(i, "[")) {
        opened.push_back(static_cast<std::uint32_t>(i));
      } else if ((is(i, ")") || is(i, "]")) && !opened.empty()) {
        // A bracket that is never closed keeps tokens_.size() as its closer, which the loop over
        // the calls below takes as "runs to the end of the text".
        closer[opened.back()] = static_cast<std::uint32_t>(i);
        opened.pop_back();
      }
    }
    struct Candidate {
      // The token index of the call's name, then the byte offsets where the call starts, qualifier
      // included, and where it ends, just after its ")".
      std::size_t name, begin, end;
    };
    std::optional<Candidate> best;
    std::vector<Candidate> preceding;
    for (std::optional<std::size_t> name = findCall(0); name; name = findCall(*name + 1)) {
      // For a MessageBox the dotted name is followed back from Application, two tokens before;
      // findCall has already made sure that both tokens are there.
      const std::size_t first = qualified(is(*name, "MessageBox") ? *name - 2 : *name).first;
      const std::size_t begin = tokens_[first].begin;
      // Calls come in the order of the source, so the first one that starts past the line ends the
      // search.
      if (begin >= span.end) break;
      const std::size_t close = closer[*name + 1];
      // An unclosed call is taken to reach the end of the text. It can then be chosen for the
      // line, and readAt gives the user the precise reason.
      const std::size_t end = close < tokens_.size() ? tokens_[close].end : s_.size();
      const Candidate c{*name, begin, end};
      // The call ends before the line begins, yet its if or case may still reach it, so it is kept
      // for the second search below.
      if (end <= span.begin) {
        preceding.push_back(c);
        continue;
      }
      // Of the calls on the line, the innermost that holds the column, else
      // the first.
      const auto holds = [at](const Candidate& k) { return k.begin <= at && at < k.end; };
      // Calls arrive by their place in the source, so of two that both hold the column the later
      // one is the inner one and replaces the other. When no call holds the column, the first one
      // found on the line stays.
      if (!best || (holds(c) && (!holds(*best) || c.begin >= best->begin))) best = c;
    }
    try {
      // A call on the line itself is final: if it cannot be read, its refusal is returned and no
      // earlier call is tried.
      if (best) return placed(readAt(best->name));
      // A line of a call's if or case: the nearest calls before it, read
      // whole, whose statement holds the line.
      std::size_t tried = 0;
      // Goes from the nearest call backwards and stops after 64, because each try parses a whole
      // call and its statement.
      for (auto c = preceding.rbegin(); c != preceding.rend() && tried < 64; ++c, ++tried) {
        ReadCall call;
        try {
          call = readAt(c->name);
        } catch (const Refused&) {
          // A call that cannot be read does not end the search, since the line may belong to the
          // statement of one further up.
          continue;
        }
        if (call.statement.begin <= span.begin && call.statement.end > span.begin)
          return placed(std::move(call));
      }
      return none;
    } catch (const Refused& refused) {
      return ReadRefusal{visibleText(refused.reason), placeOf(refused.at), false};
    }
  }

  // Starts a new Placer, so each use counts from the beginning of the text. That suits a single
  // place; for several, use one Placer as placed does.
  SourcePlace placeOf(std::size_t offset) const { return Placer(s_).at(offset); }

 private:
  // ---- Tokens

  std::string_view text(const Token& t) const { return s_.substr(t.begin, t.end - t.begin); }
  // An index past the last token gives an empty text, so callers can look ahead without a bounds
  // check of their own.
  std::string_view text(std::size_t i) const { return i < tokens_.size() ? text(tokens_[i]) : ""; }
  // False for string tokens and for an index outside the tokens. The parse leans on this when it
  // looks at the token after the call, which may not exist.
  bool is(std::size_t i, std::string_view word) const {
    return i < tokens_.size() && tokens_[i].kind != Kind::String && sameWord(text(i), word);
  }
  bool isIdentifier(std::size_t i) const {
    return i < tokens_.size() && tokens_[i].kind == Kind::Identifier;
  }
  // Past the last token this is the length of the source, which gives a refusal about something
  // missing at the end a real place.
  std::size_t offsetOf(std::size_t i) const {
    return i < tokens_.size() ? tokens_[i].begin : s_.size();
  }
  // What a token is shown as in a reason: a word, or its first characters.
  std::string shown(std::size_t i) const {
    if (i >= tokens_.size()) return "la fin du texte";
    std::string_view t = text(i);
    if (t.size() > 40) {
      // Byte 40 may fall inside a character, so the cut moves back over continuation bytes to the
      // character's first byte. Otherwise the message would contain broken UTF-8.
      std::size_t cut = 40;
      while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
      return "« " + std::string(t.substr(0, cut)) + "… »";
    }
    return "« " + std::string(t) + " »";
  }

  // A dotted name that ends at token `last` ("Vcl.Dialogs.MessageDlg"):
  // where it starts, and its qualifier ("Vcl.Dialogs").
  std::pair<std::size_t, std::string> qualified(std::size_t last) const {
    // Steps back two tokens at a time, a dot and the identifier before it. With tokens 0 to 4
    // being Vcl . Dialogs . MessageDlg and last = 4, first goes 4, 2, 0 and the qualifier becomes
    // "Vcl.Dialogs".
    std::size_t first = last;
    while (first >= 2 && is(first - 1, ".") && isIdentifier(first - 2)) first -= 2;
    std::string qualifier;
    for (std::size_t i = first; i < last; i += 2) {
      if (!qualifier.empty()) qualifier += '.';
      qualifier += text(i);
    }
    return {first, qualifier};
  }

  // A dotted name from token i on: its last word, and the token after it.
  struct Name {
    std::string qualifier;
    std::string_view last;
    // The index just after the name. Callers compare it with the end of the argument to know
    // whether the name is the whole argument.
    std::size_t next;
  };
  // Takes token i as the first word whatever its kind, so callers check isIdentifier first. Only
  // further words within `end` are joined, which keeps a name from running out of its argument.
  Name dottedName(std::size_t i, std::size_t end) const {
    Name name{"", text(i), i + 1};
    while (name.next + 1 < end && is(name.next, ".") && isIdentifier(name.next + 1)) {
      if (!name.qualifier.empty()) name.qualifier += '.';
      name.qualifier += name.last;
      name.last = text(name.next + 1);
      name.next += 2;
    }
    return name;
  }

  // The first call's name from token `from` on: MessageDlg, or
  // Application.MessageBox's MessageBox, followed by "(".
  std::optional<std::size_t> findCall(std::size_t from) const {
    // Stops one token short of the end, as a name without a "(" after it cannot be a call. Other
    // uses of the words, such as a method of the same name on some object, are passed over and not
    // refused.
    for (std::size_t i = from; i + 1 < tokens_.size(); ++i) {
      if (!isIdentifier(i) || !is(i + 1, "(")) continue;
      if (is(i, "MessageDlg")) {
        const auto [first, qualifier] = qualified(i);
        if (!qualifier.empty() && !among(DialogsUnits, qualifier)) continue;
        // After "function" or "procedure" the name is being declared, not called. A remaining "."
        // means that it hangs on something qualified could not follow, such as the ")" of another
        // call.
        if (first > 0 &&
            (is(first - 1, "function") || is(first - 1, "procedure") || is(first - 1, ".")))
          continue;
        return i;
      }
      if (is(i, "MessageBox") && i >= 2 && is(i - 1, ".") && is(i - 2, "Application")) {
        const auto [first, qualifier] = qualified(i - 2);
        if (!qualifier.empty() && !among(FormsUnits, qualifier)) continue;
        // Application reached through something other than a plain dotted name is not the one
        // meant here.
        if (first > 0 && is(first - 1, ".")) continue;
        return i;
      }
    }
    return std::nullopt;
  }

  // The token that closes the bracket opened at i, or the end.
  // Pairs the brackets from the call's "(" on, in one pass, so that each
  // argument finds its closing bracket at once however deep it goes.
  // Returns the token that closes `open`, or the first that closes a bracket
  // of another kind (which the callers refuse: each bracket still open
  // "closes" there), or the end.
  std::size_t pairBrackets(std::size_t open) {
    // closer_ is indexed from this token, so pairedFrom_ and closer_ are replaced together and
    // describe the latest call read, and no other.
    pairedFrom_ = open;
    closer_.clear();
    std::vector<std::uint32_t> opened;
    const auto closeAll = [&](std::size_t at) {
      for (const std::uint32_t o : opened) closer_[o - open] = static_cast<std::uint32_t>(at);
      return at;
    };
    for (std::size_t i = open; i < tokens_.size(); ++i) {
      // One entry for each token, bracket or not, so that closer_[i - open] is the entry of token
      // i. Until a bracket is closed its entry says "the end".
      closer_.push_back(static_cast<std::uint32_t>(tokens_.size()));
      if (is(i, "(") || is(i, "[")) {
        opened.push_back(static_cast<std::uint32_t>(i));
        continue;
      }
      if (!is(i, ")") && !is(i, "]")) continue;
      // A kind mismatch stops the pairing. In "( [ )" the "[" meets a ")": both open brackets then
      // get that ")" as their closer, and whoever reads the "[" refuses it there. The stack cannot
      // be empty here, since the loop returns as soon as the first bracket closes.
      if (is(opened.back(), "(") != is(i, ")")) return closeAll(i);
      closer_[opened.back() - open] = static_cast<std::uint32_t>(i);
      opened.pop_back();
      if (opened.empty()) return i;
    }
    return closeAll(tokens_.size());
  }

  // The token that closes the bracket opened at `open`, within the call.
  std::size_t closing(std::size_t open) const { return closer_[open - pairedFrom_]; }

  // The closing bracket found for `open` is its own, else a refusal there.
  void closes(std::size_t open, std::size_t close) const {
    // Throws in two cases: no closer before the end of the text, placed at the opening bracket, or
    // a closer of the other kind, placed at that closer, with the opening line named in the
    // reason.
    const bool round = is(open, "(");
    if (close >= tokens_.size())
      throw Refused{std::string("il manque « ") + (round ? ")" : "]") + " » pour fermer ce « " +
                        (round ? "(" : "[") + " »",
                    tokens_[open].begin};
    if (is(close, round ? "]" : ")"))
      throw Refused{shown(close) + " ne ferme pas le « " + (round ? "(" : "[") + " » de la ligne " +
                        std::to_string(placeOf(tokens_[open].begin).line),
                    tokens_[close].begin};
  }

  // ---- The call

  // The call with its branches' places, found in one pass: they stand in
  // the order of the source.
  ReadCall placed(ReadCall call) const {
    Placer placer(s_);
    // The branches and branchAt_ run in parallel: addBranch extends both and readForm clears both.
    // A change that touches one alone would give branches the wrong places.
    for (std::size_t k = 0; k < call.branches.size(); ++k)
      call.branches[k].place = placer.at(branchAt_[k]);
    return call;
  }

  ReadCall readAt(std::size_t name) {
    // One Reader may read many calls, as readAtLine does, so the offsets left by the previous one
    // have to go first.
    branchAt_.clear();
    ReadCall call;
    const bool box = is(name, "MessageBox");
    call.page = box ? CallPage::BOX : CallPage::DLG;
    const std::size_t first = qualified(box ? name - 2 : name).first;
    const std::size_t open = name + 1;
    const std::size_t close = pairBrackets(open);
    if (close >= tokens_.size())
      throw Refused{"l'appel n'est pas fermé : il manque « ) »", tokens_[open].begin};
    closes(open, close);
    callEnd_ = close;
    // Unreadable tokens are refused before any argument is parsed, so the code below can take a
    // string token to be complete. Only those inside the call matter; the rest of the unit may
    // hold others.
    for (std::size_t i = open; i < close; ++i)
      if (tokens_[i].kind == Kind::Bad) throw Refused{badToken(i), tokens_[i].begin};

    // The arguments, split at the commas outside brackets.
    std::vector<std::pair<std::size_t, std::size_t>> args;
    // Commas count at depth 0 only. In ('a', mtInformation, [mbYes, mbNo], 0) the comma between
    // the buttons is met at depth 1, which leaves four arguments. The final ")" takes the depth to
    // -1, and the test for i == close is what ends the last argument.
    int depth = 0;
    std::size_t start = open + 1;
    for (std::size_t i = open + 1; i <= close; ++i) {
      if (is(i, "(") || is(i, "[")) ++depth;
      if (is(i, ")") || is(i, "]")) --depth;
      if ((depth == 0 && is(i, ",")) || i == close) {
        args.emplace_back(start, i);
        start = i + 1;
      }
    }
    if (args.size() == 1 && args[0].first == args[0].second) args.clear();  // "()"
    for (const auto& [a, b] : args)
      if (a == b) throw Refused{"un argument de l'appel est vide", offsetOf(a)};

    if (box)
      readBox(call, args, tokens_[open].begin);
    else
      readDlg(call, args, tokens_[open].begin);
    call.call = {tokens_[first].begin, tokens_[close].end};
    // Comes after the arguments, because the form is judged by the number of buttons, which
    // readDlg or readBox has just stored.
    readForm(call, first, close);
    return call;
  }

  std::string badToken(std::size_t i) const {
    const std::string_view t = text(i);
    if (!t.empty() && (t[0] == '\'' || t[0] == '#'))
      return t.back() == '#' || (t.size() >= 1 && t[0] == '#' && t.size() == 1)
                 ? "un « # » sans code de caractère"
                 : "une chaîne qui ne se ferme pas sur sa ligne";
    // A decoded length of 0 marks a byte that is not valid UTF-8. It is shown in hexadecimal,
    // since the byte itself could not be put in a message.
    const auto [c, length] = decodeAt(s_, tokens_[i].begin);
    if (length == 0)
      return "un octet qui n'est pas du texte UTF-8 (0x" + hexByte(s_[tokens_[i].begin]) + ")";
    return "un caractère inattendu dans l'appel, " + shown(i) + " (" + codePoint(c) + ")";
  }

  static std::string hexByte(char c) {
    constexpr char hex[] = "0123456789ABCDEF";
    const auto b = static_cast<unsigned char>(c);
    return {hex[b >> 4], hex[b & 15]};
  }

  void readDlg(ReadCall& call, const std::vector<std::pair<std::size_t, std::size_t>>& args,
               std::size_t open) {
    if (args.size() == 5 || args.size() == 6) {
      // With a caption in front, the type is third and not second. That is how the Lazarus form is
      // told from the one with a default button, so that the reason given fits the user's call.
      if (isTypeName(args[2]))
        throw Refused{
            "MessageDlg avec un titre en premier argument (la forme de Lazarus) : "
            "DialogCrafter compose MessageDlg(message, type, boutons, contexte)",
            offsetOf(args[0].first)};
      throw Refused{args.size() == 5
                        ? "MessageDlg avec un bouton par défaut (5e argument) : "
                          "DialogCrafter compose MessageDlg(message, type, boutons, contexte)"
                        : "MessageDlg avec un bouton par défaut et des libellés "
                          "de boutons : DialogCrafter compose MessageDlg(message, type, "
                          "boutons, contexte)",
                    offsetOf(args[4].first)};
    }
    if (args.size() != 4)
      throw Refused{
          "MessageDlg prend ici 4 arguments (message, type, boutons, contexte), "
          "l'appel en a " +
              std::to_string(args.size()),
          open};
    TAppelDLG& dlg = call.dlg;
    dlg.Lignes = linesOf(readText(args[0], "le message", false));
    dlg.Style = readType(args[1]);
    const unsigned buttons = readButtons(args[2]);
    dlg.Aide = (buttons & HelpBit) != 0;
    // The set is looked up without the help bit; with it, no entry made of composed buttons could
    // be equal.
    dlg.Boutons = dlgSet(buttons & ~HelpBit, args[2].first);
    const std::string context = readContext(args[3]);
    if (dlg.Aide) {
      dlg.Contexte = context;
    } else if (context.find_first_not_of('0') != std::string::npos) {
      // Without mbHelp a context of zero is accepted however it is written, such as 0, 000 or $0,
      // and any other number is refused, as writing the call again would lose it.
      throw Refused{"un contexte d'aide, " + context +
                        ", sans le bouton mbHelp : DialogCrafter n'en écrit qu'avec lui",
                    offsetOf(args[3].first)};
    }
  }

  void readBox(ReadCall& call, const std::vector<std::pair<std::size_t, std::size_t>>& args,
               std::size_t open) {
    if (args.size() < 2 || args.size() > 3)
      throw Refused{
          "Application.MessageBox prend 2 ou 3 arguments (texte, titre, options), "
          "l'appel en a " +
              std::to_string(args.size()),
          open};
    TAppelBOX& box = call.box;
    box.Lignes = linesOf(readText(args[0], "le message", true));
    box.Titre = readText(args[1], "le titre", true);
    // Without a third argument the flags are 0, which the lookups below treat like any written
    // value.
    const unsigned flags = args.size() == 3 ? readFlags(args[2]) : 0;
    const std::size_t at = args.size() == 3 ? offsetOf(args[2].first) : open;
    // Always throws, so after each of the checks below the field just looked up holds a valid
    // entry.
    const auto refuse = [&](const std::string& what) {
      throw Refused{"« " + what + " » : DialogCrafter ne compose pas cette option de MessageBox",
                    at};
    };
    // What lies above the low twelve bits is refused before the three groups are looked up. For
    // MB_YESNO or MB_ICONQUESTION or MB_DEFBUTTON2, 0x124, the rest is 0 and the groups are 0x4,
    // 0x20 and 0x100.
    if (const unsigned rest = flags & ~0xFFFu) refuse(flagNames(rest, ~0xFFFu));
    box.Boutons = -1;
    for (std::size_t i = 0; i < ButtonSetsBOX.size(); ++i)
      if (ButtonSetsBOX.entries[i].flag == (flags & 0xF)) box.Boutons = static_cast<int>(i);
    if (box.Boutons < 0) refuse(flagNames(flags & 0xF, 0xF));
    box.Style = -1;
    for (std::size_t i = 0; i < IconsBOX.size(); ++i)
      if (IconsBOX.entries[i].flag == (flags & 0xF0)) box.Style = static_cast<int>(i);
    if (box.Style < 0) refuse(flagNames(flags & 0xF0, 0xF0));
    // Counts from 1, unlike the two indexes above, which leaves 0 free to mean "not found".
    box.Defaut = 0;
    for (std::size_t i = 0; i < DefaultButtons.size(); ++i)
      if (DefaultButtons.entries[i].flag == (flags & 0xF00)) box.Defaut = static_cast<int>(i) + 1;
    if (box.Defaut == 0) refuse(flagNames(flags & 0xF00, 0xF00));
    const ButtonSet& set = ButtonSetsBOX[box.Boutons];
    // The flags may be valid one by one and still not fit together, such as a third default button
    // on a set of two.
    if (!offersDefault(set.count, box.Defaut))
      throw Refused{"le bouton par défaut " + std::to_string(box.Defaut) +
                        " n'existe pas : " + std::string(set.constant) +
                        (set.count == 1 ? " n'a qu'un bouton"
                                        : " n'a que " + std::to_string(set.count) + " boutons"),
                    at};
  }

  // The constants that make up the flags of a group (mask), or the number:
  // within the groups of buttons, icons and default buttons a value names
  // one constant; above them each bit is an option.
  static std::string flagNames(unsigned flags, unsigned mask) {
    // True for the mask above the low twelve bits. There 0x41000 gives "MB_SYSTEMMODAL or
    // MB_TOPMOST", while in the low groups a value has to equal a constant as a whole.
    const bool bits = (mask & 0xFFF) == 0;
    std::string names;
    for (std::size_t k = 0; k < std::size(BoxFlags); ++k) {
      const Named& flag = BoxFlags[k];
      if (flag.value == 0 || (flag.value & ~mask) != 0) continue;
      if (bits ? (flags & flag.value) != flag.value : flag.value != flags) continue;
      // Several constants share a value, and only the first in the table is named: 0x10 gives
      // MB_ICONHAND and not its two aliases as well.
      const bool alias = std::any_of(BoxFlags, BoxFlags + k,
                                     [&](const Named& other) { return other.value == flag.value; });
      if (!alias) names += (names.empty() ? "" : " or ") + std::string(flag.name);
    }
    if (!names.empty()) return names;
    constexpr char hex[] = "0123456789ABCDEF";
    std::string number;
    // Reached when no constant fits, as with 0x7 in the group of buttons, which gives "$7". The
    // digits are put in from the lowest to the highest.
    for (unsigned v = flags; v; v >>= 4) number.insert(number.begin(), hex[v & 15]);
    return "$" + number;
  }

  // ---- Texts

  // Whether the argument is a message type: the third of Lazarus's form
  // with a caption first.
  bool isTypeName(std::pair<std::size_t, std::size_t> arg) const {
    if (!isIdentifier(arg.first)) return false;
    const Name name = dottedName(arg.first, arg.second);
    // The name has to fill the whole argument. Its qualifier is not checked, since the answer only
    // selects which refusal is shown.
    return name.next == arg.second &&
           std::any_of(MessageTypesDLG.begin(), MessageTypesDLG.end(),
                       [&](const MessageType& type) { return sameWord(type.constant, name.last); });
  }

  // A text argument: quoted pieces, character codes and sLineBreak joined
  // with '+', in parentheses or a PChar cast, as the model's bytes.
  std::string readText(std::pair<std::size_t, std::size_t> arg, const std::string& what,
                       bool casts) {
    std::size_t i = arg.first;
    std::string bytes;
    sum(i, arg.second, bytes, what, casts, 0);
    // sum stops at the first token it cannot use. Anything left in the argument, such as a second
    // string without a "+", is refused here.
    if (i != arg.second) throw Refused{unexpected(i, what), offsetOf(i)};
    return bytes;
  }

  std::string unexpected(std::size_t i, const std::string& what) const {
    return shown(i) + " inattendu dans " + what;
  }

  // Reads term { "+" term }, moving i forward and adding to bytes as it goes. Together with term
  // it is recursive, and depth counts the levels.
  void sum(std::size_t& i, std::size_t end, std::string& bytes, const std::string& what, bool casts,
           int depth) {
    if (depth > MaxNesting)
      throw Refused{"trop de parenthèses imbriquées dans " + what, offsetOf(i)};
    term(i, end, bytes, what, casts, depth);
    while (i < end && is(i, "+")) {
      ++i;
      term(i, end, bytes, what, casts, depth);
    }
  }

  void term(std::size_t& i, std::size_t end, std::string& bytes, const std::string& what,
            bool casts, int depth) {
    if (i >= end) throw Refused{"il manque un texte dans " + what, offsetOf(i)};
    const Token& t = tokens_[i];
    if (t.kind == Kind::String) {
      decodeString(t, bytes);
      ++i;
      return;
    }
    if (is(i, "(")) {
      if (depth >= MaxNesting)
        throw Refused{"trop de parenthèses imbriquées dans " + what, offsetOf(i)};
      const std::size_t close = closing(i);
      closes(i, close);
      ++i;
      // The inner sum gets the closing bracket as its end, so it cannot read past it. i must then
      // stand exactly on that bracket.
      sum(i, std::min(close, end), bytes, what, casts, depth + 1);
      if (i != close) throw Refused{unexpected(i, what), offsetOf(i)};
      ++i;
      return;
    }
    if (isIdentifier(i)) {
      const Name name = dottedName(i, end);
      if (sameWord(name.last, "sLineBreak") &&
          (name.qualifier.empty() || among(TextQualifiers, name.qualifier))) {
        // Written as CR LF, which linesOf later counts as one line break, like a break written
        // with #13#10.
        bytes += "\r\n";
        i = name.next;
        return;
      }
      const bool cast = name.qualifier.empty() &&
                        (sameWord(name.last, "PChar") || sameWord(name.last, "PWideChar") ||
                         sameWord(name.last, "PAnsiChar"));
      // Casts are accepted in the texts of Application.MessageBox, while readDlg passes false.
      // There PChar(...) goes on to the refusal for a function call.
      if (cast && casts && is(name.next, "(")) {
        i = name.next;
        // Reads one term and not a sum, so the cast covers its own parenthesis alone. In
        // PChar('a') + 'b' the "+" goes back to the caller's loop.
        term(i, end, bytes, what, casts, depth + 1);
        return;
      }
      if (name.qualifier.empty() && sameWord(name.last, "nil"))
        throw Refused{what +
                          " est nil (le système écrit alors « Erreur ») : "
                          "DialogCrafter écrit un texte entre apostrophes",
                      t.begin};
      const std::string written =
          (name.qualifier.empty() ? "" : name.qualifier + ".") + std::string(name.last);
      // The "(" after the name tells a call from a variable or constant. Neither has a value that
      // can be read from the source, but each gets its own explanation.
      if (name.next < end && is(name.next, "("))
        throw Refused{what + " contient un appel de fonction, « " + written +
                          "(…) », dont la valeur n'est connue qu'à "
                          "l'exécution : DialogCrafter ne reprend que des textes "
                          "écrits dans l'appel",
                      t.begin};
      throw Refused{what + " contient « " + written +
                        " », une variable, une constante ou une resourcestring : "
                        "DialogCrafter ne reprend que des textes écrits dans l'appel",
                    t.begin};
    }
    throw Refused{unexpected(i, what), t.begin};
  }

  // A string token into the model's UTF-8 text: each character of a quoted
  // piece as it is, each code as its character (a code of one byte is a
  // byte of Windows-1252, as Delphi reads #128 to #255; one of four
  // hexadecimal digits, or above 255, is a UTF-16 unit, a surrogate joined
  // to its pair).
  void decodeString(const Token& t, std::string& text) {
    std::size_t i = t.begin;
    // Zero means that none is waiting. It is set by a code from $D800 to $DBFF and must be used up
    // by the very next code, so a quoted piece, another kind of code or the end of the token makes
    // it a refusal at highAt.
    char16_t high = 0;  // a surrogate waiting for its pair
    std::size_t highAt = 0;
    const auto lone = [&](std::size_t at) {
      throw Refused{"un code de caractère UTF-16 isolé (demi-paire)", at};
    };
    while (i < t.end) {
      if (s_[i] == '#') {
        const std::size_t at = i++;
        std::uint32_t value = 0;
        bool wide = false;
        bool overflow = false;
        if (s_[i] == '$') {
          ++i;
          const std::size_t digits = i;
          while (i < t.end && hexDigit(static_cast<unsigned char>(s_[i]))) {
            const auto c = static_cast<unsigned char>(s_[i]);
            value = value * 16 + (digit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
            // Remembered as soon as the value passes $FFFF, before further digits could wrap the
            // 32 bits round to a small number that looks valid.
            if (value > 0xFFFF) overflow = true;
            ++i;
          }
          // The number of digits matters, not just the value: #$E9 is a byte of Windows-1252,
          // while #$00E9 is a UTF-16 unit. In decimal only a value above 255 makes it wide.
          wide = i - digits >= 4 || value > 0xFF;
        } else {
          while (i < t.end && digit(static_cast<unsigned char>(s_[i]))) {
            value = value * 10 + static_cast<std::uint32_t>(s_[i] - '0');
            if (value > 0xFFFF) overflow = true;
            ++i;
          }
          wide = value > 0xFF;
        }
        if (overflow) throw Refused{"un code de caractère au-delà de $FFFF", at};
        if (high && !(value >= 0xDC00 && value <= 0xDFFF && wide)) lone(highAt);
        if (!wide) {
          appendUtf8(text, characterOf(static_cast<unsigned char>(value)));
          continue;
        }
        if (value >= 0xD800 && value <= 0xDBFF) {
          high = static_cast<char16_t>(value);
          highAt = at;
          continue;
        }
        if (value >= 0xDC00 && value <= 0xDFFF) {
          if (!high) lone(at);
          // Joins the two halves, ten bits from each. #$D83D#$DE00 gives 0x10000 + (0x3D << 10) +
          // 0x200 = 0x1F600, one character of four bytes in UTF-8.
          appendUtf8(text, 0x10000 + ((high - 0xD800) << 10) + (value - 0xDC00));
          high = 0;
          continue;
        }
        appendUtf8(text, value);
        continue;
      }
      if (high) lone(highAt);
      ++i;  // the opening quote
      // Ends at a closing quote, not at t.end, so it counts on readAt having refused unclosed
      // strings.
      for (;;) {
        if (s_[i] == '\'') {
          // Two quotes in a row stand for one in the text: 'l''appel' gives l'appel.
          if (i + 1 < t.end && s_[i + 1] == '\'') {
            text += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        const std::size_t length = decodeAt(s_, i).second;
        if (length == 0)
          throw Refused{"un octet qui n'est pas du texte UTF-8 (0x" + hexByte(s_[i]) + ")", i};
        text.append(s_, i, length);
        i += length;
      }
    }
    if (high) lone(highAt);
  }

  // The message's lines: CR, LF and CR LF end one.
  static std::vector<std::string> linesOf(const std::string& bytes) {
    // Begins with one line, so an empty message is one empty line, and a break at the very end
    // leaves an empty line after it: "a", CR LF, "b", LF gives "a", "b" and "".
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const char c = bytes[i];
      if (c == '\r' || c == '\n') {
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        lines.emplace_back();
      } else {
        lines.back() += c;
      }
    }
    return lines;
  }

  // ---- MessageDlg's type, buttons and help context

  int readType(std::pair<std::size_t, std::size_t> arg) {
    std::size_t i = arg.first;
    if (isIdentifier(i)) {
      const Name name = dottedName(i, arg.second);
      if (name.next == arg.second &&
          (name.qualifier.empty() || among(TypeQualifiers, name.qualifier))) {
        // The result is the position in MessageTypesDLG, the form in which the model keeps the
        // type.
        for (std::size_t k = 0; k < MessageTypesDLG.size(); ++k)
          if (sameWord(MessageTypesDLG.entries[k].constant, name.last)) return static_cast<int>(k);
      }
    }
    std::string types;
    for (const MessageType& type : MessageTypesDLG)
      types += (types.empty() ? "" : ", ") + std::string(type.constant);
    throw Refused{"le type de dialogue " + shownArgument(arg) + " n'est pas l'un de " + types,
                  offsetOf(i)};
  }

  // Tokens as written, the blanks, line breaks and comments between them as
  // one blank, cut after about `most` bytes.
  std::string writtenAs(std::pair<std::size_t, std::size_t> tokens, std::size_t most) const {
    std::string written;
    for (std::size_t i = tokens.first; i < tokens.second; ++i) {
      // Compares offsets: a gap of any length between two tokens becomes one blank, and tokens
      // that touch stay together.
      if (i > tokens.first && tokens_[i - 1].end != tokens_[i].begin) written += ' ';
      written += text(i);
      if (written.size() > most) {
        written += "…";
        break;
      }
    }
    return written;
  }

  std::string shownArgument(std::pair<std::size_t, std::size_t> arg) const {
    return "« " + writtenAs(arg, 60) + " »";
  }

  // A set of TMsgDlgBtn: [members] and predefined sets joined with '+'.
  unsigned readButtons(std::pair<std::size_t, std::size_t> arg) {
    std::size_t i = arg.first;
    unsigned bits = 0;
    for (;;) {
      if (is(i, "[")) {
        // With mismatched brackets the recorded closer may lie outside this argument, so the end
        // is kept within it. The test for "]" after the loop then refuses the set.
        const std::size_t close = std::min(closing(i), arg.second);
        ++i;
        while (i < close) {
          // A button named twice sets the same bit twice, so duplicates do no harm. buttonBit
          // moves i past the name.
          bits |= buttonBit(i, close);
          if (i < close && !is(i, ",")) throw Refused{unexpected(i, "les boutons"), offsetOf(i)};
          if (i < close) ++i;
          // Refuses a comma with nothing after it, which the loop's condition alone would let
          // through.
          if (i == close && is(i - 1, ","))
            throw Refused{unexpected(i, "les boutons"), offsetOf(i)};
        }
        if (!is(i, "]")) throw Refused{unexpected(i, "les boutons"), offsetOf(i)};
        ++i;
      } else if (isIdentifier(i)) {
        const Name name = dottedName(i, arg.second);
        bool known = false;
        if (name.qualifier.empty() || among(ButtonQualifiers, name.qualifier)) {
          for (const Named& set : PredefinedSets) {
            if (sameWord(set.name, name.last)) {
              // Joined with what has been read so far: mbYesNo + [mbHelp] gives 3 | 1024 = 1027.
              bits |= set.value;
              known = true;
            }
          }
        }
        if (!known)
          throw Refused{"les boutons " + shownArgument({i, name.next}) +
                            " ne sont pas un ensemble écrit dans l'appel ([mbYes, mbNo]) "
                            "ni un ensemble prédéfini (mbYesNo...)",
                        offsetOf(i)};
        i = name.next;
      } else {
        throw Refused{unexpected(i, "les boutons"), offsetOf(i)};
      }
      // The one way out with a result: the argument must end right after a set. A "+" at the end
      // goes round once more and is refused for want of a set.
      if (i == arg.second) return bits;
      if (!is(i, "+")) throw Refused{unexpected(i, "les boutons"), offsetOf(i)};
      ++i;
    }
  }

  unsigned buttonBit(std::size_t& i, std::size_t end) {
    if (!isIdentifier(i)) throw Refused{unexpected(i, "les boutons"), offsetOf(i)};
    const Name name = dottedName(i, end);
    if (name.qualifier.empty() || among(ButtonQualifiers, name.qualifier)) {
      for (std::size_t k = 0; k < std::size(DlgButtons); ++k) {
        if (sameWord(DlgButtons[k].name, name.last)) {
          i = name.next;
          return 1u << k;
        }
      }
    }
    throw Refused{shown(i) + " n'est pas un bouton de MessageDlg", offsetOf(i)};
  }

  // The set's entry in ButtonSetsDLG.
  int dlgSet(unsigned bits, std::size_t at) const {
    // Sets are compared as masks, so the order written in the call does not matter: [mbNo, mbYes]
    // and [mbYes, mbNo] are both 3. The names are gathered along the way for the refusal at the
    // end.
    std::string sets, read;
    for (std::size_t k = 0; k < std::size(DlgButtons); ++k)
      if (bits & (1u << k)) read += (read.empty() ? "" : ", ") + std::string(DlgButtons[k].name);
    for (std::size_t index = 0; index < ButtonSetsDLG.size(); ++index) {
      const ButtonSet& set = ButtonSetsDLG.entries[index];
      // Built anew from the buttons of the entry, so that ButtonSetsDLG remains the only list of
      // what can be composed.
      unsigned setBits = 0;
      std::string written;
      for (int b = 0; b < set.count; ++b) {
        const Button button = set.buttons[static_cast<std::size_t>(b)];
        for (std::size_t k = 0; k < std::size(DlgButtons); ++k)
          if (DlgButtons[k].button == static_cast<int>(button)) setBits |= 1u << k;
        written += (b ? ", " : "") + std::string(namesOf(button).member);
      }
      if (setBits == bits) return static_cast<int>(index);
      sets += (sets.empty() ? "[" : ", [") + written + "]";
    }
    throw Refused{"l'ensemble de boutons [" + read +
                      "] n'est pas l'un de ceux que DialogCrafter compose : " + sets,
                  offsetOf(at)};
  }

  // A number written in the call: decimal, or hexadecimal after '$'.
  std::optional<std::uint64_t> number(std::size_t i) const {
    if (i >= tokens_.size() || tokens_[i].kind != Kind::Number) return std::nullopt;
    const std::string_view t = text(i);
    std::uint64_t value = 0;
    const bool hex = t[0] == '$';
    // A number with anything but digits in it, such as a real, is not taken as a value, and the
    // caller refuses it.
    if (!hex && !std::all_of(t.begin(), t.end(), [](char c) { return digit(c); }))
      return std::nullopt;
    for (const char c : t.substr(hex ? 1 : 0)) {
      const auto u = static_cast<unsigned char>(c);
      value = value * (hex ? 16 : 10) + (digit(u) ? u - '0' : (u | 0x20) - 'a' + 10);
      // Stops before 64 bits could overflow. The value returned is above 0xFFFFFFFF, so both
      // readContext and readFlags find it too large, whatever the remaining digits are.
      if (value > 0xFFFFFFFF) return 0xFFFFFFFFFULL;  // past any Longint
    }
    return value;
  }

  std::string readContext(std::pair<std::size_t, std::size_t> arg) {
    const std::size_t i = arg.first;
    const std::optional<std::uint64_t> value = number(i);
    if (!value || arg.second != i + 1)
      throw Refused{
          "le contexte d'aide " + shownArgument(arg) + " n'est pas un nombre écrit dans l'appel",
          offsetOf(i)};
    if (*value > 2147483647)
      throw Refused{"le contexte d'aide " + shownArgument(arg) + " dépasse 2147483647",
                    offsetOf(i)};
    const std::string_view t = text(i);
    // Decimal digits are kept as written, leading zeros included, and a hexadecimal number is
    // converted: $10 becomes "16".
    return t[0] == '$' ? std::to_string(*value) : std::string(t);  // the digits as typed
  }

  // ---- MessageBox's flags: constants and numbers joined with "or" or
  // '+', left to right as Pascal adds them, in parentheses too.

  unsigned readFlags(std::pair<std::size_t, std::size_t> arg) {
    std::size_t i = arg.first;
    const std::uint64_t value = flagSum(i, arg.second, 0);
    if (i != arg.second) throw Refused{unexpected(i, "les options"), offsetOf(i)};
    // Checked once on the total, as flagSum keeps an excessive value above this limit.
    if (value > 0xFFFFFFFF)
      throw Refused{"les options " + shownArgument(arg) + " dépassent 32 bits",
                    offsetOf(arg.first)};
    return static_cast<unsigned>(value);
  }

  std::uint64_t flagSum(std::size_t& i, std::size_t end, int depth) {
    if (depth > MaxNesting)
      throw Refused{"trop de parenthèses imbriquées dans les options", offsetOf(i)};
    std::uint64_t value = flagTerm(i, end, depth);
    while (i < end && (is(i, "or") || is(i, "+"))) {
      const bool plus = is(i, "+");
      ++i;
      const std::uint64_t next = flagTerm(i, end, depth);
      // "+" really adds, which differs from "or" when a bit repeats: MB_ICONHAND + MB_ICONHAND is
      // 0x20, where "or" gives 0x10. The cap keeps a long sum from wrapping, and stays above 32
      // bits so that readFlags still refuses it.
      value = plus ? std::min<std::uint64_t>(value + next, 0x1FFFFFFFFULL) : (value | next);
    }
    return value;
  }

  std::uint64_t flagTerm(std::size_t& i, std::size_t end, int depth) {
    if (i >= end) throw Refused{"il manque une option", offsetOf(i)};
    if (const std::optional<std::uint64_t> value = number(i)) {
      ++i;
      return *value;
    }
    if (is(i, "(")) {
      const std::size_t close = std::min(closing(i), end);
      ++i;
      const std::uint64_t value = flagSum(i, close, depth + 1);
      // i must stand on a ")" at the expected end, which refuses both leftover tokens and a
      // bracket closed by the wrong kind.
      if (i != close || !is(i, ")")) throw Refused{unexpected(i, "les options"), offsetOf(i)};
      ++i;
      return value;
    }
    if (isIdentifier(i)) {
      const Name name = dottedName(i, end);
      if (name.qualifier.empty() || among(FlagQualifiers, name.qualifier)) {
        for (const Named& flag : BoxFlags) {
          if (sameWord(flag.name, name.last)) {
            i = name.next;
            return flag.value;
          }
        }
      }
      throw Refused{"les options contiennent " + shownArgument({i, name.next}) +
                        ", qui n'est pas une constante de MessageBox",
                    offsetOf(i)};
    }
    throw Refused{unexpected(i, "les options"), offsetOf(i)};
  }

  // ---- The form the call stands in

  // Where a statement may start just after token i.
  bool startsStatement(std::size_t i) const {
    // ":" is here for the labels of a case. The word list decides `standalone`, and so whether
    // rewrite may replace the whole statement.
    for (const std::string_view word : {";", "begin", "then", "else", "do", "repeat", "try",
                                        "finally", "except", "otherwise", ":"})
      if (is(i, word)) return true;
    return false;
  }

  // Where a statement may end just before token i, so that another can take
  // its place (not before "else", which the statement would then have to
  // leave without a ';').
  bool endsStatement(std::size_t i) const {
    if (i >= tokens_.size()) return true;
    for (const std::string_view word : {";", "end", "until", "except", "finally"})
      if (is(i, word)) return true;
    return false;
  }

  // A statement from token i on: the token after it (a ';', "else", "end"
  // or the end), an "if" it holds taking an "else" of its own.
  std::size_t statementEnd(std::size_t i) const {
    // Three counters: open blocks, open brackets and the ifs still free to take an "else". Words
    // that end a statement count only outside blocks and brackets.
    int blocks = 0, brackets = 0, ifs = 0;
    for (; i < tokens_.size(); ++i) {
      if (tokens_[i].kind == Kind::String) continue;
      if (is(i, "(") || is(i, "[")) ++brackets;
      if (is(i, ")") || is(i, "]")) --brackets;
      if (brackets > 0) continue;
      if (is(i, "begin") || is(i, "case") || is(i, "try") || is(i, "asm") || is(i, "repeat")) {
        ++blocks;
        continue;
      }
      if (blocks > 0) {
        if (is(i, "end") || is(i, "until")) --blocks;
        continue;
      }
      if (is(i, "if")) ++ifs;
      if (is(i, "else")) {
        // An "else" with no if left to take it belongs to the statement around this one. In "if a
        // then b else c else d" the first goes with the inner if and the second ends the
        // statement.
        if (ifs == 0) return i;
        --ifs;
        continue;
      }
      if (is(i, ";") || is(i, "end") || is(i, "until") || is(i, "except") || is(i, "finally"))
        return i;
    }
    return i;
  }

  // Whether the tokens from `from` up to `to` and the comments between the
  // offsets given hold nothing of the user's: begin, end, ';' and our own
  // comment.
  bool onlyOurs(std::size_t from, std::size_t to, std::size_t begin, std::size_t end) const {
    for (std::size_t i = from; i < to; ++i)
      if (!is(i, "begin") && !is(i, "end") && !is(i, ";")) return false;
    // The binary search needs comments_ in the order of the source. It finds the first comment at
    // or after `begin`, and the loop stops at the first that reaches past `end`.
    auto comment = std::lower_bound(comments_.begin(), comments_.end(), begin,
                                    [](const Comment& c, std::size_t at) { return c.begin < at; });
    for (; comment != comments_.end() && comment->end <= end; ++comment)
      if (!ourComment(s_.substr(comment->begin, comment->end - comment->begin))) return false;
    return true;
  }

  void addBranch(ReadCall& call, std::string label, std::size_t labelToken, std::size_t from,
                 std::size_t to) {
    // Starts at the end of the token before the body, so a comment written right after "then" or
    // ":" is examined too. `from` must therefore be at least 1.
    const std::size_t begin = tokens_[from - 1].end;
    const std::size_t end = offsetOf(to);
    // The place is left empty here; placed fills it in for all the branches in one pass.
    call.branches.push_back({std::move(label), {}, onlyOurs(from, to, begin, end)});
    branchAt_.push_back(tokens_[labelToken].begin);
  }

  void readForm(ReadCall& call, std::size_t first, std::size_t close) {
    const int count = call.page == CallPage::DLG ? ButtonSetsDLG[call.dlg.Boutons].count
                                                 : ButtonSetsBOX[call.box.Boutons].count;
    const std::size_t after = close + 1;
    call.form = soStandart;
    call.statement = call.call;
    bool read = false;
    // The "if" must stand directly before the call and the "=" directly after it. A longer
    // condition, or a "not" in front, is read as a bare call inside the user's own statement.
    if (first > 0 && is(first - 1, "if") && is(after, "=") && isIdentifier(after + 1))
      read = readIf(call, first - 1, dottedName(after + 1, tokens_.size()));
    else if (first > 0 && is(first - 1, "case") && is(after, "of"))
      read = readCase(call, first - 1, after);
    // On a set that does not offer it, the form is the user's own if or
    // case around a bare call, unless it is ours whole (the command line
    // writes every form on every set).
    if (read && !offersOutput(count, call.form)) {
      const bool ours = std::all_of(call.branches.begin(), call.branches.end(),
                                    [](const ReadBranch& branch) { return branch.ours; }) &&
                        !foreignComment(call);
      read = ours;
    }
    // Also reached when readIf or readCase gave up halfway, so the branches they had added are
    // dropped before the call is taken as a bare one.
    if (!read) {
      call.branches.clear();
      branchAt_.clear();
      call.form = soStandart;
      call.statement = call.call;
      call.standalone = (first == 0 || startsStatement(first - 1)) && endsStatement(after);
      // A bare call takes its ";" into the statement, so that text written in its place can bring
      // its own.
      if (call.standalone && is(after, ";")) call.statement.end = tokens_[after].end;
      if (!call.standalone) call.statement = call.call;
    }
    (call.page == CallPage::DLG ? call.dlg.Sortie : call.box.Sortie) = call.form;
  }

  bool readIf(ReadCall& call, std::size_t ifToken, const Name& result) {
    if (!is(result.next, "then")) return false;
    const std::size_t thenToken = result.next;
    std::size_t end = statementEnd(thenToken + 1);
    // A then-part with nothing in it and no "else" is not taken as the if form; readForm falls
    // back to the bare call.
    if (end == thenToken + 1 && !is(end, "else")) return false;
    std::string label = result.qualifier.empty() ? "" : result.qualifier + ".";
    label += result.last;
    addBranch(call, label, thenToken, thenToken + 1, end);
    if (is(end, "else")) {
      const std::size_t elseToken = end;
      end = statementEnd(elseToken + 1);
      addBranch(call, "else", elseToken, elseToken + 1, end);
    }
    finishStatement(call, ifToken, end);
    call.form = soIf;
    return true;
  }

  bool readCase(ReadCall& call, std::size_t caseToken, std::size_t ofToken) {
    std::size_t i = ofToken + 1;
    while (i < tokens_.size() && !is(i, "end")) {
      if (is(i, "else") || is(i, "otherwise")) {
        const std::size_t elseToken = i++;
        std::size_t end = i;
        // Unlike a label's branch, the else-part of a case may hold several statements, so it is
        // followed one by one up to the "end". A statement that stops at any other word makes the
        // whole case unreadable.
        while (end < tokens_.size() && !is(end, "end")) {
          end = statementEnd(end);
          if (is(end, ";"))
            ++end;
          else if (!is(end, "end"))
            return false;
        }
        addBranch(call, "else", elseToken, elseToken + 1, end);
        i = end;
        break;
      }
      const std::size_t labelStart = i;
      while (i < tokens_.size() && !is(i, ":") && !is(i, "end") && !is(i, ";")) ++i;
      // Refuses a label without a colon before the next ";" or "end", and an empty one. A list
      // such as "mrYes, mrNo:" is kept as a single label.
      if (!is(i, ":") || i == labelStart) return false;
      std::string label = writtenAs({labelStart, i}, 60);
      const std::size_t colon = i;
      const std::size_t end = statementEnd(colon + 1);
      addBranch(call, std::move(label), labelStart, colon + 1, end);
      i = end;
      if (is(i, ";"))
        ++i;
      else if (!is(i, "end") && !is(i, "else") && !is(i, "otherwise"))
        return false;
    }
    if (!is(i, "end")) return false;
    // i is at the "end" of the case, so the statement is closed at the token after it.
    finishStatement(call, caseToken, i + 1);
    call.form = soCase;
    return true;
  }

  // The statement from its first token to the token before `after`, with
  // its ';'; whether it stands alone.
  void finishStatement(ReadCall& call, std::size_t first, std::size_t after) {
    const bool semicolon = is(after, ";");
    // A ";" right after is part of the statement; otherwise it stops at the token before `after`.
    // With an "else" there, endsStatement is false and the statement does not stand alone.
    call.statement = {tokens_[first].begin, tokens_[after - (semicolon ? 0 : 1)].end};
    call.standalone = (first == 0 || startsStatement(first - 1)) && endsStatement(after);
  }

 public:
  // Whether a comment of the user's stands in the statement outside its
  // branches' bodies.
  std::optional<std::size_t> foreignComment(const ReadCall& call) const {
    for (const Comment& comment : comments_) {
      if (comment.begin < call.statement.begin || comment.end > call.statement.end) continue;
      // Those in the argument list are the call's own text, written anew
      // whatever the form.
      if (comment.begin >= call.call.begin && comment.end <= call.call.end) continue;
      // The offset of the first such comment lets rewrite point at it in its refusal.
      if (!ourComment(s_.substr(comment.begin, comment.end - comment.begin))) return comment.begin;
    }
    return std::nullopt;
  }

 private:
  std::string_view s_;
  std::vector<Token> tokens_;
  std::vector<Comment> comments_;
  // Token index of the ")" of the last call whose brackets were paired; read starts its search for
  // a second call just after it.
  std::size_t callEnd_ = 0;
  std::size_t pairedFrom_ = 0;         // the call's "("
  std::vector<std::size_t> closer_;    // from there on, where each bracket closes
  std::vector<std::size_t> branchAt_;  // where each branch's label stands
};

// ---- Writing the call again

template <typename Call>
std::variant<std::string, ReadRefusal> rewrite(std::string_view source, const ReadCall& read,
                                               const Call& call, CallPage page, int readSet,
                                               Target target) {
  // Selects the generator at compile time: the branch that does not fit the type of the call is
  // discarded, so one template serves both pages.
  constexpr bool dlg = std::is_same_v<Call, TAppelDLG>;
  const auto generate = [target](const Call& c) {
    if constexpr (dlg)
      return GenererSourceDLG(c, target);
    else
      return GenererSourceBOX(c, target);
  };
  const std::string_view lineEnd = lineEndOf(source);
  // When page and form stay as they were, and the buttons too if there are branches, replacing the
  // call alone is enough and the user's branches are left untouched. A bare call has no branches
  // that depend on its buttons, so there they may change.
  const bool keepStatement = page == read.page && OutputForms[call.Sortie].form == read.form &&
                             (read.form == soStandart || call.Boutons == readSet);
  std::string out;
  SourceSpan replaced;
  std::string text;
  if (keepStatement) {
    // The call as the generator writes it in that form, where its line
    // breaks fall as they do after the form's opening word.
    const GeneratedSource written = generate(call);
    const std::string_view whole = written.text();
    // The generated text is read back to find the call inside it, which counts on the reader
    // accepting what the generator writes: std::get throws if it was refused. `written` has to
    // stay alive, as the views point into it.
    const ReadResult own = Reader(whole).read();
    const SourceSpan span = std::get<ReadCall>(own).call;
    replaced = read.call;
    text = indentedLines(whole.substr(span.begin, span.end - span.begin), lineEnd,
                         indentationAt(source, replaced.begin));
  } else {
    const Reader reader(source);
    const SourcePlace callPlace = reader.placeOf(read.call.begin);
    // From here on the whole statement is replaced, so the checks below run first and refuse
    // whatever would lose code or comments of the user's.
    if (!read.standalone)
      return ReadRefusal{
          "l'appel fait partie d'une instruction de votre code : seul l'appel "
          "peut être réécrit, sans changer de forme, de "
          "page ni, dans un if ou un case, de boutons",
          callPlace, false};
    for (const ReadBranch& branch : read.branches) {
      if (!branch.ours)
        return ReadRefusal{"la branche « " + visibleText(branch.label) +
                               " » contient votre code, que changer la forme ou les "
                               "boutons ferait perdre",
                           branch.place, false};
    }
    if (const auto comment = reader.foreignComment(read))
      return ReadRefusal{
          "un commentaire de votre code se trouve dans l'instruction : changer "
          "la forme ou les boutons le ferait perdre",
          reader.placeOf(*comment), false};
    // The span includes the statement's ";" when it has one, so the generated text replaces it as
    // well.
    replaced = read.statement;
    text = indentedLines(generate(call).text(), lineEnd, indentationAt(source, replaced.begin));
  }
  // The two spans kept around the new text come from the offsets in `read`, so `source` must be
  // the very text that `read` was made from.
  out.reserve(source.size() + text.size());
  out.append(source.substr(0, replaced.begin));
  out.append(text);
  out.append(source.substr(replaced.end));
  return out;
}

}  // namespace

ReadResult readCall(std::string_view source) { return Reader(source).read(); }

ReadResult readCallAt(std::string_view source, std::size_t line, std::size_t column) {
  return Reader(source).readAtLine(line, column);
}

std::variant<std::string, ReadRefusal> rewriteCall(std::string_view source, const ReadCall& read,
                                                   const TAppelDLG& call, Target target) {
  // If the call read was a MessageBox, this set number is of no account: rewrite compares the
  // pages first and then replaces the whole statement.
  return rewrite(source, read, call, CallPage::DLG, read.dlg.Boutons, target);
}

std::variant<std::string, ReadRefusal> rewriteCall(std::string_view source, const ReadCall& read,
                                                   const TAppelBOX& call, Target target) {
  return rewrite(source, read, call, CallPage::BOX, read.box.Boutons, target);
}

std::string placedReason(const ReadRefusal& refusal) {
  return "ligne " + std::to_string(refusal.place.line) + ", colonne " +
         std::to_string(refusal.place.column) + " : " + refusal.reason;
}

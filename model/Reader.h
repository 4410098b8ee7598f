// SPDX-License-Identifier: MIT
// Reads back a MessageDlg or Application.MessageBox call from Object Pascal
// source, as the generator writes it and as real code does: any case,
// comments and line breaks between tokens, qualified names, strings joined
// with '+', character codes, sLineBreak, PChar casts, predefined button sets,
// MessageBox flags in any order or as a number. What the call descriptions
// cannot hold is refused with its place, never guessed.
//
// The source is UTF-8, and so are the texts read (any character, codes
// #$XXXX decoded) and the reasons, which are French. The source is read in one pass over its
// tokens, in memory proportional to its size.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Calls.h"
#include "Generator.h"

enum class CallPage { DLG, BOX };

// A stretch of the source: byte offsets, end excluded.
struct SourceSpan {
  std::size_t begin = 0, end = 0;
  bool operator==(const SourceSpan&) const = default;
};

// A place in the source, counted from 1; the column in characters.
struct SourcePlace {
  std::size_t line = 1, column = 1;
  bool operator==(const SourcePlace&) const = default;
};

// A branch of the if or case statement a call was read in.
struct ReadBranch {
  std::string label;  // as the source writes it: "mrYes", "else"
  SourcePlace place;  // of its label, or of "then"/"else"
  bool ours;          // holds nothing but blanks and DialogCrafter's own comment
};

struct ReadCall {
  CallPage page = CallPage::DLG;
  // The call on its page, its Sortie the form it stands in; the other
  // record keeps the window's initial state.
  TAppelDLG dlg = initialCallDLG();
  TAppelBOX box = initialCallBOX();
  TSortie form = soStandart;
  SourceSpan call;       // the call's own text, from its name to its ')'
  SourceSpan statement;  // the statement of that form: the call and its ';', the if, the case
  // Whether that statement stands alone, where another statement could
  // take its place: false when the call is an operand in the user's own
  // expression (an assignment, "<> mrYes then Exit", an if on a set that is
  // not the if-form's).
  bool standalone = false;
  std::vector<ReadBranch> branches;  // of the if or case form, in order
};

struct ReadRefusal {
  std::string reason;   // French, UTF-8: what could not be read
  SourcePlace place;    // where
  bool noCall = false;  // the source holds no call at all
};

using ReadResult = std::variant<ReadCall, ReadRefusal>;

// The one call the source holds.
ReadResult readCall(std::string_view source);

// The call that stands at line `line` (from 1) of a whole unit, which may
// hold any number of calls: the one whose text covers the line (where
// several do, the innermost that holds column `column`, in characters from
// 1, else the first); on a line of a call's if or case outside the call, that
// call. Its spans are the unit's, for rewriteCall on the unit. A refusal
// with noCall when no call stands there; the call's own refusal when it
// cannot be read.
ReadResult readCallAt(std::string_view source, std::size_t line, std::size_t column = 1);

// The source with its call written again for the call given, on that
// call's page: only the call's own text is replaced when the page, the form
// and the buttons stay (so the branches keep the user's code); else the
// whole statement becomes the generated source, which is refused, naming
// the branch, when a branch holds code of the user's, when a comment of the
// user's stands between the statement's words, or when the call is an
// operand of the user's own code. The generated lines take the source's
// line ends (CR LF when its first line ends so), and the target's form of
// the text. UTF-8.
std::variant<std::string, ReadRefusal> rewriteCall(std::string_view source, const ReadCall& read,
                                                   const TAppelDLG& call,
                                                   Target target = Target::Delphi);
std::variant<std::string, ReadRefusal> rewriteCall(std::string_view source, const ReadCall& read,
                                                   const TAppelBOX& call,
                                                   Target target = Target::Delphi);

// The reason with its place, as a one-line French message: "ligne 3,
// colonne 12 : ...".
std::string placedReason(const ReadRefusal& refusal);

// Windows-1252 bytes (a unit or a stream in that code page) as UTF-8, and
// back; false when a character of the UTF-8 text is not in the code page or
// the text is not UTF-8.
std::string utf8FromWindows1252(std::string_view bytes);
bool windows1252FromUtf8(std::string_view utf8, std::string& bytes);

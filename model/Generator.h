// SPDX-License-Identifier: MIT
// Turns a call description into the Object Pascal source of the call, in the
// chosen output form: 1, 6, 11 or 15 lines of UTF-8 text (more when a long
// message takes continuation lines), in one buffer, for one of two
// compilers:
// - Delphi (2009 and later hold strings in UTF-16; a unit without a
//   byte-order mark is read in Windows-1252): a character that code page
//   lacks is written as its UTF-16 code, #$XXXX, glued to the quoted pieces
//   around it ('Czy zapisa'#$0107' zmiany ?'); the source then converts to
//   Windows-1252 whole. Windows-1252 text is written as it always was.
// - Lazarus (units in UTF-8 without a code-page directive, where a code
//   above $FF would become '?'): every character as itself.
// The limits below count characters, so Windows-1252 text gives the same
// lines for both.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "Calls.h"
#include "GeneratedSource.h"

enum class Target { Delphi, Lazarus };

GeneratedSource GenererSourceDLG(const TAppelDLG& record, Target target = Target::Delphi);
GeneratedSource GenererSourceBOX(const TAppelBOX& record, Target target = Target::Delphi);

// A MessageDlg call's help context is a Longint, the type of its argument,
// written in digits (zeros in front taken): what the command line takes and
// the generator writes. The generator writes 0 for a field whose digits are
// none or out of range; the command line refuses them.
inline constexpr std::string_view MaxHelpContext = "2147483647";
enum class HelpContext { Valid, NotDigits, OutOfRange };
HelpContext helpContextOf(std::string_view digits);
// What the generator writes for the field's text: its digits (the field may
// hold blanks between them), or 0 when they make no help context.
std::string helpContextValue(std::string_view context);

// A MessageDlg set's buttons, left to right, as the call lists them inside
// its brackets, "mbYes, mbNo", or with another separator: the command line
// types them "mbYes,mbNo".
std::string buttonList(const ButtonSet& set, std::string_view separator = ", ");

// Limits older Delphi compilers impose on the text we write.
inline constexpr std::size_t MaxLineLength = 1023;
inline constexpr std::size_t MaxLiteralLength = 255;  // characters in a literal, codes included

// SPDX-License-Identifier: MIT
// Generated source put into the user's text: in a unit or a selection, with
// the text's own line ends and the indentation of the line it goes on, so
// that it sits in the code as if typed there. UTF-8, or any ASCII-compatible
// bytes: only blanks and line ends are looked at.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "GeneratedSource.h"

// The line end of a text: CR LF when its first line ends so, else LF.
std::string_view lineEndOf(std::string_view text);

// The blanks (spaces and tabs) that start the line holding `offset`.
std::string_view indentationAt(std::string_view text, std::size_t offset);

// Lines ending in '\n' (the generator's), the last '\n' left off, each other
// '\n' as `lineEnd` followed by `indent` (but for an empty line): what goes
// in place of a call that starts on a line indented so.
std::string indentedLines(std::string_view lines, std::string_view lineEnd,
                          std::string_view indent);

// The generated source in place of a whole selection: after the blanks that
// start the selection, each line after the first indented as they are, in
// the selection's line ends, and with a last line end when the selection
// ends with one.
std::string replaceSelection(std::string_view selection, const GeneratedSource& source);

// A unit with the generated source put in as lines of their own at line
// `line` (from 1), indented as that line: before it, or in its place when it
// holds only blanks. Past the last line, the source goes at the end, on a
// line of its own.
std::string insertAtLine(std::string_view unit, std::size_t line, const GeneratedSource& source);

// Where line `line` (from 1) of a text starts, and where it ends (before its
// line end); LF, CR LF and CR each end a line. Past the last line, both are
// the text's size.
struct LineSpan {
  std::size_t begin = 0, end = 0;
};
LineSpan lineAt(std::string_view text, std::size_t line);

// SPDX-License-Identifier: MIT
// A small reader of the Object Pascal the generator writes, for tests: finds
// every string expression ('..' literals and #n or #$XXXX characters, joined
// by + or glued) and gives back the text it stands for, in UTF-8.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct StringExpressions {
  std::vector<std::string> values;  // decoded, in order of appearance
  // The most places one literal takes: the characters between its quotes,
  // doubled apostrophes as two, and the codes glued to it, each UTF-16
  // unit as one.
  std::size_t longestLiteral = 0;
};

// Nothing when a literal is left open at the end of a line.
std::optional<StringExpressions> readStringExpressions(const std::vector<std::string>& lines);

// The characters (code points) of a UTF-8 line.
std::size_t charactersOf(const std::string& line);

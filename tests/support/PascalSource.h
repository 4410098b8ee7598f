// SPDX-License-Identifier: MIT
// A small reader of the Object Pascal the generator writes, for tests: finds
// every string expression ('..' literals and #n characters joined by +) and
// gives back the text it stands for.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct StringExpressions {
  std::vector<std::string> values;  // decoded, in order of appearance
  std::size_t longestLiteral = 0;   // characters between the quotes, doubled apostrophes as two
};

// Nothing when a literal is left open at the end of a line.
std::optional<StringExpressions> readStringExpressions(const std::vector<std::string>& lines);

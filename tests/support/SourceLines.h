// SPDX-License-Identifier: MIT
// The generated source as a list of lines, to compare with the lists the
// tests expect, line by line and with the line count.
#pragma once

#include <string>
#include <vector>

#include "GeneratedSource.h"

inline std::vector<std::string> linesOf(const GeneratedSource& source) {
  return std::vector<std::string>(source.begin(), source.end());
}

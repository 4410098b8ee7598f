// SPDX-License-Identifier: MIT
// The generated source as a list of lines, to compare with the lists the
// tests expect, line by line and with the line count; and sources made by
// hand.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "GeneratedSource.h"

inline std::vector<std::string> linesOf(const GeneratedSource& source) {
  return std::vector<std::string>(source.begin(), source.end());
}

// A source made by hand from lines that hold no '\n', laid out as the
// generator lays out its buffer: for the tests that fill a window with a
// source of their own.
GeneratedSource sourceOf(std::initializer_list<std::string_view> lines);
GeneratedSource sourceOf(const std::vector<std::string>& lines);

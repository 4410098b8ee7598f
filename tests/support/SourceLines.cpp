// SPDX-License-Identifier: MIT
#include "SourceLines.h"

#include <cstring>
#include <memory>

namespace {

// Measures first, then copies the lines into one buffer and notes where each starts, as the buffer
// cannot grow. The lines "ab" and "c" become "ab\nc\n" with the starts 0, 3 and 5.
template <typename Lines>
GeneratedSource laidOut(const Lines& lines) {
  std::size_t size = 0;
  for (const auto& line : lines) size += line.size() + 1;
  std::unique_ptr<char[]> text(new char[size]);
  std::vector<std::size_t> starts;
  starts.reserve(lines.size() + 1);
  std::size_t end = 0;  // of what is copied so far
  for (const auto& line : lines) {
    starts.push_back(end);
    std::memcpy(text.get() + end, line.data(), line.size());
    end += line.size();
    text[end++] = '\n';
  }
  // One entry more than there are lines, marking the end; with no lines it is the only one, 0.
  starts.push_back(end);
  return {std::move(text), std::move(starts)};
}

}  // namespace

GeneratedSource sourceOf(std::initializer_list<std::string_view> lines) { return laidOut(lines); }

GeneratedSource sourceOf(const std::vector<std::string>& lines) { return laidOut(lines); }

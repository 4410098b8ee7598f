// SPDX-License-Identifier: MIT
#include "GeneratedSource.h"

#include <cstring>
#include <iterator>
#include <ranges>
#include <utility>

// Standard algorithms and ranges take the lines as they take a vector's.
static_assert(std::random_access_iterator<GeneratedSource::Iterator>);
static_assert(std::ranges::random_access_range<const GeneratedSource>);

GeneratedSource::GeneratedSource(std::unique_ptr<char[]> text, std::vector<std::size_t> lineStarts)
    : text_(std::move(text)), lineStarts_(std::move(lineStarts)) {}

GeneratedSource::GeneratedSource(std::initializer_list<std::string_view> lines) { take(lines); }

GeneratedSource::GeneratedSource(const std::vector<std::string>& lines) { take(lines); }

template <typename Lines>
void GeneratedSource::take(const Lines& lines) {
  std::size_t size = 0;
  for (const auto& line : lines) size += line.size() + 1;
  text_.reset(new char[size]);
  lineStarts_.reserve(lines.size() + 1);
  std::size_t at = 0;
  for (const auto& line : lines) {
    lineStarts_.push_back(at);
    std::memcpy(text_.get() + at, line.data(), line.size());
    at += line.size();
    text_[at++] = '\n';
  }
  lineStarts_.push_back(at);
}

GeneratedSource::GeneratedSource(const GeneratedSource& other) : lineStarts_(other.lineStarts_) {
  const std::string_view text = other.text();
  text_.reset(new char[text.size()]);
  if (!text.empty()) std::memcpy(text_.get(), text.data(), text.size());
}

GeneratedSource& GeneratedSource::operator=(const GeneratedSource& other) {
  if (this != &other) *this = GeneratedSource(other);
  return *this;
}

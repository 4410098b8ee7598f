// SPDX-License-Identifier: MIT
#include "GeneratedSource.h"

#include <cstring>
#include <iterator>
#include <ranges>
#include <utility>

// Standard algorithms and ranges take the lines as they take a vector's.
static_assert(std::random_access_iterator<GeneratedSource::Iterator>);
static_assert(std::ranges::random_access_range<const GeneratedSource>);

GeneratedSource::GeneratedSource(std::unique_ptr<char[]> text, std::vector<std::size_t> lineStarts,
                                 bool characterCodes)
    : text_(std::move(text)), lineStarts_(std::move(lineStarts)), characterCodes_(characterCodes) {}

GeneratedSource::GeneratedSource(const GeneratedSource& other)
    : lineStarts_(other.lineStarts_), characterCodes_(other.characterCodes_) {
  // The length is the last entry of lineStarts_, so the copy leaves behind any spare room in the
  // source's buffer.
  const std::string_view text = other.text();
  text_.reset(new char[text.size()]);
  // A default-constructed source has a null text_, which memcpy must not be given even for zero
  // bytes.
  if (!text.empty()) std::memcpy(text_.get(), text.data(), text.size());
}

GeneratedSource& GeneratedSource::operator=(const GeneratedSource& other) {
  // The temporary selects the move assignment, so this does not recurse, and an allocation that
  // throws leaves the target unchanged.
  if (this != &other) *this = GeneratedSource(other);
  return *this;
}

// SPDX-License-Identifier: MIT
// The source the generator writes: UTF-8 text held in one buffer, each
// line followed by '\n', with where each line starts. The windows and the
// command line take the text whole; a line is a view into it, so a message
// of thousands of lines costs no string per line.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class GeneratedSource {
 public:
  // The lines, in order, as a random-access range of views into the text.
  class Iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using reference = std::string_view;
    using pointer = void;

    Iterator() = default;
    std::string_view operator*() const { return (*source_)[line_]; }
    std::string_view operator[](difference_type n) const {
      return (*source_)[static_cast<std::size_t>(static_cast<difference_type>(line_) + n)];
    }
    Iterator& operator++() { return *this += 1; }
    Iterator operator++(int) { return std::exchange(*this, *this + 1); }
    Iterator& operator--() { return *this -= 1; }
    Iterator operator--(int) { return std::exchange(*this, *this - 1); }
    Iterator& operator+=(difference_type n) {
      line_ = static_cast<std::size_t>(static_cast<difference_type>(line_) + n);
      return *this;
    }
    Iterator& operator-=(difference_type n) { return *this += -n; }
    friend Iterator operator+(Iterator i, difference_type n) { return i += n; }
    friend Iterator operator+(difference_type n, Iterator i) { return i += n; }
    friend Iterator operator-(Iterator i, difference_type n) { return i -= n; }
    friend difference_type operator-(Iterator a, Iterator b) {
      return static_cast<difference_type>(a.line_) - static_cast<difference_type>(b.line_);
    }
    friend bool operator==(Iterator a, Iterator b) { return a.line_ == b.line_; }
    friend auto operator<=>(Iterator a, Iterator b) { return a.line_ <=> b.line_; }

   private:
    friend class GeneratedSource;
    Iterator(const GeneratedSource* source, std::size_t line) : source_(source), line_(line) {}
    const GeneratedSource* source_ = nullptr;
    std::size_t line_ = 0;
  };

  GeneratedSource() = default;  // no line at all

  // Takes the text written in a buffer of the generator's: lineStarts holds
  // where each line starts and, last, the text's size; the byte before each
  // start but the first is the '\n' that ends the line before.
  GeneratedSource(std::unique_ptr<char[]> text, std::vector<std::size_t> lineStarts,
                  bool characterCodes = false);

  GeneratedSource(const GeneratedSource& other);
  GeneratedSource& operator=(const GeneratedSource& other);
  GeneratedSource(GeneratedSource&&) noexcept = default;
  GeneratedSource& operator=(GeneratedSource&&) noexcept = default;

  std::size_t size() const { return lineStarts_.empty() ? 0 : lineStarts_.size() - 1; }
  bool empty() const { return size() == 0; }

  // Line i without its line end.
  std::string_view operator[](std::size_t i) const {
    return {text_.get() + lineStarts_[i], lineStarts_[i + 1] - lineStarts_[i] - 1};
  }

  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

  // Every line followed by '\n', the last one included: the generated-source
  // field's text, and what a file holds with its line ends made '\n'.
  std::string_view text() const {
    return {text_.get(), lineStarts_.empty() ? 0 : lineStarts_.back()};
  }

  // Whether the Delphi form wrote a character Windows-1252 lacks as its
  // code, #$XXXX: the source then needs Delphi 2009 or later.
  bool characterCodes() const { return characterCodes_; }

  friend bool operator==(const GeneratedSource& a, const GeneratedSource& b) {
    return a.size() == b.size() && a.text() == b.text();
  }

 private:
  std::unique_ptr<char[]> text_;
  std::vector<std::size_t> lineStarts_;  // empty, or one per line and the text's size
  bool characterCodes_ = false;
};

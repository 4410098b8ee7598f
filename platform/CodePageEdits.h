// SPDX-License-Identifier: MIT
// The composing fields. They keep every character, however it comes in
// (typed, pasted, dropped, composed by an input method, set by the program
// or by assistive technology), composed (NFC), so that a letter and its
// accent given apart are the one letter the source then holds; a lone
// surrogate, which is no character, becomes U+FFFD.
#pragma once

#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "TextFields.h"

// A multi-line field.
class CodePageMemo : public TextMemo {
  Q_OBJECT

 public:
  explicit CodePageMemo(QWidget* parent = nullptr);

  // The lines as the field shows them at its present width: a paragraph the
  // field wraps gives one line per displayed line, split where the field
  // breaks it (a line keeps its trailing blanks); a last line left empty is
  // not counted, except when it is the only one.
  QStringList displayedLines() const;
  // The same lines in UTF-8, read without holding them all as Qt's strings.
  std::vector<std::string> displayedLinesUtf8() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Hands each displayed line, in order, to take; a last empty line too.
  void readDisplayedLines(const std::function<void(QStringView)>& take) const;
  void compose(int position, int removed, int added);

  bool composing_ = false;
};

// A single-line field. It shows a line end as a blank: a line end that
// comes in becomes one, so that the source gets what the field shows.
class CodePageEdit : public TextLine {
  Q_OBJECT

 public:
  explicit CodePageEdit(QWidget* parent = nullptr);

 protected:
  void insertPasted(const QString& text) override;
};

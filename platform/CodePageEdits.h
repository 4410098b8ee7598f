// SPDX-License-Identifier: MIT
// Edit fields that hold only what the Windows-1252 code page can hold, so
// what the user sees is exactly what the program writes out. Whatever the
// code page lacks is left out as it comes in, typed, pasted, dropped,
// composed, set by the program or by assistive technology; the rest goes in,
// and a tooltip at the cursor names what was left out. Nothing is ever
// replaced by a substitute character. A drop is taken whole or not at all,
// and a drop refused names in the same way what the field would lack.
#pragma once

#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "CodePage.h"
#include "TextFields.h"

// What the tooltip says of these characters, in French.
QString leftOutNotice(const QStringList& characters);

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
  // The same lines in Windows-1252, leaving out what the code page lacks
  // (the field holds nothing else), read without holding them as Unicode.
  std::vector<std::string> displayedLinesCp1252() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool takesDrop(const QString& text) const override;
  void dropRefused(const QString& text) override;

 private:
  // Hands each displayed line, in order, to take; a last empty line too.
  void readDisplayedLines(const std::function<void(QStringView)>& take) const;
  void keepEncodable(int position, int removed, int added);
  void tellLeftOut();

  bool filtering_ = false;
  QStringList leftOut_;  // told at the next turn of the event loop
};

// A single-line field.
class CodePageEdit : public TextLine {
  Q_OBJECT

 public:
  explicit CodePageEdit(QWidget* parent = nullptr);

  // Names the characters left out in a tooltip at the cursor, once the
  // change that left them out is over.
  void leftOut(const QStringList& characters);

 protected:
  void insertPasted(const QString& text) override;
  bool takesWhole(const QString& text, int position) const override;
  void dropRefused(const QString& text) override;

 private:
  void tellLeftOut();

  QStringList leftOut_;
};

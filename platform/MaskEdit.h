// SPDX-License-Identifier: MIT
// A single-line edit whose input follows an edit mask written the way the
// windows' desktop writes it: "characters;keep literals;blank".
#pragma once

#include <QString>
#include <vector>

#include "TextFields.h"

class TMaskEdit : public TextLine {
  Q_OBJECT
  Q_PROPERTY(QString editMask READ EditMask WRITE setEditMask)

 public:
  explicit TMaskEdit(QWidget* parent = nullptr);

  // Mask characters: 0 digit, 9 optional digit, # optional digit or sign,
  // L letter, l optional letter, A letter or digit, a optional one, C any
  // character, c optional one, > upper case, < lower case, <> no case change,
  // \ takes the next character literally, _ a blank; anything else is shown
  // as it is. Then, after ';', "1" keeps the literals in Text() and "0" drops
  // them; after a second ';', the character shown for an empty position
  // ('_' when not given).
  void setEditMask(const QString& mask);
  QString EditMask() const { return editMask_; }

  // The text as shown (literals dropped when the mask says so), trailing
  // blanks and empty positions removed: "0   " reads "0", an empty field "".
  QString Text() const;

  // Qt's input mask for a mask of the form above.
  static QString qtInputMask(const QString& editMask);

  // Whether the position holds a digit; only the digits 0 to 9 stand there,
  // whatever way they come in: a decimal digit of another script is taken as
  // the same digit, anything else is refused.
  bool digitAt(qsizetype position) const;
  // The character shown for an empty position.
  QChar blank() const { return blank_; }

 protected:
  bool takesWhole(const QString& text, int position) const override;

 private:
  QString editMask_;
  bool keepLiterals_ = true;
  QChar blank_{u' '};
  std::vector<bool> digits_;  // per position of the mask
};

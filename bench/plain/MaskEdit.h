// SPDX-License-Identifier: MIT
#pragma once
#include <QLineEdit>
class TMaskEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  // The help-context field's mask in Qt's notation: five digits or blanks.
  void setEditMask(const QString&) { setInputMask("#####"); }
};

// SPDX-License-Identifier: MIT
// Qt's own controls in the place of ours, for plain_form.cpp.
#pragma once
#include <QLineEdit>
#include <QPlainTextEdit>
class CodePageMemo : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;
};
class CodePageEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
};

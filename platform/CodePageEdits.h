// Edit fields that hold only what the Windows-1252 code page can hold, so
// what the user sees is exactly what the program writes out. Whatever the
// code page lacks is left out as it comes in, typed, pasted, dropped or
// composed; the rest of a paste goes in. Nothing is ever replaced by a
// substitute character.
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>

#include "CodePage.h"

// A multi-line field.
class CodePageMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit CodePageMemo(QWidget* parent = nullptr);

  // The lines as the field shows them at its present width: a paragraph the
  // field wraps gives one line per displayed line, split where the field
  // breaks it (a line keeps its trailing blanks); a last line left empty is
  // not counted, except when it is the only one.
  QStringList displayedLines() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
};

// A single-line field.
class CodePageEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit CodePageEdit(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

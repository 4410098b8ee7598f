// SPDX-License-Identifier: MIT
// Text fields that take from the clipboard, the selection and drops only the
// text really offered. An empty clipboard, one whose owner has exited or
// hangs, or one that offers no text inserts nothing, and the owner is asked
// once: each question to a hung owner costs Qt's clipboard time-out.
#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>

class QMimeData;

// The text the data offers; empty when there is no data, no format or no text.
QString offeredText(const QMimeData* source);

// The text of the clipboard or of the selection, asked for in the same way.
QString clipboardText(QClipboard::Mode mode);

// A multi-line field.
class TextMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TextMemo(QWidget* parent = nullptr);

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override;
  // Pasting, the middle button and dropping all come here.
  void insertFromMimeData(const QMimeData* source) override;
  // A drag of the selection ends the press that started it.
  void mouseMoveEvent(QMouseEvent* event) override;
};

// A single-line field.
class TextLine : public QLineEdit {
  Q_OBJECT

 public:
  explicit TextLine(QWidget* parent = nullptr);

 protected:
  // Puts a pasted text in at the cursor; by default as it comes.
  virtual void insertPasted(const QString& text);
  // Whether a drop of this text at this position would go in whole; a drop
  // that would lose part of it is refused, so that a move leaves its source
  // as it was.
  virtual bool takesWhole(const QString& text, int position) const;

  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  bool refuses(QDropEvent* event);
};

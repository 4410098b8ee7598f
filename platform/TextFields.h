// SPDX-License-Identifier: MIT
// Text fields that take from the clipboard, the selection and drops only the
// text really offered. An empty clipboard, one whose owner has exited or
// hangs, or one that offers no text inserts nothing, and the owner is asked
// once: each question to a hung owner costs Qt's clipboard time-out.
#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <optional>
#include <utility>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;

// The text the data offers; empty when there is no data, no format or no text.
QString offeredText(const QMimeData* source);

// The text of the clipboard or of the selection, asked for in the same way.
QString clipboardText(QClipboard::Mode mode);

// Whether the data may be read without waiting for ever. On Windows, text
// another program only promised is asked of it when read, and the system
// waits for its answer without end: when the data is the clipboard's and
// its owner does not answer within a second, it is not read. Elsewhere the
// window system has its own time-out, and this is always true.
bool clipboardOwnerAnswers(const QMimeData* source);

// The text of a drag over a field, asked of the other program once, when
// the drag enters the field: each question to a program that never answers
// costs Qt's clipboard time-out, and the text may be large.
class DraggedText {
 public:
  const QString& of(const QMimeData* data);
  void forget() { text_.reset(); }

 private:
  std::optional<QString> text_;
};

// A drag over a field, as both fields take it: a drag whose text does not
// arrive (the other program refuses to send it, or never does), or that the
// field would not take where it is, is refused, so that a move leaves the
// other program's text where it was.
class TextDrops {
 public:
  // Whether the field takes the text dropped at the position; without it,
  // the field takes any text.
  using Takes = std::function<bool(const QString& text, QPointF position)>;
  explicit TextDrops(Takes takes = {}) : takes_(std::move(takes)) {}

  // Whether the field's own handler is to have the event; when not, it has
  // been refused.
  bool entered(QDragEnterEvent* event);
  bool moved(QDragMoveEvent* event);
  void left() { dragged_.forget(); }
  // The text to drop, the drag over; none when the drop has been refused.
  std::optional<QString> dropped(QDropEvent* event);

 private:
  bool refuses(QDropEvent* event);

  DraggedText dragged_;
  Takes takes_;
};

// A multi-line field; it refuses a drop whose text does not arrive.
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
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  TextDrops drops_;
};

// A single-line field; it refuses a drop whose text does not arrive, as the
// multi-line field does, or that it would not take whole.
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
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  TextDrops drops_;
};

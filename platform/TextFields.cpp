// SPDX-License-Identifier: MIT
#include "TextFields.h"

#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

QString offeredText(const QMimeData* source) {
  if (!source) return {};
  // An owner that has gone or never answers gives no format at all; asking
  // for text after that would wait for it once more.
  if (source->formats().isEmpty() || !source->hasText()) return {};
  if (!clipboardOwnerAnswers(source)) return {};
  // QMimeData::text() asks for a second format when the first gives
  // nothing: a program that refuses it, or never answers, would be asked
  // twice. Text offered as UTF-8 is asked for in that format alone.
  const QString utf8 = QStringLiteral("text/plain;charset=utf-8");
  if (source->hasFormat(utf8)) return QString::fromUtf8(source->data(utf8));
  return source->text();
}

QString clipboardText(QClipboard::Mode mode) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (mode == QClipboard::Selection && !clipboard->supportsSelection()) return {};
  return offeredText(clipboard->mimeData(mode));
}

const QString& DraggedText::of(const QMimeData* data) {
  if (!text_) text_ = offeredText(data);
  return *text_;
}

namespace {
// Qt's own drop asks the data for its text once more: it is handed a drop
// of the text already received instead, and what it answers is the answer.
template <typename Drop>
void dropText(QDropEvent* event, const QString& text, Drop drop) {
  QMimeData textOnly;
  textOnly.setText(text);
  QDropEvent given(event->position(), event->possibleActions(), &textOnly, event->buttons(),
                   event->modifiers());
  given.setDropAction(event->dropAction());
  given.ignore();
  drop(&given);
  if (given.isAccepted())
    event->acceptProposedAction();
  else
    event->ignore();
}

void refuse(QDropEvent* event) {
  event->setDropAction(Qt::IgnoreAction);
  event->ignore();
}
}  // namespace

bool TextDrops::refuses(QDropEvent* event) {
  const QString& text = dragged_.of(event->mimeData());
  return text.isEmpty() || (takes_ && !takes_(text, event->position()));
}

bool TextDrops::entered(QDragEnterEvent* event) {
  dragged_.forget();  // a new drag
  if (!refuses(event)) return true;
  refuse(event);
  return false;
}

bool TextDrops::moved(QDragMoveEvent* event) {
  if (!refuses(event)) return true;
  refuse(event);
  return false;
}

std::optional<QString> TextDrops::dropped(QDropEvent* event) {
  const bool refused = refuses(event);
  const QString text = dragged_.of(event->mimeData());
  dragged_.forget();
  if (!refused) return text;
  refuse(event);
  return std::nullopt;
}

TextMemo::TextMemo(QWidget* parent) : QPlainTextEdit(parent) {}

void TextMemo::dragEnterEvent(QDragEnterEvent* event) {
  if (drops_.entered(event)) QPlainTextEdit::dragEnterEvent(event);
}

void TextMemo::dragMoveEvent(QDragMoveEvent* event) {
  if (drops_.moved(event)) QPlainTextEdit::dragMoveEvent(event);
}

void TextMemo::dragLeaveEvent(QDragLeaveEvent* event) {
  drops_.left();
  QPlainTextEdit::dragLeaveEvent(event);
}

void TextMemo::dropEvent(QDropEvent* event) {
  if (const auto text = drops_.dropped(event))
    dropText(event, *text, [this](QDropEvent* given) { QPlainTextEdit::dropEvent(given); });
}

bool TextMemo::canInsertFromMimeData(const QMimeData* source) const {
  return source && !source->formats().isEmpty() && source->hasText();
}

// Qt's own insertion takes the first of the formats without looking whether
// there is one: it is given only plain text.
void TextMemo::insertFromMimeData(const QMimeData* source) {
  const QString text = offeredText(source);
  if (text.isEmpty()) return;
  QMimeData textOnly;
  textOnly.setText(text);
  QPlainTextEdit::insertFromMimeData(&textOnly);
}

void TextMemo::mouseMoveEvent(QMouseEvent* event) {
  // The drag of a selection is a QDrag on the viewport, deleted only once
  // the event loop is back.
  const auto drags = [this] { return viewport()->findChildren<QDrag*>().size(); };
  const qsizetype before = drags();
  QPlainTextEdit::mouseMoveEvent(event);
  if (drags() <= before) return;
  // The drag has run to its end, and the release that ended it went where
  // the text was dropped. Qt's field would go on as if the button were still
  // held: when the drag began outside it, its auto-scroll timer would start
  // another drag, with no button down, that holds every event until Escape.
  // The press ends here, as that release would have ended it.
  QMouseEvent release(QEvent::MouseButtonRelease, event->position(), event->scenePosition(),
                      event->globalPosition(), Qt::LeftButton, Qt::NoButton, event->modifiers());
  QPlainTextEdit::mouseReleaseEvent(&release);
}

TextLine::TextLine(QWidget* parent)
    : QLineEdit(parent), drops_([this](const QString& text, QPointF position) {
        return takesWhole(text, cursorPositionAt(position.toPoint()));
      }) {}

void TextLine::insertPasted(const QString& text) { insert(text); }

bool TextLine::takesWhole(const QString&, int) const { return true; }

void TextLine::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::Paste && !isReadOnly()) {
    const QString text = clipboardText(QClipboard::Clipboard);
    if (!text.isEmpty() || hasSelectedText()) insertPasted(text);
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TextLine::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton && !isReadOnly() &&
      QGuiApplication::clipboard()->supportsSelection()) {
    // The press has put the cursor where the button was pressed.
    deselect();
    const QString text = clipboardText(QClipboard::Selection);
    if (!text.isEmpty()) insertPasted(text);
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

// Qt's own menu asks the clipboard for its whole text, twice over, only to
// know whether "Coller" can be offered: a hung owner would freeze the menu
// for two of Qt's clipboard time-outs. This one asks once, and pastes the
// way the paste key does.
void TextLine::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  auto add = [&](const char* caption, QKeySequence::StandardKey key, bool enabled, auto run) {
    QString text = QCoreApplication::translate("QLineEdit", caption);
    const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
    if (!shortcut.isEmpty()) text += QLatin1Char('\t') + shortcut;
    QAction* action = menu.addAction(text);
    action->setEnabled(enabled);
    connect(action, &QAction::triggered, this, run);
  };
  const bool editable = !isReadOnly();
  const bool selected = hasSelectedText();
  const bool shown = echoMode() == QLineEdit::Normal;
  add("&Undo", QKeySequence::Undo, editable && isUndoAvailable(), &QLineEdit::undo);
  add("&Redo", QKeySequence::Redo, editable && isRedoAvailable(), &QLineEdit::redo);
  menu.addSeparator();
  add("Cu&t", QKeySequence::Cut, editable && selected && shown, &QLineEdit::cut);
  add("&Copy", QKeySequence::Copy, selected && shown, &QLineEdit::copy);
  const QString clip = editable ? clipboardText(QClipboard::Clipboard) : QString();
  add("&Paste", QKeySequence::Paste, !clip.isEmpty(), [this, clip] { insertPasted(clip); });
  add("Delete", QKeySequence::UnknownKey, editable && selected, &QLineEdit::del);
  menu.addSeparator();
  add("Select All", QKeySequence::SelectAll, !text().isEmpty() && selectedText() != text(),
      &QLineEdit::selectAll);
  menu.exec(event->globalPos());
  event->accept();
}

void TextLine::dragEnterEvent(QDragEnterEvent* event) {
  if (drops_.entered(event)) QLineEdit::dragEnterEvent(event);
}

void TextLine::dragMoveEvent(QDragMoveEvent* event) {
  if (drops_.moved(event)) QLineEdit::dragMoveEvent(event);
}

void TextLine::dragLeaveEvent(QDragLeaveEvent* event) {
  drops_.left();
  QLineEdit::dragLeaveEvent(event);
}

void TextLine::dropEvent(QDropEvent* event) {
  if (const auto text = drops_.dropped(event))
    dropText(event, *text, [this](QDropEvent* given) { QLineEdit::dropEvent(given); });
}

// SPDX-License-Identifier: MIT
#include "TextEntry.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

// Puts text into memos and line edits by other ways than typing, and reads back what they show. A
// test readies the field with readyToPaste(), applies a setter from textSetters() or drops a
// TextDrop, then compares shownText(). The order in readyToPaste() matters: a field on a hidden
// page or disabled cannot take the focus, so the page is switched and the field enabled before the
// focus is asked for, and the focus is then waited for.
bool readyToPaste(QWidget* field) {
  QWidget* window = field->window();
  window->show();
  if (!QTest::qWaitForWindowExposed(window)) return false;
  // Goes on to the top rather than stopping at the first tab control, so that nested ones all show
  // the page holding the field.
  for (QWidget* w = field->parentWidget(); w; w = w->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
      for (int page = 0; page < tabs->count(); ++page)
        if (tabs->widget(page)->isAncestorOf(field)) tabs->setCurrentIndex(page);
    }
  field->setEnabled(true);
  if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) memo->clear();
  if (auto* line = qobject_cast<QLineEdit*>(field)) line->clear();
  field->activateWindow();
  field->setFocus();
  return QTest::qWaitFor([field] { return field->hasFocus(); });
}

QString shownText(QWidget* field) {
  if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) return memo->toPlainText();
  auto* line = qobject_cast<QLineEdit*>(field);
  // With a mask, text() leaves out the blank positions; displayText() keeps them.
  return line->inputMask().isEmpty() ? line->text() : line->displayText();
}

namespace {
QAccessibleInterface* accessible(QWidget* field) {
  return QAccessible::queryAccessibleInterface(field);
}
}  // namespace

// The setters expect a QPlainTextEdit or a QLineEdit. The accessible ones use the field's
// interfaces without testing them for null, so a field must offer them.
const std::vector<std::pair<const char*, TextSetter>>& textSetters() {
  static const std::vector<std::pair<const char*, TextSetter>> setters{
      {"accessible text replaced",
       [](QWidget* f, const QString& t) {
         // From 0 to the character count is the whole text, so nothing of the old one stays.
         accessible(f)->editableTextInterface()->replaceText(
             0, accessible(f)->textInterface()->characterCount(), t);
       }},
      {"accessible text inserted",
       [](QWidget* f, const QString& t) {
         accessible(f)->textInterface()->setCursorPosition(0);
         accessible(f)->editableTextInterface()->insertText(0, t);
       }},
      {"accessible value set",
       [](QWidget* f, const QString& t) { accessible(f)->setText(QAccessible::Value, t); }},
      {"set by the program",
       [](QWidget* f, const QString& t) {
         if (auto* memo = qobject_cast<QPlainTextEdit*>(f)) memo->setPlainText(t);
         if (auto* line = qobject_cast<QLineEdit*>(f)) line->setText(t);
       }},
      {"inserted by the program",
       [](QWidget* f, const QString& t) {
         // textCursor() is a copy, but inserting through it edits the memo's own document.
         if (auto* memo = qobject_cast<QPlainTextEdit*>(f)) memo->textCursor().insertText(t);
         if (auto* line = qobject_cast<QLineEdit*>(f)) line->insert(t);
       }},
      {"composed by an input method",
       [](QWidget* f, const QString& t) {
         // A commit string with no preedit text stands for a composition finished in one step.
         QInputMethodEvent composed;
         composed.setCommitString(t);
         QApplication::sendEvent(f, &composed);
       }},
      {"pasted",
       [](QWidget* f, const QString& t) {
         // This replaces the clipboard's content, and nothing here puts the old one back.
         QApplication::clipboard()->setText(t);
         QTest::keySequence(f, QKeySequence::Paste);
       }},
  };
  return setters;
}

bool TextDrop::into(QWidget* field) {
  auto* memo = qobject_cast<QPlainTextEdit*>(field);
  // A memo is a scroll area, whose drag events arrive at its viewport. In a viewport 200 wide and
  // 100 high the drop lands at (198, 50); in a line edit of that size at (2, 50).
  QWidget* target = memo ? memo->viewport() : field;
  // A mask takes digits from the cursor on.
  const QPoint at(memo ? target->width() - 2 : 2, target->height() / 2);
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
  // The three events only point to data_, which stays this object's. Enter, move and drop follow
  // in the order of a real drag, and a refusal at either of the first two ends it with no drop.
  QDragEnterEvent enter(at, actions, &data_, Qt::LeftButton, {});
  enter.setDropAction(Qt::MoveAction);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(at, actions, &data_, Qt::LeftButton, {});
  move.setDropAction(Qt::MoveAction);
  QApplication::sendEvent(target, &move);
  if (!move.isAccepted()) return false;
  QDropEvent drop(QPointF(at), actions, &data_, Qt::LeftButton, {});
  drop.setDropAction(Qt::MoveAction);
  QApplication::sendEvent(target, &drop);
  // An accepted event whose action was set to IgnoreAction still counts as refused, as the source
  // would then keep its text.
  return drop.isAccepted() && drop.dropAction() != Qt::IgnoreAction;
}

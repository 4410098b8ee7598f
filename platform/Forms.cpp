// SPDX-License-Identifier: MIT
#include "Forms.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>

void centreOnScreen(QWidget* window) {
  const QWidget* parent = window->parentWidget();
  const QScreen* screen = parent ? parent->screen() : window->screen();
  const QRect available = screen->availableGeometry();
  QRect frame = window->frameGeometry();
  frame.moveCenter(available.center());
  // A window larger than the screen keeps its caption, menu and first
  // controls on it: only its right and bottom run off.
  frame.moveLeft(std::max(frame.left(), available.left()));
  frame.moveTop(std::max(frame.top(), available.top()));
  window->move(frame.topLeft());
}

namespace {
class EnterPresses : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        modifiers != Qt::NoModifier)
      return false;
    auto* button = static_cast<QAbstractButton*>(watched);
    if (!button->isEnabled() || !button->hasFocus()) return false;
    if (!key->isAutoRepeat()) button->click();  // one press however long the key is held
    return true;
  }
};
}  // namespace

void pressOnEnter(QAbstractButton* button) { button->installEventFilter(new EnterPresses(button)); }

namespace {
QString toldKey(const QString& hint, const QKeySequence& key) {
  return QStringLiteral("%1 (%2)").arg(hint, key.toString(QKeySequence::NativeText));
}
}  // namespace

void giveKey(QAbstractButton* button, const QKeySequence& key) {
  button->setShortcut(key);
  const QString hint = button->toolTip().isEmpty() ? button->text() : button->toolTip();
  button->setToolTip(toldKey(hint, key));
}

void giveKey(QAction* action, const QKeySequence& key) {
  action->setShortcut(key);
  const QString hint = action->toolTip().isEmpty() ? action->text() : action->toolTip();
  action->setToolTip(toldKey(hint, key));
}

// Kept as the application's font for this one class, which Qt gives the
// pages when it polishes them, as this gives it while they are made. In its
// window a page's font resolves to the window's, the same font with the same
// attributes set, so nothing is laid out again when it is added.
TTabSheet::TTabSheet(QWidget* parent) : QWidget(parent) {
  const QFont font = QApplication::font(staticMetaObject.className());
  if (!parent && !font.isCopyOf(QApplication::font())) setFont(font);
}

void TTabSheet::setPageFont(const QFont& font) {
  QApplication::setFont(font, staticMetaObject.className());
}

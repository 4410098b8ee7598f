// SPDX-License-Identifier: MIT
#include "RadioGroup.h"

#include <QButtonGroup>
#include <QEvent>
#include <QRadioButton>
#include <algorithm>

namespace {
QList<QRadioButton*> radioChildren(QWidget* container) {
  return container->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
}

void placeTabStop(QWidget* container) {
  const QList<QRadioButton*> buttons = radioChildren(container);
  QRadioButton* stop = nullptr;
  for (QRadioButton* b : buttons)
    if (b->isChecked()) stop = b;
  for (QRadioButton* b : buttons)
    if (!stop && b->isEnabled()) stop = b;
  // Click focus keeps the others reachable by mouse and by the arrow keys.
  for (QRadioButton* b : buttons) b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
  // A container that is itself a tab stop hands its focus to that button.
  if (container->focusPolicy() != Qt::NoFocus) container->setFocusProxy(stop);
}

// Follows the checked and enabled states of a container's radio buttons.
class TabStopKeeper : public QObject {
 public:
  explicit TabStopKeeper(QWidget* container) : QObject(container), container_(container) {
    for (QRadioButton* b : radioChildren(container)) {
      connect(b, &QAbstractButton::toggled, this, [this] { placeTabStop(container_); });
      b->installEventFilter(this);
    }
    placeTabStop(container);
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::EnabledChange) placeTabStop(container_);
    return false;
  }

 private:
  QWidget* container_;
};
}  // namespace

void keepTabStopOnChecked(QWidget* container) { new TabStopKeeper(container); }

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this)) {
  // A tab stop of its own so that the window's tab order can name the group;
  // the focus itself goes to the selected button.
  setFocusPolicy(Qt::TabFocus);
  connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    if (checked) emit itemIndexChanged(id);
  });
}

void TRadioGroup::setItems(const QStringList& items) {
  setFocusProxy(nullptr);
  qDeleteAll(buttons_);
  buttons_.clear();
  QWidget* previous = this;
  for (const QString& caption : items) {
    auto* b = new QRadioButton(caption, this);
    group_->addButton(b, static_cast<int>(buttons_.size()));
    buttons_.append(b);
    // Right after the group in the window's tab order, wherever that is.
    QWidget::setTabOrder(previous, b);
    previous = b;
    connect(b, &QAbstractButton::toggled, this, [this] { placeTabStop(this); });
  }
  placeTabStop(this);
  arrangeButtons();
  // Shown once placed: a button shown before it has a size first takes its
  // caption's, which lays the caption out for nothing.
  for (QRadioButton* b : buttons_) b->show();
}

QStringList TRadioGroup::Items() const {
  QStringList items;
  for (const QRadioButton* b : buttons_) items.append(b->text());
  return items;
}

int TRadioGroup::ItemIndex() const { return group_->checkedId(); }

void TRadioGroup::setItemIndex(int index) {
  if (index == ItemIndex()) return;
  if (QRadioButton* b = Buttons(index)) {
    b->setChecked(true);  // emits through idToggled
    return;
  }
  // An exclusive group keeps one button checked; let go of it for a moment.
  QAbstractButton* checked = group_->checkedButton();
  if (!checked) return;
  group_->setExclusive(false);
  checked->setChecked(false);
  group_->setExclusive(true);
  emit itemIndexChanged(-1);
}

QRadioButton* TRadioGroup::Buttons(int index) const {
  return index >= 0 && index < buttons_.size() ? buttons_[index] : nullptr;
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  arrangeButtons();
}

void TRadioGroup::changeEvent(QEvent* event) {
  QGroupBox::changeEvent(event);
  if (event->type() == QEvent::FontChange) arrangeButtons();
}

// One column: the caption's band on top, then equal rows, each button as
// wide as the box allows.
void TRadioGroup::arrangeButtons() {
  if (buttons_.isEmpty()) return;
  const int top = fontMetrics().height() + 2;
  const int bottom = 4;
  const int left = 8;
  const int n = static_cast<int>(buttons_.size());
  const int rows = std::max(0, height() - top - bottom);
  const int rowHeight = rows / n;
  const int offset = top + (rows % n) / 2;
  for (int i = 0; i < n; ++i)
    buttons_[i]->setGeometry(left, offset + i * rowHeight, std::max(0, width() - left - 4),
                             rowHeight);
}

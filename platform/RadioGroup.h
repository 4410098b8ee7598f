// SPDX-License-Identifier: MIT
// A group box holding one real radio button per item, so the keyboard and
// accessibility tools see every item with its caption.
#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit TRadioGroup(QWidget* parent = nullptr);

  // Replaces the buttons by one per item, spread over the box from top to
  // bottom, with none selected.
  void setItems(const QStringList& items);
  QStringList Items() const;

  // The 0-based index of the selected item, -1 when none is; an index
  // outside the items selects none.
  int ItemIndex() const;
  void setItemIndex(int index);

  // The button of an item, nullptr outside the items.
  QRadioButton* Buttons(int index) const;

 signals:
  // The selected item changed, by mouse, keyboard or setItemIndex. Choosing
  // the item already selected emits nothing.
  void itemIndexChanged(int index);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void arrangeButtons();

  QButtonGroup* group_;
  QList<QRadioButton*> buttons_;
};

// Makes the radio buttons that container holds now (its direct children) one
// stop of the Tab key, on the checked button (the first enabled one when none
// is), as on the desktop the windows were drawn for; the arrow keys move
// between them. Follows every later change of the checked button.
void keepTabStopOnChecked(QWidget* container);

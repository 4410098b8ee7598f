// SPDX-License-Identifier: MIT
// The radio group and the tab stop of a set of radio buttons.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "Input.h"
#include "RadioGroup.h"
#include "WindowCheck.h"

// Operates sets of radio buttons as a user would, by mouse and keys, and as code would, by setting
// the index, then compares the selection, the signals and the focus with what is expected. The
// window must be shown and active before keys are sent, because focus moves only in an active
// window. The Tab test runs the same key sequence over a TRadioGroup and over a plain group box,
// which needs keepTabStopOnChecked to behave alike. Each test builds its own widgets on the stack,
// so they are gone before the check for leftover windows.
class RadioGroupTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { checkNoWindowLeft(); }
  void radioGroupSignals_data();
  void radioGroupSignals();
  void radioGroupItems();
  void tabStopOnChecked_data();
  void tabStopOnChecked();
};

// An action is a word, followed by an item index for click and set. Each row starts with item 0
// selected, so actions that end on item 0 expect an empty list of signals.
void RadioGroupTest::radioGroupSignals_data() {
  QTest::addColumn<QString>("action");
  QTest::addColumn<QList<int>>("signalled");
  QTest::addColumn<int>("indexAfter");
  QTest::newRow("mouse on another item") << "click 2" << QList<int>{2} << 2;
  QTest::newRow("mouse on the selected item") << "click 0" << QList<int>{} << 0;
  QTest::newRow("arrow key") << "down" << QList<int>{1} << 1;
  QTest::newRow("space on the selected item") << "space" << QList<int>{} << 0;
  QTest::newRow("set another") << "set 2" << QList<int>{2} << 2;
  QTest::newRow("set the selected") << "set 0" << QList<int>{} << 0;
  QTest::newRow("set none") << "set -1" << QList<int>{-1} << -1;
  // With three items the last index is 2, so 3 counts as no selection and is signalled as -1, not
  // as the number passed.
  QTest::newRow("set outside the items") << "set 3" << QList<int>{-1} << -1;
}

// The signal tells real changes of the selection only, whatever makes them.
void RadioGroupTest::radioGroupSignals() {
  QFETCH(QString, action);
  QFETCH(QList<int>, signalled);
  QFETCH(int, indexAfter);
  TRadioGroup group;
  group.setTitle(" Style ");
  group.setItems({"un", "deux", "trois"});
  group.setItemIndex(0);
  group.resize(122, 97);
  showActive(&group);
  group.Buttons(0)->setFocus();
  // The spy is attached after the first selection, whose signal would otherwise head the list.
  QSignalSpy spy(&group, &TRadioGroup::itemIndexChanged);

  const QStringList words = action.split(' ');
  if (words[0] == "click") clickIndicator(group.Buttons(words[1].toInt()));
  if (words[0] == "down") QTest::keyClick(group.Buttons(0), Qt::Key_Down);
  if (words[0] == "space") QTest::keyClick(group.Buttons(0), Qt::Key_Space);
  if (words[0] == "set") group.setItemIndex(words[1].toInt());

  QList<int> got;
  for (const QList<QVariant>& call : spy) got.append(call.at(0).toInt());
  QCOMPARE(got, signalled);
  QCOMPARE(group.ItemIndex(), indexAfter);
  // With an index of -1 the comparison demands that no button is checked.
  for (int i = 0; i < 3; ++i) QCOMPARE(group.Buttons(i)->isChecked(), i == indexAfter);
}

void RadioGroupTest::radioGroupItems() {
  TRadioGroup group;
  group.setTitle(" Boutons ");
  group.resize(182, 145);
  const QStringList items{"OK", "OK  Annuler", "Oui  Non", "Oui  Non  Annuler"};
  group.setItems(items);
  QCOMPARE(group.Items(), items);
  QCOMPARE(group.ItemIndex(), -1);
  // An index outside the items gives a null pointer, on both sides of the range.
  QVERIFY(!group.Buttons(-1) && !group.Buttons(4));
  QSignalSpy spy(&group, &TRadioGroup::itemIndexChanged);
  // Nothing was selected and 7 selects nothing, so there is no change to signal.
  group.setItemIndex(7);
  QCOMPARE(group.ItemIndex(), -1);
  QCOMPARE(spy.size(), 0);

  // One column below the caption, top to bottom, inside the box.
  int previousBottom = group.fontMetrics().height();
  for (int i = 0; i < items.size(); ++i) {
    const QRadioButton* b = group.Buttons(i);
    QCOMPARE(b->text(), items[i]);
    QVERIFY(b->height() >= b->sizeHint().height());
    QVERIFY(b->y() >= previousBottom);
    QVERIFY(group.rect().contains(b->geometry()));
    // The bottom of a QRect is its last row of pixels, so the next free row is one further: a
    // button at 20 with height 17 has bottom 36 and frees row 37.
    previousBottom = b->geometry().bottom() + 1;
  }

  // Index 3 doesn't exist among the two new items, and the selection is dropped. Counting the
  // child buttons shows that the four old ones are gone at once and not merely due for deletion.
  group.setItemIndex(3);
  group.setItems({"Oui", "Non"});
  QCOMPARE(group.findChildren<QRadioButton*>().size(), 2);
  QCOMPARE(group.ItemIndex(), -1);
  group.setItemIndex(1);
  QCOMPARE(group.ItemIndex(), 1);
}

void RadioGroupTest::tabStopOnChecked_data() {
  QTest::addColumn<bool>("radioGroup");
  QTest::newRow("radio group") << true;
  QTest::newRow("group box of radio buttons") << false;
}

// Tab enters a set of radio buttons on the checked one and leaves it at once;
// the arrow keys move within it.
void RadioGroupTest::tabStopOnChecked() {
  QFETCH(bool, radioGroup);
  QWidget window;
  auto* before = new QLineEdit(&window);
  QGroupBox* box = radioGroup ? new TRadioGroup(&window) : new QGroupBox(&window);
  auto* after = new QLineEdit(&window);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(before);
  layout->addWidget(box);
  layout->addWidget(after);
  QList<QAbstractButton*> buttons;
  if (radioGroup) {
    // As a window's designer file does it: tab order first, items later.
    QWidget::setTabOrder(before, box);
    QWidget::setTabOrder(box, after);
    auto* group = static_cast<TRadioGroup*>(box);
    group->setItems({"un", "deux", "trois"});
    group->setItemIndex(1);
    for (int i = 0; i < 3; ++i) buttons.append(group->Buttons(i));
  } else {
    auto* boxLayout = new QVBoxLayout(box);
    for (const char* caption : {"un", "deux", "trois"}) {
      buttons.append(new QRadioButton(caption, box));
      boxLayout->addWidget(buttons.last());
    }
    // The chain names each button in turn, so without special handling Tab would have three stops
    // inside the box.
    QWidget::setTabOrder(before, buttons[0]);
    QWidget::setTabOrder(buttons[0], buttons[1]);
    QWidget::setTabOrder(buttons[1], buttons[2]);
    QWidget::setTabOrder(buttons[2], after);
    buttons[1]->setChecked(true);
    // Called once the buttons exist and one is checked. TRadioGroup gets no such call above.
    keepTabStopOnChecked(box);
  }
  showActive(&window);

  before->setFocus();
  // The focused widget is asked for again before each key, since the previous key has moved it.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), buttons[1]);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), after);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  QCOMPARE(QApplication::focusWidget(), buttons[1]);

  // Down moves both focus and check from the second button to the third. Leaving backwards and
  // coming back then lands on the third, which shows that the tab stop followed the check.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  QCOMPARE(QApplication::focusWidget(), buttons[2]);
  QVERIFY(buttons[2]->isChecked());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  QCOMPARE(QApplication::focusWidget(), before);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), buttons[2]);
}

QTEST_MAIN(RadioGroupTest)
#include "test_radiogroup.moc"

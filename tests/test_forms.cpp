// How the windows behave where Qt's own differ: their size, where they open,
// and the keys that press a button.
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "Forms.h"
#include "Input.h"
#include "WindowCheck.h"

class FormsTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { checkNoWindowLeft(); }
  void clientSizeLeavesTheFrame();
  void centredWhereverItsParentIs();
  void enterPressesTheFocusedButton_data();
  void enterPressesTheFocusedButton();
};

// A window's table gives it frame included: 4 pixels of border each side and
// a 19-pixel caption.
void FormsTest::clientSizeLeavesTheFrame() {
  static_assert(clientSize(QSize(530, 468)) == QSize(522, 441));
  QCOMPARE(clientSize(QSize(298, 219)), QSize(290, 192));
}

// On the middle of the screen, not over the parent.
void FormsTest::centredWhereverItsParentIs() {
  QWidget parent;
  parent.setGeometry(10, 10, 200, 120);
  parent.show();
  QWidget dialog(&parent, Qt::Dialog);
  dialog.resize(300, 200);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  centreOnScreen(&dialog);
  const QPoint offCentre =
      dialog.frameGeometry().center() - parent.screen()->availableGeometry().center();
  QVERIFY2(offCentre.manhattanLength() <= 1,
           qPrintable(QString("off by %1, %2").arg(offCentre.x()).arg(offCentre.y())));
}

void FormsTest::enterPressesTheFocusedButton_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::addColumn<bool>("focused");
  QTest::addColumn<int>("clicks");
  QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true << 1;
  QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                << true << 1;
  QTest::newRow("Shift+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                << true << 0;
  QTest::newRow("another key") << int(Qt::Key_A) << Qt::KeyboardModifiers() << true << 0;
  QTest::newRow("without the focus")
      << int(Qt::Key_Return) << Qt::KeyboardModifiers() << false << 0;
}

void FormsTest::enterPressesTheFocusedButton() {
  QFETCH(int, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(bool, focused);
  QFETCH(int, clicks);
  QWidget window;
  auto* button = new QPushButton("OK", &window);
  auto* other = new QPushButton("Autre", &window);
  other->move(0, 40);
  pressOnEnter(button);
  showActive(&window);
  (focused ? button : other)->setFocus();
  QSignalSpy clicked(button, &QPushButton::clicked);
  // Sent to the button itself, as a key the window did not take would be.
  QTest::keyClick(button, Qt::Key(key), modifiers);
  QCOMPARE(clicked.size(), clicks);
}

QTEST_MAIN(FormsTest)
#include "test_forms.moc"

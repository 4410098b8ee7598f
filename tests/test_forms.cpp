// SPDX-License-Identifier: MIT
// How the windows behave where Qt's own differ: their size, where they open,
// and the keys that press a button.
#include <QApplication>
#include <QKeyEvent>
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
  void centredWhereverItsParentIs_data();
  void centredWhereverItsParentIs();
  void largerThanTheScreenKeepsItsCornerOnIt_data();
  void largerThanTheScreenKeepsItsCornerOnIt();
  void mainWindowSizeOnASmallScreen();
  void enterPressesTheFocusedButton_data();
  void enterPressesTheFocusedButton();
};

// A window's table gives it frame included: 4 pixels of border each side and
// a 19-pixel caption.
void FormsTest::clientSizeLeavesTheFrame() {
  static_assert(clientSize(QSize(530, 468)) == QSize(522, 441));
  QCOMPARE(clientSize(QSize(298, 219)), QSize(290, 192));
}

void FormsTest::centredWhereverItsParentIs_data() {
  QTest::addColumn<bool>("withParent");
  QTest::addColumn<QPoint>("parentAt");
  QTest::newRow("no parent") << false << QPoint();
  QTest::newRow("parent near the top left corner") << true << QPoint(10, 10);
  QTest::newRow("parent towards the bottom right") << true << QPoint(600, 500);
}

// On the middle of the screen, not over the parent, wherever the window was.
void FormsTest::centredWhereverItsParentIs() {
  QFETCH(bool, withParent);
  QFETCH(QPoint, parentAt);
  QWidget parent;
  parent.setGeometry(QRect(parentAt, QSize(200, 120)));
  if (withParent) parent.show();
  QWidget dialog(withParent ? &parent : nullptr, Qt::Dialog);
  dialog.resize(300, 200);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  dialog.move(5, 5);
  centreOnScreen(&dialog);
  const QPoint offCentre =
      dialog.frameGeometry().center() - dialog.screen()->availableGeometry().center();
  QVERIFY2(offCentre.manhattanLength() <= 1,
           qPrintable(QString("off by %1, %2").arg(offCentre.x()).arg(offCentre.y())));
}

void FormsTest::largerThanTheScreenKeepsItsCornerOnIt_data() {
  // Sizes beyond the screen's available area, in pixels more than it.
  QTest::addColumn<QSize>("beyond");
  QTest::addColumn<bool>("withParent");
  QTest::newRow("wider") << QSize(200, -100) << false;
  QTest::newRow("taller") << QSize(-100, 200) << false;
  QTest::newRow("wider and taller") << QSize(300, 300) << false;
  QTest::newRow("wider and taller, with a parent") << QSize(300, 300) << true;
  QTest::newRow("one pixel larger each way") << QSize(1, 1) << false;
}

// On a small screen (or a large scale factor) the caption, the menu and the
// first controls stay in view; a direction that fits stays centred.
void FormsTest::largerThanTheScreenKeepsItsCornerOnIt() {
  QFETCH(QSize, beyond);
  QFETCH(bool, withParent);
  QWidget parent;
  parent.setGeometry(400, 300, 100, 80);
  if (withParent) parent.show();
  QWidget window(withParent ? &parent : nullptr, Qt::Window);
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  window.setFixedSize(available.size() + beyond);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  window.move(-70, -90);
  centreOnScreen(&window);
  const QRect frame = window.frameGeometry();
  QVERIFY2(available.contains(frame.topLeft()),
           qPrintable(QString("at %1, %2").arg(frame.left()).arg(frame.top())));
  if (beyond.width() > 0)
    QCOMPARE(frame.left(), available.left());
  else
    QVERIFY(qAbs(frame.center().x() - available.center().x()) <= 1);
  if (beyond.height() > 0)
    QCOMPARE(frame.top(), available.top());
  else
    QVERIFY(qAbs(frame.center().y() - available.center().y()) <= 1);
}

// The main window's table size, 530 x 468, on the smallest screens it
// meets: 320 x 240, and 1280 x 1024 at three device pixels to the pixel.
void FormsTest::mainWindowSizeOnASmallScreen() {
  QWidget window;
  window.setFixedSize(clientSize(QSize(530, 468)));
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  centreOnScreen(&window);
  const QRect available = window.screen()->availableGeometry();
  const QRect frame = window.frameGeometry();
  QVERIFY2(available.contains(frame.topLeft()), qPrintable(QString("at %1, %2 on %3 x %4")
                                                               .arg(frame.left())
                                                               .arg(frame.top())
                                                               .arg(available.width())
                                                               .arg(available.height())));
  if (frame.width() <= available.width())
    QVERIFY(qAbs(frame.center().x() - available.center().x()) <= 1);
  if (frame.height() <= available.height())
    QVERIFY(qAbs(frame.center().y() - available.center().y()) <= 1);
}

enum class Press { Once, Held };
Q_DECLARE_METATYPE(Press)

void FormsTest::enterPressesTheFocusedButton_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::addColumn<bool>("focused");
  QTest::addColumn<Press>("press");
  QTest::addColumn<int>("clicks");
  auto row = [](const char* name, int key, Qt::KeyboardModifiers modifiers, bool focused,
                Press press, int clicks) {
    QTest::newRow(name) << key << modifiers << focused << press << clicks;
  };
  row("Return", Qt::Key_Return, Qt::NoModifier, true, Press::Once, 1);
  row("keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, true, Press::Once, 1);
  row("Return held down", Qt::Key_Return, Qt::NoModifier, true, Press::Held, 1);
  row("Shift+Return", Qt::Key_Return, Qt::ShiftModifier, true, Press::Once, 0);
  row("Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, true, Press::Once, 0);
  row("another key", Qt::Key_A, Qt::NoModifier, true, Press::Once, 0);
  row("without the focus", Qt::Key_Return, Qt::NoModifier, false, Press::Once, 0);
}

void FormsTest::enterPressesTheFocusedButton() {
  QFETCH(int, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(bool, focused);
  QFETCH(Press, press);
  QFETCH(int, clicks);
  QWidget window;
  auto* button = new QPushButton("OK", &window);
  auto* other = new QPushButton("Autre", &window);
  other->move(0, 40);
  pressOnEnter(button);
  showActive(&window);
  (focused ? button : other)->setFocus();
  QSignalSpy clicked(button, &QPushButton::clicked);
  // Sent to the button itself, as a key the window did not take would be; a
  // key held down repeats its press.
  const QString text = key == Qt::Key_A ? "a" : "\r";
  const int presses = press == Press::Held ? 4 : 1;
  for (int n = 0; n < presses; ++n) {
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text, n > 0);
    QApplication::sendEvent(button, &down);
  }
  QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(button, &up);
  QCOMPARE(clicked.size(), clicks);
}

QTEST_MAIN(FormsTest)
#include "test_forms.moc"

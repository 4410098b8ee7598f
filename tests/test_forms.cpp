// The desktop's window behaviour: Enter on a focused button, and a window
// centred on its screen whatever its parent's place.
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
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
  void enterPressesTheFocusedButton_data();
  void enterPressesTheFocusedButton();
  void centredOnTheScreen_data();
  void centredOnTheScreen();
};

enum class Press { Once, Held };
Q_DECLARE_METATYPE(Press)

void FormsTest::enterPressesTheFocusedButton_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::addColumn<bool>("onButton");
  QTest::addColumn<Press>("press");
  QTest::addColumn<int>("clicks");
  auto row = [](const char* name, int key, Qt::KeyboardModifiers modifiers, bool onButton,
                Press press, int clicks) {
    QTest::newRow(name) << key << modifiers << onButton << press << clicks;
  };
  row("Enter", Qt::Key_Return, Qt::NoModifier, true, Press::Once, 1);
  row("keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, true, Press::Once, 1);
  row("Enter held down", Qt::Key_Return, Qt::NoModifier, true, Press::Held, 1);
  row("Shift+Enter", Qt::Key_Return, Qt::ShiftModifier, true, Press::Once, 0);
  row("Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, true, Press::Once, 0);
  row("Enter in the field beside", Qt::Key_Return, Qt::NoModifier, false, Press::Once, 0);
}

void FormsTest::enterPressesTheFocusedButton() {
  QFETCH(int, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(bool, onButton);
  QFETCH(Press, press);
  QFETCH(int, clicks);
  QDialog window;
  auto* field = new QLineEdit(&window);
  auto* button = new QPushButton("&Fermer", &window);
  button->setAutoDefault(false);
  button->move(0, 40);
  pressOnEnter(button);
  showActive(&window);
  QWidget* target = onButton ? static_cast<QWidget*>(button) : field;
  target->setFocus();
  QVERIFY(target->hasFocus());

  QSignalSpy clicked(button, &QAbstractButton::clicked);
  const QString text = key == Qt::Key_Return || key == Qt::Key_Enter ? "\r" : "";
  const int presses = press == Press::Held ? 4 : 1;
  for (int n = 0; n < presses; ++n) {
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text, n > 0);
    QApplication::sendEvent(target, &down);
  }
  QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(target, &up);
  QCOMPARE(clicked.size(), clicks);
  QVERIFY(!button->isDefault());
}

void FormsTest::centredOnTheScreen_data() {
  QTest::addColumn<bool>("withParent");
  QTest::addColumn<QPoint>("parentAt");
  QTest::newRow("no parent") << false << QPoint();
  QTest::newRow("parent in the top left corner") << true << QPoint(0, 0);
  QTest::newRow("parent towards the bottom right") << true << QPoint(600, 500);
}

void FormsTest::centredOnTheScreen() {
  QFETCH(bool, withParent);
  QFETCH(QPoint, parentAt);
  QWidget parent;
  parent.setGeometry(QRect(parentAt, QSize(300, 200)));
  if (withParent) {
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
  }
  QDialog window(withParent ? &parent : nullptr);
  window.resize(400, 250);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  window.move(5, 5);  // wherever it was
  centreOnScreen(&window);
  const QPoint centre = window.screen()->availableGeometry().center();
  QVERIFY2((window.frameGeometry().center() - centre).manhattanLength() <= 1,
           qPrintable(QString("%1,%2")
                          .arg(window.frameGeometry().center().x())
                          .arg(window.frameGeometry().center().y())));
}

QTEST_MAIN(FormsTest)
#include "test_forms.moc"

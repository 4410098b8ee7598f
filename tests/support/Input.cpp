// SPDX-License-Identifier: MIT
#include "Input.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

// Sends Qt Test events straight to the given widget. Going by code points keeps a surrogate pair
// in one key event.
void typeText(QWidget* widget, const QString& text) {
  for (char32_t c : text.toUcs4())
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString::fromUcs4(&c, 1),
                        Qt::NoModifier);
}

void clickIndicator(QAbstractButton* button) {
  // QVERIFY returns from this function only; the calling test runs on after a failure.
  QVERIFY(button);
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(7, button->height() / 2));
}

void showActive(QWidget* window) {
  window->show();
  QApplication::setActiveWindow(window);
  QVERIFY(QTest::qWaitForWindowActive(window));
}

// SPDX-License-Identifier: MIT
// The tool button with a raised frame, its picture above its caption.
#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include "Input.h"
#include "SpeedButton.h"
#include "WindowCheck.h"

class SpeedButtonTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { checkNoWindowLeft(); }
  void speedButton();
};

// Reached by mouse only, and its picture and caption both fit a 90 x 30 button.
void SpeedButtonTest::speedButton() {
  QWidget window;
  auto* edit = new QLineEdit(&window);
  auto* button = new TSpeedButton(&window);
  QFont windowFont("Liberation Sans");
  windowFont.setPixelSize(10);
  window.setFont(windowFont);
  QPixmap red(16, 16);
  red.fill(Qt::red);
  button->setIcon(QIcon(red));
  button->setIconSize(QSize(16, 16));
  button->setText("Construire");
  button->setGeometry(10, 40, 90, 30);
  showActive(&window);
  edit->setFocus();

  QSignalSpy clicked(button, &QToolButton::clicked);
  QTest::mouseClick(button, Qt::LeftButton);
  QCOMPARE(clicked.size(), 1);
  QCOMPARE(QApplication::focusWidget(), edit);
  QCOMPARE(button->focusPolicy(), Qt::NoFocus);

  // Where the picture's red and the caption's dark pixels lie.
  QTest::mouseMove(edit);
  const QImage image = button->grab().toImage();
  QRect picture, caption;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
        picture |= QRect(x, y, 1, 1);
      else if (c.lightness() < 110)
        caption |= QRect(x, y, 1, 1);
    }
  QCOMPARE(picture.size(), QSize(16, 16));
  QVERIFY(qAbs(picture.center().x() - 45) <= 1);
  QVERIFY2(caption.top() > picture.bottom(), "the caption lies under the picture");
  QVERIFY2(caption.bottom() < 29 && caption.left() > 0 && caption.right() < 89,
           "the caption is not cut");
  QVERIFY(qAbs(caption.center().x() - 45) <= 2);
}

QTEST_MAIN(SpeedButtonTest)
#include "test_speedbutton.moc"

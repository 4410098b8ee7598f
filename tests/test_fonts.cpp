// SPDX-License-Identifier: MIT
// The fonts the windows name, mapped to installed ones.
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QTest>

#include "Fonts.h"
#include "WindowCheck.h"

class FontsTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { checkNoWindowLeft(); }
  void windowsFonts_data();
  void windowsFonts();
  void substitutionsAreInstalled();
  void applicationFontComesBack();
};

// "MS Sans Serif" becomes Liberation Sans one pixel in eleven smaller; other
// families keep their name and size, for the substitutions to map.
void FontsTest::windowsFonts_data() {
  QTest::addColumn<QString>("family");
  QTest::addColumn<int>("pixels");
  QTest::addColumn<bool>("bold");
  QTest::addColumn<QString>("expectedFamily");
  QTest::addColumn<int>("expectedPixels");
  QTest::newRow("window") << "MS Sans Serif" << 11 << false << "Liberation Sans" << 10;
  QTest::newRow("bold title") << "MS Sans Serif" << 13 << true << "Liberation Sans" << 12;
  QTest::newRow("Arial") << "Arial" << 11 << false << "Arial" << 11;
  QTest::newRow("Courier") << "Courier" << 13 << false << "Courier" << 13;
}

void FontsTest::windowsFonts() {
  QFETCH(QString, family);
  QFETCH(int, pixels);
  QFETCH(bool, bold);
  QFETCH(QString, expectedFamily);
  QFETCH(int, expectedPixels);
  const QFont font = windowsFont(family, pixels, bold);
  QCOMPARE(font.family(), expectedFamily);
  QCOMPARE(font.pixelSize(), expectedPixels);
  QCOMPARE(font.bold(), bold);
}

// Every family the windows name ends on an installed font of the right
// metrics, not on whatever fontconfig would fall back to.
void FontsTest::substitutionsAreInstalled() {
  mapWindowsFonts();
  const std::pair<const char*, const char*> mapped[] = {{"MS Sans Serif", "Liberation Sans"},
                                                        {"Arial", "Liberation Sans"},
                                                        {"Courier", "Liberation Mono"}};
  for (const auto& [family, installed] : mapped) {
    QFont font(family);
    font.setPixelSize(11);
    QCOMPARE(QFontInfo(font).family(), QString(installed));
  }
}

// The form's font is the application's while windows are made, and after
// it the one before comes back, with the fonts the desktop gives some
// classes (a tooltip's here) untouched: QApplication::setFont would drop them.
void FontsTest::applicationFontComesBack() {
  QFont tip("DejaVu Serif");
  tip.setPixelSize(17);
  QApplication::setFont(tip, "QTipLabel");
  const QFont before = QGuiApplication::font();
  QVERIFY(before != formFont());
  {
    const ApplicationFontScope scope(formFont());
    QCOMPARE(QGuiApplication::font(), formFont());
    QLabel madeMeanwhile;
    QCOMPARE(madeMeanwhile.font(), formFont());
  }
  QCOMPARE(QGuiApplication::font(), before);
  QCOMPARE(QApplication::font("QTipLabel"), tip);
  QLabel madeAfter;
  QCOMPARE(madeAfter.font(), before);
}

QTEST_MAIN(FontsTest)
#include "test_fonts.moc"

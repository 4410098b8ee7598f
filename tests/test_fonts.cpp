// SPDX-License-Identifier: MIT
// The fonts the windows name, mapped to installed ones.
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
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
  void formMetrics_data();
  void formMetrics();
  void systemFormFontIsTheOneDrawn();
  void desktopFontIsDrawnInItsFamily();
  void desktopFontDrawsEveryCharacter();
  void applicationFontComesBack();
};

// "MS Sans Serif" is the system's own where it has it, else Liberation Sans
// one pixel in eleven smaller; other families keep their name and size, for
// the substitutions to map.
void FontsTest::windowsFonts_data() {
  QTest::addColumn<QString>("family");
  QTest::addColumn<int>("pixels");
  QTest::addColumn<bool>("bold");
  QTest::addColumn<QString>("expectedFamily");
  QTest::addColumn<int>("expectedPixels");
  if (systemHasFormFont()) {
    qInfo("the system has \"MS Sans Serif\": the windows use it as it is");
    QTest::newRow("window") << "MS Sans Serif" << 11 << false << "MS Sans Serif" << 11;
    QTest::newRow("bold title") << "MS Sans Serif" << 13 << true << "MS Sans Serif" << 13;
  } else {
    qInfo("the system has no \"MS Sans Serif\": the windows use Liberation Sans");
    QTest::newRow("window") << "MS Sans Serif" << 11 << false << "Liberation Sans" << 10;
    QTest::newRow("bold title") << "MS Sans Serif" << 13 << true << "Liberation Sans" << 12;
  }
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
  // The font drawn is the one named, not a fallback of other metrics.
  if (expectedFamily != family || family == "MS Sans Serif")
    QCOMPARE(QFontInfo(font).family(), expectedFamily);
}

// Only a font of MS Sans Serif's 8-point metrics may stand for it as it is.
void FontsTest::formMetrics_data() {
  QTest::addColumn<QString>("family");
  QTest::addColumn<int>("pixels");
  QTest::addColumn<bool>("bold");
  QTest::addColumn<bool>("fits");
  QTest::newRow("Liberation Sans, the substitute") << "Liberation Sans" << 10 << false << true;
  QTest::newRow("Liberation Sans, one pixel taller") << "Liberation Sans" << 12 << false << false;
  QTest::newRow("Liberation Sans, bold title") << "Liberation Sans" << 12 << true << false;
  QTest::newRow("DejaVu Sans, wider") << "DejaVu Sans" << 11 << false << false;
  QTest::newRow("Liberation Mono") << "Liberation Mono" << 11 << false << false;
}

void FontsTest::formMetrics() {
  QFETCH(QString, family);
  QFETCH(int, pixels);
  QFETCH(bool, bold);
  QFETCH(bool, fits);
  QFont font(family);
  font.setPixelSize(pixels);
  font.setBold(bold);
  if (QFontInfo(font).family() != family) QSKIP(qPrintable(family + " is not installed here"));
  QCOMPARE(hasFormMetrics(font), fits);
}

// Where the system's own font is taken, it is what the windows draw with,
// at the metrics they were laid out in.
void FontsTest::systemFormFontIsTheOneDrawn() {
  const QFont font = formFont();
  if (!systemHasFormFont())
    QSKIP("the system has no \"MS Sans Serif\" of its 8-point metrics: Liberation Sans stands in");
  QCOMPARE(QFontInfo(font).family(), QString("MS Sans Serif"));
  QVERIFY(hasFormMetrics(font));
}

// Every family the windows name ends on an installed font of the right
// metrics, not on whatever fontconfig would fall back to.
void FontsTest::substitutionsAreInstalled() {
  mapWindowsFonts();
  const std::pair<const char*, const char*> mapped[] = {{"MS Sans Serif", "Liberation Sans"},
                                                        {"Arial", "Liberation Sans"},
                                                        {"Courier", "Liberation Mono"}};
  for (const auto& [family, installed] : mapped) {
    // A substitution is for a family the system lacks; where it has its own
    // (Windows), windowsFont() decides.
    if (QFontDatabase::hasFamily(family)) {
      qInfo("\"%s\" is the system's own here: no substitution", family);
      continue;
    }
    QFont font(family);
    font.setPixelSize(11);
    QCOMPARE(QFontInfo(font).family(), QString(installed));
  }
}

// The desktop's font, which the previews of MessageDlg, the notices and Qt's
// own dialogs use, is drawn in its family or in one given for it; never in
// whatever family the font database happens to list first.
void FontsTest::desktopFontIsDrawnInItsFamily() {
  if (QGuiApplication::platformName() != QLatin1String("windows"))
    QSKIP(
        "only the Windows platform gives the desktop's font by a name that the font list may "
        "lack (elsewhere the system's font configuration resolves it); "
        "test_fonts_windows_platform runs this there");
  mapWindowsFonts();
  const QFont desktop = QGuiApplication::font();
  const QString drawn = QFontInfo(desktop).family();
  const QStringList given = QStringList{desktop.family()} + QFont::substitutes(desktop.family());
  QVERIFY2(given.contains(drawn, Qt::CaseInsensitive),
           qPrintable(QString("\"%1\" is drawn in \"%2\", not in one of %3")
                          .arg(desktop.family(), drawn, given.join(", "))));
}

// Every letter, digit and sign a message may hold leaves ink in the
// desktop's font, as the preview draws it.
void FontsTest::desktopFontDrawsEveryCharacter() {
  mapWindowsFonts();
  const QFont desktop = QGuiApplication::font();
  const QString characters = QString::fromUtf8(
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
      "!?.,;:'\"()[]{}<>+-*/=%&#@|_~^$\\"
      "ÀÂÇÈÉÊËÎÏÔÙÛÜ"
      "àâçèéêëîïôùûü"
      "Œœ«»€°");
  const int size = 4 * QFontMetrics(desktop).height();
  QString blank;
  for (const QChar c : characters) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      painter.setFont(desktop);
      painter.setPen(Qt::black);
      painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString(c));
    }
    bool ink = false;
    for (int y = 0; y < size && !ink; ++y)
      for (int x = 0; x < size && !ink; ++x) ink = qGray(image.pixel(x, y)) < 192;
    if (!ink) blank += c;
  }
  QVERIFY2(blank.isEmpty(),
           qPrintable(QString("\"%1\", drawn in \"%2\" at %3 pixels, draws nothing for %4")
                          .arg(desktop.family(), QFontInfo(desktop).family())
                          .arg(QFontInfo(desktop).pixelSize())
                          .arg(blank)));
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

// SPDX-License-Identifier: MIT
// The about box and its animated picture.
#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "Fonts.h"
#include "GIFCtrl.h"
#include "LblEffct.h"
#include "ModalScript.h"
#include "Playing.h"
#include "WindowCheck.h"
#include "about.h"

namespace {
// Each gesture has its own case in closeBy and its own row in animatesOnlyWhileOpen_data, where
// the first two must accept the box and the last two reject it.
enum class Closing { OkButton, Enter, Escape, CloseBox };

// Acts on the widget ModalScript hands over. The OK button is found by its object name, while
// Enter and Escape go to the box itself and rely on the dialog's own key handling.
void closeBy(Closing how, QWidget* box) {
  switch (how) {
    case Closing::OkButton:
      QTest::mouseClick(box->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
      break;
    case Closing::Enter: QTest::keyClick(box, Qt::Key_Return); break;
    case Closing::Escape: QTest::keyClick(box, Qt::Key_Escape); break;
    case Closing::CloseBox: box->close(); break;
  }
}

// Whether every line of the label's text fits its width, and all of them its height.
bool textFits(const QLabel* label) {
  // Measures with the label's own font, so the fonts must have been mapped first, as initTestCase
  // does.
  const QFontMetrics metrics(label->font());
  const QStringList lines = label->text().split('\n');
  for (const QString& line : lines)
    if (metrics.horizontalAdvance(line) > label->width()) return false;
  // Splits at explicit line feeds and ignores word wrap. An empty text still counts as one line,
  // because split gives one empty string.
  return lines.size() * metrics.lineSpacing() <= label->height();
}
}  // namespace

// Lets the enum travel through the "how" column and come back out in QFETCH.
Q_DECLARE_METATYPE(Closing)

class AboutTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { checkNoWindowLeft(); }
  void initTestCase() { mapWindowsFonts(); }
  void pictureIsFourFramesOf100ms();
  void stillUntilActivated();
  void animatesOnlyWhileOpen_data();
  void animatesOnlyWhileOpen();
  void centredOnTheScreen();
  void textsFitTheirLabels();
};

// The embedded picture itself: the control would play whatever it is given.
void AboutTest::pictureIsFourFramesOf100ms() {
  QImageReader reader(":/ui/pictures/gears.gif");
  QCOMPARE(reader.format(), QByteArray("gif"));
  QCOMPARE(reader.size(), QSize(93, 70));
  // Counted from the file before any frame is read; the loop below then proves that the four
  // frames decode.
  QCOMPARE(reader.imageCount(), 4);
  QCOMPARE(reader.loopCount(), -1);  // for ever
  QList<QImage> frames;
  for (int i = 0; i < 4; ++i) {
    QImage frame = reader.read();
    QVERIFY2(!frame.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(frame.size(), QSize(93, 70));
    // The delay belongs to the frame just read, so it has to be asked after read() and inside the
    // loop.
    QCOMPARE(reader.nextImageDelay(), 100);
    // Compares with every frame kept so far: four copies of one picture would have the right count
    // but show no movement.
    for (const QImage& earlier : frames) QVERIFY(frame != earlier);
    frames << frame;
  }

  TAboutBox box;
  auto* anim = box.findChild<TRxGIFAnimator*>("Anim");
  QVERIFY(anim && anim->isValid());
  QCOMPARE(anim->frameCount(), 4);
  QCOMPARE(anim->size(), QSize(93, 70));
}

void AboutTest::stillUntilActivated() {
  TAboutBox box;
  auto* anim = box.findChild<TRxGIFAnimator*>("Anim");
  // The box is never shown here, so after the wait the control must still be on frame 0.
  QVERIFY(waitWhileAnotherPlays(anim->fileName(), 2));
  QVERIFY(!anim->isAnimating());
  QCOMPARE(anim->frameIndex(), 0);
}

void AboutTest::animatesOnlyWhileOpen_data() {
  QTest::addColumn<Closing>("how");
  QTest::addColumn<int>("result");
  QTest::newRow("OK button") << Closing::OkButton << int(QDialog::Accepted);
  QTest::newRow("Enter") << Closing::Enter << int(QDialog::Accepted);
  QTest::newRow("Escape") << Closing::Escape << int(QDialog::Rejected);
  QTest::newRow("close box") << Closing::CloseBox << int(QDialog::Rejected);
}

// Opened twice and closed the same way each time: the picture moves while the
// box is up and stands still once it has closed.
void AboutTest::animatesOnlyWhileOpen() {
  QFETCH(Closing, how);
  QFETCH(int, result);
  TAboutBox box;
  auto* anim = box.findChild<TRxGIFAnimator*>("Anim");
  // The second round reuses the same box, which shows that closing it leaves the animation able to
  // start again.
  for (int opening = 1; opening <= 2; ++opening) {
    bool advanced = false;
    bool wasModal = false;
    ModalScript script({[&](QWidget* modal) {
      // Recorded here and checked after run(), because a failed QVERIFY inside the lambda would
      // only leave the lambda and the box would stay open.
      wasModal = modal == &box;
      const int first = anim->frameIndex();
      // Compares with the frame found on opening, not with 0, since the second opening may begin
      // elsewhere. Three seconds is ample for frames of 100 ms.
      advanced = QTest::qWaitFor([&] { return anim->frameIndex() != first; }, 3000);
      closeBy(how, modal);
    }});
    int returned = 0;
    QVERIFY2(script.run([&] { returned = box.exec(); }), "the box did not close");
    QVERIFY(wasModal);
    QVERIFY2(advanced, qPrintable(QString("opening %1").arg(opening)));
    QCOMPARE(returned, result);
    QVERIFY(!box.isVisible());
    QVERIFY(!anim->isAnimating());
    // Any frame may be the one left showing, so it is read after closing and must be the same
    // after the wait.
    const int held = anim->frameIndex();
    QVERIFY(waitWhileAnotherPlays(anim->fileName(), 2));
    QCOMPARE(anim->frameIndex(), held);
  }
}

// The box opens in the middle of the screen, wherever its owner is.
void AboutTest::centredOnTheScreen() {
  QWidget owner;
  owner.setGeometry(10, 10, 200, 120);
  owner.show();
  TAboutBox box(&owner);
  box.show();
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  const QPoint offCentre =
      box.frameGeometry().center() - box.screen()->availableGeometry().center();
  // Leaves two pixels in all for rounding, as the centre of an odd or even size falls on a whole
  // pixel.
  QVERIFY2(offCentre.manhattanLength() <= 2,
           qPrintable(QString("off by %1, %2").arg(offCentre.x()).arg(offCentre.y())));
  QCOMPARE(box.size(), QSize(298, 219));
  box.close();
}

// With the fonts the program maps its windows' fonts to, no caption is cut.
void AboutTest::textsFitTheirLabels() {
  TAboutBox box;
  for (const char* name : {"Label1", "Label4"}) {
    auto* label = box.findChild<QLabel*>(name);
    QVERIFY(label);
    QVERIFY2(textFits(label), name);
  }
  auto* credit = box.findChild<TLabelEffect*>("LabelEffect16");
  QVERIFY(credit->text().startsWith("DialogCrafter "));
  QVERIFY(!credit->text().contains('%'));
  QVERIFY(credit->sizeHint().width() <= credit->width());
  // With Continue the expected failure is noted and the test goes on; should the height fit after
  // all, QTest reports an unexpected pass.
  if (QSysInfo::kernelType() == QLatin1String("winnt"))
    QEXPECT_FAIL("", "Windows' Courier (Wine's, at 13 pixels) is taller than the credit's "
                 "17-pixel label; its Windows font is still to be chosen", Continue);
  QVERIFY2(credit->sizeHint().height() <= credit->height(),
           qPrintable(QString("%1 > %2").arg(credit->sizeHint().height()).arg(credit->height())));
}

QTEST_MAIN(AboutTest)
#include "test_about.moc"

// SPDX-License-Identifier: MIT
// The animated-picture control.
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include "GIFCtrl.h"
#include "Playing.h"
#include "WindowCheck.h"

namespace {
const QColor frameColours[] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};

QColor shownColour(TRxGIFAnimator& animator) { return animator.grab().toImage().pixelColor(2, 2); }
}  // namespace

class GIFAnimatorTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { checkNoWindowLeft(); }
  void animatorStillUntilStarted();
  void animatorPlaysInOrderAndLoops();
  void animatorStopHoldsTheFrame();
  void animatorWithoutPicture();
  void animatorSmoothOnScaledScreen();
};

void GIFAnimatorTest::animatorStillUntilStarted() {
  TRxGIFAnimator animator;
  animator.setFileName(":/data/three-frames.gif");
  QVERIFY(animator.isValid());
  QCOMPARE(animator.frameCount(), 3);
  QCOMPARE(animator.sizeHint(), QSize(8, 6));
  animator.resize(8, 6);
  QSignalSpy frames(&animator, &TRxGIFAnimator::frameChanged);
  QVERIFY(waitWhileAnotherPlays(animator.fileName(), 2));
  QCOMPARE(frames.count(), 0);
  QCOMPARE(animator.frameIndex(), 0);
  QVERIFY(!animator.isAnimating());
  QCOMPARE(shownColour(animator), frameColours[0]);
}

// Frames come one after the other, back to the first after the last, and
// the control shows the frame it reports.
void GIFAnimatorTest::animatorPlaysInOrderAndLoops() {
  TRxGIFAnimator animator;
  animator.setFileName(":/data/three-frames.gif");
  animator.resize(8, 6);
  QSignalSpy frames(&animator, &TRxGIFAnimator::frameChanged);
  animator.start();
  QVERIFY(animator.isAnimating());
  QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 8, 5000);
  animator.stop();
  QList<int> seen;
  for (const auto& args : frames) seen << args.at(0).toInt();
  for (qsizetype i = 1; i < seen.size(); ++i)
    QVERIFY2(seen[i] == (seen[i - 1] + 1) % 3, qPrintable(QString("frames %1").arg(seen.size())));
  QVERIFY(seen.count(0) >= 2);
  QCOMPARE(shownColour(animator), frameColours[animator.frameIndex()]);
}

// Stopping holds the frame shown; starting again goes on from it.
void GIFAnimatorTest::animatorStopHoldsTheFrame() {
  TRxGIFAnimator animator;
  animator.setFileName(":/data/three-frames.gif");
  animator.resize(8, 6);
  // Stopped on the middle frame of the second round, so that going on and
  // starting over differ.
  int middles = 0;
  auto stopper = connect(&animator, &TRxGIFAnimator::frameChanged, [&](int index) {
    if (index == 1 && ++middles == 2) animator.stop();
  });
  animator.start();
  QTRY_VERIFY_WITH_TIMEOUT(!animator.isAnimating(), 5000);
  disconnect(stopper);
  const int held = animator.frameIndex();
  QCOMPARE(held, 1);
  QSignalSpy frames(&animator, &TRxGIFAnimator::frameChanged);
  QVERIFY(waitWhileAnotherPlays(animator.fileName(), 2));
  QCOMPARE(frames.count(), 0);
  QCOMPARE(animator.frameIndex(), held);
  QCOMPARE(shownColour(animator), frameColours[held]);
  animator.stop();  // a second stop changes nothing
  animator.start();
  QTRY_VERIFY_WITH_TIMEOUT(frames.count() >= 1, 5000);
  QCOMPARE(frames.first().at(0).toInt(), 2);
}

// A picture that cannot be read leaves an empty control that never animates.
void GIFAnimatorTest::animatorWithoutPicture() {
  TRxGIFAnimator animator;
  animator.setFileName(":/data/no-such-picture.gif");
  QVERIFY(!animator.isValid());
  animator.start();
  QVERIFY(!animator.isAnimating());
  animator.resize(20, 20);
  QVERIFY(!animator.grab().isNull());
}

// A frame is a bitmap of its own size: on a screen with two device pixels to
// the pixel it is enlarged smoothly, not in 2 x 2 blocks, and at its own size
// it is shown pixel for pixel.
void GIFAnimatorTest::animatorSmoothOnScaledScreen() {
  TRxGIFAnimator animator;
  animator.setFileName(":/data/two-halves.gif");  // red on the left, blue on the right
  animator.resize(8, 6);
  const QColor red(255, 0, 0), blue(0, 0, 255);

  const QImage plain = animator.grab().toImage();
  for (int x = 0; x < 8; ++x) QCOMPARE(plain.pixelColor(x, 3), x < 4 ? red : blue);

  QImage scaled(QSize(8, 6) * 2, QImage::Format_RGB32);
  scaled.setDevicePixelRatio(2);
  scaled.fill(Qt::white);
  animator.render(&scaled);
  // Far from the seam the halves keep their colours; at the seam they blend.
  QCOMPARE(scaled.pixelColor(1, 6), red);
  QCOMPARE(scaled.pixelColor(14, 6), blue);
  for (int x : {7, 8}) {
    const QColor seam = scaled.pixelColor(x, 6);
    QVERIFY2(seam.red() > 0 && seam.blue() > 0,
             qPrintable(QString("x %1: %2").arg(x).arg(seam.name())));
  }
}

QTEST_MAIN(GIFAnimatorTest)
#include "test_gifctrl.moc"

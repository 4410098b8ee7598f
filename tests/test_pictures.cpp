// SPDX-License-Identifier: MIT
// The pictures: each recorded drawing, replayed, comes out pixel for pixel as
// Qt's SVG renderer draws its SVG file, as a picture, a control and an icon,
// at every device-pixel ratio the program may meet. Where the tests have no
// Qt Svg (Windows), those comparisons are reported skipped, and what needs
// no drawing of the files runs: pictures read when first used, damaged ones.
#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#ifndef _WIN32
#include <QSvgRenderer>
#include <QSvgWidget>
#endif

#include "Drawings.h"
#include "Files.h"
#include "Picture.h"
#include "PictureIcons.h"
#include "PictureWidget.h"
#include "Pictures.h"
#include "WindowCheck.h"

namespace {

// Every picture of the program: the type pictures of platform/ and, recorded
// here from the same files, the buttons' of ui/.
const char* const AllPictures[] = {
    PictureWarning,
    PictureError,
    PictureInformation,
    PictureConfirmation,
    ":/ui/pictures/exit-door.pic",
    ":/ui/pictures/copy-papers.pic",
    ":/ui/pictures/save-safe.pic",
    ":/ui/pictures/spectacles.pic",
    ":/ui/pictures/helmet.pic",
};
const char* const ButtonPictures[] = {
    ":/ui/pictures/exit-door.pic",  ":/ui/pictures/copy-papers.pic", ":/ui/pictures/save-safe.pic",
    ":/ui/pictures/spectacles.pic", ":/ui/pictures/helmet.pic",
};
constexpr qreal Ratios[] = {1, 1.25, 1.5, 2, 3};

enum class Background { Transparent, Pattern };

// An image of `size` device pixels, transparent or an opaque pattern of
// stripes and checks that shows any difference in the blending.
QImage canvas(QSize size, Background background) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  if (background == Background::Pattern)
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x)
        image.setPixel(
            x, y,
            (x + 2 * y) % 5 < 2 ? 0xff2060a0 : ((x / 3 + y / 3) % 2 ? 0xfff0e0c0 : 0xff103010));
  return image;
}

// Where two images differ, for the failure message.
QString difference(const QImage& ours, const QImage& theirs) {
  if (ours.size() != theirs.size())
    return QStringLiteral("sizes %1x%2 and %3x%4")
        .arg(ours.width())
        .arg(ours.height())
        .arg(theirs.width())
        .arg(theirs.height());
  int count = 0;
  QPoint first;
  for (int y = 0; y < ours.height(); ++y)
    for (int x = 0; x < ours.width(); ++x)
      if (ours.pixel(x, y) != theirs.pixel(x, y) && count++ == 0) first = {x, y};
  return count ? QStringLiteral("%1 pixels differ, first at %2,%3")
                     .arg(count)
                     .arg(first.x())
                     .arg(first.y())
               : QString();
}

QImage premultiplied(const QImage& image) {
  QImage converted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  converted.setDevicePixelRatio(1);
  return converted;
}

#define COMPARE_IMAGES(ours, theirs, what)                                          \
  do {                                                                              \
    const QString diff = difference(premultiplied(ours), premultiplied(theirs));    \
    QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(what, diff))); \
  } while (false)

QString rowName(const char* picture, qreal ratio) {
  return QStringLiteral("%1 x%2").arg(QString::fromLatin1(picture).section('/', -1)).arg(ratio);
}

}  // namespace

class PicturesTest : public QObject {
  Q_OBJECT
  static void eachPictureAndRatio();

 private slots:
  void cleanup() { checkNoWindowLeft(); }
  void drawnAsTheRenderer_data();
  void drawnAsTheRenderer();
  void renderedAsTheRenderer_data();
  void renderedAsTheRenderer();
  void controlAsTheSvgControl_data();
  void controlAsTheSvgControl();
  void iconAsTheSvgIcon_data();
  void iconAsTheSvgIcon();
  void offsetIsSeen_data();
  void offsetIsSeen();
  void readWhenFirstUsed();
  void damagedFiles();
  void recorderRefusesWhatItCannotReplay_data();
  void recorderRefusesWhatItCannotReplay();
};

#ifdef _WIN32
#define SKIP_WITHOUT_SVG() \
  QSKIP("it compares with Qt Svg's drawings of the files, and the Windows Qt has no Svg")
#else
#define SKIP_WITHOUT_SVG() \
  do {                     \
  } while (false)
#endif

void PicturesTest::eachPictureAndRatio() {
  QTest::addColumn<QString>("picture");
  QTest::addColumn<qreal>("ratio");
  for (const char* picture : AllPictures)
    for (qreal ratio : Ratios)
      QTest::newRow(qPrintable(rowName(picture, ratio))) << QString(picture) << ratio;
}

void PicturesTest::drawnAsTheRenderer_data() {
  SKIP_WITHOUT_SVG();
  eachPictureAndRatio();
}
void PicturesTest::renderedAsTheRenderer_data() {
  SKIP_WITHOUT_SVG();
  eachPictureAndRatio();
}
void PicturesTest::controlAsTheSvgControl_data() {
  SKIP_WITHOUT_SVG();
  eachPictureAndRatio();
}

// Into an image of its size at the ratio, over nothing and over a pattern,
// and into a rectangle of another shape inside a larger image.
void PicturesTest::drawnAsTheRenderer() {
#ifndef _WIN32
  QFETCH(QString, picture);
  QFETCH(qreal, ratio);
  const Picture ours = Picture::read(picture);
  QSvgRenderer renderer(drawingOf(picture));
  QVERIFY(!ours.isNull());
  QVERIFY(renderer.isValid());
  QCOMPARE(ours.defaultSize(), renderer.defaultSize());
  QCOMPARE(ours.viewBox(), renderer.viewBoxF());
  const QSize size = ours.defaultSize() * ratio;
  const QRectF elsewhere(QPointF(3.25, 1.5), QSizeF(size) * 0.8 + QSizeF(2.3, 0));
  for (Background background : {Background::Transparent, Background::Pattern}) {
    QImage image = canvas(size, background), expected = image;
    QPainter painter(&image);
    QVERIFY(ours.draw(&painter));
    painter.end();
    painter.begin(&expected);
    renderer.render(&painter);
    painter.end();
    COMPARE_IMAGES(image, expected, "whole image");

    image = canvas(size + QSize(6, 4), background);
    expected = image;
    painter.begin(&image);
    QVERIFY(ours.draw(&painter, elsewhere));
    painter.end();
    painter.begin(&expected);
    renderer.render(&painter, elsewhere);
    painter.end();
    COMPARE_IMAGES(image, expected, "rectangle");
  }
#endif
}

// The dialogs' picture, against what it was: the renderer into the pixmap.
void PicturesTest::renderedAsTheRenderer() {
#ifndef _WIN32
  QFETCH(QString, picture);
  QFETCH(qreal, ratio);
  const QPixmap ours = renderPicture(picture, ratio);
  QPixmap theirs(QSize(PictureSize, PictureSize) * ratio);
  theirs.fill(Qt::transparent);
  QPainter painter(&theirs);
  QSvgRenderer(drawingOf(picture)).render(&painter);
  painter.end();
  QCOMPARE(ours.devicePixelRatio(), ratio);
  QCOMPARE(ours.size(), theirs.size());
  COMPARE_IMAGES(ours.toImage(), theirs.toImage(), "pixmap");
#endif
}

// The control beside Qt's SVG control: the same size hint before and after
// reading, and the same pixels drawn at the ratio, rendered as a screen's
// backing store would (into a device of that ratio) and through a painter.
void PicturesTest::controlAsTheSvgControl() {
#ifndef _WIN32
  QFETCH(QString, picture);
  QFETCH(qreal, ratio);
  PictureWidget ours;
  QSvgWidget theirs;
  QCOMPARE(ours.sizeHint(), theirs.sizeHint());
  QCOMPARE(ours.sizePolicy(), theirs.sizePolicy());
  ours.setPicture(picture);
  QVERIFY(!ours.isLoaded());
  theirs.load(drawingOf(picture));
  const QSize size = theirs.sizeHint();
  for (QWidget* control : {static_cast<QWidget*>(&ours), static_cast<QWidget*>(&theirs)})
    control->resize(size);
  for (Background background : {Background::Transparent, Background::Pattern}) {
    QImage image = canvas(size * ratio, background), expected = image;
    image.setDevicePixelRatio(ratio);
    expected.setDevicePixelRatio(ratio);
    ours.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QVERIFY(ours.isLoaded());
    QCOMPARE(ours.sizeHint(), theirs.sizeHint());
    theirs.render(&expected, QPoint(), QRegion(), QWidget::DrawChildren);
    COMPARE_IMAGES(image, expected, "rendered");

    // Through a painter the renderer maps onto the painter's device: so do we.
    image = canvas(size * ratio + QSize(5, 3), background);
    expected = image;
    image.setDevicePixelRatio(ratio);
    expected.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    ours.render(&painter, QPoint(1, 1), QRegion(), QWidget::DrawChildren);
    painter.end();
    painter.begin(&expected);
    theirs.render(&painter, QPoint(1, 1), QRegion(), QWidget::DrawChildren);
    painter.end();
    COMPARE_IMAGES(image, expected, "through a painter");
  }
#endif
}

void PicturesTest::iconAsTheSvgIcon_data() {
  SKIP_WITHOUT_SVG();
  QTest::addColumn<QString>("picture");
  for (const char* picture : ButtonPictures)
    QTest::newRow(qPrintable(QString::fromLatin1(picture).section('/', -1))) << QString(picture);
}

// The icon beside Qt's icon of the SVG file: every size the buttons use and
// more, every mode and state, every ratio, asked for its pixmap, its actual
// size and painted into a rectangle over a pattern.
void PicturesTest::iconAsTheSvgIcon() {
#ifndef _WIN32
  QFETCH(QString, picture);
  const QIcon ours = iconOnFirstUse(picture);
  const QIcon theirs(drawingOf(picture));
  // Qt's is really the SVG engine's, not a failed load.
  QVERIFY(!theirs.pixmap(16).isNull());
  QCOMPARE(ours.isNull(), theirs.isNull());
  QCOMPARE(ours.availableSizes(), theirs.availableSizes());
  const QSize sizes[] = {{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {25, 16}, {16, 25}};
  for (const QSize& size : sizes)
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
      for (QIcon::State state : {QIcon::Off, QIcon::On})
        for (qreal ratio : Ratios) {
          const QString what = QStringLiteral("%1x%2 mode %3 state %4 x%5")
                                   .arg(size.width())
                                   .arg(size.height())
                                   .arg(int(mode))
                                   .arg(int(state))
                                   .arg(ratio);
          QCOMPARE(ours.actualSize(size, mode, state), theirs.actualSize(size, mode, state));
          const QPixmap mine = ours.pixmap(size, ratio, mode, state);
          const QPixmap qts = theirs.pixmap(size, ratio, mode, state);
          QCOMPARE(mine.devicePixelRatio(), qts.devicePixelRatio());
          COMPARE_IMAGES(mine.toImage(), qts.toImage(), what);

          const QRect rect(QPoint(2, 1), size);
          QImage image = canvas((size + QSize(4, 3)) * ratio, Background::Pattern),
                 expected = image;
          image.setDevicePixelRatio(ratio);
          expected.setDevicePixelRatio(ratio);
          QPainter painter(&image);
          ours.paint(&painter, rect, Qt::AlignCenter, mode, state);
          painter.end();
          painter.begin(&expected);
          theirs.paint(&painter, rect, Qt::AlignCenter, mode, state);
          painter.end();
          COMPARE_IMAGES(image, expected, what + " painted");
        }
  // The disabled look is the style's, not the picture itself.
  QVERIFY(ours.pixmap(QSize(32, 32), QIcon::Disabled).toImage() !=
          ours.pixmap(QSize(32, 32), QIcon::Normal).toImage());
#endif
}

void PicturesTest::offsetIsSeen_data() {
  SKIP_WITHOUT_SVG();
  QTest::addColumn<QString>("picture");
  for (const char* picture : AllPictures)
    QTest::newRow(qPrintable(QString::fromLatin1(picture).section('/', -1))) << QString(picture);
}

// The comparisons above would see the drawing moved by a hundredth of a
// pixel, at each ratio.
void PicturesTest::offsetIsSeen() {
#ifndef _WIN32
  QFETCH(QString, picture);
  const Picture ours = Picture::read(picture);
  QSvgRenderer renderer(drawingOf(picture));
  for (qreal ratio : Ratios) {
    const QSize size = ours.defaultSize() * ratio;
    QImage image = canvas(size, Background::Transparent), expected = image;
    QPainter painter(&image);
    painter.translate(0.01, 0);
    ours.draw(&painter, QRectF(QPointF(), QSizeF(size)));
    painter.end();
    painter.begin(&expected);
    renderer.render(&painter);
    painter.end();
    QVERIFY2(!difference(image, expected).isEmpty(), qPrintable(QString::number(ratio)));
  }
#endif
}

// Nothing is read until it is drawn or measured: a control and an icon made
// for a file that does not exist yet show it once it does.
void PicturesTest::readWhenFirstUsed() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString later = dir.filePath("later.pic");
  PictureWidget control;
  control.setPicture(later);
  const QIcon icon = iconOnFirstUse(later);
  QVERIFY(icon.isNull());
  QVERIFY(writeBytes(later, fileContents(PictureError)));
  QVERIFY(!icon.isNull());
  QVERIFY(!control.isLoaded());
  control.resize(PictureSize, PictureSize);
  QImage shown = canvas(control.size(), Background::Transparent);
  control.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
  QVERIFY(control.isLoaded());
  const QImage expected = renderPicture(PictureError, 1).toImage();
  COMPARE_IMAGES(shown, expected, "control");
  COMPARE_IMAGES(icon.pixmap(QSize(PictureSize, PictureSize), 1.0).toImage(), expected, "icon");
}

// A file cut short, with a wrong head, or with a command cut in its middle,
// draws nothing wrong and says so; a missing one makes a null icon.
void PicturesTest::damagedFiles() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QByteArray whole = fileContents(PictureConfirmation);
  QVERIFY(whole.size() > 100);
  QVERIFY(Picture::read(dir.filePath("missing.pic")).isNull());
  QVERIFY(iconOnFirstUse(dir.filePath("missing.pic")).isNull());
  QVERIFY(iconOnFirstUse(dir.filePath("missing.pic")).pixmap(16).isNull());

  QByteArray wrongHead = whole;
  wrongHead[0] = 'X';
  QVERIFY(writeBytes(dir.filePath("head.pic"), wrongHead));
  QVERIFY(Picture::read(dir.filePath("head.pic")).isNull());
  QVERIFY(writeBytes(dir.filePath("head-only.pic"), whole.left(12)));
  QVERIFY(Picture::read(dir.filePath("head-only.pic")).isNull());

  // Cut at every byte after the head: what is read is drawn, no more.
  int failures = 0;
  for (qsizetype length = 40; length < whole.size(); ++length) {
    const QString path = dir.filePath(QStringLiteral("cut%1.pic").arg(length));
    QVERIFY(writeBytes(path, whole.left(length)));
    const Picture cut = Picture::read(path);
    if (cut.isNull()) continue;
    QImage image = canvas(QSize(32, 32), Background::Pattern);
    QPainter painter(&image);
    failures += !cut.draw(&painter);
  }
  QVERIFY(failures > 0);
  // An unknown command stops the replay.
  QByteArray unknown = whole;
  unknown.append(char(0x7f));
  QVERIFY(writeBytes(dir.filePath("unknown.pic"), unknown));
  QImage image = canvas(QSize(32, 32), Background::Transparent);
  QPainter painter(&image);
  QVERIFY(!Picture::read(dir.filePath("unknown.pic")).draw(&painter));
  painter.end();
  COMPARE_IMAGES(image, renderPicture(PictureConfirmation, 1).toImage(), "before the unknown");
}

void PicturesTest::recorderRefusesWhatItCannotReplay_data() {
  SKIP_WITHOUT_SVG();
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<bool>("recorded");
  QTest::newRow("shapes")
      << QByteArray(
             "<rect x='2' y='3' width='20' height='10' rx='2' fill='#c00' "
             "stroke='#000' stroke-width='0.7'/>"
             "<ellipse cx='16' cy='20' rx='9' ry='5' fill='none' stroke='#00f'/>"
             "<polyline points='1,30 8,24 14,31' fill='none' stroke='#080'/>"
             "<line x1='30' y1='1' x2='20' y2='12' stroke='#808' "
             "stroke-width='1.5' opacity='0.5'/>")
      << true;
  QTest::newRow("text") << QByteArray("<text x='2' y='20' font-size='10'>Texte</text>") << false;
  QTest::newRow("gradient") << QByteArray(
                                   "<linearGradient id='g'><stop offset='0' stop-color='#fff'/>"
                                   "<stop offset='1' stop-color='#000'/></linearGradient>"
                                   "<rect width='30' height='30' fill='url(#g)'/>")
                            << false;
  QTest::newRow("image") << QByteArray(
                                "<image width='4' height='4' xlink:href='data:image/png;base64,"
                                "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8"
                                "BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=='/>")
                         << false;
}

// The recorder fails the build on what the replay could not draw the same
// way, and records the rest so that it draws as the renderer does.
void PicturesTest::recorderRefusesWhatItCannotReplay() {
#ifndef _WIN32
  QFETCH(QByteArray, body);
  QFETCH(bool, recorded);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString svg = dir.filePath("drawing.svg"), pic = dir.filePath("drawing.pic");
  QVERIFY(writeBytes(svg,
                     "<svg xmlns='http://www.w3.org/2000/svg' "
                     "xmlns:xlink='http://www.w3.org/1999/xlink' width='32' height='32' "
                     "viewBox='0 0 32 32'>" +
                         body + "</svg>"));
  QProcess recorder;
  recorder.start(RECORD_PICTURE_PATH, {svg, pic});
  QVERIFY(recorder.waitForFinished(60000));
  QCOMPARE(recorder.exitStatus(), QProcess::NormalExit);
  QCOMPARE(recorder.exitCode() == 0, recorded);
  QCOMPARE(QFile::exists(pic), recorded);
  if (!recorded) {
    QVERIFY(!recorder.readAllStandardError().isEmpty());
    return;
  }
  QSvgRenderer renderer(svg);
  for (qreal ratio : Ratios) {
    QImage image = canvas(QSize(32, 32) * ratio, Background::Pattern), expected = image;
    QPainter painter(&image);
    QVERIFY(Picture::read(pic).draw(&painter));
    painter.end();
    painter.begin(&expected);
    renderer.render(&painter);
    painter.end();
    COMPARE_IMAGES(image, expected, QString::number(ratio));
  }
#endif
}

QTEST_MAIN(PicturesTest)
#include "test_pictures.moc"

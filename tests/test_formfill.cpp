// SPDX-License-Identifier: MIT
// The background-fill control and its "Pittsburg" pattern.
#include <QImage>
#include <QTest>

#include "FormFill.h"
#include "WindowCheck.h"

namespace {
// Three colours far apart, so every pixel tells which one it was painted in.
QPalette distinctPalette() {
  // Each role has one channel at 200 and the others at 0, which colourAt relies on to tell them
  // apart: a pure colour passes its 150 and 50 limits with room to spare.
  QPalette palette;
  palette.setColor(QPalette::Button, QColor(200, 0, 0));
  palette.setColor(QPalette::Light, QColor(0, 200, 0));
  palette.setColor(QPalette::Dark, QColor(0, 0, 200));
  return palette;
}

// The fill is never shown: grab() renders the widget off screen, in the device pixels of the
// widget's own ratio. The size check in pittsburg() therefore counts on a ratio of 1 for its x1
// rows.
QImage paintedFill(const QString& pattern, QSize size) {
  TDCFormFill fill;
  fill.setPalette(distinctPalette());
  fill.setPattern(pattern);
  fill.resize(size);
  return fill.grab().toImage();
}

// The fill painted as on a screen with `ratio` device pixels to the pixel.
QImage paintedFillAt(qreal ratio, QSize size) {
  TDCFormFill fill;
  fill.setPalette(distinctPalette());
  fill.setPattern("Pittsburg");
  fill.resize(size);
  // Allocated in device pixels: a 75 x 65 fill at ratio 2 gets 150 x 130.
  QImage image(size * ratio, QImage::Format_RGB32);
  // Set before rendering, so that the painter scales the fill's logical coordinates up to the
  // whole image instead of drawing at single size in its corner.
  image.setDevicePixelRatio(ratio);
  // A pixel the fill leaves unpainted stays black, which colourAt gives as "#000000", a name that
  // no row expects.
  image.fill(Qt::black);
  fill.render(&image);
  return image;
}

// The palette colour a pixel mostly is; an antialiased edge pixel counts as
// the colour that covers most of it.
QString colourAt(const QImage& image, QPoint at) {
  const QColor c = image.pixelColor(at);
  // With channels of 200, a colour needs over three quarters of a pixel shared by two. Face and
  // shadow mixed 80 to 20 give red 160 and blue 40, so "face"; mixed 60 to 40 they give 120 and
  // 80, and the hex name comes back.
  if (c.red() > 150 && c.green() < 50 && c.blue() < 50) return "face";
  if (c.green() > 150 && c.red() < 50 && c.blue() < 50) return "highlight";
  if (c.blue() > 150 && c.red() < 50 && c.green() < 50) return "shadow";
  return c.name();
}
}  // namespace

class FormFillTest : public QObject {
  Q_OBJECT
 private slots:
  // QTest calls this after every test function and after each data row.
  void cleanup() { checkNoWindowLeft(); }
  void pittsburg_data();
  void pittsburg();
  void unknownPatternIsPlain();
};

void FormFillTest::pittsburg_data() {
  QTest::addColumn<qreal>("ratio");
  QTest::addColumn<QPoint>("at");
  QTest::addColumn<QString>("colour");
  // Points are in logical pixels, and tiles repeat every 30: x 44 is 30 + 14, the first stud's
  // highlight one column on. In a fill 75 wide the third column starts at 60 and is cut to 15
  // pixels, so x 74 is its last and still falls on a stud.
  const std::pair<const char*, QPoint> highlights[] = {{"top-left corner", {0, 0}},
                                                       {"top edge", {12, 0}},
                                                       {"left edge", {0, 12}},
                                                       {"stud's highlight", {14, 16}},
                                                       {"second column's edge", {30, 12}},
                                                       {"second column's stud", {44, 16}},
                                                       {"second row's edge", {12, 30}},
                                                       {"second row's stud", {14, 46}},
                                                       {"cut tile at the right edge", {74, 46}}};
  // The top-right and bottom-left corners, where a light edge meets a dark one, belong to the
  // shadow.
  const std::pair<const char*, QPoint> shadows[] = {{"top-right corner", {29, 0}},
                                                    {"bottom-left corner", {0, 29}},
                                                    {"bottom edge", {12, 29}},
                                                    {"right edge", {29, 12}},
                                                    {"stud's shadow below", {14, 27}},
                                                    {"stud's shadow right", {25, 16}},
                                                    {"second column's right edge", {59, 12}}};
  // The points one pixel in from each edge hold the edges to a width of one pixel.
  const std::pair<const char*, QPoint> faces[] = {{"face, top left", {2, 2}},
                                                  {"face inside the top edge", {12, 1}},
                                                  {"face inside the left edge", {1, 12}},
                                                  {"face inside the bottom edge", {12, 28}},
                                                  {"face inside the right edge", {28, 12}},
                                                  {"face, top right", {27, 2}},
                                                  {"face, bottom left", {2, 27}},
                                                  {"face above the stud", {14, 4}}};
  // On a scaled screen each pixel of the pattern becomes a square of device
  // pixels all of its colour: tiles, edges and studs stay where they were.
  for (qreal ratio : {1.0, 2.0, 3.0}) {
    auto add = [ratio](const char* name, QPoint at, const char* colour) {
      // The ratio goes into the row's name, as in "top edge, x2", to keep the names distinct
      // across the three passes.
      QTest::addRow("%s, x%g", name, ratio) << ratio << at << QString(colour);
    };
    for (const auto& [name, at] : highlights) add(name, at, "highlight");
    for (const auto& [name, at] : shadows) add(name, at, "shadow");
    for (const auto& [name, at] : faces) add(name, at, "face");
  }
}

// 30 x 30 tiles from the top-left corner, each raised with a stud on it.
void FormFillTest::pittsburg() {
  QFETCH(qreal, ratio);
  QFETCH(QPoint, at);
  QFETCH(QString, colour);
  const QImage image =
      ratio == 1.0 ? paintedFill("Pittsburg", QSize(75, 65)) : paintedFillAt(ratio, QSize(75, 65));
  // Exact only because the ratios in the table are whole numbers; a fractional one would be cut
  // short here.
  const int r = static_cast<int>(ratio);
  QCOMPARE(image.size(), QSize(75, 65) * r);
  for (int dy = 0; dy < r; ++dy)
    for (int dx = 0; dx < r; ++dx) {
      // The r x r block of device pixels that stands for one logical pixel: (29, 12) at ratio 3
      // covers x 87 to 89 and y 36 to 38.
      const QPoint device = at * r + QPoint(dx, dy);
      QVERIFY2(colourAt(image, device) == colour, qPrintable(QString("device pixel (%1, %2) is %3")
                                                                 .arg(device.x())
                                                                 .arg(device.y())
                                                                 .arg(colourAt(image, device))));
    }
}

void FormFillTest::unknownPatternIsPlain() {
  // "pittsburg" in lower case is among them, so the name must match case and all.
  for (const QString& pattern : {QString(), QString("pittsburg"), QString("Chicago")}) {
    // Larger than one 30 x 30 tile both ways, so a tile's far edges would show too.
    const QImage image = paintedFill(pattern, QSize(40, 35));
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        QVERIFY2(colourAt(image, {x, y}) == "face", qPrintable(pattern));
  }
}

QTEST_MAIN(FormFillTest)
#include "test_formfill.moc"

// SPDX-License-Identifier: MIT
// The effect label: its shadow and highlight, and the room they take.
#include <QImage>
#include <QTest>

#include "LblEffct.h"
#include "WindowCheck.h"

namespace {
const QColor caption(0, 0, 255);
const QColor background(255, 255, 255);
const QColor shadow(255, 0, 0);
const QColor highlight(0, 255, 0);

// A label whose every drawn pixel is one of the four colours above: no
// antialiasing, so each pixel tells which copy of the caption it belongs to.
void setUpLabel(TLabelEffect& label, const QString& text) {
  QFont font("Liberation Mono");
  font.setPixelSize(40);
  font.setStyleStrategy(QFont::NoAntialias);
  label.setFont(font);
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, caption);
  palette.setColor(QPalette::Window, background);
  label.setPalette(palette);
  label.setAutoFillBackground(true);
  label.setText(text);
  label.setShadowColor(shadow);
  label.setHighlightColor(highlight);
  label.setAlignment(Qt::AlignCenter);
}

QImage picture(TLabelEffect& label) {
  return label.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int countOf(const QImage& image, const QColor& color) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == color;
  return n;
}

// The colours met going right from the rightmost caption pixel of each row
// that has one: offsets 1, 2, ... up to `count`.
QList<QList<QColor>> rightOfCaption(const QImage& image, int count) {
  QList<QList<QColor>> rows;
  for (int y = 0; y < image.height(); ++y) {
    int last = -1;
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == caption) last = x;
    if (last < 0) continue;
    QList<QColor> row;
    for (int k = 1; k <= count; ++k) row << image.pixelColor(last + k, y);
    rows << row;
  }
  return rows;
}
}  // namespace

class LabelEffectTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { checkNoWindowLeft(); }
  void effectFallsInItsDirection_data();
  void effectFallsInItsDirection();
  void copiesAlongTheDirection_data();
  void copiesAlongTheDirection();
  void graduatedShadowFadesIntoTheBackground();
  void sizeHintHoldsTheWholeEffect_data();
  void sizeHintHoldsTheWholeEffect();
};

void LabelEffectTest::effectFallsInItsDirection_data() {
  QTest::addColumn<TLabelEffect::TEffectDirection>("direction");
  QTest::addColumn<QPoint>("step");
  QTest::newRow("up") << TLabelEffect::edUp << QPoint(0, -1);
  QTest::newRow("up right") << TLabelEffect::edUpRight << QPoint(1, -1);
  QTest::newRow("right") << TLabelEffect::edRight << QPoint(1, 0);
  QTest::newRow("down right") << TLabelEffect::edDownRight << QPoint(1, 1);
  QTest::newRow("down") << TLabelEffect::edDown << QPoint(0, 1);
  QTest::newRow("down left") << TLabelEffect::edDownLeft << QPoint(-1, 1);
  QTest::newRow("left") << TLabelEffect::edLeft << QPoint(-1, 0);
  QTest::newRow("up left") << TLabelEffect::edUpLeft << QPoint(-1, -1);
}

// One step in the chosen direction from the caption there is caption or
// highlight, and nothing else; one step back from the highlight, always the
// caption; one step back from the shadow, never the background.
void LabelEffectTest::effectFallsInItsDirection() {
  QFETCH(TLabelEffect::TEffectDirection, direction);
  QFETCH(QPoint, step);
  TLabelEffect label;
  setUpLabel(label, "Hx");
  label.resize(140, 90);
  label.setEffectStyle(TLabelEffect::esFlying);
  label.setShadowStyle(TLabelEffect::eoSolid);
  label.setDepth(5);
  label.setDirection(direction);
  const QImage image = picture(label);
  const QRect inside = image.rect().adjusted(1, 1, -1, -1);

  int highlights = 0, shadows = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QPoint p(x, y);
      const QColor here = image.pixelColor(p);
      QVERIFY2(here == caption || here == highlight || here == shadow || here == background,
               qPrintable(here.name()));
      if (!inside.contains(p)) continue;
      const QColor ahead = image.pixelColor(p + step), behind = image.pixelColor(p - step);
      if (here == caption) QVERIFY(ahead == caption || ahead == highlight);
      if (here == highlight) {
        ++highlights;
        QCOMPARE(behind, caption);
      }
      if (here == shadow) {
        ++shadows;
        QVERIFY(behind != background);
      }
    }
  }
  QVERIFY(highlights > 20);
  QVERIFY(shadows > 20);
}

void LabelEffectTest::copiesAlongTheDirection_data() {
  QTest::addColumn<TLabelEffect::TEffectStyle>("style");
  QTest::addColumn<QList<QColor>>("expected");  // offsets 1 to 5 from the caption
  const QColor b = background, s = shadow, h = highlight;
  QTest::newRow("none") << TLabelEffect::esNone << QList<QColor>{b, b, b, b, b};
  QTest::newRow("shadow") << TLabelEffect::esShadow << QList<QColor>{s, s, s, b, b};
  QTest::newRow("flying") << TLabelEffect::esFlying << QList<QColor>{h, s, s, b, b};
}

// To the right of the caption, each row shows the copies in order, then the
// background after `depth` pixels.
void LabelEffectTest::copiesAlongTheDirection() {
  QFETCH(TLabelEffect::TEffectStyle, style);
  QFETCH(QList<QColor>, expected);
  TLabelEffect label;
  setUpLabel(label, "Wg");
  label.resize(140, 90);
  label.setEffectStyle(style);
  label.setShadowStyle(TLabelEffect::eoSolid);
  label.setDepth(3);
  label.setDirection(TLabelEffect::edRight);
  const auto rows = rightOfCaption(picture(label), 5);
  QVERIFY(rows.size() > 20);
  for (const auto& row : rows) QCOMPARE(row, expected);
}

// Each deeper copy is lighter than the one before it, from the shadow colour
// itself to a shade still short of the background.
void LabelEffectTest::graduatedShadowFadesIntoTheBackground() {
  for (auto style : {TLabelEffect::esShadow, TLabelEffect::esFlying}) {
    TLabelEffect label;
    setUpLabel(label, "Wg");
    label.resize(140, 90);
    label.setEffectStyle(style);
    label.setShadowStyle(TLabelEffect::eoGraduated);
    label.setShadowColor(Qt::black);
    label.setDepth(5);
    label.setDirection(TLabelEffect::edRight);
    const int first = style == TLabelEffect::esFlying ? 2 : 1;
    const auto rows = rightOfCaption(picture(label), 6);
    QVERIFY(!rows.isEmpty());
    for (const auto& row : rows) {
      if (style == TLabelEffect::esFlying) QCOMPARE(row[0], highlight);
      QCOMPARE(row[first - 1], QColor(Qt::black));
      for (int k = first; k < 5; ++k) {
        QCOMPARE(row[k].red(), row[k].green());
        QVERIFY2(row[k].red() > row[k - 1].red(), qPrintable(QString("offset %1").arg(k + 1)));
      }
      QVERIFY(row[4].red() < 255);
      QCOMPARE(row[5], background);
    }
  }
}

void LabelEffectTest::sizeHintHoldsTheWholeEffect_data() {
  QTest::addColumn<TLabelEffect::TEffectDirection>("direction");
  QTest::newRow("down right") << TLabelEffect::edDownRight;
  QTest::newRow("up left") << TLabelEffect::edUpLeft;
  QTest::newRow("left") << TLabelEffect::edLeft;
  QTest::newRow("down") << TLabelEffect::edDown;
}

// A label of its size hint shows every pixel that a roomy one shows: the
// caption is placed so that the effect fits beside it, whichever way it falls.
void LabelEffectTest::sizeHintHoldsTheWholeEffect() {
  QFETCH(TLabelEffect::TEffectDirection, direction);
  auto make = [direction](TLabelEffect& label) {
    setUpLabel(label, "Wg");
    label.setEffectStyle(TLabelEffect::esFlying);
    label.setShadowStyle(TLabelEffect::eoSolid);
    label.setDepth(5);
    label.setDirection(direction);
  };
  TLabelEffect roomy, tight;
  make(roomy);
  make(tight);
  roomy.resize(200, 120);
  tight.resize(tight.sizeHint());
  QVERIFY(tight.width() < 100 && tight.height() < 70);
  const QImage big = picture(roomy), small = picture(tight);
  for (const QColor& c : {caption, highlight, shadow}) QCOMPARE(countOf(small, c), countOf(big, c));
}

QTEST_MAIN(LabelEffectTest)
#include "test_lbleffct.moc"

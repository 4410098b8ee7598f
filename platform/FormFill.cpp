#include "FormFill.h"

#include <QPaintEvent>
#include <QPainter>

TDCFormFill::TDCFormFill(QWidget* parent) : QWidget(parent) {
  // Drawn entirely by paintEvent; nothing behind it needs painting first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TDCFormFill::setPattern(const QString& name) {
  if (name == pattern_) return;
  pattern_ = name;
  update();
}

namespace {
// One square of the pattern with its top-left corner at the origin; the
// colours come from the palette so the fill follows the desktop's scheme.
void paintPittsburgTile(QPainter& p, const QPalette& palette) {
  const int last = TDCFormFill::TileSize - 1;
  const QColor face = palette.color(QPalette::Button);
  const QColor highlight = palette.color(QPalette::Light);
  const QColor shadow = palette.color(QPalette::Dark);

  p.fillRect(0, 0, TDCFormFill::TileSize, TDCFormFill::TileSize, face);
  p.setPen(highlight);
  p.drawLine(0, 0, last, 0);
  p.drawLine(0, 0, 0, last);
  p.setPen(shadow);
  p.drawLine(0, last, last, last);
  p.drawLine(last, 0, last, last);

  // The stud: a shadow disc one pixel down and right of a highlight disc,
  // each within its box from (left, top) up to, not including, (right, bottom).
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(shadow);
  p.drawEllipse(QRectF(QPointF(4, 6), QPointF(26, 28)));
  p.setBrush(highlight);
  p.drawEllipse(QRectF(QPointF(3, 5), QPointF(25, 27)));
  p.restore();
}
}  // namespace

void TDCFormFill::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const QRect dirty = event->rect();
  if (pattern_ != QLatin1String("Pittsburg")) {
    p.fillRect(dirty, palette().color(QPalette::Button));
    return;
  }
  // Tiles are laid from the top-left corner; only those the update touches
  // are drawn.
  const int firstColumn = dirty.left() / TileSize;
  const int firstRow = dirty.top() / TileSize;
  for (int y = firstRow * TileSize; y <= dirty.bottom(); y += TileSize) {
    for (int x = firstColumn * TileSize; x <= dirty.right(); x += TileSize) {
      p.save();
      p.translate(x, y);
      paintPittsburgTile(p, palette());
      p.restore();
    }
  }
}

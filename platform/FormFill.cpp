// SPDX-License-Identifier: MIT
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
  constexpr int size = TDCFormFill::TileSize;
  constexpr int last = size - 1;
  const QColor face = palette.color(QPalette::Button);
  const QColor highlight = palette.color(QPalette::Light);
  const QColor shadow = palette.color(QPalette::Dark);

  // The bevel's edges are filled one pixel wide rather than stroked: a pen
  // straddles the pixel's corner, so on a scaled screen a stroked edge moves
  // half a pixel out of its tile.
  p.fillRect(0, 0, size, size, face);
  p.fillRect(0, 0, size, 1, highlight);
  p.fillRect(0, 0, 1, size, highlight);
  p.fillRect(0, last, size, 1, shadow);
  p.fillRect(last, 0, 1, size, shadow);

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

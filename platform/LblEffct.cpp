// SPDX-License-Identifier: MIT
#include "LblEffct.h"

#include <QPainter>
#include <QStyle>
#include <cstdlib>

namespace {
QColor blend(const QColor& from, const QColor& to, double t) {
  auto mix = [t](int a, int b) { return static_cast<int>(a + (b - a) * t + 0.5); };
  return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                mix(from.blue(), to.blue()));
}
}  // namespace

TLabelEffect::TLabelEffect(QWidget* parent) : QWidget(parent) {}

void TLabelEffect::setText(const QString& text) {
  text_ = text;
  setAccessibleName(text);  // painted by hand, so screen readers learn the caption only here
  updateGeometry();
  update();
}

void TLabelEffect::setAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

void TLabelEffect::setEffectStyle(TEffectStyle style) {
  effectStyle_ = style;
  updateGeometry();
  update();
}

void TLabelEffect::setShadowStyle(TShadowStyle style) {
  shadowStyle_ = style;
  update();
}

void TLabelEffect::setDirection(TEffectDirection direction) {
  direction_ = direction;
  update();
}

void TLabelEffect::setDepth(int pixels) {
  depth_ = qMax(0, pixels);
  updateGeometry();
  update();
}

void TLabelEffect::setShadowColor(const QColor& color) {
  shadowColor_ = color;
  update();
}

void TLabelEffect::setHighlightColor(const QColor& color) {
  highlightColor_ = color;
  update();
}

int TLabelEffect::reach() const { return effectStyle_ == esNone ? 0 : depth_; }

QPoint TLabelEffect::step() const {
  switch (direction_) {
    case edUp: return {0, -1};
    case edUpRight: return {1, -1};
    case edRight: return {1, 0};
    case edDownRight: return {1, 1};
    case edDown: return {0, 1};
    case edDownLeft: return {-1, 1};
    case edLeft: return {-1, 0};
    case edUpLeft: return {-1, -1};
  }
  return {1, 1};
}

QSize TLabelEffect::sizeHint() const {
  const QRect glyphs = fontMetrics().tightBoundingRect(text_);
  const QPoint d = step();
  const QMargins m = contentsMargins();
  return {glyphs.width() + reach() * std::abs(d.x()) + m.left() + m.right(),
          glyphs.height() + reach() * std::abs(d.y()) + m.top() + m.bottom()};
}

void TLabelEffect::paintEvent(QPaintEvent*) {
  if (text_.isEmpty()) return;
  QPainter painter(this);
  painter.setFont(font());

  // The caption and its effect are aligned as one block, measured on the inked
  // pixels rather than the font's line height: a 13-pixel font with a 5-pixel
  // shadow then fits a 17-pixel label without losing its descenders.
  const QRect glyphs = fontMetrics().tightBoundingRect(text_);
  const int r = reach();
  const QPoint d = step();
  const QSize whole(glyphs.width() + r * std::abs(d.x()), glyphs.height() + r * std::abs(d.y()));
  const QRect block = QStyle::alignedRect(layoutDirection(), alignment_, whole, contentsRect());
  const QPoint captionTopLeft = block.topLeft() + QPoint(d.x() < 0 ? r : 0, d.y() < 0 ? r : 0);
  const QPoint baseline = captionTopLeft - glyphs.topLeft();

  auto drawAt = [&](int offset, const QColor& color) {
    painter.setPen(color);
    painter.drawText(baseline + d * offset, text_);
  };
  // Deepest copy first, so the nearer ones and the caption cover it.
  if (effectStyle_ != esNone) {
    const QColor background = palette().color(backgroundRole());
    // The nearest copy of the shadow has the shadow colour; each deeper one
    // is a step nearer the background, never quite reaching it.
    const int nearest = effectStyle_ == esFlying ? 2 : 1;
    const double steps = depth_ - nearest + 1.0;
    for (int k = depth_; k >= nearest; --k) {
      drawAt(k, shadowStyle_ == eoGraduated ? blend(shadowColor_, background, (k - nearest) / steps)
                                            : shadowColor_);
    }
    if (effectStyle_ == esFlying && depth_ >= 1) drawAt(1, highlightColor_);
  }
  drawAt(0, palette().color(foregroundRole()));
}

// SPDX-License-Identifier: MIT
#include "GIFCtrl.h"

#include <QPainter>
#include <QSignalBlocker>

TRxGIFAnimator::TRxGIFAnimator(QWidget* parent) : QWidget(parent) {
  // Keeping the decoded frames spares decoding the picture again on every
  // round and lets it go back to its first frame.
  movie_.setCacheMode(QMovie::CacheAll);
  connect(&movie_, &QMovie::updated, this, [this] { update(); });
  connect(&movie_, &QMovie::frameChanged, this, &TRxGIFAnimator::frameChanged);
}

void TRxGIFAnimator::setFileName(const QString& fileName) {
  movie_.stop();
  fileName_ = fileName;
  loaded_ = false;
  updateGeometry();
  update();
}

QMovie& TRxGIFAnimator::movie() const {
  if (!loaded_) {
    loaded_ = true;
    // Quietly: its first frame is what the control showed since it was given.
    const QSignalBlocker quiet(movie_);
    movie_.setFileName(fileName_);
    movie_.jumpToFrame(0);
  }
  return movie_;
}

void TRxGIFAnimator::start() {
  QMovie& shown = movie();
  if (shown.state() == QMovie::Paused)
    shown.setPaused(false);
  else if (shown.state() == QMovie::NotRunning && shown.isValid())
    shown.start();
}

void TRxGIFAnimator::stop() {
  if (isAnimating()) movie_.setPaused(true);
}

QSize TRxGIFAnimator::sizeHint() const {
  const QSize frame = movie().currentPixmap().size();
  return frame.isEmpty() ? QSize(32, 32) : frame;
}

void TRxGIFAnimator::paintEvent(QPaintEvent*) {
  const QPixmap frame = movie().currentPixmap();
  if (frame.isNull()) return;
  QPainter painter(this);
  // A frame has pixels of its own size only; on a scaled screen it is
  // enlarged smoothly rather than in blocks.
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(0, 0, frame);
}

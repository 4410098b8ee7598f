#include "GIFCtrl.h"

#include <QPainter>

TRxGIFAnimator::TRxGIFAnimator(QWidget* parent) : QWidget(parent) {
  // Keeping the decoded frames spares decoding the picture again on every
  // round and lets it go back to its first frame.
  movie_.setCacheMode(QMovie::CacheAll);
  connect(&movie_, &QMovie::updated, this, [this] { update(); });
  connect(&movie_, &QMovie::frameChanged, this, &TRxGIFAnimator::frameChanged);
}

void TRxGIFAnimator::setFileName(const QString& fileName) {
  movie_.stop();
  movie_.setFileName(fileName);
  movie_.jumpToFrame(0);
  updateGeometry();
  update();
}

void TRxGIFAnimator::start() {
  if (movie_.state() == QMovie::Paused)
    movie_.setPaused(false);
  else if (movie_.state() == QMovie::NotRunning && movie_.isValid())
    movie_.start();
}

void TRxGIFAnimator::stop() {
  if (movie_.state() == QMovie::Running) movie_.setPaused(true);
}

QSize TRxGIFAnimator::sizeHint() const {
  const QSize frame = movie_.currentPixmap().size();
  return frame.isEmpty() ? QSize(32, 32) : frame;
}

void TRxGIFAnimator::paintEvent(QPaintEvent*) {
  const QPixmap frame = movie_.currentPixmap();
  if (frame.isNull()) return;
  QPainter painter(this);
  // A frame has pixels of its own size only; on a scaled screen it is
  // enlarged smoothly rather than in blocks.
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(0, 0, frame);
}

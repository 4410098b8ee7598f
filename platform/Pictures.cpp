// SPDX-License-Identifier: MIT
#include "Pictures.h"

#include <QPainter>
#include <QPixmap>

#include "Picture.h"

// Draws a picture file on a transparent pixmap, 64 x 64 pixels at ratio 2, setting the ratio only
// afterwards.
QPixmap renderPicture(const QString& path, qreal ratio) {
  QPixmap pixmap(QSize(PictureSize, PictureSize) * ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  Picture::read(path).draw(&painter);
  painter.end();
  pixmap.setDevicePixelRatio(ratio);
  return pixmap;
}

#include "Pictures.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

QPixmap renderPicture(const QString& path, qreal ratio) {
  QSvgRenderer renderer(path);
  QPixmap pixmap(QSize(PictureSize, PictureSize) * ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  renderer.render(&painter);
  painter.end();
  pixmap.setDevicePixelRatio(ratio);
  return pixmap;
}

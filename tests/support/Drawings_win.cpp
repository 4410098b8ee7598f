// SPDX-License-Identifier: MIT
#include <QPainter>

#include "Drawings.h"
#include "Picture.h"
#include "PictureIcons.h"

QImage referenceDrawing(const QString& picture, QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  // A recording that cannot be read draws nothing, which no control matches.
  Picture::read(picture).draw(&painter);
  return image;
}

QIcon referenceIcon(const QString& picture) { return iconOnFirstUse(picture); }

QString referenceKind() {
  return QStringLiteral("the recordings, this Qt having no Svg to draw the SVG files");
}

// SPDX-License-Identifier: MIT
#include <QPainter>
#include <QSvgRenderer>

#include "Drawings.h"

// Draws the references with Qt Svg from the files that drawingOf names. The fill must come before
// the painting, as a new QImage holds uninitialised pixels.
QImage referenceDrawing(const QString& picture, QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  QSvgRenderer(drawingOf(picture)).render(&painter);
  return image;
}

QIcon referenceIcon(const QString& picture) { return QIcon(drawingOf(picture)); }

QString referenceKind() { return QStringLiteral("Qt Svg's drawings of the SVG files"); }

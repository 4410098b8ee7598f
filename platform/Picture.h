// SPDX-License-Identifier: MIT
// A recorded drawing: one of the program's SVG files as the paint commands
// Qt's SVG renderer issues for it, recorded at build time
// (PictureCommands.h). Replayed with QPainter, it comes out pixel for pixel
// as the renderer draws the SVG file, at any size, without the program
// linking or loading Qt Svg.
#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

// A recorded drawing, read from its file.
class Picture {
 public:
  // Null when the file is missing or not a picture.
  static Picture read(const QString& path);

  bool isNull() const { return commands_.isEmpty(); }
  // The drawing's own size, as its width and height give it.
  QSize defaultSize() const { return defaultSize_; }
  QRectF viewBox() const { return viewBox_; }

  // Draws the view box into `target` (stretched to it, as the SVG renderer
  // does by default); an empty target means the painter's whole device.
  // False if the commands are damaged (what came before is drawn).
  bool draw(QPainter* painter, const QRectF& target = QRectF()) const;

 private:
  QRectF viewBox_;
  QSize defaultSize_;
  QByteArray commands_;
};

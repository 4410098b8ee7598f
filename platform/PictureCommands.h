// SPDX-License-Identifier: MIT
// The file format of the pictures: the paint commands Qt's SVG renderer
// issues for a drawing, recorded at build time by record_picture and replayed
// by Picture.cpp, so that the program draws exactly what the renderer would
// without linking it.
//
// A file is a QDataStream (version PictureStreamVersion): PictureMagic, the
// drawing's view box (QRectF) and default size (QSize), then commands to the
// end, each a PictureCommand and its operands.
#pragma once

#include <QDataStream>
#include <QtGlobal>

inline constexpr quint32 PictureMagic = 0x44435031;  // "DCP1"
inline constexpr QDataStream::Version PictureStreamVersion = QDataStream::Qt_6_4;

enum class PictureCommand : quint8 {
  Pen = 1,      // QPen
  Brush,        // QBrush
  Transform,    // QTransform, relative to the painter's at the start
  Hints,        // quint32 QPainter::RenderHints (antialiasing and smooth pixmaps are replayed)
  Opacity,      // double, relative to the painter's at the start
  Rects,        // quint32 n, n QRectF
  Lines,        // quint32 n, n QLineF
  Ellipse,      // QRectF
  RoundedRect,  // QRectF, double x radius, double y radius, in percent of half the size
  Path,         // QPainterPath
  Polygon,      // quint8 QPaintEngine::PolygonDrawMode, quint32 n, n QPointF
};

// SPDX-License-Identifier: MIT
#include "Picture.h"

#include <QDataStream>
#include <QFile>
#include <QLineF>
#include <QList>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include "PictureCommands.h"

namespace {
// Reads a recorded drawing from its file and repeats its paint commands on a painter. Reading
// checks the header and keeps the rest as undecoded bytes; drawing maps the view box onto the
// target, then decodes and runs those bytes command by command. The mapping has to be on the
// painter before the replay starts, since the replay takes the transform it finds there as its
// base. Damage among the commands shows only while drawing, after the earlier ones have painted.
template <class T>
QList<T> readItems(QDataStream& in) {
  quint32 count = 0;
  in >> count;
  QList<T> items;
  // A damaged count must not allocate what the file cannot hold.
  if (count > quint32(in.device()->bytesAvailable())) {
    // The empty list draws nothing, and the status set here ends the replay loop: a count of 1000
    // with 200 bytes left stops here.
    in.setStatus(QDataStream::ReadCorruptData);
    return items;
  }
  items.resize(count);
  for (T& item : items) in >> item;
  return items;
}

// Replays the commands on the painter as the SVG renderer issued them on its
// own: transforms and opacity relative to the painter's at the start, as the
// renderer combines them with the painter's.
bool replay(QPainter* painter, const QByteArray& commands) {
  QDataStream in(commands);
  in.setVersion(PictureStreamVersion);
  // Taken once, so that each Transform or Opacity command replaces the one before instead of
  // adding to it.
  const QTransform base = painter->transform();
  const qreal baseOpacity = painter->opacity();
  while (!in.atEnd() && in.status() == QDataStream::Ok) {
    quint8 code = 0;
    in >> code;
    switch (PictureCommand(code)) {
      case PictureCommand::Pen: {
        QPen pen;
        in >> pen;
        painter->setPen(pen);
        break;
      }
      case PictureCommand::Brush: {
        QBrush brush;
        in >> brush;
        painter->setBrush(brush);
        break;
      }
      case PictureCommand::Transform: {
        QTransform transform;
        in >> transform;
        // The recorded transform acts first, then the base: under a base that scales by 2, a
        // recorded shift of 10 moves the drawing by 20.
        painter->setTransform(transform * base);
        break;
      }
      case PictureCommand::Hints: {
        quint32 hints = 0;
        in >> hints;
        // Each hint is switched on or off by its bit, so one missing from a later command is
        // cleared.
        for (QPainter::RenderHint hint : {QPainter::Antialiasing, QPainter::SmoothPixmapTransform})
          painter->setRenderHint(hint, hints & hint);
        break;
      }
      case PictureCommand::Opacity: {
        double opacity = 1;
        in >> opacity;
        painter->setOpacity(opacity * baseOpacity);
        break;
      }
      case PictureCommand::Rects: {
        const QList<QRectF> rects = readItems<QRectF>(in);
        painter->drawRects(rects.constData(), int(rects.size()));
        break;
      }
      case PictureCommand::Lines: {
        const QList<QLineF> lines = readItems<QLineF>(in);
        painter->drawLines(lines.constData(), int(lines.size()));
        break;
      }
      case PictureCommand::Ellipse: {
        QRectF rect;
        in >> rect;
        painter->drawEllipse(rect);
        break;
      }
      case PictureCommand::RoundedRect: {
        QRectF rect;
        double xRadius = 0, yRadius = 0;
        in >> rect >> xRadius >> yRadius;
        painter->drawRoundedRect(rect, xRadius, yRadius, Qt::RelativeSize);
        break;
      }
      case PictureCommand::Path: {
        QPainterPath path;
        in >> path;
        painter->drawPath(path);
        break;
      }
      case PictureCommand::Polygon: {
        quint8 mode = 0;
        in >> mode;
        const QList<QPointF> points = readItems<QPointF>(in);
        const int count = int(points.size());
        switch (QPaintEngine::PolygonDrawMode(mode)) {
          case QPaintEngine::OddEvenMode:
            painter->drawPolygon(points.constData(), count, Qt::OddEvenFill);
            break;
          case QPaintEngine::WindingMode:
            painter->drawPolygon(points.constData(), count, Qt::WindingFill);
            break;
          case QPaintEngine::ConvexMode:
            painter->drawConvexPolygon(points.constData(), count);
            break;
          case QPaintEngine::PolylineMode: painter->drawPolyline(points.constData(), count); break;
          default: return false;
        }
        break;
      }
      // An unknown code does not tell how long its operands are, so the next command could not be
      // found.
      default: return false;
    }
  }
  return in.status() == QDataStream::Ok;
}
}  // namespace

// Each failure returns before the commands are filled in, which is what makes the picture null.
Picture Picture::read(const QString& path) {
  QFile file(path);
  Picture picture;
  if (!file.open(QIODevice::ReadOnly)) return picture;
  const QByteArray bytes = file.readAll();
  QDataStream in(bytes);
  in.setVersion(PictureStreamVersion);
  quint32 magic = 0;
  QRectF viewBox;
  QSize defaultSize;
  in >> magic >> viewBox >> defaultSize;
  if (in.status() != QDataStream::Ok || magic != PictureMagic) return picture;
  picture.viewBox_ = viewBox;
  picture.defaultSize_ = defaultSize;
  // The stream now stands just past the header, so the copy begins at the first command's code.
  picture.commands_ = bytes.mid(in.device()->pos());
  return picture;
}

bool Picture::draw(QPainter* painter, const QRectF& target) const {
  if (isNull()) return false;
  // The renderer's choice of target and its mapping of the view box onto it,
  // operation for operation, so that the transform is the same to the bit.
  QRectF into = target;
  if (into.isEmpty()) {
    const QPaintDevice* device = painter->device();
    const QRectF whole(0, 0, device->width(), device->height());
    into = whole.isEmpty() ? QRectF(QPointF(0, 0), QSizeF(defaultSize_)) : whole;
  }
  // The replay changes pen, brush, hints, opacity and transform; the restore below gives the
  // caller's back.
  painter->save();
  if (viewBox_ != into && !qFuzzyIsNull(viewBox_.width()) && !qFuzzyIsNull(viewBox_.height())) {
    const qreal sx = into.width() / viewBox_.width();
    const qreal sy = into.height() / viewBox_.height();
    // A view box of 100 x 50 at (10, 10) going into 200 x 200 at (0, 0) has scales 2 and 4, so the
    // scaled box starts at (20, 40) and the shift is (-20, -40).
    const QRectF scaled = QTransform::fromScale(sx, sy).mapRect(viewBox_);
    painter->translate(into.x() - scaled.x(), into.y() - scaled.y());
    painter->scale(sx, sy);
  }
  const bool ok = replay(painter, commands_);
  painter->restore();
  return ok;
}

// SPDX-License-Identifier: MIT
// Records an SVG drawing as the paint commands Qt's SVG renderer issues for
// it (PictureCommands.h), at build time: the program replays them and so
// needs no SVG renderer of its own.
//
//   record_picture drawing.svg drawing.pic
//
// It fails on any element but the plain shapes and groups the replay is
// tested with (text, images, gradients...), and on anything the replay could
// not draw the same way (clipping, other composition modes).
#include <QFile>
#include <QGuiApplication>
#include <QLineF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <cstdio>

#include "PictureCommands.h"

namespace {

class RecordingEngine final : public QPaintEngine {
 public:
  // `rects`: the drawing's rectangles, to tell its rounded ones (below).
  explicit RecordingEngine(QList<QRectF> rects)
      : QPaintEngine(AllFeatures), rects_(std::move(rects)) {
    out_.setVersion(PictureStreamVersion);
  }

  const QByteArray& commands() const { return commands_; }
  const QString& failure() const { return failure_; }

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return User; }

  void updateState(const QPaintEngineState& state) override {
    const DirtyFlags dirty = state.state();
    if (dirty & DirtyPen) command(PictureCommand::Pen) << state.pen();
    if (dirty & DirtyBrush) command(PictureCommand::Brush) << state.brush();
    if (dirty & DirtyTransform) command(PictureCommand::Transform) << state.transform();
    if (dirty & DirtyHints) command(PictureCommand::Hints) << quint32(state.renderHints());
    if (dirty & DirtyOpacity) command(PictureCommand::Opacity) << double(state.opacity());
    if (dirty & DirtyCompositionMode &&
        state.compositionMode() != QPainter::CompositionMode_SourceOver)
      fail("a composition mode");
    if (dirty & (DirtyClipPath | DirtyClipRegion) ||
        (dirty & DirtyClipEnabled && state.isClipEnabled()))
      fail("clipping");
    if (dirty & DirtyBrushOrigin && !state.brushOrigin().isNull()) fail("a brush origin");
    if (dirty & DirtyBackgroundMode && state.backgroundMode() != Qt::TransparentMode)
      fail("an opaque background");
  }

  void drawRects(const QRectF* rects, int count) override {
    command(PictureCommand::Rects) << quint32(count);
    for (int i = 0; i < count; ++i) out_ << rects[i];
  }
  void drawLines(const QLineF* lines, int count) override {
    command(PictureCommand::Lines) << quint32(count);
    for (int i = 0; i < count; ++i) out_ << lines[i];
  }
  void drawEllipse(const QRectF& rect) override { command(PictureCommand::Ellipse) << rect; }
  void drawPath(const QPainterPath& path) override {
    if (!recordedAsRoundedRect(path)) command(PictureCommand::Path) << path;
  }
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    command(PictureCommand::Polygon) << quint8(mode) << quint32(count);
    for (int i = 0; i < count; ++i) out_ << points[i];
  }
  // The renderer draws in floating point: the integer forms would be rounded.
  void drawRects(const QRect*, int) override { fail("integer rectangles"); }
  void drawLines(const QLine*, int) override { fail("integer lines"); }
  void drawEllipse(const QRect&) override { fail("an integer ellipse"); }
  void drawPolygon(const QPoint*, int, PolygonDrawMode) override { fail("an integer polygon"); }
  void drawPoints(const QPointF*, int) override { fail("points"); }
  void drawPoints(const QPoint*, int) override { fail("points"); }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { fail("a pixmap"); }
  void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { fail("a pixmap"); }
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    fail("an image");
  }
  void drawTextItem(const QPointF&, const QTextItem&) override { fail("text"); }

 private:
  QDataStream& command(PictureCommand code) { return out_ << quint8(code); }
  void fail(const char* what) {
    if (failure_.isEmpty()) failure_ = QString::fromLatin1(what);
  }

  // QPainter hands an engine like this one a rounded rectangle as its path,
  // while a screen's engine draws the rectangle itself, its curves placed a
  // little differently: a path that is exactly one of the drawing's
  // rectangles rounded by whole percentages (as the renderer rounds them) is
  // replayed as the rounded rectangle.
  bool recordedAsRoundedRect(const QPainterPath& path) {
    const QRectF bounds = path.boundingRect();
    for (const QRectF& rect : rects_) {
      if (qAbs(bounds.left() - rect.left()) > 1e-6 || qAbs(bounds.top() - rect.top()) > 1e-6 ||
          qAbs(bounds.right() - rect.right()) > 1e-6 ||
          qAbs(bounds.bottom() - rect.bottom()) > 1e-6)
        continue;
      for (int xRadius = 1; xRadius <= 100; ++xRadius)
        for (int yRadius = 1; yRadius <= 100; ++yRadius) {
          QPainterPath rounded;
          rounded.addRoundedRect(rect, xRadius, yRadius, Qt::RelativeSize);
          if (!sameElements(rounded, path)) continue;
          command(PictureCommand::RoundedRect) << rect << double(xRadius) << double(yRadius);
          return true;
        }
    }
    return false;
  }
  static bool sameElements(const QPainterPath& a, const QPainterPath& b) {
    if (a.elementCount() != b.elementCount() || a.fillRule() != b.fillRule()) return false;
    for (int i = 0; i < a.elementCount(); ++i) {
      const QPainterPath::Element& e = a.elementAt(i);
      const QPainterPath::Element& f = b.elementAt(i);
      if (e.type != f.type || e.x != f.x || e.y != f.y) return false;
    }
    return true;
  }

  QList<QRectF> rects_;
  QByteArray commands_;
  QDataStream out_{&commands_, QIODevice::WriteOnly};
  QString failure_;
};

// A device of the drawing's size that hands everything to the engine.
class RecordingDevice final : public QPaintDevice {
 public:
  RecordingDevice(QSize size, QList<QRectF> rects) : size_(size), engine_(std::move(rects)) {}
  QPaintEngine* paintEngine() const override { return &engine_; }
  const RecordingEngine& engine() const { return engine_; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return size_.width();
      case PdmHeight: return size_.height();
      case PdmWidthMM: return qRound(size_.width() * 25.4 / 96);
      case PdmHeightMM: return qRound(size_.height() * 25.4 / 96);
      case PdmNumColors: return 0x7fffffff;
      case PdmDepth: return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    }
    return 0;
  }

 private:
  QSize size_;
  mutable RecordingEngine engine_;
};

// What the drawing holds: its <rect> elements' rectangles, as the renderer
// reads their numbers, and the first element the replay is not tested with.
struct Elements {
  QList<QRectF> rects;
  QString untried;
};

Elements elements(const QString& path) {
  static const QStringList tried = {"svg",  "g",        "path",    "rect",  "circle", "ellipse",
                                    "line", "polyline", "polygon", "title", "desc"};
  QFile file(path);
  Elements found;
  if (!file.open(QIODevice::ReadOnly)) return found;
  QXmlStreamReader xml(&file);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const QString name = xml.name().toString();
    if (!tried.contains(name) && found.untried.isEmpty()) found.untried = name;
    if (name == QLatin1String("rect")) {
      const QXmlStreamAttributes a = xml.attributes();
      found.rects.append(QRectF(a.value("x").toDouble(), a.value("y").toDouble(),
                                a.value("width").toDouble(), a.value("height").toDouble()));
    }
  }
  return found;
}

int fail(const char* message, const char* path) {
  std::fprintf(stderr, "record_picture: %s: %s\n", path, message);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Run by the build, with no display needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: record_picture drawing.svg drawing.pic\n");
    return 2;
  }
  const QString svg = QString::fromLocal8Bit(argv[1]);
  QSvgRenderer renderer(svg);
  if (!renderer.isValid()) return fail("not a drawing the SVG renderer reads", argv[1]);
  // The replay maps the view box as the renderer does by default.
  if (renderer.aspectRatioMode() != Qt::IgnoreAspectRatio || renderer.animated())
    return fail("an aspect ratio kept, or an animation", argv[1]);
  const Elements drawn = elements(svg);
  if (!drawn.untried.isEmpty())
    return fail(qPrintable("a <" + drawn.untried + "> element, which the replay is not tried with"),
                argv[1]);
  const QRectF viewBox = renderer.viewBoxF();
  RecordingDevice device(renderer.defaultSize(), drawn.rects);
  QPainter painter(&device);
  // Drawn into its own view box: the renderer maps nothing, the replay maps
  // the view box onto its target.
  renderer.render(&painter, viewBox);
  painter.end();
  if (!device.engine().failure().isEmpty())
    return fail(qPrintable("draws " + device.engine().failure()), argv[1]);

  QSaveFile file(QString::fromLocal8Bit(argv[2]));
  if (!file.open(QIODevice::WriteOnly)) return fail("cannot write", argv[2]);
  QDataStream out(&file);
  out.setVersion(PictureStreamVersion);
  out << PictureMagic << viewBox << renderer.defaultSize();
  out.writeRawData(device.engine().commands().constData(), int(device.engine().commands().size()));
  if (out.status() != QDataStream::Ok || !file.commit()) return fail("cannot write", argv[2]);
  return 0;
}

// SPDX-License-Identifier: MIT
#include "Pictures.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QIconEngine>
#include <QLineF>
#include <QList>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <functional>
#include <optional>

#include "PictureCommands.h"

namespace {
template <class T>
QList<T> readItems(QDataStream& in) {
  quint32 count = 0;
  in >> count;
  QList<T> items;
  // A damaged count must not allocate what the file cannot hold.
  if (count > quint32(in.device()->bytesAvailable())) {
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
        painter->setTransform(transform * base);
        break;
      }
      case PictureCommand::Hints: {
        quint32 hints = 0;
        in >> hints;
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
      default: return false;
    }
  }
  return in.status() == QDataStream::Ok;
}
}  // namespace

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
  painter->save();
  if (viewBox_ != into && !qFuzzyIsNull(viewBox_.width()) && !qFuzzyIsNull(viewBox_.height())) {
    const qreal sx = into.width() / viewBox_.width();
    const qreal sy = into.height() / viewBox_.height();
    const QRectF scaled = QTransform::fromScale(sx, sy).mapRect(viewBox_);
    painter->translate(into.x() - scaled.x(), into.y() - scaled.y());
    painter->scale(sx, sy);
  }
  const bool ok = replay(painter, commands_);
  painter->restore();
  return ok;
}

QPixmap renderPicture(const QString& path, qreal ratio) {
  QPixmap pixmap(QSize(PictureSize, PictureSize) * ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  Picture::read(path).draw(&painter);
  painter.end();
  pixmap.setDevicePixelRatio(ratio);
  return pixmap;
}

namespace {
// Draws as Qt's SVG icon engine draws an icon made from one SVG file, for
// the Normal mode and the Off state: the drawing read on the first request,
// pixmaps kept in the pixmap cache.
class PictureIconEngine final : public QIconEngine {
 public:
  explicit PictureIconEngine(const QString& path)
      : path_(path), picture_(std::make_shared<std::optional<Picture>>()) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    QSize size = rect.size();
    if (painter->device()) size *= painter->device()->devicePixelRatio();
    painter->drawPixmap(rect, pixmap(size, mode, state));
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    const QPixmap drawn = pixmap(size, mode, state);
    return drawn.isNull() ? QSize() : drawn.size();
  }
  // Also what QIconEngine::scaledPixmap asks, with the size in device pixels.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    // Both states show the one drawing.
    Q_UNUSED(state);
    const QString key = QStringLiteral("dc_picture_%1_%2x%3_%4")
                            .arg(path_)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(int(mode));
    QPixmap drawn;
    if (QPixmapCache::find(key, &drawn)) return drawn;
    const Picture& source = picture();
    if (source.isNull()) return drawn;
    QSize fitted = source.defaultSize();
    if (!fitted.isNull()) fitted.scale(size, Qt::KeepAspectRatio);
    if (fitted.isEmpty()) return drawn;
    QImage image(fitted, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    QPainter painter(&image);
    source.draw(&painter);
    painter.end();
    drawn = QPixmap::fromImage(image);
    // The other modes, as Qt makes them for an icon that has only a Normal
    // picture: by the style, with the application's palette.
    if (mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
      QStyleOption option(0);
      option.palette = QGuiApplication::palette();
      const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
      if (!generated.isNull()) drawn = generated;
    }
    QPixmapCache::insert(key, drawn);
    return drawn;
  }
  // Asked by every QIcon::isNull(): answered without reading the picture.
  bool isNull() override { return !QFile::exists(path_); }
  QString key() const override { return QStringLiteral("PictureIconEngine"); }
  QIconEngine* clone() const override { return new PictureIconEngine(*this); }

 private:
  // Read once, shared by the copies.
  const Picture& picture() {
    if (!*picture_) picture_->emplace(Picture::read(path_));
    return **picture_;
  }

  QString path_;
  std::shared_ptr<std::optional<Picture>> picture_;
};

// Hands every request to the icon made on the first one; copies share it.
class DeferredIconEngine final : public QIconEngine {
 public:
  explicit DeferredIconEngine(std::function<QIcon()> make)
      : state_(std::make_shared<State>(State{std::move(make), {}})) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  // Also what QIconEngine::scaledPixmap asks, with the size in device pixels.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, 1.0, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return icon().availableSizes(mode, state);
  }
  // Asked of every icon as it is set: answered without making the icon.
  bool isNull() override { return state_->icon && state_->icon->isNull(); }
  QString key() const override { return QStringLiteral("DeferredIconEngine"); }
  QString iconName() override { return icon().name(); }
  QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

 private:
  struct State {
    std::function<QIcon()> make;
    std::optional<QIcon> icon;
  };

  const QIcon& icon() {
    if (!state_->icon) state_->icon.emplace(state_->make());
    return *state_->icon;
  }

  std::shared_ptr<State> state_;
};
}  // namespace

QIcon iconOnFirstUse(const QString& path) { return QIcon(new PictureIconEngine(path)); }

QIcon iconOnFirstUse(std::function<QIcon()> make) {
  return QIcon(new DeferredIconEngine(std::move(make)));
}

PictureWidget::PictureWidget(QWidget* parent) : QWidget(parent) {}

PictureWidget::~PictureWidget() = default;

void PictureWidget::setPicture(const QString& path) {
  path_ = path;
  picture_.reset();
  if (isVisible()) load();
}

bool PictureWidget::isLoaded() const { return picture_ && !picture_->isNull(); }

QSize PictureWidget::sizeHint() const {
  return isLoaded() ? picture_->defaultSize() : QSize(128, 64);
}

void PictureWidget::showEvent(QShowEvent* event) {
  load();
  QWidget::showEvent(event);
}

void PictureWidget::paintEvent(QPaintEvent*) {
  load();
  QStyleOption option;
  option.initFrom(this);
  QPainter painter(this);
  style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
  if (picture_) picture_->draw(&painter);
}

void PictureWidget::load() {
  if (picture_ || path_.isEmpty()) return;
  picture_ = std::make_unique<Picture>(Picture::read(path_));
  update();
}

#include "Pictures.h"

#include <QFile>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <memory>
#include <optional>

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

namespace {
// Hands every request to the icon read from the file, made on the first one;
// copies share it.
class DeferredIconEngine final : public QIconEngine {
 public:
  explicit DeferredIconEngine(const QString& path)
      : path_(path), icon_(std::make_shared<std::optional<QIcon>>()) {}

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
  // Asked by every QIcon::isNull(): answered without reading the picture.
  bool isNull() override { return !QFile::exists(path_); }
  QString key() const override { return QStringLiteral("DeferredIconEngine"); }
  QString iconName() override { return icon().name(); }
  QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

 private:
  const QIcon& icon() {
    if (!*icon_) icon_->emplace(path_);
    return **icon_;
  }

  QString path_;
  std::shared_ptr<std::optional<QIcon>> icon_;
};
}  // namespace

QIcon iconOnFirstUse(const QString& path) { return QIcon(new DeferredIconEngine(path)); }

#include "Pictures.h"

#include <QFile>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <functional>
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
// Hands every request to the icon made on the first one; copies share it.
class DeferredIconEngine final : public QIconEngine {
 public:
  // isNull answers QIcon::isNull, asked of every icon as it is set, without
  // making the icon.
  DeferredIconEngine(std::function<QIcon()> make, std::function<bool()> isNull)
      : state_(std::make_shared<State>(State{std::move(make), std::move(isNull), {}})) {}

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
  bool isNull() override { return state_->icon ? state_->icon->isNull() : state_->isNull(); }
  QString key() const override { return QStringLiteral("DeferredIconEngine"); }
  QString iconName() override { return icon().name(); }
  QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

 private:
  struct State {
    std::function<QIcon()> make;
    std::function<bool()> isNull;
    std::optional<QIcon> icon;
  };

  const QIcon& icon() {
    if (!state_->icon) state_->icon.emplace(state_->make());
    return *state_->icon;
  }

  std::shared_ptr<State> state_;
};
}  // namespace

QIcon iconOnFirstUse(const QString& path) {
  return QIcon(new DeferredIconEngine([path] { return QIcon(path); },
                                      [path] { return !QFile::exists(path); }));
}

QIcon iconOnFirstUse(std::function<QIcon()> make) {
  return QIcon(new DeferredIconEngine(std::move(make), [] { return false; }));
}

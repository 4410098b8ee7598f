// SPDX-License-Identifier: MIT
#include "PictureIcons.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <memory>
#include <optional>

#include "Picture.h"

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

// SPDX-License-Identifier: MIT
#include "Style.h"

#include <qdrawutil.h>

#include <QApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

#include "PictureIcons.h"

namespace {
class DeferredIconStyle final : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                     const QWidget* widget) const override {
    if (which != SP_ToolBarHorizontalExtensionButton && which != SP_ToolBarVerticalExtensionButton)
      return QProxyStyle::standardIcon(which, option, widget);
    // The icon depends on the direction only; keep what is needed of the
    // option and the widget, which may be gone by the first use.
    QStyleOption kept;
    if (option)
      kept = *option;
    else
      kept.direction = widget ? widget->layoutDirection() : QGuiApplication::layoutDirection();
    const QPointer<const QWidget> from(widget);
    const QPointer<QStyle> base(baseStyle());
    return iconOnFirstUse([which, kept, from, base] {
      return base ? base->standardIcon(which, &kept, from.data()) : QIcon();
    });
  }

  // Fusion draws a group box's frame from a picture in Qt's resources, read
  // through QPixmap, and Qt's image reader then loads every image plugin to
  // ask which reads PNG: the SVG one, and Qt Svg with it, at the first paint
  // of any window with a group box. Read here with its format named, which
  // asks no plugin, the frame is drawn as Fusion draws it.
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element != PE_FrameGroupBox || !onFusion())
      return QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (groupBoxFrame_.isNull()) {
      QImageReader reader(
          QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"), "png");
      reader.setAutoDetectImageFormat(false);
      groupBoxFrame_ = QPixmap::fromImage(reader.read());
    }
    // Fusion's margin above the frame, smaller when there is no title line.
    constexpr int fusionTopMargin = 3;
    const auto* box = qobject_cast<const QGroupBox*>(widget);
    const int top = box && !box->isCheckable() && box->title().isEmpty()
                        ? fusionTopMargin
                        : qMax(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight),
                               option->fontMetrics.height()) +
                              fusionTopMargin;
    qDrawBorderPixmap(painter, option->rect.adjusted(0, top, 0, 0), QMargins(6, 6, 6, 6),
                      groupBoxFrame_);
  }

 private:
  // Whether the style drawing under ours, through any other wrappers, is Fusion.
  bool onFusion() const {
    const QStyle* style = baseStyle();
    while (const auto* proxy = qobject_cast<const QProxyStyle*>(style)) style = proxy->baseStyle();
    return style && qstrcmp(style->metaObject()->className(), "QFusionStyle") == 0;
  }

  mutable QPixmap groupBoxFrame_;
};
}  // namespace

void useStyleWithDeferredIcons() {
  // The proxy takes the style Qt made as its base (and owns it from then on).
  QApplication::setStyle(new DeferredIconStyle(QApplication::style()));
}

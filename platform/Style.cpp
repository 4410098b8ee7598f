#include "Style.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

#include "Pictures.h"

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
};
}  // namespace

void useStyleWithDeferredIcons() {
  // The proxy takes the style Qt made as its base (and owns it from then on).
  QApplication::setStyle(new DeferredIconStyle(QApplication::style()));
}

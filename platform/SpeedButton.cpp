// SPDX-License-Identifier: MIT
#include "SpeedButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent) {
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // The desktop's tool button is flat only when asked; these are not.
  setAutoRaise(false);
  setFocusPolicy(Qt::NoFocus);
}

QSize TSpeedButton::sizeHint() const {
  const QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
  return {std::max(iconSize().width(), text.width()) + 8,
          iconSize().height() + Spacing + text.height() + 6};
}

// The style's own tool-button label leaves a picture and a caption room for
// far more than the button's 30 pixels, so only the frame comes from the
// style and the two are stacked here, centred together.
void TSpeedButton::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  const QIcon picture = option.icon;
  const QString caption = option.text;
  option.icon = QIcon();
  option.text.clear();
  p.drawComplexControl(QStyle::CC_ToolButton, option);

  const QSize pictureSize = iconSize();
  const int textHeight = fontMetrics().height();
  const bool down = option.state & (QStyle::State_Sunken | QStyle::State_On);
  const int shift = down ? 1 : 0;
  const int top = (height() - pictureSize.height() - Spacing - textHeight) / 2 + shift;
  const QIcon::Mode mode = !isEnabled()                             ? QIcon::Disabled
                           : option.state & QStyle::State_MouseOver ? QIcon::Active
                                                                    : QIcon::Normal;
  picture.paint(&p,
                QRect((width() - pictureSize.width()) / 2 + shift, top, pictureSize.width(),
                      pictureSize.height()),
                Qt::AlignCenter, mode);
  p.drawItemText(QRect(shift, top + pictureSize.height() + Spacing, width(), textHeight),
                 Qt::AlignHCenter | Qt::TextShowMnemonic, palette(), isEnabled(), caption,
                 QPalette::ButtonText);
}

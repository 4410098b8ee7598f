// SPDX-License-Identifier: MIT
// A one-line caption drawn with a 3-D effect: a shadow cast some pixels deep
// in a chosen direction and, in the "flying" style, a highlight that rims the
// letters on that side, so the caption seems to float above its background.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class TLabelEffect : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText)
  Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
  Q_PROPERTY(TEffectStyle effectStyle READ effectStyle WRITE setEffectStyle)
  Q_PROPERTY(TShadowStyle shadowStyle READ shadowStyle WRITE setShadowStyle)
  Q_PROPERTY(TEffectDirection direction READ direction WRITE setDirection)
  Q_PROPERTY(int depth READ depth WRITE setDepth)
  Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor)
  Q_PROPERTY(QColor highlightColor READ highlightColor WRITE setHighlightColor)

 public:
  // esNone: the caption alone; esShadow: the caption over its shadow;
  // esFlying: the shadow, then the highlight one pixel out, then the caption.
  enum TEffectStyle { esNone, esShadow, esFlying };
  Q_ENUM(TEffectStyle)
  // eoSolid: the whole shadow in the shadow colour; eoGraduated: the shadow
  // fades from the shadow colour into the background as it goes deeper.
  enum TShadowStyle { eoSolid, eoGraduated };
  Q_ENUM(TShadowStyle)
  // The way the shadow and the highlight fall from the caption.
  enum TEffectDirection {
    edUp,
    edUpRight,
    edRight,
    edDownRight,
    edDown,
    edDownLeft,
    edLeft,
    edUpLeft
  };
  Q_ENUM(TEffectDirection)

  explicit TLabelEffect(QWidget* parent = nullptr);

  QString text() const { return text_; }
  void setText(const QString& text);
  // Where the caption and its effect, taken together, sit in the label.
  Qt::Alignment alignment() const { return alignment_; }
  void setAlignment(Qt::Alignment alignment);
  TEffectStyle effectStyle() const { return effectStyle_; }
  void setEffectStyle(TEffectStyle style);
  TShadowStyle shadowStyle() const { return shadowStyle_; }
  void setShadowStyle(TShadowStyle style);
  TEffectDirection direction() const { return direction_; }
  void setDirection(TEffectDirection direction);
  // How many pixels the effect reaches out from the caption, highlight included.
  int depth() const { return depth_; }
  void setDepth(int pixels);
  QColor shadowColor() const { return shadowColor_; }
  void setShadowColor(const QColor& color);
  QColor highlightColor() const { return highlightColor_; }
  void setHighlightColor(const QColor& color);

  QSize sizeHint() const override;

 protected:
  // The caption is in the palette's WindowText colour; the graduated shadow
  // fades into the colour of the background role.
  void paintEvent(QPaintEvent* event) override;

 private:
  int reach() const;  // pixels the effect adds beyond the caption
  QPoint step() const;

  QString text_;
  Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
  TEffectStyle effectStyle_ = esNone;
  TShadowStyle shadowStyle_ = eoSolid;
  TEffectDirection direction_ = edDownRight;
  int depth_ = 2;
  QColor shadowColor_{128, 128, 128};
  QColor highlightColor_{255, 255, 255};
};

// SPDX-License-Identifier: MIT
// A tool button with a raised frame, sunk while pressed, showing its picture
// above its caption. It takes no
// keyboard focus: it is reached by mouse, as on the desktop the windows were
// drawn for.
#pragma once

#include <QToolButton>

class TSpeedButton : public QToolButton {
  Q_OBJECT

 public:
  explicit TSpeedButton(QWidget* parent = nullptr);

  QSize sizeHint() const override;

  // Space between the picture and the caption.
  static constexpr int Spacing = 2;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

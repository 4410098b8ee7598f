// SPDX-License-Identifier: MIT
#pragma once
#include <QWidget>
// A blank QWidget; setPattern discards its argument, so no pattern is drawn.
class TDCFormFill : public QWidget {
 public:
  using QWidget::QWidget;
  void setPattern(const QString&) {}
};

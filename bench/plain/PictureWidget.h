// SPDX-License-Identifier: MIT
#pragma once
#include <QWidget>
// Draws nothing of its own; without Q_OBJECT, its meta-object remains QWidget's.
class PictureWidget : public QWidget {
 public:
  using QWidget::QWidget;
};

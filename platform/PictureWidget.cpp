// SPDX-License-Identifier: MIT
#include "PictureWidget.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "Picture.h"

// Loads a picture at the first show or paint, or at once when already visible, and stretches it
// over the control.
PictureWidget::PictureWidget(QWidget* parent) : QWidget(parent) {}

// Defined here, where Picture is a complete type, as the unique_ptr needs to delete it.
PictureWidget::~PictureWidget() = default;

void PictureWidget::setPicture(const QString& path) {
  path_ = path;
  picture_.reset();
  if (isVisible()) load();
}

bool PictureWidget::isLoaded() const { return picture_ && !picture_->isNull(); }

QSize PictureWidget::sizeHint() const {
  return isLoaded() ? picture_->defaultSize() : QSize(128, 64);
}

void PictureWidget::showEvent(QShowEvent* event) {
  load();
  QWidget::showEvent(event);
}

void PictureWidget::paintEvent(QPaintEvent*) {
  load();
  QStyleOption option;
  option.initFrom(this);
  QPainter painter(this);
  style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
  if (picture_) picture_->draw(&painter);
}

void PictureWidget::load() {
  // A failed read leaves a null Picture behind, so the file is not tried again until setPicture.
  if (picture_ || path_.isEmpty()) return;
  picture_ = std::make_unique<Picture>(Picture::read(path_));
  update();
}

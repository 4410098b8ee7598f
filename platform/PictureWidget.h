// SPDX-License-Identifier: MIT
// The control that shows one of the program's pictures (Pictures.h), as
// the main window's message types do.
#pragma once

#include <QSize>
#include <QString>
#include <QWidget>
#include <memory>

class Picture;

// A control showing a picture stretched to its whole area. The file is read
// when the control is first shown or painted, so that pictures not on
// screen cost nothing; until then it draws nothing and asks for 128 x 64.
class PictureWidget : public QWidget {
  Q_OBJECT
 public:
  explicit PictureWidget(QWidget* parent = nullptr);
  ~PictureWidget() override;

  void setPicture(const QString& path);
  // Whether the picture has been read.
  bool isLoaded() const;
  QSize sizeHint() const override;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void load();

  QString path_;
  std::unique_ptr<Picture> picture_;
};

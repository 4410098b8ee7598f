// SPDX-License-Identifier: MIT
// The pictures of the program, compiled in: the four message types' (from
// platform/pictures/), which the dialogs and the main window show and the
// tests look for by these paths, and the buttons' (from ui/pictures/).
//
// Each is an SVG drawing recorded at build time as the paint commands Qt's
// SVG renderer issues for it (PictureCommands.h); replayed with QPainter, it
// comes out pixel for pixel as the renderer draws the SVG file, at any size,
// without the program linking or loading Qt Svg.
#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QIcon;
class QPainter;
class QPixmap;

inline constexpr char PictureWarning[] = ":/platform/pictures/warning.pic";
inline constexpr char PictureError[] = ":/platform/pictures/error.pic";
inline constexpr char PictureInformation[] = ":/platform/pictures/information.pic";
inline constexpr char PictureConfirmation[] = ":/platform/pictures/confirmation.pic";

// The size the message-type pictures are drawn for, in logical pixels.
inline constexpr int PictureSize = 32;

// A recorded drawing, read from its file.
class Picture {
 public:
  // Null when the file is missing or not a picture.
  static Picture read(const QString& path);

  bool isNull() const { return commands_.isEmpty(); }
  // The drawing's own size, as its width and height give it.
  QSize defaultSize() const { return defaultSize_; }
  QRectF viewBox() const { return viewBox_; }

  // Draws the view box into `target` (stretched to it, as the SVG renderer
  // does by default); an empty target means the painter's whole device.
  // False if the commands are damaged (what came before is drawn).
  bool draw(QPainter* painter, const QRectF& target = QRectF()) const;

 private:
  QRectF viewBox_;
  QSize defaultSize_;
  QByteArray commands_;
};

// The message-type picture at PictureSize, drawn for a screen of that
// device-pixel ratio.
QPixmap renderPicture(const QString& path, qreal ratio);

// The icon of a picture, read the first time the icon is drawn or measured
// rather than when it is made: a window's buttons cost nothing at start-up
// for pictures not yet on screen. It draws at every size, mode and ratio as
// Qt's SVG icon engine draws the SVG file: the drawing scaled into the size
// keeping its proportions, and the other modes than Normal made by the
// style from it.
QIcon iconOnFirstUse(const QString& path);
// An icon that hands every request to the one `make` returns, which should
// not be null, made on the first request.
QIcon iconOnFirstUse(std::function<QIcon()> make);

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

// SPDX-License-Identifier: MIT
// Plays an animated GIF picture: still on its first frame until started,
// held on the frame shown when stopped, and going on from there when started
// again. The frames advance on a timer of the user-interface thread, where the
// picture is painted, so nothing is shared with another thread.
#pragma once

#include <QMovie>
#include <QString>
#include <QWidget>

class TRxGIFAnimator : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString fileName READ fileName WRITE setFileName)

 public:
  explicit TRxGIFAnimator(QWidget* parent = nullptr);

  QString fileName() const { return fileName_; }
  // Takes the picture (a file or a resource path), shown on its first frame.
  // It is decoded when first needed (painted, sized or asked about), so a
  // window made long before it is opened pays nothing for it until then.
  void setFileName(const QString& fileName);
  bool isValid() const { return movie().isValid(); }
  int frameCount() const { return movie().frameCount(); }
  // The frame shown, from 0; -1 before a picture is loaded.
  int frameIndex() const { return movie().currentFrameNumber(); }
  bool isAnimating() const { return loaded_ && movie_.state() == QMovie::Running; }

  // Plays the frames at the picture's own delays, as many times as the
  // picture asks (forever for a looping one).
  void start();
  void stop();

  QSize sizeHint() const override;

 signals:
  void frameChanged(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The movie with the picture read, reading it the first time.
  QMovie& movie() const;

  QString fileName_;
  mutable bool loaded_ = true;  // nothing to read until a picture is given
  mutable QMovie movie_;
};

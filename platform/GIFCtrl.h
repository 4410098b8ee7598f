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

  QString fileName() const { return movie_.fileName(); }
  // Loads the picture (a file or a resource path) and shows its first frame.
  void setFileName(const QString& fileName);
  bool isValid() const { return movie_.isValid(); }
  int frameCount() const { return movie_.frameCount(); }
  // The frame shown, from 0; -1 before a picture is loaded.
  int frameIndex() const { return movie_.currentFrameNumber(); }
  bool isAnimating() const { return movie_.state() == QMovie::Running; }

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
  QMovie movie_;
};

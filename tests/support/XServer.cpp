#include "XServer.h"

#include <QFile>
#include <QThread>

PrivateXServer::PrivateXServer() {
  int display = 70;
  while (QFile::exists(QString("/tmp/.X11-unix/X%1").arg(display)) ||
         QFile::exists(QString("/tmp/.X%1-lock").arg(display)))
    ++display;
  xvfb_.start("Xvfb",
              {QString(":%1").arg(display), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
  if (!xvfb_.waitForStarted(5000)) return;
  const QString socket = QString("/tmp/.X11-unix/X%1").arg(display);
  for (int i = 0; i < 100 && !QFile::exists(socket); ++i) QThread::msleep(50);
  qputenv("DISPLAY", QByteArray(":") + QByteArray::number(display));
  qputenv("QT_QPA_PLATFORM", "xcb");
  started_ = QFile::exists(socket);
}

PrivateXServer::~PrivateXServer() {
  xvfb_.terminate();
  xvfb_.waitForFinished(5000);
}

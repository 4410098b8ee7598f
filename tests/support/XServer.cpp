// SPDX-License-Identifier: MIT
#include "XServer.h"

#include <QElapsedTimer>

PrivateXServer::PrivateXServer() {
  // Xvfb picks a free display itself and writes its number: tests started at
  // the same moment must not share a server (and its clipboard).
  xvfb_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
  if (!xvfb_.waitForStarted(5000)) return;
  QByteArray number;
  QElapsedTimer clock;
  clock.start();
  while (!number.endsWith('\n') && clock.elapsed() < 10000 && xvfb_.waitForReadyRead(10000))
    number += xvfb_.readAllStandardOutput();
  bool ok = false;
  const int display = number.trimmed().toInt(&ok);
  if (!ok) return;
  qputenv("DISPLAY", ":" + QByteArray::number(display));
  qputenv("QT_QPA_PLATFORM", "xcb");
  started_ = true;
}

PrivateXServer::~PrivateXServer() {
  xvfb_.terminate();
  xvfb_.waitForFinished(5000);
}

// SPDX-License-Identifier: MIT
#include "Playing.h"

#include <QMovie>
#include <QTest>

// Changes to frame 0 are not counted, so neither the start nor a return to the first frame passes
// for movement.
bool waitWhileAnotherPlays(const QString& fileName, int frames) {
  QMovie movie(fileName);
  int moved = 0;
  QObject::connect(&movie, &QMovie::frameChanged, [&](int index) { moved += index != 0; });
  movie.start();
  return QTest::qWaitFor([&] { return moved >= frames; }, 5000);
}

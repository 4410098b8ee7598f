// SPDX-License-Identifier: MIT
#include "Drawings.h"

// Swaps the ":/" prefix for DC_SOURCE_DIR and a slash, and the ".pic" ending for ".svg".
QString drawingOf(const QString& picture) {
  QString path = picture;
  if (path.startsWith(QLatin1String(":/"))) path.remove(0, 2);
  if (path.endsWith(QLatin1String(".pic"))) path.chop(4);
  return QStringLiteral(DC_SOURCE_DIR "/") + path + QStringLiteral(".svg");
}

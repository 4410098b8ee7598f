// SPDX-License-Identifier: MIT
#include <QFile>
#include <QFileInfo>

#include "Libraries.h"

// Collects the file names of the mappings backed by a path, or nothing when the list cannot be
// opened.
QStringList loadedLibraries() {
  QFile maps("/proc/self/maps");
  if (!maps.open(QIODevice::ReadOnly)) return {};
  QStringList names;
  // address, permissions, offset, device, inode, then the mapped file.
  for (const QByteArray& line : maps.readAll().split('\n')) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    // Anonymous mappings have no sixth field, and entries such as [heap] do not start with a
    // slash.
    if (fields.size() < 6 || !fields[5].startsWith('/')) continue;
    const QString name = QFileInfo(QString::fromLocal8Bit(fields[5])).fileName();
    if (!names.contains(name)) names << name;
  }
  return names;
}

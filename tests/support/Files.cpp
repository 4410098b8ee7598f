// SPDX-License-Identifier: MIT
#include "Files.h"

#include <QFile>

// Neither helper opens in text mode, so CR LF passes through unchanged on Windows too.
QByteArray fileContents(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(absent)");
}

// Opening for writing empties an existing file first.
bool writeBytes(const QString& file, const QByteArray& bytes) {
  QFile f(file);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

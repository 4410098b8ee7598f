// SPDX-License-Identifier: MIT
// Files as the tests set them up and read them back.
#pragma once

#include <QByteArray>
#include <QString>

// The file's bytes; "(absent)" when it cannot be read, so that a missing
// file never compares equal to an empty one.
QByteArray fileContents(const QString& file);

// Writes the bytes, flushed; false on any shortfall.
bool writeBytes(const QString& file, const QByteArray& bytes);

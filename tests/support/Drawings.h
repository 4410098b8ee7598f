// SPDX-License-Identifier: MIT
// The SVG files the program's pictures are recorded from, for the tests that
// compare what the program draws with what Qt's SVG renderer draws of them.
#pragma once

#include <QString>

// ":/platform/pictures/warning.pic" -> <sources>/platform/pictures/warning.svg
QString drawingOf(const QString& picture);

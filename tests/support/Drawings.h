// SPDX-License-Identifier: MIT
// What the tests hold the program's pictures up against: the SVG files they
// are recorded from, drawn by Qt Svg where the tests have it
// (Drawings_svg.cpp, Linux); where they have not (Windows, whose Qt has no
// Svg), the recordings themselves (Drawings_win.cpp), the same bytes on
// both systems, which test_pictures shows on Linux to draw as their files.
// Either way a control is caught showing another picture, or one drawn for
// another size or resolution.
#pragma once

#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>

// ":/platform/pictures/warning.pic" -> <sources>/platform/pictures/warning.svg
QString drawingOf(const QString& picture);

// The picture drawn straight into `size` device pixels, on transparency
// (ARGB32, premultiplied), stretched to the whole image.
QImage referenceDrawing(const QString& picture, QSize size);

// The picture as an icon, drawn at every size as the SVG icon engine draws
// its file.
QIcon referenceIcon(const QString& picture);

// What the references are, for a test's report.
QString referenceKind();

// SPDX-License-Identifier: MIT
// Icons of the program's pictures (Pictures.h), and icons made when first
// used.
#pragma once

#include <QIcon>
#include <QString>
#include <functional>

// The icon of a picture, read the first time the icon is drawn or measured
// rather than when it is made: a window's buttons cost nothing at start-up
// for pictures not yet on screen. It draws at every size, mode and ratio as
// Qt's SVG icon engine draws the SVG file: the drawing scaled into the size
// keeping its proportions, and the other modes than Normal made by the
// style from it.
QIcon iconOnFirstUse(const QString& path);
// An icon that hands every request to the one `make` returns, which should
// not be null, made on the first request.
QIcon iconOnFirstUse(std::function<QIcon()> make);

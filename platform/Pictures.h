// SPDX-License-Identifier: MIT
// The pictures of the program, compiled in: the four message types' (from
// platform/pictures/), which the dialogs and the main window show and the
// tests look for by these paths, and the buttons' (from ui/pictures/). Each
// is a recorded drawing (Picture.h); PictureIcons.h makes icons of them and
// PictureWidget.h shows one in a window.
#pragma once

#include <QString>

class QPixmap;

inline constexpr char PictureWarning[] = ":/platform/pictures/warning.pic";
inline constexpr char PictureError[] = ":/platform/pictures/error.pic";
inline constexpr char PictureInformation[] = ":/platform/pictures/information.pic";
inline constexpr char PictureConfirmation[] = ":/platform/pictures/confirmation.pic";

// The size the message-type pictures are drawn for, in logical pixels.
inline constexpr int PictureSize = 32;

// The message-type picture at PictureSize, drawn for a screen of that
// device-pixel ratio.
QPixmap renderPicture(const QString& path, qreal ratio);

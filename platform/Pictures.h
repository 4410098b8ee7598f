// The pictures of the four message types, compiled in from platform/pictures/:
// the dialogs show them, the main window shows them beside its type and icon
// choices, and the tests look for them by these paths.
#pragma once

#include <QString>

class QPixmap;

inline constexpr char PictureWarning[] = ":/platform/pictures/warning.svg";
inline constexpr char PictureError[] = ":/platform/pictures/error.svg";
inline constexpr char PictureInformation[] = ":/platform/pictures/information.svg";
inline constexpr char PictureConfirmation[] = ":/platform/pictures/confirmation.svg";

// The size the pictures are drawn for, in logical pixels.
inline constexpr int PictureSize = 32;

// The picture at PictureSize, drawn for a screen of that device-pixel ratio.
QPixmap renderPicture(const QString& path, qreal ratio);

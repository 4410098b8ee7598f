// The pictures of the four message types, compiled in from platform/pictures/:
// the dialogs show them, the main window shows them beside its type and icon
// choices, and the tests look for them by these paths.
#pragma once

#include <QString>
#include <functional>

class QIcon;
class QPixmap;

inline constexpr char PictureWarning[] = ":/platform/pictures/warning.svg";
inline constexpr char PictureError[] = ":/platform/pictures/error.svg";
inline constexpr char PictureInformation[] = ":/platform/pictures/information.svg";
inline constexpr char PictureConfirmation[] = ":/platform/pictures/confirmation.svg";

// The size the pictures are drawn for, in logical pixels.
inline constexpr int PictureSize = 32;

// The picture at PictureSize, drawn for a screen of that device-pixel ratio.
QPixmap renderPicture(const QString& path, qreal ratio);

// The icon of a picture file, read the first time the icon is drawn or
// measured rather than when it is made: a window's buttons cost nothing at
// start-up for pictures not yet on screen, and draw exactly as QIcon(path).
QIcon iconOnFirstUse(const QString& path);
// The same for the icon `make` returns, which should not be null.
QIcon iconOnFirstUse(std::function<QIcon()> make);

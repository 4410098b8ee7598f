// The windows name the fonts of the desktop they were drawn for; these map
// them to installed fonts of the same metrics so every caption fits its box.
#pragma once

#include <QFont>

// Registers the substitutions once at start-up ("Courier", "Arial").
void mapWindowsFonts();

// The font a window's table names, at its size in pixels (Designer files
// hold point sizes only). "MS Sans Serif" becomes Liberation Sans one pixel
// in eleven smaller, which fits the bitmap font's narrow captions; other
// families are left to the substitutions. A window sets its own with it
// before building its widgets, so their text is laid out once.
QFont windowsFont(const QString& family, int pixels, bool bold = false);

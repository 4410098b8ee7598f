// The windows name the fonts of the desktop they were drawn for; these map
// them to installed fonts of the same metrics so every caption fits its box.
#pragma once

class QFont;
class QWidget;

// Registers the substitutions once at start-up ("Courier", "Arial").
void mapWindowsFonts();

// Replaces "MS Sans Serif" in the window and its children with Liberation Sans
// one pixel in eleven smaller, which fits the bitmap font's narrow captions.
void adoptWindowsFonts(QWidget* window);

// The font adoptWindowsFonts gives a widget whose font is this one; a window
// can take it before its children exist, sparing them a second font change.
QFont adoptedWindowsFont(const QFont& font);

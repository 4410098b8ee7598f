// SPDX-License-Identifier: MIT
// The windows name the fonts of the desktop they were drawn for; these map
// them to installed fonts of the same metrics so every caption fits its box.
#pragma once

#include <QFont>

// Registers the substitutions once at start-up ("Courier", "Arial", and
// the names Windows gives its desktop's font, "MS Shell Dlg").
void mapWindowsFonts();

// The font a window's table names, at its size in pixels (Designer files
// hold point sizes only). Where the system has "MS Sans Serif" (Windows), it
// is used as it is; elsewhere it becomes Liberation Sans one pixel in eleven
// smaller, which fits the bitmap font's narrow captions. Other families are
// left to the substitutions. A window sets its own with it
// before building its widgets, so their text is laid out once.
QFont windowsFont(const QString& family, int pixels, bool bold = false);

// Whether the font has the metrics the windows were laid out in: those of
// "MS Sans Serif" of 8 points on a 96 dpi screen, whose dialog base units
// are 6 x 13 pixels. A wider or taller one would cut their captions.
bool hasFormMetrics(const QFont& font);

// Whether the system has "MS Sans Serif" itself, with those metrics:
// Windows has its bitmap font (Wine's, where installed, is drawn a size too
// large, so it is not taken); elsewhere it is never looked for, and an alias
// the font configuration would give in its place is never taken for it.
bool systemHasFormFont();

// The font of the windows and of every control that names no other:
// "MS Sans Serif" of 11 pixels (8 points).
QFont formFont();

// While it lives, the given font is the application's; then the one before
// again. Qt's text fields lay out an empty document in the application's
// font as they are made, whatever their window's font, so windows made under
// it in their own font load no other. QGuiApplication's font only: the
// fonts the desktop gives some classes (menus, tooltips) are kept. Qt then
// counts the application's font as the program's choice, so a change of the
// desktop's font while the program runs reaches it only at the next start.
class ApplicationFontScope {
 public:
  explicit ApplicationFontScope(const QFont& font);
  ~ApplicationFontScope();
  ApplicationFontScope(const ApplicationFontScope&) = delete;
  ApplicationFontScope& operator=(const ApplicationFontScope&) = delete;

 private:
  QFont before_;
};

// SPDX-License-Identifier: MIT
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

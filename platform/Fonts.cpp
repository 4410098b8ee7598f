// SPDX-License-Identifier: MIT
#include "Fonts.h"

#include <QGuiApplication>
#include <cmath>

void mapWindowsFonts() {
  QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
  QFont::insertSubstitution("Arial", "Liberation Sans");
  QFont::insertSubstitution("Courier", "Liberation Mono");
}

QFont windowsFont(const QString& family, int pixels, bool bold) {
  QFont font(family);
  if (family == QLatin1String("MS Sans Serif")) {
    font.setFamily("Liberation Sans");
    pixels = static_cast<int>(std::lround(pixels * 10.0 / 11.0));
  }
  font.setPixelSize(pixels);
  if (bold) font.setBold(true);
  return font;
}

QFont formFont() { return windowsFont("MS Sans Serif", 11); }

ApplicationFontScope::ApplicationFontScope(const QFont& font) : before_(QGuiApplication::font()) {
  QGuiApplication::setFont(font);
}

ApplicationFontScope::~ApplicationFontScope() { QGuiApplication::setFont(before_); }

// SPDX-License-Identifier: MIT
#include "Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <cmath>

void mapWindowsFonts() {
  QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
  QFont::insertSubstitution("Arial", "Liberation Sans");
  QFont::insertSubstitution("Courier", "Liberation Mono");
  // The desktop's font on Windows, which MessageDlg, the notices and Qt's
  // own dialogs are drawn in: the families the system maps these names to,
  // then installed ones of the same kind. Qt lists only the fonts the system
  // registers as files; Wine registers neither Tahoma nor its own MS Sans
  // Serif that way, and without these Qt drew in the first family it listed,
  // a mathematical serif one. DejaVu Sans before Liberation Sans: Wine
  // draws no "I" nor "!" in Liberation Sans at this font's 11 pixels.
  for (const char* shell : {"MS Shell Dlg", "MS Shell Dlg 2"})
    QFont::insertSubstitutions(
        shell, {"Tahoma", "Microsoft Sans Serif", "Segoe UI", "DejaVu Sans", "Liberation Sans"});
}

bool hasFormMetrics(const QFont& font) {
  const QFontMetrics metrics(font);
  const int alphabet = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // The system's own rule for a font's dialog base units.
  return metrics.height() <= 13 && (alphabet / 26 + 1) / 2 <= 6;
}

bool systemHasFormFont() {
#ifdef Q_OS_WIN
  static const bool has = [] {
    if (!QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))) return false;
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    return QFontInfo(font).family() == QLatin1String("MS Sans Serif") && hasFormMetrics(font);
  }();
  return has;
#else
  return false;
#endif
}

QFont windowsFont(const QString& family, int pixels, bool bold) {
  QFont font(family);
  if (family == QLatin1String("MS Sans Serif") && !systemHasFormFont()) {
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

#include "Fonts.h"

#include <QFont>
#include <QWidget>
#include <cmath>

void mapWindowsFonts() {
  QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
  QFont::insertSubstitution("Arial", "Liberation Sans");
  QFont::insertSubstitution("Courier", "Liberation Mono");
}

QFont adoptedWindowsFont(const QFont& font) {
  QFont f = font;
  if (f.family() == QLatin1String("MS Sans Serif")) {
    f.setFamily("Liberation Sans");
    if (f.pixelSize() > 0)
      f.setPixelSize(static_cast<int>(std::lround(f.pixelSize() * 10.0 / 11.0)));
  }
  return f;
}

namespace {
void adopt(QWidget* w) {
  if (w->font().family() == QLatin1String("MS Sans Serif"))
    w->setFont(adoptedWindowsFont(w->font()));
}
}  // namespace

void adoptWindowsFonts(QWidget* window) {
  adopt(window);
  for (QWidget* child : window->findChildren<QWidget*>()) adopt(child);
}

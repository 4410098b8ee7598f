#include "Fonts.h"

#include <QFont>
#include <QWidget>
#include <cmath>

void mapWindowsFonts() {
  QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
  QFont::insertSubstitution("Arial", "Liberation Sans");
  QFont::insertSubstitution("Courier", "Liberation Mono");
}

namespace {
void adopt(QWidget* w) {
  QFont f = w->font();
  if (f.family() == QLatin1String("MS Sans Serif")) {
    f.setFamily("Liberation Sans");
    if (f.pixelSize() > 0) f.setPixelSize(static_cast<int>(std::lround(f.pixelSize() * 10.0 / 11.0)));
    w->setFont(f);
  }
}
}  // namespace

void adoptWindowsFonts(QWidget* window) {
  adopt(window);
  for (QWidget* child : window->findChildren<QWidget*>()) adopt(child);
}

// SPDX-License-Identifier: MIT
#include "CreateWindows.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>

#include "Fiche_Generale.h"
#include "Fonts.h"
#include "QtFrench.h"
#include "Style.h"
#include "about.h"
#include "copyDLG.h"

void createWindows() {
  // The windows' font is the application's while they are made, so that it
  // is the only one loaded before the main window shows (loading the
  // desktop's and its fallback would lengthen start-up); the desktop's is
  // the application's again for what Qt shows itself: file dialogs, message
  // boxes, tooltips.
  const ApplicationFontScope madeInFormFont(formFont());
  FormGenerale = new TFormGenerale;
  AboutBox = new TAboutBox(FormGenerale);
  ClipboardDLG = new TClipboardDLG(FormGenerale);
}

namespace {

// The menu entry's drawing at the sizes Qt gives the window manager, from
// the pixels drawn at build time (ui/CMakeLists.txt).
QIcon windowIcon() {
  QIcon icon;
  for (const int size : {16, 32, 64, 128}) {
    const QResource pixels(QStringLiteral(":/ui/window-icon/%1.argb").arg(size));
    if (pixels.size() != qint64(size) * size * 4 ||
        pixels.compressionAlgorithm() != QResource::NoCompression)
      continue;
    icon.addPixmap(
        QPixmap::fromImage(QImage(pixels.data(), size, size, QImage::Format_ARGB32_Premultiplied)));
  }
  return icon;
}

}  // namespace

void prepareApplication() {
  QApplication::setApplicationName(QStringLiteral("DialogCrafter"));
  // A dock or task bar finds the menu entry's name and icon from the desktop
  // file; the windows carry the icon themselves for those that do not look.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.dialogcrafter.DialogCrafter"));
  QApplication::setWindowIcon(windowIcon());
  useFrenchQtTexts();
  mapWindowsFonts();
  useStyleWithDeferredIcons();
}

#include "CreateWindows.h"

#include <QApplication>

#include "Fiche_Generale.h"
#include "Fonts.h"
#include "QtFrench.h"
#include "Style.h"
#include "about.h"
#include "copyDLG.h"

void createWindows() {
  FormGenerale = new TFormGenerale;
  AboutBox = new TAboutBox(FormGenerale);
  ClipboardDLG = new TClipboardDLG(FormGenerale);
}

void prepareApplication() {
  QApplication::setApplicationName(QStringLiteral("DialogCrafter"));
  useFrenchQtTexts();
  mapWindowsFonts();
  useStyleWithDeferredIcons();
}

#include "CreateWindows.h"

#include "Fiche_Generale.h"
#include "about.h"
#include "copyDLG.h"

void createWindows() {
  FormGenerale = new TFormGenerale;
  AboutBox = new TAboutBox(FormGenerale);
  ClipboardDLG = new TClipboardDLG(FormGenerale);
}

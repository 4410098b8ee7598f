// DialogCrafter: compose a MessageDlg or Application.MessageBox call, look
// at it, and take its Object Pascal source.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "CreateWindows.h"
#include "Fiche_Generale.h"
#include "Fonts.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // The title of every dialog that names none; no display name, which the
  // window manager would add to each window's title.
  QApplication::setApplicationName(QStringLiteral("DialogCrafter"));

  // Qt's own texts (edit menus, the file dialog, its dates) in French like the rest.
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  QTranslator qtTranslations;
  if (qtTranslations.load(QStringLiteral("qtbase_fr"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtTranslations);

  mapWindowsFonts();

  createWindows();
  FormGenerale->show();
  const int status = QApplication::exec();
  delete FormGenerale;
  return status;
}

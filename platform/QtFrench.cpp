// SPDX-License-Identifier: MIT
#include "QtFrench.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void useFrenchQtTexts() {
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  // Owned by the application, so it goes when the application does.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QStringLiteral("qtbase_fr"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
}

// SPDX-License-Identifier: MIT
// Makes the README's pictures: each window of DialogCrafter alone, in a state
// a user would bring it to, saved as PNG files.
//
//   screenshots DIR      writes the pictures into DIR
//   screenshots --forms  prints, as Markdown, the output forms of a small example
//
// Run on the offscreen platform, so that no desktop theme or window frame
// comes into the pictures.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>

#include "Choices.h"
#include "CodePage.h"
#include "CreateWindows.h"
#include "Fiche_Generale.h"
#include "Fonts.h"
#include "Generator.h"
#include "Preview.h"
#include "RadioGroup.h"
#include "about.h"
#include "copyDLG.h"

namespace {

template <class T = QWidget>
T* control(QWidget* window, const char* name) {
  T* found = window->findChild<T*>(QLatin1String(name));
  if (!found) {
    std::fprintf(stderr, "screenshots: no control %s\n", name);
    std::exit(1);
  }
  return found;
}

// Each choice through the control a user would click, so the window's own
// rules (which forms and defaults a button set offers) apply.
void composeDLG(const QString& message, int style, int buttons, const char* formButton) {
  control<QTabWidget>(FormGenerale, "PageControl1")->setCurrentIndex(0);
  control<QPlainTextEdit>(FormGenerale, "Memo1")->setPlainText(message);
  control<TRadioGroup>(FormGenerale, "RadioStyleDLG")->setItemIndex(style);
  control<TRadioGroup>(FormGenerale, "RadioBoutonsDLG")->setItemIndex(buttons);
  control<QRadioButton>(FormGenerale, formButton)->setChecked(true);
}

void composeBOX(const QString& title, const QString& message, int style, int buttons,
                const char* defaultButton, const char* formButton) {
  control<QTabWidget>(FormGenerale, "PageControl1")->setCurrentIndex(1);
  control<QLineEdit>(FormGenerale, "TitreBox")->setText(title);
  control<QPlainTextEdit>(FormGenerale, "Memo2")->setPlainText(message);
  control<TRadioGroup>(FormGenerale, "RadioStyleBox")->setItemIndex(style);
  control<TRadioGroup>(FormGenerale, "RadioBoutonsBOX")->setItemIndex(buttons);
  control<QRadioButton>(FormGenerale, defaultButton)->setChecked(true);
  control<QRadioButton>(FormGenerale, formButton)->setChecked(true);
}

// Without focus there is no blinking caret or focus frame, so the same
// state always gives the same picture.
void save(QWidget* window, const QDir& dir, const char* file) {
  QApplication::processEvents();
  if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
  QApplication::processEvents();
  const QString path = dir.filePath(QLatin1String(file));
  if (!window->grab().save(path)) {
    std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(path));
    std::exit(1);
  }
  std::printf("%s\n", qPrintable(path));
}

// The preview dialogs are modal: they are taken and closed from a timer
// while `open` waits for them.
void saveModal(const std::function<void()>& open, const QDir& dir, const char* file) {
  QTimer poll;
  poll.setInterval(20);
  int looks = 0;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) {
      if (++looks > 250) {
        std::fprintf(stderr, "screenshots: no dialog for %s\n", file);
        std::exit(1);
      }
      return;
    }
    poll.stop();
    save(dialog, dir, file);
    dialog->done(0);
  });
  poll.start();
  open();
}

// A fenced block of Object Pascal for the README, the text as the window
// would show it.
void printSource(const GeneratedSource& source) {
  QTextStream out(stdout);
  out << "```pascal\n";
  out << QString::fromUtf8(source.text().data(), static_cast<qsizetype>(source.text().size()));
  out << "```\n";
}

void printParagraph(const QString& text) { QTextStream(stdout) << text << "\n\n"; }

// A choice's caption, quoted as the README's text quotes it.
QString quoted(std::string_view caption) {
  return '"' + QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())) + '"';
}

// The three forms of one MessageDlg call, and the bare MessageBox call; the
// captions and the type named are the model's.
void printForms() {
  const int confirmation = 3, yesNo = 2, yesNoCancel = 3;
  const QString question = QString::fromUtf8("Enregistrer les modifications ?");
  printParagraph(
      QStringLiteral("What the program writes for the message \"%1\" of\n"
                     "type `%2`, in each output form:")
          .arg(question, QString::fromUtf8(MessageTypesDLG[confirmation].constant.data(),
                                           static_cast<qsizetype>(
                                               MessageTypesDLG[confirmation].constant.size()))));
  printParagraph(quoted(OutputForms[soStandart].caption) +
                 QStringLiteral(", the bare call, for any button set:"));
  composeDLG(question, confirmation, yesNoCancel, "StandartDLG");
  printSource(GenererSourceDLG(FormGenerale->LireAppelDLG()));
  printParagraph('\n' + quoted(OutputForms[soIf].caption) +
                 QStringLiteral(", for a set of two buttons:"));
  composeDLG(question, confirmation, yesNo, "If_DLG");
  printSource(GenererSourceDLG(FormGenerale->LireAppelDLG()));
  printParagraph('\n' + quoted(OutputForms[soCase].caption) +
                 QStringLiteral(", for a set of three buttons:"));
  composeDLG(question, confirmation, yesNoCancel, "Case_DLG");
  printSource(GenererSourceDLG(FormGenerale->LireAppelDLG()));
  printParagraph(
      QStringLiteral(
          "\nThe `MessageBox` page writes the same forms around `Application.MessageBox`;\n"
          "here the bare call with a title, the %1 icon and the second button\n"
          "as the default:")
          .arg(quoted(IconsBOX[confirmation].caption)));
  composeBOX(QStringLiteral("Enregistrement"), question, confirmation, yesNoCancel, "Second",
             "Standart");
  printSource(GenererSourceBOX(FormGenerale->LireAppelBOX()));
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: screenshots DIR | screenshots --forms\n");
    return 2;
  }
  prepareApplication();  // as the program starts, so its pictures are the program's
  createWindows();
  const std::unique_ptr<TFormGenerale> owner(FormGenerale);
  FormGenerale->show();

  const QString message =
      QString::fromUtf8("Le document a été modifié.\nVoulez-vous l'enregistrer avant de fermer ?");

  if (QLatin1String(argv[1]) == QLatin1String("--forms")) {
    printForms();
    return 0;
  }

  const QDir dir(QString::fromLocal8Bit(argv[1]));
  if (!dir.exists()) {
    std::fprintf(stderr, "screenshots: no directory %s\n", argv[1]);
    return 1;
  }

  // The road of a typical request: two lines, mtConfirmation,
  // "Oui  Non  Annuler", "Case", then "Construire" and "Visionner".
  composeDLG(message, 3, 3, "Case_DLG");
  save(FormGenerale, dir, "page-messagedlg.png");
  ClipboardDLG->setLines(GenererSourceDLG(FormGenerale->LireAppelDLG()));
  ClipboardDLG->show();
  save(ClipboardDLG, dir, "source-window.png");
  ClipboardDLG->hide();
  saveModal([&] { VisionnerDLG(FormGenerale->LireAppelDLG()); }, dir, "preview-messagedlg.png");

  composeBOX(QStringLiteral("Enregistrement"), message, 3, 2, "Second", "IF_");
  save(FormGenerale, dir, "page-messagebox.png");
  saveModal([&] { VisionnerBOX(FormGenerale->LireAppelBOX()); }, dir, "preview-messagebox.png");

  // Taken as it opens, on the picture's first frame.
  AboutBox->show();
  save(AboutBox, dir, "about.png");
  AboutBox->hide();
  return 0;
}

// SPDX-License-Identifier: MIT
// The window opened on a call's source under a real X server, started here:
// as the program starts on a file, its page read back the way assistive
// tools read it (the accessibility tree: the page shown, the checked radio
// buttons, the fields' text); and the program itself, started on a file or
// on standard input, driven by the real keyboard through the server, gives
// back the very source it read.
#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "CodePage.h"
#include "CreateWindows.h"
#include "Fiche_Generale.h"
#include "Files.h"
#include "Generator.h"
#include "ModalScript.h"
#include "UnicodeText.h"
#include "WindowCheck.h"
#include "XServer.h"

namespace {

// Runs an X client to its end while our event loop goes on; its output.
QByteArray runClient(const QString& program, const QStringList& arguments) {
  QProcess process;
  QSignalSpy finished(&process, &QProcess::finished);
  process.start(program, arguments);
  if (!process.waitForStarted(5000) || !finished.wait(10000)) return "(did not finish)";
  return process.readAllStandardOutput();
}

// The visible windows of the process titled so, waited for until there are
// at least that many. The title is compared whole: xdotool's own search
// matches the icon's name too, which Qt gives every window of the program.
QStringList windowsOf(qint64 pid, const QString& title, int atLeast = 1) {
  QStringList found;
  (void)QTest::qWaitFor(
      [&] {
        found.clear();
        const QStringList all =
            QString::fromUtf8(runClient("xdotool", {"search", "--onlyvisible", "--pid",
                                                    QString::number(pid), "--name", ".*"}))
                .split('\n', Qt::SkipEmptyParts);
        for (const QString& window : all)
          if (QString::fromUtf8(runClient("xdotool", {"getwindowname", window})).trimmed() == title)
            found << window;
        return found.size() >= atLeast;
      },
      30000);  // a loaded machine running other tests beside this one
  return found;
}

// Gives the window the keyboard, then presses the keys there.
void typeInto(const QString& window, const QString& keys) {
  runClient("xdotool", {"windowfocus", "--sync", window});
  runClient("xdotool", {"key", "--delay", "50", keys});
}

// What a screen reader finds in the window: the page shown, each
// radio button and check box checked, each field's name and text.
QStringList spokenChoices(QWidget* window) {
  QStringList spoken;
  std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
    const QAccessible::State state = node->state();
    if (state.invisible) return;
    const QString name = node->text(QAccessible::Name);
    switch (node->role()) {
      case QAccessible::PageTabList:  // named after the page shown
        spoken << "page: " + name.trimmed();
        break;
      case QAccessible::RadioButton:
      case QAccessible::CheckBox:
        if (state.checked) spoken << "checked: " + name;
        break;
      case QAccessible::EditableText:
        if (QAccessibleTextInterface* text = node->textInterface())
          spoken << name + " " + text->text(0, text->characterCount());
        break;
      default: break;
    }
    for (int i = 0; i < node->childCount(); ++i)
      if (QAccessibleInterface* child = node->child(i)) walk(child);
  };
  walk(QAccessible::queryAccessibleInterface(window));
  return spoken;
}

QString utf8Of(const GeneratedSource& source) {
  return QString::fromStdString(std::string(source.text()));
}

const std::string wide =
    "Le document \xC2\xAB Rapport annuel \xC2\xBB a \xC3\xA9t\xC3\xA9 modifi\xC3\xA9 par un autre "
    "utilisateur depuis "
    "que vous l'avez ouvert ; enregistrer vos modifications remplacera les siennes.";

}  // namespace

class OpenTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase() { delete FormGenerale; }
  void cleanup() { checkNoWindowLeft({FormGenerale}); }
  void pageReadBackAsSpoken_data();
  void pageReadBackAsSpoken();
  void programGivesBackTheSourceRead_data();
  void programGivesBackTheSourceRead();
  void programTellsARefusal();
};

void OpenTest::initTestCase() {
  prepareApplication();
  createWindows();
}

void OpenTest::pageReadBackAsSpoken_data() {
  QTest::addColumn<QString>("source");
  QTest::addColumn<QStringList>("spoken");
  const QString dlgMessage = QString::fromUtf8("Votre message (multiligne) :");
  QTest::newRow("MessageDlg, help and case-form")
      << QString::fromUtf8(
             "  case MessageDlg('Quitter sans enregistrer ?' + #13 +\n"
             "                  'Les modifications seront perdues.', mtWarning,\n"
             "                  [mbYes, mbNo, mbCancel, mbHelp], 310) of\n"
             "    mrYes: ;\n    mrNo: ;\n    mrCancel: ;\n  end;\n")
      << QStringList{dlgMessage + " Quitter sans enregistrer ?\nLes modifications seront perdues.",
                     "checked: mtWarning",
                     "checked: Oui  Non  Annuler",
                     "checked: Bouton d'Aide -- valeur de contexte d'aide :",
                     "Valeur de contexte d'aide 310",
                     "checked: Case",
                     "page: Fonction MessageDlg"};
  QTest::newRow("a MessageBox call in Polish, with an emoji")
      << QString::fromUtf8(
             "Application.MessageBox('Czy zapisać zmiany ? 😀', 'Pytanie — Edytor', MB_YESNO);")
      << QStringList{QString::fromUtf8("Titre de la fen\u00EAtre : Pytanie — Edytor"),
                     dlgMessage + QString::fromUtf8(" Czy zapisać zmiany ? 😀"),
                     "checked: Pas d'icone",
                     "checked: Oui  Non",
                     "checked: Standart",
                     "checked: Premier",
                     "page: Fonction MessageBox"};
  QTest::newRow("a long MessageBox call")
      << utf8Of(GenererSourceBOX({"Conflit de modification", {wide, wide}, 3, 3, 2, soCase}))
      << QStringList{QString::fromUtf8("Titre de la fen\u00EAtre : Conflit de modification"),
                     dlgMessage + " " + fromUtf8Text(wide) + "\n" + fromUtf8Text(wide),
                     "checked: Question",
                     "checked: Oui  Non  Annuler",
                     "checked: Case",
                     "checked: Second",
                     "page: Fonction MessageBox"};
}

// The program's own start-up on a file: its window, read by the tree a
// screen reader walks, shows the call's page and every choice of it.
void OpenTest::pageReadBackAsSpoken() {
  QFETCH(QString, source);
  QFETCH(QStringList, spoken);
  delete FormGenerale;
  createWindows();
  QTemporaryDir folder;
  const QString file = folder.filePath("Unite.pas");
  QVERIFY(writeBytes(file, source.toUtf8()));
  openOnFile(file.toStdString());
  FormGenerale->show();
  ModalScript none({});  // a notice would be closed, and fail the row
  QVERIFY(none.run([&] {
    QVERIFY(QTest::qWaitForWindowExposed(FormGenerale));
    QCoreApplication::processEvents();
  }));
  QCOMPARE(spokenChoices(FormGenerale), spoken);
  FormGenerale->hide();
}

void OpenTest::programGivesBackTheSourceRead_data() {
  QTest::addColumn<bool>("input");        // standard input rather than a file
  QTest::addColumn<bool>("windows1252");  // the file as Delphi saves it, else UTF-8
  QTest::addColumn<QString>("source");
  QTest::addColumn<QString>("notice");  // the title of the one told on opening
  const QString box =
      utf8Of(GenererSourceBOX({"Conflit de modification", {wide, "", "  " + wide}, 0, 4, 2, soIf}));
  const QString dlg = utf8Of(GenererSourceDLG(
      {{"Supprimer l'\xC3\xA9l\xC3\xA9ment ?", wide + "\t" + wide}, 3, 2, true, "4321", soIf}));
  // Polish, Greek and an emoji, written as Delphi's codes and read back.
  const QString scripts = utf8Of(GenererSourceBOX(
      {"Pytanie \xF0\x9F\x98\x80",
       {"Czy zapisa\xC4\x87 zmiany ?",
        "\xCE\x91\xCF\x80\xCE\xBF\xCE\xB8\xCE\xAE\xCE\xBA\xCE\xB5\xCF\x85\xCF\x83\xCE\xB7"},
       3,
       3,
       1,
       soStandart}));
  QTest::newRow("dialogcrafter FILE, a long MessageBox call") << false << false << box << "";
  // The tab: what the message field cannot show is told.
  QTest::newRow("dialogcrafter - < FILE, a MessageDlg call")
      << true << false << dlg << "Avertissement";
  QTest::newRow("dialogcrafter FILE, in Windows-1252") << false << true << dlg << "Avertissement";
  QTest::newRow("dialogcrafter FILE, every script") << false << false << scripts << "";
}

// "Construire" and "Copier" from the keyboard, through the server, in the
// program started on the source: another program reads back the source read.
void OpenTest::programGivesBackTheSourceRead() {
  QFETCH(bool, input);
  QFETCH(bool, windows1252);
  QFETCH(QString, source);
  QFETCH(QString, notice);
  QTemporaryDir folder;
  const QString file = folder.filePath("Unite.pas");
  const QByteArray bytes =
      windows1252 ? QByteArray::fromStdString(toCp1252(source).value()) : source.toUtf8();
  QVERIFY(writeBytes(file, bytes));
  QProcess program;
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  if (input) program.setStandardInputFile(file);
  program.start(DESKTOP_PATH, {input ? QString("-") : file});
  QVERIFY(program.waitForStarted(5000));
  const auto stop = qScopeGuard([&] {
    program.terminate();
    program.waitForFinished(5000);
  });
  const qint64 pid = program.processId();
  const QStringList main = windowsOf(pid, "DialogCrafter");
  QCOMPARE(main.size(), 1);
  if (!notice.isEmpty()) {
    // Over the window once it is up; Enter answers it.
    const QStringList told = windowsOf(pid, notice);
    QCOMPARE(told.size(), 1);
    typeInto(told.constFirst(), "Return");
    QVERIFY(QTest::qWaitFor([&] { return windowsOf(pid, notice, 0).isEmpty(); }, 10000));
  }
  typeInto(main.constFirst(), "alt+c");
  const QStringList built = windowsOf(pid, "Construction du message");
  QCOMPARE(built.size(), 1);
  typeInto(built.constFirst(), "alt+c");
  // Copied: its notice, titled as the main window, answered with Enter.
  const QStringList copied = windowsOf(pid, "DialogCrafter", 2);
  QCOMPARE(copied.size(), 2);
  typeInto(copied.at(copied.at(0) == main.constFirst() ? 1 : 0), "Return");
  QVERIFY(QTest::qWaitFor([&] { return windowsOf(pid, "Construction du message", 0).isEmpty(); },
                          10000));
  QCOMPARE(QString::fromUtf8(runClient("xclip", {"-o", "-selection", "clipboard"})), source);
}

// A call the reader refuses: the window opens as it would without it,
// the reason in an error notice over it.
void OpenTest::programTellsARefusal() {
  QTemporaryDir folder;
  const QString file = folder.filePath("Unite.pas");
  QVERIFY(writeBytes(file, "MessageDlg(E.Message, mtError, [mbOK], 0);\n"));
  QProcess program;
  program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  program.start(DESKTOP_PATH, {file});
  QVERIFY(program.waitForStarted(5000));
  const auto stop = qScopeGuard([&] {
    program.terminate();
    program.waitForFinished(5000);
  });
  QCOMPARE(windowsOf(program.processId(), "DialogCrafter").size(), 1);
  QCOMPARE(windowsOf(program.processId(), "Erreur").size(), 1);
}

int main(int argc, char** argv) { return runWithPrivateX<OpenTest>(argc, argv); }

#include "test_open.moc"

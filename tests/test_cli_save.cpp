// SPDX-License-Identifier: MIT
// dialogcrafter-gen -o writes the very bytes that "Sauver" of the
// generated-source window writes for the same call and target (Delphi's
// Windows-1252, Lazarus' UTF-8), and --encoding windows-1252 prints them.
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <csignal>

#include "Calls.h"
#include "Files.h"
#include "Generator.h"
#include "ModalScript.h"
#include "WindowCheck.h"
#include "WriteSeam.h"
#include "copyDLG.h"

namespace {

// One message to generate, whichever kind it is. The flag box chooses the member that counts:
// boxCall when true, dlg when false; the other keeps its initial values and is ignored.
struct Call {
  bool box = false;
  TAppelDLG dlg = initialCallDLG();
  TAppelBOX boxCall = initialCallBOX();
};

}  // namespace

// Lets Call travel through a test data column and QFETCH. The macro specialises a Qt template, so
// it stands at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(Call)

class CliSaveTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test runs this after every data row, so a window left open is reported against the row that
  // left it.
  void cleanup() { checkNoWindowLeft(); }
  void initTestCase() { QCoreApplication::setApplicationName("DialogCrafter"); }
  void sameBytesAsSave_data();
  void sameBytesAsSave();
  void pastTheFileSizeLimit();
};

// Each row describes one message twice, and the two must be kept in step by hand. The first
// argument has to be the kind, "dlg" or "box", because sameBytesAsSave inserts its own options
// right after it.
void CliSaveTest::sameBytesAsSave_data() {
  QTest::addColumn<QStringList>("args");  // the message, from the arguments
  QTest::addColumn<Call>("call");         // the same call, for the window

  Call initial;
  // Only the lines are replaced and the arguments carry no option, so this row also checks that
  // the generator's defaults are the values of initialCallDLG.
  initial.dlg.Lignes = {"Ici votre message", "En multiligne..."};
  QTest::newRow("dlg, initial") << QStringList{"dlg", "Ici votre message", "En multiligne..."}
                                << initial;

  Call dlgCase;
  // After the lines come the type and the buttons as numbers, then the help flag and its context.
  // Read with the other rows, 3 goes with mtConfirmation, and the second number is 3 for
  // Yes/No/Cancel, 5 for Abort/Retry/Ignore and 2 for Yes/No.
  dlgCase.dlg = {{"Enregistrer les modifications ?", "l'été dernier"}, 3, 3, true, "12", soCase};
  QTest::newRow("dlg, case with help") << QStringList{"dlg",
                                                      "--type",
                                                      "mtConfirmation",
                                                      "--buttons",
                                                      "mbYes,mbNo,mbCancel",
                                                      "--form",
                                                      "case",
                                                      "--help-context",
                                                      "12",
                                                      "Enregistrer les modifications ?",
                                                      "l'été dernier"}
                                       << dlgCase;

  Call dlgIfOnThree;
  dlgIfOnThree.dlg = {{"Abandonner ?"}, 1, 5, false, "0", soIf};
  QTest::newRow("dlg, if on three buttons")
      << QStringList{"dlg",    "--type", "mtError",     "--buttons", "mbAbort,mbRetry,mbIgnore",
                     "--form", "if",     "Abandonner ?"}
      << dlgIfOnThree;

  Call boxIf;
  boxIf.box = true;
  // After the text come the icon, the buttons and the default button: 3 pairs with MB_ICONQUESTION
  // and 2 with MB_YESNO. The default of 1 has no --default among the arguments, so it is what the
  // generator must assume.
  boxIf.boxCall = {"Confirmation", {"Supprimer le fichier ?"}, 3, 2, 1, soIf};
  QTest::newRow("box, the README's example")
      << QStringList{"box",    "--buttons", "MB_YESNO", "--icon",       "MB_ICONQUESTION",
                     "--form", "if",        "--title",  "Confirmation", "Supprimer le fichier ?"}
      << boxIf;

  Call boxCase;
  boxCase.box = true;
  // The empty first line is passed as an empty argument and must survive as a line of its own; the
  // tab must stay at the head of the second.
  boxCase.boxCall = {"Déjà là €", {"", "\tindenté"}, 4, 5, 3, soCase};
  QTest::newRow("box, case, no icon, odd text") << QStringList{"box",
                                                               "--title",
                                                               "Déjà là €",
                                                               "--icon",
                                                               "none",
                                                               "--buttons",
                                                               "MB_ABORTRETRYIGNORE",
                                                               "--default",
                                                               "3",
                                                               "--form",
                                                               "case",
                                                               "",
                                                               "\tindenté"}
                                                << boxCase;

  // Beyond the code page: codes in the Delphi form, UTF-8 in Lazarus'.
  Call beyond;
  beyond.dlg = {{"Czy zapisać zmiany?", "'Ελληνικά' 😀", "保存\u202F?"}, 3, 2, false, "0", soIf};
  QTest::newRow("dlg, beyond the code page")
      << QStringList{"dlg",    "--type", "mtConfirmation",      "--buttons",    "mbYes,mbNo",
                     "--form", "if",     "Czy zapisać zmiany?", "'Ελληνικά' 😀", "保存\u202F?"}
      << beyond;
  Call beyondBox;
  beyondBox.box = true;
  // The call holds the last letter of the second line already composed, while the arguments give z
  // followed by U+0307. The outputs match only if the generator composes its arguments.
  beyondBox.boxCall = {"Вопрос", {"שמור?", "Zaż"}, 1, 3, 2, soCase};
  QTest::newRow("box, beyond the code page, a mark composed")
      << QStringList{"box",       "--title",        "Вопрос",    "--icon", "MB_ICONSTOP",
                     "--buttons", "MB_YESNOCANCEL", "--default", "2",      "--form",
                     "case",      "שמור?",          "Zaz\u0307"}
      << beyondBox;

  Call longOne;
  // 1500 letters, a quote and 700 more make one line of 2201 characters, with the quote, which
  // Pascal doubles inside a literal, in the midst of the long run.
  longOne.dlg.Lignes = {std::string(1500, 'a') + "'" + std::string(700, 'b')};
  QTest::newRow("a message past the line and literal limits")
      << QStringList{"dlg", QString(1500, 'a') + "'" + QString(700, 'b')} << longOne;
}

// For each target: the window's source for it, saved; -o with the target's
// options (-o alone for Delphi); for Delphi the bytes --encoding
// windows-1252 prints too.
void CliSaveTest::sameBytesAsSave() {
  QFETCH(QStringList, args);
  QFETCH(Call, call);
  QTemporaryDir directory;
  const QString saved = directory.filePath("Sauver.txt");
  const QString file = directory.filePath("gen.txt");
  // Each target is paired with the option sets that must all give its file. The empty set is the
  // run with no option, which has to equal Delphi's.
  const std::pair<Target, QList<QStringList>> targets[] = {
      {Target::Delphi, {{}, {"--target", "delphi"}, {"--encoding", "windows-1252"}}},
      {Target::Lazarus, {{"--target", "lazarus"}, {"--encoding", "utf-8"}}},
  };
  for (const auto& [target, optionSets] : targets) {
    // The window, filled as "Construire" fills it, saved with "Sauver".
    TClipboardDLG window;
    // The same target goes to the generating function and to setLines, since the text and the
    // encoding of the saved file both depend on it.
    window.setLines(
        call.box ? GenererSourceBOX(call.boxCall, target) : GenererSourceDLG(call.dlg, target),
        target);
    // Answers the file dialog with a fixed path.
    window.setSaveFileAsker([&](QFileDialog&) { return saved; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Both targets save under the same name, so without this a save that wrote nothing could pass
    // on the previous target's bytes.
    QFile::remove(saved);
    ModalScript notice({pressButton("OK")});
    QVERIFY(notice.run([&] {
      QTest::mouseClick(window.findChild<QToolButton*>("SpeedButton2"), Qt::LeftButton);
    }));
    window.close();
    const QByteArray expected = fileContents(saved);
    // Also rules out an empty file, which would otherwise let two failed writes compare as equal.
    QVERIFY(expected.endsWith("\r\n"));

    QProcess gen;
    gen.setWorkingDirectory(directory.path());
    for (const QStringList& options : optionSets) {
      QFile::remove(file);
      // For Lazarus the first run is: dlg --target lazarus -o gen.txt, then the message lines. The
      // relative name lands in the temporary folder because that is the working directory.
      gen.start(GENERATOR_PATH,
                QStringList{args[0]} + options + QStringList{"-o", "gen.txt"} + args.mid(1));
      QVERIFY(gen.waitForFinished(30000));
      // Compared before the exit code, so that a failing run shows its own message in the test
      // log.
      QCOMPARE(QString::fromUtf8(gen.readAllStandardError()), QString());
      QCOMPARE(gen.exitCode(), 0);
      QCOMPARE(gen.readAllStandardOutput(), QByteArray());
      QCOMPARE(fileContents(file), expected);
    }
    if (target == Target::Delphi) {
      gen.start(GENERATOR_PATH, QStringList{args[0], "--encoding", "windows-1252"} + args.mid(1));
      QVERIFY(gen.waitForFinished(30000));
      QCOMPARE(gen.exitCode(), 0);
      QCOMPARE(gen.readAllStandardOutput(), expected);
    }
  }
}

// Past the file-size limit (ulimit -f) the system raises SIGXFSZ, whose
// default ends a program with no word: -o and "Sauver" both say why the
// file was not written instead (status 74 from dialogcrafter-gen), and
// leave the folder as it was: the old file whole, nothing beside it.
void CliSaveTest::pastTheFileSizeLimit() {
#ifdef _WIN32
  QSKIP("Windows has no file-size limit of a process (ulimit -f) nor SIGXFSZ");
#else
  QTemporaryDir directory;
  const QString file = directory.filePath("MessageDLG.txt");
  const QByteArray old = "ancien fichier\r\n";
  QVERIFY(writeBytes(file, old));
  const QString message = writeErrorMessage(file, "fichier trop gros");
  const QString longMessage(3000, u'x');  // a file of more than 2 KiB
  // A constant expression, so the captureless lambda below can use it. At 2048 bytes it lies above
  // the 16 bytes of the old file and below the 3000 letters of the message.
  constexpr rlim_t limit = 2048;
  auto leftAsItWas = [&] {
    QCOMPARE(fileContents(file), old);
    // Hidden and system entries are listed too, so a temporary file with a leading dot would be
    // noticed.
    QCOMPARE(QDir(directory.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"MessageDLG.txt"});
  };

  QProcess gen;
  // Runs in the child between fork and exec, so the test's own limit is untouched. An ignored
  // signal stays ignored across exec; restoring the default makes sure the generator meets SIGXFSZ
  // at its deadliest.
  gen.setChildProcessModifier([] {
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit bytes{limit, limit};
    setrlimit(RLIMIT_FSIZE, &bytes);
  });
  gen.start(GENERATOR_PATH, {"dlg", "-o", file, longMessage});
  QVERIFY(gen.waitForFinished(30000));
  // Death by the signal would be reported as CrashExit, so this shows that the generator ended by
  // itself.
  QCOMPARE(gen.exitStatus(), QProcess::NormalExit);
  QCOMPARE(gen.exitCode(), 74);
  QString said = message;
  // The command line puts its name before the message and so starts it in lower case; the window's
  // notice keeps the capital.
  said[0] = said.at(0).toLower();
  QCOMPARE(QString::fromUtf8(gen.readAllStandardError()), "dialogcrafter-gen : " + said + "\n");
  leftAsItWas();

  // The window, in this process: the limit for the save alone, to a new
  // name, which is not left behind empty.
  const QString saved = directory.filePath("Sauver.txt");
  TClipboardDLG window;
  TAppelDLG call = initialCallDLG();
  call.Lignes = {longMessage.toStdString()};
  window.setLines(GenererSourceDLG(call));
  window.setSaveFileAsker([&](QFileDialog&) { return saved; });
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QString notice;
  // The text is read before OK is pressed, as the notice is gone afterwards. If no label is found,
  // notice stays empty and the comparison below fails.
  ModalScript script({[&](QWidget* modal) {
                        if (auto* label = modal->findChild<QLabel*>("message"))
                          notice = label->text();
                      },
                      pressButton("OK")});
  rlimit before{};
  QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
  // Only the soft limit is lowered. An unprivileged process cannot raise its hard limit again, so
  // lowering that would make the restoring call fail.
  const rlimit bytes{limit, before.rlim_max};
  QCOMPARE(setrlimit(RLIMIT_FSIZE, &bytes), 0);
  const bool ran = script.run(
      [&] { QTest::mouseClick(window.findChild<QToolButton*>("SpeedButton2"), Qt::LeftButton); });
  // Restored before any check, because a failing QVERIFY returns at once and would leave the limit
  // on the rest of the process. That is why the result of the run is kept in a variable first.
  setrlimit(RLIMIT_FSIZE, &before);
  QVERIFY(ran);
  QCOMPARE(notice, writeErrorMessage(saved, "fichier trop gros"));
  leftAsItWas();
#endif
}

QTEST_MAIN(CliSaveTest)
#include "test_cli_save.moc"

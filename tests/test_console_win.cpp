// SPDX-License-Identifier: MIT
// dialogcrafter-gen.exe as Windows starts it: its arguments come as UTF-16,
// so any message can be passed; what it writes is UTF-8 (or the bytes of
// Windows-1252) with CR LF line ends, none doubled, on standard output and
// standard error alike; on a console of its own, what the console shows and
// what is typed there; and it ends with the same statuses as elsewhere.
#include <windows.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "Command.h"
#include "SysExits.h"

#ifndef GENERATOR_PATH
#error "GENERATOR_PATH must be defined by the build"
#endif

namespace {

struct Run {
  int status = -1;
  QByteArray out, err;
};

// Standard input is a pipe that holds `input`, then ends, or, when it is
// to stay open, is never closed, as a console never is.
Run generator(const QStringList& args, const QByteArray& input = {}, bool stayOpen = false) {
  QProcess process;
  process.start(GENERATOR_PATH, args);
  Run run;
  if (!process.waitForStarted(20000)) return run;
  process.write(input);
  if (!stayOpen) process.closeWriteChannel();
  if (!process.waitForFinished(stayOpen ? 20000 : 60000)) {
    process.kill();
    process.waitForFinished();
    return run;
  }
  run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
  run.out = process.readAllStandardOutput();
  run.err = process.readAllStandardError();
  return run;
}

// Every line end CR LF: no LF alone, no CR alone, no CR doubled.
bool onlyCrLf(const QByteArray& bytes) {
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
    if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) return false;
  }
  return true;
}

std::vector<std::string> utf8(const QStringList& args) {
  std::vector<std::string> out;
  for (const QString& a : args) out.push_back(a.toStdString());
  return out;
}

}  // namespace

class ConsoleWindowsTest : public QObject {
  Q_OBJECT
 private slots:
  void sameAsInProcess_data();
  void sameAsInProcess();
  void charactersOutsideTheCodePage_data();
  void charactersOutsideTheCodePage();
  void standardInput_data();
  void standardInput();
  void endOfInput_data();
  void endOfInput();
  void fileOutput();
  void fileRefused_data();
  void fileRefused();
  void consoleShowsEveryCharacter();
};

// The program started by Windows prints, and ends with, what runGenerator
// gives for the same arguments: the command line reached it whole.
void ConsoleWindowsTest::sameAsInProcess_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<int>("status");
  QTest::newRow("accents") << QStringList{"dlg", "Vérifiez son nom.", "Déjà « fait » ?"} << EX_OK;
  QTest::newRow("letters of Windows-1252 beyond Latin-1")
      << QStringList{"box", "--title", "Œuvre – 5 €", "Ÿ‰ƒ"} << EX_OK;
  QTest::newRow("blanks and quotes in an argument")
      << QStringList{"dlg", "  deux  blancs \"et\" 'apostrophes' ", "a\\\"b\\"} << EX_OK;
  QTest::newRow("empty argument") << QStringList{"dlg", ""} << EX_OK;
  QTest::newRow("the README's example")
      << QStringList{"box",    "--buttons", "MB_YESNO", "--icon",       "MB_ICONQUESTION",
                     "--form", "if",        "--title",  "Confirmation", "Supprimer le fichier ?"}
      << EX_OK;
  QTest::newRow("Windows-1252 bytes")
      << QStringList{"dlg", "--encoding", "windows-1252", "été", "l'œuvre"} << EX_OK;
  QTest::newRow("help") << QStringList{"--help"} << EX_OK;
  QTest::newRow("version") << QStringList{"--version"} << EX_OK;
  QTest::newRow("unknown option") << QStringList{"dlg", "--bogus"} << EX_USAGE;
  QTest::newRow("unknown value, accented") << QStringList{"dlg", "--type", "mtÉté"} << EX_USAGE;
  QTest::newRow("value out of range") << QStringList{"box", "--default", "4", "x"} << EX_USAGE;
  QTest::newRow("help context not in digits")
      << QStringList{"dlg", "--help-context", "douze", "x"} << EX_USAGE;
  QTest::newRow("option without its value") << QStringList{"dlg", "-o"} << EX_USAGE;
}

void ConsoleWindowsTest::sameAsInProcess() {
  QFETCH(QStringList, args);
  QFETCH(int, status);
  const Run run = generator(args);
  const GeneratorRun expected = runGenerator(utf8(args));
  QCOMPARE(run.status, status);
  QCOMPARE(expected.status, status);
  QCOMPARE(run.out, QByteArray::fromStdString(expected.out));
  QCOMPARE(run.err, QByteArray::fromStdString(expected.err));
  QVERIFY(!run.out.isEmpty() || !run.err.isEmpty());
  QVERIFY2(onlyCrLf(run.out), run.out.constData());
  QVERIFY2(onlyCrLf(run.err), run.err.constData());
}

// Characters no ANSI code page holds reach the program whole, a pair of
// surrogates as the one character it is: as themselves in UTF-8 for
// Lazarus, as their codes in Windows-1252 for Delphi.
void ConsoleWindowsTest::charactersOutsideTheCodePage_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<int>("status");
  QTest::addColumn<QByteArray>("out");
  QTest::addColumn<QByteArray>("err");
  QTest::newRow("snowman") << QStringList{"dlg", "il neige ☃"} << EX_OK
                           << QByteArray("MessageDlg('il neige ☃', mtWarning, [mbOk], 0);\r\n")
                           << QByteArray();
  QTest::newRow("outside the basic plane, for Delphi")
      << QStringList{"dlg", "--target", "delphi", "sourire 😀"} << EX_OK
      << QByteArray("MessageDlg('sourire '#$D83D#$DE00, mtWarning, [mbOk], 0);\r\n")
      << QByteArray();
  QTest::newRow("Polish and Greek, the title too")
      << QStringList{"box", "--title", "Ελληνικά", "Czy zapisać?"} << EX_OK
      << QByteArray(
             "Application.MessageBox('Czy zapisać?', 'Ελληνικά', MB_OK or MB_ICONEXCLAMATION or "
             "MB_DEFBUTTON1);\r\n")
      << QByteArray();
  QTest::newRow("Cyrillic to a file for Lazarus, read back for Delphi")
      << QStringList{"dlg", "--target", "lazarus", "-o", "{file}", "Сохранить?"} << EX_OK
      << QByteArray() << QByteArray();
  // A lone surrogate is no character at all: refused, never made a '?'.
  QTest::newRow("lone surrogate")
      << QStringList{"dlg", QString("ab") + QChar(0xD800) + "c"} << EX_DATAERR << QByteArray()
      << QByteArray(
             "dialogcrafter-gen : la ligne 1 du message n'est pas du texte UTF-8 : octet "
             "0xED en position 3\r\n");
}

void ConsoleWindowsTest::charactersOutsideTheCodePage() {
  QFETCH(QStringList, args);
  QFETCH(int, status);
  QFETCH(QByteArray, out);
  QFETCH(QByteArray, err);
  QTemporaryDir dir;
  const QString file = QDir::toNativeSeparators(dir.filePath("Unité ąę.inc"));
  args.replaceInStrings("{file}", file);
  const Run run = generator(args);
  QCOMPARE(QString::fromUtf8(run.err), QString::fromUtf8(err));
  QCOMPARE(run.status, status);
  QCOMPARE(run.out, out);
  if (!args.contains("-o")) return;
  QFile written(file);
  QVERIFY(written.open(QIODevice::ReadOnly));
  const QByteArray lazarus = written.readAll();
  written.close();
  QCOMPARE(lazarus, QByteArray("MessageDlg('Сохранить?', mtWarning, [mbOk], 0);\r\n"));
  const Run delphi = generator({"read", "--target", "delphi"}, lazarus);
  QCOMPARE(delphi.status, EX_OK);
  QCOMPARE(delphi.out,
           QByteArray("MessageDlg(#$0421#$043E#$0445#$0440#$0430#$043D#$0438#$0442#$044C'?', "
                      "mtWarning, [mbOk], 0);\r\n"));
}

// Standard input is read as bytes, not through a text-mode stream: CR LF and
// LF both end a line, and UTF-8 arrives as it was sent.
void ConsoleWindowsTest::standardInput_data() {
  QTest::addColumn<QByteArray>("input");
  QTest::addColumn<QByteArray>("source");
  QTest::newRow("CR LF") << QByteArray("un\r\ndeux\r\n")
                         << QByteArray("MessageDlg('un'+#13+'deux', mtWarning, [mbOk], 0);\r\n");
  QTest::newRow("LF") << QByteArray("un\ndeux\n")
                      << QByteArray("MessageDlg('un'+#13+'deux', mtWarning, [mbOk], 0);\r\n");
  QTest::newRow("UTF-8") << QByteArray("Vérifiez\r\n")
                         << QByteArray("MessageDlg('Vérifiez', mtWarning, [mbOk], 0);\r\n");
}

void ConsoleWindowsTest::standardInput() {
  QFETCH(QByteArray, input);
  QFETCH(QByteArray, source);
  const Run run = generator({"dlg"}, input);
  QCOMPARE(run.err, QByteArray());
  QCOMPARE(run.status, EX_OK);
  QCOMPARE(run.out, source);
}

// Ctrl-Z at the start of a line ends the input, as the C library reads
// text on Windows: Ctrl+Z Enter typed at a console (which never closes),
// the end marker of a file saved by an old editor. Anywhere else it is a
// character of the line.
void ConsoleWindowsTest::endOfInput_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QByteArray>("input");
  QTest::addColumn<QByteArray>("read");  // what the program reads of it
  QTest::addColumn<bool>("stayOpen");
  const QStringList dlg{"dlg"};
  QTest::newRow("Ctrl+Z Enter after a line")
      << dlg << QByteArray("un\r\ndeux\r\n\x1A\r\n") << QByteArray("un\r\ndeux\r\n") << true;
  QTest::newRow("Ctrl+Z Enter first") << dlg << QByteArray("\x1A\r\n") << QByteArray() << true;
  QTest::newRow("lines after Ctrl+Z")
      << dlg << QByteArray("un\r\n\x1A\r\ndeux\r\n") << QByteArray("un\r\n") << true;
  QTest::newRow("a file's end marker")
      << dlg << QByteArray("un\r\ndeux\r\n\x1A") << QByteArray("un\r\ndeux\r\n") << false;
  QTest::newRow("after LF") << dlg << QByteArray("un\n\x1A") << QByteArray("un\n") << false;
  QTest::newRow("inside a line") << dlg << QByteArray("a\x1A\r\nb\x1A\r\n")
                                 << QByteArray("a\x1A\r\nb\x1A\r\n") << false;
  QTest::newRow("read, a file's end marker")
      << QStringList{"read"} << QByteArray("MessageDlg('x', mtWarning, [mbOk], 0);\r\n\x1A")
      << QByteArray("MessageDlg('x', mtWarning, [mbOk], 0);\r\n") << false;
  // Notepad's "Unicode": UTF-16, its own Ctrl-Z a 16-bit one.
  QTest::newRow("UTF-16, Ctrl+Z Enter")
      << dlg << QByteArray("\xFF\xFEu\0n\0\r\0\n\0\x1A\0\r\0\n\0", 16) << QByteArray("un\r\n")
      << true;
  QTest::newRow("UTF-16, LF then U+1A00 is no Ctrl-Z")
      << dlg << QByteArray("\xFE\xFF\0u\0\n\x1A\0", 8) << QByteArray("u\n\xE1\xA8\x80") << false;
}

void ConsoleWindowsTest::endOfInput() {
  QFETCH(QStringList, args);
  QFETCH(QByteArray, input);
  QFETCH(QByteArray, read);
  QFETCH(bool, stayOpen);
  const Run run = generator(args, input, stayOpen);
  const GeneratorRun expected = runGenerator(utf8(args), read.toStdString());
  QCOMPARE(run.status, expected.status);
  QCOMPARE(run.err, QByteArray::fromStdString(expected.err));
  QCOMPARE(run.out, QByteArray::fromStdString(expected.out));
}

// -o writes the file, and a device name is refused with the status of a
// file that cannot be made.
void ConsoleWindowsTest::fileOutput() {
  QTemporaryDir dir;
  const QString file = dir.filePath("sortie été.txt");
  Run run = generator({"dlg", "-o", file, "Vérifiez"});
  QCOMPARE(run.status, EX_OK);
  QFile written(file);
  QVERIFY(written.open(QIODevice::ReadOnly));
  QCOMPARE(written.readAll(), QByteArray("MessageDlg('V\xE9rifiez', mtWarning, [mbOk], 0);\r\n"));
  written.close();
  const QString device = dir.filePath("nul.txt");
  run = generator({"dlg", "-o", device, "x"});
  QCOMPARE(run.status, EX_CANTCREAT);
  QCOMPARE(run.err, "dialogcrafter-gen : ne peut créer le fichier " +
                        QDir::toNativeSeparators(device).toUtf8() +
                        " : « nul.txt » est le nom d'un périphérique de Windows\r\n");
}

// A file that cannot be made ends the program as on Linux: 73, the
// system's reason in French on standard error, nothing on standard output,
// and the folder as it was.
void ConsoleWindowsTest::fileRefused_data() {
  QTest::addColumn<QString>("name");  // in the scratch folder
  QTest::addColumn<QString>("reason");
  QTest::newRow("missing folder") << "absent/sortie.txt"
                                  << "aucun fichier ou dossier de ce type";
  QTest::newRow("a folder") << "dossier"
                            << "est un dossier";
  QTest::newRow("read-only file") << "lecture seule.txt"
                                  << "le fichier est en lecture seule";
  QTest::newRow("device name, any case") << "Com1.txt"
                                         << "« Com1.txt » est le nom d'un périphérique de Windows";
}

void ConsoleWindowsTest::fileRefused() {
  QFETCH(QString, name);
  QFETCH(QString, reason);
  QTemporaryDir dir;
  QVERIFY(QDir(dir.path()).mkdir("dossier"));
  QFile readOnly(dir.filePath("lecture seule.txt"));
  QVERIFY(readOnly.open(QIODevice::WriteOnly));
  readOnly.write("ancien\r\n");
  readOnly.close();
  QVERIFY(readOnly.setPermissions(QFile::ReadOwner | QFile::ReadUser));
  const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

  const QString file = QDir::toNativeSeparators(dir.filePath(name));
  const Run run = generator({"dlg", "-o", file, "x"});
  QCOMPARE(run.status, EX_CANTCREAT);
  QCOMPARE(run.out, QByteArray());
  QCOMPARE(QString::fromUtf8(run.err),
           QString("dialogcrafter-gen : ne peut créer le fichier %1 : %2\r\n").arg(file, reason));
  QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
  QVERIFY(readOnly.open(QIODevice::ReadOnly));
  QCOMPARE(readOnly.readAll(), QByteArray("ancien\r\n"));
  readOnly.close();
  readOnly.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

namespace {

// The program started on the test's own console: its standard output and
// error the console, its standard input the console too or nothing at all.
int runOnConsole(const QStringList& args, bool consoleInput) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE out =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  &inherited, OPEN_EXISTING, 0, nullptr);
  const HANDLE in =
      CreateFileW(consoleInput ? L"CONIN$" : L"NUL", GENERIC_READ | GENERIC_WRITE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr);
  std::wstring line = L"\"" + QDir::toNativeSeparators(GENERATOR_PATH).toStdWString() + L"\"";
  for (const QString& arg : args) line += L" \"" + arg.toStdWString() + L"\"";
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = in;
  start.hStdOutput = out;
  start.hStdError = out;
  PROCESS_INFORMATION process{};
  int status = -1;
  if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                     &process)) {
    DWORD code = 0;
    if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0 &&
        GetExitCodeProcess(process.hProcess, &code))
      status = int(code);
    else
      TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(in);
  CloseHandle(out);
  return status;
}

// What the console shows on row `row`, its trailing blanks dropped.
QString consoleRow(SHORT row) {
  const HANDLE out =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(out, &info);
  std::wstring cells(std::size_t(std::max<SHORT>(info.dwSize.X, 1)), L' ');
  DWORD read = 0;
  ReadConsoleOutputCharacterW(out, cells.data(), DWORD(cells.size()), COORD{0, row}, &read);
  CloseHandle(out);
  return QString::fromWCharArray(cells.data(), int(read)).trimmed();
}

SHORT cursorRow() {
  const HANDLE out =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(out, &info);
  CloseHandle(out);
  return info.dwCursorPosition.Y;
}

// Keys typed at the console, as its input reads them.
void type(const QString& text) {
  const HANDLE in =
      CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  std::vector<INPUT_RECORD> keys;
  for (const QChar c : text) {
    for (const BOOL down : {TRUE, FALSE}) {
      INPUT_RECORD key{};
      key.EventType = KEY_EVENT;
      key.Event.KeyEvent.bKeyDown = down;
      key.Event.KeyEvent.wRepeatCount = 1;
      key.Event.KeyEvent.wVirtualKeyCode = c == u'\r' ? VK_RETURN : 0;
      key.Event.KeyEvent.uChar.UnicodeChar = c.unicode();
      keys.push_back(key);
    }
  }
  DWORD written = 0;
  WriteConsoleInputW(in, keys.data(), DWORD(keys.size()), &written);
  CloseHandle(in);
}

}  // namespace

// On a console the text shows as it is, whatever the console's code page
// (here Windows-1252, which lacks it): the program writes UTF-16 there, on
// standard output and standard error, and reads what is typed as UTF-16.
// The test takes a console of its own, starts the program on it and reads
// back what the console shows.
void ConsoleWindowsTest::consoleShowsEveryCharacter() {
  FreeConsole();
  if (!AllocConsole()) QSKIP("no console can be made here");
  SetConsoleOutputCP(1252);
  SetConsoleCP(1252);
  const QString text = "Zażółć Ελληνικά Кириллица";

  SHORT row = cursorRow();
  QCOMPARE(runOnConsole({"dlg", text}, false), EX_OK);
  QCOMPARE(consoleRow(row), "MessageDlg('" + text + "', mtWarning, [mbOk], 0);");

  row = cursorRow();
  QCOMPARE(runOnConsole({"dlg", "--type", "Żółw"}, false), EX_USAGE);
  QVERIFY2(consoleRow(row).startsWith("dialogcrafter-gen : valeur inconnue « Żółw » pour --type"),
           qPrintable(consoleRow(row)));

  // Typed, then Ctrl+Z Enter to end it.
  type(text + "\r" + QChar(0x1A) + "\r");
  row = cursorRow();
  QCOMPARE(runOnConsole({"dlg"}, true), EX_OK);
  QString shown;
  for (SHORT r = row; r <= cursorRow(); ++r)
    if (consoleRow(r).startsWith("MessageDlg(")) shown = consoleRow(r);
  QCOMPARE(shown, "MessageDlg('" + text + "', mtWarning, [mbOk], 0);");

  // Its code pages given back as they were.
  QCOMPARE(GetConsoleOutputCP(), 1252u);
  QCOMPARE(GetConsoleCP(), 1252u);
  FreeConsole();
}

QTEST_GUILESS_MAIN(ConsoleWindowsTest)
#include "test_console_win.moc"

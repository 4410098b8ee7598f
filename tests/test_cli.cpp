// SPDX-License-Identifier: MIT
// dialogcrafter-gen as its users run it: every value of every option
// against the generator's own output for the same description, the message
// from arguments and from standard input, both encodings (these tables run
// in-process, through runGenerator); and as a process with arguments and
// standard streams, -o, a table of errors with their exit status and message
// and nothing written, failures of every write at every byte, and the
// program running with no display at all. On Windows, where the program's
// lines end with CR LF, what needs POSIX (a file-size limit, a terminal, a
// shell's closed streams and bytes, its locales and libraries) is reported
// skipped; test_console_win starts it as Windows does.
#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#endif

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>

#include "Arguments.h"
#include "Calls.h"
#include "CodePage.h"
#include "Command.h"
#include "Console.h"
#include "Files.h"
#include "Generator.h"
#include "SysExits.h"
#include "WriteSeam.h"
#ifndef _WIN32
#include "FileNames.h"
#endif

namespace {

// The description a command line stands for.
struct Description {
  // Chooses which of the two calls counts. The other one keeps its initial values and generated()
  // ignores it.
  bool box = false;
  TAppelDLG dlg = initialCallDLG();
  TAppelBOX boxCall = initialCallBOX();

  // The target is a parameter, not a member, so that one description can give the expected text of
  // both encodings.
  GeneratedSource generated(Target target) const {
    return box ? GenererSourceBOX(boxCall, target) : GenererSourceDLG(dlg, target);
  }
};

// The text, whose lines end with '\n', as the program writes it to its
// standard streams: CR LF on Windows.
QByteArray systemLines(const QByteArray& text) {
  // Applied to expected text only, so that the tables can be written with '\n' and still match on
  // each system.
  return QByteArray::fromStdString(withSystemLineEnds(text.toStdString()));
}

// What the program must print for the description: the Lazarus form in
// UTF-8, the Delphi form in Windows-1252 with CR LF.
QByteArray printed(const Description& description, Encoding encoding) {
  QByteArray bytes;
  const auto text = [](std::string_view line) {
    // A string_view need not end with a NUL, so its size is passed along with its pointer.
    return QByteArray(line.data(), static_cast<qsizetype>(line.size()));
  };
  switch (encoding) {
    case Encoding::Utf8:
      // The line end is added before systemLines sees the line, which gives LF on POSIX systems
      // and CR LF on Windows.
      for (const std::string_view line : description.generated(Target::Lazarus))
        bytes += systemLines(text(line) + "\n");
      break;
    case Encoding::Windows1252:
      for (const std::string_view line : description.generated(Target::Delphi)) {
        // toCp1252 may give no value. The marker then takes the line's place, so the comparison
        // fails with readable text instead of reading an empty optional.
        const auto encoded = toCp1252(QString::fromUtf8(text(line)));
        // CR LF on every system, which is why this branch does not go through systemLines.
        bytes += (encoded ? QByteArray::fromStdString(*encoded) : "<beyond Windows-1252>") + "\r\n";
      }
      break;
  }
  return bytes;
}

// The names in the Encodings table are string views, so they too are copied by size.
QString nameOf(const EncodingName& encoding) {
  return QString::fromLatin1(encoding.name.data(), static_cast<qsizetype>(encoding.name.size()));
}

struct Result {
  // Stays -1 when a process does not start or has to be killed after its time is up, and becomes
  // -2 when it crashes. Tests that compare with 0 or an EX_ value fail in these cases.
  int status = -1;
  QByteArray out, err;
};

struct RunOptions {
  // Not used when inputFile is set, since the process then reads the file directly.
  QByteArray input = {};                   // to standard input, then closed
  std::optional<QString> inputFile = {};   // standard input from this file instead
  std::optional<QString> outputFile = {};  // standard output to this file instead
  QString directory = {};                  // working directory
#ifndef _WIN32
  // Declared on POSIX systems only, so a call that names it must stand inside the same condition.
  std::optional<rlim_t> fileSizeLimit = {};  // writes past this many bytes fail
#endif
  // Replaces the whole environment of the child. To change one variable, start from
  // systemEnvironment() and edit the copy.
  std::optional<QProcessEnvironment> environment = {};
};

// Starts the program, feeds it, waits for its end and collects both streams. It checks nothing
// itself: a failure to start or to end shows as a negative status for the caller to compare.
Result run(const QString& program, const QStringList& args, const RunOptions& options = {}) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(args);
  if (!options.directory.isEmpty()) process.setWorkingDirectory(options.directory);
  if (options.inputFile) process.setStandardInputFile(*options.inputFile);
  if (options.outputFile) process.setStandardOutputFile(*options.outputFile);
  if (options.environment) process.setProcessEnvironment(*options.environment);
#ifndef _WIN32
  if (options.fileSizeLimit) {
    const rlim_t limit = *options.fileSizeLimit;
    // In the child: a write past the limit fails with EFBIG instead of
    // killing the program, as a full disk would make it fail.
    process.setChildProcessModifier([limit] {
      // Runs between fork and exec. An ignored signal and a resource limit both survive exec, so
      // they hold for the program while the test's own process keeps its usual settings.
      std::signal(SIGXFSZ, SIG_IGN);
      // Sets the soft and the hard limit to the same number. It applies to files the program
      // writes, not to the pipes that carry its messages back here.
      const rlimit bytes{limit, limit};
      setrlimit(RLIMIT_FSIZE, &bytes);
    });
  }
#endif
  process.start();
  Result result;
  // The result still has status -1 and two empty streams.
  if (!process.waitForStarted(10000)) return result;
  if (!options.inputFile) {
    process.write(options.input);
    // Closing gives the program its end of input. Without it, a command that reads its message
    // from standard input would wait until the 30 seconds below run out.
    process.closeWriteChannel();
  }
  // A program that hangs is killed and then waited for, so that the QProcess is not destroyed
  // while its child still runs. What it had printed is dropped and the status stays -1.
  if (!process.waitForFinished(30000)) {
    process.kill();
    process.waitForFinished();
    return result;
  }
  result.out = process.readAllStandardOutput();
  result.err = process.readAllStandardError();
  // The exit code means something only after a normal exit, so a crash gets a value of its own.
  result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
  return result;
}

Result gen(const QStringList& args, const RunOptions& options = {}) {
  return run(QStringLiteral(GENERATOR_PATH), args, options);
}

// The same command line run in-process, its standard streams in memory
// (runGenerator): for the tables of what a command line prints, whose rows
// need no process of their own. What only a process shows (its exit through
// the system, its limits, its streams, its display, what it links) is run
// as one.
Result inProcess(const QStringList& args, const QByteArray& input = {}) {
  // QStrings become UTF-8 here, so a row run this way does not depend on the locale's encoding.
  // Tests of arguments in another encoding start a process through a shell.
  std::vector<std::string> arguments;
  for (const QString& arg : args) arguments.push_back(arg.toStdString());
  // The view covers the bytes of input, which outlives the call. Its explicit size keeps any NUL
  // byte in the data.
  const GeneratorRun run =
      runGenerator(arguments, std::string_view(input.constData(), std::size_t(input.size())));
  return {run.status, QByteArray::fromStdString(run.out), QByteArray::fromStdString(run.err)};
}

// A scratch folder for the program to work in. Windows keeps a folder that
// was a process's working folder for a moment after the process has ended,
// so its removal is tried again for up to a second.
class WorkFolder : public QTemporaryDir {
 public:
  // The base class would try the removal once in its own destructor; this is turned off so that
  // the retries below are in charge.
  WorkFolder() { setAutoRemove(false); }
  ~WorkFolder() {
    QElapsedTimer waited;
    waited.start();
    // isValid() comes first: a folder that could not be made has an empty path, which QDir takes
    // as the current folder. On success the loop ends at once, and otherwise it tries again every
    // 20 ms until a second has passed.
    while (isValid() && !QDir(path()).removeRecursively() && waited.elapsed() < 1000)
      QThread::msleep(20);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
};

// Hidden entries are listed too, so a scratch file whose name starts with a dot does not go
// unnoticed. The order by name makes two lists comparable.
QStringList entries(const QString& directory) {
  return QDir(directory).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                   QDir::Name);
}

// A usage error takes two lines: the reason, then the pointer to --help. invalidUtf8Arguments
// recognises these messages by the end of the second line, and randomDamage counts the two.
QByteArray usage(const QString& reason) {
  return systemLines(("dialogcrafter-gen : " + reason +
                      "\nSaisissez « dialogcrafter-gen --help » pour plus d'informations.\n")
                         .toUtf8());
}

// One line, without the pointer to --help. The tests of closed streams use it as well, since those
// messages have the same shape although their status is EX_IOERR.
QByteArray dataError(const QString& reason) {
  return systemLines(("dialogcrafter-gen : " + reason + "\n").toUtf8());
}

// Everything but the lines is left at the window's initial call, so a row sets just the field its
// option changes.
Description dlg(std::vector<std::string> lines = {"x"}) {
  Description d;
  d.dlg.Lignes = std::move(lines);
  return d;
}

Description box(std::vector<std::string> lines = {"x"}) {
  Description d;
  d.box = true;
  d.boxCall.Lignes = std::move(lines);
  return d;
}

// One row in each encoding: as given, and asking for each other encoding
// right after the command.
void row(const QString& name, const QStringList& args, const Description& expected,
         const QByteArray& input = {}) {
  // Names no encoding, so this first row also pins UTF-8 as the default on standard output.
  QTest::newRow(qPrintable(name)) << args << input << QVariant::fromValue(expected)
                                  << int(Encoding::Utf8);
  // UTF-8 is skipped because the row above has it. An encoding added to the table gets its rows
  // here without further work.
  for (const EncodingName& encoding : Encodings) {
    if (encoding.encoding == Encoding::Utf8) continue;
    QStringList asked = args;
    // Index 1 is right after the command and before any "--", behind which the words would become
    // message lines. {"dlg", "x"} turns into {"dlg", "--encoding", "windows-1252", "x"}.
    asked.insert(1, "--encoding");
    asked.insert(2, nameOf(encoding));
    QTest::newRow(qPrintable(name + " [" + nameOf(encoding) + "]"))
        << asked << input << QVariant::fromValue(expected) << int(encoding.encoding);
  }
}

}  // namespace

Q_DECLARE_METATYPE(Description)

class CliTest : public QObject {
  Q_OBJECT
 private slots:
  void options_data();
  void options();
  void encodingSpellings_data();
  void encodingSpellings();
  void errors_data();
  void errors();
  void invalidUtf8Arguments_data();
  void invalidUtf8Arguments();
  void helpAndVersion_data();
  void helpAndVersion();

  void outputFileWritesTheFileBytesOnly();
  void charactersBeyondTheCodePage();
  void outputFileFailures_data();
  void outputFileFailures();
  void outputFileFailsAtEveryByte();
  void standardOutputFailsAtEveryByte();
  void standardOutputFull();
  void unreadableStandardInput();

  void readAsUsersTypeIt();
  void readOptionsThroughTheShell_data();
  void readOptionsThroughTheShell();

  void randomCommandLines();
  void randomDamage();

  void fileNameShownWithCodePoints();
  void closedStandardStreams_data();
  void closedStandardStreams();
  void oneEndOfInputOnATerminal();
  void messagesInTheLocaleEncoding();
  void argumentsInTheLocaleEncoding_data();
  void argumentsInTheLocaleEncoding();
  void ctrlZIsACharacter();

  void runsWithoutADisplay();
  void linksNothingOfTheDisplay();
  void desktopProgramLinksNoSvg();
};

void CliTest::options_data() {
  // row() streams its values in this order: arguments, input, description, encoding. A column
  // added here has to be added to both of its rows.
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QByteArray>("input");
  QTest::addColumn<QVariant>("expected");
  QTest::addColumn<int>("encoding");

  row("dlg, the window's initial state", {"dlg", "x"}, dlg());
  row("box, the window's initial state", {"box", "x"}, box());

  const std::pair<const char*, int> types[] = {{"mtWarning", 0},
                                               {"MTERROR", 1},
                                               {"mtinformation", 2},
                                               {"mtConfirmation", 3},
                                               {"mtCustom", 4}};
  // The number is the index the generator's Style field uses, and the names mix capitals to show
  // that case does not matter.
  for (const auto& [name, style] : types) {
    Description d = dlg();
    d.dlg.Style = style;
    row(QString("--type %1").arg(name), {"dlg", "--type", name, "x"}, d);
  }

  // Sets as the call writes them, and as users may type them.
  const std::pair<const char*, int> dlgSets[] = {{"mbOk", 0},
                                                 {"mbOk,mbCancel", 1},
                                                 {"mbYes,mbNo", 2},
                                                 {"mbYes,mbNo,mbCancel", 3},
                                                 {"mbAbort,mbRetry", 4},
                                                 {"mbAbort,mbRetry,mbIgnore", 5},
                                                 {"[mbOk]", 0},
                                                 {"[mbOk, mbCancel]", 1},
                                                 {"[mbYes, mbNo]", 2},
                                                 {" [ MBYES , MBNO , MBCANCEL ] ", 3},
                                                 {"mbabort, mbretry", 4},
                                                 {"[mbIgnore,mbRetry,mbAbort]", 5},
                                                 {"mbCancel,mbOk", 1},
                                                 {"mbYes,mbNo,mbYes", 2}};
  // A set is matched by its members: their order, a repeated name, blanks, case and the brackets
  // make no difference. "[mbIgnore,mbRetry,mbAbort]" is set 5 and "mbYes,mbNo,mbYes" is set 2.
  for (const auto& [name, set] : dlgSets) {
    Description d = dlg();
    d.dlg.Boutons = set;
    row(QString("dlg --buttons '%1'").arg(name), {"dlg", "--buttons", name, "x"}, d);
  }

  // Written as the number it is: without the zeros it was typed with, ten
  // digits and the largest Longint included.
  const std::pair<QString, std::string> contexts[] = {{"0", "0"},
                                                      {"12", "12"},
                                                      {"0042", "42"},
                                                      {"000", "0"},
                                                      {QString(2000, '0') + "42", "42"},
                                                      {"1000000000", "1000000000"},
                                                      {"2147483647", "2147483647"}};
  // Contexte holds the text that the call will show, so it is a string: "0042" must come out as
  // 42, and "000" as a single 0.
  for (const auto& [typed, written] : contexts) {
    Description d = dlg();
    d.dlg.Boutons = 3;
    // The option does two things at once, adding the Help button and giving its context, so both
    // fields are set.
    d.dlg.Aide = true;
    d.dlg.Contexte = written;
    // The row with 2002 digits gets a short name, since the typed text would make the test's
    // output unreadable.
    row(QString("--help-context %1").arg(typed.size() > 20 ? "with 2000 leading zeros" : typed),
        {"dlg", "--buttons", "mbYes,mbNo,mbCancel", "--help-context", typed, "x"}, d);
  }

  // Every form on every set, the forms the window never offers included.
  const std::pair<const char*, TSortie> forms[] = {
      {"standart", soStandart}, {"if", soIf}, {"case", soCase}};
  // The position of a name is the value given to Boutons, so the order must be that of
  // ButtonSetsDLG.
  const char* dlgSetNames[] = {"mbOk",
                               "mbOk,mbCancel",
                               "mbYes,mbNo",
                               "mbYes,mbNo,mbCancel",
                               "mbAbort,mbRetry",
                               "mbAbort,mbRetry,mbIgnore"};
  const char* boxSetNames[] = {"MB_OK",          "MB_OKCANCEL",    "MB_YESNO",
                               "MB_YESNOCANCEL", "MB_RETRYCANCEL", "MB_ABORTRETRYIGNORE"};
  // Each page's every set; the counts are compared at the end.
  const int dlgRows = int(std::min(std::size(dlgSetNames), ButtonSetsDLG.size()));
  // Taking the smaller size keeps the loop inside both arrays when they differ; the comparison at
  // the end then reports the difference.
  const int boxRows = int(std::min(std::size(boxSetNames), ButtonSetsBOX.size()));
  // Runs to the longer of the two tables, and the tests on set skip the page that has run out.
  for (int set = 0; set < std::max(dlgRows, boxRows); ++set) {
    for (const auto& [name, form] : forms) {
      if (set < dlgRows) {
        Description d = dlg();
        d.dlg.Boutons = set;
        d.dlg.Sortie = form;
        row(QString("dlg %1 --form %2").arg(dlgSetNames[set], name),
            {"dlg", "--buttons", dlgSetNames[set], "--form", name, "x"}, d);
      }
      if (set < boxRows) {
        Description b = box();
        b.boxCall.Boutons = set;
        b.boxCall.Sortie = form;
        row(QString("box %1 --form %2").arg(boxSetNames[set], name),
            {"box", "--buttons", boxSetNames[set], "--form", name, "x"}, b);
      }
    }
  }
  // Both spellings, "standart" and "standard", are accepted for the same form.
  const std::pair<const char*, TSortie> formSpellings[] = {
      {"standard", soStandart}, {"Standart", soStandart}, {"IF", soIf}, {"Case", soCase}};
  for (const auto& [name, form] : formSpellings) {
    Description d = dlg();
    d.dlg.Boutons = 3;
    d.dlg.Sortie = form;
    row(QString("--form %1").arg(name),
        {"dlg", "--buttons", "mbYes,mbNo,mbCancel", "--form", name, "x"}, d);
  }

  // A MessageBox set is a single word, unlike the lists of --buttons for dlg, so only its case
  // varies here.
  const std::pair<const char*, int> boxSets[] = {{"MB_OK", 0},          {"mb_okcancel", 1},
                                                 {"MB_YESNO", 2},       {"Mb_YesNoCancel", 3},
                                                 {"MB_RETRYCANCEL", 4}, {"MB_ABORTRETRYIGNORE", 5}};
  for (const auto& [name, set] : boxSets) {
    Description d = box();
    d.boxCall.Boutons = set;
    row(QString("box --buttons %1").arg(name), {"box", "--buttons", name, "x"}, d);
  }

  // "none" is a choice like the others, with index 4, and not the absence of the option.
  const std::pair<const char*, int> icons[] = {
      {"MB_ICONEXCLAMATION", 0}, {"mb_iconstop", 1}, {"MB_ICONINFORMATION", 2},
      {"MB_ICONQUESTION", 3},    {"none", 4},        {"NONE", 4}};
  for (const auto& [name, style] : icons) {
    Description d = box();
    d.boxCall.Style = style;
    row(QString("--icon %1").arg(name), {"box", "--icon", name, "x"}, d);
  }

  // Uses a set of three buttons, so that each of the three values names a button that exists.
  for (int button = 1; button <= 3; ++button) {
    Description d = box();
    d.boxCall.Boutons = 5;
    d.boxCall.Defaut = button;
    row(QString("--default %1").arg(button),
        {"box", "--buttons", "MB_ABORTRETRYIGNORE", "--default", QString::number(button), "x"}, d);
  }
  {
    // When --default 2 is met, the set is still the initial one. The row passes only if the
    // default is checked after the whole line has been read, against MB_YESNO and its two buttons.
    Description d = box();
    d.boxCall.Boutons = 2;
    d.boxCall.Defaut = 2;
    row("--default before --buttons", {"box", "--default", "2", "--buttons", "MB_YESNO", "x"}, d);
  }

  const std::pair<const char*, std::string> titles[] = {
      {"Confirmation", "Confirmation"},
      {"", ""},
      {"l'été", "l'été"},
      {"  blancs  ", "  blancs  "},
      {"€ – “guillemets” œ", "€ – “guillemets” œ"},
      {"Ωmega", "Ωmega"},
      {"Zapisać 😀", "Zapisać 😀"},
      {"Titre\u2029", "Titre\u2029"}};
  // The empty title is passed as a word of its own, so it must count as a value given and not as a
  // missing one. The row below with "--title=" covers the glued form.
  for (const auto& [typed, bytes] : titles) {
    Description d = box();
    d.boxCall.Titre = bytes;
    row(QString("--title '%1'").arg(typed), {"box", "--title", typed, "x"}, d);
  }
  {
    Description d = box();
    // Long enough that the generator cannot leave the title as one literal, so joining the pieces
    // is covered as well.
    d.boxCall.Titre = std::string(300, 'T');
    row("a title longer than a literal", {"box", "--title", QString(300, 'T'), "x"}, d);
  }

  // The spellings of an option line.
  {
    // The three rows below share this description: the glued form, the option after the message,
    // and a repeated option whose last value wins all mean mtError.
    Description d = dlg();
    d.dlg.Style = 1;
    row("--type=mtError", {"dlg", "--type=mtError", "x"}, d);
    row("options after the lines", {"dlg", "x", "--type", "mtError"}, d);
    row("the last of a repeated option", {"dlg", "--type", "mtCustom", "--type", "mtError", "x"},
        d);
  }
  {
    Description d = box();
    d.boxCall.Titre = "";
    row("--title=", {"box", "--title=", "x"}, d);
    Description e = box();
    // Only the first '=' separates the option from its value, so the rest, "a=b", is the title.
    e.boxCall.Titre = "a=b";
    row("--title=a=b", {"box", "--title=a=b", "x"}, e);
  }
  // Without the "--" these words would be read as options; errors_data has "-x" refused as
  // unknown.
  row("-- before lines that look like options", {"dlg", "--", "-x", "--type"},
      dlg({"-x", "--type"}));

  // The message from arguments: one line each, copied as typed.
  row("three lines", {"dlg", "un", "deux", "trois"}, dlg({"un", "deux", "trois"}));
  // An argument that is present but empty still makes a line, so the message does not come from
  // standard input here.
  row("an empty argument is an empty line", {"dlg", ""}, dlg({""}));
  row("empty lines between", {"box", "a", "", "b"}, box({"a", "", "b"}));
  row("apostrophes and accents", {"dlg", "l'été", "à côté"}, dlg({"l'été", "à côté"}));
  // Any character, as itself for Lazarus, as its code for Delphi.
  row("Polish, Greek, Cyrillic", {"dlg", "Zażółć", "Ελληνικά", "Кириллица"},
      dlg({"Zażółć", "Ελληνικά", "Кириллица"}));
  row("Chinese, an emoji, a narrow no-break space", {"dlg", "保存？ 😀", "Fin\u202F!"},
      dlg({"保存？ 😀", "Fin\u202F!"}));
  // The lambda is called on the spot, because the title has to be set on the description before it
  // is passed as an argument.
  row("right to left", {"box", "--title", "עברית", "שמור?", "حفظ؟"}, [] {
    Description d = box({"שמור?", "حفظ؟"});
    d.boxCall.Titre = "עברית";
    return d;
  }());
  // An apostrophe is doubled inside a literal, while a character beyond the code page closes the
  // literal in the Delphi form. These lines put the two side by side, where the quotes are easiest
  // to get wrong.
  row("apostrophes next to characters beyond the code page", {"dlg", "'ć'", "l'ż'"},
      dlg({"'ć'", "l'ż'"}));
  row("a snowman, an invisible character", {"dlg", "bonhomme", "de ☃ neige a\u200Bb"},
      dlg({"bonhomme", "de ☃ neige a\u200Bb"}));
  // The letters arrive as a base and a combining mark, such as z and U+0307, and must come out as
  // the single characters of the expected text.
  row("marks given apart, composed", {"dlg", "Zaz\u0307o\u0301\u0142c\u0301"}, dlg({"Zażółć"}));
  // (A QString made from "\uFEFF..." loses it, as QString::fromUtf8 does.)
  row("U+FEFF starting an argument", {"dlg", "un", QChar(0xFEFF) + QString("deux")},
      dlg({"un", "\uFEFFdeux"}));
  // The line feed stays within its line: an argument is not split as standard input is, so the
  // expected message has two lines and not three.
  row("a tab and a line feed inside an argument", {"dlg", "a\tb", "c\nd"}, dlg({"a\tb", "c\nd"}));
  row("a line longer than a source line", {"dlg", QString(3000, 'm')},
      dlg({std::string(3000, 'm')}));
  // Input is waiting but must be ignored, since a line was given. The literal is cut in two
  // because a hexadecimal escape would otherwise take the following "e" as another digit.
  row("the arguments, not standard input", {"dlg", "argument"}, dlg({"argument"}),
      "entr\xC3\xA9"
      "e\n");

  // The message from standard input.
  row("stdin, LF", {"dlg"}, dlg({"un", "deux"}), "un\ndeux\n");
  // CR LF counts as one line end, so no CR is left in the lines.
  row("stdin, CR LF", {"box"}, box({"un", "deux"}), "un\r\ndeux\r\n");
  row("stdin, no last line end", {"dlg"}, dlg({"un", "deux"}), "un\ndeux");
  // No input at all and a single line end, in the next row, both mean one empty line.
  row("stdin, empty", {"dlg"}, dlg({""}), "");
  row("stdin, one line end", {"dlg"}, dlg({""}), "\n");
  row("stdin, an empty line between", {"dlg"}, dlg({"a", "", "b"}), "a\n\nb\n");
  // The first line feed ends "a" and the second ends an empty line, which gives two lines. A line
  // end closes a line and does not open another.
  row("stdin, an empty last line", {"dlg"}, dlg({"a", ""}), "a\n\n");
  // CR is dropped only right before a line feed. The last one here is followed by the end of the
  // input, so it stays.
  row("stdin, a lone CR stays in its line", {"dlg"}, dlg({"a\rb", "c\r"}), "a\rb\nc\r");
  row(
      "stdin, UTF-8", {"box", "--title", "Été"},
      [] {
        Description d = box({"déjà", "€5"});
        d.boxCall.Titre = "Été";
        return d;
      }(),
      "déjà\n€5\n");
  {
    std::vector<std::string> many;
    QByteArray input;
    // The expected lines and the input grow together, so the two cannot drift apart.
    for (int n = 0; n < 2000; ++n) {
      many.push_back("ligne " + std::to_string(n));
      input += "ligne " + QByteArray::number(n) + "\n";
    }
    Description d = dlg(many);
    d.dlg.Boutons = 3;
    d.dlg.Sortie = soCase;
    row("stdin, 2000 lines", {"dlg", "--buttons", "mbYes,mbNo,mbCancel", "--form", "case"}, d,
        input);
  }
  // A byte-order mark is only taken off at the very start of the input.
  row("stdin, a byte-order mark first", {"dlg"}, dlg({"un", "deux"}), "\xEF\xBB\xBFun\ndeux\n");
  // Once the mark is taken off nothing is left, which is one empty line, as for an empty input.
  row("stdin, only a byte-order mark", {"dlg"}, dlg({""}), "\xEF\xBB\xBF");
  // U+FEFF is a character like any other but at the very start of the input.
  row("stdin, U+FEFF starting line 2", {"dlg"}, dlg({"un", "\uFEFFdeux"}),
      "un\n\xEF\xBB\xBF"
      "deux\n");
  // Only one mark is removed; the second is the first character of the message.
  row("stdin, a second U+FEFF after the byte-order mark", {"dlg"}, dlg({"\uFEFFun"}),
      "\xEF\xBB\xBF\xEF\xBB\xBFun\n");
  // U+2028 separates lines for Unicode but not here: it stays inside the second line.
  row("stdin, beyond 16 bits and a line separator", {"box"}, box({"un", "trois 😀 a\u2028b"}),
      "un\ntrois 😀 a\u2028b\n");
  // Every set of each page has its rows above: a set added to a table needs
  // its words there. Compared last, when the other rows are in.
  QCOMPARE(std::size(dlgSetNames), ButtonSetsDLG.size());
  QCOMPARE(std::size(boxSetNames), ButtonSetsBOX.size());
}

// Compares standard error first, so that a refused command line shows its reason in the report
// rather than a bare status.
void CliTest::options() {
  QFETCH(QStringList, args);
  QFETCH(QByteArray, input);
  QFETCH(QVariant, expected);
  QFETCH(int, encoding);
  const Result result = inProcess(args, input);
  QCOMPARE(QString::fromUtf8(result.err), QString());
  QCOMPARE(result.status, 0);
  // The bytes must match exactly, line ends included, since printed() builds them from the
  // generator's lines for the same description.
  QCOMPARE(result.out, printed(expected.value<Description>(), Encoding(encoding)));
}

void CliTest::encodingSpellings_data() {
  QTest::addColumn<QString>("value");
  QTest::addColumn<int>("encoding");
  QTest::newRow("utf-8") << "utf-8" << int(Encoding::Utf8);
  QTest::newRow("UTF8") << "UTF8" << int(Encoding::Utf8);
  QTest::newRow("windows-1252") << "windows-1252" << int(Encoding::Windows1252);
  QTest::newRow("Windows-1252") << "Windows-1252" << int(Encoding::Windows1252);
  QTest::newRow("cp1252") << "cp1252" << int(Encoding::Windows1252);
  // Every name and alias --encoding takes, in capitals.
  for (const EncodingName& encoding : Encodings)
    for (const std::string_view word : {encoding.name, encoding.alias}) {
      // Capitals check that names and aliases are matched without regard to case. The rows come
      // from the table, so a new encoding is covered as soon as it is added.
      const QString upper =
          QString::fromLatin1(word.data(), static_cast<qsizetype>(word.size())).toUpper();
      QTest::newRow(qPrintable(upper + " (" + nameOf(encoding) + ")"))
          << upper << int(encoding.encoding);
    }
}

void CliTest::encodingSpellings() {
  QFETCH(QString, value);
  QFETCH(int, encoding);
  // The message has an accent, so the two encodings give different bytes and a wrong choice cannot
  // pass.
  const Result result = inProcess({"dlg", "--encoding=" + value, "l'été"});
  QCOMPARE(result.status, 0);
  QCOMPARE(result.out, printed(dlg({"l'été"}), Encoding(encoding)));
}

void CliTest::errors_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QByteArray>("input");
  QTest::addColumn<int>("status");
  QTest::addColumn<QByteArray>("message");

  auto bad = [](const char* name, const QStringList& args, const QByteArray& message,
                const QByteArray& input = {}) {
    // All rows made here expect the usage status, and the message must be whole: errors() compares
    // it from first to last byte.
    QTest::newRow(name) << args << input << EX_USAGE << message;
  };
  const QString types = "mtWarning, mtError, mtInformation, mtConfirmation, mtCustom";
  const QString sets =
      "[mbOk], [mbOk, mbCancel], [mbYes, mbNo], [mbYes, mbNo, mbCancel], [mbAbort, mbRetry], "
      "[mbAbort, mbRetry, mbIgnore]";
  const QString boxSets =
      "MB_OK, MB_OKCANCEL, MB_YESNO, MB_YESNOCANCEL, MB_RETRYCANCEL, MB_ABORTRETRYIGNORE";
  const QString icons =
      "MB_ICONEXCLAMATION, MB_ICONSTOP, MB_ICONINFORMATION, MB_ICONQUESTION, none";
  // Builds the sentence shared by the options that take one word of a list. The value is quoted as
  // typed, and the list tells what would have been accepted.
  auto unknown = [](const QString& option, const QString& value, const QString& allowed) {
    return usage(QString("valeur inconnue « %1 » pour %2 ; valeurs possibles : %3")
                     .arg(value, option, allowed));
  };
  // A set for dlg has several words, so its refusal has a wording of its own; box sets go through
  // unknown().
  auto unknownSet = [&](const QString& value) {
    return usage(
        QString("ensemble de boutons inconnu « %1 » pour --buttons ; ensembles possibles : %2")
            .arg(value, sets));
  };

  bad("no command", {}, usage("il manque la commande : dlg, box ou read"));
  bad("unknown command", {"dialog", "x"}, usage("commande inconnue « dialog » : dlg, box ou read"));
  bad("command in capitals", {"DLG", "x"}, usage("commande inconnue « DLG » : dlg, box ou read"));
  // The word is in the command's place but looks like an option, so it is reported as an unknown
  // option and not as an unknown command.
  bad("an option instead of the command", {"--type", "mtError"},
      usage("option inconnue « --type »"));
  bad("unknown long option", {"dlg", "--colour", "red", "x"},
      usage("option inconnue « --colour »"));
  bad("unknown short option", {"box", "-x"}, usage("option inconnue « -x »"));
  bad("a lone dash", {"dlg", "-"}, usage("option inconnue « - »"));
  bad("--help with a value", {"dlg", "--help=yes"},
      usage("l'option --help ne prend pas de valeur"));
  // The option exists but belongs to the other command. The refusal says so, where "unknown
  // option" would send the user looking for a typing mistake.
  bad("a box option to dlg", {"dlg", "--icon", "none", "x"},
      usage("l'option --icon ne s'applique qu'à box"));
  bad("--title to dlg", {"dlg", "--title", "T", "x"},
      usage("l'option --title ne s'applique qu'à box"));
  bad("--default to dlg", {"dlg", "--default=1", "x"},
      usage("l'option --default ne s'applique qu'à box"));
  bad("a dlg option to box", {"box", "--type", "mtError", "x"},
      usage("l'option --type ne s'applique qu'à dlg"));
  bad("--help-context to box", {"box", "--help-context", "3", "x"},
      usage("l'option --help-context ne s'applique qu'à dlg"));
  // Nothing follows the option, which differs from an empty value: "--type=" further down is
  // refused as an unknown value instead.
  bad("missing value of --type", {"dlg", "x", "--type"},
      usage("l'option --type demande une valeur"));
  bad("missing value of --title", {"box", "--title"}, usage("l'option --title demande une valeur"));
  bad("missing value of -o", {"dlg", "x", "-o"}, usage("l'option -o demande une valeur"));

  bad("unknown type", {"dlg", "--type", "mtQuestion", "x"}, unknown("--type", "mtQuestion", types));
  bad("empty type", {"dlg", "--type=", "x"}, unknown("--type", "", types));
  bad("a caption for a type", {"dlg", "--type", "Warning", "x"},
      unknown("--type", "Warning", types));
  bad("a set the window lacks", {"dlg", "--buttons", "mbOk,mbYes", "x"}, unknownSet("mbOk,mbYes"));
  bad("an empty set", {"dlg", "--buttons", "[]", "x"}, unknownSet("[]"));
  bad("an empty member", {"dlg", "--buttons", "mbOk,,mbCancel", "x"}, unknownSet("mbOk,,mbCancel"));
  bad("an unclosed bracket", {"dlg", "--buttons", "[mbOk", "x"}, unknownSet("[mbOk"));
  bad("a MessageBox set to dlg", {"dlg", "--buttons", "MB_OK", "x"}, unknownSet("MB_OK"));
  // mbHelp is a real button name, so it gets an explanation of where the Help button comes from
  // instead of the list of sets.
  bad("mbHelp in the set", {"dlg", "--buttons", "mbOk,mbHelp", "x"},
      usage("mbHelp ne se met pas dans --buttons : --help-context N ajoute le bouton Aide"));
  bad("a MessageDlg set to box", {"box", "--buttons", "mbOk", "x"},
      unknown("--buttons", "mbOk", boxSets));
  bad("a caption for a set", {"box", "--buttons", "Oui  Non", "x"},
      unknown("--buttons", "Oui  Non", boxSets));
  bad("unknown icon", {"box", "--icon", "MB_ICONWARNING", "x"},
      unknown("--icon", "MB_ICONWARNING", icons));
  bad("default 0", {"box", "--default", "0", "x"}, unknown("--default", "0", "1, 2, 3"));
  bad("default 4", {"box", "--default", "4", "x"}, unknown("--default", "4", "1, 2, 3"));
  // The value is compared as text, so "02" is refused although it would be 2 as a number.
  bad("default 02", {"box", "--default", "02", "x"}, unknown("--default", "02", "1, 2, 3"));
  bad("default in words", {"box", "--default", "deux", "x"},
      unknown("--default", "deux", "1, 2, 3"));
  bad("default 2 of one button", {"box", "--default", "2", "x"},
      usage("le bouton par défaut 2 n'existe pas : MB_OK n'a qu'un bouton"));
  // The default is given before the set, and is judged against it all the same: 3 is more than the
  // two buttons of MB_RETRYCANCEL.
  bad("default 3 of two buttons", {"box", "--default", "3", "--buttons", "MB_RETRYCANCEL", "x"},
      usage("le bouton par défaut 3 n'existe pas : MB_RETRYCANCEL n'a que 2 boutons"));
  // A default of 3 fits the first set, but the second --buttons replaces it with one of two
  // buttons. Only the final choices are checked together.
  bad("default 3, then a set of two",
      {"box", "--buttons", "MB_YESNOCANCEL", "--default", "3", "--buttons", "MB_YESNO", "x"},
      usage("le bouton par défaut 3 n'existe pas : MB_YESNO n'a que 2 boutons"));
  bad("unknown form", {"dlg", "--form", "while", "x"},
      unknown("--form", "while", "standart (ou standard), if, case"));
  bad("a caption for a form", {"dlg", "--form", "If..then..else", "x"},
      unknown("--form", "If..then..else", "standart (ou standard), if, case"));
  // Only digits are accepted. A sign, a blank or a hexadecimal prefix is refused, and so is an
  // empty value.
  for (const char* context : {"", "12a", "-1", " 12", "1 2", "+5", "0x10"}) {
    QTest::newRow(qPrintable(QString("help context '%1'").arg(context)))
        << QStringList{"dlg", "--help-context", context, "x"} << QByteArray() << EX_USAGE
        << usage(QString("le contexte d'aide « %1 » doit s'écrire en chiffres").arg(context));
  }
  // The first value is one more than the largest allowed. The second does not fit in 64 bits
  // either, so a reader that lets its number overflow would not give the right answer.
  for (const char* context : {"2147483648", "99999999999999999999999"}) {
    QTest::newRow(qPrintable(QString("help context %1").arg(context)))
        << QStringList{"dlg", "--help-context", context, "x"} << QByteArray() << EX_USAGE
        << usage(QString("le contexte d'aide « %1 » dépasse 2147483647").arg(context));
  }
  bad("unknown encoding", {"dlg", "--encoding", "latin1", "x"},
      unknown("--encoding", "latin1", "utf-8, windows-1252"));
  // The refusal quotes the option in the spelling used, "-o" here and "--output" in the next row.
  bad("empty -o", {"dlg", "-o", "", "x"}, usage("le nom de fichier de -o est vide"));
  bad("empty --output=", {"dlg", "--output=", "x"},
      usage("le nom de fichier de --output est vide"));
  bad("unknown target", {"dlg", "--target", "freepascal", "x"},
      unknown("--target", "freepascal", "delphi, lazarus"));
  // Names an output file, so that errors() would find it in the folder if the program wrote before
  // it checked the two options together.
  bad("--target delphi with --encoding utf-8",
      {"dlg", "-o", "out.txt", "--target", "delphi", "--encoding", "utf-8", "x"},
      usage("--target delphi écrit le source en windows-1252 : --encoding utf-8 le contredit"));
  bad("--encoding windows-1252 with --target lazarus",
      {"box", "--encoding", "windows-1252", "--target", "lazarus", "x"},
      usage("--target lazarus écrit le source en utf-8 : --encoding windows-1252 le contredit"));
  // The message on standard input is valid and must make no difference: the wrong option decides
  // the status.
  bad("a usage error after a message on stdin", {"dlg", "--type", "mtFoo"},
      unknown("--type", "mtFoo", types), "un\n");

  // Text that is not UTF-8: named, with its byte and its line.
  auto data = [](const char* name, const QStringList& args, const QString& message,
                 const QByteArray& input = {}) {
    // The data status goes with a message of one line, since the options were right and --help
    // would not be of use.
    QTest::newRow(name) << args << input << EX_DATAERR << dataError(message);
  };
  // Standard input that is not UTF-8 is told how to be.
  const QString howToSave =
      " ; l'entrée standard se lit en UTF-8 : enregistrez le fichier en UTF-8 (Bloc-notes : "
      "« Enregistrer sous », Encodage « UTF-8 »)";
  // Lines and positions count from 1, and positions count bytes: in the second line l is byte 1,
  // the apostrophe byte 2 and 0xE9 byte 3.
  data("Windows-1252 bytes on stdin", {"dlg", "-o", "out.txt"},
       "la ligne 2 du message n'est pas du texte UTF-8 : octet 0xE9 en position 3" + howToSave,
       "ok\nl'\xE9t\xE9\n");
  // The sequence has the shape of a three-byte character but stands for a surrogate, which UTF-8
  // does not allow. Its first byte is named, in position 2 after the "a".
  data("a surrogate encoded on stdin", {"dlg"},
       "la ligne 1 du message n'est pas du texte UTF-8 : octet 0xED en position 2" + howToSave,
       "a\xED\xA0\x80");
  data("an overlong form on stdin", {"dlg"},
       "la ligne 1 du message n'est pas du texte UTF-8 : octet 0xC0 en position 1" + howToSave,
       "\xC0\xAF");
  data("a sequence cut short on stdin", {"dlg"},
       "la ligne 2 du message n'est pas du texte UTF-8 : octet 0xE2 en position 4" + howToSave,
       "ok\n\xE2\x82\xAC\xE2\x82");
  // read takes its call from standard input, and only how to write it again.
  bad("read with a line", {"read", "x"},
      usage("read lit l'appel sur l'entrée standard et ne prend pas de ligne de message : « x »"),
      "MessageDlg('x', mtWarning, [mbOk], 0);");
  bad("read with a line after --", {"read", "--", "--options"},
      usage("read lit l'appel sur l'entrée standard et ne prend pas de ligne de message : "
            "« --options »"));
  // Each of these options is refused for what it is, whatever its value: the call that is read
  // already holds these choices.
  for (const QString option :
       {"--title", "--type", "--buttons", "--help-context", "--icon", "--default"})
    bad(qPrintable("read " + option), {"read", option, "1"},
        usage("l'option " + option +
              " ne s'applique pas à read, qui reprend les choix de l'appel lu"));
  bad("--options to dlg", {"dlg", "--options", "x"},
      usage("l'option --options ne s'applique qu'à read"));
  bad("--options to box", {"box", "--options"},
      usage("l'option --options ne s'applique qu'à read"));
  bad("--options with a value", {"read", "--options=oui"},
      usage("l'option --options ne prend pas de valeur"));
  bad("--options with -o", {"read", "--options", "-o", "out.txt"},
      usage("--options écrit la commande sur la sortie standard : -o ne s'y applique pas"));
  // Given by its alias cp1252, the encoding is reported under its main name.
  bad("--options with --encoding windows-1252", {"read", "--encoding", "cp1252", "--options"},
      usage("--options écrit la commande en UTF-8, pour le shell : --encoding windows-1252 ne s'y "
            "applique pas"));
  bad("--options with --target", {"read", "--options", "--target", "lazarus"},
      usage("--options écrit la commande en UTF-8, pour le shell : --target ne s'y applique pas"));
  bad("read -o, --target lazarus with --encoding cp1252",
      {"read", "-o", "out.txt", "--target", "lazarus", "--encoding", "cp1252"},
      usage("--target lazarus écrit le source en utf-8 : --encoding windows-1252 le contredit"));
  bad("read, an unknown form", {"read", "--form", "while"},
      unknown("--form", "while", "standart (ou standard), if, case"));
  bad("read, missing value of --form", {"read", "--form"},
      usage("l'option --form demande une valeur"));

  // What read cannot read, or write again: its place in the source.
  const QString noCall = "ligne 1, colonne 1 : aucun appel MessageDlg ou Application.MessageBox";
  data("read, a source without a call", {"read", "-o", "out.txt"}, noCall,
       "begin\n  ShowMessage('Bonjour');\nend.\n");
  data("read, nothing", {"read"}, noCall);
  // Column 14 is where Msg starts: two blanks, the ten letters of MessageDlg and the bracket come
  // before it.
  data("read, a variable", {"read", "-o", "out.txt"},
       "ligne 2, colonne 14 : le message contient « Msg », une variable, une constante ou une "
       "resourcestring : DialogCrafter ne reprend que des textes écrits dans l'appel",
       "begin\r\n  MessageDlg(Msg, mtWarning, [mbOk], 0);\r\nend;\r\n");
  // Column 71 is the "then" that opens the mrYes branch, whose statement a case form would have no
  // way to keep.
  data("read, a branch of the user's code", {"read", "--form", "case", "-o", "out.txt"},
       "ligne 2, colonne 71 : la branche « mrYes » contient votre code, que changer la forme ou "
       "les boutons ferait perdre",
       "begin\n  if MessageDlg('Sauver ?', mtConfirmation, [mbYes, mbNo], 0) = mrYes then\n"
       "    Save\n  else begin\n  end;\nend;\n");
  // Two blanks, "MessageDlg(", the quote and the l fill columns 1 to 15, so the bad byte is in
  // column 16.
  data("read, a source in Windows-1252", {"read"},
       "ligne 2, colonne 16 : l'octet 0xE9 n'est pas du texte UTF-8" + howToSave,
       "begin\n  MessageDlg('l\xE9t\xE9', mtWarning, [mbOk], 0);\nend;\n");
  // Alone, -o chooses the Delphi form in Windows-1252. Inside the call the character could be
  // written as a code, but in a comment around it there is no such way out, so the whole source is
  // refused.
  data("read, ☃ in the user's code, -o", {"read", "-o", "out.txt"},
       "ligne 1, colonne 3 : le caractère « ☃ » (U+2603) du code autour de l'appel n'existe pas "
       "dans le jeu de caractères Windows-1252 ; --target lazarus écrit le source en UTF-8",
       "{ ☃ }\r\nMessageDlg('x', mtWarning, [mbOk], 0);\r\n");
  // #13 separates the two lines of the message and #0 falls in the second. An argument ends at its
  // first NUL, so no command line could carry that line.
  data("read --options, a NUL in the message", {"read", "--options"},
       "la ligne 2 du message contient le caractère U+0000, qu'aucun argument ne peut passer : "
       "--options ne peut écrire cette commande",
       "MessageDlg('un'#13'deux'#0, mtWarning, [mbOk], 0);");
  data("read, a reason that quotes an escape sequence", {"read"},
       "ligne 1, colonne 17 : le type de dialogue « 'a<U+001B>[2J' » n'est pas l'un de mtWarning, "
       "mtError, mtInformation, mtConfirmation, mtCustom",
       "MessageDlg('x', 'a\x1B[2J', [mbOk], 0);");

  // Values are echoed with what would act on the terminal as code points.
  bad("an escape sequence in a value", {"dlg", "--type", "\x1B]0;x\a"},
      unknown("--type", "<U+001B>]0;x<U+0007>", types));
  // With CR and LF shown as code points, the message keeps its two lines whatever the value holds.
  bad("line ends in a value", {"box", "--icon", "a\r\nb"},
      unknown("--icon", "a<U+000D><U+000A>b", icons));
  bad("a line separator in a value", {"dlg", "--form", "a\u2028b\u2029"},
      unknown("--form", "a<U+2028>b<U+2029>", "standart (ou standard), if, case"));
  // U+202E would make a terminal show the text after it from right to left, so the option name is
  // shown with the code point in its place.
  bad("a direction mark in an option", {"dlg", "--\u202Etype", "x"},
      usage("option inconnue « --<U+202E>type »"));
  bad("a C1 control in a command", {"dl\u009Bg", "x"},
      usage("commande inconnue « dl<U+009B>g » : dlg, box ou read"));
}

// Nothing on standard output and nothing written where the program runs.
void CliTest::errors() {
  // Run as a process in an empty folder of its own, so that the real exit status is seen and any
  // file the program leaves behind is found.
  QFETCH(QStringList, args);
  QFETCH(QByteArray, input);
  QFETCH(int, status);
  QFETCH(QByteArray, message);
  WorkFolder directory;
  const Result result = gen(args, {.input = input, .directory = directory.path()});
  // Compared as text, so that a difference shows in the report as readable French and not as
  // escaped bytes.
  QCOMPARE(QString::fromUtf8(result.err), QString::fromUtf8(message));
  QCOMPARE(result.status, status);
  QCOMPARE(result.out, QByteArray());
  // The rows that pass -o out.txt are the ones this line is for: a refusal must come before the
  // file is made.
  QCOMPARE(entries(directory.path()), QStringList());
}

// Bytes that are not UTF-8 in an argument, which QProcess cannot pass: the
// shell's printf makes them.
void CliTest::invalidUtf8Arguments_data() {
#ifdef _WIN32
  QSKIP(
      "Windows hands a program its arguments as UTF-16, which cannot hold bytes that are not UTF-8 "
      "(test_console_win passes a lone surrogate)");
#else
  // These are pieces of shell text, to be pasted after the program's name, and not arguments to be
  // quoted.
  QTest::addColumn<QString>("arguments");  // for the shell
  QTest::addColumn<QByteArray>("message");
  // printf takes octal codes: 047 is the apostrophe and 351 is byte 0xE9. The line is the second
  // of the message, after "ok", and its bad byte is the third.
  QTest::newRow("a line") << "dlg ok \"$(printf 'l\\047\\351t\\351')\""
                          << dataError(
                                 "la ligne 2 du message n'est pas du texte UTF-8 : octet "
                                 "0xE9 en position 3");
  QTest::newRow("the title") << "box --title \"$(printf 'Ti\\377')\" ok"
                             << dataError(
                                    "le titre n'est pas du texte UTF-8 : octet 0xFF en "
                                    "position 3");
  // A value that is not UTF-8 is a usage error like any other unknown value, with the odd byte
  // shown as its number. Only the message and the title give the data status.
  QTest::newRow("an option's value") << "dlg --type \"$(printf 'mt\\377')\" ok"
                                     << usage(
                                            "valeur inconnue « mt<0xFF> » pour --type ; valeurs "
                                            "possibles : mtWarning, mtError, mtInformation, "
                                            "mtConfirmation, mtCustom");
#endif
}

void CliTest::invalidUtf8Arguments() {
#ifndef _WIN32
  QFETCH(QString, arguments);
  QFETCH(QByteArray, message);
  // The program's path is the shell's $0, which avoids quoting it. exec puts the program in the
  // shell's place, so the status and the streams are the program's own.
  const Result result =
      run("sh", {"-c", "exec \"$0\" " + arguments, QStringLiteral(GENERATOR_PATH)});
  QCOMPARE(QString::fromUtf8(result.err), QString::fromUtf8(message));
  // Tells the two kinds of message apart by the pointer to --help that ends a usage error, so the
  // table needs no column for the status.
  QCOMPARE(result.status, message.endsWith("informations.\n") ? EX_USAGE : EX_DATAERR);
  QCOMPARE(result.out, QByteArray());
#endif
}

void CliTest::helpAndVersion_data() {
  QTest::addColumn<QString>("program");
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QString>("begins");
  const QString gen = GENERATOR_PATH, app = DESKTOP_PATH;
  const QString genHelp = "Utilisation :\n  dialogcrafter-gen dlg ";
  const QString genVersion = "dialogcrafter-gen (DialogCrafter) " PROJECT_VERSION "\n";
  QTest::newRow("--help") << gen << QStringList{"--help"} << genHelp;
  QTest::newRow("-h") << gen << QStringList{"-h"} << genHelp;
  // The command line has no message, and the input is empty: --help is answered before either
  // matters.
  QTest::newRow("dlg --help") << gen << QStringList{"dlg", "--type", "mtError", "--help"}
                              << genHelp;
  QTest::newRow("box -h") << gen << QStringList{"box", "-h"} << genHelp;
  QTest::newRow("--version") << gen << QStringList{"--version"} << genVersion;
  QTest::newRow("box --version") << gen << QStringList{"box", "--version"} << genVersion;
  QTest::newRow("read --help") << gen << QStringList{"read", "--form", "case", "--help"} << genHelp;
  // --options with other output options is refused elsewhere in these tests, but a request for the
  // version is answered.
  QTest::newRow("read --options --version")
      << gen << QStringList{"read", "--options", "--version"} << genVersion;
  QTest::newRow("dialogcrafter --help")
      << app << QStringList{"--help"} << "Utilisation : dialogcrafter [--help | --version]\n";
  QTest::newRow("dialogcrafter --version")
      << app << QStringList{"--version"} << "dialogcrafter (DialogCrafter) " PROJECT_VERSION "\n";
}

// They answer without a display: the desktop program too.
void CliTest::helpAndVersion() {
  QFETCH(QString, program);
  QFETCH(QStringList, args);
  QFETCH(QString, begins);
  // Starts from the real environment and takes away the ways to a display, so libraries are still
  // found as usual.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    environment.remove(name);
  const Result result = run(program, args, {.environment = environment});
  QCOMPARE(QString::fromUtf8(result.err), QString());
  QCOMPARE(result.status, 0);
  // Only the beginning is compared, so the help can gain options without a change here.
  QVERIFY2(
      QString::fromUtf8(result.out).startsWith(QString::fromUtf8(systemLines(begins.toUtf8()))),
      result.out.constData());
  QVERIFY(result.out.endsWith('\n'));
}

void CliTest::outputFileWritesTheFileBytesOnly() {
  WorkFolder directory;
  const QString file = directory.filePath("Unite.inc");
  // Puts other contents in the file first. If any of them survived the write, the comparison below
  // would fail.
  QVERIFY(writeBytes(file, "an older, longer file that must be replaced whole\r\n"));
  Description d = box({"Supprimer l'élément ?", "Définitivement."});
  d.boxCall.Boutons = 2;
  d.boxCall.Style = 3;
  d.boxCall.Sortie = soIf;
  d.boxCall.Titre = "Confirmation";
  const QStringList args{"box",    "--buttons", "MB_YESNO", "--icon",      "MB_ICONQUESTION",
                         "--form", "if",        "--title",  "Confirmation"};
  // The second spelling writes over the file the first one made, so replacing the program's own
  // output is covered too.
  for (const QString& spelling : {QString("-o"), QString("--output")}) {
    const Result result =
        gen(args + QStringList{spelling, "Unite.inc", "Supprimer l'élément ?", "Définitivement."},
            {.directory = directory.path()});
    QCOMPARE(QString::fromUtf8(result.err), QString());
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, QByteArray());
    // Neither --target nor --encoding is given: -o alone changes the default from UTF-8 to the
    // Delphi form in Windows-1252.
    QCOMPARE(fileContents(file), printed(d, Encoding::Windows1252));
    QCOMPARE(entries(directory.path()), QStringList{"Unite.inc"});
  }
  // Glued to its option, and with the message from standard input.
  QVERIFY(QFile::remove(file));
  // The same call with "-o" and the name in one word. The lines come with CR LF, which must not
  // end up in the message.
  const Result glued =
      gen(args + QStringList{"-oUnite.inc"},
          {.input = "Supprimer l'élément ?\r\nDéfinitivement.\r\n", .directory = directory.path()});
  QCOMPARE(glued.status, 0);
  QCOMPARE(fileContents(file), printed(d, Encoding::Windows1252));
}

// As a process, text beyond the code page comes out right on standard output
// and in -o's file, the bytes of each target exactly, and nothing on
// standard error.
void CliTest::charactersBeyondTheCodePage() {
  WorkFolder directory;
  const QString file = directory.filePath("Unité.pas");
  const QStringList message{"Czy zapisać zmiany?", "Ελληνικά 😀 l'ż"};
  const QByteArray lazarus =
      "MessageDlg('Czy zapisa\xC4\x87 zmiany?'+#13+'\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE"
      "\xB9\xCE\xBA\xCE\xAC \xF0\x9F\x98\x80 l''\xC5\xBC', mtWarning, [mbOk], 0);";
  // Every character the code page lacks becomes a UTF-16 code after '#'. The emoji U+1F600 takes
  // two, $D83D and $DE00, and the accented c becomes $0107 between two literals.
  const QByteArray delphi =
      "MessageDlg('Czy zapisa'#$0107' zmiany?'+#13+#$0395#$03BB#$03BB#$03B7#$03BD#$03B9#$03BA#$03AC"
      "' '#$D83D#$DE00' l'''#$017C, mtWarning, [mbOk], 0);\r\n";
  // The last two command lines ask for the same thing, by target and by encoding, and must give
  // the same bytes. The Delphi text already holds its CR LF and so skips systemLines.
  const std::pair<QStringList, QByteArray> printings[] = {
      {{"dlg"}, systemLines(lazarus + "\n")},
      {{"dlg", "--target", "lazarus"}, systemLines(lazarus + "\n")},
      {{"dlg", "--target", "delphi"}, delphi},
      {{"dlg", "--encoding", "windows-1252"}, delphi},
  };
  for (const auto& [args, expected] : printings) {
    const Result result = gen(args + message);
    QCOMPARE(QString::fromUtf8(result.err), QString());
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, expected);
  }
  // In a file the Lazarus form too ends its lines with CR LF on every system, while on standard
  // output it follows the system.
  const std::pair<QStringList, QByteArray> files[] = {
      {{"dlg", "-o", "Unité.pas"}, delphi},
      {{"dlg", "-o", "Unité.pas", "--target", "delphi"}, delphi},
      {{"dlg", "-o", "Unité.pas", "--target", "lazarus"}, lazarus + "\r\n"},
      {{"dlg", "--encoding", "utf-8", "-o", "Unité.pas"}, lazarus + "\r\n"},
  };
  for (const auto& [args, expected] : files) {
    // Written again before each run, so that a run that leaves the file alone cannot pass on the
    // result of the one before.
    QVERIFY(writeBytes(file, "an older, longer file that must be replaced whole\r\n"));
    const Result result = gen(args + message, {.directory = directory.path()});
    QCOMPARE(QString::fromUtf8(result.err), QString());
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, QByteArray());
    QCOMPARE(fileContents(file), expected);
    QCOMPARE(entries(directory.path()), QStringList{"Unité.pas"});
  }
  // read writes a call of either form in the other.
  QVERIFY(writeBytes(file, lazarus + "\r\n"));
  // The source holds the Lazarus form, and read must turn its characters into codes. The second
  // half goes the other way, from codes back to characters.
  const Result toDelphi = gen({"read", "--target", "delphi"}, {.inputFile = file});
  QCOMPARE(QString::fromUtf8(toDelphi.err), QString());
  QCOMPARE(toDelphi.out, delphi);
  QVERIFY(writeBytes(file, delphi));
  const Result toLazarus = gen({"read"}, {.inputFile = file});
  QCOMPARE(QString::fromUtf8(toLazarus.err), QString());
  QCOMPARE(toLazarus.out, lazarus + "\r\n");  // the line ends of the source read
}

void CliTest::outputFileFailures_data() {
  QTest::addColumn<QString>("target");  // in the scratch folder
  QTest::addColumn<int>("status");
  QTest::addColumn<QString>("reason");
#ifdef _WIN32
  QSKIP("test_console_win makes these files fail as Windows has them");
#else
  // Asks for the text of each errno at run time, so the expected reason follows the system's own
  // wording.
  auto system = [](int error) { return reasonText(error); };
  QTest::newRow("into a missing folder") << "missing/out.txt" << EX_CANTCREAT << system(ENOENT);
  QTest::newRow("onto a folder") << "folder" << EX_CANTCREAT << system(EISDIR);
  QTest::newRow("onto a read-only file") << "read-only.txt" << EX_CANTCREAT << system(EACCES);
  QTest::newRow("onto a named pipe")
      << "pipe" << EX_CANTCREAT << "ce n'est pas un fichier ordinaire";
#endif
}

// The window's own reason, and whatever was there stays as it was.
void CliTest::outputFileFailures() {
#ifndef _WIN32
  QFETCH(QString, target);
  QFETCH(int, status);
  QFETCH(QString, reason);
  WorkFolder directory;
  QVERIFY(QDir(directory.path()).mkdir("folder"));
  const QString readOnly = directory.filePath("read-only.txt");
  QVERIFY(writeBytes(readOnly, "old"));
  // Takes away the write permission, the case the "read-only.txt" row is about.
  QVERIFY(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup));
  // A reader waiting on it would take the source, and a rename would remove it.
  QCOMPARE(QProcess::execute("mkfifo", {directory.filePath("pipe")}), 0);
  // Taken after the pipe and the files are in place, so the later comparison finds both a missing
  // entry and one too many.
  const QStringList before = entries(directory.path());

  const Result result = gen({"dlg", "-o", target, "x"}, {.directory = directory.path()});
  // The target is given relative to the working folder, but the message must name the full path.
  const QString path = QDir(directory.path()).absoluteFilePath(target);
  QCOMPARE(QString::fromUtf8(result.err),
           QString("dialogcrafter-gen : ne peut créer le fichier %1 : %2\n").arg(path, reason));
  QCOMPARE(result.status, status);
  QCOMPARE(result.out, QByteArray());
  QCOMPARE(entries(directory.path()), before);
  QCOMPARE(fileContents(readOnly), QByteArray("old"));
  // A scratch file made inside the folder that was named as the target would show here.
  QCOMPARE(entries(directory.filePath("folder")), QStringList());
#endif
}

// A disk that fills after K bytes, for every K: the old file stays whole,
// no scratch file is left, and the program says so with status 74.
void CliTest::outputFileFailsAtEveryByte() {
#ifdef _WIN32
  QSKIP(
      "the disk is made to fill with a POSIX file-size limit (setrlimit); test_textfile_win fills "
      "it at every byte through the writer's seam");
#else
  WorkFolder directory;
  const QString file = directory.filePath("out.txt");
  const QByteArray old = "the file as it was\r\n";
  QVERIFY(writeBytes(file, old));
  Description d = dlg({"Enregistrer ?"});
  d.dlg.Boutons = 2;
  d.dlg.Sortie = soIf;
  // Its size sets the number of runs, so the limits tried follow the generator's output if that
  // changes.
  const QByteArray expected = printed(d, Encoding::Windows1252);
  const QStringList args{"dlg", "--buttons", "mbYes,mbNo", "--form",
                         "if",  "-o",        "out.txt",    "Enregistrer ?"};
  // Stops before the reason, which comes from the system, so the checks below use startsWith.
  const QString reason = QString("dialogcrafter-gen : erreur d'écriture dans le fichier %1 : ")
                             .arg(QDir(directory.path()).absoluteFilePath("out.txt"));
  // Every limit from 0 to one byte short of the whole must fail. The limit equal to the full size
  // is tried after the loop and must succeed, which shows that the failures came from the limit
  // alone.
  for (qsizetype k = 0; k < expected.size(); ++k) {
    const Result result = gen(args, {.directory = directory.path(), .fileSizeLimit = rlim_t(k)});
    const QString err = QString::fromUtf8(result.err);
    QVERIFY2(result.status == EX_IOERR,
             qPrintable(QString("K=%1: %2 %3").arg(k).arg(result.status).arg(err)));
    QVERIFY2(err.startsWith(reason), qPrintable(QString("K=%1: %2").arg(k).arg(err)));
    QCOMPARE(result.out, QByteArray());
    // The old contents must be intact after each failure, which rules out writing straight over
    // the file.
    QCOMPARE(fileContents(file), old);
    QCOMPARE(entries(directory.path()), QStringList{"out.txt"});
  }
  const Result enough =
      gen(args, {.directory = directory.path(), .fileSizeLimit = rlim_t(expected.size())});
  QCOMPARE(enough.status, 0);
  QCOMPARE(fileContents(file), expected);
#endif
}

// Standard output redirected to a file on a disk that fills after K bytes:
// never a success with a cut-off result.
void CliTest::standardOutputFailsAtEveryByte() {
#ifdef _WIN32
  QSKIP("the disk is made to fill with a POSIX file-size limit (setrlimit)");
#else
  WorkFolder directory;
  const QString file = directory.filePath("out.txt");
  Description d = dlg({"Enregistrer ?"});
  d.dlg.Boutons = 3;
  d.dlg.Sortie = soCase;
  const QByteArray expected = printed(d, Encoding::Utf8);
  const QStringList args{"dlg",    "--buttons", "mbYes,mbNo,mbCancel",
                         "--form", "case",      "Enregistrer ?"};
  // Goes one further than the file test: the last round allows exactly the size of the text and
  // must succeed.
  for (qsizetype k = 0; k <= expected.size(); ++k) {
    const Result result = gen(args, {.outputFile = file, .fileSizeLimit = rlim_t(k)});
    const QString err = QString::fromUtf8(result.err);
    if (k == expected.size()) {
      QCOMPARE(err, QString());
      QCOMPARE(result.status, 0);
    } else {
      // Standard error is still a pipe and outside the limit, so the message arrives whole even
      // when no byte of output could be written.
      QVERIFY2(result.status == EX_IOERR, qPrintable(QString("K=%1: %2").arg(k).arg(err)));
      QVERIFY2(err.startsWith("dialogcrafter-gen : écriture sur la sortie standard impossible : "),
               qPrintable(QString("K=%1: %2").arg(k).arg(err)));
    }
    // The file holds the first k bytes and nothing else. A cut result is unavoidable on a
    // redirected stream, so the status is what tells the user.
    QCOMPARE(fileContents(file), expected.left(k));
  }
#endif
}

void CliTest::standardOutputFull() {
#ifdef _WIN32
  QSKIP("Windows has no /dev/full");
#else
  if (!QFile::exists("/dev/full")) QSKIP("this system has no /dev/full");
  // /dev/full refuses every write for lack of space. The help is tried as well, because its
  // failure must not pass for a success either.
  for (const QStringList& args : {QStringList{"dlg", "x"}, QStringList{"--help"}}) {
    const Result result = gen(args, {.outputFile = "/dev/full"});
    QCOMPARE(result.status, EX_IOERR);
    QVERIFY2(QString::fromUtf8(result.err)
                 .startsWith("dialogcrafter-gen : écriture sur la sortie standard impossible : "),
             result.err.constData());
  }
#endif
}

void CliTest::unreadableStandardInput() {
#ifdef _WIN32
  QSKIP("Windows starts no program with a folder as its standard input");
#endif
  WorkFolder directory;
  // A folder can be opened for reading on POSIX systems, but reading from it fails, so the error
  // comes from the read and not from the start of the program.
  const Result result = gen({"dlg"}, {.inputFile = directory.path()});
  QCOMPARE(result.status, EX_IOERR);
  QVERIFY2(QString::fromUtf8(result.err)
               .startsWith("dialogcrafter-gen : lecture de l'entrée standard impossible : "),
           result.err.constData());
  QCOMPARE(result.out, QByteArray());
}

// read as a process, its source from a pipe or from a file as a shell gives
// it: the bare call made a case statement, a unit whose call is written
// again and nothing else, -o onto the very file read.
void CliTest::readAsUsersTypeIt() {
  const QStringList call{"dlg",
                         "--type",
                         "mtConfirmation",
                         "--buttons",
                         "mbYes,mbNo,mbCancel",
                         "Enregistrer les modifications ?"};
  // The source to read is made by the program itself, with no form asked for, so it is the bare
  // call.
  const Result bare = gen(call);
  QCOMPARE(bare.status, 0);
  // Reading that call and asking for a case must give what the same options with --form case would
  // have given at once.
  const Result toCase = gen({"read", "--form", "case"}, {.input = bare.out});
  QCOMPARE(QString::fromUtf8(toCase.err), QString());
  QCOMPARE(toCase.status, 0);
  QStringList asCase = call;
  asCase.insert(1, "--form");
  asCase.insert(2, "case");
  QCOMPARE(toCase.out, gen(asCase).out);

  WorkFolder directory;
  const QString unit = directory.filePath("Main.pas");
  // The surroundings hold what must not change: blank lines, CR LF, an accent in a comment, and
  // branches with the user's own statements.
  const QByteArray before =
      "unit Main;\r\n\r\ninterface\r\n\r\nimplementation\r\n\r\nprocedure TForm1.Fermer;\r\n"
      "begin\r\n  // l'été\r\n  case ";
  const QByteArray after =
      " of\r\n    mrYes: Save;\r\n    mrNo: ;\r\n    mrCancel: Abort;\r\n  "
      "end;\r\nend;\r\n\r\nend.\r\n";
  // The call is in small letters and without blanks after its commas, so that writing it again
  // makes a visible difference.
  const QByteArray source =
      before + "messagedlg('Fermer ?',mtConfirmation,[mbYes,mbNo,mbCancel],0)" + after;
  const QByteArray rewritten =
      before + "MessageDlg('Fermer ?', mtConfirmation, [mbYes, mbNo, mbCancel], 0)" + after;
  QVERIFY(writeBytes(unit, source));
  // No form is given, so the case around the call stays and just the text from "messagedlg" to the
  // closing bracket is replaced.
  const Result kept = gen({"read"}, {.inputFile = unit});
  QCOMPARE(QString::fromUtf8(kept.err), QString());
  QCOMPARE(kept.status, 0);
  QCOMPARE(kept.out, rewritten);

  // A form that would drop the branches' code: nothing is written.
  const Result refused = gen({"read", "--form", "if", "-o", "Main.pas"},
                             {.inputFile = unit, .directory = directory.path()});
  QCOMPARE(refused.status, EX_DATAERR);
  QVERIFY2(
      refused.err.startsWith("dialogcrafter-gen : ligne 11, colonne 5 : la branche « mrYes » "),
      refused.err.constData());
  QCOMPARE(fileContents(unit), source);

  // -o as dlg's: a name that cannot be created is 73, with the system's reason.
  const Result missing =
      gen({"read", "-o", "absent/Main.pas"}, {.inputFile = unit, .directory = directory.path()});
  // The source was read without trouble, so the status is that of the file which could not be
  // created.
  QCOMPARE(missing.status, EX_CANTCREAT);
  QVERIFY2(missing.err.startsWith("dialogcrafter-gen : ne peut créer le fichier "),
           missing.err.constData());
  QCOMPARE(missing.out, QByteArray());

  // The whole source is read before the file is replaced. Windows replaces
  // no file a program holds open, as the program's standard input is here:
  // it refuses, and the file stays as it was.
#ifdef _WIN32
  const Result held =
      gen({"read", "-o", "Main.pas"}, {.inputFile = unit, .directory = directory.path()});
  QCOMPARE(held.status, EX_IOERR);
  QVERIFY2(held.err.contains("ouvert dans un autre programme"), held.err.constData());
  QCOMPARE(entries(directory.path()), QStringList{"Main.pas"});
  // Leaves before the checks below, which expect the replacement to succeed.
  return;
#endif
  const Result saved =
      gen({"read", "-o", "Main.pas"}, {.inputFile = unit, .directory = directory.path()});
  QCOMPARE(QString::fromUtf8(saved.err), QString());
  QCOMPARE(saved.status, 0);
  QCOMPARE(saved.out, QByteArray());
  // With -o the target is Delphi, so the whole unit goes out in Windows-1252 and the accent in the
  // comment shrinks to one byte, 0xE9. Everything else equals the text read wrote to standard
  // output.
  QCOMPARE(fileContents(unit), QByteArray(rewritten).replace("l'été", "l'\xE9t\xE9"));
  QCOMPARE(entries(directory.path()), QStringList{"Main.pas"});
}

void CliTest::readOptionsThroughTheShell_data() {
#ifdef _WIN32
  QSKIP("it runs the printed command through a POSIX shell");
#else
  QTest::addColumn<QStringList>("call");
  QTest::newRow("plain words") << QStringList{"dlg", "--type", "mtError", "Fichier",
                                              "introuvable."};
  // Each word would be replaced by something else if the printed command left it unquoted:
  // variables, command output, file names, home folders or a list in braces.
  QTest::newRow("what the shell expands")
      << QStringList{"dlg",   "$HOME", "${PATH}", "`id`",  "$(id)", "*",  "?",
                     "[a-z]", "~",     "~root",   "{a,b}", "%s",    "a=b"};
  QTest::newRow("what ends or joins commands")
      << QStringList{"box", "--title", "a;b", "x|y", "a&&b", "<in", ">out", "#!", "a\\b", "(x)"};
  QTest::newRow("quotes") << QStringList{"dlg",   "--buttons", "mbYes,mbNo", "--form", "if",
                                         "l'été", "''",        "\"dit\"",    "'",      "a'b'c"};
  // The first "--" ends the options and the second is a line of the message, as are the empty word
  // and the two made of blanks.
  QTest::newRow("blanks and dashes") << QStringList{
      "box", "--title", "  deux  blancs ", "--", "-", "--", "--type", "", "\t", "  "};
  // These cannot be printed as they are without acting on the terminal, so the command has to
  // spell them in a way the shell turns back into the same characters.
  QTest::newRow("control characters")
      << QStringList{"dlg", "--", QString("a") + QChar(0x1B) + "[2Jb", QString(QChar(7)),
                     QString(QChar(0x7F)) + QChar(0x81) + "x"};
  QTest::newRow("every box choice") << QStringList{"box",
                                                   "--title",
                                                   "Confirmation",
                                                   "--icon",
                                                   "none",
                                                   "--buttons",
                                                   "MB_ABORTRETRYIGNORE",
                                                   "--default",
                                                   "3",
                                                   "--form",
                                                   "case",
                                                   "€ – “guillemets” œ"};
  QTest::newRow("a help context") << QStringList{
      "dlg", "--buttons", "mbOk,mbCancel", "--help-context", "2147483647", "Aide"};
  QTest::newRow("a long message") << QStringList{"dlg", QString(5000, 'x') + "'"};
#endif
}

// The command --options prints, run by the shells as typed, writes the
// very bytes read writes, which for the program's own call are its own.
void CliTest::readOptionsThroughTheShell() {
#ifndef _WIN32
  QFETCH(QStringList, call);
  const Result written = gen(call);
  QCOMPARE(written.status, 0);
  // The program's own output read back must come out unchanged, which sets the bytes the shells'
  // runs are compared with.
  const Result read = gen({"read"}, {.input = written.out});
  QCOMPARE(read.status, 0);
  QCOMPARE(read.out, written.out);
  const Result options = gen({"read", "--options"}, {.input = written.out});
  QCOMPARE(QString::fromUtf8(options.err), QString());
  QCOMPARE(options.status, 0);
  // One line even when the message has many or holds control characters, so that it can be copied
  // and pasted as one command.
  QVERIFY2(options.out.startsWith("dialogcrafter-gen ") && options.out.count('\n') == 1 &&
               options.out.endsWith('\n'),
           options.out.constData());
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The printed command starts with the bare program name, so the program's folder goes first in
  // PATH. An installed copy of the same name would otherwise be run instead.
  environment.insert("PATH", QFileInfo(GENERATOR_PATH).absolutePath() + ":" +
                                 environment.value("PATH", "/usr/bin:/bin"));
  for (const char* shell : {"sh", "bash"}) {
    // An empty folder for each shell: an unquoted ">out" would leave a file in it.
    WorkFolder directory;
    const Result again = run(shell, {"-c", QString::fromUtf8(options.out)},
                             {.directory = directory.path(), .environment = environment});
    QVERIFY2(again.status == 0,
             qPrintable(QString("%1: %2").arg(shell, QString::fromUtf8(again.err))));
    QCOMPARE(again.out, read.out);
    QCOMPARE(entries(directory.path()), QStringList());  // nothing redirected, nothing globbed
  }
#endif
}

namespace {

// A random command line and the description it stands for: every choice in
// any spelling users may type, options in any order, some left at their
// default, the message from arguments or standard input.
struct RandomCase {
  QStringList args;
  QByteArray input;
  Description expected;
  Encoding encoding = Encoding::Utf8;
};

// Gives the name as listed, in capitals or in small letters. It is meant for words that the
// program matches without regard to case, not for titles or lines.
QString anyCase(QRandomGenerator& random, const QString& name) {
  switch (random.bounded(3)) {
    case 0: return name;
    case 1: return name.toUpper();
    default: return name.toLower();
  }
}

// Text of the code page and beyond it, the awkward parts included:
// apostrophes, accents, blanks at the ends, tabs, dashes, brackets, letters
// the code page lacks, a character beyond 16 bits.
std::pair<QString, std::string> randomText(QRandomGenerator& random, int maxLength) {
  // Split at '|', so that sign cannot be one of the pieces. A piece is a string and not a single
  // QChar, because the emoji takes two of them. The apostrophe is listed three times to make it
  // more frequent.
  static const QStringList alphabet =
      QString::fromUtf8(
          "a|b|c|X|Y|Z| "
          "|0|9|'|'|'|\u00E9|\u00E8|\u00E0|\u00E7|\u0153|\u20AC|\u00AB|\u00BB|\t|-|=|[|]|,|;|:|!|?|"
          "\u0107|\u017C|\u03A9|\u0416|\u6F22|\u05E9|\u202F|\U0001F600")
          .split('|');
  QString text;
  // The length is drawn first and may be 0, so empty texts occur too.
  for (int n = random.bounded(maxLength + 1); n > 0; --n)
    text += alphabet[random.bounded(int(alphabet.size()))];
  // Gives the text twice: as it will be typed, and as the UTF-8 the description holds.
  return {text, text.toStdString()};
}

// Builds the command line and the description side by side from the same draws. The two must stay
// in step: a choice stored in the description without its option is right only when it equals the
// initial one.
RandomCase randomCase(QRandomGenerator& random) {
  RandomCase c;
  const bool isBox = random.bounded(2) == 1;
  c.expected.box = isBox;
  QList<QStringList> options;  // each option with its value, "--name=value" or two words
  auto add = [&](const QString& option, const QString& value) {
    // One time in three the option and its value are a single word. Otherwise they are two words
    // of the same list, which keeps them together when the options are shuffled.
    if (random.bounded(3) == 0)
      options.append({option + "=" + value});
    else
      options.append({option, value});
  };
  // An option left out keeps the window's initial choice; one equal to it is
  // given or not.
  const TAppelDLG initialDLG = initialCallDLG();
  const TAppelBOX initialBOX = initialCallBOX();
  // bounded() excludes its limit, so the result is a valid index into the table of the page
  // chosen.
  const int set = random.bounded(int(isBox ? ButtonSetsBOX.size() : ButtonSetsDLG.size()));
  // Relies on the three forms having the values 0, 1 and 2 in the order of the words below, which
  // are looked up with this same number.
  const TSortie form = TSortie(random.bounded(3));
  const QString forms[] = {random.bounded(2) ? "standart" : "standard", "if", "case"};
  if (form != (isBox ? initialBOX.Sortie : initialDLG.Sortie) || random.bounded(2))
    add("--form", anyCase(random, forms[form]));
  if (!isBox) {
    TAppelDLG& call = c.expected.dlg;
    const char* types[] = {"mtWarning", "mtError", "mtInformation", "mtConfirmation", "mtCustom"};
    // Stops the build when a type is added without its word, before the lookup below could run
    // past the array.
    static_assert(std::size(types) == MessageTypesDLG.size(), "a word for each type");
    call.Style = random.bounded(int(MessageTypesDLG.size()));
    if (call.Style != initialDLG.Style || random.bounded(2))
      add("--type", anyCase(random, types[call.Style]));
    const QStringList members[] = {{"mbOk"},
                                   {"mbOk", "mbCancel"},
                                   {"mbYes", "mbNo"},
                                   {"mbYes", "mbNo", "mbCancel"},
                                   {"mbAbort", "mbRetry"},
                                   {"mbAbort", "mbRetry", "mbIgnore"}};
    static_assert(std::size(members) == ButtonSetsDLG.size(), "the words of each set");
    call.Boutons = set;
    if (set != initialDLG.Boutons || random.bounded(2)) {
      // The words of a set may be reversed, put in any case, joined with or without a blank and
      // set in brackets: {"mbYes", "mbNo"} can become "[mbNo, mbYes]". All of these stand for the
      // same set.
      QStringList names = members[set];
      if (random.bounded(2)) std::reverse(names.begin(), names.end());
      for (QString& name : names) name = anyCase(random, name);
      QString written = names.join(random.bounded(2) ? ", " : ",");
      if (random.bounded(2)) written = "[" + written + "]";
      add("--buttons", written);
    }
    call.Aide = random.bounded(2);
    if (call.Aide) {
      // Written without leading zeros, as the generator must show it, so the same string serves
      // for both sides.
      call.Contexte = std::to_string(random.bounded(100000));
      add("--help-context", QString::fromStdString(call.Contexte));
    }
    call.Sortie = form;
  } else {
    TAppelBOX& call = c.expected.boxCall;
    const char* icons[] = {"MB_ICONEXCLAMATION", "MB_ICONSTOP", "MB_ICONINFORMATION",
                           "MB_ICONQUESTION", "none"};
    const char* sets[] = {"MB_OK",          "MB_OKCANCEL",    "MB_YESNO",
                          "MB_YESNOCANCEL", "MB_RETRYCANCEL", "MB_ABORTRETRYIGNORE"};
    static_assert(std::size(icons) == IconsBOX.size(), "a word for each icon");
    static_assert(std::size(sets) == ButtonSetsBOX.size(), "a word for each set");
    call.Style = random.bounded(int(IconsBOX.size()));
    if (call.Style != initialBOX.Style || random.bounded(2))
      add("--icon", anyCase(random, icons[call.Style]));
    call.Boutons = set;
    if (set != initialBOX.Boutons || random.bounded(2))
      add("--buttons", anyCase(random, sets[set]));
    // Drawn from the number of buttons in the chosen set, so the program has no ground to refuse
    // it: a set of three gives 1, 2 or 3.
    call.Defaut = 1 + random.bounded(ButtonSetsBOX[set].count);
    if (call.Defaut != initialBOX.Defaut || random.bounded(2))
      add("--default", QString::number(call.Defaut));
    // Two times in three there is a title, possibly empty. Without the option the description
    // keeps the initial one.
    if (random.bounded(3)) {
      const auto [typed, bytes] = randomText(random, 40);
      add("--title", typed);
      call.Titre = bytes;
    }
    call.Sortie = form;
  }
  // The target by its encoding, by --target, or both.
  switch (random.bounded(6)) {
    case 0: {
      // Any encoding, by any of its spellings.
      const EncodingName& encoding = Encodings[random.bounded(int(Encodings.size()))];
      const std::string_view word = random.bounded(2) ? encoding.alias : encoding.name;
      // Set from the same entry the word comes from, so a name and its alias lead to the same
      // expected bytes.
      c.encoding = encoding.encoding;
      add("--encoding",
          anyCase(random, QString::fromLatin1(word.data(), static_cast<qsizetype>(word.size()))));
      break;
    }
    case 1:
      c.encoding = Encoding::Windows1252;
      add("--target", anyCase(random, "delphi"));
      break;
    case 2:
      // Both options are given and agree, which the program accepts; errors_data has the pairs
      // that contradict each other.
      c.encoding = Encoding::Windows1252;
      add("--target", "delphi");
      add("--encoding", "cp1252");
      break;
    // Lazarus means UTF-8, the value c.encoding already has, as it has in the two remaining cases
    // where nothing is asked for.
    case 3: add("--target", anyCase(random, "lazarus")); break;
    default: break;
  }
  // Order is free because no option is added twice; with a repeated one the last would win and the
  // shuffle would change the meaning.
  std::shuffle(options.begin(), options.end(), random);

  std::vector<std::string> lines;
  QStringList typedLines;
  for (int n = 1 + random.bounded(4); n > 0; --n) {
    // About one line in eight may have up to 600 pieces, more than the generator can leave on one
    // source line.
    const auto [typed, bytes] = randomText(random, random.bounded(8) == 0 ? 600 : 30);
    typedLines << typed;
    lines.push_back(bytes);
  }
  (isBox ? c.expected.boxCall.Lignes : c.expected.dlg.Lignes) = lines;

  c.args << (isBox ? "box" : "dlg");
  for (const QStringList& option : options) c.args << option;
  if (random.bounded(2)) {
    // Every line with its end; the last end may go, unless the last line is
    // empty (then its end is what makes it a line).
    const QByteArray end = random.bounded(2) ? "\r\n" : "\n";
    for (const QString& line : typedLines) c.input += line.toUtf8() + end;
    // "a" and "b" without the last line end are still two lines. If the last line is empty,
    // removing its end would remove the line: "a\n\n" would become "a\n", which is one line only.
    if (!typedLines.last().isEmpty() && random.bounded(2)) c.input.chop(end.size());
    if (typedLines.size() == 1 && typedLines.last().isEmpty() && random.bounded(2))
      c.input.clear();  // nothing at all is one empty line too
  } else {
    // The texts may begin with a dash, so "--" must come before them to keep them from being read
    // as options.
    c.args << "--" << typedLines;
  }
  return c;
}

}  // namespace

// Seeded, so that a failure comes back the same on the next run.
void CliTest::randomCommandLines() {
  QRandomGenerator random(20261230);
  // One generator serves all the rounds, so a given round comes back only if the ones before it
  // make the same draws.
  for (int n = 0; n < 300; ++n) {
    const RandomCase c = randomCase(random);
    const Result result = inProcess(c.args, c.input);
    // Printed with a failure, as it is all that is needed to run the same command by hand.
    const QString shown = c.args.join(" | ") + "\ninput: " + QString::fromUtf8(c.input);
    QVERIFY2(result.status == 0, qPrintable(shown + "\n" + QString::fromUtf8(result.err)));
    QVERIFY2(result.out == printed(c.expected, c.encoding), qPrintable(shown));
  }
}

// A valid command line with one word replaced by noise: the program says
// why and writes nothing at all, or takes the noise as text or as a file
// name; it never crashes.
void CliTest::randomDamage() {
  QRandomGenerator random(42);
  const QStringList noise{"-", "--",     "--type",    "--form=", "-o",     "[",       "mbOk,", "4",
                          "",  "\u00E9", "--default", "MB_OK",   "\u2603", "--title", "-h"};
  for (int n = 0; n < 200; ++n) {
    RandomCase c = randomCase(random);
    // A word after the command replaced, or one more word at the end.
    const qsizetype at = 1 + random.bounded(int(c.args.size()));
    // Makes room for the extra word, so that the assignment below stays inside the list.
    if (at == c.args.size()) c.args << QString();
    c.args[at] = noise[random.bounded(int(noise.size()))];
    // The noise may be "-o", with the next word as its file name, so each round gets a folder of
    // its own to look into.
    WorkFolder directory;
    const Result result = gen(c.args, {.input = c.input, .directory = directory.path()});
    const QString shown = c.args.join(" | ");
#ifdef _WIN32
    // Noise after -o may be a name Windows refuses (':', '?', '*'...).
    const bool refusedName = result.status == EX_CANTCREAT;
#else
    // Or a line of the message after -o, longer than a name may be.
    const bool refusedName =
        result.status == EX_CANTCREAT && result.err.contains("nom de fichier trop long");
#endif
    QVERIFY2(result.status == 0 || result.status == EX_USAGE || result.status == EX_DATAERR ||
                 refusedName,
             qPrintable(shown + QString("\nstatus %1").arg(result.status)));
    if (result.status == 0) {
      QVERIFY2(result.err.isEmpty(), qPrintable(shown));
      // On standard output, or in the one file -o names.
      const QStringList written = entries(directory.path());
      // Exactly one of the two must hold: text on standard output, or one file in the folder. Both
      // at once or neither would fail.
      QVERIFY2(result.out.endsWith('\n') != (written.size() == 1), qPrintable(shown));
    } else {
      QVERIFY2(result.out.isEmpty(), qPrintable(shown));
      QCOMPARE(entries(directory.path()), QStringList());
      QVERIFY2(result.err.startsWith("dialogcrafter-gen : "), qPrintable(shown));
      // Counting line ends checks that a usage error has its two lines, any other refusal one, and
      // that no line feed from the noise got through.
      QCOMPARE(result.err.count('\n'), result.status == EX_USAGE ? 2 : 1);
    }
  }
}

#ifndef _WIN32
namespace {

// The system's reason as the program's sentences hold it (the C library's
// on POSIX systems; on Windows the writer's own French, written out).
QString reason(int error) { return reasonText(error); }

}  // namespace
#endif

void CliTest::fileNameShownWithCodePoints() {
  WorkFolder directory;
  // The folder in the name does not exist, so the creation fails. The line feed and the escape
  // character are legal in a POSIX file name and must still not reach the terminal as they are.
  const Result result =
      gen({"dlg", "-o", "absent\n\x1B[2J/x.txt", "x"}, {.directory = directory.path()});
#ifdef _WIN32
  const QString why = "un nom de fichier ne peut contenir U+000A sous Windows";
#else
  const QString why = reason(ENOENT);
#endif
  // The expected path keeps "[2J" after the code points: only the control characters are replaced,
  // and the rest of the name stays readable.
  const QString shown =
      QDir::toNativeSeparators(directory.path() + "/absent<U+000A><U+001B>[2J/x.txt");
  QCOMPARE(QString::fromUtf8(result.err),
           QString::fromUtf8(
               systemLines(QString("dialogcrafter-gen : ne peut créer le fichier %1 : %2\n")
                               .arg(shown, why)
                               .toUtf8())));
  QCOMPARE(result.status, EX_CANTCREAT);
}

void CliTest::closedStandardStreams_data() {
#ifdef _WIN32
  QSKIP(
      "the streams are closed by a POSIX shell; a Windows program started without them has none to "
      "close");
#else
  QTest::addColumn<QString>("command");  // for the shell, the program as $0
  QTest::addColumn<QByteArray>("message");
  // "<&-" closes the stream before the program starts. No line is given, so dlg has to read its
  // message from there.
  QTest::newRow("standard input") << "exec \"$0\" dlg <&-"
                                  << dataError(
                                         "lecture de l'entrée standard impossible : elle est "
                                         "fermée");
  // A line is given, so standard input is not needed and the failure is that of the output.
  QTest::newRow("standard output")
      << "exec \"$0\" dlg x >&-"
      << dataError("écriture sur la sortie standard impossible : elle est fermée");
  // With both closed, the input is reported, since the message is read before anything can be
  // written.
  QTest::newRow("both") << "exec \"$0\" dlg <&- >&-"
                        << dataError("lecture de l'entrée standard impossible : elle est fermée");
#endif
}

// Said plainly, not with the reason of a descriptor Qt opened in its place.
void CliTest::closedStandardStreams() {
#ifndef _WIN32
  QFETCH(QString, command);
  QFETCH(QByteArray, message);
  const Result result = run("sh", {"-c", command, QStringLiteral(GENERATOR_PATH)});
  QCOMPARE(QString::fromUtf8(result.err), QString::fromUtf8(message));
  // The table's messages are built with dataError for their shape alone; the status is the one for
  // input and output errors.
  QCOMPARE(result.status, EX_IOERR);
#endif
}

// The message typed on a terminal ends at the first Ctrl-D.
void CliTest::oneEndOfInputOnATerminal() {
#ifdef _WIN32
  QSKIP("it types on a POSIX terminal (forkpty)");
#else
  int terminal = -1;
  // The child gets a new terminal as its standard input, output and error, and the parent holds
  // the other end of it.
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  QVERIFY(child >= 0);
  if (child == 0) {
    execl(GENERATOR_PATH, GENERATOR_PATH, "dlg", static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit ends the child at once, so that it does not go on as a
    // second copy of the test.
    _exit(127);
  }
  const auto send = [&](const char* bytes) {
    // A write cut short counts as a failure, since the child would then wait for the rest of the
    // line.
    return ::write(terminal, bytes, std::strlen(bytes)) == ssize_t(std::strlen(bytes));
  };
  QVERIFY(send("un\n"));
  QVERIFY(send("deux\n\x04"));  // Ctrl-D at the start of a line, once
  QByteArray shown;
  int status = -1;
  QElapsedTimer waited;
  waited.start();
  // Reads while it waits: a child that filled the terminal's buffer would block and never end. The
  // loop gives up after ten seconds.
  while (waited.elapsed() < 10000) {
    pollfd ready{terminal, POLLIN, 0};
    if (poll(&ready, 1, 50) > 0) {
      char buffer[4096];
      const ssize_t got = ::read(terminal, buffer, sizeof buffer);
      if (got > 0) shown.append(buffer, got);
    }
    // WNOHANG returns at once, and the 50 ms of the poll above set the pace. When the child has
    // ended, this call also collects its status.
    if (waitpid(child, &status, WNOHANG) == child) break;
  }
  // Gives 0 only while the child is still running. If the loop already collected it there is no
  // child left, the call fails and status keeps its value.
  if (waitpid(child, &status, WNOHANG) == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    close(terminal);
    QFAIL(qPrintable("still reading after one end of input; the terminal shows: " +
                     QString::fromUtf8(shown)));
  }
  // What it wrote just before it ended may not have been read yet.
  for (pollfd ready{terminal, POLLIN, 0}; poll(&ready, 1, 100) > 0;) {
    char buffer[4096];
    const ssize_t got = ::read(terminal, buffer, sizeof buffer);
    // Once the child's side is closed, the read gives an error or nothing, and the loop must end.
    if (got <= 0) break;
    shown.append(buffer, got);
  }
  close(terminal);
  QVERIFY(WIFEXITED(status));
  QCOMPARE(WEXITSTATUS(status), 0);
  // The window's initial call with those lines, as the generator writes it.
  TAppelDLG call = initialCallDLG();
  call.Lignes = {"un", "deux"};
  const GeneratedSource generated = GenererSourceDLG(call);
  const std::string_view source = generated.text();
  // Only the first line is looked for, and anywhere in the text: the terminal also echoes what was
  // typed and turns each line feed into CR LF, so the whole output would not compare equal.
  const QByteArray firstLine = QByteArray(source.data(), qsizetype(source.find('\n')));
  QVERIFY2(shown.contains(firstLine), shown.constData());
#endif
}

// Under a Latin-1 locale, every message on standard error is Latin-1, the
// system's reason as the program's own words.
void CliTest::messagesInTheLocaleEncoding() {
#ifdef _WIN32
  QSKIP(
      "POSIX locales (localedef, LC_ALL); on Windows the program writes UTF-8, which "
      "test_console_win reads");
#else
  // An empty answer means the locale could not be made; the test is then skipped, since there is
  // nothing to run it under.
  const QString locales = QString::fromStdString(latin1FrenchLocales());
  if (locales.isEmpty()) QSKIP("localedef cannot make fr_FR.ISO-8859-1 here");
  WorkFolder directory;
  const QString readOnly = directory.filePath("lecture-seule.txt");
  QVERIFY(writeBytes(readOnly, "old"));
  QVERIFY(QFile::setPermissions(readOnly, QFile::ReadOwner));
  QProcessEnvironment latin1 = QProcessEnvironment::systemEnvironment();
  // LOCPATH makes the C library look for the locale in the folder just prepared, LC_ALL selects
  // it, and LANGUAGE sets the language of its messages.
  latin1.insert("LOCPATH", locales);
  latin1.insert("LC_ALL", "fr_FR.ISO-8859-1");
  latin1.insert("LANGUAGE", "fr");
  const Result result = gen({"dlg", "-o", readOnly, "x"}, {.environment = latin1});
  QCOMPARE(result.status, EX_CANTCREAT);
  // "accordée" where the French catalogue of the C library is installed.
  const QByteArray french =
      "permission non accord\xE9"
      "e";
  const QByteArray expected =
      "dialogcrafter-gen : ne peut cr\xE9"
      "er le fichier " +
      QFile::encodeName(readOnly) + " : ";
  // The path goes through encodeName, as file names are bytes. Only the text around it is expected
  // in Latin-1.
  QVERIFY2(result.err.startsWith(expected), result.err.constData());
  const QByteArray said = result.err.mid(expected.size());
  // Two endings are right: the French sentence when the catalogue is installed, or else the reason
  // as this process gets it, in Latin-1.
  QVERIFY2(said == french + "\n" || said == reason(EACCES).toLatin1() + "\n", said.constData());
  // The help too: one encoding on each stream.
  const Result help = gen({"--help"}, {.environment = latin1});
  QCOMPARE(help.status, 0);
  QVERIFY2(help.out.contains("\xC9"
                             "crit le source"),
           help.out.left(300).constData());
  // 0xC3 is the first byte of a French accented letter in UTF-8, so finding one would mean that
  // part of the help was not converted.
  QVERIFY(!help.out.contains("\xC3"));
#endif
}

// Under a Latin-1 locale the arguments are Latin-1, as the terminal types
// them, and so are the values a refusal quotes; standard input stays UTF-8;
// -o names the file by the bytes given, as the shell's > does.
void CliTest::argumentsInTheLocaleEncoding_data() {
#ifdef _WIN32
  QSKIP(
      "POSIX locales (localedef, LC_ALL); Windows hands a program its arguments as UTF-16, "
      "which test_console_win passes");
#else
  QTest::addColumn<QString>("arguments");  // for the shell
  QTest::addColumn<QByteArray>("input");
  // The same command in UTF-8, run in-process, gives the expected result, so no row needs its
  // output written out.
  QTest::addColumn<QStringList>("sameAs");  // in UTF-8, in-process
  QTest::addColumn<QString>("file");        // -o's, as UTF-8 names it
  QTest::newRow("a line") << "dlg ok \"$(printf 'V\\351rifiez l\\047\\351t\\351')\"" << QByteArray()
                          << QStringList{"dlg", "ok", "Vérifiez l'été"} << QString();
  QTest::newRow("the title")
      << "box --title \"$(printf '\\311t\\351')\" \"$(printf '\\340 bient\\364t')\"" << QByteArray()
      << QStringList{"box", "--title", "Été", "à bientôt"} << QString();
  // The refusal quotes the value, so this row checks both ways: the argument read from Latin-1 and
  // the message written back in it.
  QTest::newRow("a value a refusal quotes")
      << "dlg --type \"$(printf 'mt\\311t\\351')\" x" << QByteArray()
      << QStringList{"dlg", "--type", "mtÉté", "x"} << QString();
  // The input is UTF-8 although the locale is Latin-1, and must give the same as that line given
  // as an argument.
  QTest::newRow("standard input, in UTF-8")
      << "dlg" << QByteArray("V\xC3\xA9rifiez\n") << QStringList{"dlg", "Vérifiez"} << QString();
  // The expected run uses a plain name, as just the contents of the two files are compared. The
  // name itself is checked by opening the file by its bytes.
  QTest::newRow("-o, its name's bytes as given")
      << "dlg -o \"$(printf '\\351t\\351.inc')\" \"$(printf '\\351t\\351')\"" << QByteArray()
      << QStringList{"dlg", "-o", "ete.inc", "été"} << QString("ete.inc");
#endif
}

void CliTest::argumentsInTheLocaleEncoding() {
#ifndef _WIN32
  QFETCH(QString, arguments);
  QFETCH(QByteArray, input);
  QFETCH(QStringList, sameAs);
  QFETCH(QString, file);
  const QString locales = QString::fromStdString(latin1FrenchLocales());
  if (locales.isEmpty()) QSKIP("localedef cannot make fr_FR.ISO-8859-1 here");
  QProcessEnvironment latin1 = QProcessEnvironment::systemEnvironment();
  latin1.insert("LOCPATH", locales);
  latin1.insert("LC_ALL", "fr_FR.ISO-8859-1");
  latin1.insert("LANGUAGE", "fr");
  WorkFolder directory, expectedDirectory;
  const Result result =
      run("sh", {"-c", "exec \"$0\" " + arguments, QStringLiteral(GENERATOR_PATH)},
          {.input = input, .directory = directory.path(), .environment = latin1});
  const Result expected = [&] {
    QStringList args = sameAs;
    // The in-process run has no working folder of its own, so its file is given by a full path in
    // a second folder. The name is found in the list by its text.
    if (!file.isEmpty()) args[args.indexOf(file)] = expectedDirectory.filePath(file);
    return inProcess(args, input);
  }();
  // Standard error in the locale's encoding.
  QCOMPARE(result.err, QString::fromUtf8(expected.err).toLatin1());
  QCOMPARE(result.status, expected.status);
  // The source is compared byte for byte, without the conversion that standard error gets.
  QCOMPARE(result.out, expected.out);
  if (!file.isEmpty()) {
    const QByteArray name = QFile::encodeName(directory.path()) + "/\xE9t\xE9.inc";
    QFile written;
    // Opened through the system call, because QFile would turn a QString name into bytes by the
    // encoding of the test's own locale. AutoCloseHandle leaves closing the descriptor to the
    // QFile.
    QVERIFY2(written.open(::open(name.constData(), O_RDONLY), QIODevice::ReadOnly,
                          QFile::AutoCloseHandle),
             name.constData());
    QCOMPARE(written.readAll(), fileContents(expectedDirectory.filePath(file)));
  }
#endif
}

// On POSIX systems Ctrl-Z is a character like another (Ctrl-D ends what is
// typed): a line holds it.
void CliTest::ctrlZIsACharacter() {
#ifdef _WIN32
  QSKIP("on Windows Ctrl-Z at the start of a line ends the input: test_console_win");
#else
  // The character stands alone on one line and at the end of another. If it ended the input, the
  // message would stop after "un".
  const Result result = gen({"dlg"}, {.input = "un\n\x1A\ndeux\x1A\n"});
  QCOMPARE(QString::fromUtf8(result.err), QString());
  QCOMPARE(result.status, 0);
  QCOMPARE(result.out, printed(dlg({"un", "\x1A", "deux\x1A"}), Encoding::Utf8));
#endif
}

// Nothing in the environment to reach a display, and it still works.
void CliTest::runsWithoutADisplay() {
#ifdef _WIN32
  QSKIP(
      "a display is reached through the environment on X11 and Wayland, and Windows has none to "
      "take away");
#else
  // Starts empty instead of removing known names, so a variable nobody thought of cannot help the
  // program either.
  QProcessEnvironment bare;
  bare.insert("PATH", "/usr/bin:/bin");
  const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
  // The settings of the sanitizers are passed on, as a program built with them reads its options
  // there.
  for (const char* kept : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
    if (system.contains(kept)) bare.insert(kept, system.value(kept));
  const Result result = gen({"box", "--buttons", "MB_YESNO", "--icon", "MB_ICONQUESTION", "--form",
                             "if", "--title", "Confirmation", "Supprimer le fichier ?"},
                            {.environment = bare});
  QCOMPARE(QString::fromUtf8(result.err), QString());
  QCOMPARE(result.status, 0);
  Description d = box({"Supprimer le fichier ?"});
  d.boxCall.Boutons = 2;
  d.boxCall.Style = 3;
  d.boxCall.Sortie = soIf;
  d.boxCall.Titre = "Confirmation";
  // Compares the whole output, so a program that starts without a display but prints less does not
  // pass.
  QCOMPARE(result.out, printed(d, Encoding::Utf8));
#endif
}

// The libraries the program asks the loader for: Qt Core, never the
// graphical part of Qt nor anything that talks to a display.
void CliTest::linksNothingOfTheDisplay() {
#ifdef _WIN32
  QSKIP("it reads the ELF libraries the program needs (readelf)");
#else
  const Result result = run("readelf", {"-d", GENERATOR_PATH});
  QCOMPARE(result.status, 0);
  QStringList needed;
  // The name stands in square brackets at the end of its line: the text after '[' is taken and the
  // closing bracket cut off, which leaves "libQt6Core.so.6".
  for (const QByteArray& line : result.out.split('\n'))
    if (line.contains("(NEEDED)"))
      needed << QString::fromUtf8(line.mid(line.indexOf('[') + 1)).chopped(1);
  // Also proves that the names were read: with an empty list the loop below would pass without
  // checking anything.
  QVERIFY2(needed.contains("libQt6Core.so.6"), qPrintable(needed.join(' ')));
  for (const QString& library : needed)
    for (const char* display : {"Gui", "Widgets", "X11", "xcb", "GL", "wayland", "Svg"})
      QVERIFY2(!library.contains(display), qPrintable(library));
#endif
}

// The desktop program draws its recorded pictures with Qt Gui alone: Qt Svg
// is for the build.
void CliTest::desktopProgramLinksNoSvg() {
#ifdef _WIN32
  QSKIP("it reads the ELF libraries the program needs (readelf); the Windows Qt has no Svg at all");
#else
  const Result result = run("readelf", {"-d", DESKTOP_PATH});
  QCOMPARE(result.status, 0);
  // Looks for a library that must be there before the one that must not, so an output in an
  // unexpected form fails instead of passing.
  QVERIFY2(result.out.contains("[libQt6Widgets.so.6]"), result.out.constData());
  QVERIFY2(!result.out.contains("Svg"), result.out.constData());
#endif
}

// Creates a QCoreApplication, with no connection to a display, so this test itself runs where the
// program must.
QTEST_GUILESS_MAIN(CliTest)
#include "test_cli.moc"

// SPDX-License-Identifier: MIT
// dialogcrafter-gen run in-process through runGenerator, its standard streams
// in memory: what a process cannot easily be made to meet (a stream closed
// from the start, a read that fails part-way, a write refused at any byte,
// memory running out, a signal in the middle of -o); and read's tables, a
// call and its place in the user's code written again, its refusals, the
// command line --options prints run again. The names -o may be
// given and the stop signals are POSIX's, tested where they exist; Windows'
// names are test_textfile_win's.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <numeric>
#include <optional>
#include <tuple>
#include <utility>

#include "Calls.h"
#include "CodePage.h"
#include "Command.h"
#include "Console.h"
#include "Files.h"
#include "Generator.h"
#include "Reader.h"
#include "SysExits.h"
#include "TextFile.h"
#ifndef _WIN32
#include "FileNames.h"
#include "StopSignals.h"
#endif

// Every allocation through operator new counts down while armed; the one at
// zero fails as when memory runs out.
namespace {
std::atomic<long> allocationsLeft{-1};
}  // namespace

// These are the allocator itself: their free() pairs with their malloc(),
// which GCC, inlining a delete where it sees a new, cannot tell.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (allocationsLeft.load() >= 0 && allocationsLeft.fetch_sub(1) == 0) throw std::bad_alloc();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// Streams over memory whose reads and writes the test steers.
struct Memory {
  std::string input, out, err;
  std::size_t readAt = 0;
  std::size_t failReadAfter = std::string::npos;  // bytes read before the read fails
  std::size_t outRoom = std::string::npos;        // bytes standard output takes
  bool inputClosed = false, outputClosed = false;

  GeneratorStreams streams() {
    GeneratorStreams s;
    s.read = [this](char* data, std::size_t size) -> std::ptrdiff_t {
      if (readAt >= failReadAfter) {
        errno = EIO;
        return -1;
      }
      const std::size_t taken =
          std::min({size, input.size() - readAt, failReadAfter - std::min(failReadAfter, readAt)});
      std::copy_n(input.data() + readAt, taken, data);
      readAt += taken;
      return static_cast<std::ptrdiff_t>(taken);
    };
    s.write = [this](std::string_view bytes) {
      const std::size_t taken = std::min(bytes.size(), outRoom - std::min(outRoom, out.size()));
      out.append(bytes.substr(0, taken));
      if (taken == bytes.size()) return true;
      errno = ENOSPC;
      return false;
    };
    s.writeError = [this](std::string_view bytes) {
      err.append(bytes);
      return true;
    };
    s.inputClosed = inputClosed;
    s.outputClosed = outputClosed;
    return s;
  }
};

QString text(const std::string& bytes) { return QString::fromStdString(bytes); }

// ---- read

QByteArray bytes(const std::string& text) { return QByteArray::fromStdString(text); }

std::vector<std::string> words(const QStringList& args) {
  std::vector<std::string> list;
  for (const QString& arg : args) list.push_back(arg.toStdString());
  return list;
}

// What dlg or box prints for the arguments: the program's own source.
std::string written(const QStringList& args) { return runGenerator(words(args)).out; }

// The text with each LF as CR LF, one that has a CR before it apart (the
// program's lines end so on Windows).
std::string crlf(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

// What read prints for source written with these line ends: the same,
// but on Windows, whose standard output ends every line with CR LF.
std::string printed(std::string_view text) {
  return SystemLineEnd == "\r\n" ? crlf(text) : std::string(text);
}

// The words of a command line as a POSIX shell splits them, for the line
// --options prints: blanks between words, '...' taken as it is, \c outside
// quotes the character c, "$(printf '\ooo...')" the bytes of the octal
// escapes. Nothing else the shell would act on may stand outside quotes:
// none when it does.
std::optional<std::vector<std::string>> shellWords(std::string_view line) {
  constexpr std::string_view printfOpens = "\"$(printf '", printfCloses = "')\"";
  std::vector<std::string> list;
  std::string word;
  bool inWord = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ' ') {
      if (inWord) list.push_back(std::exchange(word, {}));
      inWord = false;
      continue;
    }
    inWord = true;
    if (c == '\'') {
      const std::size_t close = line.find('\'', i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      word += line.substr(i + 1, close - i - 1);
      i = close;
    } else if (c == '\\') {
      if (++i == line.size()) return std::nullopt;
      word += line[i];
    } else if (line.substr(i).starts_with(printfOpens)) {
      i += printfOpens.size();
      for (; i + 3 < line.size() && line[i] == '\\'; i += 4) {
        const std::string_view digits = line.substr(i + 1, 3);
        if (!std::all_of(digits.begin(), digits.end(), [](char d) { return d >= '0' && d <= '7'; }))
          return std::nullopt;
        word += char((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
      }
      if (!line.substr(i).starts_with(printfCloses)) return std::nullopt;
      i += printfCloses.size() - 1;
    } else if (std::string_view("\"$`;&|<>()*?[]{}~#!").find(c) != std::string_view::npos ||
               static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
      return std::nullopt;  // the shell, a terminal or a locale would act on it
    } else {
      word += c;
    }
  }
  if (inWord) list.push_back(word);
  return list;
}

// The calls the tables read back, as dlg and box write them (their form
// apart): every kind of choice and of text.
const QList<QPair<QString, QStringList>>& readCalls() {
  static const QList<QPair<QString, QStringList>> calls{
      {"dlg, the initial call", {"dlg", "x"}},
      {"dlg, three buttons and help",
       {"dlg", "--type", "mtConfirmation", "--buttons", "mbYes,mbNo,mbCancel", "--help-context",
        "12", "Enregistrer l'été ?", "Elles seront perdues."}},
      {"dlg, help context 0", {"dlg", "--type", "mtError", "--help-context", "0", "Erreur"}},
      {"dlg, control characters and a dash",
       {"dlg", "--type", "mtCustom", "--buttons", "mbAbort,mbRetry", "--", "a\tb", "", "-c"}},
      {"dlg, continued lines", {"dlg", "--buttons", "mbOk,mbCancel", QString(3000, 'm')}},
      {"dlg, an empty message", {"dlg", ""}},
      {"dlg, apostrophes only", {"dlg", "--buttons", "mbAbort,mbRetry,mbIgnore", "''", "'"}},
      {"box, the initial call", {"box", "x"}},
      {"box, every choice",
       {"box", "--title", "Confirmation", "--icon", "MB_ICONQUESTION", "--buttons",
        "MB_YESNOCANCEL", "--default", "2", "Supprimer « l'élément » ?"}},
      {"box, no icon, an empty title",
       {"box", "--title", "", "--icon", "none", "--buttons", "MB_RETRYCANCEL", "€ – œ"}},
      {"box, a long title",
       {"box", "--buttons", "MB_ABORTRETRYIGNORE", "--default", "3", "--title", QString(300, 'T'),
        "x"}},
      {"box, shell words", {"box", "--title", "$HOME `id`", "--icon", "MB_ICONSTOP", "\"*\" \\ !"}},
      {"dlg, beyond the code page",
       {"dlg", "--buttons", "mbYes,mbNo,mbCancel", "Czy zapisać?", "'Ελληνικά' 😀", "\u202Fשמור"}},
      {"box, beyond the code page",
       {"box", "--title", "Вопрос", "--buttons", "MB_YESNO", "保存？"}},
  };
  return calls;
}

const QStringList readForms{"standart", "if", "case"};

// How many buttons the call of the source has, read back: the forms the
// window offers for them are those read tells from the user's own
// statements (an if on three buttons is one of the user's).
int buttonsOf(const std::string& source) {
  const ReadResult result = readCall(source);
  const auto* read = std::get_if<ReadCall>(&result);
  if (!read) return 0;
  return read->page == CallPage::DLG ? ButtonSetsDLG[read->dlg.Boutons].count
                                     : ButtonSetsBOX[read->box.Boutons].count;
}

bool offered(int buttons, const QString& form) {
  return offersOutput(buttons, TSortie(readForms.indexOf(form)));
}

// The call's arguments with options put right after the command, before
// any "--".
QStringList with(QStringList call, const QStringList& options) {
  for (qsizetype i = 0; i < options.size(); ++i) call.insert(1 + i, options[i]);
  return call;
}

GeneratorRun runRead(const QStringList& args, const QByteArray& input) {
  return runGenerator(words(args), std::string_view(input.constData(), std::size_t(input.size())));
}

// Pascal source with its call at '@': the same with the call as written,
// and with it as read writes it.
QByteArray placed(std::string source, std::string_view call) {
  source.replace(source.find('@'), 1, call);
  return bytes(source);
}

}  // namespace

class CommandTest : public QObject {
  Q_OBJECT
 private slots:
  void memoryRun();
  void closedStreams_data();
  void closedStreams();
  void inputFailsPartWay();
  void outputRefusedAtEveryByte();
  void outputNames_data();
  void outputNames();
  void messageBound();
  void messageAndTitleBound_data();
  void messageAndTitleBound();
  void decomposedAccents_data();
  void decomposedAccents();
  void everyCharacter_data();
  void everyCharacter();
  void helpContextAsTheWindowPassesIt_data();
  void helpContextAsTheWindowPassesIt();
  void targetAndEncoding_data();
  void targetAndEncoding();
  void standardInputEncodings_data();
  void standardInputEncodings();
  void outOfMemoryAtEveryAllocation_data();
  void outOfMemoryAtEveryAllocation();
  void outputStoppedBySignal_data();
  void outputStoppedBySignal();

  void readWritesTheCallAgain_data();
  void readWritesTheCallAgain();
  void readKeepsTheUserCode_data();
  void readKeepsTheUserCode();
  void readRefusals_data();
  void readRefusals();
  void readToFile();
  void readEveryCharacter_data();
  void readEveryCharacter();
  void readOptions_data();
  void readOptions();
  void readOptionsWords_data();
  void readOptionsWords();
};

// The same source as a process gives, from arguments and from input.
void CommandTest::memoryRun() {
  const GeneratorRun fromArgs = runGenerator({"dlg", "un", "deux"});
  QCOMPARE(text(fromArgs.err), QString());
  QCOMPARE(fromArgs.status, 0);
  // The window's initial call with those lines, as the generator writes it.
  TAppelDLG call = initialCallDLG();
  call.Lignes = {"un", "deux"};
  QCOMPARE(text(fromArgs.out),
           text(withSystemLineEnds(GenererSourceDLG(call, Target::Lazarus).text())));
  const GeneratorRun fromInput = runGenerator({"dlg"}, "un\r\ndeux\r\n");
  QCOMPARE(fromInput.status, 0);
  QCOMPARE(fromInput.out, fromArgs.out);
  const GeneratorRun usage = runGenerator({"dlg", "--type", "mtFoo"});
  QCOMPARE(usage.status, EX_USAGE);
  QCOMPARE(usage.out, std::string());
  QVERIFY(text(usage.err).startsWith("dialogcrafter-gen : valeur inconnue « mtFoo » pour --type"));
}

void CommandTest::closedStreams_data() {
  QTest::addColumn<bool>("inputClosed");
  QTest::addColumn<bool>("outputClosed");
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QString>("message");
  QTest::newRow("input closed") << true << false << QStringList{"dlg"}
                                << "lecture de l'entrée standard impossible : elle est fermée";
  QTest::newRow("output closed") << false << true << QStringList{"dlg", "x"}
                                 << "écriture sur la sortie standard impossible : elle est fermée";
  QTest::newRow("output closed, --help")
      << false << true << QStringList{"--help"}
      << "écriture sur la sortie standard impossible : elle est fermée";
  QTest::newRow("input closed, read")
      << true << false << QStringList{"read"}
      << "lecture de l'entrée standard impossible : elle est fermée";
  for (const QStringList& args : {QStringList{"read"}, QStringList{"read", "--options"}})
    QTest::newRow(qPrintable("output closed, " + args.join(' ')))
        << false << true << args << "écriture sur la sortie standard impossible : elle est fermée";
}

void CommandTest::closedStreams() {
  QFETCH(bool, inputClosed);
  QFETCH(bool, outputClosed);
  QFETCH(QStringList, args);
  QFETCH(QString, message);
  Memory memory;
  memory.input = "MessageDlg('lu par read seul', mtWarning, [mbOk], 0);\n";
  memory.inputClosed = inputClosed;
  memory.outputClosed = outputClosed;
  std::vector<std::string> arguments;
  for (const QString& a : args) arguments.push_back(a.toStdString());
  QCOMPARE(runGenerator(arguments, memory.streams()), EX_IOERR);
  QCOMPARE(text(memory.err),
           text(withSystemLineEnds("dialogcrafter-gen : " + message.toStdString() + "\n")));
  QCOMPARE(memory.out, std::string());
}

// A read that fails after K bytes, for every K: never a source made of
// part of the message.
void CommandTest::inputFailsPartWay() {
  const std::string input = "MessageDlg('un'+#13+'deux', mtWarning, [mbOk], 0);\n";
  for (std::size_t k = 0; k < input.size() * 2; ++k) {
    Memory memory;
    memory.input = input;
    memory.failReadAfter = k % input.size();
    QCOMPARE(runGenerator({k < input.size() ? "dlg" : "read"}, memory.streams()), EX_IOERR);
    QCOMPARE(memory.out, std::string());
    QVERIFY2(text(memory.err)
                 .startsWith("dialogcrafter-gen : lecture de l'entrée standard impossible : "),
             memory.err.c_str());
  }
}

void CommandTest::outputRefusedAtEveryByte() {
  const std::string whole = runGenerator({"dlg", "--form", "case", "x"}).out;
  QVERIFY(!whole.empty());
  for (std::size_t k = 0; k < whole.size(); ++k) {
    Memory memory;
    memory.outRoom = k;
    QCOMPARE(runGenerator({"dlg", "--form", "case", "x"}, memory.streams()), EX_IOERR);
    QCOMPARE(memory.out, whole.substr(0, k));
    QVERIFY2(text(memory.err)
                 .startsWith("dialogcrafter-gen : écriture sur la sortie standard impossible : "),
             memory.err.c_str());
  }
}

void CommandTest::outputNames_data() {
#ifdef _WIN32
  QSKIP(
      "the names here are POSIX's (links, modes, bytes that are not UTF-8); Windows' own "
      "names are test_textfile_win's");
#else
  addNameRows();
#endif
}

// -o writes the file the name leads to, its bytes as given, and nothing
// else; a name that leads nowhere writable is 73 with the system's reason.
void CommandTest::outputNames() {
#ifndef _WIN32
  QFETCH(int, row);
  QFETCH(bool, unnamed);
  const NameCase& c = nameCases()[row];
  ScratchFolder folder;
  QVERIFY(!folder.path().empty());
  if (!c.setUp(folder.path())) QSKIP("this file system cannot hold the scene");
  const auto before = folderBytes(folder.path());
  const std::string expected = runGenerator({"dlg", "--encoding", "windows-1252", "x"}).out;
  const bool previous = setUnnamedTemporaryFiles(unnamed);
  const GeneratorRun run = runGenerator({"dlg", "-o", folder.path() + "/" + c.name, "x"});
  setUnnamedTemporaryFiles(previous);
  QCOMPARE(QString::fromStdString(listing(folderBytes(folder.path()))),
           QString::fromStdString(listing(afterSave(before, c.written, expected))));
  QCOMPARE(run.out, std::string());
  if (c.written.empty()) {
    QCOMPARE(run.status, EX_CANTCREAT);
    QVERIFY2(text(run.err).startsWith("dialogcrafter-gen : ne peut créer le fichier "),
             run.err.c_str());
  } else {
    QCOMPARE(text(run.err), QString());
    QCOMPARE(run.status, 0);
  }
#endif
}

// The message is held up to its documented bound, and no further: not from
// input that never ends either.
void CommandTest::messageBound() {
  constexpr std::size_t limit = 4 << 20;
  const std::string tooLong = withSystemLineEnds(
      "dialogcrafter-gen : le message dépasse 4194304 octets (4 Mio), la limite de "
      "dialogcrafter-gen\n");
  std::string input(limit, 'a');
  for (std::size_t i = 100; i < limit; i += 100) input[i] = '\n';
  const GeneratorRun whole = runGenerator({"dlg"}, input);
  QCOMPARE(text(whole.err), QString());
  QCOMPARE(whole.status, 0);

  QTemporaryDir directory;
  const QString file = directory.filePath("out.txt");
  QVERIFY(writeBytes(file, "old"));
  const GeneratorRun over = runGenerator({"dlg", "-o", file.toStdString()}, input + "b");
  QCOMPARE(text(over.err), text(tooLong));
  QCOMPARE(over.status, EX_DATAERR);
  QCOMPARE(fileContents(file), QByteArray("old"));
  QCOMPARE(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.txt"});

  const GeneratorRun arguments = runGenerator({"dlg", std::string(limit, 'a'), "b"});
  QCOMPARE(text(arguments.err), text(tooLong));
  QCOMPARE(arguments.status, EX_DATAERR);
  QCOMPARE(arguments.out, std::string());

  // `yes | dialogcrafter-gen dlg`: stopped once past the bound.
  Memory endless;
  std::size_t served = 0;
  GeneratorStreams streams = endless.streams();
  streams.read = [&served](char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) data[i] = i % 2 ? '\n' : 'y';
    served += size;
    return static_cast<std::ptrdiff_t>(size);
  };
  QCOMPARE(runGenerator({"dlg"}, streams), EX_DATAERR);
  QCOMPARE(text(endless.err), text(tooLong));
  QVERIFY2(served <= limit + 65536, qPrintable(QString::number(served)));

  // The source read holds as much, its byte-order mark included.
  const std::string call = "MessageDlg('x', mtWarning, [mbOk], 0);\n";
  const std::string source = "{" + std::string(limit - call.size() - 5, 'a') + "}" + call;
  const GeneratorRun read = runGenerator({"read"}, "\xEF\xBB\xBF" + source);
  QCOMPARE(text(read.err), QString());
  QCOMPARE(read.status, 0);
  QVERIFY(read.out == printed(source));
  const GeneratorRun readOver =
      runGenerator({"read", "-o", file.toStdString()}, "\xEF\xBB\xBF" + source + " ");
  QCOMPARE(text(readOver.err),
           text(withSystemLineEnds("dialogcrafter-gen : le source dépasse 4194304 octets (4 Mio), "
                                   "la limite de dialogcrafter-gen\n")));
  QCOMPARE(readOver.status, EX_DATAERR);
  QCOMPARE(fileContents(file), QByteArray("old"));
}

// The message and the title share the one bound, wherever the message
// comes from: a large title leaves less room for the message.
void CommandTest::messageAndTitleBound_data() {
  QTest::addColumn<int>("titleBytes");
  QTest::addColumn<int>("messageBytes");
  QTest::addColumn<bool>("fromInput");
  QTest::addColumn<bool>("held");
  constexpr int limit = 4 << 20;
  for (const bool input : {true, false}) {
    const char* from = input ? "standard input" : "arguments";
    QTest::addRow("100 kB title, the rest of the bound, %s", from)
        << 100000 << limit - 100000 << input << true;
    QTest::addRow("100 kB title, one byte more, %s", from)
        << 100000 << limit - 100000 + 1 << input << false;
    QTest::addRow("100 kB title, 4 MiB less 50 kB, %s", from)
        << 100000 << limit - 50000 << input << false;
    QTest::addRow("a title of the whole bound, %s", from) << limit << 1 << input << false;
  }
}

void CommandTest::messageAndTitleBound() {
  QFETCH(int, titleBytes);
  QFETCH(int, messageBytes);
  QFETCH(bool, fromInput);
  QFETCH(bool, held);
  const std::string title(static_cast<std::size_t>(titleBytes), 't');
  std::string message(static_cast<std::size_t>(messageBytes), 'm');
  for (std::size_t i = 100; i < message.size(); i += 100) message[i] = '\n';
  std::vector<std::string> args{"box", "--title", title};
  if (!fromInput) {
    // One line an argument, the bytes of each counted.
    std::string_view rest = message;
    for (std::size_t end; (end = rest.find('\n')) != rest.npos; rest.remove_prefix(end + 1))
      args.emplace_back(rest.substr(0, end));
    args.emplace_back(rest);
    const std::size_t given =
        std::accumulate(args.begin() + 3, args.end(), std::size_t(0),
                        [](std::size_t n, const std::string& a) { return n + a.size(); });
    // The line ends are not the message's: make up for them.
    args.back() += std::string(message.size() - given, 'm');
  }
  const GeneratorRun run = runGenerator(args, fromInput ? message : std::string());
  if (held) {
    QCOMPARE(text(run.err), QString());
    QCOMPARE(run.status, 0);
    return;
  }
  QCOMPARE(text(run.err),
           text(withSystemLineEnds(
               "dialogcrafter-gen : le message et le titre dépassent 4194304 octets (4 Mio), la "
               "limite de dialogcrafter-gen\n")));
  QCOMPARE(run.status, EX_DATAERR);
  QCOMPARE(run.out, std::string());
}

// A letter and its accent given apart are the one letter, in a line, in
// standard input and in the title, whether the code page has it or not; an
// accent that composes with nothing is kept as it is.
void CommandTest::decomposedAccents_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QByteArray>("input");
  QTest::addColumn<QStringList>("sameAs");  // composed, as arguments
  const QString acute(QChar(0x0301));
  QTest::newRow("a line") << QStringList{"dlg", "Cre" + acute + "er ?", "De" + acute + "ja"}
                          << QByteArray() << QStringList{"dlg", "Créer ?", "Déja"};
  QTest::newRow("standard input") << QStringList{"dlg"}
                                  << ("Cre" + acute + "er ?\r\nA" + QChar(0x030A) + "\n").toUtf8()
                                  << QStringList{"dlg", "Créer ?", "Å"};
  QTest::newRow("the title") << QStringList{"box", "--title", "E" + acute + "te" + acute, "x"}
                             << QByteArray() << QStringList{"box", "--title", "Été", "x"};
  QTest::newRow("Windows-1252 bytes")
      << QStringList{"dlg", "--encoding", "windows-1252", "Cre" + acute + "er"} << QByteArray()
      << QStringList{"dlg", "--encoding", "windows-1252", "Créer"};
  const QString dot(QChar(0x0307));
  QTest::newRow("letters beyond the code page, for Lazarus")
      << QStringList{"dlg", "z" + dot + "o" + acute + "\u0142c" + acute} << QByteArray()
      << QStringList{"dlg", "żółć"};
  QTest::newRow("letters beyond the code page, for Delphi")
      << QStringList{"dlg", "--target", "delphi"} << ("Z" + dot + "ro" + acute + "d\n").toUtf8()
      << QStringList{"dlg", "--target", "delphi", "Żród"};
  QTest::newRow("after a character beyond 16 bits")
      << QStringList{"dlg", "😀e" + acute} << QByteArray() << QStringList{"dlg", "😀é"};
  // Korean letters given as their parts are the syllable, as in the window.
  QTest::newRow("Hangul from its letters")
      << QStringList{"dlg", "\u1112\u1161\u11AB\u1100\u1173\u11AF"} << QByteArray()
      << QStringList{"dlg", "한글"};
  QTest::newRow("the title, beyond the code page")
      << QStringList{"box", "--target", "delphi", "--title", "C" + acute, "x"} << QByteArray()
      << QStringList{"box", "--target", "delphi", "--title", "Ć", "x"};
}

void CommandTest::decomposedAccents() {
  QFETCH(QStringList, args);
  QFETCH(QByteArray, input);
  QFETCH(QStringList, sameAs);
  const GeneratorRun run = runGenerator(words(args), input.toStdString());
  QCOMPARE(text(run.err), QString());
  QCOMPARE(run.status, 0);
  QCOMPARE(bytes(run.out), bytes(written(sameAs)));

  // Nothing to compose with: the mark stays, after the letter it was given
  // after, or as its code.
  const QString acute(QChar(0x0301));
  const GeneratorRun lone = runGenerator(words({"dlg", "ok", "x" + acute + "y"}));
  QCOMPARE(text(lone.err), QString());
  QCOMPARE(lone.status, 0);
  QCOMPARE(text(lone.out),
           text(withSystemLineEnds("MessageDlg('ok'+#13+'x\u0301y', mtWarning, [mbOk], 0);\n")));
  const GeneratorRun delphi = runGenerator(words({"dlg", "--target", "delphi", "x" + acute + "y"}));
  QCOMPARE(delphi.status, 0);
  QCOMPARE(delphi.out, std::string("MessageDlg('x'#$0301'y', mtWarning, [mbOk], 0);\r\n"));
}

namespace {

// The Windows-1252 bytes of text the code page holds whole.
QByteArray cp1252(const QString& text) {
  const auto encoded = toCp1252(text);
  return encoded ? bytes(*encoded) : QByteArray("<beyond Windows-1252>");
}

}  // namespace

// Any character, from the arguments or standard input, in either form: the
// Delphi form (Windows-1252, what the code page lacks as #$XXXX glued to the
// quoted pieces) for --target delphi, --encoding windows-1252 and -o; the
// Lazarus form (UTF-8, every character as itself) for --target lazarus,
// --encoding utf-8 and standard output. Standard error stays empty, and a
// file is written with CR LF and no byte-order mark.
void CommandTest::everyCharacter_data() {
  QTest::addColumn<QStringList>("args");  // the options and the message
  QTest::addColumn<QByteArray>("input");  // standard input, when no line is given
  QTest::addColumn<QString>("delphi");    // the source, one '\n' after each line
  QTest::addColumn<QString>("lazarus");
  const auto add = [](const char* name, const QStringList& args, const QString& delphi,
                      const QString& lazarus, const QByteArray& input = {}) {
    QTest::newRow(name) << args << input << delphi << lazarus;
  };
  add("Polish", {"dlg", "Czy zapisać zmiany ?"},
      "MessageDlg('Czy zapisa'#$0107' zmiany ?', mtWarning, [mbOk], 0);\n",
      "MessageDlg('Czy zapisać zmiany ?', mtWarning, [mbOk], 0);\n");
  add("Greek, the title too", {"box", "--title", "Ερώτηση", "Αποθήκευση;"},
      "Application.MessageBox(#$0391#$03C0#$03BF#$03B8#$03AE#$03BA#$03B5#$03C5#$03C3#$03B7';', "
      "#$0395#$03C1#$03CE#$03C4#$03B7#$03C3#$03B7, MB_OK or MB_ICONEXCLAMATION or "
      "MB_DEFBUTTON1);\n",
      "Application.MessageBox('Αποθήκευση;', 'Ερώτηση', MB_OK or MB_ICONEXCLAMATION or "
      "MB_DEFBUTTON1);\n");
  add("Cyrillic, the title too",
      {"box", "--buttons", "MB_YESNOCANCEL", "--title", "Вопрос", "Сохранить?"},
      "Application.MessageBox(#$0421#$043E#$0445#$0440#$0430#$043D#$0438#$0442#$044C'?', "
      "#$0412#$043E#$043F#$0440#$043E#$0441, MB_YESNOCANCEL or MB_ICONEXCLAMATION or "
      "MB_DEFBUTTON1);\n",
      "Application.MessageBox('Сохранить?', 'Вопрос', MB_YESNOCANCEL or MB_ICONEXCLAMATION or "
      "MB_DEFBUTTON1);\n");
  add("Chinese and Japanese, a full-width question mark", {"dlg", "保存しますか？"},
      "MessageDlg(#$4FDD#$5B58#$3057#$307E#$3059#$304B#$FF1F, mtWarning, [mbOk], 0);\n",
      "MessageDlg('保存しますか？', mtWarning, [mbOk], 0);\n");
  add("an emoji beyond the basic plane", {"dlg", "Fini 😀"},
      "MessageDlg('Fini '#$D83D#$DE00, mtWarning, [mbOk], 0);\n",
      "MessageDlg('Fini 😀', mtWarning, [mbOk], 0);\n");
  add("a narrow no-break space before '?'", {"dlg", "Enregistrer\u202F?"},
      "MessageDlg('Enregistrer'#$202F'?', mtWarning, [mbOk], 0);\n",
      "MessageDlg('Enregistrer\u202F?', mtWarning, [mbOk], 0);\n");
  add("Hebrew, right to left", {"dlg", "שמור?"},
      "MessageDlg(#$05E9#$05DE#$05D5#$05E8'?', mtWarning, [mbOk], 0);\n",
      "MessageDlg('שמור?', mtWarning, [mbOk], 0);\n");
  add("Arabic with a right-to-left mark", {"dlg", "\u200Fحفظ؟"},
      "MessageDlg(#$200F#$062D#$0641#$0638#$061F, mtWarning, [mbOk], 0);\n",
      "MessageDlg('\u200Fحفظ؟', mtWarning, [mbOk], 0);\n");
  add("marks given apart, composed", {"dlg", "Zaz\u0307o\u0301\u0142c\u0301"},
      "MessageDlg('Za'#$017C'ó'#$0142#$0107, mtWarning, [mbOk], 0);\n",
      "MessageDlg('Zażółć', mtWarning, [mbOk], 0);\n");
  add("apostrophes next to codes", {"dlg", "'ć'", "l'ż"},
      "MessageDlg(''''#$0107''''+#13+'l'''#$017C, mtWarning, [mbOk], 0);\n",
      "MessageDlg('''ć'''+#13+'l''ż', mtWarning, [mbOk], 0);\n");
  add("Windows-1252 letters, the same in both", {"dlg", "l'été – 5 €"},
      "MessageDlg('l''été – 5 €', mtWarning, [mbOk], 0);\n",
      "MessageDlg('l''été – 5 €', mtWarning, [mbOk], 0);\n");
  add("standard input, UTF-8, several scripts", {"dlg"},
      "MessageDlg('Plik '#$017C'ó'#$0142'ty'+#13+#$0395#$03BD#$03C4#$03AC#$03BE#$03B5#$03B9, "
      "mtWarning, [mbOk], 0);\n",
      "MessageDlg('Plik żółty'+#13+'Εντάξει', mtWarning, [mbOk], 0);\n",
      "Plik żółty\r\nΕντάξει\r\n");
  add("standard input, UTF-16", {"dlg"},
      "MessageDlg(#$041E#$041A' '#$D83D#$DC4D, mtWarning, [mbOk], 0);\n",
      "MessageDlg('ОК 👍', mtWarning, [mbOk], 0);\n",
      QByteArray("\xFF\xFE\x1E\x04\x1A\x04 \0\x3D\xD8\x4D\xDC", 12));
}

void CommandTest::everyCharacter() {
  QFETCH(QStringList, args);
  QFETCH(QByteArray, input);
  QFETCH(QString, delphi);
  QFETCH(QString, lazarus);
  const QByteArray delphiBytes = cp1252(QString(delphi).replace("\n", "\r\n"));
  const QByteArray lazarusFile = lazarus.toUtf8().replace("\n", "\r\n");
  const QByteArray lazarusPrinted = bytes(withSystemLineEnds(lazarus.toStdString()));
  QTemporaryDir directory;
  const QString file = directory.filePath("Unité.pas");
  const std::vector<std::pair<QStringList, QByteArray>> printings{
      {{}, lazarusPrinted},
      {{"--target", "lazarus"}, lazarusPrinted},
      {{"--encoding", "utf-8"}, lazarusPrinted},
      {{"--target=Lazarus", "--encoding=utf8"}, lazarusPrinted},
      {{"--target", "delphi"}, delphiBytes},
      {{"--encoding", "windows-1252"}, delphiBytes},
      {{"--encoding=cp1252", "--target=DELPHI"}, delphiBytes},
  };
  for (const auto& [options, expected] : printings) {
    const GeneratorRun run = runRead(with(args, options), input);
    QVERIFY2(run.status == 0, qPrintable(options.join(' ') + ": " + text(run.err)));
    QCOMPARE(text(run.err), QString());
    QCOMPARE(bytes(run.out), expected);
  }
  const std::vector<std::pair<QStringList, QByteArray>> files{
      {{}, delphiBytes},
      {{"--target", "delphi"}, delphiBytes},
      {{"--encoding", "windows-1252"}, delphiBytes},
      {{"--target", "lazarus"}, lazarusFile},
      {{"--encoding", "utf-8"}, lazarusFile},
  };
  for (const auto& [options, expected] : files) {
    QVERIFY(writeBytes(file, "un fichier plus ancien, plus long que le nouveau\r\n"));
    const GeneratorRun run = runRead(with(args, QStringList{"-o", file} + options), input);
    QVERIFY2(run.status == 0, qPrintable(options.join(' ') + ": " + text(run.err)));
    QCOMPARE(text(run.err), QString());
    QCOMPARE(run.out, std::string());
    QCOMPARE(fileContents(file), expected);
  }
}

// --help-context takes a context exactly when the window's field holding it
// would have the call pass it rather than 0, and the call then passes the
// same number: one rule for both, a Longint in digits.
void CommandTest::helpContextAsTheWindowPassesIt_data() {
  QTest::addColumn<QString>("context");
  for (const char* context :
       {"0", "000", "7", "0007", "2147483647", "000000000002147483647", "2147483648", "2147483650",
        "3000000000", "9999999999", "10000000000", "21474836470", "18446744073709551616"})
    QTest::newRow(context) << context;
}

void CommandTest::helpContextAsTheWindowPassesIt() {
  QFETCH(QString, context);
  // The number the call passes, without the zeros in front.
  const auto passed = [](std::string_view source) {
    const std::size_t from = source.find("mbHelp], ") + 9, to = source.find(')', from);
    const std::string_view digits = source.substr(from, to - from);
    return digits.substr(std::min(digits.find_first_not_of('0'), digits.size() - 1));
  };
  const std::string typed = context.toStdString();
  const std::string number = typed.substr(std::min(typed.find_first_not_of('0'), typed.size() - 1));
  TAppelDLG call = initialCallDLG();
  call.Lignes = {"x"};
  call.Aide = true;
  call.Contexte = typed;
  const bool windowPasses = passed(GenererSourceDLG(call, Target::Lazarus).text()) == number;
  const GeneratorRun run = runGenerator({"dlg", "--help-context", typed, "x"});
  QCOMPARE(run.status, windowPasses ? EX_OK : EX_USAGE);
  if (windowPasses) QCOMPARE(std::string(passed(run.out)), number);
}

// --target sets the form and the encoding at once; an --encoding that says
// otherwise is a usage error, whatever their order, as is --target with
// --options, which writes a command line and no source.
void CommandTest::targetAndEncoding_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QString>("reason");
  const QString delphiSays =
      "--target delphi écrit le source en windows-1252 : --encoding utf-8 le contredit";
  const QString lazarusSays =
      "--target lazarus écrit le source en utf-8 : --encoding windows-1252 le contredit";
  QTest::newRow("delphi, utf-8") << QStringList{"dlg",        "--target", "delphi",
                                                "--encoding", "utf-8",    "x"}
                                 << delphiSays;
  QTest::newRow("utf8 before delphi")
      << QStringList{"box", "--encoding=UTF8", "--target=delphi", "x"} << delphiSays;
  QTest::newRow("delphi, utf-8, -o")
      << QStringList{"dlg", "-o", "out.pas", "--target", "delphi", "--encoding", "utf-8", "x"}
      << delphiSays;
  QTest::newRow("lazarus, cp1252")
      << QStringList{"dlg", "--target", "lazarus", "--encoding", "cp1252", "x"} << lazarusSays;
  QTest::newRow("read, lazarus, windows-1252")
      << QStringList{"read", "--encoding", "windows-1252", "--target", "lazarus"} << lazarusSays;
  QTest::newRow("read -o, lazarus, windows-1252")
      << QStringList{"read", "-o", "out.pas", "--target", "lazarus", "--encoding", "windows-1252"}
      << lazarusSays;
  QTest::newRow("the last --target is the one")
      << QStringList{"dlg",     "--target",   "delphi",       "--target",
                     "lazarus", "--encoding", "windows-1252", "x"}
      << lazarusSays;
  QTest::newRow("unknown target")
      << QStringList{"dlg", "--target", "fpc", "x"}
      << "valeur inconnue « fpc » pour --target ; valeurs possibles : delphi, lazarus";
  QTest::newRow("empty target") << QStringList{"dlg", "--target=", "x"}
                                << "valeur inconnue «  » pour --target ; valeurs possibles : "
                                   "delphi, lazarus";
  QTest::newRow("target without its value")
      << QStringList{"dlg", "x", "--target"} << "l'option --target demande une valeur";
  for (const char* target : {"delphi", "lazarus"})
    QTest::newRow(qPrintable(QString("read --options --target %1").arg(target)))
        << QStringList{"read", "--options", "--target", target}
        << "--options écrit la commande en UTF-8, pour le shell : --target ne s'y applique pas";
}

void CommandTest::targetAndEncoding() {
  QFETCH(QStringList, args);
  QFETCH(QString, reason);
  QTemporaryDir directory;
  for (QString& arg : args)
    if (arg == "out.pas") arg = directory.filePath(arg);
  const GeneratorRun run = runRead(args, "MessageDlg('x', mtWarning, [mbOk], 0);\n");
  QCOMPARE(text(run.err),
           text(withSystemLineEnds("dialogcrafter-gen : " + reason.toStdString() +
                                   "\nSaisissez « dialogcrafter-gen --help » pour plus "
                                   "d'informations.\n")));
  QCOMPARE(run.status, EX_USAGE);
  QCOMPARE(run.out, std::string());
  QCOMPARE(QDir(directory.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
           QStringList());
}

namespace {
// The text in UTF-16, little-endian or big-endian, after its byte-order mark.
std::string utf16(const QString& text, bool littleEndian) {
  std::string out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (const QChar c : text) {
    const char16_t unit = c.unicode();
    const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
    out += littleEndian ? std::string{low, high} : std::string{high, low};
  }
  return out;
}
}  // namespace

// Standard input in UTF-8, or in UTF-16 with its byte-order mark, as
// Notepad saves "Unicode"; anything else is told how to save it.
void CommandTest::standardInputEncodings_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QByteArray>("input");
  QTest::addColumn<QByteArray>("sameAs");  // the same in UTF-8, when it is read
  QTest::addColumn<QString>("refusal");    // else
  const QString message = QString::fromUtf8("Vérifiez « son » nom\r\n€ 😀 ☃\r\n");
  const QString source = QString::fromUtf8(
      "// l'été\r\nif MessageDlg('Sûr ?', mtConfirmation, [mbYes, mbNo], 0) = mrYes then Go;\r\n");
  for (const bool little : {true, false}) {
    const char* order = little ? "little-endian" : "big-endian";
    const QString fine = QString::fromUtf8("Vérifiez « son » nom\r\n€ œ\r\n");
    QTest::addRow("UTF-16 %s", order)
        << QStringList{"dlg"} << bytes(utf16(fine, little)) << fine.toUtf8() << QString();
    QTest::addRow("UTF-16 %s, read", order)
        << QStringList{"read", "--form", "case"} << bytes(utf16(source, little)) << source.toUtf8()
        << QString();
    QTest::addRow("UTF-16 %s, a character outside the code page", order)
        << QStringList{"dlg"} << bytes(utf16(message, little)) << message.toUtf8() << QString();
    QTest::addRow("UTF-16 %s, half a pair", order)
        << QStringList{"dlg"} << bytes(utf16("ab" + QString(QChar(0xD83D)) + "c", little))
        << QByteArray()
        << "le message en UTF-16 contient une moitié de paire seule (0xD83D) à l'octet 7";
    QTest::addRow("UTF-16 %s, an odd number of bytes", order)
        << QStringList{"read"} << bytes(utf16("ab", little) + "c") << QByteArray()
        << "le source en UTF-16 finit au milieu d'un caractère : 7 octets";
  }
  const QString howToSave =
      " ; l'entrée standard se lit en UTF-8 : enregistrez le fichier en UTF-8 (Bloc-notes : "
      "« Enregistrer sous », Encodage « UTF-8 »)";
  QTest::newRow("Windows-1252")
      << QStringList{"dlg"} << QByteArray("ok\r\nV\xE9rifiez\r\n") << QByteArray()
      << "la ligne 2 du message n'est pas du texte UTF-8 : octet 0xE9 en position 2" + howToSave;
  QTest::newRow("Windows-1252, read")
      << QStringList{"read"} << QByteArray("// \xE9t\xE9\nMessageDlg('x', mtWarning, [mbOk], 0);\n")
      << QByteArray() << "ligne 1, colonne 4 : l'octet 0xE9 n'est pas du texte UTF-8" + howToSave;
  QTest::newRow("UTF-32") << QStringList{"dlg"} << QByteArray("\xFF\xFE\0\0a\0\0\0", 8)
                          << QByteArray() << "le message est en UTF-32" + howToSave;
}

void CommandTest::standardInputEncodings() {
  QFETCH(QStringList, args);
  QFETCH(QByteArray, input);
  QFETCH(QByteArray, sameAs);
  QFETCH(QString, refusal);
  const GeneratorRun run = runGenerator(words(args), input.toStdString());
  if (refusal.isEmpty()) {
    const GeneratorRun utf8 = runGenerator(words(args), sameAs.toStdString());
    QCOMPARE(text(run.err), text(utf8.err));
    QCOMPARE(run.status, utf8.status);
    QCOMPARE(bytes(run.out), bytes(utf8.out));
    return;
  }
  QCOMPARE(text(run.err),
           text(withSystemLineEnds("dialogcrafter-gen : " + refusal.toStdString() + "\n")));
  QCOMPARE(run.status, EX_DATAERR);
  QCOMPARE(run.out, std::string());
}

void CommandTest::outOfMemoryAtEveryAllocation_data() {
  QTest::addColumn<bool>("read");
  QTest::addColumn<bool>("toFile");
  QTest::addColumn<bool>("unnamed");
  QTest::newRow("standard output") << false << false << true;
  QTest::newRow("-o") << false << true << true;
  QTest::newRow("-o, no unnamed temporary files") << false << true << false;
  QTest::newRow("read") << true << false << true;
  QTest::newRow("read -o") << true << true << true;
}

// Memory runs out at the K-th allocation, for every K: a French reason and
// status 71, nothing on standard output, the old file whole and nothing
// left beside it; or, past the last allocation, the source.
void CommandTest::outOfMemoryAtEveryAllocation() {
  QFETCH(bool, read);
  QFETCH(bool, toFile);
  QFETCH(bool, unnamed);
  QTemporaryDir directory;
  const QString file = directory.filePath("out.txt");
  std::vector<std::string> args{"box",     "--buttons", "MB_YESNOCANCEL", "--form", "case",
                                "--title", "Été"};
  if (read) args = {"read", "--form", "case"};
  if (toFile) args.insert(args.end(), {"-o", file.toStdString()});
  const std::string input =
      read ? "begin\n  // l'été\n  Application.MessageBox('un'+#13+'deux', 'Été', "
             "MB_YESNOCANCEL);\nend;\n"
           : "un\ndeux l'été\ntrois\n";
  std::vector<std::string> printing = args;
  if (toFile) printing.resize(printing.size() - 2);
  printing.insert(printing.end(), {"--encoding", "windows-1252"});
  const std::string expected = runGenerator(toFile ? printing : args, input).out;
  const bool previous = setUnnamedTemporaryFiles(unnamed);
  long k = 0;
  for (;; ++k) {
    QVERIFY(writeBytes(file, "old"));
    allocationsLeft = k;
    const GeneratorRun run = runGenerator(args, input);
    const bool failed = allocationsLeft.load() < 0;
    allocationsLeft = -1;
    if (!failed) {
      QCOMPARE(text(run.err), QString());
      QCOMPARE(run.status, 0);
      QCOMPARE(toFile ? fileContents(file).toStdString() : run.out, expected);
      break;
    }
    QVERIFY2(run.status == EX_OSERR, qPrintable(QString("K=%1: %2").arg(k).arg(run.status)));
    QCOMPARE(
        text(run.err),
        text(withSystemLineEnds("dialogcrafter-gen : mémoire insuffisante, rien n'a été écrit\n")));
    QCOMPARE(run.out, std::string());
    QCOMPARE(fileContents(file), QByteArray("old"));
    QCOMPARE(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.txt"});
  }
  setUnnamedTemporaryFiles(previous);
  QVERIFY2(k > 10, qPrintable(QString("only %1 allocations").arg(k)));
}

void CommandTest::outputStoppedBySignal_data() {
#ifdef _WIN32
  QSKIP("Windows has no stop signals to end a process halfway through a save");
#else
  addStopSignalRows();
#endif
}

// A stop signal in the middle of -o, on a file system without unnamed
// temporary files: the program ends by it, the old file whole and no
// temporary file beside it.
void CommandTest::outputStoppedBySignal() {
#ifndef _WIN32
  QFETCH(int, signal);
  ScratchFolder folder;
  QVERIFY(!folder.path().empty());
  const std::string file = folder.path() + "/MessageDLG.txt";
  QVERIFY(writeBytes(QString::fromStdString(file), "ancien fichier\r\n"));
  const auto before = folderBytes(folder.path());
  const std::string input(100000, 'a');  // several pieces
  const QString how = endedBySignal(signal, [&] { runGenerator({"dlg", "-o", file}, input); });
  QVERIFY2(how.isEmpty(), qPrintable(how));
  QCOMPARE(QString::fromStdString(listing(folderBytes(folder.path()))),
           QString::fromStdString(listing(before)));
#endif
}

// Every call as dlg and box write it, in each form, read back: the same
// bytes, or those dlg and box write for the form asked; CR LF kept, a
// byte-order mark dropped.
void CommandTest::readWritesTheCallAgain_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QByteArray>("input");
  QTest::addColumn<QByteArray>("expected");
  for (const auto& [name, call] : readCalls()) {
    const int buttons = buttonsOf(written(call));
    QVERIFY(buttons > 0);
    for (qsizetype f = 0; f < readForms.size(); ++f) {
      const QString& form = readForms[f];
      const std::string source = written(with(call, {"--form", form}));
      const QString row = name + ", " + form;
      QTest::newRow(qPrintable(row)) << QStringList{"read"} << bytes(source) << bytes(source);
      const bool changes = offered(buttons, form);
      for (const QString& asked : readForms)
        if (changes && offered(buttons, asked))
          QTest::newRow(qPrintable(row + ", read --form " + asked))
              << QStringList{"read", "--form", asked} << bytes(source)
              << bytes(written(with(call, {"--form", asked})));
      const std::string cp1252 =
          written(with(call, {"--form", form, "--encoding", "windows-1252"}));
      QTest::newRow(qPrintable(row + ", --encoding windows-1252"))
          << QStringList{"read", "--encoding", "windows-1252"} << bytes(source) << bytes(cp1252);
      QTest::newRow(qPrintable(row + ", CR LF"))
          << QStringList{"read"} << bytes(crlf(source)) << bytes(crlf(source));
      const QString other = form == "standart" ? (buttons == 2 ? "if" : "case") : "standart";
      if (changes && offered(buttons, other))
        QTest::newRow(qPrintable(row + ", CR LF, read --form " + other))
            << QStringList{"read", "--form", other} << bytes(crlf(source))
            << bytes(crlf(written(with(call, {"--form", other}))));
      QTest::newRow(qPrintable(row + ", CR LF, --encoding windows-1252"))
          << QStringList{"read", "--encoding=cp1252"} << bytes(crlf(source)) << bytes(cp1252);
      QTest::newRow(qPrintable(row + ", a byte-order mark"))
          << QStringList{"read"} << "\xEF\xBB\xBF" + bytes(source) << bytes(source);
    }
  }
}

void CommandTest::readWritesTheCallAgain() {
  QFETCH(QStringList, args);
  QFETCH(QByteArray, input);
  QFETCH(QByteArray, expected);
  QVERIFY(!expected.isEmpty());
  const GeneratorRun run = runRead(args, input);
  QCOMPARE(text(run.err), QString());
  QCOMPARE(run.status, 0);
  QCOMPARE(bytes(run.out), bytes(printed(expected.toStdString())));
}

// A call in the user's code: every byte around the call's own text stays,
// the branches' code too, in either line end.
void CommandTest::readKeepsTheUserCode_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QByteArray>("input");
  QTest::addColumn<QByteArray>("expected");
  const std::string unit =
      "unit Main;\n\ninterface\n\nimplementation\n\n"
      "{ Demande avant de fermer : MessageDlg('pas ceci', mtError, [mbOk], 0) }\n"
      "procedure TForm1.Quitter(Sender: TObject);\nbegin\n  if Modified then\n"
      "    @ ; // à enregistrer\n  Close;\nend;\n\nend.\n";
  const std::string ifStatement =
      "procedure TForm1.Quitter(Sender: TObject);\nbegin\n  if @ = mrYes then\n  begin\n"
      "    Save;\n    Close;\n  end\n  else\n    Abort;\nend;\n";
  const std::string caseStatement =
      "begin\n  case @ of\n    IDYES: Save;\n    IDNO: ;\n    IDCANCEL: Exit;\n  end;\nend;\n";
  const std::string operand = "begin\n  if @ <> mrYes then Exit;\n  Close;\nend;\n";
  const std::string oneLine = "begin ShowMessage('avant'); @; ShowMessage('après') end;";
  const std::string quit = "MessageDlg('Quitter ?', mtConfirmation, [mbYes, mbNo], 0)";
  struct Row {
    const char* name;
    QStringList args;
    std::string source;
    std::string call, rewritten;
  };
  const std::vector<Row> rows{
      {"a bare call in a unit",
       {"read"},
       unit,
       "messagedlg ( 'Enregistrer ?' ,mtConfirmation, [mbyes,mbno],0)",
       "MessageDlg('Enregistrer ?', mtConfirmation, [mbYes, mbNo], 0)"},
      {"an if statement of the user's",
       {"read"},
       ifStatement,
       "MessageDlg('Quitter ?',mtConfirmation,[mbYes,mbNo],0)",
       quit},
      {"an if statement of the user's, --form if",
       {"read", "--form", "if"},
       ifStatement,
       "Dialogs.MessageDlg('Quitter ?', mtConfirmation, [mbNo, mbYes], 0)",
       quit},
      {"a case statement of the user's",
       {"read"},
       caseStatement,
       "Application.MessageBox(PChar('Enregistrer ?'), 'Fichier', MB_ICONQUESTION or "
       "MB_YESNOCANCEL)",
       "Application.MessageBox('Enregistrer ?', 'Fichier', MB_YESNOCANCEL or MB_ICONQUESTION or "
       "MB_DEFBUTTON1)"},
      {"a case statement of the user's, --form case",
       {"read", "--form", "case"},
       caseStatement,
       "Application.MessageBox('Enregistrer ?', 'Fichier', MB_YESNOCANCEL or MB_ICONQUESTION)",
       "Application.MessageBox('Enregistrer ?', 'Fichier', MB_YESNOCANCEL or MB_ICONQUESTION or "
       "MB_DEFBUTTON1)"},
      {"the call in the user's expression", {"read"}, operand, quit, quit},
      {"a help context written with zeros",
       {"read"},
       "begin\n  @;\nend;\n",
       "MessageDlg('Aide', mtInformation, [mbOk, mbHelp], 0012)",
       "MessageDlg('Aide', mtInformation, [mbOk, mbHelp], 12)"},
      {"a help context in hexadecimal",
       {"read"},
       "begin\n  @;\nend;\n",
       "MessageDlg('Aide', mtInformation, [mbOk, mbHelp], $10)",
       "MessageDlg('Aide', mtInformation, [mbOk, mbHelp], 16)"},
      {"statements before and after on its line",
       {"read"},
       oneLine,
       "MessageDlg('Fin.'+#13+'Au revoir', mtInformation, [mbOk], 0)",
       "MessageDlg('Fin.'+#13+'Au revoir', mtInformation, [mbOk], 0)"},
  };
  for (const Row& row : rows) {
    QTest::newRow(row.name) << row.args << placed(row.source, row.call)
                            << placed(row.source, row.rewritten);
    QTest::newRow(qPrintable(QString(row.name) + ", CR LF"))
        << row.args << placed(crlf(row.source), row.call)
        << placed(crlf(row.source), row.rewritten);
  }

  // A statement of the program's own, whose branches hold nothing but its
  // comments, becomes another form the set offers; the code around it stays.
  const QStringList two{"dlg", "--buttons", "mbYes,mbNo", "Fermer ?"};
  const QStringList three{"box",       "--icon",         "MB_ICONQUESTION",
                          "--buttons", "MB_YESNOCANCEL", "Enregistrer ?"};
  const std::string around = "procedure TForm1.Fermer;\nbegin\n@end;\n";
  const std::tuple<QStringList, const char*, const char*> changes[] = {{two, "standart", "if"},
                                                                       {two, "if", "standart"},
                                                                       {three, "standart", "case"},
                                                                       {three, "case", "standart"}};
  // With '\n' alone, as the code around: the statement written again takes
  // the line ends of the source it stands in, on every system.
  const auto lf = [](std::string text) {
    std::erase(text, '\r');
    return text;
  };
  for (const auto& [call, from, to] : changes) {
    const std::string source = lf(written(with(call, {"--form", from})));
    const std::string target = lf(written(with(call, {"--form", to})));
    const QString name =
        QString("the program's %1 in a procedure, %2 --form %3").arg(from, call.first(), to);
    QTest::newRow(qPrintable(name))
        << QStringList{"read", "--form", to} << placed(around, source) << placed(around, target);
    QTest::newRow(qPrintable(name + ", CR LF"))
        << QStringList{"read", "--form", to} << placed(crlf(around), crlf(source))
        << placed(crlf(around), crlf(target));
  }
}

void CommandTest::readKeepsTheUserCode() {
  QFETCH(QStringList, args);
  QFETCH(QByteArray, input);
  QFETCH(QByteArray, expected);
  const GeneratorRun run = runRead(args, input);
  QCOMPARE(text(run.err), QString());
  QCOMPARE(run.status, 0);
  QCOMPARE(bytes(run.out), bytes(printed(expected.toStdString())));
}

// What cannot be read, or written again, is 65 with its place, and nothing
// is written.
void CommandTest::readRefusals_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QByteArray>("input");
  QTest::addColumn<int>("line");
  QTest::addColumn<int>("column");
  QTest::addColumn<QString>("reason");  // a part of it
  const QStringList read{"read"};
  const QString noCall = "aucun appel MessageDlg ou Application.MessageBox";
  QTest::newRow("empty input") << read << QByteArray() << 1 << 1 << noCall;
  QTest::newRow("only a byte-order mark") << read << QByteArray("\xEF\xBB\xBF") << 1 << 1 << noCall;
  QTest::newRow("code without a call")
      << read << QByteArray("begin\n  ShowMessage('Bonjour');\nend.\n") << 1 << 1 << noCall;
  QTest::newRow("a call in a comment only")
      << read << QByteArray("{ MessageDlg('x', mtWarning, [mbOk], 0); }\n// MessageDlg('y')\n") << 1
      << 1 << noCall;
  QTest::newRow("a variable for the message")
      << read << QByteArray("begin\n  MessageDlg(Msg, mtWarning, [mbOk], 0);\nend;\n") << 2 << 14
      << "« Msg »";
  QTest::newRow("a variable, CR LF")
      << read << QByteArray("begin\r\n  MessageDlg(Msg, mtWarning, [mbOk], 0);\r\nend;\r\n") << 2
      << 14 << "« Msg »";
  QTest::newRow("a variable after a byte-order mark")
      << read << QByteArray("\xEF\xBB\xBFMessageDlg(Msg, mtWarning, [mbOk], 0);\n") << 1 << 12
      << "« Msg »";
  QTest::newRow("a second call")
      << read
      << QByteArray(
             "MessageDlg('a', mtWarning, [mbOk], 0);\n  MessageDlg('b', mtError, [mbOk], 0);\n")
      << 2 << 3 << "un second appel";
  QTest::newRow("a call never closed")
      << read << QByteArray("begin\n  MessageDlg('x', mtWarning, [mbOk], 0;\nend;\n") << 2 << 13
      << "n'est pas fermé";
  QTest::newRow("Windows-1252 bytes in a comment")
      << read << QByteArray("// l'\xE9t\xE9\nMessageDlg('x', mtWarning, [mbOk], 0);\n") << 1 << 6
      << "l'octet 0xE9 n'est pas du texte UTF-8";
  QTest::newRow("Windows-1252 bytes after an accent")
      << read << QByteArray("{ déjà }\nMessageDlg('x', mtWarning, [mbOk], 0); { \xFF }\n") << 2
      << 42 << "l'octet 0xFF n'est pas du texte UTF-8";

  // A change of form that would lose the user's code.
  const QByteArray saved =
      "begin\n  if MessageDlg('Sauver ?', mtConfirmation, [mbYes, mbNo], 0) = mrYes then\n"
      "    Save\n  else begin\n    {ici le code pour le bouton droit enfoncé}\n  end;\nend;\n";
  for (const char* form : {"case", "standart"})
    QTest::newRow(qPrintable(QString("a branch of the user's, --form %1").arg(form)))
        << QStringList{"read", "--form", form} << saved << 2 << 71
        << "la branche « mrYes » contient votre code";
  QTest::newRow("the call in the user's expression, --form case")
      << QStringList{"read", "--form", "case"}
      << QByteArray(
             "begin\n  if MessageDlg('Quitter ?', mtConfirmation, [mbYes, mbNo], 0) <> "
             "mrYes then Exit;\nend;\n")
      << 2 << 6 << "fait partie d'une instruction de votre code";

  // The user's code in Windows-1252, for Delphi: what the code page lacks
  // is named where the source has it, before the call or after it (the
  // call itself writes it as a code), and Lazarus' target offered.
  const QString lacking =
      "le caractère « ☃ » (U+2603) du code autour de l'appel n'existe pas dans le jeu de "
      "caractères Windows-1252 ; --target lazarus écrit le source en UTF-8";
  const QByteArray before = "{ ☃ }\nMessageDlg('x', mtWarning, [mbOk], 0);\n";
  const QByteArray after = "messagedlg('x',mtwarning,[mbyes,mbno,mbcancel],0);\n{é☃}\n";
  QTest::newRow("☃ before the call, --encoding windows-1252")
      << QStringList{"read", "--encoding", "windows-1252"} << before << 1 << 3 << lacking;
  QTest::newRow("☃ after the call, --form case --encoding windows-1252")
      << QStringList{"read", "--form", "case", "--encoding", "windows-1252"} << after << 2 << 3
      << lacking;
  QTest::newRow("☃ after the call, CR LF, -o")
      << QStringList{"read", "-o", "out.txt"} << QByteArray(crlf(after.toStdString()).c_str()) << 2
      << 3 << lacking;
  QTest::newRow("☃ after a call beyond the code page, --target delphi")
      << QStringList{"read", "--target", "delphi"}
      << QByteArray("MessageDlg('Czy zapisać?', mtWarning, [mbOk], 0); // ☃\n") << 1 << 54
      << lacking;
}

void CommandTest::readRefusals() {
  QFETCH(QStringList, args);
  QFETCH(QByteArray, input);
  QFETCH(int, line);
  QFETCH(int, column);
  QFETCH(QString, reason);
  QTemporaryDir directory;
  const QString file = directory.filePath("out.txt");
  for (QString& arg : args)
    if (arg == "out.txt") arg = file;
  QVERIFY(writeBytes(file, "old"));
  const GeneratorRun run = runRead(args, input);
  QCOMPARE(run.status, EX_DATAERR);
  QCOMPARE(run.out, std::string());
  QCOMPARE(fileContents(file), QByteArray("old"));
  const QString err = text(run.err);
  const QString place =
      QString("dialogcrafter-gen : ligne %1, colonne %2 : ").arg(line).arg(column);
  QVERIFY2(err.startsWith(place) && err.contains(reason), qPrintable(err));
  QCOMPARE(err.count('\n'), 1);
  QVERIFY(err.endsWith('\n'));
  // A refusal of the reader's is its own placed reason, word for word.
  std::string source = input.toStdString();
  if (source.starts_with("\xEF\xBB\xBF")) source.erase(0, 3);
  const ReadResult result = readCall(source);
  if (const auto* refusal = std::get_if<ReadRefusal>(&result))
    QCOMPARE(err, text(withSystemLineEnds("dialogcrafter-gen : " + placedReason(*refusal) + "\n")));
}

// -o writes what "Sauver" would hold: Windows-1252, CR LF after each line
// and never CR CR LF, whatever the line ends read (LF, CR LF, a lone CR);
// the bytes --encoding windows-1252 prints.
void CommandTest::readToFile() {
  const std::string source =
      "procedure TForm1.Fermer;\nbegin\n  // déjà vu : « l'été »\n"
      "  if messagedlg('Fermer ?', mtConfirmation, [mbyes, mbno], 0) = mrYes then\n"
      "    Close;\nend;";  // no last line end
  const std::string expected =
      "procedure TForm1.Fermer;\r\nbegin\r\n  // d\xE9j\xE0 vu : \xAB l'\xE9t\xE9 \xBB\r\n"
      "  if MessageDlg('Fermer ?', mtConfirmation, [mbYes, mbNo], 0) = mrYes then\r\n"
      "    Close;\r\nend;";
  QTemporaryDir directory;
  const QString file = directory.filePath("Unite.pas");
  std::string loneCr = source;
  std::replace(loneCr.begin(), loneCr.end(), '\n', '\r');
  for (const std::string& input : {source, crlf(source), loneCr}) {
    QVERIFY(writeBytes(file, "an older, longer file that must be replaced whole\r\n"));
    const GeneratorRun run = runGenerator({"read", "-o", file.toStdString()}, input);
    QCOMPARE(text(run.err), QString());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, std::string());
    QCOMPARE(fileContents(file), bytes(expected));
    const GeneratorRun printed = runGenerator({"read", "--encoding", "windows-1252"}, input);
    QCOMPARE(printed.status, 0);
    QCOMPARE(bytes(printed.out), bytes(expected));
  }
  // A form changed in the file: the program's lines in CR LF too.
  const std::string bare = written({"dlg", "--buttons", "mbYes,mbNo", "Fermer ?"});
  const GeneratorRun toCase = runGenerator({"read", "--form", "case", "-o", file.toStdString()},
                                           "begin\n  " + bare + "end;\n");
  QCOMPARE(toCase.status, 0);
  const std::string cases = written(
      {"dlg", "--buttons", "mbYes,mbNo", "--form", "case", "--encoding", "cp1252", "Fermer ?"});
  // Its lines after the first indented as the call's line, but the empty ones.
  std::string indented;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    indented += cases[i];
    if (cases[i] == '\n' && i + 1 < cases.size() && cases[i + 1] != '\r') indented += "  ";
  }
  QCOMPARE(fileContents(file), bytes("begin\r\n  " + indented + "end;\r\n"));
  QVERIFY(!fileContents(file).contains("\r\r"));
}

// A call in either form read back and written again in the form asked: the
// codes of Delphi's read as the characters they stand for, the user's code
// around kept; Windows-1252 (and CR LF) where the target is Delphi.
void CommandTest::readEveryCharacter_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QString>("source");
  QTest::addColumn<QString>("expected");  // as UTF-8, before its line ends and code page
  const QString lazarus = "begin\n  MessageDlg('Czy zapisać? 😀', mtWarning, [mbOk], 0);\nend;\n";
  const QString delphi =
      "begin\n  MessageDlg('Czy zapisa'#$0107'? '#$D83D#$DE00, mtWarning, [mbOk], 0);\nend;\n";
  QTest::newRow("Lazarus, for Lazarus") << QStringList{"read"} << lazarus << lazarus;
  QTest::newRow("Lazarus, for Delphi")
      << QStringList{"read", "--target", "delphi"} << lazarus << delphi;
  QTest::newRow("Delphi, for Lazarus") << QStringList{"read"} << delphi << lazarus;
  QTest::newRow("Delphi, for Delphi, --encoding windows-1252")
      << QStringList{"read", "--encoding", "windows-1252"} << delphi << delphi;
  QTest::newRow("codes in lower case and decimal, for Lazarus")
      << QStringList{"read"} << "MessageDlg('Za'#$17c#243#$0142#$107, mtWarning, [mbOk], 0);\n"
      << "MessageDlg('Zażółć', mtWarning, [mbOk], 0);\n";
  // What the user wrote around the call needs no code page for Lazarus.
  const QString around = "// Zażółć gęślą jaźń — 日本語\nif @ = mrYes then\n  Zapisz; { ✓ }\n";
  QTest::newRow("the user's code in any character, for Lazarus")
      << QStringList{"read"}
      << QString(around).replace("@", "messagedlg('Ελληνικά',mtconfirmation,[mbyes,mbno],0)")
      << QString(around).replace("@", "MessageDlg('Ελληνικά', mtConfirmation, [mbYes, mbNo], 0)");
  QTest::newRow("a box's title, for Delphi")
      << QStringList{"read", "--target", "delphi"}
      << "Application.MessageBox('Сохранить?', 'Вопрос', MB_OK);\n"
      << "Application.MessageBox(#$0421#$043E#$0445#$0440#$0430#$043D#$0438#$0442#$044C'?', "
         "#$0412#$043E#$043F#$0440#$043E#$0441, MB_OK or MB_DEFBUTTON1);\n";
}

void CommandTest::readEveryCharacter() {
  QFETCH(QStringList, args);
  QFETCH(QString, source);
  QFETCH(QString, expected);
  const bool forDelphi = args.contains("delphi") || args.contains("windows-1252");
  const GeneratorRun run = runRead(args, source.toUtf8());
  QCOMPARE(text(run.err), QString());
  QCOMPARE(run.status, 0);
  if (forDelphi)
    QCOMPARE(bytes(run.out), cp1252(QString(expected).replace("\n", "\r\n")));
  else
    QCOMPARE(bytes(run.out), bytes(printed(expected.toStdString())));

  // The same to a file: -o is Delphi's unless the target says otherwise.
  QTemporaryDir directory;
  const QString file = directory.filePath("Unité.pas");
  QStringList toFile = args;
  if (!forDelphi)
    toFile << "--target"
           << "lazarus";
  const GeneratorRun saved = runRead(toFile << "-o" << file, source.toUtf8());
  QCOMPARE(text(saved.err), QString());
  QCOMPARE(saved.status, 0);
  QCOMPARE(fileContents(file), forDelphi ? cp1252(QString(expected).replace("\n", "\r\n"))
                                         : expected.toUtf8().replace("\n", "\r\n"));
}

// --options prints the dlg or box command that writes the call: one line,
// its words quoted for the shell, which run give what read writes.
void CommandTest::readOptions_data() {
  QTest::addColumn<QStringList>("call");
  QTest::addColumn<QString>("form");
  for (const auto& [name, call] : readCalls()) {
    const int buttons = buttonsOf(written(call));
    QVERIFY(buttons > 0);
    for (const QString& form : readForms)
      if (offered(buttons, form)) QTest::newRow(qPrintable(name + ", " + form)) << call << form;
  }
}

void CommandTest::readOptions() {
  QFETCH(QStringList, call);
  QFETCH(QString, form);
  const std::string source = written(with(call, {"--form", form}));
  const int buttons = buttonsOf(source);
  for (const QString& asked : QStringList{QString()} + readForms) {
    if (!asked.isEmpty() && !offered(buttons, asked)) continue;
    QStringList args{"read", "--options"};
    if (!asked.isEmpty()) args << "--form" << asked;
    const GeneratorRun options = runRead(args, bytes(source));
    QCOMPARE(text(options.err), QString());
    QCOMPARE(options.status, 0);
    const std::string line = options.out;
    const std::string end = withSystemLineEnds("\n");
    QVERIFY2(line.ends_with(end) && line.find('\n') == line.size() - 1, line.c_str());
    const auto split = shellWords(std::string_view(line).substr(0, line.size() - end.size()));
    QVERIFY2(split && split->size() > 2, line.c_str());
    QCOMPARE(split->front(), std::string("dialogcrafter-gen"));
    const GeneratorRun again = runGenerator({split->begin() + 1, split->end()});
    QCOMPARE(text(again.err), QString());
    QCOMPARE(again.status, 0);
    const GeneratorRun read =
        runRead(asked.isEmpty() ? QStringList{"read"} : QStringList{"read", "--form", asked},
                bytes(source));
    QCOMPARE(read.status, 0);
    QCOMPARE(bytes(again.out), bytes(read.out));
  }
}

// The words --options prints: only those that differ from the initial
// call, quoted only where the shell would act on them.
void CommandTest::readOptionsWords_data() {
  QTest::addColumn<QByteArray>("input");
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QByteArray>("expected");
  const QStringList options{"read", "--options"};
  QTest::newRow("the initial call") << QByteArray("MessageDlg('x', mtWarning, [mbOk], 0);\n")
                                    << options << QByteArray("dialogcrafter-gen dlg -- x\n");
  QTest::newRow("every dlg option")
      << QByteArray(
             "  R := MessageDlg('l''été'+#13+'', mtConfirmation, [mbYes,mbNo,mbCancel,mbHelp], "
             "0012);")
      << options
      << QByteArray(
             "dialogcrafter-gen dlg --type mtConfirmation --buttons mbYes,mbNo,mbCancel "
             "--help-context 12 -- 'l'\\''été' ''\n");
  QTest::newRow("every box option, in a case statement")
      << QByteArray(
             "case Application.MessageBox('Supprimer ?', 'Confirmation', MB_DEFBUTTON2 or "
             "MB_YESNOCANCEL or MB_ICONQUESTION) of\n  IDYES: Delete;\n  IDNO: ;\n"
             "  IDCANCEL: Exit;\nend;\n")
      << options
      << QByteArray(
             "dialogcrafter-gen box --icon MB_ICONQUESTION --buttons MB_YESNOCANCEL --title "
             "Confirmation --default 2 --form case -- 'Supprimer ?'\n");
  QTest::newRow("--form asked")
      << QByteArray("MessageDlg('x', mtWarning, [mbYes, mbNo], 0);\n")
      << QStringList{"read", "--options", "--form", "if"}
      << QByteArray("dialogcrafter-gen dlg --buttons mbYes,mbNo --form if -- x\n");
  QTest::newRow("words the shell acts on")
      << QByteArray(
             "Application.MessageBox('$HOME `id` \"*\" \\ ; # ~', 'a b', MB_OK or "
             "MB_ICONEXCLAMATION);")
      << options
      << QByteArray("dialogcrafter-gen box --title 'a b' -- '$HOME `id` \"*\" \\ ; # ~'\n");
  QTest::newRow("control characters")
      << QByteArray("MessageDlg(#27'[2J'#7+'a'#129#9'b'#127, mtWarning, [mbOk], 0);") << options
      << QByteArray(
             "dialogcrafter-gen dlg -- \"$(printf '\\033')\"'[2J'\"$(printf '\\007')\"'a'\"$("
             "printf '\\302\\201')\"'\tb'\"$(printf '\\177')\"\n");
  QTest::newRow("apostrophes alone")
      << QByteArray("MessageDlg('''''', mtWarning, [mbOk], 0);") << options
      << QByteArray("dialogcrafter-gen dlg -- ''\\'''\\'''\n");
  QTest::newRow("single words the shell acts on")
      << QByteArray(
             "MessageDlg('$HOME'#13'*'#13'~'#13'a;b'#13'#x'#13'!'#13'a=b,c', mtWarning, "
             "[mbOk], 0);")
      << options << QByteArray("dialogcrafter-gen dlg -- '$HOME' '*' '~' 'a;b' '#x' '!' a=b,c\n");
  QTest::newRow("characters beyond the code page, from codes")
      << QByteArray("MessageDlg('Czy zapisa'#$0107' ?'+#13+#$D83D#$DE00, mtWarning, [mbOk], 0);")
      << options << QByteArray("dialogcrafter-gen dlg -- 'Czy zapisać ?' '😀'\n");
  // A direction mark or a line separator would act on the terminal that
  // shows the line, or on the lines around it.
  QTest::newRow("direction marks and separators")
      << QByteArray("MessageDlg('a'#$202E'b'#$2028'c'#$200F, mtWarning, [mbOk], 0);") << options
      << QByteArray(
             "dialogcrafter-gen dlg -- 'a'\"$(printf '\\342\\200\\256')\"'b'\"$(printf "
             "'\\342\\200\\250')\"'c'\"$(printf '\\342\\200\\217')\"\n");
  QTest::newRow("a message that starts with a dash")
      << QByteArray("MessageDlg('--type'+#13+'-', mtWarning, [mbOk], 0);") << options
      << QByteArray("dialogcrafter-gen dlg -- --type -\n");
}

void CommandTest::readOptionsWords() {
  QFETCH(QByteArray, input);
  QFETCH(QStringList, args);
  QFETCH(QByteArray, expected);
  const GeneratorRun run = runRead(args, input);
  QCOMPARE(text(run.err), QString());
  QCOMPARE(run.status, 0);
  QCOMPARE(bytes(run.out), bytes(withSystemLineEnds(expected.toStdString())));
}

QTEST_GUILESS_MAIN(CommandTest)
#include "test_command.moc"

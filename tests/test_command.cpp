// SPDX-License-Identifier: MIT
// dialogcrafter-gen run in-process through runGenerator, its standard streams
// in memory: what a process cannot easily be made to meet (a stream closed
// from the start, a read that fails part-way, a write refused at any byte,
// memory running out, a signal in the middle of -o). The names -o may be
// given and the stop signals are POSIX's, tested where they exist; Windows'
// names are test_textfile_win's.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

#include "Calls.h"
#include "Command.h"
#include "Console.h"
#include "Files.h"
#include "Generator.h"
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
  void outOfMemoryAtEveryAllocation_data();
  void outOfMemoryAtEveryAllocation();
  void outputStoppedBySignal_data();
  void outputStoppedBySignal();
};

// The same source as a process gives, from arguments and from input.
void CommandTest::memoryRun() {
  const GeneratorRun fromArgs = runGenerator({"dlg", "un", "deux"});
  QCOMPARE(text(fromArgs.err), QString());
  QCOMPARE(fromArgs.status, 0);
  // The window's initial call with those lines, as the generator writes it.
  TAppelDLG call = initialCallDLG();
  call.Lignes = {"un", "deux"};
  QCOMPARE(text(fromArgs.out), text(withSystemLineEnds(GenererSourceDLG(call).text())));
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
}

void CommandTest::closedStreams() {
  QFETCH(bool, inputClosed);
  QFETCH(bool, outputClosed);
  QFETCH(QStringList, args);
  QFETCH(QString, message);
  Memory memory;
  memory.input = "jamais lu\n";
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
  const std::string input = "un\ndeux\ntrois\n";
  for (std::size_t k = 0; k < input.size(); ++k) {
    Memory memory;
    memory.input = input;
    memory.failReadAfter = k;
    QCOMPARE(runGenerator({"dlg"}, memory.streams()), EX_IOERR);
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
}

void CommandTest::outOfMemoryAtEveryAllocation_data() {
  QTest::addColumn<bool>("toFile");
  QTest::addColumn<bool>("unnamed");
  QTest::newRow("standard output") << false << true;
  QTest::newRow("-o") << true << true;
  QTest::newRow("-o, no unnamed temporary files") << true << false;
}

// Memory runs out at the K-th allocation, for every K: a French reason and
// status 71, nothing on standard output, the old file whole and nothing
// left beside it; or, past the last allocation, the source.
void CommandTest::outOfMemoryAtEveryAllocation() {
  QFETCH(bool, toFile);
  QFETCH(bool, unnamed);
  QTemporaryDir directory;
  const QString file = directory.filePath("out.txt");
  std::vector<std::string> args{"box",     "--buttons", "MB_YESNOCANCEL", "--form", "case",
                                "--title", "Été"};
  if (toFile) args.insert(args.end(), {"-o", file.toStdString()});
  const std::string input = "un\ndeux l'été\ntrois\n";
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

QTEST_GUILESS_MAIN(CommandTest)
#include "test_command.moc"

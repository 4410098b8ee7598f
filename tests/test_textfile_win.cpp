// SPDX-License-Identifier: MIT
// The text-file writer on Windows: the names Windows treats otherwise (its
// devices, names it shortens, paths past MAX_PATH), what stands at the name
// (a folder, a read-only file, a file another program holds open), and
// every way a write can fail, through the write seam. Each failure leaves
// the folder as it was: the old file's bytes, and no temporary file. Names
// written as Windows also takes them (relative to a drive's current folder,
// in the \\?\ form, through a share) are written as any other.
#include <io.h>
#include <windows.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "TextFile.h"
#include "WriteSeam.h"

namespace {

std::wstring longForm(const QString& path) {
  return L"\\\\?\\" + QDir::toNativeSeparators(QDir::cleanPath(path)).toStdWString();
}

// The file's bytes, read by the system under its \\?\ name; "(absent)" when
// it cannot be read, so that a missing file never equals an empty one.
QByteArray contents(const QString& path) {
  const HANDLE h = CreateFileW(longForm(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "(absent)";
  QByteArray bytes;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(h);
  return bytes;
}

bool put(const QString& path, const QByteArray& bytes) {
  const HANDLE h = CreateFileW(longForm(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(h, bytes.constData(), DWORD(bytes.size()), &written, nullptr) &&
                  written == DWORD(bytes.size());
  CloseHandle(h);
  return ok;
}

// Every name in the folder, as the system lists it.
QStringList entries(const QString& folder) {
  QStringList names;
  WIN32_FIND_DATAW found;
  const HANDLE h = FindFirstFileW((longForm(folder) + L"\\*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return {"(no folder)"};
  do {
    const QString name = QString::fromWCharArray(found.cFileName);
    if (name != "." && name != "..") names << name;
  } while (FindNextFileW(h, &found));
  FindClose(h);
  names.sort();
  return names;
}

// Where the test writes: `folder` in Qt's form, and `share`, the same
// folder reached as \\server\share\... Under Wine, \\localhost\<name> is the
// folder dosdevices\unc\localhost\<name> of its prefix; on Windows, the
// drive's administrative share.
struct Place {
  QString folder;
  QString share;
};

using WineUnixName = char*(CDECL*)(LPCWSTR);
using WineDosName = WCHAR*(CDECL*)(LPCSTR);

std::optional<Place> sharedPlace(const QString& folder) {
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  // Through void*: the function types differ from FARPROC's by design.
  const auto unixName = reinterpret_cast<WineUnixName>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "wine_get_unix_file_name")));
  const auto dosName = reinterpret_cast<WineDosName>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "wine_get_dos_file_name")));
  if (!unixName || !dosName) {
    const QString native = QDir::toNativeSeparators(folder);
    return Place{folder, "\\\\localhost\\" + native.left(1) + "$" + native.mid(2)};
  }
  char* drive = unixName(L"C:\\");
  if (!drive) return std::nullopt;
  QString devices = QString::fromUtf8(drive);
  HeapFree(GetProcessHeap(), 0, drive);
  while (devices.endsWith(u'/')) devices.chop(1);
  devices = devices.left(devices.lastIndexOf(u'/'));
  const QString name = QString("dc-partage-%1").arg(GetCurrentProcessId());
  const QByteArray unixFolder = (devices + "/unc/localhost/" + name).toUtf8();
  WCHAR* dos = dosName(unixFolder.constData());
  if (!dos) return std::nullopt;
  const QString shared = QDir::fromNativeSeparators(QString::fromWCharArray(dos));
  HeapFree(GetProcessHeap(), 0, dos);
  if (!QDir().mkpath(shared)) return std::nullopt;
  return Place{shared, "\\\\localhost\\" + name};
}

const QString diskFull = "aucun espace disponible sur le périphérique";
const QString ioError = "erreur d'entrée/sortie";
const QString heldOpen = "le fichier est ouvert dans un autre programme";

QString textOf(int lines) {
  QString text;
  for (int i = 0; i < lines; ++i) text += QString("ligne %1 de l'été, à écrire\n").arg(i, 4);
  return text;
}

QByteArray bytesOf(int lines) {
  QByteArray bytes;
  for (int i = 0; i < lines; ++i)
    bytes += QString("ligne %1 de l'été, à écrire\r\n").arg(i, 4).toLatin1();
  return bytes;
}

// Another program holding the file open: this test program started again
// with --hold, which opens it with the given sharing and keeps it until its
// standard input closes.
struct Holder {
  QProcess process;
  bool start(const QString& file, const QString& sharing) {
    process.start(QCoreApplication::applicationFilePath(), {"--hold", file, sharing});
    return process.waitForStarted() && process.waitForReadyRead(20000) &&
           process.readAll().startsWith("held");
  }
  ~Holder() {
    process.closeWriteChannel();
    if (!process.waitForFinished(20000)) process.kill();
  }
};

}  // namespace

class TextFileWindowsTest : public QObject {
  Q_OBJECT
 private slots:
  void hostileNames_data();
  void hostileNames();
  void ordinaryNamesNearThem_data();
  void ordinaryNamesNearThem();
  void whatStandsAtTheName_data();
  void whatStandsAtTheName();
  void fileHeldOpenByAnotherProgram_data();
  void fileHeldOpenByAnotherProgram();
  void pathsPastMaxPath();
  void encodings();
  void namesWindowsAccepts_data();
  void namesWindowsAccepts();
  void namesWindowsAcceptsRefused_data();
  void namesWindowsAcceptsRefused();
  void absoluteNames_data();
  void absoluteNames();
  void keepsTheOldFilesAttributes();
  void diskFullAtEveryByte();
  void unusualWrites_data();
  void unusualWrites();
  void syncFailures_data();
  void syncFailures();
};

// Names Windows would send to a device or store under another name: each
// refused before anything is made, and nothing appears in the folder.
void TextFileWindowsTest::hostileNames_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("reason");
  const auto device = [](const QString& part) {
    return "« " + part + " » est le nom d'un périphérique de Windows";
  };
  const auto shortened = [](const QString& part) {
    return "Windows ôterait le point ou le blanc qui termine « " + part + " »";
  };
  const auto forbidden = [](const QString& c) {
    return "un nom de fichier ne peut contenir " + c + " sous Windows";
  };
  for (const char* name : {"CON", "PRN", "AUX", "NUL", "COM1", "COM9", "LPT1", "LPT9"}) {
    const QString d(name);
    for (const QString& part : {d, d.toLower() + ".txt", d + ".inc.pas"})
      QTest::newRow(qPrintable(part)) << part << device(part);
  }
  for (const char* name :
       {"Nul.Txt", "cOm3.dat", "COM0", "COM¹.txt", "lpt³", "CONIN$", "conout$.txt", "PRN .txt"})
    QTest::newRow(name) << QString(name) << device(name);
  for (const char* name :
       {"nul.", "CON...", "aux  ", "lpt2 . .", "MessageDLG.txt.", "MessageDLG.txt "})
    QTest::newRow(qPrintable(QString("[%1]").arg(name))) << QString(name) << shortened(name);
  QTest::newRow("a stream of a file") << "MessageDLG.txt:cache" << forbidden("« : »");
  for (const char* c : {"<", ">", "?", "*", "|", "\""})
    QTest::newRow(c) << QString("a%1b.txt").arg(c) << forbidden(QString("« %1 »").arg(c));
  QTest::newRow("control character") << "a\tb.txt" << forbidden("U+0009");
  // Told before the trailing dot, whose reason would quote the escape.
  QTest::newRow("escape, then a trailing dot") << "a\x1B[2Jb." << forbidden("U+001B");
  QTest::newRow("device as a folder") << "CON/MessageDLG.txt" << device("CON");
  QTest::newRow("device with extension as a folder") << "nul.d/MessageDLG.txt" << device("nul.d");
  QTest::newRow("folder with a trailing dot") << "dossier./MessageDLG.txt" << shortened("dossier.");
}

void TextFileWindowsTest::hostileNames() {
  QFETCH(QString, name);
  QFETCH(QString, reason);
  QTemporaryDir dir;
  QVERIFY(put(dir.filePath("voisin.txt"), "voisin\r\n"));
  const QStringList before = entries(dir.path());
  const QString file = dir.path() + "/" + name;
  TextFileError kind = TextFileError::None;
  QCOMPARE(writeTextFile(file, textOf(3), &kind), cannotCreateMessage(file, reason));
  QCOMPARE(kind, TextFileError::CannotCreate);
  QCOMPARE(entries(dir.path()), before);
  QCOMPARE(contents(dir.filePath("voisin.txt")), QByteArray("voisin\r\n"));
}

// Names that only look like the devices are ordinary files.
void TextFileWindowsTest::ordinaryNamesNearThem_data() {
  QTest::addColumn<QString>("name");
  for (const char* name : {"COM10.txt", "console.txt", "NULL.pas", "auxiliaire.inc", "CON_.txt",
                           "LPT.txt", "xcon.txt", "con-nul.txt", ".nul", "a..b.txt", "é à ü.txt"})
    QTest::newRow(name) << QString::fromUtf8(name);
}

void TextFileWindowsTest::ordinaryNamesNearThem() {
  QFETCH(QString, name);
  QTemporaryDir dir;
  const QString file = dir.path() + "/" + name;
  QCOMPARE(writeTextFile(file, textOf(3)), QString());
  QCOMPARE(contents(file), bytesOf(3));
  QCOMPARE(entries(dir.path()), QStringList{name});
}

// A folder, a read-only file, a missing folder: refused, all left as it was.
void TextFileWindowsTest::whatStandsAtTheName_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("reason");
  QTest::newRow("a folder") << "folder"
                            << "est un dossier";
  QTest::newRow("a read-only file") << "read-only"
                                    << "le fichier est en lecture seule";
  QTest::newRow("a hidden read-only file") << "hidden read-only"
                                           << "le fichier est en lecture seule";
  QTest::newRow("in a missing folder") << "missing folder"
                                       << "aucun fichier ou dossier de ce type";
}

void TextFileWindowsTest::whatStandsAtTheName() {
  QFETCH(QString, kind);
  QFETCH(QString, reason);
  QTemporaryDir dir;
  QString file = dir.filePath("MessageDLG.txt");
  const QByteArray old = "ancien fichier\r\n";
  if (kind == "folder") {
    QVERIFY(QDir().mkdir(file));
    QVERIFY(put(file + "/dedans.txt", old));
  } else if (kind == "missing folder") {
    file = dir.filePath("absent/MessageDLG.txt");
  } else {
    QVERIFY(put(file, old));
    DWORD attributes = FILE_ATTRIBUTE_READONLY;
    if (kind.startsWith("hidden")) attributes |= FILE_ATTRIBUTE_HIDDEN;
    QVERIFY(SetFileAttributesW(longForm(file).c_str(), attributes));
  }
  const QStringList before = entries(dir.path());
  TextFileError error = TextFileError::None;
  QCOMPARE(writeTextFile(file, textOf(3), &error), cannotCreateMessage(file, reason));
  QCOMPARE(error, TextFileError::CannotCreate);
  QCOMPARE(entries(dir.path()), before);
  if (kind == "folder") QCOMPARE(contents(file + "/dedans.txt"), old);
  if (kind.endsWith("read-only")) {
    QCOMPARE(contents(file), old);
    SetFileAttributesW(longForm(file).c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

// Another program has the old file open without letting it be deleted:
// the save says so, the old file stays, and once that program lets go the
// same save goes through.
void TextFileWindowsTest::fileHeldOpenByAnotherProgram_data() {
  QTest::addColumn<QString>("sharing");
  QTest::newRow("shared with nobody") << "none";
  QTest::newRow("shared for reading") << "read";
  QTest::newRow("shared for reading and writing") << "read-write";
}

void TextFileWindowsTest::fileHeldOpenByAnotherProgram() {
  QFETCH(QString, sharing);
  QTemporaryDir dir;
  const QString file = dir.filePath("MessageDLG.txt");
  const QByteArray old = "ancien fichier\r\n";
  QVERIFY(put(file, old));
  {
    Holder holder;
    QVERIFY2(holder.start(file, sharing), "the other program could not open the file");
    TextFileError error = TextFileError::None;
    QCOMPARE(writeTextFile(file, textOf(3), &error), writeErrorMessage(file, heldOpen));
    QCOMPARE(error, TextFileError::WriteFailed);
    QCOMPARE(entries(dir.path()), QStringList{"MessageDLG.txt"});
  }
  QCOMPARE(contents(file), old);
  QCOMPARE(writeTextFile(file, textOf(3)), QString());
  QCOMPARE(contents(file), bytesOf(3));
}

// A folder deeper than MAX_PATH, and in it a name of 255 characters, the
// most a name may have: written, then replaced, like any other.
void TextFileWindowsTest::pathsPastMaxPath() {
  QTemporaryDir dir;
  QString folder = dir.path();
  while (folder.size() < 400) {
    folder += "/" + QString(60, u'd');
    QVERIFY2(CreateDirectoryW(longForm(folder).c_str(), nullptr), qPrintable(folder));
  }
  const QString file = folder + "/" + QString(251, u'n') + ".txt";
  QVERIFY(file.size() > MAX_PATH + 300);
  QCOMPARE(writeTextFile(file, textOf(2)), QString());
  QCOMPARE(contents(file), bytesOf(2));
  QCOMPARE(writeTextFile(file, textOf(5)), QString());
  QCOMPARE(contents(file), bytesOf(5));
  QCOMPARE(entries(folder), QStringList{QString(251, u'n') + ".txt"});
  // One character more is a name no folder may hold.
  const QString tooLong = folder + "/" + QString(252, u'n') + ".txt";
  QCOMPARE(writeTextFile(tooLong, textOf(2)),
           cannotCreateMessage(tooLong, "nom de fichier trop long"));
  QCOMPARE(entries(folder), QStringList{QString(251, u'n') + ".txt"});
  QVERIFY(DeleteFileW(longForm(file).c_str()));
  for (; folder != dir.path(); folder = folder.left(folder.lastIndexOf(u'/')))
    QVERIFY(RemoveDirectoryW(longForm(folder).c_str()));
}

// Each encoding reaches the file through both of the writer's entries, the
// window's (a name) and the command line's (its bytes, UTF-8), replacing
// what stood there.
void TextFileWindowsTest::encodings() {
  QTemporaryDir dir;
  const QString file = QDir::toNativeSeparators(dir.filePath("Zażółć.inc"));
  const QString text = "Czy zapisać ?\n€ 😀\n";
  QCOMPARE(writeTextFile(file, text, nullptr, FileEncoding::Utf8), QString());
  QCOMPARE(contents(file), QByteArray("Czy zapisa\xC4\x87 ?\r\n\xE2\x82\xAC \xF0\x9F\x98\x80\r\n"));
  TextFileError kind = TextFileError::None;
  QCOMPARE(writeTextFile(file.toUtf8(), file, "l'été €\n", &kind, FileEncoding::Windows1252),
           QString());
  QCOMPARE(kind, TextFileError::None);
  QCOMPARE(contents(file), QByteArray("l'\xE9t\xE9 \x80\r\n"));
  QCOMPARE(writeTextFile(file.toUtf8(), file, "l'été €\n", &kind, FileEncoding::Utf8), QString());
  QCOMPARE(contents(file), QByteArray("l'\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\r\n"));
  // What neither can hold leaves the file as it was.
  QVERIFY(!writeTextFile(file, text, &kind).isEmpty());
  QCOMPARE(kind, TextFileError::Unencodable);
  QVERIFY(!writeTextFile(file, QString(QChar(0xD800)) + "\n", &kind, FileEncoding::Utf8).isEmpty());
  QCOMPARE(kind, TextFileError::Unencodable);
  QCOMPARE(contents(file), QByteArray("l'\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\r\n"));
  QCOMPARE(entries(dir.path()), QStringList{"Zażółć.inc"});
}

// The ways of writing a name that Windows' own programs take: relative to
// the current folder of a drive ("C:q.inc"), in the \\?\ form that the
// system takes as it stands, through a share. {drive} is the test folder's
// drive, {dir} the test folder, {share} it as a share, and the current
// folder is {dir}\sous. Each is made, then replaced, with nothing else left.
void TextFileWindowsTest::namesWindowsAccepts_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("lands");  // where the file is, under {dir}
  QTest::newRow("drive-relative") << "{drive}q.inc"
                                  << "sous/q.inc";
  QTest::newRow("drive-relative, a folder down") << "{drive}plus\\q.inc"
                                                 << "sous/plus/q.inc";
  QTest::newRow("drive-relative, a folder up") << "{drive}..\\q.inc"
                                               << "q.inc";
  QTest::newRow("drive-relative, lower-case drive") << "{lower-drive}q.inc"
                                                    << "sous/q.inc";
  QTest::newRow("long form") << "\\\\?\\{dir}\\q.inc"
                             << "q.inc";
  QTest::newRow("long form, a folder down") << "\\\\?\\{dir}\\sous\\plus\\q.inc"
                                            << "sous/plus/q.inc";
  QTest::newRow("long form, Qt's separators") << "//?/{dir}/sous/q.inc"
                                              << "sous/q.inc";
  QTest::newRow("device form of a drive") << "\\\\.\\{dir}\\q.inc"
                                          << "q.inc";
  QTest::newRow("share") << "{share}\\sous\\q.inc"
                         << "sous/q.inc";
  QTest::newRow("long form of a share") << "\\\\?\\UNC\\{share-tail}\\q.inc"
                                        << "q.inc";
  QTest::newRow("long form of a share, lower case") << "\\\\?\\unc\\{share-tail}\\sous\\q.inc"
                                                    << "sous/q.inc";
}

// The test folder for `name`: the shared one where it names a share.
static std::optional<Place> placeFor(const QString& name, const QTemporaryDir& dir) {
  if (name.contains("{share")) return sharedPlace(dir.path());
  return Place{dir.path(), {}};
}

static QString nameIn(QString name, const Place& place) {
  const QString native = QDir::toNativeSeparators(place.folder);
  name.replace("{drive}", native.left(2).toUpper());
  name.replace("{lower-drive}", native.left(2).toLower());
  name.replace("{dir}", name.contains(u'/') ? place.folder : native);
  name.replace("{share-tail}", place.share.mid(2));
  name.replace("{share}", place.share);
  return name;
}

// Back to the folder it was, and the shared folder gone, when a case ends.
struct InFolder {
  QString before = QDir::currentPath();
  std::optional<Place> place;
  bool shared = false;
  ~InFolder() {
    QDir::setCurrent(before);
    if (shared && place) QDir(place->folder).removeRecursively();
  }
};

void TextFileWindowsTest::namesWindowsAccepts() {
  QFETCH(QString, name);
  QFETCH(QString, lands);
  QTemporaryDir dir;
  InFolder in;
  in.place = placeFor(name, dir);
  QVERIFY2(in.place, "no share names the test folder");
  in.shared = name.contains("{share");
  const QString folder = in.place->folder;
  QVERIFY(QDir(folder).mkpath("sous/plus"));
  QVERIFY(QDir::setCurrent(folder + "/sous"));
  const QString file = nameIn(name, *in.place);
  const QString landed = folder + "/" + lands;
  QCOMPARE(writeTextFile(file, textOf(3)), QString());
  QCOMPARE(contents(landed), bytesOf(3));
  QCOMPARE(writeTextFile(file, textOf(5)), QString());
  QCOMPARE(contents(landed), bytesOf(5));
  // Nowhere else, and no temporary file left beside it: each folder holds
  // the file where it landed, and its own subfolder.
  const QString landedFolder = landed.left(landed.lastIndexOf(u'/'));
  const QStringList folders{folder, folder + "/sous", folder + "/sous/plus"};
  const QStringList below{"sous", "plus", {}};
  for (qsizetype i = 0; i < folders.size(); ++i) {
    QStringList expected;
    if (folders[i] == landedFolder) expected << "q.inc";
    if (!below[i].isEmpty()) expected << below[i];
    expected.sort();
    QCOMPARE(entries(folders[i]), expected);
  }
}

// What those forms do not make acceptable: the \\?\ form takes the name as
// it stands, so "..", "." and an empty part name nothing there; the
// device namespace and the object manager's own names are not files.
void TextFileWindowsTest::namesWindowsAcceptsRefused_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("reason");
  const QString invalid = "nom de fichier incorrect";
  const QString notAFile = "ce n'est pas un fichier ordinaire";
  QTest::newRow("long form, ..") << "\\\\?\\{dir}\\sous\\..\\q.inc" << invalid;
  QTest::newRow("long form, .") << "\\\\?\\{dir}\\.\\q.inc" << invalid;
  QTest::newRow("long form, empty part") << "\\\\?\\{dir}\\\\q.inc" << invalid;
  QTest::newRow("long form, a device") << "\\\\?\\{dir}\\CON"
                                       << "« CON » est le nom d'un périphérique de Windows";
  QTest::newRow("long form, a stream") << "\\\\?\\{dir}\\q.inc:flux"
                                       << "un nom de fichier ne peut contenir « : » sous Windows";
  QTest::newRow("long form, a drive-relative name")
      << "\\\\?\\{drive}q.inc"
      << "un nom de fichier ne peut contenir « : » sous Windows";
  QTest::newRow("long form of a share, no share") << "\\\\?\\UNC\\localhost" << notAFile;
  QTest::newRow("object manager") << "\\\\?\\GLOBALROOT\\Device\\Null" << notAFile;
  QTest::newRow("pipe, long form") << "\\\\?\\pipe\\dc" << notAFile;
  QTest::newRow("pipe") << "\\\\.\\pipe\\dc" << notAFile;
  QTest::newRow("device form of a device") << "\\\\.\\NUL" << notAFile;
  QTest::newRow("drive-relative, a device")
      << "{drive}nul.txt"
      << "« nul.txt » est le nom d'un périphérique de Windows";
  QTest::newRow("drive-relative, a stream")
      << "{drive}q.inc:flux"
      << "un nom de fichier ne peut contenir « : » sous Windows";
  QTest::newRow("drive-relative, a trailing dot")
      << "{drive}q.inc."
      << "Windows ôterait le point ou le blanc qui termine « q.inc. »";
}

void TextFileWindowsTest::namesWindowsAcceptsRefused() {
  QFETCH(QString, name);
  QFETCH(QString, reason);
  QTemporaryDir dir;
  InFolder in;
  in.place = Place{dir.path(), {}};
  QVERIFY(QDir(dir.path()).mkpath("sous"));
  QVERIFY(QDir::setCurrent(dir.filePath("sous")));
  const QString file = nameIn(name, *in.place);
  TextFileError kind = TextFileError::None;
  QCOMPARE(writeTextFile(file, textOf(3), &kind), cannotCreateMessage(file, reason));
  QCOMPARE(kind, TextFileError::CannotCreate);
  QCOMPARE(entries(dir.path()), QStringList{"sous"});
  QCOMPARE(entries(dir.filePath("sous")), QStringList{});
}

// The name as the messages give it: absolute as the system would take it,
// ".." left in place, the long and share forms as they stand.
void TextFileWindowsTest::absoluteNames_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("shown");
  QTest::newRow("drive-relative") << "{drive}q.inc"
                                  << "{dir}\\sous\\q.inc";
  QTest::newRow("drive-relative, a folder up") << "{drive}..\\q.inc"
                                               << "{dir}\\sous\\..\\q.inc";
  QTest::newRow("relative") << "plus/q.inc"
                            << "{dir}\\sous\\plus\\q.inc";
  QTest::newRow("the drive's root") << "\\q.inc"
                                    << "{drive}\\q.inc";
  QTest::newRow("long form") << "\\\\?\\{dir}\\q.inc"
                             << "\\\\?\\{dir}\\q.inc";
  QTest::newRow("share") << "\\\\serveur\\partage\\q.inc"
                         << "\\\\serveur\\partage\\q.inc";
}

void TextFileWindowsTest::absoluteNames() {
  QFETCH(QString, name);
  QFETCH(QString, shown);
  QTemporaryDir dir;
  InFolder in;
  in.place = Place{dir.path(), {}};
  QVERIFY(QDir(dir.path()).mkpath("sous"));
  QVERIFY(QDir::setCurrent(dir.filePath("sous")));
  QCOMPARE(absoluteFileName(nameIn(name, *in.place)), nameIn(shown, *in.place));
}

// A hidden file stays hidden once replaced.
void TextFileWindowsTest::keepsTheOldFilesAttributes() {
  QTemporaryDir dir;
  const QString file = dir.filePath("MessageDLG.txt");
  QVERIFY(put(file, "ancien\r\n"));
  QVERIFY(SetFileAttributesW(longForm(file).c_str(), FILE_ATTRIBUTE_HIDDEN));
  QCOMPARE(writeTextFile(file, textOf(2)), QString());
  QCOMPARE(contents(file), bytesOf(2));
  QVERIFY(GetFileAttributesW(longForm(file).c_str()) & FILE_ATTRIBUTE_HIDDEN);
  QCOMPARE(entries(dir.path()), QStringList{"MessageDLG.txt"});
}

// The disk fills up after K bytes, for every K from none to past the end:
// each save short of the whole file fails in French and leaves the old one.
void TextFileWindowsTest::diskFullAtEveryByte() {
  QTemporaryDir dir;
  const QString file = dir.filePath("MessageDLG.txt");
  const QByteArray old = "ancien fichier\r\n";
  const int lines = 300;
  const QByteArray bytes = bytesOf(lines);
  QVERIFY(bytes.size() > 2 * TextFilePiece);
  QVERIFY(put(file, old));
  const QString full = writeErrorMessage(file, diskFull);
  for (qint64 room = 0; room <= bytes.size() + 2; ++room) {
    qint64 taken = 0;
    QString message;
    {
      WriteInPlace disk(FillingDisk{room, &taken});
      message = writeTextFile(file, textOf(lines));
    }
    const bool fits = room >= bytes.size();
    const QByteArray now = contents(file);
    const QStringList names = entries(dir.path());
    const bool right = (fits ? message.isEmpty() && now == bytes : message == full && now == old) &&
                       taken == std::min<qint64>(room, bytes.size()) &&
                       names == QStringList{"MessageDLG.txt"};
    if (!right)
      QFAIL(qPrintable(QString("room %1 of %2: message \"%3\", %4 bytes in the file, %5 taken, "
                               "entries %6")
                           .arg(room)
                           .arg(bytes.size())
                           .arg(message)
                           .arg(now.size())
                           .arg(taken)
                           .arg(names.join(", "))));
    if (fits) QVERIFY(put(file, old));
  }
}

void TextFileWindowsTest::unusualWrites_data() {
  QTest::addColumn<SystemWrite>("write");
  QTest::addColumn<QString>("reason");  // empty: the save succeeds
  QTest::newRow("interrupted, then resumed") << oddFirstAnswer(-1, EINTR) << QString();
  QTest::newRow("input/output error") << oddFirstAnswer(-1, EIO) << ioError;
  QTest::newRow("file too large") << oddFirstAnswer(-1, EFBIG) << "fichier trop volumineux";
  QTest::newRow("permission") << oddFirstAnswer(-1, EACCES) << "permission non accordée";
  QTest::newRow("an error the writer has no name for")
      << oddFirstAnswer(-1, 1234) << "erreur inconnue 1234";
  QTest::newRow("nothing taken, no reason") << oddFirstAnswer(0, 0) << ioError;
  QTest::newRow("one byte at a time")
      << SystemWrite(
             [](int fd, const void* data, std::size_t) -> ssize_t { return _write(fd, data, 1); })
      << QString();
}

void TextFileWindowsTest::unusualWrites() {
  QFETCH(SystemWrite, write);
  QFETCH(QString, reason);
  QTemporaryDir dir;
  const QString file = dir.filePath("MessageDLG.txt");
  const QByteArray old = "ancien fichier\r\n";
  QVERIFY(put(file, old));
  QString message;
  {
    WriteInPlace odd(write);
    message = writeTextFile(file, textOf(300));
  }
  QCOMPARE(message, reason.isEmpty() ? QString() : writeErrorMessage(file, reason));
  QCOMPARE(contents(file), reason.isEmpty() ? bytesOf(300) : old);
  QCOMPARE(entries(dir.path()), QStringList{"MessageDLG.txt"});
}

// Every byte taken, and the disk gives its error only at the flush.
void TextFileWindowsTest::syncFailures_data() {
  QTest::addColumn<int>("error");
  QTest::addColumn<QString>("reason");
  QTest::newRow("input/output error") << EIO << ioError;
  QTest::newRow("no space left") << ENOSPC << diskFull;
}

void TextFileWindowsTest::syncFailures() {
  QFETCH(int, error);
  QFETCH(QString, reason);
  QTemporaryDir dir;
  const QString file = dir.filePath("MessageDLG.txt");
  const QByteArray old = "ancien fichier\r\n";
  QVERIFY(put(file, old));
  int syncs = 0;
  QString message;
  {
    SyncInPlace late([&](int) {
      ++syncs;
      errno = error;
      return -1;
    });
    message = writeTextFile(file, textOf(300));
  }
  QCOMPARE(syncs, 1);
  QCOMPARE(message, writeErrorMessage(file, reason));
  QCOMPARE(contents(file), old);
  QCOMPARE(entries(dir.path()), QStringList{"MessageDLG.txt"});
}

// Started as the other program of fileHeldOpenByAnotherProgram: holds the
// file open until its standard input closes.
static int holdFile(const QString& file, const QString& sharing) {
  DWORD share = 0;
  if (sharing == "read") share = FILE_SHARE_READ;
  if (sharing == "read-write") share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  const HANDLE h = CreateFileW(longForm(file).c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 1;
  std::fputs("held\n", stdout);
  std::fflush(stdout);
  char c;
  while (std::fread(&c, 1, 1, stdin) == 1) {
  }
  CloseHandle(h);
  return 0;
}

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 4 && args[1] == "--hold") return holdFile(args[2], args[3]);
  TextFileWindowsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_textfile_win.moc"

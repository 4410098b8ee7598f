// SPDX-License-Identifier: MIT
// The text-file writer on its own: what it writes, and every way a save can
// fail. Each failure leaves what stood at the name as it was (bytes, kind,
// identity) and no temporary file beside it.
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include "FileNames.h"
#include "Files.h"
#include "StopSignals.h"
#include "TextFile.h"
#include "WriteSeam.h"

namespace {

// `count` lines of `width` characters, each different.
QStringList linesOf(int count, int width) {
  QStringList lines;
  for (int i = 0; i < count; ++i) {
    const QString number = QString::number(i);
    lines << QString(width - number.size(), QChar(u'a' + i % 26)) + number;
  }
  return lines;
}

// The lines as the source field holds them: each with its line end.
QString textOf(const QStringList& lines) {
  QString text;
  for (const QString& l : lines) text += l + u'\n';
  return text;
}

QByteArray withLineEnds(const QStringList& lines) {
  QByteArray bytes;
  for (const QString& l : lines) bytes += l.toLatin1() + "\r\n";
  return bytes;
}

const QString notARegularFile = "ce n'est pas un fichier ordinaire";

QString cannotCreate(const QString& file, int error) {
  return cannotCreateMessage(file, reasonText(error));
}

QString writeError(const QString& file, int error) {
  return writeErrorMessage(file, reasonText(error));
}

QString unencodable(const QString& character, const QString& file) {
  return QString(
             "Le caractère %1 de la ligne 3 n'existe pas dans le jeu de caractères "
             "Windows-1252 : le fichier %2 n'a pas été écrit.")
      .arg(character, file);
}

QString notUtf8(const QString& character, int line, const QString& file) {
  return QString(
             "Le caractère %1 de la ligne %2 est une moitié de paire de substitution, qui ne "
             "s'écrit pas en UTF-8 : le fichier %3 n'a pas été écrit.")
      .arg(character)
      .arg(line)
      .arg(file);
}

// What stands at a name, as the system sees it without following a link:
// a failed save must leave all of it as it was.
struct Standing {
  bool exists = false;
  mode_t mode = 0;
  ino_t inode = 0;
  off_t size = 0;
  bool operator==(const Standing&) const = default;
};

Standing standingAt(const QString& name) {
  struct stat st {};
  if (lstat(QFile::encodeName(name).constData(), &st) != 0) return {};
  return {true, st.st_mode, st.st_ino, st.st_size};
}

// Everything in a folder and at the name: a leftover temporary file, or a
// link's target replaced behind it, shows here.
QMap<QString, Standing> snapshot(const QString& folder, const QString& file) {
  QMap<QString, Standing> all;
  for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                    QDir::NoDotAndDotDot))
    all[name] = standingAt(QDir(folder).filePath(name));
  all[file] = standingAt(file);
  return all;
}

// Unmounts on the way out, whatever the test did.
struct Mount {
  QString point;
  bool mounted = false;
  ~Mount() {
    if (mounted) QProcess::execute("umount", {point});
  }
};

// Takes the effective identity of "nobody" while alive, so permissions bite
// even when the tests run as root.
struct AsNobody {
  bool changed = false;
  AsNobody() {
    if (geteuid() == 0) changed = seteuid(65534) == 0;
    // A change of identity leaves /proc/self/fd to root alone; a program a
    // user starts as themselves can read its own.
    if (changed) prctl(PR_SET_DUMPABLE, 1);
  }
  ~AsNobody() {
    if (changed && seteuid(0) != 0) qFatal("cannot return to root");
  }
};

// A Unix socket bound at a path, closed on the way out.
struct BoundSocket {
  int fd = -1;
  ~BoundSocket() {
    if (fd >= 0) close(fd);
  }
  bool bind(const QString& path) {
    fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (fd < 0 || name.size() >= qsizetype(sizeof address.sun_path)) return false;
    std::memcpy(address.sun_path, name.constData(), name.size());
    return ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
};

// Takes the immutable flag off on the way out, so the folder can go.
struct Immutable {
  QString file;
  ~Immutable() {
    if (!file.isEmpty()) QProcess::execute("chattr", {"-i", file});
  }
};

// Everything a row sets up in its own temporary folder.
struct Scene {
  QTemporaryDir dir;
  QString folder = dir.path();                    // checked for leftovers
  QString file = dir.filePath("MessageDLG.txt");  // the name saved to
  QStringList lines = linesOf(5, 20);             // what is saved
  QByteArray old = "ancien fichier\r\n";          // put at the name by putOld()
  Mount mount;
  Immutable immutable;
  BoundSocket socket;
  std::optional<AsNobody> nobody;  // taken just for the save
  bool asNobody = false;
  bool lastLineEnd = true;  // false: the text stops right after the last line
  FileEncoding encoding = FileEncoding::Windows1252;

  bool putOld() { return writeBytes(file, old); }

  // The old file on a tmpfs of its own at `folder`, mounted again read-only.
  // Empty on success, else why it cannot be had.
  QString readOnlyMount() {
    if (geteuid() != 0) return "mounting a file system needs root";
    folder = dir.filePath("lecture-seule");
    file = folder + "/MessageDLG.txt";
    if (!QDir().mkdir(folder)) return "no folder for the tmpfs";
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", folder}) != 0)
      return "mounting a tmpfs is not allowed here";
    mount.point = folder;
    mount.mounted = true;
    if (!putOld()) return "no old file";
    if (QProcess::execute("mount", {"-o", "remount,ro", folder}) != 0)
      return "the tmpfs cannot be mounted again read-only here";
    return {};
  }

  // A 64 KiB tmpfs at `folder`, holding the old file and a filler that
  // leaves `room` bytes free. Empty on success, else why it cannot be had.
  QString smallDisk(qint64 room) {
    if (geteuid() != 0) return "a full disk needs a small tmpfs, which only root can mount";
    folder = dir.filePath("disque");
    file = folder + "/MessageDLG.txt";
    if (!QDir().mkdir(folder)) return "no folder for the tmpfs";
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", folder}) != 0)
      return "mounting a 64 KiB tmpfs failed here, so there is no full disk to save to";
    mount.point = folder;
    mount.mounted = true;
    if (!putOld()) return "the old file does not fit";
    struct statvfs fs {};
    if (statvfs(QFile::encodeName(folder).constData(), &fs) != 0) return "no statvfs";
    const qint64 free = qint64(fs.f_bavail) * qint64(fs.f_bsize);
    if (free < room) return "the tmpfs has less room than asked";
    // The filler is written as whole blocks, so exactly `room` is left.
    if (!writeBytes(folder + "/remplissage", QByteArray(free - room, 'r')))
      return "the filler does not fit";
    if (statvfs(QFile::encodeName(folder).constData(), &fs) != 0 ||
        qint64(fs.f_bavail) * qint64(fs.f_bsize) != room)
      return "the tmpfs does not leave the room asked";
    return {};
  }
};

struct FailureRow {
  const char* name;
  // Builds the scene; an empty answer when it could, else why the row is skipped.
  std::function<QString(Scene&)> setup;
  std::function<QString(const Scene&)> expected;
  TextFileError kind;
};

const std::vector<FailureRow>& failureRows() {
  static const std::vector<FailureRow> rows{
      {"missing folder",
       [](Scene& s) {
         s.file = s.dir.filePath("absent/MessageDLG.txt");
         return QString();
       },
       [](const Scene& s) { return cannotCreate(s.file, ENOENT); }, TextFileError::CannotCreate},
      {"folder without write permission",
       [](Scene& s) {
         s.folder = s.dir.filePath("protege");
         s.file = s.folder + "/MessageDLG.txt";
         if (!QDir().mkdir(s.folder) || !s.putOld()) return QString("no folder");
         QFile::setPermissions(s.folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                             QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
         QFile::setPermissions(s.dir.path(), QFile::permissions(s.dir.path()) | QFile::ExeOther);
         s.asNobody = true;
         return QString();
       },
       [](const Scene& s) { return cannotCreate(s.file, EACCES); }, TextFileError::CannotCreate},
      {"read-only file",
       [](Scene& s) {
         if (!s.putOld()) return QString("no old file");
         QFile::setPermissions(s.file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
         return QString();
       },
       [](const Scene& s) { return cannotCreate(s.file, EACCES); }, TextFileError::CannotCreate},
      {"file on a read-only file system", [](Scene& s) { return s.readOnlyMount(); },
       [](const Scene& s) {
         return cannotCreateMessage(s.file, "système de fichiers en lecture seule");
       },
       TextFileError::CannotCreate},
      {"immutable file",
       [](Scene& s) {
         if (!s.putOld()) return QString("no old file");
         if (QProcess::execute("chattr", {"+i", s.file}) != 0)
           return QString(
               "chattr +i is refused here (it needs root and a file system that has the flag)");
         s.immutable.file = s.file;
         return QString();
       },
       [](const Scene& s) { return cannotCreateMessage(s.file, "opération non permise"); },
       TextFileError::CannotCreate},
      {"name is a folder",
       [](Scene& s) {
         s.file = s.dir.filePath("dossier.txt");
         return QDir().mkdir(s.file) ? QString() : QString("no folder");
       },
       [](const Scene& s) { return cannotCreate(s.file, EISDIR); }, TextFileError::CannotCreate},
      {"name is a named pipe",
       [](Scene& s) {
         s.file = s.dir.filePath("tube.txt");
         return mkfifo(QFile::encodeName(s.file).constData(), 0644) == 0 ? QString()
                                                                         : QString("no mkfifo");
       },
       [](const Scene& s) { return cannotCreateMessage(s.file, notARegularFile); },
       TextFileError::CannotCreate},
      {"name is a socket",
       [](Scene& s) {
         s.file = s.dir.filePath("prise.txt");
         return s.socket.bind(s.file) ? QString() : QString("no Unix socket here");
       },
       [](const Scene& s) { return cannotCreateMessage(s.file, notARegularFile); },
       TextFileError::CannotCreate},
      {"name is a device",
       [](Scene& s) {
         s.file = s.dir.filePath("null.txt");
         // The null device, made afresh in the temporary folder: only root may.
         return mknod(QFile::encodeName(s.file).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0
                    ? QString()
                    : QString("only root can make a device node");
       },
       [](const Scene& s) { return cannotCreateMessage(s.file, notARegularFile); },
       TextFileError::CannotCreate},
      {"link to a named pipe",
       [](Scene& s) {
         const QString pipe = s.dir.filePath("tube");
         s.file = s.dir.filePath("lien.txt");
         return mkfifo(QFile::encodeName(pipe).constData(), 0644) == 0 && QFile::link(pipe, s.file)
                    ? QString()
                    : QString("no mkfifo");
       },
       [](const Scene& s) { return cannotCreateMessage(s.file, notARegularFile); },
       TextFileError::CannotCreate},
      {"character outside the code page",
       [](Scene& s) {
         s.lines[2] += "☃";
         return s.putOld() ? QString() : QString("no old file");
       },
       [](const Scene& s) { return unencodable("« ☃ » (U+2603)", s.file); },
       TextFileError::Unencodable},
      {"character outside the basic plane",
       [](Scene& s) {
         s.lines[2] += "😀";
         return s.putOld() ? QString() : QString("no old file");
       },
       [](const Scene& s) { return unencodable("« 😀 » (U+1F600)", s.file); },
       TextFileError::Unencodable},
      {"character at the end of a last line without line end",
       [](Scene& s) {
         s.lines = QStringList{"un", "deux", "trois ☃"};
         s.lastLineEnd = false;
         return s.putOld() ? QString() : QString("no old file");
       },
       [](const Scene& s) { return unencodable("« ☃ » (U+2603)", s.file); },
       TextFileError::Unencodable},
      {"UTF-8, a lone high surrogate",
       [](Scene& s) {
         s.encoding = FileEncoding::Utf8;
         s.lines[2] += "żółć 😀 " + QString(QChar(0xD83D)) + " fin";
         return s.putOld() ? QString() : QString("no old file");
       },
       [](const Scene& s) { return notUtf8("U+D83D", 3, s.file); }, TextFileError::Unencodable},
      {"UTF-8, a low surrogate before its high one",
       [](Scene& s) {
         s.encoding = FileEncoding::Utf8;
         s.lines[4] += QString(QChar(0xDE00)) + QChar(0xD83D);
         return s.putOld() ? QString() : QString("no old file");
       },
       [](const Scene& s) { return notUtf8("U+DE00", 5, s.file); }, TextFileError::Unencodable},
      {"UTF-8, a high surrogate ending the text",
       [](Scene& s) {
         s.encoding = FileEncoding::Utf8;
         s.lines = QStringList{"un", "deux", "Ελληνικά " + QString(QChar(0xD83D))};
         s.lastLineEnd = false;
         return s.putOld() ? QString() : QString("no old file");
       },
       [](const Scene& s) { return notUtf8("U+D83D", 3, s.file); }, TextFileError::Unencodable},
      {"full disk, a file a little larger than the room",
       [](Scene& s) {
         s.lines = linesOf(180, 60);  // 11,160 bytes into 8 KiB
         return s.smallDisk(8192);
       },
       [](const Scene& s) { return writeError(s.file, ENOSPC); }, TextFileError::WriteFailed},
      {"full disk, a file much larger than the room",
       [](Scene& s) {
         s.lines = linesOf(5000, 60);  // 310 KB into 8 KiB
         return s.smallDisk(8192);
       },
       [](const Scene& s) { return writeError(s.file, ENOSPC); }, TextFileError::WriteFailed},
      {"disk already full",
       [](Scene& s) {
         s.lines = linesOf(180, 60);
         return s.smallDisk(0);
       },
       [](const Scene& s) { return writeError(s.file, ENOSPC); }, TextFileError::WriteFailed},
  };
  return rows;
}

// The kernel's protections of sticky, world-writable folders (/tmp) turned
// on while alive, where root may: Debian turns them on at boot, a container
// or a bare kernel may not. Each comes back to what it was.
struct KernelProtections {
  std::vector<std::pair<QString, QByteArray>> previous;
  KernelProtections() {
    for (const char* name : {"protected_symlinks", "protected_regular"}) {
      const QString path = QString("/proc/sys/fs/") + name;
      const QByteArray was = fileContents(path).trimmed();
      if (was == "0" && writeBytes(path, "1\n")) previous.emplace_back(path, was);
    }
  }
  ~KernelProtections() {
    for (const auto& [path, was] : previous) writeBytes(path, was + "\n");
  }
};

// Whether the shell's ">" is refused the name.
bool shellRefuses(const QString& file) {
  return QProcess::execute("sh", {"-c", "printf x > \"$0\" 2>/dev/null", file}) != 0;
}

// A file's extended attributes (its ACL among them), by name.
QMap<QString, QByteArray> attributesOf(const QString& file) {
  QMap<QString, QByteArray> all;
  const QByteArray path = QFile::encodeName(file);
  QByteArray names(65536, '\0');
  const ssize_t size = llistxattr(path.constData(), names.data(), std::size_t(names.size()));
  for (qsizetype at = 0; size > 0 && at < size;) {
    const QByteArray name(names.constData() + at);
    QByteArray value(65536, '\0');
    const ssize_t got =
        lgetxattr(path.constData(), name.constData(), value.data(), std::size_t(value.size()));
    all[QString::fromLatin1(name)] = got < 0 ? QByteArray("(unreadable)") : value.left(got);
    at += name.size() + 1;
  }
  return all;
}

// Who owns a file and who may do what with it, as `ls -l` and getfacl show.
struct Identity {
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0;
  QMap<QString, QByteArray> attributes;
  bool operator==(const Identity&) const = default;
};

Identity identityOf(const QString& file) {
  struct stat st {};
  if (stat(QFile::encodeName(file).constData(), &st) != 0) return {};
  return {st.st_uid, st.st_gid, st.st_mode & 07777, attributesOf(file)};
}

QString describe(const Identity& i) {
  QStringList attributes;
  for (auto it = i.attributes.begin(); it != i.attributes.end(); ++it)
    attributes << it.key() + "=" + QString::fromLatin1(it.value().toHex());
  return QString("owner %1, group %2, mode %3, attributes {%4}")
      .arg(i.owner)
      .arg(i.group)
      .arg(i.mode, 4, 8, QChar(u'0'))
      .arg(attributes.join(", "));
}

ino_t inodeOf(const QString& file) {
  struct stat st {};
  return stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : 0;
}

// Everything in a folder but the names given: what a save left behind.
QStringList strays(const QString& folder, const QStringList& expected) {
  QStringList left =
      QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& name : expected) left.removeAll(name);
  return left;
}

}  // namespace

class TextFileTest : public QObject {
  Q_OBJECT
 private slots:
  void writesLines_data();
  void writesLines();
  void writesBytesAsGiven();
  void replacesTheTargetOfALink_data();
  void replacesTheTargetOfALink();
  void failures_data();
  void failures();
  void diskFullAtEveryByte_data();
  void diskFullAtEveryByte();
  void unusualWrites_data();
  void unusualWrites();
  void syncFailures_data();
  void syncFailures();
  void names_data();
  void names();
  void stopSignals_data();
  void stopSignals();
  void reasonInTheLocaleEncoding();
  void reasonsInFrench_data();
  void reasonsInFrench();
  void keepsPermissions_data();
  void keepsPermissions();
  void keepsOwner_data();
  void keepsOwner();
  void refusesOpenFiles_data();
  void refusesOpenFiles();
  void kernelProtections_data();
  void kernelProtections();
  void keepsWhatOthersSee_data();
  void keepsWhatOthersSee();
  void fileSizeLimit_data();
  void fileSizeLimit();
  void whatAKillLeaves_data();
  void whatAKillLeaves();
  void fileMountedOverTheName_data();
  void fileMountedOverTheName();
};

void TextFileTest::writesLines_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<FileEncoding>("encoding");
  QTest::addColumn<QByteArray>("bytes");
  constexpr auto cp1252 = FileEncoding::Windows1252;
  constexpr auto utf8 = FileEncoding::Utf8;
  QTest::newRow("no text, empty file") << QString() << cp1252 << QByteArray();
  QTest::newRow("one line end") << "\n" << cp1252 << QByteArray("\r\n");
  QTest::newRow("no line end after the last line") << "a\nb" << cp1252 << QByteArray("a\r\nb");
  QTest::newRow("code page letters")
      << "l'été\nœuvre € \u00A0\n"
      << cp1252 << QByteArray("l'\xE9t\xE9\r\n\x9Cuvre \x80 \xA0\r\n");
  QTest::newRow("code page, letter and accent given apart, composed")
      << "e\u0301te\u0301\n"
      << cp1252 << QByteArray("\xE9t\xE9\r\n");
  const QStringList many = linesOf(2000, 60);
  QTest::newRow("several hundred kilobytes") << textOf(many) << cp1252 << withLineEnds(many);

  QTest::newRow("UTF-8, no text, empty file") << QString() << utf8 << QByteArray();
  QTest::newRow("UTF-8, no line end after the last line") << "a\nb" << utf8 << QByteArray("a\r\nb");
  QTest::newRow("UTF-8, blank lines") << "\n\n" << utf8 << QByteArray("\r\n\r\n");
  // No byte-order mark before the first letter.
  QTest::newRow("UTF-8, code page letters")
      << "l'été\nœuvre € \u00A0\n"
      << utf8 << QByteArray("l'\xC3\xA9t\xC3\xA9\r\n\xC5\x93uvre \xE2\x82\xAC \xC2\xA0\r\n");
  QTest::newRow("UTF-8, Polish")
      << "Czy zapisać zmiany ?\nŻółw\n"
      << utf8 << QByteArray("Czy zapisa\xC4\x87 zmiany ?\r\n\xC5\xBB\xC3\xB3\xC5\x82w\r\n");
  QTest::newRow("UTF-8, emoji beyond the basic plane")
      << "Fini 😀\n"
      << utf8 << QByteArray("Fini \xF0\x9F\x98\x80\r\n");
  // Written as given: the caller composes what it means to.
  QTest::newRow("UTF-8, letter and accent given apart, kept apart")
      << "e\u0301\n"
      << utf8 << QByteArray("e\xCC\x81\r\n");
  QTest::newRow("UTF-8, a carriage return of the text kept, a line end added")
      << "a\rb\n"
      << utf8 << QByteArray("a\rb\r\n");
  QTest::newRow("UTF-8, the byte-order mark's character where the text has it")
      << QChar(0xFEFF) + QString("x\n") << utf8 << QByteArray("\xEF\xBB\xBFx\r\n");
  QStringList world;
  for (int i = 0; i < 3000; ++i)
    world << QString::number(i) + " Ελληνικά Кириллица 漢字 עברית 🎉 \u202F!";
  QByteArray worldBytes;
  for (const QString& l : world) worldBytes += l.toUtf8() + "\r\n";
  QTest::newRow("UTF-8, several hundred kilobytes of many scripts")
      << textOf(world) << utf8 << worldBytes;
}

void TextFileTest::writesLines() {
  QFETCH(QString, text);
  QFETCH(FileEncoding, encoding);
  QFETCH(QByteArray, bytes);
  QTemporaryDir dir;
  const QString file = dir.filePath("MessageDLG.txt");
  QVERIFY(writeBytes(file, "ancien contenu plus long que le nouveau\r\n"));
  TextFileError kind = TextFileError::WriteFailed;
  QCOMPARE(writeTextFile(file, text, &kind, encoding), QString());
  QCOMPARE(kind, TextFileError::None);
  QCOMPARE(fileContents(file), bytes);
  QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
           QStringList({"MessageDLG.txt"}));
}

// A unit changed in place: its bytes exactly, whatever they are, through the
// same writer (a disk filling up is the text's tables' own: one path).
void TextFileTest::writesBytesAsGiven() {
  QTemporaryDir dir;
  const QString file = dir.filePath("Unite.pas");
  for (const QByteArray& bytes :
       {QByteArray(), QByteArray("\xEF\xBB\xBFunit U;\r\n"), QByteArray("a\nb\rc\r\n"),
        QByteArray("l'\xE9t\xE9 \x80\x81\x8D\x8F\x90\x9D\n"), QByteArray("\xC3(\xFF\x00z", 5),
        QByteArray(3 * TextFilePiece + 7, 'x')}) {
    QVERIFY(writeBytes(file, "ancien contenu plus long que le nouveau\r\n"));
    TextFileError kind = TextFileError::WriteFailed;
    QCOMPARE(
        writeFileBytes(file, std::string_view(bytes.constData(), std::size_t(bytes.size())), &kind),
        QString());
    QCOMPARE(kind, TextFileError::None);
    QCOMPARE(fileContents(file), bytes);
  }
  // Refused as text is: a folder stays a folder.
  TextFileError kind = TextFileError::None;
  QVERIFY(!writeFileBytes(dir.path(), "x", &kind).isEmpty());
  QCOMPARE(kind, TextFileError::CannotCreate);
}

// A link stays a link; the file it points to gets the new text, made if it
// was missing.
void TextFileTest::replacesTheTargetOfALink_data() {
  QTest::addColumn<bool>("targetExists");
  QTest::addColumn<bool>("throughTwoLinks");
  QTest::newRow("link to a file") << true << false;
  QTest::newRow("link to a link to a file") << true << true;
  QTest::newRow("link to a missing file") << false << false;
}

void TextFileTest::replacesTheTargetOfALink() {
  QFETCH(bool, targetExists);
  QFETCH(bool, throughTwoLinks);
  QTemporaryDir dir;
  const QString target = dir.filePath("cible.txt");
  const QString middle = dir.filePath("relais.txt");
  const QString link = dir.filePath("lien.txt");
  if (targetExists) QVERIFY(writeBytes(target, "ancien\r\n"));
  if (throughTwoLinks) QVERIFY(QFile::link(target, middle));
  QVERIFY(QFile::link(throughTwoLinks ? middle : target, link));
  const auto links = snapshot(dir.path(), link);

  QCOMPARE(writeTextFile(link, "nouveau\n"), QString());
  QCOMPARE(fileContents(target), QByteArray("nouveau\r\n"));
  QVERIFY(QFileInfo(target).isFile() && !QFileInfo(target).isSymLink());
  const auto after = snapshot(dir.path(), link);
  QCOMPARE(after.value(link), links.value(link));
  if (throughTwoLinks) QCOMPARE(after.value("relais.txt"), links.value("relais.txt"));
  QStringList names{"cible.txt", "lien.txt"};
  if (throughTwoLinks) names << "relais.txt";
  QCOMPARE(QDir(dir.path())
               .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
           names);
}

void TextFileTest::failures_data() {
  QTest::addColumn<int>("row");
  for (std::size_t i = 0; i < failureRows().size(); ++i)
    QTest::newRow(failureRows()[i].name) << int(i);
}

// One message saying why, and everything at the name as it was.
void TextFileTest::failures() {
  QFETCH(int, row);
  const FailureRow& r = failureRows()[row];
  Scene scene;
  if (const QString skip = r.setup(scene); !skip.isEmpty()) QSKIP(qPrintable(skip));
  const Standing before = standingAt(scene.file);
  const QByteArray bytesBefore = S_ISREG(before.mode) ? fileContents(scene.file) : "";
  const auto everything = snapshot(scene.folder, scene.file);

  QString message;
  TextFileError kind = TextFileError::None;
  {
    if (scene.asNobody) {
      scene.nobody.emplace();
      if (geteuid() == 0)
        QSKIP("root could not take another identity, so no folder is closed to it");
    }
    const QString text = textOf(scene.lines);
    message = writeTextFile(scene.file, scene.lastLineEnd ? text : text.chopped(1), &kind,
                            scene.encoding);
    scene.nobody.reset();
  }
  if (scene.asNobody)  // let the temporary folder go away, also when not root
    QFile::setPermissions(scene.folder, QFile::permissions(scene.folder) | QFile::WriteOwner);

  QCOMPARE(message, r.expected(scene));
  QCOMPARE(kind, r.kind);
  if (S_ISREG(before.mode)) QCOMPARE(fileContents(scene.file), bytesBefore);
  const auto after = snapshot(scene.folder, scene.file);
  QCOMPARE(after.keys(), everything.keys());
  QVERIFY2(after == everything, "something at the name or beside it changed");
}

void TextFileTest::diskFullAtEveryByte_data() {
  QTest::addColumn<bool>("inPlace");
  QTest::newRow("replaced") << false;
  QTest::newRow("in place, a file of two names") << true;
}

// The disk fills up after K bytes, for every K from none to past the end,
// each piece boundary included: every save short of the whole file fails
// and leaves the old one, through each of its names; a disk with room
// enough takes the file. Written in place, the old bytes come back from
// the copy kept beside it, which then goes.
void TextFileTest::diskFullAtEveryByte() {
  QFETCH(bool, inPlace);
  // In memory where the system has a tmpfs for it: a save in place syncs
  // its copy, the folder and the bytes put back, thousands of times here,
  // and the seam, not the disk, is what fails.
  QTemporaryDir dir(QFileInfo("/dev/shm").isWritable()
                        ? "/dev/shm/test_textfile-XXXXXX"
                        : QDir::tempPath() + "/test_textfile-XXXXXX");
  const QString file = dir.filePath("MessageDLG.txt");
  const QString other = dir.filePath("autre-nom.txt");
  const QByteArray old = "ancien fichier\r\n" + QByteArray(5000, 'o') + "\r\n";
  const QStringList lines = linesOf(180, 60);
  const QString text = textOf(lines);
  const QByteArray bytes = withLineEnds(lines);
  QVERIFY(bytes.size() > 2 * TextFilePiece);  // three pieces, two boundaries inside
  const QString full = writeError(file, ENOSPC);
  QStringList names{"MessageDLG.txt"};
  if (inPlace) names << "autre-nom.txt";
  names.sort();
  auto putOld = [&] {
    QFile::remove(other);
    return writeBytes(file, old) && (!inPlace || ::link(QFile::encodeName(file).constData(),
                                                        QFile::encodeName(other).constData()) == 0);
  };
  QVERIFY(putOld());
  const ino_t inode = inodeOf(file);

  for (qint64 room = 0; room <= bytes.size() + 2; ++room) {
    qint64 taken = 0;
    QString message;
    {
      WriteInPlace disk(FillingDisk{room, &taken});
      message = writeTextFile(file, text);
    }
    const QByteArray now = fileContents(file);
    QStringList entries =
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    entries.sort();
    const bool fits = room >= bytes.size();
    const bool right = (fits ? message.isEmpty() && now == bytes : message == full && now == old) &&
                       taken == std::min<qint64>(room, bytes.size()) && entries == names &&
                       (!inPlace || (fileContents(other) == now && inodeOf(file) == inode));
    if (!right)
      QFAIL(qPrintable(QString("room %1 of %2: message \"%3\", %4 bytes in the file, %5 "
                               "taken by the disk, entries %6")
                           .arg(room)
                           .arg(bytes.size())
                           .arg(message)
                           .arg(now.size())
                           .arg(taken)
                           .arg(entries.join(", "))));
    if (fits) QVERIFY(putOld());
  }
}

// Writes the system may answer, other than a disk filling up.
void TextFileTest::unusualWrites_data() {
  QTest::addColumn<SystemWrite>("write");
  QTest::addColumn<int>("error");  // 0: the save succeeds

  QTest::newRow("interrupted, then resumed") << oddFirstAnswer(-1, EINTR) << 0;
  QTest::newRow("input/output error") << oddFirstAnswer(-1, EIO) << EIO;
  QTest::newRow("quota exceeded") << oddFirstAnswer(-1, EDQUOT) << EDQUOT;
  QTest::newRow("file too large") << oddFirstAnswer(-1, EFBIG) << EFBIG;
  QTest::newRow("nothing taken, no reason") << oddFirstAnswer(0, 0) << EIO;
  QTest::newRow("one byte at a time")
      << SystemWrite([](int fd, const void* data, std::size_t size) {
           return ::write(fd, data, std::min<std::size_t>(size, 1));
         })
      << 0;
}

void TextFileTest::unusualWrites() {
  QFETCH(SystemWrite, write);
  QFETCH(int, error);
  QTemporaryDir dir;
  const QString file = dir.filePath("MessageDLG.txt");
  const QByteArray old = "ancien fichier\r\n";
  const QStringList lines = linesOf(300, 60);
  QVERIFY(writeBytes(file, old));
  QString message;
  {
    WriteInPlace odd(write);
    message = writeTextFile(file, textOf(lines));
  }
  QCOMPARE(message, error ? writeError(file, error) : QString());
  QCOMPARE(fileContents(file), error ? old : withLineEnds(lines));
  QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
           QStringList({"MessageDLG.txt"}));
}

// Every byte written, and the file system gives its error only at the sync.
void TextFileTest::syncFailures_data() {
  QTest::addColumn<int>("error");
  QTest::addColumn<bool>("inPlace");
  for (const bool inPlace : {false, true}) {
    const QString how = inPlace ? ", in place" : "";
    QTest::newRow(qPrintable("input/output error" + how)) << EIO << inPlace;
    QTest::newRow(qPrintable("no space left" + how)) << ENOSPC << inPlace;
    QTest::newRow(qPrintable("quota exceeded" + how)) << EDQUOT << inPlace;
  }
}

void TextFileTest::syncFailures() {
  QFETCH(int, error);
  QFETCH(bool, inPlace);
  QTemporaryDir dir;
  const QString file = dir.filePath("MessageDLG.txt");
  const QByteArray old = "ancien fichier\r\n";
  QVERIFY(writeBytes(file, old));
  QStringList names{"MessageDLG.txt"};
  if (inPlace) {
    QCOMPARE(::link(QFile::encodeName(file).constData(),
                    QFile::encodeName(dir.filePath("autre-nom.txt")).constData()),
             0);
    names.prepend("autre-nom.txt");
  }
  QString message;
  int syncs = 0;
  {
    SyncInPlace late([&](int) {
      ++syncs;
      errno = error;
      return -1;
    });
    message = writeTextFile(file, textOf(linesOf(300, 60)));
  }
  QCOMPARE(syncs, 1);
  QCOMPARE(message, writeError(file, error));
  for (const QString& name : names) QCOMPARE(fileContents(dir.filePath(name)), old);
  QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
           names);
}

void TextFileTest::names_data() { addNameRows(); }

// The name leads to one file, as the system resolves it: that file gets the
// text and nothing else in the folder changes, or nothing at all does and
// the message says why.
void TextFileTest::names() {
  QFETCH(int, row);
  QFETCH(bool, unnamed);
  const NameCase& c = nameCases()[row];
  ScratchFolder folder;
  QVERIFY(!folder.path().empty());
  if (!c.setUp(folder.path())) QSKIP("this file system cannot hold the scene");
  const auto before = folderBytes(folder.path());
  const bool previous = setUnnamedTemporaryFiles(unnamed);
  TextFileError kind = TextFileError::WriteFailed;
  const QString message = writeTextFile(QByteArray::fromStdString(folder.path() + "/" + c.name),
                                        "le fichier", "nouveau\n", &kind);
  setUnnamedTemporaryFiles(previous);
  QCOMPARE(QString::fromStdString(listing(folderBytes(folder.path()))),
           QString::fromStdString(listing(afterSave(before, c.written, "nouveau\r\n"))));
  if (c.written.empty()) {
    QCOMPARE(kind, TextFileError::CannotCreate);
    QVERIFY2(message.startsWith("Ne peut créer le fichier le fichier : ") &&
                 message.size() > QString("Ne peut créer le fichier le fichier : ").size(),
             qPrintable(message));
    // The kernel's own reason, as the shell's ">" would give it: the same
    // scene laid out again, and opened as the shell opens it.
    if (c.utf8) {
      ScratchFolder twin;
      QVERIFY(c.setUp(twin.path()));
      const std::string path = twin.path() + "/" + c.name;
      const int fd =
          open(path.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
      const int kernel = errno;
      if (fd >= 0) {
        close(fd);
        QFAIL("the kernel opens this name for writing, where the writer refused it");
      }
      QCOMPARE(message, cannotCreateMessage("le fichier", reasonText(kernel)));
    }
  } else {
    QCOMPARE(message, QString());
    QCOMPARE(kind, TextFileError::None);
  }
}

void TextFileTest::stopSignals_data() {
  QTest::addColumn<int>("signal");
  // 0: named temporary, 1: unnamed, 2: in place, 3: a new name
  QTest::addColumn<int>("how");
  QTest::addColumn<bool>("atSync");  // else in the middle of the writes
  const char* ways[] = {"named temporary", "unnamed", "in place", "a new name"};
  for (const auto& [name, number] : ::stopSignals())
    for (const int how : {0, 1, 2, 3})
      for (const bool atSync : {false, true})
        QTest::newRow(qPrintable(
            QString("%1, %2, %3").arg(name, ways[how], atSync ? "at the sync" : "mid-write")))
            << number << how << atSync;
}

// A signal that stops the program during a save: the program ends by it,
// the old file is whole, through each of its names, and nothing is left
// beside it.
void TextFileTest::stopSignals() {
  QFETCH(int, signal);
  QFETCH(int, how);
  QFETCH(bool, atSync);
  ScratchFolder folder;
  QVERIFY(!folder.path().empty());
  const std::string file = folder.path() + "/MessageDLG.txt";
  QVERIFY(writeBytes(QString::fromStdString(file),
                     "ancien fichier\r\n" + QByteArray(9000, 'o') + "\r\n"));
  if (how == 2) QCOMPARE(::link(file.c_str(), (folder.path() + "/autre-nom.txt").c_str()), 0);
  const auto before = folderBytes(folder.path());
  const QString text = textOf(linesOf(300, 60));  // several pieces

  const std::string name = how == 3 ? folder.path() + "/nouveau.txt" : file;
  const QString ended = endedBySignal(
      signal, [&] { writeTextFile(QString::fromStdString(name), text); }, how == 1, atSync);
  QVERIFY2(ended.isEmpty(), qPrintable(ended));
  QCOMPARE(QString::fromStdString(listing(folderBytes(folder.path()))),
           QString::fromStdString(listing(before)));
}

// Under a Latin-1 locale the system's reason comes in Latin-1: the message
// (the window's notice) reads it as such, not as UTF-8. (An input/output
// error: the reasons a user meets more often are the program's own words.)
void TextFileTest::reasonInTheLocaleEncoding() {
  const std::string locales = latin1FrenchLocales();
  if (locales.empty()) QSKIP("localedef cannot make fr_FR.ISO-8859-1 here");
  QTemporaryDir dir;
  const QString file = dir.filePath("MessageDLG.txt");
  QVERIFY(writeBytes(file, "ancien\r\n"));
  const QByteArray language = qgetenv("LANGUAGE");
  qputenv("LOCPATH", QByteArray::fromStdString(locales));
  qputenv("LANGUAGE", "fr");
  const std::string previous = setlocale(LC_ALL, nullptr);
  QVERIFY(setlocale(LC_ALL, "fr_FR.ISO-8859-1"));
  QString message;
  {
    WriteInPlace failing(oddFirstAnswer(-1, EIO));
    message = writeTextFile(file, "nouveau\n");
  }
  const bool french = QByteArray(std::strerror(EIO)) ==
                      "Erreur d'entr\xE9"
                      "e/sortie";
  setlocale(LC_ALL, previous.c_str());
  qunsetenv("LOCPATH");
  language.isNull() ? qunsetenv("LANGUAGE") : qputenv("LANGUAGE", language);
  if (!french) QSKIP("the C library's French messages are not installed");
  QCOMPARE(message, writeErrorMessage(file, QString("erreur d'entrée/sortie")));
}

void TextFileTest::reasonsInFrench_data() {
  QTest::addColumn<int>("error");
  QTest::addColumn<QString>("reason");
  QTest::newRow("permission") << EACCES << "permission refusée";
  QTest::newRow("read-only file system") << EROFS << "système de fichiers en lecture seule";
  QTest::newRow("no space") << ENOSPC << "plus de place sur le périphérique";
  QTest::newRow("quota") << EDQUOT << "quota de disque dépassé";
  QTest::newRow("name too long") << ENAMETOOLONG << "nom de fichier trop long";
  QTest::newRow("not a folder") << ENOTDIR << "n'est pas un dossier";
  QTest::newRow("is a folder") << EISDIR << "est un dossier";
  QTest::newRow("file too large") << EFBIG << "fichier trop gros";
  QTest::newRow("operation not permitted") << EPERM << "opération non permise";
  QTest::newRow("no such file") << ENOENT << "fichier ou dossier introuvable";
  QTest::newRow("too many links") << ELOOP << "trop de niveaux de liens symboliques";
  // The others are the system's own text, in the locale's language.
  QTest::newRow("input/output error, the system's") << EIO << "input/output error";
}

// Under the C locale (LANG=C, or none set) the reasons a user meets are
// still French inside the French sentence, not the C library's English.
void TextFileTest::reasonsInFrench() {
  QFETCH(int, error);
  QFETCH(QString, reason);
  QTemporaryDir dir;
  const QString file = dir.filePath("MessageDLG.txt");
  QVERIFY(writeBytes(file, "ancien\r\n"));
  const std::string previous = setlocale(LC_ALL, nullptr);
  QVERIFY(setlocale(LC_ALL, "C"));
  QString message;
  {
    WriteInPlace failing(oddFirstAnswer(-1, error));
    message = writeTextFile(file, "nouveau\n");
  }
  setlocale(LC_ALL, previous.c_str());
  QCOMPARE(message, writeErrorMessage(file, reason));
  QCOMPARE(fileContents(file), QByteArray("ancien\r\n"));
}

void TextFileTest::keepsPermissions_data() {
  QTest::addColumn<int>("before");
  QTest::addColumn<int>("after");
  QTest::addColumn<bool>("unnamed");
  for (const bool unnamed : {true, false}) {
    const QString how = unnamed ? "" : ", no unnamed temporary files";
    QTest::newRow(qPrintable("0640" + how)) << 0640 << 0640 << unnamed;
    QTest::newRow(qPrintable("0600" + how)) << 0600 << 0600 << unnamed;
    QTest::newRow(qPrintable("0666" + how)) << 0666 << 0666 << unnamed;
    // A text file does not become a program that runs as its owner.
    QTest::newRow(qPrintable("set-user and set-group bits" + how)) << 06755 << 0755 << unnamed;
  }
}

// A replaced file keeps its permissions, whatever the umask.
void TextFileTest::keepsPermissions() {
  QFETCH(int, before);
  QFETCH(int, after);
  QFETCH(bool, unnamed);
  QTemporaryDir dir;
  const QString file = dir.filePath("MessageDLG.txt");
  QVERIFY(writeBytes(file, "ancien\r\n"));
  QCOMPARE(chmod(QFile::encodeName(file).constData(), mode_t(before)), 0);
  const mode_t mask = umask(077);
  const bool previous = setUnnamedTemporaryFiles(unnamed);
  const QString message = writeTextFile(file, "nouveau\n");
  setUnnamedTemporaryFiles(previous);
  umask(mask);
  QCOMPARE(message, QString());
  QCOMPARE(fileContents(file), QByteArray("nouveau\r\n"));
  QCOMPARE(int(standingAt(file).mode & 07777), after);
}

void TextFileTest::keepsOwner_data() {
  QTest::addColumn<bool>("unnamed");
  QTest::newRow("unnamed temporary file") << true;
  QTest::newRow("no unnamed temporary files") << false;
}

// A file that an administrator replaces in someone's folder stays that
// user's: else its owner could no longer write it.
void TextFileTest::keepsOwner() {
  QFETCH(bool, unnamed);
  if (geteuid() != 0) QSKIP("giving a file to another user needs root");
  QTemporaryDir dir;
  const QString file = dir.filePath("MessageDLG.txt");
  const QByteArray path = QFile::encodeName(file);
  QVERIFY(writeBytes(file, "ancien\r\n"));
  constexpr uid_t owner = 4321;
  constexpr gid_t group = 4322;
  QCOMPARE(chown(path.constData(), owner, group), 0);
  QCOMPARE(chmod(path.constData(), 0664), 0);
  const bool previous = setUnnamedTemporaryFiles(unnamed);
  const QString message = writeTextFile(file, "nouveau\n");
  setUnnamedTemporaryFiles(previous);
  QCOMPARE(message, QString());
  QCOMPARE(fileContents(file), QByteArray("nouveau\r\n"));
  struct stat after {};
  QCOMPARE(stat(path.constData(), &after), 0);
  QCOMPARE(after.st_uid, owner);
  QCOMPARE(after.st_gid, group);
  QCOMPARE(int(after.st_mode & 07777), 0664);
}

void TextFileTest::refusesOpenFiles_data() {
  QTest::addColumn<QString>("name");  // %1: a descriptor open on the log
  QTest::newRow("/proc/self/fd") << "/proc/self/fd/%1";
  QTest::newRow("/dev/fd") << "/dev/fd/%1";
  QTest::newRow("a link to /proc/self/fd") << "link:/proc/self/fd/%1";
}

// A name that stands for an open file (standard output as /dev/stdout) is
// not replaced: a log the output is appended to would lose what it held.
void TextFileTest::refusesOpenFiles() {
  QFETCH(QString, name);
  QTemporaryDir dir;
  const QString log = dir.filePath("journal.log");
  QVERIFY(writeBytes(log, "ancien journal\n"));
  const int fd = open(QFile::encodeName(log).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
  QVERIFY(fd >= 0);
  QString file = name.arg(fd);
  if (file.startsWith("link:")) {
    const QString link = dir.filePath("sortie");
    QCOMPARE(
        symlink(QFile::encodeName(file.mid(5)).constData(), QFile::encodeName(link).constData()),
        0);
    file = link;
  }
  TextFileError error = TextFileError::None;
  const QString message = writeTextFile(file, "nouveau\n", &error);
  close(fd);
  QCOMPARE(error, TextFileError::CannotCreate);
  QVERIFY2(message.contains("fichier ouvert"), qPrintable(message));
  QCOMPARE(fileContents(log), QByteArray("ancien journal\n"));
  QCOMPARE(QDir(dir.path())
               .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden)
               .size(),
           name.startsWith("link:") ? 2 : 1);
}

void TextFileTest::kernelProtections_data() {
  QTest::addColumn<bool>("link");  // else a regular file
  QTest::newRow("a link another user planted to the victim's file") << true;
  QTest::newRow("a file another user planted") << false;
}

// In a sticky folder every user may write (/tmp), another user plants the
// name first: a link to a file of the victim's, or a file of their own that
// the victim's text would go into. The kernel refuses the shell's ">" both
// (fs.protected_symlinks, fs.protected_regular), root's included; the
// writer is refused as the shell is, and nothing changes.
void TextFileTest::kernelProtections() {
  QFETCH(bool, link);
  if (geteuid() != 0) QSKIP("planting a file as another user needs root");
  const KernelProtections on;
  QTemporaryDir dir;
  const QString shared = dir.filePath("partage");
  QVERIFY(QDir().mkdir(shared));
  QCOMPARE(chmod(QFile::encodeName(shared).constData(), 01777), 0);
  const QString victim = dir.filePath("victime.txt");
  QVERIFY(writeBytes(victim, "le fichier de la victime\r\n"));
  const QString file = shared + "/MessageDLG.txt";
  constexpr uid_t other = 4321;
  if (link) {
    QVERIFY(QFile::link(victim, file));
    QCOMPARE(lchown(QFile::encodeName(file).constData(), other, other), 0);
  } else {
    QVERIFY(writeBytes(file, "piège\r\n"));
    QCOMPARE(chown(QFile::encodeName(file).constData(), other, other), 0);
    QCOMPARE(chmod(QFile::encodeName(file).constData(), 0666), 0);
  }
  if (!shellRefuses(file))
    QSKIP("the kernel's protections of sticky folders are off, and root cannot turn them on here");
  const auto before = snapshot(shared, file);
  const QByteArray planted = fileContents(file);

  for (const bool unnamed : {true, false}) {
    const bool previous = setUnnamedTemporaryFiles(unnamed);
    TextFileError kind = TextFileError::None;
    const QString message = writeTextFile(file, "nouveau\n", &kind);
    setUnnamedTemporaryFiles(previous);
    QCOMPARE(message, cannotCreateMessage(file, "permission refusée"));
    QCOMPARE(kind, TextFileError::CannotCreate);
    QCOMPARE(fileContents(victim), QByteArray("le fichier de la victime\r\n"));
    QCOMPARE(fileContents(file), planted);
    QVERIFY2(snapshot(shared, file) == before, "something in the shared folder changed");
  }
}

struct OthersSeeRow {
  const char* name;
  // Lays out the file (and what else the row needs) in the folder; empty
  // when it could, else why the row is skipped.
  std::function<QString(const QString& folder, const QString& file)> setup;
  bool inPlace;       // the file must stay the same file
  bool asNobody;      // saved as another user than root
  QString otherName;  // another name of the file, relative to the folder
};

const std::vector<OthersSeeRow>& othersSeeRows() {
  auto acl = [](const QStringList& args) { return QProcess::execute("setfacl", args) == 0; };
  static const std::vector<OthersSeeRow> rows{
      {"an ACL: a named user may write, the owning group may not",
       [=](const QString&, const QString& file) {
         return acl({"-m", "u:4321:rw-,g::---,m::rw-", file})
                    ? QString()
                    : QString("setfacl is missing or this file system has no ACL");
       },
       false,
       false,
       {}},
      {"an extended attribute of the user's",
       [](const QString&, const QString& file) {
         return setxattr(QFile::encodeName(file).constData(), "user.origine", "projet", 6, 0) == 0
                    ? QString()
                    : QString("this file system keeps no user attributes");
       },
       false,
       false,
       {}},
      {"no ACL, in a folder that gives its new files one",
       [=](const QString& folder, const QString&) {
         return acl({"-d", "-m", "u:4321:r--", folder})
                    ? QString()
                    : QString("setfacl is missing or this file system has no ACL");
       },
       false,
       false,
       {}},
      {"a second hard link",
       [](const QString& folder, const QString& file) {
         return ::link(QFile::encodeName(file).constData(),
                       QFile::encodeName(folder + "/autre-nom.txt").constData()) == 0
                    ? QString()
                    : QString("no hard links here");
       },
       true, false, "autre-nom.txt"},
      {"another user's file, written by root",
       [](const QString&, const QString& file) {
         if (geteuid() != 0) return QString("giving a file to another user needs root");
         if (chown(QFile::encodeName(file).constData(), 4321, 4322) != 0)
           return QString("chown: ") + QString::fromLocal8Bit(strerror(errno));
         return QString();
       },
       true,
       false,
       {}},
      {"a group the user is not in",
       [](const QString& folder, const QString& file) {
         if (geteuid() != 0) return QString("giving a file to another group needs root");
         if (chown(QFile::encodeName(folder).constData(), 65534, 0) != 0)
           return QString("chown: ") + QString::fromLocal8Bit(strerror(errno));
         if (chown(QFile::encodeName(file).constData(), 65534, 4322) != 0)
           return QString("chown: ") + QString::fromLocal8Bit(strerror(errno));
         chmod(QFile::encodeName(file).constData(), 0664);
         return QString();
       },
       true,
       true,
       {}},
      {"an attribute only an administrator may set",
       [](const QString& folder, const QString& file) {
         if (geteuid() != 0) return QString("setting a security attribute needs root");
         if (chown(QFile::encodeName(folder).constData(), 65534, 0) != 0)
           return QString("chown: ") + QString::fromLocal8Bit(strerror(errno));
         if (chown(QFile::encodeName(file).constData(), 65534, 65534) != 0)
           return QString("chown: ") + QString::fromLocal8Bit(strerror(errno));
         return setxattr(QFile::encodeName(file).constData(), "security.dialogcrafter", "x", 1,
                         0) == 0
                    ? QString()
                    : QString("this file system keeps no security attributes");
       },
       true,
       true,
       {}},
  };
  return rows;
}

void TextFileTest::keepsWhatOthersSee_data() {
  QTest::addColumn<int>("row");
  QTest::addColumn<bool>("unnamed");
  for (std::size_t i = 0; i < othersSeeRows().size(); ++i)
    for (const bool unnamed : {true, false})
      QTest::newRow(qPrintable(QString(othersSeeRows()[i].name) +
                               (unnamed ? "" : ", no unnamed temporary files")))
          << int(i) << unnamed;
}

// A saved file keeps what made it the user's and what others see of it:
// owner, group, permissions, ACL, extended attributes, other names. Where
// a replacement cannot carry all of it, the file is written in place.
void TextFileTest::keepsWhatOthersSee() {
  QFETCH(int, row);
  QFETCH(bool, unnamed);
  const OthersSeeRow& r = othersSeeRows()[row];
  QTemporaryDir dir;
  const QString folder = dir.filePath("dossier");
  QVERIFY(QDir().mkdir(folder));
  const QString file = folder + "/MessageDLG.txt";
  QVERIFY(writeBytes(file, "ancien\r\n"));
  if (const QString skip = r.setup(folder, file); !skip.isEmpty()) QSKIP(qPrintable(skip));
  const Identity before = identityOf(file);
  const ino_t inode = inodeOf(file);
  QStringList names{"MessageDLG.txt"};
  if (!r.otherName.isEmpty()) names << r.otherName;

  const bool previous = setUnnamedTemporaryFiles(unnamed);
  QString message;
  {
    std::optional<AsNobody> nobody;
    if (r.asNobody) {
      // Its group is still root's: the folder's group bits apply to it.
      QFile::setPermissions(dir.path(),
                            QFile::permissions(dir.path()) | QFile::ExeGroup | QFile::ExeOther);
      nobody.emplace();
      QVERIFY(nobody->changed);
    }
    message = writeTextFile(file, "nouveau\n");
  }
  setUnnamedTemporaryFiles(previous);
  QCOMPARE(message, QString());
  for (const QString& name : names)
    QCOMPARE(fileContents(folder + "/" + name), QByteArray("nouveau\r\n"));
  const Identity after = identityOf(file);
  QVERIFY2(after == before,
           qPrintable("before: " + describe(before) + "\nafter:  " + describe(after)));
  if (r.inPlace) QCOMPARE(inodeOf(file), inode);
  QCOMPARE(strays(folder, names), QStringList());
}

void TextFileTest::fileSizeLimit_data() {
  QTest::addColumn<bool>("unnamed");
  QTest::addColumn<bool>("inPlace");
  QTest::addColumn<bool>("newName");
  QTest::newRow("unnamed temporary file") << true << false << false;
  QTest::newRow("named temporary file") << false << false << false;
  QTest::newRow("in place, a file of two names") << true << true << false;
  QTest::newRow("a new name") << true << false << true;
  QTest::newRow("a new name, no unnamed temporary files") << false << false << true;
}

// Past the file-size limit (ulimit -f) the system raises SIGXFSZ, which
// would end the program with no word and leave its temporary file: the
// save fails as with a full disk instead, saying why, and leaves nothing.
void TextFileTest::fileSizeLimit() {
  QFETCH(bool, unnamed);
  QFETCH(bool, inPlace);
  QFETCH(bool, newName);
  QTemporaryDir dir;
  const QString existing = dir.filePath("MessageDLG.txt");
  const QString file = newName ? dir.filePath("nouveau.txt") : existing;
  const QByteArray old = "ancien fichier\r\n";
  QVERIFY(writeBytes(existing, old));
  QStringList names{"MessageDLG.txt"};
  if (inPlace) {
    QCOMPARE(::link(QFile::encodeName(file).constData(),
                    QFile::encodeName(dir.filePath("autre-nom.txt")).constData()),
             0);
    names << "autre-nom.txt";
  }
  const QString text = textOf(linesOf(300, 60));  // 18 KB past a limit of 10 KB
  const QString said = inChild([&] {
    setUnnamedTemporaryFiles(unnamed);
    const rlimit limit{10240, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_DFL);
    TextFileError kind = TextFileError::None;
    const QString message = writeTextFile(file, text, &kind);
    return kind == TextFileError::WriteFailed ? message : "(another kind) " + message;
  });
  QCOMPARE(said, writeErrorMessage(file, "fichier trop gros"));
  // A new name stays free: no empty file is left at it.
  for (const QString& name : names) QCOMPARE(fileContents(dir.filePath(name)), old);
  QCOMPARE(strays(dir.path(), names), QStringList());
}

void TextFileTest::whatAKillLeaves_data() {
  QTest::addColumn<bool>("inPlace");
  QTest::newRow("named temporary file") << false;
  QTest::newRow("in place, a file of two names") << true;
}

// A kill (or a power cut) in the middle of a save, which nothing can clean
// up after: the old file is whole, or its bytes are in the copy beside it,
// and what is left is named so that its finder knows what made it.
void TextFileTest::whatAKillLeaves() {
  QFETCH(bool, inPlace);
  ScratchFolder folder;
  QVERIFY(!folder.path().empty());
  const QString dir = QString::fromStdString(folder.path());
  const QString file = dir + "/MessageDLG.txt";
  const QByteArray old = "ancien fichier\r\n";
  QVERIFY(writeBytes(file, old));
  QStringList names{"MessageDLG.txt"};
  if (inPlace) {
    QCOMPARE(::link(QFile::encodeName(file).constData(),
                    QFile::encodeName(dir + "/autre-nom.txt").constData()),
             0);
    names << "autre-nom.txt";
  }
  const QString text = textOf(linesOf(300, 60));
  const QString how = endedBySignal(
      SIGKILL, [&] { writeTextFile(file, text); }, false);
  QVERIFY2(how.isEmpty(), qPrintable(how));
  const QStringList left = strays(dir, names);
  QCOMPARE(left.size(), 1);
  const QRegularExpression named(inPlace ? R"(^\.MessageDLG\.txt\.dialogcrafter-ancien-\w{6}$)"
                                         : R"(^\.MessageDLG\.txt\.dialogcrafter-\w{6}$)");
  QVERIFY2(named.match(left[0]).hasMatch(), qPrintable(left[0]));
  if (inPlace) {
    QCOMPARE(fileContents(dir + "/" + left[0]), old);
  } else {
    QCOMPARE(fileContents(file), old);
    QCOMPARE(fileContents(dir + "/" + left[0]), withLineEnds(linesOf(300, 60)).left(TextFilePiece));
  }
}

void TextFileTest::fileMountedOverTheName_data() {
  QTest::addColumn<bool>("unnamed");
  QTest::newRow("unnamed temporary file") << true;
  QTest::newRow("no unnamed temporary files") << false;
}

// A file mounted over the name (as a container gets its /etc/hosts) cannot
// be replaced by a rename: it is written in place, as the shell's ">"
// writes it, and the mount stays.
void TextFileTest::fileMountedOverTheName() {
  QFETCH(bool, unnamed);
  if (geteuid() != 0) QSKIP("mounting a file needs root");
  QTemporaryDir dir;
  const QString source = dir.filePath("source.txt");
  const QString file = dir.filePath("MessageDLG.txt");
  QVERIFY(writeBytes(source, "ancien\r\n"));
  QVERIFY(writeBytes(file, "sous le montage\r\n"));
  if (QProcess::execute("mount", {"--bind", source, file}) != 0)
    QSKIP("mounting a file over another is not allowed here");
  Mount mount{file, true};
  const bool previous = setUnnamedTemporaryFiles(unnamed);
  const QString message = writeTextFile(file, "nouveau\n");
  setUnnamedTemporaryFiles(previous);
  QCOMPARE(message, QString());
  QCOMPARE(fileContents(source), QByteArray("nouveau\r\n"));
  QCOMPARE(fileContents(file), QByteArray("nouveau\r\n"));
  QCOMPARE(strays(dir.path(), {"source.txt", "MessageDLG.txt"}), QStringList());
}

QTEST_GUILESS_MAIN(TextFileTest)
#include "test_textfile.moc"

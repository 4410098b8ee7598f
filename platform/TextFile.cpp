// SPDX-License-Identifier: MIT
#include "TextFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "Console.h"
#include "TextFileCommon.h"

namespace {

using textfile::cannotCreate;
using textfile::notARegularFile;
using textfile::writeFailed;

SystemWrite& systemWrite() {
  static SystemWrite write = ::write;
  return write;
}

SystemSync& systemSync() {
  static SystemSync sync = ::fsync;
  return sync;
}

std::atomic<bool> unnamedAllowed{true};

// Why a save failed: its kind, and the system's error number or, where the
// system gives none, a reason of our own.
struct Failure {
  TextFileError kind;
  int error = 0;
  QString reason = {};

  QString why() const { return reason.isEmpty() ? systemReason(error) : reason; }
};

// ---------------------------------------------------------------------------
// POSIX: the name resolved through descriptors, the file written beside its
// target and moved over it.

// A descriptor closed on the way out.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Where the file goes: a name in a folder, and what stands there now.
struct Target {
  Descriptor folder;
  std::string name;
  bool exists = false;
  mode_t mode = 0;
  uid_t owner = 0;
  gid_t group = 0;
};

// The system's own bound on links followed in one name.
constexpr int MaxLinks = 40;

// Follows the name as open(2) would, link after link, to the folder and
// name the file is to be written at. The folder part of each step is left
// to the system, so "a/../b" is b beside the folder a leads to.
std::variant<Target, Failure> resolve(const std::string& fileName) {
  std::string path = fileName;
  Descriptor base;  // what a relative step starts from; none: the working folder
  for (int links = 0;; ++links) {
    const std::size_t slash = path.rfind('/');
    std::string folderPart = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    // "folder/" names the folder itself. (Made whole, not assigned after:
    // GCC 12 at -O3 warns of an overlap on assigning "." to the string.)
    const bool namesFolder = path.empty() || path.back() == '/';
    std::string name = namesFolder                  ? std::string(".")
                       : slash == std::string::npos ? path
                                                    : path.substr(slash + 1);
    const int from = base ? base.get() : AT_FDCWD;
    Descriptor folder(openat(from, folderPart.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder) return Failure{TextFileError::CannotCreate, errno};
    struct stat standing {};
    if (fstatat(folder.get(), name.c_str(), &standing, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) return Failure{TextFileError::CannotCreate, errno};
      return Target{std::move(folder), std::move(name), false, 0};
    }
    if (S_ISREG(standing.st_mode))
      return Target{std::move(folder), std::move(name), true, standing.st_mode, standing.st_uid,
                    standing.st_gid};
    if (S_ISDIR(standing.st_mode)) return Failure{TextFileError::CannotCreate, EISDIR};
    if (!S_ISLNK(standing.st_mode))
      return Failure{TextFileError::CannotCreate, 0, notARegularFile()};
    // A link of /proc (/dev/stdout leads to one) stands for a file the
    // program has open, a pipe or a terminal, not for a name: the file it
    // reads as would be replaced, or a name such as "pipe:[7]" made.
    constexpr decltype(statfs::f_type) ProcFileSystem = 0x9fa0;
    if (struct statfs system {}; fstatfs(folder.get(), &system) == 0 && system.f_type == ProcFileSystem)
      return Failure{TextFileError::CannotCreate, 0,
                     QString::fromUtf8("c'est un fichier ouvert, pas un nom de fichier")};
    if (links == MaxLinks) return Failure{TextFileError::CannotCreate, ELOOP};
    std::string target(PATH_MAX, '\0');
    const ssize_t length = readlinkat(folder.get(), name.c_str(), target.data(), target.size());
    if (length < 0) return Failure{TextFileError::CannotCreate, errno};
    if (static_cast<std::size_t>(length) == target.size())
      return Failure{TextFileError::CannotCreate, ENAMETOOLONG};
    target.resize(static_cast<std::size_t>(length));
    path = std::move(target);
    base = std::move(folder);  // a relative link starts from its own folder
  }
}

// The temporary file's name, removed by a signal that ends the program
// while the name exists. Set and cleared with those signals blocked.
constexpr int StopSignals[] = {SIGTERM, SIGINT, SIGHUP};
std::atomic<int> pendingFolder{-1};
char pendingName[NAME_MAX + 1];

extern "C" void removeTemporaryAndStop(int signal) {
  const int folder = pendingFolder.load();
  if (folder >= 0) unlinkat(folder, pendingName, 0);
  // Then the signal does what it would have done: end the program.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// The stop signals blocked in this thread while alive.
struct SignalsBlocked {
  sigset_t previous;
  SignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : StopSignals) sigaddset(&set, s);
    pthread_sigmask(SIG_BLOCK, &set, &previous);
  }
  ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous, nullptr); }
};

// While a save runs, a stop signal removes its temporary file before the
// program ends; a signal the program ignores stays ignored.
struct CleanStop {
  struct sigaction previous[std::size(StopSignals)];
  CleanStop() {
    struct sigaction clean {};
    clean.sa_handler = removeTemporaryAndStop;
    sigemptyset(&clean.sa_mask);
    for (int s : StopSignals) sigaddset(&clean.sa_mask, s);
    for (std::size_t i = 0; i < std::size(StopSignals); ++i) {
      sigaction(StopSignals[i], nullptr, &previous[i]);
      if (previous[i].sa_handler != SIG_IGN) sigaction(StopSignals[i], &clean, nullptr);
    }
  }
  ~CleanStop() {
    for (std::size_t i = 0; i < std::size(StopSignals); ++i)
      sigaction(StopSignals[i], &previous[i], nullptr);
  }
};

// A short name of its own beside the file: the file's name and a random
// tail where that fits the folder's bound on names, else its first bytes.
std::string temporaryName(const Target& target) {
  long limit = fpathconf(target.folder.get(), _PC_NAME_MAX);
  if (limit <= 0 || limit > NAME_MAX) limit = NAME_MAX;
  constexpr std::size_t tail = 7;  // ".XXXXXX"
  std::size_t keep = std::min(target.name.size(), static_cast<std::size_t>(limit) - tail);
  // Cut between characters, where the name is UTF-8.
  while (keep > 0 && keep < target.name.size() &&
         (static_cast<unsigned char>(target.name[keep]) & 0xC0) == 0x80)
    --keep;
  static constexpr char letters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string name = target.name.substr(0, keep) + '.';
  for (std::size_t i = 1; i < tail; ++i)
    name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
  return name;
}

// Makes a name in the folder for the file open as `fd` (when `fd` is -1,
// creates a new empty file there), noting it for the stop signals: the
// name, or the failure.
std::variant<std::string, Failure> nameTemporary(const Target& target, int fd,
                                                 Descriptor* created) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = temporaryName(target);
    SignalsBlocked blocked;
    bool made = false;
    if (fd < 0) {
      Descriptor file(openat(target.folder.get(), name.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, target.exists ? 0600 : 0666));
      made = bool(file);
      if (made) *created = std::move(file);
    } else {
      const std::string self = "/proc/self/fd/" + std::to_string(fd);
      made =
          linkat(AT_FDCWD, self.c_str(), target.folder.get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }
    if (!made && errno == EEXIST) continue;
    if (!made) return Failure{TextFileError::CannotCreate, errno};
    std::memcpy(pendingName, name.c_str(), name.size() + 1);
    pendingFolder.store(target.folder.get());
    return name;
  }
  return Failure{TextFileError::CannotCreate, EEXIST};
}

void forgetTemporary() { pendingFolder.store(-1); }

// Every byte through the write seam, then the sync: the first failure.
std::optional<Failure> writeAll(int fd, const QByteArray& bytes) {
  const char* data = bytes.constData();
  qint64 left = bytes.size();
  while (left > 0) {
    errno = 0;
    const ssize_t written = systemWrite()(fd, data, std::min(left, TextFilePiece));
    if (written < 0 && errno == EINTR) continue;
    // A write that takes nothing without a reason would loop for ever.
    if (written <= 0)
      return Failure{TextFileError::WriteFailed, written < 0 && errno ? errno : EIO};
    data += written;
    left -= written;
  }
  // Some file systems give their error only here.
  errno = 0;
  if (systemSync()(fd) != 0) return Failure{TextFileError::WriteFailed, errno ? errno : EIO};
  return std::nullopt;
}

std::optional<Failure> writePosix(const std::string& fileName, const QByteArray& bytes) {
  auto resolved = resolve(fileName);
  if (auto* failure = std::get_if<Failure>(&resolved)) return *failure;
  Target& target = std::get<Target>(resolved);
  // A file nobody may write is read-only, also to an administrator who could.
  constexpr mode_t anyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
  if (target.exists && (!(target.mode & anyWrite) ||
                        faccessat(target.folder.get(), target.name.c_str(), W_OK, AT_EACCESS) != 0))
    return Failure{TextFileError::CannotCreate, EACCES};

  CleanStop cleanStop;
  // Unnamed first: until it is linked, a signal or a crash leaves nothing.
  Descriptor file;
  if (unnamedAllowed.load() && access("/proc/self/fd", X_OK) == 0) {
    file = Descriptor(openat(target.folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC,
                             target.exists ? 0600 : 0666));
    if (!file && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
      return Failure{TextFileError::CannotCreate, errno};
  }
  const bool unnamed = bool(file);
  // The temporary name, removed on the way out unless it became the file's.
  struct Temporary {
    const Target& target;
    std::string name;
    ~Temporary() {
      if (name.empty()) return;
      SignalsBlocked blocked;
      unlinkat(target.folder.get(), name.c_str(), 0);
      forgetTemporary();
    }
  } temporary{target, {}};
  if (!unnamed) {
    auto named = nameTemporary(target, -1, &file);
    if (auto* failure = std::get_if<Failure>(&named)) return *failure;
    temporary.name = std::get<std::string>(named);
  }

  if (auto failure = writeAll(file.get(), bytes)) return failure;
  // The replaced file's owner, group and permissions carry over, as far as
  // the system lets this user give them: a file an administrator replaces
  // stays its owner's, a shared file keeps its group. The owner first, as
  // changing it may clear mode bits.
  if (target.exists && fchown(file.get(), target.owner, target.group) != 0 &&
      fchown(file.get(), static_cast<uid_t>(-1), target.group) != 0) {
    // Neither: the file is this user's, as a file they create would be.
  }
  if (target.exists) fchmod(file.get(), target.mode & 0777);

  if (unnamed) {
    // A new name takes the file at once; an existing one is replaced
    // through a name of its own, as rename(2) needs one.
    const std::string self = "/proc/self/fd/" + std::to_string(file.get());
    if (!target.exists && linkat(AT_FDCWD, self.c_str(), target.folder.get(), target.name.c_str(),
                                 AT_SYMLINK_FOLLOW) == 0)
      return std::nullopt;
    if (!target.exists && errno != EEXIST) return Failure{TextFileError::WriteFailed, errno};
    auto named = nameTemporary(target, file.get(), nullptr);
    if (auto* failure = std::get_if<Failure>(&named))
      return Failure{TextFileError::WriteFailed, failure->error};
    temporary.name = std::get<std::string>(named);
  }
  {
    SignalsBlocked blocked;
    if (renameat(target.folder.get(), temporary.name.c_str(), target.folder.get(),
                 target.name.c_str()) != 0)
      return Failure{TextFileError::WriteFailed, errno};
    temporary.name.clear();
    forgetTemporary();
  }
  // The new name on disk too; a folder that cannot be synced loses nothing
  // already written.
  if (Descriptor folder(openat(target.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      folder)
    fsync(folder.get());
  return std::nullopt;
}

// Qt reads the bytes of a file name as UTF-8, a byte that is not UTF-8 as
// U+FFFD, and writes U+FFFD back as its own UTF-8 bytes: a name the save
// dialog read from a folder would come back naming another file. A part of
// the name that holds U+FFFD is the one entry of its folder that reads as
// it; with none, the part as UTF-8; with several, nothing, as no one can
// tell which is meant.
std::optional<QByteArray> systemNameOf(const QString& fileName) {
  if (!fileName.contains(QChar::ReplacementCharacter)) return QFile::encodeName(fileName);
  QByteArray name;
  const QStringList parts = fileName.split(u'/');
  for (qsizetype i = 0; i < parts.size(); ++i) {
    if (i > 0) name += '/';
    const QString& part = parts[i];
    if (!part.contains(QChar::ReplacementCharacter)) {
      name += QFile::encodeName(part);
      continue;
    }
    QByteArray found;
    int matches = 0;
    if (DIR* folder = opendir(name.isEmpty() ? "." : name.constData())) {
      while (const dirent* entry = readdir(folder))
        if (QFile::decodeName(entry->d_name) == part) {
          found = entry->d_name;
          ++matches;
        }
      closedir(folder);
    }
    if (matches > 1) return std::nullopt;
    name += matches == 1 ? found : QFile::encodeName(part);
  }
  return name;
}

}  // namespace

QString writeTextFile(const QString& fileName, const QString& text, TextFileError* error) {
  const auto name = systemNameOf(fileName);
  if (name) return writeTextFile(*name, fileName, text, error);
  if (error) *error = TextFileError::CannotCreate;
  return cannotCreate(fileName,
                      QString::fromUtf8("plusieurs fichiers du dossier portent ce nom tel "
                                        "qu'il s'affiche"));
}

QString writeTextFile(const QByteArray& systemName, const QString& shownName, const QString& text,
                      TextFileError* error) {
  const textfile::FailureReport failed(error);
  const auto encoded = textfile::encodeForFile(text, shownName);
  if (const QString* message = std::get_if<QString>(&encoded))
    return failed(TextFileError::Unencodable, *message);
  const std::string& file = std::get<std::string>(encoded);
  const QByteArray bytes =
      QByteArray::fromRawData(file.data(), static_cast<qsizetype>(file.size()));
  if (systemName.isEmpty() || systemName.contains('\0'))
    return failed(TextFileError::CannotCreate, cannotCreate(shownName, systemReason(ENOENT)));

  const auto failure = writePosix(systemName.toStdString(), bytes);
  if (!failure) return {};
  return failed(failure->kind, failure->kind == TextFileError::CannotCreate
                                   ? cannotCreate(shownName, failure->why())
                                   : writeFailed(shownName, failure->why()));
}

SystemSync setSystemSync(SystemSync sync) {
  SystemSync previous = std::move(systemSync());
  systemSync() = sync ? std::move(sync) : SystemSync(::fsync);
  return previous;
}

SystemWrite setSystemWrite(SystemWrite write) {
  SystemWrite previous = std::move(systemWrite());
  systemWrite() = write ? std::move(write) : SystemWrite(::write);
  return previous;
}

bool setUnnamedTemporaryFiles(bool allowed) { return unnamedAllowed.exchange(allowed); }

// SPDX-License-Identifier: MIT
#include "TextFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <linux/openat2.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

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
  std::string keptCopy = {};  // where the old bytes are, when they could not be put back

  QString why() const { return reason.isEmpty() ? systemReason(error) : reason; }
};

// ---------------------------------------------------------------------------
// POSIX: the name opened by the kernel, the file it reached replaced by one
// written beside it, or written in place beside a copy of it.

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

// ---------------------------------------------------------------------------
// Signals. While a save runs, a signal that would end the program first puts
// back what the save changed: the temporary file removed, an empty file made
// at a new name removed, a file written in place given back its old bytes
// from the copy kept beside it. Then the signal ends the program as it would
// have. Faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT)
// are the program's own errors, not stops sent to it: their report, and the
// sanitizers' handlers, are left alone; the temporary's name says what it is.

// The asynchronous signals whose default action ends the program, the
// real-time ones included. SIGXFSZ apart: see FileSizeSignal.
template <typename F>
void forEachStopSignal(F&& f) {
  for (const int s : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM,
                      SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGXCPU, SIGSTKFLT})
    f(s);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) f(s);
}

// A name the save made in a folder, to remove if the program stops.
struct PendingName {
  int folder = -1;
  char name[NAME_MAX + 1] = {};
};

// What a signal must put back, set and cleared only with every signal
// blocked in the saving thread, where the handler runs.
struct Pending {
  PendingName temporary;    // the new text's file, not yet at the name
  PendingName placeholder;  // the empty file made at a new name
  dev_t placeholderDevice = 0;
  ino_t placeholderInode = 0;
  PendingName copy;  // the copy of the old file kept beside it
  // Set while the file is written in place: its old bytes are in `copy`,
  // `size` of them; the file differs from them in its first `dirty` bytes
  // at most.
  int target = -1;
  int copyFd = -1;
  off_t size = 0;
  off_t dirty = 0;
};
Pending pending;
std::atomic<pthread_t> savingThread{};

void remember(PendingName& into, int folder, const std::string& name) {
  std::memcpy(into.name, name.c_str(), name.size() + 1);
  into.folder = folder;
}

void removePending(PendingName& what) {
  if (what.folder >= 0) unlinkat(what.folder, what.name, 0);
  what.folder = -1;
}

// The empty file made at a new name, removed while it is still that file
// and still empty: nothing else may be lost by it.
void removePlaceholder() {
  PendingName& p = pending.placeholder;
  if (p.folder < 0) return;
  struct stat now {};
  if (fstatat(p.folder, p.name, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
      now.st_dev == pending.placeholderDevice && now.st_ino == pending.placeholderInode &&
      now.st_size == 0)
    unlinkat(p.folder, p.name, 0);
  p.folder = -1;
}

// The old bytes back from the copy into the file written in place, synced:
// whether the file is whole again. Only calls a signal handler may make.
bool restoreFromCopy(int target, int copy, off_t size, off_t dirty) {
  char buffer[4096];
  const off_t end = std::min(size, dirty);
  for (off_t at = 0; at < end;) {
    const ssize_t got =
        pread(copy, buffer, std::size_t(std::min<off_t>(sizeof buffer, end - at)), at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    for (ssize_t put = 0; put < got;) {
      const ssize_t written = pwrite(target, buffer + put, std::size_t(got - put), at + put);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      put += written;
    }
    at += got;
  }
  return ftruncate(target, size) == 0 && fsync(target) == 0;
}

// Everything the save changed put back, as far as it can be: a copy whose
// bytes could not be put back stays, since it holds them.
void putBack() {
  if (pending.target >= 0) {
    if (restoreFromCopy(pending.target, pending.copyFd, pending.size, pending.dirty))
      removePending(pending.copy);
    pending.copy.folder = -1;
    pending.target = -1;
  }
  removePending(pending.copy);
  removePending(pending.temporary);
  removePlaceholder();
}

extern "C" void putBackAndStop(int signal) {
  // A signal for the process may come to any of its threads; the one that
  // saves puts back, so that it writes nothing more meanwhile.
  if (!pthread_equal(pthread_self(), savingThread.load())) {
    pthread_kill(savingThread.load(), signal);
    return;
  }
  const int saved = errno;
  putBack();
  // Then the signal does what it would have done: end the program.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
  errno = saved;
}

// Every signal that can be blocked, blocked in this thread while alive.
struct SignalsBlocked {
  sigset_t previous;
  SignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
  }
  ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous, nullptr); }
};

// A write past the file-size limit (ulimit -f) raises SIGXFSZ, which would
// end the program with no word and its file half written; ignored during a
// save, the write fails with EFBIG instead, which the save reports.
constexpr int FileSizeSignal = SIGXFSZ;

// While a save runs, the stop signals put back what it changed and end the
// program; a signal the program ignores stays ignored.
struct CleanStop {
  struct sigaction previous[NSIG] = {};
  CleanStop() {
    savingThread.store(pthread_self());
    struct sigaction clean {};
    clean.sa_handler = putBackAndStop;
    sigfillset(&clean.sa_mask);
    forEachStopSignal([&](int s) {
      sigaction(s, nullptr, &previous[s]);
      if (previous[s].sa_handler != SIG_IGN) sigaction(s, &clean, nullptr);
    });
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(FileSizeSignal, &ignore, &previous[FileSizeSignal]);
  }
  ~CleanStop() {
    forEachStopSignal([&](int s) { sigaction(s, &previous[s], nullptr); });
    sigaction(FileSizeSignal, &previous[FileSizeSignal], nullptr);
  }
  CleanStop(const CleanStop&) = delete;
  CleanStop& operator=(const CleanStop&) = delete;
};

// ---------------------------------------------------------------------------
// The name opened as the kernel opens it, with the user's rights.

// openat2(2) where the kernel has it, refusing to pass through the links of
// /proc that stand for open files (/dev/stdout leads to one): the file it
// reads as would be replaced, or a name such as "pipe:[7]" made. Where the
// kernel lacks it, openat(2).
int openName(int from, const char* name, int flags, mode_t mode, std::uint64_t resolve) {
  static std::atomic<bool> withoutOpenat2{false};
  if (!withoutOpenat2.load()) {
    open_how how{};
    how.flags = std::uint64_t(flags);
    how.mode = (flags & O_CREAT) ? mode : 0;
    how.resolve = resolve;
    const long fd = syscall(SYS_openat2, from, name, &how, sizeof how);
    if (fd >= 0 || errno != ENOSYS) return int(fd);
    withoutOpenat2.store(true);
  }
  return openat(from, name, flags, mode);
}

QString openFileReason() {
  return QString::fromUtf8("c'est un fichier ouvert, pas un nom de fichier");
}

// The file the name leads to, open for writing.
struct Reached {
  Descriptor file;
  struct stat st {};
  bool created = false;  // an empty file made at a name that was free
};

std::variant<Reached, Failure> reach(const std::string& fileName) {
  const char* name = fileName.c_str();
  // First without opening it for writing: a device or a pipe is never
  // opened (a tape would rewind, a reader waiting on a pipe would see its
  // end).
  Descriptor probe(openName(AT_FDCWD, name, O_PATH | O_CLOEXEC, 0, RESOLVE_NO_MAGICLINKS));
  if (!probe && errno == ELOOP) {
    if (Descriptor plain(openat(AT_FDCWD, name, O_PATH | O_CLOEXEC)); plain)
      return Failure{TextFileError::CannotCreate, 0, openFileReason()};
    return Failure{TextFileError::CannotCreate, ELOOP};
  }
  // Any other failure is left to the opening below, whose reason is the one
  // the shell's ">" gives ("name/" of a file is a folder's name there).
  struct stat standing {};
  if (probe) {
    if (fstat(probe.get(), &standing) != 0) return Failure{TextFileError::CannotCreate, errno};
    if (S_ISDIR(standing.st_mode)) return Failure{TextFileError::CannotCreate, EISDIR};
    if (!S_ISREG(standing.st_mode))
      return Failure{TextFileError::CannotCreate, 0, notARegularFile()};
  }
  // Then as the shell's ">" opens it, but not emptied: O_CREAT has the
  // kernel refuse a file another user left in a sticky folder
  // (fs.protected_regular) as it refuses their links there
  // (fs.protected_symlinks), and it gives its own reasons (a read-only file
  // system, an immutable file).
  constexpr int Writing = O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
  Reached reached;
  if (probe) {
    reached.file = Descriptor(openName(AT_FDCWD, name, Writing, 0666, RESOLVE_NO_MAGICLINKS));
  } else {
    reached.file =
        Descriptor(openName(AT_FDCWD, name, Writing | O_EXCL, 0666, RESOLVE_NO_MAGICLINKS));
    reached.created = bool(reached.file);
    // A link to a name still free: O_EXCL does not follow it.
    if (!reached.file && errno == EEXIST) {
      reached.file = Descriptor(openName(AT_FDCWD, name, Writing, 0666, RESOLVE_NO_MAGICLINKS));
      reached.created = true;
    }
  }
  if (!reached.file) return Failure{TextFileError::CannotCreate, errno};
  if (fstat(reached.file.get(), &reached.st) != 0)
    return Failure{TextFileError::CannotCreate, errno};
  // Changed since the probe: what the opening reached is what counts.
  if (S_ISDIR(reached.st.st_mode)) return Failure{TextFileError::CannotCreate, EISDIR};
  if (!S_ISREG(reached.st.st_mode))
    return Failure{TextFileError::CannotCreate, 0, notARegularFile()};
  if (reached.created && reached.st.st_size != 0) reached.created = false;
  // A file nobody may write is read-only, also to an administrator who could.
  constexpr mode_t anyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
  if (!reached.created && !(reached.st.st_mode & anyWrite))
    return Failure{TextFileError::CannotCreate, EACCES};
  return reached;
}

// The reached file's folder and its name there, found from the file itself
// (/proc/self/fd), so that links are never read by hand: what the kernel
// reached is what is replaced.
struct Location {
  Descriptor folder;
  std::string folderPath;  // for messages
  std::string name;
};

std::string selfPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the name in the folder still holds the file.
bool stillThere(const Location& at, const struct stat& file) {
  struct stat now {};
  return fstatat(at.folder.get(), at.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
         sameFile(now, file);
}

QString movedReason() {
  return QString::fromUtf8("le fichier a \u00E9t\u00E9 d\u00E9plac\u00E9 pendant l'enregistrement");
}

std::variant<Location, Failure> locate(const Reached& reached) {
  std::string path(PATH_MAX, '\0');
  const ssize_t length = readlink(selfPath(reached.file.get()).c_str(), path.data(), path.size());
  if (length < 0 && errno == ENOENT)
    return Failure{TextFileError::CannotCreate, 0,
                   QString::fromUtf8("/proc n'est pas mont\u00E9 : le dossier du fichier ne peut "
                                     "\u00EAtre trouv\u00E9")};
  if (length < 0) return Failure{TextFileError::CannotCreate, errno};
  if (std::size_t(length) >= path.size()) return Failure{TextFileError::CannotCreate, ENAMETOOLONG};
  path.resize(std::size_t(length));
  const std::size_t slash = path.rfind('/');
  if (path.empty() || path[0] != '/' || slash == std::string::npos)
    return Failure{TextFileError::CannotCreate, 0, movedReason()};
  Location at;
  at.folderPath = slash == 0 ? "/" : path.substr(0, slash);
  at.name = path.substr(slash + 1);
  // The path the kernel gives holds no link: one there now was put there
  // since, and is not followed.
  at.folder = Descriptor(openName(AT_FDCWD, at.folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC,
                                  0, RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS));
  if (!at.folder || !stillThere(at, reached.st))
    return Failure{TextFileError::CannotCreate, 0, movedReason()};
  return at;
}

// ---------------------------------------------------------------------------
// Files made beside the reached one.

// A name of its own beside the file, hidden so that listings and the save
// dialog do not show it while the save runs: ".name.dialogcrafter-XXXXXX"
// for the new text, ".name.dialogcrafter-ancien-XXXXXX" for the copy of the
// old file kept while it is written in place. The program's name tells a
// user who finds one after a power cut what made it, and "ancien" (the
// program speaks French to its users) that it holds the file as it was. The
// file's name is cut, between characters where it is UTF-8, to fit the
// folder's bound on names.
std::string besideName(const Location& at, std::string_view word) {
  long limit = fpathconf(at.folder.get(), _PC_NAME_MAX);
  if (limit <= 0 || limit > NAME_MAX) limit = NAME_MAX;
  constexpr std::size_t randomTail = 6;
  const std::size_t added = 1 + 1 + word.size() + 1 + randomTail;  // ".", ".", word, "-"
  std::size_t keep = std::min(at.name.size(), static_cast<std::size_t>(limit) - added);
  while (keep > 0 && keep < at.name.size() &&
         (static_cast<unsigned char>(at.name[keep]) & 0xC0) == 0x80)
    --keep;
  static constexpr char letters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string name;
  name.reserve(keep + added);
  name.append(".").append(at.name, 0, keep).append(".").append(word).append("-");
  for (std::size_t i = 0; i < randomTail; ++i)
    name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
  return name;
}

constexpr std::string_view TemporaryWord = "dialogcrafter";
constexpr std::string_view CopyWord = "dialogcrafter-ancien";

// Makes a name beside the file, noted in `into` for the stop signals: for
// the file open as `fd`, or, when `fd` is -1, a new empty file opened as
// `flags` into *created. The name, or the failure.
std::variant<std::string, Failure> makeBeside(const Location& at, std::string_view word, int fd,
                                              int flags, Descriptor* created, PendingName& into) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = besideName(at, word);
    SignalsBlocked blocked;
    bool made = false;
    if (fd < 0) {
      Descriptor file(
          openat(at.folder.get(), name.c_str(), flags | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
      made = bool(file);
      if (made) *created = std::move(file);
    } else {
      made = linkat(AT_FDCWD, selfPath(fd).c_str(), at.folder.get(), name.c_str(),
                    AT_SYMLINK_FOLLOW) == 0;
    }
    if (!made && errno == EEXIST) continue;
    if (!made) return Failure{TextFileError::CannotCreate, errno};
    remember(into, at.folder.get(), name);
    return name;
  }
  return Failure{TextFileError::CannotCreate, EEXIST};
}

// A name made beside the file, removed on the way out unless kept.
struct BesideName {
  PendingName& pending;
  bool kept = false;
  ~BesideName() {
    if (kept) return;
    SignalsBlocked blocked;
    removePending(pending);
  }
  void keep() {
    SignalsBlocked blocked;
    pending.folder = -1;
    kept = true;
  }
};

// The data of a file: bytes through the write seam, then the sync; the first
// failure. `before` is told where each piece will end before it is written.
template <typename Before>
std::optional<Failure> writeAll(int fd, const QByteArray& bytes, Before&& before) {
  const char* data = bytes.constData();
  qint64 left = bytes.size();
  while (left > 0) {
    const qint64 piece = std::min(left, TextFilePiece);
    before(off_t(bytes.size() - left + piece));
    errno = 0;
    const ssize_t written = systemWrite()(fd, data, std::size_t(piece));
    if (written < 0 && errno == EINTR) continue;
    // A write that takes nothing without a reason would loop for ever.
    if (written <= 0)
      return Failure{TextFileError::WriteFailed, written < 0 && errno ? errno : EIO};
    data += written;
    left -= written;
  }
  return std::nullopt;
}

std::optional<Failure> syncData(int fd) {
  // Some file systems give their error only here.
  errno = 0;
  if (systemSync()(fd) != 0) return Failure{TextFileError::WriteFailed, errno ? errno : EIO};
  return std::nullopt;
}

void syncFolder(const Location& at) {
  // A folder that cannot be synced loses nothing already written.
  if (Descriptor folder(openat(at.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)); folder)
    fsync(folder.get());
}

// ---------------------------------------------------------------------------
// What made the file the user's: owner, group, permissions, ACL, extended
// attributes.

// The names of a file's extended attributes; none where the file system has
// none, nothing when they cannot be read.
std::optional<std::vector<std::string>> attributeNames(int fd) {
  for (;;) {
    const ssize_t size = flistxattr(fd, nullptr, 0);
    if (size < 0 && (errno == ENOTSUP || errno == EOPNOTSUPP)) return std::vector<std::string>{};
    if (size < 0) return std::nullopt;
    std::string list(std::size_t(size), '\0');
    const ssize_t got = flistxattr(fd, list.data(), list.size());
    if (got < 0 && errno == ERANGE) continue;  // grown meanwhile
    if (got < 0) return std::nullopt;
    std::vector<std::string> names;
    for (std::size_t at = 0; at < std::size_t(got);) {
      const std::size_t end = list.find('\0', at);
      if (end == std::string::npos || end >= std::size_t(got)) break;
      if (end > at) names.push_back(list.substr(at, end - at));
      at = end + 1;
    }
    return names;
  }
}

std::optional<std::string> attributeValue(int fd, const std::string& name) {
  for (;;) {
    const ssize_t size = fgetxattr(fd, name.c_str(), nullptr, 0);
    if (size < 0) return std::nullopt;
    std::string value(std::size_t(size), '\0');
    const ssize_t got = fgetxattr(fd, name.c_str(), value.data(), value.size());
    if (got < 0 && errno == ERANGE) continue;
    if (got < 0) return std::nullopt;
    value.resize(std::size_t(got));
    return value;
  }
}

// A program's capabilities: dropped, as the set-user bits are, from a file
// that is text.
constexpr std::string_view CapabilityAttribute = "security.capability";

// Gives the replacement everything of the file that others see: its owner
// and group, its permissions (less the set-user and set-group bits: a text
// file does not become a program that runs as its owner), its ACL (the
// attribute system.posix_acl_access, set after the permissions, whose group
// bits are its mask) and its other extended attributes, and none it lacks
// (an ACL inherited from the folder). False when any of it cannot be given:
// the file is then written in place.
bool makeLike(int replacement, int file, const struct stat& st) {
  struct stat made {};
  if (fstat(replacement, &made) != 0 || made.st_uid != st.st_uid) return false;
  if (made.st_gid != st.st_gid && fchown(replacement, uid_t(-1), st.st_gid) != 0) return false;
  if (fchmod(replacement, st.st_mode & 0777) != 0) return false;
  const auto names = attributeNames(file);
  if (!names) return false;
  for (const std::string& name : *names) {
    if (name == CapabilityAttribute) continue;
    const auto value = attributeValue(file, name);
    if (!value || fsetxattr(replacement, name.c_str(), value->data(), value->size(), 0) != 0)
      return false;
  }
  const auto own = attributeNames(replacement);
  if (!own) return false;
  for (const std::string& name : *own)
    if (std::find(names->begin(), names->end(), name) == names->end() &&
        fremovexattr(replacement, name.c_str()) != 0)
      return false;
  return true;
}

// ---------------------------------------------------------------------------
// The two ways of writing the file.

// Whether writing a replacement beside the file and moving it over would
// change what others see of it: another name of the same file would keep
// the old text, and a file of another owner would become this user's.
bool mustWriteInPlace(const Reached& reached) {
  return reached.st.st_nlink > 1 || reached.st.st_uid != geteuid();
}

// The new text in a file of its own beside the old one, given all that
// made the old one the user's, then moved over it. Nothing when it cannot
// be made like the old one: *inPlace is then set, nothing written.
std::optional<Failure> replace(const Reached& reached, const Location& at, const QByteArray& bytes,
                               bool* inPlace) {
  // Unnamed first: until it is linked, a signal or a crash leaves nothing.
  Descriptor file;
  if (unnamedAllowed.load()) {
    file = Descriptor(openat(at.folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (!file && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
      return Failure{TextFileError::CannotCreate, errno};
  }
  const bool unnamed = bool(file);
  BesideName temporary{pending.temporary};
  std::string name;
  if (!unnamed) {
    auto named = makeBeside(at, TemporaryWord, -1, O_WRONLY, &file, pending.temporary);
    if (auto* failure = std::get_if<Failure>(&named)) return *failure;
    name = std::get<std::string>(named);
  }
  if (!makeLike(file.get(), reached.file.get(), reached.st)) {
    *inPlace = true;
    return std::nullopt;
  }
  if (auto failure = writeAll(file.get(), bytes, [](off_t) {})) return failure;
  if (auto failure = syncData(file.get())) return failure;
  if (unnamed) {
    // rename(2) needs a name.
    auto named = makeBeside(at, TemporaryWord, file.get(), 0, nullptr, pending.temporary);
    if (auto* failure = std::get_if<Failure>(&named))
      return Failure{TextFileError::WriteFailed, failure->error};
    name = std::get<std::string>(named);
  }
  {
    SignalsBlocked blocked;
    // Only over the file the name was opened to.
    if (!stillThere(at, reached.st)) return Failure{TextFileError::WriteFailed, 0, movedReason()};
    if (renameat(at.folder.get(), name.c_str(), at.folder.get(), at.name.c_str()) != 0) {
      // A file mounted over the name (a container's /etc/hosts) cannot be
      // moved over, only written.
      if (errno == EBUSY) {
        *inPlace = true;
        return std::nullopt;
      }
      return Failure{TextFileError::WriteFailed, errno};
    }
    pending.temporary.folder = -1;
    pending.placeholder.folder = -1;
    temporary.kept = true;
  }
  syncFolder(at);
  return std::nullopt;
}

// The new text over the old bytes of the file itself, which keeps all that
// others see of it, once a copy of the old bytes is on disk beside it;
// the copy goes once the new text is whole on disk. A failure puts the old
// bytes back from the copy; a copy that could not be put back stays, named
// in the failure.
std::optional<Failure> writeInPlace(const Reached& reached, const Location& at,
                                    const QByteArray& bytes) {
  Descriptor old(open(selfPath(reached.file.get()).c_str(), O_RDONLY | O_CLOEXEC));
  if (!old) return Failure{TextFileError::CannotCreate, errno};
  Descriptor copy;
  BesideName kept{pending.copy};
  auto named = makeBeside(at, CopyWord, -1, O_RDWR, &copy, pending.copy);
  if (auto* failure = std::get_if<Failure>(&named)) return *failure;
  const std::string copyName = std::get<std::string>(named);
  off_t size = 0;
  for (char buffer[65536];;) {
    const ssize_t got = read(old.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Failure{TextFileError::WriteFailed, errno};
    if (got == 0) break;
    for (ssize_t put = 0; put < got;) {
      const ssize_t written = write(copy.get(), buffer + put, std::size_t(got - put));
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return Failure{TextFileError::WriteFailed, written < 0 ? errno : EIO};
      put += written;
    }
    size += got;
  }
  if (fsync(copy.get()) != 0) return Failure{TextFileError::WriteFailed, errno};
  syncFolder(at);

  const int target = reached.file.get();
  {
    SignalsBlocked blocked;
    pending.target = target;
    pending.copyFd = copy.get();
    pending.size = size;
    pending.dirty = 0;
  }
  auto failure = [&]() -> std::optional<Failure> {
    if (lseek(target, 0, SEEK_SET) != 0) return Failure{TextFileError::WriteFailed, errno};
    if (auto failed = writeAll(target, bytes, [](off_t end) {
          SignalsBlocked blocked;
          pending.dirty = std::max(pending.dirty, end);
        }))
      return failed;
    if (bytes.size() < size) {
      {
        SignalsBlocked blocked;
        pending.dirty = size;
      }
      if (ftruncate(target, bytes.size()) != 0) return Failure{TextFileError::WriteFailed, errno};
    }
    return syncData(target);
  }();
  SignalsBlocked blocked;
  const off_t dirty = pending.dirty;
  pending.target = -1;
  if (!failure) {
    // A text file does not become a program that runs as its owner; the
    // copy goes with `kept`.
    if (reached.st.st_mode & (S_ISUID | S_ISGID)) fchmod(target, reached.st.st_mode & 0777);
    return std::nullopt;
  }
  if (!restoreFromCopy(target, copy.get(), size, dirty)) {
    kept.kept = true;
    pending.copy.folder = -1;
    failure->keptCopy = at.folderPath + "/" + copyName;
  }
  return failure;
}

std::optional<Failure> writePosix(const std::string& fileName, const QByteArray& bytes) {
  // One save at a time: the signals' handlers, and what they put back, are
  // the process's.
  static std::mutex oneAtATime;
  const std::lock_guard<std::mutex> lock(oneAtATime);
  CleanStop cleanStop;
  auto opened = reach(fileName);
  if (auto* failure = std::get_if<Failure>(&opened)) return *failure;
  Reached& reached = std::get<Reached>(opened);
  auto located = locate(reached);
  // An empty file made at a name that was free goes if the save fails
  // (while its folder is still open).
  struct Placeholder {
    bool active = false;
    ~Placeholder() {
      SignalsBlocked blocked;
      if (active)
        removePlaceholder();
      else
        pending.placeholder.folder = -1;
    }
  } placeholder;
  if (reached.created) {
    if (auto* at = std::get_if<Location>(&located)) {
      SignalsBlocked blocked;
      remember(pending.placeholder, at->folder.get(), at->name);
      pending.placeholderDevice = reached.st.st_dev;
      pending.placeholderInode = reached.st.st_ino;
      placeholder.active = true;
    } else {
      // Not found from the file: the name the kernel made it at, if it is
      // still that file and not a link to it.
      struct stat now {};
      if (lstat(fileName.c_str(), &now) == 0 && sameFile(now, reached.st) && now.st_size == 0)
        unlink(fileName.c_str());
    }
  }
  if (auto* failure = std::get_if<Failure>(&located)) return *failure;
  const Location& at = std::get<Location>(located);

  bool inPlace = mustWriteInPlace(reached);
  if (!inPlace) {
    if (auto failure = replace(reached, at, bytes, &inPlace)) return failure;
    if (!inPlace) {
      placeholder.active = false;
      return std::nullopt;
    }
  }
  auto failure = writeInPlace(reached, at, bytes);
  if (!failure) placeholder.active = false;
  return failure;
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

QString writeTextFile(const QString& fileName, const QString& text, TextFileError* error,
                      FileEncoding encoding) {
  const auto name = systemNameOf(fileName);
  if (name) return writeTextFile(*name, fileName, text, error, encoding);
  if (error) *error = TextFileError::CannotCreate;
  return cannotCreate(fileName,
                      QString::fromUtf8("plusieurs fichiers du dossier portent ce nom tel "
                                        "qu'il s'affiche"));
}

QString writeTextFile(const QByteArray& systemName, const QString& shownName, const QString& text,
                      TextFileError* error, FileEncoding encoding) {
  const auto encoded = textfile::encodeForFile(text, shownName, encoding);
  if (const QString* message = std::get_if<QString>(&encoded)) {
    if (error) *error = TextFileError::Unencodable;
    return *message;
  }
  return writeFileBytes(systemName, shownName, std::get<std::string>(encoded), error);
}

QString writeFileBytes(const QString& fileName, std::string_view bytes, TextFileError* error) {
  const auto name = systemNameOf(fileName);
  if (name) return writeFileBytes(*name, fileName, bytes, error);
  if (error) *error = TextFileError::CannotCreate;
  return cannotCreate(fileName,
                      QString::fromUtf8("plusieurs fichiers du dossier portent ce nom tel "
                                        "qu'il s'affiche"));
}

QString writeFileBytes(const QByteArray& systemName, const QString& shownName,
                       std::string_view file, TextFileError* error) {
  const textfile::FailureReport failed(error);
  const QByteArray bytes =
      QByteArray::fromRawData(file.data(), static_cast<qsizetype>(file.size()));
  if (systemName.isEmpty() || systemName.contains('\0'))
    return failed(TextFileError::CannotCreate, cannotCreate(shownName, systemReason(ENOENT)));

  const auto failure = writePosix(systemName.toStdString(), bytes);
  if (!failure) return {};
  if (!failure->keptCopy.empty())
    return failed(failure->kind,
                  textfile::writeFailedCopyKept(shownName, failure->why(),
                                                QFile::decodeName(failure->keptCopy.c_str())));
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

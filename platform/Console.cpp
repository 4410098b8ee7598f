// SPDX-License-Identifier: MIT
// POSIX systems: the arguments and the streams are the bytes given.
#include "Console.h"

#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// POSIX descriptors.

bool isOpen(int fd) { return fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

// Holds the number of a closed descriptor.
void holdClosed(int fd, int flags) {
  const int opened = open("/dev/null", flags);
  if (opened < 0 || opened == fd) return;
  dup2(opened, fd);
  close(opened);
}

// Every byte, through interruptions and a descriptor left non-blocking by
// whoever shares it.
bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{fd, POLLOUT, 0};
      if (poll(&ready, 1, -1) < 0 && errno != EINTR) return false;
      continue;
    }
    if (written < 0) return false;
    if (written == 0) {
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::ptrdiff_t readSome(int fd, char* data, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd, data, size);
    if (got >= 0 || errno == EINTR) {
      if (got >= 0) return got;
      continue;
    }
    if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, -1) < 0 && errno != EINTR) return -1;
  }
}

}  // namespace

StandardStreams standardStreams() {
  StandardStreams streams;
  // In order, so that a closed 0 is not filled by the /dev/null meant for 1.
  streams.inputClosed = !isOpen(STDIN_FILENO);
  if (streams.inputClosed) holdClosed(STDIN_FILENO, O_RDONLY);
  streams.outputClosed = !isOpen(STDOUT_FILENO);
  if (streams.outputClosed) holdClosed(STDOUT_FILENO, O_WRONLY);
  if (!isOpen(STDERR_FILENO)) holdClosed(STDERR_FILENO, O_WRONLY);
  streams.read = [](char* data, std::size_t size) { return readSome(STDIN_FILENO, data, size); };
  streams.write = [](std::string_view bytes) { return writeAll(STDOUT_FILENO, bytes); };
  streams.writeError = [](std::string_view bytes) { return writeAll(STDERR_FILENO, bytes); };
  return streams;
}

std::vector<std::string> commandLineArguments(int argc, char* argv[]) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

std::string withSystemLineEnds(std::string_view text) { return std::string(text); }

// The locale's encoding, POSIX: nl_langinfo and iconv.
namespace {

// The code set iconv knows the locale's encoding by, or empty for UTF-8.
std::string localeCodeSet() {
  const std::string name = nl_langinfo(CODESET);
  if (name.empty() || name == "UTF-8" || name == "utf8" || name == "ANSI_X3.4-1968" ||
      name == "ASCII" || name == "US-ASCII")
    return {};
  return name;
}

// The bytes converted by iconv; nothing when the conversion cannot be had.
// A byte the encoding does not have becomes '?', or stays as it is when it
// is to be refused by what reads the result.
std::optional<std::string> converted(const std::string& to, const std::string& from,
                                     std::string_view bytes, bool keepUnconverted = false) {
  iconv_t conversion = iconv_open(to.c_str(), from.c_str());
  if (conversion == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  char buffer[1024];
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  for (;;) {
    char* put = buffer;
    std::size_t room = sizeof buffer;
    const bool flushing = inLeft == 0;
    const std::size_t done = flushing ? iconv(conversion, nullptr, nullptr, &put, &room)
                                      : iconv(conversion, &in, &inLeft, &put, &room);
    out.append(buffer, static_cast<std::size_t>(put - buffer));
    if (done == static_cast<std::size_t>(-1) && errno == E2BIG) continue;
    if (done == static_cast<std::size_t>(-1) && !flushing) {
      // A byte the encoding does not have, or a sequence cut short.
      out += keepUnconverted ? *in : '?';
      ++in;
      --inLeft;
      continue;
    }
    if (flushing) break;
  }
  iconv_close(conversion);
  return out;
}

}  // namespace

QString fromLocaleText(std::string_view bytes) {
  const std::string codeSet = localeCodeSet();
  if (!codeSet.empty())
    if (const auto utf8 = converted("UTF-8", codeSet, bytes))
      return QString::fromUtf8(utf8->data(), static_cast<qsizetype>(utf8->size()));
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string argumentText(std::string_view bytes) {
  const std::string codeSet = localeCodeSet();
  if (codeSet.empty()) return std::string(bytes);
  return converted("UTF-8", codeSet, bytes, true).value_or(std::string(bytes));
}

std::string toLocaleText(std::string_view utf8) {
  const std::string codeSet = localeCodeSet();
  if (codeSet.empty()) return std::string(utf8);
  return converted(codeSet + "//TRANSLIT", "UTF-8", utf8).value_or(std::string(utf8));
}

// The reasons a user meets when a file cannot be read or written, in the
// program's own French whatever the locale: under LANG=C the C library
// would put English inside the program's French sentences. The rest are
// the system's, in the locale's language.
QString systemReason(int error) {
  switch (error) {
    case EACCES: return QString::fromUtf8("permission refus\u00E9e");
    case EROFS: return QString::fromUtf8("syst\u00E8me de fichiers en lecture seule");
    case ENOSPC: return QString::fromUtf8("plus de place sur le p\u00E9riph\u00E9rique");
    case EDQUOT: return QString::fromUtf8("quota de disque d\u00E9pass\u00E9");
    case ENAMETOOLONG: return QString::fromUtf8("nom de fichier trop long");
    case ENOTDIR: return QString::fromUtf8("n'est pas un dossier");
    case EISDIR: return QString::fromUtf8("est un dossier");
    case EFBIG: return QString::fromUtf8("fichier trop gros");
    case EPERM: return QString::fromUtf8("op\u00E9ration non permise");
    case ENOENT: return QString::fromUtf8("fichier ou dossier introuvable");
    case ELOOP: return QString::fromUtf8("trop de niveaux de liens symboliques");
    default: break;
  }
  QString reason = fromLocaleText(std::strerror(error));
  // "Input/output error" reads "input/output error" inside a sentence; an
  // abbreviation ("EIO ...") keeps its capitals.
  if (reason.size() > 1 && reason.at(0).isUpper() && !reason.at(1).isUpper())
    reason[0] = reason.at(0).toLower();
  return reason;
}

namespace {

const std::string* stopReply = nullptr;
int stopStatus = 1;
constexpr int StopSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

extern "C" void answerAndStop(int) {
  const char* data = stopReply->data();
  std::size_t left = stopReply->size();
  while (left > 0) {
    const ssize_t written = ::write(STDOUT_FILENO, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  _exit(stopStatus);
}

}  // namespace

void answerStopSignals(std::string reply, int status) {
  // Not while a handler could be reading the one it replaces.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  delete stopReply;
  stopReply = new std::string(std::move(reply));
  stopStatus = status;
  struct sigaction action {};
  action.sa_handler = answerAndStop;
  sigfillset(&action.sa_mask);
  for (const int signal : StopSignals) sigaction(signal, &action, nullptr);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

// Ignored by the whole process: any of its threads may be the one a signal
// is sent to.
void holdStopSignals() {
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  for (const int signal : StopSignals) sigaction(signal, &action, nullptr);
}

// SPDX-License-Identifier: MIT
// POSIX systems: the arguments and the streams are the bytes given.
#include "Console.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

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

QString fileNameArgument(const std::string& argument) {
  return QFile::decodeName(argument.c_str());
}

std::string withSystemLineEnds(std::string_view text) { return std::string(text); }

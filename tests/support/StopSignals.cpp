// SPDX-License-Identifier: MIT
#include "StopSignals.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "TextFile.h"

// Runs pieces of a test in forked children, so that a signal ends the child and not the test
// program. stopSignals() feeds the data rows, whose number a test can hand to endedBySignal();
// that one replaces the write or the sync in the child by one that raises the signal, then judges
// by the wait status. inChild() brings text back through a pipe instead. Both describe a failed
// fork or wait in the string they return.
const std::vector<std::pair<const char*, int>>& stopSignals() {
  static const std::vector<std::pair<const char*, int>> all{
      {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT},   {"SIGHUP", SIGHUP},       {"SIGQUIT", SIGQUIT},
      {"SIGUSR1", SIGUSR1}, {"SIGUSR2", SIGUSR2}, {"SIGALRM", SIGALRM},     {"SIGPIPE", SIGPIPE},
      {"SIGXCPU", SIGXCPU}, {"SIGPROF", SIGPROF}, {"SIGVTALRM", SIGVTALRM}, {"SIGRTMIN", SIGRTMIN},
  };
  return all;
}

void addStopSignalRows() {
  QTest::addColumn<int>("signal");
  for (const auto& [name, number] : stopSignals()) QTest::newRow(name) << number;
}

QString endedBySignal(int signal, const std::function<void()>& save, bool unnamed, bool atSync) {
  const pid_t child = fork();
  if (child < 0) return QString("fork: %1").arg(std::strerror(errno));
  if (child == 0) {
    // SIGQUIT and SIGXCPU would leave a core file in the test's folder.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    setUnnamedTemporaryFiles(unnamed);
    if (atSync)
      setSystemSync([signal](int) {
        std::raise(signal);
        return 0;
      });
    else
      setSystemWrite([signal, calls = 0](int fd, const void* data, std::size_t size) mutable {
        // The first piece is written for real, so the file is begun when the signal strikes. A
        // save that writes fewer than two pieces never raises it and goes on to the _exit below.
        if (++calls == 2) std::raise(signal);
        return ::write(fd, data, size);
      });
    save();
    // _exit skips the exit handlers and stdio buffers inherited from the parent, which exit()
    // would run and flush a second time.
    _exit(0);  // the signal was not taken: the parent says so
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return QString("waitpid: %1").arg(std::strerror(errno));
  if (!WIFSIGNALED(status) || WTERMSIG(status) != signal) return QString("status %1").arg(status);
  return {};
}

QString inChild(const std::function<QString()>& work) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return QString("pipe: %1").arg(std::strerror(errno));
  const pid_t child = fork();
  if (child < 0) return QString("fork: %1").arg(std::strerror(errno));
  if (child == 0) {
    close(pipeEnds[0]);
    const QByteArray said = work().toUtf8();
    // write() may take fewer bytes than asked, so the rest is sent from where it stopped.
    for (qsizetype at = 0; at < said.size();) {
      const ssize_t n = ::write(pipeEnds[1], said.constData() + at, std::size_t(said.size() - at));
      if (n <= 0) _exit(2);
      at += n;
    }
    _exit(0);
  }
  // While the parent holds a write end too, read() never reports end of file and the loop below
  // would hang.
  close(pipeEnds[1]);
  QByteArray said;
  char buffer[4096];
  // Reads to the end before waiting: a child with more to say than the pipe holds would block in
  // write() while the parent blocked in waitpid().
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    said.append(buffer, n);
  }
  close(pipeEnds[0]);
  int status = 0;
  if (waitpid(child, &status, 0) != child) return QString("waitpid: %1").arg(std::strerror(errno));
  if (WIFSIGNALED(status)) return QString("(ended by signal %1)").arg(WTERMSIG(status));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return QString("(exited with status %1)").arg(WEXITSTATUS(status));
  return QString::fromUtf8(said);
}

// SPDX-License-Identifier: MIT
#include "StopSignals.h"

#include <sys/wait.h>
#include <unistd.h>

#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "TextFile.h"

void addStopSignalRows() {
  QTest::addColumn<int>("signal");
  QTest::newRow("SIGTERM") << int(SIGTERM);
  QTest::newRow("SIGINT") << int(SIGINT);
  QTest::newRow("SIGHUP") << int(SIGHUP);
}

QString endedBySignal(int signal, const std::function<void()>& save, bool unnamed, bool atSync) {
  const pid_t child = fork();
  if (child < 0) return QString("fork: %1").arg(std::strerror(errno));
  if (child == 0) {
    setUnnamedTemporaryFiles(unnamed);
    if (atSync)
      setSystemSync([signal](int) {
        std::raise(signal);
        return 0;
      });
    else
      setSystemWrite([signal, calls = 0](int fd, const void* data, std::size_t size) mutable {
        if (++calls == 2) std::raise(signal);
        return ::write(fd, data, size);
      });
    save();
    _exit(0);  // the signal was not taken: the parent says so
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return QString("waitpid: %1").arg(std::strerror(errno));
  if (!WIFSIGNALED(status) || WTERMSIG(status) != signal) return QString("status %1").arg(status);
  return {};
}

// A private X server for the tests that need a real one: started on the
// first free display before the application exists, stopped after it.
#pragma once

#include <QProcess>

class PrivateXServer {
 public:
  // Starts Xvfb and points DISPLAY and the Qt platform at it.
  PrivateXServer();
  ~PrivateXServer();
  bool started() const { return started_; }

  // What a test program returns where no server starts: CTest is told
  // (SKIP_RETURN_CODE) to report it skipped rather than failed.
  static constexpr int SkipExitCode = 77;

 private:
  QProcess xvfb_;
  bool started_ = false;
};

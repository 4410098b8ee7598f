// SPDX-License-Identifier: MIT
// A private X server for the tests that need a real one: started on the
// first free display before the application exists, stopped after it.
#pragma once

#include <QApplication>
#include <QProcess>
#include <QTest>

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

// The main() of a test program that needs a real X server: the server comes
// up before the application, and the program reports itself skipped where
// it cannot.
template <typename Test>
int runWithPrivateX(int argc, char** argv) {
  PrivateXServer server;
  if (!server.started()) {
    qWarning("SKIP: cannot start Xvfb");
    return PrivateXServer::SkipExitCode;
  }
  QApplication app(argc, argv);
  app.setApplicationName("DialogCrafter");
  Test test;
  return QTest::qExec(&test, argc, argv);
}

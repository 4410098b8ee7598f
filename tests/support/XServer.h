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

 private:
  QProcess xvfb_;
  bool started_ = false;
};

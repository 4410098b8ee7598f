// SPDX-License-Identifier: MIT
// Drives real modal dialogs from a timer: each step acts on the modal widget
// that is up when its turn comes. A watchdog closes whatever is still open
// after a while, so a dialog that ignores the steps fails the test instead
// of hanging it.
#pragma once

#include <QObject>
#include <QWidget>
#include <functional>
#include <vector>

class ModalScript {
 public:
  using Step = std::function<void(QWidget* modal)>;

  explicit ModalScript(std::vector<Step> steps, int watchdogMs = 10000);

  // Runs body, which opens the dialogs; true when every step ran and the
  // watchdog did not have to close anything.
  bool run(const std::function<void()>& body);

  int stepsRun() const { return next_; }
  bool watchdogFired() const { return fired_; }

 private:
  void poll();

  QObject context_;  // pending looks die with the script
  std::vector<Step> steps_;
  int watchdogMs_;
  std::size_t next_ = 0;
  bool running_ = false;
  bool fired_ = false;
};

// A step that presses the button of that caption in the modal widget.
ModalScript::Step pressButton(const QString& caption);

// The caption of every push button of a dialog, left to right.
QStringList buttonCaptions(QWidget* dialog);

// SPDX-License-Identifier: MIT
#include "ModalScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>

// Works on modal dialogs while body blocks in their event loops, where the timers still fire. run
// starts the polling and the watchdog, and poll hands the visible modal widget to the next step.
// next_ and fired_ decide the result and are not reset, so a script is good for one run.
ModalScript::ModalScript(std::vector<Step> steps, int watchdogMs)
    : steps_(std::move(steps)), watchdogMs_(watchdogMs) {}

void ModalScript::poll() {
  if (!running_) return;
  // Schedule the next look first: a step may open a nested modal loop.
  QTimer::singleShot(20, &context_, [this] { poll(); });
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || !modal->isVisible() || next_ >= steps_.size()) return;
  // Counted before the step runs: a nested loop inside it polls again and must find the following
  // step.
  const Step& step = steps_[next_++];
  step(modal);
}

bool ModalScript::run(const std::function<void()>& body) {
  running_ = true;
  QTimer::singleShot(20, &context_, [this] { poll(); });
  QTimer watchdog;
  watchdog.setInterval(watchdogMs_);
  QObject::connect(&watchdog, &QTimer::timeout, [this, &watchdog] {
    fired_ = true;
    watchdog.setInterval(50);  // keep closing nested dialogs one by one
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->done(-1);
  });
  watchdog.start();
  body();
  watchdog.stop();
  running_ = false;
  // A step left over, as when its dialog never opened, fails the run too.
  return !fired_ && next_ == steps_.size();
}

// The caption is copied because the step runs after this returns. It must match the button's text
// exactly, any & included.
ModalScript::Step pressButton(const QString& caption) {
  return [caption](QWidget* modal) {
    const auto buttons = modal->findChildren<QAbstractButton*>();
    auto it = std::find_if(buttons.begin(), buttons.end(),
                           [&](QAbstractButton* b) { return b->text() == caption; });
    if (it == buttons.end()) {
      QTest::qFail(qPrintable("no button " + caption), __FILE__, __LINE__);
      return;
    }
    (*it)->click();
  };
}

QStringList buttonCaptions(QWidget* dialog) {
  auto buttons = dialog->findChildren<QPushButton*>();
  // findChildren does not go by position, so the buttons are sorted by x.
  std::sort(buttons.begin(), buttons.end(),
            [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
  QStringList captions;
  for (QPushButton* b : buttons) captions << b->text();
  return captions;
}

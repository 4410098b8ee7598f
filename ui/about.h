// SPDX-License-Identifier: MIT
// The about box: what the program is for, its version and where to report
// problems, with a small animated picture that moves while the box is open.
#pragma once

#include <QDialog>

#include "forms/ui_about.h"

class TAboutBox : public QDialog, private Ui::TAboutBox {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FormActivate();
  void FormClose();
};

// The program's one about box, created hidden at start-up and shown modally.
extern TAboutBox* AboutBox;

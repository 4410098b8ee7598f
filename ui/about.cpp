// SPDX-License-Identifier: MIT
#include "about.h"

#include <QShowEvent>

#include "Fonts.h"
#include "Forms.h"

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setFont(formFont());
  setupUi(this);  // its table gives the client area itself, so clientSize has nothing to take off
  setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
  Label1->setFont(windowsFont("Arial", 11));
  LabelEffect16->setFont(windowsFont("Courier", 13));
  LabelEffect16->setText(LabelEffect16->text().arg(DIALOGCRAFTER_VERSION));

  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  // finished() comes for every way out: OK, Enter, Escape and the close box.
  connect(this, &QDialog::finished, this, &TAboutBox::FormClose);
}

void TAboutBox::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) FormActivate();
}

// Centred on the screen each time it opens, not over the main window.
void TAboutBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) centreOnScreen(this);
}

void TAboutBox::FormActivate() { Anim->start(); }

void TAboutBox::FormClose() { Anim->stop(); }

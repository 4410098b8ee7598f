#include "about.h"

#include <QFont>
#include <QScreen>
#include <QShowEvent>

#include "Fonts.h"

TAboutBox* AboutBox = nullptr;

namespace {
QFont pixelFont(const QString& family, int pixels) {
  QFont font(family);
  font.setPixelSize(pixels);
  return font;
}
}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setupUi(this);
  setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
  // Designer files hold point sizes only; these fonts are given in pixels.
  setFont(pixelFont("MS Sans Serif", 11));
  Label1->setFont(pixelFont("Arial", 11));
  LabelEffect16->setFont(pixelFont("Courier", 13));
  adoptWindowsFonts(this);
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
  if (event->spontaneous()) return;
  const QScreen* onScreen = parentWidget() ? parentWidget()->screen() : screen();
  QRect frame = frameGeometry();
  frame.moveCenter(onScreen->availableGeometry().center());
  move(frame.topLeft());
}

void TAboutBox::FormActivate() { Anim->start(); }

void TAboutBox::FormClose() { Anim->stop(); }

// SPDX-License-Identifier: MIT
// A second yardstick for start-up: the main window's table as Qt's own
// controls build it, with no code of ours. uic's code for the window is
// compiled against plain/, where each of our controls is the Qt control it
// extends; the radio groups get their items as plain radio buttons and the
// window its font before its widgets, as the program does. What DialogCrafter
// takes beyond this is what our controls, the about box and the
// generated-source window add.
#include <QApplication>
#include <QFont>
#include <QMainWindow>
#include <QRadioButton>

#include "Calls.h"
#include "forms/ui_Fiche_Generale.h"

namespace {
template <std::size_t N>
void addItems(QGroupBox* group, const std::array<std::string_view, N>& captions) {
  int y = 16;
  for (const std::string_view caption : captions) {
    auto* button = new QRadioButton(QString::fromLatin1(caption.data(), qsizetype(caption.size())), group);
    button->move(8, y);
    y += 16;
  }
}
}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QMainWindow window;
  QFont font("Liberation Sans");
  font.setPixelSize(10);
  window.setFont(font);
  Ui::TFormGenerale table;
  table.setupUi(&window);
  addItems(table.RadioStyleDLG, StyleCaptionsDLG);
  addItems(table.RadioBoutonsDLG, ButtonCaptionsDLG);
  addItems(table.RadioStyleBox, StyleCaptionsBOX);
  addItems(table.RadioBoutonsBOX, ButtonCaptionsBOX);
  window.resize(522, 441);
  window.show();
  return QApplication::exec();
}

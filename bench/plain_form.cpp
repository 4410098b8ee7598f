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
template <typename Entry, std::size_t N>
void addItems(QGroupBox* group, const ChoiceTable<Entry, N>& choices) {
  int y = 16;
  for (const auto& choice : choices) {
    const std::string_view caption = choice.caption;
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
  addItems(table.RadioStyleDLG, MessageTypesDLG);
  addItems(table.RadioBoutonsDLG, ButtonSetsDLG);
  addItems(table.RadioStyleBox, IconsBOX);
  addItems(table.RadioBoutonsBOX, ButtonSetsBOX);
  // The texts the program's window opens with (the model's initial calls).
  const auto text = [](const std::vector<std::string>& lines) {
    QStringList decoded;
    for (const std::string& line : lines) decoded << QString::fromLatin1(line.data(), qsizetype(line.size()));
    return decoded.join('\n');
  };
  table.Memo1->setPlainText(text(initialCallDLG().Lignes));
  table.Memo2->setPlainText(text(initialCallBOX().Lignes));
  table.TitreBox->setText(text({initialCallBOX().Titre}));
  table.context->setText(QString::fromLatin1(initialCallDLG().Contexte.c_str()));
  window.resize(522, 441);
  window.show();
  return QApplication::exec();
}

// SPDX-License-Identifier: MIT
// Peak memory of the program around "Construire" for a large message: starts
// as the program does, shows the main window, pastes a message of the size
// asked (1 MB by default) into Memo1 through the clipboard, presses
// "Construire" and closes the generated-source window once it has been shown.
// Prints the peak resident memory (VmHWM, kB) after start-up, after the paste
// and after "Construire". Run it under an X server, as the program runs.
// Usage: build_memory [bytes]
#include <QApplication>
#include <QClipboard>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "CodePageEdits.h"
#include "CreateWindows.h"
#include "Fiche_Generale.h"

namespace {

long peakResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// Sentences of the size users write, some lines long enough to wrap.
QString messageOf(qsizetype characters) {
  static const char* const sentences[] = {
      "Le fichier n'a pas pu être enregistré.",
      "Vérifiez que le disque n'est pas plein et que vous avez le droit d'y écrire.",
      "L'opération sera reprise dès que la connexion au serveur sera rétablie.",
      "Aujourd'hui, l'été commence à l'heure prévue par le calendrier.",
  };
  std::mt19937 random(7);
  QString text;
  text.reserve(characters + 256);
  while (text.size() < characters) {
    if (!text.isEmpty()) text += '\n';
    const unsigned count = 1 + random() % 6;
    for (unsigned i = 0; i < count; ++i)
      text += (i ? " " : "") + QString::fromUtf8(sentences[random() % std::size(sentences)]);
  }
  text.truncate(characters);
  return text;
}

void settle(int milliseconds) {
  QTimer wait;
  wait.start(milliseconds);
  QEventLoop loop;
  QObject::connect(&wait, &QTimer::timeout, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
  const qsizetype bytes = argc > 1 ? std::stoll(argv[1]) : (1 << 20);
  QApplication application(argc, argv);
  prepareApplication();
  createWindows();
  FormGenerale->show();
  settle(300);
  const long started = peakResidentKb();

  auto* memo = FormGenerale->findChild<CodePageMemo*>("Memo1");
  {
    const QString message = messageOf(bytes);
    QGuiApplication::clipboard()->setText(message);
  }
  memo->setFocus();
  memo->selectAll();
  memo->paste();
  settle(300);
  const long pasted = peakResidentKb();

  // Closes the generated-source window once it has been shown for a while.
  QTimer closer;
  closer.setSingleShot(true);
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  closer.start(500);
  FormGenerale->findChild<QToolButton*>("ConstruireDLG")->click();
  const long built = peakResidentKb();

  std::printf("%ld %ld %ld\n", started, pasted, built);
  delete FormGenerale;
  return 0;
}

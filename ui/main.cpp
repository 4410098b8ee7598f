// SPDX-License-Identifier: MIT
// DialogCrafter: compose a MessageDlg or Application.MessageBox call, look
// at it, and take its Object Pascal source.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "CreateWindows.h"
#include "Fiche_Generale.h"

namespace {

constexpr const char* help =
    "Utilisation : dialogcrafter [--help | --version]\n"
    "\n"
    "Ouvre DialogCrafter : composez un appel MessageDlg ou Application.MessageBox,\n"
    "visionnez le dialogue et prenez le source Object Pascal de l'appel.\n"
    "\n"
    "  --help      affiche cette aide\n"
    "  --version   affiche la version\n"
    "\n"
    "Les options de Qt (-platform, -display...) sont accept\u00E9es. Pour construire\n"
    "le source depuis un terminal, un \u00E9diteur ou un script : dialogcrafter-gen --help.\n";

constexpr const char* version = "dialogcrafter (DialogCrafter) " DIALOGCRAFTER_VERSION "\n";

// --help and --version answer before any window, so they work without a display.
int answered(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    const char* text = std::strcmp(argv[i], "--help") == 0      ? help
                       : std::strcmp(argv[i], "--version") == 0 ? version
                                                                : nullptr;
    if (!text) continue;
    return std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 74;
  }
  return -1;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (const int status = answered(argc, argv); status >= 0) return status;

  QApplication application(argc, argv);
  prepareApplication();
  createWindows();
  FormGenerale->show();
  const int status = QApplication::exec();
  delete FormGenerale;
  return status;
}

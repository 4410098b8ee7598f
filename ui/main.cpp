// SPDX-License-Identifier: MIT
// DialogCrafter: compose a MessageDlg or Application.MessageBox call, look
// at it, and take its Object Pascal source.
#include <QApplication>
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "Console.h"
#include "CreateWindows.h"
#include "Fiche_Generale.h"
#include "RunningCopy.h"

namespace {

constexpr const char* usage =
    "Utilisation : dialogcrafter [--help | --version]\n"
    "              dialogcrafter [option de Qt...] [FICHIER | -]\n";

constexpr const char* help =
    "Utilisation : dialogcrafter [--help | --version]\n"
    "              dialogcrafter [option de Qt...] [FICHIER | -]\n"
    "\n"
    "Ouvre DialogCrafter : composez un appel MessageDlg ou Application.MessageBox,\n"
    "visionnez le dialogue et prenez le source Object Pascal de l'appel.\n"
    "\n"
    "Avec FICHIER (\u00AB - \u00BB : l'entr\u00E9e standard), la fen\u00EAtre s'ouvre sur l'appel "
    "que ce\n"
    "source Pascal contient, sur sa page et avec tous ses choix ; un texte sans appel\n"
    "devient le message de MessageDlg. Le source est lu en UTF-8, ou en Windows-1252\n"
    "s'il n'est pas UTF-8 ; 4 Mio au plus. Ce qui ne peut \u00EAtre lu est dit dans la\n"
    "fen\u00EAtre. Ctrl+Maj+V y lit de m\u00EAme l'appel copi\u00E9 dans le presse-papier.\n"
    "\n"
    "  -h, --help  affiche cette aide\n"
    "  --version   affiche la version\n"
    "\n"
    "Les options de Qt (-platform, -display, -style...) sont accept\u00E9es. Pour construire\n"
    "le source depuis un terminal, un \u00E9diteur ou un script : dialogcrafter-gen --help.\n";

constexpr const char* version = "dialogcrafter (DialogCrafter) " DIALOGCRAFTER_VERSION "\n";

// The options Qt reads from the command line of every program, which it
// also takes with two dashes: those followed by a value, and the others.
constexpr const char* qtOptionsWithValue[] = {"platform",        "platformpluginpath",
                                              "platformtheme",   "plugin",
                                              "qwindowgeometry", "geometry",
                                              "qwindowicon",     "icon",
                                              "qwindowtitle",    "title",
                                              "display",         "name",
                                              "session",         "style",
                                              "stylesheet",      "dialogs",
                                              "fontengine"};
constexpr const char* qtFlags[] = {"reverse", "widgetcount", "nograb",
                                   "dograb",  "sync",        "testability"};
// Taken as -option=value too.
constexpr const char* qtOptionsJoined[] = {"style", "stylesheet", "qmljsdebugger", "dialogs",
                                           "fontengine"};

template <std::size_t N>
bool among(const char* const (&names)[N], const std::string& name) {
  for (const char* candidate : names)
    if (name == candidate) return true;
  return false;
}

int fail(const std::string& reason) {
  std::fprintf(stderr,
               "dialogcrafter : %s\n%sSaisissez \u00AB dialogcrafter --help \u00BB pour plus "
               "d'informations.\n",
               reason.c_str(), usage);
  return 64;
}

int print(const char* text) {
  return std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 74;
}

// Reads the command line before anything of Qt, so that the help, the
// version and a mistake are answered without a display. Gives the exit
// status, or -1 when the window is to open (Qt then reads its own options);
// *source is then the index of the one argument that is no option, the
// source to open on, or 0.
int statusWithoutWindow(int argc, char* argv[], int* source) {
  *source = 0;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
      continue;
    }
    // "-" is standard input; after "--" a name that starts with '-' too.
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      if (*source) return fail("argument inattendu \u00AB " + argument + " \u00BB");
      *source = i;
      continue;
    }
    if (argument == "--help" || argument == "-h") return print(help);
    if (argument == "--version") return print(version);
    std::string name = argument.substr(argument.compare(0, 2, "--") == 0 ? 2 : 1);
    if (const std::size_t equals = name.find('='); equals != std::string::npos) {
      if (among(qtOptionsJoined, name.substr(0, equals))) continue;
      return fail("option inconnue \u00AB " + argument + " \u00BB");
    }
    if (among(qtFlags, name)) continue;
    if (among(qtOptionsWithValue, name)) {
      if (++i == argc) return fail("l'option \u00AB " + argument + " \u00BB demande une valeur");
      continue;
    }
    return fail("option inconnue \u00AB " + argument + " \u00BB");
  }
  return -1;
}

// While Qt connects to the display: its messages, held back. Where there is
// no display to open the window on, Qt ends the program with an abort and
// English advice to reinstall it; the user is told in French instead, and
// the program ends with a status of its own (EX_UNAVAILABLE).
constexpr int noDisplay = 69;
QtMessageHandler qtHandler = nullptr;
struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};
QList<HeldMessage>* held = nullptr;

void holdOrStop(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    held->append({type, context.category, text});
    return;
  }
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) display = std::getenv("WAYLAND_DISPLAY");
  const std::string where =
      display && *display
          ? std::string("la fen\u00EAtre ne peut s'ouvrir sur l'affichage \u00AB ") + display +
                " \u00BB"
          : std::string(
                "aucun affichage o\u00F9 ouvrir la fen\u00EAtre (ni DISPLAY ni "
                "WAYLAND_DISPLAY n'est d\u00E9fini)");
  std::fprintf(stderr,
               "dialogcrafter : %s ; dialogcrafter-gen construit le source sans fen\u00EAtre.\n",
               where.c_str());
  std::fflush(stderr);
  std::_Exit(noDisplay);
}

// The messages held back, given to Qt's handler now that the display is open.
void releaseHeld() {
  qInstallMessageHandler(qtHandler);
  for (const HeldMessage& message : *held) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
    qtHandler(message.type, context, message.text);
  }
  delete held;
  held = nullptr;
}

}  // namespace

int main(int argc, char* argv[]) {
  int source = 0;
  if (const int status = statusWithoutWindow(argc, argv, &source); status >= 0) return status;
  markRunningCopy();
  // Before Qt takes its options out of argv, and before it opens anything
  // that could take the number of a standard stream closed at start.
  std::string sourceName;
  std::optional<StandardStreams> input;
  if (source) {
    sourceName = commandLineArguments(argc, argv).at(static_cast<std::size_t>(source - 1));
    if (sourceName == "-") input = standardStreams();
  }

  held = new QList<HeldMessage>;
  qtHandler = qInstallMessageHandler(holdOrStop);
  QApplication application(argc, argv);
  releaseHeld();
  prepareApplication();
  createMainWindow();
  // Once the application has set the locale, in which the system gives
  // its reasons.
  if (input)
    openOnInput(*input);
  else if (source)
    openOnFile(sourceName);
  FormGenerale->show();
  iconOtherWindows();
  const int status = QApplication::exec();
  delete FormGenerale;
  return status;
}

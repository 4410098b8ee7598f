// SPDX-License-Identifier: MIT
// DialogCrafter: compose a MessageDlg or Application.MessageBox call, look
// at it, and take its Object Pascal source.
#include <QApplication>
#include <QByteArray>
#include <QList>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "Console.h"
#include "CreateWindows.h"
#include "EditorSession.h"
#include "Fiche_Generale.h"
#include "RunningCopy.h"

namespace {

constexpr const char* usage =
    "Utilisation : dialogcrafter [--help | --version]\n"
    "              dialogcrafter [option de Qt...] [FICHIER | -]\n"
    "              dialogcrafter [option de Qt...] --filter\n"
    "              dialogcrafter [option de Qt...] --edit FICHIER --line N [--column C]\n";

constexpr const char* help =
    "Utilisation : dialogcrafter [--help | --version]\n"
    "              dialogcrafter [option de Qt...] [FICHIER | -]\n"
    "              dialogcrafter [option de Qt...] --filter\n"
    "              dialogcrafter [option de Qt...] --edit FICHIER --line N [--column C]\n"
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
    "Depuis un \u00E9diteur, un bouton de plus, \u00AB Ins\u00E9rer \u00BB (Alt+I), dans la "
    "fen\u00EAtre du\n"
    "source y met l'appel construit et termine avec le code 0 ; toute autre sortie\n"
    "laisse le texte de l'\u00E9diteur tel quel et termine avec le code 1 :\n"
    "  --filter    lit la s\u00E9lection de l'\u00E9diteur sur l'entr\u00E9e standard et "
    "\u00E9crit sur la\n"
    "              sortie standard ce qui la remplace : l'appel r\u00E9\u00E9crit, le code "
    "autour\n"
    "              gard\u00E9, ou l'appel construit ; sinon la s\u00E9lection telle "
    "quelle (sans\n"
    "              affichage aussi, avec le code 69)\n"
    "  --edit FICHIER --line N [--column C]\n"
    "              ouvre sur l'appel de la ligne N (colonne C) de l'unit\u00E9 "
    "FICHIER ;\n"
    "              \u00AB Ins\u00E9rer \u00BB l'y r\u00E9\u00E9crit, ou ajoute l'appel "
    "construit \u00E0 cette ligne,\n"
    "              dans l'encodage et les fins de ligne du fichier\n"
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

// What the command line asks for besides Qt's options.
struct Launch {
  int source = 0;  // the index of the one argument that is no option, or 0
  bool filter = false;
  int edit = 0;  // the index of --edit's file, or 0
  std::size_t line = 0, column = 1;
};

// A line or column number: digits, 1 or more.
std::optional<std::size_t> numberOf(const std::string& text) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const std::size_t n = std::stoul(text);
  if (n == 0) return std::nullopt;
  return n;
}

// Reads the command line before anything of Qt, so that the help, the
// version and a mistake are answered without a display. Gives the exit
// status, or -1 when the window is to open (Qt then reads its own options).
int statusWithoutWindow(int argc, char* argv[], Launch* launch) {
  *launch = {};
  bool optionsEnded = false, lineGiven = false, columnGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
      continue;
    }
    // "-" is standard input; after "--" a name that starts with '-' too.
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      if (launch->source) return fail("argument inattendu \u00AB " + argument + " \u00BB");
      launch->source = i;
      continue;
    }
    if (argument == "--help" || argument == "-h") return print(help);
    if (argument == "--version") return print(version);
    if (argument == "--filter") {
      launch->filter = true;
      continue;
    }
    if (argument == "--edit" || argument == "--line" || argument == "--column") {
      if (++i == argc) return fail("l'option \u00AB " + argument + " \u00BB demande une valeur");
      const std::string value = argv[i];
      if (argument == "--edit") {
        if (launch->edit) return fail("l'option \u00AB --edit \u00BB est donn\u00E9e deux fois");
        launch->edit = i;
        continue;
      }
      const std::optional<std::size_t> number = numberOf(value);
      if (!number)
        return fail("l'option \u00AB " + argument +
                    " \u00BB demande un num\u00E9ro (1 ou plus), pas \u00AB " + value + " \u00BB");
      (argument == "--line" ? launch->line : launch->column) = *number;
      (argument == "--line" ? lineGiven : columnGiven) = true;
      continue;
    }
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
  if (launch->filter && launch->edit)
    return fail("\u00AB --filter \u00BB et \u00AB --edit \u00BB ne vont pas ensemble");
  if ((launch->filter || launch->edit) && launch->source)
    return fail(std::string(launch->filter ? "\u00AB --filter \u00BB lit la s\u00E9lection "
                                             "sur l'entr\u00E9e standard"
                                           : "\u00AB --edit \u00BB nomme le fichier") +
                " : argument inattendu \u00AB " + argv[launch->source] + " \u00BB");
  if (launch->edit && !lineGiven)
    return fail("l'option \u00AB --edit \u00BB demande \u00AB --line N \u00BB");
  if (!launch->edit && (lineGiven || columnGiven))
    return fail(std::string("l'option \u00AB ") + (lineGiven ? "--line" : "--column") +
                " \u00BB ne va qu'avec \u00AB --edit \u00BB");
  return -1;
}

// A filter's selection, given back where the window cannot open.
const std::string* selectionBack = nullptr;
const StandardStreams* selectionStreams = nullptr;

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
  if (selectionBack) {
    holdStopSignals();
    selectionStreams->write(*selectionBack);
    std::fprintf(stderr, "dialogcrafter : %s ; la s\u00E9lection est rendue telle quelle.\n",
                 where.c_str());
  } else {
    std::fprintf(stderr,
                 "dialogcrafter : %s ; dialogcrafter-gen construit le source sans "
                 "fen\u00EAtre.\n",
                 where.c_str());
  }
  std::fflush(stderr);
  std::_Exit(noDisplay);
}

// For an editor, standard error holds the program's own messages alone:
// some editors refuse a filter's text when anything else is there (Qt's
// notes on a session without XDG_RUNTIME_DIR, say).
void keepOwnMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) qtHandler(type, context, text);
}

// The messages held back, given to Qt's handler now that the display is open.
void releaseHeld(bool forEditor) {
  if (forEditor) {
    qInstallMessageHandler(keepOwnMessages);
    delete held;
    held = nullptr;
    return;
  }
  qInstallMessageHandler(qtHandler);
  for (const HeldMessage& message : *held) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
    qtHandler(message.type, context, message.text);
  }
  delete held;
  held = nullptr;
}

// The whole of standard input: an editor's selection, given back unless it
// could not be read whole.
std::optional<std::string> readSelection(const StandardStreams& input) {
  std::string bytes;
  if (input.inputClosed) return bytes;
  char piece[65536];
  for (;;) {
    errno = 0;
    const std::ptrdiff_t got = input.read(piece, sizeof piece);
    if (got == 0) return bytes;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno ? errno : EIO;
      std::fprintf(stderr, "dialogcrafter : ne peut lire la s\u00E9lection : %s\n",
                   systemReason(error).toLocal8Bit().constData());
      return std::nullopt;
    }
    bytes.append(piece, static_cast<std::size_t>(got));
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  Launch launch;
  if (const int status = statusWithoutWindow(argc, argv, &launch); status >= 0) return status;
  const int source = launch.source;
  markRunningCopy();
  // Before Qt takes its options out of argv, and before it opens anything
  // that could take the number of a standard stream closed at start.
  std::string sourceName;
  std::optional<StandardStreams> input;
  std::string selection;
  if (source) {
    sourceName = commandLineArguments(argc, argv).at(static_cast<std::size_t>(source - 1));
    if (sourceName == "-") input = standardStreams();
  }
  if (launch.edit)
    sourceName = commandLineArguments(argc, argv).at(static_cast<std::size_t>(launch.edit - 1));
  if (launch.filter) {
    input = standardStreams();
    std::optional<std::string> read = readSelection(*input);
    if (!read) return 74;
    selection = std::move(*read);
    selectionBack = &selection;
    selectionStreams = &*input;
    // Stopped while the display opens, the program gives the selection back.
    answerStopSignals(selection, 1);
  }

  held = new QList<HeldMessage>;
  qtHandler = qInstallMessageHandler(holdOrStop);
  QApplication application(argc, argv);
  releaseHeld(launch.filter || launch.edit);
  prepareApplication();
  createMainWindow();
  selectionBack = nullptr;
  // Once the application has set the locale, in which the system gives
  // its reasons.
  if (launch.filter)
    startFilterSession(std::move(selection), *input);
  else if (launch.edit)
    startEditSession(sourceName, launch.line, launch.column);
  else if (input)
    openOnInput(*input);
  else if (source)
    openOnFile(sourceName);
  FormGenerale->show();
  iconOtherWindows();
  int status = QApplication::exec();
  if (launch.filter || launch.edit) status = finishEditorSession();
  delete FormGenerale;
  return status;
}

// SPDX-License-Identifier: MIT
#include "Command.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>

#include "Arguments.h"
#include "CodePage.h"
#include "Console.h"
#include "Generator.h"
#include "SysExits.h"
#include "TextFile.h"

#ifndef DIALOGCRAFTER_VERSION
#error "DIALOGCRAFTER_VERSION must be defined by the build"
#endif

namespace {

constexpr const char* program = "dialogcrafter-gen";

struct Failure {
  int status;
  std::string reason;  // UTF-8, one line
};

// Where the first byte that is not UTF-8 sits, or npos. Overlong forms,
// surrogates and code points past U+10FFFF are refused, as decoders must.
std::size_t invalidUtf8At(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = bytes[i];
    int length = 0;
    unsigned min = 0, max = 0;
    if (lead < 0x80)
      length = 1;
    else if (lead >= 0xC2 && lead <= 0xDF)
      length = 2, min = 0x80, max = 0x7FF;
    else if (lead >= 0xE0 && lead <= 0xEF)
      length = 3, min = 0x800, max = 0xFFFF;
    else if (lead >= 0xF0 && lead <= 0xF4)
      length = 4, min = 0x10000, max = 0x10FFFF;
    else
      return i;
    if (length == 1) {
      ++i;
      continue;
    }
    if (i + length > text.size()) return i;
    unsigned cp = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (bytes[i + k] & 0x3F);
    }
    if (cp < min || cp > max || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
    i += length;
  }
  return std::string_view::npos;
}

std::string hexByte(unsigned char byte) {
  constexpr char digits[] = "0123456789ABCDEF";
  return {'0', 'x', digits[byte >> 4], digits[byte & 15]};
}

// Which text of the command line a failure is about, named both ways French
// needs: "la ligne 2 du message", "de la ligne 2 du message".
struct Where {
  std::string subject, of;
};

Where messageLine(std::size_t n) {
  const std::string line = "la ligne " + std::to_string(n + 1) + " du message";
  return {line, "de " + line};
}

const Where titleArgument{"le titre", "du titre"};

// One text argument from UTF-8 to the model's Windows-1252 bytes.
std::variant<std::string, Failure> toModel(std::string_view utf8, const Where& where) {
  if (const std::size_t bad = invalidUtf8At(utf8); bad != std::string_view::npos)
    return Failure{EX_DATAERR, where.subject + " n'est pas du texte UTF-8 : octet " +
                                   hexByte(static_cast<unsigned char>(utf8[bad])) +
                                   " en position " + std::to_string(bad + 1)};
  // Every U+FEFF kept: only the very start of standard input may carry a
  // byte-order mark, and readLines takes that one off.
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  const QString text = decoder(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
  qsizetype bad = -1;
  if (auto bytes = toCp1252(text, &bad)) return std::move(*bytes);
  return Failure{EX_DATAERR, "le caractère " + characterName(text, bad).toStdString() + " " + where.of +
                                 " n'existe pas dans le jeu de caractères Windows-1252"};
}

// The most the message may hold, from the arguments or standard input: far
// more than a dialog shows, little enough that no input makes the program
// hold much more (one-letter lines cost the most; docs/performance.md gives
// the peak).
constexpr std::size_t MaxMessageBytes = 4 << 20;

Failure tooLong() {
  return Failure{EX_DATAERR, "le message dépasse " + std::to_string(MaxMessageBytes) +
                                 " octets (4 Mio), la limite de dialogcrafter-gen"};
}

// The message from standard input: LF or CR LF ends a line; a last line end
// does not begin another line; nothing at all is one empty line.
std::variant<std::vector<std::string>, Failure> readLines(const GeneratorStreams& streams) {
  if (streams.inputClosed)
    return Failure{EX_IOERR, "lecture de l'entrée standard impossible : elle est fermée"};
  std::string all;
  char buffer[65536];
  for (;;) {
    errno = 0;
    const std::ptrdiff_t got = streams.read(buffer, sizeof buffer);
    if (got == 0) break;  // on a terminal, one end of input ends it
    if (got < 0 && errno == EINTR) continue;
    if (got < 0)
      return Failure{EX_IOERR, "lecture de l'entrée standard impossible : " +
                                   systemReason(errno).toStdString()};
    if (all.size() + static_cast<std::size_t>(got) > MaxMessageBytes) return tooLong();
    all.append(buffer, static_cast<std::size_t>(got));
  }
  constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
  if (all.starts_with(byteOrderMark)) all.erase(0, byteOrderMark.size());
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    std::size_t stop = end;
    if (stop > start && all[stop - 1] == '\r' && end < all.size()) --stop;
    lines.push_back(all.substr(start, stop - start));
    start = end + 1;
  }
  if (lines.empty()) lines.emplace_back();
  return lines;
}

// The generated lines for the request, or why there are none.
std::variant<GeneratedSource, Failure> generate(const Request& request,
                                                std::vector<std::string> utf8Lines) {
  if (utf8Lines.empty()) utf8Lines.emplace_back();  // an empty message is one empty line
  // In place: a message of many short lines holds as many strings again.
  std::vector<std::string> lines = std::move(utf8Lines);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    auto line = toModel(lines[n], messageLine(n));
    if (auto* failure = std::get_if<Failure>(&line)) return *failure;
    lines[n] = std::move(std::get<std::string>(line));
  }
  if (request.command == Command::Dlg) {
    TAppelDLG call = request.dlg;
    call.Lignes = std::move(lines);
    return GenererSourceDLG(call);
  }
  TAppelBOX call = request.box;
  call.Lignes = std::move(lines);
  if (request.title) {
    auto converted = toModel(*request.title, titleArgument);
    if (auto* failure = std::get_if<Failure>(&converted)) return *failure;
    call.Titre = std::move(std::get<std::string>(converted));
  }
  return GenererSourceBOX(call);
}

// Writes the whole text; a short write or a failed flush is an error, never
// a success with a cut-off result.
std::optional<Failure> put(const GeneratorStreams& streams, const std::string& text) {
  if (streams.outputClosed)
    return Failure{EX_IOERR, "écriture sur la sortie standard impossible : elle est fermée"};
  errno = 0;
  if (streams.write(text)) return std::nullopt;
  return Failure{EX_IOERR, "écriture sur la sortie standard impossible : " +
                               systemReason(errno).toStdString()};
}

// Each line with its line end: CR LF in Windows-1252, the system's in UTF-8.
std::string encoded(const GeneratedSource& source, Encoding encoding) {
  if (encoding == Encoding::Utf8) return withSystemLineEnds(utf8FromCp1252(source.text()));
  std::string text;
  text.reserve(source.text().size() + source.size());
  for (const std::string_view line : source) text.append(line).append("\r\n");
  return text;
}

// Saves the source as "Sauver" saves the generated-source field, at the
// name exactly as given: its bytes, resolved by the system.
std::optional<Failure> save(const std::string& fileName, const GeneratedSource& source) {
  const QString shown = absoluteFileName(QString::fromStdString(shownText(fileName)));
  TextFileError error = TextFileError::None;
  // As the field holds it: every line with its line end.
  const QString text = fromCp1252(source.text());
  QString reason = writeTextFile(QByteArray::fromStdString(fileName), shown, text, &error);
  if (reason.isEmpty()) return std::nullopt;
  // Inside the program's sentence, as its other reasons.
  reason[0] = reason.at(0).toLower();
  return Failure{error == TextFileError::CannotCreate ? EX_CANTCREAT : EX_IOERR,
                 reason.toStdString()};
}

// Standard error in the locale's encoding, as the terminal shows it.
void say(const GeneratorStreams& streams, const std::string& utf8) {
  streams.writeError(withSystemLineEnds(toLocaleText(utf8)));
}

int fail(const GeneratorStreams& streams, const Failure& failure) {
  say(streams, std::string(program) + " : " + failure.reason + "\n");
  return failure.status;
}

// The whole run but for running out of memory, which this turns into a
// French reason: nothing has been replaced then, as a file is only replaced
// once it is whole.
int run(const std::vector<std::string>& args, const GeneratorStreams& streams);

// ---- The help: the options' values from the model's tables, the defaults
// from the window's initial calls.

constexpr std::size_t HelpWidth = 80;         // characters a line holds
constexpr std::size_t DescriptionColumn = 22;  // where each option's description starts

std::size_t characters(std::string_view utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The words of a description, as many on each line as it holds, the lines
// after the first under the description column.
std::string wrapped(std::string_view text) {
  std::string out;
  std::size_t column = DescriptionColumn;
  bool first = true;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
    if (!first && column + 1 + characters(word) > HelpWidth) {
      out += "\n" + std::string(DescriptionColumn, ' ');
      column = DescriptionColumn;
    } else if (!first) {
      out += ' ';
      ++column;
    }
    out += word;
    column += characters(word);
    first = false;
  }
  return out;
}

// An option's line: its name, then its description from the column, its
// words wrapped unless it is to stay on one line.
std::string optionLine(std::string_view option, std::string_view description,
                       bool wrap = true) {
  std::string line = "  " + std::string(option);
  line.resize(std::max(line.size() + 1, DescriptionColumn), ' ');
  return line + (wrap ? wrapped(description) : std::string(description)) + "\n";
}

// "a (par défaut), b ou c": the words in order, the notes of each after it.
std::string alternatives(const std::vector<std::pair<std::string, std::string>>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? " ou " : ", ";
    text += words[i].first;
    if (!words[i].second.empty()) text += " (" + words[i].second + ")";
  }
  return text;
}

// The words the command line takes for a table's entries, the initial
// call's noted as the default.
template <typename Table, typename Word>
std::vector<std::pair<std::string, std::string>> choices(const Table& table, Word word,
                                                         std::size_t initial) {
  std::vector<std::pair<std::string, std::string>> words;
  for (const auto& entry : table)
    words.emplace_back(std::string(word(entry)), words.size() == initial ? "par d\u00e9faut" : "");
  return words;
}

std::string optionsText() {
  const TAppelDLG dlg = initialCallDLG();
  const TAppelBOX box = initialCallBOX();
  const auto argument = [](const auto& entry) { return entry.argument; };
  const auto constant = [](const auto& entry) { return entry.constant; };
  // A MessageDlg set as typed on the command line: "mbYes,mbNo".
  const auto typed = [](const ButtonSet& set) {
    std::string text;
    for (int i = 0; i < set.count; ++i)
      text += std::string(i ? "," : "") +
              std::string(namesOf(set.buttons[static_cast<std::size_t>(i)]).member);
    return text;
  };
  auto forms = choices(OutputForms, argument, static_cast<std::size_t>(dlg.Sortie));
  std::string& bareNotes = forms[soStandart].second;
  bareNotes += (bareNotes.empty() ? "" : ", ") + std::string("ou standard");

  return "Options de dlg :\n" +
         optionLine("--type T", alternatives(choices(MessageTypesDLG, argument,
                                                     static_cast<std::size_t>(dlg.Style)))) +
         optionLine("--buttons B",
                    "l'ensemble de boutons, \u00e9crit comme dans l'appel :") +
         std::string(DescriptionColumn, ' ') +
         wrapped(alternatives(choices(ButtonSetsDLG, typed, static_cast<std::size_t>(dlg.Boutons))) +
                 " ; \u00ab [mbYes, mbNo] \u00bb aussi") +
         "\n" +
         optionLine("--help-context N",
                    "ajoute le bouton Aide, de contexte d'aide N (chiffres)") +
         "\nOptions de box :\n" +
         optionLine("--title TEXTE", "le titre de la fen\u00eatre (par d\u00e9faut \u00ab " +
                                         utf8FromCp1252(box.Titre) + " \u00bb)",
                    false) +
         optionLine("--icon I", alternatives(choices(IconsBOX, argument,
                                                     static_cast<std::size_t>(box.Style)))) +
         optionLine("--buttons B", alternatives(choices(ButtonSetsBOX, constant,
                                                        static_cast<std::size_t>(box.Boutons)))) +
         optionLine("--default D",
                    "le bouton par d\u00e9faut : " +
                        alternatives(choices(DefaultButtons, argument,
                                             static_cast<std::size_t>(box.Defaut - 1)))) +
         "\nOptions communes :\n" + optionLine("--form F", "la forme : " + alternatives(forms));
}

}  // namespace

std::string helpText() {
  return R"(Utilisation :
  dialogcrafter-gen dlg [--type T] [--buttons B] [--help-context N] [--form F]
                        [-o FICHIER] [--encoding E] [LIGNE...]
  dialogcrafter-gen box [--title TEXTE] [--icon I] [--buttons B] [--default D]
                        [--form F] [-o FICHIER] [--encoding E] [LIGNE...]
  dialogcrafter-gen --help | --version

Écrit le source Object Pascal d'un appel MessageDlg (dlg) ou
Application.MessageBox (box), exactement comme le construit DialogCrafter.
Chaque LIGNE est une ligne du message ; sans LIGNE, le message est lu sur
l'entrée standard (UTF-8, fins de ligne LF ou CR LF).

)" + optionsText() + R"(  -o, --output FICHIER
                      écrit FICHIER comme « Sauver » (Windows-1252, CR LF après
                      chaque ligne) au lieu de la sortie standard
  --encoding E        utf-8 (par défaut) ou windows-1252 (avec CR LF)
  -h, --help          affiche cette aide
  --version           affiche la version

Les valeurs s'écrivent en majuscules ou en minuscules, au choix.

Le message et le titre tiennent en 4 Mio (4194304 octets) au plus.

Codes de sortie : 0 réussite, 64 ligne de commande incorrecte, 65 caractère
absent de Windows-1252, texte qui n'est pas en UTF-8 ou message de plus de
4 Mio, 71 mémoire insuffisante, 73 fichier impossible à créer, 74 erreur de
lecture ou d'écriture.

Exemple :
  dialogcrafter-gen box --buttons MB_YESNO --icon MB_ICONQUESTION --form if \
      --title Confirmation 'Supprimer le fichier ?'
)";
}

std::string versionText() {
  return std::string("dialogcrafter-gen (DialogCrafter) ") + DIALOGCRAFTER_VERSION +
         "\nGénérateur d'appels MessageDlg et Application.MessageBox en Object "
         "Pascal.\n";
}

int runGenerator(const std::vector<std::string>& args, const GeneratorStreams& streams) {
  try {
    return run(args, streams);
  } catch (const std::bad_alloc&) {
    // Nothing more is asked of the memory than the message itself.
    static constexpr std::string_view message =
        "dialogcrafter-gen : mémoire insuffisante, rien n'a été écrit\n";
    try {
      streams.writeError(withSystemLineEnds(toLocaleText(message)));
    } catch (const std::bad_alloc&) {
      streams.writeError(message);
    }
    return EX_OSERR;
  }
}

namespace {

int run(const std::vector<std::string>& args, const GeneratorStreams& streams) {
  auto parsed = parseArguments(args);
  if (auto* usage = std::get_if<UsageError>(&parsed)) {
    say(streams, std::string(program) + " : " + usage->reason + "\nSaisissez « " + program +
                     " --help » pour plus d'informations.\n");
    return EX_USAGE;
  }
  const Request& request = std::get<Request>(parsed);
  if (request.command == Command::Help || request.command == Command::Version) {
    const auto failure = put(
        streams, withSystemLineEnds(
                     toLocaleText(request.command == Command::Help ? helpText() : versionText())));
    return failure ? fail(streams, *failure) : EX_OK;
  }

  std::vector<std::string> utf8Lines = request.lines;
  std::size_t given = request.title ? request.title->size() : 0;
  for (const std::string& line : utf8Lines) given += line.size();
  if (given > MaxMessageBytes) return fail(streams, tooLong());
  if (!request.linesGiven) {
    auto read = readLines(streams);
    if (auto* failure = std::get_if<Failure>(&read)) return fail(streams, *failure);
    utf8Lines = std::move(std::get<std::vector<std::string>>(read));
  }
  auto generated = generate(request, std::move(utf8Lines));
  if (auto* failure = std::get_if<Failure>(&generated)) return fail(streams, *failure);
  const auto& source = std::get<GeneratedSource>(generated);

  const auto failure = request.outputFile ? save(*request.outputFile, source)
                                          : put(streams, encoded(source, request.encoding));
  return failure ? fail(streams, *failure) : EX_OK;
}

}  // namespace

GeneratorRun runGenerator(const std::vector<std::string>& args, std::string_view input) {
  GeneratorRun run;
  GeneratorStreams streams;
  streams.read = [&input](char* data, std::size_t size) {
    const std::size_t taken = std::min(size, input.size());
    std::copy_n(input.data(), taken, data);
    input.remove_prefix(taken);
    return static_cast<std::ptrdiff_t>(taken);
  };
  streams.write = [&run](std::string_view bytes) {
    run.out.append(bytes);
    return true;
  };
  streams.writeError = [&run](std::string_view bytes) {
    run.err.append(bytes);
    return true;
  };
  run.status = runGenerator(args, streams);
  return run;
}

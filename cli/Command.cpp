// SPDX-License-Identifier: MIT
#include "Command.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>

#include "Arguments.h"
#include "CodePage.h"
#include "Console.h"
#include "Generator.h"
#include "PascalTokens.h"
#include "Reader.h"
#include "SysExits.h"
#include "TextFile.h"
#include "UnicodeText.h"

#ifndef DIALOGCRAFTER_VERSION
#error "DIALOGCRAFTER_VERSION must be defined by the build"
#endif

namespace {

constexpr const char* program = "dialogcrafter-gen";

struct Failure {
  int status;
  std::string reason;  // UTF-8, one line
};

// A MessageDlg set as typed on the command line, one word for the shell:
// "mbYes,mbNo".
std::string typedButtons(const ButtonSet& set) { return buttonList(set, ","); }

// Where the first byte that is not UTF-8 sits, or npos. Overlong forms,
// surrogates and code points past U+10FFFF are refused, as decoders must.
// Every text of the command line is decoded by the model's decoder, so
// that what one part takes as UTF-8 every other does.
std::size_t invalidUtf8At(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = pascal::decodeAt(text, i).second;
    if (length == 0) return i;
    i += length;
  }
  return std::string_view::npos;
}

// UTF-8 that invalidUtf8At takes, as Qt's string: every U+FEFF kept, as
// only the very start of standard input may carry a byte-order mark, and
// readInput takes that one off.
QString qtString(std::string_view utf8) {
  QString text;
  text.reserve(static_cast<qsizetype>(utf8.size()));
  for (std::size_t i = 0; i < utf8.size();) {
    const auto [c, length] = pascal::decodeAt(utf8, i);
    if (QChar::requiresSurrogates(c)) {
      text += QChar(QChar::highSurrogate(c));
      text += QChar(QChar::lowSurrogate(c));
    } else {
      text += QChar(static_cast<char16_t>(c));
    }
    i += length;
  }
  return text;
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

// How to give standard input what it reads, told after a reason that says
// it is not: Notepad saves "ANSI" (Windows-1252) unless asked otherwise.
constexpr std::string_view HowToSave =
    " ; l'entrée standard se lit en UTF-8 : enregistrez le fichier en UTF-8 (Bloc-notes : "
    "« Enregistrer sous », Encodage « UTF-8 »)";

// One text as the model takes it: UTF-8, composed (NFC) as the window's
// fields compose it, so that a letter and its accent given apart are the
// one letter the window would hold; `hint` follows a reason that it is not
// UTF-8.
std::variant<std::string, Failure> toModel(std::string_view utf8, const Where& where,
                                           std::string_view hint = {}) {
  if (const std::size_t bad = invalidUtf8At(utf8); bad != std::string_view::npos)
    return Failure{EX_DATAERR, where.subject + " n'est pas du texte UTF-8 : octet " +
                                   hexByte(static_cast<unsigned char>(utf8[bad])) +
                                   " en position " + std::to_string(bad + 1) + std::string(hint)};
  // ASCII has nothing to compose: most lines cost no conversion.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; }))
    return std::string(utf8);
  return utf8Text(composedText(qtString(utf8)));
}

// The most the message and the title may hold together, from the arguments
// or standard input, or the source read: far more than a dialog shows,
// little enough that no input makes the program hold much more (one-letter
// lines cost the most; docs/performance.md gives the peak).
constexpr std::size_t MaxMessageBytes = 4 << 20;

// What is too long, with its verb: "le message dépasse", "le source
// dépasse", "le message et le titre dépassent".
Failure tooLong(std::string_view overBound = "le message dépasse") {
  return Failure{EX_DATAERR, std::string(overBound) + " " + std::to_string(MaxMessageBytes) +
                                 " octets (4 Mio), la limite de dialogcrafter-gen"};
}

// What standard input is written in, told by its first bytes.
enum class InputEncoding { Unknown, Utf8, Utf16Le, Utf16Be, Utf32 };

InputEncoding encodingOf(std::string_view start, bool whole) {
  const auto begins = [&](std::string_view mark) { return start.starts_with(mark); };
  using namespace std::string_view_literals;
  if (begins("\xFF\xFE\0\0"sv) || begins("\0\0\xFE\xFF"sv)) return InputEncoding::Utf32;
  // Too short yet to tell UTF-16 from UTF-32.
  if (!whole && start.size() < 4 &&
      ("\xFF\xFE\0\0"sv.starts_with(start) || "\0\0\xFE\xFF"sv.starts_with(start)))
    return InputEncoding::Unknown;
  if (begins("\xFF\xFE")) return InputEncoding::Utf16Le;
  if (begins("\xFE\xFF")) return InputEncoding::Utf16Be;
  return InputEncoding::Utf8;
}

// UTF-16 after its byte-order mark, as UTF-8; `what` names it in a failure.
std::variant<std::string, Failure> fromUtf16(std::string_view bytes, bool littleEndian,
                                             std::string_view what) {
  if (bytes.size() % 2)
    return Failure{EX_DATAERR, std::string(what) + " en UTF-16 finit au milieu d'un caractère : " +
                                   std::to_string(bytes.size()) + " octets"};
  const auto unit = [&](std::size_t i) -> char16_t {
    const auto first = static_cast<unsigned char>(bytes[i]),
               second = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char16_t>(littleEndian ? first | second << 8 : first << 8 | second);
  };
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (std::size_t i = 2; i < bytes.size(); i += 2) {
    const char16_t u = unit(i);
    const bool high = u >= 0xD800 && u <= 0xDBFF, low = u >= 0xDC00 && u <= 0xDFFF;
    const bool paired =
        high && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF;
    if ((high && !paired) || low) {
      constexpr char digits[] = "0123456789ABCDEF";
      const std::string code{
          '0', 'x', digits[u >> 12], digits[(u >> 8) & 15], digits[(u >> 4) & 15], digits[u & 15]};
      return Failure{EX_DATAERR, std::string(what) +
                                     " en UTF-16 contient une moitié de paire seule (" + code +
                                     ") à l'octet " + std::to_string(i + 1)};
    }
    units += u;
    if (paired) {
      units += unit(i + 2);
      i += 2;
    }
  }
  return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size())).toStdString();
}

// Where the end-of-text marker first starts a line in bytes[from, to), or
// npos: in bytes, or in the 16-bit units of UTF-16, after its mark.
std::size_t markerAt(std::string_view bytes, InputEncoding encoding, std::size_t from) {
  if constexpr (EndOfTextMarker == '\0') return std::string_view::npos;
  if (encoding == InputEncoding::Utf8) {
    const std::size_t start = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    for (std::size_t i = std::max(from, start); i < bytes.size(); ++i)
      if (bytes[i] == EndOfTextMarker && (i == start || bytes[i - 1] == '\n')) return i;
    return std::string_view::npos;
  }
  if (encoding != InputEncoding::Utf16Le && encoding != InputEncoding::Utf16Be)
    return std::string_view::npos;
  const bool little = encoding == InputEncoding::Utf16Le;
  const auto is = [&](std::size_t i, char c) {
    return bytes[i + (little ? 0 : 1)] == c && bytes[i + (little ? 1 : 0)] == '\0';
  };
  for (std::size_t i = std::max<std::size_t>(2, from - from % 2); i + 1 < bytes.size(); i += 2)
    if (is(i, EndOfTextMarker) && (i == 2 || is(i - 2, '\n'))) return i;
  return std::string_view::npos;
}

// The whole of standard input as UTF-8, up to `room` bytes: UTF-8, its
// byte-order mark taken off, or UTF-16 after its own; ended where
// EndOfTextMarker starts a line, and read no further. `what` is what it
// holds, as a failure names it; `overBound` says it is too long.
std::variant<std::string, Failure> readInput(const GeneratorStreams& streams, std::string_view what,
                                             std::size_t room, std::string_view overBound) {
  if (streams.inputClosed)
    return Failure{EX_IOERR, "lecture de l'entrée standard impossible : elle est fermée"};
  std::string all;
  InputEncoding encoding = InputEncoding::Unknown;
  std::size_t scanned = 0;  // where the marker has been looked for up to
  char buffer[65536];
  for (;;) {
    errno = 0;
    const std::ptrdiff_t got = streams.read(buffer, sizeof buffer);
    if (got == 0) break;  // on a terminal, one end of input ends it
    if (got < 0 && errno == EINTR) continue;
    if (got < 0)
      return Failure{EX_IOERR, "lecture de l'entrée standard impossible : " +
                                   systemReason(errno).toStdString()};
    if (all.size() + static_cast<std::size_t>(got) > room) return tooLong(overBound);
    all.append(buffer, static_cast<std::size_t>(got));
    if (encoding == InputEncoding::Unknown) encoding = encodingOf(all, false);
    if (encoding == InputEncoding::Unknown) continue;
    if (const std::size_t end = markerAt(all, encoding, scanned); end != std::string::npos) {
      all.resize(end);
      break;
    }
    scanned = all.size() - std::min<std::size_t>(all.size(), 2);
  }
  if (encoding == InputEncoding::Unknown) encoding = encodingOf(all, true);
  if (encoding == InputEncoding::Utf32)
    return Failure{EX_DATAERR, std::string(what) + " est en UTF-32" + std::string(HowToSave)};
  if (encoding == InputEncoding::Utf8) {
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (all.starts_with(byteOrderMark)) all.erase(0, byteOrderMark.size());
    return all;
  }
  auto text = fromUtf16(all, encoding == InputEncoding::Utf16Le, what);
  if (const auto* utf8 = std::get_if<std::string>(&text); utf8 && utf8->size() > room)
    return tooLong(overBound);
  return text;
}

// The message from standard input: LF or CR LF ends a line; a last line end
// does not begin another line; nothing at all is one empty line.
std::variant<std::vector<std::string>, Failure> readLines(const GeneratorStreams& streams,
                                                          std::size_t room,
                                                          std::string_view overBound) {
  auto read = readInput(streams, "le message", room, overBound);
  if (auto* failure = std::get_if<Failure>(&read)) return *failure;
  const std::string& all = std::get<std::string>(read);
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
                                                std::vector<std::string> utf8Lines,
                                                bool fromInput) {
  if (utf8Lines.empty()) utf8Lines.emplace_back();  // an empty message is one empty line
  // In place: a message of many short lines holds as many strings again.
  std::vector<std::string> lines = std::move(utf8Lines);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    auto line = toModel(lines[n], messageLine(n), fromInput ? HowToSave : std::string_view());
    if (auto* failure = std::get_if<Failure>(&line)) return *failure;
    lines[n] = std::move(std::get<std::string>(line));
  }
  if (request.command == Command::Dlg) {
    TAppelDLG call = request.dlg;
    call.Lignes = std::move(lines);
    return GenererSourceDLG(call, request.target);
  }
  TAppelBOX call = request.box;
  call.Lignes = std::move(lines);
  if (request.title) {
    auto converted = toModel(*request.title, titleArgument);
    if (auto* failure = std::get_if<Failure>(&converted)) return *failure;
    call.Titre = std::move(std::get<std::string>(converted));
  }
  return GenererSourceBOX(call, request.target);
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
// The Delphi form, which windows-1252 asks for, holds only characters the
// code page has (the others are #$XXXX codes).
std::variant<std::string, Failure> encoded(const GeneratedSource& source, Encoding encoding) {
  switch (encoding) {
    case Encoding::Utf8: return withSystemLineEnds(source.text());
    case Encoding::Windows1252: break;
  }
  std::string text, line;
  text.reserve(source.text().size() + source.size());
  for (const std::string_view utf8 : source) {
    if (!windows1252FromUtf8(utf8, line))
      return Failure{EX_SOFTWARE,
                     "le source écrit contient un caractère absent de Windows-1252, qu'il "
                     "aurait dû écrire #$XXXX"};
    text.append(line).append("\r\n");
  }
  return text;
}

// Saves the text, whose lines end with '\n', as "Sauver" saves the
// generated-source field, at the name exactly as given: its bytes, resolved
// by the system.
std::optional<Failure> save(const std::string& fileName, const QString& text, Encoding encoding) {
  const QString shown = absoluteFileName(QString::fromStdString(shownText(fileName)));
  TextFileError error = TextFileError::None;
  QString reason = writeTextFile(QByteArray::fromStdString(fileName), shown, text, &error,
                                 entryOf(encoding).file);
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

// ---- read: one call of existing source, written again.

// Where a byte of the source sits, as its reader counts places: lines from
// 1, each ended by LF, CR LF or a lone CR; the column in characters.
SourcePlace placeOf(std::string_view source, std::size_t offset) {
  SourcePlace place;
  for (std::size_t i = 0; i < offset && i < source.size(); ++i) {
    const char c = source[i];
    if (c == '\n' || (c == '\r' && (i + 1 >= source.size() || source[i + 1] != '\n'))) {
      ++place.line;
      place.column = 1;
    } else if (c != '\r' && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++place.column;
    }
  }
  return place;
}

Failure unreadable(const ReadRefusal& refusal) {
  // The reason may quote the user's code: shown as a terminal may show it.
  return Failure{EX_DATAERR, shownText(placedReason(refusal))};
}

// The help context as --help-context writes it.
void withPlainHelpContext(TAppelDLG& call) {
  if (call.Aide && helpContextOf(call.Contexte) == HelpContext::Valid)
    call.Contexte = plainHelpContext(call.Contexte);
}

// A word as a POSIX shell reads it back: as it is when it holds nothing the
// shell acts on, else between apostrophes, each of its own as '\''; a
// control character, which would act on the terminal that shows the line,
// as an octal escape of printf: "$(printf '\033')".
std::string shellWord(std::string_view word) {
  const auto plain = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("_-.,/:@%+=").find(c) != std::string_view::npos;
  };
  if (word.empty()) return "''";
  if (std::all_of(word.begin(), word.end(), plain)) return std::string(word);
  // The bytes of a character at i that acts on a terminal or on the lines
  // around it, but the tab, which the quotes keep as it is; 0 for any other,
  // and for a byte that is not UTF-8.
  const auto control = [&word](std::size_t i) -> std::size_t {
    const auto [c, length] = pascal::decodeAt(word, i);
    return length > 0 && c != '\t' && pascal::actsOnTerminal(c) ? length : 0;
  };
  enum class In { Nothing, Quotes, Printf } in = In::Nothing;
  std::string out;
  // Ends what is open and opens what the next character needs.
  const auto enter = [&](In next) {
    if (in == next) return;
    if (in == In::Quotes) out += '\'';
    if (in == In::Printf) out += "')\"";
    if (next == In::Quotes) out += '\'';
    if (next == In::Printf) out += "\"$(printf '";
    in = next;
  };
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (const std::size_t bytes = control(i)) {
      enter(In::Printf);
      for (std::size_t k = 0; k < bytes; ++k) {
        const auto b = static_cast<unsigned char>(word[i + k]);
        out += {'\\', char('0' + (b >> 6)), char('0' + ((b >> 3) & 7)), char('0' + (b & 7))};
      }
      i += bytes - 1;
      continue;
    }
    enter(In::Quotes);
    if (word[i] == '\'')
      out += "'\\''";
    else
      out += word[i];
  }
  enter(In::Nothing);
  return out;
}

// A text of the call (UTF-8) as an argument: never a NUL, which no argument
// can hold.
std::variant<std::string, Failure> argumentOf(std::string_view bytes, const Where& where) {
  if (bytes.find('\0') != std::string_view::npos)
    return Failure{EX_DATAERR, where.subject +
                                   " contient le caractère U+0000, qu'aucun argument ne peut "
                                   "passer : --options ne peut écrire cette commande"};
  return shellWord(bytes);
}

// The dlg or box command line that writes the call in that form: the
// options whose choice is not the initial one, then "--" and the message.
std::variant<std::string, Failure> commandLineOf(const ReadCall& read, TSortie form) {
  std::string line = program;
  const auto add = [&line](std::string_view option, std::string_view value) {
    line.append(" ").append(option).append(" ").append(value);
  };
  const std::vector<std::string>* lines = nullptr;
  TSortie initialForm = soStandart;
  if (read.page == CallPage::DLG) {
    const TAppelDLG& call = read.dlg;
    const TAppelDLG initial = initialCallDLG();
    line += " dlg";
    if (call.Style != initial.Style) add("--type", MessageTypesDLG[call.Style].argument);
    if (call.Boutons != initial.Boutons)
      add("--buttons", typedButtons(ButtonSetsDLG[call.Boutons]));
    if (call.Aide) {
      TAppelDLG plain = call;
      withPlainHelpContext(plain);
      add("--help-context", shellWord(plain.Contexte));
    }
    lines = &call.Lignes;
    initialForm = initial.Sortie;
  } else {
    const TAppelBOX& call = read.box;
    const TAppelBOX initial = initialCallBOX();
    line += " box";
    if (call.Style != initial.Style) add("--icon", IconsBOX[call.Style].argument);
    if (call.Boutons != initial.Boutons) add("--buttons", ButtonSetsBOX[call.Boutons].constant);
    if (call.Titre != initial.Titre) {
      auto title = argumentOf(call.Titre, titleArgument);
      if (auto* failure = std::get_if<Failure>(&title)) return *failure;
      add("--title", std::get<std::string>(title));
    }
    const ButtonSet& set = ButtonSetsBOX[call.Boutons];
    if (!offersDefault(set.count, call.Defaut))
      return Failure{EX_DATAERR, "le bouton par défaut " + std::to_string(call.Defaut) +
                                     " n'existe pas dans " + std::string(set.constant) +
                                     " : --options ne peut écrire cette commande"};
    if (call.Defaut != initial.Defaut) add("--default", defaultButton(call.Defaut).argument);
    lines = &call.Lignes;
    initialForm = initial.Sortie;
  }
  if (form != initialForm) add("--form", OutputForms[form].argument);
  line += " --";
  // No line at all is written as one empty line, as the generator does.
  if (lines->empty()) line += " ''";
  for (std::size_t n = 0; n < lines->size(); ++n) {
    auto word = argumentOf((*lines)[n], messageLine(n));
    if (auto* failure = std::get_if<Failure>(&word)) return *failure;
    line += " " + std::get<std::string>(word);
  }
  return line + "\n";
}

// The rewritten source in Windows-1252, or the first character of the
// user's code the code page lacks, placed in the source read (the call
// itself, in Delphi's form, holds only what the code page has). Its lines
// keep their ends.
std::variant<std::string, Failure> inCp1252(const QString& text, std::string_view written,
                                            std::string_view source) {
  qsizetype bad = -1;
  if (auto bytes = toCp1252(text, &bad)) return std::move(*bytes);
  std::size_t at = static_cast<std::size_t>(QStringView(text).left(bad).toUtf8().size());
  // Only a stretch in the middle was rewritten: what comes after it is the
  // source's, shifted.
  const std::size_t same = static_cast<std::size_t>(
      std::mismatch(source.begin(), source.end(), written.begin(), written.end()).first -
      source.begin());
  if (at >= same) {
    const std::size_t tail = written.size() - at;
    at = tail <= source.size() ? source.size() - tail : same;
  }
  return Failure{EX_DATAERR,
                 placedReason(ReadRefusal{"le caractère " + characterName(text, bad).toStdString() +
                                              " du code autour de l'appel n'existe pas dans le "
                                              "jeu de caractères Windows-1252 ; --target "
                                              "lazarus écrit le source en UTF-8",
                                          placeOf(source, at)})};
}

// Every line end as CR LF, none doubled: the source may end its lines with
// LF, CR LF or a lone CR, as its reader takes them.
std::string withCrLf(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 16);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) text += '\r';
    text += bytes[i];
    if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) text += '\n';
  }
  return text;
}

int runRead(const Request& request, const GeneratorStreams& streams) {
  auto input = readInput(streams, "le source", MaxMessageBytes, "le source dépasse");
  if (auto* failure = std::get_if<Failure>(&input)) return fail(streams, *failure);
  const std::string& source = std::get<std::string>(input);
  if (const std::size_t bad = invalidUtf8At(source); bad != std::string_view::npos)
    return fail(streams, unreadable(ReadRefusal{
                             "l'octet " + hexByte(static_cast<unsigned char>(source[bad])) +
                                 " n'est pas du texte UTF-8" + std::string(HowToSave),
                             placeOf(source, bad)}));
  ReadResult result = readCall(source);
  if (auto* refusal = std::get_if<ReadRefusal>(&result)) return fail(streams, unreadable(*refusal));
  ReadCall& read = std::get<ReadCall>(result);
  withPlainHelpContext(read.dlg);
  const TSortie form = request.readForm.value_or(read.form);

  if (request.printOptions) {
    auto line = commandLineOf(read, form);
    if (auto* failure = std::get_if<Failure>(&line)) return fail(streams, *failure);
    const auto failure = put(streams, withSystemLineEnds(std::get<std::string>(line)));
    return failure ? fail(streams, *failure) : EX_OK;
  }

  read.dlg.Sortie = read.box.Sortie = form;
  auto rewritten = read.page == CallPage::DLG ? rewriteCall(source, read, read.dlg, request.target)
                                              : rewriteCall(source, read, read.box, request.target);
  if (auto* refusal = std::get_if<ReadRefusal>(&rewritten))
    return fail(streams, unreadable(*refusal));
  const std::string& written = std::get<std::string>(rewritten);
  // The user's own bytes as they came; where the system's text ends its
  // lines with CR LF (Windows), every line so, as dlg and box write them
  // there.
  if (!request.outputFile && request.encoding == Encoding::Utf8) {
    const auto failure = put(streams, SystemLineEnd == "\r\n" ? withCrLf(written) : written);
    return failure ? fail(streams, *failure) : EX_OK;
  }
  QString text = QString::fromUtf8(written);
  std::string bytes;
  switch (request.encoding) {
    case Encoding::Utf8: break;  // the file is saved from the text
    case Encoding::Windows1252: {
      auto converted = inCp1252(text, written, source);
      if (auto* failure = std::get_if<Failure>(&converted)) return fail(streams, *failure);
      bytes = std::move(std::get<std::string>(converted));
      break;
    }
  }
  std::optional<Failure> failure;
  if (request.outputFile)
    failure = save(*request.outputFile,
                   text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n'),
                   request.encoding);
  else
    failure = put(streams, withCrLf(bytes));
  return failure ? fail(streams, *failure) : EX_OK;
}

// The whole run but for running out of memory, which this turns into a
// French reason: nothing has been replaced then, as a file is only replaced
// once it is whole.
int run(const std::vector<std::string>& args, const GeneratorStreams& streams);

// ---- The help: the options' values from the model's tables, the defaults
// from the window's initial calls.

constexpr std::size_t HelpWidth = 80;          // characters a line holds
constexpr std::size_t DescriptionColumn = 22;  // where each option's description starts

std::size_t characters(std::string_view utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The words of a description, as many on each line as `width` holds, the
// lines after the first under the description column.
std::string wrapped(std::string_view text, std::size_t width = HelpWidth) {
  std::string out;
  std::size_t column = DescriptionColumn;
  bool first = true;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
    if (!first && column + 1 + characters(word) > width) {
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
std::string optionLine(std::string_view option, std::string_view description, bool wrap = true,
                       std::size_t width = HelpWidth) {
  std::string line = "  " + std::string(option);
  line.resize(std::max(line.size() + 1, DescriptionColumn), ' ');
  return line + (wrap ? wrapped(description, width) : std::string(description)) + "\n";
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
  auto forms = choices(OutputForms, argument, static_cast<std::size_t>(dlg.Sortie));
  std::string& bareNotes = forms[soStandart].second;
  bareNotes += (bareNotes.empty() ? "" : ", ") + std::string("ou standard");

  return "Options de dlg :\n" +
         optionLine("--type T", alternatives(choices(MessageTypesDLG, argument,
                                                     static_cast<std::size_t>(dlg.Style)))) +
         optionLine("--buttons B", "l'ensemble de boutons, \u00e9crit comme dans l'appel :") +
         std::string(DescriptionColumn, ' ') +
         wrapped(alternatives(
                     choices(ButtonSetsDLG, typedButtons, static_cast<std::size_t>(dlg.Boutons))) +
                 " ; \u00ab [mbYes, mbNo] \u00bb aussi") +
         "\n" +
         optionLine("--help-context N", "ajoute le bouton Aide, de contexte d'aide N (chiffres)") +
         "\nOptions de box :\n" +
         optionLine("--title TEXTE",
                    "le titre de la fen\u00eatre (par d\u00e9faut \u00ab " + box.Titre + " \u00bb)",
                    false) +
         optionLine("--icon I", alternatives(choices(IconsBOX, argument,
                                                     static_cast<std::size_t>(box.Style)))) +
         optionLine("--buttons B", alternatives(choices(ButtonSetsBOX, constant,
                                                        static_cast<std::size_t>(box.Boutons)))) +
         optionLine("--default D",
                    "le bouton par d\u00e9faut : " +
                        alternatives(choices(DefaultButtons, argument,
                                             static_cast<std::size_t>(box.Defaut - 1)))) +
         "\nOptions de read :\n" +
         optionLine("--form F",
                    "la forme \u00e0 \u00e9crire ; par d\u00e9faut, celle de l'appel lu") +
         optionLine("--options",
                    "\u00e9crit \u00e0 la place la commande dlg ou box qui \u00e9crit cet appel, "
                    "sur une ligne, pour le shell") +
         "\nOptions communes :\n" + optionLine("--form F", "la forme : " + alternatives(forms));
}

// The lines of -o and --encoding: each encoding, the one each destination
// takes unless asked otherwise noted.
std::string encodingsText() {
  std::vector<std::pair<std::string, std::string>> words;
  for (const EncodingName& e : Encodings) {
    const bool out = e.encoding == StandardOutputEncoding, file = e.encoding == OutputFileEncoding;
    const std::string_view where = out && file ? "sur la sortie standard et avec -o"
                                   : out       ? "sur la sortie standard"
                                   : file      ? "avec -o"
                                               : "";
    words.emplace_back(e.name, where.empty() ? std::string(e.source)
                                             : "par d\u00e9faut " + std::string(where) + " : " +
                                                   std::string(e.source));
  }
  // Two columns short of the help's width, as the lines of --target written
  // out beside them.
  constexpr std::size_t width = HelpWidth - 2;
  return "  -o, --output FICHIER\n" + std::string(DescriptionColumn, ' ') +
         wrapped(
             "\u00e9crit FICHIER comme \u00ab Sauver \u00bb (CR LF apr\u00e8s chaque ligne, en " +
                 std::string(entryOf(OutputFileEncoding).name) +
                 " par d\u00e9faut) au lieu de la sortie standard",
             width) +
         "\n" + optionLine("--encoding E", alternatives(words), true, width);
}

}  // namespace

std::string helpText() {
  return R"(Utilisation :
  dialogcrafter-gen dlg [--type T] [--buttons B] [--help-context N] [--form F]
                        [--target C] [-o FICHIER] [--encoding E] [LIGNE...]
  dialogcrafter-gen box [--title TEXTE] [--icon I] [--buttons B] [--default D]
                        [--form F] [--target C] [-o FICHIER] [--encoding E]
                        [LIGNE...]
  dialogcrafter-gen read [--form F] [--options] [--target C] [-o FICHIER]
                         [--encoding E]
  dialogcrafter-gen --help | --version

Écrit le source Object Pascal d'un appel MessageDlg (dlg) ou
Application.MessageBox (box), exactement comme le construit DialogCrafter.
Chaque LIGNE est une ligne du message, dans l'encodage de la locale ; sans
LIGNE, le message est lu sur l'entrée standard (UTF-8, ou UTF-16 après sa
marque d'ordre des octets ; fins de ligne LF ou CR LF). Le texte peut tenir
tout caractère ; une lettre et son accent donnés à part (« e » puis U+0301)
sont la lettre accentuée.

Le source s'écrit pour l'un de deux compilateurs. Pour Delphi (2009 ou plus
récent), en Windows-1252 avec CR LF : un caractère que ce jeu n'a pas s'écrit
#$xxxx, son code UTF-16, collé aux morceaux entre apostrophes. Pour Lazarus,
en UTF-8 : chaque caractère tel quel. --target choisit le compilateur et
l'encodage ensemble ; sinon l'encodage choisit le compilateur : la sortie
standard est en UTF-8 (Lazarus), -o en Windows-1252 (Delphi).

read lit sur l'entrée standard du source Object Pascal (UTF-8 ou UTF-16) qui
contient un appel MessageDlg ou Application.MessageBox, et l'écrit à nouveau
comme dlg ou box l'écrivent, dans sa forme (l'appel seul, if ou case) ou dans
celle de --form, pour le compilateur choisi ; le code autour de l'appel et
dans les branches reste tel quel.

)" + optionsText() +
         R"(  --target C          delphi : Windows-1252, les autres caractères écrits
                      #$xxxx (Delphi 2009 ou plus récent) ; lazarus : UTF-8,
                      chaque caractère tel quel ; fixe aussi l'encodage
)" + encodingsText() +
         R"(  -h, --help          affiche cette aide
  --version           affiche la version

Les valeurs s'écrivent en majuscules ou en minuscules, au choix.

Le message et le titre ensemble, ou le source que lit read, tiennent en 4 Mio
(4194304 octets) au plus.

Codes de sortie : 0 réussite, 64 ligne de commande incorrecte, 65 texte qui
n'est pas en UTF-8, message ou source de plus de 4 Mio, appel que read ne
peut lire (sa ligne et sa colonne sont données), source sans appel, ou code
autour de l'appel que Windows-1252 ne peut écrire pour Delphi, 71 mémoire
insuffisante, 73 fichier impossible à créer, 74 erreur de lecture ou
d'écriture.

Exemples :
  dialogcrafter-gen box --buttons MB_YESNO --icon MB_ICONQUESTION --form if \
      --title Confirmation 'Supprimer le fichier ?'
  dialogcrafter-gen dlg --target lazarus -o Appel.inc 'Czy zapisać zmiany ?'
  dialogcrafter-gen read --form case < Appel.pas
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
  if (request.command == Command::Read) return runRead(request, streams);

  std::vector<std::string> utf8Lines = request.lines;
  // One bound for the message and the title, wherever the message comes from.
  const std::size_t title = request.title ? request.title->size() : 0;
  const std::string_view overBound =
      request.title ? "le message et le titre dépassent" : "le message dépasse";
  std::size_t given = title;
  for (const std::string& line : utf8Lines) given += line.size();
  if (given > MaxMessageBytes) return fail(streams, tooLong(overBound));
  if (!request.linesGiven) {
    auto read = readLines(streams, MaxMessageBytes - title, overBound);
    if (auto* failure = std::get_if<Failure>(&read)) return fail(streams, *failure);
    utf8Lines = std::move(std::get<std::vector<std::string>>(read));
  }
  auto generated = generate(request, std::move(utf8Lines), !request.linesGiven);
  if (auto* failure = std::get_if<Failure>(&generated)) return fail(streams, *failure);
  const auto& source = std::get<GeneratedSource>(generated);

  // As the field holds it: every line with its line end.
  if (request.outputFile) {
    const auto failure =
        save(*request.outputFile, QString::fromUtf8(source.text()), request.encoding);
    return failure ? fail(streams, *failure) : EX_OK;
  }
  auto bytes = encoded(source, request.encoding);
  if (auto* failure = std::get_if<Failure>(&bytes)) return fail(streams, *failure);
  const auto failure = put(streams, std::get<std::string>(bytes));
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

// SPDX-License-Identifier: MIT
// Every kind of snippet the generator writes, through a real Object Pascal
// compiler, Free Pascal, in both forms the generator writes:
// - compiled against the Lazarus units that declare MessageDlg,
//   Application.MessageBox and the Windows constants: the Delphi form in
//   Delphi mode, read as Windows-1252, the Lazarus form in Lazarus's mode;
// - compiled and run against our stand-in of those calls
//   (tests/pascal/EchoDialogs.pas), which prints what it is given: the Delphi
//   form saved in Windows-1252 and read as Delphi 2009 and later read a unit
//   without a byte-order mark (the system's code page into UnicodeString),
//   the Lazarus form saved in UTF-8 and read as Lazarus reads it (no
//   code-page directive: an AnsiString holding the UTF-8 bytes as they are).
//   Each must hand the dialog exactly the text typed.
// All the snippets of a run go into one unit or program, one procedure each,
// so that one run of the compiler checks them all.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "Calls.h"
#include "Generator.h"
#include "PascalTokens.h"
#include "Reader.h"
#include "SourceLines.h"

Q_DECLARE_METATYPE(Target)

namespace {

using Lines = std::vector<std::string>;

const char* nameOf(Target target) { return target == Target::Delphi ? "Delphi" : "Lazarus"; }

// What the dialog of a snippet's call must be given, in the platform's own
// values, and the text it must show (UTF-8).
struct Call {
  bool box = false;
  std::string message;  // the lines joined by carriage returns
  std::string title;
  int style = 0, set = 0, def = 1;
  bool help = false;
  long long context = 0;
  TSortie form = soStandart;
};

struct Snippet {
  std::string what;  // for the report
  Lines source;      // UTF-8, as the generator gives it
  std::optional<Call> call;
  Target target = Target::Delphi;
};

struct Fault {
  std::size_t snippet;  // index into the table, or npos when outside every snippet
  std::string message;
};

std::string joined(const Lines& lines) {
  std::string s;
  for (std::size_t i = 0; i < lines.size(); ++i) s += (i ? "\r" : "") + lines[i];
  return s;
}

Lines generated(const TAppelDLG& record, Target target) {
  return linesOf(GenererSourceDLG(record, target));
}
Lines generated(const TAppelBOX& record, Target target) {
  return linesOf(GenererSourceBOX(record, target));
}

Call dlgCall(const Lines& lines, int style, int set, bool help, long long contextValue,
             TSortie form) {
  Call call;
  call.message = joined(lines);
  call.style = style;
  call.set = set;
  call.help = help;
  call.context = help ? contextValue : 0;
  call.form = form;
  return call;
}

Call boxCall(std::string title, const Lines& lines, int style, int set, int def, TSortie form) {
  Call call;
  call.box = true;
  call.message = joined(lines);
  call.title = std::move(title);
  call.style = style;
  call.set = set;
  call.def = def;
  call.form = form;
  return call;
}

Snippet dlgSnippet(std::string what, Lines lines, int style, int set, bool help,
                   std::string context, long long contextValue, TSortie form,
                   Target target = Target::Delphi) {
  const TAppelDLG record{lines, style, set, help, std::move(context), form};
  return {std::move(what), generated(record, target),
          dlgCall(lines, style, set, help, contextValue, form), target};
}

Snippet boxSnippet(std::string what, std::string title, Lines lines, int style, int set, int def,
                   TSortie form, Target target = Target::Delphi) {
  const TAppelBOX record{title, lines, style, set, def, form};
  return {std::move(what), generated(record, target),
          boxCall(std::move(title), lines, style, set, def, form), target};
}

const Lines kMessage{"Ici votre message", "En multiligne..."};
const char* const kForms[] = {"Standart", "If", "Case"};

std::string describe(const char* call, TSortie form, const std::string& rest) {
  return std::string(call) + ", " + kForms[form] + ", " + rest;
}

// n characters (code points) taken in turn from the UTF-8 text `pattern`.
std::string cycle(std::string_view pattern, std::size_t n) {
  std::vector<std::string_view> characters;
  for (std::size_t at = 0; at < pattern.size();) {
    const std::size_t length = std::max<std::size_t>(pascal::decodeAt(pattern, at).second, 1);
    characters.push_back(pattern.substr(at, length));
    at += length;
  }
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += characters[i % characters.size()];
  return s;
}

// A string of n characters cycling through words, blanks and apostrophes.
std::string prose(std::size_t n) {
  return cycle("l'\u00E9t\u00E9 d'une ann\u00E9e, 'cit\u00E9' et ''doubl\u00E9'' ", n);
}

std::vector<TSortie> everyForm() {
  std::vector<TSortie> forms;
  for (const OutputForm& output : OutputForms) forms.push_back(output.form);
  return forms;
}

// The cases the model's Windows-1252 tables and texts call for.
std::vector<Snippet> snippetTable(Target target = Target::Delphi) {
  std::vector<Snippet> table;
  // Every form on every set, with every type and Help off and on; every icon
  // and every default button: as many as the model's tables hold.
  const std::vector<TSortie> forms = everyForm();
  const int setsDLG = int(ButtonSetsDLG.size()), setsBOX = int(ButtonSetsBOX.size());
  for (TSortie form : forms)
    for (int set = 0; set < std::max(setsDLG, setsBOX); ++set) {
      for (int style = 0; set < setsDLG && style < int(MessageTypesDLG.size()); ++style)
        for (bool help : {false, true}) {
          const std::string what = "set " + std::to_string(set) + ", type " +
                                   std::to_string(style) + (help ? ", help 12" : ", no help");
          table.push_back(dlgSnippet(describe("MessageDlg", form, what), kMessage, style, set, help,
                                     "12", 12, form, target));
        }
      for (int style = 0; set < setsBOX && style < int(IconsBOX.size()); ++style)
        for (int def = 1; def <= int(DefaultButtons.size()); ++def) {
          const std::string what = "set " + std::to_string(set) + ", icon " +
                                   std::to_string(style) + ", default " + std::to_string(def);
          table.push_back(boxSnippet(describe("MessageBox", form, what), "Titre de la fen\u00EAtre",
                                     kMessage, style, set, def, form, target));
        }
    }

  // Help contexts as the masked field may hold them, and the value each means.
  const std::pair<const char*, long long> contexts[] = {
      {"", 0},           {"0", 0}, {"007", 7}, {"1 2 3", 123}, {"   ", 0}, {"999999999", 999999999},
      {"99999999999", 0}};
  for (const auto& [context, value] : contexts)
    table.push_back(dlgSnippet(
        describe("MessageDlg", soStandart, std::string("help context '") + context + "'"), kMessage,
        0, 1, true, context, value, soStandart, target));

  // Descriptions no window produces still give valid source: an index
  // outside its table is read as its plainest entry (no picture, OK alone,
  // the first button as default).
  Snippet d = dlgSnippet("MessageDlg, indices outside the tables", kMessage, -1, 9, false, "0", 0,
                         soIf, target);
  d.call->style = 4;
  d.call->set = 0;
  table.push_back(d);
  Snippet b = boxSnippet("MessageBox, indices outside the tables", "t", kMessage, 12, -3, 0, soCase,
                         target);
  b.call->style = 4;
  b.call->set = 0;
  b.call->def = 1;
  table.push_back(b);

  // Texts that need care, in every form of both calls.
  std::string control;
  for (int c = 0; c < 32; ++c) control += char(c);
  control += '\x7F';
  std::string bytes;
  for (int c = 0x80; c <= 0xFF; ++c) bytes += char(c);
  const std::string high = utf8FromWindows1252(bytes);
  struct Text {
    const char* what;
    Lines message;
    std::string title;
  };
  const std::vector<Text> texts{
      {"apostrophes",
       {"l'\u00E9t\u00E9", "'", "''", "'''", "C'est l'heure d'y aller'"},
       "L'\u00E9t\u00E9"},
      {"control characters", {control, "a\tb\rc\nd", std::string("\0", 1)}, "\t\x01title\x7F"},
      {"every 8-bit character", {high}, high},
      {"Pascal comment marks and quotes in the text",
       {"{ici} (* x *) // y", "\"guillemets\" ; end;"},
       "{*)}"},
      {"the empty message", {}, ""},
      {"one empty line", {""}, ""},
      {"empty lines", {"", "", ""}, " "},
      {"255 characters", {std::string(255, 'x')}, std::string(255, 't')},
      {"256 characters", {std::string(256, 'x')}, std::string(256, 't')},
      {"apostrophes at the literal's limit",
       {std::string(254, 'a') + "''''" + std::string(300, '\'')},
       std::string(200, '\'')},
      {"a 5000-character line", {prose(5000)}, prose(600)},
      {"300 lines", Lines(300, prose(40)), "t"},
      {"long lines of control characters", Lines(8, std::string(400, '\x01')), control},
      {"a 3000-character title", {"m"}, prose(3000)},
  };
  for (const Text& t : texts)
    for (TSortie form : forms)
      for (int set : {1, 3}) {
        const std::string what = std::string(t.what) + ", set " + std::to_string(set);
        table.push_back(dlgSnippet(describe("MessageDlg", form, what), t.message, 3, set, set == 3,
                                   "5", 5, form, target));
        table.push_back(boxSnippet(describe("MessageBox", form, what), t.title, t.message, 3, set,
                                   2, form, target));
      }
  return table;
}

// Texts in every script and of every kind Unicode has, as users type them
// (composed: NFC), each in every form on every set of both pages.
std::vector<Snippet> unicodeTable(Target target) {
  const std::string mixed =
      "a\u0107\u20AC\U0001F600'\u00DF \u03A9\u0436\u4E2D\u202F\u05E9\u00A0\u0627''\u0915\u094D"
      "\u0937q\u0301\u00E9\U0001F44D\U0001F3FD";
  Lines forty;
  for (int i = 1; i <= 40; ++i) forty.push_back(std::to_string(i) + ". " + cycle(mixed, 3u * i));
  struct Text {
    const char* what;
    Lines message;
    std::string title;
  };
  const std::vector<Text> texts{
      {"French, narrow and plain no-break spaces",
       {"Enregistrer les modifications\u202F?", "Montant\u00A0: 1\u202F234,56\u00A0\u20AC",
        "\u00AB\u00A0Oui\u00A0\u00BB ou \u00AB\u00A0Non\u00A0\u00BB\u202F!"},
       "Confirmation\u202F:"},
      {"Polish", {"Czy zapisa\u0107 zmiany ?"}, "Zapisz zmiany \u2013 \u0141\u00F3d\u017A"},
      {"Greek",
       {"\u0398\u03AD\u03BB\u03B5\u03C4\u03B5 \u03BD\u03B1 \u03B1\u03C0\u03BF\u03B8\u03B7\u03BA"
        "\u03B5\u03CD\u03C3\u03B5\u03C4\u03B5 \u03C4\u03B9\u03C2 \u03B1\u03BB\u03BB\u03B1\u03B3"
        "\u03AD\u03C2;",
        "\u039D\u03B1\u03B9 \u03AE \u038C\u03C7\u03B9"},
       "\u0391\u03C0\u03BF\u03B8\u03AE\u03BA\u03B5\u03C5\u03C3\u03B7"},
      {"Cyrillic",
       {"\u0421\u043E\u0445\u0440\u0430\u043D\u0438\u0442\u044C \u0438\u0437\u043C\u0435\u043D"
        "\u0435\u043D\u0438\u044F \u0432 \u00AB\u041E\u0442\u0447\u0451\u0442.txt\u00BB?"},
       "\u041F\u043E\u0434\u0442\u0432\u0435\u0440\u0436\u0434\u0435\u043D\u0438\u0435"},
      {"CJK",
       {"\u5909\u66F4\u3092\u4FDD\u5B58\u3057\u307E\u3059\u304B\uFF1F",
        "\u662F\u5426\u4FDD\u5B58\u66F4\u6539\uFF1F",
        "\uBCC0\uACBD \uB0B4\uC6A9\uC744 \uC800\uC7A5\uD558\uC2DC\uACA0\uC2B5\uB2C8\uAE4C?"},
       "\u78BA\u8A8D"},
      {"emoji and other characters beyond the BMP",
       {"Sauvegarde \U0001F4BE termin\u00E9e \U0001F389",
        "\U0001F44D\U0001F3FD \U0001F468\u200D\U0001F469\u200D\U0001F467 \U0001F1EB\U0001F1F7",
        "\U0001D11E \U00020B9F \U0010FFFD"},
       "\U0001F600"},
      {"right-to-left text",
       {"\u05D4\u05D0\u05DD \u05DC\u05E9\u05DE\u05D5\u05E8 \u05D0\u05EA \u05D4\u05E9\u05D9\u05E0"
        "\u05D5\u05D9\u05D9\u05DD?",
        "\u0647\u0644 \u062A\u0631\u064A\u062F \u062D\u0641\u0638 \u0627\u0644\u062A\u063A\u064A"
        "\u064A\u0631\u0627\u062A\u061F",
        "\u200Fmixed \u202Bembedded \u05E9\u05DC\u05D5\u05DD 123\u202C \u2067isolated\u2069"},
       "\u05E9\u05DE\u05D9\u05E8\u05D4"},
      {"combining marks",
       {"q\u0307\u0323 x\u0301 \u042E\u0301", "\u0915\u094D\u0937\u0924\u094D\u0930\u093F\u092F",
        "\u0E17\u0E35\u0E48\u0E19\u0E35\u0E48", "a\u0332b\u0332c\u0332"},
       "\u00E4\u0301"},
      {"apostrophes next to codes",
       {"l'a\u0107'", "'\u0107'", "\u0107''\u0107", "'\U0001F600'", "'''\u03A9'''", "d'\u202F'",
        "'"},
       "'\u017E'"},
      {"characters Windows-1252 has beside those it lacks",
       {"\u0153\u20AC\u0178\u017E\u0160 \u0141\u0142\u0150\u0151 \u2018\u2019\u201C\u201D \u2022"
        "\u2026\u2030 \u2122"},
       "\u20AC\u0141"},
      {"C1 controls and invisible characters",
       {"\u0080\u0081\u008D\u009F", "\uFEFF\u200B\u2060\uFFFD", "\u2028\u2029\u00AD"},
       "\u0085"},
      {"a line of 2000 characters", {cycle(mixed, 2000)}, cycle(mixed, 300)},
      {"40 lines", forty, cycle(mixed, 40)},
  };
  std::vector<Snippet> table;
  for (const Text& t : texts)
    for (TSortie form : everyForm())
      for (int set = 0; set < int(std::max(ButtonSetsDLG.size(), ButtonSetsBOX.size())); ++set) {
        const std::string what = std::string(t.what) + ", set " + std::to_string(set);
        if (set < int(ButtonSetsDLG.size()))
          table.push_back(dlgSnippet(describe("MessageDlg", form, what), t.message,
                                     set % int(MessageTypesDLG.size()), set, set % 2 == 1, "42", 42,
                                     form, target));
        if (set < int(ButtonSetsBOX.size()))
          table.push_back(boxSnippet(describe("MessageBox", form, what), t.title, t.message,
                                     set % int(IconsBOX.size()), set,
                                     1 + set % int(DefaultButtons.size()), form, target));
      }

  // Bytes that are not UTF-8 come only from a caller's fault: each one is
  // read as U+FFFD, whatever follows it.
  const Lines broken{
      "a\xFF"
      "b",
      "\xC3(", "\xC0\xAF", "\xED\xA0\x80", "\xF8\x88\x80\x80\x80"};
  const Lines shown{"a\uFFFDb", "\uFFFD(", "\uFFFD\uFFFD", "\uFFFD\uFFFD\uFFFD",
                    "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"};
  for (TSortie form : everyForm())
    for (int set : {1, 3}) {
      const std::string what = "bytes that are not UTF-8, set " + std::to_string(set);
      Snippet d = dlgSnippet(describe("MessageDlg", form, what), broken, 0, set, false, "", 0, form,
                             target);
      d.call->message = joined(shown);
      table.push_back(d);
      Snippet b =
          boxSnippet(describe("MessageBox", form, what), "\xFE", broken, 0, set, 1, form, target);
      b.call->message = joined(shown);
      b.call->title = "\uFFFD";
      table.push_back(b);
    }
  return table;
}

// Every case, in one form.
std::vector<Snippet> allSnippets(Target target) {
  std::vector<Snippet> table = snippetTable(target);
  for (Snippet& s : unicodeTable(target)) table.push_back(std::move(s));
  return table;
}

// A line as its file holds it: the Delphi form in Windows-1252, as "Sauver"
// writes it, the Lazarus form in UTF-8. Nothing when the Delphi form holds a
// character Windows-1252 lacks.
std::optional<QByteArray> fileLine(const std::string& line, Target target) {
  if (target == Target::Lazarus) return QByteArray::fromStdString(line);
  std::string bytes;
  if (!windows1252FromUtf8(line, bytes)) return std::nullopt;
  return QByteArray::fromStdString(bytes);
}

// The lines of each snippet as its file holds them, and what kept a snippet
// from being written (its body is left empty then).
struct Bodies {
  std::vector<std::vector<QByteArray>> lines;
  std::map<std::size_t, std::string> faults;
};

Bodies bodiesOf(const std::vector<Snippet>& table) {
  Bodies b;
  for (std::size_t i = 0; i < table.size(); ++i) {
    std::vector<QByteArray>& body = b.lines.emplace_back();
    for (std::size_t k = 0; k < table[i].source.size(); ++k) {
      const auto line = fileLine(table[i].source[k], table[i].target);
      if (!line) {
        b.faults[i] =
            "its line " + std::to_string(k + 1) +
            " holds a character Windows-1252 lacks: " + pascal::visibleText(table[i].source[k]);
        body.clear();
        break;
      }
      body.push_back(*line);
    }
  }
  return b;
}

// The snippets as one unit with CR LF line ends, as "Sauver" writes them;
// lineOwner[k] is the snippet on line k+1, or npos.
QByteArray unitSource(const std::vector<Snippet>& table, Target target, const QByteArray& name,
                      std::vector<std::size_t>& lineOwner) {
  const Bodies bodies = bodiesOf(table);
  QByteArray src;
  lineOwner.clear();
  auto line = [&](const QByteArray& text, std::size_t owner = std::string::npos) {
    src += text + "\r\n";
    lineOwner.push_back(owner);
  };
  line("unit " + name + ";");
  line(target == Target::Delphi ? "{$codepage cp1252}" : "{$mode objfpc}{$H+}");
  line("interface");
  line("uses Forms, Dialogs, Controls, LCLType;");
  for (std::size_t i = 0; i < table.size(); ++i)
    line("procedure Snippet" + QByteArray::number(i) + ";");
  line("implementation");
  for (std::size_t i = 0; i < table.size(); ++i) {
    line("{ " + QByteArray::fromStdString(table[i].what) + " }");
    line("procedure Snippet" + QByteArray::number(i) + ";", i);
    line("begin", i);
    for (const QByteArray& l : bodies.lines[i]) line(l, i);
    line("end;", i);
  }
  line("end.");
  return src;
}

struct Compilation {
  bool ran = false;
  int exitCode = -1;
  QString output;
  std::vector<Fault> faults;
  int runs = 0;
};

QStringList modeArguments(Target target) {
  return target == Target::Delphi ? QStringList{"-Mdelphi"} : QStringList{"-Mobjfpc", "-Sh"};
}

// Writes the source as `name`.pas in dir and runs the compiler on it,
// warnings counted as errors, with the arguments given (its mode, its unit
// paths). False when the file cannot be written or the compiler does not end
// normally.
struct FpcRun {
  int exitCode = -1;
  QString output;
};
bool runFpc(const QString& dir, const QByteArray& name, const QByteArray& src,
            const QStringList& extra, FpcRun& run) {
  QFile file(dir + "/" + name + ".pas");
  if (!file.open(QIODevice::WriteOnly) || file.write(src) != src.size() || !file.flush())
    return false;
  file.close();
  QStringList args{"-Sew", "-vew", "-FU" + dir};
  args << extra << file.fileName();
  QProcess fpc;
  fpc.setProcessChannelMode(QProcess::MergedChannels);
  fpc.start(DC_FPC, args);
  if (!fpc.waitForFinished(120000)) return false;
  run.output = QString::fromLocal8Bit(fpc.readAll());
  if (fpc.exitStatus() != QProcess::NormalExit) return false;
  run.exitCode = fpc.exitCode();
  return true;
}

QStringList lazarusUnitPaths() {
  QStringList args;
  for (const QString& unitDir : QString(DC_LAZARUS_UNITS).split(':', Qt::SkipEmptyParts))
    args << "-Fu" + unitDir;
  return args;
}

// One run of the compiler on the snippets listed in `chosen`; faults name
// their index in the table. `fatal` is the snippet that stopped the run.
bool compileOnce(const std::vector<Snippet>& table, Target target,
                 const std::vector<std::size_t>& chosen, const QString& dir, Compilation& c,
                 std::size_t& fatal) {
  std::vector<Snippet> unit;
  for (std::size_t i : chosen) unit.push_back(table[i]);
  const QByteArray name = "snippets";
  std::vector<std::size_t> lineOwner;
  const QByteArray src = unitSource(unit, target, name, lineOwner);
  FpcRun run;
  ++c.runs;
  if (!runFpc(dir, name, src, modeArguments(target) + lazarusUnitPaths() + QStringList{"-Se1000"},
              run))
    return false;
  c.exitCode = run.exitCode;
  c.output = run.output;

  static const QRegularExpression located(
      R"(^snippets\.pas\((\d+),(\d+)\) (Error|Fatal|Warning): .*$)",
      QRegularExpression::MultilineOption);
  fatal = std::string::npos;
  for (auto it = located.globalMatch(c.output); it.hasNext();) {
    const auto m = it.next();
    const std::size_t lineNo = m.captured(1).toULongLong();
    std::size_t owner =
        lineNo >= 1 && lineNo <= lineOwner.size() ? lineOwner[lineNo - 1] : std::string::npos;
    if (owner != std::string::npos) owner = chosen[owner];
    c.faults.push_back({owner, m.captured(0).toStdString()});
    if (m.captured(3) == "Fatal") fatal = owner;
  }
  return true;
}

// Compiles the whole table in one run when it is sound. A fatal error ends a
// run of the compiler, so the snippet that caused it is set aside and the
// rest compiled again, to report every faulty snippet and not just the first.
Compilation compile(const std::vector<Snippet>& table, Target target, const QString& dir) {
  std::vector<std::size_t> chosen(table.size());
  for (std::size_t i = 0; i < chosen.size(); ++i) chosen[i] = i;
  Compilation c;
  for (const auto& [index, message] : bodiesOf(table).faults) c.faults.push_back({index, message});
  for (;;) {
    std::size_t fatal = std::string::npos;
    if (!compileOnce(table, target, chosen, dir, c, fatal)) return c;
    if (fatal == std::string::npos || c.runs >= 20) break;
    std::erase(chosen, fatal);
  }
  c.ran = true;
  return c;
}

// A program that runs every snippet against stand-ins of MessageDlg and
// Application.MessageBox which print what they are given, built from the real
// constants and types (System.UITypes, LCLType). Each snippet runs once per
// button, the stand-in answering as if that button were pressed, and the
// comment of every branch is replaced by a call that names the branch.
const char kStandIns[] = R"(program calls;
uses System.UITypes, LCLType;
type
  TApplication = class
    function MessageBox(const Text, Caption: RawByteString; Flags: Longint): Integer;
  end;
  TSnippet = procedure;
var
  Application: TApplication;
  Press: Integer;
function Hex(const S: RawByteString): RawByteString;
const Digits = '0123456789ABCDEF';
var I: Integer;
begin
  SetLength(Result, 2 * Length(S));
  for I := 1 to Length(S) do begin
    Result[2 * I - 1] := Digits[Ord(S[I]) shr 4 + 1];
    Result[2 * I] := Digits[Ord(S[I]) and 15 + 1];
  end;
  if Result = '' then Result := '-';
end;
function Answer(const Results: array of Integer): Integer;
begin
  Write(' ', Length(Results));
  if Press < Length(Results) then Result := Results[Press] else Result := -1;
end;
function ButtonResult(B: TMsgDlgBtn): Integer;
begin
  case B of
    mbYes: Result := mrYes; mbNo: Result := mrNo; mbOK: Result := mrOK;
    mbCancel: Result := mrCancel; mbAbort: Result := mrAbort; mbRetry: Result := mrRetry;
    mbIgnore: Result := mrIgnore;
  else Result := -2;
  end;
end;
function MessageDlg(const Msg: RawByteString; DlgType: TMsgDlgType; Buttons: TMsgDlgButtons;
  HelpCtx: Longint): Integer;
var B: TMsgDlgBtn; Results: array of Integer; Mask: Integer;
begin
  Mask := 0;
  Results := nil;
  for B in Buttons do begin
    Mask := Mask or (1 shl Ord(B));
    if B <> mbHelp then begin
      SetLength(Results, Length(Results) + 1);
      Results[High(Results)] := ButtonResult(B);
    end;
  end;
  Write('D ', Ord(DlgType), ' ', Mask, ' ', HelpCtx);
  Result := Answer(Results);
  Writeln(' ', Hex(Msg));
end;
function TApplication.MessageBox(const Text, Caption: RawByteString; Flags: Longint): Integer;
begin
  Write('B ', Flags);
  case Flags and $F of
    MB_OK: Result := Answer([IDOK]);
    MB_OKCANCEL: Result := Answer([IDOK, IDCANCEL]);
    MB_ABORTRETRYIGNORE: Result := Answer([IDABORT, IDRETRY, IDIGNORE]);
    MB_YESNOCANCEL: Result := Answer([IDYES, IDNO, IDCANCEL]);
    MB_YESNO: Result := Answer([IDYES, IDNO]);
    MB_RETRYCANCEL: Result := Answer([IDRETRY, IDCANCEL]);
  else Result := Answer([]);
  end;
  Writeln(' ', Hex(Text), ' ', Hex(Caption));
end;
procedure Branch(const Position: RawByteString);
begin
  Writeln('G ', Position);
end;
)";

const char* const kPositions[] = {"gauche", "central", "droit"};

// The position a branch's comment names, as a word of its own whatever the
// wording around it, or an empty string.
QByteArray positionNamed(const QByteArray& comment) {
  const auto letter = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c & 0x80);
  };
  for (const char* position : kPositions) {
    const QByteArray word(position);
    for (qsizetype at = comment.indexOf(word); at >= 0; at = comment.indexOf(word, at + 1)) {
      const qsizetype after = at + word.size();
      if ((at == 0 || !letter(comment[at - 1])) &&
          (after == comment.size() || !letter(comment[after])))
        return word;
    }
  }
  return {};
}

// The program that runs the snippets' bodies, after `header`, which names
// the stand-ins and TSnippet, and `start`, the statements before the runs.
QByteArray programSource(const QByteArray& header, const QByteArray& start,
                         const std::vector<std::vector<QByteArray>>& bodies) {
  QByteArray src = header;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    src += "procedure Snippet" + QByteArray::number(i) + ";\r\nbegin\r\n";
    for (QByteArray l : bodies[i]) {
      // A branch's comment, a line of its own, names the button's position
      // as a word, whatever its wording; one that names none is reported as
      // it stands. Braces within a text are no comment.
      if (const QByteArray comment = l.trimmed();
          comment.startsWith('{') && comment.endsWith('}')) {
        QByteArray position = positionNamed(comment);
        if (position.isEmpty())
          position =
              "(un commentaire sans position : " + QByteArray(comment).replace('\'', "''") + ")";
        l.replace(l.indexOf('{'), comment.size(), "Branch('" + position + "');");
      }
      src += l + "\r\n";
    }
    src += "end;\r\n";
  }
  src += "const Snippets: array[0.." + QByteArray::number(qsizetype(bodies.size()) - 1) +
         "] of TSnippet = (";
  for (std::size_t i = 0; i < bodies.size(); ++i)
    src += (i ? ", @Snippet" : "@Snippet") + QByteArray::number(i);
  src += ");\r\nvar I, K: Integer;\r\nbegin\r\n" + start +
         "  for I := Low(Snippets) to High(Snippets) do\r\n    for K := 0 to 2 do begin\r\n"
         "      Press := K;\r\n      Writeln('R ', I, ' ', K);\r\n      Snippets[I]();\r\n"
         "    end;\r\nend.\r\n";
  return src;
}

// Our stand-in's program: the Delphi form as Delphi 2009 and later compile
// a unit without a byte-order mark on a Western system, the Lazarus form
// with the mode and no code-page directive, as Lazarus writes a new unit.
QByteArray echoHeader(Target target) {
  return QByteArray(target == Target::Delphi ? "{$mode delphiunicode}{$codepage cp1252}\r\n"
                                             : "{$mode objfpc}{$H+}\r\n") +
         "program calls;\r\nuses EchoDialogs;\r\ntype TSnippet = procedure;\r\n";
}

QStringList echoArguments(Target target, const QString& dir) {
  QStringList args =
      target == Target::Delphi ? QStringList{"-Mdelphiunicode"} : QStringList{"-Mobjfpc", "-Sh"};
  return args << "-Fu" DC_ECHO_UNITS << "-FE" + dir;
}

// What one run of one snippet printed.
struct Run {
  std::vector<QList<QByteArray>> calls;  // the stand-ins' lines, split at blanks
  std::vector<QByteArray> branches;
};

struct Execution {
  QString output;  // of the compiler, or of the program when it failed
  std::map<std::pair<std::size_t, int>, Run> runs;
  std::map<std::size_t, std::string> unwritten;  // snippets left out of the program
  bool ran = false;
  qint64 compileMs = 0, runMs = 0;
};

// Compiles the program in dir and runs it once.
Execution compileAndRun(const QByteArray& src, const QStringList& args, const QString& dir) {
  Execution e;
  QElapsedTimer timer;
  timer.start();
  FpcRun run;
  const bool ended = runFpc(dir, "calls", src, args, run);
  e.compileMs = timer.restart();
  e.output = run.output;
  if (!ended || run.exitCode != 0) return e;

  QProcess program;
  program.start(dir + "/calls", {});
  if (!program.waitForFinished(120000) || program.exitStatus() != QProcess::NormalExit ||
      program.exitCode() != 0) {
    e.output = "the program failed: " + QString::fromLocal8Bit(program.readAllStandardError());
    return e;
  }
  e.runMs = timer.elapsed();
  Run* current = nullptr;
  for (const QByteArray& line : program.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> words = line.trimmed().split(' ');
    if (words[0] == "R" && words.size() == 3) {
      current = &e.runs[{words[1].toULongLong(), words[2].toInt()}];
    } else if (current && (words[0] == "D" || words[0] == "B")) {
      current->calls.push_back(words);
    } else if (current && words[0] == "G" && words.size() >= 2) {
      current->branches.push_back(line.trimmed().mid(2));  // a comment with no position too
    }
  }
  e.ran = true;
  return e;
}

Execution compileAndRun(const std::vector<Snippet>& table, const QString& dir) {
  const Bodies bodies = bodiesOf(table);
  Execution e = compileAndRun(
      programSource(kStandIns, "  Application := TApplication.Create;\r\n", bodies.lines),
      QStringList{"-Mdelphi", "-FE" + dir} + lazarusUnitPaths(), dir);
  e.unwritten = bodies.faults;
  return e;
}

Execution echoRun(const std::vector<Snippet>& table, Target target, const QString& dir) {
  const Bodies bodies = bodiesOf(table);
  Execution e = compileAndRun(programSource(echoHeader(target), "", bodies.lines),
                              echoArguments(target, dir), dir);
  e.unwritten = bodies.faults;
  return e;
}

// How a run prints a text it is given, and how its printing is read.
struct Printing {
  QByteArray (*expected)(const std::string& utf8);
  QByteArray (*read)(const QByteArray& printed);
  bool boxTextEndsAtNul;  // MessageBox is given PChar: a text ends at its first NUL
};

QByteArray asPrinted(const QByteArray& printed) { return printed; }

// The Lazarus units' stand-ins print the bytes as the literal held them,
// Windows-1252 for the model's tables.
QByteArray windows1252Hex(const std::string& utf8) {
  std::string bytes;
  if (!windows1252FromUtf8(utf8, bytes)) return "(beyond Windows-1252)";
  return bytes.empty() ? "-" : QByteArray::fromStdString(bytes).toHex().toUpper();
}

QByteArray utf8Hex(const std::string& utf8) {
  return utf8.empty() ? "-" : QByteArray::fromStdString(utf8).toHex().toUpper();
}

// Free Pascal's Windows-1252 has no character for the five bytes the code
// page leaves undefined, and reads U+FFFF where Delphi reads, as Windows
// does, the C1 control of the same number. Those five are read as U+FFFF on
// both sides: a byte left out or changed into another character is still
// seen.
bool undefinedIn1252(unsigned unit) {
  return unit == 0x81 || unit == 0x8D || unit == 0x8F || unit == 0x90 || unit == 0x9D;
}

QByteArray utf16Hex(const std::string& utf8) {
  const QString text = QString::fromUtf8(utf8);
  if (text.isEmpty()) return "-";
  QByteArray hex;
  for (const QChar c : text) {
    const unsigned unit = undefinedIn1252(c.unicode()) ? 0xFFFF : c.unicode();
    hex += QByteArray::number(unit, 16).toUpper().rightJustified(4, '0');
  }
  return hex;
}

QByteArray utf16AsRead(const QByteArray& printed) {
  if (printed == "-" || printed == "nil" || printed.size() % 4 != 0) return printed;
  QByteArray read = printed;
  for (qsizetype at = 0; at < read.size(); at += 4)
    if (undefinedIn1252(read.mid(at, 4).toUInt(nullptr, 16))) read.replace(at, 4, "FFFF");
  return read;
}

const Printing kLazarusUnitsPrinting{windows1252Hex, asPrinted, false};

Printing echoPrinting(Target target) {
  return target == Target::Delphi ? Printing{utf16Hex, utf16AsRead, true}
                                  : Printing{utf8Hex, asPrinted, true};
}

// What the run of `call` with button `press` must have printed, or an
// explanation of how it differs.
QByteArray checkRun(const Call& call, int press, const Run& run, const Printing& printing) {
  // The ordinals of TMsgDlgBtn in the Delphi and Lazarus units: mbYes 0,
  // mbNo 1, mbOK 2, mbCancel 3, mbAbort 4, mbRetry 5, mbIgnore 6, mbHelp 10.
  const auto ordinal = [](Button button) {
    switch (button) {
      case Button::Yes: return 0;
      case Button::No: return 1;
      case Button::OK: return 2;
      case Button::Cancel: return 3;
      case Button::Abort: return 4;
      case Button::Retry: return 5;
      case Button::Ignore: return 6;
    }
    return -1;
  };
  const auto boxText = [&](const std::string& text) {
    return printing.expected(printing.boxTextEndsAtNul ? text.substr(0, text.find('\0')) : text);
  };

  if (run.calls.size() != 1)
    return "the call ran " + QByteArray::number(run.calls.size()) + " times";
  QList<QByteArray> got = run.calls[0];
  QList<QByteArray> expected;
  const ButtonSet& set = call.box ? ButtonSetsBOX[call.set] : ButtonSetsDLG[call.set];
  const int count = set.count;
  if (call.box) {
    // The flags the compiled constants hold are those the preview passes.
    expected = {"B",
                QByteArray::number(set.flag | IconsBOX[call.style].flag |
                                   DefaultButtons[call.def - 1].flag),
                QByteArray::number(count), boxText(call.message), boxText(call.title)};
    for (qsizetype i = 3; i < std::min<qsizetype>(got.size(), 5); ++i)
      got[i] = printing.read(got[i]);
  } else {
    int mask = call.help ? 1 << 10 : 0;
    for (int i = 0; i < count; ++i) mask |= 1 << ordinal(set.buttons[std::size_t(i)]);
    expected = {"D",
                QByteArray::number(call.style),
                QByteArray::number(mask),
                QByteArray::number(call.context),
                QByteArray::number(count),
                printing.expected(call.message)};
    if (got.size() > 5) got[5] = printing.read(got[5]);
  }
  if (got != expected)
    return "the dialog was given\n    " + got.join(' ') + "\n  instead of\n    " +
           expected.join(' ');

  // The branch of the pressed button ran, and only that one: the if-form
  // takes the left button against all others.
  std::vector<QByteArray> branch;
  if (call.form == soIf) branch = {press == 0 ? "gauche" : "droit"};
  if (call.form == soCase)
    branch = {press == 0 ? "gauche" : (press == count - 1 ? "droit" : "central")};
  if (run.branches != branch) {
    QByteArray ran, wanted;
    for (const auto& b : run.branches) ran += " " + b;
    for (const auto& b : branch) wanted += " " + b;
    return "button " + QByteArray::number(press) +
           " ran the branches:" + (ran.isEmpty() ? QByteArray(" none") : ran) +
           "\n  instead of:" + (wanted.isEmpty() ? QByteArray(" none") : wanted);
  }
  return {};
}

QByteArray sourceLines(const Snippet& snippet) {
  QByteArray out;
  for (const auto& l : snippet.source) out += "    " + QByteArray::fromStdString(l) + "\n";
  return out;
}

// Every snippet's runs checked, one button after another: the faults of the
// first ten faulty snippets and their source, and how many there are.
QByteArray runFaults(const std::vector<Snippet>& table, const Execution& e,
                     const Printing& printing) {
  QByteArray faults;
  int faulty = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Call& call = *table[i].call;
    QByteArray fault;
    if (const auto unwritten = e.unwritten.find(i); unwritten != e.unwritten.end())
      fault = QByteArray::fromStdString(unwritten->second);
    const int count = (call.box ? ButtonSetsBOX.view() : ButtonSetsDLG.view())[call.set].count;
    for (int press = 0; fault.isEmpty() && press < count; ++press) {
      const auto run = e.runs.find({i, press});
      fault = run == e.runs.end() ? "it did not run" : checkRun(call, press, run->second, printing);
    }
    if (fault.isEmpty()) continue;
    if (++faulty <= 10)
      faults += "snippet " + QByteArray::number(i) + " (" + nameOf(table[i].target) + ", " +
                QByteArray::fromStdString(table[i].what) + "): " + fault + "\n" +
                sourceLines(table[i]);
  }
  if (faulty) faults += QByteArray::number(faulty) + " faulty snippets";
  return faults;
}

QByteArray report(const std::vector<Snippet>& table, const Compilation& c) {
  QByteArray out;
  std::map<std::size_t, std::vector<std::string>> bySnippet;
  for (const Fault& f : c.faults) bySnippet[f.snippet].push_back(f.message);
  for (const auto& [index, messages] : bySnippet) {
    if (index == std::string::npos)
      out += "outside any snippet:\n";
    else
      out += "snippet " + QByteArray::number(index) + " (" +
             QByteArray::fromStdString(table[index].what) + "):\n" + sourceLines(table[index]);
    for (const auto& m : messages) out += "  " + QByteArray::fromStdString(m) + "\n";
  }
  return out;
}

// Why the compiler cannot be run here, if it cannot.
QString missingCompiler(bool lazarusUnits) {
  if (!QFileInfo(DC_FPC).isExecutable())
    return "Free Pascal (fpc, Debian's fp-compiler) is not installed";
  if (lazarusUnits && QString(DC_LAZARUS_UNITS).isEmpty())
    return "the Lazarus units (Debian's lcl-units) are not installed";
  return {};
}

#define REQUIRE_COMPILER(lazarusUnits)                                           \
  if (const QString missing = missingCompiler(lazarusUnits); !missing.isEmpty()) \
  QSKIP(qPrintable(missing))

}  // namespace

class PascalTest : public QObject {
  Q_OBJECT
 private slots:
  void everySnippetCompiles_data();
  void everySnippetCompiles();
  void faultsAreTiedToTheirSnippet();
  void snippetsPassWhatWasComposed();
  void wrongTextOrFlagsAreCaught();
  void everySnippetShowsWhatWasTyped_data();
  void everySnippetShowsWhatWasTyped();
  void aLostCharacterIsCaught();
  void commandLineSnippetsShowWhatWasTyped();
};

void PascalTest::everySnippetCompiles_data() {
  QTest::addColumn<Target>("target");
  QTest::newRow("Delphi form, Delphi mode, Windows-1252") << Target::Delphi;
  QTest::newRow("Lazarus form, objfpc, UTF-8") << Target::Lazarus;
}

void PascalTest::everySnippetCompiles() {
  REQUIRE_COMPILER(true);
  QFETCH(Target, target);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const std::vector<Snippet> table = allSnippets(target);
  const Compilation c = compile(table, target, dir.path());
  QVERIFY2(c.ran, qPrintable("the compiler did not run: " + c.output));
  if (!c.faults.empty()) QFAIL(report(table, c).constData());
  QVERIFY2(c.exitCode == 0, qPrintable(c.output));
  // The unit really was compiled, not skipped.
  QVERIFY(QFile::exists(dir.filePath("snippets.ppu")));
  qInfo("%zu snippets compiled", table.size());
}

// The harness itself: a snippet that does not compile is found and named,
// and its neighbours are not blamed.
void PascalTest::faultsAreTiedToTheirSnippet() {
  REQUIRE_COMPILER(true);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const std::vector<Snippet> table{
      dlgSnippet("good", kMessage, 0, 0, false, "0", 0, soStandart),
      {"undoubled apostrophe", {"MessageDlg('l'\u00E9t\u00E9', mtWarning, [mbOk], 0);"}, {}},
      boxSnippet("good", "t", kMessage, 0, 5, 3, soCase),
      {"unknown constant", {"Application.MessageBox('a', 'b', MB_OK or MB_NOSUCH);"}, {}},
      dlgSnippet("good", {"l'\u00E9t\u00E9"}, 3, 3, true, "", 0, soIf),
  };
  const Compilation c = compile(table, Target::Delphi, dir.path());
  QVERIFY2(c.ran, qPrintable(c.output));
  QVERIFY(c.exitCode != 0);
  QCOMPARE(c.runs, 2);
  std::set<std::size_t> blamed;
  for (const Fault& f : c.faults) blamed.insert(f.snippet);
  QVERIFY2(blamed == (std::set<std::size_t>{1, 3}), qPrintable(c.output));
  QVERIFY(report(table, c).contains("MessageDlg('l'"));
}

// Compiled against the Lazarus units' constants and run, each snippet hands
// the dialog exactly the composed text, type or icon, buttons, default and
// help context, and the button pressed runs the branch whose comment names
// it.
void PascalTest::snippetsPassWhatWasComposed() {
  REQUIRE_COMPILER(true);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const std::vector<Snippet> table = snippetTable();
  const Execution e = compileAndRun(table, dir.path());
  QVERIFY2(e.ran, qPrintable(e.output));
  const QByteArray faults = runFaults(table, e, kLazarusUnitsPrinting);
  if (!faults.isEmpty()) QFAIL(faults.constData());
}

// The check itself: a literal that loses a character, a wrong constant and a
// swapped branch are each reported.
void PascalTest::wrongTextOrFlagsAreCaught() {
  REQUIRE_COMPILER(true);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  std::vector<Snippet> table{
      dlgSnippet("good", {"l'\u00E9t\u00E9"}, 3, 3, true, "7", 7, soCase),
      boxSnippet("good", "t'", {"a", "b"}, 2, 4, 2, soIf),
  };
  std::vector<Snippet> bad = table;
  bad[0].source[0] =
      "Case MessageDlg('l'+'\u00E9t\u00E9', mtConfirmation, [mbYes, mbNo, mbCancel, "
      "mbHelp], 7) of";
  std::swap(bad[1].source[1], bad[1].source[4]);
  bad.push_back(boxSnippet("good", "t", {"a"}, 0, 1, 1, soStandart));
  bad.back().source[0].replace(bad.back().source[0].find("MB_OKCANCEL"), 11, "MB_YESNO");
  table.insert(table.end(), bad.begin(), bad.end());

  const Execution e = compileAndRun(table, dir.path());
  QVERIFY2(e.ran, qPrintable(e.output));
  for (std::size_t i = 0; i < table.size(); ++i) {
    QByteArray faults;
    for (int press = 0; press < 2; ++press)
      faults += checkRun(*table[i].call, press, e.runs.at({i, press}), kLazarusUnitsPrinting);
    QVERIFY2(faults.isEmpty() == (i < 2), qPrintable(QString::number(i) + ": " + faults));
  }
}

void PascalTest::everySnippetShowsWhatWasTyped_data() {
  QTest::addColumn<Target>("target");
  QTest::newRow("Delphi form, Windows-1252 file, read as Delphi 2009 (UTF-16)") << Target::Delphi;
  QTest::newRow("Lazarus form, UTF-8 file, read as Lazarus (UTF-8 bytes)") << Target::Lazarus;
}

// Every case of both tables, compiled into one program against our stand-in
// and run once: each dialog is given exactly the lines typed, joined by CR,
// and the title, with the type or icon, buttons, default, help context and
// branches as composed.
void PascalTest::everySnippetShowsWhatWasTyped() {
  REQUIRE_COMPILER(false);
  QFETCH(Target, target);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const std::vector<Snippet> table = allSnippets(target);
  const Execution e = echoRun(table, target, dir.path());
  QVERIFY2(e.ran, qPrintable(e.output));
  const QByteArray faults = runFaults(table, e, echoPrinting(target));
  if (!faults.isEmpty()) QFAIL(faults.constData());
  qInfo("%zu snippets compiled in %lld ms and run in %lld ms", table.size(), e.compileMs, e.runMs);
}

// The check itself, in both forms: a character lost or changed on the way
// (a literal read in the wrong code page, a code the mode does not decode, a
// surrogate pair reversed, a no-break space made a space, a letter
// decomposed) is reported, and the same text written right is not.
void PascalTest::aLostCharacterIsCaught() {
  REQUIRE_COMPILER(false);
  struct Case {
    Target target;
    const char* line;
    Call call;
    bool good;
  };
  const Call polish = dlgCall({"Czy zapisa\u0107 zmiany ?"}, 0, 0, false, 0, soStandart);
  const Call summer = dlgCall({"l'\u00E9t\u00E9"}, 0, 0, false, 0, soStandart);
  const Call saved = boxCall("Prix\u00A0: 5\u202F\u20AC", {"Sauvegarde \U0001F4BE termin\u00E9e"},
                             0, 0, 1, soStandart);
  const char* const boxEnd = ", MB_OK or MB_ICONEXCLAMATION or MB_DEFBUTTON1);";
  const std::vector<Case> cases{
      {Target::Delphi, "MessageDlg('Czy zapisa'#$0107' zmiany ?', mtWarning, [mbOk], 0);", polish,
       true},
      {Target::Delphi, "MessageDlg('Czy zapisa? zmiany ?', mtWarning, [mbOk], 0);", polish, false},
      {Target::Delphi, "MessageDlg('l''\u00C3\u00A9t\u00C3\u00A9', mtWarning, [mbOk], 0);", summer,
       false},
      {Target::Delphi,
       "Application.MessageBox('Sauvegarde '#$D83D#$DCBE' termin\u00E9e', "
       "'Prix'#$00A0': 5'#$202F'\u20AC'",
       saved, true},
      {Target::Delphi,
       "Application.MessageBox('Sauvegarde '#$DCBE#$D83D' termin\u00E9e', "
       "'Prix'#$00A0': 5'#$202F'\u20AC'",
       saved, false},
      {Target::Delphi,
       "Application.MessageBox('Sauvegarde '#$D83D#$DCBE' termin\u00E9e', 'Prix : 5'#$202F'\u20AC'",
       saved, false},
      {Target::Lazarus, "MessageDlg('Czy zapisa\u0107 zmiany ?', mtWarning, [mbOk], 0);", polish,
       true},
      {Target::Lazarus, "MessageDlg('Czy zapisa'#$0107' zmiany ?', mtWarning, [mbOk], 0);", polish,
       false},
      {Target::Lazarus, "MessageDlg('l'''#233't'#233, mtWarning, [mbOk], 0);", summer, false},
      {Target::Lazarus,
       "Application.MessageBox('Sauvegarde \U0001F4BE termin\u00E9e', 'Prix\u00A0: 5\u202F\u20AC'",
       saved, true},
      {Target::Lazarus,
       "Application.MessageBox('Sauvegarde \U0001F4BE termine\u0301e', "
       "'Prix\u00A0: 5\u202F\u20AC'",
       saved, false},
      {Target::Lazarus,
       "Application.MessageBox('Sauvegarde \U0001F4BE termin\u00E9e', 'Prix\u00A0: 5 \u20AC'",
       saved, false},
  };
  for (Target target : {Target::Delphi, Target::Lazarus}) {
    std::vector<Snippet> table;
    std::vector<bool> good;
    for (const Case& c : cases) {
      if (c.target != target) continue;
      const std::string line = std::string(c.line) + (c.call.box ? boxEnd : "");
      table.push_back({"by hand", {line}, c.call, target});
      good.push_back(c.good);
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Execution e = echoRun(table, target, dir.path());
    QVERIFY2(e.ran, qPrintable(e.output));
    for (std::size_t i = 0; i < table.size(); ++i) {
      const auto run = e.runs.find({i, 0});
      QVERIFY(run != e.runs.end());
      const QByteArray fault = checkRun(*table[i].call, 0, run->second, echoPrinting(target));
      QVERIFY2(
          fault.isEmpty() == good[i],
          qPrintable(QString(nameOf(target)) + ": " + QString::fromStdString(table[i].source[0]) +
                     "\n  " + (fault.isEmpty() ? QByteArray("passed") : fault)));
    }
  }
}

// From the command line as a user types it, in each way of asking for a
// form: what it writes, put whole into the stand-in's program, shows the
// text typed. A file holds CR LF line ends, as "Sauver" writes them.
void PascalTest::commandLineSnippetsShowWhatWasTyped() {
  REQUIRE_COMPILER(false);
  const Lines message{"Czy zapisa\u0107 zmiany ?",
                      "Enregistrer \u00AB\u00A0l'\u00E9t\u00E9\u00A0\u00BB\u202F?",
                      "\u05E9\u05DE\u05D5\u05E8 'q\u0301' \U0001F4BE \u4FDD\u5B58"};
  const std::string title = "Sauvegarde\u00A0: \u0141\u00F3d\u017A \u20AC \U0001F600";
  struct Case {
    const char* what;
    QStringList args;
    Call call;
  };
  const std::vector<Case> cases{
      {"dlg, case form",
       {"dlg", "--type", "mtConfirmation", "--buttons", "mbYes,mbNo,mbCancel", "--help-context",
        "7", "--form", "case"},
       dlgCall(message, 3, 3, true, 7, soCase)},
      {"box, if form",
       {"box", "--title", QString::fromStdString(title), "--icon", "MB_ICONQUESTION", "--buttons",
        "MB_YESNO", "--default", "2", "--form", "if"},
       boxCall(title, message, 3, 2, 2, soIf)},
  };
  struct Way {
    QStringList options;
    bool toFile;
    Target target;
  };
  const std::vector<Way> ways{
      {{"--target", "delphi"}, true, Target::Delphi},
      {{"--encoding", "windows-1252"}, true, Target::Delphi},
      {{}, true, Target::Delphi},
      {{"--target", "delphi"}, false, Target::Delphi},
      {{"--target", "lazarus"}, true, Target::Lazarus},
      {{"--encoding", "utf-8"}, true, Target::Lazarus},
      {{"--target", "lazarus"}, false, Target::Lazarus},
  };
  QByteArray input;
  for (const std::string& line : message) input += QByteArray::fromStdString(line) + "\n";

  for (Target target : {Target::Delphi, Target::Lazarus}) {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    std::vector<Snippet> table;
    std::vector<std::vector<QByteArray>> bodies;
    for (const Way& way : ways)
      for (const Case& c : cases) {
        if (way.target != target) continue;
        const QString file = dir.filePath(QString("snippet%1.pas").arg(table.size()));
        QStringList args = c.args + way.options;
        if (way.toFile) args << "-o" << file;
        QProcess generator;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LC_ALL", "C.UTF-8");
        generator.setProcessEnvironment(environment);
        generator.start(DC_GENERATOR, args);
        generator.write(input);
        generator.closeWriteChannel();
        QVERIFY(generator.waitForFinished(30000));
        const QByteArray said = "dialogcrafter-gen " + args.join(' ').toUtf8() + ": " +
                                generator.readAllStandardError();
        QVERIFY2(generator.exitStatus() == QProcess::NormalExit && generator.exitCode() == 0,
                 said.constData());
        QByteArray bytes = generator.readAllStandardOutput();
        if (way.toFile) {
          QFile written(file);
          QVERIFY(written.open(QIODevice::ReadOnly));
          bytes = written.readAll();
          QVERIFY2(bytes.endsWith("\r\n") && bytes.count('\n') == bytes.count("\r\n"),
                   said.constData());
        }
        QVERIFY2(bytes.endsWith('\n'), said.constData());
        bytes.chop(1);
        std::vector<QByteArray>& body = bodies.emplace_back();
        Lines source;
        for (const QByteArray& line : bytes.split('\n')) {
          body.push_back(line.endsWith('\r') ? line.chopped(1) : line);
          source.push_back(target == Target::Delphi ? utf8FromWindows1252(body.back().toStdString())
                                                    : body.back().toStdString());
        }
        table.push_back(
            {std::string(c.what) + ", " + args.join(' ').toStdString(), source, c.call, target});
      }
    const Execution e = compileAndRun(programSource(echoHeader(target), "", bodies),
                                      echoArguments(target, dir.path()), dir.path());
    QVERIFY2(e.ran, qPrintable(e.output));
    const QByteArray faults = runFaults(table, e, echoPrinting(target));
    if (!faults.isEmpty()) QFAIL(faults.constData());
  }
}

QTEST_GUILESS_MAIN(PascalTest)
#include "test_pascal.moc"

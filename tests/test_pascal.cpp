// SPDX-License-Identifier: MIT
// Every kind of snippet the generator writes, compiled by a real Object Pascal
// compiler (Free Pascal in Delphi mode) against the Lazarus units that declare
// MessageDlg, Application.MessageBox and the Windows constants. All snippets
// go into one unit, one procedure each, so one compiler run checks them all.
#include <QDir>
#include <QFile>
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
#include "SourceLines.h"

namespace {

using Lines = std::vector<std::string>;

// What the dialog of a snippet's call must be given, in the platform's own
// values, and the text it must show.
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
  std::string what;  // plain ASCII, for the report
  Lines source;
  std::optional<Call> call;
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

Snippet dlgSnippet(std::string what, Lines lines, int style, int set, bool help,
                   std::string context, long long contextValue, TSortie form) {
  const TAppelDLG record{lines, style, set, help, std::move(context), form};
  Call call;
  call.message = joined(lines);
  call.style = style;
  call.set = set;
  call.help = help;
  call.context = help ? contextValue : 0;
  call.form = form;
  return {std::move(what), linesOf(GenererSourceDLG(record)), call};
}

Snippet boxSnippet(std::string what, std::string title, Lines lines, int style, int set, int def,
                   TSortie form) {
  const TAppelBOX record{title, lines, style, set, def, form};
  Call call;
  call.box = true;
  call.message = joined(lines);
  call.title = std::move(title);
  call.style = style;
  call.set = set;
  call.def = def;
  call.form = form;
  return {std::move(what), linesOf(GenererSourceBOX(record)), call};
}

const Lines kMessage{"Ici votre message", "En multiligne..."};
const char* const kForms[] = {"Standart", "If", "Case"};

std::string describe(const char* call, TSortie form, const std::string& rest) {
  return std::string(call) + ", " + kForms[form] + ", " + rest;
}

// A string of n characters cycling through words, blanks and apostrophes.
std::string prose(std::size_t n) {
  static const std::string words =
      "l'\xE9t\xE9 d'une ann\xE9"
      "e, 'cit\xE9' et ''doubl\xE9'' ";
  std::string s;
  while (s.size() < n) s += words;
  s.resize(n);
  return s;
}

std::vector<Snippet> snippetTable() {
  std::vector<Snippet> table;
  // Every form on every set, with every type and Help off and on; every icon
  // and every default button: as many as the model's tables hold.
  std::vector<TSortie> forms;
  for (const OutputForm& output : OutputForms) forms.push_back(output.form);
  const int setsDLG = int(ButtonSetsDLG.size()), setsBOX = int(ButtonSetsBOX.size());
  for (TSortie form : forms)
    for (int set = 0; set < std::max(setsDLG, setsBOX); ++set) {
      for (int style = 0; set < setsDLG && style < int(MessageTypesDLG.size()); ++style)
        for (bool help : {false, true}) {
          const std::string what = "set " + std::to_string(set) + ", type " +
                                   std::to_string(style) + (help ? ", help 12" : ", no help");
          table.push_back(dlgSnippet(describe("MessageDlg", form, what), kMessage, style, set, help,
                                     "12", 12, form));
        }
      for (int style = 0; set < setsBOX && style < int(IconsBOX.size()); ++style)
        for (int def = 1; def <= int(DefaultButtons.size()); ++def) {
          const std::string what = "set " + std::to_string(set) + ", icon " +
                                   std::to_string(style) + ", default " + std::to_string(def);
          table.push_back(boxSnippet(describe("MessageBox", form, what), "Titre de la fen\xEAtre",
                                     kMessage, style, set, def, form));
        }
    }

  // Help contexts as the masked field may hold them, and the value each means.
  const std::pair<const char*, long long> contexts[] = {
      {"", 0},           {"0", 0}, {"007", 7}, {"1 2 3", 123}, {"   ", 0}, {"999999999", 999999999},
      {"99999999999", 0}};
  for (const auto& [context, value] : contexts)
    table.push_back(dlgSnippet(
        describe("MessageDlg", soStandart, std::string("help context '") + context + "'"), kMessage,
        0, 1, true, context, value, soStandart));

  // Descriptions no window produces still give valid source: an index
  // outside its table is read as its plainest entry (no picture, OK alone,
  // the first button as default).
  Snippet d =
      dlgSnippet("MessageDlg, indices outside the tables", kMessage, -1, 9, false, "0", 0, soIf);
  d.call->style = 4;
  d.call->set = 0;
  table.push_back(d);
  Snippet b =
      boxSnippet("MessageBox, indices outside the tables", "t", kMessage, 12, -3, 0, soCase);
  b.call->style = 4;
  b.call->set = 0;
  b.call->def = 1;
  table.push_back(b);

  // Texts that need care, in every form of both calls.
  std::string control;
  for (int c = 0; c < 32; ++c) control += char(c);
  control += '\x7F';
  std::string high;
  for (int c = 0x80; c <= 0xFF; ++c) high += char(c);
  struct Text {
    const char* what;
    Lines message;
    std::string title;
  };
  const std::vector<Text> texts{
      {"apostrophes", {"l'\xE9t\xE9", "'", "''", "'''", "C'est l'heure d'y aller'"}, "L'\xE9t\xE9"},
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
                                   "5", 5, form));
        table.push_back(
            boxSnippet(describe("MessageBox", form, what), t.title, t.message, 3, set, 2, form));
      }
  return table;
}

// The snippets as one Windows-1252 unit with CR LF line ends, as "Sauver"
// writes them; lineOwner[k] is the snippet on line k+1, or npos.
QByteArray unitSource(const std::vector<Snippet>& table, const QByteArray& name,
                      std::vector<std::size_t>& lineOwner) {
  QByteArray src;
  lineOwner.clear();
  auto line = [&](const QByteArray& text, std::size_t owner = std::string::npos) {
    src += text + "\r\n";
    lineOwner.push_back(owner);
  };
  line("unit " + name + ";");
  line("{$codepage cp1252}");
  line("interface");
  line("uses Forms, Dialogs, Controls, LCLType;");
  for (std::size_t i = 0; i < table.size(); ++i)
    line("procedure Snippet" + QByteArray::number(i) + ";");
  line("implementation");
  for (std::size_t i = 0; i < table.size(); ++i) {
    line("{ " + QByteArray::fromStdString(table[i].what) + " }");
    line("procedure Snippet" + QByteArray::number(i) + ";", i);
    line("begin", i);
    for (const auto& l : table[i].source) line(QByteArray::fromStdString(l), i);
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

// Writes the source as `name`.pas in dir and runs the compiler on it in
// Delphi mode, warnings counted as errors, against the Lazarus units. False
// when the file cannot be written or the compiler does not end normally.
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
  QStringList args{"-Mdelphi", "-Sew", "-vew", "-FU" + dir};
  args << extra;
  for (const QString& unitDir : QString(DC_LAZARUS_UNITS).split(':', Qt::SkipEmptyParts))
    args << "-Fu" + unitDir;
  args << file.fileName();
  QProcess fpc;
  fpc.setProcessChannelMode(QProcess::MergedChannels);
  fpc.start(DC_FPC, args);
  if (!fpc.waitForFinished(120000)) return false;
  run.output = QString::fromLocal8Bit(fpc.readAll());
  if (fpc.exitStatus() != QProcess::NormalExit) return false;
  run.exitCode = fpc.exitCode();
  return true;
}

// One run of the compiler on the snippets listed in `chosen`; faults name
// their index in the table. `fatal` is the snippet that stopped the run.
bool compileOnce(const std::vector<Snippet>& table, const std::vector<std::size_t>& chosen,
                 const QString& dir, Compilation& c, std::size_t& fatal) {
  std::vector<Snippet> unit;
  for (std::size_t i : chosen) unit.push_back(table[i]);
  const QByteArray name = "snippets";
  std::vector<std::size_t> lineOwner;
  const QByteArray src = unitSource(unit, name, lineOwner);
  FpcRun run;
  ++c.runs;
  if (!runFpc(dir, name, src, {"-Se1000"}, run)) return false;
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
Compilation compile(const std::vector<Snippet>& table, const QString& dir) {
  std::vector<std::size_t> chosen(table.size());
  for (std::size_t i = 0; i < chosen.size(); ++i) chosen[i] = i;
  Compilation c;
  for (;;) {
    std::size_t fatal = std::string::npos;
    if (!compileOnce(table, chosen, dir, c, fatal)) return c;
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

// The snippets in the stand-ins' program, without a code-page directive so
// that the compiler keeps the bytes of the literals as they are.
QByteArray callsProgram(const std::vector<Snippet>& table) {
  QByteArray src = kStandIns;
  for (std::size_t i = 0; i < table.size(); ++i) {
    src += "procedure Snippet" + QByteArray::number(i) + ";\nbegin\n";
    for (std::string l : table[i].source) {
      // A branch's comment, whatever its wording, names the button's position
      // as a word of its own.
      const auto open = l.find('{'), close = l.find('}');
      if (open != std::string::npos && close != std::string::npos && open < close)
        for (const char* position : kPositions) {
          const std::string comment = l.substr(open, close + 1 - open);
          if (comment.find(std::string(" ") + position + " ") != std::string::npos) {
            l.replace(open, comment.size(), std::string("Branch('") + position + "');");
            break;
          }
        }
      src += QByteArray::fromStdString(l) + "\r\n";
    }
    src += "end;\n";
  }
  src += "const Snippets: array[0.." + QByteArray::number(table.size() - 1) + "] of TSnippet = (";
  for (std::size_t i = 0; i < table.size(); ++i)
    src += (i ? ", Snippet" : "Snippet") + QByteArray::number(i);
  src +=
      ");\nvar I, K: Integer;\nbegin\n  Application := TApplication.Create;\n"
      "  for I := Low(Snippets) to High(Snippets) do\n    for K := 0 to 2 do begin\n"
      "      Press := K;\n      Writeln('R ', I, ' ', K);\n      Snippets[I]();\n"
      "    end;\nend.\n";
  return src;
}

// What one run of one snippet printed.
struct Run {
  std::vector<QList<QByteArray>> calls;  // the stand-ins' lines, split at blanks
  std::vector<QByteArray> branches;
};

QByteArray hex(const std::string& s) {
  return s.empty() ? "-" : QByteArray::fromStdString(s).toHex().toUpper();
}

// What the run of `call` with button `press` must have printed, or an
// explanation of how it differs.
QByteArray checkRun(const Call& call, int press, const Run& run) {
  // The ordinals of TMsgDlgBtn in the Lazarus units: mbYes 0, mbNo 1,
  // mbOK 2, mbCancel 3, mbAbort 4, mbRetry 5, mbIgnore 6, mbHelp 10.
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

  if (run.calls.size() != 1)
    return "the call ran " + QByteArray::number(run.calls.size()) + " times";
  const QList<QByteArray>& got = run.calls[0];
  QList<QByteArray> expected;
  const ButtonSet& set = call.box ? ButtonSetsBOX[call.set] : ButtonSetsDLG[call.set];
  const int count = set.count;
  if (call.box) {
    // The flags the compiled constants hold are those the preview passes.
    expected = {"B",
                QByteArray::number(set.flag | IconsBOX[call.style].flag |
                                   DefaultButtons[call.def - 1].flag),
                QByteArray::number(count), hex(call.message), hex(call.title)};
  } else {
    int mask = call.help ? 1 << 10 : 0;
    for (int i = 0; i < count; ++i) mask |= 1 << ordinal(set.buttons[std::size_t(i)]);
    expected = {"D",
                QByteArray::number(call.style),
                QByteArray::number(mask),
                QByteArray::number(call.context),
                QByteArray::number(count),
                hex(call.message)};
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
    QByteArray ran;
    for (const auto& b : run.branches) ran += " " + b;
    return "button " + QByteArray::number(press) + " ran the branches:" + ran;
  }
  return {};
}

struct Execution {
  QString output;  // of the compiler, or of the program when it failed
  std::map<std::pair<std::size_t, int>, Run> runs;
  bool ran = false;
};

Execution compileAndRun(const std::vector<Snippet>& table, const QString& dir) {
  Execution e;
  const QByteArray src = callsProgram(table);
  FpcRun run;
  const bool ended = runFpc(dir, "calls", src, {"-FE" + dir}, run);
  e.output = run.output;
  if (!ended || run.exitCode != 0) return e;

  QProcess program;
  program.start(dir + "/calls", {});
  if (!program.waitForFinished(120000) || program.exitStatus() != QProcess::NormalExit ||
      program.exitCode() != 0) {
    e.output = "the program failed: " + QString::fromLocal8Bit(program.readAllStandardError());
    return e;
  }
  Run* current = nullptr;
  for (const QByteArray& line : program.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> words = line.trimmed().split(' ');
    if (words[0] == "R" && words.size() == 3) {
      current = &e.runs[{words[1].toULongLong(), words[2].toInt()}];
    } else if (current && (words[0] == "D" || words[0] == "B")) {
      current->calls.push_back(words);
    } else if (current && words[0] == "G" && words.size() == 2) {
      current->branches.push_back(words[1]);
    }
  }
  e.ran = true;
  return e;
}

QByteArray report(const std::vector<Snippet>& table, const Compilation& c) {
  QByteArray out;
  std::map<std::size_t, std::vector<std::string>> bySnippet;
  for (const Fault& f : c.faults) bySnippet[f.snippet].push_back(f.message);
  for (const auto& [index, messages] : bySnippet) {
    if (index == std::string::npos) {
      out += "outside any snippet:\n";
    } else {
      out += "snippet " + QByteArray::number(index) + " (" +
             QByteArray::fromStdString(table[index].what) + "):\n";
      for (const auto& l : table[index].source)
        out += "    " + QString::fromLatin1(l).toUtf8() + "\n";
    }
    for (const auto& m : messages) out += "  " + QByteArray::fromStdString(m) + "\n";
  }
  return out;
}

}  // namespace

class PascalTest : public QObject {
  Q_OBJECT
 private slots:
  void everySnippetCompiles();
  void faultsAreTiedToTheirSnippet();
  void snippetsPassWhatWasComposed();
  void wrongTextOrFlagsAreCaught();
};

void PascalTest::everySnippetCompiles() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const std::vector<Snippet> table = snippetTable();
  const Compilation c = compile(table, dir.path());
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
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const std::vector<Snippet> table{
      dlgSnippet("good", kMessage, 0, 0, false, "0", 0, soStandart),
      {"undoubled apostrophe", {"MessageDlg('l'\xE9t\xE9', mtWarning, [mbOk], 0);"}, {}},
      boxSnippet("good", "t", kMessage, 0, 5, 3, soCase),
      {"unknown constant", {"Application.MessageBox('a', 'b', MB_OK or MB_NOSUCH);"}, {}},
      dlgSnippet("good", {"l'\xE9t\xE9"}, 3, 3, true, "", 0, soIf),
  };
  const Compilation c = compile(table, dir.path());
  QVERIFY2(c.ran, qPrintable(c.output));
  QVERIFY(c.exitCode != 0);
  QCOMPARE(c.runs, 2);
  std::set<std::size_t> blamed;
  for (const Fault& f : c.faults) blamed.insert(f.snippet);
  QVERIFY2(blamed == (std::set<std::size_t>{1, 3}), qPrintable(c.output));
  QVERIFY(report(table, c).contains("MessageDlg('l'"));
}

// Compiled and run, each snippet hands the dialog exactly the composed text,
// type or icon, buttons, default and help context, and the button pressed
// runs the branch whose comment names it.
void PascalTest::snippetsPassWhatWasComposed() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const std::vector<Snippet> table = snippetTable();
  const Execution e = compileAndRun(table, dir.path());
  QVERIFY2(e.ran, qPrintable(e.output));
  QByteArray faults;
  int faulty = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Call& call = *table[i].call;
    for (int press = 0; press < 3; ++press) {
      const auto run = e.runs.find({i, press});
      if (run == e.runs.end()) {
        faults += "snippet " + QByteArray::number(i) + " did not run\n";
        break;
      }
      const int count = (call.box ? ButtonSetsBOX : ButtonSetsDLG)[call.set].count;
      if (press >= count) break;
      const QByteArray fault = checkRun(call, press, run->second);
      if (fault.isEmpty()) continue;
      if (++faulty <= 10) {
        faults += "snippet " + QByteArray::number(i) + " (" +
                  QByteArray::fromStdString(table[i].what) + "): " + fault + "\n";
        for (const auto& l : table[i].source)
          faults += "    " + QString::fromLatin1(l).toUtf8() + "\n";
      }
      break;
    }
  }
  if (!faults.isEmpty())
    QFAIL((faults + QByteArray::number(faulty) + " faulty snippets").constData());
}

// The check itself: a literal that loses a character, a wrong constant and a
// swapped branch are each reported.
void PascalTest::wrongTextOrFlagsAreCaught() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  std::vector<Snippet> table{
      dlgSnippet("good", {"l'\xE9t\xE9"}, 3, 3, true, "7", 7, soCase),
      boxSnippet("good", "t'", {"a", "b"}, 2, 4, 2, soIf),
  };
  std::vector<Snippet> bad = table;
  bad[0].source[0] =
      "Case MessageDlg('l'+'\xE9t\xE9', mtConfirmation, [mbYes, mbNo, mbCancel, "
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
      faults += checkRun(*table[i].call, press, e.runs.at({i, press}));
    QVERIFY2(faults.isEmpty() == (i < 2), qPrintable(QString::number(i) + ": " + faults));
  }
}

QTEST_GUILESS_MAIN(PascalTest)
#include "test_pascal.moc"

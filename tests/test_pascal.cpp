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
#include <map>
#include <set>

#include "Calls.h"
#include "Generator.h"

namespace {

using Lines = std::vector<std::string>;

struct Snippet {
  std::string what;  // plain ASCII, for the report
  Lines source;
};

struct Fault {
  std::size_t snippet;  // index into the table, or npos when outside every snippet
  std::string message;
};

TAppelDLG dlg(Lines lines, int style, int buttons, bool help, std::string context, TSortie form) {
  return {std::move(lines), style, buttons, help, std::move(context), form};
}

TAppelBOX box(std::string title, Lines lines, int style, int buttons, int def, TSortie form) {
  return {std::move(title), std::move(lines), style, buttons, def, form};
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
  const TSortie forms[] = {soStandart, soIf, soCase};

  // Every form on every set, with every type and Help off and on; every icon
  // and every default button.
  for (TSortie form : forms)
    for (int set = 0; set < 6; ++set) {
      for (int style = 0; style < 5; ++style)
        for (bool help : {false, true}) {
          const std::string what = "set " + std::to_string(set) + ", type " +
                                   std::to_string(style) + (help ? ", help 12" : ", no help");
          table.push_back({describe("MessageDlg", form, what),
                           GenererSourceDLG(dlg(kMessage, style, set, help, "12", form))});
        }
      for (int style = 0; style < 5; ++style)
        for (int def = 1; def <= 3; ++def) {
          const std::string what = "set " + std::to_string(set) + ", icon " +
                                   std::to_string(style) + ", default " + std::to_string(def);
          table.push_back(
              {describe("MessageBox", form, what),
               GenererSourceBOX(box("Titre de la fen\xEAtre", kMessage, style, set, def, form))});
        }
    }

  // Help contexts as the masked field may hold them.
  for (const char* context : {"", "0", "007", "1 2 3", "   ", "2147483647", "99999999999"})
    table.push_back(
        {describe("MessageDlg", soStandart, std::string("help context '") + context + "'"),
         GenererSourceDLG(dlg(kMessage, 0, 1, true, context, soStandart))});

  // Descriptions no window produces still give valid source.
  table.push_back({"MessageDlg, indices outside the tables",
                   GenererSourceDLG(dlg(kMessage, -1, 9, false, "0", soIf))});
  table.push_back({"MessageBox, indices outside the tables",
                   GenererSourceBOX(box("t", kMessage, 12, -3, 0, soCase))});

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
        table.push_back({describe("MessageDlg", form, what),
                         GenererSourceDLG(dlg(t.message, 3, set, set == 3, "5", form))});
        table.push_back({describe("MessageBox", form, what),
                         GenererSourceBOX(box(t.title, t.message, 3, set, 2, form))});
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

// One run of the compiler on the snippets listed in `chosen`; faults name
// their index in the table. `fatal` is the snippet that stopped the run.
bool compileOnce(const std::vector<Snippet>& table, const std::vector<std::size_t>& chosen,
                 const QString& dir, Compilation& c, std::size_t& fatal) {
  std::vector<Snippet> unit;
  for (std::size_t i : chosen) unit.push_back(table[i]);
  const QByteArray name = "snippets";
  std::vector<std::size_t> lineOwner;
  const QByteArray src = unitSource(unit, name, lineOwner);
  QFile file(dir + "/" + name + ".pas");
  if (!file.open(QIODevice::WriteOnly) || file.write(src) != src.size() || !file.flush())
    return false;
  file.close();

  QStringList args{"-Mdelphi", "-Sew", "-Se1000", "-vew", "-FU" + dir};
  for (const QString& unitDir : QString(DC_LAZARUS_UNITS).split(':', Qt::SkipEmptyParts))
    args << "-Fu" + unitDir;
  args << file.fileName();
  QProcess fpc;
  fpc.setProcessChannelMode(QProcess::MergedChannels);
  fpc.start(DC_FPC, args);
  ++c.runs;
  if (!fpc.waitForFinished(120000) || fpc.exitStatus() != QProcess::NormalExit) return false;
  c.exitCode = fpc.exitCode();
  c.output = QString::fromLocal8Bit(fpc.readAll());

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
      {"good", GenererSourceDLG(dlg(kMessage, 0, 0, false, "0", soStandart))},
      {"undoubled apostrophe", {"MessageDlg('l'\xE9t\xE9', mtWarning, [mbOk], 0);"}},
      {"good", GenererSourceBOX(box("t", kMessage, 0, 5, 3, soCase))},
      {"unknown constant", {"Application.MessageBox('a', 'b', MB_OK or MB_NOSUCH);"}},
      {"good", GenererSourceDLG(dlg({"l'\xE9t\xE9"}, 3, 3, true, "", soIf))},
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

QTEST_GUILESS_MAIN(PascalTest)
#include "test_pascal.moc"

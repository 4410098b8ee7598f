// SPDX-License-Identifier: MIT
// The program as an editor starts it: what "Insérer" puts in place of a
// selection or writes into a unit (the call rewritten in place, the user's
// code, encoding, line ends and indentation kept), and every other way out,
// which leaves the editor's text as it was.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <string>
#include <variant>

#include "Console.h"
#include "CreateWindows.h"
#include "EditorSession.h"
#include "Fiche_Generale.h"
#include "Files.h"
#include "ModalScript.h"
#include "Reader.h"
#include "Splice.h"
#include "WindowCheck.h"
#include "copyDLG.h"

namespace {

// An editor's text opened as the window opens it, without a window.
EditorText textOf(const std::string& bytes, std::size_t line = 0) {
  EditorText text;
  text.bytes = bytes;
  text.line = line;
  std::string_view utf8 = bytes;
  std::string decoded;
  QStringDecoder decoder(QStringConverter::Utf8);
  const QString decodedText = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
  if (decoder.hasError()) {
    decoded = utf8FromWindows1252(bytes);
    utf8 = decoded;
    text.opened.encoding = SourceEncoding::Windows1252;
  } else if (utf8.starts_with("\xEF\xBB\xBF")) {
    utf8.remove_prefix(3);
    text.opened.encoding = SourceEncoding::Utf8WithMark;
  }
  text.opened.text = utf8;
  const ReadResult read = line ? readCallAt(text.opened.text, line) : readCall(text.opened.text);
  if (const auto* call = std::get_if<ReadCall>(&read)) text.opened.call = *call;
  text.opened.refused =
      std::holds_alternative<ReadRefusal>(read) && !std::get<ReadRefusal>(read).noCall;
  text.opened.read = !text.opened.refused;
  return text;
}

BuiltCall dlg(const TAppelDLG& call, Target target = Target::Delphi) {
  return {CallPage::DLG, call, initialCallBOX(), target};
}

std::string inserted(const EditorText& text, const BuiltCall& built) {
  const auto result = insertionBytes(text, built);
  if (const QString* why = std::get_if<QString>(&result))
    return "(refused: " + why->toStdString() + ")";
  return std::get<std::string>(result);
}

// The text with `length` bytes from the first `what` on replaced.
std::string replaced(const std::string& text, std::string_view what, std::size_t length,
                     std::string_view with) {
  const std::size_t at = text.find(what);
  if (at == std::string::npos) return "(not found: " + std::string(what) + ")";
  return text.substr(0, at) + std::string(with) + text.substr(at + length);
}

std::string crlf(const std::string& lf) {
  std::string out;
  for (const char c : lf) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

const std::string Unit =
    "unit Fichiers;\n"
    "\n"
    "interface\n"
    "\n"
    "implementation\n"
    "\n"
    "uses Dialogs;\n"
    "\n"
    "procedure Fermer;\n"
    "begin\n"
    "  if MessageDlg('Enregistrer ?', mtConfirmation, [mbYes, mbNo], 0) = mrYes then\n"
    "    Enregistrer;\n"
    "  MessageDlg('Ferm\xC3\xA9', mtInformation, [mbOK], 0);\n"
    "  Close;\n"
    "end;\n"
    "\n"
    "end.\n";

// Memory for standard output, as the editor's pipe.
struct Output {
  std::string bytes;
  StandardStreams streams;
  Output() {
    streams.write = [this](std::string_view b) {
      bytes.append(b);
      return true;
    };
    streams.writeError = [](std::string_view) { return true; };
  }
  Output(const Output&) = delete;
};

template <typename T>
T* control(QWidget* window, const char* name) {
  T* w = window->findChild<T*>(name);
  if (!w) qFatal("no control %s", name);
  return w;
}

QToolButton* insertButton() { return control<QToolButton>(clipboardDLG(), "SpeedButton3"); }

// Outlives each test function: a session left by a failed one still writes
// there as cleanup ends it.
Output output;

// "Construire" on the page shown, then the steps on the windows it opens.
bool build(std::vector<ModalScript::Step> steps) {
  ModalScript script(std::move(steps));
  return script.run([] {
    if (control<QTabWidget>(FormGenerale, "PageControl1")->currentIndex() == 0)
      FormGenerale->ConstruireDLGClick();
    else
      FormGenerale->SpeedButton3Click();
  });
}

ModalScript::Step pressInsert() {
  return [](QWidget* modal) {
    QCOMPARE(modal, static_cast<QWidget*>(ClipboardDLG));
    QVERIFY(insertButton()->isVisible());
    QTest::mouseClick(insertButton(), Qt::LeftButton);
  };
}

// A message shown over the window: its text kept, answered with `button`.
ModalScript::Step answer(QString* text, const QString& button) {
  return [text, button](QWidget* modal) {
    if (auto* label = modal->findChild<QLabel*>("message")) *text = label->text();
    pressButton(button)(modal);
  };
}

// Shows the main window as the program does, once the session is set up,
// answering the notices it tells once up.
bool showAnswering(std::vector<ModalScript::Step> notices = {}) {
  const std::size_t count = notices.size();
  ModalScript script(std::move(notices));
  return script.run([&] {
    FormGenerale->show();
    QVERIFY(QTest::qWaitForWindowExposed(FormGenerale));
    QVERIFY(QTest::qWaitFor(
        [&] {
          return std::size_t(script.stepsRun()) == count && !QApplication::activeModalWidget();
        },
        5000));
  });
}

}  // namespace

class EditorTest : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();

  void insertion_data();
  void insertion();
  void insertionRefused();

  void filterInserts();
  void filterWaysOut_data();
  void filterWaysOut();
  void filterPlainText();
  void filterTextNotRead();
  void filterNotUtf8();
  void editRewritesTheUnit_data();
  void editRewritesTheUnit();
  void editInsertsAtALineWithoutCall();
  void editLeavesAChangedFile();
  void editNoText();
  void editLeftUntouched();
};

void EditorTest::init() {
  output.bytes.clear();
  createWindows();
}

void EditorTest::cleanup() {
  finishEditorSession();
  delete FormGenerale;
  FormGenerale = nullptr;
  checkNoWindowLeft();
}

// What takes the editor's text's place, for each kind of text.
void EditorTest::insertion_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<int>("line");
  QTest::addColumn<int>("form");  // of the call built from the one read
  QTest::addColumn<QByteArray>("message");
  QTest::addColumn<int>("target");
  QTest::addColumn<QByteArray>("expected");
  const QByteArray bare = "  x := 1; MessageDlg('Bonjour', mtWarning, [mbYes, mbNo], 0); y;\n";
  QTest::newRow("the call alone rewritten, the user's code kept")
      << bare << 0 << int(soStandart) << QByteArray("Salut") << int(Target::Delphi)
      << QByteArray("  x := 1; MessageDlg('Salut', mtWarning, [mbYes, mbNo], 0); y;\n");
  QTest::newRow("CR LF, a form changed, indented as the call's line")
      << QByteArray(crlf("    MessageDlg('Bonjour', mtWarning, [mbYes, mbNo], 0);\n").c_str()) << 0
      << int(soIf) << QByteArray("Bonjour") << int(Target::Delphi)
      << QByteArray(
             crlf("    IF MessageDlg('Bonjour', mtWarning, [mbYes, mbNo], 0) = mrYES then begin\n"
                  "        {ici le code pour le bouton gauche enfonc\xC3\xA9}\n"
                  "        end\n"
                  "    else begin\n"
                  "        {ici le code pour le bouton droit enfonc\xC3\xA9}\n"
                  "        end;\n")
                 .c_str());
  QTest::newRow("plain text: the call in its place, indented, its line end kept")
      << QByteArray("\tBonjour\n") << 0 << int(soStandart) << QByteArray("Bonjour")
      << int(Target::Delphi)
      << QByteArray("\tMessageDlg('Bonjour', mtWarning, [mbYes, mbNo], 0);\n");
  QTest::newRow("Windows-1252 text: Delphi's form in its code page, whatever the menu")
      << QByteArray("  MessageDlg('\xC9t\xE9', mtWarning, [mbYes, mbNo], 0); // \xE0 voir\n") << 0
      << int(soStandart) << QByteArray("\xC5\xBB\xC3\xB3\xC5\x82w \xC3\xA9t\xC3\xA9")
      << int(Target::Lazarus)
      << QByteArray(
             "  MessageDlg(#$017B'\xF3'#$0142'w \xE9t\xE9', mtWarning, [mbYes, mbNo], 0); "
             "// \xE0 voir\n");
  QTest::newRow("UTF-8 with a byte-order mark: kept, Lazarus writes each character")
      << QByteArray("\xEF\xBB\xBFMessageDlg('a', mtWarning, [mbYes, mbNo], 0);") << 0
      << int(soStandart) << QByteArray("\xC5\xBB") << int(Target::Lazarus)
      << QByteArray("\xEF\xBB\xBFMessageDlg('\xC5\xBB', mtWarning, [mbYes, mbNo], 0);");
  QTest::newRow("a unit's line: only that call")
      << QByteArray(Unit.c_str()) << 13 << int(soStandart) << QByteArray("Au revoir")
      << int(Target::Delphi)
      << QByteArray::fromStdString(
             replaced(Unit, "  MessageDlg('Ferm", 49,
                      "  MessageDlg('Au revoir', mtInformation, [mbOk], 0);"));
}

void EditorTest::insertion() {
  QFETCH(QByteArray, text);
  QFETCH(int, line);
  QFETCH(int, form);
  QFETCH(QByteArray, message);
  QFETCH(int, target);
  QFETCH(QByteArray, expected);
  const EditorText opened = textOf(text.toStdString(), std::size_t(line));
  QVERIFY(opened.opened.read);
  TAppelDLG call = opened.opened.call ? opened.opened.call->dlg : initialCallDLG();
  if (!opened.opened.call) call.Boutons = 2;
  call.Lignes = {message.toStdString()};
  call.Sortie = TSortie(form);
  QCOMPARE(QByteArray::fromStdString(inserted(opened, dlg(call, Target(target)))), expected);
}

// What would lose the user's code is refused, saying why.
void EditorTest::insertionRefused() {
  const EditorText opened = textOf(
      "if MessageDlg('Q', mtConfirmation, [mbYes, mbNo], 0) = mrYes then Enregistrer else Exit;");
  QVERIFY(opened.opened.call);
  TAppelDLG call = opened.opened.call->dlg;
  call.Sortie = soCase;
  const std::string said = inserted(opened, dlg(call));
  QVERIFY2(said.starts_with("(refused: Ne peut ins\xC3\xA9rer l'appel, ligne 1") &&
               said.find("mrYes") != std::string::npos,
           said.c_str());
}

// The filter: Insérer writes what replaces the selection, once, and the
// windows close; the selection is not given back besides.
void EditorTest::filterInserts() {
  startFilterSession("  MessageDlg('Bonjour', mtWarning, [mbYes, mbNo], 0);\n", output.streams);
  QVERIFY(showAnswering());
  QCOMPARE(control<QPlainTextEdit>(FormGenerale, "Memo1")->toPlainText(), QString("Bonjour"));
  QVERIFY(build({[](QWidget* modal) {
    QVERIFY(!insertButton()->toolTip().isEmpty());
    QVERIFY(insertButton()->toolTip().contains("Alt+I"));
    pressInsert()(modal);
  }}));
  QVERIFY(!ClipboardDLG->isVisible());
  QVERIFY(!FormGenerale->isVisible());
  QCOMPARE(output.bytes, std::string("  MessageDlg('Bonjour', mtWarning, [mbYes, mbNo], 0);\n"));
  QCOMPARE(finishEditorSession(), 0);
  QCOMPARE(output.bytes, std::string("  MessageDlg('Bonjour', mtWarning, [mbYes, mbNo], 0);\n"));
}

// Every other way out gives the selection back byte for byte, with 1.
void EditorTest::filterWaysOut_data() {
  QTest::addColumn<QString>("way");
  for (const char* way : {"main window closed", "Escape", "Ctrl+Q",
                          "source window closed, then the main window", "Escape twice"})
    QTest::newRow(way) << QString(way);
}

void EditorTest::filterWaysOut() {
  QFETCH(QString, way);
  const std::string selection =
      "\xEF\xBB\xBF  begin\r\n    MessageDlg('a', mtError, [mbOK], 0);\r\n";
  startFilterSession(selection, output.streams);
  QVERIFY(showAnswering());
  if (way.startsWith("source window") || way == "Escape twice") {
    QVERIFY(build({[way](QWidget* modal) {
      if (way == "Escape twice")
        QTest::keyClick(modal, Qt::Key_Escape);
      else
        modal->close();
    }}));
    QVERIFY(FormGenerale->isVisible());  // back in the main window
    FormGenerale->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FormGenerale));
    QVERIFY(output.bytes.empty());
  }
  if (way == "Escape" || way == "Escape twice")
    QTest::keyClick(FormGenerale, Qt::Key_Escape);
  else if (way == "Ctrl+Q")
    QTest::keyClick(FormGenerale, Qt::Key_Q, Qt::ControlModifier);
  else
    FormGenerale->close();
  QVERIFY(!FormGenerale->isVisible());
  QVERIFY(output.bytes.empty());  // until the program ends
  QCOMPARE(finishEditorSession(), 1);
  QCOMPARE(output.bytes, selection);
}

// Lines of code become the message without the indentation they share,
// and the call takes their place at it.
void EditorTest::filterPlainText() {
  startFilterSession("    Bonjour\r\n      le monde\r\n", output.streams);
  QVERIFY(showAnswering());
  QCOMPARE(control<QPlainTextEdit>(FormGenerale, "Memo1")->toPlainText(),
           QString("Bonjour\n  le monde"));
  QVERIFY(build({pressInsert()}));
  QCOMPARE(finishEditorSession(), 0);
  QCOMPARE(output.bytes,
           std::string("    MessageDlg('Bonjour'+#13+'  le monde', mtWarning, [mbOk], 0);\r\n"));
}

// A selection the window could not read is replaced whole only once the
// user says so.
void EditorTest::filterTextNotRead() {
  const std::string selection = "  MessageDlg('a', mtError, [mbOK], 0); MessageDlg('b');\n";
  startFilterSession(selection, output.streams);
  QString refusal, question;
  QVERIFY(showAnswering({answer(&refusal, "OK")}));
  QVERIFY2(refusal.contains(QString::fromUtf8("Ne peut lire l'appel de la s\u00E9lection")),
           qPrintable(refusal));
  // The notice of the refusal came first, once the window was up; then a
  // build asks before replacing.
  QVERIFY(
      build({pressInsert(), answer(&question, "&Non"), [](QWidget* modal) { modal->close(); }}));
  QVERIFY2(question.contains("La remplacer"), qPrintable(question));
  QVERIFY(output.bytes.empty());
  QVERIFY(build({pressInsert(), answer(&question, "&Oui")}));
  QCOMPARE(finishEditorSession(), 0);
  QCOMPARE(output.bytes, "  " + std::string(GenererSourceDLG(initialCallDLG()).text()));
}

// Bytes that are not UTF-8 are Windows-1252: answered in it, in Delphi's form.
void EditorTest::filterNotUtf8() {
  startFilterSession("Fichier ferm\xE9\n", output.streams);
  QVERIFY(showAnswering());
  QCOMPARE(control<QPlainTextEdit>(FormGenerale, "Memo1")->toPlainText(),
           QString::fromUtf8("Fichier ferm\u00E9"));
  control<QPlainTextEdit>(FormGenerale, "Memo1")
      ->setPlainText(QString::fromUtf8("Fichier ferm\u00E9 \u0107"));
  QString target;
  QVERIFY(build({[&](QWidget* modal) {
    target = control<QLabel>(ClipboardDLG, "Label2")->text();
    pressInsert()(modal);
  }}));
  QCOMPARE(target, QString("Source pour Delphi (Windows-1252)"));
  QCOMPARE(finishEditorSession(), 0);
  QCOMPARE(output.bytes,
           std::string("MessageDlg('Fichier ferm\xE9 '#$0107, mtWarning, [mbOk], 0);\n"));
}

// As the Delphi IDE's tool runs it (--edit $EDNAME --line $ROW --column
// $COL): a unit saved as Windows-1252, or as UTF-8 with a byte-order mark,
// keeps its encoding and every byte but the call's.
void EditorTest::editRewritesTheUnit_data() {
  QTest::addColumn<QByteArray>("unit");
  QTest::addColumn<QByteArray>("expected");
  const std::string cp1252 = crlf(replaced(Unit, "\xC3\xA9", 2, "\xE9"));
  const std::string cp1252After = replaced(cp1252, "MessageDlg('Ferm", 45,
                                           "MessageDlg('Ferm\xE9 ?', mtInformation, [mbOk], 0)");
  QTest::newRow("Windows-1252, CR LF")
      << QByteArray::fromStdString(cp1252) << QByteArray::fromStdString(cp1252After);
  const std::string marked = "\xEF\xBB\xBF" + crlf(Unit);
  const std::string markedAfter = replaced(
      marked, "MessageDlg('Ferm", 46, "MessageDlg('Ferm\xC3\xA9 ?', mtInformation, [mbOk], 0)");
  QTest::newRow("UTF-8 with a byte-order mark, CR LF")
      << QByteArray::fromStdString(marked) << QByteArray::fromStdString(markedAfter);
  const std::string lfAfter = replaced(Unit, "MessageDlg('Ferm", 46,
                                       "MessageDlg('Ferm\xC3\xA9 ?', mtInformation, [mbOk], 0)");
  QTest::newRow("UTF-8, LF") << QByteArray::fromStdString(Unit)
                             << QByteArray::fromStdString(lfAfter);
}

void EditorTest::editRewritesTheUnit() {
  QFETCH(QByteArray, unit);
  QFETCH(QByteArray, expected);
  QTemporaryDir dir;
  const QString file = dir.filePath("Fichiers.pas");
  QVERIFY(writeBytes(file, unit));
  startEditSession(QFile::encodeName(file).toStdString(), 13, 5);
  QVERIFY(showAnswering());
  auto* memo = control<QPlainTextEdit>(FormGenerale, "Memo1");
  QCOMPARE(memo->toPlainText(), QString::fromUtf8("Ferm\u00E9"));
  memo->setPlainText(QString::fromUtf8("Ferm\u00E9 ?"));
  QVERIFY(build({pressInsert()}));
  QCOMPARE(finishEditorSession(), 0);
  QCOMPARE(fileContents(file), expected);
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Fichiers.pas"});
}

// A line with no call: the window as it opens; the call goes in at that
// line, indented as it.
void EditorTest::editInsertsAtALineWithoutCall() {
  QTemporaryDir dir;
  const QString file = dir.filePath("Fichiers.pas");
  QVERIFY(writeBytes(file, QByteArray::fromStdString(Unit)));
  startEditSession(QFile::encodeName(file).toStdString(), 14, 1);
  QVERIFY(showAnswering());
  QCOMPARE(FormGenerale->LireAppelDLG(), initialCallDLG());
  QVERIFY(build({pressInsert()}));
  QCOMPARE(finishEditorSession(), 0);
  const std::string expected =
      replaced(Unit, "  Close;", 0, "  " + std::string(GenererSourceDLG(initialCallDLG()).text()));
  QCOMPARE(fileContents(file), QByteArray::fromStdString(expected));
}

// Saved by the editor since it was read: nothing written, the user told.
void EditorTest::editLeavesAChangedFile() {
  QTemporaryDir dir;
  const QString file = dir.filePath("Fichiers.pas");
  QVERIFY(writeBytes(file, QByteArray::fromStdString(Unit)));
  startEditSession(QFile::encodeName(file).toStdString(), 13, 1);
  QVERIFY(showAnswering());
  const QByteArray changed = QByteArray::fromStdString(Unit) + "// saved again\n";
  QVERIFY(writeBytes(file, changed));
  QString told;
  QVERIFY(build({pressInsert(), answer(&told, "OK"), [](QWidget* modal) { modal->close(); }}));
  QVERIFY2(told.contains(QString::fromUtf8("a chang\u00E9")), qPrintable(told));
  QVERIFY(FormGenerale->isVisible());
  FormGenerale->close();
  QCOMPARE(finishEditorSession(), 1);
  QCOMPARE(fileContents(file), changed);
}

// A file that is no text (or cannot be read) is opened on, told, and not
// offered to write into.
void EditorTest::editNoText() {
  QTemporaryDir dir;
  const QString file = dir.filePath("Fichiers.pas");
  const QByteArray binary("MessageDlg('a', mtWarning, [mbOK], 0);\0\x01", 41);
  QVERIFY(writeBytes(file, binary));
  for (const QString& name : {file, dir.filePath("absent.pas")}) {
    startEditSession(QFile::encodeName(name).toStdString(), 1, 1);
    QString told;
    QVERIFY(showAnswering({answer(&told, "OK")}));
    QVERIFY2(told.startsWith("Ne peut lire le fichier"), qPrintable(told));
    QVERIFY(build({[](QWidget* modal) {
      QVERIFY(!insertButton()->isVisible());
      modal->close();
    }}));
    FormGenerale->close();
    QCOMPARE(finishEditorSession(), 1);
    delete FormGenerale;
    createWindows();
  }
  QCOMPARE(fileContents(file), binary);
}

// Left any other way, the unit is not touched.
void EditorTest::editLeftUntouched() {
  QTemporaryDir dir;
  const QString file = dir.filePath("Fichiers.pas");
  QVERIFY(writeBytes(file, QByteArray::fromStdString(Unit)));
  startEditSession(QFile::encodeName(file).toStdString(), 11, 1);
  QString notice;
  QVERIFY(showAnswering({answer(&notice, "OK")}));
  // Insérer keeps the branch while the form and the buttons stay.
  QVERIFY2(notice.contains(QString::fromUtf8("mrYes (ligne 11) contient votre code : \u00AB "
                                             "Ins\u00E9rer \u00BB la garde")),
           qPrintable(notice));
  QVERIFY(build({[](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); }}));
  FormGenerale->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(FormGenerale));
  QTest::keyClick(FormGenerale, Qt::Key_Escape);
  QVERIFY(!FormGenerale->isVisible());
  QCOMPARE(finishEditorSession(), 1);
  QCOMPARE(fileContents(file), QByteArray::fromStdString(Unit));
}

QTEST_MAIN(EditorTest)
#include "test_editor.moc"

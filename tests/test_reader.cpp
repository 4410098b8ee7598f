// SPDX-License-Identifier: MIT
// The reader of existing calls: what the generator writes reads back to the
// same description and is written again byte for byte; real code in its
// many spellings gives the description it means, or a refusal with its
// place; rewriting keeps every byte of the user's code.
#include <QTest>
#include <string>
#include <variant>
#include <vector>

#include "Calls.h"
#include "Generator.h"
#include "Reader.h"
#include "Splice.h"
#include "TestCalls.h"

// Printed readably when a comparison fails.
char* toString(const SourcePlace& place) {
  // The string is allocated by QTest::toString, and QCOMPARE releases it after printing, so
  // nothing here may return a pointer to a local buffer.
  return QTest::toString("ligne " + QByteArray::number(qulonglong(place.line)) + ", colonne " +
                         QByteArray::number(qulonglong(place.column)));
}

namespace {

using Lines = std::vector<std::string>;

// Copies the text into a string of its own, because callers pass a temporary that ends with the
// expression.
std::string utf8(const GeneratedSource& source) { return std::string(source.text()); }

// Recording a failure doesn't leave the calling test. An empty ReadCall is returned to keep the
// types right, and callers that go on to compare fields first ask whether the test has failed.
ReadCall readOrFail(const std::string& source) {
  ReadResult result = readCall(source);
  if (auto* refusal = std::get_if<ReadRefusal>(&result)) {
    QTest::qFail(("refused: " + placedReason(*refusal) + "\nsource: " + source).c_str(), __FILE__,
                 __LINE__);
    return {};
  }
  return std::get<ReadCall>(result);
}

// The opposite helper: a source that was read gives a reason no row looks for and place 0, 0,
// which real places, counted from 1, never equal. The comparison then fails with a readable text.
ReadRefusal refusalOf(const std::string& source) {
  ReadResult result = readCall(source);
  if (auto* refusal = std::get_if<ReadRefusal>(&result)) return *refusal;
  return {"(read, not refused)", {0, 0}, false};
}

// Serves both pages' descriptions. A refusal is folded into the returned text, so a comparison
// with the expected source fails and prints the reason. Tests that expect a refusal call
// rewriteCall themselves.
template <typename Call>
std::string rewritten(const std::string& source, const ReadCall& read, const Call& call,
                      Target target = Target::Delphi) {
  auto result = rewriteCall(source, read, call, target);
  if (auto* refusal = std::get_if<ReadRefusal>(&result))
    return "(refused: " + placedReason(*refusal) + ")";
  return std::get<std::string>(result);
}

// Messages that exercise the generator's writing: apostrophes, control
// characters, code-page bytes, empty lines, literals and lines past the
// limits, many lines.
std::vector<Lines> messages() {
  std::string longLine, longCoded;
  // The apostrophe and accents come back in each repeat, so wherever a long literal is cut,
  // characters needing special writing are near. This line runs to 2890 characters.
  for (int i = 0; i < 300; ++i) longLine += "l'\u00E9t\u00E9 " + std::to_string(i) + " ";
  // Here both a letter beyond the code page and one beyond the basic plane recur, 700 times with
  // an apostrophe between them.
  for (int i = 0; i < 700; ++i) longCoded += "\u0105'\U0001F600 ";
  Lines many;
  for (int i = 0; i < 40; ++i) many.push_back("ligne " + std::to_string(i));
  // One empty line and three empty lines are distinct messages and must stay so when read back. In
  // the last message the apostrophe, which Pascal doubles inside a literal, comes right after 255
  // plain characters.
  return {
      {"Ici votre message", "En multiligne..."},
      {""},
      {"", "", ""},
      {"'", "''", "l'\u00E9t\u00E9"},
      {"a\tb\x01", "#13", "  blancs  "},
      {"\u20AC\xC2\x81\u0178\u00A0\u00FF"},
      {"Czy zapisa\u0107 zmiany\u202F?",
       "\u0417\u0430\u043A\u0440\u044B\u0442\u044C \u2014 \u6587\u4EF6",
       "\u05E9\u05DC\u05D5\u05DD q\u0307 \U0001F600"},
      {longCoded, "'\u0107'"},
      {longLine, "", longLine + "'"},
      many,
      {std::string(255, 'x') + "'" + std::string(300, 'y')},
  };
}

// A unit as real code holds calls: several, the generator's if-form, a call
// over two lines, two on one line, one the reader refuses.
const std::string Unit =
    "unit Fichiers;\n"                                                                         // 1
    "\n"                                                                                       // 2
    "interface\n"                                                                              // 3
    "\n"                                                                                       // 4
    "procedure Fermer(const Nom: string);\n"                                                   // 5
    "\n"                                                                                       // 6
    "implementation\n"                                                                         // 7
    "\n"                                                                                       // 8
    "uses Dialogs, Forms, SysUtils;\n"                                                         // 9
    "\n"                                                                                       // 10
    "procedure Fermer(const Nom: string);\n"                                                   // 11
    "begin\n"                                                                                  // 12
    "  IF MessageDlg('Enregistrer ?', mtConfirmation, [mbYes, mbNo], 0) = mrYES then begin\n"  // 13
    "      {ici le code pour le bouton gauche enfonc\u00E9}\n"                                 // 14
    "      end\n"                                                                              // 15
    "  else begin\n"                                                                           // 16
    "      {ici le code pour le bouton droit enfonc\u00E9}\n"                                  // 17
    "      end;\n"                                                                             // 18
    "  Application.MessageBox('Fichier ferm\u00E9', 'Fichiers',\n"                             // 19
    "    MB_OK + MB_ICONINFORMATION);\n"                                                       // 20
    "  MessageDlg('Un', mtWarning, [mbOK], 0); MessageDlg('Deux', mtError, [mbOK], 0);\n"      // 21
    "  MessageDlg(Format('%s perdu', [Nom]), mtError, [mbOK], 0);\n"                           // 22
    "  Close;\n"                                                                               // 23
    "end;\n"                                                                                   // 24
    "\n"                                                                                       // 25
    "end.\n";                                                                                  // 26

// Expects text whose line ends are single line feeds; a text already in the other form would get a
// second carriage return.
std::string crlfOf(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

}  // namespace

// Works on strings throughout: a source goes to readCall or readCallAt, the resulting ReadCall
// gives the description and the byte span of the call, and rewriteCall needs that same source
// again with the ReadCall, since the spans are offsets into it. A ReadCall must therefore never be
// used with a text that has since changed; the tests read again after rewriting. Refusals travel
// as the other alternative of the result, not as exceptions.
class TestReader : public QObject {
  Q_OBJECT

 private slots:
  // Every description the generator writes reads back to itself, and is
  // written again byte for byte.
  void roundTripDLG() {
    // Counts the cases so that an emptied table can't let the loops pass without checking. With 11
    // messages, 5 types, 6 sets, 3 forms, 4 help choices and 2 targets there are 7920.
    int checked = 0;
    for (const Lines& lines : messages()) {
      for (int style = 0; style < static_cast<int>(MessageTypesDLG.size()); ++style) {
        for (int set = 0; set < static_cast<int>(ButtonSetsDLG.size()); ++set) {
          for (const TSortie form : {soStandart, soIf, soCase}) {
            // The context is text, not a number: 0012 must come back with its zeros. The last
            // value is the largest a Longint holds. Without help the context is 0, as the reader
            // gives it for a call without mbHelp.
            for (const auto& [help, context] : std::vector<std::pair<bool, std::string>>{
                     {false, "0"}, {true, "0"}, {true, "0012"}, {true, "2147483647"}}) {
              const TAppelDLG call{lines, style, set, help, context, form};
              for (const Target target : {Target::Delphi, Target::Lazarus}) {
                const std::string source = utf8(GenererSourceDLG(call, target));
                const ReadCall read = readOrFail(source);
                // Stops at the first refused source; going on would compare an empty reading and
                // repeat the failure for each remaining combination.
                if (QTest::currentTestFailed()) return;
                QCOMPARE(read.page, CallPage::DLG);
                QCOMPARE(read.dlg, call);
                QCOMPARE(read.form, call.Sortie);
                // The reading has to recognise the generated text as a whole statement, which is
                // what later allows its form to be changed.
                QVERIFY(read.standalone);
                // The description handed back is the one just read, so this closes the circle from
                // source to description to source. The target is the one the source was generated
                // for.
                QCOMPARE(rewritten(source, read, read.dlg, target), source);
                ++checked;
              }
            }
          }
        }
      }
    }
    QVERIFY(checked > 1000);
  }

  void roundTripBOX() {
    // The last title puts a real tab beside the typed characters #9, which must not be taken for
    // each other once both are written in Pascal. The title of 600 letters is the long case.
    const std::vector<std::string> titles = {"Titre de la fen\u00EAtre", "",
                                             "l'\u00E9t\u00E9",          "Tytu\u0142 \U0001F600",
                                             std::string(600, 'T'),      "\t#9"};
    for (const Lines& lines : messages()) {
      for (const std::string& title : titles) {
        for (int icon = 0; icon < static_cast<int>(IconsBOX.size()); ++icon) {
          for (int set = 0; set < static_cast<int>(ButtonSetsBOX.size()); ++set) {
            const int count = ButtonSetsBOX[set].count;
            // Default buttons count from 1 up to the set's own count, because the reader refuses a
            // default button the set doesn't have.
            for (int def = 1; def <= count; ++def) {
              for (const TSortie form : {soStandart, soIf, soCase}) {
                const TAppelBOX call{title, lines, icon, set, def, form};
                for (const Target target : {Target::Delphi, Target::Lazarus}) {
                  const std::string source = utf8(GenererSourceBOX(call, target));
                  const ReadCall read = readOrFail(source);
                  if (QTest::currentTestFailed()) return;
                  QCOMPARE(read.page, CallPage::BOX);
                  QCOMPARE(read.box, call);
                  QCOMPARE(rewritten(source, read, read.box, target), source);
                }
              }
            }
          }
        }
      }
    }
  }

  // The generated forms' branches hold only our comments, so a change of
  // form or buttons writes the new statement whole, as the generator does.
  void changedFormIsTheGeneratorsOwn() {
    // Crosses each form and set with each other form and set, 324 changes in all. The expected
    // text is generated afresh from the changed description, so nothing of the old statement may
    // show through.
    for (const TSortie from : {soStandart, soIf, soCase}) {
      for (int set = 0; set < static_cast<int>(ButtonSetsDLG.size()); ++set) {
        const TAppelDLG call{{"Quitter ?"}, 3, set, false, "0", from};
        const std::string source = utf8(GenererSourceDLG(call));
        const ReadCall read = readOrFail(source);
        for (int to = 0; to < static_cast<int>(ButtonSetsDLG.size()); ++to) {
          for (const TSortie form : {soStandart, soIf, soCase}) {
            TAppelDLG changed = read.dlg;
            changed.Boutons = to;
            changed.Sortie = form;
            QCOMPARE(rewritten(source, read, changed), utf8(GenererSourceDLG(changed)));
          }
        }
        // The other page's call in its place.
        const TAppelBOX box{"T", {"Quitter ?"}, 3, 2, 1, soIf};
        QCOMPARE(rewritten(source, read, box), utf8(GenererSourceBOX(box)));
      }
    }
  }

  // Real code, as projects write it: the description it gives.
  void realCodeDLG_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<TAppelDLG>("expected");
    QTest::addColumn<bool>("standalone");
    // Builds an expected description, by default a bare call without help. Types run from 0 for
    // mtWarning through error, information and confirmation to 4 for mtCustom. Sets 0 to 3 are OK,
    // OK Cancel, Yes No and Yes No Cancel, 4 is Abort with Retry and 5 adds Ignore.
    const auto dlg = [](Lines lines, int style, int set, TSortie form = soStandart,
                        bool help = false, std::string context = "0") {
      return TAppelDLG{std::move(lines), style, set, help, std::move(context), form};
    };
    // Pascal ignores case in names, so spelling in capitals or small letters must not matter.
    QTest::newRow("lower case, no blanks")
        << "messagedlg('Fini.',mtinformation,[mbok],0);" << dlg({"Fini."}, 2, 0) << true;
    QTest::newRow("upper case, qualified")
        << "VCL.DIALOGS.MESSAGEDLG('A', MTERROR, [MBOK], 0)" << dlg({"A"}, 1, 0) << true;
    QTest::newRow("Dialogs. and a statement around")
        << "begin\n  Dialogs.MessageDlg('A', mtWarning, [mbOK], 0);\nend;" << dlg({"A"}, 0, 0)
        << true;
    QTest::newRow("comments everywhere")
        << "MessageDlg( { le texte } 'Effacer ?' (* type *), mtConfirmation, // boutons\n"
           "  [ mbYes , { oui } mbNo ], 0 { pas d'aide } );"
        << dlg({"Effacer ?"}, 3, 2) << true;
    // A Pascal set has no order, so the members are compared as a set and still give index 3.
    QTest::newRow("members in any order")
        << "MessageDlg('x', mtConfirmation, [mbCancel, mbNo, mbYes], 0)" << dlg({"x"}, 3, 3)
        << true;
    QTest::newRow("predefined set")
        << "MessageDlg('x', mtConfirmation, mbYesNoCancel, 0)" << dlg({"x"}, 3, 3) << true;
    // A predefined set and a bracketed one are united before the lookup. The mbHelp member becomes
    // the help flag and isn't part of the six sets.
    QTest::newRow("predefined set, qualified, and help")
        << "MessageDlg('x', mtWarning, System.UITypes.mbOKCancel + [mbHelp], 17)"
        << dlg({"x"}, 0, 1, soStandart, true, "17") << true;
    QTest::newRow("mbAbortRetryIgnore")
        << "MessageDlg('x', mtError, mbAbortRetryIgnore, 0)" << dlg({"x"}, 1, 5) << true;
    QTest::newRow("scoped type") << "MessageDlg('x', TMsgDlgType.mtCustom, [TMsgDlgBtn.mbOK], 0)"
                                 << dlg({"x"}, 4, 0) << true;
    QTest::newRow("long string split with +")
        << "MessageDlg('Le fichier n''a pas pu '\n           + 'être enregistré.'"
           "#13#10'Réessayer ?',\n           mtError, [mbRetry, mbAbort], 0);"
        << dlg({"Le fichier n'a pas pu \u00EAtre enregistr\u00E9.", "R\u00E9essayer ?"}, 1, 4)
        << true;
    // The pair #13#10 counts as one line end, while either code alone counts as one too, so five
    // line ends give six lines.
    QTest::newRow("line ends: #13, #10, #$0D, sLineBreak, #13#10")
        << "MessageDlg('a'#13'b'#10'c'#$0D'd' + sLineBreak + 'e'#13#10'f', mtWarning, [mbOK], 0)"
        << dlg({"a", "b", "c", "d", "e", "f"}, 0, 0) << true;
    // In this order the codes don't form a pair, so an empty line stands between a and b, and the
    // final #13 opens one more empty line.
    QTest::newRow("#10#13 is two line ends, a last one an empty line")
        << "MessageDlg('a'#10#13'b'#13, mtWarning, [mbOK], 0)" << dlg({"a", "", "b", ""}, 0, 0)
        << true;
    // The number 233 gives the accented e and $80 gives the euro through the code page, while
    // $20AC and $00E9 name the same two characters by their Unicode values.
    QTest::newRow("codes of the code page")
        << "MessageDlg('caf'#233' '#$80' '#$20AC' '#$00E9, mtWarning, [mbOK], 0)"
        << dlg({"caf\u00E9 \u20AC \u20AC \u00E9"}, 0, 0) << true;
    // Two codes make one character here: D83D less D800 is 3D, DE00 less DC00 is 200, and 10000 +
    // 3D times 400 + 200 is 1F600, in hexadecimal.
    QTest::newRow("codes beyond the code page")
        << "MessageDlg(\n'Czy zapisa'#$0107' zmiany?'#$D83D#$DE00, mtWarning, [mbOK], 0)"
        << dlg({"Czy zapisa\u0107 zmiany?\U0001F600"}, 0, 0) << true;
    QTest::newRow("typed beyond the code page")
        << "MessageDlg('Za\u017C\u00F3\u0142\u0107 \u05E9\u05DC\u05D5\u05DD', mtWarning, [mbOK], 0)"
        << dlg({"Za\u017C\u00F3\u0142\u0107 \u05E9\u05DC\u05D5\u05DD"}, 0, 0) << true;
    QTest::newRow("in parentheses, System.sLineBreak")
        << "MessageDlg(('a' + System.sLineBreak) + ('b'), mtWarning, [mbOK], 0)"
        << dlg({"a", "b"}, 0, 0) << true;
    // The context is kept as decimal text, so $10 is expected as 16.
    QTest::newRow("hexadecimal help context") << "MessageDlg('x', mtWarning, [mbOK, mbHelp], $10)"
                                              << dlg({"x"}, 0, 0, soStandart, true, "16") << true;
    // The description is read all the same, but the assignment belongs to the user, so the call
    // can't be replaced by a whole statement.
    QTest::newRow("assignment: kept as the user's")
        << "R := MessageDlg('x', mtWarning, [mbOK], 0);" << dlg({"x"}, 0, 0) << false;
    // The generated if-form compares with an equals sign. Any other comparison leaves the call
    // inside the user's statement, with the form read as a plain call.
    QTest::newRow("<> mrYes then Exit")
        << "if MessageDlg('Continuer ?', mtConfirmation, [mbYes, mbNo], 0) <> mrYes then Exit;"
        << dlg({"Continuer ?"}, 3, 2) << false;
    // An if is taken as the if-form for a set of two buttons. Here the set has three, so the
    // statement stays the user's.
    QTest::newRow("if on three buttons: the user's")
        << "if MessageDlg('Quitter ?', mtConfirmation, mbYesNoCancel, 0) = mrYes then Close;"
        << dlg({"Quitter ?"}, 3, 3) << false;
    QTest::newRow("if-form, one statement")
        << "if MessageDlg('Quitter ?', mtConfirmation, [mbYes, mbNo], 0) = mrYes then Close;"
        << dlg({"Quitter ?"}, 3, 2, soIf) << true;
    // The first else belongs to the inner if, the second to the outer one. Pairing them wrongly
    // would end the statement too early.
    QTest::newRow("if-form, else, nested if")
        << "If MessageDlg('Q', mtConfirmation, mbYesNo, 0) = mrYes Then\n"
           "  if A then B else C\nelse\n  D;"
        << dlg({"Q"}, 3, 2, soIf) << true;
    QTest::newRow("case-form with else and blocks")
        << "case MessageDlg('Q', mtConfirmation, [mbYes, mbNo, mbCancel], 0) of\n"
           "  mrYes: begin Save; Close; end;\n  mrNo: Close;\nelse\n  Abort;\nend;"
        << dlg({"Q"}, 3, 3, soCase) << true;
    // The mirror of the if on three buttons: a case on a two-button set isn't taken for the
    // case-form.
    QTest::newRow("case on two buttons: the user's")
        << "case MessageDlg('Q', mtConfirmation, [mbYes, mbNo], 0) of mrYes: X; end;"
        << dlg({"Q"}, 3, 2) << false;
    // The call inside the comment would be read first if comments weren't passed over, and the
    // string holds an opening parenthesis that never closes.
    QTest::newRow("text around, a call in a comment or a string")
        << "{ MessageDlg('no', mtError, [mbOK], 0) } S := 'MessageDlg(';\n"
           "MessageDlg('yes', mtError, [mbOK], 0);"
        << dlg({"yes"}, 1, 0) << true;
    // A generated statement ends with a semicolon, and Pascal allows none before else.
    QTest::newRow("before else: no other statement can take its place")
        << "if A then MessageDlg('x', mtWarning, [mbOK], 0) else B;" << dlg({"x"}, 0, 0) << false;
  }

  void realCodeDLG() {
    QFETCH(QString, source);
    QFETCH(TAppelDLG, expected);
    QFETCH(bool, standalone);
    const std::string text = source.toStdString();
    const ReadCall read = readOrFail(text);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(read.page, CallPage::DLG);
    QCOMPARE(read.dlg, expected);
    QCOMPARE(read.form, expected.Sortie);
    QCOMPARE(read.standalone, standalone);
    // Written again in the same form: only the call's text changes, and
    // what it says stays.
    const std::string again = rewritten(text, read, read.dlg);
    // The span is a pair of byte offsets into the source, the end one past the call. The new call
    // may be longer or shorter, so the text before is compared by offset and the text after as an
    // ending.
    QCOMPARE(text.substr(0, read.call.begin), again.substr(0, read.call.begin));
    QVERIFY(again.ends_with(text.substr(read.call.end)));
    QCOMPARE(readOrFail(again).dlg, expected);
  }

  void realCodeBOX_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<TAppelBOX>("expected");
    // The order is title, lines, icon, set, default button, form. Icons run from 0 for the warning
    // through stop, information and question to 4 for none. The sets agree with the other page up
    // to index 3, but index 4 is Retry Cancel here.
    const auto box = [](std::string title, Lines lines, int icon, int set, int def = 1,
                        TSortie form = soStandart) {
      return TAppelBOX{std::move(title), std::move(lines), icon, set, def, form};
    };
    QTest::newRow("PChar casts, flags in any order")
        << "Application.MessageBox(PChar('Supprimer ?'), PChar('Confirmation'), "
           "MB_ICONQUESTION or MB_YESNO);"
        << box("Confirmation", {"Supprimer ?"}, 3, 2);
    QTest::newRow("flags joined with +, aliases")
        << "Application.MessageBox('x', 't', MB_ICONWARNING + MB_OKCANCEL + MB_DEFBUTTON2)"
        << box("t", {"x"}, 0, 1, 2);
    // Joining equal bits with or changes nothing: the two names share one value, and the icon
    // stays the stop sign.
    QTest::newRow("MB_ICONERROR, MB_ICONHAND, MB_ICONASTERISK")
        << "Application.MessageBox('x', 't', MB_ICONERROR or MB_ICONHAND or MB_OK)"
        << box("t", {"x"}, 1, 0);
    // Here the same value is added twice, and 16 + 16 is 32, the question icon, so index 3 is
    // expected and not 1.
    QTest::newRow("a flag added twice, as the compiler adds it")
        << "Application.MessageBox('x', 't', MB_ICONSTOP + MB_ICONSTOP)" << box("t", {"x"}, 3, 0);
    QTest::newRow("MB_ICONASTERISK, qualified")
        << "Forms.Application.MessageBox('x', 't', Windows.MB_ICONASTERISK)"
        << box("t", {"x"}, 2, 0);
    // The number is split back into its parts: 32 for the question icon and 4 for Yes No.
    QTest::newRow("a number: 36 = MB_YESNO or MB_ICONQUESTION")
        << "Application.MessageBox('x', 't', 36)" << box("t", {"x"}, 3, 2);
    // Hexadecimal 23 is 35, that is 32 for the question and 3 for Yes No Cancel. The default
    // button is joined to it by name.
    QTest::newRow("hexadecimal, in parentheses")
        << "Application.MessageBox('x', 't', ($23 or MB_DEFBUTTON3))" << box("t", {"x"}, 3, 3, 3);
    // A missing argument counts as 0: the single OK button, no icon, and the first button as
    // default. The empty title is a title, not an omission.
    QTest::newRow("no flags: MB_OK")
        << "Vcl.Forms.Application.MessageBox(PWideChar('x'), '')" << box("", {"x"}, 4, 0);
    QTest::newRow("lower case, if-form")
        << "if application.messagebox('x', 't', mb_yesno) = idyes then begin end;"
        << box("t", {"x"}, 4, 2, 1, soIf);
    // One branch may carry two labels and be empty, and the final end needs no semicolon when the
    // text stops there.
    QTest::newRow("case-form")
        << "case Application.MessageBox('x', 't', MB_ABORTRETRYIGNORE or MB_ICONSTOP) of\n"
           "  IDABORT: Halt;\n  IDRETRY, IDIGNORE: ;\nend"
        << box("t", {"x"}, 1, 5, 1, soCase);
  }

  // Compares the second reading with the expected description, not the rewritten text with the
  // source, because casts, aliases and plain numbers need not survive the rewriting.
  void realCodeBOX() {
    QFETCH(QString, source);
    QFETCH(TAppelBOX, expected);
    const std::string text = source.toStdString();
    const ReadCall read = readOrFail(text);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(read.page, CallPage::BOX);
    QCOMPARE(read.box, expected);
    QCOMPARE(readOrFail(rewritten(text, read, read.box)).box, expected);
  }

  // What the descriptions cannot hold is refused, saying what and where.
  void refused_data() {
    // Line and column count from 1 and point at what caused the refusal. The last column separates
    // a text in which no call was found, placed at 1, 1, from a call that was found but can't be
    // described.
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("reason");  // a part of it
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("noCall");
    QTest::newRow("no call") << "ShowMessage('x');"
                             << "aucun appel" << 1 << 1 << true;
    QTest::newRow("plain text") << "Voulez-vous enregistrer l'été ?"
                                << "aucun appel" << 1 << 1 << true;
    // A qualifier decides whose function is meant: an unknown unit name makes this another
    // function, where Dialogs and Vcl.Dialogs are accepted above.
    QTest::newRow("another unit's MessageDlg") << "MyDialogs.MessageDlg('x', mtError, [mbOK], 0)"
                                               << "aucun appel" << 1 << 1 << true;
    QTest::newRow("the Windows API's MessageBox") << "MessageBox(Handle, 'x', 't', MB_OK)"
                                                  << "aucun appel" << 1 << 1 << true;
    // The place is that of the inner function on the second line, not that of the call around it.
    QTest::newRow("Format")
        << "MessageDlg(\n  Format(rsDelete, [Name]), mtConfirmation, [mbYes, mbNo], 0)"
        << "appel de fonction, « Format(…) »" << 2 << 3 << false;
    // The literal before the variable is fine by itself, so the place is the N at column 25, after
    // 11 characters up to the parenthesis, 10 of literal and the plus sign between blanks.
    QTest::newRow("a variable after a literal")
        << "MessageDlg('Fichier ' + Name, mtError, [mbOK], 0)"
        << "« Name »" << 1 << 25 << false;
    QTest::newRow("E.Message") << "MessageDlg(E.Message, mtError, [mbOK], 0)"
                               << "« E.Message »" << 1 << 12 << false;
    QTest::newRow("a set that is not one of the six")
        << "MessageDlg('x', mtError, [mbYes], 0)"
        << "[mbYes] n'est pas l'un" << 1 << 26 << false;
    // The reason spells out the members behind the predefined name, so the user sees which set was
    // not found.
    QTest::newRow("mbAbortIgnore") << "MessageDlg('x', mtError, mbAbortIgnore, 0)"
                                   << "[mbAbort, mbIgnore]" << 1 << 26 << false;
    QTest::newRow("mbClose") << "MessageDlg('x', mtError, [mbClose], 0)"
                             << "[mbClose]" << 1 << 26 << false;
    QTest::newRow("a set variable") << "MessageDlg('x', mtError, Buttons, 0)"
                                    << "« Buttons »" << 1 << 26 << false;
    QTest::newRow("unknown type") << "MessageDlg('x', mtQuestion, [mbOK], 0)"
                                  << "« mtQuestion »" << 1 << 17 << false;
    QTest::newRow("default button overload") << "MessageDlg('x', mtWarning, [mbYes, mbNo], 0, mbNo)"
                                             << "bouton par défaut" << 1 << 46 << false;
    QTest::newRow("Lazarus caption first") << "MessageDlg('Titre', 'x', mtWarning, [mbOK], 0)"
                                           << "titre en premier" << 1 << 12 << false;
    QTest::newRow("custom captions")
        << "MessageDlg('x', mtWarning, [mbYes, mbNo], 0, mbNo, ['Oui', 'Non'])"
        << "libellés" << 1 << 46 << false;
    QTest::newRow("help context not a constant")
        << "MessageDlg('x', mtWarning, [mbOK, mbHelp], HelpContext)"
        << "« HelpContext »" << 1 << 44 << false;
    // A description without help has context 0, so rewriting would lose the 12.
    QTest::newRow("help context without mbHelp") << "MessageDlg('x', mtWarning, [mbOK], 12)"
                                                 << "sans le bouton mbHelp" << 1 << 36 << false;
    // One more than the largest Longint, which the round trip accepts.
    QTest::newRow("help context past a Longint")
        << "MessageDlg('x', mtWarning, [mbOK, mbHelp], 2147483648)"
        << "2147483647" << 1 << 44 << false;
    QTest::newRow("a lone surrogate") << "MessageDlg(#$D83D'x', mtWarning, [mbOK], 0)"
                                      << "isolé" << 1 << 12 << false;
    // Both halves of a pair are there but in the wrong order, so neither has its partner.
    QTest::newRow("a low surrogate first") << "MessageDlg(#$DE00#$D83D, mtWarning, [mbOK], 0)"
                                           << "isolé" << 1 << 12 << false;
    // A Pascal string can't run over a line end. The parenthesis on the second line therefore
    // doesn't rescue the call, and the place is the opening quote.
    QTest::newRow("unclosed string") << "MessageDlg('x, mtWarning, [mbOK], 0);\n)"
                                     << "ne se ferme pas" << 1 << 12 << false;
    // A call that never closes is placed at its opening parenthesis, while the mismatched brackets
    // in the next rows are placed at the closing one.
    QTest::newRow("unclosed call") << "MessageDlg('x', mtWarning, [mbOK], 0"
                                   << "il manque" << 1 << 11 << false;
    QTest::newRow("closed by a bracket") << "MessageDlg('Un', mtWarning, [mbOK], 0]"
                                         << "« ] » ne ferme pas le « ( »" << 1 << 38 << false;
    QTest::newRow("a parenthesis closed by a bracket") << "MessageDlg(('Un'], mtWarning, [mbOK], 0)"
                                                       << "ne ferme pas" << 1 << 17 << false;
    QTest::newRow("a control character, shown by its number")
        << "MessageDlg('x',\x0e mtWarning, [mbOK], 0)"
        << "« <U+000E> »" << 1 << 16 << false;
    // A text read as a whole must hold a single call, and the place is that of the second.
    // Choosing among several by line is the work of readCallAt.
    QTest::newRow("two calls")
        << "MessageDlg('a', mtWarning, [mbOK], 0);\nMessageDlg('b', mtWarning, [mbOK], 0);"
        << "second appel" << 2 << 1 << false;
    QTest::newRow("MessageBox title nil") << "Application.MessageBox('x', nil, MB_OK)"
                                          << "nil" << 1 << 29 << false;
    QTest::newRow("MessageBox flag the page has no control for")
        << "Application.MessageBox('x', 't', MB_OK or MB_TOPMOST)"
        << "MB_TOPMOST" << 1 << 34 << false;
    QTest::newRow("MB_CANCELTRYCONTINUE")
        << "Application.MessageBox('x', 't', MB_CANCELTRYCONTINUE)"
        << "MB_CANCELTRYCONTINUE" << 1 << 34 << false;
    QTest::newRow("MB_USERICON") << "Application.MessageBox('x', 't', 128)"
                                 << "MB_USERICON" << 1 << 34 << false;
    // The sum is 64 + 16, or 50 in hexadecimal, which is no icon. The reason shows that sum
    // because neither name alone is at fault.
    QTest::newRow("icons added that make none")
        << "Application.MessageBox('x', 't', MB_ICONINFORMATION + MB_ICONSTOP)"
        << "« $50 »" << 1 << 34 << false;
    // The set has one button, so there is no second to be the default.
    QTest::newRow("a default button the set lacks")
        << "Application.MessageBox('x', 't', MB_OK or MB_DEFBUTTON2)"
        << "n'a qu'un bouton" << 1 << 34 << false;
    QTest::newRow("flags variable") << "Application.MessageBox('x', 't', Flags)"
                                    << "« Flags »" << 1 << 34 << false;
    QTest::newRow("MessageBox text variable") << "Application.MessageBox(PChar(Msg), 'x', MB_OK)"
                                              << "« Msg »" << 1 << 30 << false;
    // Column 12 holds the first of the hundred extra parentheses, so column 76 is the 65th:
    // nesting is followed to a fixed depth and refused beyond it.
    QTest::newRow("deep parentheses")
        << "MessageDlg(" + QString(100, '(') + "'x'" + QString(100, ')') + ", mtWarning, [mbOK], 0)"
        << "parenthèses" << 1 << 76 << false;
  }

  void refused() {
    QFETCH(QString, source);
    QFETCH(QString, reason);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(bool, noCall);
    const ReadRefusal refusal = refusalOf(source.toStdString());
    // Only a part of the reason is compared, and the whole reason is printed when that part is
    // absent.
    QVERIFY2(refusal.reason.find(reason.toStdString()) != std::string::npos,
             refusal.reason.c_str());
    QCOMPARE(refusal.place,
             (SourcePlace{static_cast<std::size_t>(line), static_cast<std::size_t>(column)}));
    QCOMPARE(refusal.noCall, noCall);
    // The placed form is the reason with its line and column in front, which is what the other
    // helpers print.
    QCOMPARE(placedReason(refusal), "ligne " + std::to_string(line) + ", colonne " +
                                        std::to_string(column) + " : " + refusal.reason);
  }

  // The user's code around the call and in its branches stays byte for
  // byte; what would drop it is refused, naming the branch.
  void rewriteKeepsTheUsersCode() {
    const std::string source =
        "  // avant\r\n  case MessageDlg('Q', mtConfirmation, [mbYes, mbNo, mbCancel], 0) of\r\n"
        "    mrYes: begin Save; end;\r\n    mrNo: { rien };\r\n  end; // après\r\n";
    const ReadCall read = readOrFail(source);
    QCOMPARE(read.form, soCase);
    // The case has three buttons but two branches: a missing branch doesn't stop it from being
    // read as the case-form.
    QCOMPARE(read.branches.size(), std::size_t(2));
    QCOMPARE(read.branches[0].label, std::string("mrYes"));
    // A branch is ours when it holds nothing beyond the generator's own comment. Save is the
    // user's, and so is the other branch's comment.
    QVERIFY(!read.branches[0].ours);
    QCOMPARE(read.branches[0].place, (SourcePlace{3, 5}));
    QVERIFY(read.branches[1].ours == false);  // its comment is the user's

    // Changes the text and the type but neither form nor buttons, so the branches still fit and
    // only the call between them is replaced.
    TAppelDLG changed = read.dlg;
    changed.Lignes = {"Enregistrer ?", "Vraiment ?"};
    changed.Style = 0;
    const std::string again = rewritten(source, read, changed);
    QCOMPARE(again,
             "  // avant\r\n  case MessageDlg('Enregistrer ?'+#13+'Vraiment ?', mtWarning, "
             "[mbYes, mbNo, mbCancel], 0) of\r\n"
             "    mrYes: begin Save; end;\r\n    mrNo: { rien };\r\n  end; // après\r\n");

    changed.Sortie = soStandart;
    auto refused = rewriteCall(source, read, changed);
    QVERIFY(std::holds_alternative<ReadRefusal>(refused));
    const ReadRefusal& refusal = std::get<ReadRefusal>(refused);
    QVERIFY2(refusal.reason.find("« mrYes »") != std::string::npos, refusal.reason.c_str());
    QCOMPARE(refusal.place, (SourcePlace{3, 5}));

    // Back in the case-form, but with other buttons or the other page's call: the user's labels
    // mrYes and mrNo would no longer match, so this is refused too.
    changed.Sortie = soCase;
    changed.Boutons = 5;
    QVERIFY(std::holds_alternative<ReadRefusal>(rewriteCall(source, read, changed)));
    QVERIFY(std::holds_alternative<ReadRefusal>(
        rewriteCall(source, read, TAppelBOX{"t", {"Q"}, 3, 3, 1, soCase})));
  }

  // A label over several lines is named on one, as every reason is.
  void reasonsAreOneLine() {
    // The first branch has two labels with a line end between them. The reader joins them with a
    // comma and one blank, and the refusal below quotes that joined form.
    const std::string source =
        "case MessageDlg('Enregistrer ?', mtConfirmation, mbYesNoCancel, 0) of\n"
        "  mrYes,\n  mrOk: Save;\n  mrNo: ;\n  mrCancel: Abort;\nend;";
    const ReadCall read = readOrFail(source);
    QCOMPARE(read.form, soCase);
    QCOMPARE(read.branches.front().label, std::string("mrYes, mrOk"));
    TAppelDLG changed = read.dlg;
    changed.Sortie = soStandart;
    auto refused = rewriteCall(source, read, changed);
    QVERIFY(std::holds_alternative<ReadRefusal>(refused));
    const std::string reason = std::get<ReadRefusal>(refused).reason;
    QVERIFY2(reason.find("« mrYes, mrOk »") != std::string::npos, reason.c_str());
    QVERIFY(reason.find('\n') == std::string::npos);
  }

  void rewriteChangesTheForm() {
    // A bare call with text around: the new statement in its place, with
    // the source's line ends.
    const std::string source =
        "begin\r\n  MessageDlg('Q', mtConfirmation, [mbYes, mbNo], 0);\r\nend;";
    const ReadCall read = readOrFail(source);
    QVERIFY(read.standalone);
    TAppelDLG changed = read.dlg;
    changed.Sortie = soIf;
    std::string expected = utf8(GenererSourceDLG(changed));
    // The generator ends its text with a line end, while the source already has one after the
    // statement; keeping both would add an empty line.
    expected.pop_back();
    // Every line of it indented as the call's line, but the empty ones.
    std::string crlf;
    // Builds the expected text by hand instead of calling indentedLines, so the two ways of
    // indenting check each other. The look at the next character keeps empty lines free of blanks.
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (expected[i] != '\n') {
        crlf += expected[i];
        continue;
      }
      crlf += "\r\n";
      if (i + 1 < expected.size() && expected[i + 1] != '\n') crlf += "  ";
    }
    QCOMPARE(rewritten(source, read, changed), "begin\r\n  " + crlf + "\r\nend;");

    // An if-form whose branches hold our comments, or nothing.
    const std::string empty =
        "if MessageDlg('Q', mtConfirmation, [mbYes, mbNo], 0) = mrYes then begin\n"
        "    {ici le code pour le bouton gauche enfoncé}\n  end\nelse begin end;\nX;";
    const ReadCall readEmpty = readOrFail(empty);
    QCOMPARE(readEmpty.form, soIf);
    changed = readEmpty.dlg;
    changed.Sortie = soStandart;
    QCOMPARE(rewritten(empty, readEmpty, changed),
             "MessageDlg('Q', mtConfirmation, [mbYes, mbNo], 0);\nX;");

    // A comment inside the argument list is the call's own text; one
    // between the statement's words is the user's.
    const std::string commented = "MessageDlg('Q' {texte}, mtConfirmation, mbYesNo, 0) {fin};";
    const ReadCall readCommented = readOrFail(commented);
    changed = readCommented.dlg;
    changed.Sortie = soIf;
    // The comment stands after the closing parenthesis, outside the arguments, so a new statement
    // would drop the user's words and is refused.
    QVERIFY(std::holds_alternative<ReadRefusal>(rewriteCall(commented, readCommented, changed)));
    const std::string inArguments = "MessageDlg('Q' {texte}, mtConfirmation, mbYesNo, 0);";
    std::string generated = utf8(GenererSourceDLG(changed));
    generated.pop_back();
    // The changed description comes from the previous source, whose call says the same. The
    // comment inside the arguments goes without a refusal.
    QCOMPARE(rewritten(inArguments, readOrFail(inArguments), changed), generated);

    // The call inside the user's own statement: only the call may change.
    const std::string inside =
        "if MessageDlg('Q', mtConfirmation, [mbYes, mbNo], 0) <> mrYes then Exit;";
    const ReadCall readInside = readOrFail(inside);
    changed = readInside.dlg;
    // Other buttons are allowed here because only the call is replaced; the comparison with mrYes
    // is left as the user wrote it.
    changed.Boutons = 1;
    QCOMPARE(rewritten(inside, readInside, changed),
             "if MessageDlg('Q', mtConfirmation, [mbOk, mbCancel], 0) <> mrYes then Exit;");
    changed.Sortie = soIf;
    QVERIFY(std::holds_alternative<ReadRefusal>(rewriteCall(inside, readInside, changed)));
    // The other page's call is refused even as a plain call, since it would return its results
    // into a comparison written for MessageDlg.
    QVERIFY(std::holds_alternative<ReadRefusal>(
        rewriteCall(inside, readInside, TAppelBOX{"t", {"Q"}, 3, 2, 1, soStandart})));
  }

  // The call at a line of a whole unit, as an editor's cursor gives it.
  void callAtLine_data() {
    // Lines are those numbered beside the unit above, and lines and columns count from 1. The form
    // of -1 goes with rows that expect a refusal, whose form is never compared.
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("found");  // the call's first text, or the refusal
    QTest::addColumn<int>("form");
    QTest::newRow("the if's line") << 13 << 1 << "Enregistrer ?" << int(soIf);
    // A line inside the statement finds it even when the call itself is on another line, as long
    // as the statement is one of the generator's forms.
    QTest::newRow("a branch of it") << 14 << 5 << "Enregistrer ?" << int(soIf);
    QTest::newRow("its else") << 16 << 3 << "Enregistrer ?" << int(soIf);
    QTest::newRow("its last end") << 18 << 1 << "Enregistrer ?" << int(soIf);
    QTest::newRow("a call's first line") << 19 << 1 << "Fichier ferm\u00E9" << int(soStandart);
    QTest::newRow("a call's second line") << 20 << 9 << "Fichier ferm\u00E9" << int(soStandart);
    QTest::newRow("two calls, no column") << 21 << 1 << "Un" << int(soStandart);
    QTest::newRow("two calls, in the first") << 21 << 20 << "Un" << int(soStandart);
    QTest::newRow("two calls, in the second") << 21 << 50 << "Deux" << int(soStandart);
    QTest::newRow("past the line's end") << 21 << 500 << "Un" << int(soStandart);
    // The call is found but its message is the result of Format, so this is a refusal with a
    // place, unlike the rows below, where the line has no call.
    QTest::newRow("a call refused")
        << 22 << 1 << "refused: ligne 22, colonne 14 : le message" << -1;
    QTest::newRow("a line of other code") << 23 << 3 << "none: ligne 23" << -1;
    QTest::newRow("the unit's first line") << 1 << 1 << "none: ligne 1" << -1;
    QTest::newRow("an empty line") << 10 << 1 << "none: ligne 10" << -1;
    QTest::newRow("the unit's last line") << 26 << 1 << "none: ligne 26" << -1;
    QTest::newRow("past the unit") << 400 << 1 << "none: ligne 400" << -1;
    QTest::newRow("line 0") << 0 << 1 << "none: ligne 0" << -1;
  }
  void callAtLine() {
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, found);
    QFETCH(int, form);
    // The same rows run with both kinds of line end, which must not shift lines or columns.
    for (const std::string& unit : {Unit, crlfOf(Unit)}) {
      const ReadResult result = readCallAt(unit, std::size_t(line), std::size_t(column));
      if (const auto* refusal = std::get_if<ReadRefusal>(&result)) {
        const QString said = QString::fromStdString((refusal->noCall ? "none: " : "refused: ") +
                                                    placedReason(*refusal));
        // Also catches a refusal where a call was expected, because its prefix can't match the
        // start of a message.
        QVERIFY2(said.startsWith(found), qPrintable(said));
        continue;
      }
      const ReadCall& read = std::get<ReadCall>(result);
      const std::string first =
          read.page == CallPage::DLG ? read.dlg.Lignes.at(0) : read.box.Lignes.at(0);
      QCOMPARE(QString::fromStdString(first), found);
      QCOMPARE(int(read.form), form);
      // The spans are the unit's: the call rewritten there changes it alone.
      std::string changed;
      if (read.page == CallPage::DLG) {
        TAppelDLG call = read.dlg;
        call.Lignes = {"Chang\u00E9"};
        changed = rewritten(unit, read, call);
      } else {
        TAppelBOX call = read.box;
        call.Lignes = {"Chang\u00E9"};
        changed = rewritten(unit, read, call);
      }
      QVERIFY2(changed.find("Chang\u00E9") != std::string::npos, changed.c_str());
      QCOMPARE(changed.substr(0, read.call.begin), unit.substr(0, read.call.begin));
      // The change in length moves everything after the call, so the tail is measured from the end
      // of both texts.
      const std::size_t tail = unit.size() - read.call.end;
      QCOMPARE(changed.substr(changed.size() - tail), unit.substr(read.call.end));
      const ReadResult again = readCallAt(changed, std::size_t(line), 1);
      QVERIFY(std::holds_alternative<ReadCall>(again));
    }
  }

  // A changed form on an indented call: every line after the first takes
  // the call's indentation, in the unit's line ends.
  void rewriteIndentsAsTheCallsLine() {
    for (const std::string& unit : {Unit, crlfOf(Unit)}) {
      const std::string_view lineEnd = unit.find('\r') != std::string::npos ? "\r\n" : "\n";
      const ReadCall read = std::get<ReadCall>(readCallAt(unit, 23 - 2, 50));  // 'Deux'
      TAppelDLG call = read.dlg;
      call.Sortie = soCase;
      call.Boutons = 1;  // OK, Annuler
      const std::string changed = rewritten(unit, read, call);
      QVERIFY2(!changed.starts_with("(refused"), changed.c_str());
      // The indentation is the line's own two blanks, although the replaced call stands far to the
      // right. The first generated line follows the first call directly and gets no indentation.
      const std::string expected = "  MessageDlg('Un', mtWarning, [mbOK], 0); " +
                                   indentedLines(GenererSourceDLG(call).text(), lineEnd, "  ") +
                                   std::string(lineEnd) + "  MessageDlg(Format(";
      QVERIFY2(changed.find(expected) != std::string::npos, changed.c_str());
      // No blank may stand before a line end, which shows that the empty lines of the new
      // statement were not indented.
      QVERIFY(changed.find(std::string(" ") + std::string(lineEnd)) == std::string::npos);
    }
  }

  // The generated source put in the user's text: its indentation, its line
  // ends, its last line end; nothing else of the text changes.
  void splice() {
    TAppelDLG call = initialCallDLG();
    call.Sortie = soIf;
    call.Boutons = 2;
    const GeneratedSource source = GenererSourceDLG(call);
    const std::string lf = indentedLines(source.text(), "\n", "    ");
    const std::string crlf = indentedLines(source.text(), "\r\n", "    ");
    // Makes sure the sample has more than one line and no final line end; the expectations below
    // add their own.
    QVERIFY(lf.find("\n    ") != std::string::npos && !lf.ends_with('\n'));
    QCOMPARE(crlfOf(lf), crlf);

    const std::string bare = indentedLines(source.text(), "\n", "");
    // The selection's first line gives the indentation, and its final line end is kept. In the
    // next case the second line is indented differently and has no say, and the line ends follow
    // the selection.
    QCOMPARE(replaceSelection("    Bonjour\n", source), "    " + lf + "\n");
    QCOMPARE(replaceSelection("    Bonjour\r\n  et plus\r\n", source), "    " + crlf + "\r\n");
    QCOMPARE(replaceSelection("Bonjour", source), bare);
    // With nothing selected there is no indentation or line end to copy, so plain line feeds are
    // used and none is added at the end.
    QCOMPARE(replaceSelection("", source), bare);
    QCOMPARE(replaceSelection("\tx\n", source),
             "\t" + indentedLines(source.text(), "\n", "\t") + "\n");

    const std::string unit = "begin\n    Close;\n\n  \nend;";
    QCOMPARE(insertAtLine(unit, 2, source), "begin\n    " + lf + "\n    Close;\n\n  \nend;");
    QCOMPARE(insertAtLine(unit, 3, source), "begin\n    Close;\n" + bare + "\n  \nend;");
    QCOMPARE(insertAtLine(unit, 4, source),
             "begin\n    Close;\n\n  " + indentedLines(source.text(), "\n", "  ") + "\nend;");
    // A line past the end appends. The last line had no line end, so one is put before the new
    // text, and another closes it.
    QCOMPARE(insertAtLine(unit, 9, source), unit + "\n" + bare + "\n");
    QCOMPARE(insertAtLine(crlfOf(unit), 2, source),
             "begin\r\n    " + crlf + "\r\n    Close;\r\n\r\n  \r\nend;");
    QCOMPARE(insertAtLine("", 1, source), bare + "\n");
    QCOMPARE(insertAtLine("x\n", 2, source), "x\n" + bare + "\n");
    QCOMPARE(insertAtLine("a\rb\r", 2, source).substr(0, 2), "a\r");

    // The first line end found decides for a mixed text, and a text without any gets a line feed.
    QCOMPARE(lineEndOf("a\r\nb\n"), "\r\n");
    QCOMPARE(lineEndOf("a\nb\r\n"), "\n");
    QCOMPARE(lineEndOf("a\rb"), "\r");
    QCOMPARE(lineEndOf("ab"), "\n");
    // Offset 5 is the y, and the blanks from the start of its line up to it are returned as they
    // stand, tab included.
    QCOMPARE(indentationAt("x\n \t y\n", 5), " \t ");
    QCOMPARE(indentationAt("x\n \t y\n", 0), "");
  }

  // The model's conversion is the windows' own: every byte there and back.
  void codePage() {
    for (int b = 0; b < 256; ++b) {
      // Built with an explicit length of 1, so byte 0 is a string of one character and not an
      // empty one.
      const std::string byte(1, static_cast<char>(b));
      std::string back;
      QVERIFY(windows1252FromUtf8(utf8FromWindows1252(byte), back));
      QCOMPARE(back, byte);
    }
    std::string bytes;
    QCOMPARE(utf8FromWindows1252("\x80\xE9"), std::string("\xE2\x82\xAC\xC3\xA9"));
    // False covers two cases: a valid character that the code page lacks, and bytes that are not
    // valid UTF-8.
    QVERIFY(!windows1252FromUtf8("\xC4\x87", bytes));  // ć
    QVERIFY(!windows1252FromUtf8("\xE9", bytes));      // not UTF-8
  }
};

// These tests handle strings alone, so this main creates no application object.
QTEST_APPLESS_MAIN(TestReader)
#include "test_reader.moc"

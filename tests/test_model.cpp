// SPDX-License-Identifier: MIT
// The call descriptions' tables and the source generator, byte for byte.
#include <QTest>
#include <algorithm>
#include <limits>
#include <memory>

#include "Calls.h"
#include "Generator.h"
#include "PascalSource.h"
#include "PascalTokens.h"
#include "SourceLines.h"
#include "TestCalls.h"

using Lines = std::vector<std::string>;
// Lets a Lines travel through QVariant, which the addColumn<Lines> and QFETCH(Lines, ...) calls
// below rely on; it has to stand at global scope, ahead of its first use.
Q_DECLARE_METATYPE(Lines)

namespace {

// The Pascal expression expected for the two message lines that dlg() and box() fill in: each line
// in its own quotes, joined by a carriage return, #13. If the message in either helper changes,
// this text must change with it.
const std::string kInitialText = "'Ici votre message'+#13+'En multiligne...'";

// Calls with the message kInitialText stands for (and the title that
// follows it), whatever the window opens with.
TAppelDLG dlg(int style, int buttons, TSortie form = soStandart, bool help = false,
              std::string context = "0") {
  // The values follow the field order of TAppelDLG. Style and buttons are both plain ints, so
  // swapping them would still compile and quietly test another call.
  return {
      {"Ici votre message", "En multiligne..."}, style, buttons, help, std::move(context), form};
}

// def counts from 1, unlike style and buttons, which are positions in their tables. The title here
// is repeated as Pascal text in the head of generateBOX_data, so the two must stay in step.
TAppelBOX box(int style, int buttons, int def = 1, TSortie form = soStandart) {
  return {"Titre de la fen\u00EAtre",
          {"Ici votre message", "En multiligne..."},
          style,
          buttons,
          def,
          form};
}

// Takes the call by value and hands back the changed copy, so a row can build a call with dlg() or
// box() and replace its message in one expression.
template <typename T>
T withLines(T a, Lines lines) {
  a.Lignes = std::move(lines);
  return a;
}

// The source expected for an if form: first holds the whole call, its comparison and "then begin",
// and five fixed lines follow. textSurvives counts on that five in its formLines.
Lines ifForm(const std::string& first) {
  return {first,        "    {ici le code pour le bouton gauche enfonc\u00E9}", "    end",
          "else begin", "    {ici le code pour le bouton droit enfonc\u00E9}",  "    end;"};
}

// The source expected for a case form: the opening line, a blank one, four lines for each result
// and a closing "end;". Three results give 1 + 1 + 12 + 1 = 15 lines, which is the call's line
// plus the 14 that textSurvives adds. At most three results fit, as positions has three names.
Lines caseForm(const std::string& first, const std::vector<std::string>& results) {
  static const char* positions[] = {"gauche", "central", "droit"};
  Lines l{first, ""};
  for (std::size_t i = 0; i < results.size(); ++i) {
    // With two buttons the second is the right-hand one, so it skips "central"; a single button
    // keeps "gauche".
    const char* pos = results.size() == 2 && i == 1 ? "droit" : positions[i];
    l.push_back("     " + results[i] + " : begin");
    l.push_back(std::string("            {ici le code pour le bouton ") + pos + " enfonc\u00E9}");
    l.push_back("            end;");
    l.push_back("");
  }
  l.push_back("     end;");
  return l;
}

// The separator goes between lines, with none after the last, so no lines and one empty line both
// give an empty string.
std::string join(const Lines& lines, const std::string& sep) {
  std::string s;
  for (std::size_t i = 0; i < lines.size(); ++i) s += (i ? sep : "") + lines[i];
  return s;
}

QByteArray show(const Lines& lines) {
  QByteArray out;
  for (const auto& l : lines)
    out += QByteArray::fromStdString(l).toPercentEncoding(" ',[]()+#") + "\n";
  return out;
}

// Line by line, and the text the windows and the command line take whole.
void compareLines(const GeneratedSource& source, const Lines& expected) {
  const Lines got = linesOf(source);
  // QFAIL and QVERIFY2 return from this helper alone: the test is marked as failed, but the caller
  // carries on with its next statement.
  if (got != expected) {
    QFAIL(("generated:\n" + show(got) + "expected:\n" + show(expected)).constData());
  }
  // The last line gets its line end too: {"a", "", "bc"} must read "a\n\nbc\n". A source with no
  // lines can't be checked here, since the expected text would be a lone line end;
  // sourceLinesAndText looks at that case directly.
  QVERIFY2(source.text() == join(expected, "\n") + "\n",
           "the text is not the lines, each followed by its line end");
}

// What must hold for any generated source: short lines, short literals,
// and every text argument recoverable exactly.
void checkWellFormed(const Lines& lines, const std::vector<std::string>& texts,
                     Target target = Target::Delphi) {
  for (const auto& l : lines) {
    // The limit counts characters rather than bytes, so a line with many accented letters may be
    // longer than this in UTF-8.
    QVERIFY2(charactersOf(l) <= MaxLineLength, "line over 1023 characters");
    // The Delphi form holds nothing Windows-1252 lacks.
    if (target == Target::Delphi)
      for (std::size_t i = 0; i < l.size();) {
        // A length of 0 means nothing could be decoded; the check then leaves the function, which
        // also keeps the loop from standing still on the same byte.
        const auto [c, length] = pascal::decodeAt(l, i);
        QVERIFY2(length > 0 && pascal::byteOf(c), ("not in Windows-1252: " + l).c_str());
        i += length;
      }
  }
  // Reads the literals back into the text they stand for. The values come in source order, so
  // texts must list the message first and, for a MessageBox call, the title second.
  const auto read = readStringExpressions(lines);
  // Has to come before the next two checks, which dereference the optional.
  QVERIFY2(read.has_value(), "a literal is not closed");
  QVERIFY(read->longestLiteral <= MaxLiteralLength);
  QCOMPARE(read->values, texts);
}

// A short line as a Pascal string expression, character by character.
std::string asPascal(const std::string& line) {
  // open tells whether a quoted piece is under way. For "a", tab, "b" the letter opens a quote,
  // the tab closes it and adds +#9, and b opens another with +', giving 'a'+#9+'b'. This is
  // written apart from the generator so that the two can be compared.
  std::string out;
  bool open = false;
  for (const char c : line) {
    // The cast matters where char is signed: the bytes of a UTF-8 character would be negative
    // there, pass for control characters and be written as numbers instead of staying inside the
    // quotes.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32) {
      if (open) out += '\'';
      open = false;
      // The plus sign joins a code to what precedes it, so a control character that opens the line
      // has none: two tabs give #9+#9.
      out += (out.empty() ? "#" : "+#") + std::to_string(byte);
    } else {
      if (!open) out += out.empty() ? "'" : "+'";
      open = true;
      out += c == '\'' ? "''" : std::string(1, c);
    }
  }
  if (open) out += '\'';
  // An empty line is still an expression, a pair of quotes with nothing inside. Callers that want
  // nothing at all for an empty piece must test for it themselves, as specialByteAtEveryOffset
  // does.
  return out.empty() ? "''" : out;
}

}  // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data isn't run as one but
// fills the rows for its namesake, which then runs once per row. A new test therefore needs its
// slot declared here.
class ModelTest : public QObject {
  Q_OBJECT
 private slots:
  void tables();
  void generateDLG_data();
  void generateDLG();
  void generateBOX_data();
  void generateBOX();
  void textSurvives_data();
  void textSurvives();
  void specialByteAtEveryOffset();
  void targets_data();
  void targets();
  void sourceLinesAndText();
};

// What the tables' readers count on, rather than their entries again.
void ModelTest::tables() {
  // An index outside a table reads as the plainest entry: just past each
  // table's own end as well as far from it.
  const auto outside = [](std::size_t size) {
    // For a table of five entries this gives -1, 5, 99 and the two ends of int. The 99 counts as
    // outside as long as the tables stay below 100 entries.
    return std::vector<long long>{-1LL, static_cast<long long>(size), 99LL,
                                  (long long)std::numeric_limits<int>::min(),
                                  (long long)std::numeric_limits<int>::max()};
  };
  // The plainest entry isn't at the same place in every table: a bad message type reads as
  // mtCustom, the last type in the rows of generateDLG_data, while a bad button set reads as the
  // first set, OK alone.
  for (const long long i : outside(MessageTypesDLG.size()))
    QVERIFY2(MessageTypesDLG[i].picture == TypePicture::None, std::to_string(i).c_str());
  for (const long long i : outside(IconsBOX.size()))
    QVERIFY2(IconsBOX[i].constant.empty() && IconsBOX[i].flag == 0, std::to_string(i).c_str());
  for (const long long i : outside(ButtonSetsDLG.size()))
    QVERIFY2(ButtonSetsDLG[i].count == 1 && ButtonSetsDLG[i].buttons[0] == Button::OK,
             std::to_string(i).c_str());
  for (const long long i : outside(ButtonSetsBOX.size()))
    QVERIFY2(ButtonSetsBOX[i].constant == "MB_OK", std::to_string(i).c_str());
  for (const long long i : outside(OutputForms.size()))
    QVERIFY2(OutputForms[i].form == soStandart, std::to_string(i).c_str());
  for (const long long i : outside(DefaultButtons.size()))
    QVERIFY2(DefaultButtons[i].flag == 0, std::to_string(i).c_str());
  // defaultButton takes the button's number, counted from 1, not a position. The smallest int is
  // the edge to watch, because subtracting 1 from it to get a position would overflow.
  QCOMPARE(defaultButton(std::numeric_limits<int>::min()).constant, "MB_DEFBUTTON1");
  QCOMPARE(defaultButton(3).constant, "MB_DEFBUTTON3");
  // Each table read by position or by its own key gives that entry.
  for (std::size_t i = 0; i < OutputForms.size(); ++i)
    QCOMPARE(int(OutputForms[int(i)].form), int(i));
  // Comparing addresses asks for more than equal contents: the lookup must return the table's own
  // entry. It also fails if two entries share a button, since one of them could then not be found.
  for (const ButtonNames& names : ButtonNamesTable) QCOMPARE(&namesOf(names.button), &names);
  // A set's buttons are its count of different ones; each page's sets read
  // alike through their views, whatever each page holds; a view reads as its
  // table, inside and outside.
  const auto pageSets = [&](ChoiceView<ButtonSet> sets, const auto& table, bool distinctFlags) {
    QCOMPARE(sets.size(), table.size());
    std::vector<unsigned> flags;
    for (const ButtonSet& set : sets) {
      QVERIFY(set.count >= 1 && set.count <= 3);
      // Compares each button with those before it; for a set of three the pairs are (1,0), (2,0)
      // and (2,1). Slots past count are left alone, as they aren't part of the set.
      for (int i = 0; i < set.count; ++i)
        for (int j = 0; j < i; ++j) QVERIFY(set.buttons[i] != set.buttons[j]);
      flags.push_back(set.flag);
    }
    for (long long i = 0; i < static_cast<long long>(table.size()); ++i)
      QCOMPARE(&sets[i], &table[i]);
    // Outside the table the view must return the very object the table falls back to, so code
    // reading through either one behaves the same on a bad index.
    for (const long long i : outside(table.size())) QCOMPARE(&sets[i], &table[i]);
    if (distinctFlags) {
      // Sorting puts equal flags side by side, where adjacent_find can spot them. The MessageBox
      // sets are the ones asked for distinct flags; the call for the MessageDlg sets passes false.
      std::sort(flags.begin(), flags.end());
      QVERIFY(std::adjacent_find(flags.begin(), flags.end()) == flags.end());
    }
  };
  pageSets(ButtonSetsDLG.view(), ButtonSetsDLG, false);
  pageSets(ButtonSetsBOX.view(), ButtonSetsBOX, true);
  // A failed check inside the lambda returns from the lambda alone, so without this line the test
  // would go on after it.
  if (QTest::currentTestFailed()) return;
  // Forms and default buttons offered by set size.
  QVERIFY(offersOutput(1, soStandart) && !offersOutput(1, soIf) && !offersOutput(1, soCase));
  // The form follows the number of buttons: a plain call for one, an if for two, a case for three.
  // The generator itself is more lenient, as the "Forms the window never offers" rows show.
  QVERIFY(offersOutput(2, soIf) && !offersOutput(2, soCase));
  QVERIFY(offersOutput(3, soCase) && !offersOutput(3, soIf));
  QVERIFY(!offersOutput(2, static_cast<TSortie>(3)));
  QVERIFY(offersDefault(1, 1) && !offersDefault(1, 2));
  QVERIFY(offersDefault(2, 2) && !offersDefault(2, 3));
  // Default buttons are numbered from 1 up to the size of the set, so 0 is refused even for three
  // buttons.
  QVERIFY(offersDefault(3, 3) && !offersDefault(3, 0));

  // The initial calls are choices the windows offer.
  const TAppelDLG d = initialCallDLG();
  // The ranges are checked before the tables are read with these indices: a bad index would fall
  // back to a valid entry and hide the mistake in the checks that follow.
  QVERIFY(d.Style >= 0 && d.Style < int(MessageTypesDLG.size()));
  QVERIFY(d.Boutons >= 0 && d.Boutons < int(ButtonSetsDLG.size()));
  QVERIFY(offersOutput(ButtonSetsDLG[d.Boutons].count, d.Sortie));
  QVERIFY(!d.Lignes.empty());
  const TAppelBOX b = initialCallBOX();
  QVERIFY(b.Style >= 0 && b.Style < int(IconsBOX.size()));
  QVERIFY(b.Boutons >= 0 && b.Boutons < int(ButtonSetsBOX.size()));
  QVERIFY(offersOutput(ButtonSetsBOX[b.Boutons].count, b.Sortie));
  QVERIFY(offersDefault(ButtonSetsBOX[b.Boutons].count, b.Defaut));
  QVERIFY(!b.Lignes.empty());
}

void ModelTest::generateDLG_data() {
  QTest::addColumn<TAppelDLG>("call");
  QTest::addColumn<Lines>("expected");

  // The start shared by most expected calls; each row adds the type, the button set and the help
  // context after it.
  const std::string head = "MessageDlg(" + kInitialText;
  QTest::newRow("first entries") << dlg(0, 0) << Lines{head + ", mtWarning, [mbOk], 0);"};

  const char* types[] = {"mtWarning", "mtError", "mtInformation", "mtConfirmation", "mtCustom"};
  // The loop stops at the shorter of the two lists, so a table that has grown can't lead to
  // reading past the local array; the size comparison at the end of the function reports the
  // difference.
  for (int s = 0; s < int(std::min(std::size(types), MessageTypesDLG.size())); ++s)
    QTest::addRow("type %d", s) << dlg(s, 0) << Lines{head + ", " + types[s] + ", [mbOk], 0);"};

  const char* sets[] = {"mbOk",
                        "mbOk, mbCancel",
                        "mbYes, mbNo",
                        "mbYes, mbNo, mbCancel",
                        "mbAbort, mbRetry",
                        "mbAbort, mbRetry, mbIgnore"};
  for (int b = 0; b < int(std::min(std::size(sets), ButtonSetsDLG.size())); ++b) {
    // The context is "12" in both rows of the pair: without help it must come out as 0, with help
    // as 12 and with mbHelp added after the set's own buttons.
    QTest::addRow("set %d", b) << dlg(0, b, soStandart, false, "12")
                               << Lines{head + ", mtWarning, [" + sets[b] + "], 0);"};
    QTest::addRow("set %d help", b) << dlg(0, b, soStandart, true, "12")
                                    << Lines{head + ", mtWarning, [" + sets[b] + ", mbHelp], 12);"};
  }

  const std::string e = head + ", mtConfirmation, ";
  // An if form compares with the result of the first button in the set, here mrOK, and the else
  // branch stands for the other one.
  QTest::newRow("if OK Cancel") << dlg(3, 1, soIf)
                                << ifForm("IF " + e + "[mbOk, mbCancel], 0) = mrOK then begin");
  QTest::newRow("if Yes No") << dlg(3, 2, soIf)
                             << ifForm("IF " + e + "[mbYes, mbNo], 0) = mrYES then begin");
  QTest::newRow("if Abort Retry") << dlg(3, 4, soIf)
                                  << ifForm("IF " + e +
                                            "[mbAbort, mbRetry], 0) = mrABORT then begin");
  QTest::newRow("case Yes No Cancel")
      << dlg(3, 3, soCase)
      << caseForm("Case " + e + "[mbYes, mbNo, mbCancel], 0) of", {"mrYES", "mrNO", "mrCANCEL"});
  // mbHelp joins the list of buttons but gets no branch of its own, so the case still has three
  // results.
  QTest::newRow("case Abort Retry Ignore help")
      << dlg(3, 5, soCase, true, "7")
      << caseForm("Case " + e + "[mbAbort, mbRetry, mbIgnore, mbHelp], 7) of",
                  {"mrABORT", "mrRETRY", "mrIGNORE"});

  // Message joining.
  QTest::newRow("one line") << withLines(dlg(0, 0), {"Bonjour"})
                            << Lines{"MessageDlg('Bonjour', mtWarning, [mbOk], 0);"};
  // An empty line in the middle keeps its place as '', so the message still has two line breaks.
  QTest::newRow("three lines, empty middle")
      << withLines(dlg(0, 0), {"a", "", "c"})
      << Lines{"MessageDlg('a'+#13+''+#13+'c', mtWarning, [mbOk], 0);"};
  QTest::newRow("empty message") << withLines(dlg(0, 0), {""})
                                 << Lines{"MessageDlg('', mtWarning, [mbOk], 0);"};
  // A message without lines gives the same source as one with a single empty line; the call needs
  // a string argument either way.
  QTest::newRow("no line at all") << withLines(dlg(0, 0), {})
                                  << Lines{"MessageDlg('', mtWarning, [mbOk], 0);"};
  QTest::newRow("Windows-1252 text kept")
      << withLines(dlg(0, 0), {"\u00E9t\u00E9 \u20AC"})
      << Lines{"MessageDlg('\u00E9t\u00E9 \u20AC', mtWarning, [mbOk], 0);"};

  // Help context.
  QTest::newRow("help, empty context")
      << dlg(0, 0, soStandart, true, "") << Lines{head + ", mtWarning, [mbOk, mbHelp], 0);"};
  // Blanks inside the number are dropped and the digits closed up, so "1 2" gives 12.
  QTest::newRow("help, blank-holed context")
      << dlg(0, 0, soStandart, true, "1 2") << Lines{head + ", mtWarning, [mbOk, mbHelp], 12);"};
  QTest::newRow("help, leading zeros kept")
      << dlg(0, 0, soStandart, true, "0042") << Lines{head + ", mtWarning, [mbOk, mbHelp], 0042);"};
  QTest::newRow("help, ten digits") << dlg(0, 0, soStandart, true, "1000000000")
                                    << Lines{head + ", mtWarning, [mbOk, mbHelp], 1000000000);"};
  QTest::newRow("help, the largest Longint")
      << dlg(0, 0, soStandart, true, "2147483647")
      << Lines{head + ", mtWarning, [mbOk, mbHelp], 2147483647);"};
  // One more than 2147483647 doesn't fit a Longint, and the context becomes 0 rather than being
  // cut or wrapped.
  QTest::newRow("help, past the largest Longint")
      << dlg(0, 0, soStandart, true, "2147483648")
      << Lines{head + ", mtWarning, [mbOk, mbHelp], 0);"};
  QTest::newRow("help, eleven digits") << dlg(0, 0, soStandart, true, "10000000000")
                                       << Lines{head + ", mtWarning, [mbOk, mbHelp], 0);"};
  // The value decides, not the number of digits: these twelve digits are kept, zeros included,
  // while the eleven of the row above give 0.
  QTest::newRow("help, zeros before the largest Longint")
      << dlg(0, 0, soStandart, true, "002147483647")
      << Lines{head + ", mtWarning, [mbOk, mbHelp], 002147483647);"};
  QTest::newRow("no help ignores context")
      << dlg(0, 0, soStandart, false, "99") << Lines{head + ", mtWarning, [mbOk], 0);"};

  // Apostrophes are doubled.
  QTest::newRow("apostrophe")
      << withLines(dlg(0, 0), {"l'\u00E9t\u00E9", "'"})
      << Lines{"MessageDlg('l''\u00E9t\u00E9'+#13+'''', mtWarning, [mbOk], 0);"};
  // Control characters go outside the quotes.
  QTest::newRow("tab") << withLines(dlg(0, 0), {"a\tb", "\t"})
                       << Lines{"MessageDlg('a'+#9+'b'+#13+#9, mtWarning, [mbOk], 0);"};

  // Forms the window never offers still give valid source.
  QTest::newRow("if on one button")
      << dlg(0, 0, soIf) << ifForm("IF " + head + ", mtWarning, [mbOk], 0) = mrOK then begin");
  // The if tests the first button alone, so No and Cancel both land in its else branch.
  QTest::newRow("if on three buttons")
      << dlg(0, 3, soIf)
      << ifForm("IF " + head + ", mtWarning, [mbYes, mbNo, mbCancel], 0) = mrYES then begin");
  QTest::newRow("case on two buttons")
      << dlg(0, 2, soCase)
      << caseForm("Case " + head + ", mtWarning, [mbYes, mbNo], 0) of", {"mrYES", "mrNO"});
  QTest::newRow("case on one button")
      << dlg(0, 0, soCase) << caseForm("Case " + head + ", mtWarning, [mbOk], 0) of", {"mrOK"});

  // Out-of-range indices read as the plainest entry.
  QTest::newRow("style and set out of range")
      << dlg(9, -3) << Lines{head + ", mtCustom, [mbOk], 0);"};
  QTest::newRow("form out of range")
      << dlg(0, 0, static_cast<TSortie>(3)) << Lines{head + ", mtWarning, [mbOk], 0);"};
  // Every entry of the tables has its rows above: an entry added to a table
  // needs its expected source there. Compared last, when the other rows are in.
  QCOMPARE(std::size(types), MessageTypesDLG.size());
  QCOMPARE(std::size(sets), ButtonSetsDLG.size());
}

void ModelTest::generateDLG() {
  QFETCH(TAppelDLG, call);
  QFETCH(Lines, expected);
  compareLines(GenererSourceDLG(call), expected);
}

void ModelTest::generateBOX_data() {
  QTest::addColumn<TAppelBOX>("call");
  QTest::addColumn<Lines>("expected");

  // A MessageBox call takes the title after the message, then a single expression of constants
  // joined by "or", in the order buttons, icon, default button.
  const std::string head =
      "Application.MessageBox(" + kInitialText + ", 'Titre de la fen\u00EAtre', ";
  QTest::newRow("first entries") << box(0, 0)
                                 << Lines{head + "MB_OK or MB_ICONEXCLAMATION or MB_DEFBUTTON1);"};

  // Each icon brings its own " or ", so the entry without an icon adds nothing and leaves no stray
  // operator between the buttons and the default.
  const char* icons[] = {" or MB_ICONEXCLAMATION", " or MB_ICONSTOP", " or MB_ICONINFORMATION",
                         " or MB_ICONQUESTION", ""};
  for (int s = 0; s < int(std::min(std::size(icons), IconsBOX.size())); ++s)
    QTest::addRow("icon %d", s) << box(s, 0)
                                << Lines{head + "MB_OK" + icons[s] + " or MB_DEFBUTTON1);"};
  const char* sets[] = {"MB_OK",          "MB_OKCANCEL",    "MB_YESNO",
                        "MB_YESNOCANCEL", "MB_RETRYCANCEL", "MB_ABORTRETRYIGNORE"};
  for (int b = 0; b < int(std::min(std::size(sets), ButtonSetsBOX.size())); ++b)
    QTest::addRow("set %d", b) << box(0, b)
                               << Lines{head + sets[b] +
                                        " or MB_ICONEXCLAMATION or MB_DEFBUTTON1);"};
  // Default buttons count from 1, hence the loop's bounds. Set 3 has three buttons, so each of the
  // three defaults has a button to point at, and style 4 covers the expression without an icon.
  for (int d = 1; d <= int(DefaultButtons.size()); ++d)
    QTest::addRow("default %d, no icon", d)
        << box(4, 3, d)
        << Lines{head + "MB_YESNOCANCEL or MB_DEFBUTTON" + std::to_string(d) + ");"};

  // Closes the call's parenthesis too, because in the if and case forms the comparison or "of"
  // comes after the call.
  const std::string q = " or MB_ICONQUESTION or MB_DEFBUTTON2)";
  QTest::newRow("if OK Cancel") << box(3, 1, 2, soIf)
                                << ifForm("IF " + head + "MB_OKCANCEL" + q + " = idOK then begin");
  QTest::newRow("if Yes No") << box(3, 2, 2, soIf)
                             << ifForm("IF " + head + "MB_YESNO" + q + " = idYES then begin");
  QTest::newRow("if Retry Cancel")
      << box(3, 4, 2, soIf)
      << ifForm("IF " + head + "MB_RETRYCANCEL" + q + " = idRETRY then begin");
  QTest::newRow("case Yes No Cancel")
      << box(3, 3, 2, soCase)
      << caseForm("Case " + head + "MB_YESNOCANCEL" + q + " of", {"idYES", "idNO", "idCANCEL"});
  QTest::newRow("case Abort Retry Ignore")
      << box(3, 5, 2, soCase)
      << caseForm("Case " + head + "MB_ABORTRETRYIGNORE" + q + " of",
                  {"idABORT", "idRETRY", "idIGNORE"});
  QTest::newRow("case on Retry Cancel")
      << box(3, 4, 2, soCase)
      << caseForm("Case " + head + "MB_RETRYCANCEL" + q + " of", {"idRETRY", "idCANCEL"});

  TAppelBOX noTitle = box(0, 0);
  noTitle.Titre = "";
  QTest::newRow("empty title") << noTitle
                               << Lines{"Application.MessageBox(" + kInitialText +
                                        ", '', MB_OK or MB_ICONEXCLAMATION or MB_DEFBUTTON1);"};
  TAppelBOX quoted = withLines(box(4, 0), {"C'est"});
  quoted.Titre = "L'\u00E9t\u00E9";
  QTest::newRow("apostrophes in message and title")
      << quoted
      << Lines{"Application.MessageBox('C''est', 'L''\u00E9t\u00E9', MB_OK or MB_DEFBUTTON1);"};
  // The three numbers fall back separately: no icon, MB_OK and the first default button.
  QTest::newRow("indices at the ends of int")
      << box(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
             std::numeric_limits<int>::min())
      << Lines{head + "MB_OK or MB_DEFBUTTON1);"};
  QTest::newRow("default out of range")
      << box(0, 0, 0) << Lines{head + "MB_OK or MB_ICONEXCLAMATION or MB_DEFBUTTON1);"};
  // Every entry of the tables has its rows above: an entry added to a table
  // needs its expected source there. Compared last, when the other rows are in.
  QCOMPARE(std::size(icons), IconsBOX.size());
  QCOMPARE(std::size(sets), ButtonSetsBOX.size());
}

void ModelTest::generateBOX() {
  QFETCH(TAppelBOX, call);
  QFETCH(Lines, expected);
  compareLines(GenererSourceBOX(call), expected);
}

// Long and unusual text: literals are cut and lines continued, and reading the
// source back gives the exact message and title.
void ModelTest::textSurvives_data() {
  QTest::addColumn<Lines>("message");
  QTest::addColumn<std::string>("title");
  // The form travels as an int and is cast back to TSortie in textSurvives.
  QTest::addColumn<int>("form");
  QTest::addColumn<int>("callLines");  // lines the MessageDlg call takes, -1 for several

  QTest::newRow("initial") << initialCallDLG().Lignes << std::string("Titre") << int(soCase) << 1;
  QTest::newRow("255-character line, one literal")
      << Lines{std::string(255, 'x')} << std::string(255, 't') << int(soStandart) << 1;
  // One character more than the row above, enough to need a second literal but not a second line:
  // the call still takes one.
  QTest::newRow("256-character line")
      << Lines{std::string(256, 'x')} << std::string("t") << int(soIf) << 1;
  QTest::newRow("300-character title")
      << Lines{"m"} << std::string(300, 'T') << int(soStandart) << 1;
  // The cut falls among apostrophes, each written as two characters. If it came between the two
  // halves of a pair, the literal would close early and the text read back would differ.
  QTest::newRow("apostrophes at the cut")
      << Lines{std::string(254, 'a') + "''''" + std::string(300, '\'')} << std::string(200, '\'')
      << int(soCase) << 1;
  // 40 lines of 100 characters make 4000, far over the 1023 a source line may hold, so the call
  // has to run over several lines.
  QTest::newRow("long message needs continuation lines")
      << Lines(40, std::string(100, 'z')) << std::string(1000, 'y') << int(soCase) << -1;
  // The length is given explicitly because the text begins with a zero byte, where a string built
  // from the bare literal would end.
  QTest::newRow("control bytes and Windows-1252 text")
      << Lines{std::string("\x00\x01\r\n\x1f", 5), "\u00FF\u20AC'"} << std::string("\t")
      << int(soIf) << 1;
  // Beyond the code page: the Delphi form's codes count in the line's and
  // the literal's limits.
  std::string polish, mixed, emoji;
  // Each of these characters takes six in the Delphi form, as in #$0105, so 2000 become 12000. The
  // Lazarus form writes them as they are, yet 2000 is still too long for one line, so -1 holds for
  // both targets.
  for (int i = 0; i < 2000; ++i) polish += "\u0105";
  for (int i = 0; i < 700; ++i) mixed += "a\u0107'\u00E9";
  // An emoji needs two codes, a surrogate pair of twelve characters, so a limit counted in
  // characters of the message would be far off.
  for (int i = 0; i < 1200; ++i) emoji += "\U0001F600";
  QTest::newRow("2000 characters beyond the code page")
      << Lines{polish} << std::string("Tytu\u0142") << int(soStandart) << -1;
  QTest::newRow("codes, apostrophes and letters mixed")
      << Lines{mixed, "'\u0107'"} << mixed << int(soCase) << -1;
  QTest::newRow("beyond the BMP") << Lines{emoji, "\U0001F600"} << std::string("\U0001F600")
                                  << int(soIf) << -1;
  QTest::newRow("40 lines of Greek")
      << Lines(40,
               "\u0391\u03B8\u03AE\u03BD\u03B1 \u03BA\u03B1\u03B9 "
               "'\u03A3\u03C0\u03AC\u03C1\u03C4\u03B7'")
      << std::string("\u05E9\u05DC\u05D5\u05DD") << int(soCase) << -1;
}

void ModelTest::textSurvives() {
  QFETCH(Lines, message);
  QFETCH(std::string, title);
  QFETCH(int, form);
  QFETCH(int, callLines);
  // The lines the form adds to those of the call, matching ifForm and a caseForm with three
  // results. The case calls below pick sets of three buttons (3 and 5) so that 14 is right.
  const int formLines = form == soStandart ? 0 : (form == soIf ? 5 : 14);
  // #13 reads back as a carriage return, so the lines are joined with one. A message without lines
  // is expected to read back as one empty string, not as no argument.
  const std::string joined = join(message.empty() ? Lines{""} : message, "\r");

  for (const Target target : {Target::Delphi, Target::Lazarus}) {
    TAppelDLG d = withLines(dlg(1, form == soCase ? 3 : 2, TSortie(form), true, "5"), message);
    const Lines dl = linesOf(GenererSourceDLG(d, target));
    checkWellFormed(dl, {joined}, target);
    if (callLines > 0)
      QCOMPARE(int(dl.size()), callLines + formLines);
    else
      QVERIFY(int(dl.size()) > 1 + formLines);

    TAppelBOX b = withLines(box(2, form == soCase ? 5 : 1, 1, TSortie(form)), message);
    b.Titre = title;
    const Lines bl = linesOf(GenererSourceBOX(b, target));
    checkWellFormed(bl, {joined, title}, target);
    // The MessageBox call carries the title on top of the same message, so it can't need fewer
    // lines.
    QVERIFY(bl.size() >= dl.size());
  }
}

// The generator reads text several bytes at a time: an apostrophe, a
// control character or a character of several bytes (of the code page, or
// written as a code in the Delphi form, or not UTF-8) must be found at any
// offset in the line, near its end, and next to the bytes just above and
// below the ones it looks for.
void ModelTest::specialByteAtEveryOffset() {
  // Each pair holds the raw bytes and how they are written when standing alone. U+1F600 is 0xF600
  // past 0x10000, which splits into D800 + 3D and DC00 + 200, hence #$D83D#$DE00. A byte that
  // isn't valid UTF-8 gives the replacement character, FFFD.
  const std::vector<std::pair<std::string, std::string>> specials = {{"'", "''''"},
                                                                     {std::string(1, '\0'), "#0"},
                                                                     {"\x1f", "#31"},
                                                                     {"\x01", "#1"},
                                                                     {" ", "' '"},
                                                                     {"&", "'&'"},
                                                                     {"(", "'('"},
                                                                     {"\x7f", "'\x7f'"},
                                                                     {"\u00E9", "'\u00E9'"},
                                                                     {"\u20AC", "'\u20AC'"},
                                                                     {"\u00FF", "'\u00FF'"},
                                                                     {"\u0107", "#$0107"},
                                                                     {"\U0001F600", "#$D83D#$DE00"},
                                                                     {"\xFF", "#$FFFD"},
                                                                     {"\xC3", "#$FFFD"},
                                                                     {"\u0080", "#$0080"}};
  // Lengths up to 19 go beyond 8 and 16, so the special byte also falls in what is left after
  // whole blocks of those sizes.
  for (std::size_t length = 1; length <= 19; ++length) {
    for (std::size_t offset = 0; offset < length; ++offset) {
      for (const auto& [special, written] : specials) {
        for (const char other : {'x', '\''}) {
          std::string line(length, 'm');
          // One 'm' gives way to the special text, which may be several bytes long, so the line
          // then has length - 1 + special.size() bytes.
          line.replace(offset, 1, special);
          // Puts x or an apostrophe one 'm' beyond the special text, so a second find may follow
          // closely. With length 4, offset 1 and an apostrophe, the line is m'mx. The condition
          // keeps the index inside the line; when it fails, both passes test the same line.
          if (offset + 2 < length) line[offset + special.size() + 1] = other;
          // The expected text, piece by piece: 'm' runs and the special one.
          const std::string before(offset, 'm');
          const std::string after = line.substr(offset + special.size());
          // A #$ code touches its neighbours without a plus sign, whereas #0 or #31 is joined with
          // one. asPascal knows the second way alone, so for codes the pieces before and after are
          // converted apart.
          const bool glued = written[0] == '#' && written[1] == '$';
          const std::string expected =
              glued ? "MessageDlg('ab'+#13+" + (before.empty() ? "" : asPascal(before)) + written +
                          (after.empty() ? "" : asPascal(after)) + ", mtWarning, [mbOk], 0);"
                    : "MessageDlg('ab'+#13+" + asPascal(line) + ", mtWarning, [mbOk], 0);";
          // No target is named, so the generator's default applies; the expected codes are those
          // of the Delphi form. The line comes second in the message, after "ab", so the scan also
          // starts after a #13.
          const Lines got = linesOf(GenererSourceDLG(withLines(dlg(0, 0), {"ab", line})));
          if (got != Lines{expected})
            QFAIL(qPrintable(QStringLiteral("%1 at %2 of %3: %4")
                                 .arg(QString::fromStdString(written))
                                 .arg(offset)
                                 .arg(length)
                                 .arg(QString::fromStdString(got[0]))));
        }
      }
    }
  }
}

// Beyond Windows-1252, the two targets: the Delphi form writes codes glued
// to the quoted pieces, the Lazarus form the characters themselves, and
// Windows-1252 text gives the same source for both.
void ModelTest::targets_data() {
  QTest::addColumn<Lines>("message");
  // These two columns hold the message expression alone; targets() wraps it in the rest of the
  // call.
  QTest::addColumn<QString>("delphi");
  QTest::addColumn<QString>("lazarus");
  QTest::addColumn<bool>("codes");

  QTest::newRow("Windows-1252 alone")
      << Lines{"L'\u00E9t\u00E9 \u20AC \u0152uvre \u2026", ""}
      << "'L''\u00E9t\u00E9 \u20AC \u0152uvre \u2026'+#13+''"
      << "'L''\u00E9t\u00E9 \u20AC \u0152uvre \u2026'+#13+''" << false;
  QTest::newRow("Polish") << Lines{"Czy zapisa\u0107 zmiany ?"} << "'Czy zapisa'#$0107' zmiany ?'"
                          << "'Czy zapisa\u0107 zmiany ?'" << true;
  QTest::newRow("a run of codes, no empty quotes around it")
      << Lines{"\u0105\u0119"} << "#$0105#$0119"
      << "'\u0105\u0119'" << true;
  // The two spaces differ: U+00A0 exists in Windows-1252 and stays in the quotes, U+202F doesn't
  // and becomes a code.
  QTest::newRow("French narrow no-break space")
      << Lines{"Quitter\u202F?\u00A0Oui"} << "'Quitter'#$202F'?\u00A0Oui'"
      << "'Quitter\u202F?\u00A0Oui'" << true;
  // In the first line each apostrophe is a whole literal of its own, '''', because the code
  // between them splits the quoted text.
  QTest::newRow("apostrophes next to codes")
      << Lines{"'\u0107'", "l'\u0107"} << "''''#$0107''''+#13+'l'''#$0107"
      << "'''\u0107'''+#13+'l''\u0107'" << true;
  QTest::newRow("emoji as a surrogate pair") << Lines{"ok \U0001F600"} << "'ok '#$D83D#$DE00"
                                             << "'ok \U0001F600'" << true;
  QTest::newRow("control characters still joined by +")
      << Lines{"\u0107\t\u0107"} << "#$0107+#9+#$0107"
      << "'\u0107'+#9+'\u0107'" << true;
  QTest::newRow("combining mark with no composed form") << Lines{"q\u0307"} << "'q'#$0307"
                                                        << "'q\u0307'" << true;
  QTest::newRow("right to left") << Lines{"\u05E9\u05DC\u05D5\u05DD"} << "#$05E9#$05DC#$05D5#$05DD"
                                 << "'\u05E9\u05DC\u05D5\u05DD'" << true;
  // The literal is split before the b, which the hexadecimal escape would otherwise take as
  // another digit. The lone byte becomes U+FFFD for both targets, as a code in one and as the
  // character in the other.
  QTest::newRow("bytes that are not UTF-8") << Lines{"a\xE9" "b"} << "'a'#$FFFD'b'"
                                            << "'a\uFFFDb'" << true;
}

void ModelTest::targets() {
  QFETCH(Lines, message);
  QFETCH(QString, delphi);
  QFETCH(QString, lazarus);
  QFETCH(bool, codes);
  const auto call = [](const QString& text) {
    return Lines{"MessageDlg(" + text.toStdString() + ", mtWarning, [mbOk], 0);"};
  };
  const GeneratedSource d = GenererSourceDLG(withLines(dlg(0, 0), message), Target::Delphi);
  const GeneratedSource l = GenererSourceDLG(withLines(dlg(0, 0), message), Target::Lazarus);
  compareLines(d, call(delphi));
  compareLines(l, call(lazarus));
  QCOMPARE(d.characterCodes(), codes);
  // The Lazarus form writes the characters themselves, so it must report no codes even where the
  // Delphi form has them.
  QVERIFY(!l.characterCodes());

  TAppelBOX b = withLines(box(1, 2, 2, soIf), message);
  // The title is the message's first line, so its expected text can be cut from the delphi column:
  // section() takes what stands before the first "+#13+". A row whose first line held a carriage
  // return of its own would break that.
  b.Titre = message[0];
  const Lines bd = linesOf(GenererSourceBOX(b, Target::Delphi));
  QCOMPARE(QString::fromStdString(bd[0]),
           "IF Application.MessageBox(" + delphi + ", " + delphi.section("+#13+", 0, 0) +
               ", MB_YESNO or MB_ICONSTOP or MB_DEFBUTTON2) = idYES then begin");
}

// The windows take the text whole, the tests and the compiler check read it
// line by line: both must give the same lines, and a copy must own its text.
void ModelTest::sourceLinesAndText() {
  const GeneratedSource none;
  QCOMPARE(none.size(), std::size_t{0});
  // No lines means no text, not even a line end, which sets this apart from a source with one
  // empty line, checked further down.
  QVERIFY(none.begin() == none.end() && none.text().empty());
  QVERIFY(GeneratedSource(none).text().empty());

  const GeneratedSource byHand = sourceOf({"a", "", "bc"});
  compareLines(byHand, {"a", "", "bc"});
  QVERIFY(sourceOf(Lines{"a", "", "bc"}) == byHand);
  compareLines(sourceOf({""}), {""});
  // The iterators must allow subtraction and indexing, not just a walk from begin to end.
  QCOMPARE(byHand.end() - byHand.begin(), 3);
  QCOMPARE(byHand.begin()[2], std::string_view("bc"));

  const Lines expected =
      caseForm("Case MessageDlg('x', mtWarning, [mbYes, mbNo], 0) of", {"mrYES", "mrNO"});
  // Held by pointer so that reset() below can destroy the source while its copies live on; a copy
  // that still pointed into the first one's text would then read freed memory.
  auto generated =
      std::make_unique<GeneratedSource>(GenererSourceDLG(withLines(dlg(0, 2, soCase), {"x"})));
  GeneratedSource copy(*generated);
  // Starts with other lines, so the assignment has to replace what is there rather than fill an
  // empty object.
  GeneratedSource assigned = byHand;
  assigned = *generated;
  generated.reset();
  compareLines(copy, expected);
  compareLines(assigned, expected);
  QVERIFY(copy == assigned && !(copy == byHand));
  // copy isn't read after this point; the comparisons that need it come before the move.
  const GeneratedSource moved = std::move(copy);
  compareLines(moved, expected);
}

// Runs the tests with a QCoreApplication, so they need no display. The moc file included after it
// holds the code Q_OBJECT calls for, because the class is declared in a source file rather than a
// header.
QTEST_GUILESS_MAIN(ModelTest)
#include "test_model.moc"

// SPDX-License-Identifier: MIT
// The message dialog and the message box: their descriptions, then a few
// real modal runs.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

#include "Dialogs.h"
#include "ModalScript.h"
#include "Pictures.h"
#include "WindowCheck.h"

// Checks the dialogs at two levels. The description tests call describeMessageDlg() or
// describeMessageBox() without opening a window and compare the outcome, flattened by shown(),
// with a table of expected captions, results, default and Escape buttons. The modal tests open the
// real dialog through runWith(), whose script steps press keys and buttons while the call is
// blocked, then compare what the call returned. Most tests take their rows from the _data function
// of the same name. Expected captions and titles are the French ones the dialogs show. TMsgDlgType
// is declared a metatype so that it can be a column of those rows.
Q_DECLARE_METATYPE(TMsgDlgType)

class DialogsTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this after each data row as well as after each plain test, so the check runs
  // while the row concerned is still the current one.
  void cleanup() { checkNoWindowLeft(); }
  void initTestCase();

  // Qt Test pairs a slot with the one named like it plus _data and runs the test once per row. The
  // names must stay matched, or the test runs without the rows its QFETCH lines need.
  void messageDlg_data();
  void messageDlg();
  void messageDlgUnusualSets_data();
  void messageDlgUnusualSets();
  void messageBox_data();
  void messageBox();
  void messageBoxUnusualFlags_data();
  void messageBoxUnusualFlags();

  void escape_data();
  void escape();
  void enterPressesDefault_data();
  void enterPressesDefault();
  void helpLeavesDialogOpen();
  void lineBreaks_data();
  void lineBreaks();
  void longTextWrapsAtHalfScreenCentred();
  void labelHoldsItsText_data();
  void labelHoldsItsText();
  void tooLongTextScrollsInsideTheScreen_data();
  void tooLongTextScrollsInsideTheScreen();
  void keysInTheScrollingText();
  void scrollingTextWrapsAtTheFieldsWidth_data();
  void scrollingTextWrapsAtTheFieldsWidth();
  void showsTitleAndPicture();
  void messageBoxIsApplicationModal();
};

namespace {

// A description reduced to values QCOMPARE can print. The three lists run in parallel, one entry
// per button in display order, and the default and Escape buttons are held as captions instead of
// indexes, so a failure names the button.
struct Shown {
  QStringList captions;
  QList<int> results;
  QList<bool> closes;
  // Empty when the description has no default button. Captions keep their & mnemonic mark, here
  // and in the expected values.
  QString defaultCaption;
  QString escapeCaption;  // empty: none
};

Shown shown(const DialogDescription& d) {
  Shown s;
  for (const DialogButton& b : d.buttons) {
    s.captions << b.caption;
    s.results << b.result;
    s.closes << b.closes;
  }
  // A negative index means that there is no such button, and the caption then stays empty. This is
  // how the rows with an empty escapeCaption are matched.
  if (d.defaultButton >= 0) s.defaultCaption = d.buttons.at(d.defaultButton).caption;
  if (d.escapeButton >= 0) s.escapeCaption = d.buttons.at(d.escapeButton).caption;
  return s;
}

// Runs show() with one step that acts on the dialog, and returns its result.
int runWith(const std::function<int()>& show, std::vector<ModalScript::Step> steps) {
  // Stays in place if show() never returns a value. No row lists it as an expected result, so the
  // caller's comparison then fails too.
  int result = -100;
  // A QVERIFY or QCOMPARE that fails inside a step returns from that step alone, not from the
  // test. The steps here press their closing button last, so a failed check also skips that press.
  ModalScript script(std::move(steps));
  const bool finished = script.run([&] { result = show(); });
  // qFail() records the failure but does not leave the function, so the caller still gets a result
  // and goes on. The QVERIFY macro would not do here: it contains a plain return, which a function
  // returning int cannot have.
  if (!finished) QTest::qFail("the dialog did not close as the steps expected", __FILE__, __LINE__);
  return result;
}

// Null when the text is shown in the scrolling field: that widget is also named "message" but is a
// QPlainTextEdit, and findChild() matches the type as well as the name. Callers therefore check
// the pointer before using it.
QLabel* messageLabel(QWidget* dialog) { return dialog->findChild<QLabel*>("message"); }

}  // namespace

// Runs once, before the first test. The name set here is the title that the mtCustom rows and
// showsTitleAndPicture() expect, since a dialog of that type has no title of its own.
void DialogsTest::initTestCase() { QCoreApplication::setApplicationName("DialogCrafter"); }

// Every type with every set of the composing page, with and without Help.
void DialogsTest::messageDlg_data() {
  // Values are streamed into a row in the order of these columns and fetched by column name. A new
  // column therefore needs a change in three places: here, in the << chain, and in a QFETCH of the
  // same name and type.
  QTest::addColumn<TMsgDlgType>("type");
  QTest::addColumn<unsigned>("set");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("picture");
  QTest::addColumn<QStringList>("captions");
  QTest::addColumn<QList<int>>("results");
  QTest::addColumn<QString>("defaultCaption");
  QTest::addColumn<QString>("escapeCaption");

  struct Type {
    TMsgDlgType type;
    const char* name;
    QString title;
    QString picture;
  };
  // Only mtCustom has no picture, and its title is the application name set in initTestCase().
  const Type types[] = {
      {mtWarning, "mtWarning", "Avertissement", PictureWarning},
      {mtError, "mtError", "Erreur", PictureError},
      {mtInformation, "mtInformation", "Information", PictureInformation},
      {mtConfirmation, "mtConfirmation", "Confirmation", PictureConfirmation},
      {mtCustom, "mtCustom", "DialogCrafter", ""},
  };
  struct Set {
    // A plain number that does not pass through mbSet(), so a change in the encoding shows up as
    // failed rows. The values add up bit by bit: 4 is OK alone, and 12 is 4 + 8, OK with Annuler.
    unsigned value;  // the platform's encoding, as the preview passes it
    QStringList captions;
    QList<int> results;
    QString defaultCaption;
    QString escapeCaption;
  };
  // Escape goes to Annuler where there is one, else to &Non, else to a lone OK; the two sets with
  // &Abandon have no Escape button. In those two the default is &Retenter, the second button,
  // while the others default to their first.
  const Set sets[] = {
      {4, {"OK"}, {mrOk}, "OK", "OK"},
      {12, {"OK", "Annuler"}, {mrOk, mrCancel}, "OK", "Annuler"},
      {3, {"&Oui", "&Non"}, {mrYes, mrNo}, "&Oui", "&Non"},
      {11, {"&Oui", "&Non", "Annuler"}, {mrYes, mrNo, mrCancel}, "&Oui", "Annuler"},
      {48, {"&Abandon", "&Retenter"}, {mrAbort, mrRetry}, "&Retenter", ""},
      {112, {"&Abandon", "&Retenter", "&Ignorer"}, {mrAbort, mrRetry, mrIgnore}, "&Retenter", ""},
  };
  for (const Type& t : types)
    for (const Set& s : sets)
      for (bool help : {false, true}) {
        // Copies, because Help is appended for one of the two rows made from each set and must not
        // remain in the table for the next type.
        QStringList captions = s.captions;
        QList<int> results = s.results;
        if (help) {
          // Help comes last, and its result is mrNone because pressing it does not end the dialog.
          captions << "&Aide";
          results << mrNone;
        }
        // Five types, six sets and two Help states make 60 rows. For instance mtWarning with set 4
        // and Help passes 4 | 1024 = 1028 and expects OK then &Aide, with OK as both default and
        // Escape button.
        QTest::addRow("%s %s%s", t.name, qPrintable(s.captions.join(' ')), help ? " Aide" : "")
            << t.type << (s.value | (help ? 1024u : 0u)) << t.title << t.picture << captions
            << results << s.defaultCaption << s.escapeCaption;
      }
}

void DialogsTest::messageDlg() {
  QFETCH(TMsgDlgType, type);
  QFETCH(unsigned, set);
  QFETCH(QString, title);
  QFETCH(QString, picture);
  QFETCH(QStringList, captions);
  QFETCH(QList<int>, results);
  QFETCH(QString, defaultCaption);
  QFETCH(QString, escapeCaption);

  const DialogDescription d = describeMessageDlg("Ici votre message", type, set, 0);
  QCOMPARE(d.title, title);
  QCOMPARE(d.picture, picture);
  QCOMPARE(d.text, QString("Ici votre message"));
  const Shown s = shown(d);
  // This comparison comes before the loop below for a reason: closes has one entry per caption, so
  // once the captions are equal, captions[i] is in range for each i. A mismatch returns here.
  QCOMPARE(s.captions, captions);
  QCOMPARE(s.results, results);
  // Only Help, always the last, leaves the dialog open.
  for (qsizetype i = 0; i < s.closes.size(); ++i) QCOMPARE(s.closes[i], captions[i] != "&Aide");
  QCOMPARE(s.defaultCaption, defaultCaption);
  QCOMPARE(s.escapeCaption, escapeCaption);
}

// Sets the composing page never makes still give a dialog that can be closed.
void DialogsTest::messageDlgUnusualSets_data() {
  QTest::addColumn<unsigned>("set");
  QTest::addColumn<QStringList>("captions");
  QTest::addColumn<QString>("defaultCaption");
  QTest::addColumn<QString>("escapeCaption");

  // With no bit set there would be no button at all, so an OK is supplied, and it is both the
  // default and the Escape button.
  QTest::newRow("empty gives OK") << 0u << QStringList{"OK"} << "OK"
                                  << "OK";
  // Help does not close the dialog, so a set holding nothing else gets an OK in front of it.
  QTest::newRow("Help alone gets OK") << mbSet({mbHelp}) << QStringList{"OK", "&Aide"} << "OK"
                                      << "OK";
  // The buttons are named in a mixed order in mbSet(), yet the captions come out in the order of
  // their bits. With everything present, OK is the default ahead of &Oui, and Escape goes to
  // Annuler ahead of &Non.
  QTest::newRow("every button, in bit order")
      << mbSet({mbHelp, mbYesToAll, mbNoToAll, mbAll, mbIgnore, mbRetry, mbAbort, mbCancel, mbOK,
                mbNo, mbYes})
      << QStringList{"&Oui",     "&Non",  "OK",          "Annuler",     "&Abandon", "&Retenter",
                     "&Ignorer", "&Tous", "N&on à tout", "Oui à &tout", "&Aide"}
      << "OK"
      << "Annuler";
  // A lone &Oui is not taken as the answer to Escape, unlike a lone OK, so escapeCaption is empty.
  QTest::newRow("Yes alone") << mbSet({mbYes}) << QStringList{"&Oui"} << "&Oui"
                             << "";
  // Neither OK, &Oui nor &Retenter is in this set, and the default is its first button, &Non,
  // which is also what Escape presses.
  QTest::newRow("No and Ignore") << mbSet({mbNo, mbIgnore}) << QStringList{"&Non", "&Ignorer"}
                                 << "&Non"
                                 << "&Non";
  // Help is bit 10 (1024), so bit 20 stands for no button here; it must neither add one nor
  // disturb the OK that is asked for.
  QTest::newRow("bits above Help ignored")
      << (mbSet({mbOK}) | (1u << 20)) << QStringList{"OK"} << "OK"
      << "OK";
}

void DialogsTest::messageDlgUnusualSets() {
  QFETCH(unsigned, set);
  QFETCH(QStringList, captions);
  QFETCH(QString, defaultCaption);
  QFETCH(QString, escapeCaption);
  const Shown s = shown(describeMessageDlg("x", mtWarning, set, 0));
  QCOMPARE(s.captions, captions);
  QCOMPARE(s.defaultCaption, defaultCaption);
  QCOMPARE(s.escapeCaption, escapeCaption);
}

// Every icon with every set and every default button of the composing page.
void DialogsTest::messageBox_data() {
  QTest::addColumn<unsigned>("flags");
  QTest::addColumn<QString>("picture");
  QTest::addColumn<QStringList>("captions");
  QTest::addColumn<QList<int>>("results");
  QTest::addColumn<QString>("defaultCaption");
  QTest::addColumn<QString>("escapeCaption");

  struct Icon {
    unsigned flag;
    const char* name;
    QString picture;
  };
  // The picture depends on the icon flag alone; with no flag the name is empty.
  const Icon icons[] = {
      {0x30, "Exclamation", PictureWarning},
      {0x10, "Stop", PictureError},
      {0x40, "Information", PictureInformation},
      {0x20, "Question", PictureConfirmation},
      {0x00, "Pas d'icone", ""},
  };
  struct Set {
    unsigned flag;
    QStringList captions;
    QList<int> results;
    QString escapeCaption;
  };
  // These differ from the message dialog's sets. &Oui with &Non has no Escape button here, where
  // the dialog answers &Non, and the captions are &Abandonner and &Réessayer instead of &Abandon
  // and &Retenter.
  const Set sets[] = {
      {0, {"OK"}, {IDOK}, "OK"},
      {1, {"OK", "Annuler"}, {IDOK, IDCANCEL}, "Annuler"},
      {4, {"&Oui", "&Non"}, {IDYES, IDNO}, ""},
      {3, {"&Oui", "&Non", "Annuler"}, {IDYES, IDNO, IDCANCEL}, "Annuler"},
      {5, {"&Réessayer", "Annuler"}, {IDRETRY, IDCANCEL}, "Annuler"},
      {2, {"&Abandonner", "&Réessayer", "&Ignorer"}, {IDABORT, IDRETRY, IDIGNORE}, ""},
  };
  for (const Icon& i : icons)
    for (const Set& s : sets)
      for (int defaultButton : {1, 2, 3}) {
        // The first button needs no flag: 1 gives 0, 2 gives 0x100 and 3 gives 0x200.
        const unsigned defFlag = defaultButton == 1 ? 0u : defaultButton == 2 ? 0x100u : 0x200u;
        // A default the set lacks falls back to the first button.
        const QString defaultCaption =
            defaultButton <= s.captions.size() ? s.captions[defaultButton - 1] : s.captions[0];
        // Icon, set and default occupy separate bits, so adding them is the same as combining them
        // with |. "Stop" with &Oui, &Non, Annuler and default 3 gives 0x10 + 3 + 0x200 = 0x213 and
        // expects Annuler as the default. OK alone with default 2 falls back to OK. Five icons,
        // six sets and three defaults make 90 rows.
        QTest::addRow("%s %s Defaut %d", i.name, qPrintable(s.captions.join(' ')), defaultButton)
            << (i.flag + s.flag + defFlag) << i.picture << s.captions << s.results << defaultCaption
            << s.escapeCaption;
      }
}

void DialogsTest::messageBox() {
  QFETCH(unsigned, flags);
  QFETCH(QString, picture);
  QFETCH(QStringList, captions);
  QFETCH(QList<int>, results);
  QFETCH(QString, defaultCaption);
  QFETCH(QString, escapeCaption);

  const DialogDescription d = describeMessageBox("Ici votre message", "Titre de la fenêtre", flags);
  QCOMPARE(d.title, QString("Titre de la fenêtre"));
  QCOMPARE(d.text, QString("Ici votre message"));
  QCOMPARE(d.picture, picture);
  const Shown s = shown(d);
  QCOMPARE(s.captions, captions);
  QCOMPARE(s.results, results);
  // The box has no Help button, so each of its buttons closes it.
  QVERIFY(!s.closes.contains(false));
  QCOMPARE(s.defaultCaption, defaultCaption);
  QCOMPARE(s.escapeCaption, escapeCaption);
}

void DialogsTest::messageBoxUnusualFlags_data() {
  QTest::addColumn<unsigned>("flags");
  QTest::addColumn<QString>("picture");
  QTest::addColumn<QStringList>("captions");
  QTest::addColumn<QString>("defaultCaption");

  // The flag is a known one, but the set has three buttons, so the default falls back to the
  // first, as it does for a second or third button that is lacking.
  QTest::newRow("fourth default of three")
      << (MB_YESNOCANCEL | MB_DEFBUTTON4) << "" << QStringList{"&Oui", "&Non", "Annuler"} << "&Oui";
  // A set number outside the table still gives a box that can be closed, with OK alone.
  QTest::newRow("unknown set") << 0x7u << "" << QStringList{"OK"} << "OK";
  // An unknown icon costs only the picture: the buttons and the default are still read from the
  // same flags.
  QTest::newRow("unknown icon") << (MB_OKCANCEL | 0x50u) << "" << QStringList{"OK", "Annuler"}
                                << "OK";
  QTest::newRow("stop, the failure report")
      << (MB_OK | MB_ICONSTOP) << PictureError << QStringList{"OK"} << "OK";
}

void DialogsTest::messageBoxUnusualFlags() {
  QFETCH(unsigned, flags);
  QFETCH(QString, picture);
  QFETCH(QStringList, captions);
  QFETCH(QString, defaultCaption);
  const DialogDescription d = describeMessageBox("x", "t", flags);
  QCOMPARE(d.picture, picture);
  const Shown s = shown(d);
  QCOMPARE(s.captions, captions);
  QCOMPARE(s.defaultCaption, defaultCaption);
}

// The real key, on the real dialog. expected -1: Escape and the close box
// leave the dialog open, and `fallback` then closes it.
void DialogsTest::escape_data() {
  // Selects the function under test and with it the meaning of setOrFlags: flags for MessageBox()
  // when true, a button set for MessageDlg() when false.
  QTest::addColumn<bool>("box");
  QTest::addColumn<unsigned>("setOrFlags");
  QTest::addColumn<int>("expected");
  QTest::addColumn<QString>("fallback");
  QTest::addColumn<int>("fallbackResult");

  // fallback and fallbackResult are not used in a row whose expected is not negative; the empty
  // text and the 0 only fill the columns.
  QTest::newRow("Oui Non gives No") << false << mbSet({mbYes, mbNo}) << mrNo << "" << 0;
  // Holds both &Non and Annuler, so it shows which one Escape prefers.
  QTest::newRow("Oui Non Annuler gives Cancel")
      << false << mbSet({mbYes, mbNo, mbCancel, mbHelp}) << mrCancel << "" << 0;
  QTest::newRow("OK gives OK") << false << mbSet({mbOK}) << mrOk << "" << 0;
  QTest::newRow("Abandon Retenter stays open")
      << false << mbSet({mbAbort, mbRetry}) << -1 << "&Abandon" << mrAbort;
  QTest::newRow("Abandon Retenter Ignorer Aide stays open")
      << false << mbSet({mbAbort, mbRetry, mbIgnore, mbHelp}) << -1 << "&Ignorer" << mrIgnore;
  QTest::newRow("box OK gives OK") << true << MB_OK << IDOK << "" << 0;
  QTest::newRow("box Réessayer Annuler gives Cancel")
      << true << MB_RETRYCANCEL << IDCANCEL << "" << 0;
  QTest::newRow("box Oui Non stays open") << true << MB_YESNO << -1 << "&Non" << IDNO;
  QTest::newRow("box Abandonner Réessayer Ignorer stays open")
      << true << MB_ABORTRETRYIGNORE << -1 << "&Abandonner" << IDABORT;
}

void DialogsTest::escape() {
  QFETCH(bool, box);
  // Only the rows of the message box are skipped; those of the message dialog run on each
  // platform.
  if (box && systemShowsMessageBox())
    QSKIP("on Windows MessageBox is the system's own box, which test_messagebox_win reads back");
  QFETCH(unsigned, setOrFlags);
  QFETCH(int, expected);
  QFETCH(QString, fallback);
  QFETCH(int, fallbackResult);

  // Both ways out are tried within one step. If Escape ended the dialog it is already hidden, and
  // close() is not called on it.
  std::vector<ModalScript::Step> steps{[](QWidget* modal) {
    QTest::keyClick(modal, Qt::Key_Escape);
    if (modal->isVisible()) modal->close();  // the close box, where Escape did nothing
  }};
  // The extra steps are added only where the dialog should have survived the first one. They check
  // that it is still visible and has no close box hint, then press the fallback button, without
  // which the modal call would not return.
  if (expected < 0) {
    steps.push_back([](QWidget* modal) {
      QVERIFY(modal->isVisible());
      QVERIFY(!(modal->windowFlags() & Qt::WindowCloseButtonHint));
    });
    steps.push_back(pressButton(fallback));
  }
  const int result = runWith(
      [&] {
        return box ? MessageBox("Message", "Titre", setOrFlags)
                   : MessageDlg("Message", mtConfirmation, setOrFlags, 0);
      },
      steps);
  // Where Escape has no button, the result must be that of the fallback button. For &Oui and &Non
  // in the box that is IDNO, given by the press of &Non and not by Escape.
  QCOMPARE(result, expected < 0 ? fallbackResult : expected);
}

void DialogsTest::enterPressesDefault_data() {
  QTest::addColumn<bool>("box");
  QTest::addColumn<unsigned>("setOrFlags");
  // Caption of the button that must hold the focus and be the default as soon as the dialog opens.
  QTest::addColumn<QString>("focused");
  QTest::addColumn<int>("expected");

  QTest::newRow("Oui Non Annuler") << false << mbSet({mbYes, mbNo, mbCancel}) << "&Oui" << mrYes;
  QTest::newRow("OK Annuler Aide") << false << mbSet({mbOK, mbCancel, mbHelp}) << "OK" << mrOk;
  QTest::newRow("Abandon Retenter Ignorer")
      << false << mbSet({mbAbort, mbRetry, mbIgnore}) << "&Retenter" << mrRetry;
  // Default 2 of &Oui and &Non moves both the focus and the Enter key to &Non, hence IDNO.
  QTest::newRow("box Oui Non Defaut 2") << true << (MB_YESNO | MB_DEFBUTTON2) << "&Non" << IDNO;
  QTest::newRow("box Abandonner Defaut 3")
      << true << (MB_ABORTRETRYIGNORE | MB_DEFBUTTON3) << "&Ignorer" << IDIGNORE;
  // There is no second button, so the fallback to the first is seen here on the real dialog as
  // well as in its description.
  QTest::newRow("box OK Defaut 2") << true << (MB_OK | MB_DEFBUTTON2) << "OK" << IDOK;
}

void DialogsTest::enterPressesDefault() {
  QFETCH(bool, box);
  if (box && systemShowsMessageBox())
    QSKIP("on Windows MessageBox is the system's own box, which test_messagebox_win reads back");
  QFETCH(unsigned, setOrFlags);
  QFETCH(QString, focused);
  QFETCH(int, expected);
  const int result = runWith(
      [&] {
        return box ? MessageBox("Message", "Titre", setOrFlags)
                   : MessageDlg("Message", mtWarning, setOrFlags, 0);
      },
      {[&](QWidget* modal) {
        // The cast gives null if the focus is on anything but a push button, for example on the
        // text.
        auto* button = qobject_cast<QPushButton*>(modal->focusWidget());
        QVERIFY(button);
        QCOMPARE(button->text(), focused);
        QVERIFY(button->isDefault());
        // Return is sent to the focused button, which as the default one clicks itself. Since its
        // caption and isDefault() were checked first, the result below ties focus, default and
        // returned value together.
        QTest::keyClick(button, Qt::Key_Return);
      }});
  QCOMPARE(result, expected);
}

// Takes two steps on one dialog: the first presses Help and checks that the dialog is still up,
// the second presses &Non. The result must come from the second press, which shows that the Help
// press left nothing behind.
void DialogsTest::helpLeavesDialogOpen() {
  const int result = runWith(
      [] {
        return MessageDlg("Message", mtInformation, mbSet({mbYes, mbNo, mbHelp}), 0);
      },
      {[](QWidget* modal) {
         QCOMPARE(buttonCaptions(modal), QStringList({"&Oui", "&Non", "&Aide"}));
         pressButton("&Aide")(modal);
         QVERIFY(modal->isVisible());
       },
       pressButton("&Non")});
  QCOMPARE(result, mrNo);
}

// The preview joins lines with a carriage return alone.
void DialogsTest::lineBreaks_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<int>("lines");

  QTest::newRow("one line") << "Ici votre message"
                            << "Ici votre message" << 1;
  QTest::newRow("CR") << "Ici votre message\rEn multiligne..."
                      << "Ici votre message\nEn multiligne..." << 2;
  // The pair counts as one break. If each character were turned into a break, an empty line would
  // appear and the text would have three lines instead of two.
  QTest::newRow("CR LF") << "un\r\ndeux"
                         << "un\ndeux" << 2;
  // Two carriage returns in a row are two breaks, so the empty line between them must survive and
  // count in the height.
  QTest::newRow("empty line kept") << "un\r\rtrois"
                                   << "un\n\ntrois" << 3;
}

void DialogsTest::lineBreaks() {
  QFETCH(QString, text);
  QFETCH(QString, shown);
  QFETCH(int, lines);
  runWith(
      [&] { return MessageDlg(text, mtCustom, mbSet({mbOK}), 0); }, {[&](QWidget* modal) {
        QLabel* label = messageLabel(modal);
        QVERIFY(label);
        QCOMPARE(label->text(), shown);
        // The height must match the number of lines, give or take two pixels. With a line spacing
        // of 20 and two lines it has to be at least 38 and less than 58, so neither a lost line
        // nor an extra one passes.
        const int spacing = label->fontMetrics().lineSpacing();
        QVERIFY2(
            label->height() >= lines * spacing - 2 && label->height() < (lines + 1) * spacing - 2,
            qPrintable(QString("height %1, line spacing %2").arg(label->height()).arg(spacing)));
        pressButton("OK")(modal);
      }});
}

namespace {
// The pixels of a label's text, its background left out.
int inkOf(QLabel* label) {
  // Grabbing draws the widget into a pixmap, so what the label cuts off is missing from the image.
  // Any pixel that differs from the background counts, smoothed letter edges included, so two
  // counts can be compared only for the same font and palette.
  const QImage image = label->grab().toImage();
  const QRgb background = label->palette().color(label->backgroundRole()).rgb();
  int ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ink += image.pixel(x, y) != background;
  return ink;
}
}  // namespace

// The label is as large as the text it draws: the same text in a label of
// the same width and far more height shows no more of it.
void DialogsTest::labelHoldsItsText_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("shown");
  QStringList letters;
  // Gives 26 letters with 25 tabs between them, so the width depends on tab stops and not just on
  // the letters.
  for (char c = 'a'; c <= 'z'; ++c) letters << QString(QChar(c));
  const QString tabs = letters.join('\t');
  QTest::newRow("26 letters between tabs") << tabs << tabs;
  QTest::newRow("tabs on several lines") << "Nom\tValeur\rUn\t1\rDeux\t\t2\r\tfin"
                                         << "Nom\tValeur\nUn\t1\nDeux\t\t2\n\tfin";
  // Wider than half the screen, broken only where the soft hyphens are.
  QStringList syllables;
  // Makes 180 syllables joined by 179 soft hyphens and no space, so those hyphens are the only
  // ordinary places to break the word.
  for (int i = 0; i < 60; ++i)
    syllables << "anti"
              << "consti"
              << "tution";
  const QString soft = syllables.join(QChar(0xAD));
  QTest::newRow("a word the label breaks at its soft hyphens") << soft << soft;
  // A soft hyphen just before a line break becomes a visible hyphen, since the word really is
  // divided there. The one that ends the text stays as it is: no line follows it.
  QTest::newRow("a line broken at a soft hyphen")
      << QString::fromUtf8("Ici votre extraordi\u00AD\rnairement long message\u00AD")
      << QString::fromUtf8("Ici votre extraordi-\nnairement long message\u00AD");
  // Neither of these two is followed by a break: one is inside a word, the other alone on the last
  // line. Both must reach the label unchanged.
  QTest::newRow("a soft hyphen in the middle of a line")
      << QString::fromUtf8("pr\u00E9\u00ADvu\r\u00AD")
      << QString::fromUtf8("pr\u00E9\u00ADvu\n\u00AD");
  QTest::newRow("long lines with tabs")
      << QString("\tmessage").repeated(40) + "\r" + QString("mot\t").repeated(50)
      << QString("\tmessage").repeated(40) + "\n" + QString("mot\t").repeated(50);
  // Each character as itself, in a font that has it where the system has
  // one: the label is as large as the text drawn in those fonts.
  const QString scripts = QString::fromUtf8(
      "Czy zapisać zmiany ? 😀🎉\rΑποθήκευση; Сохранить?\r保存しますか？ 한국어 "
      "שלום עולם 10\u202F%\u00A0!\rx\u0301 𝄞");
  // replace() changes the string it is called on, so a copy is made to keep the carriage returns
  // in the text given to the dialog.
  QTest::newRow("every script") << scripts << QString(scripts).replace('\r', '\n');
  QTest::newRow("every script, wider than half the screen")
      << QString::fromUtf8("Czy zapisać zmiany ? 😀 保存しますか？ שלום ").repeated(8)
      << QString::fromUtf8("Czy zapisać zmiany ? 😀 保存しますか？ שלום ").repeated(8);
}

void DialogsTest::labelHoldsItsText() {
  QFETCH(QString, text);
  QFETCH(QString, shown);
  runWith([&] { return MessageDlg(text, mtInformation, mbSet({mbOK}), 0); }, {[&](QWidget* modal) {
            QLabel* label = messageLabel(modal);
            QVERIFY(label);
            QCOMPARE(label->text(), shown);
            // Asks the label itself how high its wrapped text is at its present width; a greater
            // height than it was given would mean cut lines.
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                     qPrintable(QString("%1 x %2, needs %3")
                                    .arg(label->width())
                                    .arg(label->height())
                                    .arg(label->heightForWidth(label->width()))));
            // A reference label with the same font, colours, format, wrapping and width, so that
            // its lines break at the same places and its pixels are counted against the same
            // background.
            QLabel whole;
            whole.setFont(label->font());
            whole.setPalette(label->palette());
            whole.setTextFormat(Qt::PlainText);
            whole.setWordWrap(true);
            whole.setText(label->text());
            // A label 60 pixels high gets a reference of 4 * 60 + 40 = 280, enough to show lines
            // that the first one would cut. The text sits at another height in it, which does not
            // matter because inkOf() counts pixels without regard to their position.
            whole.setFixedSize(label->width(), 4 * label->height() + 40);
            QCOMPARE(inkOf(label), inkOf(&whole));
            pressButton("OK")(modal);
          }});
}

void DialogsTest::longTextWrapsAtHalfScreenCentred() {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // About six lines at half the screen's width, so that it fits any screen.
  const int perLine =
      screen.width() / 2 / QFontMetrics(QApplication::font()).horizontalAdvance("message ");
  // On a screen 1920 pixels wide, with 60 pixels for "message ", perLine is 1920 / 2 / 60 = 16 and
  // the text has 96 words.
  QStringList words;
  for (int i = 0; i < 6 * perLine; ++i) words << "message";
  runWith([&] { return MessageDlg(words.join(' '), mtWarning, mbSet({mbOK}), 0); },
          {[&](QWidget* modal) {
            QLabel* label = messageLabel(modal);
            QVERIFY(label);  // a label still: the text fits on the screen
            QVERIFY(label->width() <= screen.width() / 2 + 1);
            QVERIFY(label->width() > screen.width() / 2 - 80);  // filled up to the wrap width
            QVERIFY(label->height() > 3 * label->fontMetrics().lineSpacing());
            // The centre is that of the whole screen, not of the area left free by task bars, and
            // the frame is measured with its title bar. The two pixels cover the rounding of both
            // coordinates together.
            QVERIFY2((modal->frameGeometry().center() - screen.center()).manhattanLength() <= 2,
                     qPrintable(QString("dialog at %1,%2").arg(modal->x()).arg(modal->y())));
            pressButton("OK")(modal);
          }});
}

// Whatever the text, the whole dialog stays in the screen's available area,
// every button can be seen and clicked, and a text that does not fit
// scrolls inside the dialog, all of it there.
void DialogsTest::tooLongTextScrollsInsideTheScreen_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("scrolls");

  QStringList lines;
  for (int i = 1; i <= 100; ++i) lines << QString("Ligne %1").arg(i);
  // The second column tells which widget must show the text: true for the scrolling field, false
  // for the plain label.
  QTest::newRow("100 short lines") << lines.join('\r') << true;
  QStringList words;
  for (int i = 0; i < 20000; ++i) words << "message";
  // Has no carriage return, so the height comes from wrapping alone.
  QTest::newRow("one paragraph taller than the screen") << words.join(' ') << true;
  // Taller than the largest screen tested once wrapped at half its width.
  QTest::newRow("one word wider than the screen") << QString(20000, 'W') << true;
  QString mega;
  // The shift binds tighter than the comparison: lines are added until the text holds at least
  // 1,048,576 UTF-16 units. It ends in a carriage return, so the last paragraph is an empty one.
  for (int i = 0; mega.size() < 1 << 20; ++i)
    mega +=
        QString("Ligne %1 d'un message d'un mégaoctet, assez longue pour qu'on la lise.\r").arg(i);
  QTest::newRow("a megabyte of lines") << mega << true;
  QString scripts;
  while (scripts.size() < 1 << 20)
    scripts += QString::fromUtf8("Czy zapisać zmiany ? 😀 保存しますか？ שלום Αποθήκευση\r");
  // The test compares the current row's tag with this name to leave out its scroll bar comparison,
  // so a new name has to be given there too.
  QTest::newRow("a megabyte in every script") << scripts << true;
  QTest::newRow("a few lines, no scrolling") << "un\rdeux\rtrois" << false;
}

void DialogsTest::tooLongTextScrollsInsideTheScreen() {
  QFETCH(QString, text);
  QFETCH(bool, scrolls);
  const int result = runWith(
      [&] {
        return MessageDlg(text, mtInformation, mbSet({mbYes, mbNo, mbCancel, mbHelp}), 0);
      },
      {[&](QWidget* modal) {
        // The area without task bars and the like, on the screen where the dialog really opened,
        // which need not be the primary one.
        const QRect room = modal->screen()->availableGeometry();
        QVERIFY2(room.contains(modal->frameGeometry()),
                 qPrintable(QString("dialog %1x%2 at %3,%4 in %5x%6")
                                .arg(modal->frameGeometry().width())
                                .arg(modal->frameGeometry().height())
                                .arg(modal->x())
                                .arg(modal->y())
                                .arg(room.width())
                                .arg(room.height())));
        const auto buttons = modal->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 4);
        for (QPushButton* b : buttons) {
          QVERIFY(b->isVisible());
          // The button is checked in two frames of reference: in global coordinates against the
          // screen, and in its geometry against the dialog, so a button pushed outside the dialog
          // is caught even where the screen has room for it.
          const QRect onScreen(b->mapToGlobal(QPoint(0, 0)), b->size());
          QVERIFY2(room.contains(onScreen) && modal->rect().contains(b->geometry()),
                   qPrintable(b->text()));
        }
        // Looked up as a plain QWidget because either kind of widget may carry this name; the cast
        // below tells which one it is.
        QWidget* message = modal->findChild<QWidget*>("message");
        QVERIFY(message);
        QVERIFY(
            modal->rect().contains(QRect(message->mapTo(modal, QPoint(0, 0)), message->size())));
        // Replacing one character by another is enough here because no row contains a CR LF pair.
        QString shown = text;
        shown.replace('\r', '\n');
        if (auto* edit = qobject_cast<QPlainTextEdit*>(message)) {
          QVERIFY(scrolls);
          // The whole text is compared, so none of it may be cut off, however long. toPlainText()
          // turns no-break spaces into ordinary ones, so a row that held one could not be compared
          // this way.
          QCOMPARE(edit->toPlainText(), shown);
          QVERIFY(edit->isReadOnly());
          QScrollBar* bar = edit->verticalScrollBar();
          QVERIFY(bar->isVisible());
          QVERIFY(bar->maximum() > 0);
          // The keyboard brings the last line into view.
          edit->setFocus();
          QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
          // The text position just above the lower edge of the view. Its paragraph must be the
          // last of the document, which shows that scrolling to the end leaves nothing below the
          // edge.
          const QTextCursor bottom =
              edit->cursorForPosition(QPoint(4, edit->viewport()->height() - 2));
          // Lines of fallback fonts differ in height, and Qt's field may then
          // count one line more than it scrolls to (seen under Wine): the
          // last line in view is what matters there.
          if (QByteArray(QTest::currentDataTag()) != "a megabyte in every script")
            QCOMPARE(bar->value(), bar->maximum());
          QCOMPARE(bottom.blockNumber(), edit->document()->blockCount() - 1);
        } else {
          auto* label = qobject_cast<QLabel*>(message);
          QVERIFY(label);
          QVERIFY(!scrolls);
          QCOMPARE(label->text(), shown);
        }
        // Clicked through the window, where the user sees it.
        QPushButton* no = *std::find_if(buttons.begin(), buttons.end(),
                                        [](QPushButton* b) { return b->text() == "&Non"; });
        // The window handle takes positions relative to the window, so the button's centre is
        // mapped to the dialog first. The result mrNo then proves that the click landed on that
        // button and not on a widget covering it.
        QTest::mouseClick(modal->windowHandle(), Qt::LeftButton, {},
                          no->mapTo(modal, no->rect().center()));
      }});
  QCOMPARE(result, mrNo);
}

// Reading the scrolling text with the keyboard leaves Enter and Escape to
// the dialog, as with a label.
void DialogsTest::keysInTheScrollingText() {
  QStringList lines;
  for (int i = 1; i <= 200; ++i) lines << QString("Ligne %1").arg(i);
  for (const auto& [key, expected] :
       {std::pair{Qt::Key_Return, mrYes}, {Qt::Key_Escape, mrCancel}}) {
    // Each key gets a dialog of its own, since either one closes it.
    const int result = runWith(
        [&] {
          return MessageDlg(lines.join('\r'), mtConfirmation, mbSet({mbYes, mbNo, mbCancel}), 0);
        },
        {[key](QWidget* modal) {
          auto* edit = modal->findChild<QPlainTextEdit*>("message");
          QVERIFY(edit);
          QVERIFY(qobject_cast<QPushButton*>(modal->focusWidget()));  // the default button first
          // The text comes just before the default button in the tab order, so one step backwards
          // reaches it.
          QTest::keyClick(modal, Qt::Key_Tab, Qt::ShiftModifier);
          QCOMPARE(modal->focusWidget(), edit);
          QTest::keyClick(edit, Qt::Key_PageDown);
          QVERIFY(edit->verticalScrollBar()->value() > 0);
          // The key goes to the field and not to the dialog, so the expected result comes only if
          // the field lets it through: mrYes from the default button for Enter, mrCancel for
          // Escape.
          QTest::keyClick(edit, key);
        }});
    QCOMPARE(result, expected);
  }
}

namespace {
// Lines of words, each broken before it is wider than `width` pixels in the
// font, as a field of that width breaks a paragraph into displayed lines.
QStringList brokenAt(const QFont& font, qreal width, int lines, int seed) {
  // The choice of words looks random but depends only on the seed, so a failing row can be
  // repeated. `width` must be larger than the widest of these words; otherwise a line could be
  // empty or too wide.
  const QStringList words = QString::fromUtf8(
                                "message ligne aperçu fenêtre essai à voir en entier le texte "
                                "d'un long paragraphe Été œuvre 12,50 € Avez-vous")
                                .split(' ');
  const QFontMetricsF metrics(font);
  QStringList broken;
  QString line;
  // The unsigned arithmetic wraps round, which is well defined, and the upper 16 bits pick the
  // word. With seed 1 the first index is 0, "message"; then i is 1103527590, whose upper half is
  // 16838, and 16838 % 19 = 4 gives "essai".
  for (unsigned i = seed; broken.size() < lines; i = i * 1103515245u + 12345u) {
    const QString word = words.at((i >> 16) % words.size());
    const QString longer = line.isEmpty() ? word : line + ' ' + word;
    if (metrics.horizontalAdvance(longer) > width) {
      // The word that did not fit opens the next line, so none is lost between two lines, and
      // `line` stays within `width`.
      broken << line;
      line = word;
    } else {
      line = longer;
    }
  }
  // The words gathered since the last break are dropped, so exactly `lines` full lines come back,
  // each one ended because the next word was too wide.
  return broken;
}
}  // namespace

// On whichever screen the dialog opens (the active window's), a text that
// scrolls is as wide as its widest line up to half the screen, and the
// field wraps it at its own width: the widest line reaches to within a word
// of the field's right side, a paragraph narrower than the field stays one
// line, one wider fills each of its lines to within a word, and no line
// goes past the field.
void DialogsTest::scrollingTextWrapsAtTheFieldsWidth_data() {
  QTest::addColumn<int>("screen");
  QTest::addColumn<QString>("text");
  const QList<QScreen*> screens = QGuiApplication::screens();
  const QFont font = QApplication::font();
  // Rows carry the index of the screen; the test looks the screen up again in the same list.
  for (int i = 0; i < screens.size(); ++i) {
    const QRect geometry = screens[i]->geometry();
    auto row = [&](const char* what, const QString& text) {
      QTest::addRow("%d x %d, %s", geometry.width(), geometry.height(), what) << i << text;
    };
    // Memo1's lines in the dialog's font: 664 pixels wide whatever the screen.
    row("the composing page's lines", brokenAt(font, 664, 150, 1).join('\r'));
    // A third is less than the half where wrapping starts, so these lines should each stay whole.
    row("lines a third of the screen wide",
        brokenAt(font, geometry.width() / 3.0, 150, 2).join('\r'));
    QStringList mixed = brokenAt(font, 200, 150, 3);
    // Three lines of about 3000 pixels joined into one paragraph and placed in the middle. At
    // index 70 it lies beyond the first paragraphs, so the test examines it only because it is the
    // widest.
    mixed.insert(70, brokenAt(font, 3000, 3, 4).join(' '));
    row("short lines and a paragraph wider than the screen", mixed.join('\r'));
    QStringList paragraphs;
    // Paragraph 0 repeats its phrase 60 times and paragraph 39 repeats it 99 times, so the lengths
    // differ. trimmed() removes the space left by the last repetition.
    for (int p = 0; p < 40; ++p)
      paragraphs << QString("message d'essai %1 ").arg(p).repeated(60 + p).trimmed();
    row("paragraphs wider than the screen", paragraphs.join('\r'));
    // More than is ever laid out at once: the widest line last.
    QStringList many = brokenAt(font, 300, 20000, 5);
    // The only line that may go beyond 300 pixels is the last of 20001, so the field gets the
    // right width only if that far line was taken into account.
    many << brokenAt(font, 500, 1, 6);
    row("20000 lines, the widest last", many.join('\r'));
  }
}

void DialogsTest::scrollingTextWrapsAtTheFieldsWidth() {
  QFETCH(int, screen);
  QFETCH(QString, text);
  QScreen* on = QGuiApplication::screens().at(screen);
  // Stands in for the application's window: the dialog opens on the screen of the active window,
  // so this one is placed on the screen under test and must be active before the dialog is shown.
  QWidget owner;
  owner.setScreen(on);
  owner.setGeometry(QRect(on->availableGeometry().topLeft() + QPoint(40, 60), QSize(300, 200)));
  owner.show();
  owner.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&owner));
  QCOMPARE(owner.screen(), on);
  runWith([&] { return MessageDlg(text, mtInformation, mbSet({mbOK}), 0); }, {[&](QWidget* modal) {
            QCOMPARE(modal->screen(), on);
            auto* edit = modal->findChild<QPlainTextEdit*>("message");
            QVERIFY(edit);
            const QTextDocument* document = edit->document();
            // The width that text can really use: the document keeps a margin on both sides. A
            // viewport of 968 with margins of 4 leaves 960.
            const qreal room = edit->viewport()->width() - 2 * document->documentMargin();
            QVERIFY2(room <= on->geometry().width() / 2 + 1,
                     qPrintable(QString("a field %1 px wide").arg(room)));
            const QFontMetricsF metrics(edit->font());
            // The longest word of brokenAt() with its space. A line ends when the next word does
            // not fit, so this is the most it should fall short of the field, and it serves as the
            // tolerance in the checks below.
            const qreal word = metrics.horizontalAdvance("paragraphe ");
            auto where = [&](const QTextBlock& block, int line, qreal used) {
              return qPrintable(QString("line %1 of paragraph %2: %3 px in a field of %4")
                                    .arg(line)
                                    .arg(block.blockNumber())
                                    .arg(used)
                                    .arg(room));
            };
            // The first paragraphs, those about the widest, and the last.
            qreal widestParagraph = 0;
            for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
              widestParagraph = std::max(widestParagraph, metrics.horizontalAdvance(b.text()));
            // Lower limit for the field. On a screen 1920 wide with a word of 80 pixels, a widest
            // paragraph of 664 asks for more than 584, and one of 9000 asks for more than 960 - 80
            // = 880.
            QVERIFY2(room > std::min(widestParagraph, on->geometry().width() / 2.0) - word,
                     qPrintable(QString("a field of %1 px for a widest paragraph of %2 px")
                                    .arg(room)
                                    .arg(widestParagraph)));
            qreal widest = 0;
            for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
              const qreal natural = metrics.horizontalAdvance(block.text());
              // Laying out 20000 paragraphs would be slow, so after number 60 only those within a
              // word of the widest, and the last, are examined.
              if (block.blockNumber() > 60 && natural < widestParagraph - word &&
                  block.next().isValid())
                continue;
              document->documentLayout()->blockBoundingRect(block);  // laid out as the field does
              const QTextLayout* layout = block.layout();
              QVERIFY(layout->lineCount() >= 1);
              // The pixel of margin leaves out paragraphs that fit so closely that rounding
              // decides whether they wrap.
              if (natural <= room - 1) QVERIFY2(layout->lineCount() == 1, where(block, 1, natural));
              for (int i = 0; i < layout->lineCount(); ++i) {
                const qreal used = layout->lineAt(i).naturalTextWidth();
                widest = std::max(widest, used);
                QVERIFY2(used <= room + 0.5, where(block, i, used));
                // The last line of a paragraph may be short; those before it were broken because
                // the next word did not fit, and so must be nearly full.
                if (i + 1 < layout->lineCount())
                  QVERIFY2(used > room - word, where(block, i, used));
              }
            }
            // The other side of the check on the field's width: a field wider than its text needs
            // would leave even the longest line more than a word short.
            QVERIFY2(widest > room - word,
                     qPrintable(
                         QString("the widest line %1 px in a field of %2").arg(widest).arg(room)));
            pressButton("OK")(modal);
          }});
}

void DialogsTest::showsTitleAndPicture() {
  // A notice instead of QSKIP, which would leave the function: the second half uses MessageDlg()
  // and must run on Windows too.
  if (systemShowsMessageBox())
    qInfo("on Windows MessageBox is the system's own box, which test_messagebox_win reads back");
  else
    runWith(
        [] { return MessageBox("Une question ?", "Titre", MB_ABORTRETRYIGNORE | MB_ICONQUESTION); },
        {[](QWidget* modal) {
          QCOMPARE(modal->windowTitle(), QString("Titre"));
          QCOMPARE(buttonCaptions(modal), QStringList({"&Abandonner", "&Réessayer", "&Ignorer"}));
          QCOMPARE(modal->property("picture").toString(), QString(PictureConfirmation));
          auto* picture = modal->findChild<QLabel*>("picture");
          QVERIFY(picture);
          // The picture was really drawn: the resource is linked in.
          const QImage image = picture->pixmap().toImage();
          int opaque = 0;
          for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 0;
          // At least a quarter of the picture must not be fully transparent. A missing picture
          // gives an empty image, and 0 > 0 fails as well.
          QVERIFY(opaque > image.width() * image.height() / 4);
          QVERIFY(picture->geometry().right() < messageLabel(modal)->geometry().left());
          pressButton("&Abandonner")(modal);
        }});
  runWith([] { return MessageDlg("Sans image", mtCustom, mbSet({mbOK}), 0); }, {[](QWidget* modal) {
            QCOMPARE(modal->windowTitle(), QString("DialogCrafter"));
            // Without a picture there must be no label at all, not merely an empty one that would
            // push the text aside.
            QVERIFY(!modal->findChild<QLabel*>("picture"));
            pressButton("OK")(modal);
          }});
}

// While the box is up the rest of the application takes no input; afterwards
// the window that was active is active again.
void DialogsTest::messageBoxIsApplicationModal() {
  if (systemShowsMessageBox())
    QSKIP("on Windows MessageBox is the system's own box, which test_messagebox_win reads back");
  QWidget main;
  auto* button = new QPushButton("Visionner", &main);
  // Constructing the layout with the window as parent installs it there, so main.layout() is valid
  // on the next line. The window also becomes the owner of the button and deletes it at the end of
  // the test.
  new QVBoxLayout(&main);
  main.layout()->addWidget(button);
  main.show();
  main.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&main));
  QSignalSpy clicks(button, &QPushButton::clicked);

  const int result = runWith(
      [] { return MessageBox("Message", "Titre", MB_OKCANCEL); }, {[&](QWidget* modal) {
        QCOMPARE(modal->windowModality(), Qt::ApplicationModal);
        // Through the window system, as a user's click comes.
        QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
        QCOMPARE(clicks.count(), 0);
        pressButton("OK")(modal);
      }});
  QCOMPARE(result, IDOK);
  // The window system hands activation back through events, so the check is repeated for a while
  // instead of being made once.
  QTRY_COMPARE(QApplication::activeWindow(), &main);
  // The same click as during the box, at the same place. That it counts now shows that the earlier
  // 0 was due to the modal box and not to a click that missed the button.
  QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
  QCOMPARE(clicks.count(), 1);
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(DialogsTest)
#include "test_dialogs.moc"

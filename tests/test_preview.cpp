// SPDX-License-Identifier: MIT
// The preview: the arguments it hands to the platform, and the dialogs it
// really shows for the initial descriptions.
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <limits>

#include "Lines.h"
#include "ModalScript.h"
#include "Pictures.h"
#include "Preview.h"
#include "UnicodeText.h"
#include "WindowCheck.h"

// Drives the step from a call description to the platform's dialogs at three depths. The tests
// start from the model's initial call, overwrite some fields and pass it to previewArguments,
// whose result is compared field by field or handed on to the platform's description functions,
// which list the buttons without opening a window. The last two tests open real dialogs through
// VisionnerDLG and VisionnerBOX, with a ModalScript that inspects the window and presses a button.
// The tests share no data, so they can run alone or in any order. The declaration on this line
// lets a message type travel in a column of test data.
Q_DECLARE_METATYPE(TMsgDlgType)

class PreviewTest : public QObject {
  Q_OBJECT
 private slots:
  // QtTest calls this after each test function and after each of its data rows, so a window left
  // open is reported against the row that left it.
  void cleanup() { checkNoWindowLeft(); }
  void initTestCase();
  void argumentsDLG_data();
  void argumentsDLG();
  void argumentsBOX_data();
  void argumentsBOX();
  void outsideTheTables();
  void setsInTheDialogsOrder();
  void showsInitialDescriptions();
  void showsEveryCharacter();
};

// Runs once before the first test, so each dialog of the run is built under the same application
// name.
void PreviewTest::initTestCase() { QCoreApplication::setApplicationName("DialogCrafter"); }

// The loops give 5 types by 6 sets by help off and on, 60 rows, and the row with an empty context
// makes 61.
void PreviewTest::argumentsDLG_data() {
  QTest::addColumn<int>("style");
  QTest::addColumn<int>("buttons");
  QTest::addColumn<bool>("help");
  QTest::addColumn<QString>("context");
  QTest::addColumn<TMsgDlgType>("type");
  QTest::addColumn<unsigned>("set");

  // The order must be that of MessageTypesDLG, since the row's style is the index into both. The
  // same holds for the sets and ButtonSetsDLG below.
  const TMsgDlgType types[] = {mtWarning, mtError, mtInformation, mtConfirmation, mtCustom};
  const unsigned sets[] = {4, 12, 3, 11, 48, 112};
  // The smaller of the two sizes bounds each loop, so a table that has grown is met by the
  // comparisons at the end and not by a read past the local array.
  for (int style = 0; style < int(std::min(std::size(types), MessageTypesDLG.size())); ++style)
    for (int buttons = 0; buttons < int(std::min(std::size(sets), ButtonSetsDLG.size())); ++buttons)
      for (bool help : {false, true})
        QTest::addRow("Style %d Boutons %d%s", style, buttons, help ? " Aide" : "")
            << style << buttons << help << "12" << types[style]
            << (sets[buttons] + (help ? 1024u : 0u));
  // Index 3 of the sets gives 11, and help adds 1024, hence 1035. The context field is left empty
  // here, where the other rows type 12.
  QTest::newRow("empty help context") << 3 << 3 << true << "" << mtConfirmation << 1035u;
  // Every entry of both tables has its rows above: an entry added to a table
  // needs its value there. Compared last, when the other rows are in.
  QCOMPARE(std::size(types), MessageTypesDLG.size());
  QCOMPARE(std::size(sets), ButtonSetsDLG.size());
}

// Every type and set of the page; the help context is 0 whatever is typed.
void PreviewTest::argumentsDLG() {
  QFETCH(int, style);
  QFETCH(int, buttons);
  QFETCH(bool, help);
  QFETCH(QString, context);
  QFETCH(TMsgDlgType, type);
  QFETCH(unsigned, set);

  TAppelDLG call = initialCallDLG();
  call.Lignes = {"Ici votre message", "En multiligne..."};
  call.Style = style;
  call.Boutons = buttons;
  call.Aide = help;
  call.Contexte = context.toStdString();
  // The form of the generated code has no counterpart among the arguments compared below, so one
  // form serves for all rows.
  call.Sortie = soCase;
  const MessageDlgArguments a = previewArguments(call);
  // The lines are joined by a carriage return alone, and none follows the last line.
  QCOMPARE(a.text, QString("Ici votre message\rEn multiligne..."));
  QCOMPARE(a.type, type);
  QCOMPARE(a.buttons, set);
  QCOMPARE(a.helpContext, 0);
}

// The flags are a sum of icon, set and default button. The set's index is not its value: index 4
// contributes 5 and index 5 contributes 2. Default button n contributes 256 times n - 1, so
// Question, set 5 and button 3 make 32 + 2 + 512. In the last row button 2 is passed on although
// the set has a single button.
void PreviewTest::argumentsBOX_data() {
  QTest::addColumn<int>("style");
  QTest::addColumn<int>("buttons");
  QTest::addColumn<int>("defaultButton");
  QTest::addColumn<unsigned>("flags");

  QTest::newRow("initial") << 0 << 0 << 1 << 48u;
  QTest::newRow("Stop OK Annuler Defaut 2") << 1 << 1 << 2 << (16u + 1 + 256);
  QTest::newRow("Information Oui Non") << 2 << 2 << 1 << (64u + 4);
  QTest::newRow("Question Oui Non Annuler Defaut 3") << 3 << 3 << 3 << (32u + 3 + 512);
  QTest::newRow("Pas d'icone Réessayer Annuler Defaut 2") << 4 << 4 << 2 << (5u + 256);
  QTest::newRow("Question Abandon Réessayer Ignorer Defaut 3") << 3 << 5 << 3 << (32u + 2 + 512);
  QTest::newRow("Pas d'icone OK Defaut 2") << 4 << 0 << 2 << 256u;
}

void PreviewTest::argumentsBOX() {
  QFETCH(int, style);
  QFETCH(int, buttons);
  QFETCH(int, defaultButton);
  QFETCH(unsigned, flags);

  TAppelBOX call = initialCallBOX();
  // The accent is given as its two UTF-8 bytes and expected below as one character, so a byte by
  // byte conversion would fail.
  call.Titre = "Titre de la fen\xC3\xAAtre";
  call.Lignes = {"Ici votre message", "En multiligne..."};
  call.Style = style;
  call.Boutons = buttons;
  call.Defaut = defaultButton;
  const MessageBoxArguments a = previewArguments(call);
  QCOMPARE(a.text, QString("Ici votre message\rEn multiligne..."));
  QCOMPARE(a.caption, QString("Titre de la fenêtre"));
  QCOMPARE(a.flags, flags);
}

// Texts are decoded from UTF-8, every character as itself, and passed
// whole; indices the page never produces still give a dialog.
void PreviewTest::outsideTheTables() {
  TAppelBOX box = initialCallBOX();
  box.Titre = std::string(300, 'T') + "\xC3\xA9 \xF0\x9F\x98\x80";
  // The last line's byte FF can't occur in UTF-8 and is expected as U+FFFD, with the letters
  // around it kept. Its literal is cut in two because the b would otherwise be read as a further
  // digit of the hexadecimal escape.
  box.Lignes = {std::string(400, 'a'),
                "",
                "l'\xC3\xA9t\xC3\xA9 \xE2\x82\xAC",
                "Czy zapisa\xC4\x87 zmiany ? \xE4\xBF\x9D\xE5\xAD\x98 \xD7\xA9\xD7\x9C",
                "10\xE2\x80\xAF% \xC2\xA0 \xF0\x9D\x84\x9E",
                "a\xFF"
                "b"};
  // One index past the icons, one below zero and one past the three default buttons: each
  // contributes nothing, so the flags come out as 0.
  box.Style = 9;
  box.Boutons = -1;
  box.Defaut = 7;
  const MessageBoxArguments b = previewArguments(box);
  QCOMPARE(b.caption, QString(300, 'T') + QString::fromUtf8("é 😀"));
  // The empty second line shows as two carriage returns in a row.
  QCOMPARE(b.text, QString(400, 'a') +
                       QString::fromUtf8("\r\rl'été €\rCzy zapisać zmiany ? 保存 של\r10\u202F% "
                                         "\u00A0 𝄞\ra\uFFFDb"));
  QCOMPARE(b.flags, 0u);
  // Default buttons count from 1, and taking 1 from the smallest int would overflow, which is
  // undefined for signed numbers.
  box.Defaut = std::numeric_limits<int>::min();  // no overflow on the way to the table
  QCOMPARE(previewArguments(box).flags, 0u);

  TAppelDLG dlg = initialCallDLG();
  dlg.Lignes = {""};
  // The size is the first index past the table. The type falls back to mtCustom and the set to 4,
  // while the help button is still added: 4 + 1024.
  dlg.Style = int(MessageTypesDLG.size());
  dlg.Boutons = int(ButtonSetsDLG.size());
  dlg.Aide = true;
  const MessageDlgArguments d = previewArguments(dlg);
  QCOMPARE(d.text, QString());
  QCOMPARE(d.type, mtCustom);
  QCOMPARE(d.buttons, 4u + 1024u);
}

// Each set's buttons come left to right in the order the set lists them,
// the order the generated branches are named in (gauche, central, droit):
// on MessageDlg's page the dialog's own order whatever order the call
// writes, on MessageBox's the order the box gives its constant.
void PreviewTest::setsInTheDialogsOrder() {
  // Ties a button of the model to its member in MessageDlg's set and to the result each of the two
  // dialogs returns for it. The size check after the table makes a newly added button fail here
  // until it has a row.
  struct Platform {
    Button button;
    TMsgDlgBtn member;
    int resultDLG, resultBOX;
  };
  const Platform platform[] = {{Button::OK, mbOK, mrOk, IDOK},
                               {Button::Cancel, mbCancel, mrCancel, IDCANCEL},
                               {Button::Yes, mbYes, mrYes, IDYES},
                               {Button::No, mbNo, mrNo, IDNO},
                               {Button::Abort, mbAbort, mrAbort, IDABORT},
                               {Button::Retry, mbRetry, mrRetry, IDRETRY},
                               {Button::Ignore, mbIgnore, mrIgnore, IDIGNORE}};
  QCOMPARE(std::size(platform), ButtonCount);
  // The model's order of MessageDlg's buttons is the platform's.
  for (const Platform& p : platform)
    QVERIFY2(dialogPlace(p.button) == std::size_t(p.member), namesOf(p.button).member.data());

  // Turns the shown buttons back into member names by their results, searched in the column of the
  // dialog at hand. A result without a row becomes a text with its number, so the comparison fails
  // readably.
  const auto names = [&](const std::vector<DialogButton>& shown, bool box) {
    QStringList got;
    for (const DialogButton& b : shown) {
      const auto p = std::find_if(std::begin(platform), std::end(platform), [&](const Platform& p) {
        return (box ? p.resultBOX : p.resultDLG) == b.result;
      });
      got << (p == std::end(platform) ? QString("result %1").arg(b.result)
                                      : QString::fromUtf8(namesOf(p->button).member.data(),
                                                          namesOf(p->button).member.size()));
    }
    return got;
  };
  const auto check = [](const QStringList& shown, const ButtonSet& set, const char* page) {
    QStringList listed;
    // The count bounds the walk, not the size of the array of buttons the set holds.
    for (int i = 0; i < set.count; ++i)
      listed << QString::fromUtf8(namesOf(set.buttons[std::size_t(i)]).member.data(),
                                  namesOf(set.buttons[std::size_t(i)]).member.size());
    QVERIFY2(shown == listed,
             qPrintable(QString("%1, %2: shown %3, listed %4")
                            .arg(page, QString::fromUtf8(set.caption.data(), set.caption.size()),
                                 shown.join(' '), listed.join(' '))));
  };
  for (int index = 0; index < int(ButtonSetsDLG.size()); ++index) {
    TAppelDLG call = initialCallDLG();
    call.Boutons = index;
    // With help on, the dialog would show one more button than the set lists.
    call.Aide = false;
    const MessageDlgArguments a = previewArguments(call);
    const DialogDescription shown = describeMessageDlg(a.text, a.type, a.buttons, a.helpContext);
    check(names(shown.buttons, false), ButtonSetsDLG[index], "MessageDlg");
  }
  for (int index = 0; index < int(ButtonSetsBOX.size()); ++index) {
    TAppelBOX call = initialCallBOX();
    call.Boutons = index;
    const MessageBoxArguments a = previewArguments(call);
    const DialogDescription shown = describeMessageBox(a.text, a.caption, a.flags);
    check(names(shown.buttons, true), ButtonSetsBOX[index], "MessageBox");
  }
}

void PreviewTest::showsInitialDescriptions() {
  // The page's initial choices are the model's: the dialog shown is what the
  // platform describes for them.
  const MessageDlgArguments initial = previewArguments(initialCallDLG());
  const DialogDescription expected =
      describeMessageDlg(initial.text, initial.type, initial.buttons, initial.helpContext);
  QStringList captions;
  for (const DialogButton& button : expected.buttons) captions << button.caption;
  // The step runs while the modal dialog is up, since VisionnerDLG is still waiting for it at that
  // point. Pressing a button comes last because it closes the window being checked.
  ModalScript dlg({[&](QWidget* modal) {
    QCOMPARE(modal->windowTitle(), expected.title);
    // The label separates lines by line feeds, where the arguments carry carriage returns.
    QCOMPARE(modal->findChild<QLabel*>("message")->text(),
             decodedLines(initialCallDLG().Lignes).join('\n'));
    QCOMPARE(modal->property("picture").toString(), expected.picture);
    QCOMPARE(buttonCaptions(modal), captions);
    pressButton(captions.at(0))(modal);
  }});
  QVERIFY(dlg.run([] { VisionnerDLG(initialCallDLG()); }));

  // The skip leaves the function here, after the MessageDlg half has been checked.
  if (systemShowsMessageBox())
    QSKIP("on Windows MessageBox is the system's own box, which test_messagebox_win reads back");
  TAppelBOX call = initialCallBOX();
  // Icon 3 is the question, set 5 is Abort, Retry, Ignore, and default button 2 is therefore
  // Retry, the one expected to hold the focus below.
  call.Style = 3;
  call.Boutons = 5;
  call.Defaut = 2;
  ModalScript box({[](QWidget* modal) {
    QCOMPARE(modal->windowTitle(), fromUtf8Text(initialCallBOX().Titre));
    QCOMPARE(modal->property("picture").toString(), QString(PictureConfirmation));
    QCOMPARE(buttonCaptions(modal), QStringList({"&Abandonner", "&Réessayer", "&Ignorer"}));
    QCOMPARE(qobject_cast<QPushButton*>(modal->focusWidget())->text(), QString("&Réessayer"));
    pressButton("&Ignorer")(modal);
  }});
  QVERIFY(box.run([&] { VisionnerBOX(call); }));
}

// The dialogs show each character itself, beyond the basic plane too, in
// the title and the message.
void PreviewTest::showsEveryCharacter() {
  const std::vector<std::string> lines = {
      "Czy zapisa\xC4\x87 zmiany ? \xF0\x9F\x98\x80",
      "\xCE\x91\xCF\x80\xCE\xBF\xCE\xB8\xCE\xAE\xCE\xBA\xCE\xB5\xCF\x85\xCF\x83\xCE\xB7 "
      "\xD0\xA1\xD0\xBE\xD1\x85\xD1\x80\xD0\xB0\xD0\xBD\xD0\xB8\xD1\x82\xD1\x8C",
      "\xE4\xBF\x9D\xE5\xAD\x98 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 10\xE2\x80\xAF%"};
  // The expected message goes through the project's own decoding, so these comparisons concern the
  // display. The title further down is compared with a typed literal and covers the decoding as
  // well.
  const QString shown = fromUtf8Lines(lines).join('\n');
  TAppelDLG dlg = initialCallDLG();
  dlg.Lignes = lines;
  ModalScript dlgScript({[&](QWidget* modal) {
    QCOMPARE(modal->findChild<QLabel*>("message")->text(), shown);
    pressButton("OK")(modal);
  }});
  QVERIFY(dlgScript.run([&] { VisionnerDLG(dlg); }));

  if (systemShowsMessageBox())
    QSKIP("on Windows MessageBox is the system's own box, which test_messagebox_win reads back");
  TAppelBOX box = initialCallBOX();
  box.Titre = "Pytanie \xF0\x9F\x98\x80 \xD7\xA9\xD7\x9C";
  box.Lignes = lines;
  ModalScript boxScript({[&](QWidget* modal) {
    QCOMPARE(modal->windowTitle(), QString::fromUtf8("Pytanie 😀 של"));
    QCOMPARE(modal->findChild<QLabel*>("message")->text(), shown);
    pressButton("OK")(modal);
  }});
  QVERIFY(boxScript.run([&] { VisionnerBOX(box); }));
}

// This main creates the application object before the tests, which widgets can't do without.
QTEST_MAIN(PreviewTest)
#include "test_preview.moc"

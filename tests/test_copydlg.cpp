// SPDX-License-Identifier: MIT
// The generated-source window: its layout, filling it, "Copier" and
// "Sauver" with the save dialog answered through its seam, and how a failed
// save is reported. The names a save may be given and the stop signals are
// POSIX's, tested where they exist; Windows' names are test_textfile_win's.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <algorithm>
#include <cerrno>

#include "Files.h"
#include "Generator.h"
#include "ModalScript.h"
#include "Pictures.h"
#include "Reader.h"
#include "SourceLines.h"
#include "TextFile.h"
#ifndef _WIN32
#include "FileNames.h"
#include "StopSignals.h"
#endif
#ifdef _WIN32
#include "SystemBox_win.h"
#endif
#include "WindowCheck.h"
#include "WriteSeam.h"
#include "copyDLG.h"

Q_DECLARE_METATYPE(Target)

namespace {

struct Notice {
  QString title;
  QString text;
  QString picture;
  QStringList buttons;
};

void read(Notice& notice, QWidget* modal) {
  notice.title = modal->windowTitle();
  // A label, or a scrolling field for a text too long for one.
  if (auto* label = modal->findChild<QLabel*>("message")) notice.text = label->text();
  // Its no-break spaces kept, which toPlainText() would make plain blanks.
  if (auto* field = modal->findChild<QPlainTextEdit*>("message"))
    notice.text = field->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
  notice.picture = modal->property("picture").toString();
  notice.buttons = buttonCaptions(modal);
}

// Records the dialog that is up and closes it with its OK button.
ModalScript::Step record(Notice& notice) {
  return [&notice](QWidget* modal) {
    read(notice, modal);
    pressButton("OK")(modal);
  };
}

// Records the dialog that is up and answers it: a button's caption, or
// "Escape" for the key.
ModalScript::Step answer(Notice& notice, const QString& button) {
  return [&notice, button](QWidget* modal) {
    read(notice, modal);
    if (button == "Escape")
      QTest::keyClick(modal, Qt::Key_Escape);
    else
      pressButton(button)(modal);
  };
}

// The question "Sauver" asks before it replaces a file it did not write.
QString replaceQuestion(const QString& fileName) {
  return QString("«\u00A0%1\u00A0» existe déjà. Voulez-vous le remplacer\u00A0?").arg(fileName);
}

// Said under the field when the Delphi source writes characters as codes.
const QString codesNote =
    "Delphi 2009 ou plus récent : les caractères hors de Windows-1252 sont écrits #$xxxx (pour "
    "Lazarus, choisissez Options > Source pour Lazarus).";

// The file named as the system writes a path, as in the failures' messages.
QString success(const QString& file) {
  return QString("Le code source a été sauvegardé en \"%1\".").arg(QDir::toNativeSeparators(file));
}

QString fromUtf8(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// What "Sauver" writes of a source left as built: its text in the target's
// code page, CR LF at each line end.
QByteArray savedBytes(const GeneratedSource& source, Target target = Target::Delphi) {
  std::string bytes(source.text());
  if (target == Target::Delphi && !windows1252FromUtf8(source.text(), bytes))
    return "(not in Windows-1252)";
  QByteArray file;
  for (const char b : bytes) b == '\n' ? file += "\r\n" : file += b;
  return file;
}

// A bare MessageDlg call of one line, mtWarning with OK.
TAppelDLG warning(const QString& line) {
  return {{line.toStdString()}, 0, 0, false, "0", soStandart};
}

GeneratedSource caseForm() {
  TAppelDLG call = initialCallDLG();
  call.Style = 3;
  call.Boutons = 3;
  call.Sortie = soCase;
  return GenererSourceDLG(call);
}

GeneratedSource ifFormBOX() {
  TAppelBOX call = initialCallBOX();
  call.Boutons = 2;
  call.Defaut = 2;
  call.Sortie = soIf;
  return GenererSourceBOX(call);
}

}  // namespace

class CopyDlgTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void windowAsLaidOut();
  void controls_data();
  void controls();
  void centredOnTheScreenEachTimeItOpens();
  void tabLeavesTheField();
  void keysOnTheCloseButton_data();
  void keysOnTheCloseButton();
  void fillReplacesTheField();
  void closeButtonClosesAndKeepsLines();
  void copyPutsTheWholeFieldOnTheClipboardAndCloses();
  void copyTakesTheFieldAsItIs_data() { fieldTexts(); }
  void copyTakesTheFieldAsItIs();

  void targetLine_data();
  void targetLine();
  void copyAndSaveInEachTarget_data();
  void copyAndSaveInEachTarget();
  void typedCharacterSavedByTarget_data();
  void typedCharacterSavedByTarget();

  void saveDialogSetUp();
  void saveWritesTheFieldBytes_data() { fieldTexts(); }
  void saveWritesTheFieldBytes();
  void saveTwiceReplacesTheFile();
  void saveOverAnotherFileAsksFirst_data();
  void saveOverAnotherFileAsksFirst();
  void saveCancelledWritesNothing();
  void realSaveDialogAddsTheSuffix();
  void realSaveDialogAsksOnceOverAFile();
  void saveFailureReportedFieldAndFileKept();
  void saveNames_data();
  void saveNames();
  void saveStoppedBySignal_data();
  void saveStoppedBySignal();

 private:
  static void fieldTexts();
  // Fills the field from the row's lines, then applies the row's edit.
  void fillAsTheRowSays();

  TClipboardDLG* dlg = nullptr;
  QPlainTextEdit* field() const { return dlg->findChild<QPlainTextEdit*>("MCopyDLG"); }
  void saveAs(const QString& file) {
    dlg->setSaveFileAsker([file](QFileDialog&) { return file; });
  }
  // Presses "Sauver" and answers the one dialog that follows.
  bool pressSave(Notice& notice) { return pressSave({record(notice)}); }
  bool pressSave(std::vector<ModalScript::Step> steps) {
    ModalScript script(std::move(steps), 5000);
    return script.run(
        [&] { QTest::mouseClick(dlg->findChild<QToolButton*>("SpeedButton2"), Qt::LeftButton); });
  }
  // Saves the lines to the file through the window, as a first save there.
  void saveFirst(const QString& file, std::vector<std::string> lines) {
    dlg->setLines(sourceOf(lines));
    saveAs(file);
    Notice notice;
    QVERIFY(pressSave(notice));
    QCOMPARE(notice.text, success(file));
  }
};

void CopyDlgTest::initTestCase() { QCoreApplication::setApplicationName("DialogCrafter"); }

void CopyDlgTest::init() {
  dlg = new TClipboardDLG;
  dlg->show();
  QVERIFY(QTest::qWaitForWindowExposed(dlg));
}

void CopyDlgTest::cleanup() {
  delete dlg;
  dlg = nullptr;
  checkNoWindowLeft();
}

void CopyDlgTest::windowAsLaidOut() {
  QCOMPARE(dlg->windowTitle(), QString("Construction du message"));
  // 544 x 362 with the desktop's frame (4 pixels each side, a 19-pixel
  // caption): the controls' margins are then the same all round, and the
  // title is centred.
  QCOMPARE(dlg->size(), QSize(536, 335));
  const QPoint centre = dlg->screen()->availableGeometry().center();
  QVERIFY((dlg->frameGeometry().center() - centre).manhattanLength() <= 2);
  auto* label = dlg->findChild<QLabel*>("Label1");
  QCOMPARE(label->text(), QString("Libellé du source du message"));
  QVERIFY(label->font().bold());
  QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
  QVERIFY(qAbs(2 * label->geometry().center().x() - dlg->width()) <= 2);
  const QRect panel = dlg->findChild<QWidget*>("Panel1")->geometry();
  QCOMPARE(dlg->width() - panel.right() - 1, panel.left() - 1);
  QCOMPARE(dlg->height() - dlg->findChild<QWidget*>("SpeedButton2")->geometry().bottom() - 1,
           panel.left());

  QPlainTextEdit* memo = field();
  QCOMPARE(memo->parentWidget()->objectName(), QString("Panel1"));
  QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
  QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  QVERIFY(!memo->isReadOnly());
  QCOMPARE(memo->toPlainText(), QString("MCopyDLG"));
  // The field fills its panel, inside the panel's border.
  QCOMPARE(memo->geometry(), memo->parentWidget()->contentsRect());

  // Under the panel, in line with it and clear of the buttons: what the
  // source is for on one line, and the note on codes in full on two.
  const int buttonsTop = dlg->findChild<QWidget*>("BitBtn1")->geometry().top();
  auto* target = dlg->findChild<QLabel*>("Label2");
  auto* codes = dlg->findChild<QLabel*>("Label3");
  QVERIFY(target->geometry().top() > panel.bottom());
  QCOMPARE(codes->geometry().top(), target->geometry().bottom() + 2);
  QVERIFY(codes->geometry().bottom() < buttonsTop - 4);
  for (QLabel* line : {target, codes}) {
    QCOMPARE(line->geometry().left(), panel.left());
    QCOMPARE(line->width(), panel.width());
    QCOMPARE(line->textFormat(), Qt::PlainText);  // "Options > ..." is no markup
    QVERIFY(!line->font().bold());
  }
  const QFontMetrics metrics = target->fontMetrics();
  for (const char* text : {"Source pour Delphi (Windows-1252)", "Source pour Lazarus (UTF-8)"})
    QVERIFY(metrics.horizontalAdvance(text) <= target->width());
  QVERIFY(metrics.height() <= target->height());
  QVERIFY(codes->wordWrap());
  QVERIFY2(codes->heightForWidth(codes->width()) <= codes->height(),
           qPrintable(QString::number(codes->heightForWidth(codes->width()))));
  QVERIFY(codes->heightForWidth(codes->width()) > metrics.height());  // two lines, not one
}

void CopyDlgTest::controls_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("geometry");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("hint");  // the table's, then the key that presses the button

  QTest::newRow("Label1") << "Label1" << QRect(164, 14, 209, 16) << "Libellé du source du message"
                          << "";
  QTest::newRow("Panel1") << "Panel1" << QRect(20, 48, 497, 169) << ""
                          << "";
  QTest::newRow("Label2") << "Label2" << QRect(20, 223, 497, 14)
                          << "Source pour Delphi (Windows-1252)"
                          << "";
  QTest::newRow("Label3") << "Label3" << QRect(20, 238, 497, 28) << codesNote << "";
  QTest::newRow("BitBtn1") << "BitBtn1" << QRect(24, 272, 97, 41) << "&Fermer"
                           << "";
  QTest::newRow("SpeedButton1") << "SpeedButton1" << QRect(219, 272, 97, 41) << "Copier"
                                << "Copier dans le\npresse-papier (Alt+C)";
  QTest::newRow("SpeedButton2") << "SpeedButton2" << QRect(424, 272, 89, 43) << "Sauver"
                                << "Sauver comme\nfichier texte (Ctrl+S)";
}

void CopyDlgTest::controls() {
  QFETCH(QString, name);
  QFETCH(QRect, geometry);
  QFETCH(QString, caption);
  QFETCH(QString, hint);
  auto* w = dlg->findChild<QWidget*>(name);
  QVERIFY(w);
  QCOMPARE(w->geometry(), geometry);
  QCOMPARE(w->toolTip(), hint);
  if (auto* label = qobject_cast<QLabel*>(w)) QCOMPARE(label->text(), caption);
  if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    QCOMPARE(button->text(), caption);
    // The picture is really there: its recording is compiled in.
    const QImage picture = button->icon().pixmap(button->iconSize()).toImage();
    QVERIFY(!picture.isNull());
    int opaque = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) opaque += qAlpha(picture.pixel(x, y)) > 0;
    QVERIFY(opaque > picture.width() * picture.height() / 3);
    QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) + button->iconSize().width() <
            button->width());
  }
}

// On the screen, not over the main window, wherever that was moved.
void CopyDlgTest::centredOnTheScreenEachTimeItOpens() {
  QWidget main;
  main.setGeometry(QRect(QPoint(0, 0), QSize(530, 468)));
  main.show();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  auto* window = new TClipboardDLG(&main);
  const QPoint centre = main.screen()->availableGeometry().center();
  for (const QPoint& corner : {QPoint(0, 0), QPoint(700, 500)}) {
    main.move(corner);
    QPoint seen;
    ModalScript script({[&](QWidget* modal) {
      seen = modal->frameGeometry().center();
      modal->move(modal->pos() + QPoint(40, 30));  // the user moves it; the next opening forgets
      modal->close();
    }});
    QVERIFY(script.run([&] { window->exec(); }));
    QVERIFY2((seen - centre).manhattanLength() <= 2,
             qPrintable(QString("centre at %1,%2").arg(seen.x()).arg(seen.y())));
  }
}

// The field first, "Fermer" second, as in the composing memos: Tab never
// goes into the text.
void CopyDlgTest::tabLeavesTheField() {
  dlg->setLines(ifFormBOX());
  const QString before = field()->toPlainText();
  QApplication::setActiveWindow(dlg);
  QVERIFY(QTest::qWaitForWindowActive(dlg));
  auto* close = dlg->findChild<QPushButton*>("BitBtn1");
  field()->setFocus();
  QVERIFY(field()->hasFocus());
  QTest::keyClick(field(), Qt::Key_Tab);
  QVERIFY(close->hasFocus());
  QTest::keyClick(close, Qt::Key_Tab);
  QVERIFY(field()->hasFocus());
  QTest::keyClick(field(), Qt::Key_Backtab, Qt::ShiftModifier);
  QVERIFY(close->hasFocus());
  QCOMPARE(field()->toPlainText(), before);
}

// A focused button is pressed by Enter as by Space; in the field Enter only
// starts a new line.
void CopyDlgTest::keysOnTheCloseButton_data() {
  QTest::addColumn<bool>("onButton");
  QTest::addColumn<int>("key");
  QTest::addColumn<bool>("closes");
  QTest::newRow("Enter on Fermer") << true << int(Qt::Key_Return) << true;
  QTest::newRow("keypad Enter on Fermer") << true << int(Qt::Key_Enter) << true;
  QTest::newRow("Space on Fermer") << true << int(Qt::Key_Space) << true;
  QTest::newRow("Enter in the field") << false << int(Qt::Key_Return) << false;
}

void CopyDlgTest::keysOnTheCloseButton() {
  QFETCH(bool, onButton);
  QFETCH(int, key);
  QFETCH(bool, closes);
  dlg->hide();
  dlg->setLines(ifFormBOX());
  const QString before = field()->toPlainText();
  auto* close = dlg->findChild<QPushButton*>("BitBtn1");
  QWidget* target = onButton ? static_cast<QWidget*>(close) : field();
  bool focused = false;
  int result = -1;
  ModalScript script({[&](QWidget* modal) {
                       focused = false;
                       if (modal != dlg) return;
                       QApplication::setActiveWindow(dlg);
                       target->setFocus();
                       focused = target->hasFocus();
                       field()->moveCursor(QTextCursor::End);
                       // Only a focused button is pressed by Enter; none is framed as the default.
                       if (!onButton) QVERIFY(!close->isDefault());
                       QTest::keyClick(target, Qt::Key(key));
                       if (!closes) dlg->done(42);
                     }},
                     3000);
  QVERIFY(script.run([&] { result = dlg->exec(); }));
  QVERIFY(focused);
  QCOMPARE(result, closes ? int(QDialog::Rejected) : 42);
  QCOMPARE(field()->toPlainText(), closes ? before : before + '\n');
}

void CopyDlgTest::fillReplacesTheField() {
  const GeneratedSource first = caseForm();
  dlg->setLines(first);
  // Fifteen lines, each with its line end: the cursor can go below the last.
  QCOMPARE(field()->document()->blockCount(), 16);
  QCOMPARE(field()->document()->lastBlock().text(), QString());
  QVERIFY(!field()->toPlainText().contains("MCopyDLG"));
  QCOMPARE(field()->document()->findBlockByNumber(3).text(), fromUtf8(first[3]));
  QCOMPARE(field()->document()->findBlockByNumber(1).text(), QString());

  const GeneratedSource second = ifFormBOX();
  dlg->setLines(second);
  QCOMPARE(field()->toPlainText(), fromUtf8(second.text()));
}

void CopyDlgTest::closeButtonClosesAndKeepsLines() {
  dlg->hide();
  dlg->setLines(ifFormBOX());
  const QString before = field()->toPlainText();
  int result = -1;
  ModalScript script({[](QWidget* modal) {
    QTest::mouseClick(modal->findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
  }});
  QVERIFY(script.run([&] { result = dlg->exec(); }));
  QCOMPARE(result, int(QDialog::Rejected));
  QVERIFY(!dlg->isVisible());
  QCOMPARE(field()->toPlainText(), before);
}

// What the user edited goes too, characters of any script included.
void CopyDlgTest::copyPutsTheWholeFieldOnTheClipboardAndCloses() {
  dlg->hide();
  QGuiApplication::clipboard()->setText("ancien contenu");
  const GeneratedSource lines = ifFormBOX();
  dlg->setLines(lines);
  QTextCursor cursor(field()->document()->findBlockByNumber(1));
  cursor.movePosition(QTextCursor::EndOfBlock);
  cursor.insertText(" // à revoir ☃");

  QString expected;
  for (std::size_t i = 0; i < lines.size(); ++i)
    expected += fromUtf8(lines[i]) + (i == 1 ? " // à revoir ☃" : "") + "\n";

  Notice notice;
  int result = -1;
  ModalScript script({[](QWidget* modal) {
                        QTest::mouseClick(modal->findChild<QToolButton*>("SpeedButton1"),
                                          Qt::LeftButton);
                      },
                      record(notice)});
  QVERIFY(script.run([&] { result = dlg->exec(); }));
  QCOMPARE(QGuiApplication::clipboard()->text(), expected);
  QCOMPARE(notice.text, QString("Le code source a été copié dans le presse-papier."));
  QCOMPARE(notice.title, QString("DialogCrafter"));
  QCOMPARE(notice.picture, QString());
  QCOMPARE(notice.buttons, QStringList({"OK"}));
  QCOMPARE(result, 1);  // the modal result OK
  QVERIFY(!dlg->isVisible());
}

// The line under the field says what the source is for and, when the
// Delphi source writes characters as codes, which Delphi reads them; each
// fill says it afresh, whatever the one before said.
void CopyDlgTest::targetLine_data() {
  QTest::addColumn<Target>("target");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("line");
  QTest::addColumn<bool>("codes");
  const QString delphi = "Source pour Delphi (Windows-1252)";
  const QString lazarus = "Source pour Lazarus (UTF-8)";
  const struct {
    const char* name;
    Target target;
    const char* message;
    bool codes;
  } rows[] = {
      {"Delphi, French", Target::Delphi, "Fichier modifié : « enregistrer » ?", false},
      {"Delphi, Polish", Target::Delphi, "Czy zapisać zmiany ?", true},
      {"Delphi, an emoji", Target::Delphi, "😀", true},
      {"Delphi, a euro sign (Windows-1252 has it)", Target::Delphi, "10 €", false},
      {"Lazarus, French", Target::Lazarus, "Fichier modifié", false},
      {"Lazarus, Polish", Target::Lazarus, "Czy zapisać zmiany ?", false},
      {"Lazarus, an emoji", Target::Lazarus, "😀", false},
  };
  for (const auto& row : rows)
    QTest::newRow(row.name) << row.target << QString(row.message)
                            << (row.target == Target::Delphi ? delphi : lazarus) << row.codes;
}

void CopyDlgTest::targetLine() {
  QFETCH(Target, target);
  QFETCH(QString, message);
  QFETCH(QString, line);
  QFETCH(bool, codes);
  auto* said = dlg->findChild<QLabel*>("Label2");
  auto* note = dlg->findChild<QLabel*>("Label3");
  QCOMPARE(said->text(), QString("Source pour Delphi (Windows-1252)"));  // before any source
  QVERIFY(!note->isVisible());
  // After a fill that says the opposite.
  dlg->setLines(GenererSourceDLG(warning("ę"), Target::Delphi), Target::Delphi);
  QVERIFY(note->isVisible());
  dlg->setLines(GenererSourceDLG(warning("ę"), Target::Lazarus), Target::Lazarus);
  QVERIFY(!note->isVisible());
  QCOMPARE(said->text(), QString("Source pour Lazarus (UTF-8)"));
  if (codes)
    dlg->setLines(GenererSourceDLG(warning("a"), Target::Lazarus), Target::Lazarus);
  else
    dlg->setLines(GenererSourceDLG(warning("ę"), Target::Delphi), Target::Delphi);

  const GeneratedSource source = GenererSourceDLG(warning(message), target);
  QCOMPARE(source.characterCodes(), codes);
  dlg->setLines(source, target);
  QCOMPARE(said->text(), line);
  QVERIFY(said->isVisible());
  QCOMPARE(note->isVisible(), codes);
  QCOMPARE(note->text(), codesNote);
  QCOMPARE(field()->toPlainText(), fromUtf8(source.text()));
}

// "Copier" gives the field's text, "Sauver" writes it in the target's code
// page: for Delphi, Windows-1252 with the codes as written; for Lazarus,
// UTF-8 without a byte-order mark; CR LF in both.
void CopyDlgTest::copyAndSaveInEachTarget_data() {
  QTest::addColumn<Target>("target");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("clipboard");
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("Delphi, Polish")
      << Target::Delphi << "Czy zapisać zmiany ?"
      << "MessageDlg('Czy zapisa'#$0107' zmiany ?', mtWarning, [mbOk], 0);\n"
      << QByteArray("MessageDlg('Czy zapisa'#$0107' zmiany ?', mtWarning, [mbOk], 0);\r\n");
  QTest::newRow("Delphi, an emoji among accented letters")
      << Target::Delphi << "😀 Été"
      << "MessageDlg(#$D83D#$DE00' Été', mtWarning, [mbOk], 0);\n"
      << QByteArray("MessageDlg(#$D83D#$DE00' \xC9t\xE9', mtWarning, [mbOk], 0);\r\n");
  QTest::newRow("Lazarus, Polish")
      << Target::Lazarus << "Czy zapisać zmiany ?"
      << "MessageDlg('Czy zapisać zmiany ?', mtWarning, [mbOk], 0);\n"
      << QByteArray("MessageDlg('Czy zapisa\xC4\x87 zmiany ?', mtWarning, [mbOk], 0);\r\n");
  QTest::newRow("Lazarus, an emoji among accented letters")
      << Target::Lazarus << "😀 Été"
      << "MessageDlg('😀 Été', mtWarning, [mbOk], 0);\n"
      << QByteArray("MessageDlg('\xF0\x9F\x98\x80 \xC3\x89t\xC3\xA9', mtWarning, [mbOk], 0);\r\n");
}

void CopyDlgTest::copyAndSaveInEachTarget() {
  QFETCH(Target, target);
  QFETCH(QString, message);
  QFETCH(QString, clipboard);
  QFETCH(QByteArray, bytes);
  dlg->hide();
  dlg->setLines(GenererSourceDLG(warning(message), target), target);
  QCOMPARE(field()->toPlainText(), clipboard);
  QGuiApplication::clipboard()->setText("ancien contenu");
  ModalScript copy({[](QWidget* modal) {
                      QTest::mouseClick(modal->findChild<QToolButton*>("SpeedButton1"),
                                        Qt::LeftButton);
                    },
                    pressButton("OK")});
  QVERIFY(copy.run([&] { dlg->exec(); }));
  QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);

  dlg->show();
  QTemporaryDir dir;
  const QString file = dir.filePath("MessageDLG.txt");
  saveAs(file);
  Notice notice;
  QVERIFY(pressSave(notice));
  QCOMPARE(notice.text, success(file));
  QCOMPARE(fileContents(file), bytes);
}

// What the user types into the field is saved as the target's code page
// holds it: Lazarus's UTF-8 holds anything, Delphi's Windows-1252 refuses a
// character it lacks, says which, and leaves no file.
void CopyDlgTest::typedCharacterSavedByTarget_data() {
  QTest::addColumn<Target>("target");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QByteArray>("bytes");  // empty: refused
  QTest::newRow("Delphi, an accented letter")
      << Target::Delphi << " // été" << QByteArray("x // \xE9t\xE9\r\n");
  QTest::newRow("Delphi, a Polish letter") << Target::Delphi << " // ć" << QByteArray();
  QTest::newRow("Delphi, an emoji") << Target::Delphi << " // 😀" << QByteArray();
  QTest::newRow("Lazarus, a Polish letter")
      << Target::Lazarus << " // ć" << QByteArray("x // \xC4\x87\r\n");
  QTest::newRow("Lazarus, an emoji")
      << Target::Lazarus << " // 😀" << QByteArray("x // \xF0\x9F\x98\x80\r\n");
}

void CopyDlgTest::typedCharacterSavedByTarget() {
  QFETCH(Target, target);
  QFETCH(QString, typed);
  QFETCH(QByteArray, bytes);
  dlg->setLines(sourceOf({"x"}), target);
  field()->moveCursor(QTextCursor::Start);
  field()->moveCursor(QTextCursor::EndOfLine);
  field()->insertPlainText(typed);
  QTemporaryDir dir;
  const QString file = dir.filePath("MessageDLG.txt");
  saveAs(file);
  Notice notice;
#ifdef _WIN32
  // A failure is told in the system's own box there.
  if (bytes.isEmpty()) {
    const SystemBoxSeen box = answerSystemBox(
        [&] { QTest::mouseClick(dlg->findChild<QToolButton*>("SpeedButton2"), Qt::LeftButton); });
    QVERIFY(box.found);
    notice = {box.title, box.text, box.stopIcon ? QString(PictureError) : QString(), box.buttons};
  } else {
    QVERIFY(pressSave(notice));
  }
#else
  QVERIFY(pressSave(notice));
#endif
  if (bytes.isEmpty()) {
    QCOMPARE(notice.picture, QString(PictureError));
    QVERIFY2(notice.text.contains(typed.mid(4)), qPrintable(notice.text));
    QVERIFY(!QFile::exists(file));
  } else {
    QCOMPARE(notice.text, success(file));
    QCOMPARE(fileContents(file), bytes);
  }
}

void CopyDlgTest::saveDialogSetUp() {
  QFileDialog* asked = nullptr;
  dlg->setSaveFileAsker([&](QFileDialog& d) {
    asked = &d;
    return QString();
  });
  dlg->SpeedButton2Click();
  QVERIFY(asked);
  QCOMPARE(asked->acceptMode(), QFileDialog::AcceptSave);
  QCOMPARE(asked->defaultSuffix(), QString("txt"));
  QCOMPARE(asked->nameFilters(), QStringList({"Fichier Texte (*.txt)"}));
  QVERIFY(asked->testOption(QFileDialog::DontConfirmOverwrite));
  QCOMPARE(asked->findChild<QLineEdit*>("fileNameEdit")->text(), QString("MessageDLG"));
  QCOMPARE(asked->labelText(QFileDialog::FileName), QString("Nom du fichier :"));
  QCOMPARE(asked->labelText(QFileDialog::Accept), QString("&Enregistrer"));
}

// What a build, then the user, left in the field; what "Copier" puts on the
// clipboard and what "Sauver" writes: the field's text as it is, its line
// ends as CR LF in the file.
void CopyDlgTest::fieldTexts() {
  QTest::addColumn<QByteArrayList>("lines");
  QTest::addColumn<QString>("edited");  // the user's own text in place of the field's
  QTest::addColumn<QString>("typed");   // inserted at the very end of the field
  QTest::addColumn<QString>("clipboard");
  QTest::addColumn<QByteArray>("bytes");

  auto list = [](const GeneratedSource& source) {
    QByteArrayList l;
    for (const std::string_view s : source)
      l << QByteArray(s.data(), static_cast<qsizetype>(s.size()));
    return l;
  };
  auto row = [](const char* name, const QByteArrayList& lines, const QString& edited,
                const QString& typed, const QString& clipboard, const QByteArray& bytes) {
    QTest::newRow(name) << lines << edited << typed << clipboard << bytes;
  };
  const QString none;  // a null string: no edit
  const QString nbsp = QString::fromUtf8("\u00A0");
  row("case form, empty lines bare", list(caseForm()), none, "", fromUtf8(caseForm().text()),
      savedBytes(caseForm()));
  row("if form of the message box", list(ifFormBOX()), none, "", fromUtf8(ifFormBOX().text()),
      savedBytes(ifFormBOX()));
  row("no-break space and a new last line", {"a"}, none, nbsp + "b\n", "a\n" + nbsp + "b\n",
      "a\r\n\xA0"
      "b\r\n");
  row("edited to end with a line break", list(ifFormBOX()), "a\nb\n", "", "a\nb\n", "a\r\nb\r\n");
  row("edited to end without one", list(ifFormBOX()), "a\nb", "", "a\nb", "a\r\nb");
  row("empty lines at the end kept", list(ifFormBOX()), "a\n\n\n", "", "a\n\n\n", "a\r\n\r\n\r\n");
  row("only a line end", {}, "\n", "", "\n", "\r\n");
  row("line break typed with Shift+Enter", {"a"}, QString::fromUtf8("a\u2028b\n"), "", "a\nb\n",
      "a\r\nb\r\n");
  row("pasted with CR LF line ends", {"a"}, none, "b\r\nc\rd\r\n", "a\nb\nc\nd\n",
      "a\r\nb\r\nc\r\nd\r\n");
  row("empty field, empty file", {}, none, "", "", "");
}

void CopyDlgTest::fillAsTheRowSays() {
  QFETCH(QByteArrayList, lines);
  QFETCH(QString, edited);
  QFETCH(QString, typed);
  std::vector<std::string> fill;
  for (const QByteArray& l : lines) fill.push_back(l.toStdString());
  dlg->setLines(sourceOf(fill));
  if (!edited.isNull()) {
    QTextCursor all(field()->document());
    all.select(QTextCursor::Document);
    all.insertText(edited);
  }
  if (!typed.isEmpty()) {
    field()->moveCursor(QTextCursor::End);
    field()->insertPlainText(typed);
  }
}

void CopyDlgTest::copyTakesTheFieldAsItIs() {
  QFETCH(QString, clipboard);
  dlg->hide();
  fillAsTheRowSays();
  QGuiApplication::clipboard()->setText("ancien contenu");
  ModalScript script({[](QWidget* modal) {
                        QTest::mouseClick(modal->findChild<QToolButton*>("SpeedButton1"),
                                          Qt::LeftButton);
                      },
                      pressButton("OK")});
  QVERIFY(script.run([&] { dlg->exec(); }));
  QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
}

void CopyDlgTest::saveWritesTheFieldBytes() {
  QFETCH(QByteArray, bytes);
  fillAsTheRowSays();
  const QString before = field()->toPlainText();
  QTemporaryDir dir;
  const QString file = dir.filePath("MessageDLG.txt");
  saveAs(file);
  Notice notice;
  QVERIFY(pressSave(notice));
  QCOMPARE(fileContents(file), bytes);
  QCOMPARE(notice.text, success(file));
  QCOMPARE(notice.title, QString("DialogCrafter"));
  QCOMPARE(notice.picture, QString());
  QVERIFY(dlg->isVisible());
  QCOMPARE(field()->toPlainText(), before);
}

void CopyDlgTest::saveTwiceReplacesTheFile() {
  QTemporaryDir dir;
  const QString file = dir.filePath("MessageDLG.txt");
  saveAs(file);
  dlg->setLines(caseForm());
  Notice first, second;
  QVERIFY(pressSave(first));
  dlg->setLines(sourceOf({"MessageDlg('court', mtWarning, [mbOk], 0);"}));
  QVERIFY(pressSave(second));  // one notice, no question about replacing
  QCOMPARE(fileContents(file), QByteArray("MessageDlg('court', mtWarning, [mbOk], 0);\r\n"));
  QCOMPARE(second.text, success(file));
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"MessageDLG.txt"}));
}

// A file the window did not write, or wrote and another program wrote over
// since, is replaced only once the user says so; "Non", Escape or the close
// box leave it as it was, and the window as it was, to save elsewhere.
void CopyDlgTest::saveOverAnotherFileAsksFirst_data() {
  QTest::addColumn<QString>("scene");
  QTest::addColumn<QString>("button");  // the answer to the question, if one comes
  QTest::addColumn<bool>("asked");
  QTest::addColumn<bool>("replaced");
  for (const char* scene : {"the user's own file", "a name that appeared since the last save",
                            "the window's file written over since"}) {
    QTest::addRow("%s, Oui", scene) << scene << "&Oui" << true << true;
    QTest::addRow("%s, Non", scene) << scene << "&Non" << true << false;
  }
  QTest::newRow("the user's own file, Escape") << "the user's own file"
                                               << "Escape" << true << false;
  QTest::newRow("the window's own last save") << "the window's own last save"
                                              << "" << false << true;
  QTest::newRow("the window's own save, through a link") << "through a link"
                                                         << "" << false << true;
}

void CopyDlgTest::saveOverAnotherFileAsksFirst() {
  QFETCH(QString, scene);
  QFETCH(QString, button);
  QFETCH(bool, asked);
  QFETCH(bool, replaced);
  QTemporaryDir dir;
  const QString file = dir.filePath("notes.txt");
  const QByteArray theirs = "mes notes, pas du code\r\n";
  if (scene == "the user's own file") {
    QVERIFY(writeBytes(file, theirs));
  } else if (scene == "a name that appeared since the last save") {
    saveFirst(dir.filePath("MessageDLG.txt"), {"premier"});
    QVERIFY(writeBytes(file, theirs));
  } else if (scene == "the window's file written over since") {
    saveFirst(file, {"premier"});
    QVERIFY(writeBytes(file, theirs));
  } else {
    saveFirst(file, {"premier"});
  }
  const QString asName =
      scene == "through a link" ? dir.filePath("lien.txt") : file;  // the same file by another name
#ifdef _WIN32
  if (scene == "through a link") QSKIP("QFile::link makes a shortcut file on Windows, no link");
#endif
  if (scene == "through a link") QVERIFY(QFile::link(file, asName));
  const QByteArray before = fileContents(file);
  const QStringList folder =
      QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

  dlg->setLines(sourceOf({"MessageDlg('nouveau', mtWarning, [mbOk], 0);"}));
  const QString lines = field()->toPlainText();
  saveAs(asName);
  Notice question, notice;
  std::vector<ModalScript::Step> steps;
  if (asked) steps.push_back(answer(question, button));
  if (replaced) steps.push_back(record(notice));
  QVERIFY(pressSave(steps));
  if (asked) {
    QCOMPARE(question.text, replaceQuestion("notes.txt"));
    QCOMPARE(question.title, QString("Confirmation"));
    QCOMPARE(question.picture, QString(PictureConfirmation));
    QCOMPARE(question.buttons, QStringList({"&Oui", "&Non"}));
  }
  if (replaced) {
    QCOMPARE(fileContents(file), QByteArray("MessageDlg('nouveau', mtWarning, [mbOk], 0);\r\n"));
    QCOMPARE(notice.text, success(asName));
  } else {
    QCOMPARE(fileContents(file), before);
  }
  QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
           folder);
  QVERIFY(dlg->isVisible());
  QCOMPARE(field()->toPlainText(), lines);
  if (replaced) return;
  // Refused, the save goes elsewhere with no more questions, and then to
  // the refused name once the user agrees.
  const QString other = dir.filePath("autre.txt");
  saveAs(other);
  QVERIFY(pressSave(notice));
  QCOMPARE(notice.text, success(other));
  saveAs(file);
  QVERIFY(pressSave({answer(question, "&Oui"), record(notice)}));
  QCOMPARE(question.text, replaceQuestion("notes.txt"));
  QCOMPARE(fileContents(file), QByteArray("MessageDlg('nouveau', mtWarning, [mbOk], 0);\r\n"));
}

void CopyDlgTest::saveCancelledWritesNothing() {
  QTemporaryDir dir;
  bool asked = false;
  dlg->setSaveFileAsker([&](QFileDialog&) {
    asked = true;
    return QString();
  });
  dlg->setLines(caseForm());
  ModalScript nothing({}, 3000);  // any dialog would stay up and trip the watchdog
  QVERIFY(nothing.run([&] { dlg->SpeedButton2Click(); }));
  QVERIFY(asked);
  QVERIFY(QDir(dir.path()).isEmpty());
  QVERIFY(dlg->isVisible());
}

// The real dialog, typed into: it proposes "MessageDLG" and adds ".txt".
void CopyDlgTest::realSaveDialogAddsTheSuffix() {
  QTemporaryDir dir;
  dlg->setLines(ifFormBOX());
  Notice notice;
  ModalScript script({[&](QWidget* modal) {
                        auto* dialog = qobject_cast<QFileDialog*>(modal);
                        QVERIFY(dialog);
                        dialog->setDirectory(dir.path());
                        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                        QVERIFY(name);
                        QCOMPARE(name->text(), QString("MessageDLG"));
                        name->setText("essai");
                        QTest::keyClick(name, Qt::Key_Return);
                      },
                      record(notice)});
  QVERIFY(script.run([&] { dlg->SpeedButton2Click(); }));
  const QString file = QDir(dir.path()).filePath("essai.txt");
  QCOMPARE(fileContents(file), savedBytes(ifFormBOX()));
  QCOMPARE(notice.text, success(file));
}

// The real dialog asks nothing of its own over an existing file: the one
// question is the window's, and "Oui" replaces the file.
void CopyDlgTest::realSaveDialogAsksOnceOverAFile() {
  QTemporaryDir dir;
  const QString file = QDir(dir.path()).filePath("essai.txt");
  QVERIFY(writeBytes(file, "mes notes\r\n"));
  dlg->setLines(ifFormBOX());
  Notice question, notice;
  QString asker;
  ModalScript script({[&](QWidget* modal) {
                        auto* dialog = qobject_cast<QFileDialog*>(modal);
                        QVERIFY(dialog);
                        dialog->setDirectory(dir.path());
                        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                        QVERIFY(name);
                        name->setText("essai");
                        QTest::keyClick(name, Qt::Key_Return);
                      },
                      [&](QWidget* modal) {
                        asker = modal->objectName();
                        answer(question, "&Oui")(modal);
                      },
                      record(notice)});
  QVERIFY(script.run([&] { dlg->SpeedButton2Click(); }));
  QCOMPARE(asker, QString("MessageDialog"));
  QCOMPARE(question.text, replaceQuestion("essai.txt"));
  QCOMPARE(notice.text, success(file));
  QCOMPARE(fileContents(file), savedBytes(ifFormBOX()));
}

// The writer's own tests go through every failure; here, one of them as the
// window reports it: a disk that fills up part-way through the file.
void CopyDlgTest::saveFailureReportedFieldAndFileKept() {
  QTemporaryDir dir;
  const QString file = dir.filePath("MessageDLG.txt");
  const QByteArray old = "ancien fichier\r\n";
  saveFirst(file, {"ancien fichier"});  // replaced with no question
  QCOMPARE(fileContents(file), old);
  dlg->setLines(caseForm());
  const QString before = field()->toPlainText();
  saveAs(file);

  Notice notice;
  {
    qint64 room = 100;  // the case form takes several hundred bytes
    const SystemWrite system = setSystemWrite([&](int fd, const void* data, std::size_t size) {
      if (room <= 0) {
        errno = ENOSPC;
        return ssize_t(-1);
      }
      const ssize_t written = realWrite(fd, data, std::min<std::size_t>(size, room));
      room -= written;
      return written;
    });
#ifdef _WIN32
    // Told in the system's own box there.
    const SystemBoxSeen box = answerSystemBox(
        [&] { QTest::mouseClick(dlg->findChild<QToolButton*>("SpeedButton2"), Qt::LeftButton); });
    notice = {box.title, box.text, box.stopIcon ? QString(PictureError) : QString(), box.buttons};
    const bool closed = box.found;
#else
    const bool closed = pressSave(notice);
#endif
    setSystemWrite(system);
    QVERIFY(closed);
  }
#ifdef _WIN32
  // The writer's own French: the C library there speaks English.
  const QString diskFull = "aucun espace disponible sur le périphérique";
#else
  const QString diskFull = reasonText(ENOSPC);
#endif
  QCOMPARE(notice.text, writeErrorMessage(file, diskFull));
  QCOMPARE(notice.title, QString("DialogCrafter"));
  QCOMPARE(notice.picture, QString(PictureError));
  QCOMPARE(notice.buttons, QStringList({"OK"}));
  QVERIFY(dlg->isVisible());
  QCOMPARE(field()->toPlainText(), before);
  QCOMPARE(fileContents(file), old);
  QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
           QStringList({"MessageDLG.txt"}));
}

void CopyDlgTest::saveNames_data() {
#ifdef _WIN32
  QSKIP(
      "the names here are POSIX's (links, modes, bytes that are not UTF-8); Windows' own "
      "names are test_textfile_win's");
#else
  QTest::addColumn<int>("row");
  for (std::size_t i = 0; i < nameCases().size(); ++i)
    QTest::newRow(nameCases()[i].title) << int(i);
#endif
}

// "Sauver" to every kind of name the save dialog can give: the file the
// name leads to gets the field, nothing else changes, and a name that leads
// nowhere writable is told with the system's reason. The dialog reads names
// as Qt does, a byte that is not UTF-8 as U+FFFD: such a name is the file of
// the folder it reads as.
void CopyDlgTest::saveNames() {
#ifndef _WIN32
  QFETCH(int, row);
  const NameCase& c = nameCases()[row];
  ScratchFolder folder;
  QVERIFY(!folder.path().empty());
  if (!c.setUp(folder.path())) QSKIP("this file system cannot hold the scene");
  dlg->setLines(caseForm());
  const std::string expected = savedBytes(caseForm()).toStdString();
  const auto before = folderBytes(folder.path());
  const QString file = QFile::decodeName(QByteArray::fromStdString(folder.path() + "/" + c.name));
  saveAs(file);
  const std::string written = c.utf8 ? c.written : c.throughText;
  // A file already there is replaced once the user says so.
  const bool there =
      !written.empty() && before.count(written) && before.at(written).rfind("file: ", 0) == 0;
  Notice question, notice;
  std::vector<ModalScript::Step> steps{record(notice)};
  if (there) steps.insert(steps.begin(), answer(question, "&Oui"));
  QVERIFY(pressSave(steps));
  if (there) QCOMPARE(question.text, replaceQuestion(QFileInfo(file).fileName()));
  QCOMPARE(QString::fromStdString(listing(folderBytes(folder.path()))),
           QString::fromStdString(listing(afterSave(before, written, expected))));
  if (written.empty())
    QVERIFY2(notice.text.startsWith("Ne peut créer le fichier " + file + " : "),
             qPrintable(notice.text));
  else
    QCOMPARE(notice.text, success(file));
#endif
}

void CopyDlgTest::saveStoppedBySignal_data() {
#ifdef _WIN32
  QSKIP("Windows has no stop signals to end a process halfway through a save");
#else
  addStopSignalRows();
#endif
}

// A stop signal in the middle of "Sauver", on a file system without unnamed
// temporary files: the window's process ends by it, the old file whole and
// no temporary file beside it.
void CopyDlgTest::saveStoppedBySignal() {
#ifndef _WIN32
  QFETCH(int, signal);
  ScratchFolder folder;
  QVERIFY(!folder.path().empty());
  const QString file = QString::fromStdString(folder.path() + "/MessageDLG.txt");
  saveFirst(file, {"ancien fichier"});  // replaced with no question
  QCOMPARE(fileContents(file), QByteArray("ancien fichier\r\n"));
  const auto before = folderBytes(folder.path());
  TAppelDLG call = initialCallDLG();
  call.Lignes = std::vector<std::string>(400, std::string(60, 'a'));  // several pieces
  dlg->setLines(GenererSourceDLG(call));
  saveAs(file);
  const QString how = endedBySignal(signal, [&] { dlg->SpeedButton2Click(); });
  QVERIFY2(how.isEmpty(), qPrintable(how));
  QCOMPARE(QString::fromStdString(listing(folderBytes(folder.path()))),
           QString::fromStdString(listing(before)));
#endif
}

QTEST_MAIN(CopyDlgTest)
#include "test_copydlg.moc"

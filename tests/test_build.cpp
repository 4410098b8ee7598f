// SPDX-License-Identifier: MIT
// The three windows as the program makes them: the main window at start-up,
// the source window and the about box when first opened; "Construire" on
// each page shows the source of that page's controls alone, a second build
// replaces the first, "Copier" takes the field as edited to the clipboard
// and closes; what making and showing them loads: no part of Qt Svg, no font
// but the windows' own; and the name that ties them to the menu entry, whose
// drawing is their icon.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include "CodePage.h"
#include "CodePageEdits.h"
#include "CreateWindows.h"
#include "Dialogs.h"
#include "Fiche_Generale.h"
#include "Fonts.h"
#include "Generator.h"
#include "Libraries.h"
#include "Lines.h"
#include "ModalScript.h"
#include "RadioGroup.h"
#include "WindowCheck.h"
#include "about.h"
#include "copyDLG.h"

namespace {

// The field's text after a build: each line with its line end.
QString joined(const GeneratedSource& source) { return decodedText(source); }

template <typename T>
T* control(const char* name) {
  T* w = FormGenerale->findChild<T*>(name);
  if (!w) qFatal("no control %s", name);
  return w;
}

QPlainTextEdit* sourceField() { return ClipboardDLG->findChild<QPlainTextEdit*>("MCopyDLG"); }

// Presses a "Construire" button and gives what the source window showed.
QString build(const char* button) {
  QString shown;
  ModalScript script({[&](QWidget* modal) {
    if (modal == ClipboardDLG) shown = sourceField()->toPlainText();
    modal->close();
  }});
  if (!script.run([&] { QTest::mouseClick(control<QToolButton>(button), Qt::LeftButton); }))
    return "(the source window did not open and close)";
  return shown;
}

}  // namespace

class BuildTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase();
  void init();
  void cleanup() { checkNoWindowLeft({FormGenerale}); }
  void dialogsAreMadeWhenFirstOpened();
  void eachPageBuildsFromItsOwnControls();
  void buildingTwiceShowsOnlyTheSecond();
  void copyTakesTheWholeFieldAndCloses();
  void showingLoadsNoSvgLibrary();
  void windowsAreMadeInTheirFontOnly();
  void namesItsMenuEntryAndDrawsItsIcon();
  void mainWindowMadeAgainMakesItsOwnDialogs();

 private:
  static void recordFontLookups(QStringList* into);

  QFont desktopFont;
  QStringList fontsLookedUp;
  bool dialogsMadeAtStart = true;
};

// Records into that list which fonts Qt looks up, from what it says of each
// lookup; with none, stops.
void BuildTest::recordFontLookups(QStringList* into) {
  static QStringList* looked;
  static QtMessageHandler before;
  looked = into;
  if (!into) {
    qInstallMessageHandler(before);
    QLoggingCategory::setFilterRules("qt.text.font.match.debug=false");
    return;
  }
  QLoggingCategory::setFilterRules("qt.text.font.match.debug=true");
  before = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext& context, const QString& message) {
        static const QRegularExpression family("family: (.+?) \\[");
        if (qstrcmp(context.category, "qt.text.font.match") == 0)
          if (const QRegularExpressionMatch m = family.match(message); m.hasMatch())
            looked->append(m.captured(1));
      });
}

void BuildTest::initTestCase() {
  prepareApplication();  // as the program starts
  desktopFont = QGuiApplication::font();
  recordFontLookups(&fontsLookedUp);
  createMainWindow();
  recordFontLookups(nullptr);
  dialogsMadeAtStart = AboutBox || ClipboardDLG;
  FormGenerale->show();
  iconOtherWindows();
  QVERIFY(QTest::qWaitForWindowExposed(FormGenerale));
}

void BuildTest::cleanupTestCase() { delete FormGenerale; }

void BuildTest::init() {
  control<CodePageMemo>("Memo1")->setPlainText("Ici votre message\nEn multiligne...");
  control<CodePageMemo>("Memo2")->setPlainText("Ici votre message\nEn multiligne...");
}

// Start-up makes neither the source window nor the about box; each is made
// when first opened, once, in the windows' font, owned by the main window,
// and opening them never looks up the desktop's font (their text fields
// would, made in it).
void BuildTest::dialogsAreMadeWhenFirstOpened() {
  QVERIFY(!dialogsMadeAtStart);
  QVERIFY(!ClipboardDLG && !AboutBox);
  QStringList looked;
  recordFontLookups(&looked);
  QVERIFY(build("ConstruireDLG").contains("MessageDlg"));
  const TClipboardDLG* made = ClipboardDLG;
  QVERIFY(made);
  QVERIFY(!AboutBox);
  ModalScript about({[](QWidget* modal) {
    QVERIFY(modal == AboutBox);
    modal->close();
  }});
  QVERIFY(about.run([] { FormGenerale->findChild<QAction*>("N1")->trigger(); }));
  recordFontLookups(nullptr);
  QVERIFY2(!looked.contains(desktopFont.family(), Qt::CaseInsensitive),
           qPrintable(looked.join(", ")));
  QCOMPARE(QGuiApplication::font(), desktopFont);
  for (const QDialog* dialog : std::initializer_list<const QDialog*>{ClipboardDLG, AboutBox}) {
    QVERIFY(dialog);
    QCOMPARE(dialog->parentWidget(), FormGenerale);
    QCOMPARE(dialog->font(), formFont());
  }
  QVERIFY(build("ConstruireDLG").contains("MessageDlg"));
  QCOMPARE(ClipboardDLG, made);
}

void BuildTest::eachPageBuildsFromItsOwnControls() {
  // The first page: a confirmation with three buttons, Help and the case form.
  control<CodePageMemo>("Memo1")->setPlainText("Premi\u00E8re page\nl'\u00E9t\u00E9");
  control<TRadioGroup>("RadioStyleDLG")->setItemIndex(3);
  control<TRadioGroup>("RadioBoutonsDLG")->setItemIndex(3);
  QTest::mouseClick(control<QRadioButton>("Case_DLG"), Qt::LeftButton);
  QTest::mouseClick(control<QCheckBox>("CheckAide"), Qt::LeftButton);
  control<QLineEdit>("context")->setText("42");
  const TAppelDLG dlg{{"Premi\xC3\xA8re page", "l'\xC3\xA9t\xC3\xA9"}, 3, 3, true, "42", soCase};
  QCOMPARE(build("ConstruireDLG"), joined(GenererSourceDLG(dlg)));

  // The second page reads its own message and title, never the first page's;
  // any character, beyond the basic plane too.
  control<QLineEdit>("TitreBox")->setText("Mon titre \U0001F600");
  control<CodePageMemo>("Memo2")->setPlainText("Czy zapisa\u0107 zmiany ?");
  control<TRadioGroup>("RadioStyleBox")->setItemIndex(4);
  control<TRadioGroup>("RadioBoutonsBOX")->setItemIndex(4);
  QTest::mouseClick(control<QRadioButton>("Second"), Qt::LeftButton);
  QTest::mouseClick(control<QRadioButton>("IF_"), Qt::LeftButton);
  const TAppelBOX box{"Mon titre \xF0\x9F\x98\x80", {"Czy zapisa\xC4\x87 zmiany ?"}, 4, 4, 2, soIf};
  QCOMPARE(build("SpeedButton3"), joined(GenererSourceBOX(box)));
}

void BuildTest::buildingTwiceShowsOnlyTheSecond() {
  control<CodePageMemo>("Memo1")->setPlainText("un");
  QVERIFY(build("ConstruireDLG").contains("'un'"));
  control<CodePageMemo>("Memo1")->setPlainText("deux");
  const QString second = build("ConstruireDLG");
  TAppelDLG expected = FormGenerale->LireAppelDLG();
  QCOMPARE(expected.Lignes, std::vector<std::string>{"deux"});
  QCOMPARE(second, joined(GenererSourceDLG(expected)));
}

void BuildTest::copyTakesTheWholeFieldAndCloses() {
  QGuiApplication::clipboard()->clear();
  QString notice;
  bool stillOpenAtNotice = false;
  ModalScript script({
      [](QWidget* modal) {  // the source window: the user edits, then copies
        QVERIFY(modal == ClipboardDLG);
        auto* field = sourceField();
        field->moveCursor(QTextCursor::End);
        QTest::keyClicks(field, " // revu");
        QTest::mouseClick(ClipboardDLG->findChild<QToolButton*>("SpeedButton1"), Qt::LeftButton);
      },
      [&](QWidget* modal) {  // the notice, over the source window
        stillOpenAtNotice = ClipboardDLG->isVisible();
        notice = modal->windowTitle() + ": " + modal->findChild<QLabel*>("message")->text();
        pressButton("OK")(modal);
      },
  });
  QVERIFY(script.run([] { FormGenerale->ConstruireDLGClick(); }));
  QVERIFY(stillOpenAtNotice);
  QVERIFY(!ClipboardDLG->isVisible());
  QCOMPARE(
      notice,
      QString("DialogCrafter: Le code source a \u00E9t\u00E9 copi\u00E9 dans le presse-papier."));
  // Typed on the empty line below the last line end, and copied as it stands.
  const QString expected = joined(GenererSourceDLG(FormGenerale->LireAppelDLG())) + " // revu";
  QCOMPARE(QGuiApplication::clipboard()->text(), expected);
}

// The program draws its pictures itself: the main window, a preview of each
// page, the source window and the about box, all painted with their pictures
// and icons, bring in no part of Qt Svg, library or plugin.
void BuildTest::showingLoadsNoSvgLibrary() {
  FormGenerale->grab();
  for (const char* button : {"VoirDLG", "ConstruireDLG", "SpeedButton2", "SpeedButton3"}) {
    if (QByteArray(button) == "SpeedButton2" && systemShowsMessageBox()) {
      qInfo("on Windows MessageBox is the system's own box, which test_messagebox_win reads back");
      continue;
    }
    control<QTabWidget>("PageControl1")->setCurrentIndex(QByteArray(button).startsWith("Speed"));
    FormGenerale->grab();
    ModalScript script({[](QWidget* modal) {
      modal->grab();
      modal->close();
    }});
    QVERIFY2(script.run([&] { QTest::mouseClick(control<QToolButton>(button), Qt::LeftButton); }),
             button);
  }
  // And the about box, with its animation.
  ModalScript about({[](QWidget* modal) {
    modal->grab();
    modal->close();
  }});
  QVERIFY(about.run([] { FormGenerale->findChild<QAction*>("N1")->trigger(); }));
  const QStringList libraries = loadedLibraries();
  const auto loaded = [&](const char* part) {
    return std::any_of(libraries.begin(), libraries.end(), [&](const QString& name) {
      return name.contains(QLatin1String(part), Qt::CaseInsensitive);
    });
  };
  QVERIFY2(loaded("Qt6Widgets"), qPrintable(libraries.join(' ')));
  // The animation was read, through its own image plugin alone.
  QVERIFY2(loaded("qgif"), qPrintable(libraries.join(' ')));
  for (const char* svg : {"Qt6Svg", "qsvg"}) QVERIFY2(!loaded(svg), svg);
  control<QTabWidget>("PageControl1")->setCurrentIndex(0);
}

// Making the main window at start-up looks up the windows' font only: Qt's
// text fields would otherwise load the desktop's as they are made, which no
// window shows. Afterwards what Qt shows itself is in the desktop's font again.
void BuildTest::windowsAreMadeInTheirFontOnly() {
  if (fontsLookedUp.isEmpty()) QSKIP("this Qt says nothing of the fonts it looks up");
  fontsLookedUp.removeDuplicates();
  QCOMPARE(fontsLookedUp, QStringList{formFont().family()});
  QCOMPARE(QGuiApplication::font(), desktopFont);
  QMessageBox notice(QMessageBox::Information, "DialogCrafter", "Fichier sauv\u00E9");
  QCOMPARE(notice.font(), desktopFont);
}

// A dock matches the windows to the menu entry by this name; the windows'
// icon is the entry's drawing, so it shows where the entry is not found:
// the main window's, and every window's made after it, Qt's own included.
void BuildTest::namesItsMenuEntryAndDrawsItsIcon() {
  const QFileInfo entry(QStringLiteral(DC_DESKTOP_FILE));
  QVERIFY2(entry.exists(), qPrintable(entry.filePath()));
  QCOMPARE(QGuiApplication::desktopFileName() + ".desktop", entry.fileName());
  const QImage icon = FormGenerale->windowIcon().pixmap(32, 32).toImage();
  QCOMPARE(icon.size(), QSize(32, 32));
  int opaque = 0;
  for (int y = 0; y < icon.height(); ++y)
    for (int x = 0; x < icon.width(); ++x) opaque += qAlpha(icon.pixel(x, y)) == 255;
  QVERIFY2(opaque > 32 * 32 / 2, qPrintable(QString::number(opaque)));
  const QMessageBox notice(QMessageBox::Information, "DialogCrafter", "Fichier sauv\u00E9");
  for (const QWidget* window :
       {static_cast<const QWidget*>(aboutBox()), static_cast<const QWidget*>(clipboardDLG()),
        static_cast<const QWidget*>(&notice)})
    QCOMPARE(window->windowIcon().pixmap(32, 32).toImage(), icon);
}

// A main window made again, its dialogs gone with the one before, makes its
// own when first opened.
void BuildTest::mainWindowMadeAgainMakesItsOwnDialogs() {
  QVERIFY(aboutBox() && clipboardDLG());
  delete FormGenerale;
  createMainWindow();
  QVERIFY(!AboutBox && !ClipboardDLG);
  FormGenerale->show();
  QVERIFY(QTest::qWaitForWindowExposed(FormGenerale));
  QVERIFY(build("ConstruireDLG").contains("MessageDlg"));
  QCOMPARE(ClipboardDLG->parentWidget(), FormGenerale);
  QCOMPARE(aboutBox()->parentWidget(), FormGenerale);
}

QTEST_MAIN(BuildTest)
#include "test_build.moc"

// SPDX-License-Identifier: MIT
// Without a mouse: "Visionner" and "Construire" on each page, "Copier" and
// "Sauver" in the source window and the about box each have a key, pressed
// wherever the focus is; the key is told in the tooltip and given to screen
// readers, and the captions stay as they are. Ctrl+Shift+V reads a copied
// call from wherever the focus is in the main window. The menus open from
// the keyboard too, by Alt and their letter or by Alt alone, and no two
// keys of a page are the same.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <tuple>

#include "CreateWindows.h"
#include "Dialogs.h"
#include "Fiche_Generale.h"
#include "Generator.h"
#include "Input.h"
#include "ModalScript.h"
#include "Preview.h"
#include "SourceLines.h"
#include "TestCalls.h"
#include "WindowCheck.h"
#include "about.h"
#include "copyDLG.h"

namespace {

QString keyText(const QKeySequence& key) { return key.toString(QKeySequence::NativeText); }

// What came up modally after the key, and the first line it showed.
struct Opened {
  QString window;  // "preview", "source", "about", "notice" or empty
  QString title;
  QString text;
};

// Presses the key on the focused control and gives what opened; each window
// is closed again as a user would.
Opened pressKey(QWidget* focus, const QKeySequence& key) {
  Opened opened;
  bool done = false;
  ModalScript script({[&](QWidget* modal) {
    opened.title = modal->windowTitle();
    if (modal == ClipboardDLG) {
      opened.window = "source";
      opened.text =
          modal->findChild<QPlainTextEdit*>("MCopyDLG")->toPlainText().section('\n', 0, 0);
      modal->close();
    } else if (modal == AboutBox) {
      opened.window = "about";
      modal->close();
    } else if (modal->objectName() == "MessageDialog") {
      opened.window = modal->windowTitle() == "DialogCrafter" ? "notice" : "preview";
      pressButton("OK")(modal);
    }
    done = true;
  }});
  const bool closed = script.run([&] {
    QTest::keySequence(focus, key);
    // A shortcut presses the button as a click would, after showing it down.
    (void)QTest::qWaitFor([&] { return done; }, 3000);
  });
  if (!closed) opened.window = "(nothing opened and closed)";
  return opened;
}

}  // namespace

class KeyboardTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase() { delete FormGenerale; }
  void cleanup() { checkNoWindowLeft({FormGenerale}); }
  void mainWindowKeys_data();
  void mainWindowKeys();
  void copyKey();
  void saveKey();
  void keysAreToldAndSpoken_data();
  void keysAreToldAndSpoken();
  void aboutKeyIsSpoken();
  void menuBarByAlt();
  void optionsByKey_data();
  void optionsByKey();
  void keysOfAPageAreDistinct_data();
  void keysOfAPageAreDistinct();
  void readCallKeyFromAnyControl_data();
  void readCallKeyFromAnyControl();
  void readCallKeyIsToldAndSpoken();

 private:
  QTemporaryDir settings_;
};

void KeyboardTest::initTestCase() {
  // The choices the menu keeps, kept here instead of the user's own.
  QVERIFY(settings_.isValid());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
  prepareApplication();
  createWindows();
}

void KeyboardTest::mainWindowKeys_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<QString>("focus");
  QTest::addColumn<QKeySequence>("key");
  QTest::addColumn<QString>("window");
  QTest::addColumn<QString>("text");  // the title of a preview, the start of a source
  const QKeySequence view(Qt::ALT | Qt::Key_V), build(Qt::ALT | Qt::Key_C), help(Qt::Key_F1);
  // What the pages open with is the model's.
  const QString firstLine = QString::fromStdString(initialCallDLG().Lignes.at(0));
  const QString boxFirstLine = QString::fromStdString(initialCallBOX().Lignes.at(0));
  const QString title = QString::fromStdString(initialCallBOX().Titre);
  const MessageDlgArguments dlg = previewArguments(initialCallDLG());
  const QString dlgTitle = describeMessageDlg(dlg.text, dlg.type, dlg.buttons, 0).title;
  QTest::newRow("Visionner, first page") << 0 << "Memo1" << view << "preview" << dlgTitle;
  QTest::newRow("Construire, first page") << 0 << "context" << build << "source"
                                          << "MessageDlg('" + firstLine + "'";
  QTest::newRow("Visionner, second page") << 1 << "TitreBox" << view << "preview" << title;
  QTest::newRow("Construire, second page") << 1 << "Memo2" << build << "source"
                                           << "Application.MessageBox('" + boxFirstLine + "'";
  QTest::newRow("about box, first page") << 0 << "RadioBoutonsDLG" << help << "about"
                                         << "A propos";
  QTest::newRow("about box, second page") << 1 << "Memo2" << help << "about"
                                          << "A propos";
}

void KeyboardTest::mainWindowKeys() {
  QFETCH(int, page);
  QFETCH(QString, focus);
  QFETCH(QKeySequence, key);
  QFETCH(QString, window);
  QFETCH(QString, text);
  if (window == "preview" && page == 1 && systemShowsMessageBox())
    QSKIP("on Windows MessageBox is the system's own box, which test_messagebox_win reads back");
  showActive(FormGenerale);
  FormGenerale->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(page);
  QWidget* control = FormGenerale->findChild<QWidget*>(focus);
  QVERIFY(control);
  // A radio group takes the focus on its items.
  if (auto* item = control->findChild<QAbstractButton*>()) control = item;
  control->setFocus();
  QTRY_COMPARE(FormGenerale->focusWidget(), control);
  const Opened opened = pressKey(control, key);
  QCOMPARE(opened.window, window);
  if (window == "preview") QCOMPARE(opened.title, text);
  if (window == "source") QVERIFY2(opened.text.startsWith(text), qPrintable(opened.text));
  if (window == "about") QCOMPARE(opened.title, text);
}

// "Copier" from the keyboard copies the whole field and closes the window
// after its notice, the focus in the field with part of it selected.
void KeyboardTest::copyKey() {
  ClipboardDLG->setLines(sourceOf({"MessageDlg('un', mtWarning, [mbOk], 0);"}));
  auto* field = ClipboardDLG->findChild<QPlainTextEdit*>("MCopyDLG");
  QGuiApplication::clipboard()->setText("avant");
  QString notice;
  int result = -1;
  ModalScript script({[&](QWidget* modal) {
    QCOMPARE(modal, static_cast<QWidget*>(ClipboardDLG));
    field->setFocus();
    QTextCursor cursor = field->textCursor();
    cursor.setPosition(2);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    field->setTextCursor(cursor);
    // The notice comes up once the button has shown itself down, in a loop
    // of its own: it is answered from a timer.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      QWidget* up = QApplication::activeModalWidget();
      if (!up || up->objectName() != "MessageDialog") return;
      notice = up->windowTitle();
      pressButton("OK")(up);
    });
    answer.start(20);
    QTest::keySequence(field, QKeySequence(Qt::ALT | Qt::Key_C));
    (void)QTest::qWaitFor([&] { return !notice.isEmpty(); }, 3000);
  }});
  QVERIFY(script.run([&] { result = ClipboardDLG->exec(); }));
  QCOMPARE(notice, QString("DialogCrafter"));
  QCOMPARE(result, int(QDialog::Accepted));
  QCOMPARE(QGuiApplication::clipboard()->text(),
           QString("MessageDlg('un', mtWarning, [mbOk], 0);\n"));
}

// "Sauver" from the keyboard asks for a file, whether the focus is in the
// field or on "Fermer"; the window stays open.
void KeyboardTest::saveKey() {
  int asked = 0;
  ClipboardDLG->setSaveFileAsker([&](QFileDialog&) {
    ++asked;
    return QString();
  });
  ModalScript script({[&](QWidget* modal) {
    for (const char* name : {"MCopyDLG", "BitBtn1"}) {
      auto* focus = modal->findChild<QWidget*>(name);
      focus->setFocus();
      QTest::keySequence(focus, QKeySequence::Save);
      (void)QTest::qWaitFor([&] { return asked == (QString(name) == "MCopyDLG" ? 1 : 2); }, 3000);
    }
    QVERIFY(modal->isVisible());
    modal->close();
  }});
  QVERIFY(script.run([&] { ClipboardDLG->exec(); }));
  ClipboardDLG->setSaveFileAsker(nullptr);
  QCOMPARE(asked, 2);
}

void KeyboardTest::keysAreToldAndSpoken_data() {
  QTest::addColumn<QString>("window");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("hint");
  QTest::addColumn<QKeySequence>("key");
  const QKeySequence view(Qt::ALT | Qt::Key_V), build(Qt::ALT | Qt::Key_C);
  QTest::newRow("VoirDLG") << "main"
                           << "VoirDLG"
                           << "Visionner"
                           << "Visionner" << view;
  QTest::newRow("ConstruireDLG") << "main"
                                 << "ConstruireDLG"
                                 << "Construire"
                                 << "Construire" << build;
  QTest::newRow("SpeedButton2") << "main"
                                << "SpeedButton2"
                                << "Visionner"
                                << "Visionner" << view;
  QTest::newRow("SpeedButton3") << "main"
                                << "SpeedButton3"
                                << "Construire"
                                << "Construire" << build;
  QTest::newRow("Copier") << "source"
                          << "SpeedButton1"
                          << "Copier"
                          << "Copier dans le\npresse-papier" << QKeySequence(Qt::ALT | Qt::Key_C);
  QTest::newRow("Sauver") << "source"
                          << "SpeedButton2"
                          << "Sauver"
                          << "Sauver comme\nfichier texte" << QKeySequence(QKeySequence::Save);
}

void KeyboardTest::keysAreToldAndSpoken() {
  QFETCH(QString, window);
  QFETCH(QString, name);
  QFETCH(QString, caption);
  QFETCH(QString, hint);
  QFETCH(QKeySequence, key);
  QWidget* parent = window == "main" ? static_cast<QWidget*>(FormGenerale) : ClipboardDLG;
  auto* button = parent->findChild<QToolButton*>(name);
  QVERIFY(button);
  QCOMPARE(button->text(), caption);
  QCOMPARE(button->shortcut(), key);
  const QString told = hint + " (" + keyText(key) + ")";
  QCOMPARE(button->toolTip(), told);
  QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(button);
  QVERIFY(spoken);
  QCOMPARE(spoken->text(QAccessible::Name), caption);
  QCOMPARE(spoken->text(QAccessible::Description), told);
  QVERIFY(spoken->actionInterface());
  QCOMPARE(
      spoken->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
      QStringList{key.toString()});
}

// The menu item "?", last on the bar, keeps its caption and tells F1 to
// screen readers; "Options" before it tells its letter.
void KeyboardTest::aboutKeyIsSpoken() {
  auto* menu = FormGenerale->findChild<QMenuBar*>("MainMenu1");
  QVERIFY(menu);
  QCOMPARE(menu->actions().size(), 2);
  QAction* item = menu->actions().value(1);
  QVERIFY(item);
  QCOMPARE(item->text(), QString("?"));
  QCOMPARE(item->toolTip(), "A propos (" + keyText(QKeySequence(Qt::Key_F1)) + ")");
  QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(menu);
  QVERIFY(bar && bar->childCount() == 2);
  QAccessibleInterface* spoken = bar->child(1);
  QCOMPARE(spoken->text(QAccessible::Name), QString("?"));
  QCOMPARE(spoken->text(QAccessible::Accelerator), QKeySequence(Qt::Key_F1).toString());
  QAccessibleInterface* options = bar->child(0);
  QCOMPARE(options->text(QAccessible::Name), QString("Options"));
  QCOMPARE(options->text(QAccessible::Accelerator),
           QKeySequence(Qt::ALT | Qt::Key_O).toString(QKeySequence::NativeText));
}

// The menu key of the desktop reaches both menus too: Alt alone puts the
// keyboard on the menu bar, on "Options" first; Enter opens it, or the
// arrow key goes on to "?", which Enter chooses.
void KeyboardTest::menuBarByAlt() {
  showActive(FormGenerale);
  QWidget* memo = FormGenerale->findChild<QWidget*>("Memo1");
  auto* options = FormGenerale->findChild<QMenu*>("Options1");
  QVERIFY(options);
  auto toBar = [&] {
    memo->setFocus();
    QTRY_VERIFY(memo->hasFocus());
    QTest::keyPress(memo, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(memo, Qt::Key_Alt);
    QWidget* bar = QApplication::focusWidget();
    QVERIFY(bar && bar->objectName() == "MainMenu1");
  };
  toBar();
  QWidget* bar = QApplication::focusWidget();
  QTest::keyClick(bar, Qt::Key_Return);
  QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(options));
  QTest::keyClick(options, Qt::Key_Escape);
  QTRY_VERIFY(!options->isVisible());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // and off the bar
  QTRY_VERIFY(memo->hasFocus());

  Opened opened;
  bool done = false;
  ModalScript script({[&](QWidget* modal) {
    opened.window = modal == AboutBox ? "about" : modal->objectName();
    modal->close();
    done = true;
  }});
  QVERIFY(script.run([&] {
    toBar();
    QWidget* bar = QApplication::focusWidget();
    QTest::keyClick(bar, Qt::Key_Right);
    QTest::keyClick(bar, Qt::Key_Return);
    (void)QTest::qWaitFor([&] { return done; }, 3000);
  }));
  QCOMPARE(opened.window, QString("about"));
}

void KeyboardTest::optionsByKey_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<QString>("focus");
  QTest::newRow("the message, first page") << 0 << "Memo1";
  QTest::newRow("a radio group, first page") << 0 << "RadioBoutonsDLG";
  QTest::newRow("the title, second page") << 1 << "TitreBox";
  QTest::newRow("the message, second page") << 1 << "Memo2";
}

// Alt+O opens "Options" wherever the focus is; each item's letter chooses
// it, and "Construire" (Alt+C) then writes for the compiler chosen.
void KeyboardTest::optionsByKey() {
  QFETCH(int, page);
  QFETCH(QString, focus);
  showActive(FormGenerale);
  FormGenerale->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(page);
  QWidget* control = FormGenerale->findChild<QWidget*>(focus);
  QVERIFY(control);
  if (auto* item = control->findChild<QAbstractButton*>()) control = item;
  auto* options = FormGenerale->findChild<QMenu*>("Options1");
  auto* delphi = FormGenerale->findChild<QAction*>("SourceDelphi");
  auto* lazarus = FormGenerale->findChild<QAction*>("SourceLazarus");
  QVERIFY(options && delphi && lazarus);
  for (const auto& [letter, item, line] :
       {std::tuple(Qt::Key_L, lazarus, "Source pour Lazarus (UTF-8)"),
        std::tuple(Qt::Key_D, delphi, "Source pour Delphi (Windows-1252)")}) {
    showActive(FormGenerale);  // again, once the source window has closed
    control->setFocus();
    QTRY_COMPARE(FormGenerale->focusWidget(), control);
    QTest::keyClick(control, Qt::Key_O, Qt::AltModifier);
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(options));
    QTest::keyClick(options, letter);
    QTRY_VERIFY(!options->isVisible());
    QVERIFY(item->isChecked());
    QVERIFY(!(item == delphi ? lazarus : delphi)->isChecked());
    QTRY_COMPARE(FormGenerale->focusWidget(), control);
    QString said;
    bool done = false;
    ModalScript script({[&](QWidget* modal) {
      if (modal == ClipboardDLG) said = modal->findChild<QLabel*>("Label2")->text();
      modal->close();
      done = true;
    }});
    QVERIFY(script.run([&] {
      QTest::keySequence(control, QKeySequence(Qt::ALT | Qt::Key_C));
      (void)QTest::qWaitFor([&] { return done; }, 3000);
    }));
    QCOMPARE(said, QString(line));
  }
}

// Every key of a page, with the window's own (its menus' letters, the
// items' keys), is a key of one control only: a letter given twice would
// reach the first control alone. The items of a menu each have their own
// letter.
void KeyboardTest::keysOfAPageAreDistinct_data() {
  QTest::addColumn<QString>("page");
  QTest::newRow("MessageDlg") << "TabSheet1";
  QTest::newRow("MessageBox") << "TabSheet2";
}

void KeyboardTest::keysOfAPageAreDistinct() {
  QFETCH(QString, page);
  QList<std::pair<QKeySequence, QString>> keys;
  auto add = [&](const QKeySequence& key, const QString& owner) {
    if (!key.isEmpty()) keys.append({key, owner});
  };
  auto* bar = FormGenerale->findChild<QMenuBar*>("MainMenu1");
  for (QAction* item : bar->actions()) {
    add(QKeySequence::mnemonic(item->text()), item->text());
    add(item->shortcut(), item->text());
  }
  for (QAction* action : FormGenerale->actions()) add(action->shortcut(), action->objectName());
  auto* pages = FormGenerale->findChild<QTabWidget*>("PageControl1");
  for (int i = 0; i < pages->count(); ++i)
    add(QKeySequence::mnemonic(pages->tabText(i)), pages->tabText(i));
  QWidget* sheet = FormGenerale->findChild<QWidget*>(page);
  QVERIFY(sheet);
  for (auto* button : sheet->findChildren<QAbstractButton*>()) {
    add(button->shortcut(), button->objectName());
    add(QKeySequence::mnemonic(button->text()), button->objectName());
  }
  for (auto* label : sheet->findChildren<QLabel*>())
    if (label->buddy()) add(QKeySequence::mnemonic(label->text()), label->objectName());
  for (auto* box : sheet->findChildren<QGroupBox*>())
    add(QKeySequence::mnemonic(box->title()), box->objectName());
  QStringList clashes;
  for (qsizetype i = 0; i < keys.size(); ++i)
    for (qsizetype j = i + 1; j < keys.size(); ++j)
      if (keys[i].first == keys[j].first)
        clashes << keys[i].first.toString() + ": " + keys[i].second + ", " + keys[j].second;
  QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join("; ")));
  const QList<QKeySequence> pressed{QKeySequence(Qt::ALT | Qt::Key_O),
                                    QKeySequence(Qt::ALT | Qt::Key_V),
                                    QKeySequence(Qt::ALT | Qt::Key_C), QKeySequence(Qt::Key_F1)};
  for (const QKeySequence& key : pressed)
    QVERIFY2(std::any_of(keys.begin(), keys.end(), [&](const auto& k) { return k.first == key; }),
             qPrintable(key.toString()));

  auto* options = FormGenerale->findChild<QMenu*>("Options1");
  QList<QKeySequence> letters;
  for (QAction* item : options->actions()) {
    const QKeySequence letter = QKeySequence::mnemonic(item->text());
    QVERIFY2(!letter.isEmpty() && !letters.contains(letter), qPrintable(item->text()));
    letters << letter;
  }
  QCOMPARE(letters.size(), 2);
}

void KeyboardTest::readCallKeyFromAnyControl_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<QString>("focus");
  for (const char* name :
       {"Memo1", "RadioStyleDLG", "RadioBoutonsDLG", "CheckAide", "context", "StandartDLG"})
    QTest::newRow(name) << 0 << name;
  for (const char* name : {"TitreBox", "Memo2", "RadioStyleBox", "Standart", "Premier"})
    QTest::newRow(name) << 1 << name;
  QTest::newRow("the tab bar") << 1 << "PageControl1";
}

// Whatever has the focus, the key reads the call of the other page onto
// its page, and the control that had the focus takes nothing of the text.
void KeyboardTest::readCallKeyFromAnyControl() {
  QFETCH(int, page);
  QFETCH(QString, focus);
  showActive(FormGenerale);
  auto* pages = FormGenerale->findChild<QTabWidget*>("PageControl1");
  pages->setCurrentIndex(page);
  QWidget* control = FormGenerale->findChild<QWidget*>(focus);
  QVERIFY(control);
  if (auto* tabs = control->findChild<QTabBar*>())
    control = tabs;
  else if (auto* item = control->findChild<QAbstractButton*>())  // a radio group's
    control = item;
  if (focus == "context") FormGenerale->findChild<QAbstractButton*>("CheckAide")->setChecked(true);
  control->setFocus();
  QTRY_COMPARE(FormGenerale->focusWidget(), control);
  const TAppelDLG dlgBefore = FormGenerale->LireAppelDLG();
  const TAppelBOX boxBefore = FormGenerale->LireAppelBOX();
  const QString call =
      page == 0 ? QString::fromUtf8("Application.MessageBox('Coll\u00E9', 'T', MB_OKCANCEL)")
                : QString::fromUtf8("MessageDlg('Coll\u00E9', mtError, [mbYes, mbNo], 0)");
  QGuiApplication::clipboard()->setText(call);
  QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(pages->currentIndex(), 1 - page);
  const std::vector<std::string> lines{"Coll\u00E9"};
  if (page == 0) {
    QCOMPARE(FormGenerale->LireAppelBOX(), (TAppelBOX{"T", lines, 4, 1, 1, soStandart}));
    QCOMPARE(FormGenerale->LireAppelDLG(), dlgBefore);
  } else {
    QCOMPARE(FormGenerale->LireAppelDLG(), (TAppelDLG{lines, 1, 2, false, "0", soStandart}));
    QCOMPARE(FormGenerale->LireAppelBOX(), boxBefore);
  }
  // The window as it opened, for the next row.
  QGuiApplication::clipboard()->setText(
      QString::fromStdString(std::string(GenererSourceDLG(initialCallDLG()).text())));
  QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  QGuiApplication::clipboard()->setText(
      QString::fromStdString(std::string(GenererSourceBOX(initialCallBOX()).text())));
  QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(FormGenerale->LireAppelDLG(), initialCallDLG());
  QCOMPARE(FormGenerale->LireAppelBOX(), initialCallBOX());
}

// The key is told in the message fields' tooltips, which screen readers
// give as their description.
void KeyboardTest::readCallKeyIsToldAndSpoken() {
  const QKeySequence key(Qt::CTRL | Qt::SHIFT | Qt::Key_V);
  const QString told =
      QString::fromUtf8("Lire un appel MessageDlg ou MessageBox copi\u00E9 (") + keyText(key) + ")";
  auto* action = FormGenerale->findChild<QAction*>("ReadCallAction");
  QVERIFY(action);
  QCOMPARE(action->shortcut(), key);
  QCOMPARE(action->shortcutContext(), Qt::WindowShortcut);
  for (const char* name : {"Memo1", "Memo2"}) {
    QWidget* field = FormGenerale->findChild<QWidget*>(name);
    QCOMPARE(field->toolTip(), told);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(field);
    QVERIFY(spoken);
    QCOMPARE(spoken->text(QAccessible::Description), told);
  }
}

QTEST_MAIN(KeyboardTest)
#include "test_keyboard.moc"

// SPDX-License-Identifier: MIT
// The main window: its controls as it opens, the rules its handlers apply,
// the calls it reads from each page, and the calls it opens on.
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>
#endif

#include "CodePageEdits.h"
#include "CreateWindows.h"
#include "Drawings.h"
#include "Fiche_Generale.h"
#include "Files.h"
#include "Fonts.h"
#include "FormFill.h"
#include "Generator.h"
#include "Input.h"
#include "Lines.h"
#include "MaskEdit.h"
#include "ModalScript.h"
#include "PictureWidget.h"
#include "Pictures.h"
#include "RadioGroup.h"
#include "SpeedButton.h"
#include "TestCalls.h"
#include "UnicodeText.h"
#include "WindowCheck.h"
#include "copyDLG.h"

namespace {

// The title and text of each message dialog that comes up while `act`
// runs, and of those it leaves to come up just after, each closed with OK.
QStringList noticesWhile(const std::function<void()>& act) {
  // A modal dialog keeps `act` from returning until it is closed, so the answer has to come from a
  // timer that fires inside the dialog's own event loop. It looks every 10 ms, and dialogs that
  // follow one another are each caught by a later tick.
  QStringList seen;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    QWidget* up = QApplication::activeModalWidget();
    // Only a visible dialog with this object name is answered. Anything else that is modal is left
    // to the watchdog below, so an unexpected dialog is not closed as if it were a notice.
    if (!up || !up->isVisible() || up->objectName() != "MessageDialog") return;
    QWidget* message = up->findChild<QWidget*>("message");
    QString text;
    // The message control may be a label or a read-out field. The cast that does not fit gives
    // null and leaves `text` alone; if neither fits, the entry is the title, a colon and nothing
    // more, which an expected text will not match.
    if (auto* label = qobject_cast<QLabel*>(message)) text = label->text();
    if (auto* field = qobject_cast<QPlainTextEdit*>(message)) text = field->toPlainText();
    seen << up->windowTitle() + ": " + text;
    // The entry, for example "Avertissement: Le message contient ...", is taken before OK is
    // pressed, while the dialog still has its title and message.
    pressButton("OK")(up);
  });
  answer.start(10);
  ModalScript watchdog({});  // closes a notice OK does not close, failing the test
  const bool closed = watchdog.run([&] {
    act();
    QCoreApplication::processEvents();  // what was left for the event loop
  });
  // The extra entry makes the list longer than any caller expects, so a dialog that stayed up also
  // shows in the comparison of the notices, with words that say why.
  if (!closed) seen << "(a dialog did not close)";
  return seen;
}

// Each notice, against the parts of it expected (one list entry a notice).
void compareNotices(const QStringList& seen, const QStringList& expected) {
  // The sizes are compared first because the loop indexes `expected` by the position in `seen`.
  // QCOMPARE leaves only this function when it fails; the caller goes on with its next line,
  // though the test is already marked as failed.
  QCOMPARE(seen.size(), expected.size());
  for (qsizetype i = 0; i < seen.size(); ++i)
    for (const QString& part : expected.at(i).split(QStringLiteral(" | ")))
      QVERIFY2(seen.at(i).contains(part), qPrintable(seen.at(i) + "\n lacks: " + part));
}

// Returns a string of its own, so it can be called on the temporary that GenererSourceDLG or
// GenererSourceBOX returns and kept after that temporary is gone.
std::string utf8Of(const GeneratedSource& source) { return std::string(source.text()); }

// The same origin in the two forms French sentences need: the first follows a verb ("Ne peut lire
// le fichier Unite.pas"), the second follows a noun ("l'appel du fichier Unite.pas"). The refusal
// rows below expect both.
const SourceOrigin unitFile{"le fichier Unite.pas", "du fichier Unite.pas"};

// A folder of the user's settings of a test's own, empty at first, for the
// windows made while it lasts; then the program's again.
class SettingsFolder {
 public:
  // QSettings::setPath acts on the whole process and only on QSettings objects made afterwards, so
  // a test makes this object first and then calls reopen(). `programs` is the path to put back at
  // the end.
  explicit SettingsFolder(QString programs) : programs_(std::move(programs)) {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
  }
  // The path is put back in the destructor's body, before the members are destroyed, so the
  // process does not point at the temporary folder once `dir_` has removed it.
  ~SettingsFolder() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, programs_); }
  bool isValid() const { return dir_.isValid(); }
  QString path() const { return dir_.path(); }
  // Where the choices go, in the user's configuration folder.
  QString file() const { return dir_.filePath("DialogCrafter/DialogCrafter.ini"); }
  // Every file and folder under it.
  QStringList entries() const {
    // Names are relative to the folder, because the folder's own name is different at each run.
    // Hidden entries are listed too, so a lock or temporary file left beside the settings would be
    // noticed.
    QStringList found;
    QDirIterator all(dir_.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                     QDirIterator::Subdirectories);
    while (all.hasNext()) found << QDir(dir_.path()).relativeFilePath(all.next());
    return found;
  }

 private:
  // The folder and what was written in it are removed with this object, so one test's saved choice
  // cannot reach the next.
  QTemporaryDir dir_;
  QString programs_;
};

#ifdef __linux__
// What the system tells of the files of some folders while it watches
// them: each opening, reading, creation, change or removal, with the name.
class FolderWatch {
 public:
  // IN_NONBLOCK is what lets told() empty the queue and return: without it the last read would
  // wait for an event that may never come. IN_CLOEXEC keeps the descriptor out of child processes.
  explicit FolderWatch(const QStringList& folders) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    // A watch covers the entries directly in its folder, not those of its subfolders, so each
    // level of interest has to be in the list. One folder that cannot be watched makes isValid()
    // false, since silence would then prove nothing.
    for (const QString& folder : folders)
      if (inotify_add_watch(fd_, QFile::encodeName(folder).constData(),
                            IN_OPEN | IN_ACCESS | IN_CREATE | IN_MODIFY | IN_DELETE | IN_MOVED_TO) <
          0)
        valid_ = false;
  }
  ~FolderWatch() {
    // Closing the descriptor also drops the watches made on it, so they need no removal of their
    // own.
    if (fd_ >= 0) ::close(fd_);
  }
  // The object owns its descriptor. A copy would close the same number a second time, perhaps
  // after the system had given it to another file.
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;
  bool isValid() const { return fd_ >= 0 && valid_; }
  // What it told since the last call.
  QStringList told() {
    QStringList events;
    // The buffer is read as inotify_event records, so it needs their alignment. One read returns
    // whole records, as many as fit; 4096 bytes is well over the size of a single record with the
    // longest file name.
    alignas(inotify_event) char buffer[4096];
    // Ends when read gives 0 or -1, the latter being the usual end here: the queue is empty and
    // the descriptor does not block. Events are consumed as they are read, so a second call tells
    // only what is new.
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
      for (const char* p = buffer; p < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(p);
        // `len` is zero when the event concerns the watched folder itself. Otherwise the name is
        // padded with null bytes up to `len`, and decodeName stops at the first of them.
        const QString name = event->len ? QFile::decodeName(event->name) : QString("the folder");
        // The mask may carry other bits beside the kind, such as the one for a directory, so each
        // kind is tested by its bit and not by equality. The words form entries like "open
        // DialogCrafter.ini", the text openingReadsNoSettings looks for.
        const std::pair<std::uint32_t, const char*> kinds[] = {
            {IN_OPEN, "open"},     {IN_ACCESS, "read"},   {IN_CREATE, "create"},
            {IN_MODIFY, "change"}, {IN_DELETE, "remove"}, {IN_MOVED_TO, "move to"}};
        for (const auto& [mask, kind] : kinds)
          if (event->mask & mask) events << QString(kind) + " " + name;
        // Records differ in length: the fixed part is followed by `len` bytes of name, padding
        // included. Stepping by sizeof alone would land in the middle of a name.
        p += sizeof(inotify_event) + event->len;
      }
    return events;
  }

 private:
  int fd_;
  bool valid_ = true;
};
#endif

}  // namespace

// Qt Test finds the private slots by name: initTestCase runs once, a slot ending in _data fills
// the rows of the test it is named after, and init and cleanup run around each row. A row
// therefore starts on a new window, shown and active, and may change it freely; a test that needs
// another start replaces `form` through reopen() or openOn().
class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  // The one owner of the window under test. Controls fetched with child() belong to it, so
  // pointers taken before reopen() or openOn() must not be used afterwards.
  std::unique_ptr<TFormGenerale> form;

  template <class T = QWidget>
  T* child(const QString& name) const {
    // Searches the whole tree under the window by object name. It gives null when the name is
    // absent or the control is of another class, and many callers use the result at once, so a
    // renamed control shows up as a crash in those tests; initialControls checks the names first.
    return form->findChild<T*>(name);
  }
  TRadioGroup* group(const QString& name) const { return child<TRadioGroup>(name); }
  QAbstractButton* button(const QString& name) const { return child<QAbstractButton>(name); }
  // Goes through a mouse click so that the window's handlers run as they do for the user. Tests of
  // the second page call showPage(1) before this, so that the item clicked is on screen.
  void clickItem(const QString& groupName, int index) {
    clickIndicator(group(groupName)->Buttons(index));
  }
  // Page 0 is the MessageDlg page and page 1 the MessageBox page, the numbering used by the `page`
  // columns of the tests.
  void showPage(int page) { child<QTabWidget>("PageControl1")->setCurrentIndex(page); }
  // The page shown and all its choices, as its controls show them.
  QStringList shownChoices() const;
  // A new window, opened on the source before it shows, as the program
  // starts: the notices that came up once it was up.
  QStringList openOn(const std::string& source);
  // The window made again, as a new run makes it.
  void reopen() {
    // The new window is built before the assignment destroys the old one, so for a moment both
    // exist. Where that would matter, as in openingReadsNoSettings, the test resets `form` first.
    form = std::make_unique<TFormGenerale>();
    showActive(form.get());
  }
  // "Options" opened with the mouse, as the user opens it; then an item
  // chosen in it, or the menu closed.
  void openOptions();
  // `item` is the object name of the menu's action, "SourceDelphi" or "SourceLazarus"; a null
  // pointer closes the menu with Escape and chooses nothing.
  void choose(const char* item);
  // "Construire" pressed on the page: what the source window then says
  // under its field, whether it adds its note on codes, and its text.
  struct Built {
    // Holds a fixed sentence in brackets instead when the source window did not close, so that a
    // comparison with the expected line fails and says why.
    QString line;
    bool note = false;
    QString text;
  };
  Built build(int page);
  // Lives as long as the test object, and its path is what each SettingsFolder is given to put
  // back when it ends.
  QTemporaryDir settings_;  // the program's; the tests of the menu make their own

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void initialControls_data();
  void initialControls();
  void windowAsItOpens();
  void controlsAreMadeInTheWindowFont();
  void itemsFromTheTables();
  void picturesAreTheDrawings();
  void toolButtonsAreRaised_data();
  void toolButtonsAreRaised();
  void captionsFit();
  void tabOrder_data();
  void tabOrder();

  void buttonSetRules_data();
  void buttonSetRules();
  void selectedItemAgainChangesNothing_data();
  void selectedItemAgainChangesNothing();
  void stylePicture_data();
  void stylePicture();
  void helpCheck();

  void memoLines_data();
  void memoLines();
  void shownIsWritten_data();
  void shownIsWritten();
  void titleHoldsALongPaste();
  void initialCallsAreTheModels();
  void readDLG_data();
  void readDLG();
  void readBOX_data();
  void readBOX();
  void eachPageReadsItsOwnControls();

  void opensOnARealCall_data();
  void opensOnARealCall();
  void opensOnPlainText_data();
  void opensOnPlainText();
  void refusedCallLeavesTheWindow_data();
  void refusedCallLeavesTheWindow();
  void readThenBuiltIsTheSourceRead_data();
  void readThenBuiltIsTheSourceRead();
  void linesReadLastUntilTheFieldChanges();
  void opensOnAFile_data();
  void opensOnAFile();
  void readCallKey_data();
  void readCallKey();

  void targetMenu();
  void targetBuiltOnEachPage_data();
  void targetBuiltOnEachPage();
  void targetIsRemembered();
  void openingReadsNoSettings();
};

void MainWindowTest::initTestCase() {
  // Without a name set here Qt would use the test executable's own. It is set before init makes
  // the first window.
  QApplication::setApplicationName("DialogCrafter");
  // The menu's choices kept here, not in the user's own settings.
  QVERIFY(settings_.isValid());
  // Set before any window exists, since a QSettings object keeps the path it was made with.
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
  mapWindowsFonts();
}

void MainWindowTest::init() {
  form = std::make_unique<TFormGenerale>();
  showActive(form.get());
}

void MainWindowTest::cleanup() {
  // The test's own window goes before the check, so that what the check can find is what the test
  // left behind.
  form.reset();
  checkNoWindowLeft();
}

// ---- As it opens

void MainWindowTest::initialControls_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("parent");
  QTest::addColumn<QRect>("geometry");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<bool>("enabled");
  QTest::addColumn<int>("checked");  // -1: no check mark
  QTest::addColumn<bool>("hidden");

  // The name is also the row's tag, so a single control can be run as "initialControls:Memo1".
  // Most rows are for a control that is enabled, shown and without a check mark, hence the
  // defaults; geometry is relative to the parent named in the row, not to the page.
  auto row = [](const char* name, const char* kind, const char* parent, QRect geometry,
                const QString& caption, bool enabled = true, int checked = -1,
                bool hidden = false) {
    QTest::newRow(name) << name << kind << parent << geometry << caption << enabled << checked
                        << hidden;
  };
  // The texts the pages open with are the model's initial calls'.
  const QString lines = decodedLines(initialCallDLG().Lignes).join('\n');
  const QString boxLines = decodedLines(initialCallBOX().Lignes).join('\n');
  const QString title = fromUtf8Text(initialCallBOX().Titre);
  // The masked field shows its empty places as blanks, and the test reads its displayed text, so a
  // context of "0" has to be expected as "0" and three blanks.
  const QString context = fromUtf8Text(initialCallDLG().Contexte).leftJustified(4, ' ');
  // The output forms' and default buttons' captions are the model's tables'
  // (itemsFromTheTables holds the window's own against them).
  const auto caption = [](const auto& entry) { return fromUtf8Text(entry.caption); };
  // The fill lies inside the panel's bevel of 2 pixels: 2 + 510 + 2 = 514 and 2 + 390 + 2 = 394,
  // the panel size windowAsItOpens expects. For this class the caption column holds the name of
  // the pattern.
  row("DCFormFill2", "TDCFormFill", "Panel1", {2, 2, 510, 390}, "Pittsburg");
  row("Label1", "QLabel", "Panel1", {32, 10, 128, 13}, "Votre message (multiligne) :");
  row("Memo1", "CodePageMemo", "Panel1", {31, 32, 452, 61}, lines);
  row("RadioStyleDLG", "TRadioGroup", "Panel1", {31, 116, 122, 97}, " Style ");
  row("RadioBoutonsDLG", "TRadioGroup", "Panel1", {181, 116, 182, 145}, " Boutons ");
  row("CheckAide", "QCheckBox", "Panel1", {40, 280, 221, 17},
      "Bouton d'Aide -- valeur de contexte d'aide :", true, 0);
  row("context", "TMaskEdit", "Panel1", {267, 277, 86, 21}, context);
  row("SortieDLG", "QGroupBox", "Panel1", {391, 212, 92, 91}, "");
  row("StandartDLG", "QRadioButton", "SortieDLG", {6, 15, 70, 17}, caption(OutputForms[soStandart]),
      true, 1);
  // Disabled at the start because the initial call has a single button, and the if-form needs two
  // and the case-form three (see buttonSetRules_data).
  row("If_DLG", "QRadioButton", "SortieDLG", {6, 40, 80, 17}, caption(OutputForms[soIf]), false, 0);
  row("Case_DLG", "QRadioButton", "SortieDLG", {6, 65, 50, 17}, caption(OutputForms[soCase]), false,
      0);
  row("VoirDLG", "TSpeedButton", "Panel1", {392, 122, 90, 30}, "Visionner");
  row("ConstruireDLG", "TSpeedButton", "Panel1", {392, 182, 90, 30}, "Construire");
  // The four pictures of a page share one place, so exactly one may be shown at a time: at the
  // start it is the one of the first style.
  row("warning", "PictureWidget", "Panel1", {77, 226, 32, 32}, "");
  row("error", "PictureWidget", "Panel1", {77, 226, 32, 32}, "", true, -1, true);
  row("information", "PictureWidget", "Panel1", {77, 226, 32, 32}, "", true, -1, true);
  row("confirmation", "PictureWidget", "Panel1", {77, 226, 32, 32}, "", true, -1, true);

  row("DCFormFill1", "TDCFormFill", "Panel2", {2, 2, 510, 390}, "Pittsburg");
  row("Label2", "QLabel", "Panel2", {32, 10, 89, 13}, QString::fromUtf8("Titre de la fenêtre :"));
  row("TitreBox", "CodePageEdit", "Panel2", {31, 32, 452, 21}, title);
  row("Label3", "QLabel", "Panel2", {32, 70, 128, 13}, "Votre message (multiligne) :");
  row("Memo2", "CodePageMemo", "Panel2", {31, 92, 452, 61}, boxLines);
  row("RadioStyleBox", "TRadioGroup", "Panel2", {31, 176, 122, 97}, " Style ");
  row("RadioBoutonsBOX", "TRadioGroup", "Panel2", {181, 176, 182, 127}, " Boutons ");
  row("GroupSortie", "QGroupBox", "Panel2", {391, 272, 92, 91}, "");
  row("Standart", "QRadioButton", "GroupSortie", {6, 15, 70, 17}, caption(OutputForms[soStandart]),
      true, 1);
  row("IF_", "QRadioButton", "GroupSortie", {6, 40, 80, 17}, caption(OutputForms[soIf]), false, 0);
  row("Case_", "QRadioButton", "GroupSortie", {6, 65, 50, 17}, caption(OutputForms[soCase]), false,
      0);
  row("GroupDefaut", "QGroupBox", "Panel2", {31, 326, 242, 37},
      QString::fromUtf8(" Bouton par défaut "));
  row("Premier", "QRadioButton", "GroupDefaut", {10, 13, 63, 17}, caption(DefaultButtons[0]), true,
      1);
  row("Second", "QRadioButton", "GroupDefaut", {83, 13, 72, 17}, caption(DefaultButtons[1]), true,
      0);
  row("Troisieme", "QRadioButton", "GroupDefaut", {163, 13, 72, 17}, caption(DefaultButtons[2]),
      true, 0);
  row("SpeedButton2", "TSpeedButton", "Panel2", {392, 182, 90, 30}, "Visionner");
  row("SpeedButton3", "TSpeedButton", "Panel2", {392, 242, 90, 30}, "Construire");
  row("Exclamation", "PictureWidget", "Panel2", {77, 286, 32, 32}, "");
  row("Stop", "PictureWidget", "Panel2", {77, 286, 32, 32}, "", true, -1, true);
  row("Information2", "PictureWidget", "Panel2", {77, 286, 32, 32}, "", true, -1, true);
  row("Question", "PictureWidget", "Panel2", {77, 286, 32, 32}, "", true, -1, true);
}

// Every control of both pages, as the window first shows them; on the second
// page Second and Troisieme start enabled, on the first context does.
void MainWindowTest::initialControls() {
  QFETCH(QString, name);
  QFETCH(QString, kind);
  QFETCH(QString, parent);
  QFETCH(QRect, geometry);
  QFETCH(QString, caption);
  QFETCH(bool, enabled);
  QFETCH(int, checked);
  QFETCH(bool, hidden);

  QWidget* w = child(name);
  QVERIFY(w);
  // Compares the exact class name, so a control replaced by its plain Qt base class fails even
  // though the casts below would still accept it.
  QCOMPARE(w->metaObject()->className(), kind);
  QCOMPARE(w->parentWidget()->objectName(), parent);
  QCOMPARE(w->geometry(), geometry);
  QString shown;
  // Each cast that fits fills in the text in the form its class keeps it. A PictureWidget has none
  // of these and stays at the empty string its rows expect; a TRadioGroup is covered by the
  // QGroupBox line.
  if (auto* fill = qobject_cast<TDCFormFill*>(w)) shown = fill->pattern();
  if (auto* label = qobject_cast<QLabel*>(w)) shown = label->text();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) shown = b->text();
  if (auto* box = qobject_cast<QGroupBox*>(w)) shown = box->title();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) shown = memo->toPlainText();
  if (auto* edit = qobject_cast<QLineEdit*>(w)) shown = edit->displayText();
  QCOMPARE(shown, caption);
  QCOMPARE(w->isEnabled(), enabled);
  // Rows with -1 skip this, including the tool buttons, which are QAbstractButtons without a check
  // mark.
  if (auto* b = qobject_cast<QAbstractButton*>(w); b && checked >= 0) {
    QVERIFY(b->isCheckable());
    QCOMPARE(int(b->isChecked()), checked);
  }
  // isHidden tells whether the control itself was hidden. isVisible would not do: it is false for
  // the whole second page while the first one is showing, though that page's controls are not
  // hidden.
  QCOMPARE(w->isHidden(), hidden);
}

void MainWindowTest::windowAsItOpens() {
  QCOMPARE(form->windowTitle(), QString("DialogCrafter"));
  const Qt::WindowFlags flags = form->windowFlags();
  QVERIFY(flags & Qt::WindowMinimizeButtonHint);
  QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
  QVERIFY(flags & Qt::WindowSystemMenuHint);
  QVERIFY(form->minimumSize() != form->maximumSize());  // sizeable
  // Centred, or with its top-left corner at the screen's where it is larger
  // than the screen (at twice the scale, 800 x 600 is 400 x 300).
  const QRect available = form->screen()->availableGeometry();
  const QRect frame = form->frameGeometry();
  // The centre of a rectangle with an even side falls between two pixels and is rounded, so two
  // centred rectangles may differ by one.
  if (frame.width() <= available.width())
    QVERIFY(qAbs(frame.center().x() - available.center().x()) <= 1);
  else
    QCOMPARE(frame.left(), available.left());
  if (frame.height() <= available.height())
    QVERIFY(qAbs(frame.center().y() - available.center().y()) <= 1);
  else
    QCOMPARE(frame.top(), available.top());

  // The menu bar holds the menu "Options", then the item "?".
  auto* menu = child<QMenuBar>("MainMenu1");
  QVERIFY(menu);
  QCOMPARE(menu->actions().size(), 2);
  QCOMPARE(menu->actions().at(0), child<QMenu>("Options1")->menuAction());
  QCOMPARE(menu->actions().at(0)->text(), QString("&Options"));
  QCOMPARE(menu->actions().at(1)->objectName(), QString("N1"));
  QCOMPARE(menu->actions().at(1)->text(), QString("?"));
  // The item "?" acts by itself: it must be a plain action and not open a submenu.
  QVERIFY(!menu->actions().at(1)->menu());

  auto* pages = child<QTabWidget>("PageControl1");
  QCOMPARE(form->centralWidget(), pages);
  QCOMPARE(pages->count(), 2);
  QCOMPARE(pages->widget(0)->objectName(), QString("TabSheet1"));
  QCOMPARE(pages->tabText(0), QString("     Fonction MessageDlg     "));
  QCOMPARE(pages->widget(1)->objectName(), QString("TabSheet2"));
  QCOMPARE(pages->tabText(1), QString("     Fonction MessageBox     "));
  QCOMPARE(pages->currentIndex(), 0);

  // Each page is its panel, sized to the fill and its bevel.
  for (const char* panelName : {"Panel1", "Panel2"}) {
    auto* panel = child<QFrame>(panelName);
    QVERIFY(panel);
    QCOMPARE(panel->frameWidth(), 2);
  }
  QCOMPARE(child("Panel1")->size(), QSize(514, 394));
  // The second page is brought up before its panel is measured, as a page that has not been shown
  // may not have been laid out yet.
  showPage(1);
  QCOMPARE(child("Panel2")->size(), QSize(514, 394));
  showPage(0);
  // 530 x 468 with the desktop's frame (4 pixels each side, a 19-pixel
  // caption); each panel in the middle of what its page has.
  QCOMPARE(form->size(), QSize(522, 441));
  for (int page : {0, 1}) {
    showPage(page);
    const QWidget* panel = child(page == 0 ? "Panel1" : "Panel2");
    const QRect inside = panel->geometry();
    const QSize around = panel->parentWidget()->size();
    QVERIFY(inside.left() >= 0 && inside.top() >= 0);
    // Doubled to stay in whole numbers: with equal margins, twice the left margin plus the panel's
    // width is the page's width. An odd pixel to spare makes the difference 1, which is allowed.
    QVERIFY(qAbs(2 * inside.left() + inside.width() - around.width()) <= 1);
    QVERIFY(qAbs(2 * inside.top() + inside.height() - around.height()) <= 1);
  }
  showPage(0);

  // The composing fields as the tables describe them.
  for (const char* memoName : {"Memo1", "Memo2"}) {
    auto* memo = child<QPlainTextEdit>(memoName);
    // The wrap mode is part of what the program writes and not only of its look: the message lines
    // of a composed call are the lines as the field displays them (see memoLines).
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Tab must leave the field instead of being typed into it; tabOrder depends on this to get
    // past the message.
    QVERIFY(memo->tabChangesFocus());
  }
  // Screen readers name each field by the label above it.
  QCOMPARE(child<QLabel>("Label1")->buddy(), child("Memo1"));
  QCOMPARE(child<QLabel>("Label2")->buddy(), child("TitreBox"));
  QCOMPARE(child<QLabel>("Label3")->buddy(), child("Memo2"));

  auto* context = child<TMaskEdit>("context");
  // Four places shown as blanks until a digit is typed, so helpCheck sees "12  " once 12 has been
  // typed. A longer help context cannot be shown, and readThenBuiltIsTheSourceRead_data has a row
  // for that.
  QCOMPARE(context->EditMask(), QString("9999;1; "));
  QCOMPARE(context->maxLength(), 4);

  // "MS Sans Serif" 11 px, drawn in the font that fits it: the system's own
  // where it has it (Windows).
  const bool own = systemHasFormFont();
  for (const char* name : {"Label1", "Memo1", "CheckAide", "Troisieme", "VoirDLG"}) {
    QCOMPARE(child(name)->font().family(), QString(own ? "MS Sans Serif" : "Liberation Sans"));
    QCOMPARE(child(name)->font().pixelSize(), own ? 11 : 10);
  }
  QCOMPARE(group("RadioBoutonsBOX")->Buttons(5)->font().pixelSize(), own ? 11 : 10);
}

// The groups' items are the model's tables, first item selected.
// A control made in one font and given another when its page is added to
// the window would be laid out twice at start-up. Qt tells each widget of
// its font as it is made, while it is still a plain widget; no control may be
// told of a change once it is what it is (its own class's handlers run).
void MainWindowTest::controlsAreMadeInTheWindowFont() {
  struct FontChanges : QObject {
    // The class is recorded at the moment of the event because metaObject() is virtual: while a
    // base class's constructor runs it gives the base class, and the final class only later. The
    // QPointer turns null if the object is destroyed before the list is read.
    QList<std::pair<QPointer<QObject>, const QMetaObject*>> told;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::FontChange) told.append({watched, watched->metaObject()});
      // Only listens: returning true would stop the event and change the very construction being
      // watched.
      return false;
    }
  } changes;
  // A filter on the application sees the events of every object in this thread. It is in place
  // only while `second` is built, so the window made by init and later events stay out of the
  // list.
  qApp->installEventFilter(&changes);
  TFormGenerale second;
  qApp->removeEventFilter(&changes);

  QStringList toldOfAChange;
  for (const auto& [object, classWhenTold] : changes.told) {
    // Keeps what concerns this rule: a living control inside the new window, with no font set on
    // itself, told when it already had its final class. A plain QWidget has its final class from
    // the start, so the comparison says nothing about it and it is left out.
    auto* widget = qobject_cast<QWidget*>(object.data());
    if (widget && second.isAncestorOf(widget) && !widget->isWindow() &&
        !widget->testAttribute(Qt::WA_SetFont) && classWhenTold == widget->metaObject() &&
        classWhenTold != &QWidget::staticMetaObject)  // a plain widget is one from the start
      toldOfAChange.append(widget->objectName() + " (" + classWhenTold->className() + ")");
  }
  // A control told several times is reported once, so the list names the controls concerned and
  // not the number of events.
  toldOfAChange.removeDuplicates();
  QCOMPARE(toldOfAChange, QStringList());
  for (const char* name : {"Memo1", "Memo2", "context", "TitreBox", "RadioStyleDLG"}) {
    auto* control = second.findChild<QWidget*>(name);
    QVERIFY2(control, name);
    // The other half of the rule: a control that was never told of a change because it never took
    // the window's font would pass the check above, but not this one.
    QCOMPARE(control->font(), second.font());
  }
}

// The groups' items are the model's tables, the initial call's selected;
// the captions the window's table holds for the output forms and default
// buttons are the model's too.
void MainWindowTest::itemsFromTheTables() {
  // A generic lambda because the tables hold entries of different types; all it needs is that each
  // entry has a caption.
  const auto captions = [](const auto& table) {
    QStringList items;
    for (const auto& entry : table) items << fromUtf8Text(entry.caption);
    return items;
  };
  const TAppelDLG dlg = initialCallDLG();
  const TAppelBOX box = initialCallBOX();
  const std::tuple<const char*, QStringList, int> groups[] = {
      {"RadioStyleDLG", captions(MessageTypesDLG), dlg.Style},
      {"RadioBoutonsDLG", captions(ButtonSetsDLG), dlg.Boutons},
      {"RadioStyleBox", captions(IconsBOX), box.Style},
      {"RadioBoutonsBOX", captions(ButtonSetsBOX), box.Boutons}};
  for (const auto& [name, items, selected] : groups) {
    QCOMPARE(group(name)->Items(), items);
    QCOMPARE(group(name)->ItemIndex(), selected);
  }
  // Both pages offer the same output forms under differently named buttons, so both lists are held
  // against the one table, in its order.
  const QStringList forms = captions(OutputForms);
  for (const QStringList& buttons : {QStringList{"StandartDLG", "If_DLG", "Case_DLG"},
                                     QStringList{"Standart", "IF_", "Case_"}}) {
    QStringList shown;
    for (const QString& name : buttons) shown << button(name)->text();
    QCOMPARE(shown, forms);
  }
  QStringList defaults;
  for (const char* name : {"Premier", "Second", "Troisieme"}) defaults << button(name)->text();
  QCOMPARE(defaults, captions(DefaultButtons));
}

// Each picture control shows its own drawing, the tool buttons theirs.
void MainWindowTest::picturesAreTheDrawings() {
  qInfo("compared with %s", qPrintable(referenceKind()));
  const std::pair<const char*, const char*> pictures[] = {
      {"warning", PictureWarning},          {"error", PictureError},
      {"information", PictureInformation},  {"confirmation", PictureConfirmation},
      {"Exclamation", PictureWarning},      {"Stop", PictureError},
      {"Information2", PictureInformation}, {"Question", PictureConfirmation}};
  // Only the picture on screen has read its drawing; the others wait until
  // they are shown or painted.
  for (const auto& [name, drawing] : pictures)
    QVERIFY2(child<PictureWidget>(name)->isLoaded() == (QString(name) == "warning"), name);
  QList<QImage> seen;
  for (const auto& [name, drawing] : pictures) {
    auto* picture = child<PictureWidget>(name);
    // The control drawn on nothing, against the drawing itself.
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Draws the control and its children without the window background, so nothing of the page's
    // fill gets into the image and the transparent pixels can be compared too.
    picture->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Painting alone is enough to make a picture read its drawing, even one that is hidden on a
    // page not showing.
    QVERIFY(picture->isLoaded());
    QCOMPARE(image, referenceDrawing(QString::fromLatin1(drawing), QSize(32, 32)));
    if (!seen.contains(image)) seen.append(image);
  }
  // Eight controls, two pages of four, must give four different images. This would catch a
  // reference that returned the same drawing for every name, which the comparisons one by one
  // would let pass.
  QCOMPARE(seen.size(), 4);

  const std::pair<const char*, const char*> buttons[] = {{"VoirDLG", "spectacles"},
                                                         {"SpeedButton2", "spectacles"},
                                                         {"ConstruireDLG", "helmet"},
                                                         {"SpeedButton3", "helmet"}};
  for (const auto& [name, drawing] : buttons) {
    auto* b = child<TSpeedButton>(name);
    const QSize size = QString(drawing) == "spectacles" ? QSize(25, 16) : QSize(16, 16);
    QCOMPARE(b->iconSize(), size);
    const QIcon expected = referenceIcon(QString(":/ui/pictures/%1.pic").arg(drawing));
    // Two missing pictures would compare as equal, so the reference has to be shown to exist
    // first.
    QVERIFY(!expected.pixmap(size).isNull());
    QCOMPARE(b->icon().pixmap(size).toImage(), expected.pixmap(size).toImage());
  }
}

void MainWindowTest::toolButtonsAreRaised_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("page");
  QTest::newRow("VoirDLG") << "VoirDLG" << 0;
  QTest::newRow("ConstruireDLG") << "ConstruireDLG" << 0;
  QTest::newRow("SpeedButton2") << "SpeedButton2" << 1;
  QTest::newRow("SpeedButton3") << "SpeedButton3" << 1;
}

// Drawn like the source window's tool buttons, up and pressed: the frame is
// the style's, not the fill's studs showing through. Only the left and right
// edges are compared: the picture and caption sit differently inside and
// reach the top and bottom.
void MainWindowTest::toolButtonsAreRaised() {
  QFETCH(QString, name);
  QFETCH(int, page);
  showPage(page);
  auto* button = child<TSpeedButton>(name);
  QWidget* panel = button->parentWidget();
  // A plain Qt tool button laid over the same place serves as the reference, so the comparison
  // holds under whatever style the platform uses. It takes no focus, so that no focus mark is
  // drawn on it.
  QToolButton qtButton(panel);
  qtButton.setGeometry(button->geometry());
  qtButton.setFocusPolicy(Qt::NoFocus);

  // Shows one of the two buttons, hides the other and grabs the panel, not the button, so that
  // whatever shows through the frame from behind is part of the image.
  auto edges = [&](QAbstractButton* shown, QAbstractButton* hidden, bool down) {
    hidden->hide();
    shown->show();
    shown->setDown(down);
    const QImage image = panel->grab(button->geometry()).toImage();
    shown->setDown(false);
    QList<QRgb> ring;
    // Leaves out three rows at the top and bottom for the rounded corners and takes three columns
    // on each side. For a button of 90 x 30 at normal scale that is 24 rows by 3 columns by 2
    // sides, 144 pixels.
    const int w = image.width(), h = image.height(), corner = 3;  // rounded
    for (int band = 0; band < 3; ++band)
      for (int y = corner; y < h - corner; ++y)
        ring << image.pixel(band, y) << image.pixel(w - 1 - band, y);
    return ring;
  };
  const QList<QRgb> up = edges(button, &qtButton, false);
  QCOMPARE(up, edges(&qtButton, button, false));
  const QList<QRgb> down = edges(button, &qtButton, true);
  QCOMPARE(down, edges(&qtButton, button, true));
  // Guards the two comparisons above: if pressing made no difference at the edges, they would say
  // nothing about the pressed state.
  QVERIFY(up != down);
  qtButton.hide();
  button->show();
}

// No caption is cut by its control's box.
void MainWindowTest::captionsFit() {
  QList<QWidget*> captioned;
  for (QLabel* w : form->findChildren<QLabel*>()) captioned.append(w);
  for (QCheckBox* w : form->findChildren<QCheckBox*>()) captioned.append(w);
  for (QRadioButton* w : form->findChildren<QRadioButton*>()) captioned.append(w);
  // At least 3 labels, 1 check box, 9 radio buttons with names of their own (two output groups and
  // the default buttons) and the 22 items of the radio groups. Without this floor, a search that
  // found nothing would pass.
  QVERIFY(captioned.size() >= 3 + 1 + 9 + 22);
  QStringList tooWide;
  for (QWidget* w : captioned) {
    // Items of a radio group have no object name, so they are told by their group and text. The
    // cast is valid only for buttons: a label added to the window has to be given an object name,
    // or this line would treat it as one.
    const QString name = w->objectName().isEmpty() ? w->parentWidget()->objectName() + ": " +
                                                         static_cast<QAbstractButton*>(w)->text()
                                                   : w->objectName();
    if (w->sizeHint().width() > w->width())
      tooWide << QString("%1 (%2 > %3)").arg(name).arg(w->sizeHint().width()).arg(w->width());
    QVERIFY2(w->fontMetrics().height() <= w->height(), qPrintable(name));
  }
  // The expected failure is announced only when some caption really is cut, because Qt Test counts
  // a comparison that passes after QEXPECT_FAIL as a failure.
  if (systemHasFormFont() && !tooWide.isEmpty()) {
    qInfo("cut: %s", qPrintable(tooWide.join(", ")));
    QEXPECT_FAIL("",
                 "Wine's MS Sans Serif, taken for the system's, draws some captions wider "
                 "than the bitmap font the boxes were laid out for",
                 Continue);
  }
  QCOMPARE(tooWide, QStringList());
  for (const char* name : {"RadioStyleDLG", "RadioBoutonsDLG", "RadioStyleBox", "RadioBoutonsBOX",
                           "SortieDLG", "GroupSortie", "GroupDefaut"}) {
    auto* box = child<QGroupBox>(name);
    // The title of a group box is drawn over its frame, so it needs some room at the sides beyond
    // its own width.
    QVERIFY2(box->fontMetrics().horizontalAdvance(box->title()) + 16 <= box->width(), name);
  }
}

void MainWindowTest::tabOrder_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<QString>("first");
  QTest::addColumn<QStringList>("stops");
  // The last stop is the field the walk began in, which shows that the chain closes: after the tab
  // bar, Tab goes back to the top of the same page.
  QTest::newRow("MessageDlg")
      << 0 << "Memo1"
      << QStringList{"RadioStyleDLG[0]", "RadioBoutonsDLG[0]", "CheckAide", "context",
                     "StandartDLG",      "PageControl1",       "Memo1"};
  QTest::newRow("MessageBox") << 1 << "TitreBox"
                              << QStringList{"Memo2",    "RadioStyleBox[0]", "RadioBoutonsBOX[0]",
                                             "Standart", "Premier",          "PageControl1",
                                             "TitreBox"};
}

// Tab walks each page in the tables' order, one stop per group of radio
// buttons; the tab bar of the page control comes after the page.
void MainWindowTest::tabOrder() {
  QFETCH(int, page);
  QFETCH(QString, first);
  QFETCH(QStringList, stops);
  showPage(page);
  child(first)->setFocus();
  QCOMPARE(QApplication::focusWidget(), child(first));
  QStringList visited;
  for (int i = 0; i < stops.size(); ++i) {
    // The key is sent to whichever control holds the focus at that moment, so each step starts
    // where the one before it ended.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    QString name = focus->objectName();
    // The tab bar is an inner part of the page control with an object name of Qt's choosing, so it
    // is reported under the name of the control it belongs to.
    if (qobject_cast<QTabBar*>(focus)) name = "PageControl1";
    // A group is one stop, entered at its selected item, which is the first when the window opens.
    // Landing on another item gives "[-1]" and fails the comparison.
    if (auto* items = qobject_cast<TRadioGroup*>(focus->parentWidget()))
      name = items->objectName() + QString("[%1]").arg(items->Buttons(0) == focus ? 0 : -1);
    visited.append(name);
  }
  QCOMPARE(visited, stops);
}

// ---- The rules

void MainWindowTest::buttonSetRules_data() {
  QTest::addColumn<bool>("boxPage");
  QTest::addColumn<int>("priorForm");  // TSortie checked before the new set is picked
  QTest::addColumn<int>("set");
  QTest::addColumn<bool>("ifEnabled");
  QTest::addColumn<bool>("caseEnabled");
  QTest::addColumn<bool>("secondEnabled");
  QTest::addColumn<bool>("thirdEnabled");

  // What a set offers by its count of buttons: the if-form and a second
  // default for two, the case-form and three defaults for three. Each page's
  // every set, as many as its own table holds.
  struct Offer {
    bool ifForm, caseForm, second, third;
  };
  // Indexed by the number of buttons less one: a set of two takes offers[1], so the if-form and
  // the second default are enabled, the case-form and the third default are not.
  const Offer offers[] = {// one button, two, three
                          {false, false, false, false},
                          {true, false, true, false},
                          {false, true, true, true}};
  const char* forms[] = {"Standart", "If", "Case"};
  for (bool box : {false, true}) {
    // The rows come from the model's own tables, so a set added to a table is tested without a
    // change here. It must have one to three buttons, as `offers` has no entry beyond that.
    const ChoiceView<ButtonSet> sets = box ? ButtonSetsBOX.view() : ButtonSetsDLG.view();
    for (int form = 0; form < 3; ++form)
      for (int set = 0; set < int(sets.size()); ++set) {
        const Offer& o = offers[sets[set].count - 1];
        QTest::addRow("%s, %s checked, set %d", box ? "MessageBox" : "MessageDlg", forms[form], set)
            << box << form << set << o.ifForm << o.caseForm << o.second << o.third;
      }
  }
}

// Whatever output form and default button were checked, picking another set
// checks Standart (and Premier) and enables only what the new set offers.
void MainWindowTest::buttonSetRules() {
  QFETCH(bool, boxPage);
  QFETCH(int, priorForm);
  QFETCH(int, set);
  QFETCH(bool, ifEnabled);
  QFETCH(bool, caseEnabled);
  QFETCH(bool, secondEnabled);
  QFETCH(bool, thirdEnabled);
  showPage(boxPage ? 1 : 0);
  const QString sets = boxPage ? "RadioBoutonsBOX" : "RadioBoutonsDLG";
  const QStringList formNames = boxPage ? QStringList{"Standart", "IF_", "Case_"}
                                        : QStringList{"StandartDLG", "If_DLG", "Case_DLG"};

  // A set of the page offering the prior form, other than the one to pick.
  const ChoiceView<ButtonSet> table = boxPage ? ButtonSetsBOX.view() : ButtonSetsDLG.view();
  // Takes the first set that offers the prior form and is not the one under test. On the
  // MessageDlg page, with the if-form and set 1: set 0 has one button and does not offer it, set 1
  // is skipped, set 2 has two buttons and is taken.
  int prior = -1;
  for (int other = 0; other < int(table.size()) && prior < 0; ++other)
    if (other != set && offersOutput(table[other].count, TSortie(priorForm))) prior = other;
  QVERIFY2(prior >= 0, "no other set of the page offers the prior form");
  // The prior set has to be another one: clicking a set that is already selected runs no handler,
  // and the return to Standart could not be seen.
  clickItem(sets, prior);
  clickIndicator(button(formNames[priorForm]));
  QVERIFY(button(formNames[priorForm])->isChecked());
  const int priorCount = table[prior].count;
  // The highest default the prior set offers. With two or three buttons it is not Premier, so the
  // check further down that Premier is selected again really shows a reset.
  const QString priorDefault = priorCount == 3   ? "Troisieme"
                               : priorCount == 2 ? "Second"
                                                 : "Premier";
  if (boxPage) {
    clickIndicator(button(priorDefault));
    QVERIFY(button(priorDefault)->isChecked());
  }

  // The click under test. From here on the buttons must show only what this set offers, whatever
  // was checked above.
  clickItem(sets, set);
  QCOMPARE(group(sets)->ItemIndex(), set);
  QVERIFY(button(formNames[0])->isChecked());
  QVERIFY(!button(formNames[1])->isChecked());
  QVERIFY(!button(formNames[2])->isChecked());
  QVERIFY(button(formNames[0])->isEnabled());
  QCOMPARE(button(formNames[1])->isEnabled(), ifEnabled);
  QCOMPARE(button(formNames[2])->isEnabled(), caseEnabled);
  if (boxPage) {
    QVERIFY(button("Premier")->isChecked());
    QVERIFY(!button("Second")->isChecked());
    QVERIFY(!button("Troisieme")->isChecked());
    QVERIFY(button("Premier")->isEnabled());
    QCOMPARE(button("Second")->isEnabled(), secondEnabled);
    QCOMPARE(button("Troisieme")->isEnabled(), thirdEnabled);
  } else {
    // The first page's help field follows its check box only.
    QVERIFY(child("context")->isEnabled());
  }
}

void MainWindowTest::selectedItemAgainChangesNothing_data() {
  QTest::addColumn<bool>("boxPage");
  QTest::addColumn<int>("set");
  QTest::addColumn<QString>("formButton");
  QTest::addColumn<QString>("defaultButton");
  // The form and default buttons named in a row have to be ones its set offers, since the test
  // clicks them and a disabled button would not react.
  QTest::newRow("MessageDlg, two buttons, if") << false << 1 << "If_DLG"
                                               << "";
  QTest::newRow("MessageDlg, three buttons, case") << false << 5 << "Case_DLG"
                                                   << "";
  QTest::newRow("MessageBox, two buttons, if, second") << true << 2 << "IF_"
                                                       << "Second";
  QTest::newRow("MessageBox, three buttons, case, third") << true << 3 << "Case_"
                                                          << "Troisieme";
}

// Clicking the set already selected runs no handler: output form and
// default button stay as the user left them.
void MainWindowTest::selectedItemAgainChangesNothing() {
  QFETCH(bool, boxPage);
  QFETCH(int, set);
  QFETCH(QString, formButton);
  QFETCH(QString, defaultButton);
  showPage(boxPage ? 1 : 0);
  const QString sets = boxPage ? "RadioBoutonsBOX" : "RadioBoutonsDLG";
  clickItem(sets, set);
  clickIndicator(button(formButton));
  if (!defaultButton.isEmpty()) clickIndicator(button(defaultButton));

  // Lists the named radio buttons with their checked and enabled states. The groups' own items
  // have no names and are left out; what matters here is what the set's handler would have reset.
  auto state = [&] {
    QStringList s;
    for (QRadioButton* b : form->findChildren<QRadioButton*>())
      if (!b->objectName().isEmpty())
        s << QString("%1 %2 %3").arg(b->objectName()).arg(b->isChecked()).arg(b->isEnabled());
    return s;
  };
  const QStringList before = state();
  clickItem(sets, set);
  // The keyboard way to the same selection: Space on the item already selected must leave
  // everything as it was, just as the click does.
  QTest::keyClick(group(sets)->Buttons(set), Qt::Key_Space);
  QCOMPARE(state(), before);
  QVERIFY(button(formButton)->isChecked());
  if (!defaultButton.isEmpty()) QVERIFY(button(defaultButton)->isChecked());
}

void MainWindowTest::stylePicture_data() {
  QTest::addColumn<bool>("boxPage");
  QTest::addColumn<int>("style");
  QTest::addColumn<QString>("picture");  // empty: none
  const char* dlg[] = {"warning", "error", "information", "confirmation", ""};
  const char* box[] = {"Exclamation", "Stop", "Information2", "Question", ""};
  const char* dlgStyles[] = {"mtWarning", "mtError", "mtInformation", "mtConfirmation", "mtCustom"};
  const char* boxStyles[] = {"Exclamation", "Stop", "Information", "Question", "Pas d'icone"};
  for (int i = 0; i < 5; ++i) QTest::newRow(dlgStyles[i]) << false << i << dlg[i];
  for (int i = 0; i < 5; ++i) QTest::newRow(boxStyles[i]) << true << i << box[i];
}

// Exactly the picture of the style is shown on its page, none for
// "mtCustom" and "Pas d'icone"; the other page keeps its own.
void MainWindowTest::stylePicture() {
  QFETCH(bool, boxPage);
  QFETCH(int, style);
  QFETCH(QString, picture);
  showPage(boxPage ? 1 : 0);
  const QString styles = boxPage ? "RadioStyleBox" : "RadioStyleDLG";
  const QStringList pictures = boxPage
                                   ? QStringList{"Exclamation", "Stop", "Information2", "Question"}
                                   : QStringList{"warning", "error", "information", "confirmation"};
  // Clicks a neighbouring style first, so that the second click is a change even for the style
  // selected at the start. For style 4 the neighbour is (4 + 1) % 5 = 0.
  clickItem(styles, (style + 1) % 5);
  clickItem(styles, style);
  for (const QString& name : pictures) {
    // isVisible is right here because the page is showing: it tells what the user sees, and it
    // must be true for one name at most.
    QVERIFY2(child(name)->isVisible() == (name == picture), qPrintable(name));
    // Shown, it has its drawing, read when it first appeared.
    if (name == picture) QVERIFY(child<PictureWidget>(name)->isLoaded());
  }
  const QString otherPage = boxPage ? "warning" : "Exclamation";
  // The other page is not on screen, so only the picture's own hidden flag can be asked. Its first
  // picture must still be the one not hidden.
  QVERIFY(!child(otherPage)->isHidden());
}

// The check box enables the help field and disables it, never touching its text.
void MainWindowTest::helpCheck() {
  auto* context = child<TMaskEdit>("context");
  auto* check = child<QCheckBox>("CheckAide");
  // Typing over a selection replaces the initial context; without it the digits would be set among
  // those already there.
  context->selectAll();
  typeText(context, "12");
  QCOMPARE(context->displayText(), QString("12  "));

  clickIndicator(check);
  QVERIFY(check->isChecked());
  QVERIFY(context->isEnabled());
  QCOMPARE(context->displayText(), QString("12  "));
  // The field starts enabled with the box unchecked, so only this second click shows that clearing
  // the box disables it.
  clickIndicator(check);
  QVERIFY(!check->isChecked());
  QVERIFY(!context->isEnabled());
  QCOMPARE(context->displayText(), QString("12  "));
  QTest::keyClick(check, Qt::Key_Space);
  QVERIFY(check->isChecked());
  QVERIFY(context->isEnabled());
  QCOMPARE(context->displayText(), QString("12  "));
}

// ---- Reading

void MainWindowTest::memoLines_data() {
  QTest::addColumn<bool>("boxPage");
  QTest::addColumn<int>("width");
  QTest::addColumn<bool>("paste");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<bool>("measured");

  const QString sentence = QString::fromUtf8(
      "Le fichier demandé n'a pas pu être ouvert car il est utilisé par un autre programme en ce "
      "moment même.");
  // The blank at the break stays at the end of the first line, so that joining the lines gives
  // back the sentence exactly.
  const QStringList sentenceLines{
      QString::fromUtf8("Le fichier demandé n'a pas pu être ouvert car il est utilisé par un "
                        "autre programme en ce moment "),
      QString::fromUtf8("même.")};
  struct Row {
    const char* name;
    int width;
    bool paste;
    QString text;
    QStringList lines;
  };
  // A single line end after the last line adds nothing: "un\ndeux\n" gives two lines, while
  // "un\n\n" gives "un" and an empty one. An empty field still gives one empty line. The long word
  // of 20 letters is cut to fit 57 pixels, into 8, 8 and 4. In the last wrapped row the break lies
  // between 20 lines above and 20 below, where the field has had no need to lay it out for
  // display.
  const Row rows[] = {
      {"short lines",
       452,
       false,
       "Ici votre message\nEn multiligne...",
       {"Ici votre message", "En multiligne..."}},
      {"trailing new line", 452, false, "un\ndeux\n", {"un", "deux"}},
      {"two trailing new lines", 452, false, "un\n\n", {"un", ""}},
      {"empty line inside", 452, false, "un\n\ndeux", {"un", "", "deux"}},
      {"empty field", 452, false, "", {""}},
      {"a new line only", 452, false, "\n", {""}},
      {"wrapped line keeps its blank", 452, false, sentence, sentenceLines},
      {"wrapped at a narrow field", 80, false, "Ici votre message", {"Ici votre ", "message"}},
      {"blanks at the break stay", 75, false, "un deux      trois", {"un deux      ", "trois"}},
      {"word longer than the line",
       57,
       false,
       "nnnnnnnnnnnnnnnnnnnn",
       {"nnnnnnnn", "nnnnnnnn", "nnnn"}},
      {"wrapped below the visible lines", 452, false, "1\n2\n3\n4\n5\n" + sentence,
       QStringList{"1", "2", "3", "4", "5"} + sentenceLines},
      {"narrowed, wrapped out of sight", 57, false,
       QString("1\n").repeated(20) + "nnnnnnnnnnnnnnnnnnnn" + QString("\n2").repeated(20),
       QStringList(20, "1") + QStringList{"nnnnnnnn", "nnnnnnnn", "nnnn"} + QStringList(20, "2")},
      {"pasted, every script",
       452,
       true,
       QString::fromUtf8("l'été 中 €😀\nœ Czy zapisać zmiany ? שלום"),
       {QString::fromUtf8("l'été 中 €😀"), QString::fromUtf8("œ Czy zapisać zmiany ? שלום")}},
      {"put there by the program, every script",
       452,
       false,
       QString::fromUtf8("œ €\nl'été 中 ok\n😀fin Αποθήκευση"),
       {QString::fromUtf8("œ €"), QString::fromUtf8("l'été 中 ok"),
        QString::fromUtf8("😀fin Αποθήκευση")}},
  };
  // Rows whose break falls within a few pixels of the field's edge in
  // Liberation Sans, the stand-in for MS Sans Serif the Linux build draws.
  const QStringList measured{"wrapped line keeps its blank", "word longer than the line",
                             "wrapped below the visible lines", "narrowed, wrapped out of sight"};
  // Both message fields follow the same rules, so each row is run on each of them, under a name
  // that tells which.
  for (bool box : {false, true})
    for (const Row& r : rows)
      QTest::addRow("%s: %s", box ? "Memo2" : "Memo1", r.name)
          << box << r.width << r.paste << r.text << r.lines << measured.contains(r.name);
}

// The message lines are the memo's lines as displayed at its width, whether
// its page is showing or not.
void MainWindowTest::memoLines() {
  QFETCH(bool, boxPage);
  QFETCH(int, width);
  QFETCH(bool, paste);
  QFETCH(QString, text);
  QFETCH(QStringList, lines);
  QFETCH(bool, measured);
  auto* memo = child<CodePageMemo>(boxPage ? "Memo2" : "Memo1");
  // Only the rows marked as measured are skipped on another font. The others break far enough from
  // the edge, or not at all, and are run everywhere.
  if (measured && QFontInfo(memo->font()).family() != QLatin1String("Liberation Sans"))
    QSKIP(
        "where this line breaks depends on the widths of Liberation Sans, which the row is "
        "measured in; this system draws its own MS Sans Serif");
  // A paste needs the page shown and the focus in the field. Text set by the program needs
  // neither, so those rows also read the second page's field while it is hidden.
  if (paste) {
    showPage(boxPage ? 1 : 0);
    memo->clear();
    memo->setFocus();
    QApplication::clipboard()->setText(text);
    QTest::keySequence(memo, QKeySequence::Paste);
  } else {
    memo->setPlainText(text);
  }
  // After the text, so that the field lays out again at the new width only
  // what it shows.
  memo->resize(width, memo->height());
  // Reads through the window's own call and not from the memo, so that the whole way from the
  // field to the model is tested.
  const auto read = boxPage ? form->LireAppelBOX().Lignes : form->LireAppelDLG().Lignes;
  QCOMPARE(decodedLines(read), lines);
}

// Whatever way the text came in, an assistive tool included, the call read
// from the page is the text the fields show.
void MainWindowTest::shownIsWritten_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("way");
  QTest::addColumn<QString>("offered");
  QTest::addColumn<QString>("shown");
  for (const char* way : {"accessible", "program", "paste"}) {
    for (const char* memo : {"Memo1", "Memo2"})
      QTest::addRow("%s, %s", memo, way) << memo << way << QString::fromUtf8("AT 中文 😀 fin")
                                         << QString::fromUtf8("AT 中文 😀 fin");
    // The text offered ends in a c followed by a combining acute accent, and the field is expected
    // to show the single composed letter: the field changes what it is given, and the call must
    // have the changed text.
    QTest::addRow("TitreBox, %s", way)
        << "TitreBox" << way << QString::fromUtf8("T 中 é 😀 Czy zapisac\u0301")
        << QString::fromUtf8("T 中 é 😀 Czy zapisać");
    // A full-width 1 and an Arabic-Indic 3 are offered, and plain "13" is expected: digits of
    // other scripts are turned into the ones a source can hold.
    QTest::addRow("context, %s", way) << "context" << way << QString::fromUtf8("１٣") << "13";
  }
}

void MainWindowTest::shownIsWritten() {
  QFETCH(QString, name);
  QFETCH(QString, way);
  QFETCH(QString, offered);
  QFETCH(QString, shown);
  showPage(name == "Memo2" || name == "TitreBox" ? 1 : 0);
  QWidget* field = child(name);
  auto* memo = qobject_cast<CodePageMemo*>(field);
  auto* line = qobject_cast<QLineEdit*>(field);
  field->setFocus();
  if (memo) memo->clear();
  if (line) line->clear();
  if (way == "accessible") {
    // The interface a screen reader or dictation tool works through. It replaces the text without
    // any key event, so a conversion done only on typing would be missed on this path.
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(field);
    node->editableTextInterface()->replaceText(0, node->textInterface()->characterCount(), offered);
  } else if (way == "program") {
    if (memo) memo->setPlainText(offered);
    if (line) line->setText(offered);
  } else {
    QApplication::clipboard()->setText(offered);
    QTest::keySequence(field, QKeySequence::Paste);
  }
  // The masked field is read as displayed, less the blanks that stand for its empty places. The
  // title and the message are taken exactly, since blanks in them are part of the text.
  const QString onScreen = memo                ? memo->toPlainText()
                           : name == "context" ? line->displayText().trimmed()
                                               : line->text();
  QCOMPARE(onScreen, shown);
  QString written;
  if (name == "Memo1") written = decodedLines(form->LireAppelDLG().Lignes).join('\n');
  if (name == "Memo2") written = decodedLines(form->LireAppelBOX().Lignes).join('\n');
  if (name == "TitreBox") written = fromUtf8Text(form->LireAppelBOX().Titre);
  if (name == "context") written = fromUtf8Text(form->LireAppelDLG().Contexte);
  QCOMPARE(written, shown);
}

// The title field holds a paste longer than a line edit's default limit.
void MainWindowTest::titleHoldsALongPaste() {
  showPage(1);
  auto* title = child<QLineEdit>("TitreBox");
  title->clear();
  title->setFocus();
  // 40,000 characters, past the 32,767 a QLineEdit allows by default.
  const QString text = QString("0123456789").repeated(4000);
  QApplication::clipboard()->setText(text);
  QTest::keySequence(title, QKeySequence::Paste);
  QCOMPARE(title->text().size(), text.size());
  // The call holds UTF-8 and the text is digits only, so the number of bytes equals the number of
  // characters.
  QCOMPARE(form->LireAppelBOX().Titre.size(), std::size_t(text.size()));
}

void MainWindowTest::initialCallsAreTheModels() {
  // Opening the window and reading it again at once must lose nothing of the model's initial
  // calls. Other tests rely on it when they take initialCallDLG() or initialCallBOX() as the state
  // of a page nobody touched.
  QCOMPARE(form->LireAppelDLG(), initialCallDLG());
  QCOMPARE(form->LireAppelBOX(), initialCallBOX());
}

void MainWindowTest::readDLG_data() {
  QTest::addColumn<int>("style");
  QTest::addColumn<int>("set");
  QTest::addColumn<QString>("formButton");
  QTest::addColumn<bool>("help");
  QTest::addColumn<QString>("typed");  // over the whole help field
  QTest::addColumn<QByteArray>("expectedContext");
  QTest::addColumn<int>("expectedForm");
  QTest::newRow("custom, three buttons, case, help 12")
      << 4 << 3 << "Case_DLG" << true << "12" << QByteArray("12") << int(soCase);
  // Nothing typed leaves a field of blanks, which must be read as an empty context and not as four
  // blanks.
  QTest::newRow("error, two buttons, if, blanks only")
      << 1 << 4 << "If_DLG" << true << "" << QByteArray("") << int(soIf);
  QTest::newRow("information, one button, four digits, no help")
      << 2 << 0 << "StandartDLG" << false << "1234" << QByteArray("1234") << int(soStandart);
  // A blank before or between digits is kept, so " 1 2" is read as typed; only the empty places
  // after the last digit are dropped, as the row with 12 shows.
  QTest::newRow("confirmation, blanks between digits")
      << 3 << 5 << "StandartDLG" << true << " 1 2" << QByteArray(" 1 2") << int(soStandart);
}

void MainWindowTest::readDLG() {
  QFETCH(int, style);
  QFETCH(int, set);
  QFETCH(QString, formButton);
  QFETCH(bool, help);
  QFETCH(QString, typed);
  QFETCH(QByteArray, expectedContext);
  QFETCH(int, expectedForm);
  clickItem("RadioStyleDLG", style);
  // The set is picked before the output form, because picking a set checks the first form again
  // and enables only the forms it offers. In the other order the click on the form would be lost.
  clickItem("RadioBoutonsDLG", set);
  clickIndicator(button(formButton));
  if (help) clickIndicator(button("CheckAide"));
  auto* context = child<TMaskEdit>("context");
  context->selectAll();
  QTest::keyClick(context, Qt::Key_Delete);
  // After the deletion the cursor is put at the first place, so that the leading blank of " 1 2"
  // takes that place and the digits fall where the row expects them.
  context->home(false);
  typeText(context, typed);

  // The message was not touched, so its lines are still the initial call's; the rest comes from
  // the row. The whole structure is compared, so a control that changed another one's value would
  // show.
  const TAppelDLG expected{initialCallDLG().Lignes, style, set, help, expectedContext.toStdString(),
                           TSortie(expectedForm)};
  QCOMPARE(form->LireAppelDLG(), expected);
}

void MainWindowTest::readBOX_data() {
  QTest::addColumn<QString>("title");
  QTest::addColumn<int>("style");
  QTest::addColumn<int>("set");
  QTest::addColumn<QString>("formButton");
  QTest::addColumn<QString>("defaultButton");
  QTest::addColumn<QByteArray>("expectedTitle");
  QTest::addColumn<int>("expectedForm");
  // The default button is counted from 1: Premier is 1, Second 2 and Troisieme 3. Styles and sets
  // are counted from 0.
  QTest::addColumn<int>("expectedDefault");
  // The expected title is written as UTF-8 bytes, so the row also fixes the encoding the call
  // carries: the two accented letters take two bytes each, and the euro sign in the last row takes
  // three.
  QTest::newRow("stop, three buttons, case, third")
      << QString::fromUtf8("L'été") << 1 << 5 << "Case_"
      << "Troisieme" << QByteArray("L'\xC3\xA9t\xC3\xA9") << int(soCase) << 3;
  QTest::newRow("no icon, two buttons, if, second") << "" << 4 << 2 << "IF_"
                                                    << "Second" << QByteArray() << int(soIf) << 2;
  QTest::newRow("question, one button")
      << QString::fromUtf8("€ œ") << 3 << 0 << "Standart"
      << "Premier" << QByteArray("\xE2\x82\xAC \xC5\x93") << int(soStandart) << 1;
}

void MainWindowTest::readBOX() {
  QFETCH(QString, title);
  QFETCH(int, style);
  QFETCH(int, set);
  QFETCH(QString, formButton);
  QFETCH(QString, defaultButton);
  QFETCH(QByteArray, expectedTitle);
  QFETCH(int, expectedForm);
  QFETCH(int, expectedDefault);
  showPage(1);
  auto* edit = child<QLineEdit>("TitreBox");
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  typeText(edit, title);
  clickItem("RadioStyleBox", style);
  // Before the form and the default button, since picking a set puts both back to their first
  // choice.
  clickItem("RadioBoutonsBOX", set);
  clickIndicator(button(formButton));
  clickIndicator(button(defaultButton));

  const TAppelBOX expected{
      expectedTitle.toStdString(), initialCallBOX().Lignes, style, set, expectedDefault,
      TSortie(expectedForm)};
  QCOMPARE(form->LireAppelBOX(), expected);
}

// What is composed on one page never leaks into the other's call.
void MainWindowTest::eachPageReadsItsOwnControls() {
  child<QPlainTextEdit>("Memo1")->setPlainText("page un");
  clickItem("RadioStyleDLG", 2);
  clickItem("RadioBoutonsDLG", 3);
  clickIndicator(button("Case_DLG"));
  showPage(1);
  child<QPlainTextEdit>("Memo2")->setPlainText("page deux");
  child<QLineEdit>("TitreBox")->setText("Titre deux");
  clickItem("RadioStyleBox", 1);
  clickItem("RadioBoutonsBOX", 1);
  clickIndicator(button("IF_"));
  clickIndicator(button("Second"));

  // Both calls are read while the second page is showing, so the first page is read from controls
  // that are not on screen. The values of the two pages differ in each field compared, which makes
  // a mix-up visible.
  const TAppelBOX box = form->LireAppelBOX();
  QCOMPARE(decodedLines(box.Lignes), QStringList{"page deux"});
  QCOMPARE(box.Titre, std::string("Titre deux"));
  QCOMPARE(box.Style, 1);
  QCOMPARE(box.Boutons, 1);
  QCOMPARE(box.Sortie, soIf);
  QCOMPARE(box.Defaut, 2);

  const TAppelDLG dlg = form->LireAppelDLG();
  QCOMPARE(decodedLines(dlg.Lignes), QStringList{"page un"});
  QCOMPARE(dlg.Style, 2);
  QCOMPARE(dlg.Boutons, 3);
  QCOMPARE(dlg.Sortie, soCase);
}

// ---- Calls read

QStringList MainWindowTest::shownChoices() const {
  // "none" stands for a group with no item selected, so that this case is compared as a text like
  // the others instead of indexing the items with -1.
  const auto checkedItem = [&](const char* name) {
    TRadioGroup* items = group(name);
    const int index = items->ItemIndex();
    return QString(name) + ": " + (index < 0 ? QString("none") : items->Items().at(index));
  };
  // Joins the names of the buttons that are checked with " and ". Two checked at once, or none,
  // therefore appear in the comparison instead of being passed over.
  const auto checkedOf = [&](std::initializer_list<const char*> names) {
    QString on;
    for (const char* name : names)
      if (button(name)->isChecked()) on += (on.isEmpty() ? "" : " and ") + QString(name);
    return on.isEmpty() ? QString("none") : on;
  };
  // The lines have the same wording and order as those of shownDLG and shownBOX below. A change to
  // one side has to be made on the other.
  if (child<QTabWidget>("PageControl1")->currentIndex() == 0)
    return {"page MessageDlg",
            "Memo1: " + child<QPlainTextEdit>("Memo1")->toPlainText(),
            checkedItem("RadioStyleDLG"),
            checkedItem("RadioBoutonsDLG"),
            QString("CheckAide: ") + (button("CheckAide")->isChecked() ? "on" : "off"),
            "context: " + child<QLineEdit>("context")->displayText().trimmed(),
            "form: " + checkedOf({"StandartDLG", "If_DLG", "Case_DLG"})};
  return {"page MessageBox",
          "TitreBox: " + child<QLineEdit>("TitreBox")->text(),
          "Memo2: " + child<QPlainTextEdit>("Memo2")->toPlainText(),
          checkedItem("RadioStyleBox"),
          checkedItem("RadioBoutonsBOX"),
          "default: " + checkedOf({"Premier", "Second", "Troisieme"}),
          "form: " + checkedOf({"Standart", "IF_", "Case_"})};
}

QStringList MainWindowTest::openOn(const std::string& source) {
  form = std::make_unique<TFormGenerale>();
  // The source is given before the window shows, and this line is outside noticesWhile: a notice
  // has to wait for the window to come up, as only those from then on are collected.
  form->openSource(source, unitFile);
  return noticesWhile([&] { showActive(form.get()); });
}

namespace {
// Writes out by hand what shownChoices() should say for the MessageDlg page. Messages of several
// lines are given with "\n" between them, as the field returns its text.
QStringList shownDLG(const QString& text, const char* style, const QString& set, bool help,
                     const char* context, const char* form) {
  return {"page MessageDlg",
          "Memo1: " + text,
          QString("RadioStyleDLG: ") + style,
          "RadioBoutonsDLG: " + set,
          QString("CheckAide: ") + (help ? "on" : "off"),
          QString("context: ") + context,
          QString("form: ") + form};
}
// The same for the MessageBox page, which has a title and a default button where the other has a
// help check box and its context.
QStringList shownBOX(const QString& title, const QString& text, const char* icon,
                     const QString& set, const char* defaultButton, const char* form) {
  return {"page MessageBox",         "TitreBox: " + title,
          "Memo2: " + text,          QString("RadioStyleBox: ") + icon,
          "RadioBoutonsBOX: " + set, QString("default: ") + defaultButton,
          QString("form: ") + form};
}
}  // namespace

void MainWindowTest::opensOnARealCall_data() {
  QTest::addColumn<QString>("source");
  QTest::addColumn<QStringList>("shown");
  QTest::addColumn<QStringList>("notices");  // the parts of each, " | " between them
  const QString yesNoCancel = "Oui  Non  Annuler";
  QTest::newRow("if-form over lines, '+', comments, the user's branches")
      << QString::fromUtf8(
             "procedure TForm1.Enregistrer;\n"
             "begin\n"
             "  // Demande avant d'\u00E9craser\n"
             "  If MessageDlg('Le fichier existe d\u00E9j\u00E0.' + #13#10 +\n"
             "                'Voulez-vous le remplacer ?',   { deux lignes }\n"
             "                mtConfirmation, [mbYes, mbNo], 0) = mrYes Then\n"
             "    SaveFile\n"
             "  else\n"
             "    Exit;\n"
             "end;\n")
      << shownDLG(
             QString::fromUtf8("Le fichier existe d\u00E9j\u00E0.\nVoulez-vous le remplacer ?"),
             "mtConfirmation", "Oui  Non", false, "0", "If_DLG")
      << QStringList{
             "Avertissement: Les branches mrYes (ligne 6), else (ligne 8) contiennent votre code"};
  // The help button is not part of any set: it turns the check box on and leaves OK as the set.
  // The doubled apostrophe becomes a single one in the field.
  QTest::newRow("upper case, qualified, help context")
      << "Dialogs.MESSAGEDLG('Consultez l''aide.', MTINFORMATION, [MBOK, MBHELP], 120);"
      << shownDLG("Consultez l'aide.", "mtInformation", "OK", true, "120", "StandartDLG")
      << QStringList{};
  // Three branches but one notice: "mrNo: ;" and "mrCancel: ;" are empty statements, so nothing of
  // the user's would be lost there.
  QTest::newRow("predefined set, case-form, one branch the user's")
      << "case MessageDlg('Enregistrer les modifications ?', mtWarning, mbYesNoCancel, 0) of\n"
         "  mrYes: Save;\n  mrNo: ;\n  mrCancel: ;\nend;"
      << shownDLG("Enregistrer les modifications ?", "mtWarning", yesNoCancel, false, "0",
                  "Case_DLG")
      << QStringList{"La branche mrYes (ligne 2) contient votre code"};
  QTest::newRow("scoped names, sLineBreak, three buttons")
      << QString::fromUtf8(
             "MessageDlg('Lecture impossible.' + sLineBreak + 'R\u00E9essayer ?', "
             "TMsgDlgType.mtError, [TMsgDlgBtn.mbAbort, TMsgDlgBtn.mbRetry, mbIgnore], 0);")
      << shownDLG(QString::fromUtf8("Lecture impossible.\nR\u00E9essayer ?"), "mtError",
                  "Abandon  Retenter  Ignorer", false, "0", "StandartDLG")
      << QStringList{};
  // Only the call can be composed in the window, so the user is warned that the assignment around
  // it will not be in the source built.
  QTest::newRow("an assignment: the call alone is built")
      << "Reponse := messagedlg('Continuer ?', mtconfirmation, [mbyes, mbno], 0);"
      << shownDLG("Continuer ?", "mtConfirmation", "Oui  Non", false, "0", "StandartDLG")
      << QStringList{"Avertissement: L'appel fait partie d'une expression de votre code"};
  // Branches the generator wrote itself are not the user's code, so reading its own output back
  // must give no warning.
  QTest::newRow("the generator's own case-form, its branches its own")
      << QString::fromStdString(utf8Of(GenererSourceDLG(
             {{"Vider la corbeille ?", "Les fichiers seront perdus."}, 4, 3, false, "0", soCase})))
      << shownDLG("Vider la corbeille ?\nLes fichiers seront perdus.", "mtCustom", yesNoCancel,
                  false, "0", "Case_DLG")
      << QStringList{};

  // Two literals joined by "+" with no line end between them make one line of the message,
  // although the source has them on two.
  QTest::newRow("MessageBox: PChar casts, '+', flags with or")
      << QString::fromUtf8(
             "  Application.MessageBox(PChar('Supprimer l''enregistrement ' +\n"
             "    's\u00E9lectionn\u00E9 ?'), PChar('Confirmation'),\n"
             "    MB_YESNO or MB_ICONQUESTION or MB_DEFBUTTON2);")
      << shownBOX("Confirmation",
                  QString::fromUtf8("Supprimer l'enregistrement s\u00E9lectionn\u00E9 ?"),
                  "Question", "Oui  Non", "Second", "Standart")
      << QStringList{};
  QTest::newRow("MessageBox: a number for the flags")
      << "Application.MessageBox('Le disque est plein.', 'Erreur', 16);"
      << shownBOX("Erreur", "Le disque est plein.", "Stop", "OK", "Premier", "Standart")
      << QStringList{};
  QTest::newRow("MessageBox: lower case, qualified, if-form with the user's branch")
      << "if forms.application.messagebox('Quitter ?', 'Fin', mb_okcancel + mb_iconinformation) "
         "= idok then Close;"
      << shownBOX("Fin", "Quitter ?", "Information", "OK  Annuler", "Premier", "IF_")
      << QStringList{"La branche | contient votre code"};
  // The codes are UTF-16 units: #$0107 is one letter, while #$D83D#$DE00 is a surrogate pair that
  // must come out as a single emoji. They stand against the quoted parts without any "+".
  QTest::newRow("MessageBox: Polish and an emoji as Delphi's codes")
      << "Application.MessageBox('Czy zapisa'#$0107' zmiany ? '#$D83D#$DE00, 'Pytanie '#$2014' "
         "Edytor', MB_YESNO);"
      << shownBOX(QString::fromUtf8("Pytanie \u2014 Edytor"),
                  QString::fromUtf8("Czy zapisać zmiany ? 😀"), "Pas d'icone", "Oui  Non", "Premier",
                  "Standart")
      << QStringList{};
  QTest::newRow("Greek, Cyrillic, CJK and Hebrew as they are")
      << QString::fromUtf8(
             "MessageDlg('Αποθήκευση;' + #13 + 'Сохранить?' + #13 + '保存しますか？ שלום', "
             "mtConfirmation, [mbYes, mbNo], 0);")
      << shownDLG(QString::fromUtf8("Αποθήκευση;\nСохранить?\n保存しますか？ שלום"),
                  "mtConfirmation", "Oui  Non", false, "0", "StandartDLG")
      << QStringList{};
  // The flags may be left out, and so may the closing semicolon: the call then shows no icon, OK
  // and the first default. An empty title is a valid one.
  QTest::newRow("MessageBox: no flags")
      << "Application.MessageBox('Bonjour', '')"
      << shownBOX("", "Bonjour", "Pas d'icone", "OK", "Premier", "Standart") << QStringList{};
  QTest::newRow("MessageBox: the generator's own case-form, third default")
      << QString::fromStdString(
             utf8Of(GenererSourceBOX({"Lecteur", {"Erreur de lecture."}, 0, 5, 3, soCase})))
      << shownBOX("Lecteur", "Erreur de lecture.", "Exclamation",
                  QString::fromUtf8("Abandon  R\u00E9essayer  Ignorer"), "Troisieme", "Case_")
      << QStringList{};
}

// The window opens on the page of the call, every choice of it set, the
// set's rules applied in the order that keeps them.
void MainWindowTest::opensOnARealCall() {
  QFETCH(QString, source);
  QFETCH(QStringList, shown);
  QFETCH(QStringList, notices);
  compareNotices(openOn(source.toStdString()), notices);
  QCOMPARE(shownChoices(), shown);
  // What the set offers is what its handler enables.
  const bool box = shown.constFirst() == "page MessageBox";
  const int count = box ? ButtonSetsBOX[group("RadioBoutonsBOX")->ItemIndex()].count
                        : ButtonSetsDLG[group("RadioBoutonsDLG")->ItemIndex()].count;
  // Reading a call must leave the buttons enabled as if the user had picked the set: a form that
  // is checked but disabled, or enabled without being offered, would not be seen in
  // shownChoices().
  QCOMPARE(button(box ? "IF_" : "If_DLG")->isEnabled(), offersOutput(count, soIf));
  QCOMPARE(button(box ? "Case_" : "Case_DLG")->isEnabled(), offersOutput(count, soCase));
  if (box) QCOMPARE(button("Troisieme")->isEnabled(), offersDefault(count, 3));
  if (!box) QCOMPARE(child("context")->isEnabled(), button("CheckAide")->isChecked());
  // The other page keeps the window's initial call.
  if (box) QCOMPARE(form->LireAppelDLG(), initialCallDLG());
  if (!box) QCOMPARE(form->LireAppelBOX(), initialCallBOX());
}

void MainWindowTest::opensOnPlainText_data() {
  QTest::addColumn<QByteArray>("source");
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<QStringList>("notices");
  QTest::newRow("LF, a last line end")
      << QByteArray("Bonjour\nau revoir\n") << QStringList{"Bonjour", "au revoir"} << QStringList{};
  // CR LF counts as one line end and a lone CR as one too, so the text gives four lines, the
  // second of them empty.
  QTest::newRow("CR LF and CR, an empty line")
      << QByteArray("un\r\n\r\ndeux\rtrois") << QStringList{"un", "", "deux", "trois"}
      << QStringList{};
  // An empty source is plain text with nothing in it: the initial message is replaced by one empty
  // line, not left in place.
  QTest::newRow("nothing at all") << QByteArray() << QStringList{""} << QStringList{};
  QTest::newRow("a unit with no call")
      << QByteArray("unit Vide;\ninterface\nimplementation\nend.\n")
      << QStringList{"unit Vide;", "interface", "implementation", "end."} << QStringList{};
  QTest::newRow("any character, kept without a word")
      << QString::fromUtf8("fl\u00E8che \u2192 ici\nCzy zapisać zmiany ? 😀\n保存 שלום\u202F!")
             .toUtf8()
      << QStringList{QString::fromUtf8("fl\u00E8che \u2192 ici"),
                     QString::fromUtf8("Czy zapisać zmiany ? 😀"),
                     QString::fromUtf8("保存 שלום\u202F!")}
      << QStringList{};
  // The e and its accent have a composed form and become one letter. No such letter exists for x
  // with an acute accent, so that pair stays as two characters.
  QTest::newRow("accents given apart, composed")
      << QString::fromUtf8("Cre\u0301er x\u0301").toUtf8()
      << QStringList{QString::fromUtf8("Cr\u00E9er x\u0301")} << QStringList{};
  QTest::newRow("a tab, kept and told")
      << QByteArray("nom\tvaleur") << QStringList{"nom\tvaleur"}
      << QStringList{"Avertissement: Le message contient | U+0009"};
  // A lone byte E9 between ASCII letters is not valid UTF-8, so the bytes are read as
  // Windows-1252, where 80 is the euro sign.
  QTest::newRow("Windows-1252 bytes, as Delphi saves them")
      << QByteArray("L'\xE9t\xE9 \x80 100\r\n")
      << QStringList{QString::fromUtf8("L'\u00E9t\u00E9 \u20AC 100")} << QStringList{};
  QTest::newRow("a byte-order mark dropped")
      << QByteArray("\xEF\xBB\xBF\xC3\xA9t\xC3\xA9")
      << QStringList{QString::fromUtf8("\u00E9t\u00E9")} << QStringList{};
}

// Text that holds no call becomes the message of the MessageDlg page, a
// line for each of its lines, the rest of the window as it was.
void MainWindowTest::opensOnPlainText() {
  QFETCH(QByteArray, source);
  QFETCH(QStringList, lines);
  QFETCH(QStringList, notices);
  compareNotices(openOn(source.toStdString()), notices);
  QCOMPARE(child<QTabWidget>("PageControl1")->currentIndex(), 0);
  // Only the message differs from the initial call; style, set, help and form must be untouched,
  // and so must the other page.
  TAppelDLG expected = initialCallDLG();
  expected.Lignes = utf8Lines(lines);
  QCOMPARE(form->LireAppelDLG(), expected);
  QCOMPARE(child<QPlainTextEdit>("Memo1")->toPlainText(), lines.join('\n'));
  QCOMPARE(form->LireAppelBOX(), initialCallBOX());
}

void MainWindowTest::refusedCallLeavesTheWindow_data() {
  QTest::addColumn<QByteArray>("source");
  QTest::addColumn<QString>("notice");
  // The column is counted from 1 and includes the indent: two blanks and the 11 characters of
  // "MessageDlg(" put the variable at column 14.
  QTest::newRow("a variable as the message")
      << QByteArray("  MessageDlg(E.Message, mtError, [mbOK], 0);")
      << "Erreur: Ne peut lire l'appel du fichier Unite.pas, ligne 1, colonne 14 : ";
  QTest::newRow("two calls")
      << QByteArray("MessageDlg('a', mtError, [mbOK], 0);\nMessageDlg('b', mtError, [mbOK], 0);")
      << "Erreur: Ne peut lire l'appel du fichier Unite.pas, ligne 2";
  QTest::newRow("a flag the page has no control for")
      << QByteArray("Application.MessageBox('x', 't', MB_OK or MB_TOPMOST)")
      << "Erreur: Ne peut lire l'appel du fichier Unite.pas, ligne 1";
  // The length is given because the array would otherwise end at the null byte, which is the 14th
  // character. The position in the notice is counted from 1.
  QTest::newRow("bytes that are no text")
      << QByteArray("MessageDlg('a\0', mtError, [mbOK], 0);", 36)
      << "Erreur: Ne peut lire le fichier Unite.pas : ce n'est pas du texte (octet nul en "
         "position 14)";
}

// A refusal is told over the window, which stays as it opens.
void MainWindowTest::refusedCallLeavesTheWindow() {
  QFETCH(QByteArray, source);
  QFETCH(QString, notice);
  const QStringList notices = openOn(source.toStdString());
  QCOMPARE(notices.size(), 1);
  // Only the start of the notice is fixed: the reason after it may be reworded without touching
  // these rows.
  QVERIFY2(notices.constFirst().startsWith(notice), qPrintable(notices.constFirst()));
  QCOMPARE(child<QTabWidget>("PageControl1")->currentIndex(), 0);
  QCOMPARE(form->LireAppelDLG(), initialCallDLG());
  QCOMPARE(form->LireAppelBOX(), initialCallBOX());
}

void MainWindowTest::readThenBuiltIsTheSourceRead_data() {
  QTest::addColumn<bool>("box");
  QTest::addColumn<TAppelDLG>("dlg");
  QTest::addColumn<TAppelBOX>("boxCall");
  QTest::addColumn<QStringList>("notices");
  const TAppelDLG dlg = initialCallDLG();
  const TAppelBOX box = initialCallBOX();
  // Composes a MessageDlg call with style 2 throughout; each row changes only what it is about.
  // The form given must be one its set offers, for the window has to be able to show it.
  const auto withDLG = [&](std::vector<std::string> lines, int set = 0, TSortie form = soStandart,
                           bool help = false, std::string context = "0") {
    return TAppelDLG{std::move(lines), 2, set, help, std::move(context), form};
  };
  const auto withBOX = [&](std::string title, std::vector<std::string> lines) {
    return TAppelBOX{std::move(title), std::move(lines), 3, 3, 2, soCase};
  };
  // The literal is split after the last escape because a hexadecimal escape in C++ takes every
  // hexadecimal digit that follows: the "e" of "essayez" would become part of it.
  const std::string wide =
      "Le fichier demand\xC3\xA9 n'a pas pu \xC3\xAAtre ouvert car il est utilis\xC3\xA9 par un "
      "autre "
      "programme en ce moment m\xC3\xAAme ; fermez-le puis r\xC3\xA9"
      "essayez.";
  QTest::newRow("a line wider than the field")
      << false << withDLG({wide, "court"}) << box << QStringList{};
  QTest::newRow("blanks at both ends, and where the field would wrap")
      << false
      << withDLG({"   trois devant", "deux derri\xC3\xA8re  ", wide + "          " + wide}, 3,
                 soCase)
      << box << QStringList{};
  // These are texts and not Pascal literals, so "d''antan" really has two apostrophes. The
  // generator must double each of them and the reader undo it.
  QTest::newRow("apostrophes") << false
                               << withDLG({"l'\xC3\xA9t\xC3\xA9 d''antan", "'", "''"}, 2, soIf)
                               << box << QStringList{};
  QTest::newRow("every script") << true << dlg
                                << withBOX("Pytanie \xF0\x9F\x98\x80",
                                           {"Czy zapisa\xC4\x87 zmiany ?",
                                            "\xE4\xBF\x9D\xE5\xAD\x98 \xD7\xA9\xD7\x9C",
                                            "10\xE2\x80\xAF% \xCE\xB1\xCE\xB2 \xD0\x9F"})
                                << QStringList{};
  QTest::newRow("empty lines") << false << withDLG({"", "au milieu", "", ""}) << box
                               << QStringList{};
  // Characters the field cannot show plainly are listed with the line they are on. The call keeps
  // them all the same, and the notice says for how long: until the message is changed.
  QTest::newRow("control characters, a soft hyphen")
      << false << withDLG({"nom\tvaleur", "bip\x07 et \x7F", "\xC2\x81 co\xC2\xADop\xC3\xA9rer"})
      << box
      << QStringList{
             "Le message contient | U+0009 \u00E0 la ligne 1 | U+0007 \u00E0 la ligne 2 | "
             "U+007F | U+0081 \u00E0 la ligne 3 | U+00AD \u00E0 la ligne 3 | tant que vous ne "
             "modifiez pas le message"};
  // The field has four places, so the fifth digit cannot be shown. The source built must still
  // have 12345, since the check box and the context were not changed.
  QTest::newRow("a help context of five digits")
      << false << withDLG({"Aide"}, 1, soIf, true, "12345") << box
      << QStringList{"Le contexte d'aide 12345 ne tient pas dans son champ"};
  // Leading zeros are part of what was written, so "0042" must come back as it is and not as 42.
  QTest::newRow("a help context of four")
      << false << withDLG({"Aide"}, 1, soStandart, true, "0042") << box << QStringList{};
  QTest::newRow("MessageBox: a wide title and message")
      << true << dlg << withBOX(wide + " " + wide, {wide, "", "  fin  "}) << QStringList{};
  QTest::newRow("MessageBox: a title on two lines, with a tab")
      << true << dlg << withBOX("Titre\r\nsuite\t!", {"x"})
      << QStringList{"Le titre contient | U+000D | U+000A | U+0009 | ne modifiez pas le titre"};
}

// Reading a call, then "Construire", gives back the very source read:
// nothing changes unsaid, what the window cannot show is told.
void MainWindowTest::readThenBuiltIsTheSourceRead() {
  QFETCH(bool, box);
  QFETCH(TAppelDLG, dlg);
  QFETCH(TAppelBOX, boxCall);
  QFETCH(QStringList, notices);
  const GeneratedSource source = box ? GenererSourceBOX(boxCall) : GenererSourceDLG(dlg);
  const std::string read = utf8Of(source);
  // Reads the source once apart from the window. This gives the call the window should hold, and
  // tells a refusal by the reader from a loss in the window.
  const ReadResult result = readCall(read);
  QVERIFY2(
      std::holds_alternative<ReadCall>(result),
      std::get_if<ReadRefusal>(&result) ? placedReason(std::get<ReadRefusal>(result)).c_str() : "");
  QStringList seen = openOn(read);
  // A notice may break its lines anywhere; with blanks in their place, an expected part is found
  // even where it spans two lines.
  for (QString& notice : seen) notice.replace('\n', ' ');
  if (notices.isEmpty()) QCOMPARE(seen, QStringList());
  compareNotices(seen, notices);
  const ReadCall& call = std::get<ReadCall>(result);
  // The page must return the call exactly as read, including what its fields cannot show, such as
  // blanks at a break or a fifth digit.
  if (box)
    QCOMPARE(form->LireAppelBOX(), call.box);
  else
    QCOMPARE(form->LireAppelDLG(), call.dlg);

  // The program reaches its source window through this global, so it must be set before
  // "Construire" is pressed. The form is its parent and deletes it.
  ClipboardDLG = new TClipboardDLG(form.get());
  QString built;
  ModalScript script({[&](QWidget* modal) {
    built = modal->findChild<QPlainTextEdit*>("MCopyDLG")->toPlainText();
    modal->close();
  }});
  QVERIFY(script.run([&] {
    // The click does not return until the source window is closed, so the script reads the text
    // and closes the window from within.
    QTest::mouseClick(child<QToolButton>(box ? "SpeedButton3" : "ConstruireDLG"), Qt::LeftButton);
  }));
  // Cleared because the object goes with the form, which cleanup destroys, and the global would
  // otherwise still point at it.
  ClipboardDLG = nullptr;
  QCOMPARE(built, QString::fromStdString(read));
}

// The lines read stay the call's until their field changes; then the
// field's own rule, a line for each line it shows, is the call's again.
void MainWindowTest::linesReadLastUntilTheFieldChanges() {
  // 200 letters without a blank are much wider than the field, in the title as in the message, so
  // the lines displayed are certain to differ from the one line read.
  const std::string wide(200, 'n');
  const TAppelBOX call{wide, {wide + " " + wide}, 0, 0, 1, soStandart};
  const std::string source = utf8Of(GenererSourceBOX(call));
  QCOMPARE(openOn(source), QStringList());
  showPage(1);
  auto* memo = child<CodePageMemo>("Memo2");
  QVERIFY(memo->displayedLinesUtf8().size() > 2);  // the field does wrap it
  QCOMPARE(form->LireAppelBOX(), call);

  // Widened and narrowed again: no change of the field.
  memo->resize(memo->width() / 2, memo->height());
  QCOMPARE(form->LireAppelBOX().Lignes, call.Lignes);
  memo->resize(memo->width() * 2, memo->height());

  memo->setFocus();
  memo->moveCursor(QTextCursor::End);
  // A letter typed and removed leaves the same text as before, yet it counts as a change: from
  // here on the call has the lines as displayed.
  typeText(memo, "x");
  QTest::keyClick(memo, Qt::Key_Backspace);
  QCOMPARE(form->LireAppelBOX().Lignes, memo->displayedLinesUtf8());
  // Title and message are followed separately: editing one does not give up what was read for the
  // other.
  QCOMPARE(form->LireAppelBOX().Titre, wide);  // the title has not changed

  auto* title = child<QLineEdit>("TitreBox");
  title->setFocus();
  title->end(false);
  typeText(title, "!");
  QCOMPARE(form->LireAppelBOX().Titre, wide + "!");

  // Another call read puts its own lines in the fields again.
  QCOMPARE(noticesWhile([&] { form->openSource(source, unitFile); }), QStringList());
  QCOMPARE(form->LireAppelBOX(), call);
  // A program, or an assistive tool, changing the field is a change too.
  memo->setPlainText(QString::fromStdString(wide));
  QCOMPARE(form->LireAppelBOX().Lignes, memo->displayedLinesUtf8());
}

void MainWindowTest::opensOnAFile_data() {
  QTest::addColumn<QByteArray>("bytes");  // empty: no file by that name
  QTest::addColumn<QString>("kind");      // "file", "folder", "missing"
  QTest::addColumn<QStringList>("shown");
  QTest::addColumn<QString>(
      "notice");  // the file's name as %1; ": " at its end, the system's reason
  const QByteArray call = "Application.MessageBox('Sauver ?', 'Question', MB_YESNO);\r\n";
  const QStringList callShown =
      shownBOX("Question", "Sauver ?", "Pas d'icone", "Oui  Non", "Premier", "Standart");
  // What the window shows when nothing could be read: its initial call, on the first page.
  const QStringList initial =
      shownDLG("Ici votre message\nEn multiligne...", "mtWarning", "OK", false, "0", "StandartDLG");
  QTest::newRow("a call, UTF-8 with a byte-order mark")
      << "\xEF\xBB\xBF" + call << "file" << callShown << QString();
  QTest::newRow("a call in Windows-1252")
      << QByteArray("Application.MessageBox('Sauver l''\xE9t\xE9 ?', 'Question', MB_YESNO);")
      << "file"
      << shownBOX("Question", QString::fromUtf8("Sauver l'\u00E9t\u00E9 ?"), "Pas d'icone",
                  "Oui  Non", "Premier", "Standart")
      << QString();
  QTest::newRow("no such file") << QByteArray() << "missing" << initial
                                << "Erreur: Ne peut lire le fichier %1 : ";
  QTest::newRow("a folder") << QByteArray() << "folder" << initial
                            << "Erreur: Ne peut lire le fichier %1 : ";
  // One byte over the limit: 4 x 1024 x 1024 = 4,194,304, so the file has 4,194,305. The notice
  // gives the number in full and needs no reason from the system.
  QTest::newRow("past 4 MiB") << QByteArray(int(MaxSourceBytes) + 1, 'a') << "file" << initial
                              << "Erreur: Ne peut lire le fichier %1 : plus de 4194304 octets "
                                 "(4 Mio), la limite de DialogCrafter";
}

// The file the command line names, read as the program reads it; what
// cannot be read is told with the system's reason.
void MainWindowTest::opensOnAFile() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, kind);
  QFETCH(QStringList, shown);
  QFETCH(QString, notice);
  QTemporaryDir folder;
  const QString name = folder.filePath("Unite.pas");
  // For "missing" neither line applies, and the name points at nothing. For "folder" the name
  // exists but cannot be read as a file.
  if (kind == "file") QVERIFY(writeBytes(name, bytes));
  if (kind == "folder") QVERIFY(QDir().mkdir(name));
  form = std::make_unique<TFormGenerale>();
  // openOnFile is a free function and finds the window through this global. It is cleared right
  // after, since the window belongs to `form`.
  FormGenerale = form.get();
  openOnFile(name.toStdString());
  FormGenerale = nullptr;
  const QStringList notices = noticesWhile([&] { showActive(form.get()); });
  if (notice.isEmpty()) {
    QCOMPARE(notices, QStringList());
  } else {
    QCOMPARE(notices.size(), 1);
    // Named as the system writes it.
    const QString told = notice.arg(QDir::toNativeSeparators(name));
    QVERIFY2(notices.constFirst().startsWith(told), qPrintable(notices.constFirst()));
    // The system's reason after a colon, never an empty one.
    if (notice.endsWith(": "))
      QVERIFY(notices.constFirst().size() > told.size());
    else
      QCOMPARE(notices.constFirst(), told);
  }
  QCOMPARE(shownChoices(), shown);
}

void MainWindowTest::readCallKey_data() {
  QTest::addColumn<QString>("clipboard");  // "text", "empty", "image"
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("page");  // shown after: -1 the page as it was
  QTest::addColumn<QString>("notice");
  // The call has OK and Cancel and no help button; the page shown afterwards is that of the call
  // read, not the one the user was on.
  QTest::newRow("a MessageDlg call")
      << "text"
      << "MessageDlg('Copi\u00E9', mtError, [mbOK, mbCancel], 0)" << 0 << QString();
  QTest::newRow("a MessageBox call")
      << "text"
      << "Application.MessageBox('Copi\u00E9', 'Titre', MB_RETRYCANCEL or MB_ICONSTOP)" << 1
      << QString();
  QTest::newRow("a MessageBox call in Polish, with an emoji")
      << "text"
      << QString::fromUtf8(
             "Application.MessageBox('Czy zapisać zmiany ? 😀', 'Edytor '#$2014' "
             "\u05E9\u05DC\u05D5\u05DD', MB_YESNO)")
      << 1 << QString();
  QTest::newRow("a MessageDlg call in Greek, as Delphi's codes")
      << "text"
      << "MessageDlg(#$0391#$03C0#$03BF#$03B8#$03AE#$03BA#$03B5#$03C5#$03C3#$03B7';', "
         "mtConfirmation, [mbYes, mbNo], 0)"
      << 0 << QString();
  QTest::newRow("plain text") << "text"
                              << "Voulez-vous enregistrer ?" << -1
                              << "Erreur: Le presse-papier ne contient aucun appel MessageDlg "
                                 "ni Application.MessageBox : rien n'a chang\u00E9.";
  // The same refusal as for a file, with the clipboard named as the origin. Without an indent the
  // argument is at column 12, after the 11 characters of "MessageDlg(".
  QTest::newRow("a refused call")
      << "text"
      << "MessageDlg(Texte, mtError, [mbOK], 0)" << -1
      << "Erreur: Ne peut lire l'appel du presse-papier, ligne 1, colonne 12 : ";
  // One character over the limit, each a single byte in UTF-8. The text is refused for its size
  // before there is any question of a call in it.
  QTest::newRow("past 4 MiB") << "text" << QString(qsizetype(MaxSourceBytes) + 1, 'a') << -1
                              << "Erreur: Le presse-papier contient plus de 4194304 octets (4 Mio)";
  QTest::newRow("an empty clipboard")
      << "empty"
      << "" << -1 << "Erreur: Le presse-papier est vide : il n'y a aucun appel \u00E0 lire.";
  QTest::newRow("a picture only")
      << "image"
      << "" << -1
      << "Erreur: Le presse-papier ne contient qu'une image : il n'y a aucun appel \u00E0 lire.";
}

// Ctrl+Shift+V reads the clipboard's call into its page; anything else
// leaves both pages as they were, and says why.
void MainWindowTest::readCallKey() {
  QFETCH(QString, clipboard);
  QFETCH(QString, text);
  QFETCH(int, page);
  QFETCH(QString, notice);
  // Both pages changed by the user first.
  child<QPlainTextEdit>("Memo1")->setPlainText("page un");
  // A set of two buttons, so that the if-form clicked next is offered. Both pages are moved away
  // from their initial calls, so that a reset would show as well as an overwrite.
  clickItem("RadioBoutonsDLG", 2);
  clickIndicator(button("If_DLG"));
  showPage(1);
  child<QLineEdit>("TitreBox")->setText("titre deux");
  clickItem("RadioStyleBox", 2);
  const TAppelDLG dlgBefore = form->LireAppelDLG();
  const TAppelBOX boxBefore = form->LireAppelBOX();
  showPage(0);
  if (clipboard == "text") QApplication::clipboard()->setText(text);
  if (clipboard == "empty") QApplication::clipboard()->clear();
  if (clipboard == "image") {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QApplication::clipboard()->setImage(picture);
  }
  // The focus is in a text field on purpose: such a field could take the keys as a paste of its
  // own before the window sees them.
  QWidget* focus = child("Memo1");
  focus->setFocus();
  const QStringList notices = noticesWhile(
      [&] { QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier); });
  QCOMPARE(notices.size(), notice.isEmpty() ? 0 : 1);
  if (!notice.isEmpty())
    QVERIFY2(notices.constFirst().startsWith(notice), qPrintable(notices.constFirst()));
  QCOMPARE(child<QTabWidget>("PageControl1")->currentIndex(), page < 0 ? 0 : page);
  // The text is read here once more to know the call expected. For rows with page -1 it holds no
  // call that can be used, so std::get<ReadCall> is called only in the two branches where there is
  // one.
  const ReadResult read = readCall(text.toStdString());
  if (page == 0) {
    QCOMPARE(form->LireAppelDLG(), std::get<ReadCall>(read).dlg);
    QCOMPARE(form->LireAppelBOX(), boxBefore);
    // The fields show every character read.
    QCOMPARE(child<QPlainTextEdit>("Memo1")->toPlainText(),
             decodedLines(std::get<ReadCall>(read).dlg.Lignes).join('\n'));
  } else if (page == 1) {
    QCOMPARE(form->LireAppelBOX(), std::get<ReadCall>(read).box);
    QCOMPARE(form->LireAppelDLG(), dlgBefore);
    QCOMPARE(child<QPlainTextEdit>("Memo2")->toPlainText(),
             decodedLines(std::get<ReadCall>(read).box.Lignes).join('\n'));
    QCOMPARE(child<QLineEdit>("TitreBox")->text(),
             fromUtf8Text(std::get<ReadCall>(read).box.Titre));
  } else {
    // Text that is no call is not taken as a message here, unlike a source the window is opened
    // on: both pages keep what the user composed.
    QCOMPARE(form->LireAppelDLG(), dlgBefore);
    QCOMPARE(form->LireAppelBOX(), boxBefore);
  }
  // Nothing of the text went into the field that had the focus.
  if (page != 0) QCOMPARE(child<QPlainTextEdit>("Memo1")->toPlainText(), QString("page un"));
}

// ---- The compiler the source is for

void MainWindowTest::openOptions() {
  auto* bar = child<QMenuBar>("MainMenu1");
  auto* options = child<QMenu>("Options1");
  // Clicks at the place of the item in the bar, which opens the menu as the mouse does. Showing
  // the menu by a call would skip what happens when the user opens it, and the saved choice is
  // read then.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(options->menuAction()).center());
  QTRY_VERIFY(options->isVisible());
}

void MainWindowTest::choose(const char* item) {
  auto* options = child<QMenu>("Options1");
  // Lets a test open the menu, look at its check marks and then choose in it, without a second
  // click on the bar, which would close it.
  if (!options->isVisible()) openOptions();
  if (item) {
    QAction* action = child<QAction>(item);
    QTest::mouseClick(options, Qt::LeftButton, {}, options->actionGeometry(action).center());
  } else {
    QTest::keyClick(options, Qt::Key_Escape);
  }
  // Waits for the menu to go, as the next click is meant for the window and an open menu would
  // take it.
  QTRY_VERIFY(!options->isVisible());
}

MainWindowTest::Built MainWindowTest::build(int page) {
  showPage(page);
  // A new source window is made for each call and stays a child of the form until the form is
  // destroyed.
  ClipboardDLG = new TClipboardDLG(form.get());
  Built built;
  ModalScript script({[&](QWidget* modal) {
    built.line = modal->findChild<QLabel*>("Label2")->text();
    // Has to be asked while the window is open: isVisible is false for any control once its window
    // has closed.
    built.note = modal->findChild<QLabel*>("Label3")->isVisible();
    built.text = modal->findChild<QPlainTextEdit*>("MCopyDLG")->toPlainText();
    modal->close();
  }});
  const bool closed = script.run([&] {
    QTest::mouseClick(child<QToolButton>(page == 1 ? "SpeedButton3" : "ConstruireDLG"),
                      Qt::LeftButton);
  });
  ClipboardDLG = nullptr;  // the window's, deleted with it
  if (!closed) built.line = "(the source window did not close)";
  return built;
}

// Two items, one chosen at a time: Delphi while nothing is saved; a choice
// made by the mouse stays made when it is chosen again.
void MainWindowTest::targetMenu() {
  SettingsFolder folder(settings_.path());
  QVERIFY(folder.isValid());
  // The window made by init was there before the folder, so a new one is needed for the test's own
  // settings to apply.
  reopen();
  auto* options = child<QMenu>("Options1");
  auto* delphi = child<QAction>("SourceDelphi");
  auto* lazarus = child<QAction>("SourceLazarus");
  QVERIFY(options && delphi && lazarus);
  QCOMPARE(options->title(), QString("&Options"));
  QCOMPARE(options->actions(), (QList<QAction*>{delphi, lazarus}));
  QCOMPARE(delphi->text(), QString("Source pour &Delphi (Windows-1252)"));
  QCOMPARE(lazarus->text(), QString("Source pour &Lazarus (UTF-8)"));
  QVERIFY(delphi->isCheckable() && lazarus->isCheckable());
  QVERIFY(delphi->actionGroup() && delphi->actionGroup() == lazarus->actionGroup());
  QCOMPARE(delphi->actionGroup()->exclusionPolicy(), QActionGroup::ExclusionPolicy::Exclusive);

  openOptions();
  QVERIFY(delphi->isChecked() && !lazarus->isChecked());
  // Each item is chosen twice in a row, as a check mark that toggled would go off at the second
  // click. The null step closes the menu without choosing, which must change nothing either.
  const struct {
    const char* item;
    bool delphi;
  } steps[] = {{"SourceLazarus", false}, {"SourceLazarus", false}, {nullptr, false},
               {"SourceDelphi", true},   {"SourceDelphi", true},   {"SourceLazarus", false}};
  for (const auto& step : steps) {
    choose(step.item);
    QCOMPARE(delphi->isChecked(), step.delphi);
    QCOMPARE(lazarus->isChecked(), !step.delphi);
    // The check marks alone do not prove that the choice is used, so after each step the source is
    // built and its line read.
    const Built built = build(0);
    QCOMPARE(built.line, QString(step.delphi ? "Source pour Delphi (Windows-1252)"
                                             : "Source pour Lazarus (UTF-8)"));
  }
}

// "Construire" on each page writes for the compiler chosen: Polish and an
// emoji as codes for Delphi, with the note, as themselves for Lazarus.
void MainWindowTest::targetBuiltOnEachPage_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<bool>("delphi");
  QTest::addColumn<QString>("message");
  QTest::addColumn<bool>("note");
  QTest::addColumn<QStringList>("written");
  const QString polish = "Czy zapisać zmiany ?";
  QTest::newRow("MessageDlg, Delphi, Polish")
      << 0 << true << polish << true << QStringList{"MessageDlg('Czy zapisa'#$0107' zmiany ?'"};
  QTest::newRow("MessageDlg, Lazarus, Polish")
      << 0 << false << polish << false << QStringList{"MessageDlg('Czy zapisać zmiany ?'"};
  // French accents exist in Windows-1252, so Delphi's source keeps them as they are and needs no
  // note.
  QTest::newRow("MessageDlg, Delphi, French")
      << 0 << true << "Fichier modifié" << false << QStringList{"MessageDlg('Fichier modifié'"};
  QTest::newRow("MessageBox, Delphi, an emoji and Polish")
      << 1 << true << polish << true
      << QStringList{"Application.MessageBox('Czy zapisa'#$0107' zmiany ?', #$D83D#$DE00"};
  QTest::newRow("MessageBox, Lazarus, an emoji and Polish")
      << 1 << false << polish << false
      << QStringList{"Application.MessageBox('Czy zapisać zmiany ?', '😀'"};
}

void MainWindowTest::targetBuiltOnEachPage() {
  QFETCH(int, page);
  QFETCH(bool, delphi);
  QFETCH(QString, message);
  QFETCH(bool, note);
  QFETCH(QStringList, written);
  SettingsFolder folder(settings_.path());
  // With no choice saved the new window is Delphi's, so only Lazarus has to be chosen.
  reopen();
  if (!delphi) choose("SourceLazarus");
  child<QPlainTextEdit>(page == 0 ? "Memo1" : "Memo2")->setPlainText(message);
  // Set for both pages, though only the MessageBox page writes it. The French row on the first
  // page expects no note, so the note must depend on the call built and not on what the other page
  // holds.
  child<QLineEdit>("TitreBox")->setText("😀");
  const Built built = build(page);
  QCOMPARE(built.line,
           QString(delphi ? "Source pour Delphi (Windows-1252)" : "Source pour Lazarus (UTF-8)"));
  QCOMPARE(built.note, note);
  for (const QString& part : written) QVERIFY2(built.text.contains(part), qPrintable(built.text));
}

// The choice is the next run's: a new window builds for it at once and
// shows it checked, until another is chosen. It is a file of the user's
// configuration folder.
void MainWindowTest::targetIsRemembered() {
  SettingsFolder folder(settings_.path());
  reopen();
  choose("SourceLazarus");
  // Saved as soon as it is chosen, not when the window closes: the first window is still open
  // here.
  QVERIFY(QFile::exists(folder.file()));
  reopen();
  // Built without opening the menu first, so the saved choice must also be read when only
  // "Construire" is used.
  QCOMPARE(build(0).line, QString("Source pour Lazarus (UTF-8)"));
  openOptions();
  QVERIFY(child<QAction>("SourceLazarus")->isChecked());
  choose("SourceDelphi");
  reopen();
  QCOMPARE(build(1).line, QString("Source pour Delphi (Windows-1252)"));
  reopen();
  openOptions();
  QVERIFY(child<QAction>("SourceDelphi")->isChecked());
  QVERIFY(!child<QAction>("SourceLazarus")->isChecked());
  // The menu is closed before the window is replaced, so that no popup is left open from a window
  // about to be destroyed.
  choose(nullptr);
  // A saved word the program does not know is Delphi's, and a choice made
  // then is kept.
  QFile file(folder.file());
  // Truncated so that the unknown word is the only one in the file, whatever the window wrote
  // there before.
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("[source]\ntarget=turbo\n");
  file.close();
  reopen();
  QCOMPARE(build(0).line, QString("Source pour Delphi (Windows-1252)"));
  choose("SourceLazarus");
  reopen();
  QCOMPARE(build(0).line, QString("Source pour Lazarus (UTF-8)"));
}

// Start-up reads no setting and makes no file: the window opens, both
// pages shown, with the default checked whatever was saved; the saved
// choice is read once the menu opens, and a file is made only when a
// choice is.
void MainWindowTest::openingReadsNoSettings() {
  SettingsFolder folder(settings_.path());
  QVERIFY(folder.isValid());
  auto openWindow = [&] {
    // The old window goes before the new one is made, so what is seen on the folder comes from the
    // opening alone. Events are then processed, so that work put off until the loop runs is
    // included.
    form.reset();
    reopen();
    showPage(1);
    showPage(0);
    QCoreApplication::processEvents();
  };
  openWindow();
  QCOMPARE(folder.entries(), QStringList());
  openOptions();
  choose(nullptr);
  QCOMPARE(folder.entries(), QStringList());  // reading a choice never saved makes nothing

  // A choice saved by an earlier run.
  QVERIFY(QDir(folder.path()).mkpath("DialogCrafter"));
  QFile file(folder.file());
  QVERIFY(file.open(QIODevice::WriteOnly));
  // The same section and key the program writes. The value is the opposite of the default, so that
  // reading it or not makes a visible difference in the menu.
  file.write("[source]\ntarget=lazarus\n");
  file.close();
#ifdef __linux__
  // Both levels are named, since a watch does not reach into subfolders. It starts after the file
  // was written, so the test's own writing is not among the events.
  FolderWatch watch({folder.path(), folder.path() + "/DialogCrafter"});
  QVERIFY(watch.isValid());
#endif
  openWindow();
  // The default is checked although Lazarus is saved: with nothing read yet, the menu cannot know
  // better. This is also the only evidence on systems without the folder watch.
  QVERIFY(child<QAction>("SourceDelphi")->isChecked());
  QVERIFY(!child<QAction>("SourceLazarus")->isChecked());
#ifdef __linux__
  // Must be empty: no opening, reading or writing in either folder. The call also empties the
  // queue, so the next one tells only what opening the menu caused.
  QCOMPARE(watch.told(), QStringList());
#endif
  openOptions();
  QVERIFY(child<QAction>("SourceLazarus")->isChecked());
  QVERIFY(!child<QAction>("SourceDelphi")->isChecked());
#ifdef __linux__
  // Proves that the watch would have seen a reading: without this, the empty list above could come
  // from a watch that tells nothing.
  QVERIFY2(watch.told().contains("open DialogCrafter.ini"), "the watch sees no reading");
#endif
  choose(nullptr);
  // After the reading the folder holds only what the test put there, with no lock file or second
  // copy left.
  QCOMPARE(folder.entries(), QStringList({"DialogCrafter", "DialogCrafter/DialogCrafter.ini"}));
}

// Makes the main function, with a QApplication as widgets need. The generated file is included
// after it because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(MainWindowTest)
#include "test_mainwindow.moc"

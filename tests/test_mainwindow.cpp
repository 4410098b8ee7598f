// SPDX-License-Identifier: MIT
// The main window: its controls as it opens, the rules its handlers apply,
// and the calls it reads from each page.
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <tuple>

#include "CodePage.h"
#include "CodePageEdits.h"
#include "Drawings.h"
#include "Fiche_Generale.h"
#include "Fonts.h"
#include "FormFill.h"
#include "Input.h"
#include "Lines.h"
#include "MaskEdit.h"
#include "PictureWidget.h"
#include "Pictures.h"
#include "RadioGroup.h"
#include "SpeedButton.h"
#include "TestCalls.h"
#include "WindowCheck.h"

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TFormGenerale> form;

  template <class T = QWidget>
  T* child(const QString& name) const {
    return form->findChild<T*>(name);
  }
  TRadioGroup* group(const QString& name) const { return child<TRadioGroup>(name); }
  QAbstractButton* button(const QString& name) const { return child<QAbstractButton>(name); }
  void clickItem(const QString& groupName, int index) {
    clickIndicator(group(groupName)->Buttons(index));
  }
  void showPage(int page) { child<QTabWidget>("PageControl1")->setCurrentIndex(page); }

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
};

void MainWindowTest::initTestCase() {
  QApplication::setApplicationName("DialogCrafter");
  mapWindowsFonts();
}

void MainWindowTest::init() {
  form = std::make_unique<TFormGenerale>();
  showActive(form.get());
}

void MainWindowTest::cleanup() {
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

  auto row = [](const char* name, const char* kind, const char* parent, QRect geometry,
                const QString& caption, bool enabled = true, int checked = -1,
                bool hidden = false) {
    QTest::newRow(name) << name << kind << parent << geometry << caption << enabled << checked
                        << hidden;
  };
  // The texts the pages open with are the model's initial calls'.
  const QString lines = decodedLines(initialCallDLG().Lignes).join('\n');
  const QString boxLines = decodedLines(initialCallBOX().Lignes).join('\n');
  const QString title = fromCp1252(initialCallBOX().Titre);
  const QString context = fromCp1252(initialCallDLG().Contexte).leftJustified(4, ' ');
  // The output forms' and default buttons' captions are the model's tables'
  // (itemsFromTheTables holds the window's own against them).
  const auto caption = [](const auto& entry) { return fromCp1252(entry.caption); };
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
  row("If_DLG", "QRadioButton", "SortieDLG", {6, 40, 80, 17}, caption(OutputForms[soIf]), false, 0);
  row("Case_DLG", "QRadioButton", "SortieDLG", {6, 65, 50, 17}, caption(OutputForms[soCase]), false,
      0);
  row("VoirDLG", "TSpeedButton", "Panel1", {392, 122, 90, 30}, "Visionner");
  row("ConstruireDLG", "TSpeedButton", "Panel1", {392, 182, 90, 30}, "Construire");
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
  QCOMPARE(w->metaObject()->className(), kind);
  QCOMPARE(w->parentWidget()->objectName(), parent);
  QCOMPARE(w->geometry(), geometry);
  QString shown;
  if (auto* fill = qobject_cast<TDCFormFill*>(w)) shown = fill->pattern();
  if (auto* label = qobject_cast<QLabel*>(w)) shown = label->text();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) shown = b->text();
  if (auto* box = qobject_cast<QGroupBox*>(w)) shown = box->title();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) shown = memo->toPlainText();
  if (auto* edit = qobject_cast<QLineEdit*>(w)) shown = edit->displayText();
  QCOMPARE(shown, caption);
  QCOMPARE(w->isEnabled(), enabled);
  if (auto* b = qobject_cast<QAbstractButton*>(w); b && checked >= 0) {
    QVERIFY(b->isCheckable());
    QCOMPARE(int(b->isChecked()), checked);
  }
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
  if (frame.width() <= available.width())
    QVERIFY(qAbs(frame.center().x() - available.center().x()) <= 1);
  else
    QCOMPARE(frame.left(), available.left());
  if (frame.height() <= available.height())
    QVERIFY(qAbs(frame.center().y() - available.center().y()) <= 1);
  else
    QCOMPARE(frame.top(), available.top());

  // The menu bar holds the single item "?".
  auto* menu = child<QMenuBar>("MainMenu1");
  QVERIFY(menu);
  QCOMPARE(menu->actions().size(), 1);
  QCOMPARE(menu->actions().at(0)->objectName(), QString("N1"));
  QCOMPARE(menu->actions().at(0)->text(), QString("?"));
  QVERIFY(!menu->actions().at(0)->menu());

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
    QVERIFY(qAbs(2 * inside.left() + inside.width() - around.width()) <= 1);
    QVERIFY(qAbs(2 * inside.top() + inside.height() - around.height()) <= 1);
  }
  showPage(0);

  // The composing fields as the tables describe them.
  for (const char* memoName : {"Memo1", "Memo2"}) {
    auto* memo = child<QPlainTextEdit>(memoName);
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(memo->tabChangesFocus());
  }
  // Screen readers name each field by the label above it.
  QCOMPARE(child<QLabel>("Label1")->buddy(), child("Memo1"));
  QCOMPARE(child<QLabel>("Label2")->buddy(), child("TitreBox"));
  QCOMPARE(child<QLabel>("Label3")->buddy(), child("Memo2"));

  auto* context = child<TMaskEdit>("context");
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
    QList<std::pair<QPointer<QObject>, const QMetaObject*>> told;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::FontChange) told.append({watched, watched->metaObject()});
      return false;
    }
  } changes;
  qApp->installEventFilter(&changes);
  TFormGenerale second;
  qApp->removeEventFilter(&changes);

  QStringList toldOfAChange;
  for (const auto& [object, classWhenTold] : changes.told) {
    auto* widget = qobject_cast<QWidget*>(object.data());
    if (widget && second.isAncestorOf(widget) && !widget->isWindow() &&
        !widget->testAttribute(Qt::WA_SetFont) && classWhenTold == widget->metaObject() &&
        classWhenTold != &QWidget::staticMetaObject)  // a plain widget is one from the start
      toldOfAChange.append(widget->objectName() + " (" + classWhenTold->className() + ")");
  }
  toldOfAChange.removeDuplicates();
  QCOMPARE(toldOfAChange, QStringList());
  for (const char* name : {"Memo1", "Memo2", "context", "TitreBox", "RadioStyleDLG"}) {
    auto* control = second.findChild<QWidget*>(name);
    QVERIFY2(control, name);
    QCOMPARE(control->font(), second.font());
  }
}

// The groups' items are the model's tables, the initial call's selected;
// the captions the window's table holds for the output forms and default
// buttons are the model's too.
void MainWindowTest::itemsFromTheTables() {
  const auto captions = [](const auto& table) {
    QStringList items;
    for (const auto& entry : table) items << fromCp1252(entry.caption);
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
    picture->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QVERIFY(picture->isLoaded());
    QCOMPARE(image, referenceDrawing(QString::fromLatin1(drawing), QSize(32, 32)));
    if (!seen.contains(image)) seen.append(image);
  }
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
  QToolButton qtButton(panel);
  qtButton.setGeometry(button->geometry());
  qtButton.setFocusPolicy(Qt::NoFocus);

  auto edges = [&](QAbstractButton* shown, QAbstractButton* hidden, bool down) {
    hidden->hide();
    shown->show();
    shown->setDown(down);
    const QImage image = panel->grab(button->geometry()).toImage();
    shown->setDown(false);
    QList<QRgb> ring;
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
  QVERIFY(captioned.size() >= 3 + 1 + 9 + 22);
  QStringList tooWide;
  for (QWidget* w : captioned) {
    const QString name = w->objectName().isEmpty() ? w->parentWidget()->objectName() + ": " +
                                                         static_cast<QAbstractButton*>(w)->text()
                                                   : w->objectName();
    if (w->sizeHint().width() > w->width())
      tooWide << QString("%1 (%2 > %3)").arg(name).arg(w->sizeHint().width()).arg(w->width());
    QVERIFY2(w->fontMetrics().height() <= w->height(), qPrintable(name));
  }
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
    QVERIFY2(box->fontMetrics().horizontalAdvance(box->title()) + 16 <= box->width(), name);
  }
}

void MainWindowTest::tabOrder_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<QString>("first");
  QTest::addColumn<QStringList>("stops");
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
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    QString name = focus->objectName();
    if (qobject_cast<QTabBar*>(focus)) name = "PageControl1";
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

  // What each set offers: the if-form and a second default for two buttons,
  // the case-form and three defaults for three.
  struct Offer {
    bool ifForm, caseForm, second, third;
  };
  const Offer offers[] = {{false, false, false, false}, {true, false, true, false},
                          {true, false, true, false},   {false, true, true, true},
                          {true, false, true, false},   {false, true, true, true}};
  const char* forms[] = {"Standart", "If", "Case"};
  for (bool box : {false, true})
    for (int form = 0; form < 3; ++form)
      for (int set = 0; set < 6; ++set) {
        const Offer& o = offers[set];
        QTest::addRow("%s, %s checked, set %d", box ? "MessageBox" : "MessageDlg", forms[form], set)
            << box << form << set << o.ifForm << o.caseForm << o.second << o.third;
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

  // A set offering the prior form, other than the one to pick.
  const QList<int> offering[] = {{0, 1}, {1, 2}, {3, 5}};
  const int prior = offering[priorForm].at(offering[priorForm].at(0) == set ? 1 : 0);
  clickItem(sets, prior);
  clickIndicator(button(formNames[priorForm]));
  QVERIFY(button(formNames[priorForm])->isChecked());
  const int priorCount = ButtonSetsBOX[prior].count;
  const QString priorDefault = priorCount == 3   ? "Troisieme"
                               : priorCount == 2 ? "Second"
                                                 : "Premier";
  if (boxPage) {
    clickIndicator(button(priorDefault));
    QVERIFY(button(priorDefault)->isChecked());
  }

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

  auto state = [&] {
    QStringList s;
    for (QRadioButton* b : form->findChildren<QRadioButton*>())
      if (!b->objectName().isEmpty())
        s << QString("%1 %2 %3").arg(b->objectName()).arg(b->isChecked()).arg(b->isEnabled());
    return s;
  };
  const QStringList before = state();
  clickItem(sets, set);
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
  clickItem(styles, (style + 1) % 5);
  clickItem(styles, style);
  for (const QString& name : pictures) {
    QVERIFY2(child(name)->isVisible() == (name == picture), qPrintable(name));
    // Shown, it has its drawing, read when it first appeared.
    if (name == picture) QVERIFY(child<PictureWidget>(name)->isLoaded());
  }
  const QString otherPage = boxPage ? "warning" : "Exclamation";
  QVERIFY(!child(otherPage)->isHidden());
}

// The check box enables the help field and disables it, never touching its text.
void MainWindowTest::helpCheck() {
  auto* context = child<TMaskEdit>("context");
  auto* check = child<QCheckBox>("CheckAide");
  context->selectAll();
  typeText(context, "12");
  QCOMPARE(context->displayText(), QString("12  "));

  clickIndicator(check);
  QVERIFY(check->isChecked());
  QVERIFY(context->isEnabled());
  QCOMPARE(context->displayText(), QString("12  "));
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
      {"pasted, with characters the code page lacks",
       452,
       true,
       QString::fromUtf8("l'été 中 €😀\nœ"),
       {QString::fromUtf8("l'été  €"), QString::fromUtf8("œ")}},
      {"put there by the program, with characters the code page lacks",
       452,
       false,
       QString::fromUtf8("œ €\nl'été 中 ok\n😀fin"),
       {QString::fromUtf8("œ €"), QString::fromUtf8("l'été  ok"), QString::fromUtf8("fin")}},
  };
  // Rows whose break falls within a few pixels of the field's edge in
  // Liberation Sans, the stand-in for MS Sans Serif the Linux build draws.
  const QStringList measured{"wrapped line keeps its blank", "word longer than the line",
                             "wrapped below the visible lines", "narrowed, wrapped out of sight"};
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
  if (measured && QFontInfo(memo->font()).family() != QLatin1String("Liberation Sans"))
    QSKIP(
        "where this line breaks depends on the widths of Liberation Sans, which the row is "
        "measured in; this system draws its own MS Sans Serif");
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
      QTest::addRow("%s, %s", memo, way)
          << memo << way << QString::fromUtf8("AT 中文 😀 fin") << QString::fromUtf8("AT   fin");
    QTest::addRow("TitreBox, %s", way)
        << "TitreBox" << way << QString::fromUtf8("T 中 é") << QString::fromUtf8("T  é");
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
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(field);
    node->editableTextInterface()->replaceText(0, node->textInterface()->characterCount(), offered);
  } else if (way == "program") {
    if (memo) memo->setPlainText(offered);
    if (line) line->setText(offered);
  } else {
    QApplication::clipboard()->setText(offered);
    QTest::keySequence(field, QKeySequence::Paste);
  }
  const QString onScreen = memo                ? memo->toPlainText()
                           : name == "context" ? line->displayText().trimmed()
                                               : line->text();
  QCOMPARE(onScreen, shown);
  QString written;
  if (name == "Memo1") written = decodedLines(form->LireAppelDLG().Lignes).join('\n');
  if (name == "Memo2") written = decodedLines(form->LireAppelBOX().Lignes).join('\n');
  if (name == "TitreBox") written = fromCp1252(form->LireAppelBOX().Titre);
  if (name == "context") written = fromCp1252(form->LireAppelDLG().Contexte);
  QCOMPARE(written, shown);
}

// The title field holds a paste longer than a line edit's default limit.
void MainWindowTest::titleHoldsALongPaste() {
  showPage(1);
  auto* title = child<QLineEdit>("TitreBox");
  title->clear();
  title->setFocus();
  const QString text = QString("0123456789").repeated(4000);
  QApplication::clipboard()->setText(text);
  QTest::keySequence(title, QKeySequence::Paste);
  QCOMPARE(title->text().size(), text.size());
  QCOMPARE(form->LireAppelBOX().Titre.size(), std::size_t(text.size()));
}

void MainWindowTest::initialCallsAreTheModels() {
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
  QTest::newRow("error, two buttons, if, blanks only")
      << 1 << 4 << "If_DLG" << true << "" << QByteArray("") << int(soIf);
  QTest::newRow("information, one button, four digits, no help")
      << 2 << 0 << "StandartDLG" << false << "1234" << QByteArray("1234") << int(soStandart);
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
  clickItem("RadioBoutonsDLG", set);
  clickIndicator(button(formButton));
  if (help) clickIndicator(button("CheckAide"));
  auto* context = child<TMaskEdit>("context");
  context->selectAll();
  QTest::keyClick(context, Qt::Key_Delete);
  context->home(false);
  typeText(context, typed);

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
  QTest::addColumn<int>("expectedDefault");
  QTest::newRow("stop, three buttons, case, third")
      << QString::fromUtf8("L'été") << 1 << 5 << "Case_"
      << "Troisieme" << QByteArray("L'\xE9t\xE9") << int(soCase) << 3;
  QTest::newRow("no icon, two buttons, if, second") << "" << 4 << 2 << "IF_"
                                                    << "Second" << QByteArray() << int(soIf) << 2;
  QTest::newRow("question, one button")
      << QString::fromUtf8("€ œ") << 3 << 0 << "Standart"
      << "Premier" << QByteArray("\x80 \x9C") << int(soStandart) << 1;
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

QTEST_MAIN(MainWindowTest)
#include "test_mainwindow.moc"

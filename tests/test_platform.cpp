// The platform stand-ins.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>

#include "CodePage.h"
#include "CodePageEdits.h"
#include "Fonts.h"
#include "FormFill.h"
#include "MaskEdit.h"
#include "Pictures.h"
#include "RadioGroup.h"
#include "SpeedButton.h"

// Checks the text encoding, fonts, pictures, background fill and controls that stand in for their
// Windows counterparts. Each slot is a test of its own; where a slot has a partner ending in
// _data, Qt Test calls that partner first and then runs the test once for each row it added, with
// QFETCH reading the columns by name. The tests share no objects: each builds its own widgets, and
// those that need focus or keys first pass their window through showActive. Painted results are
// judged by the colours of single pixels, edited ones by the text and cursor left in the field.
class PlatformTest : public QObject {
  Q_OBJECT
 private slots:
  void codePage_data();
  void codePage();
  void everyByteRoundTrips();
  void windowsFonts_data();
  void windowsFonts();
  void picturesLoad();

  void pittsburg_data();
  void pittsburg();
  void unknownPatternIsPlain();

  void radioGroupSignals_data();
  void radioGroupSignals();
  void radioGroupItems();
  void tabStopOnChecked_data();
  void tabStopOnChecked();

  void qtInputMask_data();
  void qtInputMask();
  void maskEditText_data();
  void maskEditText();

  void speedButton();

  void withoutUnencodable_data();
  void withoutUnencodable();
  void memoTypedPastedComposed();
  void memoShiftReturnStartsALine();
  void lineEditTypedAndPasted();
  void displayedLinesBeforeShown();
};

void PlatformTest::codePage_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QByteArray>("bytes");  // empty when the text cannot be encoded
  // The index of the first character that cannot be encoded, in UTF-16 units, or -1 when all can.
  // In "ab中" it is 2.
  QTest::addColumn<int>("firstBad");

  QTest::newRow("ascii") << QString("Ici votre message") << QByteArray("Ici votre message") << -1;
  // The escape \xE9 ends by itself at the t, which is no hexadecimal digit. A letter from a to f
  // there would be taken into the escape.
  QTest::newRow("accents, euro, oe")
      << QString::fromUtf8("été € œ") << QByteArray("\xE9t\xE9 \x80 \x9C") << -1;
  QTest::newRow("CJK") << QString::fromUtf8("ab中") << QByteArray() << 2;
  // The emoji takes two UTF-16 units, at 1 and 2, and the index reported is that of the first of
  // the pair.
  QTest::newRow("emoji") << QString::fromUtf8("é😀x") << QByteArray() << 1;
  QTest::newRow("lone surrogate") << (QString("a") + QChar(0xD800)) << QByteArray() << 1;
}

void PlatformTest::codePage() {
  QFETCH(QString, text);
  QFETCH(QByteArray, bytes);
  QFETCH(int, firstBad);
  // It starts at -1 and a successful encoding must leave it so, since the rows that can be encoded
  // expect -1 back.
  qsizetype bad = -1;
  const auto encoded = toCp1252(text, &bad);
  QCOMPARE(encoded.has_value(), firstBad < 0);
  QCOMPARE(int(bad), firstBad);
  // The way back is checked only when there are bytes: the rows with a character outside the code
  // page end at the index.
  if (encoded) {
    QCOMPARE(QByteArray::fromStdString(*encoded), bytes);
    QCOMPARE(fromCp1252(*encoded), text);
  }
}

// Every byte the model can hold decodes to a character that encodes back to it.
void PlatformTest::everyByteRoundTrips() {
  // The count starts at 1, so the zero byte is left out. The 255 others must each give exactly one
  // character, including the few values to which Windows-1252 assigns none, so that no byte is
  // lost or merged with another on the way through a QString.
  for (int b = 1; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const QString text = fromCp1252(byte);
    QCOMPARE(text.size(), 1);
    const auto back = toCp1252(text);
    // The optional is tested before it is read, and the byte is named in hexadecimal in the
    // message because this loop has no row names.
    QVERIFY2(back && *back == byte, qPrintable(QString::number(b, 16)));
    QVERIFY(isCp1252(text.at(0).unicode()));
  }
}

// "MS Sans Serif" becomes Liberation Sans one pixel in eleven smaller; other
// families keep their name and size, for the substitutions to map.
void PlatformTest::windowsFonts_data() {
  QTest::addColumn<QString>("family");
  QTest::addColumn<int>("pixels");
  QTest::addColumn<bool>("bold");
  QTest::addColumn<QString>("expectedFamily");
  QTest::addColumn<int>("expectedPixels");
  QTest::newRow("window") << "MS Sans Serif" << 11 << false << "Liberation Sans" << 10;
  // Ten elevenths of 13 is 11.8, and 12 is expected: the size is rounded to the nearest pixel,
  // where cutting the fraction off would give 11.
  QTest::newRow("bold title") << "MS Sans Serif" << 13 << true << "Liberation Sans" << 12;
  QTest::newRow("Arial") << "Arial" << 11 << false << "Arial" << 11;
  QTest::newRow("Courier") << "Courier" << 13 << false << "Courier" << 13;
}

void PlatformTest::windowsFonts() {
  QFETCH(QString, family);
  QFETCH(int, pixels);
  QFETCH(bool, bold);
  QFETCH(QString, expectedFamily);
  QFETCH(int, expectedPixels);
  const QFont font = windowsFont(family, pixels, bold);
  // QFont::family gives the name that was asked for, not that of the font found on the machine, so
  // this holds whether or not the family is installed.
  QCOMPARE(font.family(), expectedFamily);
  QCOMPARE(font.pixelSize(), expectedPixels);
  QCOMPARE(font.bold(), bold);
}

// The pictures are compiled in and the SVG loader is present at run time.
void PlatformTest::picturesLoad() {
  for (const char* path : {PictureWarning, PictureError, PictureInformation, PictureConfirmation}) {
    const QPixmap p(QString::fromLatin1(path));
    QVERIFY2(!p.isNull(), path);
    QCOMPARE(p.size(), QSize(PictureSize, PictureSize));
  }
}

// ---- Background fill

namespace {
// Three colours far apart, so every pixel tells which one it was painted in.
QPalette distinctPalette() {
  QPalette palette;
  // setColor without a colour group sets the active, inactive and disabled colours alike, so the
  // fill looks the same in a widget that is never shown. The three roles are the ones colourAt
  // calls face, highlight and shadow.
  palette.setColor(QPalette::Button, QColor(200, 0, 0));
  palette.setColor(QPalette::Light, QColor(0, 200, 0));
  palette.setColor(QPalette::Dark, QColor(0, 0, 200));
  return palette;
}

QImage paintedFill(const QString& pattern, QSize size) {
  TDCFormFill fill;
  fill.setPalette(distinctPalette());
  fill.setPattern(pattern);
  fill.resize(size);
  // grab paints the widget without showing it, at the widget's own device-pixel ratio. The caller
  // expects 75 x 65 pixels back, so it counts on that ratio being 1.
  return fill.grab().toImage();
}

// The fill painted as on a screen with `ratio` device pixels to the pixel.
QImage paintedFillAt(qreal ratio, QSize size) {
  TDCFormFill fill;
  fill.setPalette(distinctPalette());
  fill.setPattern("Pittsburg");
  fill.resize(size);
  QImage image(size * ratio, QImage::Format_RGB32);
  // The ratio must be set before rendering: it makes the painter scale, so that 75 x 65 pixels of
  // the widget cover 225 x 195 of the image at ratio 3.
  image.setDevicePixelRatio(ratio);
  // A new QImage holds undefined pixels. Black is none of the three colours, so a pixel the fill
  // leaves out shows up as "#000000" in the failure message.
  image.fill(Qt::black);
  fill.render(&image);
  return image;
}

// The palette colour a pixel mostly is; an antialiased edge pixel counts as
// the colour that covers most of it.
QString colourAt(const QImage& image, QPoint at) {
  // Each palette colour has one channel at 200 and the others at 0, so above 150 means more than
  // three quarters covered, and below 50 less than a quarter of another colour. A pixel half face
  // and half highlight is about (100, 100, 0), passes none of the tests and comes back as its own
  // hexadecimal name.
  const QColor c = image.pixelColor(at);
  if (c.red() > 150 && c.green() < 50 && c.blue() < 50) return "face";
  if (c.green() > 150 && c.red() < 50 && c.blue() < 50) return "highlight";
  if (c.blue() > 150 && c.red() < 50 && c.green() < 50) return "shadow";
  return c.name();
}
}  // namespace

void PlatformTest::pittsburg_data() {
  QTest::addColumn<qreal>("ratio");
  QTest::addColumn<QPoint>("at");
  QTest::addColumn<QString>("colour");
  // Points are in pixels of the widget, and those of later tiles are points of the first moved by
  // 30: the stud's highlight at (14, 16) comes back at (44, 16) and at (14, 46). The last point,
  // (74, 46), is 60 + 14 and 30 + 16, in the last column of a 75-pixel-wide fill, so a tile cut by
  // the edge must still be drawn.
  const std::pair<const char*, QPoint> highlights[] = {{"top-left corner", {0, 0}},
                                                       {"top edge", {12, 0}},
                                                       {"left edge", {0, 12}},
                                                       {"stud's highlight", {14, 16}},
                                                       {"second column's edge", {30, 12}},
                                                       {"second column's stud", {44, 16}},
                                                       {"second row's edge", {12, 30}},
                                                       {"second row's stud", {14, 46}},
                                                       {"cut tile at the right edge", {74, 46}}};
  // The two corners where a light edge meets a dark one, (29, 0) and (0, 29), belong to the
  // shadow; only the top-left corner is light.
  const std::pair<const char*, QPoint> shadows[] = {{"top-right corner", {29, 0}},
                                                    {"bottom-left corner", {0, 29}},
                                                    {"bottom edge", {12, 29}},
                                                    {"right edge", {29, 12}},
                                                    {"stud's shadow below", {14, 27}},
                                                    {"stud's shadow right", {25, 16}},
                                                    {"second column's right edge", {59, 12}}};
  // The points one pixel in from each edge, such as (12, 1) and (28, 12), hold the raised edge to
  // a width of one pixel.
  const std::pair<const char*, QPoint> faces[] = {{"face, top left", {2, 2}},
                                                  {"face inside the top edge", {12, 1}},
                                                  {"face inside the left edge", {1, 12}},
                                                  {"face inside the bottom edge", {12, 28}},
                                                  {"face inside the right edge", {28, 12}},
                                                  {"face, top right", {27, 2}},
                                                  {"face, bottom left", {2, 27}},
                                                  {"face above the stud", {14, 4}}};
  // On a scaled screen each pixel of the pattern becomes a square of device
  // pixels all of its colour: tiles, edges and studs stay where they were.
  for (qreal ratio : {1.0, 2.0, 3.0}) {
    // The ratio goes into the row's name as well, because the same points are added again for each
    // ratio and the names must tell them apart.
    auto add = [ratio](const char* name, QPoint at, const char* colour) {
      QTest::addRow("%s, x%g", name, ratio) << ratio << at << QString(colour);
    };
    for (const auto& [name, at] : highlights) add(name, at, "highlight");
    for (const auto& [name, at] : shadows) add(name, at, "shadow");
    for (const auto& [name, at] : faces) add(name, at, "face");
  }
}

// 30 x 30 tiles from the top-left corner, each raised with a stud on it.
void PlatformTest::pittsburg() {
  QFETCH(qreal, ratio);
  QFETCH(QPoint, at);
  QFETCH(QString, colour);
  // Ratio 1 goes through grab and the others through render into an image of their own, so both
  // ways of painting are covered.
  const QImage image =
      ratio == 1.0 ? paintedFill("Pittsburg", QSize(75, 65)) : paintedFillAt(ratio, QSize(75, 65));
  // The ratios are whole numbers, so nothing is lost in the conversion and each pixel of the
  // pattern maps to a square of r x r device pixels.
  const int r = static_cast<int>(ratio);
  QCOMPARE(image.size(), QSize(75, 65) * r);
  for (int dy = 0; dy < r; ++dy)
    for (int dx = 0; dx < r; ++dx) {
      // At ratio 3 the point (14, 16) covers the device pixels from (42, 48) to (44, 50), and all
      // nine must have the colour of the row.
      const QPoint device = at * r + QPoint(dx, dy);
      QVERIFY2(colourAt(image, device) == colour, qPrintable(QString("device pixel (%1, %2) is %3")
                                                                 .arg(device.x())
                                                                 .arg(device.y())
                                                                 .arg(colourAt(image, device))));
    }
}

void PlatformTest::unknownPatternIsPlain() {
  // The lower-case name is among the unknown ones: pattern names are matched with their case. The
  // area of 40 x 35 is larger than one 30 x 30 tile, so the edges of a tile drawn by mistake would
  // fall inside it.
  for (const QString& pattern : {QString(), QString("pittsburg"), QString("Chicago")}) {
    const QImage image = paintedFill(pattern, QSize(40, 35));
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        QVERIFY2(colourAt(image, {x, y}) == "face", qPrintable(pattern));
  }
}

// ---- Radio group

namespace {
// On the indicator: a radio button reacts to clicks on its indicator and caption only.
void clickRadio(QAbstractButton* button) {
  // Seven pixels from the left and half way down lies within the indicator. The centre of a wide
  // button could fall to the right of a short caption, where the click would do nothing.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(7, button->height() / 2));
}

void showActive(QWidget* window) {
  window->show();
  // Focus and key events depend on an active window, and showing one does not promise that it
  // becomes active, hence the request and the wait. QVERIFY returns from this helper only: if the
  // wait fails, the test is marked failed but its remaining lines still run.
  QApplication::setActiveWindow(window);
  QVERIFY(QTest::qWaitForWindowActive(window));
}

// Each character as a keyboard would send it, those beyond the basic plane whole.
void typeText(QWidget* widget, const QString& text) {
  // QTest::keyClicks would send the two halves of a surrogate pair as two keys. Going through
  // UCS-4 gives one event for each character, so 😀 arrives as a single text of two units. The key
  // code is unknown because the fields take the text of the event.
  for (char32_t c : text.toUcs4())
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString::fromUcs4(&c, 1),
                        Qt::NoModifier);
}
}  // namespace

void PlatformTest::radioGroupSignals_data() {
  // Each action starts from item 0 of three and is a word with an optional number, as in "click
  // 2". The signalled list holds the argument of every signal expected, in order, so an empty list
  // means that none may come.
  QTest::addColumn<QString>("action");
  QTest::addColumn<QList<int>>("signalled");
  QTest::addColumn<int>("indexAfter");
  QTest::newRow("mouse on another item") << "click 2" << QList<int>{2} << 2;
  QTest::newRow("mouse on the selected item") << "click 0" << QList<int>{} << 0;
  QTest::newRow("arrow key") << "down" << QList<int>{1} << 1;
  QTest::newRow("space on the selected item") << "space" << QList<int>{} << 0;
  QTest::newRow("set another") << "set 2" << QList<int>{2} << 2;
  QTest::newRow("set the selected") << "set 0" << QList<int>{} << 0;
  QTest::newRow("set none") << "set -1" << QList<int>{-1} << -1;
  // Valid items are 0 to 2, so 3 clears the selection and is signalled as -1, the value the group
  // then holds, not as the 3 that was asked for.
  QTest::newRow("set outside the items") << "set 3" << QList<int>{-1} << -1;
}

// The signal tells real changes of the selection only, whatever makes them.
void PlatformTest::radioGroupSignals() {
  QFETCH(QString, action);
  QFETCH(QList<int>, signalled);
  QFETCH(int, indexAfter);
  TRadioGroup group;
  group.setTitle(" Style ");
  group.setItems({"un", "deux", "trois"});
  // The items must be there first, as an index outside them selects nothing. The spy is created
  // after this, so the starting selection is not counted among the signals.
  group.setItemIndex(0);
  group.resize(122, 97);
  showActive(&group);
  group.Buttons(0)->setFocus();
  QSignalSpy spy(&group, &TRadioGroup::itemIndexChanged);

  const QStringList words = action.split(' ');
  if (words[0] == "click") clickRadio(group.Buttons(words[1].toInt()));
  if (words[0] == "down") QTest::keyClick(group.Buttons(0), Qt::Key_Down);
  if (words[0] == "space") QTest::keyClick(group.Buttons(0), Qt::Key_Space);
  if (words[0] == "set") group.setItemIndex(words[1].toInt());

  QList<int> got;
  // Each entry of the spy is the argument list of one signal, and the new index is its first
  // argument.
  for (const QList<QVariant>& call : spy) got.append(call.at(0).toInt());
  QCOMPARE(got, signalled);
  QCOMPARE(group.ItemIndex(), indexAfter);
  for (int i = 0; i < 3; ++i) QCOMPARE(group.Buttons(i)->isChecked(), i == indexAfter);
}

void PlatformTest::radioGroupItems() {
  TRadioGroup group;
  group.setTitle(" Boutons ");
  group.resize(182, 145);
  const QStringList items{"OK", "OK  Annuler", "Oui  Non", "Oui  Non  Annuler"};
  group.setItems(items);
  QCOMPARE(group.Items(), items);
  QCOMPARE(group.ItemIndex(), -1);
  QVERIFY(!group.Buttons(-1) && !group.Buttons(4));
  QSignalSpy spy(&group, &TRadioGroup::itemIndexChanged);
  // With nothing selected, an index outside the items changes nothing and so must stay silent,
  // unlike the same request made while an item is selected.
  group.setItemIndex(7);
  QCOMPARE(group.ItemIndex(), -1);
  QCOMPARE(spy.size(), 0);

  // One column below the caption, top to bottom, inside the box.
  int previousBottom = group.fontMetrics().height();
  for (int i = 0; i < items.size(); ++i) {
    const QRadioButton* b = group.Buttons(i);
    QCOMPARE(b->text(), items[i]);
    QVERIFY(b->height() >= b->sizeHint().height());
    QVERIFY(b->y() >= previousBottom);
    QVERIFY(group.rect().contains(b->geometry()));
    // QRect::bottom is the last row inside the rectangle, so the next button may start one further
    // down: a button at y 20 with height 17 ends at row 36, and the next may begin at 37.
    previousBottom = b->geometry().bottom() + 1;
  }

  group.setItemIndex(3);
  group.setItems({"Oui", "Non"});
  // No event loop runs between setItems and this count, so the four old buttons must be gone at
  // once; buttons left to deleteLater would still be found here.
  QCOMPARE(group.findChildren<QRadioButton*>().size(), 2);
  // The old selection, 3, does not carry over to the new items: setting items leaves none
  // selected.
  QCOMPARE(group.ItemIndex(), -1);
  group.setItemIndex(1);
  QCOMPARE(group.ItemIndex(), 1);
}

void PlatformTest::tabStopOnChecked_data() {
  QTest::addColumn<bool>("radioGroup");
  QTest::newRow("radio group") << true;
  QTest::newRow("group box of radio buttons") << false;
}

// Tab enters a set of radio buttons on the checked one and leaves it at once;
// the arrow keys move within it.
void PlatformTest::tabStopOnChecked() {
  QFETCH(bool, radioGroup);
  QWidget window;
  auto* before = new QLineEdit(&window);
  QGroupBox* box = radioGroup ? new TRadioGroup(&window) : new QGroupBox(&window);
  auto* after = new QLineEdit(&window);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(before);
  layout->addWidget(box);
  layout->addWidget(after);
  QList<QAbstractButton*> buttons;
  // The two branches build the same three buttons with the second one checked. The radio group has
  // to place its buttons in the tab order by itself, between the neighbours already linked to it,
  // while the plain box has them linked by hand and then handed to keepTabStopOnChecked.
  if (radioGroup) {
    // As a window's designer file does it: tab order first, items later.
    QWidget::setTabOrder(before, box);
    QWidget::setTabOrder(box, after);
    auto* group = static_cast<TRadioGroup*>(box);
    group->setItems({"un", "deux", "trois"});
    group->setItemIndex(1);
    for (int i = 0; i < 3; ++i) buttons.append(group->Buttons(i));
  } else {
    auto* boxLayout = new QVBoxLayout(box);
    for (const char* caption : {"un", "deux", "trois"}) {
      buttons.append(new QRadioButton(caption, box));
      boxLayout->addWidget(buttons.last());
    }
    QWidget::setTabOrder(before, buttons[0]);
    QWidget::setTabOrder(buttons[0], buttons[1]);
    QWidget::setTabOrder(buttons[1], buttons[2]);
    QWidget::setTabOrder(buttons[2], after);
    buttons[1]->setChecked(true);
    keepTabStopOnChecked(box);
  }
  showActive(&window);

  before->setFocus();
  // Keys go to whatever widget has the focus at that moment, so each step starts where the one
  // before it ended.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), buttons[1]);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), after);
  // Coming back from the field after the set must also land on the checked button, not on the last
  // one.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  QCOMPARE(QApplication::focusWidget(), buttons[1]);

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  QCOMPARE(QApplication::focusWidget(), buttons[2]);
  QVERIFY(buttons[2]->isChecked());
  // The check has moved to the third button, and the tab stop must move with it: leaving backwards
  // skips the other two, and Tab then returns to the third, not to the second where it first
  // entered.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  QCOMPARE(QApplication::focusWidget(), before);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), buttons[2]);
}

// ---- Masked edit

void PlatformTest::qtInputMask_data() {
  QTest::addColumn<QString>("editMask");
  QTest::addColumn<QString>("qt");
  // The digits trade places between the two notations: 9 is an optional digit in the edit mask and
  // a required one in Qt, and 0 the other way round. The field between the semicolons has no
  // counterpart in the result; the last one, the blank, is kept.
  QTest::newRow("optional digits, blank shown as a space") << "9999;1; "
                                                           << "0000; ";
  // Without its last two fields a mask gets an underscore as its blank.
  QTest::newRow("required digits, default blank") << "000"
                                                  << "999;_";
  QTest::newRow("letters, letters or digits, anything") << "LlAaCc"
                                                        << "AaNnXx;_";
  // The pair <> ends the forced case, which Qt writes as an exclamation mark.
  QTest::newRow("case") << ">LL<ll<>cc"
                        << ">AA<aa!xx;_";
  QTest::newRow("literals") << "(000) 000-0000;1;_"
                            << "(999) 999-9999;_";
  // N and X are plain text in the edit mask but mask characters to Qt, so they gain a backslash;
  // the hyphen means nothing to Qt and goes through as it is.
  QTest::newRow("literals that Qt reads as mask") << "N0-X9"
                                                  << "\\N9-\\X0;_";
  // The escape is decided anew for Qt: a literal 0 still needs its backslash, while a literal L,
  // which Qt does not read as a mask character, loses it.
  QTest::newRow("escaped mask characters") << "\\0\\L9"
                                           << "\\0L0;_";
  // An underscore inside the mask itself stands for a literal space, unlike the one after the
  // semicolon, which is the blank.
  QTest::newRow("blank placeholder") << "00_00"
                                     << "99 99;_";
  QTest::newRow("no mask") << ""
                           << "";
}

void PlatformTest::qtInputMask() {
  QFETCH(QString, editMask);
  QFETCH(QString, qt);
  QCOMPARE(TMaskEdit::qtInputMask(editMask), qt);
}

void PlatformTest::maskEditText_data() {
  // Tells an emptied field from an untouched one, as both have nothing typed.
  QTest::addColumn<bool>("clear");
  QTest::addColumn<QString>("typed");  // over the whole field
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QString>("text");
  QTest::newRow("as it starts") << false << ""
                                << "0   "
                                << "0";
  QTest::newRow("digits") << false << "12"
                          << "12  "
                          << "12";
  // A refused letter does not use up a position: the 2 of "a1b2" lands right after the 1.
  QTest::newRow("letters refused") << false << "a1b2"
                                   << "12  "
                                   << "12";
  QTest::newRow("four digits at most") << false << "123456"
                                       << "1234"
                                       << "1234";
  QTest::newRow("blanks only") << true << ""
                               << "    "
                               << "";
  // Only trailing blanks are dropped when the text is read, so the one in front and the one in the
  // middle stay.
  QTest::newRow("blank inside kept") << false << " 1 2"
                                     << " 1 2"
                                     << " 1 2";
}

// Up to four optional digits, blank positions shown as spaces; the text
// reads back without its trailing blanks.
void PlatformTest::maskEditText() {
  QFETCH(bool, clear);
  QFETCH(QString, typed);
  QFETCH(QString, shown);
  QFETCH(QString, text);
  TMaskEdit edit;
  // The mask comes before the text, so that the text is fitted into its four positions.
  edit.setEditMask("9999;1; ");
  edit.setText("0   ");
  showActive(&edit);
  if (clear || !typed.isEmpty()) {
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    // Typing has to begin at the first position of the mask, whatever place the deletion left the
    // cursor in.
    edit.home(false);
    QTest::keyClicks(&edit, typed);
  }
  QCOMPARE(edit.EditMask(), QString("9999;1; "));
  QCOMPARE(edit.displayText(), shown);
  QCOMPARE(edit.Text(), text);
}

// ---- Tool button

// Reached by mouse only, and its picture and caption both fit a 90 x 30 button.
void PlatformTest::speedButton() {
  QWidget window;
  auto* edit = new QLineEdit(&window);
  auto* button = new TSpeedButton(&window);
  QFont windowFont("Liberation Sans");
  // The family and size are fixed so that the caption's measured extent does not depend on the
  // desktop's own font.
  windowFont.setPixelSize(10);
  window.setFont(windowFont);
  QPixmap red(16, 16);
  red.fill(Qt::red);
  button->setIcon(QIcon(red));
  button->setIconSize(QSize(16, 16));
  button->setText("Construire");
  button->setGeometry(10, 40, 90, 30);
  showActive(&window);
  edit->setFocus();

  QSignalSpy clicked(button, &QToolButton::clicked);
  QTest::mouseClick(button, Qt::LeftButton);
  QCOMPARE(clicked.size(), 1);
  // The field had the focus before the click and must keep it, so a click on the button does not
  // take the user out of what is being edited.
  QCOMPARE(QApplication::focusWidget(), edit);
  QCOMPARE(button->focusPolicy(), Qt::NoFocus);

  // Where the picture's red and the caption's dark pixels lie.
  QTest::mouseMove(edit);
  const QImage image = button->grab().toImage();
  QRect picture, caption;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Both rectangles start out null, and uniting a null rectangle with a pixel gives that
      // pixel, so each grows to the bounds of its colour. Pure red has a lightness of 127, above
      // the caption's limit of 110, and the button's frame must be lighter than that limit too, or
      // it would stretch the caption's bounds to the edges.
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
        picture |= QRect(x, y, 1, 1);
      else if (c.lightness() < 110)
        caption |= QRect(x, y, 1, 1);
    }
  QCOMPARE(picture.size(), QSize(16, 16));
  // A 16-pixel picture centred in 90 covers columns 37 to 52, and QRect rounds their centre down
  // to 44, hence the tolerance of one pixel.
  QVERIFY(qAbs(picture.center().x() - 45) <= 1);
  QVERIFY2(caption.top() > picture.bottom(), "the caption lies under the picture");
  // Rows run from 0 to 29 and columns from 0 to 89. A caption that reached the outermost ones
  // could have been cut, so they must stay free of it.
  QVERIFY2(caption.bottom() < 29 && caption.left() > 0 && caption.right() < 89,
           "the caption is not cut");
  QVERIFY(qAbs(caption.center().x() - 45) <= 2);
}

// ---- Fields of the code page

void PlatformTest::withoutUnencodable_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("kept");
  QTest::newRow("all encodable") << QString::fromUtf8("l'été € œ")
                                 << QString::fromUtf8("l'été € œ");
  QTest::newRow("CJK") << QString::fromUtf8("a中b") << "ab";
  QTest::newRow("emoji") << QString::fromUtf8("é😀x") << QString::fromUtf8("éx");
  QTest::newRow("lone surrogates") << (QString("a") + QChar(0xD800) + "b" + QChar(0xDC00)) << "ab";
  // The separator is dropped like any other character the code page lacks; it is not turned into a
  // line end.
  QTest::newRow("line separator") << (QString("a") + QChar::LineSeparator + "b") << "ab";
  QTest::newRow("empty") << ""
                         << "";
}

void PlatformTest::withoutUnencodable() {
  QFETCH(QString, text);
  QFETCH(QString, kept);
  // The leading :: is needed: inside the class the plain name finds this test slot, which hides
  // the function under test.
  QCOMPARE(::withoutUnencodable(text), kept);
}

// Typed, pasted and composed text goes in without what the code page lacks,
// as one undoable step, with the cursor after it.
void PlatformTest::memoTypedPastedComposed() {
  CodePageMemo memo;
  showActive(&memo);
  memo.setFocus();
  typeText(&memo, QString::fromUtf8("é€œ中😀a"));
  QCOMPARE(memo.toPlainText(), QString::fromUtf8("é€œa"));

  QApplication::clipboard()->setText(QString::fromUtf8("b中c😀\nœ"));
  QTest::keySequence(&memo, QKeySequence::Paste);
  QCOMPARE(memo.toPlainText(), QString::fromUtf8("é€œabc\nœ"));
  // The cursor is counted in the filtered text, here 8 units, not in the longer text that was on
  // the clipboard.
  QCOMPARE(memo.textCursor().position(), memo.toPlainText().size());
  // A single undo must take back the whole paste, across its line end, and leave the typed text
  // alone.
  memo.undo();
  QCOMPARE(memo.toPlainText(), QString::fromUtf8("é€œa"));
  // Undo may leave the cursor elsewhere, and the composed text below is expected at the end.
  memo.moveCursor(QTextCursor::End);

  QInputMethodEvent composed;
  composed.setCommitString(QString::fromUtf8("x中y"));
  QApplication::sendEvent(&memo, &composed);
  QCOMPARE(memo.toPlainText(), QString::fromUtf8("é€œaxy"));

  // When nothing of the pasted text can be kept, the memo stays as it was.
  QApplication::clipboard()->setText(QString::fromUtf8("中"));
  QTest::keySequence(&memo, QKeySequence::Paste);
  QCOMPARE(memo.toPlainText(), QString::fromUtf8("é€œaxy"));
}

// A soft line break would hide a line end the code page cannot write.
void PlatformTest::memoShiftReturnStartsALine() {
  CodePageMemo memo;
  showActive(&memo);
  QTest::keyClicks(&memo, "a");
  QTest::keyClick(&memo, Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(&memo, "b");
  // By default Qt's text control answers Shift+Return with a line separator inside the same block,
  // which would leave the count at 1. Two blocks mean a real line end.
  QCOMPARE(memo.document()->blockCount(), 2);
  QCOMPARE(memo.document()->firstBlock().text(), QString("a"));
  QCOMPARE(memo.displayedLines(), (QStringList{"a", "b"}));
}

void PlatformTest::lineEditTypedAndPasted() {
  CodePageEdit edit;
  showActive(&edit);
  edit.setText("abcd");
  edit.setCursorPosition(2);
  QApplication::clipboard()->setText(QString::fromUtf8("中é😀"));
  QTest::keySequence(&edit, QKeySequence::Paste);
  QCOMPARE(edit.text(), QString::fromUtf8("abécd"));
  // Only the é of the three pasted characters goes in, so the cursor moves from 2 to 3.
  QCOMPARE(edit.cursorPosition(), 3);
  // QLineEdit::setText clears the undo history, so the paste is the only step there is to undo.
  edit.undo();
  QCOMPARE(edit.text(), QString("abcd"));

  edit.end(false);
  typeText(&edit, QString::fromUtf8("中€😀"));
  QCOMPARE(edit.text(), QString::fromUtf8("abcd€"));
  // Text set by the program is filtered as well, not only what the user types or pastes.
  edit.setText(QString::fromUtf8("x中"));
  QCOMPARE(edit.text(), QString("x"));
}

// A window not shown yet reads its memo as it will show it.
void PlatformTest::displayedLinesBeforeShown() {
  QWidget window;
  auto* memo = new CodePageMemo(&window);
  // The memo has a fixed geometry and no layout, so showing and resizing the window does not
  // change its width. With the scroll bar off, the width left for wrapping stays the same too, and
  // the two readings can be compared.
  memo->setGeometry(0, 0, 90, 61);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setPlainText("un deux trois quatre cinq six sept");
  const QStringList hidden = memo->displayedLines();
  // More than two lines prove that the text was already wrapped to 90 pixels; otherwise two equal
  // readings of one unwrapped line would pass.
  QVERIFY2(hidden.size() > 2, qPrintable(hidden.join('|')));
  window.resize(200, 100);
  showActive(&window);
  QCOMPARE(memo->displayedLines(), hidden);
}

// Supplies a main that creates the QApplication the widgets need and runs the slots in the order
// they are declared. The include after it brings in the meta-object code that Q_OBJECT requires
// for a class defined in a .cpp file.
QTEST_MAIN(PlatformTest)
#include "test_platform.moc"

// The text fields as a careless or hostile user meets them: text set by an
// assistive tool or by the program, digits of other scripts, drops the field
// cannot take whole, and the word the user gets when characters are left out.
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QRegularExpression>
#include <QTest>
#include <QToolTip>
#include <functional>

#include "CodePage.h"
#include "CodePageEdits.h"
#include "MaskEdit.h"

// Lets a setter travel as a test column, through addColumn and QFETCH. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace and before the first use; that is why
// the type is spelled out rather than named Setter. Its comma lies inside parentheses, so the
// macro still sees one argument.
Q_DECLARE_METATYPE(std::function<void(QWidget*, const QString&)>)

namespace {
using Setter = std::function<void(QWidget*, const QString&)>;

// Paste and focus checks need an active window, hence the wait. A QVERIFY that fails here records
// the failure but returns from this helper only: the calling test goes on.
void showActive(QWidget* window) {
  window->show();
  QApplication::setActiveWindow(window);
  QVERIFY(QTest::qWaitForWindowActive(window));
}

// What the user sees in the field, which must be a QPlainTextEdit or a QLineEdit. With a mask,
// text() drops the blank positions, so displayText() is read instead: two digits in a mask of four
// give "13  ", not "13".
QString textOf(QWidget* field) {
  if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) return memo->toPlainText();
  auto* line = qobject_cast<QLineEdit*>(field);
  return line->inputMask().isEmpty() ? line->text() : line->displayText();
}

QAccessibleEditableTextInterface* editable(QWidget* field) {
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(field);
  return node ? node->editableTextInterface() : nullptr;
}

// The ways text gets into a field besides the keyboard.
const std::pair<const char*, Setter> setters[] = {
    {"accessible text replaced",
     [](QWidget* f, const QString& t) {
       // The count is read just before the call so that the range covers whatever the field holds
       // at that moment.
       QAccessibleInterface* node = QAccessible::queryAccessibleInterface(f);
       editable(f)->replaceText(0, node->textInterface()->characterCount(), t);
     }},
    {"accessible text inserted",
     [](QWidget* f, const QString& t) {
       QAccessible::queryAccessibleInterface(f)->textInterface()->setCursorPosition(0);
       editable(f)->insertText(0, t);
     }},
    {"accessible value set",
     [](QWidget* f, const QString& t) {
       QAccessible::queryAccessibleInterface(f)->setText(QAccessible::Value, t);
     }},
    {"set by the program",
     [](QWidget* f, const QString& t) {
       // One of the two casts gives null for any given field, so one of the two lines acts.
       if (auto* memo = qobject_cast<QPlainTextEdit*>(f)) memo->setPlainText(t);
       if (auto* line = qobject_cast<QLineEdit*>(f)) line->setText(t);
     }},
    {"inserted by the program",
     [](QWidget* f, const QString& t) {
       // textCursor() returns a copy, but inserting through it still edits the memo's document.
       if (auto* memo = qobject_cast<QPlainTextEdit*>(f)) memo->textCursor().insertText(t);
       if (auto* line = qobject_cast<QLineEdit*>(f)) line->insert(t);
     }},
    {"pasted",
     [](QWidget* f, const QString& t) {
       // Goes through the real clipboard and the platform's paste shortcut, so it replaces what
       // the clipboard held and takes the field's own key handling.
       QApplication::clipboard()->setText(t);
       QTest::keySequence(f, QKeySequence::Paste);
     }},
};

bool memoTarget(QWidget* field) { return qobject_cast<QPlainTextEdit*>(field); }

// A drag that offers text, as a move, at the field's middle.
struct Drop {
  explicit Drop(const QString& text) { data.setText(text); }
  // Whether the field takes the drop; the drag source deletes moved text
  // only then.
  bool into(QWidget* field) {
    // A QPlainTextEdit is a scroll area and takes drags on its viewport; a line edit takes them
    // itself.
    QWidget* target = field;
    if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) target = memo->viewport();
    // At the start of a line edit: a mask takes digits from the cursor on.
    const QPoint at(memoTarget(field) ? target->width() - 2 : 2, target->height() / 2);
    // Enter, move and drop are sent in the order of a real drag, and a stage the field does not
    // accept ends it: no drop event follows a refused enter or move.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &move);
    if (!move.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    // Both are checked because a target can accept the event and still set the action to
    // IgnoreAction, which tells the source that nothing was moved.
    return drop.isAccepted() && drop.dropAction() != Qt::IgnoreAction;
  }
  // The events hold a pointer to this, so the Drop must live until into() returns.
  QMimeData data;
};
}  // namespace

// Qt Test runs each private slot as a test, once for each row added by the slot of the same name
// ending in _data.
class FieldsTest : public QObject {
  Q_OBJECT
 private slots:
  // Runs after every row too, so a tooltip left by one row cannot satisfy the visibility check of
  // the next.
  void cleanup() { QToolTip::hideText(); }

  void everyWayIn_data();
  void everyWayIn();
  void leftOutNotice_data();
  void leftOutNotice();
  void leftOutToldAtTheCursor_data();
  void leftOutToldAtTheCursor();
  void maskDigits_data();
  void maskDigits();
  void dropsTakenWholeOrRefused_data();
  void dropsTakenWholeOrRefused();
};

// What a composing field shows is what the program writes, whichever way
// the text came in.
void FieldsTest::everyWayIn_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<Setter>("set");
  QTest::addColumn<QString>("offered");
  QTest::addColumn<QString>("shown");
  // Six setters by three fields make 18 rows. In "AT 中文 😀 fin" the two ideographs and the emoji go
  // but the spaces around them stay, hence three spaces in a row; œ and € stay because
  // Windows-1252 has them.
  for (const auto& [name, setter] : setters) {
    QTest::addRow("memo, %s", name) << "memo" << setter << QString::fromUtf8("AT 中文 😀 fin\nœ€")
                                    << QString::fromUtf8("AT   fin\nœ€");
    QTest::addRow("line, %s", name)
        << "line" << setter << QString::fromUtf8("AT 中文 😀 fin") << QString::fromUtf8("AT   fin");
    // A full-width 1 and an Arabic-Indic 3 become ASCII digits, and the two positions left empty
    // show as spaces: "13  ".
    QTest::addRow("mask, %s", name)
        << "mask" << setter << QString::fromUtf8("１٣") << QString::fromUtf8("13  ");
  }
}

void FieldsTest::everyWayIn() {
  QFETCH(QString, field);
  QFETCH(Setter, set);
  QFETCH(QString, offered);
  QFETCH(QString, shown);
  // The field starts empty, so replacing and inserting must give the same text, and one expected
  // value serves all the setters.
  std::unique_ptr<QWidget> widget;
  if (field == "memo") widget = std::make_unique<CodePageMemo>();
  if (field == "line") widget = std::make_unique<CodePageEdit>();
  if (field == "mask") {
    // Held by its own type first, as setEditMask is not a member of QWidget; the mask is set
    // before any text arrives.
    auto mask = std::make_unique<TMaskEdit>();
    mask->setEditMask("9999;1; ");
    widget = std::move(mask);
  }
  showActive(widget.get());
  widget->setFocus();
  set(widget.get(), offered);
  QCOMPARE(textOf(widget.get()), shown);
}

void FieldsTest::leftOutNotice_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("notice");
  QTest::newRow("one character") << QString::fromUtf8("a中b")
                                 << QString::fromUtf8(
                                        "Caractère laissé de côté, la page de code Windows-1252 ne "
                                        "l'a pas : «\u00A0中\u00A0» (U+4E2D).");
  // П comes twice and is listed once, at its first place. Six letters, U+200B and the emoji make
  // exactly eight, the most that are listed, so no "autres" follows. The emoji's surrogate pair
  // counts as one character, U+1F600.
  QTest::newRow("each once, in order")
      << QString::fromUtf8("Привет") + QChar(0x200B) + QString::fromUtf8("😀П")
      << QString::fromUtf8(
             "Caractères laissés de côté, la page de code Windows-1252 ne les a pas : "
             "«\u00A0П\u00A0» "
             "(U+041F), «\u00A0р\u00A0» (U+0440), «\u00A0и\u00A0» (U+0438), «\u00A0в\u00A0» "
             "(U+0432), «\u00A0е\u00A0» (U+0435), «\u00A0т\u00A0» "
             "(U+0442), «\u00A0\u200B\u00A0» (U+200B), «\u00A0😀\u00A0» (U+1F600).");
  QTest::newRow("a lone surrogate, by its number only")
      << QString(QChar(0xD83D))
      << QString::fromUtf8(
             "Caractère laissé de côté, la page de code Windows-1252 ne l'a pas : «\u00A0\u00A0» "
             "(U+D83D).");
  // Ten letters: eight are listed and the other two are only counted, "et 2 autres".
  QTest::newRow("more than eight")
      << QString::fromUtf8("αβγδεζηθικ")
      << QString::fromUtf8(
             "Caractères laissés de côté, la page de code Windows-1252 ne les a pas : "
             "«\u00A0α\u00A0» "
             "(U+03B1), «\u00A0β\u00A0» (U+03B2), «\u00A0γ\u00A0» (U+03B3), «\u00A0δ\u00A0» "
             "(U+03B4), «\u00A0ε\u00A0» (U+03B5), «\u00A0ζ\u00A0» "
             "(U+03B6), «\u00A0η\u00A0» (U+03B7), «\u00A0θ\u00A0» (U+03B8) et 2 autres.");
}

void FieldsTest::leftOutNotice() {
  QFETCH(QString, text);
  QFETCH(QString, notice);
  // The leading :: is needed: inside the class the plain name means this test slot, which hides
  // the free function.
  QCOMPARE(::leftOutNotice(unencodableCharacters(text)), notice);
}

// The user hears of what was left out without a dialog and without losing
// the keyboard: a tooltip at the cursor.
void FieldsTest::leftOutToldAtTheCursor_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<Setter>("set");
  // Two fields by four setters make eight rows. The two ways the program itself writes are
  // skipped, so nothing is asserted here about a tooltip for them.
  for (const char* field : {"memo", "line"})
    for (const auto& [name, setter] : setters)
      if (QString(name) != "set by the program" && QString(name) != "inserted by the program")
        QTest::addRow("%s, %s", field, name) << QString(field) << setter;
}

void FieldsTest::leftOutToldAtTheCursor() {
  QFETCH(QString, field);
  QFETCH(Setter, set);
  QWidget window;
  window.resize(300, 120);
  // The window owns the field and deletes it; the fixed geometry gives the position check below a
  // known rectangle.
  QWidget* edit = field == "memo" ? static_cast<QWidget*>(new CodePageMemo(&window))
                                  : new CodePageEdit(&window);
  edit->setGeometry(10, 10, 280, field == "memo" ? 60 : 21);
  showActive(&window);
  edit->setFocus();
  set(edit, QString::fromUtf8("Привет é"));
  // The six Cyrillic letters are left out; the space and é remain.
  QCOMPARE(textOf(edit), QString::fromUtf8(" é"));
  // Polls for a while, as the tooltip need not be up as soon as the text is set.
  QTRY_VERIFY(QToolTip::isVisible());
  QVERIFY2(QToolTip::text().contains(QString::fromUtf8("«\u00A0П\u00A0» (U+041F)")),
           qPrintable(QToolTip::text()));
  QCOMPARE(QApplication::focusWidget(), edit);
  QCOMPARE(QApplication::activeWindow(), &window);
  QCOMPARE(QApplication::activeModalWidget(), nullptr);
  // Near the cursor, not somewhere on the screen.
  QWidget* tip = nullptr;
  // Qt's tooltip widget has no public class, so it is found by its class name among the top-level
  // windows.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->inherits("QTipLabel") && w->isVisible()) tip = w;
  QVERIFY(tip);
  const QRect fieldOnScreen(edit->mapToGlobal(QPoint(0, 0)), edit->size());
  // Only the tip's top left corner is tested, since its text may run well past the field. The
  // margin is 40 pixels left, above and right, and 60 below: around the line edit of 280 by 21, an
  // area of 360 by 121.
  QVERIFY2(fieldOnScreen.adjusted(-40, -40, 40, 60).contains(tip->geometry().topLeft()),
           qPrintable(QString("tip at %1,%2").arg(tip->x()).arg(tip->y())));
}

// Only the digits 0 to 9 stand in the help context, whichever way they come.
void FieldsTest::maskDigits_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("shown");
  QTest::newRow("full-width") << QString::fromUtf8("１２") << "12  ";
  QTest::newRow("Arabic-Indic") << QString::fromUtf8("٣٤") << "34  ";
  QTest::newRow("Devanagari and ASCII") << QString::fromUtf8("७8") << "78  ";
  // A character that is no digit leaves its position blank instead of being skipped: the 5 lands
  // in the second position, " 5  ".
  QTest::newRow("superscript two is no digit") << QString::fromUtf8("²5") << " 5  ";
  QTest::newRow("Roman numeral is no digit") << QString::fromUtf8("Ⅻ7") << " 7  ";
}

void FieldsTest::maskDigits() {
  QFETCH(QString, typed);
  QFETCH(QString, shown);
  TMaskEdit edit;
  edit.setEditMask("9999;1; ");
  showActive(&edit);
  edit.clear();
  // The mask fills from the cursor on, so typing has to start at the first position, with nothing
  // selected.
  edit.home(false);
  // One press and release for each QChar. The key code is unknown, so the field can go only by the
  // event's text. Characters outside the basic plane would arrive as two halves; the rows have
  // none.
  for (QChar c : typed)
    QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
  QCOMPARE(edit.displayText(), shown);
  // Text() is expected without the trailing blanks but with a leading one: "12  " gives "12", " 5
  // " gives " 5".
  QCOMPARE(edit.Text(), QString(shown).remove(QRegularExpression(" +$")));
}

// A drop goes in whole or is refused: a move from another field must never
// lose what the target leaves out.
void FieldsTest::dropsTakenWholeOrRefused_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("dropped");
  QTest::addColumn<bool>("taken");
  QTest::newRow("memo, Windows-1252 text") << "memo" << QString::fromUtf8("Été €") << true;
  QTest::newRow("memo, Cyrillic") << "memo" << QString::fromUtf8("Été Привет") << false;
  QTest::newRow("line, Windows-1252 text") << "line" << QString::fromUtf8("Été €") << true;
  QTest::newRow("line, emoji") << "line" << QString::fromUtf8("Été 😀") << false;
  QTest::newRow("mask, digits") << "mask"
                                << "12" << true;
  // Counts as taken whole although the digits are converted, since none is lost.
  QTest::newRow("mask, other digits") << "mask" << QString::fromUtf8("٣٤") << true;
  QTest::newRow("mask, words") << "mask"
                               << "Hello world" << false;
  // The 12 alone would fit, but taking it would lose "ab" from the source of a move, so the whole
  // drop is refused. The same holds below for six digits offered to four positions.
  QTest::newRow("mask, digits and a word") << "mask"
                                           << "12 ab" << false;
  QTest::newRow("mask, more digits than room") << "mask"
                                               << "123456" << false;
}

void FieldsTest::dropsTakenWholeOrRefused() {
  QFETCH(QString, field);
  QFETCH(QString, dropped);
  QFETCH(bool, taken);
  std::unique_ptr<QWidget> widget;
  if (field == "memo") widget = std::make_unique<CodePageMemo>();
  if (field == "line") widget = std::make_unique<CodePageEdit>();
  if (field == "mask") {
    auto mask = std::make_unique<TMaskEdit>();
    mask->setEditMask("9999;1; ");
    mask->clear();
    widget = std::move(mask);
  }
  widget->resize(200, 60);
  showActive(widget.get());
  // Read before the drop, so that a refusal can be shown to have changed nothing.
  const QString before = textOf(widget.get());
  Drop drop(dropped);
  QCOMPARE(drop.into(widget.get()), taken);
  if (!taken) QCOMPARE(textOf(widget.get()), before);
  // The mask is left out because it shows converted digits: a dropped "٣٤" would not be found in
  // its text.
  if (taken && field != "mask") QVERIFY(textOf(widget.get()).contains(dropped));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included after it
// because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(FieldsTest)
#include "test_fields.moc"

// SPDX-License-Identifier: MIT
// The edit fields that hold only what the code page holds.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QToolTip>
#include <memory>
#include <random>

#include "CodePageEdits.h"
#include "Input.h"
#include "TextEntry.h"
#include "WindowCheck.h"

Q_DECLARE_METATYPE(TextSetter)

class CodePageEditsTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() {
    QToolTip::hideText();
    checkNoWindowLeft();
  }
  void memoTypedPastedComposed();
  void memoShiftReturnStartsALine();
  void lineEditTypedAndPasted();
  void displayedLinesBeforeShown();
  void displayedLinesAsTheFieldShowsThem_data();
  void displayedLinesAsTheFieldShowsThem();
  void lineEditLineEndsBecomeBlanks();
  void everyWayIn_data();
  void everyWayIn();
  void leftOutNotice_data();
  void leftOutNotice();
  void leftOutToldAtTheCursor_data();
  void leftOutToldAtTheCursor();
  void dropsTakenWholeOrRefused_data();
  void dropsTakenWholeOrRefused();
  void everyCharacterLeftOutIsTold_data();
  void everyCharacterLeftOutIsTold();
};

// Typed, pasted and composed text goes in without what the code page lacks,
// as one undoable step, with the cursor after it.
void CodePageEditsTest::memoTypedPastedComposed() {
  CodePageMemo memo;
  showActive(&memo);
  memo.setFocus();
  typeText(&memo, QString::fromUtf8("é€œ中😀a"));
  QCOMPARE(memo.toPlainText(), QString::fromUtf8("é€œa"));

  QApplication::clipboard()->setText(QString::fromUtf8("b中c😀\nœ"));
  QTest::keySequence(&memo, QKeySequence::Paste);
  QCOMPARE(memo.toPlainText(), QString::fromUtf8("é€œabc\nœ"));
  QCOMPARE(memo.textCursor().position(), memo.toPlainText().size());
  memo.undo();
  QCOMPARE(memo.toPlainText(), QString::fromUtf8("é€œa"));
  memo.moveCursor(QTextCursor::End);

  QInputMethodEvent composed;
  composed.setCommitString(QString::fromUtf8("x中y"));
  QApplication::sendEvent(&memo, &composed);
  QCOMPARE(memo.toPlainText(), QString::fromUtf8("é€œaxy"));

  QApplication::clipboard()->setText(QString::fromUtf8("中"));
  QTest::keySequence(&memo, QKeySequence::Paste);
  QCOMPARE(memo.toPlainText(), QString::fromUtf8("é€œaxy"));
}

// A soft line break would hide a line end the code page cannot write.
void CodePageEditsTest::memoShiftReturnStartsALine() {
  CodePageMemo memo;
  showActive(&memo);
  QTest::keyClicks(&memo, "a");
  QTest::keyClick(&memo, Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(&memo, "b");
  QCOMPARE(memo.document()->blockCount(), 2);
  QCOMPARE(memo.document()->firstBlock().text(), QString("a"));
  QCOMPARE(memo.displayedLines(), (QStringList{"a", "b"}));
}

void CodePageEditsTest::lineEditTypedAndPasted() {
  CodePageEdit edit;
  showActive(&edit);
  edit.setText("abcd");
  edit.setCursorPosition(2);
  QApplication::clipboard()->setText(QString::fromUtf8("中é😀"));
  QTest::keySequence(&edit, QKeySequence::Paste);
  QCOMPARE(edit.text(), QString::fromUtf8("abécd"));
  QCOMPARE(edit.cursorPosition(), 3);
  edit.undo();
  QCOMPARE(edit.text(), QString("abcd"));

  edit.end(false);
  typeText(&edit, QString::fromUtf8("中€😀"));
  QCOMPARE(edit.text(), QString::fromUtf8("abcd€"));
  edit.setText(QString::fromUtf8("x中"));
  QCOMPARE(edit.text(), QString("x"));
}

// A line edit shows a line end as a blank; the title gets a blank too, not a
// line end the field never showed.
void CodePageEditsTest::lineEditLineEndsBecomeBlanks() {
  CodePageEdit edit;
  showActive(&edit);
  edit.setText("x");
  QApplication::clipboard()->setText("un\ndeux\r\ntrois\rquatre\tcinq");
  QTest::keySequence(&edit, QKeySequence::Paste);
  QCOMPARE(edit.text(), QString("xun deux trois quatre\tcinq"));
  edit.undo();
  QCOMPARE(edit.text(), QString("x"));
  edit.setText("a\nb");
  QCOMPARE(edit.text(), QString("a b"));
}

// A window not shown yet reads its memo as it will show it.
void CodePageEditsTest::displayedLinesBeforeShown() {
  QWidget window;
  auto* memo = new CodePageMemo(&window);
  memo->setGeometry(0, 0, 90, 61);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setPlainText("un deux trois quatre cinq six sept");
  const QStringList hidden = memo->displayedLines();
  QVERIFY2(hidden.size() > 2, qPrintable(hidden.join('|')));
  window.resize(200, 100);
  showActive(&window);
  QCOMPARE(memo->displayedLines(), hidden);
}

// The lines as the field's own layout breaks them, once it has laid out
// every block at its width.
QStringList linesOfTheFieldsLayout(QPlainTextEdit* memo) {
  QStringList lines;
  QAbstractTextDocumentLayout* layout = memo->document()->documentLayout();
  for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
    layout->blockBoundingRect(block);
    const QTextLayout* text = block.layout();
    for (int i = 0; i < text->lineCount(); ++i) {
      QString shown = block.text().mid(text->lineAt(i).textStart(), text->lineAt(i).textLength());
      if (shown.endsWith(QChar::LineSeparator)) shown.chop(1);
      lines.append(shown);
    }
  }
  if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// A text of words of every length from the code page's letters, blanks,
// tabs, no-break spaces, soft hyphens and soft line breaks.
QString wordsOf(unsigned seed, int characters) {
  const QString letters =
      QString::fromUtf8("aeiouylmnrstWMQ.,;'!?\u00E9\u00E8\u00E0\u00E7\u0153\u20AC0");
  const QString gaps = QString::fromUtf8("        \t\u00A0\u00AD\u2028-");
  std::mt19937 random(seed);
  QString text;
  while (text.size() < characters) {
    const unsigned kind = random() % 20;
    const int length = kind == 0 ? 40 + random() % 80 : 1 + random() % 12;  // now and then too long
    for (int i = 0; i < length; ++i) text += letters.at(random() % letters.size());
    text += kind == 1   ? QString("\n")
            : kind == 2 ? QString("  ")
                        : QString(gaps.at(random() % gaps.size()));
  }
  return text;
}

void CodePageEditsTest::displayedLinesAsTheFieldShowsThem_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("pixels");
  QTest::addColumn<bool>("wraps");
  for (unsigned seed = 1; seed <= 6; ++seed)
    for (const int width : {60, 452, 1000})
      QTest::addRow("seed %u, %d px", seed, width)
          << wordsOf(seed, 3000) << width << 10 + int(seed % 3) * 3 << true;
  QTest::newRow("no wrapping") << wordsOf(9, 3000) << 200 << 10 << false;
  QTest::newRow("blank lines and blanks at the end")
      << QString("a  \n\n   \nb \n") << 60 << 10 << true;
}

// Each paragraph is laid out apart from the field: its lines must be the
// ones the field's own layout gives, for any text, width and font.
void CodePageEditsTest::displayedLinesAsTheFieldShowsThem() {
  QFETCH(QString, text);
  QFETCH(int, width);
  QFETCH(int, pixels);
  QFETCH(bool, wraps);
  CodePageMemo memo;
  QFont font("Liberation Sans");
  font.setPixelSize(pixels);
  memo.setFont(font);
  memo.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo.setLineWrapMode(wraps ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  memo.resize(width, 61);
  memo.setPlainText(text);
  showActive(&memo);
  const QStringList read = memo.displayedLines();
  QVERIFY(read.size() >= text.count('\n'));
  QCOMPARE(read, linesOfTheFieldsLayout(&memo));
}

// What a composing field shows is what the program writes, whichever way
// the text came in.
void CodePageEditsTest::everyWayIn_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<TextSetter>("set");
  QTest::addColumn<QString>("offered");
  QTest::addColumn<QString>("shown");
  for (const auto& [name, setter] : textSetters()) {
    QTest::addRow("memo, %s", name) << "memo" << setter << QString::fromUtf8("AT 中文 😀 fin\nœ€")
                                    << QString::fromUtf8("AT   fin\nœ€");
    QTest::addRow("line, %s", name)
        << "line" << setter << QString::fromUtf8("AT 中文 😀 fin") << QString::fromUtf8("AT   fin");
  }
}

void CodePageEditsTest::everyWayIn() {
  QFETCH(QString, field);
  QFETCH(TextSetter, set);
  QFETCH(QString, offered);
  QFETCH(QString, shown);
  std::unique_ptr<QWidget> widget;
  if (field == "memo") widget = std::make_unique<CodePageMemo>();
  if (field == "line") widget = std::make_unique<CodePageEdit>();
  showActive(widget.get());
  widget->setFocus();
  set(widget.get(), offered);
  QCOMPARE(shownText(widget.get()), shown);
}

void CodePageEditsTest::leftOutNotice_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("notice");
  QTest::newRow("one character") << QString::fromUtf8("a中b")
                                 << QString::fromUtf8(
                                        "Caractère laissé de côté, la page de code Windows-1252 ne "
                                        "l'a pas :\n«\u00A0中\u00A0» (U+4E2D).");
  QTest::newRow("each once, in order")
      << QString::fromUtf8("Привет") + QChar(0x200B) + QString::fromUtf8("😀П")
      << QString::fromUtf8(
             "Caractères laissés de côté, la page de code Windows-1252 ne les a pas :\n"
             "«\u00A0П\u00A0» "
             "(U+041F), «\u00A0р\u00A0» (U+0440), «\u00A0и\u00A0» (U+0438), «\u00A0в\u00A0» "
             "(U+0432),\n«\u00A0е\u00A0» (U+0435), «\u00A0т\u00A0» "
             "(U+0442), «\u00A0\u200B\u00A0» (U+200B), «\u00A0😀\u00A0» (U+1F600).");
  QTest::newRow("a lone surrogate, by its number only")
      << QString(QChar(0xD83D))
      << QString::fromUtf8(
             "Caractère laissé de côté, la page de code Windows-1252 ne l'a pas :\n«\u00A0\u00A0» "
             "(U+D83D).");
  QTest::newRow("more than eight")
      << QString::fromUtf8("αβγδεζηθικ")
      << QString::fromUtf8(
             "Caractères laissés de côté, la page de code Windows-1252 ne les a pas :\n"
             "«\u00A0α\u00A0» "
             "(U+03B1), «\u00A0β\u00A0» (U+03B2), «\u00A0γ\u00A0» (U+03B3), «\u00A0δ\u00A0» "
             "(U+03B4),\n«\u00A0ε\u00A0» (U+03B5), «\u00A0ζ\u00A0» "
             "(U+03B6), «\u00A0η\u00A0» (U+03B7), «\u00A0θ\u00A0» (U+03B8) et 2 autres.");
}

void CodePageEditsTest::leftOutNotice() {
  QFETCH(QString, text);
  QFETCH(QString, notice);
  QCOMPARE(::leftOutNotice(unencodableCharacters(text)), notice);
}

// The user hears of what was left out without a dialog and without losing
// the keyboard: a tooltip at the cursor.
void CodePageEditsTest::leftOutToldAtTheCursor_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<TextSetter>("set");
  for (const char* field : {"memo", "line"})
    for (const auto& [name, setter] : textSetters())
      if (QString(name) != "set by the program" && QString(name) != "inserted by the program")
        QTest::addRow("%s, %s", field, name) << QString(field) << setter;
}

void CodePageEditsTest::leftOutToldAtTheCursor() {
  QFETCH(QString, field);
  QFETCH(TextSetter, set);
  QWidget window;
  window.resize(300, 120);
  QWidget* edit = field == "memo" ? static_cast<QWidget*>(new CodePageMemo(&window))
                                  : new CodePageEdit(&window);
  edit->setGeometry(10, 10, 280, field == "memo" ? 60 : 21);
  showActive(&window);
  edit->setFocus();
  set(edit, QString::fromUtf8("Привет é"));
  QCOMPARE(shownText(edit), QString::fromUtf8(" é"));
  QTRY_VERIFY(QToolTip::isVisible());
  QVERIFY2(QToolTip::text().contains(QString::fromUtf8("«\u00A0П\u00A0» (U+041F)")),
           qPrintable(QToolTip::text()));
  QCOMPARE(QApplication::focusWidget(), edit);
  QCOMPARE(QApplication::activeWindow(), &window);
  QCOMPARE(QApplication::activeModalWidget(), nullptr);
  // Near the cursor, not somewhere on the screen.
  QWidget* tip = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->inherits("QTipLabel") && w->isVisible()) tip = w;
  QVERIFY(tip);
  const QRect fieldOnScreen(edit->mapToGlobal(QPoint(0, 0)), edit->size());
  QVERIFY2(fieldOnScreen.adjusted(-40, -40, 40, 60).contains(tip->geometry().topLeft()),
           qPrintable(QString("tip at %1,%2").arg(tip->x()).arg(tip->y())));
}

// A drop goes in whole or is refused: a move from another field must never
// lose what the target leaves out.
void CodePageEditsTest::dropsTakenWholeOrRefused_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("dropped");
  QTest::addColumn<bool>("taken");
  QTest::newRow("memo, Windows-1252 text") << "memo" << QString::fromUtf8("Été €") << true;
  QTest::newRow("memo, Cyrillic") << "memo" << QString::fromUtf8("Été Привет") << false;
  QTest::newRow("line, Windows-1252 text") << "line" << QString::fromUtf8("Été €") << true;
  QTest::newRow("line, emoji") << "line" << QString::fromUtf8("Été 😀") << false;
}

void CodePageEditsTest::dropsTakenWholeOrRefused() {
  QFETCH(QString, field);
  QFETCH(QString, dropped);
  QFETCH(bool, taken);
  std::unique_ptr<QWidget> widget;
  if (field == "memo") widget = std::make_unique<CodePageMemo>();
  if (field == "line") widget = std::make_unique<CodePageEdit>();
  widget->resize(200, 60);
  showActive(widget.get());
  const QString before = shownText(widget.get());
  TextDrop drop(dropped);
  QCOMPARE(drop.into(widget.get()), taken);
  if (!taken) QCOMPARE(shownText(widget.get()), before);
  if (taken) QVERIFY(shownText(widget.get()).contains(dropped));
}

namespace {
// What the notice names a character by: its number, and the character itself
// where it can be seen.
QString namedInNotice(const QString& character) {
  const char32_t code = character.toUcs4().constFirst();
  return QString("(U+%1)").arg(QString::number(uint(code), 16).toUpper().rightJustified(4, '0'));
}
}  // namespace

// Whatever a field cannot keep, and however it came (pasted, typed or
// dropped), the user is told of every character left out: none goes
// without a word. What the field keeps of the text is the rest of it.
void CodePageEditsTest::everyCharacterLeftOutIsTold_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("way");
  QTest::addColumn<QString>("offered");
  QTest::addColumn<QStringList>("leftOut");  // each character, in order
  QTest::addColumn<QString>("kept");

  struct Text {
    const char* name;
    QString offered;
    QStringList leftOut;
    QString kept;
  };
  const QString zwsp(QChar(0x200B));
  const QString acute(QChar(0x0301)), grave(QChar(0x0300));
  const Text texts[] = {
      {"an emoji", QString::fromUtf8("😀"), {QString::fromUtf8("😀")}, ""},
      {"Hebrew",
       QString::fromUtf8("שלום"),
       {QString::fromUtf8("ש"), QString::fromUtf8("ל"), QString::fromUtf8("ו"),
        QString::fromUtf8("ם")},
       ""},
      {"a zero-width space", zwsp, {zwsp}, ""},
      {"a pair of surrogates beyond emoji", QString::fromUtf8("𝄞"), {QString::fromUtf8("𝄞")}, ""},
      {"combining marks alone", acute + grave, {acute, grave}, ""},
      {"a mix with kept text",
       QString::fromUtf8("Été ") + zwsp + QString::fromUtf8("😀 שלום €") + acute,
       {zwsp, QString::fromUtf8("😀"), QString::fromUtf8("ש"), QString::fromUtf8("ל"),
        QString::fromUtf8("ו"), QString::fromUtf8("ם"), acute},
       QString::fromUtf8("Été   €")},
  };
  for (const char* field : {"memo", "line"})
    for (const char* way : {"pasted", "typed", "dropped"})
      for (const Text& t : texts)
        QTest::addRow("%s, %s, %s", field, way, t.name)
            << QString(field) << QString(way) << t.offered << t.leftOut << t.kept;
}

void CodePageEditsTest::everyCharacterLeftOutIsTold() {
  QFETCH(QString, field);
  QFETCH(QString, way);
  QFETCH(QString, offered);
  QFETCH(QStringList, leftOut);
  QFETCH(QString, kept);
  QWidget window;
  window.resize(400, 120);
  QWidget* edit = field == "memo" ? static_cast<QWidget*>(new CodePageMemo(&window))
                                  : new CodePageEdit(&window);
  edit->setGeometry(10, 10, 380, field == "memo" ? 60 : 21);
  showActive(&window);
  edit->setFocus();
  QToolTip::hideText();
  bool taken = true;
  if (way == "pasted") {
    QApplication::clipboard()->setText(offered);
    QTest::keySequence(edit, QKeySequence::Paste);
  } else if (way == "typed") {
    typeText(edit, offered);
  } else {
    TextDrop drop(offered);
    taken = drop.into(edit);
  }
  // A drop is taken whole or refused: refused, the field keeps nothing of it.
  QCOMPARE(shownText(edit), way == "dropped" ? QString() : kept);
  QVERIFY(way != "dropped" || !taken);
  QTRY_VERIFY2(QToolTip::isVisible(), "nothing was said");
  const QString notice = QToolTip::text();
  for (const QString& c : leftOut)
    QVERIFY2(notice.contains(namedInNotice(c)),
             qPrintable(namedInNotice(c) + " untold: " + notice));
  QCOMPARE(notice, ::leftOutNotice(leftOut));
}

QTEST_MAIN(CodePageEditsTest)
#include "test_codepageedits.moc"

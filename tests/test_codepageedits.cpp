// SPDX-License-Identifier: MIT
// The composing fields: every character kept, composed (NFC), however it
// comes in; the message read as the field shows it.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QToolTip>
#include <limits>
#include <memory>
#include <random>

#include "CodePageEdits.h"
#include "Input.h"
#include "TextEntry.h"
#include "UnicodeText.h"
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
  void everyCharacterKept_data();
  void everyCharacterKept();
  void composedEveryWayIn_data();
  void composedEveryWayIn();
  void composedAsTyped();
  void hugePaste_data();
  void hugePaste();
};

namespace {
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// What the program writes for what the field holds, as UTF-8.
std::vector<std::string> written(QWidget* widget) {
  if (auto* memo = qobject_cast<CodePageMemo*>(widget)) return memo->displayedLinesUtf8();
  return {utf8Text(qobject_cast<CodePageEdit*>(widget)->text())};
}

// What the field holds: a memo's paragraphs as they are (its plain text
// shows a no-break space as a blank), a line edit's text.
QString held(QWidget* widget) {
  if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
    QStringList paragraphs;
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next())
      paragraphs << b.text();
    return paragraphs.join('\n');
  }
  return qobject_cast<QLineEdit*>(widget)->text();
}

// A field as the window has it: the title takes any length.
std::unique_ptr<QWidget> field(const QString& kind) {
  if (kind == "memo") return std::make_unique<CodePageMemo>();
  auto edit = std::make_unique<CodePageEdit>();
  edit->setMaxLength(std::numeric_limits<int>::max());
  return edit;
}
}  // namespace

// Typed, pasted and composed text goes in whole, as one undoable step, with
// the cursor after it.
void CodePageEditsTest::memoTypedPastedComposed() {
  CodePageMemo memo;
  showActive(&memo);
  memo.setFocus();
  typeText(&memo, u("é€œ中😀a"));
  QCOMPARE(memo.toPlainText(), u("é€œ中😀a"));

  QApplication::clipboard()->setText(u("b中c😀\nœ"));
  QTest::keySequence(&memo, QKeySequence::Paste);
  QCOMPARE(memo.toPlainText(), u("é€œ中😀ab中c😀\nœ"));
  QCOMPARE(memo.textCursor().position(), memo.toPlainText().size());
  memo.undo();
  QCOMPARE(memo.toPlainText(), u("é€œ中😀a"));
  memo.moveCursor(QTextCursor::End);

  QInputMethodEvent composed;
  composed.setCommitString(u("x中y"));
  QApplication::sendEvent(&memo, &composed);
  QCOMPARE(memo.toPlainText(), u("é€œ中😀ax中y"));
  QCOMPARE(memo.displayedLinesUtf8(), std::vector<std::string>{"é€œ中😀ax中y"});
}

// A soft line break looks like a new line: it is made one, so that the
// field holds the lines the user sees.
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
  QApplication::clipboard()->setText(u("中é😀"));
  QTest::keySequence(&edit, QKeySequence::Paste);
  QCOMPARE(edit.text(), u("ab中é😀cd"));
  QCOMPARE(edit.cursorPosition(), 6);
  edit.undo();
  QCOMPARE(edit.text(), QString("abcd"));

  edit.end(false);
  typeText(&edit, u("中€😀"));
  QCOMPARE(edit.text(), u("abcd中€😀"));
  edit.setText(u("x中"));
  QCOMPARE(edit.text(), u("x中"));
}

// A line edit shows a line end as a blank; the title gets a blank too, not a
// line end the field never showed.
void CodePageEditsTest::lineEditLineEndsBecomeBlanks() {
  CodePageEdit edit;
  showActive(&edit);
  edit.setText("x");
  QApplication::clipboard()->setText(u("un\ndeux\r\ntrois\rquatre\tcinq\u2028six\u2029sept"));
  QTest::keySequence(&edit, QKeySequence::Paste);
  QCOMPARE(edit.text(), QString("xun deux trois quatre\tcinq six sept"));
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

// A text of words of every length from these letters, blanks, tabs,
// no-break spaces, soft hyphens and soft line breaks.
QString wordsOf(unsigned seed, int characters, const QString& letters) {
  const QString gaps = u("        \t\u00A0\u202F\u00AD\u2028-");
  std::mt19937 random(seed);
  QString text;
  while (text.size() < characters) {
    const unsigned kind = random() % 20;
    const int length = kind == 0 ? 40 + random() % 80 : 1 + random() % 12;  // now and then too long
    for (int i = 0; i < length; ++i) {
      const qsizetype at = random() % letters.size();
      // A pair of surrogates is one letter.
      const qsizetype start = letters.at(at).isLowSurrogate() ? at - 1 : at;
      text += letters.mid(start, letters.at(start).isHighSurrogate() ? 2 : 1);
    }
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
  const QString latin = u("aeiouylmnrstWMQ.,;'!?\u00E9\u00E8\u00E0\u00E7\u0153\u20AC0");
  // Polish, Greek, Cyrillic, Hebrew and Arabic (right to left), CJK, emoji.
  const QString scripts = u("aćęłńśźżαβγδПривет\u05E9\u05DC\u0645\u0631中文字かな😀👍");
  for (unsigned seed = 1; seed <= 6; ++seed)
    for (const int width : {60, 452, 1000})
      QTest::addRow("seed %u, %d px", seed, width)
          << wordsOf(seed, 3000, latin) << width << 10 + int(seed % 3) * 3 << true;
  for (unsigned seed = 1; seed <= 3; ++seed)
    for (const int width : {60, 452})
      QTest::addRow("every script, seed %u, %d px", seed, width)
          << wordsOf(seed, 2000, scripts) << width << 11 << true;
  QTest::newRow("no wrapping") << wordsOf(9, 3000, latin) << 200 << 10 << false;
  QTest::newRow("blank lines and blanks at the end")
      << QString("a  \n\n   \nb \n") << 60 << 10 << true;
}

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
    QTest::addRow("memo, %s", name)
        << "memo" << setter << u("AT 中文 😀 fin\nœ€") << u("AT 中文 😀 fin\nœ€");
    QTest::addRow("line, %s", name) << "line" << setter << u("AT 中文 😀 fin") << u("AT 中文 😀 fin");
  }
}

void CodePageEditsTest::everyWayIn() {
  QFETCH(QString, field);
  QFETCH(TextSetter, set);
  QFETCH(QString, offered);
  QFETCH(QString, shown);
  const std::unique_ptr<QWidget> widget = ::field(field);
  showActive(widget.get());
  widget->setFocus();
  set(widget.get(), offered);
  QCOMPARE(shownText(widget.get()), shown);
  QCOMPARE(written(widget.get()), utf8Lines(shown.split('\n')));
}

// Whatever script, and however it comes (pasted, typed or dropped), every
// character goes in and is written, without a word: there is nothing left
// out to tell. A drop from another field is taken whole.
void CodePageEditsTest::everyCharacterKept_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("way");
  QTest::addColumn<QString>("offered");
  struct Text {
    const char* name;
    QString offered;
  };
  const Text texts[] = {
      {"Polish", u("Czy zapisać zmiany ?")},
      {"Greek", u("Αποθήκευση αλλαγών;")},
      {"Cyrillic", u("Сохранить изменения?")},
      {"CJK", u("変更を保存しますか？ 保存吗")},
      {"an emoji beyond the basic plane", u("Fini 😀 !")},
      {"a musical sign beyond the basic plane", u("𝄞")},
      {"Hebrew, right to left", u("לשמור את השינויים?")},
      {"Arabic with a left-to-right word", u("حفظ التغييرات؟ OK")},
      {"narrow and plain no-break spaces", u("10\u202F% et\u00A0!")},
      {"a zero-width space and joiner", u("a\u200Bb\u200Dc")},
      {"a combining mark with no composed form", u("x\u0301")},
      {"a C1 control", u("a\u0085b\u009Fc")},
  };
  for (const char* field : {"memo", "line"})
    for (const char* way : {"pasted", "typed", "dropped"})
      for (const Text& t : texts)
        // A key that sends a control character types nothing.
        if (QString(way) != "typed" || QString(t.name) != "a C1 control")
          QTest::addRow("%s, %s, %s", field, way, t.name)
              << QString(field) << QString(way) << t.offered;
}

void CodePageEditsTest::everyCharacterKept() {
  QFETCH(QString, field);
  QFETCH(QString, way);
  QFETCH(QString, offered);
  QWidget window;
  window.resize(400, 120);
  QWidget* edit = field == "memo" ? static_cast<QWidget*>(new CodePageMemo(&window))
                                  : new CodePageEdit(&window);
  edit->setGeometry(10, 10, 380, field == "memo" ? 60 : 21);
  showActive(&window);
  edit->setFocus();
  if (way == "pasted") {
    QApplication::clipboard()->setText(offered);
    QTest::keySequence(edit, QKeySequence::Paste);
  } else if (way == "typed") {
    typeText(edit, offered);
  } else {
    TextDrop drop(offered);
    QVERIFY(drop.into(edit));
  }
  QCOMPARE(held(edit), offered);
  QCOMPARE(written(edit), std::vector<std::string>{utf8Text(offered)});
  QApplication::processEvents();
  QVERIFY2(!QToolTip::isVisible(), qPrintable(QToolTip::text()));
}

// The message and the title, whichever way a decomposed accent comes in,
// hold the one letter, and the model gets it.
void CodePageEditsTest::composedEveryWayIn_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<TextSetter>("set");
  for (const auto& [name, setter] : textSetters()) {
    QTest::addRow("memo, %s", name) << "memo" << setter;
    QTest::addRow("line, %s", name) << "line" << setter;
  }
}

void CodePageEditsTest::composedEveryWayIn() {
  QFETCH(QString, field);
  QFETCH(TextSetter, set);
  const std::unique_ptr<QWidget> widget = ::field(field);
  showActive(widget.get());
  widget->setFocus();
  set(widget.get(), u("Cre\u0301er, \u212Ba\u030A, Czy zapisac\u0301 \u1100\u1161\u11A8 x\u0301"));
  const QString composed = u("Créer, Åå, Czy zapisać 각 x\u0301");
  QCOMPARE(shownText(widget.get()), composed);
  QCOMPARE(written(widget.get()), std::vector<std::string>{utf8Text(composed)});
}

// Typed one character at a time, the accent after its letter: the letter
// takes it at once, and so does a letter that a deletion brings next to an
// accent; an accent on a letter that has no composed form stays beside it.
void CodePageEditsTest::composedAsTyped() {
  for (const QString kind : {"memo", "line"}) {
    const std::unique_ptr<QWidget> widget = ::field(kind);
    showActive(widget.get());
    widget->setFocus();
    typeText(widget.get(), u("Cre\u0301er zapisac\u0301"));
    QCOMPARE(shownText(widget.get()), u("Créer zapisać"));
    typeText(widget.get(), u(" x\u0301"));
    QCOMPARE(shownText(widget.get()), u("Créer zapisać x\u0301"));
    QCOMPARE(written(widget.get()), std::vector<std::string>{"Créer zapisać x\xCC\x81"});
    // "oX" then an accent, and X deleted: "o" and the accent meet.
    typeText(widget.get(), u(" oX\u0301"));
    const int beforeAccent = int(shownText(widget.get()).size()) - 1;
    if (auto* memo = qobject_cast<CodePageMemo*>(widget.get())) {
      QTextCursor cursor = memo->textCursor();
      cursor.setPosition(beforeAccent);
      memo->setTextCursor(cursor);
    } else {
      qobject_cast<CodePageEdit*>(widget.get())->setCursorPosition(beforeAccent);
    }
    QTest::keyClick(widget.get(), Qt::Key_Backspace);
    QCOMPARE(shownText(widget.get()), u("Créer zapisać x\u0301 ó"));
    // The cursor stays after the letter it typed into.
    QTest::keyClicks(widget.get(), "!");
    QCOMPARE(shownText(widget.get()), u("Créer zapisać x\u0301 ó!"));
    // An accent pasted alone after its letter, then typing goes on after it.
    typeText(widget.get(), u(" a"));
    QApplication::clipboard()->setText(u("\u0301"));
    QTest::keySequence(widget.get(), QKeySequence::Paste);
    QTest::keyClicks(widget.get(), "b");
    QCOMPARE(shownText(widget.get()), u("Créer zapisać x\u0301 ó! áb"));
  }
}

// A paste of megabytes, every script and decomposed accents among them,
// is held whole and composed.
void CodePageEditsTest::hugePaste_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<int>("units");
  QTest::newRow("memo") << "memo" << 4;
  QTest::newRow("line") << "line" << 1;
}

void CodePageEditsTest::hugePaste() {
  QFETCH(QString, field);
  QFETCH(int, units);
  const QString line =
      u("Czy zapisac\u0301 zmiany ? Αποθήκευση; Сохранить? 保存 😀 e\u0301 \u05E9\u05BC ");
  QString text;
  while (text.size() < units * qsizetype(1) << 20) text += line + (field == "memo" ? "\n" : "");
  const std::unique_ptr<QWidget> widget = ::field(field);
  showActive(widget.get());
  widget->setFocus();
  QApplication::clipboard()->setText(text);
  QTest::keySequence(widget.get(), QKeySequence::Paste);
  const QString composed = composedText(text);
  QVERIFY(composed.size() < text.size());
  QCOMPARE(held(widget.get()).size(), composed.size());
  QVERIFY(held(widget.get()) == composed);
}

QTEST_MAIN(CodePageEditsTest)
#include "test_codepageedits.moc"

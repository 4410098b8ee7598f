// The edit fields that hold only what the code page holds.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>
#include <QTextBlock>

#include "CodePageEdits.h"
#include "Input.h"
#include "WindowCheck.h"

class CodePageEditsTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { checkNoWindowLeft(); }
  void memoTypedPastedComposed();
  void memoShiftReturnStartsALine();
  void lineEditTypedAndPasted();
  void displayedLinesBeforeShown();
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

QTEST_MAIN(CodePageEditsTest)
#include "test_codepageedits.moc"

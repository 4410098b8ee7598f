// SPDX-License-Identifier: MIT
// The masked edit and its translation of edit masks.
#include <QRegularExpression>
#include <QTest>
#include <memory>

#include "Input.h"
#include "MaskEdit.h"
#include "TextEntry.h"
#include "WindowCheck.h"

// Drives a masked edit through data-driven tests, from translating an edit mask into Qt's input
// mask to what the field shows and returns after text is put in. The rows of a _data slot feed the
// test slot of the same name, which fetches its columns by name. The tests that need a field build
// a fresh one, set the mask "9999;1; " before any input and show it active. They then compare the
// text read back, which has lost its trailing blanks. The macro below lets a TextSetter travel in
// a column like a string.
Q_DECLARE_METATYPE(TextSetter)

class MaskEditTest : public QObject {
  Q_OBJECT
 private slots:
  // QtTest calls this after every row, when the test's local edit has already been destroyed.
  void cleanup() { checkNoWindowLeft(); }
  void qtInputMask_data();
  void qtInputMask();
  void maskEditText_data();
  void maskEditText();
  void maskEveryWayIn_data();
  void maskEveryWayIn();
  void maskDigits_data();
  void maskDigits();
  void dropsTakenWholeOrRefused_data();
  void dropsTakenWholeOrRefused();
};

void MaskEditTest::qtInputMask_data() {
  QTest::addColumn<QString>("editMask");
  QTest::addColumn<QString>("qt");
  // 9 is an optional digit and becomes Qt's 0; the character after the last semicolon, here a
  // space, stays the blank.
  QTest::newRow("optional digits, blank shown as a space") << "9999;1; "
                                                           << "0000; ";
  QTest::newRow("required digits, default blank") << "000"
                                                  << "999;_";
  QTest::newRow("letters, letters or digits, anything") << "LlAaCc"
                                                        << "AaNnXx;_";
  // "<>" ends case conversion, which Qt writes as "!", so the last two positions keep the case
  // typed.
  QTest::newRow("case") << ">LL<ll<>cc"
                        << ">AA<aa!xx;_";
  QTest::newRow("literals") << "(000) 000-0000;1;_"
                            << "(999) 999-9999;_";
  // N and X are literals here but mask characters to Qt, hence the added backslashes; 0 and 9 swap
  // meaning between the two notations.
  QTest::newRow("literals that Qt reads as mask") << "N0-X9"
                                                  << "\\N9-\\X0;_";
  // The mask is \0\L9. The literal 0 keeps its backslash because Qt would read it as a digit
  // position; L means nothing to Qt and goes bare.
  QTest::newRow("escaped mask characters") << "\\0\\L9"
                                           << "\\0L0;_";
  QTest::newRow("blank placeholder") << "00_00"
                                     << "99 99;_";
  QTest::newRow("no mask") << ""
                           << "";
}

void MaskEditTest::qtInputMask() {
  QFETCH(QString, editMask);
  QFETCH(QString, qt);
  QCOMPARE(TMaskEdit::qtInputMask(editMask), qt);
}

void MaskEditTest::maskEditText_data() {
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
  QTest::newRow("letters refused") << false << "a1b2"
                                   << "12  "
                                   << "12";
  QTest::newRow("four digits at most") << false << "123456"
                                       << "1234"
                                       << "1234";
  // With nothing typed, the clear flag is what makes the test delete the starting 0.
  QTest::newRow("blanks only") << true << ""
                               << "    "
                               << "";
  QTest::newRow("blank inside kept") << false << " 1 2"
                                     << " 1 2"
                                     << " 1 2";
}

// Up to four optional digits, blank positions shown as spaces; the text
// reads back without its trailing blanks.
void MaskEditTest::maskEditText() {
  QFETCH(bool, clear);
  QFETCH(QString, typed);
  QFETCH(QString, shown);
  QFETCH(QString, text);
  TMaskEdit edit;
  edit.setEditMask("9999;1; ");
  edit.setText("0   ");
  showActive(&edit);
  // The first row skips this block, so it checks the text exactly as setText left it.
  if (clear || !typed.isEmpty()) {
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    // Typing must start at the first position, or the expected columns would shift.
    edit.home(false);
    QTest::keyClicks(&edit, typed);
  }
  QCOMPARE(edit.EditMask(), QString("9999;1; "));
  QCOMPARE(edit.displayText(), shown);
  QCOMPARE(edit.Text(), text);
}

// Only the digits 0 to 9 stand in the help context, whichever way they come
// in, typed or not.
void MaskEditTest::maskEveryWayIn_data() {
  QTest::addColumn<TextSetter>("set");
  for (const auto& [name, setter] : textSetters()) QTest::newRow(name) << setter;
}

void MaskEditTest::maskEveryWayIn() {
  QFETCH(TextSetter, set);
  TMaskEdit edit;
  edit.setEditMask("9999;1; ");
  edit.clear();
  showActive(&edit);
  set(&edit, QString::fromUtf8("１٣"));
  // A full-width 1 and an Arabic-Indic 3 went in; both come out as ASCII digits.
  QCOMPARE(edit.displayText(), QString("13  "));
  QCOMPARE(edit.Text(), QString("13"));
}

// Only the digits 0 to 9 stand in the help context, whichever way they come.
void MaskEditTest::maskDigits_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("shown");
  QTest::newRow("full-width") << QString::fromUtf8("１２") << "12  ";
  QTest::newRow("Arabic-Indic") << QString::fromUtf8("٣٤") << "34  ";
  QTest::newRow("Devanagari and ASCII") << QString::fromUtf8("७8") << "78  ";
  // The refused character still uses up its position, so 5 lands in the second one, unlike the
  // letters in maskEditText.
  QTest::newRow("superscript two is no digit") << QString::fromUtf8("²5") << " 5  ";
  QTest::newRow("Roman numeral is no digit") << QString::fromUtf8("Ⅻ7") << " 7  ";
}

void MaskEditTest::maskDigits() {
  QFETCH(QString, typed);
  QFETCH(QString, shown);
  TMaskEdit edit;
  edit.setEditMask("9999;1; ");
  showActive(&edit);
  edit.clear();
  edit.home(false);
  // These characters have no key of their own, so each goes as the text of an unknown key.
  for (QChar c : typed)
    QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
  QCOMPARE(edit.displayText(), shown);
  // Strips the trailing spaces alone: " 5  " must read back as " 5".
  QCOMPARE(edit.Text(), QString(shown).remove(QRegularExpression(" +$")));
}

// A drop goes in whole or is refused: a move from another field must never
// lose what the target leaves out.
void MaskEditTest::dropsTakenWholeOrRefused_data() {
  QTest::addColumn<QString>("dropped");
  QTest::addColumn<QString>("text");  // empty when refused
  QTest::newRow("digits") << "12"
                          << "12";
  QTest::newRow("other digits") << QString::fromUtf8("٣٤") << "34";
  QTest::newRow("words") << "Hello world" << "";
  QTest::newRow("digits and a word") << "12 ab" << "";
  // Typing six digits keeps the first four, but a drop of six is refused whole.
  QTest::newRow("more digits than room") << "123456" << "";
}

void MaskEditTest::dropsTakenWholeOrRefused() {
  QFETCH(QString, dropped);
  QFETCH(QString, text);
  TMaskEdit edit;
  edit.setEditMask("9999;1; ");
  edit.clear();
  edit.resize(200, 21);
  showActive(&edit);
  TextDrop drop(dropped);
  // An empty expected text stands for a refusal, and the field, cleared beforehand, must then
  // still be empty.
  QCOMPARE(drop.into(&edit), !text.isEmpty());
  QCOMPARE(edit.Text(), text);
}

QTEST_MAIN(MaskEditTest)
#include "test_maskedit.moc"

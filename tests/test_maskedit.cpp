// The masked edit and its translation of edit masks.
#include <QTest>

#include "Input.h"
#include "MaskEdit.h"
#include "WindowCheck.h"

class MaskEditTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { checkNoWindowLeft(); }
  void qtInputMask_data();
  void qtInputMask();
  void maskEditText_data();
  void maskEditText();
};

void MaskEditTest::qtInputMask_data() {
  QTest::addColumn<QString>("editMask");
  QTest::addColumn<QString>("qt");
  QTest::newRow("optional digits, blank shown as a space") << "9999;1; "
                                                           << "0000; ";
  QTest::newRow("required digits, default blank") << "000"
                                                  << "999;_";
  QTest::newRow("letters, letters or digits, anything") << "LlAaCc"
                                                        << "AaNnXx;_";
  QTest::newRow("case") << ">LL<ll<>cc"
                        << ">AA<aa!xx;_";
  QTest::newRow("literals") << "(000) 000-0000;1;_"
                            << "(999) 999-9999;_";
  QTest::newRow("literals that Qt reads as mask") << "N0-X9"
                                                  << "\\N9-\\X0;_";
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
  if (clear || !typed.isEmpty()) {
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    edit.home(false);
    QTest::keyClicks(&edit, typed);
  }
  QCOMPARE(edit.EditMask(), QString("9999;1; "));
  QCOMPARE(edit.displayText(), shown);
  QCOMPARE(edit.Text(), text);
}

QTEST_MAIN(MaskEditTest)
#include "test_maskedit.moc"

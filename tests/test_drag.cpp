// SPDX-License-Identifier: MIT
// Dragging text with the real pointer of a real X server, started here: out
// of a field, and onto the fields from another X client.
#include <QAbstractButton>
#include <QApplication>
#include <QDrag>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "Fiche_Generale.h"
#include "Fonts.h"
#include "WindowCheck.h"
#include "XServer.h"
#include "copyDLG.h"

namespace {

// Runs an X client to the end while our event loop goes on.
bool runClient(const QString& program, const QStringList& arguments) {
  QProcess process;
  QSignalSpy finished(&process, &QProcess::finished);
  process.start(program, arguments);
  return process.waitForStarted(5000) && finished.wait(20000) && process.exitCode() == 0;
}

QString pointArg(int value) { return QString::number(value); }

}  // namespace

class DragTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { mapWindowsFonts(); }
  void cleanup() { checkNoWindowLeft(); }
  void noSecondDragAfterADragOut_data();
  void noSecondDragAfterADragOut();
  void dropFromAnotherProgram_data();
  void dropFromAnotherProgram();
};

void DragTest::noSecondDragAfterADragOut_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<bool>("ontoAnotherField");
  QTest::newRow("Memo1 onto the page") << "Memo1" << false;
  QTest::newRow("Memo1 onto the title") << "Memo1" << true;
  QTest::newRow("the source field onto its window") << "MCopyDLG" << false;
}

// The first motion of the drag leaves the field (it is 61 pixels high): once
// the button is released elsewhere, the field does not start a drag of its
// own, and the next click and key go where they are aimed.
void DragTest::noSecondDragAfterADragOut() {
  QFETCH(QString, field);
  QFETCH(bool, ontoAnotherField);
  TFormGenerale form;
  TClipboardDLG source;
  QWidget* window = field == "MCopyDLG" ? static_cast<QWidget*>(&source) : &form;
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window));
  window->activateWindow();
  auto* memo = window->findChild<QPlainTextEdit*>(field);
  QVERIFY(memo);
  memo->setPlainText("Hello world");
  memo->selectAll();
  // Where the text is typed afterwards: on the same window.
  QLineEdit* line = nullptr;
  if (field == "Memo1") {
    line = form.findChild<QLineEdit*>("TitreBox");
    line->clear();
    line->setParent(memo->parentWidget());
    line->setGeometry(memo->x(), memo->y() + memo->height() + 60, memo->width(), 24);
    line->show();
  } else {
    line = new QLineEdit(window);
    line->setGeometry(20, 20, 200, 24);
    line->show();
  }
  const QPoint from = memo->viewport()->mapToGlobal(memo->cursorRect().center() -
                                                    QPoint(memo->cursorRect().x() / 2, 0));
  const QPoint out = ontoAnotherField ? line->mapToGlobal(QPoint(10, line->height() / 2))
                                      : memo->mapToGlobal(QPoint(memo->width() / 2, -30));
  QVERIFY(runClient("xdotool", {"mousemove",
                                pointArg(from.x()),
                                pointArg(from.y()),
                                "sleep",
                                "0.2",
                                "mousedown",
                                "1",
                                "sleep",
                                "0.1",
                                "mousemove",
                                pointArg(out.x()),
                                pointArg(out.y()),
                                "sleep",
                                "0.2",
                                "mousemove",
                                pointArg(out.x() + 3),
                                pointArg(out.y()),
                                "sleep",
                                "0.2",
                                "mouseup",
                                "1"}));
  // A drag shows its cursor over the whole program while it lasts. One the
  // field starts by itself holds every event until Escape: noticed, it is
  // cancelled, so that the test fails instead of hanging.
  bool stuck = false;
  int dragging = 0;
  int still = 0;  // ticks in a row without a drag
  QTimer watch;
  connect(&watch, &QTimer::timeout, [&] {
    dragging = QGuiApplication::overrideCursor() ? dragging + 1 : 0;
    still = dragging ? 0 : still + 1;
    if (dragging > 20) {  // two seconds: a slow machine's own drag has long ended
      stuck = true;
      QDrag::cancel();  // the field starts another at its next tick
    }
  });
  watch.start(100);
  // Until ten of the field's own ticks (every 100 ms) have started no drag,
  // or one has been found stuck.
  QTRY_VERIFY_WITH_TIMEOUT(stuck || still >= 10, 10000);
  // A click on the line and a key: both arrive.
  const QPoint click = line->mapToGlobal(QPoint(line->width() - 10, line->height() / 2));
  QVERIFY(runClient("xdotool", {"mousemove", pointArg(click.x()), pointArg(click.y()), "click", "1",
                                "sleep", "0.2", "type", "z"}));
  QTRY_VERIFY(line->text().endsWith('z'));
  QVERIFY(!stuck);
  // The drag itself went as it should: the text moved where it was taken.
  QCOMPARE(line->text(), ontoAnotherField ? QString("Hello worldz") : QString("z"));
  QCOMPARE(memo->toPlainText(), ontoAnotherField ? QString() : QString("Hello world"));
}

void DragTest::dropFromAnotherProgram_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("answer");  // what the other program does when asked for its text
  QTest::addColumn<QString>("offered");
  QTest::addColumn<QString>("taken");  // what the field holds after the drop; empty: refused
  const QString hello = "Hello world";
  const QString cyrillic = QString::fromUtf8("Привет");
  // Every script, an emoji and an accent given apart, which the field composes.
  const QString scripts = QString::fromUtf8("Czy zapisac\u0301 ? 中 שלום 😀");
  const QString composed = QString::fromUtf8("Czy zapisać ? 中 שלום 😀");
  struct Row {
    const char* field;
    const char* answer;
    QString offered, taken;
  };
  const Row rows[] = {
      {"Memo1", "text", hello, hello},
      {"Memo1", "text", cyrillic, cyrillic},
      {"Memo1", "text", scripts, composed},
      {"TitreBox", "text", scripts, composed},
      {"Memo1", "refuse", hello, ""},
      {"Memo1", "never", hello, ""},
      {"TitreBox", "text", hello, hello},
      {"TitreBox", "refuse", hello, ""},
      {"TitreBox", "never", hello, ""},
      {"context", "text", "42", "42"},
      {"context", "text", "4a", ""},
      {"context", "refuse", "42", ""},
      {"MCopyDLG", "text", cyrillic, cyrillic},
      {"MCopyDLG", "refuse", hello, ""},
      {"MCopyDLG", "never", hello, ""},
  };
  for (const Row& r : rows)
    QTest::addRow("%s, %s, %s", r.field, r.answer, qPrintable(r.offered))
        << r.field << r.answer << r.offered << r.taken;
}

// Another program drags its text onto a field: the field asks for the text
// once, however long the drag; it takes the text whole, or refuses the drop
// (the other program then keeps its text) when the text does not suit the
// field (letters in the help context), when the other program refuses to
// send it and when it never does.
void DragTest::dropFromAnotherProgram() {
  QFETCH(QString, field);
  QFETCH(QString, answer);
  QFETCH(QString, offered);
  QFETCH(QString, taken);
  TFormGenerale form;
  TClipboardDLG source;
  QWidget* window = field == "MCopyDLG" ? static_cast<QWidget*>(&source) : &form;
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window));
  form.findChild<QTabWidget*>("PageControl1")->setCurrentIndex(field == "TitreBox" ? 1 : 0);
  if (field == "context") form.findChild<QAbstractButton*>("CheckAide")->click();
  QWidget* target = window->findChild<QWidget*>(field);
  QVERIFY(target && target->isEnabled());
  auto* memo = qobject_cast<QPlainTextEdit*>(target);
  auto* line = qobject_cast<QLineEdit*>(target);
  if (memo) memo->clear();
  if (line) line->clear();
  auto text = [&] { return memo ? memo->toPlainText() : line->displayText().trimmed(); };
  QWidget* surface = memo ? memo->viewport() : target;
  QStringList arguments{QString::number(window->winId()), answer, offered};
  for (int x : {3, 4, 5}) {
    const QPoint at = surface->mapToGlobal(QPoint(x, surface->height() / 2));
    arguments << QString("%1,%2").arg(at.x()).arg(at.y());
  }
  QProcess drag;
  QSignalSpy finished(&drag, &QProcess::finished);
  drag.start(XDND_DRAG_PATH, arguments);
  QVERIFY(drag.waitForStarted(5000));
  QVERIFY(finished.wait(200000));
  const QStringList said =
      QString::fromUtf8(drag.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  const QString accepted = taken.isEmpty() ? "0" : "1";
  QStringList expected;
  for (int i = 0; i < 3; ++i)
    expected << "status " + accepted + (taken.isEmpty() ? "" : " XdndActionMove");
  expected << "finished " + accepted + (taken.isEmpty() ? "" : " XdndActionMove") << "requests 1";
  // A refused status or drop names no action.
  for (QString& s : expected)
    if (s.endsWith(" 0")) s += " none";
  QCOMPARE(said, expected);
  QCOMPARE(text(), taken);
}

int main(int argc, char** argv) { return runWithPrivateX<DragTest>(argc, argv); }

#include "test_drag.moc"

// SPDX-License-Identifier: MIT
// Under a real X server, started here: the window titles as a window manager
// reads them, the clipboard after "Copier" as another program reads it, and
// the fonts the window looks up as it opens.
#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "CodePage.h"
#include "Fiche_Generale.h"
#include "Fonts.h"
#include "Generator.h"
#include "Lines.h"
#include "ModalScript.h"
#include "SourceLines.h"
#include "WindowCheck.h"
#include "XServer.h"
#include "about.h"
#include "copyDLG.h"

namespace {

// Runs an X client to the end while our event loop goes on serving the
// clipboard; gives its standard output.
QByteArray runClient(const QString& program, const QStringList& arguments) {
  QProcess process;
  QSignalSpy finished(&process, &QProcess::finished);
  process.start(program, arguments);
  if (!process.waitForStarted(5000) || !finished.wait(10000)) return "(did not finish)";
  return process.readAllStandardOutput();
}

// The value of a text property of a window, as xprop prints it.
QString windowProperty(QWidget* window, const char* property) {
  const QString out =
      QString::fromUtf8(runClient("xprop", {"-id", QString::number(window->winId()), property}));
  const qsizetype open = out.indexOf('"'), close = out.lastIndexOf('"');
  return open >= 0 && close > open ? out.mid(open + 1, close - open - 1)
                                   : "(" + out.trimmed() + ")";
}

}  // namespace

class RealXTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { checkNoWindowLeft(); }
  void initTestCase() { mapWindowsFonts(); }
  // First, while no font has been looked up yet.
  void fallbackFontsOnlyWhenNeeded();
  void windowTitles_data();
  void windowTitles();
  void clipboardReadByAnotherProgram();
  void sourceWindowByKeyboard();
  void dragOntoAField_data();
  void dragOntoAField();
};

void RealXTest::windowTitles_data() {
  QTest::addColumn<QString>("window");
  QTest::addColumn<QString>("title");
  QTest::newRow("main window") << "main"
                               << "DialogCrafter";
  QTest::newRow("about box") << "about"
                             << "A propos";
  QTest::newRow("generated-source window") << "copy"
                                           << "Construction du message";
}

void RealXTest::windowTitles() {
  QFETCH(QString, window);
  QFETCH(QString, title);
  std::unique_ptr<QWidget> w;
  if (window == "main") w = std::make_unique<TFormGenerale>();
  if (window == "about") w = std::make_unique<TAboutBox>();
  if (window == "copy") w = std::make_unique<TClipboardDLG>();
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w.get()));
  QCOMPARE(windowProperty(w.get(), "WM_NAME"), title);
  QCOMPARE(windowProperty(w.get(), "_NET_WM_NAME"), title);
}

void RealXTest::clipboardReadByAnotherProgram() {
  TClipboardDLG window;
  TAppelDLG call = initialCallDLG();
  call.Boutons = 2;
  call.Sortie = soIf;
  call.Lignes = {"L'\xC3\xA9t\xC3\xA9 arrive", "\xE2\x82\xAC 100",
                 "Czy zapisa\xC4\x87 ? \xF0\x9F\x98\x80"};
  const GeneratedSource lines = GenererSourceDLG(call);
  window.setLines(lines);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));

  ModalScript script({pressButton("OK")});
  QVERIFY(script.run([&] { window.SpeedButton1Click(); }));

  const QString expected = decodedText(lines);
  QVERIFY(expected.contains(QString::fromUtf8("L''été arrive")));  // beyond ASCII
  QCOMPARE(QString::fromUtf8(runClient("xclip", {"-o", "-selection", "clipboard"})), expected);
}

// Starts a private X server for the test, on the first free display.
// A drag with the mouse from the memo onto a field: a field that would not
// take the text whole refuses it, and the memo keeps it; one that takes it
// gets it, and the memo gives it up.
// The source window as the X server has it: on the middle of the screen
// with the main window in a corner, Tab out of the field onto "Fermer", and
// Enter there closes it; the keys come through the server, as typed.
void RealXTest::sourceWindowByKeyboard() {
  TFormGenerale form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  form.move(0, 0);
  auto* window = new TClipboardDLG(&form);
  window->setLines(sourceOf({"MessageDlg('court', mtWarning, [mbOk], 0);"}));
  const QString before = window->findChild<QPlainTextEdit*>("MCopyDLG")->toPlainText();
  QRect placed;
  ModalScript script({[&](QWidget* modal) {
    const QString info =
        QString::fromUtf8(runClient("xwininfo", {"-id", QString::number(modal->winId())}));
    auto value = [&](const char* label) {
      const qsizetype at = info.indexOf(QLatin1String(label));
      return at < 0 ? -1 : info.mid(at + qstrlen(label)).section('\n', 0, 0).trimmed().toInt();
    };
    placed = QRect(value("Absolute upper-left X:"), value("Absolute upper-left Y:"),
                   value("Width:"), value("Height:"));
    modal->findChild<QPlainTextEdit*>("MCopyDLG")->setFocus();
    runClient("xdotool", {"key", "--delay", "50", "Tab", "Return"});
  }});
  int result = -1;
  QVERIFY(script.run([&] { result = window->exec(); }));
  QCOMPARE(placed.size(), QSize(536, 335));
  QCOMPARE(placed.center(), form.screen()->geometry().center());
  QCOMPARE(result, int(QDialog::Rejected));
  QCOMPARE(window->findChild<QPlainTextEdit*>("MCopyDLG")->toPlainText(), before);
}

void RealXTest::dragOntoAField_data() {
  QTest::addColumn<QString>("target");
  QTest::addColumn<QString>("dragged");
  QTest::addColumn<bool>("moved");
  QTest::newRow("words onto the help context") << "context"
                                               << "Hello world" << false;
  QTest::newRow("digits onto the help context") << "context"
                                                << "42" << true;
  QTest::newRow("too many digits for the help context") << "context"
                                                        << "123456" << false;
  QTest::newRow("words onto the other memo") << "Memo2"
                                             << "Hello world" << true;
  QTest::newRow("every script onto the other memo")
      << "Memo2" << QString::fromUtf8("Czy zapisać ? 保存 שלום 😀") << true;
}

void RealXTest::dragOntoAField() {
  QFETCH(QString, target);
  QFETCH(QString, dragged);
  QFETCH(bool, moved);
  TFormGenerale form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  form.findChild<QAbstractButton*>("CheckAide")->click();
  auto* memo = form.findChild<QPlainTextEdit*>("Memo1");
  QWidget* field = form.findChild<QWidget*>(target);
  QVERIFY(field->isEnabled());
  if (auto* line = qobject_cast<QLineEdit*>(field)) line->clear();
  if (auto* other = qobject_cast<QPlainTextEdit*>(field)) {
    // Both memos side by side on one page, as two fields of one window would be.
    other->clear();
    other->setParent(memo->parentWidget());
    other->setGeometry(memo->x(), memo->y() + memo->height() + 100, memo->width(), memo->height());
    other->show();
  }
  auto fieldText = [&] {
    if (auto* line = qobject_cast<QLineEdit*>(field)) return line->displayText().trimmed();
    return qobject_cast<QPlainTextEdit*>(field)->toPlainText();
  };
  memo->setPlainText(dragged);
  memo->selectAll();
  QWindow* window = form.windowHandle();
  const QPoint from = memo->viewport()->mapTo(&form, memo->cursorRect().center() - QPoint(8, 0));
  QWidget* surface = qobject_cast<QPlainTextEdit*>(field)
                         ? qobject_cast<QPlainTextEdit*>(field)->viewport()
                         : field;
  const QPoint to = surface->mapTo(&form, QPoint(4, surface->height() / 2));
  // The drag runs a loop of its own: the rest of the gesture comes from a timer.
  bool released = false;
  QTimer::singleShot(200, [&] {
    for (int step = 4; step >= 0; --step) {
      QTest::mouseMove(window, to - QPoint(step, 0));
      QTest::qWait(30);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    released = true;
  });
  QTest::mousePress(window, Qt::LeftButton, {}, from);
  for (int step = 1; step <= 3; ++step)
    QTest::mouseMove(window, from + QPoint(step * QApplication::startDragDistance(), 0));
  // Released within the drag's own loop, which the moves above wait out: the
  // drop, taken or refused, and the move out of Memo1 are done.
  QTRY_VERIFY(released);
  QCOMPARE(fieldText(), moved ? dragged : QString());
  QCOMPARE(memo->toPlainText(), moved ? QString() : dragged);
}

namespace {
// The families Qt looks up at a pixel size, from what it says of each lookup.
QStringList* lookups = nullptr;
int lookupSize = 0;
QtMessageHandler otherMessages = nullptr;
void recordLookup(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (qstrcmp(context.category, "qt.text.font.match") != 0) {
    if (otherMessages) otherMessages(type, context, message);
    return;
  }
  static const QRegularExpression request("family: (.+?) \\[.*?pixelSize: (\\d+)",
                                          QRegularExpression::DotMatchesEverythingOption);
  if (!lookups) return;
  if (const QRegularExpressionMatch m = request.match(message);
      m.hasMatch() && m.captured(2).toInt() == lookupSize && !lookups->contains(m.captured(1)))
    lookups->append(m.captured(1));
}
}  // namespace

// The window opens in its own font alone: a font for characters its texts
// lack (emoji, CJK), which costs start-up time to find, is looked up only
// once a field holds such a character.
void RealXTest::fallbackFontsOnlyWhenNeeded() {
  QStringList looked;
  lookups = &looked;
  lookupSize = formFont().pixelSize();
  QLoggingCategory::setFilterRules("qt.text.font.match.debug=true");
  otherMessages = qInstallMessageHandler(recordLookup);
  const auto stop = qScopeGuard([&] {
    qInstallMessageHandler(otherMessages);
    QLoggingCategory::setFilterRules("qt.text.font.match.debug=false");
    lookups = nullptr;
  });
  TFormGenerale form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  auto* pages = form.findChild<QTabWidget*>("PageControl1");
  for (int page : {1, 0}) {
    pages->setCurrentIndex(page);
    form.grab();  // every control of the page drawn
  }
  if (looked.isEmpty()) QSKIP("this Qt says nothing of the fonts it looks up");
  QCOMPARE(looked, QStringList{QFontInfo(formFont()).family()});
  // Where the system has another font, a character the window's font lacks
  // brings it in.
  if (QFontDatabase::families().size() < 2) return;
  form.findChild<QPlainTextEdit*>("Memo1")->setPlainText(QString::fromUtf8("Czy zapisać 😀 中文"));
  form.grab();
  QVERIFY2(looked.size() > 1, qPrintable(looked.join(", ")));
}

int main(int argc, char** argv) { return runWithPrivateX<RealXTest>(argc, argv); }

#include "test_realx.moc"

// Under a real X server, started here: the window titles as a window manager
// reads them, and the clipboard after "Copier" as another program reads it.
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <csignal>

#include "CodePage.h"
#include "Fiche_Generale.h"
#include "Fonts.h"
#include "Generator.h"
#include "Lines.h"
#include "ModalScript.h"
#include "WindowCheck.h"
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
  void windowTitles_data();
  void windowTitles();
  void clipboardReadByAnotherProgram();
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
  call.Lignes = {"L'\xE9t\xE9 arrive", "\x80 100"};
  const std::vector<std::string> lines = GenererSourceDLG(call);
  window.setLines(lines);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));

  ModalScript script({pressButton("OK")});
  QVERIFY(script.run([&] { window.SpeedButton1Click(); }));

  const QString expected = decodedText(lines);
  QVERIFY(expected.contains(QString::fromUtf8("enfoncé")));
  QCOMPARE(QString::fromUtf8(runClient("xclip", {"-o", "-selection", "clipboard"})), expected);
}

// Starts a private X server for the test, on the first free display.
int main(int argc, char** argv) {
  int display = 70;
  while (QFile::exists(QString("/tmp/.X11-unix/X%1").arg(display)) ||
         QFile::exists(QString("/tmp/.X%1-lock").arg(display)))
    ++display;
  QProcess xvfb;
  xvfb.start("Xvfb",
             {QString(":%1").arg(display), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
  // The skip code CTest is told of: no server, no test, but no failure either.
  constexpr int skipped = 77;
  if (!xvfb.waitForStarted(5000)) {
    qWarning("SKIP: cannot start Xvfb");
    return skipped;
  }
  const QString socket = QString("/tmp/.X11-unix/X%1").arg(display);
  for (int i = 0; i < 100 && !QFile::exists(socket); ++i) QThread::msleep(50);
  if (!QFile::exists(socket)) {
    qWarning("SKIP: Xvfb did not open its display");
    xvfb.kill();
    xvfb.waitForFinished(5000);
    return skipped;
  }
  qputenv("DISPLAY", QByteArray(":") + QByteArray::number(display));
  qputenv("QT_QPA_PLATFORM", "xcb");

  int status;
  {
    QApplication app(argc, argv);
    app.setApplicationName("DialogCrafter");
    RealXTest test;
    status = QTest::qExec(&test, argc, argv);
  }
  xvfb.terminate();
  xvfb.waitForFinished(5000);
  return status;
}

#include "test_realx.moc"

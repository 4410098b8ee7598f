// SPDX-License-Identifier: MIT
// Pastes into every text field of the program from the Windows clipboard,
// whoever holds it: nobody, another program that offers text (at once, or
// only when asked), one that offers a picture only, one that has exited
// before giving what it promised, one that keeps the clipboard open, one
// that promised text and no longer answers. The other program is this test
// started again with --own.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "Fiche_Generale.h"
#include "Fonts.h"
#include "TextEntry.h"
#include "WindowCheck.h"
#include "copyDLG.h"
// After our headers: the system's macros would rename their declarations.
#include <windows.h>

namespace {

const wchar_t offeredText[] =
    L"\u00C9t\u00E9, Czy zapisac\u0301 ? \u041F\u0440\u0438\u0432\u0435\u0442 \U0001F600 "
    L"\u05E9\u05DC\r\nfin";

HGLOBAL globalText(const wchar_t* text) {
  const std::size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  std::memcpy(GlobalLock(memory), text, bytes);
  GlobalUnlock(memory);
  return memory;
}

LRESULT CALLBACK ownerProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_RENDERFORMAT && w == CF_UNICODETEXT) {
    SetClipboardData(CF_UNICODETEXT, globalText(offeredText));
    return 0;
  }
  return DefWindowProcW(window, message, w, l);
}

// Waits for standard input to close, the test's sign to let go.
void waitForRelease() {
  char c;
  while (std::fread(&c, 1, 1, stdin) == 1) {
  }
}

// The other program: takes the clipboard as `how` says, says "ready", and
// keeps it until its standard input closes.
int own(const QString& how) {
  WNDCLASSW kind{};
  kind.lpfnWndProc = ownerProcedure;
  kind.hInstance = GetModuleHandleW(nullptr);
  kind.lpszClassName = L"DialogCrafterTestClipboardOwner";
  RegisterClassW(&kind);
  const HWND window = CreateWindowExW(0, kind.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                      nullptr, kind.hInstance, nullptr);
  if (!window || !OpenClipboard(window)) return 1;
  EmptyClipboard();
  if (how == "text" || how == "open")
    SetClipboardData(CF_UNICODETEXT, globalText(offeredText));
  else if (how == "picture")
    SetClipboardData(CF_BITMAP, CreateBitmap(4, 4, 1, 32, nullptr));
  else  // "when asked", "exited", "hung": the text is only promised
    SetClipboardData(CF_UNICODETEXT, nullptr);
  if (how != "open") CloseClipboard();
  std::fputs("ready\n", stdout);
  std::fflush(stdout);
  if (how == "exited") return 0;  // without giving what it promised
  if (how == "hung" || how == "open") {
    // No message is taken while it waits: a request to render never comes back.
    waitForRelease();
    return 0;
  }
  std::thread release([thread = GetCurrentThreadId()] {
    waitForRelease();
    PostThreadMessageW(thread, WM_QUIT, 0, 0);
  });
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  release.join();
  return 0;
}

struct Owner {
  QProcess process;
  bool start(const QString& how) {
    process.start(QCoreApplication::applicationFilePath(), {"--own", how});
    return process.waitForStarted(20000) && process.waitForReadyRead(20000) &&
           process.readAll().startsWith("ready");
  }
  ~Owner() {
    if (process.state() == QProcess::NotRunning) return;
    process.closeWriteChannel();
    if (!process.waitForFinished(20000)) process.kill();
  }
};

bool emptyClipboard() {
  for (int i = 0; i < 50; ++i) {
    if (OpenClipboard(nullptr)) {
      const bool emptied = EmptyClipboard();
      CloseClipboard();
      return emptied;
    }
    Sleep(20);
  }
  return false;
}

}  // namespace

class PasteWindowsTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase();
  void cleanup() { checkNoWindowLeft({form_.get(), source_.get()}); }
  void pasteIntoEveryField_data();
  void pasteIntoEveryField();

 private:
  std::unique_ptr<TFormGenerale> form_;
  std::unique_ptr<TClipboardDLG> source_;
};

void PasteWindowsTest::initTestCase() {
  mapWindowsFonts();
  form_ = std::make_unique<TFormGenerale>();
  source_ = std::make_unique<TClipboardDLG>();
}

void PasteWindowsTest::cleanupTestCase() {
  source_.reset();
  form_.reset();
  emptyClipboard();
}

void PasteWindowsTest::pasteIntoEveryField_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("owner");
  QTest::addColumn<QString>("expected");
  struct Field {
    const char* name;
    const char* expected;  // what the field holds once the offered text is pasted
  };
  const Field fields[] = {
      // Every character, the accent given apart composed with its letter.
      {"Memo1", "Été, Czy zapisać ? Привет 😀 של\nfin"},
      {"Memo2", "Été, Czy zapisać ? Привет 😀 של\nfin"},
      {"TitreBox", "Été, Czy zapisać ? Привет 😀 של fin"},  // the line end shown as a blank
      {"MCopyDLG", "Été, Czy zapisac\u0301 ? Привет 😀 של\nfin"},
  };
  for (const Field& f : fields)
    for (const char* owner : {"nobody", "text", "when asked", "picture", "exited", "open", "hung"})
      QTest::addRow("%s, %s", f.name, owner)
          << QString(f.name) << QString(owner)
          << (QString(owner) == "text" || QString(owner) == "when asked"
                  ? QString::fromUtf8(f.expected)
                  : QString());
}

void PasteWindowsTest::pasteIntoEveryField() {
  QFETCH(QString, name);
  QFETCH(QString, owner);
  QFETCH(QString, expected);
  QWidget* target =
      name == "MCopyDLG" ? source_->findChild<QWidget*>(name) : form_->findChild<QWidget*>(name);
  QVERIFY(target);
  QVERIFY(readyToPaste(target));
  auto* memo = qobject_cast<QPlainTextEdit*>(target);
  auto* line = qobject_cast<QLineEdit*>(target);

  QVERIFY(emptyClipboard());
  Owner other;
  if (owner != "nobody") QVERIFY2(other.start(owner), "the other program took no clipboard");
  // It may have ended while start() waited for its word: waitForFinished
  // says false for a process already seen to end.
  if (owner == "exited")
    QVERIFY(other.process.state() == QProcess::NotRunning || other.process.waitForFinished(20000));

  QElapsedTimer clock;
  clock.start();
  QTest::keySequence(target, QKeySequence::Paste);
  const qint64 took = clock.elapsed();
  QCOMPARE(memo ? memo->toPlainText() : line->text(), expected);
  qInfo("the paste took %lld ms", took);
}

int main(int argc, char* argv[]) {
  if (argc == 3 && std::strcmp(argv[1], "--own") == 0) return own(QString::fromLocal8Bit(argv[2]));
  QApplication app(argc, argv);
  PasteWindowsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_paste_win.moc"

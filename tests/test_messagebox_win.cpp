// SPDX-License-Identifier: MIT
// "Visionner" of an Application.MessageBox call on Windows: the system's own
// message box, read back through Win32 while it is up (its caption, text,
// icon, buttons in order, default button, owner) and compared with the
// description the other systems draw from the same tables, then closed by
// key, its result the button the key chose.
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <atomic>
#include <thread>

#include "Calls.h"
#include "Choices.h"
#include "Dialogs.h"
#include "Preview.h"
#include "WindowCheck.h"
// After our headers: their MB_ and ID constants are declared before the
// system's macros of the same names exist.
#include "SystemWindows_win.h"
#undef MessageBox

namespace {

// What the system shows, as read from another thread while it is up.
struct SystemBox {
  bool found = false;
  QString title, text;
  std::vector<int> buttons;  // control ids, left to right
  std::vector<QString> captions;
  int defaultId = 0;  // the button drawn as the default
  int focusId = 0;    // the button with the focus
  HICON icon = nullptr;
  HWND owner = nullptr;
  bool ownerEnabled = true;
};

struct Children {
  std::vector<HWND> all;
};

BOOL CALLBACK collect(HWND h, LPARAM data) {
  reinterpret_cast<Children*>(data)->all.push_back(h);
  return TRUE;
}

SystemBox readBox(HWND box, DWORD thread) {
  SystemBox b;
  b.found = true;
  b.title = textOf(box);
  b.owner = GetWindow(box, GW_OWNER);
  if (b.owner) b.ownerEnabled = IsWindowEnabled(b.owner);
  Children children;
  EnumChildWindows(box, collect, reinterpret_cast<LPARAM>(&children));
  std::vector<std::pair<LONG, HWND>> buttons;
  for (HWND child : children.all) {
    const QString kind = classOf(child).toLower();
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if (kind == "button" && IsWindowVisible(child)) {
      RECT r;
      GetWindowRect(child, &r);
      buttons.push_back({r.left, child});
      if ((style & 0x0F) == BS_DEFPUSHBUTTON) b.defaultId = GetDlgCtrlID(child);
    } else if (kind == "static") {
      if ((style & SS_TYPEMASK) == SS_ICON)
        b.icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
      else if (!textOf(child).isEmpty())
        b.text = textOf(child);
    }
  }
  std::sort(buttons.begin(), buttons.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [left, h] : buttons) {
    b.buttons.push_back(GetDlgCtrlID(h));
    b.captions.push_back(textOf(h));
  }
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (GetGUIThreadInfo(thread, &info) && info.hwndFocus) b.focusId = GetDlgCtrlID(info.hwndFocus);
  return b;
}

// A key pressed on the box's focused control, as the keyboard sends it.
void press(DWORD thread, WPARAM key) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(thread, &info) || !info.hwndFocus) return;
  PostMessageW(info.hwndFocus, WM_KEYDOWN, key, 1);
  PostMessageW(info.hwndFocus, WM_KEYUP, key, 0xC0000001);
}

HICON systemIcon(const QString& picture) {
  if (picture == PictureError) return LoadIconW(nullptr, IDI_HAND);
  if (picture == PictureConfirmation) return LoadIconW(nullptr, IDI_QUESTION);
  if (picture == PictureWarning) return LoadIconW(nullptr, IDI_EXCLAMATION);
  if (picture == PictureInformation) return LoadIconW(nullptr, IDI_ASTERISK);
  return nullptr;
}

// Wine's own export, absent from Windows' ntdll.
bool underWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

TAppelBOX callOf(int style, int buttons, int defaultButton) {
  TAppelBOX call;
  call.Titre = "Confirmation n\xC2\xB0 2";  // UTF-8, as the model holds it
  call.Lignes = {"Supprimer le fichier ?",
                 "C'est d\xC3\xA9"
                 "finitif."};
  call.Style = style;
  call.Boutons = buttons;
  call.Defaut = defaultButton;
  call.Sortie = soStandart;
  return call;
}

}  // namespace

class MessageBoxWindowsTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { checkNoWindowLeft(); }
  void systemBoxAsDescribed_data();
  void systemBoxAsDescribed();
  void everyCharacterReachesTheBox();
};

void MessageBoxWindowsTest::systemBoxAsDescribed_data() {
  QTest::addColumn<int>("style");
  QTest::addColumn<int>("buttons");
  QTest::addColumn<int>("defaultButton");
  QTest::addColumn<int>("key");
  // Every icon, every button set, every default the set offers, by Enter;
  // every set once more by Escape.
  for (int style = 0; style < int(IconsBOX.size()); ++style)
    QTest::addRow("%s, Enter", IconsBOX[style].caption.data()) << style << 1 << 1 << VK_RETURN;
  for (int buttons = 0; buttons < int(ButtonSetsBOX.size()); ++buttons) {
    const int count = ButtonSetsBOX[buttons].count;
    for (int d = 1; d <= count; ++d)
      QTest::addRow("%s, default %d, Enter", ButtonSetsBOX[buttons].constant.data(), d)
          << 0 << buttons << d << VK_RETURN;
    QTest::addRow("%s, Escape", ButtonSetsBOX[buttons].constant.data())
        << 2 << buttons << count << VK_ESCAPE;
  }
}

void MessageBoxWindowsTest::systemBoxAsDescribed() {
  QFETCH(int, style);
  QFETCH(int, buttons);
  QFETCH(int, defaultButton);
  QFETCH(int, key);
  const TAppelBOX call = callOf(style, buttons, defaultButton);
  const MessageBoxArguments arguments = previewArguments(call);
  const DialogDescription described =
      describeMessageBox(arguments.text, arguments.caption, arguments.flags);

  QWidget form;
  form.setWindowTitle("DialogCrafter");
  form.resize(300, 200);
  form.show();
  form.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&form));
  const HWND formWindow = reinterpret_cast<HWND>(form.winId());

  const DWORD thread = GetCurrentThreadId();
  SystemBox seen;
  std::atomic<bool> stayedOpen = false;
  std::thread reader([&] {
    const HWND box = waitForBox(thread);
    if (!box) return;
    Sleep(50);  // let it finish its set-up
    seen = readBox(box, thread);
    press(thread, key);
    if (key == VK_ESCAPE && described.escapeButton < 0) {
      // Escape does nothing here: the box is still up, Enter then closes it.
      Sleep(300);
      stayedOpen = IsWindow(box) && IsWindowVisible(box);
      press(thread, VK_RETURN);
    }
  });
  const int result = MessageBox(arguments.text, arguments.caption, arguments.flags);
  reader.join();

  QVERIFY2(seen.found, "no system message box came up");
  QCOMPARE(seen.title, described.title);
  QCOMPARE(seen.text, described.text);
  QCOMPARE(seen.icon, systemIcon(described.picture));
  std::vector<int> results;
  for (const DialogButton& b : described.buttons) results.push_back(b.result);
  QCOMPARE(seen.buttons, results);
  for (const QString& caption : seen.captions) QVERIFY(!caption.isEmpty());
  const int defaultId = described.buttons[described.defaultButton].result;
  QCOMPARE(seen.defaultId, defaultId);
  QCOMPARE(seen.focusId, defaultId);
  QCOMPARE(seen.owner, formWindow);
  QVERIFY2(!seen.ownerEnabled, "the main window took input while the box was up");

  if (key == VK_ESCAPE && described.escapeButton < 0) {
    if (underWine())
      QEXPECT_FAIL("", "Wine closes a message box without Cancel on Escape; Windows keeps it up",
                   Abort);
    QVERIFY2(stayedOpen, "Escape closed a box that has no Cancel");
    QCOMPARE(result, defaultId);
  } else if (key == VK_ESCAPE) {
    QCOMPARE(result, described.buttons[described.escapeButton].result);
  } else {
    QCOMPARE(result, defaultId);
  }
  QVERIFY(IsWindowEnabled(formWindow));
  QTRY_COMPARE(QApplication::activeWindow(), &form);
}

// The system's box gets the text as UTF-16, every character whole: Polish,
// Greek, Cyrillic, CJK, right-to-left letters, no-break spaces and, beyond
// the basic plane, emoji as pairs of surrogates.
void MessageBoxWindowsTest::everyCharacterReachesTheBox() {
  TAppelBOX call = callOf(3, 1, 1);
  call.Titre = "Pytanie \xF0\x9F\x98\x80 \xE2\x80\x94 Edytor";
  call.Lignes = {
      "Czy zapisa\xC4\x87 zmiany ? \xF0\x9F\x98\x80\xF0\x9F\x8E\x89",
      "\xCE\x91\xCF\x80\xCE\xBF\xCE\xB8\xCE\xAE\xCE\xBA\xCE\xB5\xCF\x85\xCF\x83\xCE\xB7; "
      "\xD0\xA1\xD0\xBE\xD1\x85\xD1\x80\xD0\xB0\xD0\xBD\xD0\xB8\xD1\x82\xD1\x8C?",
      "\xE4\xBF\x9D\xE5\xAD\x98 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 10\xE2\x80\xAF%\xC2\xA0!"};
  const MessageBoxArguments arguments = previewArguments(call);
  QCOMPARE(arguments.caption, QString::fromUtf8("Pytanie 😀 — Edytor"));
  QCOMPARE(arguments.text, QString::fromUtf8("Czy zapisać zmiany ? 😀🎉\rΑποθήκευση; "
                                             "Сохранить?\r保存 שלום 10\u202F%\u00A0!"));
  QWidget form;
  form.setWindowTitle("DialogCrafter");
  form.show();
  form.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&form));
  const DWORD thread = GetCurrentThreadId();
  SystemBox seen;
  std::thread reader([&] {
    const HWND box = waitForBox(thread);
    if (!box) return;
    Sleep(50);
    seen = readBox(box, thread);
    press(thread, VK_RETURN);
  });
  const int result = MessageBox(arguments.text, arguments.caption, arguments.flags);
  reader.join();
  QVERIFY2(seen.found, "no system message box came up");
  QCOMPARE(seen.title, arguments.caption);
  QCOMPARE(seen.text, arguments.text);
  QCOMPARE(result, IDOK);
}

QTEST_MAIN(MessageBoxWindowsTest)
#include "test_messagebox_win.moc"

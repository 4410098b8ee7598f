// SPDX-License-Identifier: MIT
// Pastes into every text field of the program under a real X server, started
// here, whoever holds the clipboard or the selection: nobody, a program that
// has exited, one that never answers, one that offers no text, one that offers
// text the code page lacks. By the paste key and by the middle button.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <memory>

#include "Fiche_Generale.h"
#include "Fonts.h"
#include "TestParts.h"
#include "TextEntry.h"
#include "WindowCheck.h"
#include "XClients.h"
#include "XServer.h"
#include "copyDLG.h"

namespace {

// Nobody holds either selection; false if our side has not heard so.
bool clearSelections() {
  for (const char* selection : {"CLIPBOARD", "PRIMARY"}) clearSelection(selection);
  // Until our own side has heard that it lost what it held.
  QClipboard* clipboard = QApplication::clipboard();
  return QTest::qWaitFor(
      [&] { return !clipboard->ownsClipboard() && !clipboard->ownsSelection(); });
}

enum class Owner { Nobody, Exited, Hung, ImageOnly, Text };
enum class Way { Key, MiddleButton };

}  // namespace

Q_DECLARE_METATYPE(Owner)
Q_DECLARE_METATYPE(Way)

class PasteTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase();
  void cleanup() { checkNoWindowLeft({form_.get(), source_.get()}); }
  void pasteIntoEveryField_data();
  void pasteIntoEveryField();
  void contextMenuAsksOnce_data();
  void contextMenuAsksOnce();

 private:
  QWidget* field(const QString& name) const;

  std::unique_ptr<TFormGenerale> form_;
  std::unique_ptr<TClipboardDLG> source_;
};

void PasteTest::initTestCase() {
  mapWindowsFonts();
  form_ = std::make_unique<TFormGenerale>();
  source_ = std::make_unique<TClipboardDLG>();
}

void PasteTest::cleanupTestCase() {
  source_.reset();
  form_.reset();
}

QWidget* PasteTest::field(const QString& name) const {
  if (name == "MCopyDLG") return source_->findChild<QWidget*>(name);
  return form_->findChild<QWidget*>(name);
}

void PasteTest::pasteIntoEveryField_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<Way>("way");
  QTest::addColumn<Owner>("owner");
  QTest::addColumn<QString>("offered");
  QTest::addColumn<QString>("expected");

  struct Field {
    const char* name;
    const char* offered;   // what a program holding text offers this field
    const char* expected;  // what the field holds after it is pasted
  };
  const Field fields[] = {
      // Every script kept, an accent another program gives apart composed.
      {"Memo1", "Été, Czy zapisac\u0301 ? Привет 😀 שלום\nfin",
       "Été, Czy zapisać ? Привет 😀 שלום\nfin"},
      {"Memo2", "Été, Czy zapisac\u0301 ? Привет 😀 שלום\nfin",
       "Été, Czy zapisać ? Привет 😀 שלום\nfin"},
      {"TitreBox", "Été, Czy zapisac\u0301 ? 中\u202F😀", "Été, Czy zapisać ? 中\u202F😀"},
      {"context", "4٣２1", "4321"},
      {"MCopyDLG", "Été, Привет 😀\nfin", "Été, Привет 😀\nfin"},
  };
  const std::pair<Owner, const char*> owners[] = {{Owner::Nobody, "nothing copied"},
                                                  {Owner::Exited, "owner exited"},
                                                  {Owner::Hung, "owner hangs"},
                                                  {Owner::ImageOnly, "picture only"},
                                                  {Owner::Text, "text"}};
  int row = 0;
  for (const Field& f : fields) {
    for (Way way : {Way::Key, Way::MiddleButton}) {
      for (const auto& [owner, ownerName] : owners) {
        // A hung owner costs Qt's clipboard time-out; the middle button once per kind of field.
        if (owner == Owner::Hung && way == Way::MiddleButton && QString(f.name) != "Memo1" &&
            QString(f.name) != "TitreBox")
          continue;
        if (!rowInThisPart(row++)) continue;
        QTest::addRow("%s, %s, %s", f.name, way == Way::Key ? "paste key" : "middle button",
                      ownerName)
            << QString(f.name) << way << owner << QString::fromUtf8(f.offered)
            << (owner == Owner::Text ? QString::fromUtf8(f.expected) : QString());
      }
    }
  }
}

void PasteTest::pasteIntoEveryField() {
  QFETCH(QString, name);
  QFETCH(Way, way);
  QFETCH(Owner, owner);
  QFETCH(QString, offered);
  QFETCH(QString, expected);

  QWidget* target = field(name);
  QVERIFY(target);
  QVERIFY(readyToPaste(target));
  auto* memo = qobject_cast<QPlainTextEdit*>(target);
  auto* line = qobject_cast<QLineEdit*>(target);
  auto text = [&] {
    if (memo) return memo->toPlainText();
    return line->inputMask().isEmpty() ? line->text() : line->displayText().trimmed();
  };

  QVERIFY(clearSelections());
  const char* selection = way == Way::Key ? "CLIPBOARD" : "PRIMARY";
  std::unique_ptr<SilentOwner> silent;
  QProcess xclip;
  if (owner == Owner::Exited || owner == Owner::Hung) {
    silent = std::make_unique<SilentOwner>(selection);
    if (owner == Owner::Exited) silent->exit();
  }
  if (owner == Owner::ImageOnly || owner == Owner::Text) {
    // xclip stays in the foreground with -quiet, serving until it is stopped.
    xclip.start("xclip", {"-quiet", "-selection", way == Way::Key ? "clipboard" : "primary", "-t",
                          owner == Owner::Text ? "UTF8_STRING" : "image/png", "-i"});
    QVERIFY(xclip.waitForStarted(5000));
    xclip.write(owner == Owner::Text ? offered.toUtf8() : QByteArray("\x89PNG\r\n\x1a\n", 8));
    xclip.closeWriteChannel();
    QVERIFY(QTest::qWaitFor([&] { return selectionHeld(selection); }, 5000));
  }

  if (way == Way::Key) {
    QTest::keySequence(target, QKeySequence::Paste);
  } else {
    QWidget* surface = memo ? memo->viewport() : target;
    QTest::mouseClick(surface, Qt::MiddleButton, {}, QPoint(4, surface->height() / 2));
  }
  QCOMPARE(text(), expected);
  if (silent) {
    // Each request to a hung owner costs Qt's clipboard time-out.
    QVERIFY2(silent->requests() <= 1, qPrintable(QString("%1 requests").arg(silent->requests())));
  }
  if (xclip.state() != QProcess::NotRunning) {
    xclip.terminate();
    xclip.waitForFinished(5000);
  }
}

// A field's context menu asks a hung owner once whether there is text to
// paste, and then offers none.
void PasteTest::contextMenuAsksOnce_data() {
  QTest::addColumn<QString>("name");
  int row = 0;
  for (const char* name : {"Memo1", "TitreBox", "context", "MCopyDLG"})
    if (rowInThisPart(row++)) QTest::newRow(name) << name;
}

void PasteTest::contextMenuAsksOnce() {
  QFETCH(QString, name);
  QWidget* target = field(name);
  QWidget* window = target->window();
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window));
  if (auto* tabs = form_->findChild<QTabWidget*>("PageControl1"))
    tabs->setCurrentIndex(name == "TitreBox" ? 1 : 0);
  target->setEnabled(true);
  auto* memo = qobject_cast<QPlainTextEdit*>(target);
  QWidget* surface = memo ? memo->viewport() : target;

  QVERIFY(clearSelections());
  SilentOwner hung("CLIPBOARD");
  int pasteOffered = -1;
  QTimer::singleShot(50, [&] {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup) return;
    for (QAction* action : popup->actions()) {
      const QString caption = action->text();
      if (caption.startsWith(QCoreApplication::translate("QLineEdit", "&Paste")) ||
          caption.startsWith(QCoreApplication::translate("QWidgetTextControl", "&Paste")))
        pasteOffered = action->isEnabled();
    }
    popup->close();
  });
  QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(4, 4),
                         surface->mapToGlobal(QPoint(4, 4)));
  QApplication::sendEvent(surface, &menu);
  QTRY_COMPARE(pasteOffered, 0);  // a memo's menu does not wait for the user
  QVERIFY2(hung.requests() <= 1, qPrintable(QString("%1 requests").arg(hung.requests())));
}

int main(int argc, char** argv) { return runWithPrivateX<PasteTest>(argc, argv); }

#include "test_paste.moc"

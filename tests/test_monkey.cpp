// SPDX-License-Identifier: MIT
// A seeded monkey on the main window, under a real X server started here:
// random keys and characters of every script, clicks anywhere, middle-button
// pastes, pastes with and without anything on the clipboard or from an owner
// that has exited, context menus, drops, text set through the accessibility
// interface, page switches, previews and builds. After each step no field may
// hold what the code page lacks and the calls read from the pages must be
// what they show; a build's source window shows what the generator writes
// for them.
//
// MONKEY_STEPS (default 4000) and MONKEY_SEED (default 1) choose the run; a
// failure names the seed and the step, which replay it. A run of any length
// runs to its end: each round of 5000 steps has five minutes of its own.
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include "CodePageEdits.h"
#include "CreateWindows.h"
#include "Fiche_Generale.h"
#include "Fonts.h"
#include "Generator.h"
#include "Lines.h"
#include "PascalSource.h"
#include "SourceLines.h"
#include "TextEntry.h"
#include "UnicodeText.h"
#include "XClients.h"
#include "XServer.h"
#include "copyDLG.h"

namespace {

int environmentNumber(const char* name, int fallback) {
  bool ok = false;
  const int value = qEnvironmentVariableIntValue(name, &ok);
  return ok ? value : fallback;
}

// Characters a user may type or paste: the code page's and others, blanks
// and line ends, digits of other scripts, right-to-left letters, accents
// given apart, a pair of surrogates, a lone one.
const QStringList& characters() {
  static const QStringList pool = [] {
    QStringList p;
    for (const char* s :
         {"a",      "Z",      "0",  "9",  " ", "'",      "é",      "€",      "œ",
          "ÿ",      "\t",     "П",  "中", "😀", "١",      "３",     "²",      "\u200B",
          "\u2028", "\u00A0", "\n", "ć",  "ש", "\u202F", "\u0301", "e\u0301"})
      p << QString::fromUtf8(s);
    p << QString(QChar(0xD83D));
    return p;
  }();
  return pool;
}

constexpr int RoundSteps = 5000;
constexpr std::chrono::minutes RoundTime{5};

// Stops the program when a round outlasts its time: Qt Test's own watchdog
// times the whole test function, every round together (main gives it the
// whole session's time).
class RoundWatchdog {
 public:
  RoundWatchdog() : thread_([this] { watch(); }) {}
  ~RoundWatchdog() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  // The round that begins, named in the failure.
  void start(QByteArray round) {
    {
      std::lock_guard lock(mutex_);
      round_ = std::move(round);
      deadline_ = std::chrono::steady_clock::now() + RoundTime;
    }
    wake_.notify_one();
  }
  void stop() {
    {
      std::lock_guard lock(mutex_);
      deadline_.reset();
    }
    wake_.notify_one();
  }

 private:
  void watch() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
      if (!deadline_)
        wake_.wait(lock);
      else if (wake_.wait_until(lock, *deadline_) == std::cv_status::timeout && deadline_ &&
               std::chrono::steady_clock::now() >= *deadline_)
        qFatal("%s did not end within %d minutes", round_.constData(), int(RoundTime.count()));
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  QByteArray round_;
  bool quit_ = false;
  std::thread thread_;
};

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r" : "") + lines[i];
  return text;
}

// The text arguments read back from a generated source.
std::vector<std::string> textArguments(const GeneratedSource& source) {
  const auto read = readStringExpressions(linesOf(source));
  return read ? read->values : std::vector<std::string>{"(a literal left open)"};
}

}  // namespace

class Monkey : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase();
  void randomSession_data();
  void randomSession();

 private:
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  QString someText();
  QWidget* someField();
  void step();
  void inModal();
  QString checkFields();
  QString checkSourceWindow(const QPlainTextEdit* source) const;

  std::mt19937 random_;
  RoundWatchdog watchdog_;
  QTimer closer_;
  int modalActions_ = 0;
  QString sourceWrong_;  // what the source window showed wrong, found from the closing timer
  int windowsClosed_ = 0;
  int sourcesChecked_ = 0;
  int seed_ = 1;
  int done_ = 0;  // steps of the session run so far
};

void Monkey::initTestCase() {
  mapWindowsFonts();
  createWindows();
  FormGenerale->show();
  QVERIFY(QTest::qWaitForWindowExposed(FormGenerale));
  FormGenerale->activateWindow();
  // Whatever a step opens, a preview, the source window, a notice, the file
  // dialog, the about box or a menu, is played with a little and closed.
  closer_.setInterval(5);
  connect(&closer_, &QTimer::timeout, this, &Monkey::inModal);
  closer_.start();
}

void Monkey::cleanupTestCase() {
  closer_.stop();
  delete FormGenerale;
  FormGenerale = nullptr;
}

QString Monkey::someText() {
  switch (below(4)) {
    case 0: return {};
    case 1: return characters().at(below(int(characters().size())));
    case 2: return QString::fromUtf8("Привет, l'été 中文 😀\nœ €");
    default: {
      QString long_;
      for (int i = 0, n = 1 + below(2000); i < n; ++i)
        long_ += characters().at(below(int(characters().size())));
      return long_;
    }
  }
}

QWidget* Monkey::someField() {
  static const char* names[] = {"Memo1", "Memo2", "TitreBox", "context"};
  return FormGenerale->findChild<QWidget*>(names[below(4)]);
}

void Monkey::inModal() {
  if (QWidget* popup = QApplication::activePopupWidget()) {
    popup->close();
    return;
  }
  auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  if (!modal) return;
  // In the source window, a few keys and pastes into its field first.
  auto* source = modal->findChild<QPlainTextEdit*>("MCopyDLG");
  if (source && modalActions_ == 0 && sourceWrong_.isEmpty()) {
    ++sourcesChecked_;
    sourceWrong_ = checkSourceWindow(source);
  }
  if (source && modalActions_ < 3) {
    ++modalActions_;
    source->setFocus();
    if (below(2))
      QTest::keySequence(source, QKeySequence::Paste);
    else
      QTest::sendKeyEvent(QTest::Click, source, Qt::Key_unknown, someText().left(1),
                          Qt::NoModifier);
    return;
  }
  modalActions_ = 0;
  ++windowsClosed_;
  modal->done(QDialog::Rejected);
}

void Monkey::step() {
  QWidget* window = FormGenerale;
  QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window;
  switch (below(14)) {
    case 0:
    case 1:
    case 2: {  // a character
      const QString c = characters().at(below(int(characters().size())));
      QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, c, Qt::NoModifier);
      break;
    }
    case 3: {  // an editing or moving key
      static const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
          {Qt::Key_Backspace, {}},
          {Qt::Key_Delete, {}},
          {Qt::Key_Return, {}},
          {Qt::Key_Return, Qt::ShiftModifier},
          {Qt::Key_Left, {}},
          {Qt::Key_Right, Qt::ShiftModifier},
          {Qt::Key_Up, {}},
          {Qt::Key_End, {}},
          {Qt::Key_Home, Qt::ShiftModifier},
          {Qt::Key_Tab, {}},
          {Qt::Key_Backtab, Qt::ShiftModifier},
          {Qt::Key_Space, {}},
          {Qt::Key_Z, Qt::ControlModifier},
          {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
          {Qt::Key_A, Qt::ControlModifier},
          {Qt::Key_X, Qt::ControlModifier},
          {Qt::Key_C, Qt::ControlModifier},
          {Qt::Key_Insert, Qt::ShiftModifier},
          {Qt::Key_Down, {}},
          {Qt::Key_Escape, {}}};
      const auto& [key, modifiers] = keys[below(std::size(keys))];
      QTest::keyClick(focus, key, modifiers);
      break;
    }
    case 4:  // the paste key
      QTest::keySequence(focus, QKeySequence::Paste);
      break;
    case 5: {  // a click anywhere, buttons, menu and tabs included
      const QPoint at(below(window->width()), below(window->height()));
      QWidget* under = window->childAt(at);
      QWidget* target = under ? under : window;
      QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, at));
      break;
    }
    case 6: {  // the middle button over a field
      QWidget* field = someField();
      if (!field->isVisible()) break;
      auto* memo = qobject_cast<QPlainTextEdit*>(field);
      QWidget* surface = memo ? memo->viewport() : field;
      QTest::mouseClick(surface, Qt::MiddleButton, {},
                        QPoint(below(surface->width()), below(surface->height())));
      break;
    }
    case 7:  // what the clipboard and the selection hold
      switch (below(4)) {
        case 0: QApplication::clipboard()->setText(someText()); break;
        case 1: QApplication::clipboard()->setText(someText(), QClipboard::Selection); break;
        case 2:
          clearSelection("CLIPBOARD");
          clearSelection("PRIMARY");
          break;
        default: {
          SilentOwner gone(below(2) ? "CLIPBOARD" : "PRIMARY");
          gone.exit();
        }
      }
      break;
    case 8: {  // an assistive tool sets a field's text
      QWidget* field = someField();
      if (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(field))
        if (auto* editable = node->editableTextInterface())
          editable->replaceText(0, node->textInterface()->characterCount(), someText());
      break;
    }
    case 12: {  // a field's context menu, which asks the clipboard what it can paste
      QWidget* field = someField();
      if (!field->isVisible()) break;
      auto* memo = qobject_cast<QPlainTextEdit*>(field);
      QWidget* surface = memo ? memo->viewport() : field;
      QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2),
                             surface->mapToGlobal(QPoint(2, 2)));
      QApplication::sendEvent(surface, &menu);
      break;
    }
    case 13: {  // text dropped on a field, moved from another program
      QWidget* field = someField();
      if (field->isVisible() && field->isEnabled()) TextDrop(someText()).into(field);
      break;
    }
    case 9: {  // the other page
      auto* pages = window->findChild<QTabWidget*>("PageControl1");
      pages->setCurrentIndex(1 - pages->currentIndex());
      break;
    }
    case 10:  // a preview
      if (below(2))
        FormGenerale->VoirDLGClick();
      else
        FormGenerale->SpeedButton2Click();
      break;
    default:  // a build
      if (below(2))
        FormGenerale->ConstruireDLGClick();
      else
        FormGenerale->SpeedButton3Click();
  }
}

// What is wrong with the fields, if anything.
QString Monkey::checkFields() {
  // Every character kept, composed; a lone surrogate, no character, made
  // U+FFFD.
  const auto fault = [](const QString& text) -> QString {
    for (qsizetype i = 0; i < text.size(); ++i)
      if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        ++i;
      else if (text[i].isSurrogate())
        return QString("a lone surrogate at %1").arg(i);
    if (composedText(text) != text) return "text not composed";
    return {};
  };
  for (const char* name : {"Memo1", "Memo2"}) {
    auto* memo = FormGenerale->findChild<CodePageMemo*>(name);
    if (const QString wrong = fault(memo->document()->toRawText()); !wrong.isEmpty())
      return QString("%1 holds %2").arg(name, wrong);
  }
  auto* title = FormGenerale->findChild<QLineEdit*>("TitreBox");
  if (const QString wrong = fault(title->text()); !wrong.isEmpty())
    return "TitreBox holds " + wrong;
  for (const QChar end :
       {QChar(u'\n'), QChar(u'\r'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)})
    if (title->text().contains(end)) return "TitreBox holds a line end it shows as a blank";
  auto* context = FormGenerale->findChild<QLineEdit*>("context");
  for (QChar c : context->displayText())
    if (c != u' ' && (c < u'0' || c > u'9')) return "context shows " + context->displayText();

  const TAppelDLG dlg = FormGenerale->LireAppelDLG();
  if (fromUtf8Lines(dlg.Lignes) !=
      FormGenerale->findChild<CodePageMemo*>("Memo1")->displayedLines())
    return "Memo1 is not what is read from it";
  const TAppelBOX box = FormGenerale->LireAppelBOX();
  if (fromUtf8Lines(box.Lignes) !=
      FormGenerale->findChild<CodePageMemo*>("Memo2")->displayedLines())
    return "Memo2 is not what is read from it";
  if (fromUtf8Text(box.Titre) != title->text()) return "TitreBox is not what is read from it";
  if (textArguments(GenererSourceDLG(dlg)) != std::vector{joined(dlg.Lignes)})
    return "the MessageDlg source does not say the message";
  if (textArguments(GenererSourceBOX(box)) != std::vector{joined(box.Lignes), box.Titre})
    return "the MessageBox source does not say the message and title";
  return {};
}

// What is wrong with the source window as a build opens it, before the
// monkey types in it: it shows the source of one page's call as the pages
// stand (a build on either page; they cannot change while it is up), every
// character as the generator wrote it.
QString Monkey::checkSourceWindow(const QPlainTextEdit* source) const {
  QString shown = source->document()->toRawText();
  shown.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
  for (const Target target : {Target::Delphi, Target::Lazarus})
    if (shown == fromUtf8Text(GenererSourceDLG(FormGenerale->LireAppelDLG(), target).text()) ||
        shown == fromUtf8Text(GenererSourceBOX(FormGenerale->LireAppelBOX(), target).text()))
      return {};
  return "the source window shows what neither page's call gives: " + shown.left(200);
}

// One session in rounds, each with its own time limit; the window and the
// random sequence go on from round to round.
void Monkey::randomSession_data() {
  QTest::addColumn<int>("steps");
  const int steps = environmentNumber("MONKEY_STEPS", 4000);
  for (int first = 0; first < steps; first += RoundSteps)
    QTest::addRow("steps %d to %d", first + 1, std::min(steps, first + RoundSteps))
        << std::min(RoundSteps, steps - first);
}

void Monkey::randomSession() {
  QFETCH(int, steps);
  if (done_ == 0) {
    seed_ = environmentNumber("MONKEY_SEED", 1);
    random_.seed(static_cast<unsigned>(seed_));
  }
  watchdog_.start(QByteArray("seed ") + QByteArray::number(seed_) + ", the round from step " +
                  QByteArray::number(done_ + 1));
  const struct Stop {
    RoundWatchdog& watchdog;
    ~Stop() { watchdog.stop(); }
  } stop{watchdog_};
  for (int i = 0; i < steps; ++i) {
    ++done_;
    step();
    QCoreApplication::processEvents();
    const QString wrong = sourceWrong_.isEmpty() ? checkFields() : sourceWrong_;
    if (!wrong.isEmpty())
      QFAIL(qPrintable(QString("seed %1, step %2: %3").arg(seed_).arg(done_).arg(wrong)));
    if (!FormGenerale->isVisible()) FormGenerale->show();
  }
  qInfo(
      "seed %d: %d steps, %d dialogs opened and closed (%d source windows checked), messages "
      "of %lld and %lld characters",
      seed_, done_, windowsClosed_, sourcesChecked_,
      qlonglong(FormGenerale->findChild<QPlainTextEdit*>("Memo1")->toPlainText().size()),
      qlonglong(FormGenerale->findChild<QPlainTextEdit*>("Memo2")->toPlainText().size()));
}

int main(int argc, char** argv) {
  // Qt Test's watchdog is given every round's time; each round is timed on
  // its own (RoundWatchdog).
  if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT")) {
    const qint64 rounds = environmentNumber("MONKEY_STEPS", 4000) / RoundSteps + 1;
    const qint64 ms = std::chrono::milliseconds(RoundTime).count() * rounds;
    qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(std::min<qint64>(ms, INT_MAX)));
  }
  return runWithPrivateX<Monkey>(argc, argv);
}

#include "test_monkey.moc"

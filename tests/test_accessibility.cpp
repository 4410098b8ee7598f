// SPDX-License-Identifier: MIT
// Every control a user can reach, and every picture, has a name that a
// screen reader can speak, found the way assistive tools find it: by walking
// the window's accessibility tree; so has every menu item, with its letter
// and, for a choice, whether it is the one chosen.
#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>

Q_DECLARE_METATYPE(std::function<QWidget*()>)
#include <QTabWidget>
#include <memory>

#include "Fiche_Generale.h"
#include "Fonts.h"
#include "WindowCheck.h"
#include "about.h"
#include "copyDLG.h"

namespace {

// Controls a user reaches with the keyboard or the mouse, and pictures that
// carry meaning; layout containers and plain text are spoken by their text.
bool needsName(QAccessibleInterface* node) {
  auto* widget = qobject_cast<QWidget*>(node->object());
  if (!widget || !widget->isVisibleTo(widget->window())) return false;
  switch (node->role()) {
    case QAccessible::StaticText: {
      auto* label = qobject_cast<QLabel*>(widget);
      return label && (!label->pixmap().isNull() || label->movie());
    }
    case QAccessible::Graphic:
    case QAccessible::Animation: return true;
    default:
      // Our own painted controls speak only through the name they are given.
      return widget->focusPolicy() != Qt::NoFocus || qobject_cast<QToolButton*>(widget) ||
             widget->inherits("TRxGIFAnimator") || widget->inherits("TLabelEffect");
  }
}

QStringList unnamed(QWidget* window) {
  QStringList missing;
  std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
    if (needsName(node) && node->text(QAccessible::Name).trimmed().isEmpty())
      missing << node->object()->objectName() + " (" + node->object()->metaObject()->className() +
                     ")";
    for (int i = 0; i < node->childCount(); ++i)
      if (QAccessibleInterface* child = node->child(i)) walk(child);
  };
  walk(QAccessible::queryAccessibleInterface(window));
  return missing;
}

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { checkNoWindowLeft(); }
  void initTestCase();
  void everyControlNamed_data();
  void everyControlNamed();
  void menuItemsNamed();

 private:
  QTemporaryDir settings_;
};

void AccessibilityTest::initTestCase() {
  mapWindowsFonts();
  // The menu's choice kept here, not in the user's settings.
  QVERIFY(settings_.isValid());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
}

void AccessibilityTest::everyControlNamed_data() {
  QTest::addColumn<std::function<QWidget*()>>("make");
  for (int page : {0, 1})
    QTest::addRow("main window, page %d", page + 1) << std::function<QWidget*()>([page] {
      auto* form = new TFormGenerale;
      form->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(page);
      return form;
    });
  QTest::newRow("about box") << std::function<QWidget*()>([] { return new TAboutBox; });
  QTest::newRow("generated-source window")
      << std::function<QWidget*()>([] { return new TClipboardDLG; });
}

void AccessibilityTest::everyControlNamed() {
  QFETCH(std::function<QWidget*()>, make);
  std::unique_ptr<QWidget> window(make());
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  const QStringList missing = unnamed(window.get());
  QVERIFY2(missing.isEmpty(), qPrintable("no accessible name: " + missing.join(", ")));
}

// The menu bar's items and those of "Options", as a screen reader reads
// them once the menu is open: each its caption without the '&', its key,
// and for the two exclusive choices which one is checked.
void AccessibilityTest::menuItemsNamed() {
  TFormGenerale form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  auto* bar = form.findChild<QMenuBar*>("MainMenu1");
  QAccessibleInterface* spokenBar = QAccessible::queryAccessibleInterface(bar);
  QVERIFY(spokenBar);
  QCOMPARE(spokenBar->childCount(), 2);
  const QStringList names{spokenBar->child(0)->text(QAccessible::Name),
                          spokenBar->child(1)->text(QAccessible::Name)};
  QCOMPARE(names, QStringList({"Options", "?"}));
  QCOMPARE(spokenBar->child(0)->text(QAccessible::Accelerator),
           QKeySequence(Qt::ALT | Qt::Key_O).toString(QKeySequence::NativeText));
  QCOMPARE(spokenBar->child(1)->text(QAccessible::Accelerator),
           QKeySequence(Qt::Key_F1).toString());

  auto* options = form.findChild<QMenu*>("Options1");
  options->popup(bar->mapToGlobal(bar->actionGeometry(options->menuAction()).bottomLeft()));
  QTRY_VERIFY(options->isVisible());
  QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(options);
  QVERIFY(menu);
  QCOMPARE(menu->childCount(), 2);
  const struct {
    const char* name;
    Qt::Key letter;
  } items[] = {{"Source pour Delphi (Windows-1252)", Qt::Key_D},
               {"Source pour Lazarus (UTF-8)", Qt::Key_L}};
  // Delphi as nothing was saved, then each as it is chosen.
  for (const int chosen : {0, 1, 0}) {
    if (!options->actions().at(chosen)->isChecked()) options->actions().at(chosen)->trigger();
    for (int i = 0; i < 2; ++i) {
      QAccessibleInterface* item = menu->child(i);
      QCOMPARE(item->role(), QAccessible::MenuItem);
      QCOMPARE(item->text(QAccessible::Name), QString(items[i].name));
      QCOMPARE(item->text(QAccessible::Accelerator),
               QKeySequence(Qt::ALT | items[i].letter).toString(QKeySequence::NativeText));
      QVERIFY(item->state().checkable);
      QCOMPARE(bool(item->state().checked), i == chosen);
    }
  }
  options->close();
}

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"

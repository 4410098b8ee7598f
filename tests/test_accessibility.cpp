// SPDX-License-Identifier: MIT
// Every control a user can reach, and every picture, has a name that a
// screen reader can speak, found the way assistive tools find it: by walking
// the window's accessibility tree.
#include <QAccessible>
#include <QLabel>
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
  void initTestCase() { mapWindowsFonts(); }
  void everyControlNamed_data();
  void everyControlNamed();
};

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

QTEST_MAIN(AccessibilityTest)
#include "test_accessibility.moc"

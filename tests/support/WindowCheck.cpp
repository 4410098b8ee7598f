// SPDX-License-Identifier: MIT
#include "WindowCheck.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace {
// Fails a test that leaves top-level windows behind. checkNoWindowLeft() first runs the pending
// deletions, then lists each top-level window for which ownedBy() finds no kept window, itself
// included, up its chain of parents.
bool ownedBy(const QWidget* window, const QWidgetList& kept) {
  for (const QWidget* w = window; w; w = w->parentWidget())
    if (kept.contains(const_cast<QWidget*>(w))) return true;
  return false;
}
}  // namespace

void checkNoWindowLeft(const QWidgetList& kept) {
  // Windows closed with deleteLater() are gone once their events have run.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QStringList left;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (ownedBy(window, kept)) continue;
    // Class, object name and title together, as a window often lacks one of the last two.
    left << QStringLiteral("%1 \"%2\" (%3)")
                .arg(QString::fromLatin1(window->metaObject()->className()), window->objectName(),
                     window->windowTitle());
  }
  if (!left.isEmpty())
    QTest::qFail(qPrintable("windows left behind: " + left.join(", ")), __FILE__, __LINE__);
}

// SPDX-License-Identifier: MIT
// The check qtbase makes after each test function: no top-level window is
// left behind, so one test's windows cannot change what the next one sees
// (focus, activation, the modal widget a script finds).
#pragma once

#include <QList>
#include <QWidget>

// Fails the running test function, naming them, if top-level windows are
// left other than those kept (and the windows they own). Call it at the end
// of cleanup(); a fixture that keeps windows for the whole test case passes
// them in.
void checkNoWindowLeft(const QWidgetList& kept = {});

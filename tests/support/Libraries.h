// SPDX-License-Identifier: MIT
// The libraries the test program has loaded, as the system lists them.
#pragma once

#include <QStringList>

// Their file names ("libQt6Widgets.so.6", "Qt6Widgets.dll"), each once:
// from /proc/self/maps on Linux, from the process's modules on Windows.
QStringList loadedLibraries();

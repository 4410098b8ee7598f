// SPDX-License-Identifier: MIT
#include "TestParts.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <utility>

// Deals a table's rows out by remainder: "2/3" is stored as (1, 3) and keeps rows 1, 4, 7 counted
// from 0. The variable is read once, at the first call; a malformed value ends the program through
// qFatal, and an empty one gives (0, 1), which keeps every row.
bool rowInThisPart(int row) {
  // Which of how many parts, from 0.
  static const std::pair<int, int> part = [] {
    const QByteArray value = qgetenv("DC_TEST_PART");
    if (value.isEmpty()) return std::pair(0, 1);
    const QList<QByteArray> kn = value.split('/');
    bool ok = kn.size() == 2;
    const int k = ok ? kn[0].toInt(&ok) : 0;
    const int n = ok ? kn[1].toInt(&ok) : 0;
    if (!ok || n < 1 || k < 1 || k > n) qFatal("DC_TEST_PART=%s is not k/n", value.constData());
    return std::pair(k - 1, n);
  }();
  return row % part.second == part.first;
}

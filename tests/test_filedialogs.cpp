// SPDX-License-Identifier: MIT
// Qt's own file dialog as the program sets it up: in its detail view, a
// file's size and date and a folder's type in French whatever the system's
// language, every column wide enough for what it shows and for its title,
// and the side bar for its names.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include "FileDialogs.h"
#include "QtFrench.h"
#include "WindowCheck.h"

class FileDialogsTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { useFrenchQtTexts(); }
  void cleanup() { checkNoWindowLeft(); }
  void detailsInFrenchAndWhole_data();
  void detailsInFrenchAndWhole();
};

namespace {

// The row of `name` in the view, in the given column, as the view shows it.
QString shown(const QTreeView* view, const QString& name, int column) {
  const QAbstractItemModel* model = view->model();
  const QModelIndex root = view->rootIndex();
  for (int row = 0; row < model->rowCount(root); ++row)
    if (model->index(row, 0, root).data().toString() == name)
      return model->index(row, column, root).data().toString();
  return "(no row " + name + ")";
}

bool makeFile(const QString& path, qint64 size, const QDateTime& modified) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(size, 'x')) != size) return false;
  // Written out first: a write the closing flushed would date the file anew.
  return file.flush() && file.setFileTime(modified, QFileDevice::FileModificationTime);
}

}  // namespace

// Sizes in bytes, kibibytes and mebibytes, dates on either side of noon.
void FileDialogsTest::detailsInFrenchAndWhole_data() {
  QTest::addColumn<qint64>("size");
  QTest::addColumn<QDateTime>("modified");
  QTest::addColumn<QString>("sizeText");
  QTest::addColumn<QString>("dateText");
  QTest::newRow("bytes") << qint64(468) << QDateTime(QDate(2026, 10, 29), QTime(14, 2))
                         << "468 octets"
                         << "29/10/2026 14:02";
  QTest::newRow("kibibytes") << qint64(12345) << QDateTime(QDate(2025, 1, 3), QTime(9, 5))
                             << "12,06 Kio"
                             << "03/01/2025 09:05";
  QTest::newRow("mebibytes") << qint64(3 * 1024 * 1024 + 200000)
                             << QDateTime(QDate(2024, 12, 31), QTime(23, 59)) << "3,19 Mio"
                             << "31/12/2024 23:59";
}

void FileDialogsTest::detailsInFrenchAndWhole() {
  QFETCH(qint64, size);
  QFETCH(QDateTime, modified);
  QFETCH(QString, sizeText);
  QFETCH(QString, dateText);
  QTemporaryDir dir;
  QVERIFY(makeFile(dir.filePath("MessageDLG.txt"), size, modified));
  QVERIFY(QDir(dir.path()).mkdir("sources"));

  // As the source window's "Sauver" sets it up.
  QFileDialog dialog;
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
  fitFileDialog(dialog);
  dialog.setViewMode(QFileDialog::Detail);
  dialog.setDirectory(dir.path());
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  auto* view = dialog.findChild<QTreeView*>("treeView");
  QVERIFY(view);
  // Once the model has read the folder.
  QTRY_VERIFY_WITH_TIMEOUT(!shown(view, "MessageDLG.txt", 1).isEmpty() &&
                               !shown(view, "MessageDLG.txt", 1).startsWith("(no row"),
                           10000);
  // Each detail fits: its widest text, and its title, within the column.
  QHeaderView* header = view->header();
  // (The tree view's own is protected; the same, through its base.)
  const QAbstractItemView* items = view;
  for (const int column : {1, 2, 3}) {
    const QString what = QString("column %1 (%2): %3 pixels for %4 of text, %5 of title")
                             .arg(column)
                             .arg(view->model()->headerData(column, Qt::Horizontal).toString())
                             .arg(header->sectionSize(column))
                             .arg(items->sizeHintForColumn(column))
                             .arg(header->sectionSizeHint(column));
    QTRY_VERIFY2(header->sectionSize(column) >= items->sizeHintForColumn(column) &&
                     header->sectionSize(column) >= header->sectionSizeHint(column),
                 qPrintable(what));
  }
  QCOMPARE(shown(view, "MessageDLG.txt", 1), sizeText);
  QCOMPARE(shown(view, "MessageDLG.txt", 3), dateText);
  // A folder has no size, and its type is said in French.
  QCOMPARE(shown(view, "sources", 1), QString());
  QCOMPARE(shown(view, "sources", 2), QString("Dossier"));
  // The side bar's names, whole.
  auto* sideBar = dialog.findChild<QListView*>("sidebar");
  QVERIFY(sideBar);
  QVERIFY(sideBar->model()->rowCount() > 0);
  for (int row = 0; row < sideBar->model()->rowCount(); ++row) {
    const QModelIndex place = sideBar->model()->index(row, 0);
    QVERIFY2(sideBar->sizeHintForIndex(place).width() <= sideBar->viewport()->width(),
             qPrintable(QString("« %1 » takes %2 pixels of %3")
                            .arg(place.data().toString())
                            .arg(sideBar->sizeHintForIndex(place).width())
                            .arg(sideBar->viewport()->width())));
  }
  dialog.reject();
}

QTEST_MAIN(FileDialogsTest)
#include "test_filedialogs.moc"

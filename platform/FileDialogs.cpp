// SPDX-License-Identifier: MIT
#include "FileDialogs.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

namespace {

// The columns of Qt's file system model.
constexpr int sizeColumn = 1;
constexpr int typeColumn = 2;
constexpr int dateColumn = 3;

// The model's own texts but for a file's size and its date, which it takes
// from QLocale::system(): here from the program's locale, QLocale(), as
// every other number the program shows; and the type of a folder or a
// drive, which Qt 6.4 looks up among its French texts under a name they
// do not have (they hold it under the dialog's).
class ProgramLocaleDetails : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || index.column() == 0)
      return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    if (index.column() == typeColumn) {
      const QString type = QIdentityProxyModel::data(index, role).toString();
      for (const char* untranslated : {"File Folder", "Folder", "Drive"})
        if (files->isDir(source) && type == QLatin1String(untranslated))
          return QCoreApplication::translate("QFileDialog", untranslated);
      return type;
    }
    // A folder has no size there.
    if (index.column() == sizeColumn)
      return files->isDir(source) ? QIdentityProxyModel::data(index, role)
                                  : QVariant(QLocale().formattedDataSize(files->size(source)));
    const QDateTime modified = files->lastModified(source);
    return modified.isValid() ? QVariant(QLocale().toString(modified, QLocale::ShortFormat))
                              : QIdentityProxyModel::data(index, role);
  }
};

// The side bar (the computer, the folders the user went to) as wide as its
// widest name once the dialog shows, where Qt cuts it ("Pos..." for "Poste
// de travail"); and the view's columns fitted again when it is resized.
class Fit : public QObject {
 public:
  Fit(QFileDialog* dialog, QTimer* columns) : QObject(dialog), columns_(columns) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize && watched != parent()) columns_->start();
    if (event->type() != QEvent::Show || watched != parent()) return false;
    auto* dialog = static_cast<QWidget*>(watched);
    auto* splitter = dialog->findChild<QSplitter*>(QStringLiteral("splitter"));
    auto* sideBar = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
    if (!splitter || !sideBar || splitter->count() != 2) return false;
    int needed = 0;
    for (int row = 0; row < sideBar->model()->rowCount(); ++row)
      needed = std::max(needed, sideBar->sizeHintForIndex(sideBar->model()->index(row, 0)).width());
    needed += 2 * sideBar->frameWidth();
    QList<int> sizes = splitter->sizes();
    // Taken from the view, while that keeps twice as much.
    const int more = needed - sizes.at(0);
    if (more <= 0 || sizes.at(1) - more < 2 * needed) return false;
    sizes[1] -= more;
    sizes[0] = needed;
    splitter->setSizes(sizes);
    return false;
  }

 private:
  QTimer* columns_;
};

// The size, type and date columns as wide as their widest text or their
// title; the name takes the rest of the width, where that is more than its
// title needs (else the view scrolls, as before).
void fitColumns(QTreeView* view) {
  const QAbstractItemView* items = view;
  QHeaderView* header = view->header();
  int rest = view->viewport()->width();
  for (const int column : {sizeColumn, typeColumn, dateColumn}) {
    const int needed = std::max(items->sizeHintForColumn(column), header->sectionSizeHint(column));
    header->resizeSection(column, needed);
    rest -= needed;
  }
  if (rest >= header->sectionSizeHint(0)) header->resizeSection(0, rest);
}

}  // namespace

void fitFileDialog(QFileDialog& dialog) {
  dialog.setProxyModel(new ProgramLocaleDetails(&dialog));
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  auto* files = dialog.findChild<QFileSystemModel*>();
  if (!view || !files) return;
  // Once what a folder holds has come in (the model reads it in another
  // thread, in batches), or the view changed its width.
  auto* fit = new QTimer(view);
  fit->setSingleShot(true);
  fit->setInterval(0);
  QObject::connect(fit, &QTimer::timeout, view, [view] { fitColumns(view); });
  auto* filter = new Fit(&dialog, fit);
  dialog.installEventFilter(filter);
  view->viewport()->installEventFilter(filter);
  const auto later = [fit] { fit->start(); };
  QObject::connect(files, &QFileSystemModel::directoryLoaded, fit, later);
  QObject::connect(view->model(), &QAbstractItemModel::rowsInserted, fit, later);
  QObject::connect(view->model(), &QAbstractItemModel::dataChanged, fit, later);
  QObject::connect(view->model(), &QAbstractItemModel::layoutChanged, fit, later);
}

// SPDX-License-Identifier: MIT
#include "FileDialogs.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTimer>
#include <QTreeView>

namespace {

// The columns of Qt's file system model.
constexpr int sizeColumn = 1;
constexpr int typeColumn = 2;
constexpr int dateColumn = 3;

// The model's own texts but for a file's size and its date, which it takes
// from QLocale::system(): here from the program's locale, QLocale(), as
// every other number the program shows.
class ProgramLocaleDetails : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files ||
        (index.column() != sizeColumn && index.column() != dateColumn))
      return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    // A folder has no size there.
    if (index.column() == sizeColumn)
      return files->isDir(source) ? QIdentityProxyModel::data(index, role)
                                  : QVariant(QLocale().formattedDataSize(files->size(source)));
    const QDateTime modified = files->lastModified(source);
    return modified.isValid() ? QVariant(QLocale().toString(modified, QLocale::ShortFormat))
                              : QIdentityProxyModel::data(index, role);
  }
};

}  // namespace

void fitFileDialog(QFileDialog& dialog) {
  dialog.setProxyModel(new ProgramLocaleDetails(&dialog));
  auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  auto* files = dialog.findChild<QFileSystemModel*>();
  if (!view || !files) return;
  // Once what a folder holds has come in (the model reads it in another
  // thread, in batches), the columns are made as wide as their widest text
  // or their title; the name keeps the rest of the width.
  auto* fit = new QTimer(view);
  fit->setSingleShot(true);
  fit->setInterval(0);
  QObject::connect(fit, &QTimer::timeout, view, [view] {
    for (const int column : {sizeColumn, typeColumn, dateColumn})
      view->resizeColumnToContents(column);
  });
  const auto later = [fit] { fit->start(); };
  QObject::connect(files, &QFileSystemModel::directoryLoaded, fit, later);
  QObject::connect(view->model(), &QAbstractItemModel::rowsInserted, fit, later);
  QObject::connect(view->model(), &QAbstractItemModel::dataChanged, fit, later);
  QObject::connect(view->model(), &QAbstractItemModel::layoutChanged, fit, later);
}

/*
 * Filters and renames the rows and columns of a file model by asking the dialog's hooks. SetFolder
 * starts a round: it forgets the old decisions and aliases, settles the columns and invalidates
 * the filter. Filtering and data requests then reach decide, which asks the dialog once per file,
 * keeps the answer by path and enters the alias in the dialog's own tables. Folders, and files
 * outside the current folder, pass through unchanged.
 */
#include "Nvx/Dll/dialogs/NvxCustomFileProxy.h"

#include "Nvx/Dll/NvxPaths.h"
#include "Nvx/Dll/dialogs/NvxDialogCustomFile.h"
#include "platform/text/qt/QtText.h"

#include <QDir>
#include <QFileSystemModel>

namespace text = platform::text;

CNvxCustomFileProxy::CNvxCustomFileProxy(CNvxDialogCustomFile& dialog) : m_dialog(dialog) {}

QFileSystemModel* CNvxCustomFileProxy::fileModel() const { return qobject_cast<QFileSystemModel*>(sourceModel()); }

void CNvxCustomFileProxy::SetFolder(const QString& nativeFolder) {
  // Cleaned because the filter and data compare it with cleaned model paths. Decisions and aliases
  // must be cleared together and before invalidate: a decision left over would be reused without
  // entering its alias again.
  m_folder = QDir::cleanPath(nativeFolder);
  m_decisions.clear();
  m_dialog.m_aliases.Clear();
  CString folder = CNvxDialogCustomFile::DrivePathOf(m_folder);
  NvxEnsureTrailingBackslash(folder);
  m_dialog.OnStartBuildAliasFilename(folder);
  decideColumns();
  invalidate();
  m_dialog.OnAliasesChanged();
}

void CNvxCustomFileProxy::SetHideExtensions(bool hide) {
  // The decisions stay valid, since this setting changes only how names without an alias are
  // shown.
  m_hideExtensions = hide;
  invalidate();
}

void CNvxCustomFileProxy::decideColumns() {
  const int count = fileModel() ? fileModel()->columnCount() : 0;
  // Both lists are indexed by source column and have the same size, which headerData relies on;
  // without a file model they are empty.
  m_headers.assign(static_cast<std::size_t>(count), CString());
  m_removedColumns.assign(static_cast<std::size_t>(count), false);
  for (int column = 0; column < count; ++column) {
    CString header;
    int remove = FALSE;
    const BOOL changed = m_dialog.OnModifyColumnHeader(column, header, remove);
    // Column 0 holds the names: it is never removed.
    if (remove && column != 0) m_removedColumns[static_cast<std::size_t>(column)] = true;
    else if (changed && !header.empty()) m_headers[static_cast<std::size_t>(column)] = header;
  }
}

// Callers must have checked that the file model exists and that the index is a file of the current
// folder.
const CNvxCustomFileProxy::FileDecision& CNvxCustomFileProxy::decide(const QModelIndex& sourceIndex) const {
  const QString path = fileModel()->filePath(sourceIndex);
  auto found = m_decisions.find(path);
  if (found != m_decisions.end()) return found->second;
  FileDecision decision;
  const CString drivePath = CNvxDialogCustomFile::DrivePathOf(path);
  const CString name = text::toGbk(fileModel()->fileName(sourceIndex));
  CString alias;
  int remove = FALSE;
  const BOOL accepted = m_dialog.BuildAliasFilename(drivePath, name, alias, remove);
  // Removal wins over an alias and counts even when the hook returns FALSE. An alias equal to the
  // name is treated as none.
  if (accepted && !alias.empty() && alias != name && !remove) {
    decision.alias = alias;
    m_dialog.m_aliases.Add(alias, name, drivePath);
  } else if (remove) {
    decision.removed = true;
  }
  const bool aliased = !decision.alias.empty();
  // Stored before the dialog is told, so a request for the same file during that call finds the
  // decision. The reference outlives later insertions, as std::map does not move its elements, but
  // not the clearing in SetFolder.
  const FileDecision& kept = m_decisions.emplace(path, decision).first->second;
  if (aliased) m_dialog.OnAliasesChanged();
  return kept;
}

bool CNvxCustomFileProxy::IsFolder(const QModelIndex& index) const {
  const QModelIndex source = mapToSource(index);
  return source.isValid() && fileModel() && fileModel()->isDir(source);
}

QString CNvxCustomFileProxy::FilePathOf(const QModelIndex& index) const {
  const QModelIndex source = mapToSource(index.siblingAtColumn(0));
  if (!source.isValid() || !fileModel() || fileModel()->isDir(source)) return {};
  return fileModel()->filePath(source);
}

bool CNvxCustomFileProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  QFileSystemModel* model = fileModel();
  // Rows outside the current folder must pass: the folders above it are rows too, and rejecting
  // one would hide everything below it.
  if (!model || m_folder.isEmpty() || QDir::cleanPath(model->filePath(sourceParent)) != m_folder) return true;
  const QModelIndex index = model->index(sourceRow, 0, sourceParent);
  if (model->isDir(index)) return true;
  return !decide(index).removed;
}

bool CNvxCustomFileProxy::filterAcceptsColumn(int sourceColumn, const QModelIndex&) const {
  return sourceColumn < 0 || static_cast<std::size_t>(sourceColumn) >= m_removedColumns.size() ||
         !m_removedColumns[static_cast<std::size_t>(sourceColumn)];
}

QVariant CNvxCustomFileProxy::data(const QModelIndex& index, int role) const {
  const QModelIndex source = mapToSource(index);
  QFileSystemModel* model = fileModel();
  const bool named = role == Qt::DisplayRole || role == Qt::EditRole;
  if (!named || !source.isValid() || !model || model->isDir(source.siblingAtColumn(0)) ||
      QDir::cleanPath(model->filePath(source.parent())) != m_folder)
    return QSortFilterProxyModel::data(index, role);
  const FileDecision& decision = decide(source.siblingAtColumn(0));
  if (source.column() == 0) {
    if (!decision.alias.empty()) return text::fromGbk(decision.alias);
    QString name = model->fileName(source);
    // Only the last extension goes ("a.tar.gz" shows as "a.tar"), and a name such as ".profile",
    // with its dot at 0, stays whole.
    const qsizetype dot = name.lastIndexOf('.');
    if (m_hideExtensions && dot > 0) name.truncate(dot);
    return name;
  }
  if (decision.alias.empty() || role != Qt::DisplayRole) return QSortFilterProxyModel::data(index, role);
  const CString shown = text::toGbk(QSortFilterProxyModel::data(index, role).toString());
  CString replaced;
  if (m_dialog.OnModifySubItemText(CNvxDialogCustomFile::DrivePathOf(model->filePath(source.siblingAtColumn(0))),
                                   text::toGbk(model->fileName(source.siblingAtColumn(0))), decision.alias,
                                   source.column(), shown, replaced))
    return text::fromGbk(replaced);
  return QSortFilterProxyModel::data(index, role);
}

QVariant CNvxCustomFileProxy::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
    // The section counts visible columns only, so it is mapped back to a source column: with
    // column 1 removed, section 1 is source column 2.
    int seen = -1;
    for (std::size_t column = 0; column < m_removedColumns.size(); ++column) {
      if (m_removedColumns[column]) continue;
      if (++seen == section) {
        if (!m_headers[column].empty()) return text::fromGbk(m_headers[column]);
        return sourceModel()->headerData(static_cast<int>(column), orientation, role);
      }
    }
  }
  return QSortFilterProxyModel::headerData(section, orientation, role);
}

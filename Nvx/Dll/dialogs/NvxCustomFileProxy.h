#pragma once
// The view the customised file dialog puts between Qt's file dialog and its file model:
// files of the current folder may show an alias (the dialog's BuildAliasFilename) or be
// removed, names lose the extension the shell hides, headers and sub-item texts of aliased
// rows come from the dialog's hooks, and columns other than column 0 may be removed.
// Decisions are taken once per file and folder and kept until the folder changes.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"

#include <QSortFilterProxyModel>

#include <map>
#include <vector>

class CNvxDialogCustomFile;
class QFileSystemModel;

class NVX_API CNvxCustomFileProxy : public QSortFilterProxyModel {
 public:
  explicit CNvxCustomFileProxy(CNvxDialogCustomFile& dialog);

  // A new folder (native path): the decisions and aliases are made anew.
  void SetFolder(const QString& nativeFolder);
  void SetHideExtensions(bool hide);
  // The file of a row of this model (native path); empty for folders and other rows.
  QString FilePathOf(const QModelIndex& index) const;
  bool IsFolder(const QModelIndex& index) const;

  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
  bool filterAcceptsColumn(int sourceColumn, const QModelIndex& sourceParent) const override;

 private:
  struct FileDecision {
    CString alias;
    bool removed = false;
  };
  QFileSystemModel* fileModel() const;
  const FileDecision& decide(const QModelIndex& sourceIndex) const;
  void decideColumns();

  CNvxDialogCustomFile& m_dialog;
  QString m_folder;
  bool m_hideExtensions = false;
  mutable std::map<QString, FileDecision> m_decisions;
  std::vector<CString> m_headers;
  std::vector<bool> m_removedColumns;
};

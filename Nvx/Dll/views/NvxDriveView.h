#pragma once
// CNvxDriveView: a tree of the drive map's drives and their folders (never files). Drives
// come from platform/fs (kinds from the mount table, serials from file-system UUIDs);
// folders are read lazily when a node opens and dropped when it closes. Fixed drives and
// RAM disks get a folder watcher each (at most 30) over the folders the tree has read; it
// posts WM_NVX_DRIVE_VIEW_CONTENT_CHANGED and the view brings the open part of the tree up
// to date. Removable and CD-ROM media are known as changed by their serial. The user makes
// ("Nuova Cartella", "Nuova Cartella (2)", ...), renames (never over an existing folder,
// never to a name with a separator, "..", or NUL) and deletes (after a question) folders,
// from the context menu (26261), the commands 56114-56116 and the Insert and Delete keys; a
// new folder's label is opened for its name at once.
// Failures beep. Paths are absolute throughout: the process's current folder is never
// changed. Tree texts are the drive roots ("C:\") and native folder names.

#include "Nvx/Dll/shell/NvxFolderWatcher.h"
#include "Nvx/Dll/views/NvxSubfolderReading.h"
#include "Nvx/Dll/views/NvxTreeView.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class NVX_API CNvxDriveView : public CNvxTreeView {
  DECLARE_DYNCREATE(CNvxDriveView)

 public:
  enum { ShowRemovable = 1, ShowNetwork = 2, ShowRamDisk = 4 };
  enum : UINT { ID_DRIVEVIEW_NEW_FOLDER = 56114, ID_DRIVEVIEW_RENAME_FOLDER = 56115, ID_DRIVEVIEW_DELETE_FOLDER = 56116 };
  static constexpr UINT kMaxMonitoringThreads = 30;

  explicit CNvxDriveView(long nShowFlags = 7, QWidget* parent = nullptr);
  ~CNvxDriveView() override;

  // Only before the initial update.
  void SetNoRename(BOOL bNoRename);
  BOOL GetNoRename() const { return m_bNoRename; }

  void OnInitialUpdate() override;
  // Fills the tree from empty: drive nodes, placeholders, serials, watchers.
  void InsertItems();
  BOOL ExpandPath(const std::string& path, BOOL bSelect);
  std::string GetPathFromItem(HTREEITEM hItem) const;
  void RefreshDrive(UINT nDrive);
  void RefreshDirectory(HTREEITEM hItem);

  BOOL NewFolderInDriveViewItemAllowed(HTREEITEM hItem);
  // A new folder in the item's folder, its label opened for the name; one that cannot be
  // made is named in a message with the reason (NvxShellHelper::MakeNewFolder).
  BOOL NewFolderInDriveViewItem(HTREEITEM hItem);
  BOOL DeleteDriveViewItemAllowed(HTREEITEM hItem);
  // Asks first (naming the folder); Yes removes the folder and its files.
  BOOL DeleteDriveViewItem(HTREEITEM hItem);
  // The end of a label edit: TRUE when the folder took the new name.
  BOOL RenameItem(HTREEITEM hItem, const std::string& newText);
  // A folder (never a drive) whose path is valid, while renaming is allowed.
  BOOL RenameAllowed(HTREEITEM hItem);

  HTREEITEM GetDriveNode(HTREEITEM hItem) const;
  BOOL IsDriveNode(HTREEITEM hItem) const { return Items().Exists(hItem) && !Items().GetParentItem(hItem); }
  UINT GetMonitoringThreadCount() const { return static_cast<UINT>(m_watchers.size()); }
  void KillAllMonitoringThreads();

 protected:
  virtual BOOL IsMediaValid(const std::string& path);
  virtual BOOL IsPathValid(const std::string& path);
  BOOL OnExpandingItem(HTREEITEM hItem, BOOL bExpand) override;
  BOOL OnSelectingItem(HTREEITEM hNew, HTREEITEM hOld, UINT nAction) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnBeginLabelEdit(HTREEITEM hItem) override;
  BOOL OnEndLabelEdit(HTREEITEM hItem, const std::string& text) override;
  // Delete removes, Insert makes a folder in the selected one; otherwise the beep.
  BOOL OnTreeKeyDown(UINT nVKey) override;
  // Menu 26261 ("New Folder...", "Rinomina..." unless renaming is off, "Elimina"), its
  // commands enabled by their update functions, carried out by this view.
  void OnItemContextMenu(HTREEITEM hItem, UINT nFlags, CPoint point) override;

  BOOL InsertDriveNode(const std::string& root, UINT nDrive);
  void InsertDummyItem(HTREEITEM hItem);
  void UpdateSubdirectoryDummyItem(HTREEITEM hItem, const std::string& path);
  void UpdateSubdirectoryDummyItem(HTREEITEM hItem, bool bHasSubfolders);
  UINT InsertSubdirectoryNodes(HTREEITEM hItem, const std::string& path);
  // NvxReadSubfolders for this view: changes reported while it serves the window's events are
  // brought in after it, not in the middle of the tree's update. bAborted: the user ended it.
  std::optional<std::vector<NvxSubfolder>> ReadSubfolders(const std::string& path, const std::string& native,
                                                          bool& bAborted);
  BOOL HasSubdirectory(const std::string& path) const;
  HTREEITEM FindSiblingItem(HTREEITEM hFirst, const std::string& text) const;

 private:
  void ResetDrive(HTREEITEM hDrive);
  void WatchFolder(const std::string& path);
  void CreateMonitoringThread(const std::string& native, UINT nDrive);

  long m_nShowFlags;
  BOOL m_bNoRename = FALSE;
  BOOL m_bRenamePending = FALSE;
  std::string m_strRenameTarget;
  std::map<UINT, std::unique_ptr<CNvxFolderWatcher>> m_watchers;
  int m_nReadingSubfolders = 0;
  std::set<UINT> m_deferredRefreshes;
  // Serial last seen per drive number; -1 when no medium could be read.
  long long m_serials[26] = {};
};

#pragma once
// CNvxTreeCtrlFolders: the library's shell folder tree. It shows the name space from a root
// (the Desktop by default) down: My Documents, My Computer with the drive map's drives,
// My Network Places, the Recycle Bin, then the folders (and, when asked, the files). A
// folder is read when it first opens: until then a dummy child ("\/DUMMY\/") gives it
// its expand button; fixed-drive folders get one only when they hold something, every
// other folder always. Removable media are re-read when their volume serial changed.
// One folder watcher per tree watches the expanded folders below the Desktop, fixed and
// RAM drives and My Documents; a change refreshes those parts (merged by label, new items
// last). The user renames in place (F2; never to a name with a separator, "." or "..",
// never over an existing name), deletes (Delete to the Recycle Bin, Shift+Delete for good,
// asked first), and opens context menus of the library's verbs that end with Refresh (F5).
// Registered windows hear of selection changes and clicks on the selected item.
// Items have stable handles (a vanished one finds nothing); texts are UTF-8.

#include "Nvx/Dll/shell/NvxFolderChecksOnWorker.h"
#include "Nvx/Dll/shell/NvxFolderWatcher.h"
#include "Nvx/Dll/shell/NvxShellFolders.h"
#include "Nvx/Dll/shell/NvxShellNamespace.h"
#include "Nvx/Dll/views/NvxTreeItems.h"

#include <QIcon>
#include <QPointer>
#include <QTreeView>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class CMenu;
class QLineEdit;

namespace platform::ui {
class LabelEditor;
}
class QIdentityProxyModel;

// Actions of a selection change (wParam of WM_NVX_TREECTRL_FOLDER_SELECTIONCHANGED).
enum : UINT { TVC_UNKNOWN = 0, TVC_BYMOUSE = 1, TVC_BYKEYBOARD = 2 };

class NVX_API CNvxTreeCtrlFolders : public QTreeView {
 public:
  // One real item's record (dummy items have none).
  struct ITEM_DATA : NvxShellItem {
    bool bLocalDrive = false;          // on a fixed drive or a RAM disk
    bool bControlPanelApplet = false;  // the parse name ends with ".cpl" (shown as a file)
  };
  struct ICON_INDEX {
    int nNormal = -1;
    int nSelected = -1;
  };
  enum eInsert { eInsertCollapsed = 1, eInsertExpanded = 2 };
  static constexpr int kFolderTreeId = 4711;

  explicit CNvxTreeCtrlFolders(QWidget* parent = nullptr);
  ~CNvxTreeCtrlFolders() override;
  CNvxTreeCtrlFolders(const CNvxTreeCtrlFolders&) = delete;
  CNvxTreeCtrlFolders& operator=(const CNvxTreeCtrlFolders&) = delete;

  CNvxTreeItems& Items() { return m_items; }
  const CNvxTreeItems& Items() const { return m_items; }

  // Options; they take effect at the next DisplayFolders or insertion.
  BOOL GetShowHidden() const { return (m_dwEnumFlags & SHCONTF_INCLUDEHIDDEN) != 0; }
  void SetShowHidden(BOOL b) { SetFlag(SHCONTF_INCLUDEHIDDEN, b); }
  BOOL GetShowNonfoldersAlso() const { return (m_dwEnumFlags & SHCONTF_NONFOLDERS) != 0; }
  void SetShowNonfoldersAlso(BOOL b) { SetFlag(SHCONTF_NONFOLDERS, b); }
  BOOL GetShowMyNetworkPlaces() const { return m_bShowMyNetworkPlaces; }
  void SetShowMyNetworkPlaces(BOOL b) { m_bShowMyNetworkPlaces = b; }
  BOOL GetShowRecycleBin() const { return m_bShowRecycleBin; }
  void SetShowRecycleBin(BOOL b) { m_bShowRecycleBin = b; }
  BOOL GetShowOnlyDrivesInMyComputer() const { return m_bShowOnlyDrivesInMyComputer; }
  void SetShowOnlyDrivesInMyComputer(BOOL b) { m_bShowOnlyDrivesInMyComputer = b; }
  BOOL GetShowDrivesRemovable() const { return m_bShowDrives[DRIVE_REMOVABLE]; }
  void SetShowDrivesRemovable(BOOL b) { m_bShowDrives[DRIVE_REMOVABLE] = b; }
  BOOL GetShowDrivesFixed() const { return m_bShowDrives[DRIVE_FIXED]; }
  void SetShowDrivesFixed(BOOL b) { m_bShowDrives[DRIVE_FIXED] = b; }
  BOOL GetShowDrivesRemote() const { return m_bShowDrives[DRIVE_REMOTE]; }
  void SetShowDrivesRemote(BOOL b) { m_bShowDrives[DRIVE_REMOTE] = b; }
  BOOL GetShowDrivesCdrom() const { return m_bShowDrives[DRIVE_CDROM]; }
  void SetShowDrivesCdrom(BOOL b) { m_bShowDrives[DRIVE_CDROM] = b; }
  BOOL GetShowDrivesRamdisk() const { return m_bShowDrives[DRIVE_RAMDISK]; }
  void SetShowDrivesRamdisk(BOOL b) { m_bShowDrives[DRIVE_RAMDISK] = b; }
  BOOL GetShowContextMenu() const { return m_bShowContextMenu; }
  void SetShowContextMenu(BOOL b) { m_bShowContextMenu = b; }

  // The root: "" the Desktop, else a drive-letter path or a virtual folder's name.
  BOOL SetRootFolder(const std::string& path);
  virtual BOOL DisplayFolders();
  virtual void HideFolders();
  void CleanupMemory();

  // The selection.
  virtual ITEM_DATA* GetFolderItemData();
  virtual std::string GetFilePath();
  std::string GetFolderDisplayName();
  QIcon GetFolderIconNormal();
  BOOL GetFolder(BOOL* pbMyComputer, BOOL* pbMonitored);
  // In-folder parsing names from below the root down to the selection.
  virtual void GetFolderPath(std::vector<std::string>& path);
  virtual std::string GetFolderPath();
  virtual BOOL SetFolderPath(const std::vector<std::string>& path);
  virtual BOOL SetFolderPath(const std::string& path);

  // Notification windows (held as QPointers: a destroyed one is skipped and dropped).
  virtual void AddItemNotification(HWND hWnd);
  virtual void RemoveItemNotification(HWND hWnd);

  ITEM_DATA* GetItemData(HTREEITEM hItem);
  HTREEITEM GetRootItem() const { return m_hRootItem; }
  HTREEITEM GetMyComputerItem() const { return m_hMyComputer; }
  HTREEITEM GetMyDocumentsItem() const { return m_hMyDocuments; }
  HTREEITEM GetDummyEntry(HTREEITEM hItem) const;
  BOOL SelectItem(HTREEITEM hItem, UINT nAction = TVC_UNKNOWN);
  // Expands (reading the folder first when it still has its dummy) or collapses.
  virtual BOOL Expand(HTREEITEM hItem, UINT nCode);
  BOOL IsExpanded(HTREEITEM hItem) const { return m_items.GetItemState(hItem, TVIS_EXPANDED) != 0; }
  HTREEITEM FindChild(HTREEITEM hParent, const std::string& label) const;
  // The item at a point of the tree's client area (its viewport); null for none.
  HTREEITEM HitTest(const QPoint& ptClient) const { return ItemAt(ptClient); }
  // TVN_BEGINDRAG: called with the item the user starts dragging (the view that holds the
  // tree sets it; no drag starts while it is empty).
  std::function<void(HTREEITEM)> beginDrag;
  void scrollToItem(HTREEITEM hItem) { scrollTo(ViewIndex(hItem)); }
  // The item of an index of this view (null for none).
  HTREEITEM ItemOfIndex(const QModelIndex& viewIndex) const;

  // Monitoring and refreshing.
  static BOOL DriveHasToBeMonitored(int nDriveType) { return nDriveType == DRIVE_FIXED || nDriveType == DRIVE_RAMDISK; }
  BOOL IsMonitored(HTREEITEM hItem);
  // The native folders the watcher watches now.
  std::vector<std::string> WatchedFolders() const { return m_watcher.Folders(); }
  BOOL IsWatching() const { return m_watcher.IsRunning(); }
  virtual void KillAllMonitoringThreads();
  virtual void RefreshNode(HTREEITEM hItem);
  virtual void RefreshFolderRecursive(HTREEITEM hItem);
  virtual void RefreshFolder(HTREEITEM hItem);
  BOOL IsChildOf(HTREEITEM hParent, const std::string& text) const;

  // Editing, in platform/ui's label editor (F2, the rename verb, a click on the selected
  // item of the focused tree where the tree has its context menus).
  virtual BOOL EditLabel(HTREEITEM hItem);
  // Ends the label edit: with bAccept the typed text goes to RenameItem.
  void EndLabelEdit(BOOL bAccept);
  QLineEdit* GetLabelEdit() const;
  // TRUE when the item took the new name (else a beep, the label stays).
  BOOL RenameItem(HTREEITEM hItem, const std::string& newText);
  // Asks, then deletes exactly the item's own path; TRUE when it went.
  BOOL PerformShellDelete(HTREEITEM hItem, BOOL bAllowUndo);
  // The keys: Delete (Shift: for good), F2, F5.
  void OnKey(int key, bool bShift);

  // Menus: the popup of an item (hooks' entries, verbs without cut/copy/paste, separator,
  // Refresh) and of the selected folder's background.
  UINT RefreshCommandId() const;
  BOOL BuildFolderContextMenu(HTREEITEM hItem, CMenu& popup, std::vector<std::string>& verbs);
  BOOL BuildBkContextMenu(CMenu& popup, std::vector<std::string>& verbs);
  // Runs a command chosen from an item's menu (or the background's when hItem is null).
  void RunContextMenuCommand(HTREEITEM hItem, const std::vector<std::string>& verbs, UINT nCommand);
  virtual void ShowBkContextMenu(const QPoint& ptScreen);

  // Drive helpers.
  static UINT GetDriveAsInteger(const std::string& path);
  static DWORD GetSerialNumberOfDrive(const std::string& path);
  static BOOL PathContainsSomethingToDisplay(const std::string& native, BOOL bNonFoldersToo);
  // Sibling order: folders first; drive roots by " " + path, the four specials by
  // "  A " to "  D ", other folders and all non-folders by label, case folded.
  static bool SiblingLess(const ITEM_DATA& a, const ITEM_DATA& b);
  static std::string SortKey(const ITEM_DATA& item);

  // Icons.
  BOOL GetIcons(const ITEM_DATA& item, ICON_INDEX& icons);
  int ImageCount() const { return static_cast<int>(m_images.size()); }
  QIcon Image(int index) const;
  // The icon the item shows now (its open icon while selected, when it has one).
  QIcon ItemIcon(HTREEITEM hItem) const;

 protected:
  virtual BOOL OnFolderInserting(const ITEM_DATA&) { return TRUE; }
  virtual void OnFolderSelected(ITEM_DATA&) {}
  virtual void OnCustomizeFolderContextMenu(HTREEITEM, ITEM_DATA*, CMenu&) {}
  virtual void OnCustomizeBkContextMenu(HTREEITEM, ITEM_DATA*, CMenu&) {}
  virtual void OnContextMenuCommand(HTREEITEM, ITEM_DATA*, int) {}
  virtual void OnFolderContextMenu(HTREEITEM hItem, const QPoint& ptClient);
  virtual void OnBkContextMenu(const QPoint& ptClient);
  // Tracks a popup and answers the chosen command (0: none); a seam for tests.
  virtual UINT TrackMenu(CMenu& popup, const QPoint& ptScreen);
  // TrackMenu while the tree's window shows the highlighted verb's help text in the frame's
  // status bar (WM_MENUSELECT).
  UINT TrackMenuWithHelp(CMenu& popup, const std::vector<std::string>& verbs, const QPoint& ptScreen);

  virtual BOOL SetupItemData(const ITEM_DATA* parent, const NvxShellItem& item, ITEM_DATA& data);
  BOOL EnumerateFolder(const ITEM_DATA& folder, std::vector<ITEM_DATA>& entries);
  virtual HTREEITEM InsertShellFolder(const ITEM_DATA& data, HTREEITEM hParent, eInsert mode);
  virtual UINT InsertAllShellFolders(HTREEITEM hParent, eInsert mode);
  virtual BOOL ShallInsertDummyEntry(const ITEM_DATA& data);
  virtual UINT ReplaceDummyWithContent(HTREEITEM hItem);
  virtual void CreateMonitoringThread(HTREEITEM hItem);

  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void startDrag(Qt::DropActions supportedActions) override;
  // Label editing: the checks of TVN_BEGINLABELEDIT before an editor opens, the rename from
  // the committed text, the end.
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void commitData(QWidget* editor) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  void SetFlag(DWORD flag, BOOL on) { m_dwEnumFlags = on ? (m_dwEnumFlags | flag) : (m_dwEnumFlags & ~flag); }
  void InsertDummy(HTREEITEM hItem);
  void DeleteChildren(HTREEITEM hItem);
  void DeleteItemAndRecords(HTREEITEM hItem);
  void RememberSpecial(HTREEITEM hItem, const ITEM_DATA& data);
  void SetExpandedState(HTREEITEM hItem, BOOL bExpanded);
  void WatchExpandedFolder(HTREEITEM hItem);
  void OnDirectoryChanged(WPARAM generation);
  void RefreshMonitoredRoots();
  // Whether a collapsed folder item offers to open: read on this thread up to a few thousand
  // entries, past them on a worker (NotYet, or the worker's last answer meanwhile).
  NvxFolderAnswer OpenableAnswer(const ITEM_DATA& data);
  void OnOpenableAnswer(const std::string& native, bool bHasSomething);
  void OnUserExpanded(const QModelIndex& index, bool expanded);
  void Notify(UINT message, WPARAM wParam);
  void RefreshAfterChange(HTREEITEM hItem);
  int AddImage(const QIcon& icon);
  QModelIndex ViewIndex(HTREEITEM hItem) const;
  HTREEITEM ItemAt(const QPoint& ptClient) const;
  void SetUpLabelEditing();
  // TVN_BEGINLABELEDIT: a renamable item with a text, below a folder, in a tree with menus.
  BOOL MayEditLabel(HTREEITEM hItem);

  CNvxTreeItems m_items;
  QIdentityProxyModel* m_pProxy = nullptr;
  std::unordered_map<HTREEITEM, ITEM_DATA> m_records;
  std::string m_strDummy = "\\/DUMMY\\/";
  std::string m_strRefresh;
  DWORD m_dwEnumFlags = SHCONTF_FOLDERS;
  BOOL m_bShowMyNetworkPlaces = TRUE;
  BOOL m_bShowRecycleBin = TRUE;
  BOOL m_bShowOnlyDrivesInMyComputer = FALSE;
  BOOL m_bShowDrives[8] = {TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE};
  BOOL m_bShowContextMenu = TRUE;
  std::string m_strRootPath;
  HTREEITEM m_hRootItem = nullptr;
  HTREEITEM m_hMyDocuments = nullptr;
  HTREEITEM m_hMyComputer = nullptr;
  HTREEITEM m_hMyNetworkPlaces = nullptr;
  DWORD m_adwDriveSerial[26] = {};
  CNvxFolderWatcher m_watcher;
  std::vector<HTREEITEM> m_monitoredRoots;
  WPARAM m_generation = 1;
  bool m_bRefreshPending = false;
  CNvxFolderChecksOnWorker m_bigFolderChecks{
      this, [this](const std::string& native, bool bNonFoldersToo, bool bHasSomething) {
        // An answer to the question the tree asked before its options changed is no answer now.
        if (bNonFoldersToo == (GetShowNonfoldersAlso() != FALSE)) OnOpenableAnswer(native, bHasSomething);
      }};
  std::vector<QPointer<QWidget>> m_notifyWindows;
  platform::ui::LabelEditor* m_pLabels = nullptr;
  HTREEITEM m_hEditItem = nullptr;
  UINT m_nPendingAction = TVC_UNKNOWN;
  bool m_bSyncing = false;
  std::vector<QIcon> m_images;
  std::unordered_map<std::string, ICON_INDEX> m_iconCache;
  std::unordered_map<HTREEITEM, int> m_selectedImages;
  bool m_bNoMonitoring = false;
  int m_nDesktopIcon = -1;
};

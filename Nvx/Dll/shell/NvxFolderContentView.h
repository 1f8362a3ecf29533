#pragma once
// CNvxFolderContentView: a library view that shows the contents of one name-space folder
// (a drive-letter folder, the Desktop, My Computer, My Network Places or the Recycle Bin)
// in its list control (id 1000) in one of four styles: large icons, small icons, list,
// details (five columns: name, size, type, modified, attributes). It builds one record per
// entry (NvxFolderContentRecord), filters files by name patterns and My Computer by drive
// kind, sorts folders first by a column, keeps column widths, sort state and style in the
// library profile (section: the class name unless set), offers context menus of the
// library's verbs, renames in place (never over an existing name), deletes (asked, to the
// Recycle Bin, Shift for good) and can watch its folder for changes on a worker thread (a
// change refreshes the list). A large folder fills in pieces with a progress window and
// Abort (NvxFolderContentFill), once the list is shown; after Abort a note over the list's
// foot says it holds only part of the folder (IsListPartial). Registered windows hear of selection changes, chosen
// entries and Backspace; a destroyed one is skipped. Texts are UTF-8.

#include "Nvx/Dll/shell/NvxFolderContentItems.h"
#include "Nvx/Dll/shell/NvxFolderContentListCtrl.h"
#include "Nvx/Dll/shell/NvxFolderWatcher.h"
#include "Nvx/Dll/shell/NvxShellNamespace.h"
#include "Nvx/Dll/views/NvxView.h"

#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CMenu;
class QMainWindow;
namespace NvxFolderContent {
class CNvxFolderContentModel;
}

class NVX_API CNvxFolderContentView : public CNvxView {
  DECLARE_DYNCREATE(CNvxFolderContentView)

 public:
  using ITEM_DATA = NvxFolderContent::ITEM_DATA;
  using FILTER = NvxFolderContent::FILTER;
  using ListFactory = std::function<CNvxFolderContentListCtrl*(QWidget* parent)>;
  enum eViewType { eLargeIcons = 0, eSmallIcons = 1, eList = 2, eDetails = 3 };
  // One icon already in the image list: its theme name (the icon location) and index.
  struct ICON_CACHE_ENTRY {
    std::string strIconFile;
    int nIconIndex = 0;
    int nImage = -1;
  };
  static constexpr int kListId = 1000;
  // The command sent to the notify windows on Backspace ("Up One Level").
  static constexpr UINT kUpOneLevelCommand = 56123;
  // The shell's command range in the context menus.
  static constexpr UINT kFirstShellCommand = 1;
  static constexpr UINT kLastShellCommand = 30000;

  // The list comes from factory (a class derived from CNvxFolderContentListCtrl); none: the base.
  explicit CNvxFolderContentView(QWidget* parent = nullptr, ListFactory factory = {});
  ~CNvxFolderContentView() override;
  CNvxFolderContentView(const CNvxFolderContentView&) = delete;
  CNvxFolderContentView& operator=(const CNvxFolderContentView&) = delete;

  // Options; most take effect at the next filling of the list.
  BOOL GetShowHidden() const { return (m_dwEnumFlags & SHCONTF_INCLUDEHIDDEN) != 0; }
  void SetShowHidden(BOOL b) { m_dwEnumFlags = b ? (m_dwEnumFlags | SHCONTF_INCLUDEHIDDEN) : (m_dwEnumFlags & ~DWORD(SHCONTF_INCLUDEHIDDEN)); }
  BOOL GetShowMyNetworkPlaces() const { return m_bShowMyNetworkPlaces; }
  void SetShowMyNetworkPlaces(BOOL b) { m_bShowMyNetworkPlaces = b; }
  BOOL GetShowRecycleBin() const { return m_bShowRecycleBin; }
  void SetShowRecycleBin(BOOL b) { m_bShowRecycleBin = b; }
  BOOL GetShowOnlyDrivesInMyComputer() const { return m_drives.bShowOnlyDrivesInMyComputer; }
  void SetShowOnlyDrivesInMyComputer(BOOL b) { m_drives.bShowOnlyDrivesInMyComputer = b; }
  BOOL GetShowDrivesRemovable() const { return m_drives.bShowDrivesRemovable; }
  void SetShowDrivesRemovable(BOOL b) { m_drives.bShowDrivesRemovable = b; }
  BOOL GetShowDrivesFixed() const { return m_drives.bShowDrivesFixed; }
  void SetShowDrivesFixed(BOOL b) { m_drives.bShowDrivesFixed = b; }
  BOOL GetShowDrivesRemote() const { return m_drives.bShowDrivesRemote; }
  void SetShowDrivesRemote(BOOL b) { m_drives.bShowDrivesRemote = b; }
  BOOL GetShowDrivesCdrom() const { return m_drives.bShowDrivesCdrom; }
  void SetShowDrivesCdrom(BOOL b) { m_drives.bShowDrivesCdrom = b; }
  BOOL GetShowDrivesRamdisk() const { return m_drives.bShowDrivesRamdisk; }
  void SetShowDrivesRamdisk(BOOL b) { m_drives.bShowDrivesRamdisk = b; }
  BOOL GetShowContextMenu() const { return m_bShowContextMenu; }
  // Also lets labels be edited (or not) at once.
  void SetShowContextMenu(BOOL b);
  BOOL GetAddSelectToContextMenu() const { return m_bAddSelectToContextMenu; }
  void SetAddSelectToContextMenu(BOOL b) { m_bAddSelectToContextMenu = b; }
  BOOL GetMultilineSelection() const { return m_bMultilineSelection; }
  virtual void SetMultilineSelection(BOOL b);

  CNvxFolderContentListCtrl& GetListCtrl() { return *m_pListCtrl; }
  const CNvxFolderContentListCtrl& GetListCtrl() const { return *m_pListCtrl; }
  NvxFolderContent::CNvxFolderContentModel& GetModel() const { return *m_pModel; }
  std::string GetInifileSection() const { return m_strInifileSection; }
  void SetInifileSection(const std::string& section) { m_strInifileSection = section; }
  eViewType GetViewType() const;
  virtual BOOL SetViewType(int type);

  virtual void GetFilter(std::vector<NvxShellHelper::FILTER>& filters) const;
  virtual void SetFilter(const std::vector<NvxShellHelper::FILTER>& filters);
  virtual void SortOrderAscending(BOOL b) { m_bSortAscending = b; }
  virtual BOOL SortOrderAscending() const { return m_bSortAscending; }
  virtual void ColumnSorted(UINT column) { m_nSortColumn = column; }
  virtual UINT ColumnSorted() const { return m_nSortColumn; }
  virtual void GetSortState(UINT* column, BOOL* ascending) const;
  virtual void SetSortState(UINT column, BOOL ascending);

  // The folder shown (nullopt: none), its drive-letter path for the watcher ("" for
  // virtual folders), whether it is My Computer (the drive filters apply) and whether it
  // is watched for changes.
  virtual void SetFolder(const std::optional<NvxShellItem>& folder, const std::string& path, BOOL bFolderIsMyComputer,
                         BOOL bMonitor);
  const std::optional<NvxShellItem>& GetFolder() const { return m_folder; }
  // Reads the folder again; nothing while deleting, editing a label or refreshing.
  virtual void Refresh();
  // Whether the last filling was aborted: the list holds the folder's first entries only.
  BOOL IsListPartial() const;
  // The note's text (26922).
  static constexpr UINT kPartialListText = 26922;

  virtual void AddItemNotification(HWND hWnd);
  virtual void RemoveItemNotification(HWND hWnd);
  int NotifyWindowCount() const;
  virtual void GetSelectedItems(std::vector<ITEM_DATA>& items);
  virtual ITEM_DATA* GetFocusedItem();
  // Asks, then deletes the selected file-system entries (to the Recycle Bin with undo).
  virtual void DeleteSelectedItems(BOOL bAllowUndo);
  virtual void InsertShowAsMenu(CMenu& menu, UINT& pos);

  virtual std::string GetDisplayName(const ITEM_DATA& item);
  virtual std::string GetStringTypeName(const ITEM_DATA& item);
  virtual std::string GetStringModified(const ITEM_DATA& item);
  virtual std::string GetStringAttributes(const ITEM_DATA& item);
  // Focuses the first item whose name equals name (case-sensitive) and shows it.
  virtual BOOL SelectItem(const char* name);

  // Records by list index (the row shown), and the record index of a list index (-1 outside).
  ITEM_DATA& GetScreenItemData(int item);
  int ScreenItemToReal(int item) const;
  const std::vector<ITEM_DATA>& Items() const { return m_vecItems; }
  UINT GetColumns() const;
  // The images: index 0 the file icon, 1 the link overlay, then the cached icons.
  static constexpr int kLinkOverlayImage = 1;
  int ImageCount() const { return static_cast<int>(m_images.size()); }
  // The overlay image drawn over a record's icon: kLinkOverlayImage on a link, else 0 (none).
  int OverlayOfRecord(int record) const;
  // The icon shown for a record (its image with its overlay drawn over it); null when none.
  QIcon IconOfRecord(int record);
  const std::vector<ICON_CACHE_ENTRY>& IconCache() const { return m_vecIconCache; }
  int ImageOfRecord(int record) const;
  BOOL IsMonitoring() const { return m_watcher.IsRunning(); }
  std::vector<std::string> WatchedFolders() const { return m_watcher.Folders(); }
  BOOL IsDeleting() const { return m_bDeleting; }

  BOOL Create(const char* lpszWindowName, DWORD dwStyle, const RECT& rect, QWidget* pParentWnd, UINT nID) override;
  void OnInitialUpdate() override;

  // The list control's requests (part of its protocol).
  virtual void OnEntryContextMenu(UINT item, UINT subitem, UINT flags, CPoint point);
  virtual void OnBkContextMenu(CPoint point);
  virtual void OnItemLButtonDblClk(UINT flags, CPoint point, const LVHITTESTINFO& hit);
  virtual void OnItemDefaultAction(int record, int item, const ITEM_DATA& data);
  // Renames the entry of a record; TRUE when it took the new name (else a beep).
  virtual BOOL RenameItem(int record, const std::string& newName);
  // A click on a column heading: the same column turns the order round, another sorts
  // ascending by it; the state is stored ("FCV_SortState").
  void OnNtfyColumnClick(int column);
  // Tells the view and the notify windows of a selection change.
  void NotifySelectionChanged();
  // Sends a message to each notify window that still exists.
  void NotifyWindows(UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  virtual void OnPostCreate();
  virtual BOOL OnEntryInserting(const ITEM_DATA&) { return TRUE; }
  virtual void OnCustomizeEntryContextMenu(UINT, UINT, const ITEM_DATA&, CMenu&) {}
  virtual void OnCustomizeBkContextMenu(CMenu&) {}
  virtual void OnContextMenuCommand(UINT, UINT, ITEM_DATA*, int) {}
  virtual void OnArrangeControls(CRect& rc);
  virtual void OnSelectionChanged() {}
  // The names shown of the entries a delete of the view removed, as the delete reported them,
  // before the list is read again.
  virtual void OnItemsDeleted(const std::vector<std::string>&) {}
  virtual int OnCompareItems(UINT a, UINT b, UINT column);
  virtual int OnCompareItemsByColumn(const ITEM_DATA& a, const ITEM_DATA& b, UINT column);
  virtual void InsertColumns();
  virtual void InsertItems();
  virtual BOOL InsertOneItem(int record);
  virtual BOOL SetupItemData(const NvxShellItem& item, ITEM_DATA& data);
  virtual void CleanupItems();
  virtual void FreeItemData(int record);
  virtual void CleanupMemory();
  // Tracks a popup at a screen point and answers the chosen command (0: none); a seam for tests.
  // The view's window owns the menu (it hears WM_MENUSELECT).
  virtual UINT TrackMenu(CMenu& popup, const QPoint& ptScreen);
  // TrackMenu with HookWndProcForMenu in front of the view's window procedure while the
  // menu is open (verbs: the verbs of the menu's commands from kFirstShellCommand on).
  UINT TrackMenuWithHook(CMenu& popup, const std::vector<std::string>& verbs, const QPoint& ptScreen);
  // The view's window procedure while one of its menus is open: a highlighted verb's help
  // text goes to the frame's status bar and goes when the menu closes; the library's verb
  // menus draw no entries themselves, so every other message goes on to the old procedure.
  static LRESULT HookWndProcForMenu(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

  // Icons: by the theme icon of the entry's kind (cached by name), else the file-type icon
  // of its native path, else none; applets get the file icon (no code is loaded).
  BOOL GetIcons(int record, int& image);
  BOOL GetIconsWorkaround(int record, int& image);

  void CreateMonitoringThread();
  void KillMonitoringThread();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPostSetFocus() override;
  // A filling that waits for the list to show starts now.
  void showEvent(QShowEvent* event) override;

 private:
  void OnDestroy();
  void UpdateStyleMultilineSelection();
  void UpdateStyleEditLabels();
  void CreateImageLists();
  void SortList();
  void SaveSortState();
  // A text of the library's string table in the program's language (GBK, as menus take it).
  static std::string String(UINT id);
  // Asks, deletes the records' entries and refreshes once; the watcher is stopped meanwhile.
  // The windows then hear of the selection, which lost the entries that went.
  void DeleteRecords(const std::vector<int>& records, BOOL bAllowUndo);
  // The watcher's gathered changes, a short while after the first notice of a burst: the
  // rows of the changed names are brought up to date (added, redrawn, removed); a change of
  // the folder itself, or a flood of names, reads the folder again.
  void ApplyFolderChanges();
  // The note over the list's foot that says the list holds only part of the folder.
  void ShowPartialNote(bool show);
  void PlacePartialNote();
  void UpdateEntries(const std::vector<std::string>& names);
  void RemoveRecord(int record);

  CNvxFolderContentListCtrl* m_pListCtrl = nullptr;
  NvxFolderContent::CNvxFolderContentModel* m_pModel = nullptr;
  DWORD m_dwListStyle = LVS_SHOWSELALWAYS | LVS_REPORT;
  std::optional<NvxShellItem> m_folder;
  std::string m_strFolderPath;
  BOOL m_bFolderIsMyComputer = FALSE;
  BOOL m_bMonitorFolder = FALSE;
  BOOL m_bDeleting = FALSE;
  // A filling is under way (its pieces serve the window's events); each filling's number.
  BOOL m_bFilling = FALSE;
  // A large folder waits for the list to show before it fills.
  BOOL m_bFillPending = FALSE;
  QLabel* m_pPartialNote = nullptr;
  // The native path of the folder shown when it is a plain file-system folder, else "".
  std::string m_strNativeFolder;
  unsigned m_nFillGeneration = 0;
  std::vector<ITEM_DATA> m_vecItems;
  // The name-space item of each record (the record's identifier).
  std::vector<NvxShellItem> m_vecShellItems;
  std::vector<int> m_vecImageOfRecord;
  std::vector<int> m_vecOverlayOfRecord;
  // The images with the link overlay drawn over them, made when first shown.
  std::vector<QIcon> m_vecOverlaidImages;
  DWORD m_dwEnumFlags = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS;
  BOOL m_bShowMyNetworkPlaces = TRUE;
  BOOL m_bShowRecycleBin = TRUE;
  NvxFolderContent::DriveOptions m_drives;
  BOOL m_bShowContextMenu = TRUE;
  BOOL m_bAddSelectToContextMenu = FALSE;
  BOOL m_bMultilineSelection = TRUE;
  std::vector<FILTER> m_vecFilters;
  std::string m_strInifileSection;
  UINT m_nSortColumn = 0;
  BOOL m_bSortAscending = TRUE;
  std::vector<QIcon> m_images;
  std::vector<ICON_CACHE_ENTRY> m_vecIconCache;
  CNvxFolderWatcher m_watcher{TRUE};
  WPARAM m_nWatchGeneration = 0;
  QTimer* m_pChangeTimer = nullptr;
  std::vector<QPointer<QWidget>> m_vecNotifyWnds;
  BOOL m_bWindowCreated = FALSE;
  BOOL m_bDestroyed = FALSE;
  static int s_nIconIndexDummy;
  // The menu hook's state, set only while a menu of a folder content view is open (menus
  // are modal for the one UI thread): the view's own procedure, the open menu's verbs and
  // the frame that shows their help.
  static WNDPROC s_pOldWndProc;
  static const std::vector<std::string>* s_pIContext;
  static QMainWindow* s_pFrameWnd;
};

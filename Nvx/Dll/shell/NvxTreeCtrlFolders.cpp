/*
 * Shows the shell name space as a folder tree that is filled on demand. m_items holds the tree
 * items and m_records the shell data by item handle, while the view reads them through a proxy
 * that supplies the icons. A closed folder that may have content carries a dummy child, so that it
 * can be opened; Expand and SetFolderPath have ReplaceDummyWithContent put the real children in
 * its place. A change of selection passes through currentChanged, which tells the registered
 * windows. DisplayFolders builds the tree anew from the path set by SetRootFolder, and handles
 * from before that call are void.
 */
#include "Nvx/Dll/shell/NvxTreeCtrlFolders.h"

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxWaitCursor.h"
#include "Nvx/Dll/shell/NvxShellFolders.h"
#include "Nvx/Dll/shell/NvxShellHelper.h"
#include "Nvx/Dll/shell/NvxShellIcons.h"
#include "platform/fs/DriveKinds.h"
#include "platform/fs/DriveMap.h"
#include "platform/text/Codepage.h"
#include "platform/text/NameSeparators.h"
#include "platform/ui/Window.h"

#include <QIdentityProxyModel>
#include <QString>

#include <QLineEdit>

#include <algorithm>

namespace {

constexpr UINT kRefreshTextId = 26044;

QString folded(const std::string& text) { return QString::fromStdString(text).toCaseFolded(); }

// Shows the items' images from the tree's image list.
class FolderIconModel : public QIdentityProxyModel {
 public:
  FolderIconModel(CNvxTreeCtrlFolders* tree) : QIdentityProxyModel(tree), m_tree(tree) {}
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DecorationRole) return QIdentityProxyModel::data(index, role);
    // The item model knows its own indexes only, so the proxy's index is mapped first. The icon is
    // looked up at every call and so follows the selection.
    return m_tree->ItemIcon(m_tree->Items().ItemOf(mapToSource(index)));
  }

 private:
  CNvxTreeCtrlFolders* m_tree;
};

}  // namespace

CNvxTreeCtrlFolders::CNvxTreeCtrlFolders(QWidget* parent) : QTreeView(parent) {
  m_pProxy = new FolderIconModel(this);
  m_pProxy->setSourceModel(m_items.Model());
  setModel(m_pProxy);
  setHeaderHidden(true);
  SetUpLabelEditing();
  const HWND hwnd = platform::ui::windowHandle(this);
  platform::ui::SetDlgCtrlID(hwnd, kFolderTreeId);
  std::string text;
  NvxLoadString(NvxGetNvxResourceHandle(), kRefreshTextId, text);
  m_strRefresh = platform::text::gbkToUtf8(text);
  m_images.emplace_back();  // image 0: blank, for dummies and items without an icon
  // Added after the blank image, which has to keep index 0.
  m_nDesktopIcon = AddImage(NvxShellIcon("user-desktop"));
  // Both signals also come when the code itself expands an item; OnUserExpanded tells the two
  // cases apart by m_bSyncing.
  QObject::connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) { OnUserExpanded(index, true); });
  QObject::connect(this, &QTreeView::collapsed, this,
                   [this](const QModelIndex& index) { OnUserExpanded(index, false); });
  platform::ui::setMessageHandler(hwnd, WM_NVX_TREECTRL_FOLDER_DIRCHANGED, [this](WPARAM wParam, LPARAM) {
    OnDirectoryChanged(wParam);
    return LRESULT{0};
  });
}

// The order matters: monitoring ends before the items go, and the view lets go of the proxy before
// it is deleted. The proxy is deleted by hand because the tree would delete it as a child object
// only after the member m_items, its source, is gone.
CNvxTreeCtrlFolders::~CNvxTreeCtrlFolders() {
  KillAllMonitoringThreads();
  EndLabelEdit(FALSE);
  setModel(nullptr);
  delete m_pProxy;
  m_pProxy = nullptr;
}

// Filling ----------------------------------------------------------------------------------

BOOL CNvxTreeCtrlFolders::SetRootFolder(const std::string& path) {
  // Only checks and stores the path; the tree on screen stays until DisplayFolders.
  if (!NvxShellItemOfPath(path)) return FALSE;
  m_strRootPath = path;
  return TRUE;
}

BOOL CNvxTreeCtrlFolders::DisplayFolders() {
  HideFolders();
  const std::optional<NvxShellItem> rootItem = NvxShellItemOfPath(m_strRootPath);
  if (!rootItem) return FALSE;
  ITEM_DATA root;
  if (!SetupItemData(nullptr, *rootItem, root)) return FALSE;
  // The root goes in as expanded and so gets no dummy; the next call reads its children at once,
  // and those go in collapsed.
  m_hRootItem = InsertShellFolder(root, TVI_ROOT, eInsertExpanded);
  if (!m_hRootItem) return FALSE;
  InsertAllShellFolders(m_hRootItem, eInsertCollapsed);
  return TRUE;
}

// Monitoring is started per item, so it has to end while the items still exist.
void CNvxTreeCtrlFolders::HideFolders() {
  KillAllMonitoringThreads();
  CleanupMemory();
}

// Ends a label edit while its item still exists. The images and the icon cache stay, so a refill
// uses them again.
void CNvxTreeCtrlFolders::CleanupMemory() {
  EndLabelEdit(FALSE);
  m_items.DeleteAllItems();
  m_records.clear();
  m_selectedImages.clear();
  m_hRootItem = m_hMyDocuments = m_hMyComputer = m_hMyNetworkPlaces = nullptr;
}

// Fills data from the shell item and tells whether the settings let it be shown; FALSE means leave
// it out. The root comes with a null parent, so none of the filters applies to it.
BOOL CNvxTreeCtrlFolders::SetupItemData(const ITEM_DATA* parent, const NvxShellItem& item, ITEM_DATA& data) {
  data = ITEM_DATA{};
  // Copies the shell part only; the fields the tree adds keep the defaults set in the line above.
  static_cast<NvxShellItem&>(data) = item;
  if (parent && parent->bDesktop) {
    if (data.bRecycleBin && !m_bShowRecycleBin) return FALSE;
    if (data.bMyNetworkPlaces && !m_bShowMyNetworkPlaces) return FALSE;
  }
  data.bLocalDrive = data.bFileSystem && DriveHasToBeMonitored(data.nDriveType);
  const QString parse = folded(data.strParseName);
  // The length test is needed: for a three-letter name without ".cpl" both sides would be -1 and
  // match. "main.cpl" has 8 characters and the text at 4, so it counts.
  data.bControlPanelApplet = parse.size() > 3 && parse.indexOf(".cpl") == parse.size() - 4;
  if (parent && parent->bMyComputer) {
    if (data.bDriveRoot) {
      // The range test keeps the index into m_bShowDrives between 2 and 6; a drive of another
      // type, such as DRIVE_UNKNOWN, is shown whatever the settings say.
      if (data.nDriveType >= DRIVE_REMOVABLE && data.nDriveType <= DRIVE_RAMDISK && !m_bShowDrives[data.nDriveType])
        return FALSE;
    } else if (m_bShowOnlyDrivesInMyComputer) {
      return FALSE;
    }
  }
  return TRUE;
}

// Leading spaces put the special folders first and the drives next: "  A " sorts before "  B ",
// that before " C:\", and that before "Data".
std::string CNvxTreeCtrlFolders::SortKey(const ITEM_DATA& item) {
  if (!item.bFolder) return item.strDisplayName;
  if (item.bDriveRoot) return " " + item.strPath;
  if (item.bMyDocuments) return "  A ";
  if (item.bMyComputer) return "  B ";
  if (item.bMyNetworkPlaces) return "  C ";
  if (item.bRecycleBin) return "  D ";
  return item.strDisplayName;
}

// Folders come before other items. Within a group the text is compared character by character
// without regard to case, so "data10" stands before "data2".
bool CNvxTreeCtrlFolders::SiblingLess(const ITEM_DATA& a, const ITEM_DATA& b) {
  if (a.bFolder != b.bFolder) return a.bFolder;
  return QString::compare(folded(SortKey(a)), folded(SortKey(b))) < 0;
}

// The entries hold just the shell part, which is enough for sorting; SetupItemData fills in the
// rest when they are inserted.
BOOL CNvxTreeCtrlFolders::EnumerateFolder(const ITEM_DATA& folder, std::vector<ITEM_DATA>& entries) {
  entries.clear();
  const std::optional<std::vector<NvxShellItem>> items = NvxShellEnumerate(folder, m_dwEnumFlags);
  if (!items) return FALSE;
  for (const NvxShellItem& item : *items) {
    ITEM_DATA entry;
    static_cast<NvxShellItem&>(entry) = item;
    entries.push_back(std::move(entry));
  }
  // Stable, so names that differ only in case keep the order of the enumeration.
  std::stable_sort(entries.begin(), entries.end(), SiblingLess);
  return TRUE;
}

HTREEITEM CNvxTreeCtrlFolders::InsertShellFolder(const ITEM_DATA& data, HTREEITEM hParent, eInsert mode) {
  // This hook can refuse an item, and nullptr is then returned before anything is stored.
  if (!OnFolderInserting(data)) return nullptr;
  ICON_INDEX icons;
  GetIcons(data, icons);
  const HTREEITEM item =
      m_items.InsertItem(data.strDisplayName, 0, icons.nNormal < 0 ? 0 : icons.nNormal, hParent ? hParent : TVI_ROOT, TVI_LAST);
  if (!item) return nullptr;
  // The record also marks the item as a real one: GetDummyEntry takes a child that has a record
  // for no dummy.
  m_records[item] = data;
  if (icons.nSelected >= 0) m_selectedImages[item] = icons.nSelected;
  RememberSpecial(item, data);
  // A caller that asks for an expanded item adds the children itself, so a dummy would only be in
  // the way.
  if (mode == eInsertExpanded) {
    SetExpandedState(item, TRUE);
  } else if (ShallInsertDummyEntry(data)) {
    InsertDummy(item);
  }
  // Only these places are monitored from the start; another folder is watched once
  // ReplaceDummyWithContent has filled it.
  if (!m_bNoMonitoring &&
      (data.bDesktop || data.bMyDocuments || (data.bDriveRoot && DriveHasToBeMonitored(data.nDriveType))))
    CreateMonitoringThread(item);
  return item;
}

// Returns the number of items inserted. The value -1 means that the parent has no record or cannot
// be read, and differs from 0, where the folder was read but had nothing to show.
UINT CNvxTreeCtrlFolders::InsertAllShellFolders(HTREEITEM hParent, eInsert mode) {
  const ITEM_DATA* found = GetItemData(hParent);
  if (!found) return static_cast<UINT>(-1);
  const ITEM_DATA parent = *found;  // records move when the map grows
  CNvxWaitCursor wait;
  std::vector<ITEM_DATA> entries;
  if (!EnumerateFolder(parent, entries)) return static_cast<UINT>(-1);
  UINT count = 0;
  for (const ITEM_DATA& entry : entries) {
    ITEM_DATA data;
    // Entries hidden by the settings or refused by OnFolderInserting are skipped and not counted.
    if (SetupItemData(&parent, entry, data) && InsertShellFolder(data, hParent, mode)) ++count;
  }
  return count;
}

BOOL CNvxTreeCtrlFolders::PathContainsSomethingToDisplay(const std::string& native, BOOL bNonFoldersToo) {
  return NvxFolderHasSomethingToDisplay(native, bNonFoldersToo) ? TRUE : FALSE;
}

BOOL CNvxTreeCtrlFolders::ShallInsertDummyEntry(const ITEM_DATA& data) {
  // Until a worker has read a big folder, it offers to open.
  return OpenableAnswer(data) != NvxFolderAnswer::No ? TRUE : FALSE;
}

// Tells whether a folder gets a dummy. Small folders are decided here and now; for one that the
// limited read leaves undecided, a check is started and its last known answer, if there is one, is
// used meanwhile.
NvxFolderAnswer CNvxTreeCtrlFolders::OpenableAnswer(const ITEM_DATA& data) {
  // Enough entries to decide most folders at once, few enough to cost the window nothing.
  constexpr std::size_t kEntriesReadHere = 4096;
  const bool hasFolderObject = data.bFileSystem || data.bMyComputer || data.bMyNetworkPlaces || data.bRecycleBin;
  if (!data.bFolder || !hasFolderObject) return NvxFolderAnswer::No;
  // Answered without reading, as a look at a drive that is not monitored may be slow. If the
  // folder proves empty, Expand removes the dummy.
  if (!data.bLocalDrive) return NvxFolderAnswer::Yes;
  const std::string native = NvxShellNativePath(data);
  const NvxFolderAnswer answer = NvxFolderHasSomethingToDisplayWithin(native, GetShowNonfoldersAlso(), kEntriesReadHere);
  if (answer != NvxFolderAnswer::NotYet) return answer;
  m_bigFolderChecks.Start(native, GetShowNonfoldersAlso());
  const std::optional<bool> last = m_bigFolderChecks.LastAnswer(native, GetShowNonfoldersAlso());
  // The first question about a big folder has no earlier answer to fall back on.
  if (!last) return NvxFolderAnswer::NotYet;
  return *last ? NvxFolderAnswer::Yes : NvxFolderAnswer::No;
}

// A dummy is known by three signs: it is the first child, has no record and bears the dummy text.
// A real folder with the same label has a record and is not mistaken for one.
HTREEITEM CNvxTreeCtrlFolders::GetDummyEntry(HTREEITEM hItem) const {
  const HTREEITEM first = m_items.GetChildItem(hItem);
  return first && !m_records.count(first) && m_items.GetItemText(first) == m_strDummy ? first : nullptr;
}

void CNvxTreeCtrlFolders::InsertDummy(HTREEITEM hItem) { m_items.InsertItem(m_strDummy, 0, 0, hItem, TVI_LAST); }

// Works from the leaves up, so the records of the descendants go before their parent does. The
// special handles are reset too, because they would otherwise point to a deleted item.
void CNvxTreeCtrlFolders::DeleteItemAndRecords(HTREEITEM hItem) {
  for (HTREEITEM child : m_items.Children(hItem)) DeleteItemAndRecords(child);
  m_records.erase(hItem);
  m_selectedImages.erase(hItem);
  if (hItem == m_hEditItem) EndLabelEdit(FALSE);
  if (hItem == m_hMyDocuments) m_hMyDocuments = nullptr;
  if (hItem == m_hMyComputer) m_hMyComputer = nullptr;
  if (hItem == m_hMyNetworkPlaces) m_hMyNetworkPlaces = nullptr;
  if (hItem == m_hRootItem) m_hRootItem = nullptr;
  m_items.DeleteItem(hItem);
}

void CNvxTreeCtrlFolders::DeleteChildren(HTREEITEM hItem) {
  for (HTREEITEM child : m_items.Children(hItem)) DeleteItemAndRecords(child);
}

void CNvxTreeCtrlFolders::RememberSpecial(HTREEITEM hItem, const ITEM_DATA& data) {
  if (data.bMyComputer) m_hMyComputer = hItem;
  else if (data.bMyDocuments) m_hMyDocuments = hItem;
  else if (data.bMyNetworkPlaces) m_hMyNetworkPlaces = hItem;
}

// "C:\Data" gives 2. Anything that does not start with a capital letter and a colon gives -1, as
// UINT the largest value, so a test for less than 26 is enough for the caller.
UINT CNvxTreeCtrlFolders::GetDriveAsInteger(const std::string& path) {
  if (path.size() < 2 || path[1] != ':' || path[0] < 'A' || path[0] > 'Z') return static_cast<UINT>(-1);
  return static_cast<UINT>(path[0] - 'A');
}

// Zero stands for "no serial known": no drive path, a letter without a drive, or a drive that
// gives none.
DWORD CNvxTreeCtrlFolders::GetSerialNumberOfDrive(const std::string& path) {
  if (path.size() < 2 || path[1] != ':') return 0;
  // toupper is undefined for negative values, which a plain char above 127 can have.
  const std::optional<platform::fs::Drive> drive =
      platform::fs::drive(static_cast<char>(std::toupper(static_cast<unsigned char>(path[0]))));
  if (!drive) return 0;
  return platform::fs::driveSerial(*drive).value_or(0);
}

// Returns the number of children inserted, 0 also when the item was filled before, and -1 when the
// folder cannot be read. In that last case the dummy stays, so a later expansion tries again.
UINT CNvxTreeCtrlFolders::ReplaceDummyWithContent(HTREEITEM hItem) {
  const ITEM_DATA* found = GetItemData(hItem);
  if (!found) return 0;
  const ITEM_DATA data = *found;
  HTREEITEM dummy = GetDummyEntry(hItem);
  // The medium in such a drive can change while the tree is open, so the children on show may
  // belong to another disk.
  if (data.bDriveRoot && (data.nDriveType == DRIVE_REMOVABLE || data.nDriveType == DRIVE_CDROM)) {
    const UINT drive = GetDriveAsInteger(data.strPath);
    const bool valid = drive < 26;
    const DWORD serial = valid ? GetSerialNumberOfDrive(data.strPath) : 0;
    if (!dummy) {
      // The children stay only if a known serial is unchanged; 0 proves nothing, so the drive is
      // read again.
      if (valid && m_adwDriveSerial[drive] != 0 && m_adwDriveSerial[drive] == serial) return 0;
      // Puts the item back into its unopened state, so that from here on it is handled like one
      // never read.
      DeleteChildren(hItem);
      InsertDummy(hItem);
      dummy = GetDummyEntry(hItem);
    }
    if (valid) m_adwDriveSerial[drive] = serial;
  } else if (!dummy) {
    return 0;
  }
  const UINT count = InsertAllShellFolders(hItem, eInsertCollapsed);
  if (count != static_cast<UINT>(-1)) {
    // The dummy goes only after a successful read; the new children were added behind it.
    m_items.DeleteItem(dummy);
    WatchExpandedFolder(hItem);
  }
  return count;
}

// Expanding and selecting ------------------------------------------------------------------

QModelIndex CNvxTreeCtrlFolders::ViewIndex(HTREEITEM hItem) const { return m_pProxy->mapFromSource(m_items.IndexOf(hItem)); }

// Takes the place of the view's own drag: without a beginDrag handler or a current item nothing
// starts.
void CNvxTreeCtrlFolders::startDrag(Qt::DropActions) {
  const QModelIndex current = currentIndex();
  if (beginDrag && current.isValid()) beginDrag(m_items.ItemOf(m_pProxy->mapToSource(current)));
}

HTREEITEM CNvxTreeCtrlFolders::ItemAt(const QPoint& ptClient) const { return ItemOfIndex(indexAt(ptClient)); }

HTREEITEM CNvxTreeCtrlFolders::ItemOfIndex(const QModelIndex& viewIndex) const {
  return viewIndex.isValid() ? m_items.ItemOf(m_pProxy->mapToSource(viewIndex)) : nullptr;
}

// Keeps the item's state and the view in step. The flag stops the signals of setExpanded from
// running Expand again, and its former value is put back so that nested calls do not clear it too
// early.
void CNvxTreeCtrlFolders::SetExpandedState(HTREEITEM hItem, BOOL bExpanded) {
  m_items.SetItemState(hItem, bExpanded ? TVIS_EXPANDED : 0, TVIS_EXPANDED);
  const bool wasSyncing = m_bSyncing;
  m_bSyncing = true;
  setExpanded(ViewIndex(hItem), bExpanded);
  m_bSyncing = wasSyncing;
}

BOOL CNvxTreeCtrlFolders::Expand(HTREEITEM hItem, UINT nCode) {
  if (!m_items.Exists(hItem)) return FALSE;
  // Every other code collapses, as does a toggle of an open item.
  const bool expand = nCode == TVE_EXPAND || (nCode == TVE_TOGGLE && !IsExpanded(hItem));
  if (!expand) {
    SetExpandedState(hItem, FALSE);
    return TRUE;
  }
  // Asked before the next call, which removes the dummy.
  const bool hadDummy = GetDummyEntry(hItem) != nullptr;
  if (ReplaceDummyWithContent(hItem) == static_cast<UINT>(-1)) {
    // After a click the view has already opened the item, so it is closed again when the read
    // failed; the same holds below for a folder that turned out empty.
    SetExpandedState(hItem, FALSE);
    return hadDummy ? TRUE : FALSE;
  }
  if (!m_items.ItemHasChildren(hItem)) {
    SetExpandedState(hItem, FALSE);
    return hadDummy ? TRUE : FALSE;
  }
  SetExpandedState(hItem, TRUE);
  return TRUE;
}

// The view has changed by the time this runs; Expand then fills the item and may close it again.
void CNvxTreeCtrlFolders::OnUserExpanded(const QModelIndex& index, bool expanded) {
  if (m_bSyncing) return;
  Expand(m_items.ItemOf(m_pProxy->mapToSource(index)), expanded ? TVE_EXPAND : TVE_COLLAPSE);
}

HTREEITEM CNvxTreeCtrlFolders::FindChild(HTREEITEM hParent, const std::string& label) const {
  for (HTREEITEM child : m_items.Children(hParent))
    if (m_items.GetItemText(child) == label) return child;
  return nullptr;
}

BOOL CNvxTreeCtrlFolders::SelectItem(HTREEITEM hItem, UINT nAction) {
  if (!m_items.Exists(hItem)) return FALSE;
  // currentChanged runs inside setCurrentIndex and passes this value to the windows. It is reset
  // afterwards, so a selection made by the user reports TVC_UNKNOWN.
  m_nPendingAction = nAction;
  selectionModel()->setCurrentIndex(ViewIndex(hItem), QItemSelectionModel::ClearAndSelect);
  m_nPendingAction = TVC_UNKNOWN;
  // A notified window may have moved the selection on, so the outcome is checked and not assumed.
  return m_items.GetSelectedItem() == hItem;
}

void CNvxTreeCtrlFolders::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTreeView::currentChanged(current, previous);
  const HTREEITEM item = current.isValid() ? m_items.ItemOf(m_pProxy->mapToSource(current)) : nullptr;
  // Set before the hook and the messages, so that whoever asks for the path while handling them
  // gets the new item.
  m_items.SetSelectedItem(item);
  ITEM_DATA* data = GetItemData(item);
  // A dummy has no record, so selecting it notifies nobody.
  if (!data) return;
  OnFolderSelected(*data);
  Notify(WM_NVX_TREECTRL_FOLDER_SELECTIONCHANGED, m_nPendingAction);
}

void CNvxTreeCtrlFolders::AddItemNotification(HWND hWnd) {
  QWidget* widget = platform::ui::widgetFromHandle(hWnd);
  if (!widget) return;
  // A window added twice still gets each message once.
  for (const QPointer<QWidget>& known : m_notifyWindows)
    if (known == widget) return;
  m_notifyWindows.emplace_back(widget);
}

void CNvxTreeCtrlFolders::RemoveItemNotification(HWND hWnd) {
  QWidget* widget = platform::ui::widgetFromHandle(hWnd);
  m_notifyWindows.erase(std::remove_if(m_notifyWindows.begin(), m_notifyWindows.end(),
                                       [&](const QPointer<QWidget>& known) { return !known || known == widget; }),
                        m_notifyWindows.end());
}

void CNvxTreeCtrlFolders::Notify(UINT message, WPARAM wParam) {
  m_notifyWindows.erase(std::remove_if(m_notifyWindows.begin(), m_notifyWindows.end(),
                                       [](const QPointer<QWidget>& known) { return !known; }),
                        m_notifyWindows.end());
  // A handler may add or remove windows, which would upset a loop over the member itself. A window
  // destroyed by an earlier handler shows as null in the copy and is skipped.
  const std::vector<QPointer<QWidget>> windows = m_notifyWindows;
  for (const QPointer<QWidget>& window : windows)
    if (window) platform::ui::SendMessage(platform::ui::windowHandle(window), message, wParam, 0);
}

// Queries ----------------------------------------------------------------------------------

CNvxTreeCtrlFolders::ITEM_DATA* CNvxTreeCtrlFolders::GetItemData(HTREEITEM hItem) {
  const auto at = m_records.find(hItem);
  return at == m_records.end() ? nullptr : &at->second;
}

CNvxTreeCtrlFolders::ITEM_DATA* CNvxTreeCtrlFolders::GetFolderItemData() { return GetItemData(m_items.GetSelectedItem()); }

std::string CNvxTreeCtrlFolders::GetFilePath() {
  const ITEM_DATA* data = GetFolderItemData();
  if (!data || NvxShellHelper::IsVirtualPath(data->strPath)) return {};
  return data->strPath;
}

std::string CNvxTreeCtrlFolders::GetFolderDisplayName() {
  const ITEM_DATA* data = GetFolderItemData();
  return data ? data->strDisplayName : std::string();
}

BOOL CNvxTreeCtrlFolders::GetFolder(BOOL* pbMyComputer, BOOL* pbMonitored) {
  const HTREEITEM selected = m_items.GetSelectedItem();
  const ITEM_DATA* data = GetItemData(selected);
  if (pbMyComputer) *pbMyComputer = data && data->bMyComputer;
  if (pbMonitored) *pbMonitored = data && IsMonitored(selected);
  return data != nullptr;
}

// Climbs from the selected item and puts each name in front, so the list runs from the top down.
// The root is left out: for the root itself the list is empty.
void CNvxTreeCtrlFolders::GetFolderPath(std::vector<std::string>& path) {
  path.clear();
  for (HTREEITEM at = m_items.GetSelectedItem(); at && at != m_hRootItem; at = m_items.GetParentItem(at)) {
    const ITEM_DATA* data = GetItemData(at);
    if (!data) break;
    path.insert(path.begin(), data->strParseName);
  }
}

// Each part gets a backslash in front: "C:" and "Data" give "\C:\Data", and the root gives "".
std::string CNvxTreeCtrlFolders::GetFolderPath() {
  std::vector<std::string> parts;
  GetFolderPath(parts);
  std::string path;
  for (const std::string& part : parts) path += "\\" + part;
  return path;
}

BOOL CNvxTreeCtrlFolders::SetFolderPath(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = platform::text::findNameSeparator(path, start);
    const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Empty parts are dropped, so the leading backslash that GetFolderPath writes does no harm.
    if (!part.empty()) parts.push_back(part);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return SetFolderPath(parts);
}

// Goes down as far as the names match and selects the last item found. With "Data" present but
// "Old" missing below it, the path "C:", "Data", "Old" selects "Data" and still returns TRUE.
BOOL CNvxTreeCtrlFolders::SetFolderPath(const std::vector<std::string>& path) {
  if (!m_hRootItem) return FALSE;
  if (path.empty()) return SelectItem(m_hRootItem);
  HTREEITEM current = m_hRootItem;
  HTREEITEM matched = nullptr;
  for (const std::string& element : path) {
    if (GetDummyEntry(current)) {
      if (!GetItemData(current)) return FALSE;
      // Fills the level without opening it, since the path may not go on here.
      ReplaceDummyWithContent(current);
    }
    HTREEITEM found = nullptr;
    for (HTREEITEM child : m_items.Children(current)) {
      const ITEM_DATA* data = GetItemData(child);
      // A child without a record is a dummy left by a failed read, so there is nothing to compare.
      if (!data) break;
      // Compared exactly, with regard to case.
      if (data->strParseName == element) {
        found = child;
        break;
      }
    }
    if (!found) break;
    // A folder is opened only once the next name is found in it, so the selected item itself is
    // not expanded.
    if (current != m_hRootItem) SetExpandedState(current, TRUE);
    current = matched = found;
  }
  if (!matched || !SelectItem(matched)) return FALSE;
  scrollTo(ViewIndex(matched));
  return TRUE;
}

// Icons ------------------------------------------------------------------------------------

int CNvxTreeCtrlFolders::AddImage(const QIcon& icon) {
  m_images.push_back(icon);
  return static_cast<int>(m_images.size()) - 1;
}

QIcon CNvxTreeCtrlFolders::Image(int index) const {
  return index >= 0 && index < static_cast<int>(m_images.size()) ? m_images[static_cast<std::size_t>(index)] : QIcon();
}

QIcon CNvxTreeCtrlFolders::ItemIcon(HTREEITEM hItem) const {
  if (hItem && hItem == m_items.GetSelectedItem()) {
    const auto at = m_selectedImages.find(hItem);
    // An item without an image of its own for the selected state falls through to its normal one.
    if (at != m_selectedImages.end()) return Image(at->second);
  }
  return Image(m_items.GetItemImage(hItem));
}

BOOL CNvxTreeCtrlFolders::GetIcons(const ITEM_DATA& item, ICON_INDEX& icons) {
  // On FALSE the indexes keep their defaults; InsertShellFolder turns a negative one into the
  // blank image.
  icons = ICON_INDEX{};
  if (item.bDesktop) {
    icons.nNormal = m_nDesktopIcon;
    return TRUE;
  }
  const NvxShellIconNames names = NvxShellIconNamesOf(item);
  if (names.closed.empty()) return FALSE;
  // The closed icon's name alone is the key, so items that share it also share the open icon found
  // first.
  const auto cached = m_iconCache.find(names.closed);
  if (cached != m_iconCache.end()) {
    icons = cached->second;
    return TRUE;
  }
  icons.nNormal = AddImage(NvxShellIcon(names.closed));
  // With equal names nSelected keeps its default, and no second image is added.
  if (names.open != names.closed) icons.nSelected = AddImage(NvxShellIcon(names.open));
  m_iconCache[names.closed] = icons;
  return TRUE;
}

QIcon CNvxTreeCtrlFolders::GetFolderIconNormal() {
  const HTREEITEM selected = m_items.GetSelectedItem();
  // Gives the normal image although the item is selected, where ItemIcon would prefer the selected
  // one.
  return selected ? Image(m_items.GetItemImage(selected)) : QIcon();
}

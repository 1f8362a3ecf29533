// CNvxTreeCtrlFolders: the folder watcher and refreshing.

#include "Nvx/Dll/shell/NvxTreeCtrlFolders.h"

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxWaitCursor.h"
#include "platform/ui/Window.h"

#include <QTimer>

#include <set>

// Makes the item a root for RefreshMonitoredRoots and gives its native path to the watcher. The
// watcher starts with the current m_generation, which OnDirectoryChanged later compares. An item
// without a record or a native path is neither listed nor watched.
void CNvxTreeCtrlFolders::CreateMonitoringThread(HTREEITEM hItem) {
  const ITEM_DATA* data = GetItemData(hItem);
  if (!data) return;
  const std::string native = NvxShellNativePath(*data);
  if (native.empty()) return;
  m_monitoredRoots.push_back(hItem);
  // One watcher per tree: its folders grow as watched parts of the tree are expanded.
  if (m_watcher.IsRunning())
    m_watcher.AddFolder(native);
  else
    m_watcher.Start({native}, platform::ui::windowHandle(this), WM_NVX_TREECTRL_FOLDER_DIRCHANGED, m_generation);
}

// Extends a watcher that already runs; without one nothing happens. The folder is not added to
// m_monitoredRoots, because a refresh descends from the roots into expanded folders by itself.
void CNvxTreeCtrlFolders::WatchExpandedFolder(HTREEITEM hItem) {
  if (!m_watcher.IsRunning() || !IsMonitored(hItem)) return;
  const ITEM_DATA* data = GetItemData(hItem);
  if (!data) return;
  const std::string native = NvxShellNativePath(*data);
  if (!native.empty()) m_watcher.AddFolder(native);
}

void CNvxTreeCtrlFolders::KillAllMonitoringThreads() {
  m_watcher.Stop();
  m_monitoredRoots.clear();
  // Messages the stopped watcher posted before it ended carry the old generation.
  ++m_generation;
}

BOOL CNvxTreeCtrlFolders::IsMonitored(HTREEITEM hItem) {
  const ITEM_DATA* data = GetItemData(hItem);
  if (!data) return FALSE;
  if (data->bDesktop) return TRUE;
  // The nearest deciding ancestor wins: a drive root answers by its drive type before My Computer
  // above it can answer FALSE. A chain that meets none of these items counts as monitored.
  for (HTREEITEM at = hItem; at; at = m_items.GetParentItem(at)) {
    const ITEM_DATA* record = GetItemData(at);
    if (!record) return FALSE;
    if (record->bDriveRoot) return DriveHasToBeMonitored(record->nDriveType);
    if (at == m_hMyDocuments) return TRUE;
    if (at == m_hMyComputer || at == m_hMyNetworkPlaces) return FALSE;
  }
  return TRUE;
}

void CNvxTreeCtrlFolders::OnDirectoryChanged(WPARAM generation) {
  if (generation != m_generation || m_bRefreshPending) return;
  // The changes of a burst, posted one after another, are brought in by one refresh after
  // them all.
  m_bRefreshPending = true;
  QTimer::singleShot(0, this, [this] {
    // Cleared before the refresh, so that a change reported while it runs schedules another one.
    m_bRefreshPending = false;
    RefreshMonitoredRoots();
  });
}

void CNvxTreeCtrlFolders::RefreshMonitoredRoots() {
  // Works on a copy and tests each item, since refreshing one root can delete items, among them a
  // later root of the list.
  const std::vector<HTREEITEM> roots = m_monitoredRoots;
  for (HTREEITEM root : roots)
    if (m_items.Exists(root)) RefreshNode(root);
}

void CNvxTreeCtrlFolders::RefreshNode(HTREEITEM hItem) {
  const ITEM_DATA* found = GetItemData(hItem);
  // A folder that still holds its dummy has no listed children to bring up to date.
  if (!found || GetDummyEntry(hItem)) return;
  const ITEM_DATA data = *found;
  CNvxWaitCursor wait;
  if (data.bDriveRoot && (data.nDriveType == DRIVE_REMOVABLE || data.nDriveType == DRIVE_CDROM)) {
    const UINT drive = GetDriveAsInteger(data.strPath);
    if (drive >= 26) return;
    const DWORD serial = GetSerialNumberOfDrive(data.strPath);
    // Another serial number means another disk. The old contents give way to a dummy, so that the
    // next expansion reads the new disk; with an equal number the ordinary refresh below runs.
    if (serial != m_adwDriveSerial[drive]) {
      m_adwDriveSerial[drive] = serial;
      Expand(hItem, TVE_COLLAPSE);
      DeleteChildren(hItem);
      InsertDummy(hItem);
      return;
    }
  }
  RefreshFolderRecursive(hItem);
  viewport()->update();
}

void CNvxTreeCtrlFolders::RefreshFolderRecursive(HTREEITEM hItem) {
  // A label being edited keeps its item: nothing changes under the editor.
  if (m_hEditItem != nullptr) return;
  if (IsExpanded(hItem) && m_items.ItemHasChildren(hItem)) {
    RefreshFolder(hItem);
    for (HTREEITEM child : m_items.Children(hItem))
      if (m_items.Exists(child)) RefreshFolderRecursive(child);
    return;
  }
  const ITEM_DATA* data = GetItemData(hItem);
  if (!data) return;
  const bool hasDummy = GetDummyEntry(hItem) != nullptr;
  const NvxFolderAnswer answer = OpenableAnswer(*data);
  // A big folder a worker reads keeps its look until the worker answers.
  if (answer == NvxFolderAnswer::NotYet && hasDummy) return;
  // NotYet counts as openable here: an item without a dummy loses its old children and gets one.
  // Yes with a dummy present changes no children, and No leaves the item empty.
  const bool shallHaveDummy = answer != NvxFolderAnswer::No;
  if (!shallHaveDummy || !hasDummy) DeleteChildren(hItem);
  if (shallHaveDummy && !hasDummy) InsertDummy(hItem);
  SetExpandedState(hItem, FALSE);
}

BOOL CNvxTreeCtrlFolders::IsChildOf(HTREEITEM hParent, const std::string& text) const {
  return FindChild(hParent, text) != nullptr;
}

// Merges the folder's present entries into the children by display name. With children a, b, c and
// entries b, c, d, kept is {b, c}, fresh holds d, a is deleted and d is inserted, so b and c keep
// their items and whatever is expanded below them.
void CNvxTreeCtrlFolders::RefreshFolder(HTREEITEM hItem) {
  const ITEM_DATA* found = GetItemData(hItem);
  if (!found) return;
  const ITEM_DATA parent = *found;
  CNvxWaitCursor wait;
  std::vector<ITEM_DATA> entries;
  // A folder that can't be read keeps its children as they are.
  if (!EnumerateFolder(parent, entries)) return;
  std::set<std::string> kept;
  std::vector<ITEM_DATA> fresh;
  for (const ITEM_DATA& entry : entries) {
    if (IsChildOf(hItem, entry.strDisplayName)) {
      kept.insert(entry.strDisplayName);
      continue;
    }
    ITEM_DATA data;
    if (SetupItemData(&parent, entry, data)) fresh.push_back(std::move(data));
  }
  for (HTREEITEM child : m_items.Children(hItem))
    if (!m_records.count(child) || !kept.count(m_items.GetItemText(child))) DeleteItemAndRecords(child);
  // New items follow the kept ones, in sorted order; they start no watching of their own.
  m_bNoMonitoring = true;
  for (const ITEM_DATA& data : fresh) InsertShellFolder(data, hItem, eInsertCollapsed);
  m_bNoMonitoring = false;
}

void CNvxTreeCtrlFolders::OnOpenableAnswer(const std::string& native, bool bHasSomething) {
  // The items are gathered first, so that children are deleted and dummies inserted outside the
  // loop over m_records. Several items can show the same native folder.
  std::vector<HTREEITEM> items;
  for (const auto& [item, data] : m_records)
    if (!IsExpanded(item) && NvxShellNativePath(data) == native) items.push_back(item);
  for (HTREEITEM item : items) {
    const bool hasDummy = GetDummyEntry(item) != nullptr;
    if (hasDummy && !bHasSomething) DeleteChildren(item);
    if (!hasDummy && bHasSomething && !m_items.ItemHasChildren(item)) InsertDummy(item);
  }
  if (!items.empty()) viewport()->update();
}

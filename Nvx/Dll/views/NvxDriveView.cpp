/*
 * Shows the drives as a tree and reads the subfolders of a node when it is opened. A child with
 * empty text stands for content not read yet and makes the node openable. Paths are rebuilt from
 * the item texts, so a text has to be the bare folder name. Watchers post a message with the drive
 * number, which WindowProc turns into a refresh, or puts off while a folder is being read.
 * Expanding and selecting check the medium first and the path second. New, delete and rename
 * change the disk first and the tree afterwards.
 */
#include "Nvx/Dll/views/NvxDriveView.h"

#include "Nvx/Dll/NvxMenuUpdate.h"
#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxPaths.h"
#include "Nvx/Dll/shell/NvxShellFolders.h"
#include "Nvx/Dll/shell/NvxShellHelper.h"
#include "platform/fs/DriveKinds.h"
#include "platform/fs/FileFromText.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/Codepage.h"
#include "platform/text/NameSeparators.h"
#include "platform/text/ShownName.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuResource.h"
#include "platform/ui/Window.h"

#include <QString>
#include <QTreeView>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

IMPLEMENT_DYNCREATE(CNvxDriveView, CNvxTreeView)

namespace {

constexpr UINT kDeleteQuestionId = 26900;
// InsertDriveNode indexes this with the DriveKind value, so order and length have to follow that
// enum.
constexpr int kDriveImage[] = {18, 21, 19, 17, 15};  // fixed, removable, network, CD-ROM, RAM disk
constexpr UINT kPopupMenuId = 26261;

// The library's menu "DriveView Popup Item".
void registerDriveViewMenu() {
  // The static initialiser runs once, on the first view built, so later views do not register the
  // menu again.
  static const bool registered = [] {
    namespace ui = platform::ui;
    ui::registerMenu(kPopupMenuId,
                     {ui::menuPopup("DriveView Popup Item",
                                    {ui::menuCommand(CNvxDriveView::ID_DRIVEVIEW_NEW_FOLDER, "New Folder..."),
                                     ui::menuCommand(CNvxDriveView::ID_DRIVEVIEW_RENAME_FOLDER, "Rinomina..."),
                                     ui::menuCommand(CNvxDriveView::ID_DRIVEVIEW_DELETE_FOLDER, "Elimina")})});
    return true;
  }();
  (void)registered;
}

// Drive numbers count from 0: 0 gives "A:\" and 2 gives "C:\". The same text labels the drive
// node, so RefreshDrive can find it again.
std::string driveRoot(UINT nDrive) { return std::string(1, static_cast<char>('A' + nDrive)) + ":\\"; }

// "c:\x" and "C:\x" both give 2. The casts to unsigned char are needed because isalpha and toupper
// are undefined for negative char values.
std::optional<UINT> driveNumberOf(const std::string& path) {
  if (path.size() < 2 || path[1] != ':' || !std::isalpha(static_cast<unsigned char>(path[0]))) return std::nullopt;
  return static_cast<UINT>(std::toupper(static_cast<unsigned char>(path[0])) - 'A');
}

std::string nativeOf(const std::string& path) { return platform::fs::pathOfText(path).native(); }

// A drive root already ends in a separator, so "C:\" and "Work" give "C:\Work", and adding "Sub"
// to that puts the backslash in.
std::string joinPath(const std::string& parent, const std::string& name) {
  return platform::text::endsInNameSeparator(parent) ? parent + name : parent + "\\" + name;
}

bool equalsNoCase(const std::string& a, const std::string& b) {
  return QString::compare(QString::fromStdString(a), QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

std::optional<platform::fs::Drive> driveOfPath(const std::string& path) {
  const std::optional<UINT> number = driveNumberOf(path);
  // isalpha follows the locale and may accept a byte beyond Z, so the number is checked before it
  // becomes a letter.
  if (!number || *number >= 26) return std::nullopt;
  return platform::fs::drive(static_cast<char>('A' + *number));
}

}  // namespace

CNvxDriveView::CNvxDriveView(long nShowFlags, QWidget* parent) : CNvxTreeView(parent), m_nShowFlags(nShowFlags) {
  SetSuppress(SuppressExpanding, FALSE);
  SetSuppress(SuppressSelecting, FALSE);
  // Folder nodes are inserted with I_IMAGECALLBACK, so their picture follows the open state
  // without being set again at each change.
  Items().imageCallback = [this](HTREEITEM item) { return IsExpanded(item) ? 16 : 15; };
  OnCommand(ID_DRIVEVIEW_NEW_FOLDER, [this] { NewFolderInDriveViewItem(Items().GetSelectedItem()); });
  OnCommand(ID_DRIVEVIEW_DELETE_FOLDER, [this] { DeleteDriveViewItem(Items().GetSelectedItem()); });
  OnUpdateCommand(ID_DRIVEVIEW_NEW_FOLDER,
                  [this](CCmdUI& ui) { ui.Enable(NewFolderInDriveViewItemAllowed(Items().GetSelectedItem())); });
  OnUpdateCommand(ID_DRIVEVIEW_DELETE_FOLDER,
                  [this](CCmdUI& ui) { ui.Enable(DeleteDriveViewItemAllowed(Items().GetSelectedItem())); });
  OnCommand(ID_DRIVEVIEW_RENAME_FOLDER, [this] {
    const HTREEITEM selected = Items().GetSelectedItem();
    if (selected && IsPathValid(GetPathFromItem(selected))) EditLabel(selected);
  });
  OnUpdateCommand(ID_DRIVEVIEW_RENAME_FOLDER,
                  [this](CCmdUI& ui) { ui.Enable(RenameAllowed(Items().GetSelectedItem())); });
  registerDriveViewMenu();
}

// A drive root such as "C:\" has three characters, so the length test keeps drives from being
// renamed.
BOOL CNvxDriveView::RenameAllowed(HTREEITEM hItem) {
  if (!hItem || m_bNoRename) return FALSE;
  const std::string path = GetPathFromItem(hItem);
  return path.size() > 3 && IsPathValid(path);
}

BOOL CNvxDriveView::OnBeginLabelEdit(HTREEITEM hItem) {
  // The empty text test keeps the placeholder child out of label editing.
  return !Items().GetItemText(hItem).empty() && RenameAllowed(hItem);
}

BOOL CNvxDriveView::OnEndLabelEdit(HTREEITEM hItem, const std::string& text) {
  // The label as it was (its bytes, also when they are no UTF-8) renames nothing. A rename
  // reads the parent's folders again: the tree shows the new name already, and a refused
  // one keeps the old label.
  if (text != Items().GetItemText(hItem)) RenameItem(hItem, text);
  return FALSE;
}

// A key other than VK_DELETE takes the new-folder branch. TRUE is returned also when the action
// was refused with a beep.
BOOL CNvxDriveView::OnTreeKeyDown(UINT nVKey) {
  const HTREEITEM selected = Items().GetSelectedItem();
  if (nVKey == VK_DELETE) {
    if (DeleteDriveViewItemAllowed(selected)) DeleteDriveViewItem(selected);
    else Beep();
  } else {
    if (NewFolderInDriveViewItemAllowed(selected)) NewFolderInDriveViewItem(selected);
    else Beep();
  }
  return TRUE;
}

void CNvxDriveView::OnItemContextMenu(HTREEITEM, UINT, CPoint point) {
  CMenu menu;
  if (!menu.LoadMenu(kPopupMenuId)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  // The entry goes before the update handlers run, so a view without renaming shows no rename
  // entry at all, not a greyed one.
  if (m_bNoRename) popup->DeleteMenu(ID_DRIVEVIEW_RENAME_FOLDER, MF_BYCOMMAND);
  NvxUpdateMenuCommands(*popup, *this);
  const QPoint screen = GetTreeWidget()->viewport()->mapToGlobal(QPoint(point.x, point.y));
  // With TPM_RETURNCMD the chosen id comes back as the result and is not sent to a window, so it
  // is passed on below to the handlers set in the constructor. Zero means the menu was closed
  // without a choice.
  const UINT id =
      static_cast<UINT>(popup->TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x(), screen.y(), nullptr));
  if (id) OnCmdMsg(id, CN_COMMAND, nullptr, nullptr);
}

// The watchers post to this view's window, so they stop before it goes. After WM_DESTROY the map
// is already empty and this does nothing.
CNvxDriveView::~CNvxDriveView() { KillAllMonitoringThreads(); }

void CNvxDriveView::SetNoRename(BOOL bNoRename) {
  // Once the initial update is done the call is ignored without notice, so the flag has to be set
  // before the view is first filled.
  if (IsInitialUpdateDone()) return;
  m_bNoRename = bNoRename;
}

void CNvxDriveView::OnInitialUpdate() {
  CNvxTreeView::OnInitialUpdate();
  InsertItems();
}

// Filling ----------------------------------------------------------------------------------

void CNvxDriveView::InsertItems() {
  // From empty: a second fill neither doubles the drives nor keeps old watchers.
  KillAllMonitoringThreads();
  Items().DeleteAllItems();
  for (const platform::fs::Drive& drive : platform::fs::drives())
    InsertDriveNode(driveRoot(static_cast<UINT>(drive.letter - 'A')), static_cast<UINT>(drive.letter - 'A'));
}

// Returns FALSE both for a drive that is absent and for one the show flags leave out. Fixed drives
// have no flag and are not filtered.
BOOL CNvxDriveView::InsertDriveNode(const std::string& root, UINT nDrive) {
  const std::optional<platform::fs::Drive> drive = platform::fs::drive(static_cast<char>('A' + nDrive));
  if (!drive) return FALSE;
  const platform::fs::DriveKind kind = platform::fs::driveKind(*drive);
  using platform::fs::DriveKind;
  const bool removableMedium = kind == DriveKind::Removable || kind == DriveKind::CdRom;
  if (removableMedium && !(m_nShowFlags & ShowRemovable)) return FALSE;
  if (kind == DriveKind::Network && !(m_nShowFlags & ShowNetwork)) return FALSE;
  if (kind == DriveKind::RamDisk && !(m_nShowFlags & ShowRamDisk)) return FALSE;
  const HTREEITEM node = Items().InsertItem(root, 0, kDriveImage[static_cast<int>(kind)], TVI_ROOT, TVI_LAST);
  if (!node) return FALSE;
  if (removableMedium) {
    // The serial is kept so that IsMediaValid can later notice another medium; -1 stands for none
    // known. The placeholder goes in without looking for folders, so a drive that is empty now can
    // still be opened after a medium is put in.
    const std::optional<std::uint32_t> serial = platform::fs::driveSerial(*drive);
    m_serials[nDrive] = serial ? static_cast<long long>(*serial) : -1;
    InsertDummyItem(node);
    return TRUE;
  }
  if (HasSubdirectory(drive->folder)) InsertDummyItem(node);
  // Network and removable drives get no watcher, so their nodes are not refreshed by change
  // messages.
  if (kind == DriveKind::Fixed || kind == DriveKind::RamDisk) CreateMonitoringThread(drive->folder, nDrive);
  return TRUE;
}

// The empty text is the mark of the placeholder: RefreshDirectory, RenameItem and OnBeginLabelEdit
// recognise it by that.
void CNvxDriveView::InsertDummyItem(HTREEITEM hItem) { Items().InsertItem("", 0, 0, hItem, TVI_LAST); }

BOOL CNvxDriveView::HasSubdirectory(const std::string& native) const {
  return NvxFolderHasSomethingToDisplay(native, false);
}

// Appends to what the node holds, so callers remove the old children first or the folders would
// appear twice. The result counts the folders inserted; 0 covers both a folder without subfolders
// and one that could not be read.
UINT CNvxDriveView::InsertSubdirectoryNodes(HTREEITEM hItem, const std::string& path) {
  const std::string native = nativeOf(path);
  bool aborted = false;
  const std::optional<std::vector<NvxSubfolder>> folders =
      native.empty() ? std::nullopt : ReadSubfolders(path, native, aborted);
  if (!folders) {
    // A drive can be tried again later, and so can a folder whose reading was aborted: it
    // offers to open as before.
    if (aborted || IsDriveNode(hItem)) InsertDummyItem(hItem);
    return 0;
  }
  // A watcher starts with the drive's root alone, and folders join it here as they are read.
  WatchFolder(path);
  UINT inserted = 0;
  for (const NvxSubfolder& folder : *folders) {
    const HTREEITEM child = Items().InsertItem(folder.name, 0, I_IMAGECALLBACK, hItem, TVI_LAST);
    if (!child) continue;
    ++inserted;
    if (folder.bOpenable) InsertDummyItem(child);
  }
  return inserted;
}

std::optional<std::vector<NvxSubfolder>> CNvxDriveView::ReadSubfolders(const std::string& path,
                                                                        const std::string& native, bool& bAborted) {
  // Change messages can arrive during the read, and a refresh then could delete the item the
  // caller is about to fill. WindowProc therefore collects the drives while this counter is above
  // zero. It is a counter and not a flag because a read may start inside another one.
  ++m_nReadingSubfolders;
  std::optional<std::vector<NvxSubfolder>> folders = NvxReadSubfolders(this, path, native, &bAborted);
  if (--m_nReadingSubfolders == 0) {
    // The drives are posted and not refreshed directly, since the caller has yet to use the result
    // and its item handles. The set holds a drive once, however many messages came in.
    for (UINT drive : m_deferredRefreshes)
      platform::ui::PostMessage(platform::ui::windowHandle(this), WM_NVX_DRIVE_VIEW_CONTENT_CHANGED, drive, 0);
    m_deferredRefreshes.clear();
  }
  return folders;
}

void CNvxDriveView::UpdateSubdirectoryDummyItem(HTREEITEM hItem, const std::string& path) {
  UpdateSubdirectoryDummyItem(hItem, HasSubdirectory(nativeOf(path)) != FALSE);
}

// Matches the placeholder to whether there are subfolders. Existing children count as enough, so
// real nodes are not joined by a placeholder; without subfolders the children go, real or not.
void CNvxDriveView::UpdateSubdirectoryDummyItem(HTREEITEM hItem, bool has) {
  if (has && !Items().ItemHasChildren(hItem)) {
    InsertDummyItem(hItem);
    update();
  } else if (!has) {
    DeleteChildItems(hItem, FALSE);
  }
}

// Watching ---------------------------------------------------------------------------------

void CNvxDriveView::CreateMonitoringThread(const std::string& native, UINT nDrive) {
  // One watcher serves a whole drive, and beyond the limit further drives stay without one. The
  // drive number given to Start comes back as the wParam of the change message.
  if (m_watchers.size() >= kMaxMonitoringThreads || m_watchers.count(nDrive)) return;
  auto watcher = std::make_unique<CNvxFolderWatcher>();
  // A drive whose changes cannot be watched stays unwatched.
  if (!watcher->Start({native}, platform::ui::windowHandle(this), WM_NVX_DRIVE_VIEW_CONTENT_CHANGED, nDrive)) return;
  m_watchers[nDrive] = std::move(watcher);
}

void CNvxDriveView::WatchFolder(const std::string& path) {
  const std::optional<UINT> number = driveNumberOf(path);
  if (!number) return;
  auto at = m_watchers.find(*number);
  // Folders on drives without a watcher are passed over here.
  if (at != m_watchers.end()) at->second->AddFolder(nativeOf(path));
}

void CNvxDriveView::KillAllMonitoringThreads() {
  for (auto& [drive, watcher] : m_watchers) watcher->Stop();
  m_watchers.clear();
}

// Checks -----------------------------------------------------------------------------------

BOOL CNvxDriveView::IsMediaValid(const std::string& path) {
  // The drive that holds the path decides, not the path itself: a change of medium is
  // seen below the root too.
  const std::optional<platform::fs::Drive> drive = driveOfPath(path);
  // A path without a drive letter has no medium to compare; IsPathValid is left to refuse it.
  if (!drive) return TRUE;
  const platform::fs::DriveKind kind = platform::fs::driveKind(*drive);
  if (kind != platform::fs::DriveKind::Removable && kind != platform::fs::DriveKind::CdRom) return TRUE;
  const UINT number = static_cast<UINT>(drive->letter - 'A');
  const std::optional<std::uint32_t> serial = platform::fs::driveSerial(*drive);
  // Forgetting the serial means that the next medium put in is accepted, whichever it is. That
  // fits because the callers empty the drive's node when they get FALSE.
  if (!serial) {
    m_serials[number] = -1;
    return FALSE;
  }
  // A change is reported once: the new serial is stored right away, so the next call returns TRUE.
  // A caller that ignored the FALSE would keep showing the folders of the old medium.
  const bool same = m_serials[number] == -1 || m_serials[number] == static_cast<long long>(*serial);
  m_serials[number] = static_cast<long long>(*serial);
  return same;
}

// Accepts the form "C:\" followed by an optional rest; "C:" and "C:x" are refused. The root need
// only be a directory, while deeper paths must pass NvxIsRealFolder. The error code overload keeps
// an unreadable drive from throwing.
BOOL CNvxDriveView::IsPathValid(const std::string& path) {
  if (path.size() < 3 || !driveNumberOf(path) || path[2] != '\\') return FALSE;
  const std::string native = nativeOf(path);
  if (native.empty()) return FALSE;
  std::error_code error;
  if (path.size() == 3) return std::filesystem::is_directory(native, error);
  return NvxIsRealFolder(native);
}

// Tree events ------------------------------------------------------------------------------

void CNvxDriveView::ResetDrive(HTREEITEM hDrive) {
  Expand(hDrive, TVE_COLLAPSE);
  DeleteChildItems(hDrive, FALSE);
  Items().SetItemState(hDrive, 0, TVIS_EXPANDED);
  InsertDummyItem(hDrive);
}

BOOL CNvxDriveView::OnExpandingItem(HTREEITEM hItem, BOOL bExpand) {
  const std::string path = GetPathFromItem(hItem);
  if (!IsMediaValid(path)) {
    const HTREEITEM drive = GetDriveNode(hItem);
    // The whole drive is emptied, and hItem goes with it unless it is the drive node itself. From
    // here on it may be compared but not used. The step is let through just when the drive node
    // itself is being closed.
    DeleteChildItems(drive, FALSE);
    Items().SetItemState(drive, 0, TVIS_EXPANDED);
    InsertDummyItem(drive);
    return drive == hItem && !bExpand;
  }
  if (!IsPathValid(path)) {
    DeleteItem(hItem, FALSE);
    return FALSE;
  }
  // Children are dropped in both directions, so closing a node forgets its folders and opening it
  // reads the disk again.
  DeleteChildItems(hItem, FALSE);
  if (!bExpand) {
    // A drive keeps its placeholder without a look at the disk, while a folder gets one if it
    // still has something to show.
    if (IsDriveNode(hItem) || HasSubdirectory(nativeOf(path))) InsertDummyItem(hItem);
    return TRUE;
  }
  // Without a single subfolder the opening is refused, so the node does not stand open and empty.
  return InsertSubdirectoryNodes(hItem, path) > 0;
}

BOOL CNvxDriveView::OnSelectingItem(HTREEITEM hNew, HTREEITEM, UINT) {
  if (!hNew) return TRUE;
  const std::string path = GetPathFromItem(hNew);
  if (!IsMediaValid(path)) {
    const HTREEITEM drive = GetDriveNode(hNew);
    DeleteChildItems(drive, FALSE);
    Items().SetItemState(drive, 0, TVIS_EXPANDED);
    InsertDummyItem(drive);
    // The new item may have been deleted along with the drive's children, so the selection is
    // refused.
    return FALSE;
  }
  if (!IsPathValid(path)) {
    DeleteItem(hNew, FALSE);
    return FALSE;
  }
  // An open node with children is left to the refresh. A closed one has its placeholder checked
  // against the disk, so the expand button is right once the item is selected.
  if (!(IsExpanded(hNew) && Items().ItemHasChildren(hNew))) UpdateSubdirectoryDummyItem(hNew, path);
  return TRUE;
}

LRESULT CNvxDriveView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NVX_DRIVE_VIEW_CONTENT_CHANGED) {
    if (m_nReadingSubfolders > 0)
      m_deferredRefreshes.insert(static_cast<UINT>(wParam));
    else
      RefreshDrive(static_cast<UINT>(wParam));
    return 0;
  }
  // Done before the base class sees the message, so that no watcher posts to a window that is
  // being taken down.
  if (message == WM_DESTROY) KillAllMonitoringThreads();
  return CNvxTreeView::WindowProc(message, wParam, lParam);
}

// Paths ------------------------------------------------------------------------------------

std::string CNvxDriveView::GetPathFromItem(HTREEITEM hItem) const {
  if (!Items().Exists(hItem)) return {};
  std::vector<std::string> texts;
  for (HTREEITEM at = hItem; at; at = Items().GetParentItem(at)) texts.push_back(Items().GetItemText(at));
  std::string path = texts.back();
  for (auto at = texts.rbegin() + 1; at != texts.rend(); ++at) path = joinPath(path, *at);
  return path;
}

HTREEITEM CNvxDriveView::GetDriveNode(HTREEITEM hItem) const {
  HTREEITEM at = hItem;
  while (HTREEITEM parent = Items().GetParentItem(at)) at = parent;
  return at;
}

// Looks from hFirst onwards, ignoring case, and gives null when hFirst is null. Siblings before
// hFirst are not seen, so callers pass the first one.
HTREEITEM CNvxDriveView::FindSiblingItem(HTREEITEM hFirst, const std::string& text) const {
  for (HTREEITEM at = hFirst; at; at = Items().GetNextSiblingItem(at))
    if (equalsNoCase(Items().GetItemText(at), text)) return at;
  return nullptr;
}

// For "C:\Work\Sub" the first three characters find the drive node, then "Work" and "Sub" are
// looked up level by level. Doubled or trailing separators yield no empty part. On failure the
// nodes opened so far stay open.
BOOL CNvxDriveView::ExpandPath(const std::string& path, BOOL bSelect) {
  if (path.size() < 3) return FALSE;
  HTREEITEM node = FindSiblingItem(Items().GetRootItem(), path.substr(0, 3));
  if (!node) return FALSE;
  std::vector<std::string> parts;
  for (size_t start = 3; start < path.size();) {
    const size_t end = platform::text::findNameSeparator(path, start);
    const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!part.empty()) parts.push_back(part);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  for (const std::string& part : parts) {
    // The children are not in the tree until the node has been opened, so this has to come before
    // the search among them.
    Expand(node, TVE_EXPAND);
    if (!Items().ItemHasChildren(node)) return FALSE;
    node = FindSiblingItem(Items().GetChildItem(node), part);
    if (!node) return FALSE;
  }
  Expand(node, TVE_EXPAND);
  if (bSelect) SelectItem(node);
  return TRUE;
}

// Refreshing -------------------------------------------------------------------------------

void CNvxDriveView::RefreshDrive(UINT nDrive) {
  // The number arrives in a window message and would become a character beyond Z in driveRoot.
  if (nDrive >= 26) return;
  const HTREEITEM drive = FindSiblingItem(Items().GetRootItem(), driveRoot(nDrive));
  if (!drive) return;
  if (!IsMediaValid(driveRoot(nDrive))) {
    ResetDrive(drive);
    return;
  }
  RefreshDirectory(drive);
}

void CNvxDriveView::RefreshDirectory(HTREEITEM hItem) {
  const std::string path = GetPathFromItem(hItem);
  const std::string native = nativeOf(path);
  if (native.empty()) return;
  // A closed node has no real children to compare, so just its placeholder is brought up to date.
  // A closed drive is left as it is and keeps its placeholder.
  if (!(IsExpanded(hItem) && Items().ItemHasChildren(hItem))) {
    if (!IsDriveNode(hItem)) UpdateSubdirectoryDummyItem(hItem, path);
    return;
  }
  // The folder is read once, on a worker: which subfolders it holds and which of them hold
  // folders; a folder that cannot be read keeps the subfolders still there, and one whose
  // reading was aborted stays as it was, its subfolders too.
  bool aborted = false;
  const std::optional<std::vector<NvxSubfolder>> folders = ReadSubfolders(path, native, aborted);
  if (aborted && !folders) return;
  std::map<std::string, bool> openable;
  if (folders)
    for (const NvxSubfolder& folder : *folders) openable[folder.name] = folder.bOpenable;
  std::set<std::string> kept;
  for (HTREEITEM child : Items().Children(hItem)) {
    const std::string name = Items().GetItemText(child);
    if (name.empty()) continue;
    // With a fresh list a child stays if its exact name is in it. Without one the disk is asked
    // about each child, so a failed read does not empty the node.
    if (folders ? !openable.count(name) : !NvxIsRealFolder(native + "/" + name))
      DeleteItem(child, FALSE);
    else
      kept.insert(name);
  }
  if (folders) {
    for (const NvxSubfolder& folder : *folders) {
      if (kept.count(folder.name)) continue;
      // The node already has children, so a new folder is sorted in among them instead of being
      // put at the end.
      const HTREEITEM child = Items().InsertItem(folder.name, 0, I_IMAGECALLBACK, hItem, TVI_SORT);
      if (child && folder.bOpenable) InsertDummyItem(child);
    }
  }
  std::set<std::string> visited;
  for (HTREEITEM child : Items().Children(hItem)) {
    const std::string name = Items().GetItemText(child);
    // A second child of the same name goes, and since the placeholder's empty text is entered too,
    // a second placeholder goes as well.
    if (!visited.insert(name).second) {
      DeleteItem(child, FALSE);
      continue;
    }
    // Counts the folder, a separator and the name: 250 + 1 + 7 = 258 is still followed, while a
    // name of 8 reaches 259 and is left alone.
    if (name.empty() || native.size() + 1 + name.size() >= 259) continue;
    const auto known = openable.find(name);
    // For a closed child the list already tells whether it can be opened, which saves another
    // read. Open children, and those missing from the list, go through their own refresh.
    if (!(IsExpanded(child) && Items().ItemHasChildren(child)) && known != openable.end())
      UpdateSubdirectoryDummyItem(child, known->second);
    else
      RefreshDirectory(child);
  }
  // A rename leaves its target here so that the renamed folder is selected again after a refresh.
  // If the path cannot be opened yet, the flag stays set for a later refresh.
  if (m_bRenamePending && ExpandPath(m_strRenameTarget, TRUE)) {
    m_bRenamePending = FALSE;
    m_strRenameTarget.clear();
  }
}

// Folder operations ------------------------------------------------------------------------

BOOL CNvxDriveView::NewFolderInDriveViewItemAllowed(HTREEITEM hItem) {
  return hItem && IsPathValid(GetPathFromItem(hItem));
}

BOOL CNvxDriveView::NewFolderInDriveViewItem(HTREEITEM hItem) {
  if (!NewFolderInDriveViewItemAllowed(hItem)) {
    Beep();
    return FALSE;
  }
  const std::string path = GetPathFromItem(hItem);
  // A folder that could not be made is named in a message with the reason.
  const std::optional<std::string> name = NvxShellHelper::MakeNewFolder(path, this);
  if (!name) return FALSE;
  DeleteChildItems(hItem, FALSE);
  InsertSubdirectoryNodes(hItem, path);
  // The children were inserted directly and not by opening the node, so its open state is set by
  // hand.
  Items().SetItemState(hItem, TVIS_EXPANDED, TVIS_EXPANDED);
  if (!ExpandPath(joinPath(path, *name), TRUE) || !Items().GetSelectedItem()) {
    Beep();
    return FALSE;
  }
  // The user names the new folder at once.
  EditLabel(Items().GetSelectedItem());
  return TRUE;
}

// Folders with subfolders are refused: a placeholder counts as a child, so this holds for closed
// nodes too. Files inside do not prevent the deletion.
BOOL CNvxDriveView::DeleteDriveViewItemAllowed(HTREEITEM hItem) {
  if (!hItem || Items().ItemHasChildren(hItem)) return FALSE;
  const std::string path = GetPathFromItem(hItem);
  return path.size() > 3 && IsPathValid(path);
}

BOOL CNvxDriveView::DeleteDriveViewItem(HTREEITEM hItem) {
  if (!hItem) return FALSE;
  const std::string path = GetPathFromItem(hItem);
  if (!IsPathValid(path) || path.size() <= 3) return FALSE;
  std::string question;
  NvxLoadString(NvxGetNvxResourceHandle(), kDeleteQuestionId, question);
  // The resource text is GBK and the shown path is not, so the text is converted before the path
  // goes in. The other order would run the path through the conversion as well.
  question = platform::text::gbkToUtf8(question);
  const size_t at = question.find("%s");
  if (at != std::string::npos) question.replace(at, 2, platform::text::shownName(path));
  // A question of our own before the folder and its files go: Enter, the close box and
  // nobody's answer keep them.
  TERRAK_QUESTION(kDeleteFolder, "Nvx", "kDeleteQuestionId", YesNo, No, Suite);
  platform::prompt::Message asked;
  asked.text = question;
  asked.question = &kDeleteFolder;
  asked.icon = platform::prompt::Icon::Question;
  asked.stringId = kDeleteQuestionId;
  if (platform::prompt::show(asked) != platform::prompt::Answer::Yes) return FALSE;
  // NvxDirectoryRemove takes a GBK path. A name that has none counts as not removed and ends in
  // the beep.
  const std::optional<CString> gbk = NvxGbkPathOfShellPath(path);
  const int removed = gbk ? NvxDirectoryRemove(*gbk) : 0;
  if (!removed) Beep();
  const std::optional<platform::fs::Drive> drive = driveOfPath(path);
  // A network drive has no watcher to report the deletion, so the parent is read again here.
  if (drive && platform::fs::driveKind(*drive) == platform::fs::DriveKind::Network) {
    const HTREEITEM parent = Items().GetParentItem(hItem);
    if (!parent) {
      Beep();
      return removed;
    }
    HTREEITEM next = Items().GetNextSiblingItem(hItem);
    if (!next) next = Items().GetPrevSiblingItem(hItem);
    // The path is taken before the children are deleted, because the handles of the siblings do
    // not survive that. The next sibling is preferred, then the previous one, then the parent.
    const std::string select = GetPathFromItem(next ? next : parent);
    DeleteChildItems(parent, FALSE);
    InsertSubdirectoryNodes(parent, GetPathFromItem(parent));
    ExpandPath(select, TRUE);
  }
  return removed;
}

BOOL CNvxDriveView::RenameItem(HTREEITEM hItem, const std::string& newText) {
  const std::string path = GetPathFromItem(hItem);
  if (m_bNoRename || !hItem || !NvxShellHelper::MayRenameTo(path, newText, this) || path.size() < 4 || !IsPathValid(path)) {
    Beep();
    return FALSE;
  }
  // For "C:\Work\Old" the last separator is at index 7, so the first 8 characters, "C:\Work\", are
  // kept and the new name is added.
  const size_t slash = platform::text::findLastNameSeparator(path);
  const std::string newPath = path.substr(0, slash + 1) + newText;
  const std::string from = nativeOf(path);
  const std::string to = nativeOf(newPath);
  // An existing folder (or file) of the new name is never replaced; a refusal is said.
  if (!NvxShellHelper::RenameItem(path, from, to, this)) return FALSE;
  const std::optional<platform::fs::Drive> drive = driveOfPath(path);
  if (drive && platform::fs::driveKind(*drive) != platform::fs::DriveKind::Network) {
    // The change also reaches the drive's watcher, if it has one, and the refresh that follows can
    // rebuild these nodes. The remembered path lets RefreshDirectory select the folder again.
    m_bRenamePending = TRUE;
    m_strRenameTarget = newPath;
  }
  const HTREEITEM parent = Items().GetParentItem(hItem);
  // hItem is a child of this parent and is gone after this line, so what follows works with the
  // parent and the new name.
  DeleteChildItems(parent, FALSE);
  InsertSubdirectoryNodes(parent, GetPathFromItem(parent));
  const HTREEITEM first = Items().GetChildItem(parent);
  // An aborted read leaves a placeholder as the first child, and it is taken out here.
  if (first && Items().GetItemText(first).empty()) DeleteItem(first, FALSE);
  if (HTREEITEM renamed = FindSiblingItem(Items().GetChildItem(parent), newText)) SelectItem(renamed);
  return TRUE;
}

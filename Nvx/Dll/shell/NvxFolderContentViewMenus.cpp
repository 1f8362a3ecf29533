// CNvxFolderContentView: the entry and background menus, the view-style submenu, the
// default action of an entry, renaming in place and deleting.

#include "Nvx/Dll/shell/NvxShellNamespace.h"
#include "Nvx/Dll/shell/NvxFolderContentView.h"

#include "Nvx/Dll/NvxBeep.h"
#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/shell/NvxShellDelete.h"
#include "Nvx/Dll/shell/NvxShellFailures.h"
#include "Nvx/Dll/shell/NvxShellFolders.h"
#include "Nvx/Dll/shell/NvxShellHelper.h"
#include "Nvx/Dll/shell/NvxShellMenuHelp.h"
#include "platform/fs/DriveMap.h"
#include "platform/text/Codepage.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

#include <QAbstractItemView>

#include <algorithm>

namespace {

constexpr UINT kRefreshTextId = 26044;
constexpr UINT kSelectTextId = 26185;
// First of four consecutive ids in the order of eViewType, so a style's text is this id plus the
// style: eDetails (3) gives 26196, just below the title of the submenu.
constexpr UINT kFirstViewStyleTextId = 26193;  // "Large Icons", "Small Icons", "List", "Details"
constexpr UINT kShowAsTextId = 26197;

// Must run before the menu is built, because a chosen command is turned back into a verb by its
// offset in this same list. A verb that is not in the list leaves it as it was.
void dropVerb(std::vector<std::string>& verbs, const char* verb) {
  verbs.erase(std::remove(verbs.begin(), verbs.end(), verb), verbs.end());
}

// The view's window as a menu's owner: a CWnd that names the window and ties no object to it.
class MenuOwner : public CWnd {
 public:
  explicit MenuOwner(HWND hWnd) { m_hWnd = hWnd; }
  // The handle is cleared before the base destructor runs, so that the end of this temporary
  // object leaves the view's window alone.
  ~MenuOwner() override { m_hWnd = nullptr; }
};

// Both ends belong to the range. 0, the answer for a menu closed without a choice, lies outside
// it.
bool isShellCommand(UINT command) {
  return command >= CNvxFolderContentView::kFirstShellCommand && command <= CNvxFolderContentView::kLastShellCommand;
}

}  // namespace

std::string CNvxFolderContentView::String(UINT id) { return NvxShellGbkText(id); }

// Inserts the four styles from pos on and moves pos past them, so a caller that starts at 0 gets 4
// back. The style in use carries the check mark.
void CNvxFolderContentView::InsertShowAsMenu(CMenu& menu, UINT& pos) {
  // Indexed by eViewType, so the order here has to follow that enum.
  const UINT commands[] = {WM_NVX_FOLDER_CONTENT_SHOWAS_LARGEICONS, WM_NVX_FOLDER_CONTENT_SHOWAS_SMALLICONS,
                           WM_NVX_FOLDER_CONTENT_SHOWAS_LIST, WM_NVX_FOLDER_CONTENT_SHOWAS_DETAILS};
  const int current = GetViewType();
  for (int type = eLargeIcons; type <= eDetails; ++type) {
    const UINT flags = MF_BYPOSITION | MF_STRING | (type == current ? MF_CHECKED : MF_UNCHECKED);
    menu.InsertMenu(pos++, flags, commands[type], String(kFirstViewStyleTextId + static_cast<UINT>(type)).c_str());
  }
}

// The hook is a plain window procedure without a view pointer, so what it needs is kept in statics
// for the time the menu is open.
WNDPROC CNvxFolderContentView::s_pOldWndProc = nullptr;
const std::vector<std::string>* CNvxFolderContentView::s_pIContext = nullptr;
QMainWindow* CNvxFolderContentView::s_pFrameWnd = nullptr;

// TPM_RETURNCMD hands the chosen id back as the result instead of sending it as WM_COMMAND, so the
// callers dispatch it themselves.
UINT CNvxFolderContentView::TrackMenu(CMenu& popup, const QPoint& ptScreen) {
  MenuOwner owner(platform::ui::windowHandle(this));
  return static_cast<UINT>(popup.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, ptScreen.x(), ptScreen.y(), &owner));
}

// Sets the hook's state, puts the hook in, runs the modal menu and takes everything down again.
// TrackMenu is virtual, so an override still runs with the hook in place.
UINT CNvxFolderContentView::TrackMenuWithHook(CMenu& popup, const std::vector<std::string>& verbs,
                                              const QPoint& ptScreen) {
  const HWND hWnd = platform::ui::windowHandle(this);
  // Borrowed, not copied: the caller's list has to live until this returns, and the pointer is
  // reset below before it can dangle.
  s_pIContext = &verbs;
  s_pFrameWnd = NvxMenuHelpFrame(this);
  s_pOldWndProc = platform::ui::SetWindowProc(hWnd, &CNvxFolderContentView::HookWndProcForMenu);
  const UINT command = TrackMenu(popup, ptScreen);
  // Only a hook still in front is taken out (a window destroyed meanwhile has none).
  if (s_pOldWndProc && platform::ui::GetWindowProc(hWnd) == &CNvxFolderContentView::HookWndProcForMenu)
    platform::ui::SetWindowProc(hWnd, s_pOldWndProc);
  s_pOldWndProc = nullptr;
  s_pIContext = nullptr;
  s_pFrameWnd = nullptr;
  return command;
}

// Answers 0 only for a highlight that the help function took. Every other message, including a
// menu selection it declined, reaches the view's own procedure.
LRESULT CNvxFolderContentView::HookWndProcForMenu(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MENUSELECT && s_pIContext &&
      NvxShowVerbMenuHelp(s_pFrameWnd, *s_pIContext, kFirstShellCommand, kLastShellCommand, wParam))
    return 0;
  return platform::ui::CallWindowProc(s_pOldWndProc, hWnd, message, wParam, lParam);
}

void CNvxFolderContentView::OnEntryContextMenu(UINT item, UINT subitem, UINT, CPoint point) {
  // The menu speaks of a row of the sorted list, while the data is kept by record. A row outside
  // the list gives -1 and no menu opens.
  const int record = ScreenItemToReal(static_cast<int>(item));
  if (!m_bShowContextMenu || record < 0) return;
  ITEM_DATA& data = m_vecItems[static_cast<std::size_t>(record)];
  std::vector<std::string> verbs = NvxShellHelper::GetItemVerbs(data.strPath, data.bFolder != FALSE);
  if (!data.bCanDelete) dropVerb(verbs, "delete");
  if (!data.bCanRename || !m_bShowContextMenu) dropVerb(verbs, "rename");
  CMenu popup;
  if (!popup.CreatePopupMenu()) return;
  // Runs while the menu is still empty, so entries added here end up above the library's verbs,
  // and below the select entry when that one is inserted at the top.
  OnCustomizeEntryContextMenu(item, subitem, data, popup);
  if (m_bAddSelectToContextMenu) {
    popup.InsertMenu(0, MF_BYPOSITION | MF_STRING, WM_NVX_FOLDER_CONTENT_SELECT, String(kSelectTextId).c_str());
    popup.InsertMenu(1, MF_BYPOSITION | MF_SEPARATOR);
  }
  // Verbs are appended behind what is already there, with ids counted from kFirstShellCommand:
  // command 3 stands for place 2 in verbs.
  NvxShellHelper::QueryContextMenu(verbs, popup, static_cast<UINT>(popup.GetMenuItemCount()), kFirstShellCommand,
                                   kLastShellCommand);
  NvxShellHelper::RemoveClipboardEntries(verbs, kFirstShellCommand, popup);
  QAbstractItemView* view = m_pListCtrl->CurrentView();
  // The point is relative to the viewport of the view now in use, whereas the menu wants screen
  // coordinates.
  const UINT command = TrackMenuWithHook(popup, verbs, view->viewport()->mapToGlobal(QPoint(point.x, point.y)));
  popup.DestroyMenu();
  if (command == 0) return;
  if (isShellCommand(command)) {
    const std::string verb = NvxShellHelper::GetCommandVerb(verbs, command - kFirstShellCommand);
    if (verb == "rename") {
      // Only opens the editor on the row; the rename itself is done by RenameItem once a name has
      // been entered.
      m_pListCtrl->EditLabel(static_cast<int>(item));
    } else if (verb == "delete") {
      // Deletes just the entry the menu was opened on, even when more rows are selected, and
      // allows undo.
      DeleteRecords({record}, TRUE);
    } else if (!verb.empty() && NvxShellHelper::ProcessContextMenuCommand(data.strPath, verb, this) && !m_bMonitorFolder) {
      // A monitored folder learns of the change from its watcher, so only an unmonitored one is
      // read again here.
      Refresh();
    }
    return;
  }
  if (command == WM_NVX_FOLDER_CONTENT_SELECT) {
    OnItemDefaultAction(record, static_cast<int>(item), data);
    return;
  }
  // Ids outside the shell range that are not the select entry come from
  // OnCustomizeEntryContextMenu and go back to the derived class.
  OnContextMenuCommand(item, subitem, &data, static_cast<int>(command));
}

void CNvxFolderContentView::OnBkContextMenu(CPoint point) {
  if (!m_bShowContextMenu) return;
  CMenu menu;
  CMenu showAs;
  if (!menu.CreatePopupMenu() || !showAs.CreatePopupMenu()) return;
  UINT pos = 0;
  InsertShowAsMenu(showAs, pos);
  menu.InsertMenu(0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<std::uintptr_t>(showAs.GetSafeHmenu()),
                  String(kShowAsTextId).c_str());
  showAs.Detach();  // the menu owns its submenu now
  std::vector<std::string> verbs;
  if (m_folder) {
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, WM_NVX_FOLDER_CONTENT_REFRESH, String(kRefreshTextId).c_str());
    // A virtual folder keeps an empty verb list, so its menu ends after Refresh and whatever the
    // derived class adds.
    if (m_folder->bFileSystem) verbs = NvxShellHelper::GetBackgroundVerbs(m_folder->strPath);
  }
  // Unlike in the entry menu, the derived class adds its entries after the fixed ones and before
  // the verbs.
  OnCustomizeBkContextMenu(menu);
  if (!verbs.empty()) {
    menu.AppendMenu(MF_SEPARATOR);
    NvxShellHelper::QueryContextMenu(verbs, menu, static_cast<UINT>(menu.GetMenuItemCount()), kFirstShellCommand,
                                     kLastShellCommand);
  }
  QAbstractItemView* view = m_pListCtrl->CurrentView();
  const UINT command = TrackMenuWithHook(menu, verbs, view->viewport()->mapToGlobal(QPoint(point.x, point.y)));
  menu.DestroyMenu();
  if (command == 0) return;
  if (isShellCommand(command)) {
    const std::string verb = NvxShellHelper::GetCommandVerb(verbs, command - kFirstShellCommand);
    // Creating a folder has its own helper and does not go through the general verb command.
    if (verb == "newfolder" && m_folder) {
      if (NvxShellHelper::MakeNewFolder(m_folder->strPath, this) && !m_bMonitorFolder) Refresh();
    } else if (!verb.empty() && m_folder) {
      // What part of a paste arrived shows also where the paste failed for the rest.
      const BOOL done = NvxShellHelper::ProcessContextMenuCommand(m_folder->strPath, verb, this);
      if ((done || verb == "paste") && !m_bMonitorFolder) Refresh();
    }
    return;
  }
  const UINT viewCommands[] = {WM_NVX_FOLDER_CONTENT_SHOWAS_LARGEICONS, WM_NVX_FOLDER_CONTENT_SHOWAS_SMALLICONS,
                               WM_NVX_FOLDER_CONTENT_SHOWAS_LIST, WM_NVX_FOLDER_CONTENT_SHOWAS_DETAILS,
                               WM_NVX_FOLDER_CONTENT_REFRESH};
  if (std::find(std::begin(viewCommands), std::end(viewCommands), command) != std::end(viewCommands)) {
    // Handled by the view's window once the menu has closed.
    platform::ui::PostMessage(platform::ui::windowHandle(this), WM_COMMAND, command, 0);
    return;
  }
  // The background has no entry: row and column are passed as -1 cast to UINT and the record as
  // null, which an override must check before using them.
  OnContextMenuCommand(static_cast<UINT>(-1), static_cast<UINT>(-1), nullptr, static_cast<int>(command));
}

// Default action, rename and delete ---------------------------------------------------------

void CNvxFolderContentView::OnItemLButtonDblClk(UINT, CPoint, const LVHITTESTINFO& hit) {
  // A double click on empty space hits no row, which gives a negative record and ends here.
  const int record = ScreenItemToReal(hit.iItem);
  if (record < 0) return;
  OnItemDefaultAction(record, hit.iItem, m_vecItems[static_cast<std::size_t>(record)]);
}

// Works in two modes: normally the entry's default command is run, but with the select entry
// switched on the view acts as a chooser and only tells the registered windows which entry was
// picked.
void CNvxFolderContentView::OnItemDefaultAction(int record, int, const ITEM_DATA& data) {
  if (!m_bAddSelectToContextMenu) {
    NvxShellHelper::ProcessDefaultCommand(data.strPath, this);
    return;
  }
  // The record may go while a window handles the notice: the name is a copy.
  const std::string parseName = data.strParseName;
  // The text pointer is good only during this call, so a receiver that needs the name later has to
  // copy it.
  NotifyWindows(WM_NVX_FOLDER_CONTENT_ENTRY_SELECTED, static_cast<WPARAM>(record),
                reinterpret_cast<LPARAM>(parseName.c_str()));
}

// Checks the record and the name, renames on disk, and only then updates the stored data, so a
// refused or failed rename leaves the list unchanged.
BOOL CNvxFolderContentView::RenameItem(int record, const std::string& newName) {
  if (record < 0 || record >= static_cast<int>(m_vecItems.size()) || !m_folder) {
    NvxMessageBeep();
    return FALSE;
  }
  ITEM_DATA& data = m_vecItems[static_cast<std::size_t>(record)];
  const std::string folderPath = m_folder->strPath;
  if (!data.bCanRename || !NvxShellHelper::MayRenameTo(data.strPath, newName, this) || folderPath.empty() ||
      NvxShellHelper::IsVirtualPath(folderPath) || data.strPath.empty()) {
    NvxMessageBeep();
    return FALSE;
  }
  // An unchanged name counts as success without touching the disk.
  if (newName == data.strDisplayName) return TRUE;
  const std::string from = NvxShellNativeOf(data.strPath);
  // The new name is new bytes in the folder, never text matched against what is there.
  const std::string folderNative = NvxShellNativeOf(folderPath);
  // With the folder at /data/docs and the name a.txt this gives /data/docs/a.txt. A folder without
  // a native path leaves it empty, which the next check refuses.
  const std::string to = folderNative.empty() ? std::string() : folderNative + "/" + newName;
  if (from.empty() || to.empty()) {
    NvxMessageBeep();
    return FALSE;
  }
  if (!NvxShellHelper::RenameItem(data.strPath, from, to, this)) return FALSE;
  const NvxShellItem renamed = NvxShellFileSystemItem(folderPath, newName);
  // m_vecShellItems and m_vecItems share their index, so both have to take the new name together.
  m_vecShellItems[static_cast<std::size_t>(record)] = renamed;
  data.strDisplayName = renamed.strDisplayName;
  data.strPath = renamed.strPath;
  data.strParseName = renamed.strParseName;
  m_pListCtrl->CurrentView()->viewport()->update();
  // The windows that read the selection read the new name (a file-name field, whatever the
  // filter lists).
  NotifySelectionChanged();
  return TRUE;
}

void CNvxFolderContentView::DeleteSelectedItems(BOOL bAllowUndo) {
  std::vector<int> records;
  // Each search starts after the row found last; -1 starts before the first row, and a negative
  // answer ends the loop.
  for (int item = m_pListCtrl->GetNextItem(-1, LVNI_SELECTED); item >= 0;
       item = m_pListCtrl->GetNextItem(item, LVNI_SELECTED)) {
    const int record = ScreenItemToReal(item);
    if (record < 0) continue;
    // Selected entries that may not be deleted, or that have no real path, are passed over
    // silently and the rest still go.
    const ITEM_DATA& data = m_vecItems[static_cast<std::size_t>(record)];
    if (data.bCanDelete && !data.strPath.empty() && !NvxShellHelper::IsVirtualPath(data.strPath))
      records.push_back(record);
  }
  DeleteRecords(records, bAllowUndo);
}

void CNvxFolderContentView::DeleteRecords(const std::vector<int>& records, BOOL bAllowUndo) {
  // With nothing to delete the user is not asked and the watcher is left running.
  if (records.empty()) return;
  // Taken before the delete: the list may change while the delete serves the window's events.
  std::vector<std::string> paths;
  std::vector<std::string> shownNames;
  paths.reserve(records.size());
  shownNames.reserve(records.size());
  for (int record : records) {
    const ITEM_DATA& data = m_vecItems[static_cast<std::size_t>(record)];
    paths.push_back(data.strPath);
    shownNames.push_back(GetDisplayName(data));
  }
  // Refresh does nothing while this is set, so it has to be cleared before the refresh below.
  m_bDeleting = TRUE;
  // The changes of the delete itself are covered by the refresh at its end: a watcher
  // started afterwards reports only what happens later.
  const bool watched = m_watcher.IsRunning();
  KillMonitoringThread();
  // The result holds places in paths, not record numbers: {0, 2} means the first and third path
  // went. shownNames was filled in the same order, so the places fit it too.
  const std::vector<std::size_t> gone = NvxShellDeleteItemsGone(paths, bAllowUndo, window());
  m_bDeleting = FALSE;
  // Restarted before the early return, so a declined delete leaves monitoring as it was.
  if (watched) CreateMonitoringThread();
  // No, or nothing that went: the list is as it was.
  if (gone.empty()) return;
  std::vector<std::string> goneNames;
  goneNames.reserve(gone.size());
  for (std::size_t place : gone) goneNames.push_back(std::move(shownNames[place]));
  // Comes before Refresh, so an override is told the names while the list has not yet been read
  // again.
  OnItemsDeleted(goneNames);
  Refresh();
  // The entries that went took their selection with them.
  NotifySelectionChanged();
}

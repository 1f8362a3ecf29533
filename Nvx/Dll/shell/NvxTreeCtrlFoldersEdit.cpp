// CNvxTreeCtrlFolders: renaming in place, deleting, keys and context menus.

#include "Nvx/Dll/shell/NvxShellNamespace.h"
#include "Nvx/Dll/shell/NvxTreeCtrlFolders.h"

#include "Nvx/Dll/NvxBeep.h"
#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxWaitCursor.h"
#include "Nvx/Dll/shell/NvxShellDelete.h"
#include "Nvx/Dll/shell/NvxShellFolders.h"
#include "Nvx/Dll/shell/NvxShellHelper.h"
#include "Nvx/Dll/shell/NvxShellMenuHelp.h"
#include "platform/fs/DriveMap.h"
#include "platform/text/Codepage.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/LabelEditor.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// A command id is the verb's offset in the verb list plus one: RunContextMenuCommand subtracts
// kFirstShellCommand, so id 3 is looked up at offset 2. Starting at 1 keeps 0 free for a menu
// closed without a choice.
constexpr UINT kFirstShellCommand = 1;
constexpr UINT kLastShellCommand = 30000;

// The editor of an item's label: the name as it is edited (its characters, a name that is no
// UTF-8 as platform/text shows it for editing). The tree renames from what was typed.
class LabelDelegate : public QStyledItemDelegate {
 public:
  explicit LabelDelegate(CNvxTreeCtrlFolders* tree) : QStyledItemDelegate(tree), m_tree(tree) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    return new QLineEdit(parent);
  }
  // The index belongs to the view, so the tree turns it into an item first, and the text comes
  // from the item store rather than from the index's data.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* line = qobject_cast<QLineEdit*>(editor))
      line->setText(platform::text::editedFileName(m_tree->Items().GetItemText(m_tree->ItemOfIndex(index))));
  }
  // Empty because the rename runs from CNvxTreeCtrlFolders::commitData. The base version would
  // write the typed text into the model before the file itself was renamed.
  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

 private:
  CNvxTreeCtrlFolders* m_tree;
};

// The tree's window procedure while one of its menus is open: the verbs' help goes to
// the frame's status bar (NvxShowVerbMenuHelp).
class MenuHelpHook : public CWnd {
 public:
  MenuHelpHook(const std::vector<std::string>& verbs, QMainWindow* frame) : m_verbs(verbs), m_frame(frame) {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Once the help is shown the message ends here; every other message, and a WM_MENUSELECT the
    // helper does not take, goes on to CWnd.
    if (message == WM_MENUSELECT &&
        NvxShowVerbMenuHelp(m_frame, m_verbs, kFirstShellCommand, kLastShellCommand, wParam))
      return 0;
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  // A reference, not a copy: the caller's verb list must outlive the hook and stay unchanged while
  // the menu is open.
  const std::vector<std::string>& m_verbs;
  // Becomes null by itself should the frame be destroyed while the menu is still open.
  QPointer<QMainWindow> m_frame;
};

// Removes every entry equal to the verb and keeps the order of the rest; a list without it stays
// as it is.
void dropVerb(std::vector<std::string>& verbs, const char* verb) {
  verbs.erase(std::remove(verbs.begin(), verbs.end(), verb), verbs.end());
}

}  // namespace

// Renaming ---------------------------------------------------------------------------------

void CNvxTreeCtrlFolders::SetUpLabelEditing() {
  // The view does not take ownership of a delegate; the tree passed as its parent deletes it.
  setItemDelegate(new LabelDelegate(this));
  // F2 is off here because OnKey handles that key itself, with a beep for items that cannot be
  // renamed. The click setting is copied at this call, while MayEditLabel reads m_bShowContextMenu
  // anew at each attempt.
  m_pLabels = new platform::ui::LabelEditor(this, {.f2 = false, .clickOnCurrent = m_bShowContextMenu != FALSE});
}

// Both ways into an edit, EditLabel and the edit override, ask this first. The parent must have a
// record too, which rules out an item with no folder above it.
BOOL CNvxTreeCtrlFolders::MayEditLabel(HTREEITEM hItem) {
  if (hItem == nullptr) return FALSE;
  const ITEM_DATA* data = GetItemData(hItem);
  return m_bShowContextMenu && data && data->bCanRename && GetItemData(m_items.GetParentItem(hItem)) &&
         !m_items.GetItemText(hItem).empty();
}

BOOL CNvxTreeCtrlFolders::EditLabel(HTREEITEM hItem) { return MayEditLabel(hItem) && m_pLabels->edit(ViewIndex(hItem)); }

// Refuses a second edit while one is open, because m_hEditItem can name only one item and
// commitData relies on it to know what to rename.
bool CNvxTreeCtrlFolders::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  const HTREEITEM item = ItemOfIndex(index);
  if (m_hEditItem != nullptr || !MayEditLabel(item)) return false;
  // Set before the base call, which may open the editor, and taken back below if no editor came
  // up. A handle left behind would block every later edit.
  m_hEditItem = item;
  if (QTreeView::edit(index, trigger, event)) return true;
  m_hEditItem = nullptr;
  return false;
}

QLineEdit* CNvxTreeCtrlFolders::GetLabelEdit() const { return qobject_cast<QLineEdit*>(m_pLabels->editor()); }

void CNvxTreeCtrlFolders::EndLabelEdit(BOOL bAccept) {
  if (bAccept)
    m_pLabels->commit();
  else
    m_pLabels->cancel();
}

void CNvxTreeCtrlFolders::commitData(QWidget* editor) {
  // The label shows the name as it reads: unchanged, the name keeps its bytes and nothing is
  // renamed.
  auto* line = qobject_cast<QLineEdit*>(editor);
  const HTREEITEM item = m_hEditItem;
  // A refresh can remove the item while its editor is open, so the remembered handle is checked
  // before it is used.
  if (line == nullptr || item == nullptr || !m_items.Exists(item)) return;
  const QString typed = line->text();
  const std::string text = platform::text::toFileName(typed);
  if (!text.empty() && typed != platform::text::editedFileName(m_items.GetItemText(item))) RenameItem(item, text);
}

void CNvxTreeCtrlFolders::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // Cleared before the base call because the hint may ask the view to start editing a neighbouring
  // item, and edit() refuses while this is still set.
  m_hEditItem = nullptr;
  QTreeView::closeEditor(editor, hint);
}

// Works in three steps: check the name and both records, rename on disk, then bring the tree in
// line. A failure in the first two leaves the record and label untouched.
BOOL CNvxTreeCtrlFolders::RenameItem(HTREEITEM hItem, const std::string& newText) {
  const ITEM_DATA* data = GetItemData(hItem);
  const ITEM_DATA* parent = GetItemData(m_items.GetParentItem(hItem));
  // A name with a separator, "." or ".." would move the item out of its folder.
  if (!data || !parent || !data->bCanRename || !NvxIsPlainItemName(newText) || parent->strPath.empty() ||
      NvxShellHelper::IsVirtualPath(parent->strPath)) {
    NvxMessageBeep();
    return FALSE;
  }
  // A copy, so that building the new record after the rename does not depend on the parent's entry
  // in m_records still being there.
  const ITEM_DATA parentData = *parent;
  const std::string from = NvxShellNativePath(*data);
  // The new name is new bytes in the parent folder, never text matched against what is there.
  const std::string parentNative = NvxShellNativeOf(parentData.strPath);
  // With the parent "/data/docs" and the name "b" this gives "/data/docs/b". An empty parent path
  // must stay empty, since joining it would give "/b", a name in the file system's root.
  const std::string to = parentNative.empty() ? std::string() : parentNative + "/" + newText;
  if (from.empty() || to.empty()) {
    NvxMessageBeep();
    return FALSE;
  }
  if (!NvxShellHelper::RenameItem(data->strPath, from, to, this)) return FALSE;
  ITEM_DATA renamed;
  SetupItemData(&parentData, NvxShellFileSystemItem(parentData.strPath, newText), renamed);
  // The item keeps its handle and only its record and label are replaced, so handles held
  // elsewhere still find it.
  m_records[hItem] = renamed;
  m_items.SetItemText(hItem, renamed.strDisplayName);
  // The records below still name the old path: they are read again at the next expansion.
  if (!GetDummyEntry(hItem)) {
    // A folder that still has its dummy was never read and holds nothing outdated. Otherwise the
    // children go, a new dummy brings back the expand button where there is something to show, and
    // the item is marked collapsed so that opening it reads the folder again.
    DeleteChildren(hItem);
    if (ShallInsertDummyEntry(renamed)) InsertDummy(hItem);
    SetExpandedState(hItem, FALSE);
  }
  return TRUE;
}

// Deleting and keys ------------------------------------------------------------------------

BOOL CNvxTreeCtrlFolders::PerformShellDelete(HTREEITEM hItem, BOOL bAllowUndo) {
  const ITEM_DATA* data = GetItemData(hItem);
  if (!data || !GetItemData(m_items.GetParentItem(hItem))) return FALSE;
  return NvxShellDeleteItem(data->strPath, bAllowUndo, this);
}

void CNvxTreeCtrlFolders::RefreshAfterChange(HTREEITEM hItem) {
  // The parent is read again, not the item, which may no longer exist on disk. The root has no
  // parent in the tree and is refreshed itself.
  const HTREEITEM folder = hItem == m_hRootItem ? m_hRootItem : m_items.GetParentItem(hItem);
  if (!folder) return;
  CNvxWaitCursor wait;
  RefreshFolderRecursive(folder);
  viewport()->update();
}

void CNvxTreeCtrlFolders::OnKey(int key, bool bShift) {
  const HTREEITEM selected = m_items.GetSelectedItem();
  const ITEM_DATA* data = GetItemData(selected);
  // Handled ahead of the record test, so F5 reaches RefreshNode even when the selection has no
  // record.
  if (key == Qt::Key_F5) {
    RefreshNode(selected);
    return;
  }
  if (!data) return;
  if (key == Qt::Key_Delete) {
    if (!data->bCanDelete) {
      NvxMessageBeep();
      return;
    }
    // The parent is refreshed at once, watched or not: the watcher sees folders only.
    if (PerformShellDelete(selected, bShift ? FALSE : TRUE)) RefreshAfterChange(selected);
  } else if (key == Qt::Key_F2) {
    if (!data->bCanRename)
      NvxMessageBeep();
    else
      EditLabel(selected);
  }
}

void CNvxTreeCtrlFolders::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Delete || key == Qt::Key_F2 || key == Qt::Key_F5) {
    OnKey(key, (event->modifiers() & Qt::ShiftModifier) != 0);
    return;
  }
  // Set only around the base call, in which QTreeView moves the current item, so that later
  // selection changes made by code do not count as keyboard actions.
  m_nPendingAction = TVC_BYKEYBOARD;
  QTreeView::keyPressEvent(event);
  m_nPendingAction = TVC_UNKNOWN;
}

void CNvxTreeCtrlFolders::mousePressEvent(QMouseEvent* event) {
  const HTREEITEM hit = ItemAt(event->pos());
  // A right press selects the item under it and skips QTreeView's own handling; the menu comes
  // separately through contextMenuEvent. On empty space the selection stays.
  if (event->button() == Qt::RightButton) {
    if (hit) SelectItem(hit, TVC_BYMOUSE);
    return;
  }
  // Must be tested before the base call, which may select the pressed item; afterwards a first
  // click would look like a click on the selected item.
  if (event->button() == Qt::LeftButton && hit && hit == m_items.GetSelectedItem())
    Notify(WM_NVX_TREECTRL_LCLICKED_ON_SELECTED, 0);
  m_nPendingAction = TVC_BYMOUSE;
  QTreeView::mousePressEvent(event);
  m_nPendingAction = TVC_UNKNOWN;
}

// Menus ------------------------------------------------------------------------------------

UINT CNvxTreeCtrlFolders::RefreshCommandId() const { return WM_NVX_FOLDER_CONTENT_REFRESH; }

BOOL CNvxTreeCtrlFolders::BuildFolderContextMenu(HTREEITEM hItem, CMenu& popup, std::vector<std::string>& verbs) {
  ITEM_DATA* data = GetItemData(hItem);
  verbs.clear();
  if (!m_bShowContextMenu || !data || !popup.CreatePopupMenu()) return FALSE;
  OnCustomizeFolderContextMenu(hItem, data, popup);
  // Counts the entries the hook added, and the verbs are inserted from that position: after two
  // hook entries, own is 2 and the verbs follow them.
  const UINT own = static_cast<UINT>(popup.GetMenuItemCount());
  if (GetItemData(m_items.GetParentItem(hItem)) || hItem == m_hRootItem) {
    verbs = NvxShellHelper::GetItemVerbs(data->strPath, data->bFolder);
    // Verbs are dropped before the menu is filled because the chosen id is later resolved against
    // this same list. With "open", "delete", "rename", id 3 means "rename"; removing "delete"
    // afterwards would leave nothing at offset 2.
    if (!data->bCanDelete) dropVerb(verbs, "delete");
    if (!data->bCanRename) dropVerb(verbs, "rename");
    NvxShellHelper::QueryContextMenu(verbs, popup, own, kFirstShellCommand, kLastShellCommand);
    NvxShellHelper::RemoveClipboardEntries(verbs, kFirstShellCommand, popup);
  }
  if (popup.GetMenuItemCount() > 0) popup.AppendMenu(MF_SEPARATOR);
  popup.AppendMenu(MF_STRING, RefreshCommandId(), m_strRefresh.c_str());
  return TRUE;
}

BOOL CNvxTreeCtrlFolders::BuildBkContextMenu(CMenu& popup, std::vector<std::string>& verbs) {
  const HTREEITEM selected = m_items.GetSelectedItem();
  ITEM_DATA* data = GetItemData(selected);
  verbs.clear();
  if (!m_bShowContextMenu || !data || !popup.CreatePopupMenu()) return FALSE;
  OnCustomizeBkContextMenu(selected, data, popup);
  const UINT own = static_cast<UINT>(popup.GetMenuItemCount());
  // Other folders keep an empty verb list, so their menu holds just what the hook added; with no
  // entries at all the function returns FALSE and no menu opens.
  if (data->bFileSystem) verbs = NvxShellHelper::GetBackgroundVerbs(data->strPath);
  NvxShellHelper::QueryContextMenu(verbs, popup, own, kFirstShellCommand, kLastShellCommand);
  return popup.GetMenuItemCount() > 0;
}

void CNvxTreeCtrlFolders::RunContextMenuCommand(HTREEITEM hItem, const std::vector<std::string>& verbs, UINT nCommand) {
  if (nCommand == 0) return;
  const HTREEITEM target = hItem ? hItem : m_items.GetSelectedItem();
  ITEM_DATA* data = GetItemData(target);
  // Tested before the range check, so an item's Refresh is handled here whatever its id. A null
  // hItem marks the background menu, which has no Refresh entry of its own.
  if (nCommand == RefreshCommandId() && hItem) {
    RefreshNode(m_items.GetSelectedItem());
    return;
  }
  // Ids outside the shell range belong to entries added by the customize hooks. They are passed on
  // even when the target has no record, so an override of OnContextMenuCommand must accept a null
  // record.
  if (nCommand < kFirstShellCommand || nCommand > kLastShellCommand) {
    OnContextMenuCommand(target, data, static_cast<int>(nCommand));
    return;
  }
  if (!data) return;
  const std::string verb = NvxShellHelper::GetCommandVerb(verbs, nCommand - kFirstShellCommand);
  if (verb == "rename") {
    EditLabel(target);
  } else if (verb == "delete") {
    if (PerformShellDelete(target, TRUE)) RefreshAfterChange(target);
  } else if (verb == "newfolder") {
    if (!NvxShellHelper::MakeNewFolder(data->strPath, this)) return;
    // The refresh comes first so that the expansion already shows the new folder. A failed
    // creation has returned before this and leaves the tree as it was.
    RefreshFolderRecursive(target);
    Expand(target, TVE_EXPAND);
  } else if (verb == "paste") {
    // What arrived shows at once, also where no watcher looks.
    NvxShellHelper::ProcessContextMenuCommand(data->strPath, verb, this);
    RefreshFolderRecursive(target);
  } else if (!verb.empty()) {
    NvxShellHelper::ProcessContextMenuCommand(data->strPath, verb, this);
  }
}

UINT CNvxTreeCtrlFolders::TrackMenu(CMenu& popup, const QPoint& ptScreen) {
  // The owner is the tree's window (its menu hook while a menu is open).
  CWnd* owner = CWnd::FromHandlePermanent(platform::ui::windowHandle(this));
  // TPM_RETURNCMD makes the call return the chosen id instead of sending a command message to the
  // owner, and 0 when the menu is dismissed.
  return static_cast<UINT>(popup.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, ptScreen.x(), ptScreen.y(), owner));
}

UINT CNvxTreeCtrlFolders::TrackMenuWithHelp(CMenu& popup, const std::vector<std::string>& verbs, const QPoint& ptScreen) {
  MenuHelpHook hook(verbs, NvxMenuHelpFrame(this));
  // Must precede TrackMenu, which looks up the window's permanent CWnd as the menu's owner. If
  // subclassing fails the menu still opens, without the help texts. The hook is detached before it
  // goes out of scope and before the chosen command runs.
  const bool hooked = hook.SubclassWindow(platform::ui::windowHandle(this));
  const UINT command = TrackMenu(popup, ptScreen);
  if (hooked) hook.UnsubclassWindow();
  return command;
}

void CNvxTreeCtrlFolders::OnFolderContextMenu(HTREEITEM hItem, const QPoint& ptClient) {
  CMenu popup;
  std::vector<std::string> verbs;
  if (!BuildFolderContextMenu(hItem, popup, verbs)) return;
  const UINT command = TrackMenuWithHelp(popup, verbs, viewport()->mapToGlobal(ptClient));
  RunContextMenuCommand(hItem, verbs, command);
  popup.DestroyMenu();
}

void CNvxTreeCtrlFolders::OnBkContextMenu(const QPoint& ptClient) {
  CMenu popup;
  std::vector<std::string> verbs;
  if (!BuildBkContextMenu(popup, verbs)) return;
  const UINT command = TrackMenuWithHelp(popup, verbs, viewport()->mapToGlobal(ptClient));
  RunContextMenuCommand(nullptr, verbs, command);
  popup.DestroyMenu();
}

void CNvxTreeCtrlFolders::ShowBkContextMenu(const QPoint& ptScreen) { OnBkContextMenu(viewport()->mapFromGlobal(ptScreen)); }

void CNvxTreeCtrlFolders::contextMenuEvent(QContextMenuEvent* event) {
  if (event->reason() == QContextMenuEvent::Keyboard) {
    const HTREEITEM selected = m_items.GetSelectedItem();
    if (!selected) {
      OnBkContextMenu(QPoint(0, 0));
      return;
    }
    const QRect label = visualRect(ViewIndex(selected));
    // A label scrolled out to the left has a negative edge; clamping it keeps the menu at the
    // visible side of the tree.
    const int left = std::max(label.left(), 0);
    const int height = label.height();
    // Opens half a row in from the label and half a row down, rounding up across and down
    // vertically: a label at (40, 100) with height 17 gives (49, 108).
    OnFolderContextMenu(selected, QPoint(left + (height - height / 2), label.top() + height / 2));
    return;
  }
  const QPoint point = viewport()->mapFromGlobal(event->globalPos());
  if (const HTREEITEM hit = ItemAt(point)) {
    // The right press has normally selected the item already; the test avoids selecting it a
    // second time.
    if (hit != m_items.GetSelectedItem()) SelectItem(hit, TVC_BYMOUSE);
    OnFolderContextMenu(hit, point);
    return;
  }
  OnBkContextMenu(point);
}

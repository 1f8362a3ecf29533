/*
 * Ties a Qt tree widget to the item store and puts overridable hooks around what the user or the
 * program does with the items. Clicks, keys, drags and label edits come in through Qt signals, an
 * event filter and the gates of the store. Selecting, expanding and checking then follow one
 * pattern: ask a hook that may refuse, change the store, bring the widget into line, and tell the
 * hooks and listeners. A flag set while the widget is being adjusted stops its signals from
 * starting a second round. Suppress flags switch off single kinds of asking and telling. Label
 * texts are queued and stored only after their editor has closed.
 */
#include "Nvx/Dll/views/NvxTreeView.h"

#include "Nvx/Dll/NvxHeaderCtrl.h"
#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxSubclassWnd.h"
#include "Nvx/Dll/controls/NvxEditString.h"
#include "Nvx/Dll/views/NvxEdgeScroll.h"
#include "Nvx/Dll/views/NvxTreeImages.h"
#include "platform/process/Clock.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/ItemViews.h"
#include "platform/ui/LabelEditor.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QFontMetrics>
#include <QIcon>
#include <QPixmap>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTreeView>

IMPLEMENT_DYNCREATE(CNvxTreeView, CNvxView)

namespace {

constexpr int kTreeId = 1001;
constexpr int kHeaderId = 1000;
constexpr DWORD kHdsButtons = 0x0002;
constexpr DWORD kWsDisabled = 0x08000000;
// The lower limit is inclusive and the upper one exclusive, so a hover of 401 to 4999 ms opens a
// branch.
constexpr std::uint64_t kHoverMinMs = 401;
constexpr std::uint64_t kHoverMaxMs = 5000;

}  // namespace

// Remembers the line edit the tree opens for a label.
class NvxTreeLabelDelegate : public QStyledItemDelegate {
 public:
  NvxTreeLabelDelegate(CNvxTreeView* view, QObject* parent) : QStyledItemDelegate(parent), view_(view) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Runs inside EditLabel's call to open the editor, which is how EditLabel gets hold of the
    // line edit. An editor that is no line edit leaves null.
    view_->m_pEditControl = qobject_cast<QLineEdit*>(editor);
    return editor;
  }

 private:
  CNvxTreeView* view_;
};

// The tree of the view: a drag the user starts from an item is the view's begin-drag. Its
// viewport hands its events to the tree itself, so the tree still paints and takes the
// mouse when a dialog hooks the viewport's window (a validating dialog hooks every window
// of its controls).
class NvxTreeWidget : public QTreeView {
 public:
  NvxTreeWidget(CNvxTreeView* view, const CNvxTreeItems& items) : QTreeView(view), view_(view), items_(items) {
    setViewport(new platform::ui::ControlViewport(this, [this](QEvent* event) { return viewportEvent(event); }));
  }

 protected:
  // Replaces Qt's own drag, so the data comes from CacheClipboardData and not from the model.
  void startDrag(Qt::DropActions) override { view_->OnNtfyBeginDrag(items_.ItemOf(currentIndex())); }
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
    // Closing can be entered again while it runs, so it is counted. Label ends that arrived in the
    // meantime are posted once the outermost close is done.
    ++view_->m_nClosingEditors;
    QTreeView::closeEditor(editor, hint);
    if (--view_->m_nClosingEditors == 0 && !view_->m_labelEnds.empty()) view_->PostLabelEnds();
  }

 private:
  CNvxTreeView* view_;
  const CNvxTreeItems& items_;
};

// Context menus and the Delete and Insert keys of the tree.
class NvxTreeEventFilter : public QObject {
 public:
  explicit NvxTreeEventFilter(CNvxTreeView* view) : view_(view) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ContextMenu) {
      auto* menu = static_cast<QContextMenuEvent*>(event);
      // The point (-1, -1) tells OnContextMenu that the keyboard asked for the menu, so it takes
      // its place from the selected item.
      const QPoint at = menu->reason() == QContextMenuEvent::Keyboard ? QPoint(-1, -1) : menu->globalPos();
      view_->OnContextMenu(CPoint(at.x(), at.y()));
      return true;
    }
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
      auto* drag = static_cast<QDropEvent*>(event);
      // OnDragOver and OnDrop take points of the view, while the event counts from the tree's
      // viewport.
      const QPoint at = view_->GetTreeWidget()->viewport()->mapTo(view_, drag->position().toPoint());
      const DWORD keys = (drag->modifiers() & Qt::ControlModifier) ? static_cast<DWORD>(MK_CONTROL) : 0u;
      const DWORD effect = view_->OnDragOver(drag->mimeData(), keys, CPoint(at.x(), at.y()));
      if (effect != DROPEFFECT_NONE) {
        drag->setDropAction(effect == DROPEFFECT_COPY ? Qt::CopyAction : Qt::MoveAction);
        drag->accept();
      } else if (event->type() == QEvent::DragEnter) {
        // An ignored enter would end the drag over the tree: the moves must still come.
        drag->acceptProposedAction();
      } else {
        drag->ignore();
      }
      return true;
    }
    if (event->type() == QEvent::DragLeave) {
      view_->HideDropHighlight();
      return true;
    }
    if (event->type() == QEvent::Drop) {
      auto* drop = static_cast<QDropEvent*>(event);
      const QPoint at = view_->GetTreeWidget()->viewport()->mapTo(view_, drop->position().toPoint());
      const DWORD effect = drop->dropAction() == Qt::CopyAction ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
      if (view_->OnDrop(drop->mimeData(), effect, CPoint(at.x(), at.y()))) drop->accept();
      else drop->ignore();
      return true;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Delete && key != Qt::Key_Insert) return false;
    // When the view does not handle the key, false lets it go on to the tree.
    return view_->OnTreeKeyDown(key == Qt::Key_Delete ? VK_DELETE : VK_INSERT) != FALSE;
  }

 private:
  CNvxTreeView* view_;
};

CNvxTreeView::CNvxTreeView(QWidget* parent) : CNvxView(parent), m_bQuickDraw(StaticQuickDraw()) {
  // A new view starts with every notification suppressed. Hooks such as OnSelectingItem and
  // OnExpandItem stay silent until the flags are cleared.
  for (BOOL& flag : m_bSuppress) flag = TRUE;
  for (BOOL& flag : m_bSaved) flag = FALSE;
  m_pHeader = std::make_unique<CNvxHeaderCtrl>(TRUE);
  m_pHeader->SetQuickDraw(m_bQuickDraw);
  m_pTree = new NvxTreeWidget(this, m_items);
  m_pTree->setDragEnabled(true);
  m_items.itemColor = [this](HTREEITEM item, int role) { return ItemColor(item, role); };
  m_pTree->setHeaderHidden(true);
  m_pTree->setModel(m_items.Model());
  m_pTree->setItemDelegate(new NvxTreeLabelDelegate(this, m_pTree));
  // Both ways for the user to open a label editor are switched off, which leaves EditLabel.
  m_pLabels = new platform::ui::LabelEditor(m_pTree, {.f2 = false, .clickOnCurrent = false});
  m_pLabels->setPrepare([this](QWidget*) { SubclassEditControl(); });
  m_pTreeFilter = std::make_unique<NvxTreeEventFilter>(this);
  m_pTree->installEventFilter(m_pTreeFilter.get());
  // NvxTreeWidget has replaced its viewport in its constructor, so the filter goes onto the one
  // that stays.
  m_pTree->viewport()->installEventFilter(m_pTreeFilter.get());
  m_pTree->viewport()->setAcceptDrops(true);
  m_items.labelGate = [this](HTREEITEM item, const std::string& text) {
    // The text is only queued here, because the editor that delivers it is still open.
    m_labelEnds.emplace_back(item, text);
    PostLabelEnds();
  };
  platform::ui::SetDlgCtrlID(platform::ui::windowHandle(m_pTree), kTreeId);
  m_items.checkGate = [this](HTREEITEM item, BOOL check) {
    // The gate is given the wanted state while ToggleCheckByUser flips the present one, so a box
    // that already matches must not be toggled.
    if (m_items.GetCheck(item) == check) return TRUE;
    return ToggleCheckByUser(item);
  };
  QObject::connect(m_pTree, &QTreeView::expanded, m_pTree,
                   [this](const QModelIndex& index) { OnTreeExpandedByUser(index, true); });
  QObject::connect(m_pTree, &QTreeView::collapsed, m_pTree,
                   [this](const QModelIndex& index) { OnTreeExpandedByUser(index, false); });
  // Must come after setModel, which gives the tree a new selection model; a connection to the
  // earlier one would be lost.
  QObject::connect(m_pTree->selectionModel(), &QItemSelectionModel::currentChanged, m_pTree,
                   [this](const QModelIndex& current, const QModelIndex& previous) {
                     OnTreeCurrentChanged(current, previous);
                   });
}

CNvxTreeView::~CNvxTreeView() {
  m_hHoverItem = nullptr;
  m_listeners.clear();
  // The gates that lead back into this view are cleared before the editor is cancelled and the
  // tree is torn down.
  m_items.labelGate = nullptr;
  m_items.itemColor = nullptr;
  m_pLabels->cancel();
  // The label editor lets go of the line edit's window while that window still exists, as deleting
  // the tree destroys it.
  if (m_pLabelEditor && m_pLabelEditor->GetSafeHwnd()) m_pLabelEditor->UnsubclassWindow();
  m_pLabelEditor.reset();
  if (m_pTreeFilter) {
    m_pTree->removeEventFilter(m_pTreeFilter.get());
    m_pTree->viewport()->removeEventFilter(m_pTreeFilter.get());
  }
  // The tree goes while m_items is still alive, since it uses the store's model and keeps a
  // reference to the store. The pointer is then cleared because ItemColor and OnArrangeControls
  // test it.
  delete m_pTree;
  m_pTree = nullptr;
  m_pHeader.reset();
  m_pViewWnd.reset();
}

void CNvxTreeView::ShowCheckboxes(BOOL bShow) {
  // Compares truth values, so any non-zero value counts as shown.
  if (!bShow == !m_bShowCheckboxes) return;
  m_bShowCheckboxes = bShow ? TRUE : FALSE;
  m_items.ShowCheckboxes(m_bShowCheckboxes);
}

void CNvxTreeView::AutoAdjustCheckboxes(BOOL bAuto) {
  // Ignored while the check boxes are hidden, so ShowCheckboxes has to be called first.
  if (m_bShowCheckboxes) m_bAutoAdjustCheckboxes = bAuto;
}

BOOL CNvxTreeView::GetSuppressAllNotifications() const {
  for (BOOL flag : m_bSuppress)
    if (!flag) return FALSE;
  return TRUE;
}

void CNvxTreeView::SetSuppressAllNotifications(BOOL b) {
  for (BOOL& flag : m_bSuppress) flag = b;
}

// There is one saved set and no stack: a second save overwrites the first, and a restore uses it
// up, so another restore returns FALSE.
void CNvxTreeView::SaveAllSuppressNotifications() {
  for (int i = 0; i < SuppressCount; ++i) m_bSaved[i] = m_bSuppress[i];
  m_bSavedValid = TRUE;
}

BOOL CNvxTreeView::RestoreAllSuppressNotifications() {
  if (!m_bSavedValid) return FALSE;
  for (int i = 0; i < SuppressCount; ++i) m_bSuppress[i] = m_bSaved[i];
  m_bSavedValid = FALSE;
  return TRUE;
}

// Listeners --------------------------------------------------------------------------------

void CNvxTreeView::AddItemNotification(HWND hWnd, long nMask) {
  for (Listener& listener : m_listeners)
    if (listener.hWnd == hWnd) {
      // A window has one entry, and registering it again adds to its mask.
      listener.nMask |= nMask;
      return;
    }
  m_listeners.push_back({hWnd, nMask});
}

void CNvxTreeView::RemoveItemNotification(HWND hWnd, long nMask) {
  for (auto at = m_listeners.begin(); at != m_listeners.end(); ++at) {
    if (at->hWnd != hWnd) continue;
    // For masks from 0 to 31 the subtraction gives the other bits of the five: removing 4 from a
    // mask of 5 gives 5 & 27 = 1. The entry is dropped when no bit is left.
    at->nMask &= (31 - nMask);
    if (at->nMask == 0) {
      m_listeners.erase(at);
      return;
    }
  }
}

void CNvxTreeView::SendNotificationToNotifyItems(eNotifyItem nItem, UINT nMsg, LPARAM lParam) {
  // A listener may register or remove others while it is told: walk a copy.
  const std::vector<Listener> listeners = m_listeners;
  for (const Listener& listener : listeners)
    if ((listener.nMask & nItem) && platform::ui::IsWindow(listener.hWnd))
      platform::ui::SendMessage(listener.hWnd, nMsg, reinterpret_cast<WPARAM>(this), lParam);
}

// Deleting ---------------------------------------------------------------------------------

BOOL CNvxTreeView::DeleteItem(HTREEITEM hItem, BOOL bNotify) {
  if (!m_items.Exists(hItem)) return FALSE;
  // bNotify is passed down to the children, so suppression here silences the whole branch.
  if (m_bSuppress[SuppressDeletion]) bNotify = FALSE;
  if (bNotify && !OnDeleteItem(hItem)) return FALSE;
  if (m_items.ItemHasChildren(hItem)) {
    DeleteChildItems(hItem, bNotify);
    // A child whose deletion was refused is still there, and its parent must then stay as well.
    // Siblings deleted before the refusal are not brought back.
    if (m_items.ItemHasChildren(hItem)) return FALSE;
  }
  // Listeners are told while the item still exists, so they can still read its text and data.
  // Children have been announced before their parent.
  if (bNotify) SendNotificationToNotifyItems(NotifyItemDelete, WM_NVX_TREEVIEW_ITEM_DELETE, reinterpret_cast<LPARAM>(hItem));
  // Read before the deletion, after which the handle finds nothing.
  const HTREEITEM parent = m_items.GetParentItem(hItem);
  if (m_hHoverItem == hItem) m_hHoverItem = nullptr;
  const BOOL deleted = m_items.DeleteItem(hItem);
  // A parent that has just lost its last child gets the collapsed image.
  if (m_bAutoExpandCollapseImage && parent && !m_items.ItemHasChildren(parent)) OnSwitchExpandCollapseImage(parent, FALSE);
  return deleted;
}

UINT CNvxTreeView::DeleteChildItems(HTREEITEM hItem, BOOL bNotify) {
  UINT deleted = 0;
  while (HTREEITEM child = m_items.GetChildItem(hItem)) {
    // The loop takes the first child each time, so it has to stop at a refusal or it would try the
    // same child forever.
    if (!DeleteItem(child, bNotify)) break;
    ++deleted;
  }
  return deleted;
}

// Checking ---------------------------------------------------------------------------------

void CNvxTreeView::AnnounceCheck(HTREEITEM hItem, BOOL bCheck) {
  // Depends on the suppress flag alone: a caller that passed no bNotify skips the question
  // beforehand but still causes this message.
  if (m_bSuppress[SuppressChecked]) return;
  SendNotificationToNotifyItems(NotifyItemCheck, bCheck ? WM_NVX_TREEVIEW_ITEM_CHECK : WM_NVX_TREEVIEW_ITEM_UNCHECK,
                                reinterpret_cast<LPARAM>(hItem));
  OnCheckItem(hItem, bCheck);
}

BOOL CNvxTreeView::SetBoxAsked(HTREEITEM hItem, BOOL bCheck, BOOL bAsk) {
  // FALSE covers both an unchanged box and a refused one. CheckItem differs in that it returns
  // TRUE for a box already in the wanted state.
  if (!m_items.GetCheck(hItem) == !bCheck) return FALSE;
  if (bAsk && !m_bSuppress[SuppressChecking] && !OnCheckingItem(hItem, bCheck)) return FALSE;
  if (!m_items.SetCheck(hItem, bCheck)) return FALSE;
  AnnounceCheck(hItem, bCheck);
  return TRUE;
}

BOOL CNvxTreeView::CheckItem(HTREEITEM hItem, BOOL bCheck, BOOL bNotify) {
  if (!m_items.Exists(hItem)) return FALSE;
  if (!m_items.GetCheck(hItem) == !bCheck) return TRUE;
  // A refusal is no success: the box keeps its state.
  if (bNotify && !m_bSuppress[SuppressChecking] && !OnCheckingItem(hItem, bCheck)) return FALSE;
  if (!m_items.SetCheck(hItem, bCheck)) return FALSE;
  AnnounceCheck(hItem, bCheck);
  return TRUE;
}

BOOL CNvxTreeView::CheckItemAutoAdjust(HTREEITEM hItem, BOOL bCheck, BOOL bNotify) {
  if (!m_items.Exists(hItem)) return FALSE;
  // A box already in the wanted state ends the call here, so its children and parents are not
  // adjusted either.
  if (!m_items.GetCheck(hItem) == !bCheck) return TRUE;
  if (!CheckItem(hItem, bCheck, bNotify)) return FALSE;
  if (m_bAutoAdjustCheckboxes) {
    // The item's own change has been announced by CheckItem before its relatives follow.
    CheckTreeChildrenRecursive(hItem, bCheck, bNotify);
    if (bCheck)
      CheckParentsUpToRoot(hItem, bNotify);
    else
      UncheckParentsUpToRootIfAllSiblingsAreUnchecked(hItem, bNotify);
  }
  return TRUE;
}

void CNvxTreeView::CheckTreeChildrenRecursive(HTREEITEM hItem, BOOL bCheck, BOOL bNotify) {
  // Children returns a copy of the list, so a hook that inserts or deletes items does not upset
  // the loop.
  for (HTREEITEM child : m_items.Children(hItem)) {
    SetBoxAsked(child, bCheck, bNotify);
    // The child's own subtree follows whether or not the child changed.
    CheckTreeChildrenRecursive(child, bCheck, TRUE);
  }
}

void CNvxTreeView::CheckParentsUpToRoot(HTREEITEM hItem, BOOL bNotify) {
  // Climbs all the way up, passing over ancestors that are already checked and going on after one
  // that refuses.
  for (HTREEITEM parent = m_items.GetParentItem(hItem); parent; parent = m_items.GetParentItem(parent))
    if (!m_items.GetCheck(parent)) SetBoxAsked(parent, TRUE, bNotify);
}

void CNvxTreeView::UncheckParentsUpToRootIfAllSiblingsAreUnchecked(HTREEITEM hItem, BOOL bNotify) {
  for (HTREEITEM parent = m_items.GetParentItem(hItem); parent; parent = m_items.GetParentItem(parent)) {
    if (!m_items.GetCheck(parent)) continue;
    // One checked child keeps this parent checked and ends the climb. With children a and b both
    // unchecked the parent is unchecked and the next level is looked at. If the parent refuses, it
    // stays checked and so holds a checked grandparent as well.
    for (HTREEITEM child : m_items.Children(parent))
      if (m_items.GetCheck(child)) return;
    SetBoxAsked(parent, FALSE, bNotify);
  }
}

// Expects the item's own box to be set already. The relatives are adjusted first and the item
// itself is announced last, the reverse of CheckItemAutoAdjust.
void CNvxTreeView::OnCheckItemInternal(HTREEITEM hItem, BOOL bChecked) {
  if (m_bAutoAdjustCheckboxes) {
    CheckTreeChildrenRecursive(hItem, bChecked, TRUE);
    if (bChecked)
      CheckParentsUpToRoot(hItem, TRUE);
    else
      UncheckParentsUpToRootIfAllSiblingsAreUnchecked(hItem, TRUE);
  }
  AnnounceCheck(hItem, bChecked);
}

// Path of a user's click, reached through the store's check gate. The whole change, with its
// adjusted relatives, is enclosed by a begin and an end message, so a listener can treat it as
// one.
BOOL CNvxTreeView::ToggleCheckByUser(HTREEITEM hItem) {
  if (!m_bShowCheckboxes || !m_items.Exists(hItem)) return FALSE;
  const BOOL newState = !m_items.GetCheck(hItem);
  if (!m_bSuppress[SuppressChecking] && !OnCheckingItem(hItem, newState)) return FALSE;
  // Set before the relatives are adjusted, because the climb to the parents reads the state of
  // this box.
  m_items.SetCheck(hItem, newState);
  if (!m_bSuppress[SuppressChecked]) {
    SendNotificationToNotifyItems(NotifyItemCheck, WM_NVX_TREEVIEW_ITEM_CHECK_BEGIN, 0);
    OnCheckItemBegin(newState);
  }
  OnCheckItemInternal(hItem, newState);
  if (!m_bSuppress[SuppressChecked]) {
    SendNotificationToNotifyItems(NotifyItemCheck, WM_NVX_TREEVIEW_ITEM_CHECK_END, 0);
    OnCheckItemEnd(newState);
  }
  return TRUE;
}

// Selecting --------------------------------------------------------------------------------

void CNvxTreeView::OnSelectItem(HTREEITEM hNew, long, HTREEITEM, long, UINT) {
  SendNotificationToNotifyItems(NotifyItemSelect, WM_NVX_TREEVIEW_ITEM_SELECT, reinterpret_cast<LPARAM>(hNew));
}

// Serves both the program and the user. After a user's click the widget has already moved its
// current row, so a refusal has to put the old one back. Selecting null clears the selection.
BOOL CNvxTreeView::SelectItem(HTREEITEM hItem) {
  const HTREEITEM old = m_items.GetSelectedItem();
  if (hItem && !m_items.Exists(hItem)) return FALSE;
  if (hItem == old) return TRUE;
  if (!m_bSuppress[SuppressSelecting] && !OnSelectingItem(hItem, old, 0)) {
    // Without the flag, moving the current row would come back through OnTreeCurrentChanged and
    // ask the hooks again.
    m_bSyncingTree = true;
    m_pTree->selectionModel()->setCurrentIndex(m_items.IndexOf(old), QItemSelectionModel::ClearAndSelect);
    m_bSyncingTree = false;
    return FALSE;
  }
  // The hook may have removed the item.
  if (hItem && !m_items.Exists(hItem)) return FALSE;
  // Stored before the widget is moved, so code that runs during the move already reads the new
  // selection.
  m_items.SetSelectedItem(hItem);
  m_bSyncingTree = true;
  m_pTree->selectionModel()->setCurrentIndex(m_items.IndexOf(hItem), QItemSelectionModel::ClearAndSelect);
  m_bSyncingTree = false;
  if (!m_bSuppress[SuppressSelected])
    OnSelectItem(hItem, m_items.GetItemData(hItem), m_items.Exists(old) ? old : nullptr, m_items.GetItemData(old), 0);
  return TRUE;
}

void CNvxTreeView::FireOnSelectForSelectedItem() {
  const HTREEITEM selected = m_items.GetSelectedItem();
  // Reports the present selection again with no previous item.
  if (!m_bSuppress[SuppressSelected] && selected) OnSelectItem(selected, m_items.GetItemData(selected), nullptr, 0, 0);
}

void CNvxTreeView::OnTreeCurrentChanged(const QModelIndex& current, const QModelIndex&) {
  if (m_bSyncingTree) return;
  SelectItem(m_items.ItemOf(current));
}

// Expanding --------------------------------------------------------------------------------

void CNvxTreeView::SyncExpansion(HTREEITEM hItem, BOOL bExpanded) {
  const QModelIndex index = m_items.IndexOf(hItem);
  // After a user's click the widget already has the wanted state, so nothing is done then.
  if (!index.isValid() || m_pTree->isExpanded(index) == static_cast<bool>(bExpanded)) return;
  m_bSyncingTree = true;
  m_pTree->setExpanded(index, bExpanded);
  m_bSyncingTree = false;
}

// Serves calls from the program and, through OnTreeExpandedByUser, the user's clicks. TRUE means
// the item is in the wanted state, even if it was there before and no hook ran.
BOOL CNvxTreeView::Expand(HTREEITEM hItem, UINT nCode) {
  if (!m_items.Exists(hItem)) return FALSE;
  // TVE_TOGGLE is 3 and so holds both bits: an expanded item gives FALSE and a collapsed one TRUE.
  // TVE_EXPAND alone, 2, gives TRUE whatever the present state.
  const BOOL expand = (nCode & TVE_EXPAND) && !((nCode & TVE_COLLAPSE) && IsExpanded(hItem));
  if (!expand == !IsExpanded(hItem) && nCode != TVE_TOGGLE) return TRUE;
  if (!m_bSuppress[SuppressExpanding] && !OnExpandingItem(hItem, expand)) {
    // The user's click has already opened or closed the row in the widget, so a refusal puts it
    // back to the stored state.
    if (m_items.Exists(hItem)) SyncExpansion(hItem, IsExpanded(hItem));
    return FALSE;
  }
  // The hook may have deleted the item.
  if (!m_items.Exists(hItem)) return FALSE;
  // The children are closed before the item itself, so they show closed when it is opened again.
  if (!expand && m_bAutoCollapseRecursively && CollapseAllChildren(hItem)) update();
  // The stored bit is what IsExpanded goes by, so it is set before the widget and the hooks
  // follow.
  m_items.SetItemState(hItem, expand ? static_cast<UINT>(TVIS_EXPANDED) : 0u, TVIS_EXPANDED);
  SyncExpansion(hItem, expand);
  if (m_bAutoExpandCollapseImage) OnSwitchExpandCollapseImage(hItem, expand);
  if (!m_bSuppress[SuppressExpanded]) OnExpandItem(hItem, expand);
  return TRUE;
}

void CNvxTreeView::OnTreeExpandedByUser(const QModelIndex& index, bool expanded) {
  if (m_bSyncingTree) return;
  const HTREEITEM item = m_items.ItemOf(index);
  Expand(item, expanded ? TVE_EXPAND : TVE_COLLAPSE);
}

// Closes the expanded descendants without asking or telling the expand hooks. The descent ends at
// a child that is already closed. Returns whether any child was closed.
BOOL CNvxTreeView::CollapseAllChildren(HTREEITEM hItem) {
  BOOL collapsed = FALSE;
  for (HTREEITEM child : m_items.Children(hItem)) {
    if (!IsExpanded(child)) continue;
    CollapseAllChildren(child);
    m_items.SetItemState(child, 0, TVIS_EXPANDED);
    SyncExpansion(child, FALSE);
    if (m_bAutoExpandCollapseImage) OnSwitchExpandCollapseImage(child, FALSE);
    collapsed = TRUE;
  }
  return collapsed;
}

void CNvxTreeView::OnExpandItem(HTREEITEM hItem, BOOL bExpanded) {
  SendNotificationToNotifyItems(NotifyItemExpand, bExpanded ? WM_NVX_TREEVIEW_ITEM_EXPAND : WM_NVX_TREEVIEW_ITEM_COLLAPSE,
                                reinterpret_cast<LPARAM>(hItem));
}

void CNvxTreeView::OnSwitchExpandCollapseImage(HTREEITEM hItem, BOOL bExpanded) {
  m_items.SetItemImage(hItem, static_cast<int>(bExpanded ? m_nImageExpanded : m_nImageCollapsed));
}

void CNvxTreeView::CheckAutoExpandOnDragOver(HTREEITEM hItem) {
  if (!hItem || !m_bAutoExpandOnDragOver) return;
  const std::uint64_t now = platform::process::clock().tickMs();
  // Moving onto another item restarts the clock, so the first call for an item never opens it.
  if (hItem != m_hHoverItem) {
    m_hHoverItem = hItem;
    m_nHoverStart = now;
    return;
  }
  const std::uint64_t hovered = now - m_nHoverStart;
  // With a start at 1000, a call at 1400 does nothing and one at 1401 opens the branch. It takes
  // repeated drag moves to get here, as no timer is involved.
  if (!IsExpanded(hItem) && m_items.ItemHasChildren(hItem) && hovered >= kHoverMinMs && hovered < kHoverMaxMs)
    Expand(hItem, TVE_EXPAND);
}

// Inserting --------------------------------------------------------------------------------

HTREEITEM CNvxTreeView::InsertNode(const std::string& text, long lParam, HTREEITEM hParent, HTREEITEM hInsertAfter,
                                   UINT nImage, UINT nState, UINT nStateMask) {
  // An image of -1 means none was chosen and becomes image 0, so it does not reach the store as
  // I_IMAGECALLBACK.
  const HTREEITEM item = m_items.InsertItem(text, lParam, nImage == static_cast<UINT>(-1) ? 0 : static_cast<int>(nImage),
                                            hParent, hInsertAfter);
  if (item && nStateMask) {
    m_items.SetItemState(item, nState, nStateMask);
    // The stored bit alone does not open the row in the widget.
    if (nStateMask & TVIS_EXPANDED) SyncExpansion(item, (nState & TVIS_EXPANDED) != 0);
  }
  return item;
}

HTREEITEM CNvxTreeView::InsertCollapsedNode(const std::string& text, long lParam, HTREEITEM hParent,
                                            HTREEITEM hInsertAfter, UINT nImage) {
  // The collapsed image is filled in only when the view switches these images itself; otherwise -1
  // goes on to InsertNode and becomes image 0.
  if (nImage == static_cast<UINT>(-1) && m_bAutoExpandCollapseImage) nImage = m_nImageCollapsed;
  return InsertNode(text, lParam, hParent, hInsertAfter, nImage, 0, 0);
}

HTREEITEM CNvxTreeView::InsertExpandedNode(const std::string& text, long lParam, HTREEITEM hParent,
                                           HTREEITEM hInsertAfter, UINT nImage) {
  if (nImage == static_cast<UINT>(-1) && m_bAutoExpandCollapseImage) nImage = m_nImageExpanded;
  return InsertNode(text, lParam, hParent, hInsertAfter, nImage, TVIS_EXPANDED, TVIS_EXPANDED);
}

HTREEITEM CNvxTreeView::InsertEntry(const std::string& text, long lParam, HTREEITEM hParent, HTREEITEM hInsertAfter,
                                    UINT nImage) {
  // Unlike the two node variants this does not depend on the automatic image switching, as an
  // entry has a single image.
  if (nImage == static_cast<UINT>(-1)) nImage = m_nImageEntry;
  return InsertNode(text, lParam, hParent, hInsertAfter, nImage, 0, 0);
}

HTREEITEM CNvxTreeView::FindItem(HTREEITEM hParent, const std::string& text) const {
  // Looks at direct children only and compares the text exactly, including case. The first match
  // wins, and a null parent searches the top level.
  for (HTREEITEM child : m_items.Children(hParent))
    if (m_items.GetItemText(child) == text) return child;
  return nullptr;
}

// Three uses in one: copy, cut and drag. A cut or a finished move removes the item through
// DeleteItem with notification, so a hook may still refuse and the result is then FALSE.
BOOL CNvxTreeView::DoCutCopy(HTREEITEM hItem, BOOL bCut, BOOL bDragDrop) {
  m_hHoverItem = nullptr;
  m_nHoverStart = 0;
  m_nAutoScrollTick = 0;
  auto* data = new QMimeData;
  CacheClipboardData(hItem, *data);
  if (!bDragDrop) {
    // The clipboard takes ownership of the data, just as the drag does on the other path.
    QApplication::clipboard()->setMimeData(data);
    return bCut ? DeleteItem(hItem, TRUE) : TRUE;
  }
  // Set only while the modal drag runs, so OnDragOver and OnDrop can recognise a drag that began
  // in this tree.
  m_hDragSource = hItem;
  const DWORD effect = DoDragDrop(data, NvxTreeDragEffects(m_bCutAllowed, m_bDeleteAllowed));
  m_hDragSource = nullptr;
  // A drop inside this tree may have rebuilt the branch: a vanished item is not removed.
  if (!NvxTreeDragRemovesSource(effect, m_bCutAllowed, m_bDeleteAllowed) || !m_items.Exists(hItem)) return TRUE;
  return DeleteItem(hItem, TRUE);
}

void CNvxTreeView::OnNtfyBeginDrag(HTREEITEM hItem) {
  if (m_items.Exists(hItem)) DoCutCopy(hItem, FALSE, TRUE);
}

DWORD CNvxTreeView::DoDragDrop(QMimeData* data, DWORD effects) { return NvxRunDrag(m_pTree, data, effects); }

BOOL& CNvxTreeView::StaticQuickDraw() {
  // Returned by reference, so it can be changed as the default for views created later. Existing
  // views keep the value they copied in their constructor.
  static BOOL quickDraw = TRUE;
  return quickDraw;
}

void CNvxTreeView::QuickDraw(BOOL bQuickDraw) {
  bQuickDraw = bQuickDraw ? TRUE : FALSE;
  if (bQuickDraw == m_bQuickDraw) return;
  m_bQuickDraw = bQuickDraw;
  m_pHeader->SetQuickDraw(m_bQuickDraw);
}

void CNvxTreeView::CustomItemColors(BOOL bCustom) {
  m_bCustomItemColors = bCustom ? TRUE : FALSE;
  if (m_pTree) m_pTree->viewport()->update();
}

QVariant CNvxTreeView::ItemColor(HTREEITEM hItem, int role) const {
  if (!m_bCustomItemColors || !m_pTree) return {};
  const QPalette& palette = m_pTree->palette();
  const COLORREF textDefault = platform::ui::colorRefOf(palette.color(QPalette::Text));
  const COLORREF backDefault = platform::ui::colorRefOf(palette.color(QPalette::Base));
  COLORREF text = textDefault;
  COLORREF back = backDefault;
  // The hook gets the palette's colours as a starting point. A colour it leaves alone yields an
  // empty value below, and the tree goes on drawing its own.
  OnGetItemColor(hItem, text, back);
  if (role == Qt::ForegroundRole && text != textDefault) return QBrush(platform::ui::colorOf(text));
  if (role == Qt::BackgroundRole && back != backDefault) return QBrush(platform::ui::colorOf(back));
  return {};
}

void CNvxTreeView::CacheClipboardData(HTREEITEM hItem, QMimeData& data) {
  const std::string text = m_items.GetItemText(hItem);
  // An item without text puts nothing on the clipboard data.
  if (!text.empty()) data.setText(QString::fromStdString(text));
}

// Drops ------------------------------------------------------------------------------------

HTREEITEM CNvxTreeView::ItemAt(CPoint point) const { return m_items.ItemOf(m_pTree->indexAt(QPoint(point.x, point.y))); }

void CNvxTreeView::ShowDropHighlight(HTREEITEM hItem) {
  if (hItem == m_hDropHighlight) return;
  // At most one item carries the highlight, so the former one is cleared first.
  HideDropHighlight();
  if (!m_items.Exists(hItem)) return;
  m_hDropHighlight = hItem;
  m_items.SetItemState(hItem, TVIS_DROPHILITED, TVIS_DROPHILITED);
}

void CNvxTreeView::HideDropHighlight() {
  if (!m_hDropHighlight) return;
  // The item may have been deleted during the drag; then only the handle is forgotten.
  if (m_items.Exists(m_hDropHighlight)) m_items.SetItemState(m_hDropHighlight, 0, TVIS_DROPHILITED);
  m_hDropHighlight = nullptr;
}

BOOL CNvxTreeView::DoPaste(HTREEITEM hItem, const QMimeData* pData, const CPoint* pPoint, DWORD* pEffect) {
  // Without data this is a paste from the clipboard, with data it is a drop.
  if (!pData) pData = QApplication::clipboard()->mimeData();
  if (!pData) return FALSE;
  return PasteClipboardData(hItem, pData, pPoint, pEffect);
}

DWORD CNvxTreeView::OnDragOver(const QMimeData* pData, DWORD nKeyState, CPoint point) {
  const QPoint at = m_pTree->viewport()->mapFrom(this, QPoint(point.x, point.y));
  const CPoint treePoint(at.x(), at.y());
  const HTREEITEM item = ItemAt(treePoint);
  if (!item) {
    // Over empty space nothing accepts the drop, but scrolling near the edge still has to work.
    HideDropHighlight();
    CheckAutoScroll(treePoint);
    return DROPEFFECT_NONE;
  }
  // Without the Control key a drag moves, with it a drag copies.
  const BOOL move = (nKeyState & MK_CONTROL) == 0;
  const BOOL acceptable =
      !NvxTreeDropInsideSource(m_items, item, m_hDragSource) && DropDataObjectAcceptable(item, pData, move);
  if (acceptable) ShowDropHighlight(item);
  // Runs for an item that does not accept the drop too, since the wanted target may lie inside its
  // closed branch.
  CheckAutoExpandOnDragOver(item);
  CheckAutoScroll(treePoint);
  if (!acceptable) return DROPEFFECT_NONE;
  return move ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

BOOL CNvxTreeView::OnDrop(const QMimeData* pData, DWORD dropEffect, CPoint point) {
  const QPoint at = m_pTree->viewport()->mapFrom(this, QPoint(point.x, point.y));
  CPoint treePoint(at.x(), at.y());
  const HTREEITEM item = ItemAt(treePoint);
  if (!item) return FALSE;
  HideDropHighlight();
  // Checked again at the drop itself, so a branch is not pasted into itself and then removed as
  // the source of a move.
  if (NvxTreeDropInsideSource(m_items, item, m_hDragSource)) return FALSE;
  return DoPaste(item, pData, &treePoint, &dropEffect);
}

void CNvxTreeView::CheckAutoScroll(CPoint point) {
  NvxScrollAtDragEdge(*m_pTree, QPoint(point.x, point.y), platform::process::clock().tickMs(), m_nAutoScrollTick);
}

// Window -----------------------------------------------------------------------------------

void CNvxTreeView::OnArrangeControls() {
  int top = 0;
  if (m_bShowHeader && m_pHeader && m_pHeader->GetSafeHwnd()) {
    if (QWidget* header = m_pHeader->headerView()) header->setGeometry(0, 0, width(), m_nHeaderHeight);
    HDITEM item;
    item.mask = HDI_WIDTH;
    item.cxy = width();
    m_pHeader->SetItem(0, &item);
    top = m_nHeaderHeight;
  }
  // The tree gets what the header leaves. A view 15 high under a header of 20 gives 0 and not a
  // negative height.
  if (m_pTree) m_pTree->setGeometry(0, top, width(), std::max(0, height() - top));
}

// Images -----------------------------------------------------------------------------------

void CNvxTreeView::OnInitialUpdate() {
  CNvxView::OnInitialUpdate();
  if (m_bCreateDefaultImageList) AddItemImagesDefault();
}

BOOL CNvxTreeView::AddItemImagesDefault() {
  constexpr COLORREF kMask = 255;  // pure red
  // The bitmaps must be in the module before the image list loads them by id.
  if (!NvxRegisterTreeDefaultImages()) return FALSE;
  // Works only on an empty list, so a second call returns FALSE and leaves the images as they are.
  if (m_imageList.GetImageCount() > 0 || !m_imageList.Create(16, 16, ILC_COLOR24 | ILC_MASK, 22, 1)) return FALSE;
  if (m_imageList.Add(kNvxTreeDefaultImageCount, NvxGetNvxResourceHandle(), NvxTreeDefaultImageIds(), kMask) < 0)
    return FALSE;
  m_bHasImageList = TRUE;
  m_items.decoration = [this](int image) -> QVariant {
    // An index outside the list, such as -1, gives an empty value and the row shows no icon.
    if (image < 0 || image >= m_imageList.GetImageCount()) return {};
    return QIcon(QPixmap::fromImage(m_imageList.image(image)));
  };
  m_pTree->setIconSize(QSize(16, 16));
  m_pTree->viewport()->update();
  return TRUE;
}

void CNvxTreeView::DefaultItemImages(UINT nExpanded, UINT nCollapsed, UINT nEntry) {
  if (!m_bHasImageList) return;
  const UINT count = static_cast<UINT>(m_imageList.GetImageCount());
  // An index outside the image list keeps the former choice, so -1, which is the largest UINT, can
  // be passed to leave one unchanged.
  if (nExpanded < count) m_nImageExpanded = nExpanded;
  if (nCollapsed < count) m_nImageCollapsed = nCollapsed;
  if (nEntry < count) m_nImageEntry = nEntry;
}

// Header -----------------------------------------------------------------------------------

void CNvxTreeView::CreateHeader(const QFont& font) {
  // A height of -1 means that none was set. A font height of 16 then gives 20.
  if (m_nHeaderHeight == -1) m_nHeaderHeight = QFontMetrics(font).height() + 4;
  if (!m_pViewWnd) {
    m_pViewWnd = std::make_unique<CWnd>();
    // The header control needs a CWnd as its parent, so the view's own window is wrapped in one,
    // once.
    m_pViewWnd->SubclassWindow(platform::ui::windowHandle(this));
  }
  if (!m_pHeader->Create(WS_CHILD | WS_VISIBLE | kWsDisabled | kHdsButtons, CRect(0, 0, width(), m_nHeaderHeight),
                         m_pViewWnd.get(), kHeaderId))
    return;
  if (QWidget* header = m_pHeader->headerView()) {
    header->setFont(font);
    header->setEnabled(false);
  }
  InsertHeaderItem();
}

void CNvxTreeView::InsertHeaderItem() {
  HDITEM item;
  item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
  // Only a starting width: ShowHeader and HeaderText both call OnArrangeControls afterwards, which
  // stretches the column to the view.
  item.cxy = m_nHeaderHeight;
  // pszText needs a writable buffer, so it points into a local copy that lives until the item has
  // been inserted.
  std::string text = m_strHeaderText;
  item.pszText = text.data();
  item.fmt = static_cast<int>(m_nHeaderFormat);
  m_pHeader->InsertItem(0, &item);
}

void CNvxTreeView::ShowHeader(BOOL bShow, const CString& text, UINT fmt) {
  m_bShowHeader = bShow ? TRUE : FALSE;
  m_strHeaderText = text;
  m_nHeaderFormat = fmt;
  const bool exists = m_pHeader && m_pHeader->GetSafeHwnd();
  if (!m_bShowHeader) {
    // Hiding destroys the header window, while its text and format stay stored.
    if (exists) m_pHeader->DestroyWindow();
    return;
  }
  if (!exists) {
    CreateHeader(m_pTree->font());
    OnArrangeControls();
  } else {
    HeaderText(text, fmt);
  }
}

void CNvxTreeView::HeaderText(const CString& text, UINT fmt) {
  m_strHeaderText = text;
  // A format of -1 keeps the present alignment.
  if (fmt != static_cast<UINT>(-1)) m_nHeaderFormat = fmt;
  if (!m_pHeader || !m_pHeader->GetSafeHwnd()) return;
  m_pHeader->DeleteItem(0);
  InsertHeaderItem();
  OnArrangeControls();
}

BOOL CNvxTreeView::StopWindowUpdate() {
  CNvxView::StopWindowUpdate();
  // Tells the caller whether the tree was already stopped. The tree's updates are a switch and not
  // a count, so a single ContinueWindowUpdate turns them on again.
  const BOOL wasStopped = !m_pTree->updatesEnabled();
  m_pTree->setUpdatesEnabled(false);
  return wasStopped;
}

void CNvxTreeView::ContinueWindowUpdate(BOOL bErase) {
  CNvxView::ContinueWindowUpdate(bErase);
  m_pTree->setUpdatesEnabled(true);
}

void CNvxTreeView::Beep() { QApplication::beep(); }

// Labels -----------------------------------------------------------------------------------

QLineEdit* CNvxTreeView::EditLabel(HTREEITEM hItem) {
  const QModelIndex index = m_items.IndexOf(hItem);
  if (!index.isValid() || !OnBeginLabelEdit(hItem)) return nullptr;
  // Cleared first so that a line edit left from an earlier label is not taken for the new one.
  // createEditor fills it in during the call below.
  m_pEditControl = nullptr;
  m_hEditItem = hItem;
  if (!m_pLabels->edit(index) || !m_pEditControl) {
    m_hEditItem = nullptr;
    return nullptr;
  }
  return m_pEditControl;
}

void CNvxTreeView::SubclassEditControl() {
  if (!m_pEditControl) return;
  if (!m_pLabelEditor) {
    m_pLabelEditor = std::make_unique<CNvxEditString>();
    m_pLabelEditor->IsInline(TRUE);
  }
  // One editor object serves all labels, so it has to leave the previous line edit before it takes
  // the next.
  if (m_pLabelEditor->GetSafeHwnd()) m_pLabelEditor->UnsubclassWindow();
  // Read before the editor takes over the window, so it is the text as the tree wrote it.
  const QString text = m_pEditControl->text();
  const HWND window = platform::ui::windowHandle(m_pEditControl);
  if (!m_pLabelEditor->SubclassWindow(window)) return;
  // A name GBK cannot hold stays as the tree wrote it: the editor would change it.
  if (const std::optional<std::string> gbk = platform::text::toGbkStrict(text)) m_pLabelEditor->SetString(*gbk);
}

void CNvxTreeView::FinishLabelEdit(bool bCommit) {
  if (bCommit)
    m_pLabels->commit();
  else
    m_pLabels->cancel();
}

void CNvxTreeView::PostLabelEnds() {
  // The tree is the receiver of the queued call, so Qt drops the call if the tree is deleted
  // first.
  QMetaObject::invokeMethod(m_pTree, [this] { RunLabelEnds(); }, Qt::QueuedConnection);
}

void CNvxTreeView::RunLabelEnds() {
  // Nothing is lost by returning: closeEditor posts again when the last editor has closed and the
  // list is not empty.
  if (m_nClosingEditors > 0) return;
  // The list is emptied before the hooks run. An end queued by a hook waits for its own run, and a
  // second posted call finds nothing to do.
  const std::vector<std::pair<HTREEITEM, std::string>> ends = std::exchange(m_labelEnds, {});
  for (const auto& [item, text] : ends) EndLabelEdit(item, text);
}

void CNvxTreeView::EndLabelEdit(HTREEITEM hItem, const std::string& text) {
  if (m_hEditItem == hItem) m_hEditItem = nullptr;
  if (!m_items.Exists(hItem)) return;
  // The text is stored only if the hook agrees, and the item is looked up again because the hook
  // may have deleted it.
  if (OnEndLabelEdit(hItem, text) && m_items.Exists(hItem)) m_items.SetItemText(hItem, text);
}

// Context menus ----------------------------------------------------------------------------

void CNvxTreeView::OnContextMenu(CPoint pointScreen) {
  if (pointScreen.x == -1 && pointScreen.y == -1) {
    const HTREEITEM selected = m_items.GetSelectedItem();
    if (!selected) {
      OnItemBkContextMenu(CPoint(0, 0));
      return;
    }
    const QRect text = m_pTree->visualRect(m_items.IndexOf(selected));
    const int left = std::max(0, text.left());
    const int bottom = text.top() + text.height();
    const int y = text.top() + (bottom - text.top()) / 2;
    // Places the menu at half the row's height, and as far to the right of its left edge. A row
    // with left 30, top 40 and height 20 gives (40, 50).
    OnItemContextMenu(selected, TVHT_ONITEMLABEL, CPoint(left + (bottom - y), y));
    return;
  }
  const QPoint at = m_pTree->viewport()->mapFromGlobal(QPoint(pointScreen.x, pointScreen.y));
  const HTREEITEM item = m_items.ItemOf(m_pTree->indexAt(at));
  if (!item) {
    OnItemBkContextMenu(CPoint(at.x(), at.y()));
    return;
  }
  // The clicked item is selected first. If the selection is refused, no menu opens, so the menu
  // does not act on an item other than the selected one.
  if (m_items.GetSelectedItem() != item && !SelectItem(item)) return;
  OnItemContextMenu(item, TVHT_ONITEMLABEL, CPoint(at.x(), at.y()));
}

LRESULT CNvxTreeView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    const LRESULT result = CNvxView::WindowProc(message, wParam, lParam);
    // A size with no width or no height is skipped, and the controls keep their last layout.
    if (LOWORD(lParam) > 0 && HIWORD(lParam) > 0) OnArrangeControls();
    return result;
  }
  // TRUE reports the background as erased; the header and the tree cover the view's area.
  if (message == WM_ERASEBKGND) return TRUE;
  return CNvxView::WindowProc(message, wParam, lParam);
}

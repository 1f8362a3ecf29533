/*
 * Mirrors report views in a tree: a node stands for a report view and the entries below it for
 * that view's rows, each backed by an item object kept beside the control's own tree item.
 * Selecting an item puts its node's document into the window, switches the right pane to that
 * window and focuses the row. Rows are read when a node with a placeholder opens, and afterwards
 * follow the notifications of the report view. m_connections records for each window the tree item
 * it last served; notifications find their node through it, so it has to be current before rows
 * are read or changed.
 */
#include "Nvx/Dll/views/NvxExplorerTreeView.h"

#include "Nvx/Dll/views/NvxExplorerSwitchedView.h"
#include "Nvx/Dll/views/NvxExplorerView.h"
#include "Nvx/Dll/views/NvxReportView.h"
#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/views/NvxSplitterViewWnd.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Window.h"

#include <QTreeView>

#include <algorithm>

IMPLEMENT_DYNAMIC(CNvxExplorerTreeViewItem, CObject)
IMPLEMENT_DYNCREATE(CNvxExplorerTreeView, CNvxTreeView)

// Real items ------------------------------------------------------------------------------

CNvxExplorerTreeViewItem::CNvxExplorerTreeViewItem(CNvxExplorerTreeView* pOwner, CNvxExplorerTreeViewItem* pParent,
                                                   const CString& text, long type)
    : m_pOwner(pOwner), m_pParent(pParent), m_nItemType(type), m_strText(text) {}

// A static document is taken to be in the window already, so such an item starts out ready and
// UpdateDocumentOfConnectedView leaves it alone. Other items become ready once their document has
// been set in the window.
CNvxExplorerTreeViewItem::CNvxExplorerTreeViewItem(CNvxExplorerTreeView* pOwner, CNvxExplorerTreeViewItem* pParent,
                                                   QWidget* pWnd, const CString& text, long type, BOOL bStatic,
                                                   BOOL bSingle)
    : m_nConnectedTo(pWnd ? ConnectedToWnd : ConnectedToNothing),
      m_pOwner(pOwner),
      m_pParent(pParent),
      m_nItemType(type),
      m_strText(text),
      m_pConnectedWnd(pWnd),
      m_bReady(bStatic),
      m_bDocumentStatic(bStatic),
      m_bDocumentSingle(bSingle) {}

CNvxExplorerTreeViewItem::CNvxExplorerTreeViewItem(CNvxExplorerTreeView* pOwner, CNvxExplorerTreeViewItem* pParent,
                                                   CNvxReportView* pRv, const CString& text, long type, BOOL bStatic,
                                                   BOOL bSingle)
    : m_nConnectedTo(ConnectedToReportView),
      m_pOwner(pOwner),
      m_pParent(pParent),
      m_nItemType(type),
      m_strText(text),
      m_pConnectedWnd(pRv),
      m_bReady(bStatic),
      m_bDocumentStatic(bStatic),
      m_bDocumentSingle(bSingle) {
  // A static item holds the document its view has at this moment. Any other item starts without
  // one and has it set or fetched later, so the view must already have its document when a static
  // item is made.
  if (bStatic && pRv) m_document = pRv->GetViewDocument();
}

CNvxExplorerTreeViewItem::CNvxExplorerTreeViewItem(CNvxExplorerTreeView* pOwner, CNvxExplorerTreeViewItem* pParent,
                                                   UINT index, long type, eSelectRVIBehavior behavior)
    : m_nConnectedTo(ConnectedToReportViewItem),
      m_pOwner(pOwner),
      m_pParent(pParent),
      m_nItemType(type),
      m_nRowIndex(index),
      m_selectBehavior(behavior) {
  // The row is looked up through the parent's report view, which needs m_pParent and m_nRowIndex
  // to be set. If no row is found, m_bDisabled keeps its initial value.
  if (const CNvxReportViewItem* row = OnGetRealReportViewItem()) m_bDisabled = row->IsDisabled();
}

// An item of this kind is a row and a node at once: the index counts in the report view of the
// parent, while pRv is the view the item itself stands for. The two must not be mixed up when rows
// are looked up.
CNvxExplorerTreeViewItem::CNvxExplorerTreeViewItem(CNvxExplorerTreeView* pOwner, CNvxExplorerTreeViewItem* pParent,
                                                   UINT index, CNvxReportView* pRv, long type, BOOL bStatic,
                                                   BOOL bSingle)
    : m_nConnectedTo(ConnectedToReportViewItem | ConnectedToReportView),
      m_pOwner(pOwner),
      m_pParent(pParent),
      m_nItemType(type),
      m_pConnectedWnd(pRv),
      m_bReady(bStatic),
      m_bDocumentStatic(bStatic),
      m_bDocumentSingle(bSingle),
      m_nRowIndex(index) {
  if (const CNvxReportViewItem* row = OnGetRealReportViewItem()) m_bDisabled = row->IsDisabled();
  if (bStatic && pRv) m_document = pRv->GetViewDocument();
}

CNvxReportView* CNvxExplorerTreeViewItem::GetConnectedReportView() const {
  // A plain window, or none at all, gives null here, so callers can ask this of an item of
  // whatever kind.
  return dynamic_cast<CNvxReportView*>(m_pConnectedWnd.data());
}

CNvxReportView* CNvxExplorerTreeViewItem::OnGetParentReportView() const {
  return m_pParent ? m_pParent->GetConnectedReportView() : nullptr;
}

CNvxReportViewItem* CNvxExplorerTreeViewItem::OnGetRealReportViewItem() const {
  const CNvxReportView* rv = OnGetParentReportView();
  return rv ? rv->GetRealItem(m_nRowIndex) : nullptr;
}

// A row item reads its text from the report view on every call and overwrites m_strText with it; a
// missing row, or one that gives no main text, becomes "-". Items of other kinds return the text
// they were made with or last given.
BOOL CNvxExplorerTreeViewItem::OnGetItemText(CString& text, int) {
  if (m_nConnectedTo & ConnectedToReportViewItem) {
    CNvxReportViewItem* row = OnGetRealReportViewItem();
    CString rowText;
    if (!row || !row->OnGetMainItemText(m_nRowIndex, rowText)) rowText = "-";
    m_strText = rowText;
  }
  text = m_strText;
  return TRUE;
}

CNvxExplorerTreeViewItem::~CNvxExplorerTreeViewItem() {
  m_pOwner = nullptr;
  m_pParent = nullptr;
  m_hTreeItem = nullptr;
  m_pConnectedWnd = nullptr;
}

// Accepts just the kinds that the rest of the class can resolve. Another combination is dropped
// without a message and the item keeps its old kind.
void CNvxExplorerTreeViewItem::SetConnectedTo(long connectedTo) {
  switch (connectedTo) {
    case ConnectedToNothing:
    case ConnectedToWnd:
    case ConnectedToReportView:
    case ConnectedToReportViewItem:
    case ConnectedToReportViewItem | ConnectedToReportView: m_nConnectedTo = connectedTo; break;
    default: break;
  }
}

void CNvxExplorerTreeViewItem::OnGetItemColor(COLORREF& text, COLORREF&, BOOL bSelected) const {
  // Only the text colour of a disabled item is changed, and a selected one gets the normal window
  // text colour instead of grey. The background stays as the caller passed it.
  if (m_bDisabled) text = platform::ui::GetSysColor(bSelected ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
}

// Hiding forgets the tree handle, because the control's item goes away, and stores what is needed
// to build it again: the item data, whether a placeholder was below it, and the placeholder's
// type. Showing clears the flag alone. The held values stay readable, and ViewRealItem depends on
// that, since it reads them after calling this with FALSE.
void CNvxExplorerTreeViewItem::HideItem(BOOL bHide, DWORD data, BOOL bHadDummy, long dummyType) {
  m_bHidden = bHide;
  if (!bHide) return;
  m_hTreeItem = nullptr;
  m_dwHeldData = data;
  m_bHeldHasDummy = bHadDummy;
  m_nHeldDummyType = dummyType;
}

// The tree --------------------------------------------------------------------------------

CNvxExplorerTreeView::CNvxExplorerTreeView() = default;

CNvxExplorerTreeView::~CNvxExplorerTreeView() {
  CleanHeldTreeState();
  RemoveAllRealItems();
}

// The explorer view is reached through the widget chain of tree, splitter and explorer view.
// Outside such a chain the result is null; then SwitchToView fails and no report view is
// registered for notifications.
CNvxExplorerView* CNvxExplorerTreeView::GetExplorerView() const {
  auto* splitter = dynamic_cast<CNvxSplitterViewWnd*>(parentWidget());
  return splitter ? dynamic_cast<CNvxExplorerView*>(splitter->parentWidget()) : nullptr;
}

CNvxExplorerSwitchedView* CNvxExplorerTreeView::GetSwitchedView() const {
  CNvxExplorerView* explorer = GetExplorerView();
  return explorer ? explorer->GetSwitchedView() : nullptr;
}

// A linear search that passes over hidden items, which have no tree handle. The index given back
// is a position in m_realItems, so it is out of date as soon as an earlier item is erased; without
// a match it is UINT -1.
CNvxExplorerTreeViewItem* CNvxExplorerTreeView::GetRealItem(HTREEITEM hItem, UINT* pIndex) const {
  if (pIndex) *pIndex = static_cast<UINT>(-1);
  if (!hItem) return nullptr;
  for (std::size_t i = 0; i < m_realItems.size(); ++i) {
    Item* item = m_realItems[i].get();
    if (item->IsHidden() || item->GetTreeItem() != hItem) continue;
    if (pIndex) *pIndex = static_cast<UINT>(i);
    return item;
  }
  return nullptr;
}

// The parent is asked from the control, not from the item's own parent pointer, so a hidden item
// and a top-level item both give null.
CNvxExplorerTreeViewItem* CNvxExplorerTreeView::GetRealParentItem(const Item* pItem) const {
  if (!pItem || !pItem->GetTreeItem()) return nullptr;
  return GetRealItem(Items().GetParentItem(pItem->GetTreeItem()));
}

HTREEITEM CNvxExplorerTreeView::InsertCollapsedNode(Item* pItem, BOOL bHidden, HTREEITEM hParent,
                                                    HTREEITEM hInsertAfter, long lParam) {
  // An image of UINT -1 means that the item has no image of its own, and the tree's default is
  // used. Expanded nodes and entries follow the same rule.
  const UINT image = pItem ? pItem->OnGetItemImage(Item::ImageCollapsed, 0) : static_cast<UINT>(-1);
  return InsertNode(pItem, bHidden, hParent, hInsertAfter, lParam,
                    image == static_cast<UINT>(-1) ? DefaultItemImageCollapsed() : image, FALSE);
}

HTREEITEM CNvxExplorerTreeView::InsertExpandedNode(Item* pItem, BOOL bHidden, HTREEITEM hParent,
                                                   HTREEITEM hInsertAfter, long lParam) {
  const UINT image = pItem ? pItem->OnGetItemImage(Item::ImageExpanded, 0) : static_cast<UINT>(-1);
  return InsertNode(pItem, bHidden, hParent, hInsertAfter, lParam,
                    image == static_cast<UINT>(-1) ? DefaultItemImageExpanded() : image, TRUE);
}

HTREEITEM CNvxExplorerTreeView::InsertNode(Item* pItem, BOOL bHidden, HTREEITEM hParent, HTREEITEM hInsertAfter,
                                           long lParam, UINT nImage, BOOL bExpanded) {
  return InsertRealItem(pItem, bHidden, hParent, hInsertAfter, lParam, nImage, bExpanded ? 2 : 1);
}

HTREEITEM CNvxExplorerTreeView::InsertEntry(Item* pItem, BOOL bHidden, HTREEITEM hParent, HTREEITEM hInsertAfter,
                                            long lParam) {
  const UINT image = pItem ? pItem->OnGetItemImage(Item::ImageEntry, 0) : static_cast<UINT>(-1);
  return InsertRealItem(pItem, bHidden, hParent, hInsertAfter, lParam,
                        image == static_cast<UINT>(-1) ? DefaultItemImageEntry() : image, 0);
}

// kind: 0 entry, 1 collapsed node, 2 expanded node.
HTREEITEM CNvxExplorerTreeView::InsertRealItem(Item* pItem, BOOL bHidden, HTREEITEM hParent, HTREEITEM hInsertAfter,
                                               long lParam, UINT nImage, int kind) {
  if (!pItem) return nullptr;
  // The tree owns pItem from here on: when the control refuses the entry, the item is deleted on
  // return and the caller must not touch it again. A null result does not prove failure, though,
  // because a hidden item is stored and still returns null, having no tree handle.
  std::unique_ptr<Item> owned(pItem);
  HTREEITEM h = nullptr;
  if (!bHidden) {
    CString text;
    if (!pItem->OnGetItemText(text, 0)) text = "-";
    if (kind == 2) h = CNvxTreeView::InsertExpandedNode(text, lParam, hParent, hInsertAfter, nImage);
    else if (kind == 1) h = CNvxTreeView::InsertCollapsedNode(text, lParam, hParent, hInsertAfter, nImage);
    else h = CNvxTreeView::InsertEntry(text, lParam, hParent, hInsertAfter, nImage);
    if (!h) return nullptr;
    // The control's cut state serves as the look of a disabled item.
    if (pItem->IsDisabled()) Items().SetItemState(h, TVIS_CUT, TVIS_CUT);
  }
  pItem->IsNode(kind != 0);
  pItem->SetTreeItem(h);
  // A node of a report view with a static document gets its rows at once. Without one it gets a
  // placeholder, which makes it expandable and tells OnExpandingRealItem that the rows are still
  // to be read. If the node is hidden, the need for a placeholder is only noted, and ViewRealItem
  // inserts it later.
  const bool reportNode = kind != 0 && (pItem->GetConnectedTo() & Item::ConnectedToReportView) != 0;
  if (bHidden) pItem->HideItem(TRUE, static_cast<DWORD>(lParam), reportNode && !pItem->GetConnectedWndDocumentStatic(), -1);
  // The item must be in m_realItems before its rows are inserted, because inserting them looks the
  // node up by its tree handle and adds further items to the same vector.
  m_realItems.push_back(std::move(owned));
  if (reportNode && !bHidden) {
    if (pItem->GetConnectedWndDocumentStatic()) OnInsertReportViewItems(pItem, h);
    else InsertDummyEntry(pItem, h, -1);
  }
  return h;
}

// The children are collected first, since DeleteRealItem erases from m_realItems and would
// invalidate a loop over it. Deeper levels go through the recursion there. The result counts the
// children found, not the deletions that succeeded.
UINT CNvxExplorerTreeView::DeleteRealChildItems(Item* pItem, BOOL bNotify) {
  std::vector<Item*> children;
  for (const auto& item : m_realItems)
    if (item->OwnerTreeViewItem() == pItem) children.push_back(item.get());
  for (Item* child : children) DeleteRealItem(child, bNotify);
  return static_cast<UINT>(children.size());
}

BOOL CNvxExplorerTreeView::DeleteRealItem(Item* pItem, BOOL bNotify) {
  if (!pItem) return FALSE;
  const HTREEITEM h = pItem->GetTreeItem();
  if (h && Items().ItemHasChildren(h)) DeleteRealChildItems(pItem, bNotify);
  // A row whose node's window was shown for it: the window is the node's again.
  if (h && (pItem->GetConnectedTo() & Item::ConnectedToReportViewItem) && pItem->OwnerTreeViewItem()) {
    const Item* node = pItem->OwnerTreeViewItem();
    if (QWidget* window = OnGetConnectedWnd(node)) {
      const auto it = m_connections.find(platform::ui::windowHandle(window));
      // While a row is shown, m_connections may name that row for the window. If it still did
      // after the deletion, GetRealItemConnected would find no item and later notifications of
      // this report view would be ignored.
      if (it != m_connections.end() && it->second == h) it->second = node->GetTreeItem();
    }
  }
  // When the control does not delete the entry, the item object is kept and FALSE returned, but
  // children deleted above do not come back. A hidden item has no handle, so only its object is
  // removed.
  if (h && Items().Exists(h) && !CNvxTreeView::DeleteItem(h, bNotify)) return FALSE;
  RemoveRealItem(pItem);
  return TRUE;
}

void CNvxExplorerTreeView::RemoveRealItem(Item* pItem) {
  // Children that named this item as their parent must not point at a deleted item.
  for (const auto& item : m_realItems)
    if (item->m_pParent == pItem) item->m_pParent = nullptr;
  const auto it = std::find_if(m_realItems.begin(), m_realItems.end(), [pItem](const auto& p) { return p.get() == pItem; });
  if (it != m_realItems.end()) m_realItems.erase(it);
}

void CNvxExplorerTreeView::RemoveAllRealItems() {
  // Every item lets go of its document before the first item is destroyed.
  for (const auto& item : m_realItems) item->SetConnectedWndDocument(CNvxPtrSmart<CNvxDocument>());
  m_realItems.clear();
}

// Switching -------------------------------------------------------------------------------

BOOL CNvxExplorerTreeView::SwitchToView(HTREEITEM hItem, QWidget* pWnd) {
  CNvxExplorerSwitchedView* switched = GetSwitchedView();
  if (!switched) return FALSE;
  UINT index = 0;
  // Without a window the index stays 0, the blank view, so an item with nothing to show still
  // switches the pane. A window that is no member of the switched view is refused before the pane
  // or m_connections changes.
  if (pWnd) {
    index = switched->GetIndex(pWnd);
    if (index == static_cast<UINT>(-1)) return FALSE;
  }
  QWidget* shown = switched->SelectView(index);
  if (shown) m_connections[platform::ui::windowHandle(shown)] = hItem;
  return TRUE;
}

QWidget* CNvxExplorerTreeView::OnGetConnectedWnd(const Item* pItem) const {
  if (!pItem) return nullptr;
  switch (pItem->GetConnectedTo()) {
    case Item::ConnectedToWnd:
    case Item::ConnectedToReportView:
    case Item::ConnectedToReportViewItem | Item::ConnectedToReportView: return pItem->GetConnectedWnd();
    // A plain row is displayed inside the report view of its node, so the node's window is the
    // answer; a row that is also a node has been answered above with its own.
    case Item::ConnectedToReportViewItem: return pItem->OwnerTreeViewItem() ? pItem->OwnerTreeViewItem()->GetConnectedWnd() : nullptr;
    default: return nullptr;
  }
}

// Records the connection without switching the pane. It runs before the document is changed or
// rows are read, so that notifications sent during that work already find this item. An item
// without a window is recorded for the blank view.
void CNvxExplorerTreeView::UpdateConnection(HTREEITEM hItem) {
  const Item* item = GetRealItem(hItem);
  if (!item) return;
  QWidget* window = OnGetConnectedWnd(item);
  if (!window) {
    CNvxExplorerSwitchedView* switched = GetSwitchedView();
    window = switched ? switched->GetView(0) : nullptr;
  }
  if (window) m_connections[platform::ui::windowHandle(window)] = hItem;
}

// There is one entry per window, the item recorded last, although several items may share the
// window. If that item is hidden or gone, the lookup by handle gives null.
CNvxExplorerTreeViewItem* CNvxExplorerTreeView::GetRealItemConnected(HWND hWnd) const {
  const auto it = m_connections.find(hWnd);
  return it == m_connections.end() ? nullptr : GetRealItem(it->second);
}

// TRUE means that the view was given another document; OnSelectingRealItem then renews the row
// indices and disabled states. FALSE covers both "nothing to set" and "already the right
// document", so it is not a sign of failure.
BOOL CNvxExplorerTreeView::UpdateDocumentOfConnectedView(Item* pItem) {
  if (!pItem || pItem->GetConnectedTo() == Item::ConnectedToNothing || pItem->GetConnectedWndDocumentStatic()) return FALSE;
  if (pItem->GetConnectedWndDocumentSingle() && !pItem->GetConnectedWndDocument())
    pItem->SetConnectedWndDocument(OnGetConnectedWndDocumentSingle(pItem));
  QWidget* window = OnGetConnectedWnd(pItem);
  CNvxViewExtensions* view = window ? CNvxViewExtensions::CastObjectSafe(window) : nullptr;
  if (!view) return FALSE;
  // The documents are compared by pointer. The same one is not set again, which spares the view a
  // reload and the tree a rebuild of the rows.
  if (view->GetViewDocument().Get() == pItem->GetConnectedWndDocument().Get()) {
    pItem->SetConnectedWndIsReady(TRUE);
    return FALSE;
  }
  // With the single option, the other items that use this window give up their documents, so they
  // have to fetch them again when they are next selected or opened. This item is spared because
  // its document is about to be set.
  if (pItem->GetConnectedWndDocumentSingle()) ReleaseAllDocumentsForWnd(window, pItem);
  // Setting the document can make the report view announce a cleanup and a display end. While the
  // flag is up both are ignored, so the tree's rows are not deleted and rebuilt in the middle of
  // the change.
  m_bUpdatingDocument = TRUE;
  view->SetViewDocument(pItem->GetConnectedWndDocument());
  // Read back from the view, so the item holds the document the view reports after the call, and
  // the pointer comparison above works next time.
  pItem->SetConnectedWndDocument(view->GetViewDocument());
  m_bUpdatingDocument = FALSE;
  pItem->SetConnectedWndIsReady(TRUE);
  return TRUE;
}

void CNvxExplorerTreeView::ReleaseAllDocumentsForWnd(QWidget* pWnd, const Item* pKept) {
  for (const auto& item : m_realItems)
    if (item.get() != pKept && OnGetConnectedWnd(item.get()) == pWnd) item->SetConnectedWndDocument(CNvxPtrSmart<CNvxDocument>());
}

// Tree hooks ------------------------------------------------------------------------------

void CNvxExplorerTreeView::OnInitialUpdate() {
  CNvxTreeView::OnInitialUpdate();
  SetCutAllowed(FALSE);
  SetMoveAllowed(FALSE);
  SetDeleteAllowed(FALSE);
  CustomItemColors(TRUE);
  // These four kinds of notification must get through: the overrides of the selecting, selected
  // and expanding hooks set documents, switch the pane and read rows, and the deletion hook tells
  // derived code about items.
  SetSuppress(SuppressSelecting, FALSE);
  SetSuppress(SuppressSelected, FALSE);
  SetSuppress(SuppressExpanding, FALSE);
  SetSuppress(SuppressDeletion, FALSE);
  // This reaches the report views that are available now. Those created later are announced by
  // WM_NVX_SWITCHEDVIEW_MEMBER_CREATED, for which a handler is set and the window registered
  // below.
  OnSetupReportViewNotifications();
  const HWND self = platform::ui::windowHandle(this);
  platform::ui::setMessageHandler(self, WM_NVX_REPORTVIEW_ITEM_DELETE,
                                  [this](WPARAM wParam, LPARAM lParam) { return OnReportViewItemDelete(wParam, lParam); });
  platform::ui::setMessageHandler(self, WM_NVX_REPORTVIEW_ITEM_CLEANUP,
                                  [this](WPARAM wParam, LPARAM lParam) { return OnReportViewItemCleanup(wParam, lParam); });
  platform::ui::setMessageHandler(self, WM_NVX_REPORTVIEW_ITEM_DISPLAY_END, [this](WPARAM wParam, LPARAM lParam) {
    return OnReportViewItemDisplayEnd(wParam, lParam);
  });
  platform::ui::setMessageHandler(self, WM_NVX_REPORTVIEW_ITEM_REFRESH,
                                  [this](WPARAM wParam, LPARAM lParam) { return OnReportViewItemRefresh(wParam, lParam); });
  platform::ui::setMessageHandler(self, WM_NVX_REPORTVIEW_ITEM_APPEND,
                                  [this](WPARAM wParam, LPARAM lParam) { return OnReportViewItemAppend(wParam, lParam); });
  platform::ui::setMessageHandler(self, WM_NVX_REPORTVIEW_ITEM_HIDE,
                                  [this](WPARAM wParam, LPARAM lParam) { return OnReportViewItemHide(wParam, lParam); });
  platform::ui::setMessageHandler(self, WM_NVX_REPORTVIEW_ITEM_VIEW,
                                  [this](WPARAM wParam, LPARAM lParam) { return OnReportViewItemView(wParam, lParam); });
  platform::ui::setMessageHandler(self, WM_NVX_REPORTVIEW_ITEM_DISABLE, [this](WPARAM wParam, LPARAM lParam) {
    return OnReportViewItemDisable(wParam, lParam, TRUE);
  });
  platform::ui::setMessageHandler(self, WM_NVX_REPORTVIEW_ITEM_ENABLE, [this](WPARAM wParam, LPARAM lParam) {
    return OnReportViewItemDisable(wParam, lParam, FALSE);
  });
  platform::ui::setMessageHandler(self, WM_NVX_SWITCHEDVIEW_MEMBER_CREATED, [this](WPARAM wParam, LPARAM) -> LRESULT {
    // The message carries a QWidget pointer, so the number has to be turned back into exactly that
    // type before the dynamic cast; a direct cast to CNvxReportView could give a wrong address.
    // Members of other kinds are passed over.
    if (auto* rv = dynamic_cast<CNvxReportView*>(reinterpret_cast<QWidget*>(wParam))) SetupReportViewNotifications(rv);
    return 0;
  });
  if (CNvxExplorerSwitchedView* switched = GetSwitchedView()) switched->AddNotificationWnd(self);
}

void CNvxExplorerTreeView::OnSetupReportViewNotifications() {
  CNvxExplorerSwitchedView* switched = GetSwitchedView();
  if (!switched) return;
  for (UINT i = 0; i < switched->GetViewCount(); ++i)
    if (switched->IsViewAvailable(i))
      if (auto* rv = dynamic_cast<CNvxReportView*>(switched->GetView(i))) SetupReportViewNotifications(rv);
}

void CNvxExplorerTreeView::SetupReportViewNotifications(CNvxReportView* pRv) {
  if (!pRv) return;
  // The report view has to let these notifications out as well as know where to send them. Without
  // both parts the tree would keep showing rows that were deleted, hidden or changed.
  pRv->SetSuppressDeletionNotifications(FALSE);
  pRv->SetSuppressHideNotifications(FALSE);
  pRv->SetSuppressRefreshNotifications(FALSE);
  pRv->SetSuppressDisableNotifications(FALSE);
  pRv->AddItemNotification(platform::ui::windowHandle(this), kReportViewNotifications);
}

BOOL CNvxExplorerTreeView::OnDeleteItem(HTREEITEM hItem) {
  // Derived code is told while the item object still exists; DeleteRealItem removes the object
  // after the control's entry has gone. This class never refuses a deletion here.
  if (Item* item = GetRealItem(hItem)) OnDeleteRealItem(item, hItem);
  return TRUE;
}

BOOL CNvxExplorerTreeView::OnSelectingItem(HTREEITEM hNew, HTREEITEM hOld, UINT nAction) {
  return OnSelectingRealItem(GetRealItem(hNew), hNew, GetRealItem(hOld), hOld, nAction);
}

BOOL CNvxExplorerTreeView::OnSelectingRealItem(Item* pNew, HTREEITEM hNew, Item*, HTREEITEM, UINT) {
  // This hook runs before the selection changes, so the window already has the right document when
  // OnSelectRealItem focuses the row by its index.
  UpdateConnection(hNew);
  if (!pNew) return TRUE;
  const long kind = pNew->GetConnectedTo();
  // The node whose document the report view must show.
  Item* node = nullptr;
  // A row needs the document of the node above it, not one of its own, hence the step up to the
  // owner.
  if (kind & Item::ConnectedToReportViewItem) node = pNew->OwnerTreeViewItem();
  else if (kind & Item::ConnectedToReportView) node = pNew;
  if (node) {
    if (!node->GetConnectedWndDocumentStatic() && UpdateDocumentOfConnectedView(node)) {
      // The new document may number its rows differently. The indices are restored first because
      // the disabled state is read through them; in the other order it would come from the wrong
      // rows.
      UpdateReportViewItemIndexForAllItems(node);
      UpdateDisableStateForAllItems(node);
    }
  } else if (kind == Item::ConnectedToWnd && !pNew->GetConnectedWndDocumentStatic()) {
    UpdateDocumentOfConnectedView(pNew);
  }
  return TRUE;
}

void CNvxExplorerTreeView::UpdateReportViewItemIndexForAllItems(Item* pNode) {
  if (!pNode) return;
  CNvxReportView* rv = pNode->GetConnectedReportView();
  // The rows are gathered before the hook is called, so that it does not run while m_realItems is
  // being walked.
  std::vector<Item*> rows;
  for (const auto& item : m_realItems)
    if (item->OwnerTreeViewItem() == pNode && (item->GetConnectedTo() & Item::ConnectedToReportViewItem))
      rows.push_back(item.get());
  for (Item* row : rows) row->OnRestoreRealReportViewItemIndex(rv);
}

void CNvxExplorerTreeView::UpdateDisableStateForAllItems(Item* pNode) {
  if (!pNode) return;
  for (const auto& item : m_realItems) {
    if (item->OwnerTreeViewItem() != pNode || !(item->GetConnectedTo() & Item::ConnectedToReportViewItem)) continue;
    const CNvxReportViewItem* row = item->OnGetRealReportViewItem();
    // A row the report view no longer finds counts as enabled. A hidden item gets the flag alone,
    // and its look follows when ViewRealItem brings it back.
    item->DisableItem(row && row->IsDisabled());
    if (const HTREEITEM h = item->GetTreeItem())
      Items().SetItemState(h, item->IsDisabled() ? static_cast<UINT>(TVIS_CUT) : 0u, TVIS_CUT);
  }
}

void CNvxExplorerTreeView::OnSelectRealItem(Item* pNew, HTREEITEM, Item*, HTREEITEM, UINT) {
  if (!pNew) return;
  const long kind = pNew->GetConnectedTo();
  // A node brings the report view to its normal display. A row goes on to its own behaviour: the
  // display kind shows it within the list, the properties kind opens its properties, and the
  // display kind wins if both bits are set.
  if (kind & Item::ConnectedToReportView) {
    if (CNvxReportView* rv = pNew->GetConnectedReportView()) rv->DisplayNormal();
    return;
  }
  if (!(kind & Item::ConnectedToReportViewItem)) return;
  CNvxReportView* rv = pNew->OnGetParentReportView();
  if (!rv) return;
  const UINT index = pNew->GetRealReportViewItemIndex();
  // The focus goes to the row in either case, but a disabled row is not selected; the selection is
  // cleared instead, so no earlier row stays selected.
  const auto focusAndSelect = [rv, index]() {
    rv->FocusRealItem(index, TRUE);
    if (rv->GetRealItemDisabled(index)) rv->SelectAllItems(FALSE, TRUE, FALSE);
    else rv->SetRealItemSelection(index, TRUE);
  };
  const long behavior = pNew->GetSelectRVIBehavior();
  if (behavior & Item::SelectRVIDisplay) {
    rv->DisplayNormal();
    focusAndSelect();
    rv->EnsureRealItemVisible(index, static_cast<UINT>(-1));
  } else if (behavior & Item::SelectRVIProperties) {
    // Drawing stops through the view protocol (the list view keeps its own forms inside).
    CNvxViewExtensions* drawing = rv;
    // The old state is kept because a caller may have stopped drawing already. Only the call that
    // really stopped it starts it again; the notification handlers below use the same pairing.
    const BOOL wasStopped = drawing->StopWindowUpdate();
    focusAndSelect();
    rv->DisplayRealItemProperties(index, nullptr);
    if (!wasStopped) drawing->ContinueWindowUpdate(FALSE);
  }
}

BOOL CNvxExplorerTreeView::OnCheckingItem(HTREEITEM hItem, BOOL bCheck) {
  Item* item = GetRealItem(hItem);
  // An entry without an item object may be checked freely, unlike expanding, which is refused for
  // it.
  return item ? OnCheckingRealItem(item, hItem, bCheck) : TRUE;
}

void CNvxExplorerTreeView::OnCheckItem(HTREEITEM hItem, BOOL bCheck) {
  if (Item* item = GetRealItem(hItem)) OnCheckRealItem(item, hItem, bCheck);
  CNvxTreeView::OnCheckItem(hItem, bCheck);
}

void CNvxExplorerTreeView::OnExpandItem(HTREEITEM hItem, BOOL bExpanded) {
  if (Item* item = GetRealItem(hItem)) OnExpandRealItem(item, hItem, bExpanded);
  CNvxTreeView::OnExpandItem(hItem, bExpanded);
}

// Menus, colours, keys --------------------------------------------------------------------

namespace {
// Points of the tree's menu events are relative to its viewport, while the report view's menus are
// opened at screen positions.
CPoint screenOf(QTreeView* tree, CPoint point) {
  const QPoint at = tree->viewport()->mapToGlobal(QPoint(point.x, point.y));
  return CPoint(at.x(), at.y());
}
}  // namespace

void CNvxExplorerTreeView::OnItemContextMenu(HTREEITEM hItem, UINT nFlags, CPoint point) {
  OnRealItemContextMenu(GetRealItem(hItem), hItem, nFlags, point);
}

void CNvxExplorerTreeView::OnRealItemContextMenu(Item* pItem, HTREEITEM, UINT, CPoint point) {
  if (!m_bAutoCallRvContextMenu || !pItem) return;
  const long kind = pItem->GetConnectedTo();
  // Tested first, so an item that is both row and node opens the background menu of its own report
  // view. Only a plain row opens the row menu of the view above it.
  if (kind & Item::ConnectedToReportView) {
    if (CNvxReportView* rv = pItem->GetConnectedReportView()) rv->ShowItemBkContextMenu(screenOf(GetTreeWidget(), point));
  } else if (kind & Item::ConnectedToReportViewItem) {
    if (CNvxReportView* rv = pItem->OnGetParentReportView())
      rv->ShowRealItemContextMenu(pItem->GetRealReportViewItemIndex(), 0, 4, screenOf(GetTreeWidget(), point));
  }
}

void CNvxExplorerTreeView::OnItemBkContextMenu(CPoint point) {
  if (!m_bAutoCallRvContextMenu) return;
  const Item* item = GetRealItem(Items().GetSelectedItem());
  if (!item) return;
  CNvxReportView* rv = nullptr;
  // The menu follows the selected item, since the click hit no entry. The kinds are compared as a
  // whole here, so an item that is both row and node opens no menu.
  if (item->GetConnectedTo() == Item::ConnectedToReportView) rv = item->GetConnectedReportView();
  else if (item->GetConnectedTo() == Item::ConnectedToReportViewItem) rv = item->OnGetParentReportView();
  if (rv) rv->ShowItemBkContextMenu(screenOf(GetTreeWidget(), point));
}

void CNvxExplorerTreeView::OnGetItemColor(HTREEITEM hItem, COLORREF& clrText, COLORREF& clrTextBk) const {
  if (const Item* item = GetRealItem(hItem)) item->OnGetItemColor(clrText, clrTextBk, hItem == Items().GetSelectedItem());
}

BOOL CNvxExplorerTreeView::OnTreeKeyDown(UINT nVKey) {
  // Delete is reported as handled even when nothing is deleted; other keys are not. Only a plain
  // row can be deleted this way, and the deletion goes to the report view. The tree entry is not
  // touched here: it goes when the delete notification reaches OnReportViewItemDelete.
  if (nVKey != VK_DELETE) return FALSE;
  if (!m_bDeleteRvItemsAllowed) return TRUE;
  const Item* item = GetRealItem(Items().GetSelectedItem());
  if (!item || item->GetConnectedTo() != Item::ConnectedToReportViewItem) return TRUE;
  CNvxReportView* rv = item->OnGetParentReportView();
  if (rv && rv->GetDeleteAllowed()) rv->DeleteRealItem(item->GetRealReportViewItemIndex(), TRUE);
  return TRUE;
}

void CNvxExplorerTreeView::OnSelectItem(HTREEITEM hNew, long lParamNew, HTREEITEM hOld, long lParamOld, UINT nAction) {
  // A new selection discards the state held since a cleanup, so the next display end does not
  // bring the older selection back. Code that holds a state must therefore make its own selections
  // before it does so.
  CleanHeldTreeState();
  Item* pNew = GetRealItem(hNew);
  // The pane is switched first and the row focused afterwards, so the focus lands in a report view
  // that is already on show.
  if (m_bAutoSwitchView) OnSwitchToConnectedView(pNew, hNew);
  OnSelectRealItem(pNew, hNew, GetRealItem(hOld), hOld, nAction);
  CNvxTreeView::OnSelectItem(hNew, lParamNew, hOld, lParamOld, nAction);
}

void CNvxExplorerTreeView::OnSwitchExpandCollapseImage(HTREEITEM hItem, BOOL bExpanded) {
  Item* item = GetRealItem(hItem);
  const UINT image = item ? item->OnGetItemImage(bExpanded ? Item::ImageExpanded : Item::ImageCollapsed, 0)
                          : static_cast<UINT>(-1);
  if (image == static_cast<UINT>(-1)) {
    CNvxTreeView::OnSwitchExpandCollapseImage(hItem, bExpanded);
    return;
  }
  Items().SetItemImage(hItem, static_cast<int>(image));
}

void CNvxExplorerTreeView::CleanupItems() {
  // The suppression settings are saved and put back, so callers find them unchanged. In between,
  // the control's entries are deleted without notifications, and the item objects follow once no
  // entry refers to them.
  SaveAllSuppressNotifications();
  SetSuppressAllNotifications(TRUE);
  while (HTREEITEM top = Items().GetChildItem(nullptr)) Items().DeleteItem(top);
  CleanHeldTreeState();
  RemoveAllRealItems();
  RestoreAllSuppressNotifications();
}

// Placeholders ----------------------------------------------------------------------------

BOOL CNvxExplorerTreeView::InsertDummyEntry(Item*, HTREEITEM hParent, long dummyType) {
  // A placeholder goes only under an item without children, and DummyEntryFound relies on this by
  // looking at the first child alone. The placeholder has no item object, so GetRealItem gives
  // null for it; its type is kept as the entry's data.
  if (!hParent || Items().ItemHasChildren(hParent)) return FALSE;
  return CNvxTreeView::InsertEntry(kDummyText, dummyType, hParent, TVI_LAST, DefaultItemImageEntry()) != nullptr;
}

BOOL CNvxExplorerTreeView::DeleteDummyEntry(Item*, HTREEITEM hParent) {
  long type = -1;
  if (!DummyEntryFound(hParent, type)) return FALSE;
  return DeleteItem(Items().GetChildItem(hParent), TRUE);
}

BOOL CNvxExplorerTreeView::DummyEntryFound(HTREEITEM hParent, long& dummyType) const {
  dummyType = -1;
  const HTREEITEM child = hParent ? Items().GetChildItem(hParent) : nullptr;
  // The placeholder is known by its text alone, so a real first entry must not carry kDummyText,
  // or the node would be taken as not yet read.
  if (!child || Items().GetItemText(child) != kDummyText) return FALSE;
  dummyType = Items().GetItemData(child);
  return TRUE;
}

// Hiding and showing ----------------------------------------------------------------------

UINT CNvxExplorerTreeView::HideRealChildItems(Item* pItem, BOOL bNotify) {
  UINT count = 0;
  std::vector<Item*> children;
  for (const auto& item : m_realItems)
    if (item->OwnerTreeViewItem() == pItem && !item->IsHidden()) children.push_back(item.get());
  for (Item* child : children) count += HideRealItem(child, bNotify) ? 1u : 0u;
  return count;
}

BOOL CNvxExplorerTreeView::HideRealItem(Item* pItem, BOOL bNotify) {
  if (!pItem || pItem->IsHidden() || !pItem->GetTreeItem()) return FALSE;
  const HTREEITEM h = pItem->GetTreeItem();
  if (Items().ItemHasChildren(h)) {
    // Marks the children that are visible now and vanish only because of their parent.
    // ViewRealItem brings just these back with the node; a child that was hidden on its own
    // account before stays hidden.
    for (const auto& item : m_realItems)
      if (item->OwnerTreeViewItem() == pItem && !item->IsHidden()) item->m_bHiddenWithParent = TRUE;
    HideRealChildItems(pItem, bNotify);
  }
  if (bNotify) OnHideRealItem(pItem, h);
  // The placeholder and the item data must be read while the entry is still in the control. h is a
  // copy because HideItem clears the item's own handle before the entry is deleted.
  long dummyType = -1;
  const BOOL hadDummy = DummyEntryFound(h, dummyType);
  pItem->HideItem(TRUE, static_cast<DWORD>(Items().GetItemData(h)), hadDummy, dummyType);
  // Directly from the control: no hooks, no listener messages.
  Items().DeleteItem(h);
  return TRUE;
}

BOOL CNvxExplorerTreeView::ViewRealItem(Item* pItem, BOOL bNotify) {
  if (!pItem || !pItem->IsHidden()) return FALSE;
  Item* parent = pItem->OwnerTreeViewItem();
  const HTREEITEM hParent = parent ? parent->GetTreeItem() : nullptr;
  if (parent && !hParent) return FALSE;  // a parent still hidden: it brings its children back
  // Looks for the visible sibling with the highest row index below this one. With rows 0, 2 and 5
  // visible, row 3 goes after row 2; if no sibling is lower, it becomes the first child. The
  // separate found flag is needed because 0 is a valid index.
  HTREEITEM after = TVI_FIRST;
  UINT best = 0;
  bool found = false;
  for (const auto& sibling : m_realItems) {
    if (sibling.get() == pItem || sibling->IsHidden() || sibling->OwnerTreeViewItem() != parent) continue;
    const UINT index = sibling->GetRealReportViewItemIndex();
    if (index < pItem->GetRealReportViewItemIndex() && (!found || index > best)) {
      best = index;
      after = sibling->GetTreeItem();
      found = true;
    }
  }
  pItem->HideItem(FALSE, 0, FALSE, -1);
  pItem->m_bHiddenWithParent = FALSE;
  const long data = static_cast<long>(pItem->GetHeldItemData());
  HTREEITEM h = nullptr;
  // A node comes back collapsed, whatever it was when it was hidden, because its expansion is not
  // among the held values.
  if (pItem->IsNode()) {
    const UINT image = pItem->OnGetItemImage(Item::ImageCollapsed, 0);
    h = CNvxTreeView::InsertCollapsedNode(pItem->GetItemText(), data, hParent, after,
                                          image == static_cast<UINT>(-1) ? DefaultItemImageCollapsed() : image);
  } else {
    const UINT image = pItem->OnGetItemImage(Item::ImageEntry, 0);
    h = CNvxTreeView::InsertEntry(pItem->GetItemText(), data, hParent, after,
                                  image == static_cast<UINT>(-1) ? DefaultItemImageEntry() : image);
  }
  pItem->SetTreeItem(h);
  if (!h) {
    // The control did not take the entry, so the item is hidden again with the same held values
    // and can be shown at a later call.
    pItem->HideItem(TRUE, static_cast<DWORD>(data), pItem->GetHeldItemHasDummy(), pItem->GetHeldItemDummyItemType());
    return FALSE;
  }
  if (pItem->IsDisabled()) Items().SetItemState(h, TVIS_CUT, TVIS_CUT);
  if (pItem->IsNode()) {
    if (pItem->GetHeldItemHasDummy()) {
      InsertDummyEntry(pItem, h, pItem->GetHeldItemDummyItemType());
    } else {
      std::vector<Item*> children;
      for (const auto& item : m_realItems)
        if (item->OwnerTreeViewItem() == pItem && item->IsHidden() && item->m_bHiddenWithParent)
          children.push_back(item.get());
      for (Item* child : children) ViewRealItem(child, bNotify);
    }
  }
  if (bNotify) OnViewRealItem(pItem, h);
  return TRUE;
}

// Texts and images ------------------------------------------------------------------------

void CNvxExplorerTreeView::RefreshRealItemText(UINT index, BOOL b) {
  if (Item* item = GetRealItem(index)) RefreshRealItemText(item, b);
}

void CNvxExplorerTreeView::RefreshRealItemText(Item* pItem, BOOL b) {
  // A hidden item has no entry to update and is passed over; images are handled the same way
  // below.
  if (!pItem || !pItem->GetTreeItem()) return;
  CString text;
  if (!pItem->OnGetItemText(text, b)) text = "-";
  Items().SetItemText(pItem->GetTreeItem(), text);
}

void CNvxExplorerTreeView::RefreshRealItemImage(UINT index, BOOL b) {
  if (Item* item = GetRealItem(index)) RefreshRealItemImage(item, b);
}

void CNvxExplorerTreeView::RefreshRealItemImage(Item* pItem, BOOL b) {
  if (!pItem || !pItem->GetTreeItem()) return;
  const HTREEITEM h = pItem->GetTreeItem();
  UINT image;
  if (pItem->IsNode()) {
    // The image depends on the node's state in the control at this moment, so it is right even
    // when the item's last known image is out of date.
    const bool expanded = IsExpanded(h);
    image = pItem->OnGetItemImage(expanded ? Item::ImageExpanded : Item::ImageCollapsed, b);
    if (image == static_cast<UINT>(-1)) image = expanded ? DefaultItemImageExpanded() : DefaultItemImageCollapsed();
  } else {
    image = pItem->OnGetItemImage(Item::ImageEntry, b);
    if (image == static_cast<UINT>(-1)) image = DefaultItemImageEntry();
  }
  Items().SetItemImage(h, static_cast<int>(image));
}

// Held tree state -------------------------------------------------------------------------

void CNvxExplorerTreeView::CleanHeldTreeState() {
  // A null anchor is the sign that no state is held. The restoring code tests it between its steps
  // to notice that something it triggered has discarded the state.
  m_hHeldAnchor = nullptr;
  m_pHeldReportView = nullptr;
  m_heldPath.clear();
  m_pHeldExpanded.reset();
}

BOOL CNvxExplorerTreeView::CompareHeldRealItem(const Item* pHeld, const Item* pItem) const {
  // After a reload the rows have new objects and new handles, so a held copy is matched by what
  // lasts: kind, type, node flag and text. Of several siblings that agree in all four, the first
  // in m_realItems is taken.
  return pHeld && pItem && pHeld->GetConnectedTo() == pItem->GetConnectedTo() &&
         pHeld->GetItemType() == pItem->GetItemType() && pHeld->IsNode() == pItem->IsNode() &&
         pHeld->GetItemText() == pItem->GetItemText();
}

void CNvxExplorerTreeView::HoldTreeState(HTREEITEM hSelected, HTREEITEM hAnchor, CNvxReportView* pRv) {
  CleanHeldTreeState();
  if (!hAnchor) return;
  m_hHeldAnchor = hAnchor;
  m_pHeldReportView = pRv;
  bool metAnchor = false;
  // Copies the path from the selection up to the anchor, the anchor left out, lowest item first.
  // With row C under node B under anchor A, the path holds C and then B. If the selection is the
  // anchor itself, the path is empty and the anchor is selected again.
  for (HTREEITEM h = hSelected; h; h = Items().GetParentItem(h)) {
    if (h == hAnchor) {
      metAnchor = true;
      break;
    }
    if (const Item* item = GetRealItem(h)) m_heldPath.emplace_back(CopyRealItem(item));
  }
  // The selection lies outside the anchor's branch, so the reload does not endanger it and nothing
  // is held, not even the expansion.
  if (!metAnchor) {
    CleanHeldTreeState();
    return;
  }
  // Expansion is recorded from the top-level item down, not from the anchor. If the top is
  // collapsed, only the path of the selection is held.
  HTREEITEM top = hAnchor;
  while (HTREEITEM parent = Items().GetParentItem(top)) top = parent;
  const Item* topItem = GetRealItem(top);
  if (!topItem || !IsExpanded(top) || !Items().ItemHasChildren(top)) return;
  m_pHeldExpanded = std::make_unique<ITEM_EXPANDED>();
  m_pHeldExpanded->item.reset(CopyRealItem(topItem));
  HoldTreeStateExpandedRecursive(top, *m_pHeldExpanded);
}

void CNvxExplorerTreeView::HoldTreeStateExpandedRecursive(HTREEITEM hItem, ITEM_EXPANDED& held) {
  for (HTREEITEM child = Items().GetChildItem(hItem); child; child = Items().GetNextSiblingItem(child)) {
    const Item* item = GetRealItem(child);
    // A collapsed child ends its branch: open nodes further below it are not recorded.
    if (!item || !IsExpanded(child) || !Items().ItemHasChildren(child)) continue;
    auto node = std::make_unique<ITEM_EXPANDED>();
    node->item.reset(CopyRealItem(item));
    HoldTreeStateExpandedRecursive(child, *node);
    held.children.push_back(std::move(node));
  }
}

void CNvxExplorerTreeView::RestoreHeldTreeState(HTREEITEM hAnchor, CNvxReportView* pRv) {
  if (!m_hHeldAnchor) return;
  // A display end for another node or view does not belong to this state, which is then dropped
  // rather than applied to the wrong rows.
  if (hAnchor != m_hHeldAnchor || pRv != m_pHeldReportView) {
    CleanHeldTreeState();
    return;
  }
  // Expanding may build rows and bring further notifications that discard the state: keep
  // what is walked here.
  std::unique_ptr<ITEM_EXPANDED> expanded = std::move(m_pHeldExpanded);
  std::vector<std::unique_ptr<Item>> path = std::move(m_heldPath);
  if (expanded) RestoreHeldTreeStateExpandedRecursive(nullptr, *expanded);
  if (!m_hHeldAnchor) return;  // discarded meanwhile
  Item* current = GetRealItem(hAnchor);
  if (!current) {
    CleanHeldTreeState();
    return;
  }
  // Goes down from the anchor, so the path is read backwards. It stops at the first level without
  // a match and selects the deepest item found: if C has gone but B is still there, B is selected.
  for (auto held = path.rbegin(); held != path.rend(); ++held) {
    Item* match = nullptr;
    for (const auto& item : m_realItems) {
      if (item->IsHidden() || item->OwnerTreeViewItem() != current || !CompareHeldRealItem(held->get(), item.get())) continue;
      match = item.get();
      break;
    }
    if (!match) break;
    current = match;
  }
  CleanHeldTreeState();
  SelectItem(current->GetTreeItem());
}

void CNvxExplorerTreeView::RestoreHeldTreeStateExpandedRecursive(Item* pParent, const ITEM_EXPANDED& held) {
  Item* match = nullptr;
  for (const auto& item : m_realItems) {
    if (item->IsHidden() || item->OwnerTreeViewItem() != pParent || !CompareHeldRealItem(held.item.get(), item.get())) continue;
    match = item.get();
    break;
  }
  // A branch that no longer exists is given up with everything below it, while its siblings are
  // still tried by the caller.
  if (!match || !match->GetTreeItem()) return;
  const HTREEITEM h = match->GetTreeItem();
  // The node is opened before its children are looked up, because opening it may be what creates
  // their items.
  if (Items().ItemHasChildren(h) && !IsExpanded(h)) Expand(h, TVE_EXPAND);
  for (const auto& child : held.children) {
    if (!m_hHeldAnchor) return;
    RestoreHeldTreeStateExpandedRecursive(match, *child);
  }
}

// Report-view rows ------------------------------------------------------------------------

UINT CNvxExplorerTreeView::OnInsertReportViewItems(Item* pNode, HTREEITEM hNode) {
  CNvxReportView* rv = pNode ? pNode->GetConnectedReportView() : nullptr;
  if (!rv) return 0;
  // The node's expansion is examined before rows are added; EndExpansionRefresh uses the result
  // after them.
  const ExpansionRefresh refresh = BeginExpansionRefresh(hNode, nullptr);
  UINT inserted = 0;
  for (UINT index = 0; index < rv->GetRealItemCount(); ++index) {
    CNvxReportViewItem* row = rv->GetRealItem(index);
    // Deleted rows are left out but still use up their index, so the index stored in an item stays
    // the report view's own. Hidden rows get an item without a tree entry, ready for ViewRealItem.
    if (!row || row->IsDeleted()) continue;
    if (OnInsertReportViewItem(pNode, hNode, row, index, row->IsHidden())) ++inserted;
  }
  // The stored number includes deleted rows, unlike the result. For 5 real rows with 1 deleted, at
  // most 4 are inserted but 5 is stored, and OnExpandingRealItem then compares 5 with 5 and
  // rebuilds nothing.
  pNode->SetRealReportViewItemCount(rv->GetRealItemCount());
  if (AutoExpandCollapseImage() && hNode && Items().Exists(hNode)) OnSwitchExpandCollapseImage(hNode, IsExpanded(hNode));
  EndExpansionRefresh(refresh);
  return inserted;
}

BOOL CNvxExplorerTreeView::OnInsertReportViewItem(Item* pNode, HTREEITEM hNode, CNvxReportViewItem*, UINT index,
                                                  BOOL bHidden) {
  // InsertEntry takes over the new item. Its result is null for a hidden row too, so it says
  // nothing certain about success, and TRUE is returned either way.
  InsertEntry(new Item(this, pNode, index, -1, Item::SelectRVIProperties), bHidden, hNode, TVI_LAST, 0);
  return TRUE;
}

BOOL CNvxExplorerTreeView::OnExpandingItem(HTREEITEM hItem, BOOL bExpand) {
  return OnExpandingRealItem(GetRealItem(hItem), hItem, bExpand);
}

BOOL CNvxExplorerTreeView::OnExpandingRealItem(Item* pItem, HTREEITEM hItem, BOOL bExpand) {
  // Collapsing is always allowed. Expanding is refused for an entry without an item object, such
  // as a placeholder.
  if (!bExpand) return TRUE;
  if (!pItem) return FALSE;
  UpdateConnection(hItem);
  if (!(pItem->GetConnectedTo() & Item::ConnectedToReportView) || pItem->GetConnectedWndDocumentStatic()) return TRUE;
  CNvxReportView* rv = pItem->GetConnectedReportView();
  if (!rv) return TRUE;
  // The window may be holding the document of another node. It gets this node's first, because the
  // row count compared next and the rows inserted after it are read from the view.
  UpdateDocumentOfConnectedView(pItem);
  long dummyType = -1;
  const BOOL hasDummy = DummyEntryFound(hItem, dummyType);
  const BOOL sameCount = rv->GetRealItemCount() == pItem->GetRealReportViewItemCount();
  // Rows are read when a placeholder stands in for them or when the number of real rows differs:
  // with 12 stored and 15 in the view, all are deleted and read again. A change that leaves the
  // number alone causes no rebuild here.
  if (sameCount && !hasDummy) return TRUE;
  if (hasDummy) DeleteDummyEntry(pItem, hItem);
  else DeleteRealChildItems(pItem, TRUE);
  OnInsertReportViewItems(pItem, hItem);
  pItem->SetConnectedWndIsReady(TRUE);
  // The pane is showing this very report view, whose document may just have changed to this
  // node's. Selecting the node brings the tree's selection into line with what is shown.
  if (CNvxExplorerSwitchedView* switched = GetSwitchedView(); switched && switched->GetSelectedWnd() == rv)
    SelectItem(hItem);
  return TRUE;
}

CNvxExplorerTreeViewItem* CNvxExplorerTreeView::GetRealItemConnected(const Item* pParent, UINT index) const {
  // Hidden rows are found too, and they must be: the refresh and view handlers get from here the
  // very rows they are to bring back.
  for (const auto& item : m_realItems)
    if ((item->GetConnectedTo() & Item::ConnectedToReportViewItem) && item->OwnerTreeViewItem() == pParent &&
        item->GetRealReportViewItemIndex() == index)
      return item.get();
  return nullptr;
}

CNvxExplorerTreeViewItem* CNvxExplorerTreeView::GetRealItemConnected(const CNvxReportView* pRv) const {
  if (!pRv) return nullptr;
  QWidget* window = const_cast<CNvxReportView*>(pRv);
  Item* item = GetRealItemConnected(platform::ui::windowHandle(window));
  // The window may have been recorded for one of its rows, in which case the node is the row's
  // owner. For an item of a kind without a report view the search climbs until an owner holds
  // exactly this window, and gives null if none does.
  if (item && item->GetConnectedTo() == Item::ConnectedToReportViewItem) item = item->OwnerTreeViewItem();
  if (item && !(item->GetConnectedTo() & Item::ConnectedToReportView)) {
    while (item && !(item->GetConnectedTo() == Item::ConnectedToReportView && item->GetConnectedWnd() == window))
      item = item->OwnerTreeViewItem();
  }
  return item;
}

// Expansion refresh -----------------------------------------------------------------------

CNvxExplorerTreeView::ExpansionRefresh CNvxExplorerTreeView::BeginExpansionRefresh(HTREEITEM hItem,
                                                                                   HTREEITEM hParent) const {
  // Decides before a change which item EndExpansionRefresh toggles after it. If node N is
  // collapsed under an expanded parent R, R is closed and reopened. If R is collapsed, it is
  // opened and closed again. If N and all its ancestors are expanded, nothing is toggled. It must
  // run before the change, since a deleted or hidden row has no handle left to start from; hParent
  // then takes its place.
  ExpansionRefresh refresh;
  refresh.item = hItem;
  if (hItem && !Items().Exists(hItem)) return refresh;
  const HTREEITEM parent = hItem ? Items().GetParentItem(hItem) : hParent;
  // The highest collapsed item on the path to the root; an item without a tree item (a
  // hidden one) counts as collapsed.
  HTREEITEM highest = nullptr;
  if (!hItem || !IsExpanded(hItem)) highest = hItem ? hItem : parent;
  bool itemIsHighest = highest != nullptr;
  for (HTREEITEM h = parent; h; h = Items().GetParentItem(h)) {
    // The loop runs on to the root, and each collapsed ancestor replaces the one found before, so
    // the topmost remains.
    if (IsExpanded(h)) continue;
    highest = h;
    itemIsHighest = false;
  }
  if (!highest) return refresh;
  if (itemIsHighest) {
    if (parent && IsExpanded(parent)) {
      refresh.anchor = parent;
      refresh.mode = ExpansionRefresh::ReExpand;
    }
  } else {
    refresh.anchor = highest;
    refresh.mode = ExpansionRefresh::ReCollapse;
  }
  return refresh;
}

void CNvxExplorerTreeView::EndExpansionRefresh(const ExpansionRefresh& refresh) {
  if (refresh.mode == ExpansionRefresh::None || !Items().Exists(refresh.anchor)) return;
  HTREEITEM temporary = nullptr;
  // If the changed row is gone and the anchor has no children left, a temporary entry gives the
  // anchor something to expand. It is removed directly from the control after the toggling.
  if ((!refresh.item || !Items().Exists(refresh.item)) && !Items().ItemHasChildren(refresh.anchor))
    temporary = CNvxTreeView::InsertEntry(kDummyText, -1, refresh.anchor, TVI_LAST, DefaultItemImageEntry());
  const BOOL reCollapse = refresh.mode == ExpansionRefresh::ReCollapse;
  // The first call moves the anchor out of its state and the second puts it back, so a collapsed
  // anchor ends collapsed and an expanded one expanded.
  SetExpandedQuietly(refresh.anchor, reCollapse);
  SetExpandedQuietly(refresh.anchor, !reCollapse);
  if (temporary) Items().DeleteItem(temporary);
}

void CNvxExplorerTreeView::SetExpandedQuietly(HTREEITEM hItem, BOOL bExpanded) {
  // The state first: the tree widget's own signal then finds nothing to do.
  Items().SetItemState(hItem, bExpanded ? static_cast<UINT>(TVIS_EXPANDED) : 0u, TVIS_EXPANDED);
  const QModelIndex index = Items().IndexOf(hItem);
  if (index.isValid()) GetTreeWidget()->setExpanded(index, bExpanded != FALSE);
}

// Report-view notifications ---------------------------------------------------------------

CNvxExplorerTreeViewItem* CNvxExplorerTreeView::NodeOfNotification(WPARAM wParam) const {
  if (m_bDestroying) return nullptr;
  Item* node = GetRealItemConnected(reinterpret_cast<const CNvxReportView*>(wParam));
  long dummyType = -1;
  // Null makes the handlers ignore the message. That holds for unknown senders and hidden nodes,
  // and also for a node that still has its placeholder: its rows have not been read, and opening
  // it will read them all as they are then.
  if (!node || !node->GetTreeItem() || DummyEntryFound(node->GetTreeItem(), dummyType)) return nullptr;
  return node;
}

LRESULT CNvxExplorerTreeView::OnReportViewItemCleanup(WPARAM wParam, LPARAM) {
  // A cleanup that comes from the tree's own change of document is ignored; OnExpandingRealItem or
  // the selection code deals with the rows in that case.
  if (m_bUpdatingDocument || !GetViewDocument()) return 0;
  Item* node = NodeOfNotification(wParam);
  if (!node) return 0;
  const HTREEITEM hNode = node->GetTreeItem();
  const BOOL wasStopped = StopWindowUpdate();
  const HTREEITEM selected = Items().GetSelectedItem();
  for (HTREEITEM h = selected ? Items().GetParentItem(selected) : nullptr; h; h = Items().GetParentItem(h)) {
    if (h != hNode) continue;
    // If the selection is a row below the node, it moves up to the node before the rows are
    // deleted. This has to come before HoldTreeState, because OnSelectItem discards a held state.
    SelectItem(hNode);
    break;
  }
  // Uses the selection remembered from before the move to the node, so the path leads to the row
  // the user had selected. The copies must be taken while the rows still exist.
  HoldTreeState(selected, hNode, reinterpret_cast<CNvxReportView*>(wParam));
  DeleteRealChildItems(node, TRUE);
  if (!wasStopped) ContinueWindowUpdate(FALSE);
  return 0;
}

LRESULT CNvxExplorerTreeView::OnReportViewItemDisplayEnd(WPARAM wParam, LPARAM lParam) {
  if (lParam == 0 || m_bUpdatingDocument || !GetViewDocument()) return 0;
  Item* node = NodeOfNotification(wParam);
  if (!node) return 0;
  const HTREEITEM hNode = node->GetTreeItem();
  const BOOL wasStopped = StopWindowUpdate();
  // Rows are added without removing old ones, so the cleanup notification must have come first.
  // The held state is restored last, because it is matched against the new rows.
  OnInsertReportViewItems(node, hNode);
  RestoreHeldTreeState(hNode, reinterpret_cast<CNvxReportView*>(wParam));
  if (!wasStopped) ContinueWindowUpdate(FALSE);
  return 0;
}

LRESULT CNvxExplorerTreeView::OnReportViewItemRefresh(WPARAM wParam, LPARAM lParam) {
  if (!GetViewDocument()) return 0;
  Item* node = NodeOfNotification(wParam);
  Item* row = node ? GetRealItemConnected(node, static_cast<UINT>(lParam)) : nullptr;
  if (!row) return 0;
  // A refresh also brings a hidden row back, and its text is then read anew for the entry just
  // made.
  if (row->IsHidden()) ViewRealItem(row, TRUE);
  RefreshRealItemText(row, FALSE);
  return 0;
}

LRESULT CNvxExplorerTreeView::OnReportViewItemAppend(WPARAM wParam, LPARAM lParam) {
  Item* node = NodeOfNotification(wParam);
  if (!node) return 0;
  // Counted before the row is looked up, and for hidden rows as well, so that the stored number
  // keeps up with the view's: 7 becomes 8. If it lagged behind, the next expansion would delete
  // and read all the rows again.
  node->SetRealReportViewItemCount(node->GetRealReportViewItemCount() + 1);
  // The node's own report view (the one the sender was found to be).
  CNvxReportView* rv = node->GetConnectedReportView();
  CNvxReportViewItem* row = rv ? rv->GetRealItem(static_cast<UINT>(lParam)) : nullptr;
  if (!row) return 0;
  const HTREEITEM hNode = node->GetTreeItem();
  const ExpansionRefresh refresh = BeginExpansionRefresh(hNode, nullptr);
  OnInsertReportViewItem(node, hNode, row, static_cast<UINT>(lParam), row->IsHidden());
  if (AutoExpandCollapseImage()) OnSwitchExpandCollapseImage(hNode, IsExpanded(hNode));
  EndExpansionRefresh(refresh);
  return 0;
}

LRESULT CNvxExplorerTreeView::OnReportViewItemHide(WPARAM wParam, LPARAM lParam) {
  Item* node = NodeOfNotification(wParam);
  Item* row = node ? GetRealItemConnected(node, static_cast<UINT>(lParam)) : nullptr;
  if (!row) return 0;
  const HTREEITEM hNode = node->GetTreeItem();
  // The row's handle is passed on while it still has one; HideRealItem clears it.
  const ExpansionRefresh refresh = BeginExpansionRefresh(row->GetTreeItem(), hNode);
  HideRealItem(row, TRUE);
  // Once the last visible row has gone there is nothing left to show as open, so the node gets its
  // collapsed image.
  if (AutoExpandCollapseImage() && !Items().ItemHasChildren(hNode)) OnSwitchExpandCollapseImage(hNode, FALSE);
  EndExpansionRefresh(refresh);
  return 0;
}

LRESULT CNvxExplorerTreeView::OnReportViewItemView(WPARAM wParam, LPARAM lParam) {
  Item* node = NodeOfNotification(wParam);
  Item* row = node ? GetRealItemConnected(node, static_cast<UINT>(lParam)) : nullptr;
  if (!row) return 0;
  const HTREEITEM hNode = node->GetTreeItem();
  // A hidden row has no handle, so the search starts from hNode as its parent.
  const ExpansionRefresh refresh = BeginExpansionRefresh(row->GetTreeItem(), hNode);
  ViewRealItem(row, TRUE);
  if (AutoExpandCollapseImage()) OnSwitchExpandCollapseImage(hNode, IsExpanded(hNode));
  EndExpansionRefresh(refresh);
  return 0;
}

LRESULT CNvxExplorerTreeView::OnReportViewItemDelete(WPARAM wParam, LPARAM lParam) {
  Item* node = NodeOfNotification(wParam);
  Item* row = node ? GetRealItemConnected(node, static_cast<UINT>(lParam)) : nullptr;
  if (!row) return 0;
  const HTREEITEM hNode = node->GetTreeItem();
  const ExpansionRefresh refresh = BeginExpansionRefresh(row->GetTreeItem(), hNode);
  // The node's stored number of rows is not lowered, because it counts deleted rows too, as in
  // OnInsertReportViewItems.
  DeleteRealItem(row, TRUE);
  // The deletion calls hooks that could remove the node as well, so its handle is checked before
  // it is used.
  if (AutoExpandCollapseImage() && Items().Exists(hNode) && !Items().ItemHasChildren(hNode))
    OnSwitchExpandCollapseImage(hNode, FALSE);
  EndExpansionRefresh(refresh);
  return 0;
}

LRESULT CNvxExplorerTreeView::OnReportViewItemDisable(WPARAM wParam, LPARAM lParam, BOOL bDisable) {
  Item* node = NodeOfNotification(wParam);
  Item* row = node ? GetRealItemConnected(node, static_cast<UINT>(lParam)) : nullptr;
  if (!row) return 0;
  row->DisableItem(bDisable);
  // A hidden row has no entry to mark; the flag set above makes ViewRealItem mark it when it
  // returns.
  if (const HTREEITEM h = row->GetTreeItem())
    Items().SetItemState(h, bDisable ? static_cast<UINT>(TVIS_CUT) : 0u, TVIS_CUT);
  return 0;
}

LRESULT CNvxExplorerTreeView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Between WM_DESTROY and the end of the object report-view notifications are ignored.
  if (message == WM_CREATE) m_bDestroying = FALSE;
  // Set before the base class sees the message, so notifications caused by its own teardown are
  // already ignored.
  if (message == WM_DESTROY) m_bDestroying = TRUE;
  return CNvxTreeView::WindowProc(message, wParam, lParam);
}

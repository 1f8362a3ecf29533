#include "Nvx/Dll/views/NvxExplorerTreeView.h"

#include "Nvx/Dll/views/NvxExplorerSwitchedView.h"
#include "Nvx/Dll/views/NvxExplorerView.h"
#include "Nvx/Dll/views/NvxSplitterViewWnd.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Window.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CNvxExplorerTreeViewItem, CObject)
IMPLEMENT_DYNCREATE(CNvxExplorerTreeView, CNvxTreeView)

// Real items ------------------------------------------------------------------------------

CNvxExplorerTreeViewItem::CNvxExplorerTreeViewItem(CNvxExplorerTreeView* pOwner, CNvxExplorerTreeViewItem* pParent,
                                                   const CString& text, long type)
    : m_pOwner(pOwner), m_pParent(pParent), m_nItemType(type), m_strText(text) {}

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

CNvxExplorerTreeViewItem::~CNvxExplorerTreeViewItem() {
  m_pOwner = nullptr;
  m_pParent = nullptr;
  m_hTreeItem = nullptr;
  m_pConnectedWnd = nullptr;
}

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
  if (m_bDisabled) text = platform::ui::GetSysColor(bSelected ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
}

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

CNvxExplorerTreeView::~CNvxExplorerTreeView() { RemoveAllRealItems(); }

CNvxExplorerView* CNvxExplorerTreeView::GetExplorerView() const {
  auto* splitter = dynamic_cast<CNvxSplitterViewWnd*>(parentWidget());
  return splitter ? dynamic_cast<CNvxExplorerView*>(splitter->parentWidget()) : nullptr;
}

CNvxExplorerSwitchedView* CNvxExplorerTreeView::GetSwitchedView() const {
  CNvxExplorerView* explorer = GetExplorerView();
  return explorer ? explorer->GetSwitchedView() : nullptr;
}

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

CNvxExplorerTreeViewItem* CNvxExplorerTreeView::GetRealParentItem(const Item* pItem) const {
  if (!pItem || !pItem->GetTreeItem()) return nullptr;
  return GetRealItem(Items().GetParentItem(pItem->GetTreeItem()));
}

HTREEITEM CNvxExplorerTreeView::InsertCollapsedNode(Item* pItem, BOOL bHidden, HTREEITEM hParent,
                                                    HTREEITEM hInsertAfter, long lParam) {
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
  std::unique_ptr<Item> owned(pItem);
  HTREEITEM h = nullptr;
  if (!bHidden) {
    CString text;
    if (!pItem->OnGetItemText(text, 0)) text = "-";
    if (kind == 2) h = CNvxTreeView::InsertExpandedNode(text, lParam, hParent, hInsertAfter, nImage);
    else if (kind == 1) h = CNvxTreeView::InsertCollapsedNode(text, lParam, hParent, hInsertAfter, nImage);
    else h = CNvxTreeView::InsertEntry(text, lParam, hParent, hInsertAfter, nImage);
    if (!h) return nullptr;
    if (pItem->IsDisabled()) Items().SetItemState(h, TVIS_CUT, TVIS_CUT);
  }
  pItem->IsNode(kind != 0);
  pItem->SetTreeItem(h);
  if (bHidden) pItem->HideItem(TRUE, static_cast<DWORD>(lParam), FALSE, -1);
  m_realItems.push_back(std::move(owned));
  return h;
}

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
  for (const auto& item : m_realItems) item->SetConnectedWndDocument(CNvxPtrSmart<CNvxDocument>());
  m_realItems.clear();
}

// Switching -------------------------------------------------------------------------------

BOOL CNvxExplorerTreeView::SwitchToView(HTREEITEM hItem, QWidget* pWnd) {
  CNvxExplorerSwitchedView* switched = GetSwitchedView();
  if (!switched) return FALSE;
  UINT index = 0;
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
  return pItem->GetConnectedTo() == Item::ConnectedToWnd ? pItem->GetConnectedWnd() : nullptr;
}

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

CNvxExplorerTreeViewItem* CNvxExplorerTreeView::GetRealItemConnected(HWND hWnd) const {
  const auto it = m_connections.find(hWnd);
  return it == m_connections.end() ? nullptr : GetRealItem(it->second);
}

BOOL CNvxExplorerTreeView::UpdateDocumentOfConnectedView(Item* pItem) {
  if (!pItem || pItem->GetConnectedTo() == Item::ConnectedToNothing || pItem->GetConnectedWndDocumentStatic()) return FALSE;
  if (pItem->GetConnectedWndDocumentSingle() && !pItem->GetConnectedWndDocument())
    pItem->SetConnectedWndDocument(OnGetConnectedWndDocumentSingle(pItem));
  QWidget* window = OnGetConnectedWnd(pItem);
  CNvxViewExtensions* view = window ? CNvxViewExtensions::CastObjectSafe(window) : nullptr;
  if (!view) return FALSE;
  if (view->GetViewDocument().Get() == pItem->GetConnectedWndDocument().Get()) {
    pItem->SetConnectedWndIsReady(TRUE);
    return FALSE;
  }
  if (pItem->GetConnectedWndDocumentSingle()) ReleaseAllDocumentsForWnd(window, pItem);
  m_bUpdatingDocument = TRUE;
  view->SetViewDocument(pItem->GetConnectedWndDocument());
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
  SetSuppress(SuppressSelecting, FALSE);
  SetSuppress(SuppressSelected, FALSE);
  SetSuppress(SuppressExpanding, FALSE);
  SetSuppress(SuppressDeletion, FALSE);
  if (CNvxExplorerSwitchedView* switched = GetSwitchedView()) switched->AddNotificationWnd(platform::ui::windowHandle(this));
}

BOOL CNvxExplorerTreeView::OnDeleteItem(HTREEITEM hItem) {
  if (Item* item = GetRealItem(hItem)) OnDeleteRealItem(item, hItem);
  return TRUE;
}

BOOL CNvxExplorerTreeView::OnSelectingItem(HTREEITEM hNew, HTREEITEM hOld, UINT nAction) {
  return OnSelectingRealItem(GetRealItem(hNew), hNew, GetRealItem(hOld), hOld, nAction);
}

BOOL CNvxExplorerTreeView::OnSelectingRealItem(Item* pNew, HTREEITEM hNew, Item*, HTREEITEM, UINT) {
  UpdateConnection(hNew);
  if (pNew && pNew->GetConnectedTo() == Item::ConnectedToWnd && !pNew->GetConnectedWndDocumentStatic())
    UpdateDocumentOfConnectedView(pNew);
  return TRUE;
}

void CNvxExplorerTreeView::OnSelectItem(HTREEITEM hNew, long lParamNew, HTREEITEM hOld, long lParamOld, UINT nAction) {
  Item* pNew = GetRealItem(hNew);
  if (m_bAutoSwitchView) OnSwitchToConnectedView(pNew, hNew);
  OnSelectRealItem(pNew, hNew, GetRealItem(hOld), hOld, nAction);
  CNvxTreeView::OnSelectItem(hNew, lParamNew, hOld, lParamOld, nAction);
}

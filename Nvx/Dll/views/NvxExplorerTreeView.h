#pragma once
// CNvxExplorerTreeView: the left pane of the explorer view, a tree view whose every item is
// described by a real item of its own (CNvxExplorerTreeViewItem). A real item may be
// connected to a window that the explorer's switched view shows while the item is
// selected; an item without one shows the blank view (member 0). The tree owns its real
// items (in insertion order, hidden ones included) and deletes them with itself. Items are
// always inserted with a real item: the text-only insertions answer null.
//
// The connected window is held in a QPointer: a window deleted elsewhere reads as none, and
// its item then shows the blank view.

#include "Nvx/Dll/views/NvxTreeView.h"

#include <QPointer>

#include <map>
#include <memory>
#include <vector>

class CNvxDocument;
class CNvxExplorerSwitchedView;
class CNvxExplorerTreeView;
class CNvxExplorerView;
class CNvxReportView;
class CNvxReportViewItem;

class NVX_API CNvxExplorerTreeViewItem : public CObject {
  DECLARE_DYNAMIC(CNvxExplorerTreeViewItem)

 public:
  // What the item is connected to; 12 (= 8 + 4) is a report-view row with a report view of
  // its own.
  enum eConnectedTo : long {
    ConnectedToNothing = 1,
    ConnectedToWnd = 2,
    ConnectedToReportView = 4,
    ConnectedToReportViewItem = 8
  };
  enum eImage { ImageCollapsed = 0, ImageExpanded = 1, ImageEntry = 2 };
  enum eSelectRVIBehavior { SelectRVIDisplay = 1, SelectRVIProperties = 2 };

  // Connected to nothing: ready, with a static document.
  CNvxExplorerTreeViewItem(CNvxExplorerTreeView* pOwner, CNvxExplorerTreeViewItem* pParent, const CString& text, long type);
  // Connected to a window (to nothing when pWnd is null); ready and static as bStatic.
  CNvxExplorerTreeViewItem(CNvxExplorerTreeView* pOwner, CNvxExplorerTreeViewItem* pParent, QWidget* pWnd,
                           const CString& text, long type, BOOL bStatic, BOOL bSingle);
  // Connected to a report view (its node: one child per row); with bStatic the document is
  // the report view's current one.
  CNvxExplorerTreeViewItem(CNvxExplorerTreeView* pOwner, CNvxExplorerTreeViewItem* pParent, CNvxReportView* pRv,
                           const CString& text, long type, BOOL bStatic, BOOL bSingle);
  // A row (real item index) of the parent's report view; disabled as the row is.
  CNvxExplorerTreeViewItem(CNvxExplorerTreeView* pOwner, CNvxExplorerTreeViewItem* pParent, UINT index, long type,
                           eSelectRVIBehavior behavior);
  // A row (real item index) of the parent's report view with a report view of its own;
  // disabled as the row is; with bStatic the document is pRv's current one.
  CNvxExplorerTreeViewItem(CNvxExplorerTreeView* pOwner, CNvxExplorerTreeViewItem* pParent, UINT index,
                           CNvxReportView* pRv, long type, BOOL bStatic, BOOL bSingle);
  CNvxExplorerTreeViewItem(const CNvxExplorerTreeViewItem&) = default;
  CNvxExplorerTreeViewItem& operator=(const CNvxExplorerTreeViewItem&) = default;
  ~CNvxExplorerTreeViewItem() override;

  // The report view of the parent item, and this row of it; null when there is none.
  virtual CNvxReportView* OnGetParentReportView() const;
  virtual CNvxReportViewItem* OnGetRealReportViewItem() const;
  // (UINT)-1: the tree's default image.
  virtual UINT OnGetItemImage(eImage image, int) { return static_cast<UINT>(-1); }
  // A row's text is first taken again from the row's main text ("-" without one).
  virtual BOOL OnGetItemText(CString& text, int);
  // A disabled item: window text when selected, grey text otherwise.
  virtual void OnGetItemColor(COLORREF& text, COLORREF& background, BOOL bSelected) const;
  // Told for every row item of a node after the node's report view got a new document.
  virtual void OnRestoreRealReportViewItemIndex(CNvxReportView*) {}

  long GetConnectedTo() const { return m_nConnectedTo; }
  // Only 1, 2, 4, 8 and 12 are taken.
  void SetConnectedTo(long connectedTo);
  CNvxExplorerTreeView* OwnerTreeView() const { return m_pOwner; }
  CNvxExplorerTreeViewItem* OwnerTreeViewItem() const { return m_pParent; }
  long GetItemType() const { return m_nItemType; }
  void SetItemType(long type) { m_nItemType = type; }
  BOOL IsNode() const { return m_bIsNode; }
  void IsNode(BOOL b) { m_bIsNode = b; }
  HTREEITEM GetTreeItem() const { return m_hTreeItem; }
  void SetTreeItem(HTREEITEM h) { m_hTreeItem = h; }
  const CString& GetItemText() const { return m_strText; }
  void SetItemText(const CString& text) { m_strText = text; }
  QWidget* GetConnectedWnd() const { return m_pConnectedWnd.data(); }
  CNvxReportView* GetConnectedReportView() const;
  void SetConnectedWnd(QWidget* pWnd) { m_pConnectedWnd = pWnd; }
  BOOL GetConnectedWndIsReady() const { return m_bReady; }
  void SetConnectedWndIsReady(BOOL b) { m_bReady = b; }
  const CNvxPtrSmart<CNvxDocument>& GetConnectedWndDocument() const { return m_document; }
  void SetConnectedWndDocument(const CNvxPtrSmart<CNvxDocument>& doc) { m_document = doc; }
  BOOL GetConnectedWndDocumentStatic() const { return m_bDocumentStatic; }
  void SetConnectedWndDocumentStatic(BOOL b) { m_bDocumentStatic = b; }
  BOOL GetConnectedWndDocumentSingle() const { return m_bDocumentSingle; }
  void SetConnectedWndDocumentSingle(BOOL b) { m_bDocumentSingle = b; }
  UINT GetRealReportViewItemCount() const { return m_nRowCount; }
  void SetRealReportViewItemCount(UINT n) { m_nRowCount = n; }
  UINT GetRealReportViewItemIndex() const { return m_nRowIndex; }
  void SetRealReportViewItemIndex(UINT n) { m_nRowIndex = n; }
  eSelectRVIBehavior GetSelectRVIBehavior() const { return m_selectBehavior; }
  void SetSelectRVIBehavior(eSelectRVIBehavior b) { m_selectBehavior = b; }
  BOOL IsHidden() const { return m_bHidden; }
  BOOL IsDisabled() const { return m_bDisabled; }
  void DisableItem(BOOL b) { m_bDisabled = b; }
  DWORD GetHeldItemData() const { return m_dwHeldData; }
  BOOL GetHeldItemHasDummy() const { return m_bHeldHasDummy; }
  long GetHeldItemDummyItemType() const { return m_nHeldDummyType; }
  // Hiding clears the tree item and keeps what it carried, to insert it again.
  void HideItem(BOOL bHide, DWORD data, BOOL bHadDummy, long dummyType);

 private:
  friend class CNvxExplorerTreeView;

  long m_nConnectedTo = ConnectedToNothing;
  CNvxExplorerTreeView* m_pOwner = nullptr;
  CNvxExplorerTreeViewItem* m_pParent = nullptr;
  long m_nItemType = 0;
  BOOL m_bIsNode = FALSE;
  HTREEITEM m_hTreeItem = nullptr;
  CString m_strText;
  QPointer<QWidget> m_pConnectedWnd;
  BOOL m_bReady = TRUE;
  CNvxPtrSmart<CNvxDocument> m_document;
  BOOL m_bDocumentStatic = TRUE;
  BOOL m_bDocumentSingle = FALSE;
  UINT m_nRowCount = 0;
  UINT m_nRowIndex = static_cast<UINT>(-1);
  eSelectRVIBehavior m_selectBehavior = SelectRVIProperties;
  BOOL m_bHidden = FALSE;
  BOOL m_bDisabled = FALSE;
  DWORD m_dwHeldData = 0;
  BOOL m_bHeldHasDummy = FALSE;
  long m_nHeldDummyType = -1;
  // Hidden because its parent was hidden (and shown again with it), not on its own.
  BOOL m_bHiddenWithParent = FALSE;
};

class NVX_API CNvxExplorerTreeView : public CNvxTreeView {
  DECLARE_DYNCREATE(CNvxExplorerTreeView)

 public:
  using Item = CNvxExplorerTreeViewItem;
  // A node of the held expanded tree: a copy of the real item of an expanded tree item and
  // its expanded children.
  struct ITEM_EXPANDED {
    std::unique_ptr<Item> item;
    std::vector<std::unique_ptr<ITEM_EXPANDED>> children;
  };
  // The text of the placeholder child that gives a node its expand button.
  static constexpr const char* kDummyText = "__DUMMY__";

  CNvxExplorerTreeView();
  ~CNvxExplorerTreeView() override;

  BOOL AutoSwitchView() const { return m_bAutoSwitchView; }
  void AutoSwitchView(BOOL b) { m_bAutoSwitchView = b; }
  BOOL AutoCallRvContextMenu() const { return m_bAutoCallRvContextMenu; }
  void AutoCallRvContextMenu(BOOL b) { m_bAutoCallRvContextMenu = b; }
  BOOL DeleteReportViewItemsAllowed() const { return m_bDeleteRvItemsAllowed; }
  void DeleteReportViewItemsAllowed(BOOL b) { m_bDeleteRvItemsAllowed = b; }

  // The explorer view holding this tree (its parent is a splitter window whose parent is
  // an explorer view), and that view's switched view; null otherwise.
  CNvxExplorerView* GetExplorerView() const;
  CNvxExplorerSwitchedView* GetSwitchedView() const;
  UINT GetRealItemCount() const { return static_cast<UINT>(m_realItems.size()); }
  Item* GetRealItem(UINT index) const { return index < m_realItems.size() ? m_realItems[index].get() : nullptr; }
  // The first visible real item of the tree item, with its index; null and (UINT)-1 when none.
  Item* GetRealItem(HTREEITEM hItem, UINT* pIndex = nullptr) const;
  Item* GetRealParentItem(const Item* pItem) const;

  using CNvxTreeView::InsertNode;
  // Items are inserted with a real item only.
  HTREEITEM InsertCollapsedNode(const std::string&, long, HTREEITEM, HTREEITEM = TVI_LAST, UINT = static_cast<UINT>(-1)) override {
    return nullptr;
  }
  HTREEITEM InsertExpandedNode(const std::string&, long, HTREEITEM, HTREEITEM = TVI_LAST, UINT = static_cast<UINT>(-1)) override {
    return nullptr;
  }
  HTREEITEM InsertEntry(const std::string&, long, HTREEITEM, HTREEITEM = TVI_LAST, UINT = static_cast<UINT>(-1)) override {
    return nullptr;
  }
  // The tree takes the item (also on failure, when it deletes it and answers null).
  virtual HTREEITEM InsertCollapsedNode(Item* pItem, BOOL bHidden, HTREEITEM hParent, HTREEITEM hInsertAfter, long lParam);
  virtual HTREEITEM InsertExpandedNode(Item* pItem, BOOL bHidden, HTREEITEM hParent, HTREEITEM hInsertAfter, long lParam);
  virtual HTREEITEM InsertNode(Item* pItem, BOOL bHidden, HTREEITEM hParent, HTREEITEM hInsertAfter, long lParam,
                               UINT nImage, BOOL bExpanded);
  virtual HTREEITEM InsertEntry(Item* pItem, BOOL bHidden, HTREEITEM hParent, HTREEITEM hInsertAfter, long lParam);
  // Deletes the item's children first, then its tree item (hooks and listeners with
  // bNotify), then the item; FALSE when its tree item stays.
  virtual BOOL DeleteRealItem(Item* pItem, BOOL bNotify);
  virtual UINT DeleteRealChildItems(Item* pItem, BOOL bNotify);

  // Shows the window in the switched view (the blank view 0 for null) and maps it to h;
  // FALSE without a switched view or for a window that is no member.
  BOOL SwitchToView(HTREEITEM hItem, QWidget* pWnd);
  virtual void OnSwitchToConnectedView(Item* pItem, HTREEITEM hItem) { SwitchToView(hItem, OnGetConnectedWnd(pItem)); }
  // The window the item shows: its own for a window item, null for the others here.
  virtual QWidget* OnGetConnectedWnd(const Item* pItem) const;
  virtual void UpdateConnection(HTREEITEM hItem);
  // The visible real item of the tree item the window shows, null when it shows none.
  virtual Item* GetRealItemConnected(HWND hWnd) const;
  // Puts the item's document into its window's view; FALSE for an item connected to
  // nothing, a static document, a window without the view mix-in or a document already
  // there.
  virtual BOOL UpdateDocumentOfConnectedView(Item* pItem);
  virtual CNvxPtrSmart<CNvxDocument> OnGetConnectedWndDocumentSingle(const Item*) const { return {}; }
  // Every real item connected to the window releases its document, but the one kept.
  void ReleaseAllDocumentsForWnd(QWidget* pWnd, const Item* pKept);

  // Hidden items keep their real item; their tree item is deleted without hooks and comes
  // back with ViewRealItem after the visible sibling with the largest smaller row index. A
  // node shown again brings back the children its hiding hid, not those hidden on their own.
  virtual BOOL HideRealItem(Item* pItem, BOOL bNotify);
  virtual UINT HideRealChildItems(Item* pItem, BOOL bNotify);
  virtual BOOL ViewRealItem(Item* pItem, BOOL bNotify);
  // The placeholder child "__DUMMY__" (item data: its type) under a node without children.
  virtual BOOL InsertDummyEntry(Item* pItem, HTREEITEM hParent, long dummyType);
  virtual BOOL DeleteDummyEntry(Item* pItem, HTREEITEM hParent);
  virtual BOOL DummyEntryFound(HTREEITEM hParent, long& dummyType) const;
  // The tree item's text and image from the real item ("-" and the default image when it
  // gives none); the index forms ignore an index out of range.
  virtual void RefreshRealItemText(UINT index, BOOL b);
  virtual void RefreshRealItemText(Item* pItem, BOOL b);
  virtual void RefreshRealItemImage(UINT index, BOOL b);
  virtual void RefreshRealItemImage(Item* pItem, BOOL b);

  // While rows are rebuilt below the anchor: the path from the selected item up to the
  // anchor and the expanded tree from the anchor's top-level ancestor are held, by copies
  // of the real items; restoring expands what was expanded and selects the deepest item of
  // the path found again (equal kind, type, node flag and text).
  virtual void HoldTreeState(HTREEITEM hSelected, HTREEITEM hAnchor, CNvxReportView* pRv);
  virtual void RestoreHeldTreeState(HTREEITEM hAnchor, CNvxReportView* pRv);
  virtual void CleanHeldTreeState();
  virtual BOOL CompareHeldRealItem(const Item* pHeld, const Item* pItem) const;
  virtual Item* CopyRealItem(const Item* pItem) const { return new Item(*pItem); }
  BOOL HasHeldTreeState() const { return m_hHeldAnchor != nullptr; }

  // The report-view notifications the tree hears (display, cleanup, refresh, append, hide,
  // delete, disable: 0x13F); selection, check and sort order are not.
  static constexpr LONG kReportViewNotifications = 0x13F;
  // Every available report view of the switched view, and each one made later, reports to
  // this tree: its deletion, hide, refresh and disable notifications are switched on.
  virtual void OnSetupReportViewNotifications();
  virtual void SetupReportViewNotifications(CNvxReportView* pRv);
  // One entry per row of the node's report view that is not deleted (hidden rows as hidden
  // items); the node's row count becomes the report view's. Returns the rows inserted.
  virtual UINT OnInsertReportViewItems(Item* pNode, HTREEITEM hNode);
  virtual BOOL OnInsertReportViewItem(Item* pNode, HTREEITEM hNode, CNvxReportViewItem* pRow, UINT index, BOOL bHidden);
  // Expanding a report-view node with a switchable document puts its document into the
  // report view and builds its rows anew when the count changed or the placeholder stands.
  virtual BOOL OnExpandingRealItem(Item* pItem, HTREEITEM hItem, BOOL bExpand);
  // The first row item of the parent with that row index; the node that shows the report
  // view (a row gives its node unless it has a report view of its own).
  virtual Item* GetRealItemConnected(const Item* pParent, UINT index) const;
  virtual Item* GetRealItemConnected(const CNvxReportView* pRv) const;

  void OnInitialUpdate() override;

  // The report view's menus for a tree item, with the report-view context menu switched
  // on: a report-view node shows its view's background menu, a row its row's menu (the
  // point in tree-client coordinates).
  virtual void OnRealItemContextMenu(Item* pItem, HTREEITEM hItem, UINT nFlags, CPoint point);
  virtual BOOL OnCheckingRealItem(Item*, HTREEITEM, BOOL) { return TRUE; }
  virtual void OnCheckRealItem(Item*, HTREEITEM, BOOL) {}
  virtual void OnExpandRealItem(Item*, HTREEITEM, BOOL) {}

 protected:
  virtual void OnHideRealItem(Item*, HTREEITEM) {}
  virtual void OnViewRealItem(Item*, HTREEITEM) {}
  virtual void HoldTreeStateExpandedRecursive(HTREEITEM hItem, ITEM_EXPANDED& held);
  virtual void RestoreHeldTreeStateExpandedRecursive(Item* pParent, const ITEM_EXPANDED& held);
  void OnSwitchExpandCollapseImage(HTREEITEM hItem, BOOL bExpanded) override;
  // Deletes every tree item and real item with the notifications off.
  void CleanupItems();
  virtual void OnDeleteRealItem(Item*, HTREEITEM) {}
  virtual BOOL OnSelectingRealItem(Item* pNew, HTREEITEM hNew, Item* pOld, HTREEITEM hOld, UINT nAction);
  // A report-view node puts its view back to the list; a row is focused and selected in
  // its report view (shown in the list or as properties, after its select behaviour).
  virtual void OnSelectRealItem(Item* pNew, HTREEITEM hNew, Item* pOld, HTREEITEM hOld, UINT nAction);
  BOOL OnCheckingItem(HTREEITEM hItem, BOOL bCheck) override;
  void OnCheckItem(HTREEITEM hItem, BOOL bCheck) override;
  void OnExpandItem(HTREEITEM hItem, BOOL bExpanded) override;
  void OnItemContextMenu(HTREEITEM hItem, UINT nFlags, CPoint point) override;
  void OnItemBkContextMenu(CPoint point) override;
  void OnGetItemColor(HTREEITEM hItem, COLORREF& clrText, COLORREF& clrTextBk) const override;
  // Delete on a row deletes it in its report view when both the tree and the report view
  // allow deleting; the tree item goes with the report view's deletion notification.
  BOOL OnTreeKeyDown(UINT nVKey) override;
  // After a node's report view got a new document: its row items are told, and take their
  // disabled state (and cut mark) from their rows again.
  void UpdateReportViewItemIndexForAllItems(Item* pNode);
  void UpdateDisableStateForAllItems(Item* pNode);
  // The report view's notifications (wParam the report view, lParam the row, the number of
  // rows shown for the display end).
  LRESULT OnReportViewItemCleanup(WPARAM wParam, LPARAM lParam);
  LRESULT OnReportViewItemDisplayEnd(WPARAM wParam, LPARAM lParam);
  LRESULT OnReportViewItemRefresh(WPARAM wParam, LPARAM lParam);
  LRESULT OnReportViewItemAppend(WPARAM wParam, LPARAM lParam);
  LRESULT OnReportViewItemHide(WPARAM wParam, LPARAM lParam);
  LRESULT OnReportViewItemView(WPARAM wParam, LPARAM lParam);
  LRESULT OnReportViewItemDisable(WPARAM wParam, LPARAM lParam, BOOL bDisable);
  BOOL OnDeleteItem(HTREEITEM hItem) override;
  BOOL OnSelectingItem(HTREEITEM hNew, HTREEITEM hOld, UINT nAction) override;
  BOOL OnExpandingItem(HTREEITEM hItem, BOOL bExpand) override;
  // A row deleted in a report view leaves the tree (WM_NVX_REPORTVIEW_ITEM_DELETE).
  LRESULT OnReportViewItemDelete(WPARAM wParam, LPARAM lParam);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnSelectItem(HTREEITEM hNew, long lParamNew, HTREEITEM hOld, long lParamOld, UINT nAction) override;
  void AddRealItem(Item* pItem) { m_realItems.emplace_back(pItem); }
  void RemoveRealItem(Item* pItem);
  void RemoveAllRealItems();

 private:
  HTREEITEM InsertRealItem(Item* pItem, BOOL bHidden, HTREEITEM hParent, HTREEITEM hInsertAfter, long lParam,
                           UINT nImage, int kind);
  // Around a change of the children below an item (or, for an item without a tree item,
  // below hParent): the anchor whose expanded state is toggled back and forth afterwards,
  // so that expand buttons and the expanded-once state follow the new children.
  struct ExpansionRefresh {
    HTREEITEM item = nullptr;
    HTREEITEM anchor = nullptr;
    enum { None, ReExpand, ReCollapse } mode = None;
  };
  ExpansionRefresh BeginExpansionRefresh(HTREEITEM hItem, HTREEITEM hParent) const;
  void EndExpansionRefresh(const ExpansionRefresh& refresh);
  // Sets the expanded state of an item without hooks or listener messages.
  void SetExpandedQuietly(HTREEITEM hItem, BOOL bExpanded);
  // The node that shows the report view and the tree item of its rows; null when it has
  // none or its rows were never built (the placeholder stands).
  Item* NodeOfNotification(WPARAM wParam) const;

  BOOL m_bAutoSwitchView = TRUE;
  BOOL m_bAutoCallRvContextMenu = FALSE;
  BOOL m_bDeleteRvItemsAllowed = TRUE;
  BOOL m_bUpdatingDocument = FALSE;
  BOOL m_bDestroying = FALSE;
  HTREEITEM m_hHeldAnchor = nullptr;
  CNvxReportView* m_pHeldReportView = nullptr;
  std::vector<std::unique_ptr<Item>> m_heldPath;
  std::unique_ptr<ITEM_EXPANDED> m_pHeldExpanded;
  std::map<HWND, HTREEITEM> m_connections;
  std::vector<std::unique_ptr<Item>> m_realItems;
};

#pragma once
// CNvxTreeView: the library's tree view, a view holding one tree (a QTreeView, id 1001, over
// the items' model with stable handles). It adds check boxes that can propagate to children
// and parents, hooks for every tree event that may veto it, a broadcast of tree events to
// listener windows, recursive collapsing, expanded/collapsed node images and expanding
// while a drag hovers (401 ms to 5 s on the process clock). Every change, by the user or by
// program, passes one gate per kind (CheckItem..., DeleteItem, SelectItem, Expand), so a
// hook's veto holds either way. A new tree view has all suppress flags set: it calls no
// hook and sends nothing until the owner clears the flags it wants. Texts are UTF-8; a label
// that is no UTF-8 (a file name's bytes) is edited through platform/text's file-name text and
// comes back with its bytes.
// Labels are edited only by program (EditLabel, after OnBeginLabelEdit allowed it) in the
// tree's line edit, which the view's label editor (a CNvxEditString) takes over, through
// platform/ui's label editor: the text selected, committed by Enter or a click inside the
// tree, dropped by Escape, Alt, a menu, a right click, the focus going elsewhere; the end of
// the edit reaches OnEndLabelEdit once the editor has closed. Context menus (mouse and
// keyboard) and the Delete and Insert keys reach hooks. An optional one-column header
// (a CNvxHeaderCtrl, id 1000, disabled) sits above the tree with the tree's font. An item
// dragged out of the tree carries CacheClipboardData's data in a modal drag; a move (offered
// only where cut and delete are allowed) removes it afterwards, and the tree takes no drop
// on the dragged item or below it. With custom item colours each item's text and background
// come from OnGetItemColor.

#include "Nvx/Dll/NvxImageList.h"
#include "Nvx/Dll/NvxString.h"
#include "Nvx/Dll/views/NvxTreeDrag.h"
#include "Nvx/Dll/views/NvxTreeItems.h"
#include "Nvx/Dll/views/NvxView.h"

#include <QLineEdit>
#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

class CNvxEditString;
class CNvxHeaderCtrl;
class CNvxSubclassWnd;
class QMimeData;

class QTreeView;

namespace platform::ui {
class LabelEditor;
}

class NVX_API CNvxTreeView : public CNvxView {
  DECLARE_DYNCREATE(CNvxTreeView)

 public:
  enum eNotifyItem { NotifyItemDelete = 1, NotifyItemSelect = 2, NotifyItemCheck = 4, NotifyItemExpand = 8 };

  explicit CNvxTreeView(QWidget* parent = nullptr);
  ~CNvxTreeView() override;

  CNvxTreeItems& Items() { return m_items; }
  const CNvxTreeItems& Items() const { return m_items; }
  QTreeView* GetTreeWidget() const { return m_pTree; }

  BOOL ShowCheckboxes() const { return m_bShowCheckboxes; }
  void ShowCheckboxes(BOOL bShow);
  BOOL AutoAdjustCheckboxes() const { return m_bAutoAdjustCheckboxes; }
  // Stored only while check boxes are shown.
  void AutoAdjustCheckboxes(BOOL bAuto);
  BOOL AutoExpandCollapseImage() const { return m_bAutoExpandCollapseImage; }
  void AutoExpandCollapseImage(BOOL b) { m_bAutoExpandCollapseImage = b; }
  BOOL AutoCollapseRecursively() const { return m_bAutoCollapseRecursively; }
  void AutoCollapseRecursively(BOOL b) { m_bAutoCollapseRecursively = b; }
  BOOL AutoExpandOnDragOver() const { return m_bAutoExpandOnDragOver; }
  void AutoExpandOnDragOver(BOOL b) { m_bAutoExpandOnDragOver = b; }
  UINT DefaultItemImageExpanded() const { return m_nImageExpanded; }
  UINT DefaultItemImageCollapsed() const { return m_nImageCollapsed; }
  UINT DefaultItemImageEntry() const { return m_nImageEntry; }
  // Each index is taken only while the tree has an image list holding it.
  void DefaultItemImages(UINT nExpanded, UINT nCollapsed, UINT nEntry);
  // Whether OnInitialUpdate builds the default image list (TRUE at start).
  void SetCreateDefaultImageList(BOOL bCreate) { m_bCreateDefaultImageList = bCreate; }
  // The tree's image list, null while it has none.
  CNvxImageList* GetImageList() { return m_bHasImageList ? &m_imageList : nullptr; }
  void OnInitialUpdate() override;
  BOOL GetCutAllowed() const { return m_bCutAllowed; }
  void SetCutAllowed(BOOL b) { m_bCutAllowed = b; }
  BOOL GetMoveAllowed() const { return m_bMoveAllowed; }
  void SetMoveAllowed(BOOL b) { m_bMoveAllowed = b; }
  BOOL GetDeleteAllowed() const { return m_bDeleteAllowed; }
  void SetDeleteAllowed(BOOL b) { m_bDeleteAllowed = b; }
  // Flicker-free drawing of the header (the tree, a Qt item view, always paints through
  // its backing store); a new view takes the class-wide default (TRUE at start).
  BOOL QuickDraw() const { return m_bQuickDraw; }
  void QuickDraw(BOOL bQuickDraw);
  static BOOL QuickDrawDefault() { return StaticQuickDraw(); }
  static void QuickDrawDefault(BOOL bQuickDraw) { StaticQuickDraw() = bQuickDraw ? TRUE : FALSE; }
  static BOOL& StaticQuickDraw();
  // Whether OnGetItemColor gives the items' text and background colours (FALSE at start).
  BOOL CustomItemColors() const { return m_bCustomItemColors; }
  void CustomItemColors(BOOL bCustom);

  // Suppress flags, in the order deletion, selecting, selected, checking, checked,
  // expanding, expanded.
  enum eSuppress { SuppressDeletion, SuppressSelecting, SuppressSelected, SuppressChecking, SuppressChecked,
                   SuppressExpanding, SuppressExpanded, SuppressCount };
  virtual BOOL GetSuppressAllNotifications() const;
  virtual BOOL GetSuppressDeletionNotifications() const { return GetSuppress(SuppressDeletion); }
  virtual BOOL GetSuppressSelectingNotifications() const { return GetSuppress(SuppressSelecting); }
  virtual BOOL GetSuppressSelectedNotifications() const { return GetSuppress(SuppressSelected); }
  virtual BOOL GetSuppressCheckingNotifications() const { return GetSuppress(SuppressChecking); }
  virtual BOOL GetSuppressCheckedNotifications() const { return GetSuppress(SuppressChecked); }
  virtual BOOL GetSuppressExpandingNotifications() const { return GetSuppress(SuppressExpanding); }
  virtual BOOL GetSuppressExpandedNotifications() const { return GetSuppress(SuppressExpanded); }
  virtual void SetSuppressAllNotifications(BOOL b);
  virtual void SetSuppressDeletionNotifications(BOOL b) { SetSuppress(SuppressDeletion, b); }
  virtual void SetSuppressSelectingNotifications(BOOL b) { SetSuppress(SuppressSelecting, b); }
  virtual void SetSuppressSelectedNotifications(BOOL b) { SetSuppress(SuppressSelected, b); }
  virtual void SetSuppressCheckingNotifications(BOOL b) { SetSuppress(SuppressChecking, b); }
  virtual void SetSuppressCheckedNotifications(BOOL b) { SetSuppress(SuppressChecked, b); }
  virtual void SetSuppressExpandingNotifications(BOOL b) { SetSuppress(SuppressExpanding, b); }
  virtual void SetSuppressExpandedNotifications(BOOL b) { SetSuppress(SuppressExpanded, b); }
  // The flag of one family by its number (the named pairs above are the class's interface).
  BOOL GetSuppress(eSuppress which) const { return m_bSuppress[which]; }
  void SetSuppress(eSuppress which, BOOL b) { m_bSuppress[which] = b; }
  virtual void SaveAllSuppressNotifications();
  virtual BOOL RestoreAllSuppressNotifications();

  virtual BOOL DeleteItem(HTREEITEM hItem, BOOL bNotify);
  virtual UINT DeleteChildItems(HTREEITEM hItem, BOOL bNotify);
  // FALSE when the control cannot set the box or the hook refused.
  virtual BOOL CheckItem(HTREEITEM hItem, BOOL bCheck, BOOL bNotify);
  virtual BOOL CheckItemAutoAdjust(HTREEITEM hItem, BOOL bCheck, BOOL bNotify);
  // The user's toggle: asks the hook, then (as the posted message would) sets the box and
  // runs the begin / internal / end sequence. FALSE when refused.
  BOOL ToggleCheckByUser(HTREEITEM hItem);
  virtual void FireOnSelectForSelectedItem();
  virtual void AddItemNotification(HWND hWnd, long nMask);
  virtual void RemoveItemNotification(HWND hWnd, long nMask);

  virtual HTREEITEM InsertNode(const std::string& text, long lParam, HTREEITEM hParent, HTREEITEM hInsertAfter,
                               UINT nImage, UINT nState, UINT nStateMask);
  virtual HTREEITEM InsertCollapsedNode(const std::string& text, long lParam, HTREEITEM hParent,
                                        HTREEITEM hInsertAfter = TVI_LAST, UINT nImage = static_cast<UINT>(-1));
  virtual HTREEITEM InsertExpandedNode(const std::string& text, long lParam, HTREEITEM hParent,
                                       HTREEITEM hInsertAfter = TVI_LAST, UINT nImage = static_cast<UINT>(-1));
  virtual HTREEITEM InsertEntry(const std::string& text, long lParam, HTREEITEM hParent,
                                HTREEITEM hInsertAfter = TVI_LAST, UINT nImage = static_cast<UINT>(-1));

  // The selection gate: FALSE when the hook refused.
  BOOL SelectItem(HTREEITEM hItem);
  // The expansion gate (TVE_EXPAND, TVE_COLLAPSE, TVE_TOGGLE): FALSE when refused.
  BOOL Expand(HTREEITEM hItem, UINT nCode);
  BOOL IsExpanded(HTREEITEM hItem) const { return m_items.GetItemState(hItem, TVIS_EXPANDED) != 0; }
  // The first direct child of hParent with exactly that text.
  HTREEITEM FindItem(HTREEITEM hParent, const std::string& text) const;

  // Drag hover over an item: expands a collapsed node with children after 401 ms (and
  // before 5 s) over the same item.
  virtual void CheckAutoExpandOnDragOver(HTREEITEM hItem);
  // Puts CacheClipboardData's data on the clipboard (a cut then removes the item) or, with
  // bDragDrop, into a modal drag offering NvxTreeDragEffects; a move that ends it removes the
  // item when cut and delete are allowed. FALSE when a removal was refused.
  virtual BOOL DoCutCopy(HTREEITEM hItem, BOOL bCut, BOOL bDragDrop = FALSE);
  // TVN_BEGINDRAG: the user drags hItem out of the tree (DoCutCopy with drag and drop).
  void OnNtfyBeginDrag(HTREEITEM hItem);
  // The item being dragged out of this tree, null when none.
  HTREEITEM GetDragSourceItem() const { return m_hDragSource; }
  // Pastes data (the clipboard's when null) onto an item: PasteClipboardData.
  BOOL DoPaste(HTREEITEM hItem, const QMimeData* pData, const CPoint* pPoint, DWORD* pEffect);
  // A drag over the view at point (view client coordinates): an acceptable item gets the
  // drop highlight and answers a move, or a copy with Ctrl (MK_CONTROL in nKeyState);
  // elsewhere DROPEFFECT_NONE. Hovering expands, edges scroll.
  DWORD OnDragOver(const QMimeData* pData, DWORD nKeyState, CPoint point);
  // The drop: DoPaste on the item at point, FALSE elsewhere.
  BOOL OnDrop(const QMimeData* pData, DWORD dropEffect, CPoint point);
  // While dragging near an edge of the tree (10 pixels), one line of scrolling each time
  // more than 300 ms went by since the last; point in tree-client coordinates.
  void CheckAutoScroll(CPoint point);
  HTREEITEM GetDropHighlightItem() const { return m_hDropHighlight; }

  BOOL StopWindowUpdate() override;
  void ContinueWindowUpdate(BOOL bErase) override;

  BOOL ShowHeader() const { return m_bShowHeader; }
  // Hiding destroys the header window (the tree stays until the next arrangement);
  // showing makes it and arranges, or replaces its item when it exists.
  void ShowHeader(BOOL bShow, const CString& text = CString(), UINT fmt = 0);
  CString HeaderText() const { return m_strHeaderText; }
  // Replaces the header item's text and, unless fmt is (UINT)-1, its format.
  void HeaderText(const CString& text, UINT fmt = static_cast<UINT>(-1));
  // The header control (made with the view); its window exists only while the header is
  // shown.
  CNvxHeaderCtrl* GetHeaderCtrl() const { return m_pHeader.get(); }
  // The header's height: the tree font's text height plus 4, -1 before the first header.
  int GetHeaderHeight() const { return m_nHeaderHeight; }

  // TVM_EDITLABEL: opens the item's label editor when OnBeginLabelEdit allows; the tree's
  // line edit, null when none opened.
  QLineEdit* EditLabel(HTREEITEM hItem);
  // The open label edit, null when none is open.
  QLineEdit* GetEditControl() const { return m_pEditControl.data(); }
  // The label editor (made at the first edit, kept for later ones), null before.
  CNvxEditString* GetLabelEditor() const { return m_pLabelEditor.get(); }
  // WM_CONTEXTMENU at a screen point, (-1, -1) from the keyboard: the item under the point
  // (selected first) or the selected item, else the background; points passed to the hooks
  // are in tree-client coordinates.
  void OnContextMenu(CPoint pointScreen);

 protected:
  virtual BOOL OnDeleteItem(HTREEITEM) { return TRUE; }
  virtual BOOL OnSelectingItem(HTREEITEM, HTREEITEM, UINT) { return TRUE; }
  virtual void OnSelectItem(HTREEITEM hNew, long lParamNew, HTREEITEM hOld, long lParamOld, UINT nAction);
  virtual BOOL OnCheckingItem(HTREEITEM, BOOL) { return TRUE; }
  virtual void OnCheckItemBegin(BOOL) {}
  virtual void OnCheckItem(HTREEITEM, BOOL) {}
  virtual void OnCheckItemEnd(BOOL) {}
  virtual BOOL OnExpandingItem(HTREEITEM, BOOL) { return TRUE; }
  virtual void OnExpandItem(HTREEITEM hItem, BOOL bExpanded);
  virtual void OnSwitchExpandCollapseImage(HTREEITEM hItem, BOOL bExpanded);
  virtual void OnArrangeControls();
  virtual BOOL CollapseAllChildren(HTREEITEM hItem);
  virtual void OnCheckItemInternal(HTREEITEM hItem, BOOL bChecked);
  virtual void SendNotificationToNotifyItems(eNotifyItem nItem, UINT nMsg, LPARAM lParam);
  void CheckTreeChildrenRecursive(HTREEITEM hItem, BOOL bCheck, BOOL bNotify);
  void CheckParentsUpToRoot(HTREEITEM hItem, BOOL bNotify);
  void UncheckParentsUpToRootIfAllSiblingsAreUnchecked(HTREEITEM hItem, BOOL bNotify);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The default beep of failed folder operations (a seam for tests).
  virtual void Beep();
  // TVN_BEGINLABELEDIT: FALSE keeps the editor closed.
  virtual BOOL OnBeginLabelEdit(HTREEITEM) { return TRUE; }
  // TVN_ENDLABELEDIT with the new text: TRUE puts it on the item (when it still exists).
  virtual BOOL OnEndLabelEdit(HTREEITEM, const std::string&) { return TRUE; }
  virtual void OnItemContextMenu(HTREEITEM hItem, UINT nFlags, CPoint point) {}
  virtual void OnItemBkContextMenu(CPoint point) {}
  // TVN_KEYDOWN of the tree for VK_DELETE and VK_INSERT: TRUE when the key was taken.
  virtual BOOL OnTreeKeyDown(UINT nVKey) { return FALSE; }
  // Points of extension of the clipboard and of drops: what a copy puts into data, whether
  // data may land on an item, and the paste itself (all refuse by default).
  virtual void CacheClipboardData(HTREEITEM hItem, QMimeData& data);
  // The modal drag of data (owned by the drag) offering effects; the effect it ended with.
  virtual DWORD DoDragDrop(QMimeData* data, DWORD effects);
  // The colours of an item while custom item colours are on; both start as the tree's text
  // and background colours, and what the hook leaves unchanged is drawn as usual.
  virtual void OnGetItemColor(HTREEITEM, COLORREF& /*clrText*/, COLORREF& /*clrTextBk*/) const {}
  virtual BOOL DropDataObjectAcceptable(HTREEITEM, const QMimeData*, BOOL) { return FALSE; }
  virtual BOOL PasteClipboardData(HTREEITEM, const QMimeData*, const CPoint*, DWORD*) { return FALSE; }
  void ShowDropHighlight(HTREEITEM hItem);
  void HideDropHighlight();
  // The label editor takes over the open line edit and gets the item's text.
  void SubclassEditControl();
  // The in-place editing of the tree's labels (how an edit starts and ends).
  platform::ui::LabelEditor& Labels() const { return *m_pLabels; }
  // The 22 default pictures (NvxTreeImages.h) as the tree's image list, pure red as mask;
  // TRUE when the list was attached.
  BOOL AddItemImagesDefault();
  // Makes the header window with one item (text, format, the height as width).
  virtual void CreateHeader(const QFont& font);

 private:
  // Sets one box when allowed; TRUE when it changed.
  BOOL SetBoxAsked(HTREEITEM hItem, BOOL bCheck, BOOL bAsk);
  void AnnounceCheck(HTREEITEM hItem, BOOL bCheck);
  void SyncExpansion(HTREEITEM hItem, BOOL bExpanded);
  void OnTreeExpandedByUser(const QModelIndex& index, bool expanded);
  void OnTreeCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
  void EndLabelEdit(HTREEITEM hItem, const std::string& text);
  // Ends of edits the editor committed wait until it has closed: closing may serve the
  // window's events (a profile write waiting for its lock), and an end's handler may rebuild
  // the item's branch.
  void PostLabelEnds();
  void RunLabelEnds();
  // Enter (commit) or Escape in the label edit: the editor closes.
  void FinishLabelEdit(bool bCommit);
  friend class NvxTreeLabelDelegate;
  friend class NvxTreeEventFilter;
  friend class NvxTreeWidget;

  CNvxTreeItems m_items;
  QTreeView* m_pTree = nullptr;
  std::vector<std::pair<HTREEITEM, std::string>> m_labelEnds;
  int m_nClosingEditors = 0;
  BOOL m_bShowCheckboxes = FALSE;
  BOOL m_bAutoAdjustCheckboxes = FALSE;
  BOOL m_bAutoExpandCollapseImage = FALSE;
  BOOL m_bAutoCollapseRecursively = TRUE;
  BOOL m_bAutoExpandOnDragOver = TRUE;
  BOOL m_bCutAllowed = FALSE;
  BOOL m_bMoveAllowed = FALSE;
  BOOL m_bDeleteAllowed = FALSE;
  BOOL m_bSuppress[SuppressCount];
  BOOL m_bSavedValid = FALSE;
  BOOL m_bSaved[SuppressCount];
  UINT m_nImageExpanded = 16;
  UINT m_nImageCollapsed = 15;
  UINT m_nImageEntry = 14;
  HTREEITEM m_hHoverItem = nullptr;
  std::uint64_t m_nHoverStart = 0;
  struct Listener {
    HWND hWnd;
    long nMask;
  };
  std::vector<Listener> m_listeners;
  bool m_bSyncingTree = false;
  std::unique_ptr<CNvxEditString> m_pLabelEditor;
  platform::ui::LabelEditor* m_pLabels = nullptr;
  QPointer<QLineEdit> m_pEditControl;
  HTREEITEM m_hEditItem = nullptr;
  std::unique_ptr<QObject> m_pTreeFilter;
  BOOL m_bShowHeader = FALSE;
  CString m_strHeaderText;
  UINT m_nHeaderFormat = 0;
  int m_nHeaderHeight = -1;
  std::unique_ptr<CNvxHeaderCtrl> m_pHeader;
  // The view's window as the header's parent object (tied when the first header is made).
  std::unique_ptr<CWnd> m_pViewWnd;
  CNvxImageList m_imageList;
  BOOL m_bHasImageList = FALSE;
  BOOL m_bCreateDefaultImageList = TRUE;
  HTREEITEM m_hDropHighlight = nullptr;
  HTREEITEM m_hDragSource = nullptr;
  BOOL m_bQuickDraw;
  BOOL m_bCustomItemColors = FALSE;
  // The custom colour of an item for a colour role, invalid for the tree's own.
  QVariant ItemColor(HTREEITEM hItem, int role) const;
  std::uint64_t m_nAutoScrollTick = 0;
  // The item at a point of the tree's viewport, null for none.
  HTREEITEM ItemAt(CPoint point) const;
  void InsertHeaderItem();
};

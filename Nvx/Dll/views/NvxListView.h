#pragma once
// CNvxListView: the library's data view over a report list (CNvxListViewListCtrl) with the
// sortable header. It adds settings (check boxes, grid lines, multiple and full-row
// selection, sorting, column sizing and dragging), disabled rows, the select / check /
// delete families that report through overridable hooks and can be silenced per family,
// sorting by up to three columns, fitted column widths, scrolling a column into view, a
// caption line above the list and item images. The suppress flags are TRUE in a new view:
// a view that wants its hooks clears them.

#include "Nvx/Dll/NvxHeaderCtrlSort.h"
#include "Nvx/Dll/NvxString.h"
#include "Nvx/Dll/NvxWndToolTip.h"
#include "Nvx/Dll/views/NvxListViewColumns.h"
#include "Nvx/Dll/views/NvxListViewCustomDraw.h"
#include "Nvx/Dll/views/NvxListViewFind.h"
#include "Nvx/Dll/views/NvxListViewSaveAsDlgCV.h"
#include "Nvx/Dll/views/NvxListViewListCtrl.h"
#include "Nvx/Dll/views/NvxListViewPrinting.h"
#include "Nvx/Dll/views/NvxListViewSort.h"
#include "Nvx/Dll/views/NvxView.h"

#include <map>
#include <memory>
#include <vector>

class CImageList;
class CNvxListViewPropCtrl;
class QLabel;
class QMimeData;
class QObject;

class NVX_API CNvxListView : public CNvxView {
  DECLARE_DYNCREATE(CNvxListView)

 public:
  enum eDisplayStyle { eDisplayNormal = 0, eDisplayItemProperties = 1 };
  using SORT_STATE_SCREENCOL = NvxSortKey;
  using COL_ORDER = NvxColumnOrder;

  static constexpr UINT kListCtrlId = 1001;
  static constexpr UINT kStaticHeaderId = 1000;

  CNvxListView();
  CNvxListView(const CRuntimeClass* pListCtrlClass, const CRuntimeClass* pHeaderCtrlClass);
  ~CNvxListView() override;
  CNvxListView(const CNvxListView&) = delete;
  CNvxListView& operator=(const CNvxListView&) = delete;

  // Process-wide defaults read by every constructor.
  static BOOL ScrollWithoutSelchangeDefault();
  static void ScrollWithoutSelchangeDefault(BOOL value);
  static BOOL& StaticScrollWithoutSelchange();
  static BOOL DeselectOnRButtonBkDefault();
  static void DeselectOnRButtonBkDefault(BOOL value);
  static BOOL& StaticDeselectOnRButtonBk();
  static BOOL QuickDrawDefault();
  static void QuickDrawDefault(BOOL value);
  static BOOL& StaticQuickDraw();
  static BOOL ColumnTooltipsDefault(int* routeClicks);
  static void ColumnTooltipsDefault(BOOL show, BOOL routeClicks);
  static BOOL& StaticColumnTooltips();
  static BOOL& StaticColumnTooltipsRouteClicks();

  BOOL Create(const char* lpszWindowName, DWORD dwStyle, const RECT& rect, QWidget* pParentWnd, UINT nID) override;
  void OnInitialUpdate() override;

  CNvxListViewListCtrl& GetListCtrl() { return *m_pListCtrl; }
  const CNvxListViewListCtrl& GetListCtrl() const { return *m_pListCtrl; }
  CNvxHeaderCtrlSort& GetHeaderCtrl() { return *m_pHeaderCtrl; }
  const CNvxHeaderCtrlSort& GetHeaderCtrl() const { return *m_pHeaderCtrl; }
  UINT GetItemCount() const;
  UINT GetColumns() const;
  UINT GetColumns(std::vector<COL_ORDER>& columns) const;
  int GetColAlignment(UINT column) const;
  UINT GetColMaxWidth(UINT column) const;
  BOOL SetColumnWidth(UINT column, int width);
  void GetSortState(std::vector<SORT_STATE_SCREENCOL>& keys) const { keys = m_vecSortState; }
  DWORD GetViewType() const;
  BOOL SetViewType(DWORD type);
  BOOL GetCutAllowed() const { return m_bCutAllowed; }
  void SetCutAllowed(BOOL allowed) { m_bCutAllowed = allowed; }
  BOOL GetMoveAllowed() const { return m_bMoveAllowed; }
  void SetMoveAllowed(BOOL allowed) { m_bMoveAllowed = allowed; }
  BOOL GetDeleteAllowed() const { return m_bDeleteAllowed; }
  void SetDeleteAllowed(BOOL allowed) { m_bDeleteAllowed = allowed; }
  BOOL GetItemImages() const { return m_pItemImages != nullptr; }
  eDisplayStyle GetDisplayStyle() const { return m_eDisplayStyle; }
  // The row the property control shows, -1 without one.
  long GetPropertyViewItem() const { return PropertyControlRow(); }
  // Property display: one row shown as a list of its columns in the property control
  // (control id 1002, made from m_pPropCtrlClass on first use), and back to the list.
  virtual void DisplayItemProperties(UINT row);
  virtual void DisplayNormal();
  CNvxListViewPropCtrl* GetPropCtrl() const { return m_pPropCtrl; }

  BOOL ShowCheckboxes() const { return m_bShowCheckboxes; }
  BOOL ShowGridlines() const { return m_bShowGridlines; }
  BOOL MultilineSelection() const { return m_bMultilineSelection; }
  BOOL FullRowSelect() const { return m_bFullRowSelect; }
  BOOL ScrollWithoutSelchange() const { return m_bScrollWithoutSelchange; }
  BOOL DeselectOnRButtonBk() const { return m_bDeselectOnRButtonBk; }
  BOOL SortAllowed() const { return m_bSortAllowed; }
  BOOL ColSizingAllowed() const { return m_bColSizingAllowed; }
  BOOL DragDropColumns() const { return m_bDragDropColumns; }
  BOOL StaticHeader() const { return m_bStaticHeader; }
  BOOL QuickDraw() const { return m_bQuickDraw; }
  BOOL OwnerDrawItems() const { return m_bOwnerDrawItems; }
  UINT DefaultItemImage() const { return m_nDefaultItemImage; }
  UINT GetItemImageCount() const { return m_nItemImageCount; }
  CString StaticHeaderText() const { return m_bStaticHeader ? m_strStaticHeaderText : CString(); }
  CString InifileSection() const { return m_strInifileSection; }
  BOOL ShowScrollbarNever(int& vert) const;
  BOOL ShowScrollbarAlways(int& vert) const;
  BOOL CustomItemColors(int* sub) const;
  BOOL ItemTooltips(int* route) const;
  BOOL ColumnTooltips(int* route) const;

  virtual void ShowCheckboxes(BOOL show);
  virtual void ShowGridlines(BOOL show);
  virtual void MultilineSelection(BOOL multiple);
  virtual void FullRowSelect(BOOL fullRow);
  virtual void ScrollWithoutSelchange(BOOL scroll) { m_bScrollWithoutSelchange = scroll; }
  virtual void ShowScrollbarNever(BOOL horz, BOOL vert);
  virtual void ShowScrollbarAlways(BOOL horz, BOOL vert);
  virtual void DeselectOnRButtonBk(BOOL deselect) { m_bDeselectOnRButtonBk = deselect; }
  virtual void SortAllowed(BOOL allowed);
  virtual void ColSizingAllowed(BOOL allowed);
  virtual void DragDropColumns(BOOL allowed);
  virtual void StaticHeader(BOOL on, const CString& text, DWORD style);
  virtual void StaticHeaderText(const CString& text, DWORD style);
  virtual void SetItemImages(CImageList* images, UINT defaultImage);
  virtual BOOL ShowItemImage(UINT column) const;
  virtual void ShowItemImage(UINT column, BOOL show);
  virtual void DefaultItemImage(UINT image);
  virtual void InifileSection(const CString& section) { m_strInifileSection = section; }
  virtual void QuickDraw(BOOL quickDraw);
  virtual void CustomItemColors(BOOL rows, BOOL cells);
  virtual void OwnerDrawItems(BOOL ownerDraw);
  virtual void ItemTooltips(BOOL show, BOOL routeClicks);
  virtual void ColumnTooltips(BOOL show, BOOL routeClicks);

  virtual BOOL GetSuppressAllNotifications() const;
  virtual BOOL GetSuppressDeletionNotifications() const { return m_bSuppressDeletionNotifications; }
  virtual BOOL GetSuppressSelectionNotifications() const { return m_bSuppressSelectionNotifications; }
  virtual BOOL GetSuppressCheckNotifications() const { return m_bSuppressCheckNotifications; }
  virtual BOOL GetSuppressScrollNotifications() const { return m_bSuppressScrollNotifications; }
  virtual BOOL GetSelectedItems(std::vector<UINT>& rows) const;
  virtual BOOL GetCheckedItems(std::vector<UINT>& rows) const;
  virtual UINT GetFocusedItem() const;
  virtual BOOL GetItemSelected(UINT row) const;
  virtual BOOL GetItemDisabled(UINT row) const;
  virtual BOOL GetItemChecked(UINT row) const;
  virtual BOOL GetItemFocused(UINT row) const;
  virtual BOOL GetItemsSelected() const;
  virtual BOOL GetItemsChecked() const;
  virtual UINT GetSelectedCount() const;
  virtual void SetSuppressAllNotifications(BOOL suppress);
  virtual void SetSuppressDeletionNotifications(BOOL suppress) { m_bSuppressDeletionNotifications = suppress; }
  virtual void SetSuppressSelectionNotifications(BOOL suppress) { m_bSuppressSelectionNotifications = suppress; }
  virtual void SetSuppressCheckNotifications(BOOL suppress) { m_bSuppressCheckNotifications = suppress; }
  virtual void SetSuppressScrollNotifications(BOOL suppress) { m_bSuppressScrollNotifications = suppress; }
  virtual void SortList(const std::vector<SORT_STATE_SCREENCOL>& keys);
  virtual void AutoArrangeColumns(const std::vector<UINT>& columns, BOOL includeHeader);
  virtual void AutoArrangeColumns(BOOL includeHeader);
  virtual BOOL EnsureItemVisible(UINT row, UINT column);
  virtual BOOL EnsureColVisible(UINT column);
  virtual UINT SelectAllItems(BOOL select, BOOL notify, BOOL includeDisabled);
  virtual UINT CheckAllItems(BOOL check, BOOL notify);
  virtual UINT SelectItems(const std::vector<UINT>& rows, BOOL select, BOOL notify, BOOL includeDisabled);
  virtual UINT CheckItems(const std::vector<UINT>& rows, BOOL check, BOOL notify);
  virtual UINT DeleteItems(std::vector<UINT>& rows, BOOL notify);
  virtual BOOL SelectItem(UINT row, BOOL select, BOOL notify, BOOL includeDisabled);
  virtual BOOL CheckItem(UINT row, BOOL check, BOOL notify);
  virtual BOOL DeleteItem(UINT row, BOOL notify);
  virtual BOOL FocusItem(UINT row, BOOL focus);
  virtual UINT SetItemSelection(const std::vector<UINT>& rows, BOOL notify);
  virtual UINT SetItemSelection(UINT first, UINT last, BOOL notify);
  virtual BOOL SetItemSelection(UINT row, BOOL notify);
  virtual UINT InvertSelection(BOOL notify, BOOL includeDisabled);
  virtual UINT InvertChecked(BOOL notify);
  virtual UINT CheckSelectedItems(BOOL check, BOOL notify);
  virtual UINT DeleteSelectedItems(BOOL notify);
  virtual UINT DeleteCheckedItems(BOOL notify);
  virtual void SaveAllSuppressNotifications();
  virtual BOOL RestoreAllSuppressNotifications();

  // Marks a row disabled (the cut state) or enabled.
  BOOL SetItemDisabled(UINT row, BOOL disabled);
  // What the view's parts share with its list control and tracker.
  BOOL HorzScrollPosValid() const { return m_bHorzScrollPosValid; }
  void InvalidateHorzScrollPos() { m_bHorzScrollPosValid = FALSE; }
  virtual void UpdateListCtrlScrollbars();
  void UpdateListCtrlScrollPosHorz();

  // The list control's hooks and helpers (public: the list control calls them).
  virtual BOOL InsertItem(UINT row, const CString& text, UINT image, UINT data);
  virtual BOOL SetItem(UINT row, UINT column, const CString& text, UINT image);
  virtual UINT GetItemImage(UINT row, UINT column);
  virtual BOOL SetItemImage(UINT row, UINT column, UINT image);
  // Owner data (LVS_OWNERDATA): the cell the list control asks for and the state bits of
  // its callback mask; a view with owner data answers them from its own model.
  virtual void OnGetDispInfo(NvxListDispInfo&) {}
  virtual UINT GetCallbackItemState(UINT, UINT) const { return 0; }
  virtual void OnScrolledHorz() {}
  virtual void OnScrolledVert() {}
  // The pointer over the list control (client points): cell tool tips while they are on.
  virtual void OnListCtrlMouseEnter(UINT flags, CPoint point);
  virtual void OnListCtrlMouseMove(UINT flags, CPoint point);
  virtual void OnListCtrlMouseLeave(CPoint point);
  // Cell tool tips: the cell under a client point of the list (none: hidden), one cell.
  virtual void OnShowItemToolTip(CPoint point);
  virtual void OnShowItemToolTip(UINT row, UINT column);
  virtual BOOL OnGetItemToolTip(UINT, UINT, CString&) { return FALSE; }
  CNvxWndToolTip& GetItemToolTip() { return m_wndItemToolTip; }
  // Custom drawing: the list's draw stages (colours while custom colours are on, the owner
  // draw hook while owner drawing is on); the hooks change the record's colours or draw
  // the cell themselves (CDRF_SKIPDEFAULT in *result).
  virtual LRESULT OnNtfyCustomDraw(NvxListCustomDraw& draw);
  virtual void OnGetItemColor(UINT, UINT, COLORREF&, COLORREF&) {}
  virtual void OnGetItemOwnerDraw(UINT, UINT, NvxListCustomDraw*, LRESULT*) {}
  // Context menus: a request at a screen point ((-1, -1) from the keyboard) on the list
  // control's window or the header's goes to the hooks below with client points.
  virtual void OnContextMenu(QWidget* window, CPoint screenPoint);
  // A right click on the header (NM_RCLICK) at a screen point.
  virtual void OnNtfyHdrRClick(CPoint screenPoint);
  virtual void OnHeaderRClick(UINT, CPoint) {}
  virtual void OnHeaderBkRClick(CPoint) {}
  virtual void OnHeaderContextMenu(UINT, CPoint) {}
  virtual void OnHeaderBkContextMenu(CPoint) {}
  virtual void OnItemContextMenu(UINT, UINT, UINT, CPoint) {}
  virtual void OnItemBkContextMenu(CPoint) {}
  virtual BOOL OnItemLButtonDown(UINT, CPoint, const LVHITTESTINFO&) { return FALSE; }
  virtual BOOL OnItemRButtonDown(UINT, CPoint, const LVHITTESTINFO&) { return FALSE; }
  virtual BOOL OnItemLButtonUp(UINT, CPoint, const LVHITTESTINFO&) { return FALSE; }
  virtual BOOL OnItemRButtonUp(UINT, CPoint, const LVHITTESTINFO&) { return FALSE; }
  virtual BOOL OnItemLButtonDblClk(UINT, CPoint, const LVHITTESTINFO&) { return FALSE; }
  virtual BOOL OnItemLButtonDblClkSlow(UINT, CPoint, const LVHITTESTINFO&) { return FALSE; }
  virtual BOOL OnItemRButtonDblClk(UINT, CPoint, const LVHITTESTINFO&) { return FALSE; }
  // Copy, cut and drag of the selected rows as tab-separated text; paste and drop go to
  // the paste hooks (none accepted by default).
  virtual BOOL DoCutCopy(BOOL cut, BOOL drag);
  virtual void OnCmdEditCut();
  virtual void OnCmdEditCopy();
  virtual BOOL CacheClipboardData(QMimeData* data);
  virtual UINT EstimateCacheSize(UINT current, UINT rows, UINT columns, UINT row, UINT column, UINT extra);
  BOOL IsCachingClipboard() const { return m_bCachingClipboard; }
  virtual void OnCmdEditPaste();
  virtual void OnCmdUpdateEditCut(platform::ui::CmdUI* pCmdUI);
  virtual void OnCmdUpdateEditCopy(platform::ui::CmdUI* pCmdUI);
  virtual void OnCmdUpdateEditPaste(platform::ui::CmdUI* pCmdUI);
  virtual BOOL DoPaste(const QMimeData* data, CPoint* point, DWORD* effect);
  virtual BOOL PasteClipboardData(const QMimeData*, CPoint*, DWORD*) { return FALSE; }
  virtual BOOL DropDataObjectAcceptable(const QMimeData*, BOOL) { return FALSE; }
  virtual BOOL PasteClipboardAcceptable() { return FALSE; }
  // The drop target's side (key state with MK_CONTROL, client points of the view).
  virtual DWORD OnDragOver(const QMimeData* data, DWORD keyState, CPoint point);
  virtual BOOL OnDrop(const QMimeData* data, DWORD effect, CPoint point);
  // Runs the modal drag of data (owned by the drag) offering effects; the effect chosen.
  virtual DWORD RunDrag(QMimeData* data, DWORD effects);
  virtual void OnCmdFilePrint();
  virtual void HandleDelete();
  virtual void DrawItem(DRAWITEMSTRUCT*) {}

  // Find: the matching hooks read the process's search criteria; the entry points make
  // the find object (of m_pFindClass) on first use.
  virtual BOOL ItemColumnMatches(UINT row, UINT column, const CString& search) const;
  virtual UINT ItemMatches(UINT row, const CString& search) const;
  virtual BOOL ItemStringMatches(BOOL matchWord, BOOL matchCase, const CString& search, const CString& text) const;
  virtual void ShowFindDialog(UINT column);
  virtual void HideFindDialog();
  virtual void RestoreFindDialog(BOOL activate);
  virtual void FindNext(BOOL next);
  CNvxListViewFind* GetFind() const { return m_pFind; }

  // Save-as: the dialog on a record of the view's rows, then the file on IDOK.
  virtual void SaveAs(long fileTypes);
  virtual void SaveAs(CNvxListViewSaveAsDlgCV::SAVE_AS_INFO* info);
  void SetSaveAsDefaultFolder(const char* folder) { m_strSaveAsDefaultFolder = folder ? folder : ""; }

  // Printing: the titles and footer of the printed pages, the fonts (empty: the printing
  // object's "Arial"), the object of the running job (m_pPrintingClass).
  virtual CString OnGetPrintTitle() { return CString(); }
  virtual CString OnGetPrintTitle2() { return CString(); }
  virtual CString OnGetPrintFooter() { return CString(); }
  CString GetPrintingFontFaceNameDeco() const { return m_strPrintingFontFaceNameDeco; }
  CString GetPrintingFontFaceNameData() const { return m_strPrintingFontFaceNameData; }
  void SetPrintingFontFaceNameDeco(const CString& face) { m_strPrintingFontFaceNameDeco = face; }
  void SetPrintingFontFaceNameData(const CString& face) { m_strPrintingFontFaceNameData = face; }
  void SetPrintingFontDecoNonProp() { m_strPrintingFontFaceNameDeco = "Courier New"; }
  void SetPrintingFontDataNonProp() { m_strPrintingFontFaceNameData = "Courier New"; }
  BOOL IsPrinting() const { return m_bPrinting; }
  CNvxListViewPrinting* GetPrinting() const { return m_pPrinting; }
  bool OnPreparePrinting(platform::ui::PrintInfo& info) override;
  void OnBeginPrinting(QPainter& painter, platform::ui::PrintInfo& info) override;
  void OnPrepareDC(QPainter& painter, platform::ui::PrintInfo* info) override;
  void OnPrint(QPainter& painter, platform::ui::PrintInfo& info) override;
  void OnEndPrinting(QPainter& painter, platform::ui::PrintInfo& info) override;

 protected:
  virtual void OnPostCreate();
  // The property control showing a row, null before the first (its context menus go there).
  CNvxListViewPropCtrl* PropertyControl() const { return m_pPropCtrl; }
  void InstallInteraction();
  // The property control's side of the property display (it shows one row as a sheet);
  // without a property control no row is shown and showing one does nothing.
  virtual long PropertyControlRow() const;
  virtual void ShowPropertyRow(UINT row);
  // Makes the property control when there is none yet (from m_pPropCtrlClass, null: the
  // library's); FALSE when it cannot be made.
  BOOL CreatePropCtrl();
  // The property control over the rectangle in property display, shrunk to nothing otherwise.
  void ArrangePropCtrl(const CRect& rect);
  virtual void OnSelectItemsBegin(UINT, UINT) {}
  virtual void OnSelectItem(UINT, BOOL) {}
  virtual void OnSelectItemInternal(UINT row, BOOL select, BOOL notify);
  // Many rows (row, select) at once: their states set together, then each row told, in
  // order, when notify.
  virtual void OnSelectItemsInternal(const std::vector<std::pair<UINT, BOOL>>& changes, BOOL notify);
  virtual void OnSelectItemsEnd(UINT, UINT) {}
  virtual void OnDeleteItemsBegin(UINT) {}
  virtual BOOL OnDeleteItem(UINT) { return TRUE; }
  virtual void OnDeleteItemsEnd(UINT) {}
  virtual void OnCheckItemsBegin(UINT, UINT) {}
  virtual void OnCheckItem(UINT, BOOL) {}
  virtual void OnCheckItemInternal(UINT row, BOOL check, BOOL notify);
  virtual void OnCheckItemsEnd(UINT, UINT) {}
  virtual void OnHeaderClick(UINT column);
  virtual int OnCompareItems(UINT row1, UINT row2, UINT column);
  // The header's column list box (the view is its notify window): filled (list box, the
  // header's value), cancelled, an entry chosen (list box, its open column, the entry).
  virtual void OnHdrListBoxInitialize(CNvxHeaderCtrl::CNvxHeaderCtrlListBox*, UINT) {}
  virtual void OnHdrListBoxCanceled(CNvxHeaderCtrl::CNvxHeaderCtrlListBox*, UINT) {}
  virtual void OnHdrListBoxItemSelected(CNvxHeaderCtrl::CNvxHeaderCtrlListBox*, UINT, UINT) {}
  // A column of the view's header changed (HDN_ITEMCHANGED): the list control and the header
  // repaint at once.
  virtual void OnHdrItemChanged();
  virtual void OnArrangeControls(CRect& rect);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPostInitialUpdate() override;
  void OnPostSetFocus() override;
  void OnPostActivateView(BOOL activate, CView* view) override;
  BOOL StopWindowUpdate() override;
  void ContinueWindowUpdate(BOOL erase) override;

  BOOL CreateList();
  BOOL CreateStaticHeader();
  void UpdateStyleCheckboxes();
  void UpdateStyleGridlines();
  void UpdateStyleMultilineSelection();
  void UpdateStyleFullRowSelect();
  void UpdateStyleSortAllowed();
  void UpdateStyleColSizingAllowed();
  void UpdateStyleDragDropColumns();
  void UpdateStyleSubItemImages(BOOL on);
  BOOL SmallIconsUseDefault();
  BOOL SmallIconsSetImageList(CImageList* images);

  const CRuntimeClass* m_pListCtrlClass = nullptr;
  CNvxListViewListCtrl* m_pListCtrl = nullptr;
  const CRuntimeClass* m_pHeaderCtrlClass = nullptr;
  CNvxHeaderCtrlSort* m_pHeaderCtrl = nullptr;
  BOOL m_bShowCheckboxes = FALSE;
  BOOL m_bShowGridlines = FALSE;
  BOOL m_bMultilineSelection = TRUE;
  BOOL m_bFullRowSelect = TRUE;
  BOOL m_bScrollWithoutSelchange;
  BOOL m_bShowScrollbarNeverHorz = FALSE, m_bShowScrollbarNeverVert = FALSE;
  BOOL m_bShowScrollbarAlwaysHorz = FALSE, m_bShowScrollbarAlwaysVert = FALSE;
  BOOL m_bDeselectOnRButtonBk;
  BOOL m_bSortAllowed = TRUE;
  BOOL m_bColSizingAllowed = TRUE;
  BOOL m_bDragDropColumns = TRUE;
  BOOL m_bStaticHeader = FALSE;
  BOOL m_bQuickDraw;
  BOOL m_bItemTooltips = FALSE;
  BOOL m_bItemTooltipsRouteClicks = FALSE;
  BOOL m_bColumnTooltips;
  BOOL m_bColumnTooltipsRouteClicks;
  BOOL m_bCustomItemColors = FALSE;
  BOOL m_bCustomSubItemColors = FALSE;
  BOOL m_bOwnerDrawItems = FALSE;
  eDisplayStyle m_eDisplayStyle = eDisplayNormal;
  BOOL m_bCutAllowed = FALSE;
  BOOL m_bMoveAllowed = FALSE;
  BOOL m_bDeleteAllowed = FALSE;
  BOOL m_bSuppressDeletionNotifications = TRUE;
  BOOL m_bSuppressSelectionNotifications = TRUE;
  BOOL m_bSuppressCheckNotifications = TRUE;
  BOOL m_bSuppressScrollNotifications = TRUE;
  BOOL m_bSuppressSaved = FALSE;
  BOOL m_bSavedSuppressDeletion = FALSE, m_bSavedSuppressSelection = FALSE;
  BOOL m_bSavedSuppressCheck = FALSE, m_bSavedSuppressScroll = FALSE;
  DWORD m_dwListCtrlStyle = WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS;
  CRect m_rcListCtrlClient;
  int m_nHorzScrollPos = 0;
  BOOL m_bHorzScrollPosValid = FALSE;
  BOOL m_bAutoArranging = FALSE;
  CString m_strStaticHeaderText;
  DWORD m_dwStaticHeaderStyle = 0;
  QLabel* m_pStaticHeader = nullptr;
  int m_nStaticHeaderHeight = -1;
  CImageList* m_pItemImages = nullptr;
  BOOL m_bOwnItemImages = FALSE;
  UINT m_nItemImageCount = 0;
  std::map<UINT, BOOL> m_mapShowItemImage;
  std::vector<SORT_STATE_SCREENCOL> m_vecSortState;
  UINT m_nNextItemData = 0;
  UINT m_nDefaultItemImage = 0;
  CString m_strInifileSection;
  const CRuntimeClass* m_pFindClass = RUNTIME_CLASS(CNvxListViewFind);
  CNvxListViewFind* m_pFind = nullptr;
  CString m_strSaveAsDefaultFolder;
  const CRuntimeClass* m_pPropCtrlClass = nullptr;
  CNvxListViewPropCtrl* m_pPropCtrl = nullptr;
  const CRuntimeClass* m_pPrintingClass = RUNTIME_CLASS(CNvxListViewPrinting);
  CNvxListViewPrinting* m_pPrinting = nullptr;
  BOOL m_bPrinting = FALSE;
  BOOL m_bCachingClipboard = FALSE;
  CString m_strPrintingFontFaceNameDeco;
  CString m_strPrintingFontFaceNameData;
  CNvxWndToolTip m_wndItemToolTip;
  std::unique_ptr<QObject> m_pInteraction;

 private:
  CNvxListViewFind& Find();
  void ApplyStyles();
  int CountChanges(BOOL select, BOOL includeDisabled) const;
};

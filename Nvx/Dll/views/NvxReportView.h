/*
 * Translates between two numberings, one for the application's columns and items and one for what
 * is currently displayed, and hangs display, sorting, selection, saving and menus on that
 * translation. Calls arriving from the base list view carry screen numbers; they are mapped
 * through the screen vectors and passed on to overloads and hooks that take real numbers. Real
 * columns and items are therefore added first, and the DisplayRealCols and DisplayRealItems steps
 * bring them on screen. Notification switches, the sort state, held scroll positions and the last
 * menu's context are shared by these paths as plain members, so the order of calls matters
 * wherever one is saved and later restored.
 */
#pragma once
// CNvxReportView: the list view given a data model of its own. The application hands it
// real columns (CNvxReportViewCol) and real items (CNvxReportViewItem); the view maps what
// the list control shows (screen columns and items) onto them, so columns can be hidden,
// deleted and reordered and items hidden, deleted and sorted without renumbering the
// application's data. The list control only knows the number of rows and asks the view
// for each cell (OnGetDispInfo). Every change of an item's state runs through hooks and
// can be reported to listener windows (AddItemNotification) by registered messages.

#include "Nvx/Dll/views/NvxListView.h"
#include "Nvx/Dll/views/NvxReportViewRecords.h"

#include <map>
#include <memory>
#include <vector>

// Forward declarations suffice because the header handles these types through pointers. For
// QObject this has a consequence: the constructors and the destructor have to be defined where
// QObject is a complete type, since m_pHeaderFilter is a std::unique_ptr to it.
class CNvxReportViewMenuPopUp;
class CNvxReportViewPropCtrl;
class QObject;

class NVX_API CNvxReportView : public CNvxListView {
  // Creation by runtime class goes through the constructor without arguments, so that constructor
  // must stay even if code in view uses the other one.
  DECLARE_DYNCREATE(CNvxReportView)
  // The column chooser applies its rows in one pass (columns moved by program, drawing
  // stopped).
  friend class CNvxReportViewColumnsDlgReport;

 public:
  // Both numbers of one item, so that a batch operation can carry them together. Each half starts
  // as 4294967295, the UINT form of -1, which marks it as not filled in; CompleteItemFromScreen
  // and CompleteItemFromReal start from one half each. The screen half goes stale as soon as rows
  // are inserted, removed or sorted.
  struct COMPLETE_ITEM {
    UINT nRealItem = static_cast<UINT>(-1);
    UINT nScreenItem = static_cast<UINT>(-1);
  };
  // One sort key. It names the real column, so the key still means the same column after the user
  // drags columns into another order.
  struct SORT_STATE_REALCOL {
    UINT nRealCol = static_cast<UINT>(-1);
    BOOL bAscending = TRUE;
    bool operator==(const SORT_STATE_REALCOL& other) const {
      // The two negations reduce each BOOL to zero or nonzero before comparing. With bAscending 1
      // on one side and 2 on the other, a plain comparison would call the keys different, while !1
      // == !2 is true and they count as equal.
      return nRealCol == other.nRealCol && !bAscending == !other.bAscending;
    }
  };
  // Each kind is a bit of its own, so a listener's mask is an OR of them: 4 | 32 = 36 asks for
  // refreshes and deletions.
  enum eNotifyItem : LONG {
    NotifyItemDisplay = 1,
    NotifyItemCleanup = 2,
    NotifyItemRefresh = 4,
    NotifyItemAppend = 8,
    NotifyItemHide = 16,
    NotifyItemDelete = 32,
    NotifyItemSelect = 64,
    NotifyItemCheck = 128,
    NotifyItemDisable = 256,
    NotifyItemSortOrder = 512,
    // The sum of the ten bits above, 1 + 2 + ... + 512. A new kind with the value 1024 would have
    // to raise this to 2047, or listeners registered for all would miss it.
    NotifyItemAll = 1023
  };
  // The column chooser's buttons: all of them, or only the reset of everything (other
  // values behave as the first).
  enum eColumnsDlgStyle { ColumnsDlgStyleNormal = 1, ColumnsDlgStyleResetAllOnly = 2 };

  // Show command of real column 0; column 5 has 2029. The distance to kHideColFirst equals
  // kColCommandRange, so columns 0 to 999 take 2024 to 3023 for showing and 3024 to 4023 for
  // hiding. Column 1000 would land on 3024, the hide command of column 0, so these three values
  // have to be changed together.
  static constexpr UINT kViewColFirst = 2024;
  static constexpr UINT kHideColFirst = 3024;
  static constexpr UINT kColCommandRange = 1000;

  CNvxReportView();
  CNvxReportView(const CRuntimeClass* pListCtrlClass, const CRuntimeClass* pHeaderCtrlClass);
  ~CNvxReportView() override;

  // Class defaults, copied by every constructor.
  static BOOL SerializeColWidthAndHiddenDefault();
  static void SerializeColWidthAndHiddenDefault(BOOL value);
  // Returns the stored default itself by reference, so an assignment through it changes the
  // default for views constructed later. Views that already exist keep the copy they took.
  static BOOL& StaticSerializeColWidthAndHidden();
  static BOOL SerializeColOrderDefault();
  static void SerializeColOrderDefault(BOOL value);
  static BOOL& StaticSerializeColOrder();
  static BOOL SerializeSortStateDefault();
  static void SerializeSortStateDefault(BOOL value);
  static BOOL& StaticSerializeSortState();
  static LONG AutoRestoreDefault();
  static void AutoRestoreDefault(LONG value);
  static LONG& StaticAutoRestore();
  static LONG HeaderMenuDefault();
  static LONG HeaderMenuShiftDefault();
  // Both flag words are set in one call, so a caller who wants to change one has to read the other
  // first and pass it back.
  static void HeaderMenuDefault(LONG flags, LONG shiftFlags);
  static LONG ItemMenuDefault();
  static LONG ItemMenuShiftDefault();
  static void ItemMenuDefault(LONG flags, LONG shiftFlags);
  static LONG ItemBkMenuDefault();
  static LONG ItemBkMenuShiftDefault();
  static void ItemBkMenuDefault(LONG flags, LONG shiftFlags);
  static eColumnsDlgStyle ColumnsDlgStyleDefault();
  static void ColumnsDlgStyleDefault(eColumnsDlgStyle value);

  void OnInitialUpdate() override;

  // Switches.
  virtual BOOL SerializeColWidthAndHidden() const { return m_bSerializeColWidthAndHidden; }
  // Just records the choice; nothing is read from or written to the stored settings at this
  // moment.
  virtual void SerializeColWidthAndHidden(BOOL on) { m_bSerializeColWidthAndHidden = on; }
  virtual BOOL SerializeColOrder() const { return m_bSerializeColOrder; }
  virtual void SerializeColOrder(BOOL on) { m_bSerializeColOrder = on; }
  virtual BOOL SerializeSortState() const { return m_bSerializeSortState; }
  virtual void SerializeSortState(BOOL on) { m_bSerializeSortState = on; }
  virtual BOOL ShowRealItemImage(UINT nRealCol) const;
  virtual void ShowRealItemImage(UINT nRealCol, BOOL show);
  virtual BOOL DisableRealItemsEnabled() const { return m_bDisableRealItemsEnabled; }
  virtual void DisableRealItemsEnabled(BOOL on);
  virtual LONG AutoRestore() const { return m_lAutoRestore; }
  virtual void AutoRestore(LONG value) { m_lAutoRestore = value; }
  virtual LONG HeaderMenu() const { return m_lHeaderMenu; }
  // Getter and setter share a name. A derived class that overrides one of them hides the other for
  // calls made through the derived type, unless it overrides both or adds a using declaration.
  virtual void HeaderMenu(LONG flags, LONG shiftFlags) {
    m_lHeaderMenu = flags;
    m_lHeaderMenuShift = shiftFlags;
  }
  virtual LONG HeaderMenuShift() const { return m_lHeaderMenuShift; }
  virtual LONG ItemMenu() const { return m_lItemMenu; }
  virtual void ItemMenu(LONG flags, LONG shiftFlags) {
    m_lItemMenu = flags;
    m_lItemMenuShift = shiftFlags;
  }
  virtual LONG ItemMenuShift() const { return m_lItemMenuShift; }
  virtual LONG ItemBkMenu() const { return m_lItemBkMenu; }
  virtual void ItemBkMenu(LONG flags, LONG shiftFlags) {
    m_lItemBkMenu = flags;
    m_lItemBkMenuShift = shiftFlags;
  }
  virtual LONG ItemBkMenuShift() const { return m_lItemBkMenuShift; }
  virtual eColumnsDlgStyle ColumnsDlgStyle() const { return m_eColumnsDlgStyle; }
  virtual void ColumnsDlgStyle(eColumnsDlgStyle style) { m_eColumnsDlgStyle = style; }
  virtual BOOL GetExcludeRealColFromViewHide(UINT nRealCol) const;
  virtual void SetExcludeRealColFromViewHide(UINT nRealCol, BOOL exclude);
  virtual BOOL GetSuppressHideNotifications() const { return m_bSuppressHideNotifications; }
  virtual BOOL GetSuppressRefreshNotifications() const { return m_bSuppressRefreshNotifications; }
  virtual BOOL GetSuppressDisableNotifications() const { return m_bSuppressDisableNotifications; }
  // Sets the hide switch alone; the refresh and disable switches have setters of their own, and
  // all three start as TRUE. A view that wants these notifications has to clear the switches
  // explicitly.
  virtual void SetSuppressHideNotifications(BOOL on) { m_bSuppressHideNotifications = on; }
  virtual void SetSuppressRefreshNotifications(BOOL on) { m_bSuppressRefreshNotifications = on; }
  virtual void SetSuppressDisableNotifications(BOOL on) { m_bSuppressDisableNotifications = on; }
  BOOL GetSuppressAllNotifications() const override;
  void SetSuppressAllNotifications(BOOL suppress) override;
  // The hide, refresh and disable switches have one saved value each, not a stack. A second save
  // before the restore replaces those values, so save and restore calls should be paired and not
  // nested.
  void SaveAllSuppressNotifications() override;
  BOOL RestoreAllSuppressNotifications() override;

  // Access and mapping.
  UINT GetRealColumns() const { return static_cast<UINT>(m_vecRealCols.size()); }
  // Size of the real item table, hidden items included, and thus the upper bound for real item
  // numbers. For the number of rows on screen use GetScreenItemCount.
  UINT GetRealItemCount() const { return static_cast<UINT>(m_vecRealItems.size()); }
  CNvxReportViewCol* GetRealCol(UINT nRealCol) const;
  // The mapped number goes to GetRealCol without a check in between, so a screen column that maps
  // to nothing has to be coped with there.
  CNvxReportViewCol* GetCol(UINT nScreenCol) const { return GetRealCol(ScreenColToReal(nScreenCol)); }
  CNvxReportViewItem* GetRealItem(UINT nRealItem) const;
  // Goes from row to real number to item, with the same unchecked handover as GetCol. The row is
  // valid just for the current order: after a sort the same row number can give another item.
  CNvxReportViewItem* GetItem(UINT nScreenItem) const { return GetRealItem(ScreenItemToReal(nScreenItem)); }
  int GetRealColAlignment(UINT nRealCol) const;
  UINT ScreenColToReal(UINT nScreenCol) const;
  // Hidden columns have no place among the screen columns, which is why asking for a position
  // regardless of that needs the separate switch.
  UINT RealColToScreen(UINT nRealCol, BOOL bEvenIfHidden = FALSE) const;
  UINT ScreenItemToReal(UINT nScreenItem) const;
  UINT RealItemToScreen(UINT nRealItem) const;
  void ScreenItemsToReal(const std::vector<UINT>& screen, std::vector<UINT>& real) const;
  void RealItemsToScreen(const std::vector<UINT>& real, std::vector<UINT>& screen) const;
  UINT GetScreenItemCount() const { return static_cast<UINT>(m_vecScreenItems.size()); }
  // Gives out the live table, not a copy. Hiding, deleting or sorting inside a loop over it
  // changes the table being walked and can invalidate iterators, so such a loop should run over a
  // copy.
  const std::vector<UINT>& ScreenItems() const { return m_vecScreenItems; }
  const std::vector<UINT>& ScreenCols() const { return m_vecScreenCols; }
  virtual UINT GetFirstRealItemOnScreen() const;
  virtual UINT GetLastRealItemOnScreen() const;
  virtual UINT GetFocusedRealItem() const;
  // Copies the keys and replaces whatever the caller's vector held, so the result stays unchanged
  // when the list is sorted again.
  void GetSortState(std::vector<SORT_STATE_REALCOL>& state) const { state = m_vecRealSortState; }
  virtual CNvxPtrSmart<CNvxDocument> GetRealItemDocument(UINT nRealItem);
  virtual void CompleteItemFromScreen(const std::vector<UINT>& screen, std::vector<COMPLETE_ITEM>& items) const;
  virtual void CompleteItemFromReal(const std::vector<UINT>& real, std::vector<COMPLETE_ITEM>& items) const;
  // The value is -1 as long as no menu context has been recorded, so callers have to test for that
  // before using it as an index.
  UINT GetContextRealCol() const { return m_nContextRealCol; }
  UINT GetContextRealItem() const { return m_nContextRealItem; }
  BOOL IsSaving() const { return m_bSaving; }
  void SetSaving(BOOL saving) { m_bSaving = saving; }

  // Filling the model.
  BOOL AddRealCols(const char* const* labels, const UINT* alignments = nullptr, const UINT* widths = nullptr,
                   const int* hidden = nullptr);
  // The pointer forms take no count, so the end of the list must be recognisable from the arrays
  // themselves. The vector forms carry their length and suit lists built at run time.
  BOOL AddRealCols(HINSTANCE module, const UINT* labelIds, const UINT* alignments = nullptr, const UINT* widths = nullptr,
                   const int* hidden = nullptr);
  BOOL AddRealCols(const std::vector<CString>& labels, const std::vector<UINT>* alignments = nullptr,
                   const std::vector<UINT>* widths = nullptr, const std::vector<int>* hidden = nullptr);
  BOOL AddRealCols(HINSTANCE module, const std::vector<UINT>& labelIds, const std::vector<UINT>* alignments = nullptr,
                   const std::vector<UINT>* widths = nullptr, const std::vector<int>* hidden = nullptr);
  BOOL AddRealColsFromMenu(HINSTANCE module, UINT nMenuId, const std::vector<UINT>* alignments = nullptr,
                           const std::vector<UINT>* widths = nullptr, const std::vector<int>* hidden = nullptr);
  // Takes a bare pointer, and the column's real number is its index in m_vecRealCols. Pass an
  // object that outlives the call, not the address of a local variable.
  virtual void AddRealCol(CNvxReportViewCol* pCol);
  void AddRealItem(CNvxReportViewItem* pItem);
  void AppendRealItem(CNvxReportViewItem* pItem, BOOL bNotify);
  virtual void DisplayRealCols(BOOL bNotify);
  virtual void CleanupRealCols();
  virtual void DisplayRealItems(BOOL bNotify);
  virtual void CleanupRealItems(BOOL bNotify);
  virtual void HoldRealColsDefaults();
  // Where real item r goes on screen (sorted views keep their order).
  UINT GetInsertPos(UINT nRealItem) const;

  // Columns.
  virtual BOOL HideRealCol(UINT nRealCol, BOOL bHide, BOOL bNotify);
  virtual UINT HideAllCols(BOOL bHide, BOOL bRespectExclusion, BOOL bNotify);
  virtual BOOL DeleteRealCol(UINT nRealCol, BOOL bNotify);
  virtual void ResetColumnSettings();
  BOOL SetRealColWidth(UINT nRealCol, int width);
  int GetRealColMaxWidth(UINT nRealCol) const;
  virtual BOOL EnsureRealItemVisible(UINT nRealItem, UINT nRealCol);
  virtual BOOL EnsureRealColVisible(UINT nRealCol);
  BOOL SetRealColHoldItemText(UINT nRealCol, BOOL hold);
  virtual void RefreshAllLabels();
  virtual void RefreshColLabel(UINT nScreenCol);
  virtual void RefreshRealColLabel(UINT nRealCol);
  virtual void RefreshAllAlignments();
  virtual void RefreshColAlignment(UINT nScreenCol);
  virtual void RefreshRealColAlignment(UINT nRealCol);
  void RefreshColLabelOf(const CNvxReportViewCol* pCol);
  void HoldAllColInfos();

  // Items: refreshing and showing.
  virtual void RefreshAllItems(BOOL bNotify);
  // Takes a row on screen, whereas RefreshRealItem takes the application's number. Both are UINT,
  // so the compiler does not notice a mix-up, and in an unsorted list with nothing hidden the two
  // may agree and conceal it.
  virtual void RefreshItem(UINT nScreenItem, BOOL bNotify);
  virtual void RefreshRealItem(UINT nRealItem, BOOL bNotify);
  virtual void RefreshColItems(UINT nScreenCol, BOOL bNotify);
  virtual void RefreshRealColItems(UINT nRealCol, BOOL bNotify);
  // The text a cell shows: what the list control asks for (empty for a column out of sight).
  BOOL InternalGetItemText(UINT nRealCol, CNvxReportViewCol* pCol, UINT nRealItem, CNvxReportViewItem* pItem,
                           CString& text);
  void OnGetDispInfo(NvxListDispInfo& info) override;

  // Sorting.
  virtual void SortList(const std::vector<SORT_STATE_REALCOL>& state);
  // The base class's form, with keys that name screen columns; the overload above takes real
  // columns. The key type alone chooses between them, so SortList({}) is ambiguous and an empty
  // state has to be passed as a typed vector.
  void SortList(const std::vector<SORT_STATE_SCREENCOL>& keys) override;
  void SetUnsortedState();
  void RefreshHeaderSortedState();
  void HideHeaderSortedState();

  // Scroll keeping.
  virtual void HoldVScroll();
  virtual BOOL RestoreVScroll();
  virtual void HoldHScroll();
  virtual BOOL RestoreHScroll();

  // Item states.
  virtual BOOL GetRealItemSelected(UINT nRealItem) const;
  virtual BOOL GetRealItemChecked(UINT nRealItem) const;
  virtual BOOL GetRealItemDisabled(UINT nRealItem) const;
  virtual BOOL GetRealItemFocused(UINT nRealItem) const;
  BOOL GetItemsSelected() const override;
  BOOL GetItemsChecked() const override;
  virtual BOOL GetItemsDisabled() const;
  virtual BOOL GetMultipleItemsSelected() const;
  virtual BOOL GetMultipleItemsChecked() const;
  virtual BOOL GetMultipleItemsDisabled() const;
  UINT GetSelectedCount() const override;
  virtual UINT GetCheckedCount() const;
  virtual UINT GetDisabledCount() const;
  BOOL GetSelectedItems(std::vector<UINT>& rows) const override;
  BOOL GetCheckedItems(std::vector<UINT>& rows) const override;
  virtual BOOL GetDisabledItems(std::vector<UINT>& rows) const;
  // Fills in the application's numbers, while GetSelectedItems fills in rows. Prefer this form
  // when the items will be hidden, deleted or sorted meanwhile, since rows shift and real numbers
  // do not.
  virtual BOOL GetSelectedRealItems(std::vector<UINT>& items) const;
  virtual BOOL GetCheckedRealItems(std::vector<UINT>& items) const;
  virtual BOOL GetDisabledRealItems(std::vector<UINT>& items) const;

  UINT SelectAllItems(BOOL bSelect, BOOL bNotify, BOOL bIncludeDisabled) override;
  virtual UINT SelectRealItems(const std::vector<UINT>& items, BOOL bSelect, BOOL bNotify, BOOL bIncludeDisabled);
  virtual BOOL SelectRealItem(UINT nRealItem, BOOL bSelect, BOOL bNotify, BOOL bIncludeDisabled);
  virtual UINT SetRealItemSelection(const std::vector<UINT>& items, BOOL bNotify);
  virtual BOOL SetRealItemSelection(UINT nRealItem, BOOL bNotify);
  using CNvxListView::InvertSelection;
  // Declaring this overload would hide the base class's InvertSelection; the using declaration
  // just before keeps that one callable on a report view.
  virtual UINT InvertSelection(BOOL bNotify);
  UINT CheckAllItems(BOOL bCheck, BOOL bNotify) override;
  virtual UINT CheckRealItems(const std::vector<UINT>& items, BOOL bCheck, BOOL bNotify);
  virtual BOOL CheckRealItem(UINT nRealItem, BOOL bCheck, BOOL bNotify);
  UINT InvertChecked(BOOL bNotify) override;
  UINT CheckSelectedItems(BOOL bCheck, BOOL bNotify) override;
  virtual UINT DisableAllItems(BOOL bDisable, BOOL bNotify);
  virtual UINT DisableRealItems(const std::vector<UINT>& items, BOOL bDisable, BOOL bNotify);
  virtual BOOL DisableRealItem(UINT nRealItem, BOOL bDisable, BOOL bNotify);
  virtual BOOL FocusRealItem(UINT nRealItem, BOOL bFocus);
  virtual BOOL HideRealItem(UINT nRealItem, BOOL bHide, BOOL bNotify);
  // The vector is not const, so the caller should not rely on its contents or order afterwards and
  // should pass a copy if it still needs them.
  virtual UINT HideRealItems(std::vector<COMPLETE_ITEM>& items, BOOL bHide, BOOL bNotify);
  virtual UINT HideAllItems(BOOL bHide, BOOL bNotify);
  virtual BOOL DeleteRealItem(UINT nRealItem, BOOL bNotify);
  virtual UINT DeleteRealItems(const std::vector<UINT>& items, BOOL bNotify);
  virtual UINT DeleteRealItems(std::vector<COMPLETE_ITEM>& items, BOOL bNotify);
  // Takes rows, not real numbers. Removing a row moves the later ones up: once row 2 is gone, the
  // former row 5 is row 4, so a list of rows cannot simply be worked through in ascending order.
  UINT DeleteItems(std::vector<UINT>& rows, BOOL bNotify) override;
  UINT DeleteSelectedItems(BOOL bNotify) override;
  UINT DeleteCheckedItems(BOOL bNotify) override;
  virtual UINT DeleteDisabledItems(BOOL bNotify);
  virtual BOOL SwapRealItems(UINT nFirst1, UINT nFirst2, UINT nCount, BOOL bNotify);

  // Stored settings (the library INI file, section = InifileSection()).
  virtual void ReadReportViewIntVector(const CString& section, const CString& key, std::vector<int>& values);
  // The reading and writing of vectors are virtual while the Load and Store methods are not. A
  // class that changes the stored form has to override both halves alike, or it will not read back
  // what it wrote.
  virtual void WriteReportViewIntVector(const CString& section, const CString& key, const std::vector<int>& values);
  BOOL LoadColWidthAndHidden(std::vector<int>& widths);
  BOOL LoadColOrder(std::vector<int>& order);
  BOOL LoadSortState(std::vector<SORT_STATE_REALCOL>& state);
  void StoreColWidthAndHidden();
  void StoreColOrder();
  void StoreSortState();
  void AutoArrangeColumns(BOOL includeHeader) override;
  void AutoArrangeColumns(const std::vector<UINT>& realCols, BOOL includeHeader) override;
  // The header's end of a divider drag or a divider double click (HDN_ENDTRACK,
  // HDN_DIVIDERDBLCLICK), and the posted end of a column drag.
  virtual void OnHeaderEndTrack();
  // Handled as a posted message because a Windows header control applies the new column order
  // after its end-of-drag notification has returned. Reading the order during the notification
  // would still give the old one.
  virtual LRESULT OnMsgPostHdrEndDrag();

  // Context menus: built from the column's menu resource, "%GLOBAL" filled with the
  // standard entries of the flag words (Shift held: flags OR Shift flags).
  virtual CNvxReportViewMenuPopUp* BuildHeaderContextMenu(UINT nRealCol, UINT nScreenCol);
  virtual CNvxReportViewMenuPopUp* BuildRealItemContextMenu(UINT nRealItem, UINT nScreenItem, UINT nRealCol,
                                                            UINT nScreenCol, UINT nHitFlags);
  virtual CNvxReportViewMenuPopUp* BuildItemBkContextMenu();
  virtual void InsertGlobalHeaderMenu(CMenu* menu, UINT position, BOOL shift, UINT nRealCol, UINT nScreenCol);
  virtual void InsertGlobalItemMenu(CMenu* menu, UINT position, BOOL shift, UINT nRealItem, UINT nScreenItem,
                                    UINT nRealCol, UINT nScreenCol);
  virtual void InsertGlobalItemBkMenu(CMenu* menu, UINT position, BOOL shift);
  // This and the following static helpers have no view to consult. InsertMenuSelect and
  // InsertMenuViewHide are ordinary members and can take the view's state into account.
  static UINT InsertMenuSort(CMenu* menu, UINT position);
  static UINT InsertMenuAutoArrange(CMenu* menu, UINT position);
  static UINT InsertMenuSaveAs(CMenu* menu, UINT position);
  static UINT InsertMenuPrint(CMenu* menu, UINT position);
  static UINT InsertMenuDelete(CMenu* menu, UINT position);
  static UINT InsertMenuFind(CMenu* menu, UINT position);
  static UINT InsertMenuFindNP(CMenu* menu, UINT position);
  static UINT InsertMenuCheck(CMenu* menu, UINT position);
  UINT InsertMenuSelect(CMenu* menu, UINT position);
  UINT InsertMenuViewHide(CMenu* menu, UINT position, UINT nRealCol, UINT nScreenCol);
  virtual void ShowItemContextMenu(UINT nScreenItem, UINT nScreenCol, UINT nHitFlags, CPoint screenPoint);
  virtual void ShowRealItemContextMenu(UINT nRealItem, UINT nRealCol, UINT nHitFlags, CPoint screenPoint);
  virtual void ShowItemBkContextMenu(CPoint screenPoint);
  // The real column a show (2024 + r) or hide (3024 + r) command names; for columns from
  // 1000 on, whose numbers would overlap, the command the last menu gave them.
  BOOL ColumnOfCommand(UINT nId, UINT& nRealCol, BOOL& bShow) const;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
  // The list view's screen-level hooks mapped to real items and columns.
  void OnItemContextMenu(UINT nScreenItem, UINT nScreenCol, UINT nHitFlags, CPoint point) override;
  void OnHeaderContextMenu(UINT nScreenCol, CPoint point) override;
  void OnGetItemColor(UINT nScreenItem, UINT nScreenCol, COLORREF& text, COLORREF& background) override;
  void OnGetItemOwnerDraw(UINT nScreenItem, UINT nScreenCol, NvxListCustomDraw* pDraw, LRESULT* pResult) override;
  BOOL OnGetItemToolTip(UINT nScreenItem, UINT nScreenCol, CString& text) override;

  // The dialog commands: the column chooser, saving, finding.
  virtual void OnCmdColumnsDlg();
  virtual void OnCmdSaveAs();
  virtual void OnCmdFind();
  virtual void OnCmdFindNext();
  virtual void OnCmdFindPrev();
  // Saving: the report views' save-as dialog (the plain one in property display); the
  // cells of columns out of sight are written too.
  using CNvxListView::SaveAs;
  // The using declaration before this keeps the base class's other SaveAs forms visible, which
  // this override would otherwise hide.
  void SaveAs(CNvxListViewSaveAsDlgCV::SAVE_AS_INFO* info) override;

  // Property display: one real item as a list of its columns (control id 1002).
  CNvxReportViewPropCtrl* GetReportViewPropCtrl() const;
  // The list view's one-row display: a report view shows real items instead.
  void DisplayItemProperties(UINT) override {}
  virtual void DisplayRealItemProperties(UINT nRealItem, const std::vector<UINT>* pRealCols);
  void DisplayNormal() override;
  void HandleDelete() override;
  // What the property control passes on: a value cell's menu, the background's menu.
  void OnPropCtrlRealItemContextMenu(UINT nRealItem, UINT nRealCol, UINT nFlags, CPoint point);
  void OnPropCtrlItemBkContextMenu(CPoint point);
  // A value cell's colours and tool tip asked by the property control.
  void OnPropCtrlRealItemColor(UINT nRealItem, UINT nRealCol, COLORREF& text, COLORREF& background);
  BOOL OnPropCtrlRealItemToolTip(UINT nRealItem, UINT nRealCol, CString& text);

  // Listeners.
  virtual void AddItemNotification(HWND hWnd, LONG mask);
  virtual void RemoveItemNotification(HWND hWnd, LONG mask);

  // The list view's row forms: rows are never written into the control.
  BOOL InsertItem(UINT, const CString&, UINT, UINT) override { return FALSE; }
  // Reports failure and changes nothing, like InsertItem before it. Code written for the plain
  // list has to add real items here instead of filling rows.
  BOOL SetItem(UINT, UINT, const CString&, UINT) override { return FALSE; }
  UINT GetItemImage(UINT, UINT) override { return static_cast<UINT>(-1); }
  BOOL SetItemImage(UINT, UINT, UINT) override { return FALSE; }
  BOOL ShowItemImage(UINT nScreenCol) const override;
  // Does nothing on purpose: the choice is kept per real column, so ShowRealItemImage is the call
  // that changes it.
  void ShowItemImage(UINT, BOOL) override {}
  UINT GetCallbackItemState(UINT nScreenItem, UINT mask) const override;

 protected:
  virtual BOOL HideRealColInternal(UINT nRealCol, BOOL bHide, BOOL bNotify);
  long PropertyControlRow() const override;
  void ShowPropertyRow(UINT row) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void ConnectHeader();
  // Moves a column by program (no end of a user's drag is posted).
  void MoveColumn(UINT nScreenCol, UINT position);
  // The kind is a single bit to be matched against each listener's mask, whereas the message
  // number is what the listener receives.
  virtual void SendNotificationToNotifyItems(eNotifyItem kind, UINT message, LPARAM lParam);
  void UpdateScreenCols();
  void SortStateWithoutColumn(UINT nRealCol, UINT nScreenCol);
  void SortScreenItems();
  void SetListItemCount();
  void InvalidateScreenItem(UINT nScreenItem);
  void InvalidateList();
  // Every shown item refreshed (told to the items when notifying), its held texts dropped
  // when asked, then the list repainted.
  void RefreshScreenItems(BOOL bNotify, bool bHeldTexts);
  void InvalidateHeldTexts(CNvxReportViewItem* pItem) const;
  void InvalidateHeldTextSlot(int slot) const;
  // Rows from this position on move down by one, so row numbers noted before the call have to be
  // adjusted or looked up again.
  void InsertScreenItem(UINT position, UINT nRealItem);
  void DeleteScreenItem(UINT position);
  // As a less-than test it has to answer FALSE in both directions for two items that tie on the
  // sort keys; standard sorting algorithms rely on that and may misbehave otherwise.
  BOOL LessBySortState(UINT a, UINT b) const;

  // Real-level hooks.
  virtual BOOL OnInsertRealCol(UINT, UINT) { return TRUE; }
  // The BOOL hooks with a body here answer TRUE. An override that merely wants to observe the
  // event has to return TRUE as well to keep that behaviour.
  virtual BOOL OnHideRealCol(UINT, UINT, BOOL) { return TRUE; }
  virtual BOOL OnDeleteRealCol(UINT, UINT) { return TRUE; }
  virtual void OnDisplayItemsBegin(UINT nRealCount);
  virtual void OnDisplayItemsEnd(UINT nScreenCount);
  virtual void OnAppendRealItem(UINT nRealItem, UINT nScreenItem);
  virtual void OnCleanupRealItems();
  virtual void OnRefreshRealItem(UINT nRealItem);
  // Empty here, so an override has no base work to repeat. OnSelectRealItemInternal does have an
  // implementation, and an override of that one should call it. The check and disable hooks are
  // split the same way.
  virtual void OnSelectRealItem(UINT, UINT, BOOL) {}
  virtual void OnSelectRealItemInternal(UINT nRealItem, UINT nScreenItem, BOOL bSelect, CNvxReportViewItem* pItem,
                                        BOOL bNotify);
  virtual BOOL OnHideRealItem(UINT nRealItem, UINT nScreenItem, BOOL bHide);
  virtual BOOL OnDeleteRealItem(UINT, UINT) { return TRUE; }
  virtual void OnCheckRealItem(UINT, UINT, BOOL) {}
  virtual void OnCheckRealItemInternal(UINT nRealItem, UINT nScreenItem, BOOL bCheck, CNvxReportViewItem* pItem,
                                       BOOL bNotify);
  virtual void OnDisableItemsBegin(UINT, UINT) {}
  virtual void OnDisableRealItem(UINT, UINT, BOOL) {}
  virtual void OnDisableRealItemInternal(UINT nRealItem, UINT nScreenItem, BOOL bDisable, CNvxReportViewItem* pItem,
                                         BOOL bNotify);
  virtual void OnDisableItemsEnd(UINT, UINT) {}
  virtual void OnGetRealItemColor(UINT nRealItem, UINT nScreenItem, UINT nRealCol, UINT nScreenCol, COLORREF& text,
                                  COLORREF& background);
  virtual BOOL OnGetRealItemToolTip(UINT nRealItem, UINT nRealCol, CString& text);
  virtual void OnGetRealItemOwnerDraw(UINT nRealItem, UINT nScreenItem, UINT nRealCol, UINT nScreenCol, NvxListCustomDraw* pDraw,
                                      LRESULT* pResult);
  virtual void OnHeaderClick(UINT nRealCol, UINT nScreenCol);
  // The base class's form with a screen column; the overload above also receives the real column.
  // Since they share a name, a derived class that overrides one hides the other.
  void OnHeaderClick(UINT nScreenCol) override;
  virtual void OnSortOrderChanged();
  // The menu is lent to the override, which may change its entries but must not delete it, because
  // RunContextMenu does so after running it.
  virtual void OnModifyContextMenu(CNvxReportViewMenuPopUp*, UINT, UINT) {}
  virtual void OnHeaderContextMenu(UINT nRealCol, UINT nScreenCol, CPoint point);
  virtual void OnRealItemContextMenu(UINT nRealItem, UINT nScreenItem, UINT nRealCol, UINT nScreenCol, UINT nHitFlags,
                                     CPoint point);
  void OnItemBkContextMenu(CPoint point) override;
  // Runs a built menu at a point of the screen and deletes it.
  virtual void RunContextMenu(CNvxReportViewMenuPopUp* menu, CPoint screenPoint);
  CNvxReportViewMenuPopUp* BuildContextMenu(UINT nMenuRealCol, const char* popupName, UINT nRealItem, UINT nRealCol);
  void FillGlobalEntries(CNvxReportViewMenuPopUp* menu, LONG flags, LONG shiftFlags, UINT nRealItem, UINT nRealCol,
                         int kind);
  void RegisterCommands();
  void RegisterDialogCommands();
  void SortByContextColumn(BOOL bAscending);
  void StoreAfterViewHide(BOOL bSortToo);
  void OnSelectItemInternal(UINT row, BOOL select, BOOL notify) override;
  // Each row's own item takes its state (the list asks the items for theirs).
  void OnSelectItemsInternal(const std::vector<std::pair<UINT, BOOL>>& changes, BOOL notify) override;
  void OnCheckItemInternal(UINT row, BOOL check, BOOL notify) override;

  // The switches and flag words without an initialiser here take their values from the class
  // defaults in the constructors. A new constructor that leaves one out would start with an
  // indeterminate value.
  BOOL m_bSerializeColWidthAndHidden;
  BOOL m_bSerializeColOrder;
  BOOL m_bSerializeSortState;
  BOOL m_bDisableRealItemsEnabled = FALSE;
  LONG m_lAutoRestore;
  LONG m_lHeaderMenu, m_lHeaderMenuShift;
  LONG m_lItemMenu, m_lItemMenuShift;
  LONG m_lItemBkMenu, m_lItemBkMenuShift;
  eColumnsDlgStyle m_eColumnsDlgStyle;
  BOOL m_bSuppressHideNotifications = TRUE;
  BOOL m_bSuppressRefreshNotifications = TRUE;
  BOOL m_bSuppressDisableNotifications = TRUE;
  BOOL m_bSavedSuppressHide = FALSE, m_bSavedSuppressRefresh = FALSE, m_bSavedSuppressDisable = FALSE;
  // Keyed by real column and filled sparsely: a column without an entry is not the same as one
  // stored as FALSE. The const getter needs find, because operator[] would insert an entry.
  std::map<UINT, BOOL> m_mapShowRealItemImage;
  std::map<UINT, BOOL> m_mapExcludeRealColFromViewHide;
  std::vector<SORT_STATE_REALCOL> m_vecRealSortState;
  int m_nHeldHScroll = 0;
  int m_nHeldVScroll = 0;
  UINT m_nContextRealCol = static_cast<UINT>(-1);
  UINT m_nContextRealItem = static_cast<UINT>(-1);
  struct NotifyItem {
    HWND hWnd;
    LONG mask;
  };
  std::vector<NotifyItem> m_vecNotifyItems;
  BOOL m_bSaving = FALSE;
  BOOL m_bHeaderResized = FALSE;
  BOOL m_bOwnColumnMove = FALSE;
  // Maps a command number to a real column and whether it is shown (TRUE) or hidden (FALSE), for
  // columns whose number does not fit the fixed ranges.
  std::map<UINT, std::pair<UINT, BOOL>> m_mapExtraColCommands;
  std::unique_ptr<QObject> m_pHeaderFilter;
  // The index is the screen position and the value the real column. With {2, 0}, screen column 0
  // shows real column 2, screen column 1 shows real column 0, and real column 1 is out of sight.
  std::vector<UINT> m_vecScreenCols;
  // The same scheme for rows: with {4, 1, 7} there are three rows and row 2 shows real item 7.
  // Sorting rearranges these numbers and leaves m_vecRealItems as it is.
  std::vector<UINT> m_vecScreenItems;
  // The index is the real number, so erasing an element in the middle would renumber the later
  // columns and break the sort state and the maps keyed by it. The pointers are bare, so clearing
  // the vector frees no column; the same goes for m_vecRealItems.
  std::vector<CNvxReportViewCol*> m_vecRealCols;
  std::vector<CNvxReportViewItem*> m_vecRealItems;
};

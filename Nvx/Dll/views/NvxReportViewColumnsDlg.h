#pragma once
// The report views' column chooser "Colonne" (template 26254): the real columns of a report
// view as rows of a small report view of its own (order, label, width, a check box for
// shown), with buttons that move the selected row, show or hide the selected rows and reset
// widths, visibility, order or everything to the columns' defaults. Nothing reaches the
// report view before OK: then hiding, showing, header order and widths are applied in one
// pass with the view's drawing stopped, and the settings the view keeps are stored.
// - The first real column is always listed shown: unchecking it beeps.
// - A hidden column that may not be shown or hidden is not listed.
// - Widths are edited in place in the width column and kept between 10 and 3000 pixels.

#include "Nvx/Dll/dialogs/NvxDialog.h"
#include "Nvx/Dll/views/NvxReportViewEdit.h"

#include <array>
#include <vector>

class CNvxReportViewColumnsDlg;

// The list of the chooser: one row per listed real column, always sorted by order.
class NVX_API CNvxReportViewColumnsDlgReport : public CNvxReportViewEdit {
  DECLARE_DYNAMIC(CNvxReportViewColumnsDlgReport)

 public:
  // One listed real column.
  class NVX_API CItem : public CNvxReportViewItem {
    DECLARE_DYNAMIC(CItem)

   public:
    CItem(CNvxReportView* report, UINT nRealCol, BOOL bVisible, BOOL bVisibleDefault, const CString& label, UINT nOrder,
          int nWidth, int nWidthDefault, BOOL bHideViewAllowed);

    // Column 0 the order, 1 the label, 2 the width; no other column has a text.
    BOOL OnGetItemText(UINT nRealItem, UINT nRealCol, CString& text) override;
    using CNvxReportViewItem::OnGetItemText;
    // By order, whatever the column.
    int OnCompareItem(const CNvxReportViewItem* other, UINT nRealCol) const override;

    UINT m_nRealCol;
    BOOL m_bVisible;
    BOOL m_bVisibleDefault;
    CString m_strLabel;
    UINT m_nOrder;
    int m_nWidth;
    int m_nWidthDefault;
    BOOL m_bHideViewAllowed;
  };

  static constexpr UINT kMenuColumns = 26264;  // "Order", "Column", "Width"
  static constexpr UINT kWidthColumn = 2;
  static constexpr int kWidthMin = 10;
  static constexpr int kWidthMax = 3000;

  CNvxReportViewColumnsDlgReport(CNvxReportViewColumnsDlg* dialog, CNvxReportView* report);
  CNvxReportViewColumnsDlgReport(const CNvxReportViewColumnsDlgReport&) = delete;
  CNvxReportViewColumnsDlgReport& operator=(const CNvxReportViewColumnsDlgReport&) = delete;

  CNvxReportView* ReportViewToCustomize() const { return m_pReportView; }
  CItem* Row(UINT row) const { return dynamic_cast<CItem*>(GetRealItem(row)); }

  void OnInitialUpdate() override;
  UINT CheckSelectedItems(BOOL bCheck, BOOL bNotify) override;

  virtual BOOL GetHideViewAllowed(UINT row) const;
  virtual BOOL GetVisible(UINT row) const;
  virtual void MoveUp(UINT row);
  virtual void MoveDown(UINT row);
  virtual void Show(const std::vector<UINT>& rows);
  virtual void Hide(const std::vector<UINT>& rows);
  virtual void ResetAllToDefaultValues();
  virtual void ResetWidthsToDefaultValues();
  virtual void ResetVisibleToDefaultValues();
  virtual void ResetOrderToDefaultValues();
  virtual void UpdateReportViewToCustomize();
  // What the width editor stores: FALSE (nothing changed) outside 10 to 3000.
  virtual BOOL StoreWidth(UINT row, int width);

 protected:
  void InsertColumns();
  void InsertItems();
  void SortByOrder();
  // Exchanges the orders of a row and its neighbour on screen (step -1 above, +1 below).
  void MoveBy(UINT row, int step);
  void OnSelectItemsEnd(UINT selected, UINT deselected) override;
  void OnCheckRealItem(UINT nRealItem, UINT nScreenItem, BOOL bCheck) override;
  void OnCheckRealItemInternal(UINT nRealItem, UINT nScreenItem, BOOL bCheck, CNvxReportViewItem* pItem,
                               BOOL bNotify) override;
  // The width column's editor: the switched edit as an unsigned integer from 10 to 3000.
  CNvxInputControl* OnGetControl(eEditType& type, UINT nRealItem, UINT nRealCol, CObject*& pObject,
                                 DWORD& dwStyle) override;
  void OnInitializeEdit(CNvxEditSwitched* pEdit, UINT nRealItem, UINT nRealCol) override;
  void OnControlSaveValue(UINT nRealItem, UINT nRealCol, CNvxInputControl* pControl, CObject* pObject) override;

  CNvxReportViewColumnsDlg* m_pDialog;
  CNvxReportView* m_pReportView;
};

class NVX_API CNvxReportViewColumnsDlg : public CNvxDialog {
  DECLARE_DYNAMIC(CNvxReportViewColumnsDlg)

 public:
  enum eButton : long {
    ButtonNone = 0,
    ButtonMoveUp = 1,
    ButtonMoveDown = 2,
    ButtonShow = 4,
    ButtonHide = 8,
    ButtonResetAll = 16,
    ButtonResetWidths = 32,
    ButtonResetVisible = 64,
    ButtonResetOrder = 128,
    ButtonAll = 255
  };
  enum : UINT {
    IDD = 26254,
    IDC_LIST_COLUMNS = 26554,
    IDC_MOVE_UP = 26562,
    IDC_MOVE_DOWN = 26563,
    IDC_SHOW = 26564,
    IDC_HIDE = 26555,
    IDC_RESET_ALL = 26556,
    IDC_RESET_WIDTHS = 26557,
    IDC_RESET_VISIBLE = 26558,
    IDC_RESET_ORDER = 26559,
    IDS_RESET = 26148
  };

  CNvxReportViewColumnsDlg(CWnd* pParent, CNvxReportView* report, CNvxReportView::eColumnsDlgStyle style);
  ~CNvxReportViewColumnsDlg() override;
  CNvxReportViewColumnsDlg(const CNvxReportViewColumnsDlg&) = delete;
  CNvxReportViewColumnsDlg& operator=(const CNvxReportViewColumnsDlg&) = delete;

  int DoModal() override;
  CNvxReportView* ReportViewToCustomize() const { return m_pReportView; }
  CNvxReportViewColumnsDlgReport* ColumnList() const { return m_pList; }

  // Shows or hides the button of every bit of mask (bits above 128 are ignored).
  virtual void ShowButtons(long mask, BOOL show);
  virtual void SetButtonText(const eButton& button, const CString& text);
  virtual void OnColumnSelectionChanged();
  virtual void OnColumnVisibleChanged();
  virtual void EnableDisable();
  // The button's window; null for none, for all and for a value that is no single button.
  virtual CWnd* GetButtonWindow(const eButton& button);
  // The dialog item of a button id (for its text, visibility and enabled state).
  QWidget* ButtonWidget(UINT id) const;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  void OnMoveUpClicked();
  void OnMoveDownClicked();
  void OnShowClicked();
  void OnHideClicked();
  void OnResetAllClicked();
  void OnResetWidthsClicked();
  void OnResetVisibleClicked();
  void OnResetOrderClicked();

  CNvxReportView* m_pReportView;
  CNvxReportViewColumnsDlgReport* m_pList = nullptr;
  CNvxReportView::eColumnsDlgStyle m_eStyle;

 private:
  // Handles of the eight buttons for GetButtonWindow (never destroying them).
  std::array<CWnd, 8> m_buttons;
};

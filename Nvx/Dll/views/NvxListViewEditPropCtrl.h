#pragma once
// The property lists of the editing views: the value cell (column 1) of a row is edited in
// place with the owning view's editors, and every decision (edit type, editor,
// initialisation, validation, storing, cancelling) is the owning view's, asked with the
// view's own item and column (row r of the list stands for column r of the view). The
// label column starts nothing; Tab and Shift+Tab move through the editable rows of the
// shown item, wrapping at both ends. An edit ends with its cell forgotten, and a value is
// stored only while the same item is shown.

#include "Nvx/Dll/dialogs/NvxInlineControlContainer.h"
#include "Nvx/Dll/views/NvxInlineEditors.h"
#include "Nvx/Dll/views/NvxListViewPropCtrl.h"

class CNvxListViewEdit;
class CNvxReportViewEdit;

class NVX_API CNvxListViewEditPropCtrl : public CNvxListViewPropCtrl, public NvxInlineEditTypes {
  DECLARE_DYNCREATE(CNvxListViewEditPropCtrl)

 public:
  class NVX_API CControlContainer : public CNvxInlineControlContainer {
   public:
    explicit CControlContainer(CNvxListViewEditPropCtrl* owner) : m_pOwner(owner) {}
    CControlContainer(const CControlContainer&) = delete;
    CControlContainer& operator=(const CControlContainer&) = delete;
    int OnValidateDlgItem(int mode, HWND window, UINT id, unsigned long& errorId, CString* message) override;
    int OnValidateEmptyDlgItem(HWND window, UINT id, unsigned long& errorId) override;

   private:
    CNvxListViewEditPropCtrl* m_pOwner;
  };

  CNvxListViewEditPropCtrl();
  ~CNvxListViewEditPropCtrl() override;
  // The popup is a member of this object: it leaves the window's children before they go.
  BOOL DestroyWindow() override;

  CNvxListViewEdit* NvxListViewEdit() const;
  void ShowProperties(CNvxListView* pView, UINT nItem) override;
  void OnDblClick(UINT nRow, UINT nCol) override;
  virtual BOOL EditItem(eEditType type, UINT nRow, UINT nCol, UINT nViewItem, UINT nViewCol, BOOL bHandleTab);
  virtual BOOL OnValidateDlgItem(int nMode, CNvxInputControl* pControl, CString* pText);
  virtual BOOL OnValidateEmptyDlgItem(CNvxInputControl* pControl);

  BOOL GetEditAllowed() const { return m_bEditAllowed; }
  UINT GetEditedRow() const { return m_nEditRow; }
  CControlContainer& GetControlContainer() { return m_Container; }
  LRESULT OnMsgInputControlSaveValueInline(WPARAM wParam, LPARAM lParam);
  LRESULT OnMsgInputControlCancelInline(WPARAM wParam, LPARAM lParam);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL GetNextEdit(UINT& nRow, UINT& nCol, UINT& nViewItem, UINT& nViewCol, eEditType& type, BOOL bForward);
  void ForgetEditedCell();

  BOOL m_bEditAllowed = TRUE;
  UINT m_nEditRow = static_cast<UINT>(-1);
  UINT m_nEditCol = static_cast<UINT>(-1);
  UINT m_nEditViewItem = static_cast<UINT>(-1);
  UINT m_nEditViewCol = static_cast<UINT>(-1);
  CControlContainer m_Container;
  CNvxInputControl* m_pCurrentEditor = nullptr;
  CObject* m_pCurrentObject = nullptr;
};

class NVX_API CNvxReportViewEditPropCtrl : public CNvxReportViewPropCtrl, public NvxInlineEditTypes {
  DECLARE_DYNCREATE(CNvxReportViewEditPropCtrl)

 public:
  class NVX_API CControlContainer : public CNvxInlineControlContainer {
   public:
    explicit CControlContainer(CNvxReportViewEditPropCtrl* owner) : m_pOwner(owner) {}
    CControlContainer(const CControlContainer&) = delete;
    CControlContainer& operator=(const CControlContainer&) = delete;
    int OnValidateDlgItem(int mode, HWND window, UINT id, unsigned long& errorId, CString* message) override;
    int OnValidateEmptyDlgItem(HWND window, UINT id, unsigned long& errorId) override;

   private:
    CNvxReportViewEditPropCtrl* m_pOwner;
  };

  CNvxReportViewEditPropCtrl();
  ~CNvxReportViewEditPropCtrl() override;
  // The popup is a member of this object: it leaves the window's children before they go.
  BOOL DestroyWindow() override;

  CNvxReportViewEdit* NvxReportViewEdit() const;
  void ShowRealItemProperties(CNvxReportView* pView, UINT nRealItem, const std::vector<UINT>* pRealCols) override;
  void OnDblClick(UINT nRow, UINT nCol) override;
  // Edits the row of real column nRealCol when nRealItem is the shown real item.
  virtual BOOL EditRealItem(eEditType type, UINT nRealItem, UINT nRealCol, BOOL bHandleTab);
  virtual BOOL OnValidateDlgItem(int nMode, CNvxInputControl* pControl, CString* pText);
  virtual BOOL OnValidateEmptyDlgItem(CNvxInputControl* pControl);

  BOOL GetEditAllowed() const { return m_bEditAllowed; }
  UINT GetEditedRow() const { return m_nEditRow; }
  CControlContainer& GetControlContainer() { return m_Container; }
  LRESULT OnMsgInputControlSaveValueInline(WPARAM wParam, LPARAM lParam);
  LRESULT OnMsgInputControlCancelInline(WPARAM wParam, LPARAM lParam);

 protected:
  virtual BOOL EditRealItem(eEditType type, UINT nRow, UINT nCol, UINT nRealItem, UINT nRealCol, BOOL bHandleTab);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL GetNextEdit(UINT& nRow, UINT& nCol, UINT& nRealItem, UINT& nRealCol, eEditType& type, BOOL bForward);
  void ForgetEditedCell();

  BOOL m_bEditAllowed = TRUE;
  UINT m_nEditRow = static_cast<UINT>(-1);
  UINT m_nEditCol = static_cast<UINT>(-1);
  UINT m_nEditRealItem = static_cast<UINT>(-1);
  UINT m_nEditRealCol = static_cast<UINT>(-1);
  CControlContainer m_Container;
  CNvxInputControl* m_pCurrentEditor = nullptr;
  CObject* m_pCurrentObject = nullptr;
};

// The editor's rectangle over a cell of a property list, in screen coordinates: the cell's
// bounds from its icon's left edge (column 0 as wide as the column).
NVX_API void NvxPropCtrlCellRect(const CNvxListViewPropCtrl& ctrl, UINT nRow, UINT nCol, CRect& rect);

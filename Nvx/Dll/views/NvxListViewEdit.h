#pragma once
// CNvxListViewEdit: a list view whose cells are edited in place. A slow double click on a
// cell (or EditItem) puts the cell's editor (by the column's or the application's edit
// type) into the inline popup exactly over the cell, aligned as the column is; Enter
// stores the value (the cell's text by default), Escape cancels, Tab and Shift+Tab store
// and move to the next or previous editable cell, wrapping over the rows and skipping
// columns of 5 pixels or less and disabled (cut) rows. The edited cell is forgotten when
// an edit ends, and its row is looked up again by its item data before a value is stored,
// so a save that arrives late never lands in another row. Its property list edits too
// (CNvxListViewEditPropCtrl).

#include "Nvx/Dll/dialogs/NvxInlineControlContainer.h"
#include "Nvx/Dll/views/NvxInlineEditors.h"
#include "Nvx/Dll/views/NvxListView.h"

#include <cstdint>
#include <map>

class NVX_API CNvxListViewEdit : public CNvxListView, public NvxInlineEditTypes {
  DECLARE_DYNCREATE(CNvxListViewEdit)

 public:
  // The popup of the view's editors: validation of the editor goes to the view first.
  class NVX_API CControlContainer : public CNvxInlineControlContainer {
   public:
    explicit CControlContainer(CNvxListViewEdit* owner) : m_pOwner(owner) {}
    CControlContainer(const CControlContainer&) = delete;
    CControlContainer& operator=(const CControlContainer&) = delete;
    int OnValidateDlgItem(int mode, HWND window, UINT id, unsigned long& errorId, CString* message) override;
    int OnValidateEmptyDlgItem(HWND window, UINT id, unsigned long& errorId) override;

   private:
    CNvxListViewEdit* m_pOwner;
  };

  CNvxListViewEdit();
  CNvxListViewEdit(const CRuntimeClass* pListCtrlClass, const CRuntimeClass* pHeaderCtrlClass);
  ~CNvxListViewEdit() override;
  CNvxListViewEdit(const CNvxListViewEdit&) = delete;
  CNvxListViewEdit& operator=(const CNvxListViewEdit&) = delete;

  BOOL GetEditAllowed() const { return m_bEditAllowed; }
  void SetEditAllowed(BOOL allowed) { m_bEditAllowed = allowed; }
  BOOL GetHandleTab() const { return m_bHandleTab; }
  void SetHandleTab(BOOL handle) { m_bHandleTab = handle; }
  eEditType GetColEditType(UINT nCol) const;
  void SetColEditType(UINT nCol, eEditType type) { m_mapColEditType[nCol] = type; }
  // The cell being edited, -1 each when none.
  UINT GetEditedItem() const { return m_nEditItem; }
  UINT GetEditedSubItem() const { return m_nEditSubItem; }
  CControlContainer& GetControlContainer() { return m_Container; }
  // The class of the property list that shows one row of this view (editing too).
  const CRuntimeClass* GetPropCtrlClass() const { return m_pPropCtrlClass; }

  // Starts editing a cell; FALSE when the edit does not start.
  virtual BOOL EditItem(eEditType type, UINT nItem, UINT nSubItem, BOOL bHandleTab);
  virtual eEditType OnGetItemEditType(UINT nItem, UINT nSubItem);
  virtual CNvxInputControl* OnGetControl(eEditType& type, UINT nItem, UINT nSubItem, CObject*& pObject, DWORD& dwStyle);
  virtual void OnInitializeComboBox(CNvxComboBox*, UINT, UINT) {}
  virtual void OnInitializeListBox(CNvxListBox*, UINT, UINT) {}
  virtual void OnInitializeEdit(CNvxEditSwitched* pEdit, UINT nItem, UINT nSubItem);
  virtual void OnInitializeDateTime(CNvxDateTimeCtrl*, UINT, UINT) {}
  virtual void OnInitializeTimeSpan(CNvxTimeSpanCtrl*, UINT, UINT) {}
  virtual void OnControlSaveValue(UINT nItem, UINT nSubItem, CNvxInputControl* pControl, CObject* pObject);
  virtual void OnCancelInline(UINT, UINT) {}
  virtual CString OnControlGetStringValue(UINT nItem, UINT nSubItem, CNvxInputControl* pControl, CObject* pObject);
  virtual BOOL OnValidateDlgItem(UINT, UINT, int, CNvxInputControl*, CString*) { return TRUE; }
  virtual BOOL OnValidateEmptyDlgItem(UINT, UINT, CNvxInputControl*) { return TRUE; }

  CNvxInputControl* GetEdit(CNvxEditSwitched::eType type, CObject*& pObject) { return m_Editors.SwitchedEdit(type, pObject); }
  // The editor's rectangle over a cell, in screen coordinates.
  void CalcPreferredRect(UINT nItem, UINT nSubItem, CRect& rect);
  // The editors the view (and its property list) edit with.
  CNvxInlineEditors& Editors() { return m_Editors; }
  CNvxInputControl* CurrentEditor() const { return m_pCurrentEditor; }
  CObject* CurrentObject() const { return m_pCurrentObject; }

  // What the messages do (public for the property list and for tests).
  LRESULT OnDblClickSlow(WPARAM wParam, LPARAM lParam);
  LRESULT OnMsgInputControlSaveValueInline(WPARAM wParam, LPARAM lParam);
  LRESULT OnMsgInputControlCancelInline(WPARAM wParam, LPARAM lParam);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL GetNextEdit(UINT& nItem, UINT& nSubItem, eEditType& type, BOOL bForward);
  // The edit is over: the cell is forgotten.
  void ForgetEditedCell();
  // The window the popup reports to (this view's).
  CWnd* OwnerWnd() { return &m_wndOwner; }

  BOOL m_bEditAllowed = TRUE;
  BOOL m_bHandleTab = TRUE;
  std::map<UINT, eEditType> m_mapColEditType;
  UINT m_nEditItem = static_cast<UINT>(-1);
  UINT m_nEditSubItem = static_cast<UINT>(-1);
  std::uintptr_t m_nEditItemData = 0;
  CControlContainer m_Container;
  CNvxInlineEditors m_Editors;
  CNvxInputControl* m_pCurrentEditor = nullptr;
  CObject* m_pCurrentObject = nullptr;
  CWnd m_wndOwner;
};

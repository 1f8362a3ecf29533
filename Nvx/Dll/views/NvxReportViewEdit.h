#pragma once
// CNvxReportViewEdit: the report view whose cells are edited in place, the twin of
// CNvxListViewEdit addressed by real item and real column: the edit types belong to real
// columns (or come from the application per real item), disabled real items are never
// edited, storing is the application's (OnControlSaveValue) and the real item is redrawn
// after it. "Modify..." of the item context menu edits the clicked cell; in the property
// form the property list edits the shown real item. While the real items are being cleaned
// up (CleanupRealItems) a save or cancel posted by a closing editor is ignored, and the
// edited cell is forgotten when an edit ends, so a late save never reaches another item.

#include "Nvx/Dll/dialogs/NvxInlineControlContainer.h"
#include "Nvx/Dll/views/NvxInlineEditors.h"
#include "Nvx/Dll/views/NvxReportView.h"

#include <map>

class CNvxReportViewEditPropCtrl;

class NVX_API CNvxReportViewEdit : public CNvxReportView, public NvxInlineEditTypes {
  DECLARE_DYNCREATE(CNvxReportViewEdit)

 public:
  static constexpr LONG kItemMenuModify = 0x80;

  class NVX_API CControlContainer : public CNvxInlineControlContainer {
   public:
    explicit CControlContainer(CNvxReportViewEdit* owner) : m_pOwner(owner) {}
    CControlContainer(const CControlContainer&) = delete;
    CControlContainer& operator=(const CControlContainer&) = delete;
    int OnValidateDlgItem(int mode, HWND window, UINT id, unsigned long& errorId, CString* message) override;
    int OnValidateEmptyDlgItem(HWND window, UINT id, unsigned long& errorId) override;

   private:
    CNvxReportViewEdit* m_pOwner;
  };

  CNvxReportViewEdit();
  CNvxReportViewEdit(const CRuntimeClass* pListCtrlClass, const CRuntimeClass* pHeaderCtrlClass);
  ~CNvxReportViewEdit() override;
  CNvxReportViewEdit(const CNvxReportViewEdit&) = delete;
  CNvxReportViewEdit& operator=(const CNvxReportViewEdit&) = delete;

  BOOL GetEditAllowed() const { return m_bEditAllowed; }
  void SetEditAllowed(BOOL allowed) { m_bEditAllowed = allowed; }
  BOOL GetHandleTab() const { return m_bHandleTab; }
  void SetHandleTab(BOOL handle) { m_bHandleTab = handle; }
  eEditType GetRealColEditType(UINT nRealCol) const;
  void SetRealColEditType(UINT nRealCol, eEditType type) { m_mapRealColEditType[nRealCol] = type; }
  UINT GetEditedRealItem() const { return m_nEditRealItem; }
  UINT GetEditedRealCol() const { return m_nEditRealCol; }
  UINT GetEditedItem() const { return m_nEditItem; }
  UINT GetEditedSubItem() const { return m_nEditSubItem; }
  BOOL IsCleanupPending() const { return m_bCleanupPending; }
  CControlContainer& GetControlContainer() { return m_Container; }
  CNvxReportViewEditPropCtrl* GetReportViewEditPropCtrl() const;

  // The editor has opened a dialog box of its own: the popup stays open when it loses the
  // activation; when FALSE, the list control's rubber band is cancelled too.
  virtual void SetInlineEditDialogBoxPending(BOOL pending);
  // Starts editing a cell by its real and screen coordinates; FALSE when it does not start.
  virtual BOOL EditRealItem(eEditType type, UINT nRealItem, UINT nItem, UINT nRealCol, UINT nSubItem, BOOL bHandleTab);
  virtual eEditType OnGetRealItemEditType(UINT nRealItem, UINT nRealCol);
  virtual CNvxInputControl* OnGetControl(eEditType& type, UINT nRealItem, UINT nRealCol, CObject*& pObject, DWORD& dwStyle);
  virtual void OnInitializeComboBox(CNvxComboBox*, UINT, UINT) {}
  virtual void OnInitializeListBox(CNvxListBox*, UINT, UINT) {}
  virtual void OnInitializeEdit(CNvxEditSwitched* pEdit, UINT nRealItem, UINT nRealCol);
  virtual void OnInitializeDateTime(CNvxDateTimeCtrl*, UINT, UINT) {}
  virtual void OnInitializeTimeSpan(CNvxTimeSpanCtrl*, UINT, UINT) {}
  virtual void OnControlSaveValue(UINT, UINT, CNvxInputControl*, CObject*) {}
  virtual void OnCancelInline(UINT, UINT) {}
  virtual BOOL OnValidateDlgItem(UINT, UINT, int, CNvxInputControl*, CString*) { return TRUE; }
  virtual BOOL OnValidateEmptyDlgItem(UINT, UINT, CNvxInputControl*) { return TRUE; }
  void CleanupRealItems(BOOL bNotify) override;
  void InsertGlobalItemMenu(CMenu* menu, UINT position, BOOL shift, UINT nRealItem, UINT nScreenItem, UINT nRealCol,
                            UINT nScreenCol) override;
  UINT InsertMenuModify(CMenu* menu, int nPos);

  CNvxInputControl* GetEdit(CNvxEditSwitched::eType type, CObject*& pObject) { return m_Editors.SwitchedEdit(type, pObject); }
  void CalcPreferredRect(UINT nItem, UINT nSubItem, CRect& rect);
  CNvxInlineEditors& Editors() { return m_Editors; }
  CNvxInputControl* CurrentEditor() const { return m_pCurrentEditor; }
  CObject* CurrentObject() const { return m_pCurrentObject; }
  // The pending flag, as the property list clears it when it starts an edit.
  void ClearCleanupPending() { m_bCleanupPending = FALSE; }

  LRESULT OnDblClickSlow(WPARAM wParam, LPARAM lParam);
  LRESULT OnMsgInputControlSaveValueInline(WPARAM wParam, LPARAM lParam);
  LRESULT OnMsgInputControlCancelInline(WPARAM wParam, LPARAM lParam);
  void OnCmdModify();
  void OnUpdateCmdModify(CCmdUI& ui);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL GetNextEdit(UINT& nItem, UINT& nSubItem, eEditType& type, BOOL bForward);
  void ForgetEditedCell();
  // The edited real item still exists and may be stored into.
  BOOL EditedRealItemAlive() const;

  BOOL m_bEditAllowed = TRUE;
  BOOL m_bHandleTab = TRUE;
  std::map<UINT, eEditType> m_mapRealColEditType;
  UINT m_nEditItem = static_cast<UINT>(-1);
  UINT m_nEditSubItem = static_cast<UINT>(-1);
  UINT m_nEditRealItem = static_cast<UINT>(-1);
  UINT m_nEditRealCol = static_cast<UINT>(-1);
  CControlContainer m_Container;
  CNvxInlineEditors m_Editors;
  CNvxInputControl* m_pCurrentEditor = nullptr;
  CObject* m_pCurrentObject = nullptr;
  BOOL m_bCleanupPending = FALSE;
  CWnd m_wndOwner;
};

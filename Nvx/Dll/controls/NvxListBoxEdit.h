#pragma once
// CNvxListBoxEdit: a list box for dialogs in which the user keeps a short list of entries.
// Every item carries an item-data object (CNvxListBoxEditData or a class derived from it,
// made and deleted by the list box) with a check (unchecked, checked, indeterminate) and
// whether its check box can be changed. With check boxes shown the items are owner drawn:
// the check image (a strip of three 11 x 11 images drawn by the library) before the text.
// Items are edited in place with one of four editors in a popup over the item
// (NvxListBoxEditInline.cpp), and a small toolbar on top of the list box inserts, deletes
// and moves items (NvxListBoxEditCommands.cpp, NvxListBoxEditToolbar).
//
// With LBS_MULTIPLESEL (0x0008) or LBS_EXTENDEDSEL (0x0800) the list selects several items
// (set on the list widget when Create makes it); a click on the box of a selected item and
// Space then give every selected item the new check.
//
// LBS_OWNERDRAWVARIABLE lists measure each item with its data object (measured again when an
// item gets its object after being added, inserted, moved or retexted); LBS_MULTICOLUMN
// lists are hit-tested by the items' rectangles; a sorted owner-drawn list without texts
// places each new item by CompareItem (through PreCompareItem), handed the item's object.

#include "Nvx/Dll/NvxInputControl.h"
#include "Nvx/Dll/controls/NvxEditSwitched.h"
#include "Nvx/Dll/controls/NvxListBox.h"
#include "Nvx/Dll/dialogs/NvxInlineControlContainer.h"
#include "Nvx/Dll/pickers/NvxDateTimeCtrl.h"
#include "Nvx/Dll/pickers/NvxTimeSpanCtrl.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/ListBox.h"

#include <QImage>
#include <QPointer>

#include <memory>

class CNvxListBoxEditToolbar;
class QObject;

class NVX_API CNvxListBoxEditData : public CObject {
  DECLARE_DYNCREATE(CNvxListBoxEditData)

 public:
  CNvxListBoxEditData() = default;
  ~CNvxListBoxEditData() override = default;
  CNvxListBoxEditData(const CNvxListBoxEditData&) = default;
  CNvxListBoxEditData& operator=(const CNvxListBoxEditData&) = default;

  int m_nCheck = 0;
  BOOL m_bCheckEnabled = TRUE;
};

class NVX_API CNvxListBoxEdit : public CListBox {
  DECLARE_DYNCREATE(CNvxListBoxEdit)

 public:
  enum eEditType : long {
    eEditNone = 0,
    eEditNoControl = 1,
    eEditListBox = 2,
    eEditString = 3,
    eEditDateTime = 4,
    eEditTimeSpan = 5,
  };
  // Commands of the toolbar and the keys.
  enum : UINT { kCmdInsert = 56118, kCmdDelete = 56119, kCmdMoveUp = 56120, kCmdMoveDown = 56121 };
  enum : UINT { kToolbarId = 26267, kCheckBitmapId = 26232, kToolbarControlId = 4711 };
  static constexpr int kCheckImageSize = 11;

  // The popup of the in-place editor: the owner has its say on the editor's value.
  class NVX_API CControlContainer : public CNvxInlineControlContainer {
   public:
    explicit CControlContainer(CNvxListBoxEdit* owner) : m_pListBoxEdit(owner) {}
    ~CControlContainer() override { m_pListBoxEdit = nullptr; }
    CControlContainer(const CControlContainer&) = delete;
    CControlContainer& operator=(const CControlContainer&) = delete;

    int OnValidateDlgItem(int mode, HWND window, UINT id, unsigned long& errorId, CString* message) override;
    int OnValidateEmptyDlgItem(HWND window, UINT id, unsigned long& errorId) override;

   private:
    CNvxListBoxEdit* m_pListBoxEdit;
  };

  explicit CNvxListBoxEdit(const CRuntimeClass* dataClass = RUNTIME_CLASS(CNvxListBoxEditData));
  ~CNvxListBoxEdit() override;
  CNvxListBoxEdit(const CNvxListBoxEdit&) = delete;
  CNvxListBoxEdit& operator=(const CNvxListBoxEdit&) = delete;

  // With check boxes shown LBS_OWNERDRAWFIXED is added (unless the style has its own
  // owner drawing); LBS_HASSTRINGS is not added.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  virtual BOOL SubclassDlgItem(UINT id, CWnd* parent);
  virtual BOOL SubclassWindow(HWND hwnd);
  HWND UnsubclassWindow();
  virtual CWnd* GetWnd() { return this; }

  // Taken only while the window does not exist yet.
  void ShowCheckboxes(BOOL show);
  BOOL ShowCheckboxes() const { return m_bShowCheckboxes; }
  // Taken only while check boxes are shown.
  void SetCheckStyle(UINT style);
  UINT GetCheckStyle() const { return m_nCheckStyle; }
  void SetEditType(eEditType type) { m_eEditType = type; }
  eEditType GetEditType() const { return m_eEditType; }
  // Taken only while the window does not exist yet; the setting is only stored.
  void ShowToolbar(BOOL show, UINT setting);
  BOOL ShowToolbar() const { return m_bShowToolbar; }
  void ContinuousInsert(BOOL on) { m_bContinuousInsert = on; }
  BOOL ContinuousInsert() const { return m_bContinuousInsert; }

  // Checks (0 and enabled without check boxes or without an object for the item).
  int GetCheck(int item);
  BOOL IsCheckboxEnabled(int item);
  void SetCheck(int item, int check);
  void EnableCheckbox(int item, BOOL enable);

  virtual int DeleteString(UINT item);
  virtual BOOL SetText(int item, const CString& text);
  virtual void EditItem(eEditType type, UINT item);
  // Where the check image goes in the check area; the default keeps check.
  virtual CRect OnGetCheckPosition(CRect area, CRect check);

  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
  // The lowest item height for the font and the check image.
  int CalcMinimumItemHeight();

  // State seen by hosts and tests.
  UINT EditedItem() const { return m_nEditedItem; }
  BOOL InsertedItemPending() const { return m_bInsertedItemPending; }
  CNvxListBoxEditToolbar* GetToolbar() const { return m_pToolbar.get(); }
  int ToolbarHeight() const { return m_nToolbarHeight; }
  CControlContainer* GetControlContainer() const { return m_pControlContainer; }
  CNvxInputControl* CurrentControl() const { return m_pCurrentControl; }
  // The strip of three check images (unchecked, checked, indeterminate).
  static const QImage& CheckStrip();

  // The commands (also reachable by the toolbar and the keys).
  virtual void OnInsert();
  virtual void OnDelete();
  virtual void OnMoveUp();
  virtual void OnMoveDown();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  virtual void PreDrawItem(LPDRAWITEMSTRUCT drawItem);
  virtual void PreMeasureItem(MEASUREITEMSTRUCT* measureItem);
  // CompareItem's answer for a copy of the request.
  virtual int PreCompareItem(LPCOMPAREITEMSTRUCT compareItem);
  virtual CNvxInputControl* OnGetControl(eEditType& type, UINT item, CObject*& object);
  virtual void OnInitializeListBox(CNvxListBox*, UINT) {}
  virtual void OnInitializeEdit(CNvxEditSwitched* edit, UINT item);
  virtual void OnInitializeDateTime(CNvxDateTimeCtrl*, UINT) {}
  virtual void OnInitializeTimeSpan(CNvxTimeSpanCtrl*, UINT) {}
  virtual void OnControlSaveValue(UINT item, CNvxInputControl* control, CObject* object);
  virtual void OnCancelInline(UINT) {}
  virtual CString OnControlGetStringValue(UINT item, CNvxInputControl* control, CObject* object);
  virtual BOOL OnValidateDlgItem(UINT item, int mode, CNvxInputControl* control, CString* message);
  virtual BOOL OnValidateEmptyDlgItem(UINT item, CNvxInputControl* control);
  virtual void OnSelChanged(UINT) {}
  virtual void OnEnableDisableTbButtons();
  virtual BOOL OnManualInsert(UINT position, CString& text, CNvxListBoxEditData* data);
  virtual void OnManualInserted(UINT position, const CString& text, CNvxListBoxEditData* data);
  virtual BOOL OnManualDelete(UINT item, CNvxListBoxEditData* data);
  virtual void OnManualReordered() {}
  virtual void InitializeListBox();
  virtual void CleanupMemory();

  void SetSelectionCheck(int check);
  void InvalidateCheck(int item);
  void InvalidateItem(int item);
  int CheckFromPoint(CPoint point, BOOL& inCheck);
  void CalcPreferredRect(UINT item, CRect& rect);
  CNvxInputControl* GetEdit(CNvxEditSwitched::eType type, CObject*& object);

  // Mouse and keys; TRUE when the event was handled (no default processing).
  BOOL OnLButtonDown(CPoint point);
  BOOL OnLButtonDblClk(CPoint point);
  BOOL OnKeyDown(UINT key);

  CNvxListBox m_listBoxEditor;
  CNvxEditSwitched m_textEditor;
  CNvxDateTimeCtrl m_dateTimeEditor{CNvxTimeHelper::eDateTime, CNvxTimeHelper::eDateTimeCtrl};
  CNvxTimeSpanCtrl m_timeSpanEditor{CNvxTimeSpanCtrl::eHMS};

 private:
  class EventFilter;
  friend class CControlContainer;
  friend class CNvxListBoxEditToolbar;

  CNvxListBoxEditData* DataAt(int item);
  CNvxListBoxEditData* NewData() const;
  LRESULT SearchItemData(WPARAM start, LPARAM value);
  // Moves the selected item with its text and data object to index to and selects it.
  void MoveSelected(int to);
  void Toggle(int item);
  void NotifyCheckChange();
  void UpdateItemHeight();
  // A variable-height item measured again now that it has its data.
  void MeasureAgain(int item);
  // Inserts an item at item with its text (a list without texts takes data as the item),
  // gives it data and measures it again; the list box's answer.
  LRESULT InsertItem(int item, const CString& text, LPARAM data);
  void PlaceToolbar();
  void AfterWindowBound();
  void ReleaseWindowParts();
  LRESULT OnSaveValueInline();
  LRESULT OnCancelInlineMessage();

  const CRuntimeClass* m_pDataClass;
  BOOL m_bShowCheckboxes = FALSE;
  int m_nCheckWidth = kCheckImageSize;
  int m_nCheckHeight = kCheckImageSize;
  int m_nTextHeight = 0;
  UINT m_nCheckStyle = 0;
  eEditType m_eEditType = eEditNone;
  UINT m_nEditedItem = static_cast<UINT>(-1);
  // The popup is parented to the list box's window; Qt may delete it with that window.
  QPointer<CControlContainer> m_pControlContainer;
  CNvxInputControl* m_pCurrentControl = nullptr;
  CObject* m_pCurrentObject = nullptr;
  BOOL m_bInsertedItemPending = FALSE;
  BOOL m_bContinuousInsert = FALSE;
  BOOL m_bShowToolbar = FALSE;
  UINT m_nToolbarSetting = static_cast<UINT>(-1);
  std::unique_ptr<CNvxListBoxEditToolbar> m_pToolbar;
  int m_nToolbarHeight = 0;
  CFont m_fontInline;
  EventFilter* m_pEventFilter = nullptr;
};

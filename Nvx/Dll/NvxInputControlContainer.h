#pragma once
// CNvxInputControlContainer: the mix-in of every window that validates the controls on it
// (dialogs, pages, sheets, form views, the in-place popup). It hooks the host window and
// every window of every control on it (a control's descendants count as the control; its
// popups, windows of their own such as a combo box's dropped list, are not hooked),
// remembers which control owns the focus, and while the control being left is invalid
// stops the focus change, mouse activation or click into another control, puts the focus
// back and keeps blocking until the control is valid. Cancel is never blocked. OK, Apply,
// Next and Finish validate every control first.
//
// Qt moves the focus before any window procedure hears of it, so the attempts are stopped
// earlier, by an application event filter on the GUI thread: a mouse press, a Tab key or a
// focus-in aimed at another hooked control is first offered to OnDlgItemGainFocus; a
// refused press or key never reaches the widget, and a focus-in that could not be stopped
// (set by a program) is undone at once.
//
// Hosts: during initialisation UnhookAllDlgCtrls, then HookContainer; once the controls
// exist, HookAllDlgCtrls.

#include "Nvx/Dll/NvxString.h"
#include "Nvx/Dll/NvxSubclassWnd.h"
#include "platform/ui/Wnd.h"

#include <list>
#include <memory>
#include <string>
#include <utility>

class QObject;
class QWidget;

// Dialog identifiers of the standard buttons.
enum : UINT { IDOK = 1, IDCANCEL = 2, ID_APPLY_NOW = 0x3021, ID_WIZBACK = 0x3023, ID_WIZNEXT = 0x3024,
              ID_WIZFINISH = 0x3025 };

class NVX_API CNvxInputControlContainer {
 public:
  class NVX_API CNvxSubclassContainer : public CNvxSubclassWnd {
   public:
    static const CRuntimeClass classCNvxSubclassContainer;
    const CRuntimeClass* GetRuntimeClass() const override;

    explicit CNvxSubclassContainer(CNvxInputControlContainer* container) : m_pContainer(container) {}
    ~CNvxSubclassContainer() override { m_pContainer = nullptr; }
    CNvxSubclassContainer(const CNvxSubclassContainer&) = delete;
    CNvxSubclassContainer& operator=(const CNvxSubclassContainer&) = delete;

   protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

   private:
    CNvxInputControlContainer* m_pContainer;
  };

  class NVX_API CNvxSubclassDlgItem : public CNvxSubclassWnd {
   public:
    static const CRuntimeClass classCNvxSubclassDlgItem;
    const CRuntimeClass* GetRuntimeClass() const override;

    explicit CNvxSubclassDlgItem(CNvxInputControlContainer* container) : m_pContainer(container) {}
    ~CNvxSubclassDlgItem() override;
    CNvxSubclassDlgItem(const CNvxSubclassDlgItem&) = delete;
    CNvxSubclassDlgItem& operator=(const CNvxSubclassDlgItem&) = delete;

    // Hooks window as a part of control; 0 when the hook failed.
    int HookWindow(HWND window, HWND control);
    HWND GetWndTopmost() const { return m_hWndControl; }
    UINT GetControlId() const { return m_nControlId; }
    const std::string& GetControlClassName() const { return m_strControlClass; }
    const std::string& GetWindowClassName() const { return m_strWindowClass; }
    int FocusAccepted() const { return m_bFocusAccepted; }
    void SetFocusAccepted(int accepted) { m_bFocusAccepted = accepted; }

   protected:
    void OnDestroyWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

   private:
    BOOL HookWindow(HWND) { return 0; }

    HWND m_hWndControl = nullptr;
    UINT m_nControlId = 0xFFFFFFFF;
    CNvxInputControlContainer* m_pContainer;
    int m_bFocusAccepted = 1;
    std::string m_strControlClass;
    std::string m_strWindowClass;
  };

  explicit CNvxInputControlContainer(CWnd* host);
  virtual ~CNvxInputControlContainer();
  CNvxInputControlContainer(const CNvxInputControlContainer&) = delete;
  CNvxInputControlContainer& operator=(const CNvxInputControlContainer&) = delete;

  virtual int FocusIsBlocked() { return m_bFocusBlocked; }
  // The first invalid control (the one owning the focus first), null when all are valid.
  virtual CWnd* ValidateAllDlgCtrls(int mode, int unused, unsigned long& errorId, CString& message);
  virtual CWnd* GetFirstEmptyDlgItem(unsigned long& errorId);
  virtual void OnDlgCtrlEmptyChanged(UINT id, int emptyInvalid);
  // 1 allows the focus to go to control; the control being left is the one validated.
  virtual int OnDlgItemGainFocus(HWND control);
  // 1 valid. mode 0: an empty control is invalid ("Field must not be empty").
  virtual int OnValidateDlgItem(int mode, HWND window, UINT id, unsigned long& errorId, CString* message);
  virtual int OnValidateEmptyDlgItem(HWND window, UINT id, unsigned long& errorId);
  virtual void OnPrepareShowValidationText(HWND window, UINT id, unsigned long errorId, CString* message) {}
  virtual void OnShowValidationText(HWND window, UINT id, unsigned long errorId, CString* message) {}
  virtual void OnHideValidationText() {}
  virtual void OnFocusBlockedChanged(int blocked) {}
  virtual void OnEmptyFieldsChanged(int hasEmptyFields) {}
  virtual int OnNextDlgCtl(int previous) { return 0; }
  virtual CNvxInputControlContainer* GetActiveContainer() { return m_pActiveContainer; }
  virtual void SetActiveContainer(CNvxInputControlContainer* container) { m_pActiveContainer = container; }

  HWND GetWndTopmostFocus() const { return m_hWndTopmostFocus; }
  CWnd* GetContainerWnd() const { return m_pWndContainer; }
  int HasEmptyFields() const { return m_bHasEmptyFields; }
  // Whether a window is hooked as a part of a control, and of which.
  HWND ControlOf(HWND window) const;
  // Whether a dialog identifier is one of the standard buttons.
  static bool IsStandardButton(UINT id);
  // Push buttons other than the standard ones become push-like check boxes; 1 then.
  static int MakePushlikeIfNotStandardButton(HWND window);
  // The verdict of the control that owns the focus (WM_NVX_INPUT_CONTROL_VALIDATE): 0 when it
  // is valid or there is none; otherwise its answer, with text set to its explanation
  // ("Field must not be empty" for an empty field, answer 1).
  LRESULT ValidateFocusOwner(CString& text) const;
  // The id of the disabled OK or Apply button at (x, y) of host (the child there, disabled
  // ones found, invisible ones not); 0 when the child there is none of them.
  static UINT DisabledConfirmButtonAt(QWidget* host, int x, int y);

 protected:
  void HookContainer();
  void HookAllDlgCtrls(const CRuntimeClass* excluded = nullptr);
  void HookDlgCtrl(HWND control);
  void UnhookAllDlgCtrls();
  void UnhookDlgCtrl(HWND control);
  void AddDlgCtrlChild(HWND control, HWND child);
  // Validation of a confirming command (IDOK, Apply, Next, Finish): 1 when a control was
  // invalid, shown and focused, and the command must be swallowed.
  int ValidateCommand(UINT id);
  // Sets the empty-fields flag without reporting the change (a host that recomputed it).
  void SetHasEmptyFields(int hasEmptyFields) { m_bHasEmptyFields = hasEmptyFields; }
  // Looks for an empty field again (after the fields on show changed, e.g. another child
  // dialog) and reports a change of the empty state through OnDlgCtrlEmptyChanged.
  void RecheckEmptyFields();

  int m_bSkipCommandValidation = 0;
  int m_bEmptyTrackingSuspended = 0;
  int m_bTabToContainer = 0;
  int m_bValidateEmptyOnLeave = 0;

 private:
  friend class CNvxSubclassDlgItem;
  friend class CNvxSubclassContainer;
  friend class NvxContainerEventFilter;

  void SetWndTopmostFocus(HWND window) { m_hWndTopmostFocus = window; }
  void HookDlgCtrlInternal(HWND control);
  void HookAllChildWindowsOfDlgCtrlInternal(HWND parent, HWND control);
  void DeleteDlgCtrlInternal(HWND control);
  void OnSubclassDlgItemDestroyWindow(CNvxSubclassDlgItem* item);
  CNvxSubclassDlgItem* ItemOf(HWND window) const;
  void ShowInvalid(CWnd* control, unsigned long errorId, CString& message);

  CWnd* m_pWndContainer;
  HWND m_hWndTopmostFocus = nullptr;
  int m_bFocusBlocked = 0;
  int m_bControlsHooked = 0;
  int m_bHasEmptyFields = 0;
  CNvxInputControlContainer* m_pActiveContainer = nullptr;
  CNvxSubclassContainer m_SubclassContainer;
  std::list<CNvxSubclassDlgItem*> m_listSubclassDlgItems;
  std::list<std::pair<HWND, HWND>> m_listPendingChildren;
  std::unique_ptr<QObject> m_pEventFilter;
};

#pragma once
// CNvxFormView: the form root view. Its template comes from a given module (never from
// another one that happens to hold the same id); the template copy gets the form view's
// style word (NvxFormTemplateStyle.h), its controls are made by the dialog framework's
// builder, and the view runs the view protocol of CNvxView. OK (id 1) and Apply (id 12321)
// of the form follow OnEnableOkButton; the module's dialog-init data of the template's id
// fills its combo and list boxes; a form directly in a library dialog or page leaves
// OK to it (the dialog asks the form views inside it). The template's buttons, combo and
// list boxes notify the form (WM_COMMAND), which dispatches clicks and calls change hooks.

#include "Nvx/Dll/dialogs/NvxDialogParts.h"
#include "Nvx/Dll/views/NvxFormViewBase.h"
#include "Nvx/Dll/views/NvxViewExtensions.h"
#include "platform/ui/winapi/ResourceModule.h"
#include "platform/ui/winapi/RuntimeClass.h"

#include <memory>

class CNvxViewWindowHook;

class NVX_API CNvxFormView : public CFormView,
                             public CObject,
                             public CNvxViewExtensions,
                             public INvxDialogFormView {
  DECLARE_DYNAMIC(CNvxFormView)

 public:
  CNvxFormView(HINSTANCE hInstance, UINT nIDTemplate, QWidget* parent = nullptr);
  ~CNvxFormView() override;

  operator CNvxViewExtensions*() { return this; }
  HINSTANCE GetTemplateModule() const { return m_hInstance; }

  // Makes the form from the template in hInstance as a child of pParentWnd; a style of 0
  // is WS_CHILD | WS_VISIBLE | WS_BORDER. FALSE when the module lacks the template.
  virtual BOOL Create(HINSTANCE hInstance, DWORD dwStyle, const RECT& rect, QWidget* pParentWnd, UINT nID);
  BOOL Create(DWORD dwStyle, const RECT& rect, QWidget* pParentWnd, UINT nID) {
    return Create(m_hInstance, dwStyle, rect, pParentWnd, nID);
  }
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);
  BOOL DispatchCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override {
    return OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  }
  void OnInitialUpdate() override;
  virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
  // In a library dialog or page, that host decides; otherwise the state OnEnableOkButton
  // gives is set on the form's own OK and Apply.
  BOOL EnableOkButton();
  // The view's verdict on OK (TRUE: OK may be enabled).
  BOOL OnEnableOkButton(BOOL) override { return TRUE; }
  // A control's notification: the form's own command dispatch for commands and clicks,
  // then the change hook of a combo or list box notification (NvxChangeNotificationOf).
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);

 protected:
  virtual void OnPostInitialUpdate() {}
  virtual void OnPostSetFocus() {}
  virtual void OnPostActivateView(BOOL, CView*) {}
  virtual void OnComboBoxSelChange(UINT nID) {}
  virtual void OnComboBoxEditChange(UINT nID) {}
  virtual void OnListBoxSelChange(UINT nID) {}
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Default();
  // Fills the form's combo and list boxes from the dialog-init data nIDResource of
  // hInstance (NvxDlgInit.h). A module without such data is no error; FALSE only when the
  // data is damaged.
  BOOL ExecuteDlgInit(HINSTANCE hInstance, UINT nIDResource);

  void OnExtPostInitialUpdate() override { OnPostInitialUpdate(); }
  void OnExtPostSetFocus() override { OnPostSetFocus(); }
  void OnExtPostActivateView(BOOL bActivate, CView* pActivateView) override {
    OnPostActivateView(bActivate, pActivateView);
  }

 private:
  // The template's push buttons, combo and list boxes send their clicks and user changes
  // to the form's window.
  void ConnectChangeNotifications();

  HINSTANCE m_hInstance;
  std::unique_ptr<CNvxViewWindowHook> m_pHook;
};

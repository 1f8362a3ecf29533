#pragma once
// CNvxTemplateDialog: a framework dialog whose window is made from a dialog template in
// memory (CreateIndirect), as the library's dialogs and embedded child dialogs are. The
// template's controls become direct children of the dialog's window (ids set on their
// windows and in the ControlMap), the template's style decides whether the window is a
// top-level dialog or a child window inside its parent (WS_CHILD), and a click on a push
// button reaches the dialog as WM_COMMAND (id, BN_CLICKED, the button's window).
//
// The dialog's window procedure is WindowProc: WM_COMMAND of IDOK and IDCANCEL run OnOK
// and OnCancel; derived classes answer further messages. DestroyDialogWindow throws the
// window away (WM_DESTROY first); the object survives it.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/MfcNames.h"
#include "platform/ui/Wnd.h"

#include <QPointer>

#include <cstdint>
#include <vector>

struct DLGTEMPLATE;

class NVX_API CNvxTemplateDialog : public CDialog {
 public:
  explicit CNvxTemplateDialog(UINT templateId = 0, QWidget* parent = nullptr);
  ~CNvxTemplateDialog() override;
  CNvxTemplateDialog(const CNvxTemplateDialog&) = delete;
  CNvxTemplateDialog& operator=(const CNvxTemplateDialog&) = delete;

  // Makes the window from a copy of the template (length bytes) as a child of parent (a
  // top-level dialog owned by it, or a child window with WS_CHILD), modeless; a child
  // window is shown only when the template has WS_VISIBLE. FALSE when the template runs
  // past its length or initialisation refuses the window.
  virtual BOOL CreateIndirect(const DLGTEMPLATE* dialogTemplate, DWORD length, QWidget* parent, HINSTANCE module);

  // The window of the dialog (its handle); null for none.
  HWND GetSafeHwnd() const;
  // The object tied to the dialog's window (for mix-ins that take a window object).
  CWnd* DialogWnd() { return &m_wnd; }
  // The window exists: created and not destroyed since.
  BOOL IsDialogWindow() const { return m_bWindow; }
  // WM_DESTROY through the window procedure, the template's controls deleted (later: a
  // control may be in the middle of its own signal), the window hidden.
  virtual void DestroyDialogWindow();
  DWORD TemplateStyle() const { return m_dwTemplateStyle; }
  DWORD TemplateHelpId() const { return m_dwTemplateHelpId; }
  HINSTANCE TemplateModule() const { return m_hTemplateModule; }

 protected:
  // Every message of the dialog's window. The base: WM_COMMAND IDOK/IDCANCEL (OnOK,
  // OnCancel), everything else passed on.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Default();
  // Runs the template's creation: for derived classes that make the window themselves.
  BOOL CreateFromTemplate(const std::vector<std::uint8_t>& bytes, QWidget* parent, HINSTANCE module);
  void BuildTemplate() override;

 private:
  class WindowObject : public CWnd {
   public:
    explicit WindowObject(CNvxTemplateDialog* owner) : m_pOwner(owner) {}
    LRESULT Pass(UINT message, WPARAM wParam, LPARAM lParam) { return CWnd::WindowProc(message, wParam, lParam); }
    LRESULT PassCurrent() { return CWnd::Default(); }

   protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      return m_pOwner->WindowProc(message, wParam, lParam);
    }

   private:
    CNvxTemplateDialog* m_pOwner;
  };

  void DeleteTemplateControls();

  WindowObject m_wnd{this};
  std::vector<std::uint8_t> m_template;
  std::vector<QPointer<QWidget>> m_controls;
  HINSTANCE m_hTemplateModule = nullptr;
  DWORD m_dwTemplateStyle = 0;
  DWORD m_dwTemplateHelpId = 0;
  BOOL m_bWindow = FALSE;
};

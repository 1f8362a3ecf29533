#pragma once
// CNvxView: the plain root view of the library, the framework view plus the view
// extensions. Its window procedure drives the view protocol: posted initial update, focus
// and activation messages, the slow double click (timers on the process clock), painting
// suppression, tool tip timers and help hit tests. It draws nothing itself; commands go to
// its own handlers, then its route target, then its document.

#include "Nvx/Dll/views/NvxViewExtensions.h"
#include "platform/ui/winapi/RuntimeClass.h"

#include <memory>

class NVX_API CNvxView : public CView, public CObject, public CNvxViewExtensions {
  DECLARE_DYNCREATE(CNvxView)

 public:
  explicit CNvxView(QWidget* parent = nullptr);
  ~CNvxView() override;

  operator CNvxViewExtensions*() { return this; }

  // Own handlers, route target, document: the first that handles the command answers TRUE.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);
  BOOL DispatchCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override {
    return OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  }
  // Makes the view a child of parent; a null window name gives the run-time class name.
  virtual BOOL Create(const char* lpszWindowName, DWORD dwStyle, const RECT& rect, QWidget* pParentWnd, UINT nID);
  void OnInitialUpdate() override;
  virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
  void OnDraw(QPainter& painter) override {}

 protected:
  virtual void OnPostInitialUpdate() {}
  virtual void OnPostSetFocus() {}
  virtual void OnPostActivateView(BOOL bActivate, CView* pActivateView) {}
  // Every message of the view's window; derived views handle theirs and call the base.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The message passed on to the widget's own handling.
  LRESULT Default();
  virtual int OnMouseActivate(HWND hDesktopWnd, UINT nHitTest, UINT message);

  void OnExtPostInitialUpdate() override { OnPostInitialUpdate(); }
  void OnExtPostSetFocus() override { OnPostSetFocus(); }
  void OnExtPostActivateView(BOOL bActivate, CView* pActivateView) override {
    OnPostActivateView(bActivate, pActivateView);
  }

 private:
  class Hook;
  std::unique_ptr<Hook> m_pHook;
};

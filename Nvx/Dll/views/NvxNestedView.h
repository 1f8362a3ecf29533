#pragma once
// CNvxNestedView: the base of the container views (splitter, switched, tabbed). It knows
// the member that should be active (the focus window) and finds, through any depth of
// nesting, the innermost view that should really be active; it hands activation, mouse
// activation and focus on to that view, and keeps its container window filling the client
// area (but while ExchangeDlgItem runs). A bare nested view cannot be created.

#include "Nvx/Dll/views/NvxView.h"

#include <QPointer>

class NVX_API CNvxNestedView : public CNvxView {
  DECLARE_DYNAMIC(CNvxNestedView)

 public:
  explicit CNvxNestedView(QWidget* pContainerWnd, QWidget* parent = nullptr);
  ~CNvxNestedView() override;

  void SetContainerWnd(QWidget* pContainerWnd) { m_pContainerWnd = pContainerWnd; }
  QWidget* GetContainerWnd() const { return m_pContainerWnd; }
  QWidget* GetWndFocus() const { return m_pWndFocus; }

  // Always FALSE: every container view makes its own window.
  BOOL Create(const char* lpszWindowName, DWORD dwStyle, const RECT& rect, QWidget* pParentWnd, UINT nID) override;
  BOOL ExchangeDlgItem(CFormView* pFormView, UINT nIDItem, BOOL bInitialUpdate, UINT nCmdShow,
                       const CNvxPtrSmart<CNvxDocument>& doc) override;
  BOOL ExchangeDlgItem(CDialog* pDialog, UINT nIDItem, BOOL bInitialUpdate, UINT nCmdShow,
                       const CNvxPtrSmart<CNvxDocument>& doc) override;
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

  virtual void PostCreate();
  virtual CView* GetViewWhichShouldBeActive();
  virtual void RefreshActiveView();

 protected:
  void SetWndFocus(QWidget* pWndFocus) { m_pWndFocus = pWndFocus; }
  void OnPostSetFocus() override;
  int OnMouseActivate(HWND hDesktopWnd, UINT nHitTest, UINT message) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void FillWithContainer();
  // The re-activation rule; FALSE when the frame's SetActiveView branch was taken.
  BOOL Reactivate(CView* view, QWidget* frame, bool onlyInsideFrame);

  QPointer<QWidget> m_pWndFocus;
  BOOL m_bExchanging = FALSE;
  QWidget* m_pContainerWnd = nullptr;
};

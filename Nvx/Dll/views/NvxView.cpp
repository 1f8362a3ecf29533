#include "Nvx/Dll/views/NvxView.h"

#include "Nvx/Dll/views/NvxViewWindowHook.h"
#include "platform/ui/Window.h"

#include <QApplication>

IMPLEMENT_DYNCREATE(CNvxView, CObject)

CNvxView::CNvxView(QWidget* parent) : CView(parent), CNvxViewExtensions(this), m_pHook(std::make_unique<CNvxViewWindowHook>(
                                        this, [this](UINT m, WPARAM w, LPARAM l) { return WindowProc(m, w, l); })) {}

CNvxView::~CNvxView() {
  if (auto* document = dynamic_cast<CNvxDocument*>(GetDocument())) {
    document->RemoveView(this);
    SetDocument(nullptr);
  }
  m_pHook.reset();
}

BOOL CNvxView::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
  return CNvxViewExtensions::DispatchCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CNvxView::Create(const char* lpszWindowName, DWORD dwStyle, const RECT& rect, QWidget* pParentWnd, UINT nID) {
  setWindowTitle(lpszWindowName ? QString::fromUtf8(lpszWindowName) : QString::fromLatin1(GetRuntimeClass()->m_lpszClassName));
  setParent(pParentWnd);
  setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  platform::ui::SetDlgCtrlID(platform::ui::windowHandle(this), static_cast<int>(nID));
  if (dwStyle & WS_VISIBLE) show();
  return TRUE;
}

void CNvxView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  InitialUpdateDone();
}

void CNvxView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*) { ActivationChanged(bActivate, pActivateView); }

LRESULT CNvxView::Default() { return m_pHook->PassOn(); }

int CNvxView::OnMouseActivate(HWND hDesktopWnd, UINT, UINT) {
  if (ActivateInFrame(hDesktopWnd)) return MA_ACTIVATE;
  LRESULT result = Default();
  // The window layer's default answer is 0; Windows' default is to activate.
  if (result == 0) result = MA_ACTIVATE;
  QWidget* focus = QApplication::focusWidget();
  if ((result == MA_ACTIVATE || result == 2) && focus != this && !isAncestorOf(focus)) setFocus(Qt::MouseFocusReason);
  return static_cast<int>(result);
}

LRESULT CNvxView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEACTIVATE) return OnMouseActivate(reinterpret_cast<HWND>(wParam), LOWORD(lParam), HIWORD(lParam));
  return ProtocolWindowProc(message, wParam, lParam, [this] { return Default(); });
}

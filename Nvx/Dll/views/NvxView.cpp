/*
 * Connects a widget-based view to a Windows-style message procedure. A hook on the view's window
 * sends its messages to the virtual WindowProc, which answers mouse activation and focus itself
 * and offers the rest to the view extensions. What they leave unhandled goes through Default back
 * to the hook and on to the widget's own handling.
 */
#include "Nvx/Dll/views/NvxView.h"

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxSubclassWnd.h"
#include "Nvx/Dll/views/NvxViewParents.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/Window.h"

#include <QApplication>

class CNvxView::Hook : public CNvxSubclassWnd {
 public:
  explicit Hook(CNvxView& view) : m_view(view) { HookWindow(platform::ui::windowHandle(&view)); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    return m_view.WindowProc(message, wParam, lParam);
  }
  // Calls the base class directly, so the message moves on instead of entering the view's
  // WindowProc again.
  LRESULT PassOn() { return CNvxSubclassWnd::Default(); }

 private:
  CNvxView& m_view;
};

IMPLEMENT_DYNCREATE(CNvxView, CObject)

CNvxView::CNvxView(QWidget* parent) : CView(parent), CNvxViewExtensions(this), m_pHook(std::make_unique<Hook>(*this)) {}

CNvxView::~CNvxView() {
  if (auto* document = dynamic_cast<CNvxDocument*>(GetDocument())) {
    document->RemoveView(this);
    SetDocument(nullptr);
  }
  // The hook refers to this view, so it goes before the base classes are torn down.
  m_pHook.reset();
}

BOOL CNvxView::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
  // The qualified call is essential: this class's DispatchCmdMsg override calls OnCmdMsg, so an
  // unqualified call would recurse without end.
  return CNvxViewExtensions::DispatchCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CNvxView::Create(const char* lpszWindowName, DWORD dwStyle, const RECT& rect, QWidget* pParentWnd, UINT nID) {
  setWindowTitle(lpszWindowName ? QString::fromUtf8(lpszWindowName) : QString::fromLatin1(GetRuntimeClass()->m_lpszClassName));
  // Precedes the geometry and show() because Qt's setParent moves the widget to (0, 0) and hides
  // it.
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
  QWidget* frame = NvxGetParentFrame(this);
  QWidget* desktop = platform::ui::widgetFromHandle(hDesktopWnd);
  // When the window passed in is the frame or contains it, the view only becomes the frame's
  // active view; default handling and the focus change below are skipped.
  if (frame && desktop && (desktop == frame || desktop->isAncestorOf(frame))) {
    if (auto* mainFrame = qobject_cast<platform::ui::MainFrame*>(frame)) mainFrame->SetActiveView(this);
    return MA_ACTIVATE;
  }
  LRESULT result = Default();
  // The window layer's default answer is 0; Windows' default is to activate.
  if (result == 0) result = MA_ACTIVATE;
  QWidget* focus = QApplication::focusWidget();
  // A focused child keeps the focus; with no focused widget at all, the view takes it.
  if ((result == MA_ACTIVATE || result == 2) && focus != this && !isAncestorOf(focus)) setFocus(Qt::MouseFocusReason);
  return static_cast<int>(result);
}

LRESULT CNvxView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEACTIVATE) return OnMouseActivate(reinterpret_cast<HWND>(wParam), LOWORD(lParam), HIWORD(lParam));
  if (message == WM_SETFOCUS) {
    // Default handling runs first, and the follow-up is posted, not sent, so it arrives after this
    // focus message is finished.
    const LRESULT result = Default();
    platform::ui::PostMessage(platform::ui::windowHandle(this), WM_NVX_POST_SETFOCUS, 0, 0);
    return result;
  }
  // The separate flag lets an extension answer 0 and still count as having handled the message.
  BOOL handled = FALSE;
  const LRESULT result = ViewWindowProc(message, wParam, lParam, handled);
  return handled ? result : Default();
}

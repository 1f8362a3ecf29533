/*
 * Routes activation, mouse activation and focus from a container view down to the member that
 * should have them. The three entry points and RefreshActiveView ask GetViewWhichShouldBeActive
 * for the target. Inside a frame, Reactivate then either wakes that view directly or has the main
 * frame make it the active one; outside a frame the focus is set on it instead. Sizing is a
 * separate path: PostCreate and WM_SIZE fit the container window to the view.
 */
#include "Nvx/Dll/views/NvxNestedView.h"

#include "Nvx/Dll/views/NvxViewParents.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/Window.h"

#include <QApplication>

IMPLEMENT_DYNAMIC(CNvxNestedView, CNvxView)

CNvxNestedView::CNvxNestedView(QWidget* pContainerWnd, QWidget* parent)
    : CNvxView(parent), m_pContainerWnd(pContainerWnd) {}

CNvxNestedView::~CNvxNestedView() {
  m_pWndFocus = nullptr;
  m_pContainerWnd = nullptr;
}

BOOL CNvxNestedView::Create(const char*, DWORD, const RECT&, QWidget*, UINT) { return FALSE; }

BOOL CNvxNestedView::ExchangeDlgItem(CFormView* pFormView, UINT nIDItem, BOOL bInitialUpdate, UINT nCmdShow,
                                     const CNvxPtrSmart<CNvxDocument>& doc) {
  // FillWithContainer returns at once while this flag is set, so a WM_SIZE that arrives during the
  // base exchange leaves the container's geometry alone.
  m_bExchanging = TRUE;
  const BOOL result = CNvxView::ExchangeDlgItem(pFormView, nIDItem, bInitialUpdate, nCmdShow, doc);
  m_bExchanging = FALSE;
  return result;
}

BOOL CNvxNestedView::ExchangeDlgItem(CDialog* pDialog, UINT nIDItem, BOOL bInitialUpdate, UINT nCmdShow,
                                     const CNvxPtrSmart<CNvxDocument>& doc) {
  m_bExchanging = TRUE;
  const BOOL result = CNvxView::ExchangeDlgItem(pDialog, nIDItem, bInitialUpdate, nCmdShow, doc);
  m_bExchanging = FALSE;
  return result;
}

CView* CNvxNestedView::GetViewWhichShouldBeActive() {
  // The focus window is a QPointer, so a destroyed member reads as null here rather than as a
  // dangling pointer.
  CView* view = NvxAsView(m_pWndFocus);
  if (!view) return this;
  if (auto* nested = dynamic_cast<CNvxNestedView*>(view)) return nested->GetViewWhichShouldBeActive();
  return view;
}

namespace {

// A widget is not its own ancestor, which is why Reactivate also compares the focus with the view
// itself.
bool inside(const QWidget* widget, const QWidget* ancestor) { return ancestor && ancestor->isAncestorOf(widget); }

CView* activeViewOf(QWidget* frame) {
  auto* mainFrame = qobject_cast<platform::ui::MainFrame*>(frame);
  return mainFrame ? mainFrame->GetActiveView() : nullptr;
}

void setActiveView(QWidget* frame, CView* view) {
  if (auto* mainFrame = qobject_cast<platform::ui::MainFrame*>(frame)) mainFrame->SetActiveView(view);
}

}  // namespace

// TRUE means the frame already had the view active but the focus lay outside it, so the view is
// told directly. FALSE is also the result when onlyInsideFrame held back a view that is not in the
// frame.
BOOL CNvxNestedView::Reactivate(CView* view, QWidget* frame, bool onlyInsideFrame) {
  QWidget* focus = QApplication::focusWidget();
  if (activeViewOf(frame) == view && focus != view && !inside(focus, view)) {
    if (auto* nvxView = dynamic_cast<CNvxView*>(view)) nvxView->OnActivateView(TRUE, view, view);
    return TRUE;
  }
  if (!onlyInsideFrame || inside(view, frame)) setActiveView(frame, view);
  return FALSE;
}

void CNvxNestedView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  if (!bActivate) {
    CNvxView::OnActivateView(FALSE, pActivateView, pDeactiveView);
    return;
  }
  CView* view = GetViewWhichShouldBeActive();
  // Without this branch Reactivate could call straight back into this method for the same view.
  if (view == this) {
    CNvxView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    return;
  }
  if (QWidget* frame = NvxGetParentFrame(this)) Reactivate(view, frame, true);
}

int CNvxNestedView::OnMouseActivate(HWND, UINT, UINT) {
  CView* view = GetViewWhichShouldBeActive();
  QWidget* frame = NvxGetParentFrame(this);
  if (!frame || !inside(view, frame)) return MA_ACTIVATE;
  return Reactivate(view, frame, false) ? 2 : static_cast<int>(MA_ACTIVATE);
}

void CNvxNestedView::RefreshActiveView() {
  CView* view = GetViewWhichShouldBeActive();
  QWidget* frame = NvxGetParentFrame(this);
  if (frame && inside(view, frame)) {
    Reactivate(view, frame, false);
    return;
  }
  if (view && QApplication::focusWidget() != view) view->setFocus();
}

void CNvxNestedView::OnPostSetFocus() {
  CNvxView::OnPostSetFocus();
  CView* view = GetViewWhichShouldBeActive();
  QWidget* frame = NvxGetParentFrame(this);
  if (frame && inside(view, frame)) return;
  if (view) view->setFocus();
}

void CNvxNestedView::FillWithContainer() {
  // A view that is its own container must not be moved to the corner of its parent.
  if (!m_pContainerWnd || m_pContainerWnd == this || m_bExchanging) return;
  m_pContainerWnd->setGeometry(0, 0, width(), height());
}

LRESULT CNvxNestedView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_SIZE) return CNvxView::WindowProc(message, wParam, lParam);
  const LRESULT result = CNvxView::WindowProc(message, wParam, lParam);
  FillWithContainer();
  return result;
}

void CNvxNestedView::PostCreate() {
  const bool enclosed = DirectParentIsDialog() || DirectParentIsFormView() || ParentIsNestedView();
  // A sunken client edge does not exist here: frames draw none, so the framed case needs
  // nothing.
  if (!enclosed) return;
  if (m_pContainerWnd == this || !m_pContainerWnd) {
    platform::ui::SendMessage(platform::ui::windowHandle(this), WM_SIZE, SIZE_RESTORED,
                              MAKELPARAM(static_cast<unsigned>(width()), static_cast<unsigned>(height())));
    return;
  }
  // Unlike FillWithContainer, this fits the container even while an exchange is running.
  m_pContainerWnd->setGeometry(0, 0, width(), height());
}

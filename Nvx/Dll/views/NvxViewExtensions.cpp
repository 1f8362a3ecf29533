/*
 * Gives a view its services beside the framework class and the message protocol that drives them.
 * A root view hands its messages to ProtocolWindowProc, which lets ViewWindowProc take the ones it
 * knows and passes on the rest. Messages posted by the initial update, activation and focus steps
 * return by the same path and end in the OnExt hooks. The parent queries walk up the widgets from
 * m_pView, and the view document code relies on them to choose between joining a document and
 * following the outermost view. The timers, the update stop and the arrange records are state of
 * this object, read when later messages or resizes arrive.
 */
#include "Nvx/Dll/views/NvxViewExtensions.h"

#include "Nvx/Dll/NvxClockTimer.h"
#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/views/NvxFormViewBase.h"
#include "Nvx/Dll/views/NvxNestedView.h"
#include "Nvx/Dll/views/NvxViewParents.h"
#include "platform/process/Clock.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Both ids belong to the view's own window: ViewWindowProc consumes WM_TIMER for them, so a root
// view needs other ids for its own timers.
constexpr WPARAM kToolTipTimer = 1;
constexpr WPARAM kDblClickSlowTimer = 2;

QWidget* parentOf(CView* view) { return view ? view->parentWidget() : nullptr; }

// The walk starts at the parent, so a widget does not count as its own descendant.
bool isDescendant(const QWidget* widget, const QWidget* ancestor) {
  for (const QWidget* at = widget ? widget->parentWidget() : nullptr; at; at = at->parentWidget())
    if (at == ancestor) return true;
  return false;
}

// Truncation toward zero treats growing and shrinking alike: 50 percent of 5 gives 2, and of -5
// gives -2. The product is formed in double, so it cannot overflow an int.
int truncPercent(int percent, int delta) { return static_cast<int>(std::trunc(static_cast<double>(percent) * delta / 100.0)); }

}  // namespace

// The far edge takes the sum of both percentages before truncation, so rounding falls on the size.
// With nMoveX 50, nSizeX 50 and dx 5, left moves by 2 and right by 5, which makes the control 3
// wider.
CRect NvxArrangedRect(const NVX_ARRANGE_ITEM& item, int dx, int dy) {
  CRect rect = item.rect;
  rect.left += truncPercent(item.nMoveX, dx);
  rect.right += truncPercent(item.nMoveX + item.nSizeX, dx);
  rect.top += truncPercent(item.nMoveY, dy);
  rect.bottom += truncPercent(item.nMoveY + item.nSizeY, dy);
  return rect;
}

CNvxViewExtensions::CNvxViewExtensions(CView* pView) : m_pView(pView) {}

// Only drops what is held: UnsetViewDocument is not run, so the view is not removed from a
// document here and OnUnsetViewDocument is not called.
CNvxViewExtensions::~CNvxViewExtensions() {
  m_pViewDocument.Reset();
  m_pDocTemplateSaved = nullptr;
  m_pRouteTo = nullptr;
  m_pView = nullptr;
  m_arrArrangeItems.clear();
  if (m_wndToolTip.GetSafeHwnd()) m_wndToolTip.DestroyWindow();
}

HWND CNvxViewExtensions::ViewHwnd() const { return m_pView ? platform::ui::windowHandle(m_pView) : nullptr; }

// A flag and not a counter. A nested caller has to keep the returned state and continue only when
// it was FALSE, or it ends the stop of the outer caller too early.
BOOL CNvxViewExtensions::StopWindowUpdate() {
  const BOOL previous = m_bWindowUpdateStopped;
  m_bWindowUpdateStopped = TRUE;
  return previous;
}

void CNvxViewExtensions::ContinueWindowUpdate(BOOL /*bErase*/) {
  if (!m_bWindowUpdateStopped) return;
  m_bWindowUpdateStopped = FALSE;
  // Paints swallowed during the stop are not repeated by themselves, so the whole view is asked to
  // repaint.
  if (m_pView) m_pView->update();
}

// Parent queries -----------------------------------------------------------------------

QWidget* CNvxViewExtensions::GetDirectParentDialog() {
  QWidget* parent = parentOf(m_pView);
  return NvxIsDialogWindow(parent) ? parent : nullptr;
}

CMDIChildWnd* CNvxViewExtensions::GetDirectParentMDIChildWnd() {
  QWidget* parent = parentOf(m_pView);
  return NvxIsMDIChildWindow(parent) ? parent : nullptr;
}

QWidget* CNvxViewExtensions::GetDirectParentSDIFrameWnd() {
  QWidget* parent = parentOf(m_pView);
  // NvxIsFrameWindow is also true for an MDI child, which therefore has to be excluded here.
  return NvxIsFrameWindow(parent) && !NvxIsMDIChildWindow(parent) ? parent : nullptr;
}

CFormView* CNvxViewExtensions::GetDirectParentFormView() { return NvxAsFormView(parentOf(m_pView)); }

QWidget* CNvxViewExtensions::GetParentDialog() {
  for (QWidget* at = parentOf(m_pView); at; at = at->parentWidget()) {
    // The nearest frame ends the search, so a dialog further out is not reported for a view that
    // sits in a frame.
    if (NvxIsFrameWindow(at)) return nullptr;
    if (NvxIsDialogWindow(at)) return at;
  }
  return nullptr;
}

CMDIChildWnd* CNvxViewExtensions::GetParentMDIChildWnd() {
  for (QWidget* at = parentOf(m_pView); at; at = at->parentWidget()) {
    if (NvxIsDialogWindow(at)) return nullptr;
    // The nearest frame decides: when it is a main window the answer is null, whatever lies above
    // it.
    if (NvxIsFrameWindow(at)) return NvxIsMDIChildWindow(at) ? at : nullptr;
  }
  return nullptr;
}

QWidget* CNvxViewExtensions::GetParentSDIFrameWnd() {
  for (QWidget* at = parentOf(m_pView); at; at = at->parentWidget()) {
    if (NvxIsDialogWindow(at)) return nullptr;
    if (NvxIsFrameWindow(at)) return NvxIsMDIChildWindow(at) ? nullptr : at;
  }
  return nullptr;
}

// Dialogs end this walk but frames do not, unlike in the dialog and frame queries above.
CFormView* CNvxViewExtensions::GetParentFormView() {
  for (QWidget* at = parentOf(m_pView); at; at = at->parentWidget()) {
    if (NvxIsDialogWindow(at)) return nullptr;
    if (CFormView* form = NvxAsFormView(at)) return form;
  }
  return nullptr;
}

CNvxNestedView* CNvxViewExtensions::GetParentNestedView() {
  for (QWidget* at = parentOf(m_pView); at; at = at->parentWidget()) {
    if (NvxIsDialogWindow(at)) return nullptr;
    if (CNvxNestedView* nested = NvxAsNestedView(at)) return nested;
  }
  return nullptr;
}

// Each view met on the way replaces the last, so the outermost one below the nearest dialog or
// frame remains. Without an outer view the result is m_pView itself, which SetViewDocument and
// UnsetViewDocument test for.
CView* CNvxViewExtensions::GetTopmostView() {
  CView* result = m_pView;
  for (QWidget* at = parentOf(m_pView); at; at = at->parentWidget()) {
    if (NvxIsDialogWindow(at) || NvxIsFrameWindow(at)) break;
    if (CView* view = NvxAsView(at)) result = view;
  }
  return result;
}

// View document ------------------------------------------------------------------------

void CNvxViewExtensions::SetViewDocument(const CNvxPtrSmart<CNvxDocument>& doc) {
  // When the held document compares equal nothing happens, and OnSetViewDocument is not called
  // either.
  if (!m_pViewDocument.IsEmpty() && m_pViewDocument->Compare(doc.Get())) return;
  // Has to run before the assignment, because UnsetViewDocument works on the old m_pViewDocument
  // and saves its template.
  if (!m_pViewDocument.IsEmpty()) UnsetViewDocument();
  m_pViewDocument = doc;
  QWidget* frame = NvxGetParentFrame(m_pView);
  // Without a frame above it the view just holds the document in m_pViewDocument and does not join
  // it as a framework view.
  if (frame && isDescendant(m_pView, frame)) {
    CView* topmost = GetTopmostView();
    if (topmost == m_pView) {
      if (doc.Get() && m_pView->GetDocument() != doc.Get()) {
        doc->AddView(m_pView);
        // The template that UnsetViewDocument took off the previous document moves to the new one,
        // so it survives the exchange.
        if (m_pDocTemplateSaved) doc->SetDocTemplate(m_pDocTemplateSaved);
      }
    } else if (topmost) {
      // An inner view follows the framework document of the outermost view; doc itself is only
      // held as the view document.
      m_pView->SetDocument(topmost->GetDocument());
    }
  }
  OnSetViewDocument();
}

void CNvxViewExtensions::UnsetViewDocument() {
  if (m_pViewDocument.IsEmpty()) return;
  QWidget* frame = NvxGetParentFrame(m_pView);
  if (frame && isDescendant(m_pView, frame)) {
    CView* topmost = GetTopmostView();
    if (topmost == m_pView && m_pView->GetDocument()) {
      // The template is taken off the document and kept for the next SetViewDocument. A document
      // without one overwrites the saved template with null.
      CDocTemplate* docTemplate = m_pViewDocument->GetDocTemplate();
      if (docTemplate) m_pViewDocument->SetDocTemplate(nullptr);
      CDocument* platformDocument = m_pView->GetDocument();
      platformDocument->RemoveView(m_pView);
      m_pView->SetDocument(nullptr);
      m_pDocTemplateSaved = docTemplate;
    } else if (topmost && topmost != m_pView) {
      m_pView->SetDocument(topmost->GetDocument());
    }
  }
  // The hook runs before the reset, so an override can still reach the old document through
  // GetViewDocument.
  OnUnsetViewDocument();
  m_pViewDocument.Reset();
}

// A cross-cast: QObject and the extensions are unrelated bases of a view, so only the run-time
// type connects them. Null gives null.
CNvxViewExtensions* CNvxViewExtensions::CastObjectSafe(QObject* pObject) {
  return dynamic_cast<CNvxViewExtensions*>(pObject);
}

CNvxViewExtensions* CNvxViewExtensions::CastObjectSafe(CObject* pObject) {
  return dynamic_cast<CNvxViewExtensions*>(pObject);
}

BOOL CNvxViewExtensions::SetWndViewDocument(QWidget* pWnd, const CNvxPtrSmart<CNvxDocument>& doc) {
  CNvxViewExtensions* ext = CastObjectSafe(pWnd);
  // FALSE means that pWnd is no library view; it says nothing about what SetViewDocument did.
  if (!ext) return FALSE;
  ext->SetViewDocument(doc);
  return TRUE;
}

BOOL CNvxViewExtensions::UnsetWndViewDocument(QWidget* pWnd) {
  CNvxViewExtensions* ext = CastObjectSafe(pWnd);
  if (!ext) return FALSE;
  ext->UnsetViewDocument();
  return TRUE;
}

CNvxPtrSmart<CNvxDocument> CNvxViewExtensions::GetWndViewDocument(QWidget* pWnd) {
  CNvxViewExtensions* ext = CastObjectSafe(pWnd);
  return ext ? ext->GetViewDocument() : CNvxPtrSmart<CNvxDocument>();
}

void CNvxViewExtensions::HidePopupWnd(QWidget* pWnd) {
  if (pWnd && pWnd->isVisible()) pWnd->hide();
}

void CNvxViewExtensions::RestorePopupWnd(QWidget* pWnd, BOOL bSetFocus) {
  if (!pWnd || pWnd->isVisible()) return;
  // While the main window is minimized the popup stays hidden, so the caller has to restore it
  // again later.
  if (CWinApp* app = CWinApp::Instance())
    if (QWidget* main = app->GetMainWnd(); main && main->isMinimized()) return;
  // Read before show(), which may move the focus; without bSetFocus the old focus widget gets it
  // back.
  QWidget* focus = QApplication::focusWidget();
  pWnd->show();
  if (bSetFocus)
    pWnd->setFocus();
  else if (focus && QApplication::focusWidget() != focus)
    focus->setFocus();
}

// Command routing ----------------------------------------------------------------------

BOOL CNvxViewExtensions::HandleCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo, CView* pFrom) {
  // The comparison catches a view routed to itself, since RouteCmdMsg passes m_pView as the
  // sender. The flag catches longer loops.
  if (pFrom == m_pView || m_bCmdDispatching) return FALSE;
  return DispatchCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CNvxViewExtensions::RouteCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
  return m_pRouteTo ? m_pRouteTo->HandleCmdMsg(nID, nCode, pExtra, pHandlerInfo, m_pView) : FALSE;
}

BOOL CNvxViewExtensions::TargetCmdMsg(const platform::ui::CommandTarget& target, UINT nID, int nCode, void* pExtra,
                                      void* pHandlerInfo) {
  if (nCode == CN_UPDATE_COMMAND_UI) {
    auto* ui = static_cast<CCmdUI*>(pExtra);
    // Without a CCmdUI there is nothing to fill, so the call only tells whether a handler exists.
    return ui ? target.RunUpdate(*ui) : target.HasHandler(static_cast<int>(nID));
  }
  if (nCode != CN_COMMAND) return FALSE;
  // With handler info the caller only asks whether a handler exists.
  if (pHandlerInfo) return target.HasHandler(static_cast<int>(nID));
  return target.RunCommand(static_cast<int>(nID));
}

BOOL CNvxViewExtensions::DispatchCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
  if (!m_pView) return FALSE;
  // The mark lasts until return, so it covers the handlers, the route and the document. It
  // restores the earlier value instead of clearing it, so an inner dispatch entered directly does
  // not lift the guard of the outer one.
  CNvxCmdDispatchMark mark(*this);
  if (TargetCmdMsg(*m_pView, nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (RouteCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (CDocument* document = m_pView->GetDocument()) return TargetCmdMsg(*document, nID, nCode, pExtra, pHandlerInfo);
  return FALSE;
}

// Protocol -----------------------------------------------------------------------------

void CNvxViewExtensions::InitialUpdateDone() {
  // A repeated initial update keeps the existing tip window.
  if (!m_wndToolTip.GetSafeHwnd()) {
    CWnd owner;
    // The local CWnd only borrows the view's handle; it is cleared again after the call so that
    // the object does not go out of scope holding the view's window.
    owner.m_hWnd = ViewHwnd();
    m_wndToolTip.CreatePopUp(&owner);
    owner.m_hWnd = nullptr;
  }
  m_bInitialUpdateDone = TRUE;
  // Posted, not sent, so OnExtPostInitialUpdate runs from the message loop after the current call
  // has returned.
  platform::ui::PostMessage(ViewHwnd(), WM_NVX_POST_INITIALUPDATE, 0, 0);
}

void CNvxViewExtensions::ActivationChanged(BOOL bActivate, CView* pActivateView) {
  // The negations compare truth values, so 1 and 2 count as the same state and a repeated
  // activation posts nothing.
  if (!bActivate == !m_bLastActivation) return;
  m_bLastActivation = bActivate ? TRUE : FALSE;
  const LPARAM view = reinterpret_cast<LPARAM>(pActivateView);
  platform::ui::PostMessage(ViewHwnd(), WM_NVX_POST_ACTIVATEVIEW, static_cast<WPARAM>(m_bLastActivation), view);
  if (HWND parent = platform::ui::GetParent(ViewHwnd()))
    platform::ui::PostMessage(parent, WM_NVX_POST_ACTIVATECHILDVIEW, static_cast<WPARAM>(m_bLastActivation), view);
}

LRESULT CNvxViewExtensions::OnLButtonUp(WPARAM wParam, LPARAM lParam, BOOL& handled) {
  handled = FALSE;
  if (!m_bDblClickSlowAllowed) return 0;
  const std::uint64_t now = platform::process::clock().tickMs();
  // With a double-click interval of 500 ms the window is 1500 ms. After a release at tick 1000,
  // one at 2400 completes the slow double click, while one at 2500 starts a new sequence.
  const std::uint64_t window = 3ull * static_cast<unsigned>(QApplication::doubleClickInterval());
  // The first click is forgotten after three double-click times, also when the timer
  // message has not come yet.
  if (m_bDblClickSlowPending && now - m_nDblClickSlowFirstTick >= window) {
    NvxKillClockTimer(ViewHwnd(), kDblClickSlowTimer);
    m_bDblClickSlowPending = FALSE;
  }
  if (m_bDblClickSlowPending) {
    NvxKillClockTimer(ViewHwnd(), kDblClickSlowTimer);
    // Cleared before the message is sent, because SendMessage runs the handler at once and a
    // release arriving during it must count as a first one.
    m_bDblClickSlowPending = FALSE;
    handled = TRUE;
    platform::ui::SendMessage(ViewHwnd(), WM_NVX_DBLCLK_SLOW, wParam, lParam);
    return 0;
  }
  // A first release only arms the timer. handled stays FALSE, so the view still gets the normal
  // button processing.
  m_bDblClickSlowPending = TRUE;
  m_nDblClickSlowFirstTick = now;
  NvxSetClockTimer(ViewHwnd(), kDblClickSlowTimer, static_cast<UINT>(window));
  return 0;
}

LRESULT CNvxViewExtensions::ViewWindowProc(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled) {
  // Taken is the default: a case that returns has consumed its message, except the two mouse
  // cases, which set handled themselves. A case that breaks reaches the end, where handled becomes
  // FALSE.
  handled = TRUE;
  if (message == WM_NVX_POST_INITIALUPDATE) {
    OnExtPostInitialUpdate();
    return 0;
  }
  if (message == WM_NVX_POST_SETFOCUS) {
    OnExtPostSetFocus();
    return 0;
  }
  if (message == WM_NVX_POST_ACTIVATEVIEW) {
    OnExtPostActivateView(static_cast<BOOL>(wParam), reinterpret_cast<CView*>(lParam));
    return 0;
  }
  switch (message) {
    case WM_LBUTTONUP: return OnLButtonUp(wParam, lParam, handled);
    case WM_LBUTTONDBLCLK:
      // A fast double click cancels the pending slow one, so the release that follows it counts as
      // a first release and does not send WM_NVX_DBLCLK_SLOW.
      if (m_bDblClickSlowPending) {
        NvxKillClockTimer(ViewHwnd(), kDblClickSlowTimer);
        m_bDblClickSlowPending = FALSE;
      }
      handled = FALSE;
      return 0;
    case WM_TIMER:
      if (wParam == kDblClickSlowTimer) {
        // Killed on its first message, so the timer works as a one-shot.
        NvxKillClockTimer(ViewHwnd(), kDblClickSlowTimer);
        m_bDblClickSlowPending = FALSE;
        return 0;
      }
      if (wParam == kToolTipTimer) {
        NvxKillClockTimer(ViewHwnd(), kToolTipTimer);
        HideTooltip();
        return 0;
      }
      break;
    case WM_SIZE:
      if (m_bInitialUpdateDone) HideTooltip();
      break;
    case WM_ERASEBKGND:
      // TRUE tells the system that the background is already erased, which keeps the old content
      // on the screen.
      if (m_bWindowUpdateStopped) return TRUE;
      break;
    case WM_PAINT:
      // The paint is swallowed: nothing is drawn and the area counts as painted.
      if (m_bWindowUpdateStopped) return 0;
      break;
    case WM_HELPHITTEST: return m_nHelpID ? m_nHelpID + 0x20000 : 0;
    case WM_COMMANDHELP: return OnCommandHelp(lParam);
    case WM_INITMENUPOPUP:
      // lParam carries the menu's position in the low word and the system-menu flag in the high
      // word.
      InitMenuPopupFix(m_pView, CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam), HIWORD(lParam));
      return 0;
    default: break;
  }
  handled = FALSE;
  return 0;
}

LRESULT CNvxViewExtensions::ProtocolWindowProc(UINT message, WPARAM wParam, LPARAM lParam,
                                              const std::function<LRESULT()>& passOn) {
  if (message == WM_SETFOCUS) {
    // The default focus handling finishes first, and the posted message then lets
    // OnExtPostSetFocus run after the focus change. The result of passOn is kept for the caller.
    const LRESULT result = passOn();
    platform::ui::PostMessage(ViewHwnd(), WM_NVX_POST_SETFOCUS, 0, 0);
    return result;
  }
  BOOL handled = FALSE;
  const LRESULT result = ViewWindowProc(message, wParam, lParam, handled);
  // A consumed message does not reach passOn, and any other reaches it once.
  return handled ? result : passOn();
}

BOOL CNvxViewExtensions::ActivateInFrame(HWND hDesktopWnd) {
  QWidget* frame = NvxGetParentFrame(m_pView);
  QWidget* desktop = platform::ui::widgetFromHandle(hDesktopWnd);
  // The clicked top-level window has to be the frame itself or an ancestor of it, as when an MDI
  // child frame lies inside a main window.
  if (!frame || !desktop || !(desktop == frame || desktop->isAncestorOf(frame))) return FALSE;
  if (auto* mainFrame = qobject_cast<platform::ui::MainFrame*>(frame)) mainFrame->SetActiveView(m_pView);
  return TRUE;
}

// Tool tip -----------------------------------------------------------------------------

void CNvxViewExtensions::ShowToolTipAt(void (CNvxWndToolTip::*show)(const std::string&, int, int),
                                       const std::string& strText, int x, int y, UINT nElapse) {
  (m_wndToolTip.*show)(strText, x, y);
  NvxSetClockTimer(ViewHwnd(), kToolTipTimer, nElapse);
}

// Each generated method only selects the CNvxWndToolTip member that places the tip; ShowToolTipAt
// shows it and arms the hide timer for all of them.
#define NVX_VIEW_SHOW_TOOLTIP(name, operation)                                                    \
  void CNvxViewExtensions::name(const std::string& strText, int x, int y, UINT nElapse) { \
    ShowToolTipAt(&CNvxWndToolTip::operation, strText, x, y, nElapse);                      \
  }

NVX_VIEW_SHOW_TOOLTIP(ShowToolTipLeftTop, ShowLeftTop)
NVX_VIEW_SHOW_TOOLTIP(ShowToolTipLeftCentered, ShowLeftCentered)
NVX_VIEW_SHOW_TOOLTIP(ShowToolTipLeftBottom, ShowLeftBottom)
NVX_VIEW_SHOW_TOOLTIP(ShowToolTipCenteredTop, ShowCenteredTop)
NVX_VIEW_SHOW_TOOLTIP(ShowToolTipCenteredCentered, ShowCenteredCentered)
NVX_VIEW_SHOW_TOOLTIP(ShowToolTipCenteredBottom, ShowCenteredBottom)
NVX_VIEW_SHOW_TOOLTIP(ShowToolTipRightTop, ShowRightTop)
NVX_VIEW_SHOW_TOOLTIP(ShowToolTipRightCentered, ShowRightCentered)
NVX_VIEW_SHOW_TOOLTIP(ShowToolTipRightBottom, ShowRightBottom)

#undef NVX_VIEW_SHOW_TOOLTIP

void CNvxViewExtensions::HideTooltip() {
  // The tip window exists only after InitialUpdateDone, so an earlier call does nothing.
  if (m_wndToolTip.GetSafeHwnd()) m_wndToolTip.Hide();
}

// Arranging controls -------------------------------------------------------------------

namespace {

// Arranged controls are looked up by id on each use and not kept as pointers, so a control that
// was deleted or exchanged leaves no dangling pointer in the records.
QWidget* childOf(CView* view, UINT nID) {
  if (!view) return nullptr;
  return platform::ui::widgetFromHandle(platform::ui::GetDlgItem(platform::ui::windowHandle(view), static_cast<int>(nID)));
}

}  // namespace

// Records the control's present geometry as the base for every later ArrangeItems, so it has to be
// called while the view has its design size and is not scrolled. An unknown id adds nothing, and a
// second call for the same id adds a second record.
void CNvxViewExtensions::AddItemToArrange(int nMoveX, int nSizeX, int nMoveY, int nSizeY, UINT nID) {
  QWidget* child = childOf(m_pView, nID);
  if (!child) return;
  const QRect geometry = child->geometry();
  // QRect::right() is left + width - 1, while CRect excludes its right edge, so the edges are
  // built from the width: left 10 and width 50 give 60, not 59. The same holds for the bottom.
  NVX_ARRANGE_ITEM item{nMoveX, nSizeX, nMoveY, nSizeY, nID,
                        CRect(geometry.left(), geometry.top(), geometry.left() + geometry.width(),
                              geometry.top() + geometry.height())};
  m_arrArrangeItems.push_back(item);
}

// Bits 0x1 and 0x4 size the control, 0x2 and 0x8 move it, and sizing wins on each axis. 0x9 gives
// nSizeX 100 and nMoveY 100; 0x3 gives only nSizeX 100.
void CNvxViewExtensions::AddItemToArrange(int nFlags, UINT nID) {
  const int sizeX = (nFlags & 0x1) ? 100 : 0;
  const int moveX = !(nFlags & 0x1) && (nFlags & 0x2) ? 100 : 0;
  const int sizeY = (nFlags & 0x4) ? 100 : 0;
  const int moveY = !(nFlags & 0x4) && (nFlags & 0x8) ? 100 : 0;
  AddItemToArrange(moveX, sizeX, moveY, sizeY, nID);
}

void CNvxViewExtensions::RemoveItemToArrange(UINT nID) {
  auto at = std::find_if(m_arrArrangeItems.begin(), m_arrArrangeItems.end(),
                         [nID](const NVX_ARRANGE_ITEM& item) { return item.nID == nID; });
  // Only the first record with the id goes; a duplicate stays in the list.
  if (at != m_arrArrangeItems.end()) m_arrArrangeItems.erase(at);
}

void CNvxViewExtensions::ArrangeItems(CSize sizeNew, const CSize& sizeDesign, const CSize& sizeMin) {
  // The minimum limits the shrinking: with design width 200, minimum 150 and new width 100, dx is
  // -50 and not -100.
  const int dx = std::max(sizeNew.cx, sizeMin.cx) - sizeDesign.cx;
  const int dy = std::max(sizeNew.cy, sizeMin.cy) - sizeDesign.cy;
  const CPoint scroll = GetViewScrollPosition();
  // Each pass starts from the recorded rectangles and not from the current geometry, so truncation
  // does not add up over many resizes.
  for (const NVX_ARRANGE_ITEM& item : m_arrArrangeItems) {
    QWidget* child = childOf(m_pView, item.nID);
    if (!child) continue;
    const CRect rect = NvxArrangedRect(item, dx, dy);
    // Records are in unscrolled coordinates while child positions are relative to the visible
    // area, so the scroll position is subtracted.
    child->setGeometry(rect.left - scroll.x, rect.top - scroll.y, rect.Width(), rect.Height());
  }
}

// Exchanging a placeholder -------------------------------------------------------------

BOOL CNvxViewExtensions::ExchangeDlgItem(CFormView* pFormView, UINT nIDItem, BOOL bInitialUpdate, UINT nCmdShow,
                                         const CNvxPtrSmart<CNvxDocument>& doc) {
  return pFormView ? ExchangeDlgItemInto(pFormView, nIDItem, bInitialUpdate, nCmdShow, doc) : FALSE;
}

BOOL CNvxViewExtensions::ExchangeDlgItem(CDialog* pDialog, UINT nIDItem, BOOL bInitialUpdate, UINT nCmdShow,
                                         const CNvxPtrSmart<CNvxDocument>& doc) {
  return pDialog ? ExchangeDlgItemInto(pDialog, nIDItem, bInitialUpdate, nCmdShow, doc) : FALSE;
}

namespace {

// Dialogs and form views each have their own GetDlgItem, so the parent's type picks the call;
// another kind of parent yields null and the exchange fails.
QWidget* placeholderOf(QWidget* parent, UINT nIDItem) {
  if (auto* dialog = qobject_cast<CDialog*>(parent)) return dialog->GetDlgItem(static_cast<int>(nIDItem));
  if (auto* form = dynamic_cast<CFormView*>(parent)) return form->GetDlgItem(static_cast<int>(nIDItem));
  return nullptr;
}

void registerControl(QWidget* parent, UINT nIDItem, QWidget* control) {
  if (auto* dialog = qobject_cast<CDialog*>(parent)) dialog->Controls().add(static_cast<int>(nIDItem), control);
  if (auto* form = dynamic_cast<CFormView*>(parent)) form->Controls().add(static_cast<int>(nIDItem), control);
}

}  // namespace

BOOL CNvxViewExtensions::ExchangeDlgItemInto(QWidget* pParent, UINT nIDItem, BOOL bInitialUpdate, UINT nCmdShow,
                                             const CNvxPtrSmart<CNvxDocument>& doc) {
  QWidget* placeholder = placeholderOf(pParent, nIDItem);
  // Checked before anything changes, so on FALSE the placeholder is still in place.
  if (!placeholder || !m_pView) return FALSE;
  // All that the view takes over is read before the delete. The holder may be a widget inside
  // pParent, and the geometry is relative to it.
  QWidget* holder = placeholder->parentWidget();
  const QRect geometry = placeholder->geometry();
  const bool tabStop = placeholder->focusPolicy() & Qt::TabFocus;
  delete placeholder;
  m_pView->setParent(holder);
  m_pView->setGeometry(geometry);
  m_pView->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
  // The view takes the placeholder's id, so lookups by that id now find the view.
  platform::ui::SetDlgCtrlID(ViewHwnd(), static_cast<int>(nIDItem));
  registerControl(pParent, nIDItem, m_pView);
  // Needs the new parent already set, because SetViewDocument walks up from the view, and it comes
  // before OnInitialUpdate so that the document is there for it.
  if (!doc.IsEmpty()) SetViewDocument(doc);
  if (bInitialUpdate) {
    m_pView->OnInitialUpdate();
    // setParent() leaves a widget hidden, so the view has to be shown again. With an initial
    // update a zero nCmdShow keeps it hidden; without one it is shown regardless.
    if (nCmdShow) m_pView->show();
    m_pView->update();
  } else {
    m_pView->show();
  }
  // Posted, so the parent learns of the exchange only after this call has finished.
  platform::ui::PostMessage(platform::ui::windowHandle(pParent), WM_NVX_VIEW_DLGITEM_EXCHANGED, 0, 0);
  return TRUE;
}

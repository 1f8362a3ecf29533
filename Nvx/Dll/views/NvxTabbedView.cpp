/*
 * Builds a view that hosts one window per tab and shows only the active one beside the tab strip.
 * Each way of adding a tab creates or takes a window, wraps it for the tab control and then
 * connects it to the view's document. The tab control drives later changes by messages: WindowProc
 * hands them to handlers that can refuse a switch or removal, swap the visible window and deliver
 * a document held back until then. Create must come first, because tabs are refused until the view
 * window and the tab control both exist.
 */
#include "Nvx/Dll/views/NvxTabbedView.h"

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/NvxWaitCursor.h"
#include "Nvx/Dll/views/NvxContainerEdge.h"
#include "Nvx/Dll/views/NvxFormViewBase.h"
#include "Nvx/Dll/views/NvxPaneWindow.h"
#include "Nvx/Dll/views/NvxViewParents.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

IMPLEMENT_DYNAMIC(CNvxTabbedViewTabCtrl, CNvxTabCtrl)
IMPLEMENT_DYNAMIC(CNvxTabbedView, CNvxNestedView)

namespace {

// Means no tab, icon or value. As the largest UINT it fails every "less than the tab count" test,
// and std::min turns it into the tab count.
constexpr UINT kNone = 0xFFFFFFFF;
constexpr DWORD kSmallTabs = 0x100;

// The tab control's window object of a tab: it owns the view's window and deletes it when
// the tab control deletes the object.
class CNvxTabWindow : public CWnd {
 public:
  // Subclassing attaches this object to the window's handle, so a later WrapTabWindow for the same
  // window can find it instead of making a second owner.
  explicit CNvxTabWindow(QWidget* pWnd) : m_pWnd(pWnd) { SubclassWindow(platform::ui::windowHandle(pWnd)); }
  ~CNvxTabWindow() override {
    // The window is detached before it is deleted. If Qt has already deleted it, for instance
    // along with its parent, the QPointer is null and the delete does nothing.
    QPointer<QWidget> window = m_pWnd;
    UnsubclassWindow();
    delete window.data();
  }

 private:
  QPointer<QWidget> m_pWnd;
};

QWidget* widgetOf(CWnd* pWnd) { return pWnd ? pWnd->widget() : nullptr; }

// Gives null both for a frame that is not a MainFrame and for a main frame without an active view,
// so callers need only one test.
CView* activeViewOfFrame(QWidget* frame) {
  auto* mainFrame = qobject_cast<platform::ui::MainFrame*>(frame);
  return mainFrame ? mainFrame->GetActiveView() : nullptr;
}

// Counts the container itself as inside, which isAncestorOf alone does not.
bool liesInside(const QWidget* widget, const QWidget* container) {
  return widget && container && (widget == container || container->isAncestorOf(widget));
}

}  // namespace

// A null menu from the view means it has none to offer, and the tab control's standard menu is
// built instead.
CNvxMenuPopUp* CNvxTabbedViewTabCtrl::BuildTabContextMenu(UINT index) {
  CNvxMenuPopUp* menu = m_pOwner ? m_pOwner->BuildTabContextMenu(index) : nullptr;
  return menu ? menu : CNvxTabCtrl::BuildTabContextMenu(index);
}

CNvxMenuPopUp* CNvxTabbedViewTabCtrl::BuildTabBkContextMenu() {
  CNvxMenuPopUp* menu = m_pOwner ? m_pOwner->BuildTabBkContextMenu() : nullptr;
  return menu ? menu : CNvxTabCtrl::BuildTabBkContextMenu();
}

CNvxTabbedView::CTabInfo::CTabInfo(const CRuntimeClass* pClass, const CString& title, UINT nIconId,
                                   HINSTANCE hIconModule, UINT nValue1, UINT nValue2, HINSTANCE hMenuModule,
                                   UINT nMenuId, UINT nPosition, BOOL bDeferDocument, UINT nHelpId)
    : m_pClass(pClass),
      m_strTitle(title),
      m_nIconId(nIconId),
      m_hIconModule(hIconModule),
      m_nValue1(nValue1),
      m_nValue2(nValue2),
      m_hMenuModule(hMenuModule),
      m_nMenuId(nMenuId),
      m_nPosition(nPosition),
      m_bDeferDocument(bDeferDocument),
      m_nHelpId(nHelpId) {}

CNvxTabbedView::CNvxTabbedView() : CNvxNestedView(nullptr) { SetContainerWnd(this); }

// The wrappers are collected while the tab control can still list its tabs. Only CNvxTabWindow
// objects are taken; a tab whose window already had its own permanent CWnd was registered with
// that object, which is not deleted here.
CNvxTabbedView::~CNvxTabbedView() {
  std::vector<CWnd*> wrappers;
  if (m_pTabCtrl)
    for (UINT tab = 0; tab < m_pTabCtrl->GetTabCount(); ++tab)
      if (auto* wrapper = dynamic_cast<CNvxTabWindow*>(m_pTabCtrl->GetWnd(tab))) wrappers.push_back(wrapper);
  delete m_pTabCtrl;
  for (CWnd* wrapper : wrappers) delete wrapper;
  m_pTabCtrl = nullptr;
}

BOOL CNvxTabbedView::Create(const char* lpszWindowName, DWORD dwStyle, const RECT& rect, QWidget* pParentWnd,
                            UINT nID) {
  if (m_bWindowCreated || !CNvxView::Create(lpszWindowName, dwStyle, rect, pParentWnd, nID)) return FALSE;
  // Must be set before AddTabs runs, since AddTabs and the insert methods do nothing while it is
  // FALSE. It also makes a second Create fail.
  m_bWindowCreated = TRUE;
  if (!CreateTabCtrl(kTabCtrlId)) return FALSE;
  CRect strip;
  GetTabCtrlRect(strip);
  m_pTabCtrl->MoveWindow(strip.left, strip.top, strip.Width(), strip.Height());
  // The number of tabs made is not checked, so Create succeeds even if some declared tabs could
  // not be built.
  AddTabs(nullptr);
  PostCreate();
  return TRUE;
}

BOOL CNvxTabbedView::CreateTabCtrl(UINT nID) {
  if (m_pTabCtrl) return FALSE;
  auto* tabCtrl = new CNvxTabbedViewTabCtrl(this);
  if (!tabCtrl->Create(m_dwTabStyle | WS_VISIBLE, CRect(), nullptr, nID)) {
    delete tabCtrl;
    return FALSE;
  }
  // The control is created without a parent and moved under the view here. Qt hides a widget when
  // its parent changes, hence the explicit show.
  tabCtrl->widget()->setParent(this);
  tabCtrl->widget()->show();
  // The flag is read only here, so EnableIcons has to be called before Create to affect the
  // control.
  tabCtrl->EnableIcons(m_bEnableIcons);
  m_pTabCtrl = tabCtrl;
  return TRUE;
}

QWidget* CNvxTabbedView::GetTabWnd(UINT tab) const { return m_pTabCtrl ? widgetOf(m_pTabCtrl->GetWnd(tab)) : nullptr; }

// Reuses the permanent CWnd of a window that has one, because a handle can have only one permanent
// object. Otherwise a new CNvxTabWindow takes ownership of the window.
CWnd* CNvxTabbedView::WrapTabWindow(QWidget* pWnd) {
  if (CWnd* existing = CWnd::FromHandlePermanent(platform::ui::windowHandle(pWnd))) return existing;
  return new CNvxTabWindow(pWnd);
}

// Creates the object from its runtime class and then its window as a child of this view. The
// context is ignored here and is meant for overrides. Null is returned for a null class, a failed
// creation or a missing window; in the last case the object is deleted as well.
QWidget* CNvxTabbedView::CreateTabWindow(const CRuntimeClass* pClass, void*, UINT nID) {
  CObject* object = pClass ? pClass->CreateObject() : nullptr;
  if (!object) return nullptr;
  QWidget* window = NvxCreatePaneWindow(object, WS_CHILD, CRect(), this, nID);
  if (!window) delete object;
  return window;
}

// Shared last step of every way to add a tab. Command route and help ID are set before
// InitializeTabWnd, so they are in place when the document and the initial update reach the
// window. pInfo is null for tabs added without a CTabInfo, which then get no icon. The result is
// always TRUE, so callers can return it directly.
BOOL CNvxTabbedView::FinishTab(UINT tab, QWidget* pWnd, const CTabInfo* pInfo, BOOL bDeferDocument, UINT nHelpId) {
  if (pInfo && pInfo->m_nIconId != kNone) SetTabIcon(tab, pInfo->m_hIconModule, pInfo->m_nIconId);
  if (CNvxViewExtensions* ext = CastObjectSafe(pWnd)) {
    ext->SetViewExtRouteTo(this);
    ext->SetHelpID(nHelpId);
  }
  InitializeTabWnd(pWnd, bDeferDocument);
  return TRUE;
}

// Creates the declared tabs in order and returns how many were made, or kNone if the view is not
// ready. The first tab that fails ends the loop, so later ones are not tried; the tabs already
// made stay.
UINT CNvxTabbedView::AddTabs(void* pContext) {
  if (!m_bWindowCreated || !m_pTabCtrl) return kNone;
  std::vector<CTabInfo> tabs = m_declaredTabs;
  // A tab without a position takes its declaration index. With positions none, 0, none the values
  // become 0, 0, 2, and the stable sort keeps the first tab ahead of the second.
  for (std::size_t i = 0; i < tabs.size(); ++i)
    if (tabs[i].m_nPosition == kNone) tabs[i].m_nPosition = static_cast<UINT>(i);
  std::stable_sort(tabs.begin(), tabs.end(),
                   [](const CTabInfo& a, const CTabInfo& b) { return a.m_nPosition < b.m_nPosition; });
  UINT added = 0;
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    CTabInfo& info = tabs[i];
    info.m_nPosition = static_cast<UINT>(i);
    QWidget* window = CreateTabWindow(info.m_pClass, pContext, kFirstTabWindowId + m_pTabCtrl->GetTabCount());
    if (!window) break;
    // The count before the call is the new tab's index, and a count that has not grown by one
    // shows that the tab was not added.
    const UINT before = m_pTabCtrl->GetTabCount();
    m_pTabCtrl->AddTab(info.m_strTitle, WrapTabWindow(window), info.m_pClass, info.m_nValue1, info.m_nValue2,
                       info.m_hMenuModule, info.m_nMenuId, FALSE);
    if (m_pTabCtrl->GetTabCount() != before + 1) {
      delete window;
      break;
    }
    FinishTab(before, window, &info, info.m_bDeferDocument, info.m_nHelpId);
    ++added;
  }
  m_pTabCtrl->RecalcLayout();
  if (m_pTabCtrl->widget()) m_pTabCtrl->widget()->update();
  return added;
}

BOOL CNvxTabbedView::InsertTab(const CTabInfo& info, void* pContext) {
  if (!m_bWindowCreated || !m_pTabCtrl) return FALSE;
  QWidget* window = CreateTabWindow(info.m_pClass, pContext, kFirstTabWindowId + m_pTabCtrl->GetTabCount());
  if (!window) return FALSE;
  // Positions past the end append: with 3 tabs, both 7 and the default 0xFFFFFFFF become 3.
  const UINT position = std::min(info.m_nPosition, m_pTabCtrl->GetTabCount());
  if (!m_pTabCtrl->InsertTab(position, info.m_strTitle, WrapTabWindow(window), info.m_pClass, info.m_nValue1,
                             info.m_nValue2, info.m_hMenuModule, info.m_nMenuId, TRUE))
    return FALSE;
  return FinishTab(position, window, &info, info.m_bDeferDocument, info.m_nHelpId);
}

BOOL CNvxTabbedView::InsertTab(UINT position, const CRuntimeClass* pClass, const CString& title, void* pContext,
                               BOOL bDeferDocument, UINT nHelpId) {
  if (!m_bWindowCreated || !m_pTabCtrl) return FALSE;
  QWidget* window = CreateTabWindow(pClass, pContext, kFirstTabWindowId + m_pTabCtrl->GetTabCount());
  if (!window) return FALSE;
  position = std::min(position, m_pTabCtrl->GetTabCount());
  if (!m_pTabCtrl->InsertTab(position, title, WrapTabWindow(window), pClass, kNone, kNone, nullptr, kNone, TRUE))
    return FALSE;
  return FinishTab(position, window, nullptr, bDeferDocument, nHelpId);
}

BOOL CNvxTabbedView::InsertTab(UINT position, QWidget* pWnd, const CString& title, BOOL bDeferDocument,
                               UINT nHelpId) {
  if (!m_bWindowCreated || !m_pTabCtrl || !pWnd) return FALSE;
  // A cross-cast, since QWidget and CObject are unrelated bases. A plain Qt widget gives null, and
  // its tab is then registered without a runtime class.
  const auto* object = dynamic_cast<const CObject*>(pWnd);
  if (pWnd->parentWidget() != this) pWnd->setParent(this);
  // The window may arrive visible and already a child of this view, so it is hidden explicitly and
  // stays so until its tab is activated.
  pWnd->hide();
  position = std::min(position, m_pTabCtrl->GetTabCount());
  if (!m_pTabCtrl->InsertTab(position, title, WrapTabWindow(pWnd), object ? object->GetRuntimeClass() : nullptr,
                             kNone, kNone, nullptr, kNone, TRUE))
    return FALSE;
  return FinishTab(position, pWnd, nullptr, bDeferDocument, nHelpId);
}

UINT CNvxTabbedView::AddTab(const CTabInfo& info, void* pContext) {
  if (!m_bWindowCreated || !m_pTabCtrl) return kNone;
  CTabInfo at = info;
  // Any position set in the info is overridden, so the tab goes to the end. The count taken before
  // the insertion is also the index returned.
  at.m_nPosition = m_pTabCtrl->GetTabCount();
  return InsertTab(at, pContext) ? at.m_nPosition : kNone;
}

UINT CNvxTabbedView::AddTab(const CRuntimeClass* pClass, const CString& title, void* pContext, BOOL bDeferDocument,
                            UINT nHelpId) {
  if (!m_bWindowCreated || !m_pTabCtrl) return kNone;
  const UINT position = m_pTabCtrl->GetTabCount();
  return InsertTab(position, pClass, title, pContext, bDeferDocument, nHelpId) ? position : kNone;
}

UINT CNvxTabbedView::AddTab(QWidget* pWnd, const CString& title, BOOL bDeferDocument, UINT nHelpId) {
  if (!m_bWindowCreated || !m_pTabCtrl) return kNone;
  const UINT position = m_pTabCtrl->GetTabCount();
  return InsertTab(position, pWnd, title, bDeferDocument, nHelpId) ? position : kNone;
}

BOOL CNvxTabbedView::SetTabIcon(UINT tab, HINSTANCE hModule, UINT nIconId) {
  return m_pTabCtrl ? m_pTabCtrl->SetTabIcon(tab, hModule, nIconId) : FALSE;
}

BOOL CNvxTabbedView::SetTabIcon(UINT tab, HICON hIcon) { return m_pTabCtrl ? m_pTabCtrl->SetTabIcon(tab, hIcon) : FALSE; }

// Connects a new tab window to the document. An entry in m_pendingDocument marks the tab as
// deferred, and its flag tells whether a document is waiting now. A deferred tab added while the
// view has no document thus gets an entry with FALSE, which OnSetViewDocument later turns to TRUE.
void CNvxTabbedView::InitializeTabWnd(QWidget* pWnd, BOOL bDeferDocument) {
  if (!bDeferDocument) {
    if (GetViewDocument()) SetWndViewDocument(pWnd, GetViewDocument());
  } else {
    auto entry = std::find_if(m_pendingDocument.begin(), m_pendingDocument.end(),
                              [pWnd](const auto& pending) { return pending.first == pWnd; });
    const BOOL pending = GetViewDocument() ? TRUE : FALSE;
    if (entry == m_pendingDocument.end()) m_pendingDocument.emplace_back(pWnd, pending);
    else entry->second = pending;
  }
  // Covers tabs added after the view's own initial update; for earlier ones nothing is sent here.
  if (IsInitialUpdateDone()) NvxSendInitialUpdate(pWnd);
}

// FALSE has three meanings: the tab is not deferred, its document was already delivered, or the
// view has no document to deliver.
BOOL CNvxTabbedView::IsDocumentPending(const QWidget* pWnd) const {
  for (const auto& [window, pending] : m_pendingDocument)
    if (window == pWnd) return pending;
  return FALSE;
}

// Geometry and painting ----------------------------------------------------------------

void CNvxTabbedView::GetInsideRect(CRect& rect) const { rect = CRect(0, 0, width(), height()); }

// The control's height is the strip's thickness on every side, including left and right. In a 200
// by 100 view with a thickness of 20, bottom tabs give (0, 80, 200, 100) and left tabs (0, 0, 20,
// 100). With no side bit set the strip goes to the right.
void CNvxTabbedView::GetTabCtrlRect(CRect& rect) const {
  GetInsideRect(rect);
  const int h = m_pTabCtrl ? m_pTabCtrl->GetHeight() : 0;
  if (TabsAreBottom()) rect.top = rect.bottom - h;
  else if (TabsAreTop()) rect.bottom = rect.top + h;
  else if (TabsAreLeft()) rect.right = rect.left + h;
  else rect.left = rect.right - h;
}

// Computes the area for the active tab's window: the inside less 2 pixels for the edge, if one is
// drawn, and less the strip. In a 200 by 100 view with a 20 pixel bottom strip and an edge this
// gives (2, 2, 198, 78). Small tabs give back the 2 pixels on the strip's side, so the bottom
// becomes 80 and the window meets the strip. Without an active tab an edge is assumed.
void CNvxTabbedView::GetClientWindowRect(CRect& rect) const {
  GetInsideRect(rect);
  const UINT active = m_pTabCtrl && m_pTabCtrl->ActiveTabExists() ? m_pTabCtrl->GetActiveTab() : kNone;
  const bool edge = active == kNone || DrawClientEdgeForTab(active, GetTabWnd(active));
  if (edge) rect = CRect(rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2);
  const bool small = (m_dwTabStyle & kSmallTabs) != 0 && edge;
  const int h = m_pTabCtrl ? m_pTabCtrl->GetHeight() : 0;
  if (TabsAreBottom()) rect.bottom += (small ? 2 : 0) - h;
  else if (TabsAreTop()) rect.top -= (small ? 2 : 0) - h;
  else if (TabsAreLeft()) rect.left -= (small ? 2 : 0) - h;
  else rect.right += (small ? 2 : 0) - h;
}

// A null window matches neither cast and so gets the edge.
BOOL CNvxTabbedView::DrawClientEdgeForTab(UINT, QWidget* pWnd) const {
  if (dynamic_cast<CNvxNestedView*>(pWnd)) return FALSE;
  if (m_bFormViewsWithoutEdge && dynamic_cast<CFormView*>(pWnd)) return FALSE;
  return TRUE;
}

void CNvxTabbedView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const UINT active = m_pTabCtrl && m_pTabCtrl->ActiveTabExists() ? m_pTabCtrl->GetActiveTab() : kNone;
  const bool edge = active == kNone || DrawClientEdgeForTab(active, GetTabWnd(active));
  CRect area;
  GetClientWindowRect(area);
  // Only an empty view needs filling, as otherwise the active tab's window covers this area.
  if (active == kNone)
    painter.fillRect(QRect(area.left, area.top, area.Width(), area.Height()),
                     platform::ui::colorOf(platform::ui::GetSysColor(COLOR_WINDOW)));
  // Undoes the 2 pixel inset of GetClientWindowRect, so that the edge is drawn just outside the
  // tab window.
  const CRect r(area.left - 2, area.top - 2, area.right + 2, area.bottom + 2);
  if (edge) NvxDrawSunkenEdge(painter, r);
  else NvxDrawDialogBkEdge(painter, r);
}

void CNvxTabbedView::OnSize() {
  if (!m_pTabCtrl || width() <= 0 || height() <= 0) return;
  CRect strip;
  GetTabCtrlRect(strip);
  m_pTabCtrl->MoveWindow(strip.left, strip.top, strip.Width(), strip.Height());
  // Only the active window is resized. Hidden ones keep their old geometry until
  // ActivateWindowOfActiveTab places them.
  if (QWidget* active = GetTabWnd(m_pTabCtrl->GetActiveTab())) {
    CRect area;
    GetClientWindowRect(area);
    active->setGeometry(area.left, area.top, area.Width(), area.Height());
  }
}

void CNvxTabbedView::ActivateWindowOfActiveTab() {
  if (!m_pTabCtrl) return;
  QWidget* active = GetTabWnd(m_pTabCtrl->GetActiveTab());
  if (!active) return;
  // The previously active tab is not recorded, so every other tab window is hidden. The new one
  // gets its geometry before it is shown, which avoids showing it at an outdated size.
  for (UINT tab = 0; tab < m_pTabCtrl->GetTabCount(); ++tab)
    if (QWidget* window = GetTabWnd(tab); window && window != active) window->hide();
  CRect area;
  GetClientWindowRect(area);
  active->setGeometry(area.left, area.top, area.Width(), area.Height());
  active->show();
  active->setFocus();
}

// The tab-switch and removal protocol --------------------------------------------------

LRESULT CNvxTabbedView::OnTabPreSelect(WPARAM wParam) {
  const UINT tab = static_cast<UINT>(wParam);
  CNvxTabCtrlInfo info;
  if (!m_pTabCtrl || !m_pTabCtrl->GetTabInfo(tab, info)) return 0;
  return OnTabCancelSelect(tab, widgetOf(info.m_pWnd), info.m_nOwnerValue1, info.m_nOwnerValue2);
}

LRESULT CNvxTabbedView::OnTabSelect(WPARAM wParam) {
  CNvxWaitCursor wait;
  const UINT tab = static_cast<UINT>(wParam);
  ActivateWindowOfActiveTab();
  // Must be read before SetWndFocus below replaces the focus window. On the first selection it is
  // false, so RefreshActiveView is not called.
  const bool hadFocusWnd = GetWndFocus() != nullptr;
  QWidget* focus = QApplication::focusWidget();
  QWidget* frame = NvxGetParentFrame(this);
  CNvxTabCtrlInfo info;
  m_pTabCtrl->GetTabInfo(tab, info);
  QWidget* window = widgetOf(info.m_pWnd);
  SetWndFocus(window);
  if (hadFocusWnd) {
    // The active view is refreshed only if activity already lies within this view, so switching a
    // tab here does not pull activation from elsewhere. The test uses the frame's active view when
    // the tab window lies in that frame, and otherwise the widget with the keyboard focus.
    QWidget* tested = frame && liesInside(window, frame) ? activeViewOfFrame(frame) : focus;
    if (tested && isAncestorOf(tested)) RefreshActiveView();
  }
  // Delivers a deferred document on first showing. The flag is cleared first, so the window gets
  // the document once; the entry stays, so the tab is deferred again for the next document.
  if (GetViewDocument()) {
    for (auto& [pending, flag] : m_pendingDocument) {
      if (pending == window && flag) {
        flag = FALSE;
        SetWndViewDocument(window, GetViewDocument());
      }
    }
  }
  update();
  // Called last, so an override finds the window visible and its document set.
  OnTabSelected(tab, window, info.m_nOwnerValue1, info.m_nOwnerValue2);
  return 0;
}

// Asks the hook first and returns its nonzero refusal before anything has changed. Otherwise it
// drops the view's references to the window that is about to go.
LRESULT CNvxTabbedView::OnTabPreRemove(WPARAM wParam) {
  const UINT tab = static_cast<UINT>(wParam);
  CNvxTabCtrlInfo info;
  if (!m_pTabCtrl || !m_pTabCtrl->GetTabInfo(tab, info)) return 0;
  QWidget* window = widgetOf(info.m_pWnd);
  if (const BOOL cancel = OnTabCancelRemove(tab, window, info.m_nOwnerValue1, info.m_nOwnerValue2)) return cancel;
  QWidget* frame = NvxGetParentFrame(this);
  CView* active = activeViewOfFrame(frame);
  // When the last tab goes and the frame's active view is inside it, this view becomes the active
  // one, so the frame does not keep pointing at a view being removed.
  if (m_pTabCtrl->GetTabCount() == 1 && active && liesInside(active, window)) {
    SetWndFocus(nullptr);
    if (auto* mainFrame = qobject_cast<platform::ui::MainFrame*>(frame)) mainFrame->SetActiveView(this);
  }
  if (GetWndFocus() == window) SetWndFocus(nullptr);
  m_pendingDocument.erase(std::remove_if(m_pendingDocument.begin(), m_pendingDocument.end(),
                                         [window](const auto& pending) { return pending.first == window; }),
                          m_pendingDocument.end());
  return 0;
}

// Documents, update control, commands --------------------------------------------------

void CNvxTabbedView::OnSetViewDocument() {
  if (!m_pTabCtrl) return;
  QWidget* active = m_pTabCtrl->ActiveTabExists() ? GetTabWnd(m_pTabCtrl->GetActiveTab()) : nullptr;
  for (UINT tab = 0; tab < m_pTabCtrl->GetTabCount(); ++tab) {
    QWidget* window = GetTabWnd(tab);
    auto entry = std::find_if(m_pendingDocument.begin(), m_pendingDocument.end(),
                              [window](const auto& pending) { return pending.first == window; });
    if (entry == m_pendingDocument.end() || window == active) {
      if (entry != m_pendingDocument.end()) entry->second = FALSE;
      SetWndViewDocument(window, GetViewDocument());
    } else {
      UnsetWndViewDocument(window);
      entry->second = TRUE;
    }
  }
}

void CNvxTabbedView::OnUnsetViewDocument() {
  if (!m_pTabCtrl) return;
  for (UINT tab = 0; tab < m_pTabCtrl->GetTabCount(); ++tab) UnsetWndViewDocument(GetTabWnd(tab));
  // Entries are kept and only their flags cleared: the tabs stay deferred, but selecting one no
  // longer tries to deliver a document.
  for (auto& pending : m_pendingDocument) pending.second = FALSE;
}

// Passes the stop on to hidden tabs as well, as ContinueWindowUpdate does, so a tab switch between
// the two calls leaves no window stopped. The result is the base view's previous state; those of
// the tabs are ignored.
BOOL CNvxTabbedView::StopWindowUpdate() {
  const BOOL previous = CNvxNestedView::StopWindowUpdate();
  if (m_pTabCtrl)
    for (UINT tab = 0; tab < m_pTabCtrl->GetTabCount(); ++tab)
      if (CNvxViewExtensions* ext = CastObjectSafe(GetTabWnd(tab))) ext->StopWindowUpdate();
  return previous;
}

void CNvxTabbedView::ContinueWindowUpdate(BOOL bErase) {
  CNvxNestedView::ContinueWindowUpdate(bErase);
  if (m_pTabCtrl)
    for (UINT tab = 0; tab < m_pTabCtrl->GetTabCount(); ++tab)
      if (CNvxViewExtensions* ext = CastObjectSafe(GetTabWnd(tab))) ext->ContinueWindowUpdate(bErase);
}

BOOL CNvxTabbedView::HandleCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo, CView*) {
  return OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// The last active tab ------------------------------------------------------------------

void CNvxTabbedView::LastActiveTabEntry(const std::string& section, const std::string& entry) {
  m_strLastTabSection = section;
  m_strLastTabEntry = entry;
}

UINT CNvxTabbedView::GetLastActiveTab() const {
  if (m_strLastTabSection.empty() || m_strLastTabEntry.empty()) return kNone;
  // The default of -1 becomes 0xFFFFFFFF as a UINT, which is kNone, so a missing entry reads as no
  // tab.
  return CNvxProfileEntries::ReadNvxProfileInt(m_strLastTabSection, m_strLastTabEntry, -1);
}

void CNvxTabbedView::WriteLastActiveTab() const {
  if (m_strLastTabSection.empty() || m_strLastTabEntry.empty() || !m_pTabCtrl) return;
  CNvxProfileEntries::WriteNvxProfileInt(m_strLastTabSection, m_strLastTabEntry,
                                         static_cast<int>(m_pTabCtrl->GetActiveTab()));
}

// Chooses the first tab to show unless one is already active. A remembered index wins if it is
// still in range, then m_nInitialTab. With 3 tabs, a remembered 5 and an initial tab of 0, tab 0
// is activated. A derived class can set m_nInitialTab to 0xFFFFFFFF to start with no tab active
// when none is remembered.
void CNvxTabbedView::OnInitialUpdate() {
  CNvxNestedView::OnInitialUpdate();
  if (!m_pTabCtrl || m_pTabCtrl->ActiveTabExists()) return;
  const UINT count = m_pTabCtrl->GetTabCount();
  const UINT remembered = GetLastActiveTab();
  UINT chosen = kNone;
  if (remembered < count) chosen = remembered;
  else if (m_nInitialTab != kNone && m_nInitialTab < count) chosen = m_nInitialTab;
  if (chosen != kNone) m_pTabCtrl->ActivateTab(chosen);
}

LRESULT CNvxTabbedView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Reports the background as erased, leaving all drawing to paintEvent.
  if (message == WM_ERASEBKGND) return TRUE;
  if (message == WM_NVX_TABCTRL_PRE_SEL) return OnTabPreSelect(wParam);
  if (message == WM_NVX_TABCTRL_SEL) return OnTabSelect(wParam);
  if (message == WM_NVX_TABCTRL_PRE_REMOVE) return OnTabPreRemove(wParam);
  // Saved before the base class handles the destruction, while the tab control can still report
  // its active tab.
  if (message == WM_DESTROY) WriteLastActiveTab();
  const LRESULT result = CNvxNestedView::WindowProc(message, wParam, lParam);
  // The layout follows the base handling of the new size and is skipped when minimized, where
  // there is no useful area to divide.
  if (message == WM_SIZE && wParam != SIZE_MINIMIZED) OnSize();
  return result;
}

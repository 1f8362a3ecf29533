/*
 * Keeps a list of member windows in one container and shows the selected one over its client area
 * while the others stay hidden. A member enters as a class or as a ready window; Create makes the
 * windows of the classes, except that one marked on demand waits in m_pending until GetView first
 * asks for its index. SelectView and resizing both go through MoveSelectedView, which calls
 * GetView and so can trigger that late creation. Indices are positions in m_members, so the
 * selection, the initial view and the queued contexts are renumbered when a member is removed.
 */
#include "Nvx/Dll/views/NvxSwitchedView.h"

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/views/NvxContainerEdge.h"
#include "Nvx/Dll/views/NvxPaneWindow.h"
#include "Nvx/Dll/views/NvxViewParents.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

IMPLEMENT_DYNCREATE(CNvxSwitchedView, CNvxNestedView)

namespace {

// No index. Being the largest UINT, it also fails the range checks of GetView, SelectView and
// RemoveView, so passing it there does nothing.
constexpr UINT kNone = 0xFFFFFFFF;
constexpr UINT kMemberId = 0x1267;
constexpr DWORD kClipChildren = 0x02000000;

QWidget* activeViewOfFrame(QWidget* frame) {
  auto* mainFrame = qobject_cast<platform::ui::MainFrame*>(frame);
  return mainFrame ? mainFrame->GetActiveView() : nullptr;
}

// The container counts as inside itself; isAncestorOf alone would say false for it.
bool liesInside(const QWidget* widget, const QWidget* container) {
  return widget && (widget == container || container->isAncestorOf(widget));
}

}  // namespace

CNvxSwitchedView::CViewInfo::CViewInfo(const CRuntimeClass* pClass, QWidget* pWnd, BOOL bCreateOnDemand)
    : m_pClass(pClass), m_pWnd(pWnd), m_bCreateOnDemand(bCreateOnDemand) {
  if (!m_pClass) {
    if (auto* object = dynamic_cast<CObject*>(pWnd)) m_pClass = object->GetRuntimeClass();
  }
}

CNvxSwitchedView::CNvxSwitchedView() : CNvxNestedView(nullptr) { SetContainerWnd(this); }

CNvxSwitchedView::~CNvxSwitchedView() = default;

BOOL CNvxSwitchedView::Create(const char* lpszWindowName, DWORD dwStyle, const RECT& rect, QWidget* pParentWnd,
                              UINT nID) {
  if (!CNvxView::Create(lpszWindowName, dwStyle | kClipChildren, rect, pParentWnd, nID)) return FALSE;
  m_bWindowCreated = TRUE;
  for (UINT index = 0; index < m_members.size(); ++index) {
    CViewInfo& member = m_members[index];
    if (!member.m_pWnd) {
      const CREATE_CONTEXT context{dwStyle & ~static_cast<DWORD>(WS_VISIBLE), index};
      // The initial view is created even when marked on demand, since it is selected below. With
      // members 0 and 2 on demand, 1 not, and initial view 2, members 1 and 2 are created here and
      // 0 is queued.
      if (index == m_nInitialView || !member.m_bCreateOnDemand) CreateView(member, context);
      else m_pending.push_back(context);
    }
    // Looked up again instead of through the reference: CreateView notifies other windows, and one
    // that adds a member in response can reallocate m_members.
    if (QWidget* window = m_members[index].m_pWnd) {
      if (window->parentWidget() != this) window->setParent(this);
      window->hide();
    }
  }
  if (m_nInitialView != kNone && m_nInitialView < m_members.size()) SelectView(m_nInitialView);
  PostCreate();
  return TRUE;
}

// On failure the member keeps its null window. On success the record is filled before the
// notification goes out, so a receiver already finds the window through GetView or GetIndex, and
// info is not touched afterwards.
BOOL CNvxSwitchedView::CreateView(CViewInfo& info, const CREATE_CONTEXT& context) {
  CObject* object = info.m_pClass ? info.m_pClass->CreateObject() : nullptr;
  if (!object) return FALSE;
  const CRect client(0, 0, width(), height());
  QWidget* window = NvxCreatePaneWindow(object, context.dwStyle, client, this, kMemberId);
  if (!window) {
    delete object;
    return FALSE;
  }
  info.m_bCreateOnDemand = FALSE;
  info.m_pWnd = window;
  if (CNvxViewExtensions* ext = CastObjectSafe(window)) {
    ext->SetViewExtRouteTo(this);
    if (GetViewDocument()) ext->SetViewDocument(GetViewDocument());
  }
  SendNotification(WM_NVX_SWITCHEDVIEW_MEMBER_CREATED, reinterpret_cast<WPARAM>(window), context.nIndex);
  return TRUE;
}

// Refused once the window exists: only Create makes or queues windows for classes, so a later one
// would never get its window.
UINT CNvxSwitchedView::AddView(const CRuntimeClass* pClass, BOOL bCreateOnDemand) {
  if (m_bWindowCreated) return kNone;
  m_members.emplace_back(pClass, nullptr, bCreateOnDemand);
  return static_cast<UINT>(m_members.size() - 1);
}

// Accepted at any time; before creation, Create does the reparenting and hiding. The container
// takes ownership, as RemoveView deletes the window.
UINT CNvxSwitchedView::AddView(QWidget* pWnd) {
  m_members.emplace_back(nullptr, pWnd, FALSE);
  if (pWnd && m_bWindowCreated) {
    pWnd->setParent(this);
    pWnd->hide();
  }
  return static_cast<UINT>(m_members.size() - 1);
}

QWidget* CNvxSwitchedView::GetView(UINT nIndex) {
  if (nIndex >= m_members.size()) return nullptr;
  CViewInfo& member = m_members[nIndex];
  if (!member.m_pWnd && member.m_bCreateOnDemand) {
    auto pending = std::find_if(m_pending.begin(), m_pending.end(),
                                [nIndex](const CREATE_CONTEXT& c) { return c.nIndex == nIndex; });
    if (pending != m_pending.end()) {
      const CREATE_CONTEXT context = *pending;
      // Removed before creating, so a nested request for the same index during creation cannot
      // make a second window. A failed creation is therefore not tried again.
      m_pending.erase(pending);
      if (CreateView(m_members[nIndex], context) && IsInitialUpdateDone())
        NvxSendInitialUpdate(m_members[nIndex].m_pWnd);
    }
  }
  return m_members[nIndex].m_pWnd;
}

UINT CNvxSwitchedView::GetIndex(const QWidget* pWnd) const {
  for (UINT index = 0; index < m_members.size(); ++index)
    if (pWnd && m_members[index].m_pWnd == pWnd) return index;
  return kNone;
}

QWidget* CNvxSwitchedView::MoveSelectedView() {
  if (m_nSelected == kNone) return nullptr;
  QWidget* member = GetView(m_nSelected);
  if (!member) return nullptr;
  QRect area = rect();
  // Leaves a two-pixel rim for the edge drawn by paintEvent: in a 200 x 100 client the member gets
  // 196 x 96 at (2, 2). Nested views fill the whole area.
  if (!dynamic_cast<CNvxNestedView*>(member)) area.adjust(2, 2, -2, -2);
  member->setGeometry(area);
  member->show();
  return member;
}

QWidget* CNvxSwitchedView::SelectView(UINT nIndex) {
  if (nIndex >= m_members.size()) return nullptr;
  if (nIndex == m_nSelected) return GetView(nIndex);
  const bool hadFocusWnd = GetWndFocus() != nullptr;
  // Read before the old member is hidden, because Qt takes the focus away from a widget that gets
  // hidden.
  QWidget* focus = QApplication::focusWidget();
  QWidget* frame = NvxGetParentFrame(this);
  if (m_nSelected != kNone && m_members[m_nSelected].m_pWnd) m_members[m_nSelected].m_pWnd->hide();
  m_nSelected = nIndex;
  QWidget* member = MoveSelectedView();
  SetWndFocus(member);
  if (hadFocusWnd) {
    // Inside a frame its active view decides, otherwise the widget that had the focus. The active
    // view is refreshed only if that one lies below this container, so switching here does not
    // pull activation from elsewhere.
    QWidget* tested = frame && liesInside(member, frame) ? activeViewOfFrame(frame) : focus;
    if (tested && isAncestorOf(tested)) RefreshActiveView();
  }
  update();
  OnViewSelected(nIndex, member);
  return member;
}

// Removing the selected member leaves nothing selected. Later indices move down: with 3 selected
// and 4 queued, removing 1 gives 2 selected and 3 queued.
void CNvxSwitchedView::RemoveView(UINT nIndex) {
  if (nIndex >= m_members.size()) return;
  QWidget* window = m_members[nIndex].m_pWnd;
  if (m_nSelected == nIndex) m_nSelected = kNone;
  else if (m_nSelected != kNone && m_nSelected > nIndex) --m_nSelected;
  m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                 [nIndex](const CREATE_CONTEXT& c) { return c.nIndex == nIndex; }),
                  m_pending.end());
  for (CREATE_CONTEXT& context : m_pending)
    if (context.nIndex > nIndex) --context.nIndex;
  if (m_nInitialView != kNone && m_nInitialView > nIndex) --m_nInitialView;
  // Done before the delete so the focus window does not point to a destroyed widget.
  if (window && GetWndFocus() == window) SetWndFocus(nullptr);
  m_members.erase(m_members.begin() + nIndex);
  delete window;
  update();
}

void CNvxSwitchedView::AddNotificationWnd(HWND hWnd) {
  if (std::find(m_notify.begin(), m_notify.end(), hWnd) == m_notify.end()) m_notify.push_back(hWnd);
}

void CNvxSwitchedView::RemoveNotificationWnd(HWND hWnd) {
  m_notify.erase(std::remove(m_notify.begin(), m_notify.end(), hWnd), m_notify.end());
}

void CNvxSwitchedView::SendNotification(UINT message, WPARAM wParam, LPARAM lParam) {
  // A copy, since a receiver runs during the send and may add or remove notification windows. Each
  // handle is tested just before its turn, as an earlier receiver may have destroyed it.
  const std::vector<HWND> windows = m_notify;
  for (HWND window : windows)
    if (platform::ui::IsWindow(window)) platform::ui::SendMessage(window, message, wParam, lParam);
}

void CNvxSwitchedView::PostNotification(UINT message, WPARAM wParam, LPARAM lParam) {
  for (HWND window : m_notify)
    if (platform::ui::IsWindow(window)) platform::ui::PostMessage(window, message, wParam, lParam);
}

BOOL CNvxSwitchedView::HandleCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo, CView* pFrom) {
  if (OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  QWidget* member = GetSelectedWnd();
  // A command that came from the selected member is not handed back to it, which would send it
  // round in circles.
  if (!member || member == pFrom) return FALSE;
  if (CNvxViewExtensions* ext = CastObjectSafe(member)) return ext->HandleCmdMsg(nID, nCode, pExtra, pHandlerInfo, pFrom);
  if (auto* view = dynamic_cast<CNvxView*>(member)) return view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  return FALSE;
}

BOOL CNvxSwitchedView::StopWindowUpdate() {
  const BOOL previous = CNvxNestedView::StopWindowUpdate();
  for (const CViewInfo& member : m_members)
    if (CNvxViewExtensions* ext = CastObjectSafe(member.m_pWnd)) ext->StopWindowUpdate();
  return previous;
}

void CNvxSwitchedView::ContinueWindowUpdate(BOOL bErase) {
  CNvxNestedView::ContinueWindowUpdate(bErase);
  for (const CViewInfo& member : m_members)
    if (CNvxViewExtensions* ext = CastObjectSafe(member.m_pWnd)) ext->ContinueWindowUpdate(bErase);
}

// Members still waiting for creation are skipped; CreateView gives them the document later.
void CNvxSwitchedView::OnSetViewDocument() {
  for (const CViewInfo& member : m_members)
    if (member.m_pWnd) SetWndViewDocument(member.m_pWnd, GetViewDocument());
}

void CNvxSwitchedView::OnUnsetViewDocument() {
  for (const CViewInfo& member : m_members)
    if (member.m_pWnd) UnsetWndViewDocument(member.m_pWnd);
}

LRESULT CNvxSwitchedView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CNvxNestedView::WindowProc(message, wParam, lParam);
  if (message == WM_SIZE) MoveSelectedView();
  return result;
}

void CNvxSwitchedView::paintEvent(QPaintEvent*) {
  // Reads the window directly, not through GetView, so painting never creates a member.
  QWidget* selected = m_nSelected == kNone ? nullptr : m_members[m_nSelected].m_pWnd;
  if (selected && dynamic_cast<CNvxNestedView*>(selected)) return;
  QPainter painter(this);
  if (!selected) painter.fillRect(rect(), platform::ui::colorOf(platform::ui::GetSysColor(COLOR_WINDOW)));
  NvxDrawSunkenEdge(painter, CRect(0, 0, width(), height()));
}

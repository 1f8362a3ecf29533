/*
 * Animates the window icon of an MDI child. Initialize loads the icons, finds the child and its
 * frame and notes the child's present icon; it must come before Start, which needs the child.
 * Start makes a hidden window for the timer, each tick sets the next icon, and Stop removes the
 * timer and puts the noted icon back.
 */
#include "Nvx/Dll/NvxMDIChildAnimateIcon.h"

#include "Nvx/Dll/NvxClockTimer.h"
#include "Nvx/Dll/NvxMDIFrames.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QWidget>

IMPLEMENT_DYNAMIC(CNvxMDIChildAnimateIcon, CWnd)

CNvxMDIChildAnimateIcon::CNvxMDIChildAnimateIcon()
    : m_nCaptionButtonWidth(platform::ui::GetSystemMetrics(SM_CXSIZE)),
      m_nCaptionHeight(platform::ui::GetSystemMetrics(SM_CYCAPTION)) {}

CNvxMDIChildAnimateIcon::~CNvxMDIChildAnimateIcon() {
  // Stop comes first because it needs the child's handle to restore the icon.
  Stop();
  m_hMDIChild = m_hMDIFrame = nullptr;
  ClearIcons();
}

void CNvxMDIChildAnimateIcon::ClearIcons() {
  // Each LoadIcon here makes a new icon: the list owns them.
  for (HICON icon : m_Icons) DestroyIcon(icon);
  m_Icons.clear();
}

BOOL CNvxMDIChildAnimateIcon::Initialize(CWnd* window, const std::vector<UINT>& iconIds, HINSTANCE module) {
  return Initialize(window ? window->widget() : nullptr, iconIds, module);
}

BOOL CNvxMDIChildAnimateIcon::Initialize(QWidget* window, const std::vector<UINT>& iconIds, HINSTANCE module) {
  // Ends a running animation while the old child and its icon are still known; the lines below
  // forget both.
  Stop();
  m_bInitialized = FALSE;
  m_nTimer = 0;
  m_hMDIChild = m_hMDIFrame = nullptr;
  m_bIconChanged = FALSE;
  m_PreviousIcon = QIcon();
  ClearIcons();
  // GetNextIcon advances before it reads, so -1 makes the first tick show icon 0.
  m_nCurrent = -1;
  if (iconIds.empty()) return FALSE;
  for (UINT id : iconIds) {
    HICON icon = platform::ui::LoadIcon(module, id & 0xFFFF);
    // The icons loaded so far stay in the list, and the next Initialize or the destructor frees
    // them.
    if (!icon) return FALSE;
    m_Icons.push_back(icon);
  }
  const NvxMDIFrames frames = NvxFindMDIFrames(window);
  if (frames.refused) return FALSE;
  m_hMDIChild = frames.child;
  m_hMDIFrame = frames.frame;
  // Stop restores the icon the child has at this moment, not the one it has when Start is called.
  if (QWidget* child = platform::ui::widgetFromHandle(m_hMDIChild)) m_PreviousIcon = child->windowIcon();
  if (platform::ui::IsWindow(m_hMDIFrame))
    m_FrameBorder = CSize(platform::ui::GetSystemMetrics(SM_CXFRAME), platform::ui::GetSystemMetrics(SM_CYFRAME));
  m_bInitialized = TRUE;
  return TRUE;
}

QWidget* CNvxMDIChildAnimateIcon::GetMDIChild() {
  QWidget* child = platform::ui::widgetFromHandle(m_hMDIChild);
  // The child may be closed during the animation; dropping its handle makes later calls do
  // nothing.
  if (!child) m_hMDIChild = nullptr;
  return child;
}

BOOL CNvxMDIChildAnimateIcon::Start(UINT milliseconds) {
  QWidget* child = GetMDIChild();
  // An existing window handle means the animation is already running, so a second Start is
  // refused.
  if (!child || m_hWnd) return FALSE;
  // As a child of the MDI child's widget, the timer window is destroyed along with it.
  auto* timerWindow = new QWidget(child);
  timerWindow->setObjectName(QStringLiteral("AnimateMDIChildIcon TimerWindow"));
  timerWindow->hide();
  if (!attachNew(timerWindow, 0, CRect(), 0)) return FALSE;
  if (!NvxSetClockTimer(m_hWnd, kTimerId, milliseconds)) {
    // Without this, the leftover window would make the next Start look like a second one.
    DestroyWindow();
    return FALSE;
  }
  m_nTimer = kTimerId;
  return TRUE;
}

void CNvxMDIChildAnimateIcon::Stop() {
  // The icon is restored only if a tick has replaced it; otherwise the child still has its own.
  if (m_bIconChanged)
    if (QWidget* child = GetMDIChild()) child->setWindowIcon(m_PreviousIcon);
  m_bIconChanged = FALSE;
  if (m_hWnd) {
    NvxKillClockTimer(m_hWnd, kTimerId);
    DestroyWindow();
  }
  m_nTimer = 0;
}

HICON CNvxMDIChildAnimateIcon::GetNextIcon() {
  if (m_Icons.empty()) return nullptr;
  // Wraps around: three icons run 0, 1, 2, 0.
  m_nCurrent = m_nCurrent + 1 >= static_cast<int>(m_Icons.size()) ? 0 : m_nCurrent + 1;
  return m_Icons[static_cast<std::size_t>(m_nCurrent)];
}

void CNvxMDIChildAnimateIcon::SetMDIIcon(HICON icon) {
  QWidget* child = GetMDIChild();
  if (!child || !icon) return;
  // The widget gets its own copy of the image, so the list can destroy its icons later.
  child->setWindowIcon(QIcon(QPixmap::fromImage(icon->image)));
  // A maximised child shows its icon in the main frame's menu bar.
  if (child->isMaximized())
    if (auto* frame = qobject_cast<QMainWindow*>(platform::ui::widgetFromHandle(m_hMDIFrame)))
      if (QWidget* bar = frame->menuWidget()) bar->update(0, 0, m_nCaptionButtonWidth + 2 * m_FrameBorder.cx, bar->height());
}

void CNvxMDIChildAnimateIcon::OnTimer(WPARAM) {
  if (HICON icon = GetNextIcon()) {
    SetMDIIcon(icon);
    m_bIconChanged = TRUE;
  }
}

LRESULT CNvxMDIChildAnimateIcon::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Only this object's timer is handled here; other messages and timer ids go to the base class.
  if (message == WM_TIMER && wParam == kTimerId) {
    OnTimer(wParam);
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

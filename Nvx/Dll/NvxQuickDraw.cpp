/*
 * Keeps a memory DC and a bitmap of the window's size and routes the hooked window's messages
 * through them. WM_SIZE records the size, which discards the old bitmap; the next erase or paint
 * builds a new one through Initialize. Erasing fills the bitmap, painting draws over it, and Draw
 * copies the clip box to the screen. Until a positive size is known, erase and paint requests do
 * nothing.
 */
#include "Nvx/Dll/NvxQuickDraw.h"

#include "Nvx/Dll/NvxCDCHelper.h"
#include "platform/ui/View.h"

#include <QPainter>
#include <QWidget>

IMPLEMENT_DYNAMIC(CNvxQuickDraw, CNvxSubclassWnd)

CNvxQuickDraw::CNvxQuickDraw() { m_crBackground = platform::ui::GetSysColor(COLOR_WINDOW); }

CNvxQuickDraw::~CNvxQuickDraw() {
  m_pWnd = nullptr;
  m_pView = nullptr;
  Clean();
  UnhookWindow();
}

BOOL CNvxQuickDraw::Install(CWnd* window) {
  // The test of m_pWnd comes first, so a second Install does not hook again; after a failed hook
  // no member has changed.
  if (m_pWnd || !window || !HookWindow(window->GetSafeHwnd())) return FALSE;
  if (!m_bCustomBackground) m_crBackground = platform::ui::GetSysColor(COLOR_WINDOW);
  m_pWnd = window;
  // Null for a window that is not a View, which makes OnPaint take the WM_PAINT route.
  m_pView = dynamic_cast<platform::ui::View*>(window->widget());
  return TRUE;
}

BOOL CNvxQuickDraw::Uninstall() {
  // When unhooking fails, everything stays in place and the object still counts as installed.
  if (!UnhookWindow()) return FALSE;
  m_pWnd = nullptr;
  m_pView = nullptr;
  Clean();
  return TRUE;
}

BOOL CNvxQuickDraw::StopWindowUpdate() {
  // Stops are not counted. A nested caller that gets TRUE should leave the thaw to the outer one,
  // because a single ContinueWindowUpdate ends the freeze.
  const BOOL was = m_bUpdatesStopped;
  m_bUpdatesStopped = TRUE;
  return was;
}

void CNvxQuickDraw::ContinueWindowUpdate(BOOL) {
  if (!m_bUpdatesStopped) return;
  m_bUpdatesStopped = FALSE;
  // Paint requests dropped during the freeze do not come back by themselves, so the whole widget
  // is asked to repaint.
  if (m_pWnd && m_pWnd->widget()) m_pWnd->widget()->update();
}

void CNvxQuickDraw::SetSize(const SIZE& size) {
  // An unchanged size keeps the bitmap and its contents. Zero is accepted and turns off the
  // drawing; negative sizes are ignored.
  if ((size.cx == m_Size.cx && size.cy == m_Size.cy) || size.cx < 0 || size.cy < 0) return;
  m_Size = CSize(size.cx, size.cy);
  m_ClientRect = CRect(0, 0, size.cx, size.cy);
  Clean();
}

BOOL CNvxQuickDraw::EraseBkgnd(CWnd* window) {
  if (m_Size.cx == 0 || m_Size.cy == 0) return FALSE;
  if (!m_MemDC.isMemoryDC() && !Initialize(window)) return FALSE;
  CRect fill = m_ClientRect;
  fill.top += static_cast<int>(m_nExcludeFromTop);
  if (m_crBackground == 0x00FFFFFF)
    m_MemDC.PatBlt(fill.left, fill.top, fill.Width(), fill.Height(), WHITENESS);
  else
    m_MemDC.FillSolidRect(fill, m_crBackground);
  return TRUE;
}

CDC* CNvxQuickDraw::GetCompDC(CWnd* window) {
  if (m_Size.cx == 0 || m_Size.cy == 0) return nullptr;
  if (!m_MemDC.isMemoryDC() && !Initialize(window)) return nullptr;
  return &m_MemDC;
}

void CNvxQuickDraw::SetCustomBkColor(const COLORREF& color) {
  m_crBackground = color;
  m_bCustomBackground = TRUE;
}

void CNvxQuickDraw::LoadSystemColors() {
  // A custom colour wins for good: nothing in the class resets the flag.
  if (!m_bCustomBackground) m_crBackground = platform::ui::GetSysColor(COLOR_WINDOW);
}

void CNvxQuickDraw::SetExcludeFromTop(UINT rows) { m_nExcludeFromTop = rows; }
UINT CNvxQuickDraw::GetExcludeFromTop() const { return m_nExcludeFromTop; }

void CNvxQuickDraw::Draw(CPaintDC& dc) {
  if (!m_MemDC.isMemoryDC()) return;
  CRect box;
  const int kind = dc.GetClipBox(&box);
  if (kind == NULLREGION || kind == RGN_ERROR) return;
  // With 20 excluded rows, a clip box from 0 to 100 copies rows 20 to 99. Source and target
  // coordinates are equal because the bitmap maps one to one onto the client area.
  if (box.top < static_cast<int>(m_nExcludeFromTop)) box.top = static_cast<int>(m_nExcludeFromTop);
  dc.BitBlt(box.left, box.top, box.Width(), box.Height(), &m_MemDC, box.left, box.top, SRCCOPY);
}

void CNvxQuickDraw::Clean() {
  if (m_MemDC.isMemoryDC()) {
    // GDI does not delete a bitmap that is still selected into a DC, so the original one goes back
    // in first.
    if (m_hOldBitmap) m_MemDC.SelectBitmap(m_hOldBitmap);
    m_hOldBitmap = nullptr;
    m_MemBitmap.DeleteObject();
    m_MemDC.DeleteDC();
  }
  m_MemBitmap.DeleteObject();
}

BOOL CNvxQuickDraw::Initialize(CWnd* window) {
  Clean();
  if (m_Size.cx == 0 || m_Size.cy == 0) return FALSE;
  CClientDC client(window);
  // The bitmap is made compatible with the client DC, not the new memory DC, which starts with a
  // monochrome bitmap and would yield another monochrome one.
  if (!m_MemDC.CreateCompatibleDC(&client) || !m_MemBitmap.CreateCompatibleBitmap(&client, m_Size.cx, m_Size.cy))
    return FALSE;
  m_hOldBitmap = m_MemDC.SelectObject(&m_MemBitmap);
  return m_hOldBitmap != nullptr;
}

LRESULT CNvxQuickDraw::OnPaint(WPARAM, LPARAM) {
  if (m_Size.cx <= 0 || m_Size.cy <= 0) return 0;
  // While frozen the window is left as it is: the paint request is answered and dropped.
  if (m_bUpdatesStopped) return 0;
  CDC* memory = GetCompDC(m_pWnd);
  if (!memory) return 0;
  CPaintDC paint(m_pWnd);
  CRect box;
  const int kind = paint.GetClipBox(&box);
  if (kind != NULLREGION && kind != RGN_ERROR) CNvxCDCHelper::SelectClipRect(memory, box);
  if (m_pView) {
    // The painter lives only in this block, so it has finished with the image before Draw copies
    // it. It knows nothing of the DC's clipping, which is therefore handed over when it is a plain
    // rectangle.
    QPainter painter(memory->targetImage());
    CRect clip;
    if (memory->HasClipRgn() && memory->GetClipBox(&clip) == SIMPLEREGION)
      painter.setClipRect(QRect(clip.left, clip.top, clip.Width(), clip.Height()));
    m_pView->OnPrepareDC(painter, nullptr);
    m_pView->OnDraw(painter);
  } else {
    // Calls the base class explicitly; this class's own WindowProc would lead WM_PAINT straight
    // back here.
    CNvxSubclassWnd::WindowProc(WM_PAINT, reinterpret_cast<WPARAM>(memory->GetSafeHdc()), 0);
  }
  Draw(paint);
  return 0;
}

LRESULT CNvxQuickDraw::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: {
      // Width is in the low word and height in the high word: 0x02580320 means 800 by 600.
      const int cx = LOWORD(static_cast<std::uintptr_t>(lParam)), cy = HIWORD(static_cast<std::uintptr_t>(lParam));
      if (wParam != SIZE_MINIMIZED && cx > 0 && cy > 0) {
        SetSize(CSize(cx, cy));
        // SetSize may just have dropped the bitmap; this builds and fills the new one before the
        // window handles its resize.
        EraseBkgnd(m_pWnd);
      }
      return CNvxSubclassWnd::WindowProc(message, wParam, lParam);
    }
    case WM_SYSCOLORCHANGE:
      LoadSystemColors();
      return CNvxSubclassWnd::WindowProc(message, wParam, lParam);
    case WM_ERASEBKGND: {
      if (m_Size.cx <= 0 || m_Size.cy <= 0) return 0;
      // TRUE reports the background as erased, so the frozen contents stay on the screen.
      if (m_bUpdatesStopped) return TRUE;
      const CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
      if (dc && dc->IsPrinting()) return 0;
      return EraseBkgnd(m_pWnd);
    }
    case WM_PAINT: return OnPaint(wParam, lParam);
    default: return CNvxSubclassWnd::WindowProc(message, wParam, lParam);
  }
}

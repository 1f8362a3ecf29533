/*
 * Shows a picture in a frameless window centred on the screen until a timer or input closes it.
 * The DIB constructor fills m_Picture at once, while a file or resource is loaded in Create, which
 * also starts the timer and disables the parent. WindowProc offers each message to
 * PreTranslateMessage before handling it. Timer and input only post WM_CLOSE; the clean-up itself
 * is in OnClose, which the destructor also calls if the window still exists.
 */
#include "Nvx/Dll/NvxWndSplash.h"

#include "Nvx/Dll/NvxBitmap.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"

#include <QWidget>

IMPLEMENT_DYNAMIC(CNvxWndSplash, CWnd)

CNvxWndSplash::CNvxWndSplash(HINSTANCE module, UINT resourceId, BOOL topmost, UINT timeout, BOOL closeOnInput)
    : m_hResourceModule(module),
      m_nResourceId(resourceId),
      m_bTopmost(topmost),
      m_nTimeout(timeout),
      m_bCloseOnInput(closeOnInput) {}

CNvxWndSplash::CNvxWndSplash(const CNvxDib* picture, BOOL topmost, UINT timeout, BOOL closeOnInput)
    : m_bTopmost(topmost), m_nTimeout(timeout), m_bCloseOnInput(closeOnInput) {
  m_Picture.Create(picture);
}

CNvxWndSplash::CNvxWndSplash(const char* fileName, BOOL topmost, UINT timeout, BOOL closeOnInput)
    : m_FileName(fileName ? fileName : ""), m_bTopmost(topmost), m_nTimeout(timeout), m_bCloseOnInput(closeOnInput) {}

CNvxWndSplash::~CNvxWndSplash() {
  if (m_hWnd) OnClose();
}

CPoint CNvxWndSplash::CentredPosition(int screenWidth, int screenHeight, int width, int height) {
  // On a 1920 by 1080 screen a 400 by 301 picture goes to (760, 389). A picture larger than the
  // screen gets negative coordinates and overhangs on both sides.
  return {(screenWidth - width) / 2, (screenHeight - height) / 2};
}

// Create reads the title once, so it has to be set before that call.
void CNvxWndSplash::SetTaskbarTitle(const std::string& title) { m_TaskbarTitle = title; }

BOOL CNvxWndSplash::Create(CWnd* parent, DWORD style, DWORD, BOOL disableParent) {
  if (m_hWnd) return FALSE;
  m_pParent = parent;
  m_hParent = parent ? parent->GetSafeHwnd() : nullptr;
  if (!parent)
    if (platform::ui::Application* application = platform::ui::Application::Instance())
      if (platform::ui::MainFrame* frame = application->GetMainWnd()) {
        m_hParent = platform::ui::windowHandle(frame);
        m_pParent = CWnd::FromHandlePermanent(m_hParent);
      }

  CNvxBitmap bitmap;
  int width = m_Picture.GetWidth(), height = m_Picture.GetHeight();
  // A picture that already has bits wins, then the file, then the resource. The file constructor
  // leaves the module null, so an unreadable file ends in FALSE before a window is made.
  if (!m_Picture.GetCrBits()) {
    const bool fromFile = !m_FileName.empty() && bitmap.LoadBitmap(m_FileName.c_str());
    if (!fromFile && !(m_hResourceModule && bitmap.LoadBitmap(m_hResourceModule, m_nResourceId))) return FALSE;
    width = bitmap.GetWidth();
    height = bitmap.GetHeight();
  }

  const CPoint at = CentredPosition(platform::ui::GetSystemMetrics(SM_CXSCREEN),
                                    platform::ui::GetSystemMetrics(SM_CYSCREEN), width, height);
  Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
  if (m_bTopmost) flags |= Qt::WindowStaysOnTopHint;
  auto* widget = new QWidget(nullptr, flags);
  widget->setWindowTitle(platform::text::fromGbk(m_TaskbarTitle));
  widget->setAttribute(Qt::WA_OpaquePaintEvent);
  // WS_VISIBLE is masked out so that the window stays hidden until the picture is ready; show()
  // below reveals it.
  if (!attachNew(widget, style & ~WS_VISIBLE, CRect(at.x, at.y, at.x + width, at.y + height), 0)) return FALSE;

  // The conversion needs a device context of the window, so it has to follow attachNew.
  if (!m_Picture.GetCrBits()) {
    CClientDC dc(this);
    m_Picture.Create(&dc, &bitmap, FALSE);
  }
  m_DrawDib.Open();
  if (m_nTimeout != kNever && platform::ui::SetTimer(m_hWnd, kTimerId, m_nTimeout)) m_nTimer = kTimerId;
  m_bParentDisabled = disableParent;
  if (m_bParentDisabled)
    if (QWidget* parentWidget = platform::ui::widgetFromHandle(m_hParent)) parentWidget->setEnabled(false);
  widget->show();
  widget->update();
  return TRUE;
}

BOOL CNvxWndSplash::PreTranslateMessage(MSG* message) {
  if (!message || m_nTimeout == kNever || !m_bCloseOnInput) return FALSE;
  switch (message->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    // Posted, not closed here, because the window is still inside its own message handling.
    case WM_NCMBUTTONDOWN: platform::ui::PostMessage(m_hWnd, WM_CLOSE); return TRUE;
    default: return FALSE;
  }
}

void CNvxWndSplash::PostSplashDraw(CDC*) {}

void CNvxWndSplash::OnPaint() {
  CPaintDC dc(this);
  if (m_Picture.GetCrBits()) {
    CRect client;
    GetClientRect(&client);
    m_DrawDib.DrawDib(&dc, &m_Picture, client, DDF_HALFTONE);
  }
  PostSplashDraw(&dc);
}

void CNvxWndSplash::OnTimer(WPARAM id) {
  // The second test keeps an id of 0 from matching while no timer runs.
  if (id == m_nTimer && m_nTimer) platform::ui::PostMessage(m_hWnd, WM_CLOSE);
}

void CNvxWndSplash::OnClose() {
  if (m_nTimer) platform::ui::KillTimer(m_hWnd, m_nTimer);
  m_nTimer = 0;
  // The parent is enabled before the window goes, since a disabled window cannot take the
  // activation.
  if (m_bParentDisabled)
    if (QWidget* parentWidget = platform::ui::widgetFromHandle(m_hParent)) parentWidget->setEnabled(true);
  m_bParentDisabled = FALSE;
  DestroyWindow();
}

LRESULT CNvxWndSplash::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Only these four fields are filled, so an override of PreTranslateMessage can rely on no
  // others.
  MSG record;
  record.hwnd = m_hWnd;
  record.message = message;
  record.wParam = wParam;
  record.lParam = lParam;
  if (PreTranslateMessage(&record)) return 0;
  switch (message) {
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: OnPaint(); return 0;
    case WM_TIMER:
      OnTimer(wParam);
      return CWnd::WindowProc(message, wParam, lParam);
    case WM_CLOSE: OnClose(); return 0;
    default: return CWnd::WindowProc(message, wParam, lParam);
  }
}

/*
 * Draws one line of text in a small frameless window beside a screen point. The anchored show
 * calls build the padded text, measure it, work out the rectangle and end in Show(), which places
 * the widget and remembers what it showed. Mouse and paint messages come through WindowProc;
 * leaving the window is reported by an event filter that sends WM_MOUSELEAVE. m_bHiddenByClick
 * links the click handler to Show(), so that a tooltip clicked away does not return at once.
 * CreatePopUp or CreatePopUpNA must come first: without a window the show calls do nothing.
 */
#include "Nvx/Dll/NvxWndToolTip.h"

#include "platform/text/Codepage.h"
#include "platform/text/qt/QtText.h"

#include <QApplication>
#include <QEvent>
#include <QToolTip>
#include <QWidget>

IMPLEMENT_DYNCREATE(CNvxWndToolTip, CWnd)

// Turns Qt's leave event of the tooltip into WM_MOUSELEAVE while tracking is requested.
class LeaveWatcher : public QObject {
 public:
  explicit LeaveWatcher(HWND hwnd) : hwnd_(hwnd) {}
  // Switched on by the first mouse move and off by the leave message, so a leave with no move
  // before it is not reported.
  bool tracking = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Leave && tracking) platform::ui::SendMessage(hwnd_, WM_MOUSELEAVE);
    // False lets the widget still receive the event.
    return false;
  }

 private:
  HWND hwnd_;
};

CNvxWndToolTip::CNvxWndToolTip()
    : m_Font(QToolTip::font()),
      m_crBackground(platform::ui::GetSysColor(COLOR_INFOBK)),
      m_crText(platform::ui::GetSysColor(COLOR_INFOTEXT)) {}

CNvxWndToolTip::~CNvxWndToolTip() {
  // The watcher has no Qt parent, so it is deleted here; QObject's destructor takes it off the
  // widget's filter list.
  delete m_pLeaveWatcher;
  m_pLeaveWatcher = nullptr;
}

CRect CNvxWndToolTip::AnchoredRect(int horizontal, int vertical, int x, int y, CSize size) {
  // A value other than Left or Centered counts as Right, and likewise Bottom on y. A size of 101
  // by 21 centred on (200, 100) gives left 200 - 50 = 150 and top 100 - 10 = 90; with Right and
  // Bottom it gives 99 and 79.
  const int left = horizontal == Left ? x : horizontal == Centered ? x - size.cx / 2 : x - size.cx;
  const int top = vertical == Top ? y : vertical == Centered ? y - size.cy / 2 : y - size.cy;
  return CRect(left, top, left + size.cx, top + size.cy);
}

std::string CNvxWndToolTip::DisplayTextOf(const std::string& text) {
  std::string shown = " " + text + " ";
  // Each character is replaced singly, so "a\r\nb" becomes " a  b " with two spaces in the middle.
  // Going byte by byte is sound in GBK and UTF-8 alike, as neither uses these control codes inside
  // a multi-byte character.
  for (char& c : shown)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return shown;
}

BOOL CNvxWndToolTip::CreateWindow(CWnd* owner, bool noActivate) {
  if (m_hWnd) return FALSE;
  QWidget* ownerWidget = owner ? owner->widget() : nullptr;
  auto* widget = new QWidget(ownerWidget, Qt::ToolTip | Qt::FramelessWindowHint);
  widget->setObjectName("CNvxWndToolTip");
  widget->setAttribute(Qt::WA_ShowWithoutActivating, noActivate);
  widget->setMouseTracking(true);
  QPalette palette = widget->palette();
  // The background is filled from the palette, because WindowProc answers WM_ERASEBKGND without
  // drawing.
  palette.setColor(QPalette::Window, platform::ui::colorOf(m_crBackground));
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
  // The rectangle is empty for now; Show() sets the real one.
  if (!attachNew(widget, noActivate ? 0 : WS_VISIBLE, CRect(), 0)) return FALSE;
  m_bNoActivate = noActivate;
  m_pOwner = owner;
  m_hOwner = owner ? owner->GetSafeHwnd() : nullptr;
  // The activating kind counts as visible from creation, though it has no size yet.
  m_bHidden = noActivate;
  m_pLeaveWatcher = new LeaveWatcher(m_hWnd);
  widget->installEventFilter(m_pLeaveWatcher);
  return TRUE;
}

BOOL CNvxWndToolTip::CreatePopUp(CWnd* owner) { return CreateWindow(owner, false); }
BOOL CNvxWndToolTip::CreatePopUpNA(CWnd* owner) { return CreateWindow(owner, true); }

void CNvxWndToolTip::UpdateText(const QString& drawn, const std::string& display) {
  // The same text keeps its measured size, which holds because the font does not change after
  // construction.
  if (drawn == m_DrawnText) return;
  m_DrawnText = drawn;
  m_DisplayText = display;
  m_Size = CSize();
  if (drawn.isEmpty()) return;
  CClientDC dc(this);
  dc.SelectFont(m_Font);
  const CSize extent = dc.GetShownTextExtent(m_DrawnText);
  // A text measured at 80 by 15 gives a window of 82 by 17.
  m_Size = CSize(extent.cx + 2, extent.cy + 2);
}

void CNvxWndToolTip::ShowAnchored(const std::string& text, int horizontal, int vertical, int x, int y) {
  // An empty text is not padded: two spaces would count as text and give the window a size.
  const std::string display = text.empty() ? std::string() : DisplayTextOf(text);
  ShowDrawnAnchored(platform::text::fromGbk(display), display, horizontal, vertical, x, y);
}

void CNvxWndToolTip::ShowDrawnAnchored(const QString& drawn, const std::string& display, int horizontal, int vertical,
                                       int x, int y) {
  if (!m_hWnd) return;
  UpdateText(drawn, display);
  m_NewRect = CRect();
  if (!m_DrawnText.isEmpty()) m_NewRect = AnchoredRect(horizontal, vertical, x, y, m_Size);
  Show();
}

void CNvxWndToolTip::ShowShown(const std::string& utf8, int horizontal, int vertical, int x, int y) {
  const std::string shown = utf8.empty() ? std::string() : DisplayTextOf(utf8);
  ShowDrawnAnchored(QString::fromStdString(shown), platform::text::utf8ToGbk(shown), horizontal, vertical, x, y);
}

// The names tell which part of the window lies on the point: ShowRightTop puts the right edge at
// x, so the window extends to the left of it.
void CNvxWndToolTip::ShowLeftTop(const std::string& t, int x, int y) { ShowAnchored(t, Left, Top, x, y); }
void CNvxWndToolTip::ShowLeftCentered(const std::string& t, int x, int y) { ShowAnchored(t, Left, Centered, x, y); }
void CNvxWndToolTip::ShowLeftBottom(const std::string& t, int x, int y) { ShowAnchored(t, Left, Bottom, x, y); }
void CNvxWndToolTip::ShowCenteredTop(const std::string& t, int x, int y) { ShowAnchored(t, Centered, Top, x, y); }
void CNvxWndToolTip::ShowCenteredCentered(const std::string& t, int x, int y) {
  ShowAnchored(t, Centered, Centered, x, y);
}
void CNvxWndToolTip::ShowCenteredBottom(const std::string& t, int x, int y) {
  ShowAnchored(t, Centered, Bottom, x, y);
}
void CNvxWndToolTip::ShowRightTop(const std::string& t, int x, int y) { ShowAnchored(t, Right, Top, x, y); }
void CNvxWndToolTip::ShowRightCentered(const std::string& t, int x, int y) { ShowAnchored(t, Right, Centered, x, y); }
void CNvxWndToolTip::ShowRightBottom(const std::string& t, int x, int y) { ShowAnchored(t, Right, Bottom, x, y); }

void CNvxWndToolTip::Show() {
  // After a click the same text in the same rectangle stays hidden; a new text, a move by one
  // pixel or a call of Hide() in between lets it appear again.
  if (m_bHiddenByClick && m_NewRect == m_ShownRect && m_DrawnText == m_ShownText) return;
  m_bHiddenByClick = FALSE;
  m_ShownRect = m_NewRect;
  m_ShownText = m_DrawnText;
  QWidget* w = widget();
  if (!w) return;
  w->setGeometry(m_NewRect.left, m_NewRect.top, m_NewRect.Width(), m_NewRect.Height());
  if (m_bNoActivate) {
    w->raise();
    // This kind is raised on each call but shown only when it was hidden.
    if (m_bHidden) {
      m_bHidden = FALSE;
      w->show();
    }
  } else {
    m_bHidden = FALSE;
    w->show();
  }
  w->update();
}

void CNvxWndToolTip::HideWindow() {
  if (QWidget* w = widget(); w && !m_bHidden) {
    if (m_bNoActivate) {
      w->hide();
    } else {
      // The activating kind is shrunk to nothing and not hidden, so m_bHidden, not Qt's
      // visibility, tells whether the tooltip is up.
      w->setGeometry(0, 0, 0, 0);
      w->update();
    }
  }
  m_bHidden = TRUE;
}

void CNvxWndToolTip::Hide() {
  m_DrawnText.clear();
  m_DisplayText.clear();
  // Forgetting what was shown, and the click flag below, lets the same text appear again at the
  // same place, which HideWindow() alone would not.
  m_ShownText.clear();
  m_Size = CSize();
  m_NewRect = CRect();
  m_ShownRect = CRect();
  m_bHiddenByClick = FALSE;
  HideWindow();
}

void CNvxWndToolTip::OnToolTipMouseEnter(UINT, CPoint) {}
void CNvxWndToolTip::OnToolTipMouseMove(UINT, CPoint) {}

void CNvxWndToolTip::OnToolTipMouseLeave() {
  // Hiding by click can itself bring a leave; calling Hide() then would clear the click flag and
  // let the same text come back.
  if (m_bHideOnLeave && !m_bHiddenByClick) Hide();
}

void CNvxWndToolTip::OnPaint() {
  CPaintDC dc(this);
  const COLORREF bk = dc.SetBkColor(m_crBackground);
  const COLORREF text = dc.SetTextColor(m_crText);
  const QFont font = dc.SelectFont(m_Font);
  dc.ShownTextOut(0, 0, m_DrawnText);
  dc.SelectFont(font);
  dc.SetTextColor(text);
  dc.SetBkColor(bk);
}

void CNvxWndToolTip::OnButtonDown(UINT message, WPARAM wParam, LPARAM lParam) {
  m_bHiddenByClick = TRUE;
  QWidget* w = widget();
  // The halves are signed 16-bit values: 0xFFFF means -1, not 65535.
  const QPoint local(static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                     static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(lParam))));
  // Mapped before HideWindow(), which may move the window to (0, 0) and so spoil the result.
  const QPoint screen = w ? w->mapToGlobal(local) : local;
  HideWindow();
  if (!m_bForwardClick) return;
  QWidget* owner = platform::ui::widgetFromHandle(m_hOwner);
  if (!owner) return;
  owner->setFocus();
  // A click at (5, 4) in a tooltip at (300, 200) is (305, 204) on the screen; an owner whose
  // client area starts at (100, 100) receives it as (205, 104).
  const QPoint client = owner->mapFromGlobal(screen);
  platform::ui::SendMessage(m_hOwner, message, wParam,
                            MAKELPARAM(static_cast<unsigned>(client.x()), static_cast<unsigned>(client.y())));
}

LRESULT CNvxWndToolTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: return TRUE;
    case WM_PAINT: OnPaint(); return 0;
    case WM_MOUSEMOVE: {
      const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      const CPoint point(static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                         static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(lParam))));
      // The first move after a leave counts as entering, and later ones as moving.
      if (!m_bTracking) {
        m_bTracking = TRUE;
        if (m_pLeaveWatcher) m_pLeaveWatcher->tracking = true;
        OnToolTipMouseEnter(static_cast<UINT>(wParam), point);
      } else {
        OnToolTipMouseMove(static_cast<UINT>(wParam), point);
      }
      return result;
    }
    case WM_MOUSELEAVE:
      m_bTracking = FALSE;
      if (m_pLeaveWatcher) m_pLeaveWatcher->tracking = false;
      OnToolTipMouseLeave();
      return CWnd::WindowProc(message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      // Without hide-on-click the forward setting has no effect, as the click goes to the base
      // class.
      if (!m_bHideOnClick) return CWnd::WindowProc(message, wParam, lParam);
      OnButtonDown(message, wParam, lParam);
      return 0;
    case WM_ACTIVATE:
      // A hidden tooltip hands activation on to its owner, if it has one.
      if (m_bHidden && m_hOwner) {
        platform::ui::PostMessage(m_hOwner, WM_ACTIVATE, wParam, lParam);
        return 0;
      }
      return CWnd::WindowProc(message, wParam, lParam);
    default: return CWnd::WindowProc(message, wParam, lParam);
  }
}

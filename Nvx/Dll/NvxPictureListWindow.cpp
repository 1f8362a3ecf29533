// CNvxPictureListCtrl: creation, painting, mouse, the scroll-repeat timer and the menus.
#include "Nvx/Dll/NvxClockTimer.h"
#include "Nvx/Dll/NvxDlgItemExchange.h"
#include "Nvx/Dll/NvxPictureListCtrl.h"

#include "Nvx/Dll/NvxCanvas.h"
#include "Nvx/Dll/NvxPictureListLayout.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/MenuResource.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPolygon>
#include <QToolTip>
#include <QWidget>

#include <memory>

IMPLEMENT_DYNCREATE(CNvxPictureListCtrl, CWnd)

namespace {

const char kClassName[] = "CNvxPictureListCtrl";
const char kWindowNameProperty[] = "terrakWindowName";

// Qt has no leave message for the window layer: a leave event becomes WM_MOUSELEAVE.
class LeaveNotifier : public QObject {
 public:
  // The widget is the parent, so the notifier is deleted along with it.
  explicit LeaveNotifier(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Leave)
      platform::ui::SendMessage(platform::ui::windowHandle(static_cast<QWidget*>(object)), WM_MOUSELEAVE);
    // The event is only observed; returning false lets the widget handle it as well.
    return false;
  }
};

// Built from width and height, because QRect's own right and bottom are inclusive while CRect's
// lie one past the end.
QRect qrect(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// Rectangles that merely share an edge don't meet.
bool meets(const CRect& a, const CRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

CPoint pointOf(LPARAM lParam) {
  // The casts to short keep the sign: a low word of 0xFFFF is -1, as happens when a held button is
  // dragged out past the left edge.
  return CPoint(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam) >> 16)));
}

void draw3dRect(QPainter& p, const CRect& r, COLORREF topLeft, COLORREF bottomRight) {
  if (r.IsRectEmpty()) return;
  const QColor tl = platform::ui::colorOf(topLeft), br = platform::ui::colorOf(bottomRight);
  // The top and left lines stop one pixel short, leaving the top right and bottom left corners to
  // the second colour. For a 10x10 rectangle the top covers x 0..8 and the right line stands at x
  // = 9.
  p.fillRect(r.left, r.top, r.Width() - 1, 1, tl);
  p.fillRect(r.left, r.top, 1, r.Height() - 1, tl);
  p.fillRect(r.right - 1, r.top, 1, r.Height(), br);
  p.fillRect(r.left, r.bottom - 1, r.Width(), 1, br);
}

}  // namespace

CNvxPictureListCtrl::CNvxPictureListCtrl()
    : m_crText(platform::ui::GetSysColor(COLOR_WINDOW)),
      m_crBackground(platform::ui::GetSysColor(COLOR_APPWORKSPACE)),
      m_crBtnUpTopLeft(platform::ui::GetSysColor(COLOR_3DLIGHT)),
      m_crBtnUpBottomRight(platform::ui::GetSysColor(COLOR_3DDKSHADOW)),
      m_crBtnDownTopLeft(platform::ui::GetSysColor(COLOR_3DHILIGHT)),
      m_crBtnDownBottomRight(platform::ui::GetSysColor(COLOR_3DSHADOW)),
      m_crScrollFace(platform::ui::GetSysColor(COLOR_3DFACE)),
      m_crScrollArrow(platform::ui::GetSysColor(COLOR_BTNTEXT)) {}

// The order matters: the menu and timer go first, quick draw is uninstalled while the window still
// exists, and the items are deleted only after the window that paints them. The image lists are
// just forgotten, as they are not owned.
CNvxPictureListCtrl::~CNvxPictureListCtrl() {
  if (m_OpenMenu) delete m_OpenMenu.data();
  if (m_hWnd) NvxKillClockTimer(m_hWnd, kScrollTimer);
  m_QuickDraw.Uninstall();
  if (m_hWnd) DestroyWindow();
  RemoveAllRealItems();
  m_pWndForCommands = nullptr;
  m_hMenuBkModule = nullptr;
  m_ImageLists.clear();
}

BOOL CNvxPictureListCtrl::Create(CWnd* parent, UINT id, DWORD style, DWORD, const char* windowName,
                                 const CRect& rect) {
  // Fails if the control already has a window or the parent has no widget to sit in.
  if (m_hWnd || !parent || !parent->widget()) return FALSE;
  auto* w = new QWidget(parent->widget());
  // Qt then doesn't fill the background before painting, so WM_PAINT has to cover the whole client
  // area itself.
  w->setAttribute(Qt::WA_OpaquePaintEvent);
  // Without this Qt reports moves only while a button is down, and hovering would not work.
  w->setMouseTracking(true);
  w->setFocusPolicy(Qt::ClickFocus);
  w->setProperty(kWindowNameProperty, platform::text::fromGbk(windowName ? windowName : kClassName));
  if (!attachNew(w, style | WS_CHILD, rect, id)) return FALSE;
  new LeaveNotifier(w);
  // Needs the attached window, so it follows attachNew. SetQuickDraw called earlier only sets the
  // flag that is read here.
  if (m_bQuickDraw && m_QuickDraw.Install(this)) m_QuickDraw.SetCustomBkColor(m_crBackground);
  // The font and line height must be ready before RecalcLayout, which measures the captions with
  // them.
  MakeCaptionFont();
  GetClientRect(&m_rcClient);
  RecalcLayout(FALSE);
  return TRUE;
}

void CNvxPictureListCtrl::MakeCaptionFont() {
  m_CaptionFont = QToolTip::font();
  CClientDC dc(this);
  dc.SelectFont(m_CaptionFont);
  // Only the height is used. It becomes the height of one caption line in the layout and when
  // drawing.
  m_nLineHeight = dc.GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz").cy;
}

// Creates the control in place of a dialog item, once only: with a window already there it returns
// FALSE. The callback hands back null when Create fails.
BOOL CNvxPictureListCtrl::ExchangeDlgItem(platform::ui::Dialog* dialog, UINT id, DWORD exStyle) {
  if (m_hWnd) return FALSE;
  return NvxExchangeDlgItem(dialog, id, [&](CWnd* parent, const CRect& rect, bool tabStop) {
    const DWORD style = WS_CHILD | WS_VISIBLE | (tabStop ? static_cast<DWORD>(WS_TABSTOP) : 0u);
    if (!Create(parent, id, style, exStyle, nullptr, rect)) return static_cast<CWnd*>(nullptr);
    // Create allows focus by click only; a tab stop must also be reachable by keyboard.
    if (tabStop) widget()->setFocusPolicy(Qt::StrongFocus);
    return static_cast<CWnd*>(this);
  });
}

// Without a window only the flag is kept, and Create acts on it. With one, quick draw is installed
// or removed at once, but only on a real change.
void CNvxPictureListCtrl::SetQuickDraw(BOOL quickDraw) {
  const BOOL value = quickDraw ? TRUE : FALSE;
  if (value != m_bQuickDraw && m_hWnd) {
    if (value) {
      if (m_QuickDraw.Install(this)) m_QuickDraw.SetCustomBkColor(m_crBackground);
    } else {
      m_QuickDraw.Uninstall();
    }
  }
  m_bQuickDraw = value;
}

void CNvxPictureListCtrl::SetColorBk(DWORD color) {
  m_crBackground = color;
  // Quick draw is given the background colour separately, so it has to be told of a change while
  // installed.
  if (m_bQuickDraw && m_QuickDraw.GetWindow()) m_QuickDraw.SetCustomBkColor(color);
}

void CNvxPictureListCtrl::SetMenuBk(HINSTANCE module, UINT menuId, int submenu) {
  m_hMenuBkModule = module;
  m_nMenuBkId = menuId;
  m_nMenuBkSubmenu = submenu;
}

void CNvxPictureListCtrl::GetMenuBk(HINSTANCE& module, UINT& menuId, int& submenu) const {
  module = m_hMenuBkModule;
  menuId = m_nMenuBkId;
  submenu = m_nMenuBkSubmenu;
}

// Takes client coordinates, so content rectangles must go through ClientRectOfContent first. The
// update is queued, and Qt merges several into one paint.
void CNvxPictureListCtrl::Invalidate(const CRect& client) {
  if (QWidget* w = widget()) w->update(qrect(client));
}

void CNvxPictureListCtrl::UpdateWindowNow() {
  // Paints before returning, unlike update, so a pressed or scrolled state shows before the caller
  // goes on.
  if (QWidget* w = widget()) w->repaint();
}

// Turns window messages into handler calls. For size, move and button messages Default runs first,
// so the handlers work on a window that has already processed them.
LRESULT CNvxPictureListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      Default();
      OnSize(LOWORD(static_cast<std::uintptr_t>(lParam)), LOWORD(static_cast<std::uintptr_t>(lParam) >> 16));
      return 0;
    case WM_ERASEBKGND: {
      if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) dc->FillSolidRect(m_rcClient, m_crBackground);
      return TRUE;
    }
    case WM_PAINT:
      // A DC passed in wParam is only drawn on, and its background is left to whoever supplied it.
      // Without one the paint DC is filled here before the rows are drawn.
      if (wParam) {
        if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) OnDraw(*dc);
      } else {
        CPaintDC dc(this);
        dc.FillSolidRect(m_rcClient, m_crBackground);
        OnDraw(dc);
      }
      return 0;
    case WM_MOUSEMOVE:
      Default();
      OnMouseMove(static_cast<UINT>(wParam), pointOf(lParam));
      return 0;
    case WM_MOUSELEAVE: OnMouseLeave(); return Default();
    case WM_LBUTTONDOWN: Default(); OnLButtonDown(pointOf(lParam)); return 0;
    case WM_LBUTTONUP: Default(); OnLButtonUp(pointOf(lParam)); return 0;
    case WM_RBUTTONDOWN: Default(); OnRButtonDown(pointOf(lParam)); return 0;
    case WM_RBUTTONUP: Default(); OnRButtonUp(pointOf(lParam)); return 0;
    case kHelpHitTest: {
      UINT hit = kNoHit;
      HitTest(pointOf(lParam), &hit);
      return static_cast<LRESULT>(OnGetHelpID(hit));
    }
    case WM_TIMER:
      // Timers other than the scroll timer go on to the default handling.
      if (wParam != kScrollTimer) return Default();
      OnTimer(wParam);
      return 0;
    case kInitMenuPopup: {
      const LRESULT result = Default();
      OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(static_cast<std::uintptr_t>(lParam)),
                      HIWORD(static_cast<std::uintptr_t>(lParam)));
      return result;
    }
    case WM_COMMAND:
      // A command that RunCommand handles ends here; the rest go on to Default.
      if (RunCommand(static_cast<int>(LOWORD(static_cast<std::uintptr_t>(wParam))))) return 0;
      return Default();
    default: return CWnd::WindowProc(message, wParam, lParam);
  }
}

void CNvxPictureListCtrl::OnSize(int cx, int cy) {
  GetClientRect(&m_rcClient);
  // A size with no area keeps the old layout; the client rectangle is still updated.
  if (cx > 0 && cy > 0) RecalcLayout(TRUE);
}

// Gives 0 for flat, 1 for pressed and 2 for raised. A fixed behaviour wins over the mouse.
// Pressing row 3 and dragging to row 4 leaves the highlight on 3 but the hover on 4, so row 3
// changes from pressed to raised and shows that letting go won't click.
int CNvxPictureListCtrl::ItemState(UINT hitIndex, CNvxPictureListCtrlItem::eBtnBehavior behaviour) const {
  if (behaviour == CNvxPictureListCtrlItem::BtnRaised) return 2;
  if (behaviour == CNvxPictureListCtrlItem::BtnPressed) return 1;
  if (hitIndex != m_nHighlight || hitIndex == kNoHit) return 0;
  return (m_bLeftDown && m_nHover == m_nHighlight && m_bMouseTracked) ? 1 : 2;
}

// Paints in content coordinates: the painter is moved up by the scroll offset and the clip box
// down by it, so the item rectangles can be used as stored. Rows outside the clip are skipped.
void CNvxPictureListCtrl::OnDraw(CDC& dc) {
  if (m_nTotalHeight == 0 || m_ScreenList.empty()) return;
  NvxCanvas canvas(dc);
  if (!canvas.painter) return;
  QPainter& p = *canvas.painter;
  CRect clip;
  dc.GetClipBox(&clip);
  clip.OffsetRect(0, m_nScrollOffset);
  p.save();
  p.translate(0, -m_nScrollOffset);
  const QFont previousFont = dc.SelectFont(m_CaptionFont);
  p.setFont(m_CaptionFont);
  // An index without a list gives null, and the rows are then drawn without pictures.
  CImageList* images = m_nCurrentImageList < GetImageListCount() ? m_ImageLists[m_nCurrentImageList] : nullptr;
  for (UINT real : m_ScreenList) {
    CNvxPictureListCtrlItem* item = m_RealList[real];
    const int state = ItemState(real, item->GetBtnBehavior());
    if (!meets(item->m_rcItem, clip)) continue;
    // A pressed row moves its picture and caption one pixel right and down; the frame stays where
    // it is.
    const int shift = state == 1 ? 1 : 0;
    CRect image = item->m_rcImage;
    image.OffsetRect(shift, shift);
    if (images && item->GetImage() < m_nImageCount && meets(image, clip))
      p.drawImage(image.left, image.top, images->image(static_cast<int>(item->GetImage())));
    CRect text = item->m_rcText;
    text.OffsetRect(shift, shift);
    if (meets(text, clip)) {
      p.setPen(platform::ui::colorOf(m_crText));
      // The result is kept in the item, so it is only as fresh as the last time the caption was
      // painted.
      item->m_bCaptionShortened = (m_bCentered ? DrawCenteredText : DrawLeftText)(
          p, dc, static_cast<UINT>(m_nLineHeight), item->GetCaption(), text.left, text.top, text.Width(), text.Height());
    }
    // The frame spans the client width, which is the same area InvalidateHighlightButton repaints.
    const CRect row(m_rcClient.left, item->m_rcItem.top, m_rcClient.right, item->m_rcItem.bottom);
    if (state == 2) draw3dRect(p, row, m_crBtnUpTopLeft, m_crBtnUpBottomRight);
    // The same two colours swapped make the frame look sunken.
    if (state == 1) draw3dRect(p, row, m_crBtnUpBottomRight, m_crBtnUpTopLeft);
  }
  // The strips come after the rows because they lie on top of them.
  if (!m_rcScrollUp.IsRectEmpty() && meets(m_rcScrollUp, clip))
    DrawStrip(p, m_rcScrollUp, true, ItemState(kHitScrollUp, CNvxPictureListCtrlItem::BtnNormal));
  if (!m_rcScrollDown.IsRectEmpty() && meets(m_rcScrollDown, clip))
    DrawStrip(p, m_rcScrollDown, false, ItemState(kHitScrollDown, CNvxPictureListCtrlItem::BtnNormal));
  // The DC belongs to the caller, so its font is put back.
  dc.SelectFont(previousFont);
  p.restore();
}

// Draws the face, the frame for the state and an arrow that moves by one pixel when pressed. State
// 0 has no frame.
void CNvxPictureListCtrl::DrawStrip(QPainter& painter, const CRect& strip, bool up, int state) {
  QPainter* p = &painter;
  p->fillRect(qrect(strip), platform::ui::colorOf(m_crScrollFace));
  if (state == 1) draw3dRect(*p, strip, m_crBtnDownBottomRight, m_crBtnDownTopLeft);
  if (state == 2) draw3dRect(*p, strip, m_crBtnDownTopLeft, m_crBtnDownBottomRight);
  CRect arrow = strip;
  if (state == 1) arrow.OffsetRect(1, 1);
  // Of the strip's 14 pixels 5 go at either end, leaving an arrow 4 high and 4 wide. In a strip
  // 100 wide starting at 0 it runs from x 48 to 52 with its tip at 50.
  arrow.top += 5;
  arrow.bottom -= 5;
  const int h = arrow.Height();
  const int x0 = arrow.left + (arrow.Width() - h) / 2, x1 = x0 + h;
  QPolygon triangle;
  if (up) triangle << QPoint(x0 + (x1 - x0) / 2, arrow.top) << QPoint(x1, arrow.bottom) << QPoint(x0, arrow.bottom);
  else triangle << QPoint(x0, arrow.top) << QPoint(x1, arrow.top) << QPoint(x0 + (x1 - x0) / 2, arrow.bottom);
  p->save();
  p->setPen(QPen(platform::ui::colorOf(m_crScrollArrow), 1));
  p->setBrush(platform::ui::colorOf(m_crScrollArrow));
  p->drawPolygon(triangle);
  p->restore();
}

// Splits the caption with the same DC font that the layout was measured with, then draws line by
// line. Returns TRUE when the text did not fit whole.
BOOL CNvxPictureListCtrl::DrawCaption(QPainter& p, CDC& dc, UINT lineHeight, const CString& text, const CRect& box,
                                      bool centred) {
  const NvxCaptionLayout layout = NvxLayoutCaption(&dc, static_cast<int>(lineHeight), text, box, centred);
  // drawText takes the baseline, while the layout gives the top of each line, so the ascent is
  // added below.
  const QFontMetrics metrics(dc.GetFont());
  for (const NvxCaptionLine& line : layout.lines)
    p.drawText(line.x, line.y + metrics.ascent(), platform::text::fromGbk(line.text));
  return layout.shortened ? TRUE : FALSE;
}

BOOL CNvxPictureListCtrl::DrawLeftText(QPainter& p, CDC& dc, UINT lineHeight, const CString& text, int x, int y,
                                       int width, int height) {
  return DrawCaption(p, dc, lineHeight, text, CRect(x, y, x + width, y + height), false);
}

BOOL CNvxPictureListCtrl::DrawCenteredText(QPainter& p, CDC& dc, UINT lineHeight, const CString& text, int x, int y,
                                           int width, int height) {
  return DrawCaption(p, dc, lineHeight, text, CRect(x, y, x + width, y + height), true);
}

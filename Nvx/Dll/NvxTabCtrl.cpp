/*
 * Implements a tab strip that is painted by hand on a Qt widget and driven by window messages.
 * m_tabs holds the tabs in display order; RecalcLayout hands them to NvxTabLayout together with
 * the metrics derived from the active font, and painting and hit testing then work from the stored
 * rectangles. A change of tabs, fonts or size therefore needs a new layout before the next paint.
 * ActivateTab and RemoveTab first ask the parent window, and a non-zero answer cancels the step.
 */
#include "Nvx/Dll/NvxTabCtrl.h"

#include "Nvx/Dll/NvxCDCHelper.h"
#include "Nvx/Dll/NvxCanvas.h"
#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxTextFit.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Window.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QToolTip>
#include <QWidget>

#include <cstring>

IMPLEMENT_DYNAMIC(CNvxTabCtrl, CWnd)

namespace {

enum : UINT { kWmContextMenu = 0x007B, kWmDisplayChange = 0x007E };
// Stands for no tab and also for no menu resource.
constexpr UINT kNone = 0xFFFFFFFF;

// RECT's right and bottom lie just outside the area, while QRect takes a width and a height: 10 to
// 30 becomes a width of 20.
QRect qrect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// Both end points are painted, so callers pass the last pixel itself, such as right - 1. Without a
// painter nothing is drawn.
void line(CDC* dc, int x1, int y1, int x2, int y2, COLORREF color) {
  if (QPainter* p = dc->painter()) {
    p->setPen(platform::ui::colorOf(color));
    p->drawLine(x1, y1, x2, y2);
  }
}

// A frame of one pixel (Draw3dRect with one colour).
void frame(CDC* dc, const CRect& r, COLORREF color) {
  line(dc, r.left, r.top, r.right - 1, r.top, color);
  line(dc, r.left, r.bottom - 1, r.right - 1, r.bottom - 1, color);
  line(dc, r.left, r.top, r.left, r.bottom - 1, color);
  line(dc, r.right - 1, r.top, r.right - 1, r.bottom - 1, color);
}

// DrawEdge: sunken (shadow top-left, highlight bottom-right) or raised, on the sides named.
enum Side { kLeft = 1, kTop = 2, kRight = 4, kBottom = 8, kAll = 15 };
void edge(CDC* dc, const CRect& r, bool sunken, int sides) {
  const COLORREF light = platform::ui::GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF dark = platform::ui::GetSysColor(COLOR_BTNSHADOW);
  const COLORREF topLeft = sunken ? dark : light;
  const COLORREF bottomRight = sunken ? light : dark;
  // The bottom and right lines come last and so own the two corners they share with the left and
  // top lines.
  if (sides & kTop) line(dc, r.left, r.top, r.right - 1, r.top, topLeft);
  if (sides & kLeft) line(dc, r.left, r.top, r.left, r.bottom - 1, topLeft);
  if (sides & kBottom) line(dc, r.left, r.bottom - 1, r.right - 1, r.bottom - 1, bottomRight);
  if (sides & kRight) line(dc, r.right - 1, r.top, r.right - 1, r.bottom - 1, bottomRight);
}

}  // namespace

// Returned by reference so that callers can change the setting, which starts as TRUE.
int& CNvxTabCtrl::StaticQuickDraw() {
  static int quickDraw = TRUE;
  return quickDraw;
}

CNvxTabCtrl::CNvxTabCtrl() : m_QuickDraw(StaticQuickDraw()) {}

CNvxTabCtrl::~CNvxTabCtrl() {
  // The strip owns the tabs' icons. The tabs' windows are left alone here; only RemoveTab deletes
  // one.
  for (CNvxTabCtrlInfo& tab : m_tabs)
    if (tab.m_hIcon) DestroyIcon(tab.m_hIcon);
  DestroyGDIObjects();
}

BOOL CNvxTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  QWidget* parentWidget = parent ? parent->widget() : nullptr;
  auto* strip = new QWidget(parentWidget);
  // Paint fills the whole client area, so Qt need not clear it first. WM_ERASEBKGND answers 1 for
  // the same reason.
  strip->setAttribute(Qt::WA_OpaquePaintEvent);
  if (!attachNew(strip, style | WS_CHILD, rect, id)) return FALSE;
  strip->setCursor(Qt::ArrowCursor);
  Initialize(style);
  m_QuickDraw.InstallSized(*this);
  return TRUE;
}

CRect CNvxTabCtrl::ClientRect() const {
  RECT r;
  GetClientRect(&r);
  return CRect(r);
}

void CNvxTabCtrl::Initialize(DWORD style) {
  // The order matters: the fonts take their rotation from the style, and the metrics are measured
  // with the fonts.
  m_dwTabStyle = NvxTabStyleOf(style);
  InitializeFonts();
  CalcTextPaddingAndHeight();
  m_colorTextInactive = platform::ui::GetSysColor(COLOR_BTNTEXT);
  m_colorTextActive = platform::ui::GetSysColor(COLOR_BTNTEXT);
}

void CNvxTabCtrl::DestroyGDIObjects() {
  m_fontInactive.DeleteObject();
  m_fontActive.DeleteObject();
}

void CNvxTabCtrl::InitializeFonts() {
  m_fontInactive.DeleteObject();
  m_fontActive.DeleteObject();
  // Everything but the face name comes from the tooltip font. The name is zeroed and copied one
  // byte short, so it stays terminated.
  LOGFONT log = platform::ui::logFontOf(QToolTip::font());
  std::memset(log.lfFaceName, 0, sizeof log.lfFaceName);
  std::strncpy(log.lfFaceName, "MS Shell Dlg", sizeof log.lfFaceName - 1);
  if (m_dwTabStyle & (NVX_TABS_LEFT | NVX_TABS_RIGHT)) log.lfEscapement = NvxTabEscapement(m_dwTabStyle);
  m_fontInactive.CreateFontIndirect(&log);
  log.lfWeight = FW_BOLD;
  m_fontActive.CreateFontIndirect(&log);
}

void CNvxTabCtrl::CalcTextPaddingAndHeight() {
  const QFontMetrics metrics(m_fontActive.qfont());
  // The sample mixes letters that rise above and hang below the line, so its box covers the full
  // text height.
  const int textHeight = metrics.boundingRect(QStringLiteral("gGjJzfghgfhgfh")).height();
  // Small tabs show no icons, whatever EnableIcons was given. RecalcLayout and DrawInterior apply
  // the same rule, and the three must agree or the contents no longer match the space reserved.
  const BOOL showIcons = m_bIconsEnabled && !(m_dwTabStyle & NVX_TABS_SMALL);
  m_metrics = NvxTabMetricsOf(m_dwTabStyle, std::max(textHeight, metrics.height()), showIcons);
}

// Only the metrics change here; the tab rectangles keep their old sizes until the next layout, for
// instance through Redraw.
void CNvxTabCtrl::EnableIcons(int enable) {
  m_bIconsEnabled = enable;
  CalcTextPaddingAndHeight();
}

BOOL CNvxTabCtrl::SetFontTab(CFont* font, int which, int redraw) {
  if (!font || (which != 0 && which != 1)) return FALSE;
  CFont& slot = which == 0 ? m_fontInactive : m_fontActive;
  LOGFONT given, previous;
  // Both descriptions are read before the slot is emptied: the previous one rebuilds the slot if
  // the new font cannot be created.
  if (!font->GetLogFont(&given) || !slot.GetLogFont(&previous)) return FALSE;
  slot.DeleteObject();
  // The strip's side decides the rotation, whatever angle the caller's font has.
  given.lfEscapement = NvxTabEscapement(m_dwTabStyle);
  if (!slot.CreateFontIndirect(&given)) {
    slot.CreateFontIndirect(&previous);
    return FALSE;
  }
  CalcTextPaddingAndHeight();
  RecalcLayout();
  if (redraw && widget()) widget()->update();
  return TRUE;
}

void CNvxTabCtrl::RecalcLayout() {
  // Without a window there is neither a client area to fill nor a device context to measure with.
  if (m_tabs.empty() || !m_hWnd) return;
  const QFont font = m_fontActive.qfont();
  const QFontMetrics metrics(font);
  CClientDC dc(this);
  // The device context gets the same font as the metrics, so widths and shortened texts are worked
  // out alike.
  dc.SelectFont(font);
  const BOOL showIcons = m_bIconsEnabled && !(m_dwTabStyle & NVX_TABS_SMALL);
  NvxTabLayout(
      m_dwTabStyle, m_metrics, showIcons, ClientRect(), m_tabs,
      [&metrics](const CString& text) { return metrics.horizontalAdvance(platform::text::fromGbk(text)); },
      [&dc](const CString& text, int width) { return NvxAdjustString(&dc, width, text); });
}

LRESULT CNvxTabCtrl::Notify(UINT message, UINT index) {
  // SendMessage returns after the parent has handled the message, so its answer can stop the
  // caller. Without a parent the answer is 0, which lets every step go ahead.
  HWND parent = m_hWnd ? platform::ui::GetParent(m_hWnd) : nullptr;
  return parent ? platform::ui::SendMessage(parent, message, index, 0) : 0;
}

namespace {

CNvxTabCtrlInfo describeTab(const CString& label, CWnd* window, const CRuntimeClass* runtimeClass, UINT owner1,
                            UINT owner2, HINSTANCE menuModule, UINT menuResource) {
  CNvxTabCtrlInfo tab;
  tab.m_strLabel = label;
  tab.m_pWnd = window;
  tab.m_pRuntimeClass = runtimeClass;
  tab.m_nOwnerValue1 = owner1;
  tab.m_nOwnerValue2 = owner2;
  tab.m_hMenuModule = menuModule;
  tab.m_nMenuResource = menuResource;
  return tab;
}

}  // namespace

BOOL CNvxTabCtrl::InsertTab(UINT index, const CString& label, CWnd* window, const CRuntimeClass* runtimeClass,
                            UINT owner1, UINT owner2, HINSTANCE menuModule, UINT menuResource, int redraw) {
  // An index beyond the last tab appends.
  const std::size_t at = std::min<std::size_t>(index, m_tabs.size());
  m_tabs.insert(m_tabs.begin() + static_cast<std::ptrdiff_t>(at),
                describeTab(label, window, runtimeClass, owner1, owner2, menuModule, menuResource));
  // The active tab has moved one place on: with tab 2 active, inserting at 1 makes it tab 3. Since
  // this goes through ActivateTab, the parent gets the selection messages again for a tab that was
  // active all along.
  if (m_bActiveTabExists && index <= m_nActiveTab) {
    m_bActiveTabExists = FALSE;
    ActivateTab(m_nActiveTab + 1);
  }
  if (redraw) Redraw();
  return TRUE;
}

// Appending shifts no index, so the active tab stays as it is. The first tab does not become
// active by itself either; that takes a call of ActivateTab.
UINT CNvxTabCtrl::AddTab(const CString& label, CWnd* window, const CRuntimeClass* runtimeClass, UINT owner1,
                         UINT owner2, HINSTANCE menuModule, UINT menuResource, int redraw) {
  m_tabs.push_back(describeTab(label, window, runtimeClass, owner1, owner2, menuModule, menuResource));
  if (redraw) Redraw();
  return GetTabCount() - 1;
}

void CNvxTabCtrl::Redraw() {
  RecalcLayout();
  if (widget()) widget()->update();
}

BOOL CNvxTabCtrl::SetTabIcon(UINT index, HINSTANCE module, UINT iconResource) {
  return SetTabIcon(index, LoadIcon(module, iconResource));
}

BOOL CNvxTabCtrl::SetTabIcon(UINT index, HICON icon) {
  if (!TabExists(index)) return FALSE;
  // From here on the strip owns the icon and destroys it with the tab, so the caller must neither
  // destroy it nor give it to a second tab. Nothing is redrawn.
  m_tabs[index].m_hIcon = icon;
  return TRUE;
}

BOOL CNvxTabCtrl::ActivateTab(UINT index) {
  // A disabled tab is accepted here; only the mouse route leaves it out, through TabHitTest.
  if (!TabExists(index)) return FALSE;
  if (m_bActiveTabExists && m_nActiveTab == index) return TRUE;
  // The parent is asked before anything changes, so a refusal leaves the old tab active.
  if (Notify(WM_NVX_TABCTRL_PRE_SEL, index) != 0) return FALSE;
  if (m_bActiveTabExists) InvalidateTab(m_nActiveTab);
  m_nActiveTab = index;
  m_bActiveTabExists = TRUE;
  // m_nActiveTab already names the new tab here, and the parent hears of the change only after
  // this hook has run.
  OnActivateTab(index);
  InvalidateTab(index);
  Notify(WM_NVX_TABCTRL_SEL, m_nActiveTab);
  return TRUE;
}

BOOL CNvxTabCtrl::RemoveTab(UINT index, int redraw) {
  if (!TabExists(index)) return FALSE;
  if (Notify(WM_NVX_TABCTRL_PRE_REMOVE, index) != 0) return FALSE;
  // Kept aside because the entry goes first and the window is deleted only at the end.
  CWnd* window = m_tabs[index].m_pWnd;
  if (m_tabs[index].m_hIcon) DestroyIcon(m_tabs[index].m_hIcon);
  m_tabs.erase(m_tabs.begin() + index);
  // With four tabs, removing the active tab 3 activates 2; removing the active tab 1 activates the
  // one that slid into its place; removing 0 while 2 is active activates 1, the same tab under its
  // new index. The flag is cleared each time because ActivateTab would otherwise return at once
  // when the index number stays the same.
  if (m_bActiveTabExists) {
    if (m_tabs.empty()) {
      m_bActiveTabExists = FALSE;
      m_nActiveTab = kNone;
    } else if (m_nActiveTab >= GetTabCount()) {
      m_bActiveTabExists = FALSE;
      ActivateTab(GetTabCount() - 1);
    } else if (m_nActiveTab == index) {
      m_bActiveTabExists = FALSE;
      ActivateTab(index);
    } else if (m_nActiveTab > index) {
      m_bActiveTabExists = FALSE;
      ActivateTab(m_nActiveTab - 1);
    }
  }
  // Runs after the choice of a new active tab, so handlers of that change can still use the old
  // window. A window given to a tab must therefore come from new, or be null.
  delete window;
  if (redraw) Redraw();
  return TRUE;
}

BOOL CNvxTabCtrl::MoveTab(UINT from, UINT to, int redraw) {
  if (!TabExists(from) || !TabExists(to)) return FALSE;
  // Indexes shift during the move, so the active tab is remembered by its window and looked up
  // again afterwards. This needs a separate window for each tab.
  CWnd* activeWindow = m_bActiveTabExists ? GetActiveWnd() : nullptr;
  const CNvxTabCtrlInfo tab = m_tabs[from];
  m_tabs.erase(m_tabs.begin() + from);
  // The tab has already been taken out, so the target is its final index: moving 0 to 2 in A, B, C
  // gives B, C, A.
  m_tabs.insert(m_tabs.begin() + std::min<std::size_t>(to, m_tabs.size()), tab);
  if (m_bActiveTabExists) {
    UINT found = kNone;
    if (FindTab(activeWindow, found)) ActivateTab(found);
  }
  if (redraw) Redraw();
  return TRUE;
}

BOOL CNvxTabCtrl::RenameTab(UINT index, const CString& label, int redraw) {
  if (!TabExists(index)) return FALSE;
  m_tabs[index].m_strLabel = label;
  if (redraw) Redraw();
  return TRUE;
}

BOOL CNvxTabCtrl::EnableTab(UINT index, int enable) {
  if (!TabExists(index)) return FALSE;
  // Reduced to TRUE or FALSE, so that a value such as 2 still compares equal to the stored state.
  // Disabling the active tab does not activate another one.
  const BOOL state = enable ? TRUE : FALSE;
  if (m_tabs[index].m_bEnabled == state) return TRUE;
  m_tabs[index].m_bEnabled = state;
  InvalidateTab(index);
  return TRUE;
}

BOOL CNvxTabCtrl::IsTabEnabled(UINT index) { return TabExists(index) ? m_tabs[index].m_bEnabled : FALSE; }

// The rectangle is the one from the last layout and is in client coordinates.
BOOL CNvxTabCtrl::GetTabRect(UINT index, CRect& rect) const {
  if (!TabExists(index)) return FALSE;
  rect = CRect(m_tabs[index].m_rect);
  return TRUE;
}

BOOL CNvxTabCtrl::TabExists(const CWnd* window) const {
  UINT index = kNone;
  return FindTab(window, index);
}

// The first match wins, and index is kNone when there is none. A null window finds the first tab
// without a window.
BOOL CNvxTabCtrl::FindTab(const CWnd* window, UINT& index) const {
  index = kNone;
  for (UINT i = 0; i < m_tabs.size(); ++i)
    if (m_tabs[i].m_pWnd == window) {
      index = i;
      return TRUE;
    }
  return FALSE;
}

int CNvxTabCtrl::GetTab(CWnd* window) const {
  UINT index = kNone;
  return FindTab(window, index) ? static_cast<int>(index) : -1;
}

BOOL CNvxTabCtrl::GetTabInfo(UINT index, CNvxTabCtrlInfo& info) const {
  if (!TabExists(index)) return FALSE;
  info = m_tabs[index];
  return TRUE;
}

BOOL CNvxTabCtrl::SetTabInfo(UINT index, const CNvxTabCtrlInfo& info) {
  if (!TabExists(index)) return FALSE;
  // Replaces the whole entry, icon handle and rectangle included, so info should start as a copy
  // from GetTabInfo. Neither layout nor repaint follows.
  m_tabs[index] = info;
  return TRUE;
}

void CNvxTabCtrl::SetTabBkContextMenu(HINSTANCE module, UINT resource) {
  m_hBkMenuModule = module;
  m_nBkMenuResource = resource;
}

void CNvxTabCtrl::GetTabBkContextMenu(HINSTANCE& module, UINT& resource) {
  module = m_hBkMenuModule;
  resource = m_nBkMenuResource;
}

// Disabled tabs count as no hit: a left click on one does nothing, and a right click there opens
// the background menu.
UINT CNvxTabCtrl::TabHitTest(const CPoint& point) {
  for (UINT i = 0; i < m_tabs.size(); ++i) {
    CRect rect;
    if (GetTabRect(i, rect) && point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom && m_tabs[i].m_bEnabled) return i;
  }
  return kNone;
}

void CNvxTabCtrl::InvalidateTab(UINT index) {
  if (!TabExists(index) || !widget()) return;
  // DrawTab lets its frame reach one pixel beyond the rectangle, so the area to repaint is widened
  // by one on every side.
  widget()->update(qrect(m_tabs[index].m_rect).adjusted(-1, -1, 1, 1));
}

// Answers null for a tab without a menu; otherwise the caller owns the new menu and must delete
// it.
CNvxMenuPopUp* CNvxTabCtrl::BuildTabContextMenu(UINT index) {
  if (!TabExists(index) || !m_tabs[index].m_hMenuModule || m_tabs[index].m_nMenuResource == kNone) return nullptr;
  return new CNvxMenuPopUp(m_tabs[index].m_hMenuModule, m_tabs[index].m_nMenuResource,
                           m_pContextMenuParent ? m_pContextMenuParent : this);
}

CNvxMenuPopUp* CNvxTabCtrl::BuildTabBkContextMenu() {
  if (!m_hBkMenuModule || m_nBkMenuResource == kNone) return nullptr;
  return new CNvxMenuPopUp(m_hBkMenuModule, m_nBkMenuResource, m_pContextMenuParent ? m_pContextMenuParent : this);
}

void CNvxTabCtrl::OnTabContextMenu(UINT index, CPoint point) {
  CNvxMenuPopUp* menu = BuildTabContextMenu(index);
  if (!menu) return;
  // The point arrives in client coordinates, while the menu is placed on the screen.
  const QPoint screen = widget() ? widget()->mapToGlobal(QPoint(point.x, point.y)) : QPoint(point.x, point.y);
  menu->Activate(CPoint(screen.x(), screen.y()), TPM_RIGHTBUTTON);
  delete menu;
}

void CNvxTabCtrl::OnTabBkContextMenu(CPoint point) {
  CNvxMenuPopUp* menu = BuildTabBkContextMenu();
  if (!menu) return;
  const QPoint screen = widget() ? widget()->mapToGlobal(QPoint(point.x, point.y)) : QPoint(point.x, point.y);
  menu->Activate(CPoint(screen.x(), screen.y()), TPM_RIGHTBUTTON);
  delete menu;
}

void CNvxTabCtrl::OnContextMenu(CPoint point) {
  UINT index = m_nActiveTab;
  // Windows sends -1, -1 when the menu is opened from the keyboard; the active tab is then meant.
  // One coordinate alone may well be -1 on a screen to the left of or above the main one, so both
  // are compared.
  if (point.x != -1 || point.y != -1) {
    const QPoint client = widget() ? widget()->mapFromGlobal(QPoint(point.x, point.y)) : QPoint(point.x, point.y);
    point = CPoint(client.x(), client.y());
    index = TabHitTest(point);
    m_nLastContextMenuTab = index;
  }
  if (index == kNone)
    OnTabBkContextMenu(point);
  else
    OnTabContextMenu(index, point);
}

LRESULT CNvxTabCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      // A device context in wParam asks for the picture on that surface instead of the window.
      if (wParam != 0) {
        if (CDC* given = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) PaintInto(*given);
        return 0;
      }
      CPaintDC dc(this);
      // The strip is drawn into an image and copied in one step, so half-drawn states never show.
      const QImage picture = Render();
      if (QPainter* painter = dc.painter()) painter->drawImage(0, 0, picture);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: {
      const LRESULT result = Default();
      RecalcLayout();
      return result;
    }
    case WM_SETCURSOR:
      if (widget()) widget()->setCursor(Qt::ArrowCursor);
      return TRUE;
    case WM_LBUTTONDOWN: {
      // The halves are read as signed numbers, since coordinates can be negative: 0xFFFF means -1,
      // not 65535.
      const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      const UINT hit = TabHitTest(point);
      if (hit != kNone && hit != m_nActiveTab) ActivateTab(hit);
      return Default();
    }
    case WM_RBUTTONUP: {
      const LRESULT result = Default();
      const QPoint client(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      // OnContextMenu expects screen coordinates, as the context menu message brings them, but a
      // button message brings client coordinates.
      const QPoint screen = widget() ? widget()->mapToGlobal(client) : client;
      OnContextMenu(CPoint(screen.x(), screen.y()));
      return result;
    }
    case kWmContextMenu:
      OnContextMenu(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
      return 0;
    case WM_SYSCOLORCHANGE:
    case kWmDisplayChange:
      DestroyGDIObjects();
      // Builds fonts and text colours anew from the system settings, which also replaces fonts
      // given to SetFontTab.
      Initialize(m_dwTabStyle);
      RecalcLayout();
      if (widget()) widget()->update();
      return Default();
    case WM_DESTROY: DestroyGDIObjects(); return Default();
    default: return CWnd::WindowProc(message, wParam, lParam);
  }
}

QImage CNvxTabCtrl::Render() {
  const CRect client = ClientRect();
  // At least one pixel each way, because a QImage of size zero is null and cannot be painted on.
  QImage picture(std::max(1, client.Width()), std::max(1, client.Height()), QImage::Format_RGB32);
  QPainter painter(&picture);
  CDC dc(&painter);
  Paint(&dc);
  return picture;
}

void CNvxTabCtrl::PaintInto(CDC& dc) {
  if (dc.painter()) {
    Paint(&dc);
    return;
  }
  // A device context without a Qt painter borrows one from the canvas; if that has none either,
  // nothing is drawn.
  NvxCanvas canvas(dc);
  if (!canvas.painter) return;
  CDC painting(canvas.painter);
  Paint(&painting);
}

void CNvxTabCtrl::Paint(CDC* dc) {
  if (!dc) return;
  const CRect client = ClientRect();
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldText = dc->SetTextColor(m_colorTextInactive);
  const QFont oldFont = dc->SelectFont(m_fontInactive.qfont());
  dc->FillSolidRect(client, platform::ui::GetSysColor(COLOR_BTNFACE));
  // The active tab is left for the end, so that it covers the edge drawn below and appears in
  // front.
  for (UINT i = 0; i < m_tabs.size(); ++i)
    if (!(m_bActiveTabExists && i == m_nActiveTab)) DrawTab(dc, i);
  CRect r = client;
  const DWORD s = m_dwTabStyle;
  // The edge is pulled in by nearOffset on the side opposite the one the style names: for top
  // tabs, a client height of 30 and an offset of 4, its last line is at y = 25.
  if (!(s & NVX_TABS_SMALL)) {
    if (s & NVX_TABS_BOTTOM) r.top += m_metrics.nearOffset;
    else if (s & NVX_TABS_TOP) r.bottom -= m_metrics.nearOffset;
    else if (s & NVX_TABS_LEFT) r.right -= m_metrics.nearOffset;
    else r.left += m_metrics.nearOffset;
    edge(dc, r, true, kAll);
  } else {
    // Pushes one side of the edge two pixels out of the client area, where it is cut off, and the
    // dark line takes its place on the outermost visible row or column. For top tabs and a height
    // of 20, bottom becomes 22 and the line lies at y = 19.
    if (s & NVX_TABS_BOTTOM) r.top -= 2;
    else if (s & NVX_TABS_TOP) r.bottom += 2;
    else if (s & NVX_TABS_LEFT) r.right += 2;
    else r.left -= 2;
    edge(dc, r, true, kAll);
    const COLORREF pen = platform::ui::GetSysColor(COLOR_BTNTEXT);
    if (s & NVX_TABS_BOTTOM) line(dc, r.left + 2, r.top + 2, r.right - 2, r.top + 2, pen);
    else if (s & NVX_TABS_TOP) line(dc, r.left + 2, r.bottom - 3, r.right - 2, r.bottom - 3, pen);
    else if (s & NVX_TABS_LEFT) line(dc, r.right - 3, r.bottom - 2, r.right - 3, r.top - 2, pen);
    else line(dc, r.left + 2, r.bottom - 2, r.left + 2, r.top - 2, pen);
  }
  if (m_bActiveTabExists && TabExists(m_nActiveTab)) {
    dc->SetTextColor(m_colorTextActive);
    dc->SelectFont(m_fontActive.qfont());
    DrawTab(dc, m_nActiveTab);
  }
  // PaintInto may be given a caller's device context, so font, colour and mode are put back.
  dc->SelectFont(oldFont);
  dc->SetTextColor(oldText);
  dc->SetBkMode(oldMode);
}

void CNvxTabCtrl::DrawTab(CDC* dc, UINT index) {
  CRect r;
  if (!GetTabRect(index, r)) return;
  const bool active = m_bActiveTabExists && index == m_nActiveTab;
  // Filled before the rectangle is stretched, so the fill stays within the tab itself.
  dc->FillSolidRect(r, active ? platform::ui::GetSysColor(COLOR_WINDOW) : platform::ui::GetSysColor(COLOR_BTNFACE));
  const DWORD s = m_dwTabStyle;
  // Moves one line of the frame just outside the rectangle: a top tab from x = 10 to 30 gets its
  // right line at x = 30. Where tabs lie edge to edge, neighbours then share that line.
  if (s & NVX_TABS_TOP) r.right += 1;
  else if (s & NVX_TABS_BOTTOM) r.left -= 1;
  else if (s & NVX_TABS_RIGHT) r.bottom += 1;
  else r.top -= 1;
  if (s & NVX_TABS_SMALL) {
    frame(dc, r, platform::ui::GetSysColor(active ? COLOR_BTNTEXT : COLOR_BTNSHADOW));
  } else if (active) {
    // The side left out is the one opposite the side the style names, so the active tab stays open
    // there.
    const int sides = (s & NVX_TABS_TOP)      ? kLeft | kTop | kRight
                      : (s & NVX_TABS_BOTTOM) ? kLeft | kBottom | kRight
                      : (s & NVX_TABS_LEFT)   ? kLeft | kTop | kBottom
                                              : kTop | kRight | kBottom;
    edge(dc, r, false, sides);
  } else {
    frame(dc, r, platform::ui::GetSysColor(COLOR_BTNSHADOW));
  }
  DrawInterior(dc, m_tabs[index]);
}

void CNvxTabCtrl::DrawInterior(CDC* dc, const CNvxTabCtrlInfo& tab) {
  const CRect r(tab.m_rect);
  const int h = m_metrics.textHeight;
  const int p = m_metrics.padding;
  const DWORD s = m_dwTabStyle;
  const bool left = (s & NVX_TABS_LEFT) != 0;
  const bool right = (s & NVX_TABS_RIGHT) != 0;
  // The start of the text before rotation, at the top of its first letter. Left tabs read upwards
  // from the bottom, right tabs downwards from the top. With a width of 20 and a text height of
  // 12, a left tab starts at r.left + 4 and a right one at r.left + 16, and both cover the same
  // columns.
  int x = 0, y = 0;
  if (left) {
    x = r.left + r.Width() / 2 - h / 2;
    y = r.bottom - 2 * p;
  } else if (right) {
    x = r.left + r.Width() / 2 + h / 2;
    y = r.top + 2 * p;
  } else {
    x = r.left + 2 * p;
    y = r.top + r.Height() / 2 - h / 2;
  }
  QPainter* painter = dc->painter();
  CPoint iconCorner(0, 0);
  const bool icon = m_bIconsEnabled && !(s & NVX_TABS_SMALL) && tab.m_hIcon;
  // The icon itself is never rotated. It takes the first 16 pixels in reading direction, and the
  // text start moves on by 16 plus the padding; on a left tab that means upwards.
  if (icon && painter) {
    QRect place;
    if (left) {
      place = QRect(r.left + r.Width() / 2 - 8, y - 16, 16, 16);
      y -= 16 + p;
    } else if (right) {
      place = QRect(r.left + r.Width() / 2 - 8, y, 16, 16);
      y += p + 16;
    } else {
      place = QRect(x, r.top + r.Height() / 2 - 8, 16, 16);
      x += p + 16;
    }
    painter->drawImage(place, tab.m_hIcon->image);
    iconCorner = CPoint(place.left(), place.top());
  }
  CRect clip = r;
  const int spare = 2 + (tab.m_strDisplay.empty() ? p : 0);
  // The clip is shortened at the end the text runs towards, which keeps a long text off the tab's
  // border.
  if (left) clip.top += spare;
  else if (right) clip.bottom -= spare;
  else clip.right -= spare;
  if (painter && !tab.m_strDisplay.empty()) {
    painter->save();
    painter->setClipRect(qrect(clip));
    // Paint has selected the font and colour for an active or inactive tab in the device context,
    // and they are taken over from there.
    painter->setFont(dc->GetFont());
    painter->setPen(platform::ui::colorOf(dc->GetTextColor()));
    painter->translate(x, y);
    if (left) painter->rotate(-90);
    if (right) painter->rotate(90);
    // drawText places the baseline at the given y, so the ascent is added to put the top of the
    // text at the start point.
    painter->drawText(0, QFontMetrics(dc->GetFont()).ascent(), platform::text::fromGbk(tab.m_strDisplay));
    painter->restore();
  }
  if (!tab.m_bEnabled) {
    // The whole tab is greyed, also a left tab without an icon (its corner would be y = 0).
    CRect grey = r;
    // With an icon the grey begins at the icon's corner. A left tab reads upwards, so there it
    // reaches from the top of the tab down to the icon's lower edge, iconCorner.y + 16.
    if (icon)
      grey = left ? CRect(iconCorner.x, r.top, r.right, iconCorner.y + 16)
                  : CRect(iconCorner.x, iconCorner.y, r.right, r.bottom);
    CNvxCDCHelper::MakeDlgDisabled(dc, grey);
  }
}

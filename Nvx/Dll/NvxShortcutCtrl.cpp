/*
 * Shows a row or column of bars, each a button with a window, and keeps only the active bar's
 * window visible. Changes to the list, the active bar or the size lead to RecalcLayout, which
 * places buttons and windows, and then to a repaint. Mouse messages enter through WindowProc, are
 * matched to a button by BarHitTest and end in ActivateBar. m_nActiveBar and m_nPressedBar are
 * indices into m_Bars, with kNone for no bar, so inserting or removing a bar must shift them.
 */
#include "Nvx/Dll/NvxShortcutCtrl.h"

#include "Nvx/Dll/NvxDlgItemExchange.h"
#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxPictureListCtrl.h"
#include "Nvx/Dll/NvxShortcutLayout.h"
#include "Nvx/Dll/dialogs/NvxDialogMetrics.h"
#include "Nvx/Dll/views/NvxFormViewBase.h"
#include "platform/ui/Dialog.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QWidget>

IMPLEMENT_DYNCREATE(CNvxShortcutCtrl, CWnd)

CString CNvxShortcutCtrl::s_strClassName;

namespace {

constexpr UINT kContextMenuMessage = 0x007B;  // WM_CONTEXTMENU
const char kFaceName[] = "MS Shell Dlg";

// Qt's context-menu event becomes WM_CONTEXTMENU (wParam the window, lParam the screen point).
class ContextMenuNotifier : public QObject {
 public:
  // As a child of the widget it is deleted together with it, so nobody has to keep the pointer.
  explicit ContextMenuNotifier(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
  bool eventFilter(QObject* object, QEvent* event) override {
    // False lets the event go on to the widget; the true below ends its handling, so Qt does not
    // pass the same request on to the parent.
    if (event->type() != QEvent::ContextMenu) return false;
    const QPoint at = static_cast<QContextMenuEvent*>(event)->globalPos();
    HWND hwnd = platform::ui::windowHandle(static_cast<QWidget*>(object));
    platform::ui::SendMessage(hwnd, kContextMenuMessage, reinterpret_cast<WPARAM>(hwnd),
                              MAKELPARAM(static_cast<unsigned>(at.x()), static_cast<unsigned>(at.y())));
    return true;
  }
};

// The halves are signed 16-bit values, because points left of or above the origin are negative:
// 0xFFFB becomes -5, not 65531.
CPoint pointOf(LPARAM lParam) {
  return CPoint(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam) >> 16)));
}

}  // namespace

CNvxShortcutCtrl::CNvxShortcutCtrl()
    : m_pBarClass(RUNTIME_CLASS(CNvxShortcutCtrlBar)), m_pWindowClass(RUNTIME_CLASS(CNvxPictureListCtrl)) {
  if (s_strClassName.empty()) s_strClassName = "NvxShortcutCtrl";
}

CNvxShortcutCtrl::~CNvxShortcutCtrl() {
  std::vector<CNvxShortcutCtrlBar*> bars;
  // The member list is emptied first, so nothing reached during the deletions can find a bar that
  // is already gone.
  bars.swap(m_Bars);
  for (CNvxShortcutCtrlBar* bar : bars) delete bar;
  m_pBarClass = m_pWindowClass = nullptr;
  DestructGDIObjects();
}

BOOL CNvxShortcutCtrl::Create(CWnd* parent, UINT id, const CRect& rect, DWORD style) {
  // A second Create on a live window is refused, as is a parent without a widget to hold the new
  // one.
  if (m_hWnd || !parent || !parent->widget()) return FALSE;
  auto* w = new QWidget(parent->widget());
  // Tells Qt not to clear the background before painting, so the paint code has to cover the area
  // itself.
  w->setAttribute(Qt::WA_OpaquePaintEvent);
  if (!attachNew(w, style | WS_CHILD, rect, id)) return FALSE;
  new ContextMenuNotifier(w);
  ConstructGDIObjects();
  return TRUE;
}

CWnd* CNvxShortcutCtrl::CreateInPlace(CWnd* parent, UINT id, const CRect& rect, bool tabStop, DWORD style) {
  if (tabStop) style |= WS_TABSTOP;
  if (!Create(parent, id, rect, style)) return nullptr;
  // StrongFocus accepts focus by Tab and by click.
  if (tabStop) widget()->setFocusPolicy(Qt::StrongFocus);
  return this;
}

BOOL CNvxShortcutCtrl::ExchangeDlgItem(platform::ui::Dialog* dialog, UINT id, DWORD style) {
  if (m_hWnd || !dialog) return FALSE;
  const BOOL made = NvxExchangeDlgItem(dialog, id, [&](CWnd* parent, const CRect& rect, bool tabStop) {
    return CreateInPlace(parent, id, rect, tabStop, style);
  });
  // Posted rather than sent, so the dialog handles the message after this call has returned and
  // the exchange is complete.
  if (made) platform::ui::PostMessage(platform::ui::windowHandle(dialog), WM_NVX_VIEW_DLGITEM_EXCHANGED, 0, 0);
  return made;
}

BOOL CNvxShortcutCtrl::ExchangeDlgItem(CFormView* form, UINT id, DWORD style) {
  if (m_hWnd || !form) return FALSE;
  const BOOL made = NvxExchangeDlgItem(form, id, [&](CWnd* parent, const CRect& rect, bool tabStop) {
    return CreateInPlace(parent, id, rect, tabStop, style);
  });
  if (made) platform::ui::PostMessage(platform::ui::windowHandle(form), WM_NVX_VIEW_DLGITEM_EXCHANGED, 0, 0);
  return made;
}

// Builds the inactive font and a bold copy of it for the active bar. Bars receive pointers to
// these two members, so the members must be filled before MeasureBar or SetBarFonts runs.
void CNvxShortcutCtrl::ConstructGDIObjects() {
  DestructGDIObjects();
  // The library's dialog font; the application font when its metrics view cannot be made.
  const QFont* dialogFont = CNvxDialogMetrics::Font();
  QFont font = dialogFont ? *dialogFont : QApplication::font();
  font.setFamily(kFaceName);
  m_FontInactive = font;
  font.setWeight(QFont::Bold);
  m_FontActive = font;
  m_bFonts = true;
}

// Only marks the fonts as unusable; MeasureBar then hands null pointers to the bar.
void CNvxShortcutCtrl::DestructGDIObjects() { m_bFonts = false; }

// Makes the default window for a bar from m_pWindowClass. Only a picture list or a class derived
// from it is accepted; any other object, or one whose window cannot be created, is deleted and
// null is returned. The empty rectangle is enough because RecalcLayout sets the real place.
CWnd* CNvxShortcutCtrl::MakeBarWindow() {
  if (!m_hWnd || !m_pWindowClass) return nullptr;
  CObject* object = m_pWindowClass->CreateObject();
  if (!object) return nullptr;
  if (object->IsKindOf(RUNTIME_CLASS(CNvxPictureListCtrl))) {
    auto* list = static_cast<CNvxPictureListCtrl*>(object);
    if (list->Create(this, 0, WS_CHILD | WS_VISIBLE, 0, nullptr, CRect())) return list;
  }
  delete object;
  return nullptr;
}

void CNvxShortcutCtrl::MeasureBar(CNvxShortcutCtrlBar* bar) {
  bar->SetFontInactive(m_bFonts ? &m_FontInactive : nullptr);
  bar->SetFontActive(m_bFonts ? &m_FontActive : nullptr);
  // A memory context, used here only to measure the label without drawing on the screen.
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  bar->ComputeRect(dc, m_bShowVertical);
}

CNvxShortcutCtrlBar* CNvxShortcutCtrl::AddBar(const CString& label, BOOL redraw, BOOL setFocus, CWnd* window) {
  return InsertBar(label, redraw, GetBarCount(), setFocus, window);
}

CNvxShortcutCtrlBar* CNvxShortcutCtrl::AddBar(const CString& label, BOOL redraw, BOOL setFocus) {
  return InsertBar(label, redraw, GetBarCount(), setFocus);
}

// Wraps an existing window in a new bar. When null is returned the window has not been taken over
// and is still the caller's; the overload that makes its own window relies on this to delete it.
CNvxShortcutCtrlBar* CNvxShortcutCtrl::InsertBar(const CString& label, BOOL redraw, UINT index, BOOL setFocus,
                                                 CWnd* window) {
  if (!window || !platform::ui::IsWindow(window->GetSafeHwnd()) || !m_pBarClass) return nullptr;
  CObject* object = m_pBarClass->CreateObject();
  if (!object || !object->IsKindOf(RUNTIME_CLASS(CNvxShortcutCtrlBar))) {
    delete object;
    return nullptr;
  }
  auto* bar = static_cast<CNvxShortcutCtrlBar*>(object);
  // An index past the end appends. The clamp must come before the insertion, which would otherwise
  // get an iterator beyond the end.
  index = std::min(index, GetBarCount());
  m_Bars.insert(m_Bars.begin() + index, bar);
  // Keeps both indices on the same bars: with bar 2 active, an insertion at 1 or 2 makes it bar 3.
  if (m_nActiveBar != kNone && m_nActiveBar >= index) ++m_nActiveBar;
  if (m_nPressedBar != kNone && m_nPressedBar >= index) ++m_nPressedBar;
  bar->SetLabel(label);
  bar->SetEnabled(TRUE);
  bar->SetWnd(window);
  MeasureBar(bar);
  // The hook sees a bar that has its label, window and measurements but is not yet laid out or
  // activated.
  OnBarCreated(bar);
  if (redraw && RecalcLayout()) InvalidateAll();
  // The first bar becomes active even without redraw. A later one stays in the background, so its
  // window is hidden at once.
  if (m_nActiveBar == kNone) ActivateBar(index, setFocus);
  else if (QWidget* w = window->widget()) w->hide();
  return bar;
}

CNvxShortcutCtrlBar* CNvxShortcutCtrl::InsertBar(const CString& label, BOOL redraw, UINT index, BOOL setFocus) {
  CWnd* window = MakeBarWindow();
  if (!window) return nullptr;
  CNvxShortcutCtrlBar* bar = InsertBar(label, redraw, index, setFocus, window);
  if (!bar) delete window;
  return bar;
}

void CNvxShortcutCtrl::RemoveBar(UINT index, BOOL setFocus) {
  // OnRemoveBar can refuse the removal, and is asked while the bar is still in the list.
  if (index >= GetBarCount() || !OnRemoveBar(index)) return;
  CNvxShortcutCtrlBar* bar = m_Bars[index];
  m_Bars.erase(m_Bars.begin() + index);
  delete bar;
  // A press on the removed bar is dropped; a press on a later bar follows it down by one.
  if (m_nPressedBar == index) m_nPressedBar = kNone;
  else if (m_nPressedBar != kNone && m_nPressedBar > index) --m_nPressedBar;
  if (m_Bars.empty()) {
    m_nActiveBar = kNone;
  } else if (m_nActiveBar != kNone && m_nActiveBar >= GetBarCount()) {
    // The active bar was the last one. With four bars, bar 3 active and bar 1 removed, index 2 is
    // that same bar after the shift; had bar 3 itself been removed, index 2 would be its
    // neighbour, the new last bar.
    ActivateBar(GetBarCount() - 1, setFocus);
  } else if (m_nActiveBar == index) {
    // The active bar itself was removed, and the one that moved into its place takes over.
    ActivateBar(index, setFocus);
  } else if (m_nActiveBar != kNone && index < m_nActiveBar) {
    // An earlier bar went away, so the same bar remains active and only its index changes. No
    // window has to be shown or hidden.
    --m_nActiveBar;
  }
  if (RecalcLayout()) InvalidateAll();
}

void CNvxShortcutCtrl::RenameBar(UINT index, const CString& label) {
  if (index >= GetBarCount()) return;
  m_Bars[index]->SetLabel(label);
  InvalidateBar(index);
}

// Makes one bar active, or none when index is kNone. It does not ask OnChangeBar, so a caller can
// activate a disabled bar; that check belongs to the mouse handling.
void CNvxShortcutCtrl::ActivateBar(UINT index, BOOL setFocus) {
  if (index != kNone && index >= GetBarCount()) return;
  // Fetched before m_nActiveBar is reset, since the old bar could not be found through the index
  // afterwards.
  CNvxShortcutCtrlBar* previous = GetActiveBar();
  if (previous) previous->m_bActive = FALSE;
  m_nActiveBar = kNone;
  if (index == kNone) {
    if (!previous) return;
    if (CWnd* window = previous->GetWnd())
      if (QWidget* w = window->widget()) w->hide();
  } else {
    m_Bars[index]->m_bActive = TRUE;
    m_nActiveBar = index;
    // Visits each bar instead of just the old and new one, so windows shown from elsewhere are
    // hidden too. Bars without a widget are skipped.
    for (UINT i = 0; i < GetBarCount(); ++i) {
      CWnd* window = m_Bars[i]->GetWnd();
      QWidget* w = window ? window->widget() : nullptr;
      if (!w) continue;
      if (i == index) {
        w->show();
        if (setFocus) w->setFocus();
      } else {
        w->hide();
      }
    }
  }
  if (RecalcLayout()) InvalidateAll();
}

void CNvxShortcutCtrl::EnableBar(UINT index, BOOL enable) {
  if (index < GetBarCount() && OnEnableBar(index, enable)) m_Bars[index]->SetEnabled(enable);
}

// Places the buttons and windows from the bars' button extents, the active index and the client
// size. FALSE means there were no bars or no area and nothing was moved, which callers use to skip
// the repaint.
BOOL CNvxShortcutCtrl::RecalcLayout() {
  CRect client;
  GetClientRect(&client);
  if (m_Bars.empty() || client.IsRectEmpty()) return FALSE;
  std::vector<int> extents;
  for (const CNvxShortcutCtrlBar* bar : m_Bars) extents.push_back(bar->m_nButtonExtent);
  const std::vector<NvxShortcutPlace> places = NvxShortcutLayout(extents, m_nActiveBar, client.Size(), m_bShowVertical);
  for (std::size_t i = 0; i < places.size(); ++i) {
    CNvxShortcutCtrlBar* bar = m_Bars[i];
    bar->m_rcButton = places[i].button;
    bar->m_rcWindow = places[i].window;
    // The extent is taken along the direction in which the bars are stacked.
    bar->m_nAreaExtent = m_bShowVertical ? places[i].window.Height() : places[i].window.Width();
    if (CWnd* window = bar->GetWnd())
      window->MoveWindow(bar->m_rcWindow.left, bar->m_rcWindow.top, bar->m_rcWindow.Width(), bar->m_rcWindow.Height());
  }
  return TRUE;
}

// Sets the fonts and measures again, for one bar or for all of them when index is kNone. It
// neither lays out nor repaints; the caller has to do that, as SetShowVertical does.
void CNvxShortcutCtrl::SetBarFonts(const QFont* inactive, const QFont* active, UINT index) {
  for (UINT i = 0; i < GetBarCount(); ++i) {
    if (index != kNone && i != index) continue;
    m_Bars[i]->SetFontInactive(inactive);
    m_Bars[i]->SetFontActive(active);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    m_Bars[i]->ComputeRect(dc, m_bShowVertical);
  }
}

void CNvxShortcutCtrl::SetShowVertical(BOOL showVertical) {
  // Reduced to TRUE or FALSE so that the comparison holds for other nonzero values: 5 on a
  // vertical control changes nothing.
  const BOOL value = showVertical ? TRUE : FALSE;
  if (value == m_bShowVertical) return;
  m_bShowVertical = value;
  // Before the window exists the flag is only stored; bars measured later read it.
  if (!m_hWnd) return;
  ConstructGDIObjects();
  // Measuring comes before RecalcLayout, because the label extents depend on the direction.
  SetBarFonts(&m_FontInactive, &m_FontActive, kNone);
  RecalcLayout();
  InvalidateAll();
}

// Returns the previous colour and does not repaint. The colour shows only while there are no bars.
COLORREF CNvxShortcutCtrl::SetBkColor(COLORREF color) {
  const COLORREF previous = m_crBackground;
  m_crBackground = color;
  return previous;
}

UINT CNvxShortcutCtrl::BarHitTest(const CPoint& point) const {
  for (UINT i = 0; i < GetBarCount(); ++i)
    if (m_Bars[i]->PointOnBar(point)) return i;
  return kNone;
}

// The default rule for mouse presses: only an enabled bar can be chosen.
BOOL CNvxShortcutCtrl::OnChangeBar(UINT index) { return index < GetBarCount() && m_Bars[index]->IsEnabled(); }
BOOL CNvxShortcutCtrl::OnRemoveBar(UINT) { return TRUE; }
BOOL CNvxShortcutCtrl::OnEnableBar(UINT, BOOL) { return TRUE; }
void CNvxShortcutCtrl::OnBarCreated(CNvxShortcutCtrlBar*) {}

void CNvxShortcutCtrl::InvalidateBar(CNvxShortcutCtrlBar* bar) {
  QWidget* w = widget();
  if (!w || !bar) return;
  const CRect& r = bar->m_rcButton;
  w->update(r.left, r.top, r.Width(), r.Height());
}

void CNvxShortcutCtrl::InvalidateBar(UINT index) { InvalidateBar(GetBar(index)); }

void CNvxShortcutCtrl::InvalidateAll() {
  if (QWidget* w = widget()) w->update();
}

void CNvxShortcutCtrl::DoPaint(CDC& dc) {
  for (CNvxShortcutCtrlBar* bar : m_Bars) bar->DrawBar(dc, !m_bShowVertical);
}

LRESULT CNvxShortcutCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      Default();
      // The low word is the new width and the high word the height. A minimised or zero-sized
      // window keeps its last layout.
      if (wParam != SIZE_MINIMIZED && LOWORD(static_cast<std::uintptr_t>(lParam)) > 0 &&
          LOWORD(static_cast<std::uintptr_t>(lParam) >> 16) > 0 && RecalcLayout())
        InvalidateAll();
      return 0;
    // Without bars the paint below fills the whole client area, so the erase is reported as done.
    case WM_ERASEBKGND: return m_Bars.empty() ? TRUE : FALSE;
    case WM_PAINT: {
      CPaintDC dc(this);
      if (m_Bars.empty()) {
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(client, m_crBackground);
      }
      DoPaint(dc);
      return 0;
    }
    case WM_LBUTTONDOWN: OnLButtonDown(pointOf(lParam)); return 0;
    case WM_LBUTTONUP: OnLButtonUp(pointOf(lParam)); return 0;
    case kContextMenuMessage: OnContextMenu(pointOf(lParam)); return 0;
    default: return CWnd::WindowProc(message, wParam, lParam);
  }
}

void CNvxShortcutCtrl::OnLButtonDown(CPoint point) {
  const UINT index = BarHitTest(point);
  if (index == kNone || !OnChangeBar(index)) return;
  // Without button feedback the press itself switches bars. With it, the press only marks the
  // button and the release decides.
  if (!m_bButtonFeedback) {
    if (index != m_nActiveBar) ActivateBar(index, TRUE);
    return;
  }
  m_bCaptured = true;
  m_Bars[index]->m_bPressed = TRUE;
  InvalidateBar(index);
  m_nPressedBar = index;
}

void CNvxShortcutCtrl::OnLButtonUp(CPoint point) {
  if (!m_bCaptured) return;
  // The pressed index may have become kNone if the bar was removed while the button was held; then
  // nothing is activated, but the capture still ends.
  if (m_nPressedBar != kNone && m_nPressedBar < GetBarCount()) {
    const UINT pressed = m_nPressedBar;
    CNvxShortcutCtrlBar* bar = m_Bars[pressed];
    // Releasing outside the button cancels the switch. The press mark is cleared either way.
    if (bar->PointOnBar(point) && pressed != m_nActiveBar) ActivateBar(pressed, TRUE);
    m_nPressedBar = kNone;
    bar->m_bPressed = FALSE;
    InvalidateBar(bar);
  }
  m_nPressedBar = kNone;
  m_bCaptured = false;
}

void CNvxShortcutCtrl::OnContextMenu(CPoint screenPoint) {
  QWidget* w = widget();
  if (!w) return;
  // Hit testing needs client coordinates, while the menu below is placed with the original screen
  // point.
  const QPoint local = w->mapFromGlobal(QPoint(screenPoint.x, screenPoint.y));
  CNvxShortcutCtrlBar* bar = GetBar(BarHitTest(CPoint(local.x(), local.y())));
  if (!bar) return;
  // The commands go to the bar's window (nowhere when it has none).
  if (CMenu* menu = CMenu::FromHandle(bar->GetMenu()))
    menu->TrackPopupMenu(TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, bar->GetWnd());
}

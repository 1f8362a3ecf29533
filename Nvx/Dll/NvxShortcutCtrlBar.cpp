/*
 * Measures and paints one button of the shortcut control and looks after the window that belongs
 * to it. ComputeRect sizes the button from its label, and DrawBar then paints the bevel and the
 * label inside m_rcButton, so that rectangle must be set before drawing. The window object is
 * owned and deleted here, while the fonts and the menu handle are only borrowed and must outlive
 * their use by the bar.
 */
#include "Nvx/Dll/NvxShortcutCtrlBar.h"

#include "Nvx/Dll/NvxPictureListCtrl.h"
#include "Nvx/Dll/NvxShortcutLayout.h"
#include "Nvx/Dll/NvxTextFit.h"
#include "platform/text/qt/QtText.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <memory>

IMPLEMENT_DYNCREATE(CNvxShortcutCtrlBar, CObject)

CNvxShortcutCtrlBar::CNvxShortcutCtrlBar()
    : m_crText(platform::ui::GetSysColor(COLOR_MENUTEXT)), m_crTextDisabled(platform::ui::GetSysColor(COLOR_GRAYTEXT)) {}

CNvxShortcutCtrlBar::~CNvxShortcutCtrlBar() {
  delete m_pWnd;
  m_pFontActive = m_pFontInactive = nullptr;
  m_hMenu = nullptr;
}

void CNvxShortcutCtrlBar::SetWnd(CWnd* window) {
  // Handing over the window already held must change nothing: the delete below would destroy it
  // and leave m_pWnd pointing at freed memory.
  if (window == m_pWnd) return;
  delete m_pWnd;
  m_pWnd = window;
}

void CNvxShortcutCtrlBar::SetMenu(CMenu* menu, int submenu) {
  if (!menu) {
    m_hMenu = nullptr;
  } else if (submenu == -1) {
    m_hMenu = menu->GetSafeHmenu();
  } else {
    CMenu* sub = menu->GetSubMenu(submenu);
    m_hMenu = sub ? sub->GetSafeHmenu() : nullptr;
  }
}

CNvxPictureListCtrl* CNvxShortcutCtrlBar::GetSafePictureListCtrl() const {
  // The run-time class check is what makes the cast valid; a bar with another kind of window, or
  // none, gives null.
  if (!m_pWnd || !m_pWnd->IsKindOf(RUNTIME_CLASS(CNvxPictureListCtrl))) return nullptr;
  return static_cast<CNvxPictureListCtrl*>(m_pWnd);
}

BOOL CNvxShortcutCtrlBar::PointOnBar(const CPoint& point) const {
  // Left and top edges count as inside, right and bottom do not, so a point on the edge between
  // two adjoining buttons hits just one of them.
  return point.x >= m_rcButton.left && point.x < m_rcButton.right && point.y >= m_rcButton.top &&
         point.y < m_rcButton.bottom;
}

// Measures the label in both fonts, so the button has room for it whether the bar is active or
// not. A null font leaves the current selection in place: with only the inactive font set, both
// measurements use it. The rectangle starts at 0,0 and so carries a size, not yet a position.
void CNvxShortcutCtrlBar::ComputeRect(CDC& dc, BOOL showVertical) {
  m_rcButton.SetRectEmpty();
  const QFont previous = dc.GetFont();
  if (m_pFontInactive) dc.SelectFont(*m_pFontInactive);
  const CSize inactive = dc.GetTextExtent(m_strLabel);
  if (m_pFontActive) dc.SelectFont(*m_pFontActive);
  const CSize active = dc.GetTextExtent(m_strLabel);
  dc.SelectFont(previous);
  const NvxShortcutButtonSize button = NvxShortcutButton(inactive, active, showVertical);
  m_rcButton = CRect(0, 0, button.size.cx, button.size.cy);
  m_nButtonExtent = button.extent;
}

void CNvxShortcutCtrlBar::DrawBar(CDC& dc, BOOL rotated) {
  DrawButton(dc, m_bPressed);
  DrawTextA(dc, m_bPressed, rotated);
}

void CNvxShortcutCtrlBar::DrawButton(CDC& dc, BOOL pressed) {
  QPainter* p = dc.painter();
  if (!p || m_rcButton.IsRectEmpty()) return;
  QStyleOptionButton option;
  option.rect = QRect(m_rcButton.left, m_rcButton.top, m_rcButton.Width(), m_rcButton.Height());
  option.state = QStyle::State_Enabled | (pressed ? QStyle::State_Sunken : QStyle::State_Raised);
  QApplication::style()->drawControl(QStyle::CE_PushButtonBevel, &option, p);
}

void CNvxShortcutCtrlBar::DrawTextA(CDC& dc, BOOL, BOOL rotated) {
  // These margins, 4 along the text and 2 across it, must match those in NvxShortcutLabelBox. A
  // level button 100 wide leaves 92 for the label.
  const CRect inner = rotated ? CRect(m_rcButton.left + 2, m_rcButton.top + 4, m_rcButton.right - 2, m_rcButton.bottom - 4)
                              : CRect(m_rcButton.left + 4, m_rcButton.top + 2, m_rcButton.right - 4, m_rcButton.bottom - 2);
  const QFont previous = dc.GetFont();
  const QFont* font = m_bActive ? m_pFontActive : m_pFontInactive;
  if (font) dc.SelectFont(*font);
  // Rotated text runs along the button's height, so the height is its limit. The fitted string,
  // not the full label, is measured next, so that the box is centred on what is really drawn.
  m_strLastDrawn = NvxAdjustString(&dc, rotated ? inner.Height() : inner.Width(), m_strLabel);
  const CSize extent = dc.GetTextExtent(m_strLastDrawn);
  m_rcLastText = NvxShortcutLabelBox(m_rcButton, extent, rotated);
  if (QPainter* p = dc.painter()) {
    p->save();
    p->setFont(dc.GetFont());
    p->setPen(platform::ui::colorOf(m_bEnabled ? m_crText : m_crTextDisabled));
    const int ascent = QFontMetrics(dc.GetFont()).ascent();
    const QString text = platform::text::fromGbk(m_strLastDrawn);
    if (rotated) {
      // With the origin at the box's lower left corner and a turn of -90 degrees, x runs up the
      // button and y to the right. The ascent therefore sets the baseline in from the left edge.
      p->translate(m_rcLastText.left, m_rcLastText.bottom);
      p->rotate(-90);
      p->drawText(0, ascent, text);
    } else {
      p->drawText(m_rcLastText.left, m_rcLastText.top + ascent, text);
    }
    p->restore();
  }
  dc.SelectFont(previous);
}

/*
 * Keeps a small size box in the lower right corner of its parent and handles its painting and
 * cursor. Create makes the window, hooks the parent and places the box; after that, each WM_SIZE
 * seen by the hook calls SnapToBottomRight again.
 */
#include "Nvx/Dll/NvxSizeGripper.h"

#include "maker/qv32220/Qv32Windows.h"
#include "platform/ui/Cursor.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

IMPLEMENT_DYNCREATE(CNvxSizeGripper, CScrollBar)

namespace {
constexpr DWORD kGripperStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBS_SIZEBOX;  // 0x54000008
}

CNvxSizeGripper::CNvxSizeGripper()
    : m_hCursor(platform::ui::LoadStandardCursor(platform::ui::IDC_SIZENWSE)), m_SubclassParent(this) {}

CNvxSizeGripper::~CNvxSizeGripper() { m_hCursor = nullptr; }

BOOL CNvxSizeGripper::Create(CWnd* parent) {
  if (!parent || !parent->GetSafeHwnd()) return FALSE;
  const int id = Qv32GetNextFreeDlgItemID(parent->GetSafeHwnd());
  // The window starts with an empty rectangle. The SnapToBottomRight call below gives it its size
  // and place; without it the grip would stay invisible until the parent's next WM_SIZE.
  if (!CScrollBar::Create(kGripperStyle, RECT{}, parent, static_cast<UINT>(id))) return FALSE;
  m_SubclassParent.HookWindow(parent->GetSafeHwnd());
  SnapToBottomRight();
  return TRUE;
}

BOOL CNvxSizeGripper::DestroyWindow() { return CScrollBar::DestroyWindow(); }

void CNvxSizeGripper::SnapToBottomRight() {
  QWidget* parent = platform::ui::widgetFromHandle(GetParentHwnd());
  if (!parent || !widget()) return;
  const QRect client = parent->rect();
  // QRect::right() and bottom() name the last pixel inside, hence the + 1. A client 200 wide has
  // right() 199, which puts the grip at x 188.
  MoveWindow(client.right() + 1 - kSize, client.bottom() + 1 - kSize, kSize, kSize);
}

void CNvxSizeGripper::OnPaint() {
  QWidget* self = widget();
  QPainter painter(self);
  QStyleOption option;
  option.initFrom(self);
  // The lower-right 12 x 12 pixels of a 16 x 16 grip glyph fill the window.
  option.rect = QRect(-4, -4, 16, 16);
  self->style()->drawControl(QStyle::CE_SizeGrip, &option, &painter, self);
}

BOOL CNvxSizeGripper::OnSetCursor() {
  platform::ui::SetCursor(m_hCursor);
  return TRUE;
}

LRESULT CNvxSizeGripper::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      OnPaint();
      return 0;
    // Reports the background as erased, so the base class does not handle the message and OnPaint
    // alone draws the grip.
    case WM_ERASEBKGND: return 1;
    case WM_SETCURSOR: return OnSetCursor();
    default: return CScrollBar::WindowProc(message, wParam, lParam);
  }
}

LRESULT CNvxSizeGripper::CSubclassParent::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The parent handles the message first, so the grip is placed after the parent's own response to
  // its new size.
  const LRESULT result = CNvxSubclassWnd::WindowProc(message, wParam, lParam);
  if (message == WM_SIZE && m_pGripper) m_pGripper->SnapToBottomRight();
  return result;
}

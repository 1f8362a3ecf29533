// Moving and sizing of the controls a dialog registered, when the dialog is resized.
#include "Nvx/Dll/dialogs/NvxDialogExtensions.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// percent · delta / 100 in double precision, truncated toward zero.
int share(int percent, int delta) { return static_cast<int>(std::trunc(percent * static_cast<double>(delta) / 100.0)); }

}  // namespace

// The two axes are set apart from each other, and on each of them growing wins over moving: with
// ArrangeGrowX and ArrangeMoveX both set, only nSizeX becomes 100. The position is not filled in
// here; the flag form of AddItemToArrange takes just the percentages.
CNvxDialogExtensions::ARRANGE_ITEM CNvxDialogExtensions::ArrangeItemOfFlags(int flags, UINT id) {
  ARRANGE_ITEM item;
  item.nID = id;
  if (flags & ArrangeGrowX) item.nSizeX = 100;
  else if (flags & ArrangeMoveX) item.nMoveX = 100;
  if (flags & ArrangeGrowY) item.nSizeY = 100;
  else if (flags & ArrangeMoveY) item.nMoveY = 100;
  return item;
}

CRect CNvxDialogExtensions::ArrangedRect(const ARRANGE_ITEM& item, int dx, int dy) {
  CRect rect = item.rcInitial;
  // The move share shifts both edges, the size share the far edge alone. The far edge uses the sum
  // of the percentages, truncated once: with move 50, size 50 and dx 101, left gains 50 and right
  // 101. Truncating the shares apart would give 50 + 50 and leave the edge one pixel short.
  rect.left += share(item.nMoveX, dx);
  rect.right += share(item.nMoveX + item.nSizeX, dx);
  rect.top += share(item.nMoveY, dy);
  rect.bottom += share(item.nMoveY + item.nSizeY, dy);
  return rect;
}

CSize CNvxDialogExtensions::ArrangeDelta(CSize newSize, CSize initialSize, CSize minimumSize) {
  // Shrinking stops at the minimum: with an initial width of 400 and a minimum of 300, a new width
  // of 250 gives -100, not -150.
  const LONG width = std::max(newSize.cx, minimumSize.cx);
  const LONG height = std::max(newSize.cy, minimumSize.cy);
  return CSize(static_cast<int>(width - initialSize.cx), static_cast<int>(height - initialSize.cy));
}

// The control's present place becomes the base that later sizes are added to, so it must be
// registered while the dialog still has the initial size given to ArrangeItems. An id registered
// twice gets two records.
void CNvxDialogExtensions::AddItemToArrange(int moveXPercent, int sizeXPercent, int moveYPercent, int sizeYPercent,
                                            UINT id) {
  QWidget* window = HostControl(id);
  // The placeholder is gone once the child dialogs exist: the first child stands in.
  if (!window && id == m_nExchangeId && !m_vecChildDialogs.empty()) window = ChildWindow(m_vecChildDialogs.front());
  if (!window || !m_pHostWnd) return;
  ARRANGE_ITEM item{moveXPercent, sizeXPercent, moveYPercent, sizeYPercent, id, CRect()};
  // mapTo needs the host to be an ancestor of the window; the place is then in host coordinates
  // however deeply the control is nested.
  const QPoint at = window->mapTo(m_pHostWnd, QPoint(0, 0));
  item.rcInitial = CRect(at.x(), at.y(), at.x() + window->width(), at.y() + window->height());
  m_vecArrangeItems.push_back(item);
}

void CNvxDialogExtensions::AddItemToArrange(int anchorFlags, UINT id) {
  const ARRANGE_ITEM item = ArrangeItemOfFlags(anchorFlags, id);
  AddItemToArrange(item.nMoveX, item.nSizeX, item.nMoveY, item.nSizeY, id);
}

void CNvxDialogExtensions::RemoveItemToArrange(UINT id) {
  // Takes out the first record of the id; an unknown id changes nothing.
  auto found = std::find_if(m_vecArrangeItems.begin(), m_vecArrangeItems.end(),
                            [id](const ARRANGE_ITEM& item) { return item.nID == id; });
  if (found != m_vecArrangeItems.end()) m_vecArrangeItems.erase(found);
}

void CNvxDialogExtensions::ArrangeItems(CSize newClientSize, CSize initialClientSize, CSize minimumClientSize) {
  // The change is measured from the initial size, not from the last one, so truncation does not
  // add up over many resizes.
  const CSize delta = ArrangeDelta(newClientSize, initialClientSize, minimumClientSize);
  for (const ARRANGE_ITEM& item : m_vecArrangeItems) {
    if (item.nID == m_nExchangeId) {
      // The placeholder's record places each registered child dialog, not just the current one, so
      // a later switch finds its page already in place.
      for (const CHILD_DIALOG_ITEM& child : m_vecChildDialogs) ArrangeItem(ChildWindow(child), item, delta.cx, delta.cy);
      continue;
    }
    if (QWidget* control = HostControl(item.nID)) {
      ArrangeItem(control, item, delta.cx, delta.cy);
      control->update();
    }
  }
}

void CNvxDialogExtensions::ArrangeItem(QWidget* window, const ARRANGE_ITEM& item, int dx, int dy) {
  if (!window || !m_pHostWnd) return;
  const CRect rect = ArrangedRect(item, dx, dy);
  // The record is in host client coordinates; the window's parent may be an inner area.
  QPoint topLeft(rect.left, rect.top);
  if (QWidget* parent = window->parentWidget(); parent && parent != m_pHostWnd)
    topLeft = parent->mapFrom(m_pHostWnd, topLeft);
  window->setGeometry(topLeft.x(), topLeft.y(), rect.Width(), rect.Height());
}

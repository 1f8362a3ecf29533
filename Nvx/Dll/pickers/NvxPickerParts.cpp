/*
 * Carries the behaviour the two picker controls have in common, as free functions plus one small
 * window class. The read-only helpers keep the mix-in's flag and the widget's enabled state in
 * step, one for each direction. A button window turns a click on itself into a mouse event at the
 * centre of the picker's own button, and NvxPaintPickerFlatLook draws what the user sees there.
 * Click handling and painting split a spin window at the same row, so a change to one split needs
 * the same change in the other.
 */
#include "Nvx/Dll/pickers/NvxPickerParts.h"

#include "platform/ui/Gdi.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <cstdint>

void NvxPickerSetReadOnly(CWnd& window, CNvxInputControl& control, int readOnly) {
  // The qualified call skips virtual dispatch: the time-span control's own SetReadOnlyMode calls
  // this function, so a virtual call would recurse without end. Setting the flag first also means
  // that a WM_ENABLE caused by the next line finds the two states already in agreement.
  control.CNvxInputControl::SetReadOnlyMode(readOnly);
  if (QWidget* w = window.widget(); w && w->isEnabled() == (readOnly != 0)) w->setEnabled(readOnly == 0);
}

void NvxPickerFollowEnable(CNvxInputControl& control, WPARAM enabled) {
  // Equal truth values mean disagreement here: enabled 0 with read-only 0 gives false == false, so
  // read-only is switched on. Only the flag changes, never the window, so this cannot set off
  // another enable message.
  if ((control.GetReadOnlyMode() != 0) == (enabled != 0)) control.CNvxInputControl::SetReadOnlyMode(enabled ? 0 : 1);
}

void NvxPickerInlineRect(CNvxInputControl& control, CRect& rect, CRect& result, long width, long textHeight) {
  // Uses the cell's original height, so it must run before bottom is replaced. With textHeight 16
  // the move-up is asked for a height of 20, while the rectangle becomes 22 high.
  rect.top -= static_cast<int>(control.GetInlineMoveUp(rect.Height(), textHeight + 4));
  rect.bottom = rect.top + static_cast<int>(textHeight + 6);
  if (rect.Width() < width) rect.right = rect.left + static_cast<int>(width);
  result = rect;
}

long NvxPickerScrollBarWidth() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

namespace {

// The centre of the picker's own button for a point of a button window: the drop-down
// arrow, or the up or down button by the half of the spin window the point lies in.
QPoint PickerButtonCentre(QAbstractSpinBox* picker, CNvxPickerButtonWnd::eKind kind, bool upperHalf) {
  auto* dates = qobject_cast<QDateTimeEdit*>(picker);
  // With a calendar popup, Qt lays the date edit out as a combo box, so its arrow has to be looked
  // up as one. Without a popup even an eDropDown window falls through to the spin buttons.
  if (kind == CNvxPickerButtonWnd::eDropDown && dates && dates->calendarPopup()) {
    QStyleOptionComboBox option;
    option.initFrom(picker);
    option.editable = true;
    option.frame = picker->hasFrame();
    option.subControls = QStyle::SC_All;
    return picker->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, picker).center();
  }
  QStyleOptionSpinBox option;
  option.initFrom(picker);
  option.frame = picker->hasFrame();
  option.buttonSymbols = picker->buttonSymbols();
  option.subControls = QStyle::SC_All;
  return picker->style()
      ->subControlRect(QStyle::CC_SpinBox, &option, upperHalf ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, picker)
      .center();
}

QColor SystemColour(int index) { return platform::ui::colorOf(platform::ui::GetSysColor(index)); }

// A flat scroll arrow button (face and arrow, no 3D edge) framed in the window-frame colour.
void FlatArrowButton(QPainter& painter, QWidget* picker, const QRect& area, QStyle::PrimitiveElement arrow) {
  painter.fillRect(area, SystemColour(COLOR_BTNFACE));
  QStyleOption option;
  option.initFrom(picker);
  option.rect = area.adjusted(3, 3, -3, -3);
  picker->style()->drawPrimitive(arrow, &option, &painter, picker);
  painter.setPen(SystemColour(COLOR_WINDOWFRAME));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(area.adjusted(0, 0, -1, -1));
}

}  // namespace

BOOL CNvxPickerButtonWnd::Create(const RECT& rect, CWnd* picker, UINT id) {
  if (!picker || !picker->widget() || m_hWnd) return FALSE;
  return attachNew(new QWidget(picker->widget()), WS_CHILD | WS_VISIBLE, rect, id);
}

LRESULT CNvxPickerButtonWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: return 0;  // the picker draws the look over this window
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP: {
      QWidget* self = widget();
      auto* picker = self ? qobject_cast<QAbstractSpinBox*>(self->parentWidget()) : nullptr;
      if (!picker) return 0;
      // The cast to short keeps the sign, so a release above the window, with a negative y, still
      // counts as the upper half. At height 21 the split is 11: rows 0 to 10 go to the up button.
      const int y = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)));
      const QPoint at = PickerButtonCentre(picker, m_eKind, y < (self->height() + 1) / 2);
      const bool release = message == WM_LBUTTONUP;
      // A double click is sent as another plain press, so quick clicking still gives the picker a
      // press each time. For a release the held buttons are empty, as Qt expects.
      QMouseEvent event(release ? QEvent::MouseButtonRelease : QEvent::MouseButtonPress, QPointF(at),
                        QPointF(picker->mapToGlobal(at)), Qt::LeftButton, release ? Qt::NoButton : Qt::LeftButton,
                        Qt::NoModifier);
      QCoreApplication::sendEvent(picker, &event);
      return 0;
    }
    default: return CWnd::WindowProc(message, wParam, lParam);
  }
}

void NvxPaintPickerFlatLook(QWidget* picker, int width, int height, int spinWidth) {
  if (!picker) return;
  QPainter painter(picker);
  const QRect r(0, 0, width, height);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(SystemColour(COLOR_WINDOWFRAME));
  // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence the extra -1
  // on the right and bottom.
  painter.drawRect(r.adjusted(0, 0, -1, -1));
  painter.setPen(SystemColour(COLOR_WINDOW));
  painter.drawRect(r.adjusted(1, 1, -2, -2));
  if (spinWidth <= 0) {
    const int left = width - static_cast<int>(NvxPickerScrollBarWidth() + 2);
    FlatArrowButton(painter, picker, QRect(QPoint(left, 0), QPoint(width - 1, height - 1)), QStyle::PE_IndicatorArrowDown);
    return;
  }
  const int left = width - spinWidth - 1;
  // At height 21 the upper button has rows 0 to 10 and the lower one rows 10 to 20. They share row
  // 10, so their frames meet in a single line.
  const int upperBottom = (height + 1) / 2;  // exclusive
  FlatArrowButton(painter, picker, QRect(left, 0, width - left, upperBottom), QStyle::PE_IndicatorArrowUp);
  const int lowerTop = upperBottom - 1;
  FlatArrowButton(painter, picker, QRect(left, lowerTop, width - left, height - lowerTop), QStyle::PE_IndicatorArrowDown);
}

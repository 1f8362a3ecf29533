#include "Nvx/Dll/pickers/NvxPickerParts.h"

#include <QWidget>

void NvxPickerSetReadOnly(CWnd& window, CNvxInputControl& control, int readOnly) {
  control.CNvxInputControl::SetReadOnlyMode(readOnly);
  if (QWidget* w = window.widget(); w && w->isEnabled() == (readOnly != 0)) w->setEnabled(readOnly == 0);
}

void NvxPickerFollowEnable(CNvxInputControl& control, WPARAM enabled) {
  if ((control.GetReadOnlyMode() != 0) == (enabled != 0)) control.CNvxInputControl::SetReadOnlyMode(enabled ? 0 : 1);
}

void NvxPickerInlineRect(CNvxInputControl& control, CRect& rect, CRect& result, long width, long textHeight) {
  rect.top -= static_cast<int>(control.GetInlineMoveUp(rect.Height(), textHeight + 4));
  rect.bottom = rect.top + static_cast<int>(textHeight + 6);
  if (rect.Width() < width) rect.right = rect.left + static_cast<int>(width);
  result = rect;
}

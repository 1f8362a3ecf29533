#pragma once
// The owner-draw requests a list box or combo box gets reflected from its own handling.

#include "platform/ui/winapi/WinTypes.h"

namespace platform::ui {

// Hands OCM_DRAWITEM to the control's DrawItem and OCM_MEASUREITEM to its MeasureItem;
// false for any other message or a request without its record.
template <class Control>
bool answerOwnerDrawRequest(Control& control, UINT message, LPARAM lParam) {
  if (!lParam) return false;
  if (message == OCM_DRAWITEM) {
    control.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return true;
  }
  if (message == OCM_MEASUREITEM) {
    control.MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
    return true;
  }
  return false;
}

}  // namespace platform::ui

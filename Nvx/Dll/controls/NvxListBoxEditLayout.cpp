/*
 * Pure functions: they get each size, count and index as an argument and touch no window or shared
 * state.
 */
#include "Nvx/Dll/controls/NvxListBoxEditLayout.h"

#include <algorithm>

bool NvxListBoxEditIsManualStyle(UINT checkStyle) {
  return checkStyle == kNvxCheckStyleManual || checkStyle == kNvxCheckStyleManual3;
}

int NvxListBoxEditNextCheck(UINT checkStyle, int check) {
  const int states = checkStyle == kNvxCheckStyleAuto3 ? 3 : 2;
  // Under a two-state style a 2 must be caught here, as the formula below would give 2 % 2 + 1 = 1
  // instead of 0.
  if (check == states) return 0;
  return ((check % states) + 1 + states) % states;
}

NvxListBoxEditHit NvxListBoxEditHitFixed(CPoint point, int itemHeight, int count, int topIndex, int checkWidth,
                                         bool showChecks) {
  NvxListBoxEditHit hit;
  if (itemHeight <= 0 || point.y < 0 || point.x < 0) return hit;
  // Height 16, 10 items and top index 4 give a bottom of 96, so y = 40 hits item 4 + 2 = 6. The
  // wide type keeps long lists from overflowing.
  const long long bottom = static_cast<long long>(itemHeight) * (count - topIndex);
  if (point.y >= bottom) return hit;
  hit.item = topIndex + point.y / itemHeight;
  hit.inCheck = showChecks && point.x < checkWidth + 2;
  return hit;
}

int NvxListBoxEditMinimumItemHeight(int checkHeight, int textHeight, bool withStrings) {
  // An image 11 high needs 12; a text 16 high raises that to 16.
  return withStrings ? std::max(checkHeight + 1, textHeight) : checkHeight + 1;
}

CRect NvxListBoxEditToolbarRect(const CRect& listBox, int toolbarHeight, int buttonsRight) {
  return CRect(listBox.right - buttonsRight, listBox.top - toolbarHeight, listBox.right, listBox.top);
}

NvxListBoxEditButtons NvxListBoxEditButtonStates(bool enabled, int count, int selection) {
  NvxListBoxEditButtons buttons;
  if (!enabled) return buttons;
  const bool selected = selection >= 0 && selection < count;
  buttons.insert = true;
  buttons.remove = selected;
  buttons.up = selected && selection > 0;
  buttons.down = selected && selection < count - 1;
  return buttons;
}

/*
 * Works out the control's rectangles from plain numbers, without a window or device context.
 * NvxShortcutButton gives each button's extent along the stacking direction, NvxShortcutLayout
 * lines those extents up, and NvxShortcutLabelBox places a label inside a finished button.
 */
#include "Nvx/Dll/NvxShortcutLayout.h"

#include <algorithm>

NvxShortcutButtonSize NvxShortcutButton(CSize inactiveExtent, CSize activeExtent, bool showVertical) {
  // Extents 40 x 12 and 44 x 12 pick the second: stacked top to bottom the button is 49 x 17, side
  // by side 17 x 49, and the extent is 17 both times.
  const bool useActive = activeExtent.cx > inactiveExtent.cx ||
                         (activeExtent.cx == inactiveExtent.cx && activeExtent.cy > inactiveExtent.cy);
  const CSize text = useActive ? activeExtent : inactiveExtent;
  NvxShortcutButtonSize button;
  if (showVertical) {
    button.size = CSize(text.cx + 5, text.cy + 5);
    button.extent = button.size.cy;
  } else {
    button.size = CSize(text.cy + 5, text.cx + 5);
    button.extent = button.size.cx;
  }
  return button;
}

std::vector<NvxShortcutPlace> NvxShortcutLayout(const std::vector<int>& buttonExtents, UINT active, CSize client,
                                                bool showVertical) {
  int used = 0;
  for (int extent : buttonExtents) used += extent;
  const int available = showVertical ? client.cy : client.cx;
  // Three buttons of 20 in a height of 200 leave 140. With bar 1 active the buttons start at 0, 20
  // and 180, and its window spans 40 to 180. An active index that matches no bar leaves every
  // window empty; buttons that need more than the client has run past its end.
  const int freeLength = std::max(0, available - used);
  std::vector<NvxShortcutPlace> places;
  int pos = 0;
  for (std::size_t index = 0; index < buttonExtents.size(); ++index) {
    const int area = index == active ? freeLength : 0;
    NvxShortcutPlace place;
    if (showVertical) {
      place.button = CRect(0, pos, client.cx, pos + buttonExtents[index]);
      place.window = CRect(0, place.button.bottom, client.cx, place.button.bottom + area);
      pos = place.window.bottom;
    } else {
      place.button = CRect(pos, 0, pos + buttonExtents[index], client.cy);
      place.window = CRect(place.button.right, 0, place.button.right + area, client.cy);
      pos = place.window.right;
    }
    places.push_back(place);
  }
  return places;
}

CRect NvxShortcutLabelBox(const CRect& button, CSize text, bool rotated) {
  CRect box = button;
  if (!rotated) {
    box.left += 4, box.right -= 4, box.top += 2, box.bottom -= 2;
    if (text.cx < box.Width()) box.left += (box.Width() - text.cx) / 2;
    if (text.cy < box.Height()) box.top += (box.Height() - text.cy) / 2;
  } else {
    // A 20 x 100 button with text 60 x 12 gives left 4, top 20 and bottom 80. The bottom is set
    // too because rotated drawing starts there; text too long for the box keeps the plain margins.
    box.left += 2, box.right -= 2, box.top += 4, box.bottom -= 4;
    if (text.cy < box.Width()) box.left += (box.Width() - text.cy) / 2;
    if (text.cx < box.Height()) {
      box.top += (box.Height() - text.cx) / 2;
      box.bottom = box.top + text.cx;
    }
  }
  return box;
}

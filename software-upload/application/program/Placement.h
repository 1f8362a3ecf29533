#pragma once
// The main window's placement rule: a stored rectangle is used only when it lies well inside
// the work area. A rectangle narrower than 250 or lower than 150 pixels, or one whose left
// edge is less than 250 pixels from the work area's right end (150 from its bottom), is not
// used; the window then opens where the system places new windows.

namespace fenlo {

struct Placement {
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
};

// Fits placement into the work area; true when the stored placement must be ignored.
bool CheckPlacement(Placement& placement, int workWidth, int workHeight);

}  // namespace fenlo

/*
 * Clamps a stored window rectangle into the work area in place and reports whether it must be
 * ignored; test the result before using the rectangle.
 */
#include "software-upload/application/program/Placement.h"

namespace fenlo {

bool CheckPlacement(Placement& p, int workWidth, int workHeight) {
  if (p.x < 0) p.x = 0;
  if (p.y < 0) p.y = 0;
  bool ignore = false;
  // With a work width of 1920, x = 1670 still passes and 1671 is refused.
  if (p.x + 250 > workWidth) {
    p.x = 0;
    ignore = true;
  }
  if (p.y + 150 > workHeight) {
    p.y = 0;
    ignore = true;
  }
  if (p.x + p.cx > workWidth) p.cx = workWidth - p.x;
  if (p.y + p.cy > workHeight) p.cy = workHeight - p.y;
  if (p.cx < 250) {
    p.cx = workWidth - p.x;
    ignore = true;
  }
  if (p.cy < 150) {
    p.cy = workHeight - p.y;
    ignore = true;
  }
  return ignore;
}

}  // namespace fenlo

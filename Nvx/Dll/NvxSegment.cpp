/*
 * Computes crossings of segments from their slopes and intercepts, and clips a segment by crossing
 * it with the four edges of a rectangle. Intersect and ClipToRect share intersectWith, which
 * handles vertical segments apart because their slope is only a ±DBL_MAX marker. ClipToRect works
 * out its own slope and intercept once and reuses them for each edge.
 */
#include "Nvx/Dll/NvxSegment.h"

#include <cfloat>

namespace {

// The bounds may come in either order, since segments run in any direction: 3 lies within 5 and 1.
template <class T>
bool withinRange(T value, T a, T b) {
  return a <= b ? (a <= value && value <= b) : (b <= value && value <= a);
}

template <class T>
int signOf(T value) {
  return (value > 0) - (value < 0);
}

// E crossed with S, whose slope and intercept are given.
template <class T>
BOOL intersectWith(const CNvxSegment<T>& e, const CNvxSegment<T>& s, T slopeS, T interceptS,
                   CNvxPoint<T>& result) {
  const T slopeE = e.Slope();
  if (slopeE == slopeS) return FALSE;  // parallel, two vertical ones running the same way too
  T x, y;
  if (e.IsVertical()) {
    x = e.x1;
    if ((s.x1 < x && s.x2 < x) || (s.x1 > x && s.x2 > x)) return FALSE;
    y = x * slopeS + interceptS;
  } else if (s.IsVertical()) {
    x = s.x1;
    if ((e.x1 < x && e.x2 < x) || (e.x1 > x && e.x2 > x)) return FALSE;
    y = x * slopeE + e.Intercept();
  } else {
    // Equates the two lines. For y = x and y = 4 - x this gives (4 - 0) / (1 - (-1)) = 2.
    x = (interceptS - e.Intercept()) / (slopeE - slopeS);
    if (!withinRange(x, e.x1, e.x2) || !withinRange(x, s.x1, s.x2)) return FALSE;
    y = x * slopeE + e.Intercept();
  }
  // Needed above all for a vertical segment, where the x test says nothing about how far it
  // reaches up or down.
  if (!withinRange(y, e.y1, e.y2) || !withinRange(y, s.y1, s.y2)) return FALSE;
  result = {x, y};
  return TRUE;
}

}  // namespace

template <class T>
T CNvxSegment<T>::Slope() const {
  // Avoids dividing by zero. The sign keeps the direction: rising y gives DBL_MAX, falling y or a
  // single point gives -DBL_MAX.
  if (x2 - x1 == 0) return y2 <= y1 ? -DBL_MAX : DBL_MAX;
  return (y2 - y1) / (x2 - x1);
}

template <class T>
T CNvxSegment<T>::Intercept() const {
  if (x2 - x1 == 0) return Slope();
  return y1 - Slope() * x1;
}

template <class T>
BOOL CNvxSegment<T>::Intersect(const CNvxSegment& other, CNvxPoint<T>& result) const {
  return intersectWith(*this, other, other.Slope(), other.Intercept(), result);
}

template <class T>
BOOL CNvxSegment<T>::ClipToRect(const CNvxRect<T>& rect, CNvxSegment& result) const {
  const T slope = Slope();
  const T intercept = Intercept();
  const CNvxSegment edges[] = {LeftEdge(rect), TopEdge(rect), RightEdge(rect), BottomEdge(rect)};
  CNvxPoint<T> found[2];
  int count = 0;
  for (const CNvxSegment& edge : edges) {
    CNvxPoint<T> crossing;
    if (!intersectWith(edge, *this, slope, intercept, crossing)) continue;
    // A segment through a corner meets two edges in the same point.
    if (count == 1 && crossing.x == found[0].x && crossing.y == found[0].y) continue;
    found[count++] = crossing;
    if (count == 2) break;
  }
  if (count == 0) return FALSE;
  if (count == 1) {
    // With one crossing, the end inside the rectangle completes the part. For (5,5) to (15,5) in
    // the rectangle 0, 0, 10, 10 the right edge gives (10,5) and the first end gives (5,5).
    if (rect.PtInRect(x1, y1)) {
      found[1] = {x1, y1};
    } else if (rect.PtInRect(x2, y2)) {
      found[1] = {x2, y2};
    } else {
      return FALSE;
    }
  }
  result = {found[0].x, found[0].y, found[1].x, found[1].y};
  // Crossings are found in edge order, not along the segment. In the example above the result runs
  // from x 10 to 5 while the segment runs from 5 to 15, so the ends are swapped. A horizontal
  // segment has no y direction, hence the test on x.
  const bool reversed = y1 == y2 ? signOf(result.x2 - result.x1) != signOf(x2 - x1)
                                 : signOf(result.y2 - result.y1) != signOf(y2 - y1);
  if (reversed) result = {result.x2, result.y2, result.x1, result.y1};
  return !result.IsNull();
}

template struct CNvxSegment<double>;

#pragma once
// CNvxRect: a rectangle over double coordinates, left, top, right, bottom. It is not kept
// normalised: a logical rectangle whose top lies above its bottom in value (top > bottom)
// has an upward y axis, the usual case for survey coordinates. Width and height are signed.

#include "Nvx/Dll/NvxCompare.h"
#include "Nvx/Dll/NvxPoint.h"
#include "platform/ui/winapi/GdiTypes.h"

#include <algorithm>
#include <climits>

// The nearest pixel coordinate, halves away from zero, held at the limits of int.
inline int NvxRoundToInt(double value) {
  return static_cast<int>(std::clamp<long>(NvxRoundToLong(value), INT_MIN, INT_MAX));
}

template <class T>
struct CNvxRect {
  T left{};
  T top{};
  T right{};
  T bottom{};

  CNvxRect() = default;
  CNvxRect(T l, T t, T r, T b) : left(l), top(t), right(r), bottom(b) {}
  explicit CNvxRect(const RECT& r) : left(r.left), top(r.top), right(r.right), bottom(r.bottom) {}

  T Width() const { return right - left; }
  T Height() const { return bottom - top; }
  // Only an exactly zero width or height is empty: a reversed rectangle is not.
  BOOL IsEmpty() const { return Width() == 0 || Height() == 0; }
  BOOL IsNormalized() const { return left < right && top < bottom; }
  CNvxPoint<T> Center() const { return {(left + right) / 2, (top + bottom) / 2}; }
  BOOL IsEqual(const CNvxRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  void Inflate(T dx, T dy) { left -= dx, top -= dy, right += dx, bottom += dy; }
  void Deflate(T dx, T dy) { left += dx, top += dy, right -= dx, bottom -= dy; }
  void Deflate(const CNvxRect& margins) {
    left += margins.left, top += margins.top, right -= margins.right, bottom -= margins.bottom;
  }
  void Offset(const CNvxPoint<T>& by) { left += by.x, right += by.x, top += by.y, bottom += by.y; }
  void Normalize() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }
  // Borders included, on a normalised copy.
  BOOL PtInRect(T x, T y) const {
    CNvxRect n = *this;
    n.Normalize();
    return n.left <= x && x <= n.right && n.top <= y && y <= n.bottom;
  }
  void OrientLike(const CNvxRect& reference) {
    if ((left < right) != (reference.left < reference.right)) std::swap(left, right);
    if ((top < bottom) != (reference.top < reference.bottom)) std::swap(top, bottom);
  }
  // Both rectangles normalised. The overlap, or all zero and FALSE when there is none.
  BOOL IntersectWith(const CNvxRect& other) {
    CNvxRect overlap(std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                     std::min(bottom, other.bottom));
    if (overlap.left < overlap.right && overlap.top < overlap.bottom) {
      *this = overlap;
      return TRUE;
    }
    *this = CNvxRect();
    return FALSE;
  }
  // Both normalised, borders included.
  BOOL Contains(const CNvxRect& other) const {
    return left <= other.left && other.right <= right && top <= other.top && other.bottom <= bottom;
  }
  CRect ToCRect() const {
    return CRect(NvxRoundToInt(left), NvxRoundToInt(top), NvxRoundToInt(right), NvxRoundToInt(bottom));
  }
};

// A point rounded to the nearest pixel (halves away from zero).
inline CPoint NvxToCPoint(const CNvxPoint<double>& p) {
  return CPoint(NvxRoundToInt(p.x), NvxRoundToInt(p.y));
}

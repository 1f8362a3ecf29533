#pragma once
// CNvxSegment: a plane segment from (x1, y1) to (x2, y2) over double coordinates, its slope
// and intercept (a vertical one has ±DBL_MAX for both), the crossing with another segment
// and the part inside a rectangle, kept in the segment's direction.

#include "Nvx/Dll/NvxPoint.h"
#include "Nvx/Dll/NvxRect.h"
#include "Nvx/Dll/NvxResource.h"

template <class T>
struct CNvxSegment {
  T x1{};
  T y1{};
  T x2{};
  T y2{};

  CNvxSegment() = default;
  CNvxSegment(T ax, T ay, T bx, T by) : x1(ax), y1(ay), x2(bx), y2(by) {}

  T Slope() const;
  T Intercept() const;
  BOOL IsVertical() const { return x1 == x2; }
  BOOL IsNull() const { return x2 - x1 == 0 && y2 - y1 == 0; }
  T LengthSquared() const { return (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1); }
  // This segment is E, other is S; borders of both included.
  BOOL Intersect(const CNvxSegment& other, CNvxPoint<T>& result) const;
  // The part inside rect: fails when the segment does not cross an edge (also when it lies
  // wholly inside: callers test both ends first) or when the part is a point.
  BOOL ClipToRect(const CNvxRect<T>& rect, CNvxSegment& result) const;

  static CNvxSegment LeftEdge(const CNvxRect<T>& r) { return {r.left, r.top, r.left, r.bottom}; }
  static CNvxSegment TopEdge(const CNvxRect<T>& r) { return {r.left, r.top, r.right, r.top}; }
  static CNvxSegment RightEdge(const CNvxRect<T>& r) { return {r.right, r.top, r.right, r.bottom}; }
  static CNvxSegment BottomEdge(const CNvxRect<T>& r) { return {r.left, r.bottom, r.right, r.bottom}; }
};

extern template struct NVX_API CNvxSegment<double>;

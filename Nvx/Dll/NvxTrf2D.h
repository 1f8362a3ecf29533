#pragma once
// NVXTRF2D: one plane similarity (shift, rotation, one scale for both axes) from a source
// system to a target system with its inverse, either axis of either side optionally
// reversed; estimated by least squares from pairs of points or from two rectangles.
// A scale of exactly 0 (the constructed record) fails every mapping.
// NvxFitRectToAspect: a rectangle shrunk about its centre to a reference's aspect ratio.

#include "Nvx/Dll/NvxPoint.h"
#include "Nvx/Dll/NvxRect.h"
#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxSegment.h"

#include <vector>

using CNvxPointD = CNvxPoint<double>;
using CNvxRectD = CNvxRect<double>;
using CNvxSegmentD = CNvxSegment<double>;

struct NVX_API NVXTRF2D {
  int centroidReduction = 1;  // 1: source coordinates reduced to their centroid first
  double shiftX = 0, shiftY = 0;
  double rotation = 0;  // -atan2(b, a), radians
  double scale = 0;
  double originX = 0, originY = 0;
  double targetOriginX = 0, targetOriginY = 0;
  double a = 0, b = 0;
  double sourceSignX = 1.0, sourceSignY = 1.0;
  double inverseOriginX = 0, inverseOriginY = 0;
  double inverseA = 0, inverseB = 0;
  double targetSignX = 1.0, targetSignY = 1.0;

  // The lists are taken by value: the flips are applied to them.
  BOOL Determine(std::vector<CNvxPointD> source, std::vector<CNvxPointD> target, BOOL flipSourceX,
                 BOOL flipSourceY, BOOL flipTargetX, BOOL flipTargetY);
  // Corner onto corner; with orient a reversed axis of either rectangle is flipped first.
  BOOL DetermineFromRects(const CNvxRectD& source, const CNvxRectD& target, BOOL orient);

  BOOL Forward(double x, double y, double& outX, double& outY) const;
  BOOL Inverse(double x, double y, double& outX, double& outY) const;
  BOOL Forward(CNvxPointD& point) const { return Forward(point.x, point.y, point.x, point.y); }
  BOOL Inverse(CNvxPointD& point) const { return Inverse(point.x, point.y, point.x, point.y); }
  BOOL Forward(CNvxSegmentD& s) const { return Forward(s.x1, s.y1, s.x1, s.y1) && Forward(s.x2, s.y2, s.x2, s.y2); }
  BOOL Inverse(CNvxSegmentD& s) const { return Inverse(s.x1, s.y1, s.x1, s.y1) && Inverse(s.x2, s.y2, s.x2, s.y2); }
  BOOL Forward(CNvxRectD& r) const {
    return Forward(r.left, r.top, r.left, r.top) && Forward(r.right, r.bottom, r.right, r.bottom);
  }
  BOOL Inverse(CNvxRectD& r) const {
    return Inverse(r.left, r.top, r.left, r.top) && Inverse(r.right, r.bottom, r.right, r.bottom);
  }
};

// With absolute, a negative reference ratio counts as positive. Fails when the reference has
// a zero width or height or the rectangle is empty.
NVX_API BOOL NvxFitRectToAspect(CNvxRectD& rect, const CNvxRectD& reference, BOOL absolute);

// In-place Gauss-Jordan exchange of a 4 x 4 matrix, rows pivoted by their scaled size; FALSE
// when it is singular (largest scaled pivot below 1e-14, or a pivot of exactly 0).
NVX_API BOOL NvxInvertMatrix4(double m[4][4]);

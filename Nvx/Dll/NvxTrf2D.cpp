/*
 * Fits a similarity transform to point pairs and maps coordinates both ways with it. Determine
 * builds the least-squares equations, solves them through NvxInvertMatrix4 and stores forward and
 * inverse coefficients together, so Forward and Inverse only evaluate them. Axis flips are kept as
 * signs of 1 or -1 outside the fitted part. Determine or DetermineFromRects must succeed before a
 * fresh record can map anything.
 */
#include "Nvx/Dll/NvxTrf2D.h"

#include <cmath>
#include <utility>

BOOL NvxInvertMatrix4(double m[4][4]) {
  constexpr int n = 4;
  int exchanged[n];
  for (int k = 0; k < n; ++k) {
    int pivotRow = k;
    double best = -1.0;
    for (int i = k; i < n; ++i) {
      double rowSum = 0;
      for (int j = k; j < n; ++j) rowSum += std::fabs(m[i][j]);
      // Judging a candidate against its own row's size keeps a large row from winning by magnitude
      // alone: (1, 1) scores 0.5 and (10, 990) only 0.01. A row of zeros scores 0.
      const double ratio = rowSum > 0 ? std::fabs(m[i][k]) / rowSum : 0.0;
      if (ratio > best) best = ratio, pivotRow = i;
    }
    // Earlier steps have already overwritten the matrix by now, so its contents are not usable
    // after FALSE.
    if (best < 1e-14 || m[pivotRow][k] == 0) return FALSE;
    exchanged[k] = pivotRow;
    if (pivotRow != k) {
      for (int j = 0; j < n; ++j) std::swap(m[k][j], m[pivotRow][j]);
    }
    const double p = m[k][k];
    // Solves the pivot row for its own unknown. The other rows are then updated by substituting
    // this result.
    for (int j = 0; j < n; ++j) {
      if (j != k) m[k][j] = -m[k][j] / p;
    }
    for (int r = 0; r < n; ++r) {
      if (r == k) continue;
      for (int j = 0; j < n; ++j) {
        if (j != k) m[r][j] += m[r][k] * m[k][j];
      }
    }
    // Column k is divided only now because the substitution above still needs its old values.
    for (int r = 0; r < n; ++r) {
      if (r != k) m[r][k] /= p;
    }
    m[k][k] = 1.0 / p;
  }
  // The row exchanges permuted the right-hand side: undo them on the columns.
  for (int k = n - 2; k >= 0; --k) {
    // Exchanges are undone last to first. The final step had a single candidate row and so never
    // exchanged, which is why the loop starts at n - 2.
    if (exchanged[k] == k) continue;
    for (int r = 0; r < n; ++r) std::swap(m[r][k], m[r][exchanged[k]]);
  }
  return TRUE;
}

BOOL NVXTRF2D::Determine(std::vector<CNvxPointD> source, std::vector<CNvxPointD> target, BOOL flipSourceX,
                         BOOL flipSourceY, BOOL flipTargetX, BOOL flipTargetY) {
  if (source.empty() || source.size() != target.size()) return FALSE;
  sourceSignX = flipSourceX ? -1.0 : 1.0;
  sourceSignY = flipSourceY ? -1.0 : 1.0;
  targetSignX = flipTargetX ? -1.0 : 1.0;
  targetSignY = flipTargetY ? -1.0 : 1.0;
  if (flipSourceX || flipSourceY) {
    for (CNvxPointD& p : source) p.x *= sourceSignX, p.y *= sourceSignY;
  }
  if (flipTargetX || flipTargetY) {
    for (CNvxPointD& p : target) p.x *= targetSignX, p.y *= targetSignY;
  }
  // One pair fixes only a shift, so rotation is set to 0 and scale to 1.
  if (source.size() == 1) {
    shiftX = target[0].x - source[0].x;
    shiftY = target[0].y - source[0].y;
    rotation = 0;
    scale = 1.0;
    originX = centroidReduction == 1 ? source[0].x : 0.0;
    originY = centroidReduction == 1 ? source[0].y : 0.0;
    targetOriginX = originX + shiftX;
    targetOriginY = originY + shiftY;
    a = 1, b = 0;
    inverseOriginX = targetOriginX, inverseOriginY = targetOriginY;
    inverseA = 1, inverseB = 0;
    return TRUE;
  }
  double ox = 0, oy = 0;
  // Measured from the centroid, the dx and dy sums cancel apart from rounding, which nearly
  // decouples the shift from a and b and helps with large coordinates.
  if (centroidReduction == 1) {
    for (const CNvxPointD& p : source) ox += p.x, oy += p.y;
    ox /= static_cast<double>(source.size());
    oy /= static_cast<double>(source.size());
  }
  double count = 0, sumDx = 0, sumDy = 0, sumSquares = 0;
  double rhs[4] = {0, 0, 0, 0};
  for (std::size_t i = 0; i < source.size(); ++i) {
    const double dx = source[i].x - ox, dy = source[i].y - oy;
    const double X = target[i].x, Y = target[i].y;
    count += 1;
    sumDx += dx, sumDy += dy, sumSquares += dx * dx + dy * dy;
    // Source (0,0), (2,0) and target (10,10), (14,10) have centroid (1,0), sumSquares 2 and rhs
    // {24, 20, 4, 0}. The solution is X0 = 12, Y0 = 10, a = 2, b = 0.
    rhs[0] += X, rhs[1] += Y, rhs[2] += dx * X + dy * Y, rhs[3] += dx * Y - dy * X;
  }
  // Normal equations of X = X0 + a dx - b dy, Y = Y0 + b dx + a dy.
  double normal[4][4] = {{count, 0, sumDx, -sumDy},
                         {0, count, sumDy, sumDx},
                         {sumDx, sumDy, sumSquares, 0},
                         {-sumDy, sumDx, 0, sumSquares}};
  // Source points that all coincide determine neither scale nor rotation and make this matrix
  // singular.
  if (!NvxInvertMatrix4(normal)) return FALSE;
  double params[4];
  for (int r = 0; r < 4; ++r) {
    params[r] = 0;
    for (int c = 0; c < 4; ++c) params[r] += normal[r][c] * rhs[c];
  }
  const double m2 = params[2] * params[2] + params[3] * params[3];
  // Target points that all coincide fit a scale of 0, which has no inverse. Written this way, the
  // test also rejects NaN.
  if (!(m2 > 0)) return FALSE;
  originX = ox, originY = oy;
  targetOriginX = params[0], targetOriginY = params[1];
  a = params[2], b = params[3];
  shiftX = targetOriginX - originX;
  shiftY = targetOriginY - originY;
  rotation = -std::atan2(b, a);
  scale = std::sqrt(m2);
  inverseOriginX = targetOriginX, inverseOriginY = targetOriginY;
  // Dividing by the squared scale inverts the rotation and scale part: a = 2, b = 0 gives inverseA
  // = 0.5. inverseB keeps the sign of b, and Inverse applies it with the opposite sign.
  inverseA = a / m2, inverseB = b / m2;
  return TRUE;
}

BOOL NVXTRF2D::DetermineFromRects(const CNvxRectD& source, const CNvxRectD& target, BOOL orient) {
  const auto corners = [](const CNvxRectD& r) {
    return std::vector<CNvxPointD>{{r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}};
  };
  // A similarity without flips cannot mirror, so a reversed axis needs its sign. With orient, left
  // 10 and right 0 become -10 and 0, which ascend again.
  return Determine(corners(source), corners(target), orient && source.left > source.right,
                   orient && source.top > source.bottom, orient && target.left > target.right,
                   orient && target.top > target.bottom);
}

BOOL NVXTRF2D::Forward(double x, double y, double& outX, double& outY) const {
  if (scale == 0) return FALSE;
  // The source signs come before the fitted part and the target signs after it. Inverse takes them
  // in the reverse order, and a sign of 1 or -1 undoes itself.
  const double dx = x * sourceSignX - originX, dy = y * sourceSignY - originY;
  const double X = dx * a - dy * b + targetOriginX;
  const double Y = dy * a + dx * b + targetOriginY;
  outX = X * targetSignX;
  outY = Y * targetSignY;
  return TRUE;
}

BOOL NVXTRF2D::Inverse(double x, double y, double& outX, double& outY) const {
  if (scale == 0) return FALSE;
  const double dX = x * targetSignX - inverseOriginX, dY = y * targetSignY - inverseOriginY;
  const double sx = dY * inverseB + dX * inverseA + originX;
  const double sy = originY - dX * inverseB + dY * inverseA;
  outX = sx * sourceSignX;
  outY = sy * sourceSignY;
  return TRUE;
}

BOOL NvxFitRectToAspect(CNvxRectD& rect, const CNvxRectD& reference, BOOL absolute) {
  const double width = reference.right - reference.left, height = reference.bottom - reference.top;
  if (width == 0 || height == 0) return FALSE;
  double ratio = width / height;
  if (absolute && ratio < 0) ratio = -ratio;
  if (rect.IsEmpty()) return FALSE;
  const double w = rect.Width(), h = rect.Height();
  const double r = w / h;
  // Only the side that is too long gets cut, half at each end. A 200 x 100 rectangle fitted to
  // ratio 1 loses (200 - 100) / 2 = 50 on the left and on the right.
  if (ratio < r) {
    const double by = (w - h * ratio) / 2;
    rect.left += by, rect.right -= by;
  } else if (ratio > r) {
    const double by = (h - w / ratio) / 2;
    rect.top += by, rect.bottom -= by;
  }
  return TRUE;
}

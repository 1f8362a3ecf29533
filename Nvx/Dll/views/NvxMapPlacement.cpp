/*
 * Computes, without touching a view, how a georeferenced image is placed and which part of it is
 * drawn. Placement either copies the image or turns it, then derives the world extent of the
 * resulting bitmap. That extent and the bitmap rectangle give the map transformation, which the
 * drawing step uses to clip the visible area and find its target on the device. Results are handed
 * over through reference parameters, with FALSE for a failure.
 */
#include "Nvx/Dll/views/NvxMapPlacement.h"

#include "Nvx/Dll/NvxCompare.h"

#include <cstring>
#include <vector>

namespace {

std::vector<CNvxPointD> cornersOf(const CNvxRectD& r) {
  return {{r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}};
}

bool axisParallel(const CNvxPointD c[4]) {
  // With the order top-left, top-right, bottom-left, bottom-right, each side must share one
  // coordinate within the tolerance of NvxIsEqual.
  return NvxIsEqual(c[0].x, c[2].x) && NvxIsEqual(c[0].y, c[1].y) && NvxIsEqual(c[1].x, c[3].x) &&
         NvxIsEqual(c[2].y, c[3].y);
}

}  // namespace

BOOL NvxTurnImage(const CNvxDib& image, float rotation, COLORREF background, CNvxDib& turned, CNvxPointD corners[4]) {
  // The turn and its corners agree in the picture's coordinates for bitmaps stored bottom
  // line first: a top-down image is restored that way first.
  if (!image.IsTopDown()) return turned.CopyFromDibStretch(&image, rotation, 1.0f, TRUE, TRUE, background, corners);
  const int w = image.GetWidth(), h = image.GetHeight();
  CNvxDib bottomUp;
  if (!bottomUp.Create(w, h)) return FALSE;
  for (int y = 0; y < h; ++y)
    std::memcpy(bottomUp.GetCrBits() + static_cast<std::size_t>(h - 1 - y) * w,
                image.GetCrBits() + static_cast<std::size_t>(y) * w, static_cast<std::size_t>(w) * 4);
  return turned.CopyFromDibStretch(&bottomUp, rotation, 1.0f, TRUE, TRUE, background, corners);
}

BOOL NvxPlaceMapByCorners(const CNvxDib& image, const CNvxPointD corners[4], BOOL yUpwards, COLORREF background,
                          NVX_MAP_PLACEMENT& placement) {
  if (!corners || image.GetWidth() <= 0 || image.GetHeight() <= 0) return FALSE;
  const CNvxRectD imageRect(0, 0, image.GetWidth(), image.GetHeight());
  const std::vector<CNvxPointD> world(corners, corners + 4);
  // Everything is built in a local result, so a failed placement leaves the caller's record as it
  // was.
  NVX_MAP_PLACEMENT result;
  if (axisParallel(corners)) {
    if (!result.dib.Create(&image)) return FALSE;
    result.dibRect = imageRect;
    result.mapExt = CNvxRectD(corners[0].x, corners[0].y, corners[3].x, corners[3].y);
    placement = std::move(result);
    return TRUE;
  }
  NVXTRF2D t1;
  // The first fit serves only to find the angle; the extent comes from a second fit, made on the
  // turned bitmap's corners.
  if (!t1.Determine(cornersOf(imageRect), world, FALSE, yUpwards, FALSE, FALSE)) return FALSE;
  result.rotation = static_cast<float>(yUpwards ? t1.rotation : -t1.rotation);
  CNvxPointD turned[4];
  if (!NvxTurnImage(image, result.rotation, background, result.dib, turned)) return FALSE;
  result.dibRect = CNvxRectD(0, 0, result.dib.GetWidth(), result.dib.GetHeight());
  if (result.dibRect.IsEmpty()) return FALSE;
  NVXTRF2D t2;
  if (!t2.Determine(std::vector<CNvxPointD>(turned, turned + 4), world, FALSE, yUpwards, FALSE, FALSE)) return FALSE;
  // The turned bitmap is larger than the image, so its own two opposite corners are carried into
  // world coordinates to get the extent.
  CNvxPointD first{result.dibRect.left, result.dibRect.top}, second{result.dibRect.right, result.dibRect.bottom};
  if (!t2.Forward(first) || !t2.Forward(second)) return FALSE;
  result.mapExt = CNvxRectD(first.x, first.y, second.x, second.y);
  result.trfImgAvail =
      result.trfImg.Determine(cornersOf(imageRect), std::vector<CNvxPointD>(turned, turned + 4), FALSE, FALSE, FALSE,
                              FALSE);
  placement = std::move(result);
  return TRUE;
}

BOOL NvxDetermineTrfMap(const CNvxRectD& dibRect, const CNvxRectD& mapExt, NVXTRF2D& trfMap) {
  if (dibRect.IsEmpty() || mapExt.IsEmpty()) return FALSE;
  CNvxRectD fitted = dibRect;
  if (!NvxFitRectToAspect(fitted, mapExt, TRUE)) return FALSE;
  return trfMap.DetermineFromRects(mapExt, fitted, TRUE);
}

BOOL NvxMapBlendAlpha(double blend, BYTE maxAlpha, BYTE& alpha) {
  // Written as a negation so that NaN is refused too.
  if (!(blend >= 0.0 && blend <= 1.0)) return FALSE;
  alpha = static_cast<BYTE>(maxAlpha * blend);
  return TRUE;
}

BOOL NvxMapDrawRects(const CNvxZoomState& zoom, const NVXTRF2D& trfMap, const CNvxRectD& dibRect,
                     const CNvxRectD& mapRectDP, CRect& source, CRect& destination) {
  CNvxRectD m = mapRectDP;
  if (!zoom.DPtoLP(m) || !trfMap.Forward(m)) return FALSE;
  CNvxRectD normalised = m;
  normalised.Normalize();
  CNvxRectD target = mapRectDP;
  // When the bitmap covers the whole view, the target stays exactly mapRectDP and avoids rounding
  // from a trip back. Otherwise, for a bitmap of 0 to 100 and a wanted -20 to 60, the source
  // becomes 0 to 60 and the target is recomputed from it.
  if (!dibRect.Contains(normalised)) {
    if (!normalised.IntersectWith(dibRect)) return FALSE;
    // Clipping needs ordered edges; the original direction is restored so that the way back to
    // device coordinates keeps its orientation.
    normalised.OrientLike(m);
    m = normalised;
    target = m;
    if (!trfMap.Inverse(target) || !zoom.LPtoDP(target)) return FALSE;
  }
  source = m.ToCRect();
  destination = target.ToCRect();
  return TRUE;
}

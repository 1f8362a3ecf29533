#pragma once
// Where the map of a map view lies and what of it is drawn, without a window: the bitmap
// placed by the world coordinates of its four corners (turned once so that it is drawn
// axis-parallel), the map transformation LP -> MP (the map extent filling the bitmap with
// one scale), the fade of a blend, and the source and destination rectangles of a drawing.
// Coordinate systems: DP and LP of the zoom view, MP (pixels of the bitmap drawn) and IP
// (pixels of the image as loaded).

#include "Nvx/Dll/NvxDib.h"
#include "Nvx/Dll/NvxTrf2D.h"
#include "Nvx/Dll/views/NvxZoomState.h"

// The result of placing an image; kept by the view only when the placement succeeded.
struct NVX_API NVX_MAP_PLACEMENT {
  CNvxDib dib;          // the image as loaded, turned for a rotated placement
  CNvxRectD dibRect;    // (0, 0, width, height) of dib, MP
  CNvxRectD mapExt;     // LP
  float rotation = 0;   // radians
  NVXTRF2D trfImg;      // IP -> MP
  BOOL trfImgAvail = FALSE;
};

// corners: top-left, top-right, bottom-left, bottom-right of the image in world coordinates.
// Axis-parallel corners set the extent and turn nothing. The image is the one as loaded,
// never an earlier result, so placing twice gives what placing once gives.
NVX_API BOOL NvxPlaceMapByCorners(const CNvxDib& image, const CNvxPointD corners[4], BOOL yUpwards,
                                  COLORREF background, NVX_MAP_PLACEMENT& placement);

// The image turned by rotation at scale 1 into a bitmap that holds all of it, uncovered parts
// in the background colour; corners: where the image's corners (top-left, top-right,
// bottom-left, bottom-right) now lie, in picture coordinates (MP runs down the bitmap).
NVX_API BOOL NvxTurnImage(const CNvxDib& image, float rotation, COLORREF background, CNvxDib& turned,
                          CNvxPointD corners[4]);

// LP -> MP: the map extent onto the bitmap rectangle fitted to its aspect ratio.
NVX_API BOOL NvxDetermineTrfMap(const CNvxRectD& dibRect, const CNvxRectD& mapExt, NVXTRF2D& trfMap);

// The fade of a blend: FALSE for a blend outside 0..1; alpha = maximum alpha x blend, truncated.
NVX_API BOOL NvxMapBlendAlpha(double blend, BYTE maxAlpha, BYTE& alpha);

// The part of the bitmap (source, MP) that the map rectangle (DP) shows and where it goes
// (destination, DP). FALSE when the zoom or map transformation fails or nothing is shown.
NVX_API BOOL NvxMapDrawRects(const CNvxZoomState& zoom, const NVXTRF2D& trfMap, const CNvxRectD& dibRect,
                             const CNvxRectD& mapRectDP, CRect& source, CRect& destination);

// Rotated and scaled copies of one CNvxDib into another. Destination pixel (x, y) takes its
// colour from source position (ex + C (x - cx) + S (y - cy), ey - S (x - cx) + C (y - cy))
// with C = cos(-angle) / scale and S = sin(-angle) / scale; positions advance by single-
// precision increments, one start per row. A position lies inside the source from
// coordinate 0 on: row and column 0 of the source are copied like every other.

#include "Nvx/Dll/NvxDib.h"

#include <algorithm>
#include <cmath>

namespace {

// (d (256 - a) + s a) >> 8 per byte with the source's alpha, as the blends of NvxDibPixels.cpp.
inline DWORD blendSourceAlpha(DWORD d, DWORD s) {
  // With alpha 0, keep is 256 and the destination colour comes back unchanged; with alpha 255 one
  // part of it remains, so d = 100 and s = 200 give (100 + 51000) >> 8 = 199.
  const DWORD a = s >> 24, keep = 256 - a;
  // Red and blue share one multiply: the weights add up to 256, so a channel's sum is at most 255
  // * 256 = 65280 and cannot carry into its neighbour.
  const DWORD rb = (((d & 0xFF00FFu) * keep + (s & 0xFF00FFu) * a) >> 8) & 0xFF00FFu;
  const DWORD g = (((d & 0xFF00u) * keep + (s & 0xFF00u) * a) >> 8) & 0xFF00u;
  return (d & 0xFF000000u) | rb | g;
}

}  // namespace

// Visits each destination pixel once and looks up its source pixel, so enlarging leaves no holes.
// The position is truncated to a whole pixel, not interpolated; angle is in radians.
BOOL CNvxDib::Stretch(StretchKind kind, const CNvxDib* source, float angle, float scale, float cx, float cy,
                      float ex, float ey, COLORREF key, BOOL fill, COLORREF background) {
  if (!source || !source->m_hBitmap || !m_hBitmap) return FALSE;
  const float k = 1.0f / scale;
  const float c = k * std::cos(-angle);
  const float s = k * std::sin(-angle);
  const DWORD keyPixel = ToPixel(key) & 0x00FFFFFFu;
  const DWORD backgroundPixel = ToPixel(background);
  const float sourceWidth = static_cast<float>(source->m_nWidth);
  const float sourceHeight = static_cast<float>(source->m_nHeight);
  // Source position of destination pixel (0, 0). At angle 0, scale 2, cx = 4 and ex = 2 it is 2 -
  // 0.5 * 4 = 0; steps of 0.5 then make columns 0 and 1 read source column 0, and column 2 read
  // column 1.
  float rowX = ex - c * cx - s * cy;
  float rowY = ey + s * cx - c * cy;
  DWORD* dst = m_pBits;
  for (LONG y = 0; y < m_nHeight; ++y, rowX += s, rowY += c) {
    float px = rowX, py = rowY;
    for (LONG x = 0; x < m_nWidth; ++x, ++dst, px += c, py -= s) {
      // Tested as floats before the cast, since -0.5 would truncate to 0 and pass for the first
      // column. NaN fails each comparison and counts as outside.
      if (px >= 0.0f && py >= 0.0f && px < sourceWidth && py < sourceHeight) {
        const DWORD word = source->m_pBits[static_cast<std::size_t>(py) * source->m_nWidth + static_cast<std::size_t>(px)];
        switch (kind) {
          case StretchKind::Plain: *dst = word; break;
          case StretchKind::Transparent:
            // The key is compared without alpha. A matching pixel leaves the destination as it was
            // even with fill set, as fill serves only positions outside the source.
            if ((word & 0x00FFFFFFu) != keyPixel) *dst = word;
            break;
          case StretchKind::Alpha: *dst = blendSourceAlpha(*dst, word); break;
        }
      } else if (fill) {
        *dst = backgroundPixel;
      }
    }
  }
  return TRUE;
}

// AdjustSize has to run first, because the destination pivot is taken from m_nWidth and m_nHeight
// after the resize. Without adjustSize, corners is not written.
BOOL CNvxDib::StretchCentred(StretchKind kind, const CNvxDib* source, float angle, float scale, COLORREF key,
                             BOOL adjustSize, BOOL fill, COLORREF background, CNvxPoint<double>* corners) {
  if (adjustSize && !AdjustSize(source, angle, scale, corners)) return FALSE;
  if (!source) return FALSE;
  return Stretch(kind, source, angle, scale, m_nWidth / 2.0f, m_nHeight / 2.0f, source->m_nWidth / 2.0f,
                 source->m_nHeight / 2.0f, key, fill, background);
}

// Sizes this bitmap to the box around the source's four corners, turned and scaled about its
// centre: 100 x 50 at scale 2 becomes 200 x 100 at angle 0 and 100 x 200 at a quarter turn.
BOOL CNvxDib::AdjustSize(const CNvxDib* source, float angle, float scale, CNvxPoint<double>* corners) {
  if (!source || source->m_nWidth == 0 || source->m_nHeight == 0) return FALSE;
  const float hw = source->m_nWidth / 2.0f, hh = source->m_nHeight / 2.0f;
  const float c = scale * std::cos(-angle), s = scale * std::sin(-angle);
  const float u[4] = {-hw, hw, -hw, hw}, v[4] = {-hh, -hh, hh, hh};
  float mx[4], my[4];
  for (int i = 0; i < 4; ++i) {
    mx[i] = c * u[i] + s * v[i];
    my[i] = -s * u[i] + c * v[i];
  }
  const float minX = std::min({mx[0], mx[1], mx[2], mx[3]}), maxX = std::max({mx[0], mx[1], mx[2], mx[3]});
  const float minY = std::min({my[0], my[1], my[2], my[3]}), maxY = std::max({my[0], my[1], my[2], my[3]});
  // A size no DIB can have (a huge or non-finite scale) fails before it reaches an int.
  constexpr float kLargest = 65536.0f;
  // Written as a negated "less than" so that NaN, which fails the comparison, is refused too.
  if (!(maxX - minX < kLargest) || !(maxY - minY < kLargest)) return FALSE;
  const int width = static_cast<int>(std::nearbyint(maxX - minX));
  const int height = static_cast<int>(std::nearbyint(maxY - minY));
  // corners is filled only after the resize succeeds, so a FALSE return leaves the caller's array
  // untouched.
  if (!Resize(width, height)) return FALSE;
  if (corners) {
    for (int i = 0; i < 4; ++i) {
      // Moves the origin from the centre to the box's edge. Rounding can make the size smaller
      // than the extent (10.4 becomes 10), so the clamp keeps a corner from lying beyond it.
      corners[i].x = std::clamp(static_cast<double>(mx[i]) + (maxX - minX) / 2.0, 0.0, static_cast<double>(width));
      corners[i].y = std::clamp(static_cast<double>(my[i]) + (maxY - minY) / 2.0, 0.0, static_cast<double>(height));
    }
  }
  return TRUE;
}

BOOL CNvxDib::CopyFromDibStretch(const CNvxDib* source, float angle, float scale, float cx, float cy, float ex,
                                 float ey, BOOL fill, COLORREF background) {
  // The key of 0 has no effect here: only the Transparent kind compares it.
  return Stretch(StretchKind::Plain, source, angle, scale, cx, cy, ex, ey, 0, fill, background);
}

BOOL CNvxDib::CopyFromDibStretchTransparent(const CNvxDib* source, float angle, float scale, float cx, float cy,
                                            float ex, float ey, COLORREF key, BOOL fill, COLORREF background) {
  return Stretch(StretchKind::Transparent, source, angle, scale, cx, cy, ex, ey, key, fill, background);
}

BOOL CNvxDib::CopyFromDibStretchAlpha(const CNvxDib* source, float angle, float scale, float cx, float cy, float ex,
                                      float ey, BOOL fill, COLORREF background) {
  return Stretch(StretchKind::Alpha, source, angle, scale, cx, cy, ex, ey, 0, fill, background);
}

BOOL CNvxDib::CopyFromDibStretch(const CNvxDib* source, float angle, float scale, BOOL adjustSize, BOOL fill,
                                 COLORREF background, CNvxPoint<double>* corners) {
  return StretchCentred(StretchKind::Plain, source, angle, scale, 0, adjustSize, fill, background, corners);
}

BOOL CNvxDib::CopyFromDibStretchTransparent(const CNvxDib* source, float angle, float scale, COLORREF key,
                                            BOOL adjustSize, BOOL fill, COLORREF background,
                                            CNvxPoint<double>* corners) {
  return StretchCentred(StretchKind::Transparent, source, angle, scale, key, adjustSize, fill, background, corners);
}

// Where the turned source does not reach, fill writes the background unblended; without fill those
// pixels keep what the bitmap held.
BOOL CNvxDib::CopyFromDibStretchAlpha(const CNvxDib* source, float angle, float scale, BOOL adjustSize, BOOL fill,
                                      COLORREF background, CNvxPoint<double>* corners) {
  return StretchCentred(StretchKind::Alpha, source, angle, scale, 0, adjustSize, fill, background, corners);
}

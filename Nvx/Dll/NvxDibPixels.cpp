// The pixel operations of CNvxDib: fills, alpha, grey scale, colour exchange, stippling,
// the blend modes with a colour or a second DIB, and copies between DIBs. Blends work in
// integer arithmetic and shift by 8 (they divide by 256, so 0 toward 255 at alpha 255
// gives 254); the alpha byte of the destination stays unless an operation sets it.

#include "Nvx/Dll/NvxDib.h"

#include <algorithm>

namespace {

// Per byte (((s - d) x a) + (d << 8)) >> 8, which is (d (256 - a) + s a) >> 8 exactly: the
// weights add up to 256, so each byte's sum stays below 65536 and red and blue share one
// multiplication in their 16-bit lanes.
inline DWORD blendWord(DWORD d, DWORD s, DWORD a) {
  a &= 0xFF;
  // With the weight limited to 0..255, this is between 1 and 256. A weight of 0 therefore returns
  // d unchanged, while at 255 a 1/256 share of d remains.
  const DWORD keep = 256 - a;
  // Example for one byte: d = 200, s = 40, a = 128 gives (25600 + 5120) >> 8 = 120. The mask after
  // the shift removes the fraction bits of the red lane, which land where green belongs.
  const DWORD rb = (((d & 0xFF00FFu) * keep + (s & 0xFF00FFu) * a) >> 8) & 0xFF00FFu;
  // Green sits between the other two and would run into the red lane if it shared their
  // multiplication, so it gets its own. Its largest sum, 0xFF00 x 256, fits in 32 bits.
  const DWORD g = (((d & 0xFF00u) * keep + (s & 0xFF00u) * a) >> 8) & 0xFF00u;
  return (d & 0xFF000000u) | rb | g;
}

// The shift drops the low bit of each byte into the top bit of the byte below, and the mask
// removes it: 0xFF01FF becomes 0x7F80FF, then 0x7F007F. Alpha is cleared as well. Two halves add
// up to at most 254 per byte, so they can be summed without a carry.
inline DWORD half(DWORD word) { return (word >> 1) & 0x7F7F7Fu; }

inline DWORD darken(DWORD d, DWORD s) { return std::min(d, s); }
inline DWORD lighten(DWORD d, DWORD s) { return std::max(d, s); }
// The truncating shift makes 0 with 0 come out as 1: 255 x 255 >> 8 is 254, and 255 - 254 is 1. If
// either value is 255 the result is exactly 255.
inline DWORD screen(DWORD d, DWORD s) { return 255 - (((255 - d) * (255 - s)) >> 8); }
inline DWORD add(DWORD d, DWORD s) { return std::min<DWORD>(d + s, 255); }
// The values are unsigned, so the smaller must be taken from the larger; a wrapped result would
// set bits in the other bytes once perByte joins them.
inline DWORD difference(DWORD d, DWORD s) { return d > s ? d - s : s - d; }
// White is not quite neutral: 255 x 255 >> 8 is 254. As a plain case, 200 x 128 >> 8 is 100.
inline DWORD multiply(DWORD d, DWORD s) { return (d * s) >> 8; }

// The blue, green and red bytes of d combined with those of s; d's alpha stays.
template <class F>
inline DWORD perByte(DWORD d, DWORD s, F f) {
  // The three results are joined with no mask, so f must return 0..255 for inputs in that range; a
  // larger value would spill into the next byte.
  return (d & 0xFF000000u) | f(d & 0xFF, s & 0xFF) | (f((d >> 8) & 0xFF, (s >> 8) & 0xFF) << 8) |
         (f((d >> 16) & 0xFF, (s >> 16) & 0xFF) << 16);
}

inline DWORD grey(DWORD p) {
  const double b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF;
  // The weights add up to 1 and the cast cuts off the fraction: blue 100, green 150, red 200 gives
  // 11 + 88.5 + 60 = 159.5, stored as 159.
  const auto v = static_cast<DWORD>(0.11 * b + 0.59 * g + 0.3 * r);
  return (p & 0xFF000000u) | v | (v << 8) | (v << 16);
}

}  // namespace

// Common loop of the operations that need no second picture. The operation gets the word by
// reference and changes it in place; FALSE means that it did not run at all.
template <class Op>
BOOL CNvxDib::ForRect(int x, int y, int w, int h, Op op) {
  DWORD* first = nullptr;
  int skip = 0;
  // PrepDst takes x, y, w and h by reference, so the loops below run over the clipped size and not
  // over the one the caller passed.
  if (!PrepDst(x, y, w, h, first, skip)) return FALSE;
  DWORD* at = first;
  // After a row the pointer stands just behind the last column of the rectangle; the skip carries
  // it to the first column of the next row.
  for (int row = 0; row < h; ++row, at += skip)
    for (int column = 0; column < w; ++column, ++at) op(*at, column, row);
  return TRUE;
}

// Counterpart of ForRect for two pictures. It walks both rectangles in step, row by row in memory
// order, without consulting the orientation of either DIB.
template <class Op>
BOOL CNvxDib::Combine(const CNvxDib* source, int sx, int sy, int w, int h, int dx, int dy, Op op) {
  DWORD *dst = nullptr, *src = nullptr;
  int dstSkip = 0, srcSkip = 0;
  // Both pointers, both skips and the shared size are settled here before a pixel is touched, so
  // on FALSE the operation has not run.
  if (!PrepDstSrc(source, sx, sy, w, h, dx, dy, dst, src, dstSkip, srcSkip)) return FALSE;
  for (int row = 0; row < h; ++row, dst += dstSkip, src += srcSkip)
    for (int column = 0; column < w; ++column, ++dst, ++src) op(*dst, *src);
  return TRUE;
}

// Treats both pictures as one run of words with no rows or skips. That works because equal widths
// put pixel (x, y) at the same index on both sides.
template <class Op>
BOOL CNvxDib::CombineWhole(const CNvxDib* source, Op op) {
  // The order matters: the null test protects the handle test, and ChkDstSize is reached with a
  // source that has a bitmap. The loop depends on this check for equal sizes, as it has no bounds
  // of its own for the source.
  if (!source || !source->m_hBitmap || !ChkDstSize(source)) return FALSE;
  // Size and pixel pointer are read after ChkDstSize, since its non-const version may change this
  // DIB. The cast comes before the multiplication so that the product is formed in size_t and not
  // in LONG.
  const std::size_t count = static_cast<std::size_t>(m_nWidth) * m_nHeight;
  const DWORD* src = source->m_pBits;
  DWORD* dst = m_pBits;
  for (std::size_t i = 0; i < count; ++i) op(dst[i], src[i]);
  return TRUE;
}

void CNvxDib::FillRect(int x, int y, int w, int h, COLORREF color) {
  // Clearing the high byte here is what makes this fill write alpha 0: 0x80112233 is stored as
  // 0x00332211.
  const DWORD p = ToPixel(color) & 0x00FFFFFFu;
  ForRect(x, y, w, h, [=](DWORD& d, int, int) { d = p; });
}
void CNvxDib::Fill(COLORREF color) { FillRect(0, 0, m_nWidth, m_nHeight, color); }
void CNvxDib::FillRect(const CRect& r, COLORREF color) { FillRect(r.left, r.top, r.Width(), r.Height(), color); }

void CNvxDib::FillRect(int x, int y, int w, int h, COLORREF color, BYTE alpha) {
  // The BYTE is widened to DWORD before the shift; otherwise it would be promoted to int and
  // values from 128 up would be shifted into the sign bit. Alpha 0x80 with colour 0x00112233 gives
  // 0x80332211.
  const DWORD p = (ToPixel(color) & 0x00FFFFFFu) | (static_cast<DWORD>(alpha) << 24);
  ForRect(x, y, w, h, [=](DWORD& d, int, int) { d = p; });
}
void CNvxDib::Fill(COLORREF color, BYTE alpha) { FillRect(0, 0, m_nWidth, m_nHeight, color, alpha); }
void CNvxDib::FillRect(const CRect& r, COLORREF color, BYTE alpha) {
  FillRect(r.left, r.top, r.Width(), r.Height(), color, alpha);
}

void CNvxDib::FillAlphaRect(int x, int y, int w, int h, BYTE alpha) {
  const DWORD a = static_cast<DWORD>(alpha) << 24;
  // The three colour bytes are kept and the old alpha is masked out first, since OR alone could
  // set its bits but not clear them.
  ForRect(x, y, w, h, [=](DWORD& d, int, int) { d = (d & 0x00FFFFFFu) | a; });
}
void CNvxDib::FillAlpha(BYTE alpha) { FillAlphaRect(0, 0, m_nWidth, m_nHeight, alpha); }
void CNvxDib::FillAlphaRect(const CRect& r, BYTE alpha) { FillAlphaRect(r.left, r.top, r.Width(), r.Height(), alpha); }

// Has its own loops instead of ForRect because the running value must be carried from one column
// or row to the next.
void CNvxDib::FillAlphaGradientRect(int x, int y, int w, int h, BYTE a1, BYTE a2, BOOL horizontal) {
  DWORD* first = nullptr;
  int skip = 0;
  // From here on w and h are the clipped size, so the ramp spans the part inside the picture: if
  // 40 of 100 columns remain, the full ramp runs over those 40.
  if (!PrepDst(x, y, w, h, first, skip)) return;
  // The value is carried in single precision, as the library always did.
  DWORD* at = first;
  if (horizontal) {
    // Dividing by w, not w - 1, leaves the last column one step short of a2: from 0 to 200 over 4
    // columns the step is 50 and the values are 0, 50, 100, 150.
    const float step = (static_cast<float>(a2) - static_cast<float>(a1)) / static_cast<float>(w);
    for (int row = 0; row < h; ++row, at += skip) {
      // Restarted for each row, so that the rows are identical.
      float value = a1;
      for (int column = 0; column < w; ++column, ++at, value += step)
        *at = (*at & 0x00FFFFFFu) | (static_cast<DWORD>(value) << 24);
    }
  } else {
    // The operands are swapped against the horizontal case because memory row 0 starts with a2: a1
    // = 0, a2 = 200 and 4 rows give a step of -50 and the values 200, 150, 100, 50.
    const float step = (static_cast<float>(a1) - static_cast<float>(a2)) / static_cast<float>(h);
    float value = a2;
    for (int row = 0; row < h; ++row, at += skip, value += step)
      for (int column = 0; column < w; ++column, ++at) *at = (*at & 0x00FFFFFFu) | (static_cast<DWORD>(value) << 24);
  }
}
void CNvxDib::FillAlphaGradient(BYTE a1, BYTE a2, BOOL horizontal) {
  FillAlphaGradientRect(0, 0, m_nWidth, m_nHeight, a1, a2, horizontal);
}
void CNvxDib::FillAlphaGradientRect(const CRect& r, BYTE a1, BYTE a2, BOOL horizontal) {
  FillAlphaGradientRect(r.left, r.top, r.Width(), r.Height(), a1, a2, horizontal);
}

// The weight comes from the alpha argument alone. The colour's high byte has no effect, because
// blendWord reads the colour bytes of its second word and takes the alpha byte from the first.
void CNvxDib::FillBlendRect(int x, int y, int w, int h, COLORREF color, BYTE alpha) {
  const DWORD s = ToPixel(color);
  ForRect(x, y, w, h, [=](DWORD& d, int, int) { d = blendWord(d, s, alpha); });
}
void CNvxDib::FillBlend(COLORREF color, BYTE alpha) { FillBlendRect(0, 0, m_nWidth, m_nHeight, color, alpha); }
void CNvxDib::FillBlendRect(const CRect& r, COLORREF color, BYTE alpha) {
  FillBlendRect(r.left, r.top, r.Width(), r.Height(), color, alpha);
}

void CNvxDib::FillBlend50Rect(int x, int y, int w, int h, COLORREF color) {
  // The colour is halved once, outside the loop. Its alpha is cleared here and that of the pixel
  // in half(d), so the stored alpha is 0.
  const DWORD s = half(ToPixel(color));
  ForRect(x, y, w, h, [=](DWORD& d, int, int) { d = half(d) + s; });
}
void CNvxDib::FillBlend50(COLORREF color) { FillBlend50Rect(0, 0, m_nWidth, m_nHeight, color); }
void CNvxDib::FillBlend50Rect(const CRect& r, COLORREF color) {
  FillBlend50Rect(r.left, r.top, r.Width(), r.Height(), color);
}

void CNvxDib::FillStippledRect(int x, int y, int w, int h, COLORREF color) {
  // The high byte is not stripped here as it is in FillRect, so it becomes the alpha of the
  // coloured pixels.
  const DWORD p = ToPixel(color);
  ForRect(x, y, w, h, [=](DWORD& d, int column, int row) {
    // An odd sum selects the pixel: at the corner (0, 0) stays, while (1, 0) and (0, 1) are
    // coloured. Since column and row count from the clipped corner, the pattern starts anew with
    // the rectangle and is not fixed to the picture.
    if ((column + row) & 1) d = p;
  });
}
void CNvxDib::FillStippled(COLORREF color) { FillStippledRect(0, 0, m_nWidth, m_nHeight, color); }
void CNvxDib::FillStippledRect(const CRect& r, COLORREF color) {
  FillStippledRect(r.left, r.top, r.Width(), r.Height(), color);
}

void CNvxDib::GreyScaleRect(int x, int y, int w, int h) {
  ForRect(x, y, w, h, [](DWORD& d, int, int) { d = grey(d); });
}
void CNvxDib::GreyScale() { GreyScaleRect(0, 0, m_nWidth, m_nHeight); }
void CNvxDib::GreyScaleRect(const CRect& r) { GreyScaleRect(r.left, r.top, r.Width(), r.Height()); }

// The comparisons below take the converted colour with its high byte: a COLORREF with a
// non-zero high byte never matches.
void CNvxDib::GreyScaleTransparent(COLORREF color) {
  const DWORD keep = ToPixel(color);
  ForRect(0, 0, m_nWidth, m_nHeight, [=](DWORD& d, int, int) {
    // Alpha is masked out of the pixel but not out of the colour. With a non-zero high byte in the
    // colour the test therefore holds everywhere, and the whole picture turns grey.
    if ((d & 0x00FFFFFFu) != keep) d = grey(d);
  });
}

void CNvxDib::ExchangeColorRect(int x, int y, int w, int h, COLORREF from, COLORREF to) {
  // The replacement loses its high byte so that the OR below leaves the pixel's alpha as it was;
  // the colour looked for keeps its own.
  const DWORD match = ToPixel(from), put = ToPixel(to) & 0x00FFFFFFu;
  ForRect(x, y, w, h, [=](DWORD& d, int, int) {
    if ((d & 0x00FFFFFFu) == match) d = (d & 0xFF000000u) | put;
  });
}
void CNvxDib::ExchangeColor(COLORREF from, COLORREF to) { ExchangeColorRect(0, 0, m_nWidth, m_nHeight, from, to); }
void CNvxDib::ExchangeColorRect(const CRect& r, COLORREF from, COLORREF to) {
  ExchangeColorRect(r.left, r.top, r.Width(), r.Height(), from, to);
}

void CNvxDib::ExchangeColorRect(int x, int y, int w, int h, COLORREF from, COLORREF to, BYTE alpha) {
  // Here the replacement is a complete word with its alpha, so the matching pixel can be
  // overwritten instead of merged.
  const DWORD match = ToPixel(from), put = (ToPixel(to) & 0x00FFFFFFu) | (static_cast<DWORD>(alpha) << 24);
  ForRect(x, y, w, h, [=](DWORD& d, int, int) {
    if ((d & 0x00FFFFFFu) == match) d = put;
  });
}
void CNvxDib::ExchangeColor(COLORREF from, COLORREF to, BYTE alpha) {
  ExchangeColorRect(0, 0, m_nWidth, m_nHeight, from, to, alpha);
}
void CNvxDib::ExchangeColorRect(const CRect& r, COLORREF from, COLORREF to, BYTE alpha) {
  ExchangeColorRect(r.left, r.top, r.Width(), r.Height(), from, to, alpha);
}

// The colour plays the part of the second picture in perByte, which does not read its high byte.
// White leaves the picture as it is.
BOOL CNvxDib::DarkenRect(COLORREF color, int x, int y, int w, int h) {
  const DWORD s = ToPixel(color);
  return ForRect(x, y, w, h, [=](DWORD& d, int, int) { d = perByte(d, s, darken); });
}

// Right and bottom edges of a CRect lie outside it: left 2 and right 6 give width 4, columns 2 to
// 5.
BOOL CNvxDib::DarkenRect(COLORREF color, const CRect& rect) {
  return DarkenRect(color, rect.left, rect.top, rect.Width(), rect.Height());
}

BOOL CNvxDib::Darken(COLORREF color) { return DarkenRect(color, 0, 0, m_nWidth, m_nHeight); }

BOOL CNvxDib::LightenRect(COLORREF color, int x, int y, int w, int h) {
  const DWORD s = ToPixel(color);
  return ForRect(x, y, w, h, [=](DWORD& d, int, int) { d = perByte(d, s, lighten); });
}

BOOL CNvxDib::LightenRect(COLORREF color, const CRect& rect) {
  return LightenRect(color, rect.left, rect.top, rect.Width(), rect.Height());
}

BOOL CNvxDib::Lighten(COLORREF color) { return LightenRect(color, 0, 0, m_nWidth, m_nHeight); }

// Black is not neutral here: the truncation raises each colour byte below 255 by one, for example
// 100 to 255 - (155 x 255 >> 8) = 101.
BOOL CNvxDib::ScreenRect(COLORREF color, int x, int y, int w, int h) {
  const DWORD s = ToPixel(color);
  return ForRect(x, y, w, h, [=](DWORD& d, int, int) { d = perByte(d, s, screen); });
}

BOOL CNvxDib::ScreenRect(COLORREF color, const CRect& rect) {
  return ScreenRect(color, rect.left, rect.top, rect.Width(), rect.Height());
}

BOOL CNvxDib::Screen(COLORREF color) { return ScreenRect(color, 0, 0, m_nWidth, m_nHeight); }

// Bytes stop at 255 one by one, so a strong colour can shift the hue: red 200 + 100 becomes 255
// while green 50 + 50 becomes 100.
BOOL CNvxDib::AddRect(COLORREF color, int x, int y, int w, int h) {
  const DWORD s = ToPixel(color);
  return ForRect(x, y, w, h, [=](DWORD& d, int, int) { d = perByte(d, s, add); });
}

BOOL CNvxDib::AddRect(COLORREF color, const CRect& rect) {
  return AddRect(color, rect.left, rect.top, rect.Width(), rect.Height());
}

BOOL CNvxDib::Add(COLORREF color) { return AddRect(color, 0, 0, m_nWidth, m_nHeight); }

// With white this inverts the colour bytes, and a second call restores them; with black nothing
// changes.
BOOL CNvxDib::DifferenceRect(COLORREF color, int x, int y, int w, int h) {
  const DWORD s = ToPixel(color);
  return ForRect(x, y, w, h, [=](DWORD& d, int, int) { d = perByte(d, s, difference); });
}

BOOL CNvxDib::DifferenceRect(COLORREF color, const CRect& rect) {
  return DifferenceRect(color, rect.left, rect.top, rect.Width(), rect.Height());
}

BOOL CNvxDib::Difference(COLORREF color) { return DifferenceRect(color, 0, 0, m_nWidth, m_nHeight); }

// White lowers each non-zero colour byte by one because of the shift, for example 100 x 255 >> 8 =
// 99, so repeated calls darken the picture step by step.
BOOL CNvxDib::MultiplyRect(COLORREF color, int x, int y, int w, int h) {
  const DWORD s = ToPixel(color);
  return ForRect(x, y, w, h, [=](DWORD& d, int, int) { d = perByte(d, s, multiply); });
}

BOOL CNvxDib::MultiplyRect(COLORREF color, const CRect& rect) {
  return MultiplyRect(color, rect.left, rect.top, rect.Width(), rect.Height());
}

BOOL CNvxDib::Multiply(COLORREF color) { return MultiplyRect(color, 0, 0, m_nWidth, m_nHeight); }
// Copies whole words, so the source's alpha replaces the destination's; the blend modes with a
// source keep the destination's alpha.
BOOL CNvxDib::CopyFromDibRect(const CNvxDib* source, int sx, int sy, int w, int h, int dx, int dy) {
  return Combine(source, sx, sy, w, h, dx, dy, [=](DWORD& d, DWORD s) { d = s; });
}

BOOL CNvxDib::CopyFromDibRect(const CNvxDib* source, const CRect& from, const CPoint& to) {
  return CopyFromDibRect(source, from.left, from.top, from.Width(), from.Height(), to.x, to.y);
}

BOOL CNvxDib::CopyFromDibRect(const CNvxDib* source, int sx, int sy, int w, int h) {
  return CopyFromDibRect(source, sx, sy, w, h, 0, 0);
}

BOOL CNvxDib::CopyFromDibRect(const CNvxDib* source, const CRect& from) {
  return CopyFromDibRect(source, from.left, from.top, from.Width(), from.Height(), 0, 0);
}

BOOL CNvxDib::CopyFromDib(const CNvxDib* source) {
  return CombineWhole(source, [=](DWORD& d, DWORD s) { d = s; });
}

BOOL CNvxDib::CopyFromDib(const CNvxDib* source, int x, int y) {
  // The source's size is read on the next line, before Combine could turn a null pointer away, so
  // the test is needed here. The other forms with a position do the same.
  if (!source) return FALSE;
  return CopyFromDibRect(source, 0, 0, source->GetWidth(), source->GetHeight(), x, y);
}

BOOL CNvxDib::CopyFromDib(const CNvxDib* source, const CPoint& at) {
  return CopyFromDib(source, at.x, at.y);
}

BOOL CNvxDib::CopyFromDibTransparentRect(const CNvxDib* source, int sx, int sy, int w, int h, int dx, int dy, COLORREF key) {
  const DWORD keyPixel = ToPixel(key) & 0x00FFFFFFu;
  // The source word is compared with its alpha byte included. A pixel of the key colour with alpha
  // 255 therefore differs from the key and is copied.
  return Combine(source, sx, sy, w, h, dx, dy, [=](DWORD& d, DWORD s) { if (s != keyPixel) d = s; });
}

BOOL CNvxDib::CopyFromDibTransparentRect(const CNvxDib* source, const CRect& from, const CPoint& to, COLORREF key) {
  return CopyFromDibTransparentRect(source, from.left, from.top, from.Width(), from.Height(), to.x, to.y, key);
}

BOOL CNvxDib::CopyFromDibTransparentRect(const CNvxDib* source, int sx, int sy, int w, int h, COLORREF key) {
  return CopyFromDibTransparentRect(source, sx, sy, w, h, 0, 0, key);
}

BOOL CNvxDib::CopyFromDibTransparentRect(const CNvxDib* source, const CRect& from, COLORREF key) {
  return CopyFromDibTransparentRect(source, from.left, from.top, from.Width(), from.Height(), 0, 0, key);
}

BOOL CNvxDib::CopyFromDibTransparent(const CNvxDib* source, COLORREF key) {
  const DWORD keyPixel = ToPixel(key) & 0x00FFFFFFu;
  return CombineWhole(source, [=](DWORD& d, DWORD s) { if (s != keyPixel) d = s; });
}

BOOL CNvxDib::CopyFromDibTransparent(const CNvxDib* source, int x, int y, COLORREF key) {
  if (!source) return FALSE;
  return CopyFromDibTransparentRect(source, 0, 0, source->GetWidth(), source->GetHeight(), x, y, key);
}

BOOL CNvxDib::CopyFromDibTransparent(const CNvxDib* source, const CPoint& at, COLORREF key) {
  return CopyFromDibTransparent(source, at.x, at.y, key);
}

BOOL CNvxDib::CopyFromDibAlphaRect(const CNvxDib* source, int sx, int sy, int w, int h, int dx, int dy) {
  // The source's colour is multiplied by its alpha here, so it has to be stored unmultiplied.
  // Alpha 0 leaves the destination pixel untouched, and the destination keeps its own alpha in any
  // case.
  return Combine(source, sx, sy, w, h, dx, dy, [=](DWORD& d, DWORD s) { d = blendWord(d, s, s >> 24); });
}

BOOL CNvxDib::CopyFromDibAlphaRect(const CNvxDib* source, const CRect& from, const CPoint& to) {
  return CopyFromDibAlphaRect(source, from.left, from.top, from.Width(), from.Height(), to.x, to.y);
}

BOOL CNvxDib::CopyFromDibAlphaRect(const CNvxDib* source, int sx, int sy, int w, int h) {
  return CopyFromDibAlphaRect(source, sx, sy, w, h, 0, 0);
}

BOOL CNvxDib::CopyFromDibAlphaRect(const CNvxDib* source, const CRect& from) {
  return CopyFromDibAlphaRect(source, from.left, from.top, from.Width(), from.Height(), 0, 0);
}

BOOL CNvxDib::CopyFromDibAlpha(const CNvxDib* source) {
  return CombineWhole(source, [=](DWORD& d, DWORD s) { d = blendWord(d, s, s >> 24); });
}

BOOL CNvxDib::CopyFromDibAlpha(const CNvxDib* source, int x, int y) {
  if (!source) return FALSE;
  return CopyFromDibAlphaRect(source, 0, 0, source->GetWidth(), source->GetHeight(), x, y);
}

BOOL CNvxDib::CopyFromDibAlpha(const CNvxDib* source, const CPoint& at) {
  return CopyFromDibAlpha(source, at.x, at.y);
}

// One weight for the rectangle: with alpha 64, a destination byte of 100 and a source byte of 200
// give (19200 + 12800) >> 8 = 125.
BOOL CNvxDib::BlendRect(const CNvxDib* source, int sx, int sy, int w, int h, int dx, int dy, BYTE alpha) {
  return Combine(source, sx, sy, w, h, dx, dy, [=](DWORD& d, DWORD s) { d = blendWord(d, s, alpha); });
}

BOOL CNvxDib::BlendRect(const CNvxDib* source, const CRect& from, const CPoint& to, BYTE alpha) {
  return BlendRect(source, from.left, from.top, from.Width(), from.Height(), to.x, to.y, alpha);
}

BOOL CNvxDib::BlendRect(const CNvxDib* source, int sx, int sy, int w, int h, BYTE alpha) {
  return BlendRect(source, sx, sy, w, h, 0, 0, alpha);
}

BOOL CNvxDib::BlendRect(const CNvxDib* source, const CRect& from, BYTE alpha) {
  return BlendRect(source, from.left, from.top, from.Width(), from.Height(), 0, 0, alpha);
}

BOOL CNvxDib::Blend(const CNvxDib* source, BYTE alpha) {
  return CombineWhole(source, [=](DWORD& d, DWORD s) { d = blendWord(d, s, alpha); });
}

// Cheaper than Blend with alpha 128 but not identical: each side is cut to its half before adding,
// so 255 with 255 gives 254 where Blend gives 255, and the alpha byte ends as 0.
BOOL CNvxDib::Blend50Rect(const CNvxDib* source, int sx, int sy, int w, int h, int dx, int dy) {
  return Combine(source, sx, sy, w, h, dx, dy, [=](DWORD& d, DWORD s) { d = half(d) + half(s); });
}

BOOL CNvxDib::Blend50Rect(const CNvxDib* source, const CRect& from, const CPoint& to) {
  return Blend50Rect(source, from.left, from.top, from.Width(), from.Height(), to.x, to.y);
}

BOOL CNvxDib::Blend50Rect(const CNvxDib* source, int sx, int sy, int w, int h) {
  return Blend50Rect(source, sx, sy, w, h, 0, 0);
}

BOOL CNvxDib::Blend50Rect(const CNvxDib* source, const CRect& from) {
  return Blend50Rect(source, from.left, from.top, from.Width(), from.Height(), 0, 0);
}

BOOL CNvxDib::Blend50(const CNvxDib* source) {
  return CombineWhole(source, [=](DWORD& d, DWORD s) { d = half(d) + half(s); });
}

// The smaller value is chosen per colour byte, not per pixel, so the result can be a colour found
// in neither picture: red 200, green 10 with red 50, green 90 gives red 50, green 10.
BOOL CNvxDib::DarkenRect(const CNvxDib* source, int sx, int sy, int w, int h, int dx, int dy) {
  return Combine(source, sx, sy, w, h, dx, dy, [=](DWORD& d, DWORD s) { d = perByte(d, s, darken); });
}

BOOL CNvxDib::DarkenRect(const CNvxDib* source, const CRect& from, const CPoint& to) {
  return DarkenRect(source, from.left, from.top, from.Width(), from.Height(), to.x, to.y);
}

BOOL CNvxDib::DarkenRect(const CNvxDib* source, int sx, int sy, int w, int h) {
  return DarkenRect(source, sx, sy, w, h, 0, 0);
}

BOOL CNvxDib::DarkenRect(const CNvxDib* source, const CRect& from) {
  return DarkenRect(source, from.left, from.top, from.Width(), from.Height(), 0, 0);
}

BOOL CNvxDib::Darken(const CNvxDib* source) {
  return CombineWhole(source, [=](DWORD& d, DWORD s) { d = perByte(d, s, darken); });
}

BOOL CNvxDib::LightenRect(const CNvxDib* source, int sx, int sy, int w, int h, int dx, int dy) {
  return Combine(source, sx, sy, w, h, dx, dy, [=](DWORD& d, DWORD s) { d = perByte(d, s, lighten); });
}

BOOL CNvxDib::LightenRect(const CNvxDib* source, const CRect& from, const CPoint& to) {
  return LightenRect(source, from.left, from.top, from.Width(), from.Height(), to.x, to.y);
}

BOOL CNvxDib::LightenRect(const CNvxDib* source, int sx, int sy, int w, int h) {
  return LightenRect(source, sx, sy, w, h, 0, 0);
}

BOOL CNvxDib::LightenRect(const CNvxDib* source, const CRect& from) {
  return LightenRect(source, from.left, from.top, from.Width(), from.Height(), 0, 0);
}

BOOL CNvxDib::Lighten(const CNvxDib* source) {
  return CombineWhole(source, [=](DWORD& d, DWORD s) { d = perByte(d, s, lighten); });
}

// Example: 200 with 100 gives 255 - (55 x 155 >> 8) = 255 - 33 = 222, brighter than either input.
BOOL CNvxDib::ScreenRect(const CNvxDib* source, int sx, int sy, int w, int h, int dx, int dy) {
  return Combine(source, sx, sy, w, h, dx, dy, [=](DWORD& d, DWORD s) { d = perByte(d, s, screen); });
}

BOOL CNvxDib::ScreenRect(const CNvxDib* source, const CRect& from, const CPoint& to) {
  return ScreenRect(source, from.left, from.top, from.Width(), from.Height(), to.x, to.y);
}

BOOL CNvxDib::ScreenRect(const CNvxDib* source, int sx, int sy, int w, int h) {
  return ScreenRect(source, sx, sy, w, h, 0, 0);
}

BOOL CNvxDib::ScreenRect(const CNvxDib* source, const CRect& from) {
  return ScreenRect(source, from.left, from.top, from.Width(), from.Height(), 0, 0);
}

BOOL CNvxDib::Screen(const CNvxDib* source) {
  return CombineWhole(source, [=](DWORD& d, DWORD s) { d = perByte(d, s, screen); });
}

BOOL CNvxDib::AddRect(const CNvxDib* source, int sx, int sy, int w, int h, int dx, int dy) {
  return Combine(source, sx, sy, w, h, dx, dy, [=](DWORD& d, DWORD s) { d = perByte(d, s, add); });
}

BOOL CNvxDib::AddRect(const CNvxDib* source, const CRect& from, const CPoint& to) {
  return AddRect(source, from.left, from.top, from.Width(), from.Height(), to.x, to.y);
}

BOOL CNvxDib::AddRect(const CNvxDib* source, int sx, int sy, int w, int h) {
  return AddRect(source, sx, sy, w, h, 0, 0);
}

BOOL CNvxDib::AddRect(const CNvxDib* source, const CRect& from) {
  return AddRect(source, from.left, from.top, from.Width(), from.Height(), 0, 0);
}

BOOL CNvxDib::Add(const CNvxDib* source) {
  return CombineWhole(source, [=](DWORD& d, DWORD s) { d = perByte(d, s, add); });
}

// Where the pictures agree the colour bytes become 0 and the destination's alpha stays, so equal
// areas show as black.
BOOL CNvxDib::DifferenceRect(const CNvxDib* source, int sx, int sy, int w, int h, int dx, int dy) {
  return Combine(source, sx, sy, w, h, dx, dy, [=](DWORD& d, DWORD s) { d = perByte(d, s, difference); });
}

BOOL CNvxDib::DifferenceRect(const CNvxDib* source, const CRect& from, const CPoint& to) {
  return DifferenceRect(source, from.left, from.top, from.Width(), from.Height(), to.x, to.y);
}

BOOL CNvxDib::DifferenceRect(const CNvxDib* source, int sx, int sy, int w, int h) {
  return DifferenceRect(source, sx, sy, w, h, 0, 0);
}

BOOL CNvxDib::DifferenceRect(const CNvxDib* source, const CRect& from) {
  return DifferenceRect(source, from.left, from.top, from.Width(), from.Height(), 0, 0);
}

BOOL CNvxDib::Difference(const CNvxDib* source) {
  return CombineWhole(source, [=](DWORD& d, DWORD s) { d = perByte(d, s, difference); });
}

BOOL CNvxDib::MultiplyRect(const CNvxDib* source, int sx, int sy, int w, int h, int dx, int dy) {
  return Combine(source, sx, sy, w, h, dx, dy, [=](DWORD& d, DWORD s) { d = perByte(d, s, multiply); });
}

BOOL CNvxDib::MultiplyRect(const CNvxDib* source, const CRect& from, const CPoint& to) {
  return MultiplyRect(source, from.left, from.top, from.Width(), from.Height(), to.x, to.y);
}

BOOL CNvxDib::MultiplyRect(const CNvxDib* source, int sx, int sy, int w, int h) {
  return MultiplyRect(source, sx, sy, w, h, 0, 0);
}

BOOL CNvxDib::MultiplyRect(const CNvxDib* source, const CRect& from) {
  return MultiplyRect(source, from.left, from.top, from.Width(), from.Height(), 0, 0);
}

// As in the other whole-picture modes, this goes to CombineWhole and not to the rectangle form
// with the source's size, so the size check there decides whether it runs.
BOOL CNvxDib::Multiply(const CNvxDib* source) {
  return CombineWhole(source, [=](DWORD& d, DWORD s) { d = perByte(d, s, multiply); });
}

/*
 * Declares a 32-bit picture whose size, header block, bitmap handle and pixel pointer are the
 * state its methods share. The pixel operations come in families: a form with plain coordinates
 * does the work, and the CRect and CPoint forms unpack their arguments and call it. The coordinate
 * form has PrepDst or PrepDstSrc turn the rectangle into a first word and a row skip, then a
 * template runs a small function on the words. Whole-picture operations with a second DIB skip the
 * rectangle step and rely on equal sizes instead. A picture has to be created before the pixel
 * operations have words to work on.
 */
#pragma once
// CNvxDib: the library's off-screen picture with direct pixel access, 32 bits per pixel.
// The pixels live in a QImage of Format_ARGB32, whose words hold the bytes blue, green,
// red, alpha in memory order. All coordinates are memory coordinates: row y is the y-th row
// in memory and pixel (x, y) is word y x width + x; a DIB made with a negative height is
// top-down (row 0 is the picture's top line), one made with a positive height bottom-up
// (row 0 is the bottom line), and transfers to and from devices turn the rows accordingly.
// A COLORREF becomes a pixel by exchanging its red and blue bytes; its high byte becomes
// the alpha byte unless an operation says otherwise. The pixel operations (fills, blends,
// colour exchange, copies between DIBs, rotated and scaled copies) are in
// NvxDibPixels.cpp and NvxDibStretch.cpp.

#include "Nvx/Dll/NvxPoint.h"
#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/Gdi.h"

class NVX_API CNvxDib {
 public:
  CNvxDib();
  CNvxDib(const CNvxDib& other);
  CNvxDib& operator=(const CNvxDib& other);
  virtual ~CNvxDib();

  void Destroy();
  // FALSE unless width >= 1 and height != 0; a negative height makes a top-down DIB.
  BOOL Create(int width, int height);
  BOOL Create(const SIZE& size);
  BOOL Create(CDC* dc, CBitmap* bitmap, BOOL topDown);
  BOOL Create(CDC* dc, HINSTANCE module, UINT id, BOOL topDown);
  BOOL Create(CDC* dc, const char* path, BOOL topDown);
  BOOL Create(const CNvxDib* other);
  BOOL Resize(int width, int height);
  BOOL Resize(const CNvxDib* other);

  // Width and height are plain counts: the pixel loops multiply them and IsValidY compares against
  // them, so the sign that marks a top-down picture has to stay out of m_nHeight and is found in
  // the header block.
  LONG GetWidth() const { return m_nWidth; }
  LONG GetHeight() const { return m_nHeight; }
  HBITMAP GetBitmap() const { return m_hBitmap; }
  // A const DIB still hands out a writable pointer, so constness does not protect the pixels.
  // Index it as y x width + x; the pointer must not be kept across a call that replaces the
  // pixels.
  DWORD* GetCrBits() const { return m_pBits; }
  // Both accessors return references into this object, not copies: they are valid as long as the
  // DIB itself lives, and they show later changes to the header.
  const BITMAPINFO& GetBitmapInfo() const { return m_BitmapInfo; }
  const BITMAPINFOHEADER& GetBitmapInfoHeader() const { return m_BitmapInfo.bmiHeader; }
  // The sign of biHeight is the one record of the orientation. With the zeroed header that the
  // member initializer gives, this returns FALSE.
  BOOL IsTopDown() const { return m_BitmapInfo.bmiHeader.biHeight < 0; }
  BOOL IsEqualWidth(int width) const { return m_nWidth == width; }
  // A null pointer gives FALSE through the short circuit, here and in the other two pointer forms,
  // so callers need no test of their own.
  BOOL IsEqualWidth(const CNvxDib* other) const { return other && m_nWidth == other->m_nWidth; }
  BOOL IsEqualHeight(int height) const { return m_nHeight == height; }
  BOOL IsEqualHeight(const CNvxDib* other) const { return other && m_nHeight == other->m_nHeight; }
  // Compares counts of columns and rows, not orientation: a top-down and a bottom-up picture of 10
  // by 5 are equal here, although their rows run in opposite directions.
  BOOL IsEqualSize(int width, int height) const { return m_nWidth == width && m_nHeight == height; }
  BOOL IsEqualSize(const CNvxDib* other) const { return other && IsEqualSize(other->m_nWidth, other->m_nHeight); }
  // The range is half open: width 10 accepts 0 to 9 and refuses 10. With a width of 0 no x is
  // valid.
  BOOL IsValidX(int x) const { return x >= 0 && x < m_nWidth; }
  BOOL IsValidY(int y) const { return y >= 0 && y < m_nHeight; }
  // The picture as a device shows it: top line first.
  QImage picture() const;

  // The clip functions take their coordinates by non-const reference, so the caller's own
  // variables receive the result. Pass copies if the unclipped values are still needed afterwards.
  void ClipX(int& x) const;
  void ClipY(int& y) const;
  BOOL ClipXYWH(int& x, int& y, int& w, int& h) const;
  // A span x1..x2 of row y: x2 at or past the width becomes width - 1, a negative x1 0.
  BOOL ClipX1YX2(int& x1, int& y, int& x2) const;
  BOOL ClipXY1Y2(int& x, int& y1, int& y2) const;

  BOOL CopyToDC(CDC* dc, int x, int y) const;
  BOOL CopyToDC(CDC* dc, int x, int y, int w, int h) const;
  BOOL CopyToDC(CDC* dc, const CRect& rect) const;
  BOOL CopyToDCStretch(CDC* dc, int x, int y, int w, int h, DWORD rop) const;
  BOOL CopyToDCStretch(CDC* dc, const CRect& rect, DWORD rop) const;
  BOOL CopyToDCStretchRect(CDC* dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, DWORD rop) const;
  BOOL CopyToDCStretchRect(CDC* dc, const CRect& destination, const CRect& source, DWORD rop) const;
  BOOL CopyToBitmap(CDC* dc, CBitmap* bitmap) const;
  BOOL CopyFromBitmap(CDC* dc, CBitmap* bitmap);
  BOOL CopyFromDC(CDC* dc, int x, int y, int w, int h);
  BOOL Invert(CDC* dc);

  // Without an alpha argument the two colour fills write 0 into the alpha byte, whatever the high
  // byte of the colour holds. Use the forms with alpha when the picture is later drawn with
  // CopyFromDibAlpha, which takes its weights from that byte.
  void Fill(COLORREF color);
  void FillRect(int x, int y, int w, int h, COLORREF color);
  void FillRect(const CRect& rect, COLORREF color);
  void Fill(COLORREF color, BYTE alpha);
  void FillRect(int x, int y, int w, int h, COLORREF color, BYTE alpha);
  void FillRect(const CRect& rect, COLORREF color, BYTE alpha);
  void FillAlpha(BYTE alpha);
  void FillAlphaRect(int x, int y, int w, int h, BYTE alpha);
  void FillAlphaRect(const CRect& rect, BYTE alpha);
  // Horizontally the ramp starts with a1 in column 0 and runs toward a2. Vertically it starts with
  // a2 in memory row 0 and runs toward a1, so a1 belongs to the top line of a bottom-up picture
  // and to the bottom line of a top-down one.
  void FillAlphaGradient(BYTE a1, BYTE a2, BOOL horizontal);
  void FillAlphaGradientRect(int x, int y, int w, int h, BYTE a1, BYTE a2, BOOL horizontal);
  void FillAlphaGradientRect(const CRect& rect, BYTE a1, BYTE a2, BOOL horizontal);
  void FillBlend(COLORREF color, BYTE alpha);
  void FillBlendRect(int x, int y, int w, int h, COLORREF color, BYTE alpha);
  void FillBlendRect(const CRect& rect, COLORREF color, BYTE alpha);
  // The half-and-half blends clear the alpha byte of the pixels they touch, unlike FillBlend and
  // Blend, which keep it.
  void FillBlend50(COLORREF color);
  void FillBlend50Rect(int x, int y, int w, int h, COLORREF color);
  void FillBlend50Rect(const CRect& rect, COLORREF color);
  // Colours every second pixel like a chessboard and leaves the others alone. The colour's high
  // byte goes into the alpha of the pixels written.
  void FillStippled(COLORREF color);
  void FillStippledRect(int x, int y, int w, int h, COLORREF color);
  void FillStippledRect(const CRect& rect, COLORREF color);
  void GreyScale();
  void GreyScaleRect(int x, int y, int w, int h);
  void GreyScaleRect(const CRect& rect);
  // Pixels of the given colour keep it and the rest turn grey; the alpha byte plays no part in the
  // comparison on the pixel's side.
  void GreyScaleTransparent(COLORREF color);
  void ExchangeColor(COLORREF from, COLORREF to);
  void ExchangeColorRect(int x, int y, int w, int h, COLORREF from, COLORREF to);
  void ExchangeColorRect(const CRect& rect, COLORREF from, COLORREF to);
  // The form with alpha also sets the alpha byte of the pixels it recolours; the form without it
  // leaves that byte as it was.
  void ExchangeColor(COLORREF from, COLORREF to, BYTE alpha);
  void ExchangeColorRect(int x, int y, int w, int h, COLORREF from, COLORREF to, BYTE alpha);
  void ExchangeColorRect(const CRect& rect, COLORREF from, COLORREF to, BYTE alpha);
  // The blend modes take the colour first, in the place where the overloads for a second DIB take
  // the source pointer. The first argument alone tells them apart, so a bare literal 0 is
  // ambiguous between a black COLORREF and a null pointer; pass a typed value.
  BOOL Darken(COLORREF color);
  BOOL DarkenRect(COLORREF color, int x, int y, int w, int h);
  BOOL DarkenRect(COLORREF color, const CRect& rect);
  BOOL Lighten(COLORREF color);
  BOOL LightenRect(COLORREF color, int x, int y, int w, int h);
  BOOL LightenRect(COLORREF color, const CRect& rect);
  BOOL Screen(COLORREF color);
  BOOL ScreenRect(COLORREF color, int x, int y, int w, int h);
  BOOL ScreenRect(COLORREF color, const CRect& rect);
  BOOL Add(COLORREF color);
  BOOL AddRect(COLORREF color, int x, int y, int w, int h);
  BOOL AddRect(COLORREF color, const CRect& rect);
  BOOL Difference(COLORREF color);
  BOOL DifferenceRect(COLORREF color, int x, int y, int w, int h);
  BOOL DifferenceRect(COLORREF color, const CRect& rect);
  BOOL Multiply(COLORREF color);
  BOOL MultiplyRect(COLORREF color, int x, int y, int w, int h);
  BOOL MultiplyRect(COLORREF color, const CRect& rect);

  // Operations with a second DIB; FALSE for a null source.
  BOOL CopyFromDib(const CNvxDib* source);
  // Puts the whole source with its memory corner at (x, y) by way of the rectangle copy, while the
  // form without a position pairs the two word arrays from end to end.
  BOOL CopyFromDib(const CNvxDib* source, int x, int y);
  BOOL CopyFromDib(const CNvxDib* source, const CPoint& at);
  // The order is source corner, size, destination corner. The forms without a destination put the
  // result at (0, 0), not at the position it had in the source.
  BOOL CopyFromDibRect(const CNvxDib* source, int sx, int sy, int w, int h, int dx, int dy);
  BOOL CopyFromDibRect(const CNvxDib* source, const CRect& from, const CPoint& to);
  BOOL CopyFromDibRect(const CNvxDib* source, int sx, int sy, int w, int h);
  BOOL CopyFromDibRect(const CNvxDib* source, const CRect& from);
  // The key is compared with the whole source word after its own high byte is cleared, so a source
  // pixel is skipped when its colour matches and its alpha byte is 0.
  BOOL CopyFromDibTransparent(const CNvxDib* source, COLORREF key);
  BOOL CopyFromDibTransparent(const CNvxDib* source, int x, int y, COLORREF key);
  BOOL CopyFromDibTransparent(const CNvxDib* source, const CPoint& at, COLORREF key);
  BOOL CopyFromDibTransparentRect(const CNvxDib* source, int sx, int sy, int w, int h, int dx, int dy, COLORREF key);
  BOOL CopyFromDibTransparentRect(const CNvxDib* source, const CRect& from, const CPoint& to, COLORREF key);
  BOOL CopyFromDibTransparentRect(const CNvxDib* source, int sx, int sy, int w, int h, COLORREF key);
  BOOL CopyFromDibTransparentRect(const CNvxDib* source, const CRect& from, COLORREF key);
  // Uses the alpha byte of each source pixel as its weight, whereas Blend below applies one alpha
  // to the whole picture and ignores the source's alpha bytes.
  BOOL CopyFromDibAlpha(const CNvxDib* source);
  BOOL CopyFromDibAlpha(const CNvxDib* source, int x, int y);
  BOOL CopyFromDibAlpha(const CNvxDib* source, const CPoint& at);
  BOOL CopyFromDibAlphaRect(const CNvxDib* source, int sx, int sy, int w, int h, int dx, int dy);
  BOOL CopyFromDibAlphaRect(const CNvxDib* source, const CRect& from, const CPoint& to);
  BOOL CopyFromDibAlphaRect(const CNvxDib* source, int sx, int sy, int w, int h);
  BOOL CopyFromDibAlphaRect(const CNvxDib* source, const CRect& from);
  BOOL Blend(const CNvxDib* source, BYTE alpha);
  BOOL BlendRect(const CNvxDib* source, int sx, int sy, int w, int h, int dx, int dy, BYTE alpha);
  BOOL BlendRect(const CNvxDib* source, const CRect& from, const CPoint& to, BYTE alpha);
  BOOL BlendRect(const CNvxDib* source, int sx, int sy, int w, int h, BYTE alpha);
  BOOL BlendRect(const CNvxDib* source, const CRect& from, BYTE alpha);
  BOOL Blend50(const CNvxDib* source);
  BOOL Blend50Rect(const CNvxDib* source, int sx, int sy, int w, int h, int dx, int dy);
  BOOL Blend50Rect(const CNvxDib* source, const CRect& from, const CPoint& to);
  BOOL Blend50Rect(const CNvxDib* source, int sx, int sy, int w, int h);
  BOOL Blend50Rect(const CNvxDib* source, const CRect& from);
  BOOL Darken(const CNvxDib* source);
  BOOL DarkenRect(const CNvxDib* source, int sx, int sy, int w, int h, int dx, int dy);
  BOOL DarkenRect(const CNvxDib* source, const CRect& from, const CPoint& to);
  BOOL DarkenRect(const CNvxDib* source, int sx, int sy, int w, int h);
  BOOL DarkenRect(const CNvxDib* source, const CRect& from);
  BOOL Lighten(const CNvxDib* source);
  BOOL LightenRect(const CNvxDib* source, int sx, int sy, int w, int h, int dx, int dy);
  BOOL LightenRect(const CNvxDib* source, const CRect& from, const CPoint& to);
  BOOL LightenRect(const CNvxDib* source, int sx, int sy, int w, int h);
  BOOL LightenRect(const CNvxDib* source, const CRect& from);
  BOOL Screen(const CNvxDib* source);
  BOOL ScreenRect(const CNvxDib* source, int sx, int sy, int w, int h, int dx, int dy);
  BOOL ScreenRect(const CNvxDib* source, const CRect& from, const CPoint& to);
  BOOL ScreenRect(const CNvxDib* source, int sx, int sy, int w, int h);
  BOOL ScreenRect(const CNvxDib* source, const CRect& from);
  BOOL Add(const CNvxDib* source);
  BOOL AddRect(const CNvxDib* source, int sx, int sy, int w, int h, int dx, int dy);
  BOOL AddRect(const CNvxDib* source, const CRect& from, const CPoint& to);
  BOOL AddRect(const CNvxDib* source, int sx, int sy, int w, int h);
  BOOL AddRect(const CNvxDib* source, const CRect& from);
  BOOL Difference(const CNvxDib* source);
  BOOL DifferenceRect(const CNvxDib* source, int sx, int sy, int w, int h, int dx, int dy);
  BOOL DifferenceRect(const CNvxDib* source, const CRect& from, const CPoint& to);
  BOOL DifferenceRect(const CNvxDib* source, int sx, int sy, int w, int h);
  BOOL DifferenceRect(const CNvxDib* source, const CRect& from);
  BOOL Multiply(const CNvxDib* source);
  BOOL MultiplyRect(const CNvxDib* source, int sx, int sy, int w, int h, int dx, int dy);
  BOOL MultiplyRect(const CNvxDib* source, const CRect& from, const CPoint& to);
  BOOL MultiplyRect(const CNvxDib* source, int sx, int sy, int w, int h);
  BOOL MultiplyRect(const CNvxDib* source, const CRect& from);


  BOOL CopyFromDibStretch(const CNvxDib* source, float angle, float scale, float cx, float cy, float ex, float ey,
                          BOOL fill, COLORREF background);
  BOOL CopyFromDibStretchTransparent(const CNvxDib* source, float angle, float scale, float cx, float cy, float ex,
                                     float ey, COLORREF key, BOOL fill, COLORREF background);
  BOOL CopyFromDibStretchAlpha(const CNvxDib* source, float angle, float scale, float cx, float cy, float ex, float ey,
                               BOOL fill, COLORREF background);
  BOOL CopyFromDibStretch(const CNvxDib* source, float angle, float scale, BOOL adjustSize, BOOL fill,
                          COLORREF background, CNvxPoint<double>* corners);
  BOOL CopyFromDibStretchTransparent(const CNvxDib* source, float angle, float scale, COLORREF key, BOOL adjustSize,
                                     BOOL fill, COLORREF background, CNvxPoint<double>* corners);
  BOOL CopyFromDibStretchAlpha(const CNvxDib* source, float angle, float scale, BOOL adjustSize, BOOL fill,
                               COLORREF background, CNvxPoint<double>* corners);

  // The pixel of a COLORREF: red and blue exchanged, the high byte kept.
  static DWORD ToPixel(COLORREF color) {
    // Example: 0x80112233 becomes 0x80332211; the 0x33 moves up, the 0x11 moves down, and 0x80 and
    // 0x22 stay. The exchange is its own inverse, so the same function turns a pixel back into a
    // COLORREF.
    return ((color & 0xFF) << 16) | (color & 0xFF00FF00u) | ((color >> 16) & 0xFF);
  }

 protected:
  BOOL ChkDstSizeRect(int& x, int& y, int& w, int& h, BOOL exact) const;
  BOOL ChkDstSizeRect(int& x, int& y, int& w, int& h, BOOL exact);
  BOOL ChkDstSize(int& w, int& h, BOOL exact) const;
  BOOL ChkDstSize(int& w, int& h, BOOL exact);
  // The checks exist in a const and a non-const version, and the constness of the calling method
  // selects between them. CombineWhole is non-const and so gets the second one, which is allowed
  // to change this DIB.
  BOOL ChkDstSize(const CNvxDib* other) const;
  BOOL ChkDstSize(const CNvxDib* other);
  static BOOL ChkSrcSizeRect(const CNvxDib* source, int& x, int& y, int& w, int& h, BOOL exact);
  static BOOL ChkSrcSize(const CNvxDib* source, int& w, int& h, BOOL exact);
  // The rectangle goes in and comes back through the references, so callers must loop with the
  // returned w and h. The skip is what a pointer has to advance after w words to reach the next
  // row: in a picture 10 wide, a rectangle 4 wide has a skip of 6.
  BOOL PrepDst(int& x, int& y, int& w, int& h, DWORD*& first, int& skip) const;
  // One w and h serve both sides, so the two rectangles stay the same size. The skips are separate
  // because the two pictures can differ in width.
  BOOL PrepDstSrc(const CNvxDib* source, int& sx, int& sy, int& w, int& h, int& dx, int& dy, DWORD*& firstDst,
                  DWORD*& firstSrc, int& dstSkip, int& srcSkip);

 private:
  enum class StretchKind { Plain, Transparent, Alpha };
  BOOL AdjustSize(const CNvxDib* source, float angle, float scale, CNvxPoint<double>* corners);
  BOOL Stretch(StretchKind kind, const CNvxDib* source, float angle, float scale, float cx, float cy, float ex,
               float ey, COLORREF key, BOOL fill, COLORREF background);
  BOOL StretchCentred(StretchKind kind, const CNvxDib* source, float angle, float scale, COLORREF key,
                      BOOL adjustSize, BOOL fill, COLORREF background, CNvxPoint<double>* corners);
  // Runs op(destination word, source word) over a source rectangle put at (dx, dy).
  template <class Op>
  BOOL Combine(const CNvxDib* source, int sx, int sy, int w, int h, int dx, int dy, Op op);
  // The bodies of these templates are in NvxDibPixels.cpp, so they can be instantiated there and
  // not from another source file. Move the bodies here before calling them elsewhere.
  template <class Op>
  BOOL CombineWhole(const CNvxDib* source, Op op);
  // Runs op(word, column, row) over a clipped rectangle; column and row count from its corner.
  template <class Op>
  BOOL ForRect(int x, int y, int w, int h, Op op);

  BITMAPINFO m_BitmapInfo{};
  // Also the distance in words from one row to the next: 32-bit pixels need no padding at the end
  // of a row.
  LONG m_nWidth = 0;
  LONG m_nHeight = 0;
  // CombineWhole takes a null handle in the source as the sign that it has no pixels, so handle
  // and pixel pointer have to be set and cleared together.
  HBITMAP m_hBitmap = nullptr;
  // Points at word 0 of memory row 0, with m_nWidth x m_nHeight words from there on.
  DWORD* m_pBits = nullptr;
};

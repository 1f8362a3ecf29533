/*
 * Checks how a dib is created, copied and clipped, and how it trades pixels with device contexts
 * and bitmaps. The tests look at a dib from two sides: its buffer in memory order, and the visible
 * picture, whose row 0 is the top. A bottom-up dib stores the bottom row first and a top-down one
 * the top row first, so many expectations depend on which side is read.
 */
#include "Nvx/Dll/NvxDib.h"

#include <QImage>
#include <climits>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Here y is the row in memory; in a bottom-up dib y = 0 is the bottom line of the picture. Nothing
// checks the range.
DWORD At(const CNvxDib& dib, int x, int y) { return dib.GetCrBits()[y * dib.GetWidth() + x]; }

// A memory DC with a colour bitmap of the size selected into it.
struct MemoryDc {
  MemoryDc(int w, int h) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateBitmap(w, h, 1, 32, nullptr);
    previous = dc.SelectObject(&bitmap);
  }
  // Members are destroyed in reverse order, the bitmap before the DC, so the bitmap has to be
  // deselected first.
  ~MemoryDc() { dc.SelectBitmap(previous); }
  // Drops the top byte, so that only the colour is compared.
  QRgb pixel(int x, int y) const { return bitmap.image()->pixel(x, y) & 0xFFFFFF; }
  CDC dc;
  CBitmap bitmap;
  HBITMAP previous = nullptr;
};

TEST(NvxDibModel, CreateWithNegativeHeightIsTopDownWithItsByteCount) {
  CNvxDib dib;
  ASSERT_TRUE(dib.Create(4, -3));
  EXPECT_TRUE(dib.IsTopDown());
  EXPECT_EQ(4, dib.GetWidth());
  EXPECT_EQ(3, dib.GetHeight());
  const BITMAPINFOHEADER& header = dib.GetBitmapInfoHeader();
  // 4 pixels * 4 bytes * 3 rows = 48; the negative height must not make the size negative.
  EXPECT_EQ(48u, header.biSizeImage);
  EXPECT_EQ(40u, header.biSize);
  EXPECT_EQ(-3, header.biHeight);
  EXPECT_EQ(32, header.biBitCount);
  EXPECT_EQ(1, header.biPlanes);
  EXPECT_EQ(0u, header.biCompression);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(0u, dib.GetCrBits()[i]);
}

TEST(NvxDibModel, SizesWithoutPixelsFailAndLeaveTheDibEmpty) {
  // A negative height alone is valid, but INT_MIN has no positive counterpart in an int, so no row
  // count can be made from it.
  const int sizes[][2] = {{0, 5}, {5, 0}, {-1, 5}, {5, INT_MIN}};
  for (const auto& size : sizes) {
    CNvxDib dib;
    EXPECT_FALSE(dib.Create(size[0], size[1])) << size[0] << " x " << size[1];
    EXPECT_EQ(nullptr, dib.GetCrBits());
    EXPECT_EQ(0, dib.GetWidth());
  }
}

TEST(NvxDibModel, ResizeKeepsPixelsOnlyAtTheSameSize) {
  CNvxDib dib;
  dib.Create(3, 2);
  dib.Fill(RGB(1, 2, 3));
  EXPECT_TRUE(dib.Resize(3, 2));
  EXPECT_EQ(0x00010203u, At(dib, 2, 1));
  // Pixel (2, 1) exists at both sizes, so reading 0 there shows that a new size clears the pixels
  // instead of carrying them over.
  EXPECT_TRUE(dib.Resize(4, 2));
  EXPECT_EQ(0u, At(dib, 2, 1));
}

TEST(NvxDibModel, AnAssignedCopyOutlivesItsSource) {
  CNvxDib target;
  {
    CNvxDib source;
    source.Create(2, -2);
    source.Fill(RGB(9, 8, 7), 5);
    // The source is destroyed at the end of this block, so the target needs pixels of its own.
    target = source;
  }
  EXPECT_TRUE(target.IsTopDown());
  EXPECT_EQ(0x05090807u, At(target, 1, 1));
  CNvxDib copy(target);
  EXPECT_EQ(0x05090807u, At(copy, 0, 0));
}

struct ClipCase {
  int x, y, w, h;
  BOOL ok;
  int cx, cy, cw, ch;
};

TEST(NvxDibClip, RectanglesAreClippedToTheDib) {
  CNvxDib dib;
  dib.Create(5, 4);
  // For {-2, 0, 10, 2} the two columns left of the dib go first, leaving x = 0 and w = 8, then w
  // is cut to the width of 5.
  const ClipCase cases[] = {
      {-2, 0, 10, 2, TRUE, 0, 0, 5, 2},
      {5, 0, 3, 2, FALSE, 5, 0, 0, 2},
      {1, 1, 2, 2, TRUE, 1, 1, 2, 2},
      {0, -3, 2, 5, TRUE, 0, 0, 2, 2},
      {4, 3, 9, 9, TRUE, 4, 3, 1, 1},
      {-9, 0, 3, 1, FALSE, 0, 0, -6, 1},
  };
  for (const ClipCase& c : cases) {
    int x = c.x, y = c.y, w = c.w, h = c.h;
    // The arguments are changed even when the answer is FALSE: {-9, 0, 3, 1} ends with w = 3 - 9 =
    // -6, so callers must test the result before using them.
    EXPECT_EQ(c.ok, dib.ClipXYWH(x, y, w, h)) << c.x << "," << c.y << "," << c.w << "," << c.h;
    EXPECT_EQ(c.cx, x);
    EXPECT_EQ(c.cy, y);
    EXPECT_EQ(c.cw, w);
    EXPECT_EQ(c.ch, h);
  }
}

TEST(NvxDibClip, ASpanNeverReachesPastItsRow) {
  CNvxDib dib;
  dib.Create(5, 4);
  struct Span {
    int x1, y, x2;
    BOOL ok;
    int cx1, cx2;
  };
  // x2 is inclusive, so the last valid value at width 5 is 4. A span with x1 equal to x2 answers
  // FALSE even inside the row.
  const Span spans[] = {
      {0, 0, 5, TRUE, 0, 4},   // x2 = width would write past the row
      {0, 3, 6, TRUE, 0, 4},   // past the buffer on the last row
      {-3, 1, 2, TRUE, 0, 2},
      {4, 1, 4, FALSE, 4, 4},
      {0, 4, 3, FALSE, 0, 3},  // no such row
  };
  for (const Span& s : spans) {
    int x1 = s.x1, y = s.y, x2 = s.x2;
    EXPECT_EQ(s.ok, dib.ClipX1YX2(x1, y, x2)) << s.x1 << "," << s.y << "," << s.x2;
    EXPECT_EQ(s.cx1, x1);
    EXPECT_EQ(s.cx2, x2);
    // Holds for the refused spans too.
    EXPECT_LT(x2, dib.GetWidth());
  }
  int x = 1, y1 = -1, y2 = 4;
  EXPECT_TRUE(dib.ClipXY1Y2(x, y1, y2));
  EXPECT_EQ(0, y1);
  EXPECT_EQ(3, y2);
  int ox = 1, oy = 10;
  dib.ClipX(ox);
  dib.ClipY(oy);
  EXPECT_EQ(1, ox);
  EXPECT_EQ(3, oy);
}

TEST(NvxDibTransfer, ABottomUpDibShowsItsRowZeroAtTheBottom) {
  CNvxDib dib;
  dib.Create(2, 3);
  // FillRect counts rows in memory order, so this paints the first stored row, which appears at y
  // = 2 of the three visible lines.
  dib.FillRect(0, 0, 2, 1, RGB(255, 0, 0));
  MemoryDc memory(2, 3);
  ASSERT_TRUE(dib.CopyToDC(&memory.dc, 0, 0));
  EXPECT_EQ(0xFF0000u, memory.pixel(0, 2));
  EXPECT_EQ(0u, memory.pixel(0, 0));
}

TEST(NvxDibTransfer, ANegativePositionOrAnEmptyDibDrawsNothing) {
  CNvxDib dib;
  dib.Create(2, 2);
  // White on the black bitmap would reveal any pixel drawn by the refused calls below.
  dib.Fill(RGB(255, 255, 255));
  MemoryDc memory(4, 4);
  EXPECT_FALSE(dib.CopyToDC(&memory.dc, -1, 0));
  EXPECT_FALSE(dib.CopyToDCStretch(&memory.dc, 0, -1, 2, 2, SRCCOPY));
  EXPECT_FALSE(dib.CopyToDC(nullptr, 0, 0));
  CNvxDib empty;
  EXPECT_FALSE(empty.CopyToDC(&memory.dc, 0, 0));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(0u, memory.pixel(x, y));
  EXPECT_FALSE(dib.CopyToDCStretchRect(&memory.dc, 0, 0, 2, 2, 5, 5, 2, 2, SRCCOPY));
}

TEST(NvxDibTransfer, CopyFromDcNeedsTheSameSizeOrAnEmptyDib) {
  MemoryDc memory(4, 4);
  memory.dc.FillSolidRect(1, 1, 2, 2, RGB(0, 0, 255));
  CNvxDib wrong;
  wrong.Create(3, 3);
  EXPECT_FALSE(wrong.CopyFromDC(&memory.dc, 0, 0, 2, 2));
  CNvxDib dib;
  // An empty dib takes the requested size and becomes bottom-up; reading from (1, 1) brings in
  // just the blue square.
  ASSERT_TRUE(dib.CopyFromDC(&memory.dc, 1, 1, 2, 2));
  EXPECT_EQ(2, dib.GetWidth());
  EXPECT_FALSE(dib.IsTopDown());
  EXPECT_EQ(0x000000FFu, At(dib, 0, 0));
}

TEST(NvxDibTransfer, InvertTwiceKeepsOrientationAndPicture) {
  CNvxDib dib;
  dib.Create(3, 2);
  dib.FillRect(0, 0, 3, 1, RGB(0, 255, 0));
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  const QImage before = dib.picture();
  ASSERT_TRUE(dib.Invert(&dc));
  EXPECT_TRUE(dib.IsTopDown());
  // Converting both sides to one format keeps format and alpha differences out of the comparison.
  EXPECT_EQ(before.convertToFormat(QImage::Format_RGB32), dib.picture().convertToFormat(QImage::Format_RGB32));
  // Orientation and row order flip together: the green row moves from stored row 0 to row 1 while
  // the picture stays the same.
  EXPECT_EQ(0x0000FF00u, At(dib, 0, 1));
  ASSERT_TRUE(dib.Invert(&dc));
  EXPECT_FALSE(dib.IsTopDown());
  EXPECT_EQ(0x0000FF00u, At(dib, 0, 0));
  EXPECT_EQ(before.convertToFormat(QImage::Format_RGB32), dib.picture().convertToFormat(QImage::Format_RGB32));
}

TEST(NvxDibTransfer, CreateFromABitmapTakesItsPicture) {
  CBitmap bitmap;
  bitmap.CreateBitmap(2, 2, 1, 32, nullptr);
  bitmap.image()->setPixel(1, 0, qRgb(1, 2, 3));
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CNvxDib top, bottom;
  ASSERT_TRUE(top.Create(&dc, &bitmap, TRUE));
  ASSERT_TRUE(bottom.Create(&dc, &bitmap, FALSE));
  EXPECT_EQ(0x00010203u, At(top, 1, 0));
  // The bitmap's top line is the second stored row of a bottom-up dib of height 2.
  EXPECT_EQ(0x00010203u, At(bottom, 1, 1));
  CBitmap back;
  back.CreateBitmap(2, 2, 1, 32, nullptr);
  // Copying back from the bottom-up dib must undo the row order, so the pixel returns to the top
  // line.
  ASSERT_TRUE(bottom.CopyToBitmap(&dc, &back));
  EXPECT_EQ(qRgb(1, 2, 3), back.image()->pixel(1, 0));
  CBitmap small;
  small.CreateBitmap(1, 2, 1, 32, nullptr);
  EXPECT_FALSE(bottom.CopyToBitmap(&dc, &small));
}

}  // namespace

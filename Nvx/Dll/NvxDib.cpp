/*
 * Holds a 32-bit picture in a QImage behind m_hBitmap and gives direct access to its pixels
 * through m_pBits. Create sets handle, pointer, size and header together and Destroy clears them
 * together; the other methods rely on that agreement. Memory rows run from the bottom of the
 * picture upwards unless the DIB is top-down, so transfers to and from devices and bitmaps turn
 * the rows where needed. The Clip, Chk and Prep methods cut rectangles to the pixel area and yield
 * the start pointers and row skips for loops over m_pBits. Coordinates there count memory rows.
 */
#include "Nvx/Dll/NvxDib.h"

#include "Nvx/Dll/NvxBitmap.h"

#include <QPainter>

#include <climits>
#include <cstdlib>

CNvxDib::CNvxDib() = default;

// Copying an empty DIB makes Create fail on the width 0; the result is not reported.
CNvxDib::CNvxDib(const CNvxDib& other) { Create(&other); }

CNvxDib& CNvxDib::operator=(const CNvxDib& other) {
  // Without this test Create would free the very pixels that are to be copied.
  if (this == &other) return *this;
  if (other.m_hBitmap) {
    // The sign of the height carries the row order, so the pixels can be copied in one run without
    // turning rows.
    if (Create(other.m_nWidth, other.IsTopDown() ? -other.m_nHeight : other.m_nHeight))
      std::copy(other.m_pBits, other.m_pBits + static_cast<std::size_t>(m_nWidth) * m_nHeight, m_pBits);
  } else {
    Destroy();
  }
  return *this;
}

CNvxDib::~CNvxDib() { Destroy(); }

void CNvxDib::Destroy() {
  // m_pBits points into this bitmap, so pointer, size and header must be cleared along with it.
  DeleteObject(m_hBitmap);
  m_hBitmap = nullptr;
  m_pBits = nullptr;
  m_nWidth = m_nHeight = 0;
  m_BitmapInfo = BITMAPINFO{};
}

BOOL CNvxDib::Create(int width, int height) {
  // INT_MIN has no positive counterpart for std::abs. Sizes refused here leave the old picture in
  // place, whereas a failed allocation further down leaves the DIB empty.
  if (width < 1 || height == 0 || height == INT_MIN) return FALSE;
  Destroy();
  const int rows = std::abs(height);
  // Four bytes per pixel need no padding at the row ends, so pixel (x, row) is m_pBits[row *
  // m_nWidth + x].
  QImage image(width, rows, QImage::Format_ARGB32);
  if (image.isNull()) return FALSE;
  // A new DIB section holds zeroes.
  image.fill(0);
  BITMAPINFOHEADER& header = m_BitmapInfo.bmiHeader;
  header.biSize = 40;
  header.biWidth = width;
  // The header keeps the sign while m_nHeight holds the number of rows: Create(10, -4) stores -4
  // here, 4 in m_nHeight and 160 in biSizeImage.
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(width) * static_cast<DWORD>(rows) * 4;
  m_hBitmap = new HBITMAP__{std::move(image)};
  // Taken after the image has moved to its final place, since bits() may detach a shared image and
  // the pointer must belong to the stored one.
  m_pBits = reinterpret_cast<DWORD*>(m_hBitmap->image.bits());
  m_nWidth = width;
  m_nHeight = rows;
  return TRUE;
}

BOOL CNvxDib::Create(const SIZE& size) { return Create(size.cx, size.cy); }

BOOL CNvxDib::Create(CDC* dc, CBitmap* bitmap, BOOL topDown) {
  if (!dc || !bitmap) return FALSE;
  BITMAP record;
  if (!bitmap->GetBitmap(&record)) return FALSE;
  // The new DIB has exactly the size of the bitmap, which CopyFromBitmap demands of an existing
  // one.
  if (!Create(record.bmWidth, topDown ? -record.bmHeight : record.bmHeight)) return FALSE;
  return CopyFromBitmap(dc, bitmap);
}

BOOL CNvxDib::Create(CDC* dc, HINSTANCE module, UINT id, BOOL topDown) {
  if (!dc || !module) return FALSE;
  CNvxBitmap bitmap;
  if (!bitmap.LoadBitmap(module, id)) return FALSE;
  return Create(dc, &bitmap, topDown);
}

BOOL CNvxDib::Create(CDC* dc, const char* path, BOOL topDown) {
  if (!dc || !path || !*path) return FALSE;
  CNvxBitmap bitmap;
  if (!bitmap.LoadBitmap(path)) return FALSE;
  return Create(dc, &bitmap, topDown);
}

BOOL CNvxDib::Create(const CNvxDib* other) {
  if (!other) return FALSE;
  if (!Resize(other)) return FALSE;
  return CopyFromDib(other);
}

BOOL CNvxDib::Resize(int width, int height) {
  // The pixels survive only when the size already matches; otherwise the DIB starts again with
  // zeroes. A negative height never equals m_nHeight and so always creates anew.
  if (m_hBitmap && m_nWidth == width && m_nHeight == height) return TRUE;
  return Create(width, height);
}

BOOL CNvxDib::Resize(const CNvxDib* other) {
  if (!other) return FALSE;
  if (m_hBitmap && IsEqualSize(other)) return TRUE;
  return Create(other->m_nWidth, other->IsTopDown() ? -other->m_nHeight : other->m_nHeight);
}

QImage CNvxDib::picture() const {
  if (!m_hBitmap) return {};
  // The top-down image is returned as a shallow copy. Writes through m_pBits bypass the detaching
  // of QImage and would show in it, so use it before changing pixels.
  return IsTopDown() ? m_hBitmap->image : m_hBitmap->image.mirrored(false, true);
}

// An empty DIB gives 0, although it has no pixel there.
void CNvxDib::ClipX(int& x) const { x = std::max(0, std::min(x, static_cast<int>(m_nWidth) - 1)); }
void CNvxDib::ClipY(int& y) const { y = std::max(0, std::min(y, static_cast<int>(m_nHeight) - 1)); }

// The far edge is cut with the original x, then a negative x shortens w. At width 10, x = -3 and w
// = 20 become w = 13 and then x = 0, w = 10. The sums are wide so that they cannot overflow. The
// arguments are changed even when the result is FALSE.
BOOL CNvxDib::ClipXYWH(int& x, int& y, int& w, int& h) const {
  if (static_cast<long long>(x) + w >= m_nWidth) w = m_nWidth - x;
  if (x < 0) w += x, x = 0;
  if (static_cast<long long>(y) + h >= m_nHeight) h = m_nHeight - y;
  if (y < 0) h += y, y = 0;
  return w >= 1 && h >= 1;
}

// Both ends are pixels inside the row: at width 10, -2 to 15 becomes 0 to 9. A span whose ends
// meet gives FALSE, and y is only tested, not moved.
BOOL CNvxDib::ClipX1YX2(int& x1, int& y, int& x2) const {
  // x2 equal to the width would name a pixel past the row (past the buffer on the last row).
  if (x2 >= m_nWidth) x2 = m_nWidth - 1;
  if (x1 < 0) x1 = 0;
  if (x1 == x2) return FALSE;
  return IsValidY(y);
}

BOOL CNvxDib::ClipXY1Y2(int& x, int& y1, int& y2) const {
  if (y2 >= m_nHeight) y2 = m_nHeight - 1;
  if (y1 < 0) y1 = 0;
  if (y1 == y2) return FALSE;
  return IsValidX(x);
}

BOOL CNvxDib::CopyToDC(CDC* dc, int x, int y) const { return CopyToDC(dc, x, y, m_nWidth, m_nHeight); }

BOOL CNvxDib::CopyToDC(CDC* dc, int x, int y, int w, int h) const {
  if (!dc || x < 0 || y < 0 || w <= 0 || h <= 0 || !m_hBitmap) return FALSE;
  // A larger target is not filled: the picture is copied one to one and w and h are held at its
  // size.
  w = std::min(w, static_cast<int>(m_nWidth));
  h = std::min(h, static_cast<int>(m_nHeight));
  return dc->DrawPicture(x, y, w, h, picture(), 0, 0, w, h, SRCCOPY);
}

BOOL CNvxDib::CopyToDC(CDC* dc, const CRect& rect) const {
  return CopyToDC(dc, rect.left, rect.top, rect.Width(), rect.Height());
}

BOOL CNvxDib::CopyToDCStretch(CDC* dc, int x, int y, int w, int h, DWORD rop) const {
  if (!dc || x < 0 || y < 0 || w <= 0 || h <= 0 || !m_hBitmap) return FALSE;
  return dc->DrawPicture(x, y, w, h, picture(), 0, 0, m_nWidth, m_nHeight, rop);
}

BOOL CNvxDib::CopyToDCStretch(CDC* dc, const CRect& rect, DWORD rop) const {
  return CopyToDCStretch(dc, rect.left, rect.top, rect.Width(), rect.Height(), rop);
}

BOOL CNvxDib::CopyToDCStretchRect(CDC* dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                                  DWORD rop) const {
  if (!dc || x < 0 || y < 0 || w <= 0 || h <= 0 || !m_hBitmap) return FALSE;
  // Only the source is cut. The destination keeps its size, so what remains of the source is
  // stretched over all of it.
  if (!ClipXYWH(sx, sy, sw, sh)) return FALSE;
  // The source rectangle is in memory rows; the device gets it in picture order.
  QImage part = m_hBitmap->image.copy(sx, sy, sw, sh);
  // In a bottom-up DIB of 10 rows, sy = 0 and sh = 2 name the two lowest rows of the picture,
  // which still have to be turned.
  if (!IsTopDown()) part = part.mirrored(false, true);
  return dc->DrawPicture(x, y, w, h, part, 0, 0, sw, sh, rop);
}

BOOL CNvxDib::CopyToDCStretchRect(CDC* dc, const CRect& destination, const CRect& source, DWORD rop) const {
  return CopyToDCStretchRect(dc, destination.left, destination.top, destination.Width(), destination.Height(),
                             source.left, source.top, source.Width(), source.Height(), rop);
}

BOOL CNvxDib::CopyToBitmap(CDC* dc, CBitmap* bitmap) const {
  if (!dc || !bitmap || !m_hBitmap || !bitmap->image()) return FALSE;
  QImage* target = bitmap->image();
  if (target->width() != m_nWidth || target->height() != m_nHeight) return FALSE;
  // A monochrome bitmap stays monochrome, with a plain threshold instead of a dither pattern;
  // other formats become RGB32.
  const QImage shown = picture().convertToFormat(target->format() == QImage::Format_Mono
                                                     ? QImage::Format_Mono
                                                     : QImage::Format_RGB32,
                                                 Qt::ThresholdDither);
  *target = shown;
  return TRUE;
}

BOOL CNvxDib::CopyFromBitmap(CDC* dc, CBitmap* bitmap) {
  if (!dc || !bitmap || !bitmap->image()) return FALSE;
  const QImage& source = *bitmap->image();
  if (!m_hBitmap) {
    // An empty DIB takes the size of the bitmap and becomes bottom-up, since the height is
    // positive.
    if (!Create(source.width(), source.height())) return FALSE;
  } else if (source.width() != m_nWidth || source.height() != m_nHeight) {
    return FALSE;
  }
  const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
  for (int row = 0; row < m_nHeight; ++row) {
    const auto* from = reinterpret_cast<const QRgb*>(rgb.constScanLine(IsTopDown() ? row : m_nHeight - 1 - row));
    DWORD* to = m_pBits + static_cast<std::size_t>(row) * m_nWidth;
    // GetDIBits leaves the fourth byte 0.
    for (int x = 0; x < m_nWidth; ++x) to[x] = from[x] & 0x00FFFFFFu;
  }
  return TRUE;
}

BOOL CNvxDib::CopyFromDC(CDC* dc, int x, int y, int w, int h) {
  if (!dc || w <= 0 || h <= 0) return FALSE;
  if (m_hBitmap && !IsEqualSize(w, h)) return FALSE;
  QImage grabbed(w, h, QImage::Format_RGB32);
  // Parts of the rectangle that lie outside the device stay black.
  grabbed.fill(Qt::black);
  const QImage* device = dc->targetImage();
  if (!device && dc->painter() && dc->painter()->device() &&
      dc->painter()->device()->devType() == QInternal::Image)
    device = static_cast<const QImage*>(dc->painter()->device());
  // Decided before Create, so a DC without an image behind it leaves an empty DIB empty.
  if (!device) return FALSE;
  {
    // The inner block ends the painter before the image is handed on.
    QPainter painter(&grabbed);
    painter.drawImage(QPoint(0, 0), device->convertToFormat(QImage::Format_RGB32), QRect(x, y, w, h));
  }
  if (!m_hBitmap && !Create(w, h)) return FALSE;
  CBitmap bitmap;
  bitmap.Attach(platform::ui::bitmapFromImage(grabbed));
  return CopyFromBitmap(dc, &bitmap);
}

// Reverses the order of the memory rows, not the colours: the picture looks the same. It goes
// through a separate bitmap because Create frees the old pixels, and the fourth byte of each pixel
// ends up 0.
BOOL CNvxDib::Invert(CDC* dc) {
  if (!dc || !m_hBitmap) return FALSE;
  CBitmap bitmap;
  if (!bitmap.CreateCompatibleBitmap(nullptr, m_nWidth, m_nHeight)) return FALSE;
  if (!CopyToBitmap(dc, &bitmap)) return FALSE;
  return Create(dc, &bitmap, !IsTopDown());
}

BOOL CNvxDib::ChkDstSizeRect(int& x, int& y, int& w, int& h, BOOL exact) const {
  if (!m_hBitmap) return FALSE;
  // An exact check cuts nothing; the rectangle must end at the right and bottom edges, as x = 2
  // with w = 8 does at width 10.
  if (exact) return x + w == m_nWidth && y + h == m_nHeight;
  return ClipXYWH(x, y, w, h);
}

BOOL CNvxDib::ChkDstSizeRect(int& x, int& y, int& w, int& h, BOOL exact) {
  // An empty destination is created just large enough: the rectangle (2, 3, 8, 5) gives a DIB of
  // 10 by 8.
  if (!m_hBitmap && !Resize(x + w, y + h)) return FALSE;
  // The cast selects the const overload; without it the method would call itself without end.
  return static_cast<const CNvxDib*>(this)->ChkDstSizeRect(x, y, w, h, exact);
}

BOOL CNvxDib::ChkDstSize(int& w, int& h, BOOL exact) const {
  int x = 0, y = 0;
  return ChkDstSizeRect(x, y, w, h, exact);
}

BOOL CNvxDib::ChkDstSize(int& w, int& h, BOOL exact) {
  int x = 0, y = 0;
  return ChkDstSizeRect(x, y, w, h, exact);
}

BOOL CNvxDib::ChkDstSize(const CNvxDib* other) const {
  if (!other) return FALSE;
  int w = other->m_nWidth, h = other->m_nHeight;
  return ChkDstSize(w, h, TRUE);
}

BOOL CNvxDib::ChkDstSize(const CNvxDib* other) {
  if (!other) return FALSE;
  int w = other->m_nWidth, h = other->m_nHeight;
  return ChkDstSize(w, h, TRUE);
}

BOOL CNvxDib::ChkSrcSizeRect(const CNvxDib* source, int& x, int& y, int& w, int& h, BOOL exact) {
  // The source is const, so an empty one is refused and not created.
  return source ? source->ChkDstSizeRect(x, y, w, h, exact) : FALSE;
}

BOOL CNvxDib::ChkSrcSize(const CNvxDib* source, int& w, int& h, BOOL exact) {
  return source ? source->ChkDstSize(w, h, exact) : FALSE;
}

// At width 10, x = 2, y = 1 and w = 5 give first = m_pBits + 12 and skip = 5. After five pixels
// the pointer is at 17, and adding skip leads to 22, column 2 of the next row.
BOOL CNvxDib::PrepDst(int& x, int& y, int& w, int& h, DWORD*& first, int& skip) const {
  if (!ChkDstSizeRect(x, y, w, h, FALSE)) return FALSE;
  first = m_pBits + static_cast<std::size_t>(y) * m_nWidth + x;
  skip = m_nWidth - w;
  return TRUE;
}

// Keeps source and destination pixels paired while both are cut. With both 10 wide, sx = -2, dx =
// -3 and w = 6 become sx = 0, dx = -1, w = 4 after the source, then dx = 0, w = 3 after the
// destination, and sx follows to 1.
BOOL CNvxDib::PrepDstSrc(const CNvxDib* source, int& sx, int& sy, int& w, int& h, int& dx, int& dy,
                         DWORD*& firstDst, DWORD*& firstSrc, int& dstSkip, int& srcSkip) {
  if (!source) return FALSE;
  const int oldSx = sx, oldSy = sy;
  if (!ChkSrcSizeRect(source, sx, sy, w, h, FALSE)) return FALSE;
  // A source clipped on its left or top moves the destination alike.
  dx += sx - oldSx;
  dy += sy - oldSy;
  const int oldDx = dx, oldDy = dy;
  // An empty destination is created here, from the position already shifted by the source.
  if (!ChkDstSizeRect(dx, dy, w, h, FALSE)) return FALSE;
  if (dx != oldDx || dy != oldDy) {
    sx += dx - oldDx;
    sy += dy - oldDy;
    if (!ChkSrcSizeRect(source, sx, sy, w, h, FALSE)) return FALSE;
  }
  // Computed last, because the check above may have created the bitmap and with it m_pBits.
  firstDst = m_pBits + static_cast<std::size_t>(dy) * m_nWidth + dx;
  firstSrc = source->m_pBits + static_cast<std::size_t>(sy) * source->m_nWidth + sx;
  dstSkip = m_nWidth - w;
  srcSkip = source->m_nWidth - w;
  return TRUE;
}

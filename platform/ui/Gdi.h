#pragma once
// The drawing layer the class library paints through: a device context (CDC) is a QPainter
// on its device together with the state GDI kept with it (font, text and background
// colours, background mode, stretch mode, brush, clip box, viewport origin, printing and
// print-preview flags, device capabilities); a memory DC paints into the bitmap selected
// into it. A bitmap (HBITMAP) is a QImage: Format_Mono for a monochrome bitmap, Format_RGB32
// otherwise. Block transfers between memory DCs run every ternary raster operation on the
// pixels, with GDI's colour conversions (colour to monochrome by the source's background
// colour; monochrome to colour through the destination's text and background colours); a
// DC that paints on a window or a printer takes the copying, filling and pattern-inverting
// operations only.

#include "platform/ui/winapi/GdiTypes.h"
#include "platform/ui/winapi/RuntimeClass.h"

#include <QFont>
#include <QImage>

#include <map>
#include <memory>
#include <optional>
#include <string>

class QPainter;
class QWidget;
class CWnd;

struct HBITMAP__ {
  QImage image;
};
using HBITMAP = HBITMAP__*;

namespace platform::ui {
// A new bitmap handle holding image (converted to Format_RGB32 unless it is Format_Mono).
HBITMAP bitmapFromImage(const QImage& image);
// GetSysColor of the colours the library uses, from the application palette.
COLORREF GetSysColor(int index);
int GetSystemMetrics(int index);
QColor colorOf(COLORREF color);
COLORREF colorRefOf(const QColor& color);
}  // namespace platform::ui

BOOL DeleteObject(HBITMAP bitmap);

class CBitmap : public CObject {
  DECLARE_DYNAMIC(CBitmap)

 public:
  CBitmap() = default;
  ~CBitmap() override { DeleteObject(); }
  CBitmap(const CBitmap&) = delete;
  CBitmap& operator=(const CBitmap&) = delete;

  HBITMAP m_hObject = nullptr;
  HBITMAP GetSafeHandle() const { return m_hObject; }
  operator HBITMAP() const { return m_hObject; }
  BOOL Attach(HBITMAP bitmap);
  HBITMAP Detach();
  BOOL DeleteObject();

  // A colour bitmap of the size (monochrome when dc holds a monochrome bitmap); null dc:
  // the screen. FALSE for a size without pixels.
  BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
  // planes x bitsPerPixel 1 makes a monochrome bitmap, anything else a colour one; bits
  // (rows of words, as CreateBitmap takes them) may be null.
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
  // Loads the bitmap resource id of the framework's current module, else of the first
  // loaded module that holds it.
  BOOL LoadBitmap(UINT id);
  // The 24-byte record; 0 when there is no bitmap.
  int GetBitmap(BITMAP* record) const;
  QImage* image() const { return m_hObject ? &m_hObject->image : nullptr; }
};

// A brush as the library selects them: none, solid, or the 8 x 8 halftone checker.
struct CBrush {
  enum Kind { Null, Solid, Halftone };
  Kind kind = Null;
  COLORREF color = 0;
  static CBrush solid(COLORREF color) { return {Solid, color}; }
  static CBrush halftone() { return {Halftone, 0}; }
};

// GetDeviceCaps indices.
enum : int { HORZRES = 8, VERTRES = 10, LOGPIXELSX = 88, LOGPIXELSY = 90 };

class CDC : public CObject {
  DECLARE_DYNAMIC(CDC)

 public:
  CDC();
  // A DC painting through painter (not owned).
  explicit CDC(QPainter* painter);
  ~CDC() override;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  // The object of a handle: a DC made here, or a painter (wrapped, with default state).
  static CDC* FromHandle(HDC dc);
  HDC GetSafeHdc() const { return m_hDC; }
  HDC m_hDC = nullptr;
  BOOL m_bPrinting = FALSE;
  BOOL IsPrinting() const { return m_bPrinting; }

  // A memory DC: paints into its selected bitmap (a 1 x 1 monochrome one at first).
  BOOL CreateCompatibleDC(CDC* other);
  BOOL DeleteDC();
  bool isMemoryDC() const { return memory_; }
  // Selects a bitmap into a memory DC; the previously selected handle, null on failure.
  HBITMAP SelectObject(CBitmap* bitmap);
  HBITMAP SelectBitmap(HBITMAP bitmap);
  CBrush SelectObject(const CBrush& brush);
  QFont SelectFont(const QFont& font);
  const QFont& GetFont() const { return font_; }

  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const { return textColor_; }
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const { return bkColor_; }
  int SetBkMode(int mode);
  int GetBkMode() const { return bkMode_; }
  int SetStretchBltMode(int mode);
  int GetStretchBltMode() const { return stretchMode_; }
  CPoint SetViewportOrg(int x, int y);
  CPoint GetViewportOrg() const { return viewportOrg_; }

  // Print preview: a screen DC standing for a printer; printer units times the scale give
  // screen units.
  void SetPrintPreview(bool preview, double scaleX = 1.0, double scaleY = 1.0);
  bool IsPrintPreview() const { return preview_; }
  CPoint PrinterToScreen(CPoint point) const;

  // The device's size and resolution (overridable, as a printer reports its own).
  int GetDeviceCaps(int index) const;
  void SetDeviceCaps(int index, int value);

  // The clip box: the clip rectangle within the device, or the device when none is set.
  int GetClipBox(RECT* rect) const;
  bool HasClipRgn() const { return clip_.has_value(); }
  // Null: no clipping; otherwise the rectangle (device units) becomes the clip region.
  int SelectClipRect(const RECT* rect);

  CSize GetTextExtent(const std::string& gbk) const;
  BOOL TextOut(int x, int y, const std::string& gbk);
  BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, const std::string& gbk);
  // The same for text that is no GBK (a file's name as the user reads it, which GBK may not
  // hold): drawn as it is.
  CSize GetShownTextExtent(const QString& text) const;
  BOOL ShownTextOut(int x, int y, const QString& text);
  void FillSolidRect(const RECT& rect, COLORREF color);
  void FillSolidRect(int x, int y, int w, int h, COLORREF color);
  BOOL PatBlt(int x, int y, int w, int h, DWORD rop);
  BOOL BitBlt(int x, int y, int w, int h, CDC* source, int sx, int sy, DWORD rop);
  BOOL StretchBlt(int x, int y, int w, int h, CDC* source, int sx, int sy, int sw, int sh, DWORD rop);
  // Draws part of a picture (top line first) into a rectangle: SetDIBitsToDevice when the
  // sizes agree, StretchDIBits otherwise.
  BOOL DrawPicture(int x, int y, int w, int h, const QImage& picture, int sx, int sy, int sw, int sh, DWORD rop);

  // The picture a memory DC paints into (its selected bitmap); null for other DCs.
  QImage* targetImage() const;
  // The pixels the DC's transfers read and write: the selected bitmap of a memory DC, or
  // the image a painter paints on; null for a window or a printer.
  QImage* pixelImage() const;
  // The painter of a DC painting on a device; null for a memory DC.
  QPainter* painter() const { return painter_; }
  QSize deviceSize() const;
  // For DCs of a window that cannot be painted outside its paint event: measuring only.
  void setDeviceSize(QSize size) { deviceSize_ = size; }

 protected:
  BOOL blit(int x, int y, int w, int h, const QImage* source, COLORREF sourceBk, DWORD rop);
  bool painterBlit(int x, int y, int w, int h, const QImage* source, DWORD rop);
  bool fastBlit(QImage& image, const QRect& area, int ox, int oy, const QImage* source, unsigned code) const;

  QPainter* painter_ = nullptr;
  bool memory_ = false;
  HBITMAP selected_ = nullptr;
  HBITMAP stock_ = nullptr;
  QFont font_;
  COLORREF textColor_ = 0;
  COLORREF bkColor_ = 0xFFFFFF;
  int bkMode_ = OPAQUE;
  int stretchMode_ = BLACKONWHITE;
  CBrush brush_ = CBrush::solid(0xFFFFFF);
  CPoint viewportOrg_;
  std::optional<QRect> clip_;
  bool preview_ = false;
  double previewScaleX_ = 1.0, previewScaleY_ = 1.0;
  std::map<int, int> caps_;
  QSize deviceSize_;
};

// BeginPaint: a DC on the window's widget, valid while the window handles WM_PAINT.
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* window);
  ~CPaintDC() override;

 private:
  std::unique_ptr<QPainter> own_;
};

// GetDC: a DC of the window's client area for measuring and making compatible DCs (its
// font is the window's); it draws nothing.
class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* window);
};

/*
 * Emulates GDI bitmaps, device contexts and block transfers on top of QImage and QPainter. The
 * block transfers prepare whatever source they have and then meet in blit, which works on the
 * pixels when pixelImage finds an image and otherwise hands over to painterBlit. Text takes a
 * separate path through a QPainter, a temporary one for a memory DC. The setters only record
 * state, which the drawing calls apply as they need it. A DC merely points at its selected bitmap,
 * so that bitmap must outlive its selection.
 */
#include "platform/ui/Gdi.h"

#include "platform/text/qt/QtText.h"
#include "platform/ui/BmpReader.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/winapi/ResourceModule.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <utility>

IMPLEMENT_DYNAMIC(CBitmap, CObject)
IMPLEMENT_DYNAMIC(CDC, CObject)

namespace platform::ui {

// The caller owns the returned handle and frees it with DeleteObject. A null image gives a null
// handle, so a handle made here has pixels.
HBITMAP bitmapFromImage(const QImage& image) {
  if (image.isNull()) return nullptr;
  auto* bitmap = new HBITMAP__;
  // The pixel loops below tell only Format_Mono from 32-bit pixels, so every other format has to
  // be converted before it is stored.
  bitmap->image = image.format() == QImage::Format_Mono ? image : image.convertToFormat(QImage::Format_RGB32);
  return bitmap;
}

// COLORREF keeps red in the lowest byte while QRgb keeps blue there, so colours cross over channel
// by channel, never by copying the whole number.
QColor colorOf(COLORREF color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }
COLORREF colorRefOf(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

COLORREF GetSysColor(int index) {
  // The palette is read on every call, so a changed application palette shows at the next call. An
  // index outside the switch gives 0, which is also plain black.
  const QPalette palette = QGuiApplication::palette();
  switch (index) {
    case COLOR_WINDOW: return colorRefOf(palette.color(QPalette::Base));
    case COLOR_WINDOWTEXT: return colorRefOf(palette.color(QPalette::Text));
    case COLOR_WINDOWFRAME: return colorRefOf(palette.color(QPalette::WindowText));
    case COLOR_BTNFACE: return colorRefOf(palette.color(QPalette::Button));
    case COLOR_BTNSHADOW: return colorRefOf(palette.color(QPalette::Dark));
    case COLOR_BTNHIGHLIGHT: return colorRefOf(palette.color(QPalette::Light));
    case COLOR_INFOTEXT: return colorRefOf(palette.color(QPalette::ToolTipText));
    case COLOR_INFOBK: return colorRefOf(palette.color(QPalette::ToolTipBase));
    case COLOR_MENU: return colorRefOf(palette.color(QPalette::Window));
    case COLOR_MENUTEXT: return colorRefOf(palette.color(QPalette::WindowText));
    case COLOR_APPWORKSPACE: return colorRefOf(palette.color(QPalette::Mid));
    case COLOR_GRAYTEXT: return colorRefOf(palette.color(QPalette::Disabled, QPalette::Text));
    case COLOR_BTNTEXT: return colorRefOf(palette.color(QPalette::ButtonText));
    case COLOR_3DDKSHADOW: return colorRefOf(palette.color(QPalette::Shadow));
    case COLOR_3DLIGHT: return colorRefOf(palette.color(QPalette::Midlight));
    case COLOR_HIGHLIGHT: return colorRefOf(palette.color(QPalette::Highlight));
    case COLOR_HIGHLIGHTTEXT: return colorRefOf(palette.color(QPalette::HighlightedText));
    default: return 0;
  }
}

int GetSystemMetrics(int index) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen the size falls back to 1024 x 768, so callers still get a usable
  // extent.
  const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  switch (index) {
    case SM_CXSCREEN: return area.width();
    case SM_CYSCREEN: return area.height();
    // The caption and frame sizes of a classic Windows frame; Qt's frames are the window
    // manager's, so only these stand for them.
    case SM_CYCAPTION: return 19;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXSIZE: return 18;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    // Takes the available geometry, which leaves out areas such as task bars, unlike SM_CYSCREEN,
    // which reports the whole screen.
    case SM_CYFULLSCREEN: return screen ? screen->availableGeometry().height() : area.height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 16;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    default: return 0;
  }
}

}  // namespace platform::ui

using platform::ui::colorOf;

namespace {

// The 24 colour bits of a pixel, as COLORREF.
COLORREF pixelColor(const QImage& image, int x, int y) {
  // A set bit counts as white whatever the colour table says. Other formats are read as 32-bit
  // QRgb values, so the image must have four bytes per pixel.
  if (image.format() == QImage::Format_Mono) return image.pixelIndex(x, y) ? 0xFFFFFF : 0;
  const QRgb c = reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
  return RGB(qRed(c), qGreen(c), qBlue(c));
}

// Every ternary raster operation on 24 colour bits: bit i of the code is the result for
// pattern bit (i & 4), source bit (i & 2) and destination bit (i & 1).
std::uint32_t rop3(unsigned code, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
  std::uint32_t r = 0;
  for (unsigned i = 0; i < 8; ++i)
    if ((code >> i) & 1u) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  // The complements also set the upper eight bits, so the result is cut back to the 24 colour
  // bits.
  return r & 0xFFFFFF;
}

// Compares the result bits for source 1 (2, 3, 6, 7) with those for source 0 (0, 1, 4, 5); the
// source matters only if they differ. For 0xCC this compares 0x33 with 0x00, so it is used; for
// 0xF0 both sides are 0x30, so it is not.
bool ropUsesSource(unsigned code) { return ((code >> 2) & 0x33) != (code & 0x33); }

std::map<QPainter*, std::unique_ptr<CDC>>& painterWrappers() {
  // Each thread has its own map, so no lock is needed, and a wrapper stays until FromHandle
  // replaces it or the thread ends.
  thread_local std::map<QPainter*, std::unique_ptr<CDC>> wrappers;
  return wrappers;
}

}  // namespace

BOOL DeleteObject(HBITMAP bitmap) {
  if (!bitmap) return FALSE;
  delete bitmap;
  return TRUE;
}

// Takes over ownership of the handle. It refuses when a bitmap is already held, since overwriting
// the member would leak that one.
BOOL CBitmap::Attach(HBITMAP bitmap) {
  if (!bitmap || m_hObject) return FALSE;
  m_hObject = bitmap;
  return TRUE;
}

// Gives ownership back to the caller; the destructor then has nothing left to free.
HBITMAP CBitmap::Detach() {
  HBITMAP bitmap = m_hObject;
  m_hObject = nullptr;
  return bitmap;
}

// Detach clears the member before the handle is freed, so the object never keeps a pointer to a
// deleted bitmap.
BOOL CBitmap::DeleteObject() {
  if (!m_hObject) return FALSE;
  ::DeleteObject(Detach());
  return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  if (width <= 0 || height <= 0 || m_hObject) return FALSE;
  // A fresh memory DC holds its 1 x 1 monochrome bitmap, so asking for a bitmap compatible with it
  // gives a monochrome one until a colour bitmap is selected. A window DC has no target image and
  // gives colour.
  const bool mono = dc && dc->targetImage() && dc->targetImage()->format() == QImage::Format_Mono;
  QImage image(width, height, mono ? QImage::Format_Mono : QImage::Format_RGB32);
  // QImage reports a failed allocation as a null image, not by an exception.
  if (image.isNull()) return FALSE;
  // Index 0 is black and index 1 white; Qt uses this table whenever it converts the monochrome
  // image to colour.
  if (mono) image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  image.fill(0);
  m_hObject = new HBITMAP__{image};
  return TRUE;
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (width <= 0 || height <= 0 || m_hObject) return FALSE;
  const bool mono = planes * bitsPerPixel == 1;
  QImage image(width, height, mono ? QImage::Format_Mono : QImage::Format_RGB32);
  if (image.isNull()) return FALSE;
  if (mono) {
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    image.fill(0);
    // Monochrome rows are padded to 16-bit words.
    const int rowBytes = ((width + 15) / 16) * 2;
    if (bits)
      for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), static_cast<const std::uint8_t*>(bits) + y * rowBytes, (width + 7) / 8);
  } else {
    image.fill(0);
  }
  m_hObject = new HBITMAP__{image};
  return TRUE;
}

BOOL CBitmap::LoadBitmap(UINT id) {
  if (m_hObject) return FALSE;
  using platform::ui::ResourceType;
  HINSTANCE current = platform::ui::AfxGetResourceHandle();
  const std::vector<std::uint8_t>* bytes = current ? current->findResource(ResourceType::Bitmap, id) : nullptr;
  // Searches the loaded modules in order only if the current one lacks the bitmap; the test at the
  // top of the loop ends it at the first hit.
  for (HINSTANCE module : platform::ui::loadedModules()) {
    if (bytes) break;
    bytes = module->findResource(ResourceType::Bitmap, id);
  }
  if (!bytes) return FALSE;
  platform::ui::BmpReadResult read = platform::ui::readBmp(bytes->data(), bytes->size());
  if (!read.ok) return FALSE;
  m_hObject = platform::ui::bitmapFromImage(read.image);
  return m_hObject != nullptr;
}

int CBitmap::GetBitmap(BITMAP* record) const {
  if (!m_hObject || !record) return 0;
  const QImage& image = m_hObject->image;
  const bool mono = image.format() == QImage::Format_Mono;
  record->bmType = 0;
  record->bmWidth = image.width();
  record->bmHeight = image.height();
  record->bmPlanes = 1;
  record->bmBitsPixel = mono ? 1 : 32;
  // The stride is reported as GDI would pad it, not as QImage does: a monochrome width of 17 gives
  // 4 bytes, a colour width of 17 gives 68.
  record->bmWidthBytes = mono ? ((image.width() + 15) / 16) * 2 : image.width() * 4;
  record->bmBits = nullptr;
  return static_cast<int>(sizeof(BITMAP) == 24 ? 24 : sizeof(BITMAP));
}

// The handle is the object's own address with bit 0 set. Alignment keeps that bit clear in a real
// address, so FromHandle can tell such a handle from a painter's and clear the bit to get the
// object back.
CDC::CDC() { m_hDC = reinterpret_cast<HDC>(reinterpret_cast<std::uintptr_t>(this) | 1u); }

// Only the font is taken from the painter; colours, brush, clip and viewport start from the member
// defaults.
CDC::CDC(QPainter* painter) : CDC() {
  painter_ = painter;
  if (painter_) font_ = painter_->font();
}

CDC::~CDC() { DeleteDC(); }

CDC* CDC::FromHandle(HDC dc) {
  if (!dc) return nullptr;
  const auto value = reinterpret_cast<std::uintptr_t>(dc);
  if (value & 1u) return reinterpret_cast<CDC*>(value & ~std::uintptr_t{1});
  QPainter* painter = platform::ui::painterOfDc(dc);
  auto& wrappers = painterWrappers();
  auto& slot = wrappers[painter];
  // The wrapper is built anew on each call, because a later painter may have the address of an
  // earlier one. State set on the previous wrapper is lost, and a pointer returned earlier for the
  // same painter is no longer valid.
  slot = std::make_unique<CDC>(painter);
  return slot.get();
}

BOOL CDC::CreateCompatibleDC(CDC* other) {
  // A DC has either a painter or a memory bitmap, never both; targetImage and ShownTextOut choose
  // their path by this.
  if (memory_ || painter_) return FALSE;
  memory_ = true;
  // The stock bitmap belongs to the DC. It guarantees that the first SelectBitmap has a previous
  // handle to return, as null means failure.
  stock_ = new HBITMAP__{QImage(1, 1, QImage::Format_Mono)};
  stock_->image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  stock_->image.fill(0);
  selected_ = stock_;
  // Only the font, the printing flag and the overridden capabilities carry over; colours, brush,
  // clip and viewport keep this DC's values.
  if (other) {
    font_ = other->font_;
    m_bPrinting = other->m_bPrinting;
    caps_ = other->caps_;
  }
  return TRUE;
}

// Frees the stock bitmap only; a bitmap the caller selected stays the caller's. Returns FALSE for
// a DC that is not a memory DC, which makes the call from the destructor harmless for painter DCs.
BOOL CDC::DeleteDC() {
  if (!memory_) return FALSE;
  memory_ = false;
  // Cleared before the stock bitmap is freed, because the two may be the same handle.
  selected_ = nullptr;
  ::DeleteObject(stock_);
  stock_ = nullptr;
  return TRUE;
}

HBITMAP CDC::SelectObject(CBitmap* bitmap) { return bitmap ? SelectBitmap(bitmap->m_hObject) : nullptr; }

// Ownership does not move in either direction. The caller normally selects the returned handle
// back before deleting its own bitmap, since the DC keeps using the raw pointer.
HBITMAP CDC::SelectBitmap(HBITMAP bitmap) {
  if (!memory_ || !bitmap) return nullptr;
  HBITMAP previous = selected_;
  selected_ = bitmap;
  return previous;
}

CBrush CDC::SelectObject(const CBrush& brush) {
  CBrush previous = brush_;
  brush_ = brush;
  return previous;
}

QFont CDC::SelectFont(const QFont& font) {
  QFont previous = font_;
  font_ = font;
  return previous;
}

COLORREF CDC::SetTextColor(COLORREF color) { return std::exchange(textColor_, color & 0xFFFFFF); }
COLORREF CDC::SetBkColor(COLORREF color) { return std::exchange(bkColor_, color & 0xFFFFFF); }
int CDC::SetBkMode(int mode) { return std::exchange(bkMode_, mode); }
int CDC::SetStretchBltMode(int mode) { return std::exchange(stretchMode_, mode); }
CPoint CDC::SetViewportOrg(int x, int y) { return std::exchange(viewportOrg_, CPoint(x, y)); }

void CDC::SetPrintPreview(bool preview, double scaleX, double scaleY) {
  preview_ = preview;
  previewScaleX_ = scaleX;
  previewScaleY_ = scaleY;
}

// Scaled coordinates are truncated toward zero: 100 at a scale of 0.125 gives 12. Outside preview
// the point comes back unchanged.
CPoint CDC::PrinterToScreen(CPoint point) const {
  if (!preview_) return point;
  return {static_cast<int>(point.x * previewScaleX_), static_cast<int>(point.y * previewScaleY_)};
}

// The selected bitmap decides first, then the painter's device; the stored size counts only for a
// DC with neither, such as CClientDC.
QSize CDC::deviceSize() const {
  if (QImage* image = targetImage()) return image->size();
  if (painter_ && painter_->device()) return {painter_->device()->width(), painter_->device()->height()};
  return deviceSize_;
}

int CDC::GetDeviceCaps(int index) const {
  // A value set through SetDeviceCaps wins over everything computed below, even for HORZRES and
  // VERTRES.
  if (auto at = caps_.find(index); at != caps_.end()) return at->second;
  switch (index) {
    case HORZRES: return deviceSize().width();
    case VERTRES: return deviceSize().height();
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    default: return 0;
  }
}

void CDC::SetDeviceCaps(int index, int value) { caps_[index] = value; }

int CDC::GetClipBox(RECT* rect) const {
  QRect box(QPoint(0, 0), deviceSize());
  if (clip_) box = box.intersected(*clip_);
  // The right and bottom edges of a RECT are exclusive while QRect::right() is the last column
  // inside, hence left plus width.
  if (rect) *rect = CRect(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
  return box.isEmpty() ? NULLREGION : SIMPLEREGION;
}

int CDC::SelectClipRect(const RECT* rect) {
  if (!rect) {
    clip_.reset();
    return SIMPLEREGION;
  }
  // QRect takes inclusive corners, so one is subtracted: a RECT from 0 to 10 becomes columns 0 to
  // 9, width 10. Equal edges give width 0 and NULLREGION, and that empty clip stays in force.
  clip_ = QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1));
  return clip_->isEmpty() ? NULLREGION : SIMPLEREGION;
}

QImage* CDC::targetImage() const { return memory_ && selected_ ? &selected_->image : nullptr; }

QImage* CDC::pixelImage() const {
  // For a painter on an image of a listed format the transfers write to the image directly.
  // Formats such as premultiplied ARGB are excluded because the loops store plain QRgb values;
  // those go through painterBlit.
  if (QImage* image = targetImage()) return image;
  if (painter_ && painter_->device() && painter_->device()->devType() == QInternal::Image) {
    auto* image = static_cast<QImage*>(painter_->device());
    const QImage::Format format = image->format();
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 || format == QImage::Format_Mono)
      return image;
  }
  return nullptr;
}

CSize CDC::GetTextExtent(const std::string& gbk) const { return GetShownTextExtent(platform::text::fromGbk(gbk)); }

CSize CDC::GetShownTextExtent(const QString& text) const {
  const QFontMetrics metrics(font_);
  return {metrics.horizontalAdvance(text), metrics.height()};
}

BOOL CDC::TextOut(int x, int y, const std::string& gbk) { return ExtTextOut(x, y, 0, nullptr, gbk); }

BOOL CDC::ExtTextOut(int x, int y, UINT, const RECT*, const std::string& gbk) {
  return ShownTextOut(x, y, platform::text::fromGbk(gbk));
}

// Position (x, y) is the top left of the text cell. Returns FALSE for a monochrome target and for
// a DC with neither bitmap nor painter.
BOOL CDC::ShownTextOut(int x, int y, const QString& text) {
  QImage* image = targetImage();
  std::unique_ptr<QPainter> own;
  QPainter* p = painter_;
  if (image) {
    if (image->format() == QImage::Format_Mono) return FALSE;
    // The painter on the selected bitmap lives for this call only, so the image is free again for
    // direct pixel access afterwards.
    own = std::make_unique<QPainter>(image);
    p = own.get();
  }
  if (!p) return FALSE;
  p->save();
  // The clip is set before the translation because it is in device units and must not move with
  // the viewport origin.
  if (clip_) p->setClipRect(*clip_);
  p->translate(viewportOrg_.x, viewportOrg_.y);
  p->setFont(font_);
  const QFontMetrics metrics(font_);
  if (bkMode_ == OPAQUE)
    p->fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), colorOf(bkColor_));
  p->setPen(colorOf(textColor_));
  // drawText places the baseline, so the ascent is added: with y 10 and an ascent of 12 the
  // baseline is at 22.
  p->drawText(QPoint(x, y + metrics.ascent()), text);
  p->restore();
  return TRUE;
}

void CDC::FillSolidRect(const RECT& rect, COLORREF color) {
  FillSolidRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, color);
}

void CDC::FillSolidRect(int x, int y, int w, int h, COLORREF color) {
  // PatBlt paints with the selected brush, so the colour is swapped in for one call and the
  // caller's brush put back afterwards.
  const CBrush previous = SelectObject(CBrush::solid(color));
  PatBlt(x, y, w, h, PATCOPY);
  SelectObject(previous);
}

BOOL CDC::PatBlt(int x, int y, int w, int h, DWORD rop) { return blit(x, y, w, h, nullptr, 0, rop); }

BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* source, int sx, int sy, DWORD rop) {
  // The operation code is in bits 16 to 23 of rop: SRCCOPY, 0x00CC0020, gives 0xCC. Codes that
  // ignore the source are sent on without one, so source may then be null.
  const unsigned code = (rop >> 16) & 0xFF;
  if (!ropUsesSource(code)) return blit(x, y, w, h, nullptr, 0, rop);
  if (!source) return FALSE;
  QImage* from = source->pixelImage();
  if (!from) return FALSE;
  // The copy is a snapshot, so a transfer between overlapping areas of one bitmap does not read
  // pixels it has already written.
  const QImage part = from->copy(sx, sy, w, h);
  return blit(x, y, w, h, &part, source->bkColor_, rop);
}

BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* source, int sx, int sy, int sw, int sh, DWORD rop) {
  // Unlike BitBlt, this needs a readable source for every operation, and it refuses negative
  // sizes, so it does not mirror.
  if (!source || !source->pixelImage() || sw <= 0 || sh <= 0 || w <= 0 || h <= 0) return FALSE;
  QImage part = source->pixelImage()->copy(sx, sy, sw, sh);
  if (part.size() != QSize(w, h))
    part = part.scaled(w, h, Qt::IgnoreAspectRatio,
                       stretchMode_ == HALFTONE ? Qt::SmoothTransformation : Qt::FastTransformation);
  return blit(x, y, w, h, &part, source->bkColor_, rop);
}

BOOL CDC::DrawPicture(int x, int y, int w, int h, const QImage& picture, int sx, int sy, int sw, int sh, DWORD rop) {
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return FALSE;
  QImage part = picture.copy(sx, sy, sw, sh).convertToFormat(QImage::Format_RGB32);
  if (part.size() != QSize(w, h))
    part = part.scaled(w, h, Qt::IgnoreAspectRatio,
                       stretchMode_ == HALFTONE ? Qt::SmoothTransformation : Qt::FastTransformation);
  // A plain picture has no DC of its own, so this DC's background colour decides which pixels turn
  // white on a monochrome target.
  return blit(x, y, w, h, &part, bkColor_, rop);
}

// Handles the few operations a QPainter can express and returns false for any other, which blit
// reports as FALSE. It compares the full rop value, not just the code byte.
bool CDC::painterBlit(int x, int y, int w, int h, const QImage* source, DWORD rop) {
  QPainter* p = painter_;
  if (!p) return false;
  p->save();
  if (clip_) p->setClipRect(*clip_);
  p->translate(viewportOrg_.x, viewportOrg_.y);
  const QRect target(x, y, w, h);
  bool done = true;
  switch (rop) {
    case SRCCOPY: p->drawImage(target.topLeft(), source->convertToFormat(QImage::Format_RGB32)); break;
    case WHITENESS: p->fillRect(target, Qt::white); break;
    case BLACKNESS: p->fillRect(target, Qt::black); break;
    case PATCOPY:
      if (brush_.kind == CBrush::Solid) p->fillRect(target, colorOf(brush_.color));
      else if (brush_.kind == CBrush::Halftone) p->fillRect(target, QBrush(Qt::black, Qt::Dense4Pattern));
      break;
    case PATINVERT:
    case DSTINVERT:
      // Exclusive or with white inverts each colour bit, which gives DSTINVERT; with the brush
      // colour it gives PATINVERT, so painting twice restores the old pixels.
      p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      if (rop == DSTINVERT || brush_.kind == CBrush::Solid)
        p->fillRect(target, rop == DSTINVERT ? QColor(Qt::white) : colorOf(brush_.color));
      else if (brush_.kind == CBrush::Halftone) p->fillRect(target, QBrush(Qt::white, Qt::Dense4Pattern));
      break;
    default: done = false;
  }
  p->restore();
  return done;
}

// The transfers that fill or copy whole rows of a colour picture, without the per-pixel
// raster operation: solid pattern copies, whiteness, blackness and colour-to-colour copies.
bool CDC::fastBlit(QImage& image, const QRect& area, int ox, int oy, const QImage* source, unsigned code) const {
  // Nothing is visible, so the work counts as done.
  if (area.isEmpty()) return true;
  QRgb fill = 0;
  if (code == 0xF0 && brush_.kind == CBrush::Solid) fill = qRgb(GetRValue(brush_.color), GetGValue(brush_.color),
                                                              GetBValue(brush_.color));
  else if (code == 0xFF) fill = qRgb(255, 255, 255);
  else if (code == 0x00) fill = qRgb(0, 0, 0);
  else if (code == 0xCC && source && source->format() != QImage::Format_Mono) {
    const QImage rgb = source->convertToFormat(QImage::Format_RGB32);
    for (int ty = area.top(); ty <= area.bottom(); ++ty) {
      const int sy = ty - oy;
      if (sy < 0 || sy >= rgb.height()) continue;
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(ty));
      const auto* from = reinterpret_cast<const QRgb*>(rgb.constScanLine(sy));
      for (int tx = area.left(); tx <= area.right(); ++tx) {
        // Subtracting the block origin keeps clipped copies aligned: with ox at -5 the first
        // visible column 0 reads source column 5.
        const int sx = tx - ox;
        line[tx] = sx >= 0 && sx < rgb.width() ? (from[sx] | 0xFF000000u) : qRgb(0, 0, 0);
      }
    }
    return true;
  } else {
    return false;
  }
  for (int ty = area.top(); ty <= area.bottom(); ++ty) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(ty));
    // QRect::right() is inclusive and std::fill takes an exclusive end, hence the added one.
    std::fill(line + area.left(), line + area.right() + 1, fill);
  }
  return true;
}

// Draws a block at its final size; source pixel (0, 0) belongs to (x, y), and sourceBk matters
// only for colour sources on monochrome targets. Fully clipped blocks still return TRUE.
BOOL CDC::blit(int x, int y, int w, int h, const QImage* source, COLORREF sourceBk, DWORD rop) {
  if (w <= 0 || h <= 0) return FALSE;
  QImage* image = pixelImage();
  if (!image) return painterBlit(x, y, w, h, source, rop) ? TRUE : FALSE;
  const unsigned code = (rop >> 16) & 0xFF;
  const bool monoTarget = image->format() == QImage::Format_Mono;
  QRect area = QRect(x + viewportOrg_.x, y + viewportOrg_.y, w, h).intersected(image->rect());
  // The viewport origin shifts the block but not the clip, which is in device units as in the
  // painter path.
  if (clip_) area = area.intersected(clip_->translated(0, 0));
  const int ox = x + viewportOrg_.x, oy = y + viewportOrg_.y;
  if (!monoTarget && fastBlit(*image, area, ox, oy, source, code)) return TRUE;
  for (int ty = area.top(); ty <= area.bottom(); ++ty) {
    for (int tx = area.left(); tx <= area.right(); ++tx) {
      // Pattern: a solid colour, or the checker whose set bits take the text colour.
      std::uint32_t p = 0;
      // The checker follows device coordinates, white where tx + ty is odd, so neighbouring fills
      // join without a seam. A null brush leaves the pattern at 0.
      if (brush_.kind == CBrush::Solid) p = brush_.color;
      else if (brush_.kind == CBrush::Halftone) p = ((tx + ty) & 1) ? 0xFFFFFF : 0;
      std::uint32_t s = 0;
      const int sx = tx - ox, sy = ty - oy;
      // Pixels past the end of the source count as 0. No lower bound is tested because the area
      // never starts before ox and oy.
      if (source && sx < source->width() && sy < source->height()) {
        if (source->format() == QImage::Format_Mono)
          s = source->pixelIndex(sx, sy) ? (monoTarget ? 0xFFFFFF : bkColor_) : (monoTarget ? 0 : textColor_);
        else {
          // With a source background of 0xFF00FF, magenta pixels become 1 in a monochrome target
          // and all others 0, which is how a mask is made from a colour picture.
          s = pixelColor(*source, sx, sy);
          if (monoTarget) s = s == sourceBk ? 0xFFFFFF : 0;
        }
      }
      if (monoTarget) {
        // A solid brush turns white on a monochrome target when its channels average at least 128:
        // 200, 100, 100 gives 133 and white, while 100, 100, 100 gives black.
        if (brush_.kind == CBrush::Solid)
          p = (GetRValue(p) + GetGValue(p) + GetBValue(p)) / 3 >= 128 ? 0xFFFFFF : 0;
        const std::uint32_t d = image->pixelIndex(tx, ty) ? 0xFFFFFF : 0;
        // All three operands are all ones or all zeros here, so any single result bit is the
        // pixel's index.
        image->setPixel(tx, ty, rop3(code, p, s, d) & 1);
      } else {
        auto* line = reinterpret_cast<QRgb*>(image->scanLine(ty));
        const QRgb old = line[tx];
        const std::uint32_t d = RGB(qRed(old), qGreen(old), qBlue(old));
        const std::uint32_t r = rop3(code, p, s, d);
        line[tx] = qRgb(GetRValue(r), GetGValue(r), GetBValue(r));
      }
    }
  }
  return TRUE;
}

CPaintDC::CPaintDC(CWnd* window) {
  QWidget* widget = window ? window->widget() : nullptr;
  if (!widget) return;
  own_ = std::make_unique<QPainter>(widget);
  // QPainter does not become active when painting cannot begin, as outside a paint event. The DC
  // then stays without a painter and its drawing calls return FALSE.
  if (!own_->isActive()) {
    own_.reset();
    return;
  }
  font_ = widget->font();
  painter_ = own_.get();
}

// The base class must not keep the pointer once own_ is destroyed, which happens after this body
// and before ~CDC runs.
CPaintDC::~CPaintDC() { painter_ = nullptr; }

CClientDC::CClientDC(CWnd* window) {
  if (QWidget* widget = window ? window->widget() : nullptr) {
    SelectFont(widget->font());
    // The size is taken once; a later resize of the widget does not reach this DC.
    setDeviceSize(widget->size());
  }
}

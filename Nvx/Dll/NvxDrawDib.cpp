/*
 * Draws pictures through a replaceable drawing service and stretches them plainly when that path
 * is not open to them. A CNvxDrawDib holds one service handle, got by Open, and its methods check
 * the handle and pointers before passing the call to the current service. DrawDib and DrawDibRect
 * try Draw first and otherwise use the picture's own copy methods. An object that was never opened
 * still draws, since Draw then returns FALSE and the fallback takes over.
 */
#include "Nvx/Dll/NvxDrawDib.h"

#include <cstdlib>

namespace {

// Paints 32-bit pictures with the DC's painter; palettes do not exist on these devices.
class PainterDrawDib : public NvxDrawDibService {
 public:
  // The handle is just the address of a heap int: non-null, distinct for each open instance, and
  // deleted in Close.
  HDRAWDIB Open() override { return reinterpret_cast<HDRAWDIB>(new int(0)); }
  BOOL Close(HDRAWDIB instance) override {
    delete reinterpret_cast<int*>(instance);
    return TRUE;
  }
  // Painting needs no preparation, so Begin and End only report success.
  BOOL Begin(HDRAWDIB, CDC*, int, int, const BITMAPINFOHEADER*, int, int, UINT) override { return TRUE; }
  BOOL End(HDRAWDIB) override { return TRUE; }
  BOOL Draw(HDRAWDIB, CDC* dc, int x, int y, int dx, int dy, const BITMAPINFOHEADER* header, const void* bits,
            int sx, int sy, int sdx, int sdy, UINT flags) override {
    // A negative height is valid and means the rows are stored top-down; only zero is refused.
    if (header->biBitCount != 32 || header->biWidth <= 0 || header->biHeight == 0) return FALSE;
    const int width = header->biWidth, height = std::abs(header->biHeight);
    // Wraps the caller's bits without copying them; 32-bit pixels make each row exactly width * 4
    // bytes.
    const QImage memory(static_cast<const uchar*>(bits), width, height, width * 4, QImage::Format_ARGB32);
    QImage part = memory.copy(sx, sy, sdx, sdy);
    // A positive height means the bottom row is stored first. The part is cut in memory rows and
    // only then flipped: with sy 0 and sdy 2, memory rows 0 and 1 are the picture's lowest two,
    // and row 1 ends up on top. Flipping first would cut the wrong rows.
    if (header->biHeight > 0) part = part.mirrored(false, true);
    const int previous = dc->SetStretchBltMode((flags & DDF_HALFTONE) ? HALFTONE : COLORONCOLOR);
    // The part is already cut out, so its source rectangle starts at 0, 0 and not at sx, sy.
    const BOOL drawn = dc->DrawPicture(x, y, dx, dy, part, 0, 0, part.width(), part.height(), SRCCOPY);
    dc->SetStretchBltMode(previous);
    return drawn;
  }
  BOOL Start(HDRAWDIB, LONG) override { return TRUE; }
  BOOL Stop(HDRAWDIB) override { return TRUE; }
  // Nothing is measured; the counters all read zero.
  BOOL Time(HDRAWDIB, DRAWDIBTIME* time) override {
    *time = DRAWDIBTIME{};
    return TRUE;
  }
  void* GetBuffer(HDRAWDIB, BITMAPINFOHEADER*, DWORD) override { return nullptr; }
  HPALETTE GetPalette(HDRAWDIB) override { return nullptr; }
  BOOL SetPalette(HDRAWDIB, HPALETTE) override { return TRUE; }
  BOOL ChangePalette(HDRAWDIB, int, int, PALETTEENTRY*) override { return TRUE; }
  UINT Realize(HDRAWDIB, CDC*, BOOL) override { return 0; }
  LONG ProfileDisplay(BITMAPINFOHEADER*) override { return 0; }
};

PainterDrawDib& painterService() {
  static PainterDrawDib painter;
  return painter;
}

// Returns a reference to the pointer so that the setter can assign through it. The local static is
// set on first use, so it does not depend on the order of static initialisation.
NvxDrawDibService*& currentService() {
  static NvxDrawDibService* service = &painterService();
  return service;
}

}  // namespace

// The service is not owned and must outlive its use. Open handles go to whichever service is
// current, so set one while no instance is open.
void NvxSetDrawDibService(NvxDrawDibService* service) {
  currentService() = service ? service : &painterService();
}

NvxDrawDibService* NvxGetDrawDibService() { return currentService(); }

// The handle stays null: if it were copied, both destructors would close the same instance.
CNvxDrawDib::CNvxDrawDib(const CNvxDrawDib& other)
    : m_bUsable(other.m_bUsable), m_nStretchMode(other.m_nStretchMode) {}

CNvxDrawDib& CNvxDrawDib::operator=(const CNvxDrawDib& other) {
  // Without this test, assigning an object to itself would close its handle.
  if (this != &other) {
    Close();
    m_bUsable = other.m_bUsable;
    m_nStretchMode = other.m_nStretchMode;
  }
  return *this;
}

CNvxDrawDib::~CNvxDrawDib() { Close(); }

HDRAWDIB CNvxDrawDib::Open() {
  if (!m_hDrawDib) m_hDrawDib = NvxGetDrawDibService()->Open();
  return m_hDrawDib;
}

// Closing without a handle counts as success. The handle is cleared even when the service reports
// failure, so the destructor does not close it again.
BOOL CNvxDrawDib::Close() {
  if (!m_hDrawDib) return TRUE;
  const BOOL closed = NvxGetDrawDibService()->Close(m_hDrawDib);
  m_hDrawDib = nullptr;
  return closed;
}

BOOL CNvxDrawDib::Begin(CDC* dc, int dx, int dy, BITMAPINFOHEADER* header, int sx, int sy, UINT flags) const {
  if (!m_hDrawDib || !dc || !header) return FALSE;
  return NvxGetDrawDibService()->Begin(m_hDrawDib, dc, dx, dy, header, sx, sy, flags);
}

BOOL CNvxDrawDib::Begin(CDC* dc, const SIZE& destination, BITMAPINFOHEADER* header, const SIZE& source,
                        UINT flags) const {
  return Begin(dc, destination.cx, destination.cy, header, source.cx, source.cy, flags);
}

BOOL CNvxDrawDib::End() const { return m_hDrawDib ? NvxGetDrawDibService()->End(m_hDrawDib) : FALSE; }

BOOL CNvxDrawDib::Draw(CDC* dc, int x, int y, int dx, int dy, BITMAPINFOHEADER* header, void* bits, int sx, int sy,
                       int sdx, int sdy, UINT flags) {
  // A refusal here leaves m_bUsable as it was; only the service's own answer changes it.
  if (!m_hDrawDib || !dc || !header || !bits) return FALSE;
  m_bUsable = NvxGetDrawDibService()->Draw(m_hDrawDib, dc, x, y, dx, dy, header, bits, sx, sy, sdx, sdy, flags);
  return m_bUsable;
}

BOOL CNvxDrawDib::Draw(CDC* dc, const CRect& destination, BITMAPINFOHEADER* header, void* bits, const CRect& source,
                       UINT flags) {
  return Draw(dc, destination.left, destination.top, destination.Width(), destination.Height(), header, bits,
              source.left, source.top, source.Width(), source.Height(), flags);
}

void* CNvxDrawDib::GetBuffer(BITMAPINFOHEADER* header, DWORD size) const {
  return m_hDrawDib && header ? NvxGetDrawDibService()->GetBuffer(m_hDrawDib, header, size) : nullptr;
}

// Works without an open handle, unlike the other calls.
LONG CNvxDrawDib::ProfileDisplay(BITMAPINFOHEADER* header) const {
  return header ? NvxGetDrawDibService()->ProfileDisplay(header) : 0;
}

HPALETTE CNvxDrawDib::GetPalette() const {
  return m_hDrawDib ? NvxGetDrawDibService()->GetPalette(m_hDrawDib) : nullptr;
}

BOOL CNvxDrawDib::SetPalette(HPALETTE palette) const {
  return m_hDrawDib && palette ? NvxGetDrawDibService()->SetPalette(m_hDrawDib, palette) : FALSE;
}

BOOL CNvxDrawDib::ChangePalette(int first, int count, PALETTEENTRY* entries) const {
  return m_hDrawDib && entries ? NvxGetDrawDibService()->ChangePalette(m_hDrawDib, first, count, entries) : FALSE;
}

UINT CNvxDrawDib::RealizePalette(CDC* dc, BOOL background) const {
  return m_hDrawDib && dc ? NvxGetDrawDibService()->Realize(m_hDrawDib, dc, background) : 0;
}

BOOL CNvxDrawDib::Start(LONG rate) const { return m_hDrawDib ? NvxGetDrawDibService()->Start(m_hDrawDib, rate) : FALSE; }
BOOL CNvxDrawDib::Stop() const { return m_hDrawDib ? NvxGetDrawDibService()->Stop(m_hDrawDib) : FALSE; }
BOOL CNvxDrawDib::Time(DRAWDIBTIME* time) const {
  return m_hDrawDib && time ? NvxGetDrawDibService()->Time(m_hDrawDib, time) : FALSE;
}

BOOL CNvxDrawDib::DrawDib(CDC* dc, const CNvxDib* dib, int x, int y, int w, int h, UINT flags) {
  if (!dc || !dib || !dib->GetCrBits()) return FALSE;
  // The service takes the header as const, so the cast does not let it be changed there.
  if (m_bUsable && !dc->IsPrinting() &&
      Draw(dc, x, y, w, h, const_cast<BITMAPINFOHEADER*>(&dib->GetBitmapInfoHeader()), dib->GetCrBits(), 0, 0,
           dib->GetWidth(), dib->GetHeight(), flags))
    return m_bUsable;
  const int previous = dc->SetStretchBltMode(m_nStretchMode);
  const BOOL drawn = dib->CopyToDCStretch(dc, x, y, w, h, SRCCOPY);
  dc->SetStretchBltMode(previous);
  return drawn;
}

BOOL CNvxDrawDib::DrawDib(CDC* dc, const CNvxDib* dib, const CRect& rect, UINT flags) {
  return DrawDib(dc, dib, rect.left, rect.top, rect.Width(), rect.Height(), flags);
}

BOOL CNvxDrawDib::DrawDibRect(CDC* dc, const CNvxDib* dib, int x, int y, int w, int h, int sx, int sy, int sw,
                              int sh, UINT flags) {
  if (!dc || !dib || !dib->GetCrBits()) return FALSE;
  // Clipping comes before both paths, so they get the same source values; the destination
  // rectangle is passed on unchanged.
  if (!dib->ClipXYWH(sx, sy, sw, sh)) return FALSE;
  if (m_bUsable && !dc->IsPrinting() &&
      Draw(dc, x, y, w, h, const_cast<BITMAPINFOHEADER*>(&dib->GetBitmapInfoHeader()), dib->GetCrBits(), sx, sy, sw,
           sh, flags))
    return m_bUsable;
  const int previous = dc->SetStretchBltMode(m_nStretchMode);
  const BOOL drawn = dib->CopyToDCStretchRect(dc, x, y, w, h, sx, sy, sw, sh, SRCCOPY);
  dc->SetStretchBltMode(previous);
  return drawn;
}

BOOL CNvxDrawDib::DrawDibRect(CDC* dc, const CNvxDib* dib, const CRect& destination, const CRect& source,
                              UINT flags) {
  return DrawDibRect(dc, dib, destination.left, destination.top, destination.Width(), destination.Height(),
                     source.left, source.top, source.Width(), source.Height(), flags);
}

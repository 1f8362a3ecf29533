#include "Nvx/Dll/NvxBitmap.h"

#include "Nvx/Dll/NvxImageLoader.h"
#include "maker/qv32220/Qv32220.h"
#include "platform/ui/BmpReader.h"
#include "platform/fs/FileFromText.h"

#include <QImage>

#include <cmath>
#include <vector>

IMPLEMENT_DYNAMIC(CNvxBitmap, CBitmap)

namespace {

// The whole file, when it is a regular file of at most the cap.
bool readPictureFile(const char* path, std::vector<std::uint8_t>& bytes) {
  const Qv32Handle handle = Qv32FileOpen(path, kQv32GenericRead, kQv32OpenExisting, 0x80, 0, nullptr, nullptr, 0);
  if (handle < 0) return false;
  const std::int32_t size = Qv32FileSize(handle, nullptr, nullptr, 0);
  bool ok = size > 0 && static_cast<unsigned long>(size) <= CNvxBitmap::kMaxPictureBytes;
  if (ok) {
    bytes.resize(static_cast<std::size_t>(size));
    ok = Qv32FileRead(handle, bytes.data(), static_cast<unsigned long>(size), nullptr, nullptr, 0) != 0;
  }
  Qv32FileClose(handle);
  return ok;
}

}  // namespace

BOOL CNvxBitmap::TakeSize() {
  BITMAP record;
  if (!GetBitmap(&record)) return FALSE;
  m_nWidth = record.bmWidth;
  m_nHeight = record.bmHeight;
  // Halves round to the nearest even integer (width 5 gives 2, width 7 gives 4).
  m_nXOffset = static_cast<int>(std::nearbyint(m_nWidth / 2.0));
  m_nYOffset = static_cast<int>(std::nearbyint(m_nHeight / 2.0));
  return TRUE;
}

BOOL CNvxBitmap::LoadBitmap(HINSTANCE module, UINT id) {
  DeleteObject();
  NvxSetResourceHandle(module);
  const BOOL loaded = CBitmap::LoadBitmap(id);
  NvxRestoreResourceHandle();
  return loaded && TakeSize();
}

BOOL CNvxBitmap::LoadBitmap(const char* path) {
  if (!path || !*path) return FALSE;
  // The path is ANSI (GBK) text, a drive path too; the file primitives take the file the text
  // names (platform/fs FileFromText.h: a name in GBK bytes by those bytes).
  const std::filesystem::path native = platform::fs::pathOfGbkText(path);
  if (native.empty() || !Qv32FileFind(native.c_str(), nullptr, nullptr, 0)) return FALSE;
  DeleteObject();
  std::vector<std::uint8_t> bytes;
  if (!readPictureFile(native.c_str(), bytes)) return FALSE;
  HBITMAP bitmap = nullptr;
  if (platform::ui::looksLikeBmpFile(bytes.data(), bytes.size())) {
    // A damaged bitmap file fails here; the other readers would guess at it.
    const platform::ui::BmpReadResult read = platform::ui::readBmp(bytes.data(), bytes.size());
    if (!read.ok) return FALSE;
    bitmap = platform::ui::bitmapFromImage(read.image);
  }
  if (!bitmap) {
    CDC screen;
    bitmap = nvx::loadWithImageLoader(screen.GetSafeHdc(), path);
  }
  if (!bitmap) {
    QImage image;
    if (image.loadFromData(bytes.data(), static_cast<int>(bytes.size()))) bitmap = platform::ui::bitmapFromImage(image);
  }
  if (!bitmap || !Attach(bitmap)) {
    ::DeleteObject(bitmap);
    return FALSE;
  }
  return TakeSize();
}

void CNvxBitmap::ChangeColor(COLORREF from, COLORREF to, HPALETTE palette) const {
  ChangeBitmapColor(m_hObject, from, to, palette);
}

void CNvxBitmap::ChangeBitmapColor(HBITMAP bitmap, COLORREF from, COLORREF to, HPALETTE) {
  if (!bitmap) return;
  CDC memory;
  memory.CreateCompatibleDC(nullptr);
  CBitmap wrapper;
  wrapper.Attach(bitmap);
  BITMAP record;
  wrapper.GetBitmap(&record);
  const HBITMAP previous = memory.SelectObject(&wrapper);
  ChangeBitmapColorDC(&memory, &record, from, to);
  memory.SelectBitmap(previous);
  wrapper.Detach();
}

void CNvxBitmap::ChangeBitmapColorDC(CDC* dc, const BITMAP* record, COLORREF from, COLORREF to) {
  if (!dc || !record || (record->bmPlanes == 1 && record->bmBitsPixel == 1)) return;
  CBitmap mask;
  if (!mask.CreateBitmap(record->bmWidth, record->bmHeight, 1, 1, nullptr)) return;
  CDC memory;
  memory.CreateCompatibleDC(dc);
  const HBITMAP previousMask = memory.SelectObject(&mask);
  const CBrush previousBrush = dc->SelectObject(CBrush::solid(to));
  // Pixels of colour from become 1 in the mask, all others 0.
  const COLORREF previousBk = dc->SetBkColor(from);
  memory.BitBlt(0, 0, record->bmWidth, record->bmHeight, dc, 0, 0, SRCCOPY);
  dc->SetBkColor(0xFFFFFF);
  const COLORREF previousText = dc->SetTextColor(0);
  // DSPDxax: where the mask is 1 the brush is painted, elsewhere the bitmap stays.
  dc->BitBlt(0, 0, record->bmWidth, record->bmHeight, &memory, 0, 0, 0x00E20746);
  dc->SetTextColor(previousText);
  dc->SetBkColor(previousBk);
  dc->SelectObject(previousBrush);
  memory.SelectBitmap(previousMask);
}

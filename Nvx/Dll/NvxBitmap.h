#pragma once
// CNvxBitmap: the library's device-dependent bitmap, which also knows its size and centre.
// It loads from a bitmap resource of any module or from a picture file, trying three
// readers in turn: our bitmap-file reader, the maker's image loader Nvix100 (loaded by
// name for the call, NvxImageLoader.h), and Qt's image readers for every other format
// (JPEG, PNG, GIF). A file is read only when it is a regular file within kMaxPictureBytes.
// It can replace one colour by another, the way image lists recolour their pictures.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/Gdi.h"

class NVX_API CNvxBitmap : public CBitmap {
  DECLARE_DYNAMIC(CNvxBitmap)

 public:
  CNvxBitmap() = default;
  CNvxBitmap(const CNvxBitmap&) = delete;
  CNvxBitmap& operator=(const CNvxBitmap&) = delete;

  static constexpr unsigned long kMaxPictureBytes = 64ul << 20;

  // Releases the current bitmap, then loads; FALSE and no bitmap when the load fails.
  BOOL LoadBitmap(HINSTANCE module, UINT id);
  // FALSE, keeping the current bitmap, for a null or empty path or a missing file; a file
  // that exists releases the current bitmap first.
  BOOL LoadBitmap(const char* path);

  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  int GetXOffset() const { return m_nXOffset; }
  int GetYOffset() const { return m_nYOffset; }

  void ChangeColor(COLORREF from, COLORREF to, HPALETTE palette) const;
  static void ChangeBitmapColor(HBITMAP bitmap, COLORREF from, COLORREF to, HPALETTE palette);
  // The bitmap selected into dc; nothing for a monochrome one.
  static void ChangeBitmapColorDC(CDC* dc, const BITMAP* record, COLORREF from, COLORREF to);

 private:
  BOOL TakeSize();

  int m_nXOffset = 0;
  int m_nYOffset = 0;
  int m_nWidth = 0;
  int m_nHeight = 0;
};

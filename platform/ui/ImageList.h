#pragma once
// Icons and image lists. An icon (HICON) is a picture with transparency; icon resources of
// a module hold a picture file (bitmap, PNG, ICO). An image list (CImageList) holds images
// of one size: a bitmap strip added to it is cut into images of the list's width, and a
// mask colour or a mask bitmap makes parts of them transparent.

#include "platform/ui/Gdi.h"
#include "platform/ui/winapi/ResourceModule.h"

#include <vector>

struct HICON__ {
  QImage image;
};
using HICON = HICON__*;

struct HIMAGELIST__ {
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
  int grow = 0;
  std::vector<QImage> images;  // Format_ARGB32, cx by cy
};
using HIMAGELIST = HIMAGELIST__*;

// Image-list flags and drawing styles.
enum : UINT { ILC_MASK = 0x0001, ILC_COLOR = 0x0000, ILC_COLOR4 = 0x0004, ILC_COLOR8 = 0x0008,
              ILC_COLOR24 = 0x0018, ILC_COLOR32 = 0x0020 };
enum : UINT { ILD_NORMAL = 0x0000, ILD_TRANSPARENT = 0x0001 };

struct IMAGEINFO {
  HBITMAP hbmImage = nullptr;
  HBITMAP hbmMask = nullptr;
  int Unused1 = 0;
  int Unused2 = 0;
  RECT rcImage;
};

namespace platform::ui {
// LoadIcon from a module's icon resource; null when it has none or it is no picture.
HICON LoadIcon(HINSTANCE module, UINT id);
}  // namespace platform::ui
BOOL DestroyIcon(HICON icon);

class CImageList : public CObject {
  DECLARE_DYNCREATE(CImageList)

 public:
  CImageList() = default;
  ~CImageList() override { DeleteImageList(); }
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  HIMAGELIST m_hImageList = nullptr;
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }

  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  // Image image1 of the first list with image image2 of the second drawn over it at (dx, dy).
  BOOL Create(CImageList& first, int image1, CImageList& second, int image2, int dx, int dy);
  BOOL Create(CImageList* other);
  BOOL DeleteImageList();

  // The index of the first image added, -1 when none is.
  int Add(CBitmap* image, CBitmap* mask);
  int Add(CBitmap* image, COLORREF maskColor);
  int Add(HICON icon);
  int GetImageCount() const;
  BOOL GetImageInfo(int image, IMAGEINFO* info) const;
  // A new icon of the image (the caller destroys it); null for no such image.
  HICON ExtractIcon(int image) const;
  // The image, transparent where masked; null image for no such one.
  QImage image(int index) const;

 private:
  int addStrip(const QImage& strip, const QImage* mask, const COLORREF* maskColor);
};

#pragma once
// CNvxImageList: the image list of the library's views, dialogs and toolbars. Adds images
// from bitmap and icon resources of a given module, singly or as arrays of ids, with a mask
// colour, a mask bitmap or a colour replacement. An array stops at the first id that cannot
// be added and answers -1; the images added before it stay in the list.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/ImageList.h"

class CNvxBitmap;

class NVX_API CNvxImageList : public CImageList {
  DECLARE_DYNCREATE(CNvxImageList)

 public:
  CNvxImageList() = default;
  CNvxImageList(const CNvxImageList&) = delete;
  CNvxImageList& operator=(const CNvxImageList&) = delete;

  using CImageList::Add;
  using CImageList::Create;

  int Add(HINSTANCE module, UINT iconId);
  int Add(HINSTANCE module, UINT bitmapId, UINT maskBitmapId);
  int Add(HINSTANCE module, UINT bitmapId, COLORREF maskColor);
  int Add(HINSTANCE module, UINT bitmapId, COLORREF from, COLORREF to, COLORREF maskColor);
  int Add(HINSTANCE module, UINT bitmapId, CBitmap* mask);
  int Add(UINT count, HINSTANCE module, const UINT* iconIds);
  int Add(UINT count, HINSTANCE module, const UINT* ids, UINT maskBitmapId);
  int Add(UINT count, HINSTANCE module, const UINT* ids, COLORREF maskColor);
  int Add(UINT count, HINSTANCE module, const UINT* ids, CBitmap* mask);
  int Add(UINT count, HINSTANCE module, const UINT* ids, COLORREF from, COLORREF to, COLORREF maskColor);

  // One image as large as the whole bitmap; TRUE only when it became image 0.
  BOOL Create(CBitmap* bitmap, UINT flags, int initial, int grow, COLORREF maskColor);
  BOOL Create(HINSTANCE module, UINT bitmapId, UINT flags, int initial, int grow, COLORREF maskColor);

  // (0, 0) when the image does not exist.
  CSize GetImageDimension(int image) const;

 private:
  template <class Single>
  static int AddEach(UINT count, const UINT* ids, Single single);
};

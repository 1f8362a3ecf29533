/*
 * Fills an image list from a module's icon and bitmap resources, singly or from an array of ids.
 * The single versions load into local objects and answer the new index, or -1 when loading fails;
 * the array versions repeat such a step through AddEach. Create takes the image size from the
 * first bitmap.
 */
#include "Nvx/Dll/NvxImageList.h"

#include "Nvx/Dll/NvxBitmap.h"

IMPLEMENT_DYNCREATE(CNvxImageList, CImageList)

template <class Single>
int CNvxImageList::AddEach(UINT count, const UINT* ids, Single single) {
  // Adds the images in order, stops at the first failure and answers the index of the first one.
  // Three ids added to a list of four images give 4; if the third fails, the answer is -1 but the
  // two already added stay. A null array or a count of 0 also gives -1.
  if (!ids) return -1;
  int first = -1, last = 0;
  for (UINT i = 0; i < count && last != -1; ++i) {
    last = single(ids[i]);
    if (i == 0) first = last;
  }
  return last == -1 ? -1 : first;
}

int CNvxImageList::Add(HINSTANCE module, UINT iconId) {
  HICON icon = platform::ui::LoadIcon(module, iconId);
  if (!icon) return -1;
  const int index = CImageList::Add(icon);
  // The icon was loaded for this call alone, so it is released whether or not the add worked.
  DestroyIcon(icon);
  return index;
}

int CNvxImageList::Add(HINSTANCE module, UINT bitmapId, UINT maskBitmapId) {
  CNvxBitmap bitmap, mask;
  if (!bitmap.LoadBitmap(module, bitmapId) || !mask.LoadBitmap(module, maskBitmapId)) return -1;
  return CImageList::Add(&bitmap, &mask);
}

int CNvxImageList::Add(HINSTANCE module, UINT bitmapId, COLORREF maskColor) {
  CNvxBitmap bitmap;
  if (!bitmap.LoadBitmap(module, bitmapId)) return -1;
  return CImageList::Add(&bitmap, maskColor);
}

int CNvxImageList::Add(HINSTANCE module, UINT bitmapId, COLORREF from, COLORREF to, COLORREF maskColor) {
  CNvxBitmap bitmap;
  if (!bitmap.LoadBitmap(module, bitmapId)) return -1;
  // Recoloured before the add, so maskColor is matched against the changed image, not the loaded
  // one.
  bitmap.ChangeColor(from, to, nullptr);
  return CImageList::Add(&bitmap, maskColor);
}

int CNvxImageList::Add(HINSTANCE module, UINT bitmapId, CBitmap* mask) {
  CNvxBitmap bitmap;
  if (!bitmap.LoadBitmap(module, bitmapId)) return -1;
  return CImageList::Add(&bitmap, mask);
}

int CNvxImageList::Add(UINT count, HINSTANCE module, const UINT* iconIds) {
  return AddEach(count, iconIds, [&](UINT id) { return Add(module, id); });
}

int CNvxImageList::Add(UINT count, HINSTANCE module, const UINT* ids, UINT maskBitmapId) {
  // Loaded once and shared by all the bitmaps; if it is missing, nothing is added.
  CNvxBitmap mask;
  if (!mask.LoadBitmap(module, maskBitmapId)) return -1;
  return AddEach(count, ids, [&](UINT id) {
    CNvxBitmap bitmap;
    return bitmap.LoadBitmap(module, id) ? CImageList::Add(&bitmap, &mask) : -1;
  });
}

int CNvxImageList::Add(UINT count, HINSTANCE module, const UINT* ids, COLORREF maskColor) {
  return AddEach(count, ids, [&](UINT id) { return Add(module, id, maskColor); });
}

int CNvxImageList::Add(UINT count, HINSTANCE module, const UINT* ids, CBitmap* mask) {
  return AddEach(count, ids, [&](UINT id) { return Add(module, id, mask); });
}

int CNvxImageList::Add(UINT count, HINSTANCE module, const UINT* ids, COLORREF from, COLORREF to,
                       COLORREF maskColor) {
  return AddEach(count, ids, [&](UINT id) { return Add(module, id, from, to, maskColor); });
}

BOOL CNvxImageList::Create(CBitmap* bitmap, UINT flags, int initial, int grow, COLORREF maskColor) {
  BITMAP record;
  if (!bitmap || !bitmap->GetBitmap(&record)) return FALSE;
  if (!CImageList::Create(record.bmWidth, record.bmHeight, flags, initial, grow)) return FALSE;
  // The whole bitmap is one image, and the first image of a new list has index 0, so any other
  // answer means failure.
  return CImageList::Add(bitmap, maskColor) == 0;
}

BOOL CNvxImageList::Create(HINSTANCE module, UINT bitmapId, UINT flags, int initial, int grow, COLORREF maskColor) {
  CNvxBitmap bitmap;
  if (!bitmap.LoadBitmap(module, bitmapId)) return FALSE;
  return Create(&bitmap, flags, initial, grow, maskColor);
}

CSize CNvxImageList::GetImageDimension(int image) const {
  IMAGEINFO info;
  // An index without an image gives a size of 0 by 0.
  if (!GetImageInfo(image, &info)) return {0, 0};
  return {info.rcImage.right - info.rcImage.left, info.rcImage.bottom - info.rcImage.top};
}

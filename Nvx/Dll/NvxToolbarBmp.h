#pragma once
// CNvxToolbarBmp: a toolbar resource (its item ids, 0 for a separator, and its image size)
// together with the bitmap strip of the same id, and the image list and icons made from
// them. The strip holds one image per button, so a command's image index counts the
// buttons before it and skips the separators.
//
// Toolbar resource: 16-bit little-endian words: version, image width, image height, item
// count, then one id per item.

#include "Nvx/Dll/NvxBitmap.h"
#include "Nvx/Dll/NvxImageList.h"

#include <vector>

class NVX_API CNvxToolbarBmp : public CObject {
  DECLARE_DYNAMIC(CNvxToolbarBmp)

 public:
  CNvxToolbarBmp() = default;
  CNvxToolbarBmp(HINSTANCE module, UINT id);
  ~CNvxToolbarBmp() override;
  CNvxToolbarBmp(const CNvxToolbarBmp&) = delete;
  CNvxToolbarBmp& operator=(const CNvxToolbarBmp&) = delete;

  BOOL LoadBitmap(HINSTANCE module, UINT id);
  // FALSE when the module holds no such toolbar or it is damaged (shorter than its count).
  static BOOL LoadVectorOfIDs(HINSTANCE module, UINT id, std::vector<UINT>& ids);
  // Reads a toolbar resource image; FALSE when it is cut short.
  static BOOL ParseToolbar(const std::uint8_t* data, std::size_t size, CSize& imageSize, std::vector<UINT>& ids);

  const std::vector<UINT>* IdVector() const { return m_bLoaded ? &m_Ids : nullptr; }
  UINT IdCount() const { return m_nIdCount; }
  UINT ButtonCount() const { return m_nButtonCount; }
  CSize ImageSize() const { return m_ImageSize; }
  CSize ButtonSize() const { return m_ButtonSize; }
  const CNvxBitmap& Bitmap() const { return m_Bitmap; }
  const CNvxImageList& ImageList() const { return m_ImageList; }

  BOOL CreateImageList(UINT flags, COLORREF maskColor);
  // The image of a command: the number of buttons before its first item; -1 when absent.
  int ImageIndex(UINT id) const;
  HICON ExtractIcon(int index) const;
  HICON ExtractIcon(UINT id) const;

 protected:
  void Clean();

 private:
  BOOL m_bLoaded = FALSE;
  BOOL m_bImageList = FALSE;
  std::vector<UINT> m_Ids;
  UINT m_nIdCount = 0;
  UINT m_nButtonCount = 0;
  CSize m_ImageSize;
  CSize m_ButtonSize;
  CNvxBitmap m_Bitmap;
  CNvxImageList m_ImageList;
};

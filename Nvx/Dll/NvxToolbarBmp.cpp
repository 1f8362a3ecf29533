/*
 * Loads a toolbar resource and the bitmap sharing its id, then answers command-to-image lookups
 * and builds an image list and icons from them. LoadBitmap has to succeed before CreateImageList,
 * and ExtractIcon gives null until an image list has been made. A load begins by clearing all
 * state, so a failed one leaves the object empty.
 */
#include "Nvx/Dll/NvxToolbarBmp.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CNvxToolbarBmp, CObject)

namespace {
std::uint16_t word(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

CNvxToolbarBmp::CNvxToolbarBmp(HINSTANCE module, UINT id) { LoadBitmap(module, id); }

CNvxToolbarBmp::~CNvxToolbarBmp() { Clean(); }

BOOL CNvxToolbarBmp::ParseToolbar(const std::uint8_t* data, std::size_t size, CSize& imageSize,
                                  std::vector<UINT>& ids) {
  ids.clear();
  if (!data || size < 8) return FALSE;
  const std::size_t count = word(data + 6);
  // The size test above keeps size - 8 from wrapping. Twelve bytes leave room for (12 - 8) / 2 = 2
  // ids, so a count of 3 is refused.
  if ((size - 8) / 2 < count) return FALSE;
  imageSize = CSize(word(data + 2), word(data + 4));
  ids.reserve(count);
  for (std::size_t i = 0; i < count; ++i) ids.push_back(word(data + 8 + 2 * i));
  return TRUE;
}

BOOL CNvxToolbarBmp::LoadVectorOfIDs(HINSTANCE module, UINT id, std::vector<UINT>& ids) {
  ids.clear();
  const std::vector<std::uint8_t>* bytes =
      module ? module->findResource(platform::ui::ResourceType::Toolbar, id) : nullptr;
  CSize size;
  return bytes && ParseToolbar(bytes->data(), bytes->size(), size, ids);
}

BOOL CNvxToolbarBmp::LoadBitmap(HINSTANCE module, UINT id) {
  Clean();
  const std::vector<std::uint8_t>* bytes =
      module ? module->findResource(platform::ui::ResourceType::Toolbar, id) : nullptr;
  CSize imageSize;
  std::vector<UINT> ids;
  if (!bytes || !ParseToolbar(bytes->data(), bytes->size(), imageSize, ids)) return FALSE;
  m_Ids = std::move(ids);
  m_nIdCount = static_cast<UINT>(m_Ids.size());
  // Ids {100, 0, 101} give an id count of 3 but a button count of 2.
  m_nButtonCount = static_cast<UINT>(std::count_if(m_Ids.begin(), m_Ids.end(), [](UINT v) { return v != 0; }));
  m_ImageSize = imageSize;
  m_ButtonSize = CSize(imageSize.cx + 7, imageSize.cy + 7);
  // The strip may be missing; the toolbar still loads.
  m_Bitmap.LoadBitmap(module, id);
  m_bLoaded = TRUE;
  return TRUE;
}

BOOL CNvxToolbarBmp::CreateImageList(UINT flags, COLORREF maskColor) {
  if (!m_bLoaded) return FALSE;
  m_ImageList.DeleteImageList();
  if (!m_ImageList.Create(m_ImageSize.cx, m_ImageSize.cy, flags, static_cast<int>(m_nIdCount), 1)) return FALSE;
  m_ImageList.Add(&m_Bitmap, maskColor);
  m_bImageList = TRUE;
  return TRUE;
}

int CNvxToolbarBmp::ImageIndex(UINT id) const {
  // Id 0 would match a separator, so it is refused before the search.
  if (!m_bLoaded || id == 0) return -1;
  int buttons = 0;
  // With ids {100, 0, 101}, command 101 gets image 1, because the separator does not advance the
  // count. A repeated id gets the image of its first item.
  for (UINT item : m_Ids) {
    if (item == id) return buttons;
    if (item != 0) ++buttons;
  }
  return -1;
}

HICON CNvxToolbarBmp::ExtractIcon(int index) const {
  return m_bImageList ? m_ImageList.ExtractIcon(index) : nullptr;
}

HICON CNvxToolbarBmp::ExtractIcon(UINT id) const {
  const int index = ImageIndex(id);
  return index < 0 ? nullptr : ExtractIcon(index);
}

void CNvxToolbarBmp::Clean() {
  m_bLoaded = FALSE;
  m_bImageList = FALSE;
  m_Ids.clear();
  m_nIdCount = 0;
  m_nButtonCount = 0;
  m_ImageSize = CSize();
  m_ButtonSize = CSize();
  m_Bitmap.DeleteObject();
  m_ImageList.DeleteImageList();
}

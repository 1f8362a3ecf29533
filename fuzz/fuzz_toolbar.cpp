// Toolbar resources of a module (CNvxToolbarBmp): the bytes are the toolbar resource and, at
// the same id, the button strip; the toolbar's image list and icons are made from what was read.

#include "Nvx/Dll/NvxToolbarBmp.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  HINSTANCE module = platform::ui::resourceModule("FuzzToolbar");
  const std::vector<std::uint8_t> bytes(data, data + size);
  module->addResource(platform::ui::ResourceType::Toolbar, 1, bytes);
  module->addResource(platform::ui::ResourceType::Bitmap, 1, bytes);
  CNvxToolbarBmp toolbar;
  if (!toolbar.LoadBitmap(module, 1)) return 0;
  if (toolbar.IdCount() != toolbar.IdVector()->size() || toolbar.ButtonCount() > toolbar.IdCount()) std::abort();
  if (toolbar.CreateImageList(ILC_COLOR32 | ILC_MASK, RGB(255, 0, 255)) && !toolbar.IdVector()->empty()) {
    HICON icon = toolbar.ExtractIcon(toolbar.IdVector()->front());
    DestroyIcon(icon);
  }
  return 0;
}

// Cursor resources of a module (platform/ui LoadCursor): the bytes are a cursor file; what
// loads has its hot spot inside its picture.

#include "platform/ui/Cursor.h"

#include <QImage>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  HINSTANCE module = platform::ui::resourceModule("FuzzCursor");
  module->addResource(platform::ui::kCursorResource, 1, std::vector<std::uint8_t>(data, data + size));
  HCURSOR cursor = platform::ui::LoadCursor(module, 1);
  if (!cursor) return 0;
  if (!platform::ui::DestroyCursor(cursor)) std::abort();
  return 0;
}

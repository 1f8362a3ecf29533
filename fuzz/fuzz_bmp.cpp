// Windows bitmaps as bitmap resources and bitmap files hold them (platform/ui readBmp): a
// picture read is checked against the sizes its header promised.

#include "platform/ui/BmpReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const platform::ui::BmpReadResult read = platform::ui::readBmp(data, size);
  if (read.ok && (read.image.isNull() || read.image.width() <= 0 || read.image.height() <= 0)) std::abort();
  if (!read.ok && read.error.empty()) std::abort();
  return 0;
}

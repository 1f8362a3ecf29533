// Dialog-init data of a resource module (platform/ui readDlgInit): the bytes are the data of
// one init resource; every record read lies inside the bytes.

#include "platform/ui/winapi/DlgInit.h"

#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exactly sized block, so that a read past the end is caught.
  std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[size == 0 ? 1 : size]);
  std::memcpy(block.get(), data, size);
  std::vector<platform::ui::DlgInitEntry> entries;
  std::string error;
  const bool ok = platform::ui::readDlgInit(block.get(), size, entries, &error);
  if (ok != error.empty()) std::abort();
  std::size_t used = 0;
  for (const platform::ui::DlgInitEntry& entry : entries) {
    if (entry.control == 0 || entry.control > 0xFFFF || entry.message > 0xFFFF) std::abort();
    used += 8 + entry.text.size();
  }
  if (used + (ok ? 2 : 0) > size) std::abort();
  return 0;
}

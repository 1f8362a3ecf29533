// The leap-second entry of the class library's INI file as the table reads it: any text gives
// at most one row per 16 decoded bytes, only finite whole-day keys, and the rows it gives are
// written and read back unchanged.

#include "Nvx/Dll/NvxLeapSecondTable.h"
#include "fuzz/FuzzWorkspace.h"

#include <cmath>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const CNvxLeapSecondTable::Rows rows = CNvxLeapSecondTable::Decode(text);
  fuzz::require(rows.size() <= size / 4 * 3 / 16 + 1, "at most one row per 16 decoded bytes");
  for (const auto& [key, value] : rows) {
    fuzz::require(std::isfinite(key) && key == std::floor(key) && std::isfinite(value), "only whole finite days");
  }
  fuzz::require(CNvxLeapSecondTable::Decode(CNvxLeapSecondTable::Encode(rows)) == rows,
                "the rows are written and read back unchanged");
  return 0;
}

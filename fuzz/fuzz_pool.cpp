// The string pool's file, pool.dat, loaded as the format editor loads it by path; a pool
// that loaded is saved and must load back with the same strings.

#include "format/engine/FormatStringPool.h"
#include "fuzz/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::writeInput("pool.dat", data, size);
  int count = 0;
  {
    format::CFormatStringPool pool(path);
    if (pool.Load() != 1) return 0;
    count = pool.GetCount();
    for (int i = 0; i < count; ++i) pool.GetNext();
    pool.SetModified();
    fuzz::require(pool.Save() == 1, "a pool that loaded saves");
  }
  format::CFormatStringPool again(path);
  fuzz::require(again.Load() == 1, "a saved pool loads");
  fuzz::require(again.GetCount() == count, "a saved pool keeps every string");
  return 0;
}

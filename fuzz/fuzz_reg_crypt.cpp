// Sealed registry texts: a damaged hive hands REG::GetCrypt any bytes as the stored value.
// A value that does not authenticate must give 0 and leave the buffer's end untouched.

#include "Components/Basics/REG.h"
#include "fuzz/FuzzWorkspace.h"
#include "platform/registry/Registry.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::workFolder();
  const char* key = "Software\\Corvex\\GPS Strivo\\Fuzz";
  platform::registry::writeBinary(platform::registry::Hive::LocalMachine, key, "Secret",
                                  std::vector<std::uint8_t>(data, data + size));
  char text[257];
  std::memset(text, 0, sizeof text);
  const int read = REG::GetCrypt(key, "Secret", text);
  fuzz::require(read == 0, "only a value this machine sealed opens");
  fuzz::require(text[256] == 0, "GetCrypt writes at most 255 bytes");
  return 0;
}

// Registry hive files (REGEDIT4 text): read by path through the registry functions, walking
// keys and values as a program does, and parsed as text; a hive read whole must write back
// to a text that reads back to the same hive.

#include "fuzz/FuzzWorkspace.h"
#include "platform/registry/HiveReader.h"
#include "platform/registry/HiveWriter.h"
#include "platform/registry/Registry.h"

#include <string>

namespace {

using platform::registry::Hive;

// Each call reads the hive file again, so the walk is kept short.
void walk(const std::string& key, int& budget) {
  if (--budget < 0) return;
  for (const std::string& name : platform::registry::valueNames(Hive::CurrentUser, key))
    platform::registry::readValue(Hive::CurrentUser, key, name);
  for (const std::string& sub : platform::registry::subKeyNames(Hive::CurrentUser, key))
    walk(key.empty() ? sub : key + "\\" + sub, budget);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::writeInput("registry/HKCU.reg", data, size);
  int budget = 16;
  walk("", budget);

  const auto read = platform::registry::readHive(fuzz::asText(data, size), "HKEY_CURRENT_USER");
  if (read.errorLine != 0) return 0;
  const std::string written = platform::registry::writeHive(read.hive);
  const auto again = platform::registry::readHive(written, "HKEY_CURRENT_USER");
  fuzz::require(again.errorLine == 0, "a written hive reads back whole");
  fuzz::require(platform::registry::writeHive(again.hive) == written, "a written hive reads back unchanged");
  return 0;
}

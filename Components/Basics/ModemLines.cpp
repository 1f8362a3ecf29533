/*
 * Reads one registry key of the local machine into name and port pairs, sorted by name.
 */
#include "Components/Basics/ModemLines.h"

#include "platform/registry/Registry.h"

#include <algorithm>

std::vector<ModemLine> ModemLines(const char* key) {
  using namespace platform::registry;
  std::vector<ModemLine> lines;
  // The unnamed default value and values that yield no string are left out.
  for (const std::string& name : valueNames(Hive::LocalMachine, key))
    if (const auto port = readString(Hive::LocalMachine, key, name); port && !name.empty())
      lines.push_back({name, *port});
  std::sort(lines.begin(), lines.end(), [](const ModemLine& a, const ModemLine& b) { return a.name < b.name; });
  return lines;
}

#include "data-exchange/application/startup/ProgramPath.h"

#include "platform/fs/StoredPath.h"
#include "platform/registry/Registry.h"
#include "platform/text/Gbk.h"

#include <cctype>
#include <string>

namespace {

using platform::registry::Hive;

// The number that ends a value name: trailing characters that are neither letters nor
// digits are skipped, then the run of digits that ends there is read (0 when there is none).
int trailingNumber(const std::string& name) {
  std::size_t end = name.size();
  while (end > 0 && !std::isalnum(static_cast<unsigned char>(name[end - 1]))) --end;
  std::size_t begin = end;
  while (begin > 0 && std::isdigit(static_cast<unsigned char>(name[begin - 1]))) --begin;
  if (begin == end) return 0;
  const std::string digits = name.substr(begin, std::min<std::size_t>(end - begin, 9));
  return std::stoi(digits);
}

}  // namespace

bool RecordProgramPath(const std::string& modulePath) {
  if (modulePath.empty()) return false;
  // Kept through the one codec of stored paths: read back, the text names this very program
  // (a folder named in GBK bytes, or one GBK cannot hold, included).
  const std::string stored = platform::fs::storedPathText(modulePath);
  if (!platform::registry::createKey(Hive::LocalMachine, kVexaProgramKey)) return false;
  int highest = 0;
  for (const std::string& name : platform::registry::valueNames(Hive::LocalMachine, kVexaProgramKey)) {
    const auto value = platform::registry::readValue(Hive::LocalMachine, kVexaProgramKey, name);
    if (!value || value->type != platform::registry::kString) continue;
    if (platform::text::equalsNoCase(value->string, stored)) return false;
    if (!name.empty()) highest = std::max(highest, trailingNumber(name));
  }
  return platform::registry::writeString(Hive::LocalMachine, kVexaProgramKey, "Path" + std::to_string(highest + 1),
                                         stored);
}

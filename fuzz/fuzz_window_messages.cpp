// The table of registered window messages in the run-time folder ("window-messages"),
// which every process of the user reads and extends: any bytes parse, every number kept
// lies in 0xC000..0xFFFF and belongs to one name only, and the table written back from
// what was kept parses to the same table.

#include "fuzz/FuzzWorkspace.h"
#include "platform/ui/winapi/RegisteredMessages.h"

#include <cstdio>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto table = platform::ui::parseMessageTable(fuzz::asText(data, size));
  std::set<unsigned> numbers;
  std::string again;
  for (const auto& [name, number] : table) {
    fuzz::require(number >= 0xC000 && number <= 0xFFFF, "numbers stay in the registered range");
    fuzz::require(numbers.insert(number).second, "a number belongs to one name");
    char line[8];
    std::snprintf(line, sizeof line, "%04X ", number);
    again += line + name + "\n";
  }
  fuzz::require(platform::ui::parseMessageTable(again) == table, "a kept table reads back the same");
  return 0;
}

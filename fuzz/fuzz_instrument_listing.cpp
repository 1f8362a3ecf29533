// Lines an instrument of the ASCII command sets lists ("name,number,field,field"), as the
// drivers read code lists, jobs and format slots, and the check of a name the PC sends back
// in "CODE/SET/%s/%d". A listed name never holds the field separator; a name the check
// lets through can go into a command.

#include "data-exchange/drivers/InstrumentLists.h"
#include "fuzz/FuzzWorkspace.h"

#include <string>

namespace {

void checkName(const std::string& name) {
  if (!drivers::ItemNameFault(name).empty()) return;
  fuzz::require(!name.empty() && name.size() <= drivers::kItemNameBytes, "a name that passes fits its slot");
  for (unsigned char c : name)
    fuzz::require(c >= 0x20 && c != 0x7F && c != ',' && c != '/', "a name that passes keeps the command's fields");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start <= bytes.size()) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    const std::string line = bytes.substr(start, end - start);
    drivers::CodeListEntry code;
    if (drivers::ParseCodeListLine(line, &code)) {
      fuzz::require(code.name.find(',') == std::string::npos, "a code-list name holds no ','");
      checkName(code.name);
    }
    const drivers::JobEntry job = drivers::ParseJobLine(line);
    fuzz::require(job.name.find(',') == std::string::npos, "a job name holds no ','");
    checkName(job.name);
    const drivers::FormatEntry format = drivers::ParseFormatLine(line);
    fuzz::require(format.name.find(',') == std::string::npos, "a format name holds no ','");
    checkName(line);
    start = end + 2;
  }
  return 0;
}

// Text files shown and printed by the data exchange program's viewer: the file's lines on
// pages, each printed line at most 84 characters, every line on exactly one page.

#include "data-exchange/application/viewer/ViewerPages.h"
#include "fuzz/FuzzWorkspace.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int perPage = 1 + data[0] % 70;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::vector<std::string> lines = viewer::printedLines(bytes);
  const auto pages = viewer::paginate(lines, perPage);
  std::size_t printed = 0;
  for (const auto& page : pages) {
    fuzz::require(!page.empty() && page.size() <= static_cast<std::size_t>(perPage), "pages hold 1 to perPage lines");
    for (const std::string& line : page) {
      std::size_t characters = 0;
      for (unsigned char c : line) characters += (c & 0xC0) != 0x80;
      fuzz::require(characters <= viewer::kPrintedColumns, "a printed line holds at most 84 characters");
    }
    printed += page.size();
  }
  fuzz::require(printed == lines.size(), "every line is printed once");
  return 0;
}

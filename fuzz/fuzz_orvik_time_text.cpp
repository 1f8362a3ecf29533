// Date and time texts read by a format (CTimeEx::SetText), as the office database reads the
// recorded times of its initial-data files from its profile: the input is the text, a NUL,
// then the format.

#include <string>

#include "Components/OfficeDatabase/Orvik/TimeEx.h"
#include "fuzz/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string text = input.substr(0, split);
  const std::string format = split == std::string::npos ? "%Y/%m/%d %H:%M:%S" : input.substr(split + 1);
  orvik::CTimeEx time;
  time.SetText(text.c_str(), format.c_str());
  time.Format("%Y/%m/%d %H:%M:%S", 0);
  return 0;
}

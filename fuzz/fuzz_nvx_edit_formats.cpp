// The validated edits' formats and typed numbers: a format may come from a string table
// (a resource file) and reaches the Windows-rule printf only when it holds exactly one
// conversion of the edit's kind. The bytes are a format, a line feed, then typed text.

#include "Nvx/Dll/controls/NvxEditFormats.h"
#include "Nvx/Dll/controls/NvxEditNumberText.h"
#include "fuzz/FuzzWorkspace.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\n');
  const std::string format = input.substr(0, split);
  const std::string text = split == std::string::npos ? std::string() : input.substr(split + 1);

  const NvxEditDoubleText number = NvxEditReadDouble(text);
  const NvxEditIntegerText whole = NvxEditReadInteger(text, false);
  const NvxEditIntegerText unsignedWhole = NvxEditReadInteger(text, true);
  fuzz::require(number.fit || number.value == number.value, "a read double is never NaN");

  NvxEditFormatText(format, text);
  NvxEditFormatDouble(format, number.value);
  NvxEditFormatInteger(format, whole.bits, false);
  NvxEditFormatInteger(format, unsignedWhole.bits, true);
  const std::string message = NvxEditRangeMessage(format, "0", "1");
  fuzz::require(message.find("MIN") == std::string::npos || format.find("MIN") != std::string::npos,
                "every MIN of the message is replaced");
  NvxEditCountMessage(format, 2, 3);
  return 0;
}

/*
 * Converts between COM names and port numbers, with 0 as the answer for a name that is refused.
 */
#include "platform/serial/PortName.h"

#include "platform/text/Gbk.h"

namespace platform::serial {

namespace {
constexpr std::string_view kDevicePrefix = "\\\\.\\";
constexpr std::size_t kMaxDigits = 9;  // keeps the number inside unsigned
}  // namespace

unsigned comNumber(std::string_view name) {
  if (name.substr(0, kDevicePrefix.size()) == kDevicePrefix) name.remove_prefix(kDevicePrefix.size());
  if (name.size() < 4 || !platform::text::equalsNoCase(name.substr(0, 3), "COM")) return 0;
  const std::string_view digits = name.substr(3);
  if (digits.size() > kMaxDigits) return 0;
  unsigned number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + static_cast<unsigned>(c - '0');
  }
  // "COM0" arrives here as 0 and so counts as refused without a test of its own; leading zeros are
  // accepted, so "COM007" gives 7.
  return number;
}

std::string comName(unsigned number) { return "COM" + std::to_string(number); }

}  // namespace platform::serial

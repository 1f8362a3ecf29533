/*
 * Compares GUIDs and converts them to and from the braced text form. guidToString writes upper
 * case, while guidFromString takes either case but insists on the exact layout, so what one writes
 * the other reads back.
 */
#include "platform/com/Guid.h"

#include <cstdio>
#include <cstring>

bool operator==(const GUID& a, const GUID& b) {
  return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
         std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

namespace platform::com {
namespace {

// -1 marks a character that is no hexadecimal digit.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// count hexadecimal digits at text[at] as one number.
std::optional<std::uint32_t> hexNumber(std::string_view text, std::size_t at, std::size_t count) {
  // The caller guarantees that the digits lie inside text and number at most 8, which fills 32
  // bits. "1F" gives 1, then 1 * 16 + 15 = 31.
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const int digit = hexDigit(text[at + i]);
    if (digit < 0) return std::nullopt;
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  return value;
}

}  // namespace

std::string guidToString(const GUID& guid) {
  // The text takes 38 characters and a closing zero, 39 of the 40.
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.Data1, guid.Data2,
                guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                guid.Data4[6], guid.Data4[7]);
  return text;
}

// The length is tested first, so the fixed positions read after it exist.
std::optional<GUID> guidFromString(std::string_view text) {
  // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
  if (text.size() != 38 || text.front() != '{' || text.back() != '}' || text[9] != '-' || text[14] != '-' ||
      text[19] != '-' || text[24] != '-')
    return std::nullopt;
  GUID guid;
  const auto data1 = hexNumber(text, 1, 8);
  const auto data2 = hexNumber(text, 10, 4);
  const auto data3 = hexNumber(text, 15, 4);
  if (!data1 || !data2 || !data3) return std::nullopt;
  guid.Data1 = *data1;
  guid.Data2 = static_cast<std::uint16_t>(*data2);
  guid.Data3 = static_cast<std::uint16_t>(*data3);
  // Positions of the byte pairs; the jump from 22 to 25 skips the dash at 24.
  static constexpr std::size_t kByteAt[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (std::size_t i = 0; i < 8; ++i) {
    const auto byte = hexNumber(text, kByteAt[i], 2);
    if (!byte) return std::nullopt;
    guid.Data4[i] = static_cast<std::uint8_t>(*byte);
  }
  return guid;
}

}  // namespace platform::com

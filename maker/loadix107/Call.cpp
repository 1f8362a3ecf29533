/*
 * Sends this library's own requests over the shared connection and turns the outcome into its
 * return codes. ask does the exchange and the translation; tell and threeNumbers build on it, and
 * the remaining helpers prepare payloads and fill the caller's buffers.
 */
#include "maker/loadix107/Call.h"

#include "maker/loadix107/Wire.h"
#include "maker/lkr106/Exchange.h"
#include "maker/lkr106/Statuses.h"

#include <algorithm>
#include <cstring>

namespace loadix107::detail {

// Several causes can share one code: 3904 and 3905 both become 3105. Zero and codes not listed,
// such as 3907, 3908 and 3932, pass through.
short codeOf(short status) {
  switch (status) {
    case lkr106::kNotInitialised:
    case lkr106::kNotConnected: return 3104;
    case lkr106::kPortFailed: return 3103;
    case lkr106::kNoReply:
    case lkr106::kDamaged: return 3105;
    case lkr106::kLineBroken: return 3109;
    case lkr106::kAbandoned: return 3110;
    default: return status;
  }
}

short badArgument() { return lkr106::kBadArgument; }
short wrongAnswer() { return lkr106::kWrongAnswer; }

short ask(std::uint8_t type, const std::string& payload, std::string& rest) {
  return codeOf(lkr106::exchangeOnConnection(type, payload, rest));
}

short tell(std::uint8_t type, const std::string& payload) {
  std::string rest;
  return ask(type, payload, rest);
}

void copyText(char* out, std::size_t width, std::string_view text) {
  if (out == nullptr || width == 0) return;
  const std::size_t length = std::min(width - 1, text.size());
  std::memcpy(out, text.data(), length);
  // Zeroes the whole tail, so no old bytes remain: width 4 and "OstraE" give "Ost" and a NUL.
  std::memset(out + length, 0, width - length);
}

std::string number16(short value) {
  std::string payload;
  lkr106::putU16(payload, static_cast<std::uint16_t>(value));
  return payload;
}

short threeNumbers(std::uint8_t type, short& first, short& second, short& third) {
  std::string rest;
  if (const short rc = ask(type, {}, rest); rc != 0) return rc;
  WireReader in(rest);
  std::uint16_t a = 0, b = 0, c = 0;
  // The results are assigned after all three reads succeed, so a short reply leaves them
  // untouched.
  if (!in.u16(a) || !in.u16(b) || !in.u16(c)) return wrongAnswer();
  first = static_cast<short>(a);
  second = static_cast<short>(b);
  third = static_cast<short>(c);
  return 0;
}

}  // namespace loadix107::detail

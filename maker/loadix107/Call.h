#pragma once
// Inside the library: one request of its own on the connection, and the connection's
// statuses in this library's return codes (README.md).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace loadix107::detail {

// The connection's status in this library's codes; the instrument's own pass unchanged.
short codeOf(short status);
// The code of an argument the library refuses, and of an answer it cannot read.
short badArgument();
short wrongAnswer();
// Sends request type with payload; rest gets the reply after the status.
short ask(std::uint8_t type, const std::string& payload, std::string& rest);
// A request whose reply carries nothing the caller reads.
short tell(std::uint8_t type, const std::string& payload = {});
// Copies text into a buffer of width bytes, cut to width - 1 and NUL-ended.
void copyText(char* out, std::size_t width, std::string_view text);
// A 16-bit number as a payload.
std::string number16(short value);
// Three 16-bit numbers of a reply (versions).
short threeNumbers(std::uint8_t type, short& first, short& second, short& third);

}  // namespace loadix107::detail

#pragma once
// One request of a caller's own code on the open connection, for the libraries that stand on
// this one's connection (maker/loadix107): the same lock, retries and statuses as the calls.

#include <cstdint>
#include <string>

namespace lkr106 {

// The reply's status; rest gets the reply payload after the status.
short exchangeOnConnection(std::uint8_t type, const std::string& payload, std::string& rest);

}  // namespace lkr106

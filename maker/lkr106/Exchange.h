#pragma once
// One request of a caller's own code on the open connection, for the libraries that stand on
// this one's connection (maker/loadix107): the same lock, retries and statuses as the calls.

#include <cstdint>
#include <functional>
#include <string>

namespace lkr106 {

// The reply's status; rest gets the reply payload after the status.
short exchangeOnConnection(std::uint8_t type, const std::string& payload, std::string& rest);

// From now on every call that waits for its answer asks check about every 100 ms and gives
// kAbandoned once it says true (Session.h); an empty check removes it. Set it from the thread
// that makes the calls, between two of them: the check itself runs on that thread.
void setAbandonCheck(std::function<bool()> check);

}  // namespace lkr106

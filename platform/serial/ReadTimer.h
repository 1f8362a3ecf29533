#pragma once
// The Windows time-out model of one read or write, as deadlines on a millisecond tick.
// No I/O: the port feeds it arrivals and the clock, and asks how long it may still wait.

#include "platform/serial/LineSettings.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform::serial {

class ReadTimer {
 public:
  ReadTimer(const Timeouts& timeouts, std::size_t count, std::uint64_t startMs);

  // Bytes arrived at nowMs.
  void bytesArrived(std::uint64_t nowMs);
  // How long the read may still wait for more bytes: 0 means it is over, nullopt means
  // without limit (until every byte asked for is there).
  std::optional<std::uint64_t> waitMs(std::uint64_t nowMs) const;

 private:
  bool returnAtOnce_ = false;
  bool returnOnFirstByte_ = false;
  std::optional<std::uint64_t> totalDeadline_;
  std::optional<std::uint32_t> interval_;
  std::optional<std::uint64_t> lastArrival_;
};

// The deadline of a write of count bytes started at startMs; nullopt when none is set.
std::optional<std::uint64_t> writeDeadline(const Timeouts& timeouts, std::size_t count, std::uint64_t startMs);

}  // namespace platform::serial

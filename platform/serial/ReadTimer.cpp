/*
 * Turns time-out values into deadlines on the caller's tick. The constructor chooses the mode,
 * bytesArrived restarts the interval between bytes, and waitMs reports the shortest time left.
 */
#include "platform/serial/ReadTimer.h"

#include <algorithm>

namespace platform::serial {

namespace {

std::optional<std::uint64_t> totalDeadline(std::uint32_t multiplier, std::uint32_t constant, std::size_t count,
                                           std::uint64_t startMs) {
  if (multiplier == 0 && constant == 0) return std::nullopt;
  // Widened before multiplying, so the product is not cut to 32 bits. Multiplier 10, constant 100
  // and 50 bytes from tick 1000 give 1600.
  return startMs + std::uint64_t{multiplier} * count + constant;
}

// Clamped because an unsigned difference past the deadline would wrap to a huge wait.
std::uint64_t left(std::uint64_t deadline, std::uint64_t nowMs) { return deadline > nowMs ? deadline - nowMs : 0; }

}  // namespace

ReadTimer::ReadTimer(const Timeouts& t, std::size_t count, std::uint64_t startMs) {
  if (t.readInterval == kMaxDword && t.readTotalMultiplier == 0 && t.readTotalConstant == 0) {
    returnAtOnce_ = true;
    return;
  }
  if (t.readInterval == kMaxDword && t.readTotalMultiplier == kMaxDword && t.readTotalConstant > 0 &&
      t.readTotalConstant < kMaxDword) {
    returnOnFirstByte_ = true;
    totalDeadline_ = startMs + t.readTotalConstant;
    return;
  }
  totalDeadline_ = totalDeadline(t.readTotalMultiplier, t.readTotalConstant, count, startMs);
  if (t.readInterval != 0) interval_ = t.readInterval;
}

void ReadTimer::bytesArrived(std::uint64_t nowMs) { lastArrival_ = nowMs; }

std::optional<std::uint64_t> ReadTimer::waitMs(std::uint64_t nowMs) const {
  if (returnAtOnce_) return 0;
  if (returnOnFirstByte_ && lastArrival_) return 0;
  std::optional<std::uint64_t> wait;
  if (totalDeadline_) wait = left(*totalDeadline_, nowMs);
  // The interval counts only after a first byte. With interval 20, last arrival 1000 and now 1015,
  // 5 ms remain, unless the total ends sooner.
  if (interval_ && lastArrival_) {
    const std::uint64_t intervalLeft = left(*lastArrival_ + *interval_, nowMs);
    wait = wait ? std::min(*wait, intervalLeft) : intervalLeft;
  }
  return wait;
}

std::optional<std::uint64_t> writeDeadline(const Timeouts& t, std::size_t count, std::uint64_t startMs) {
  return totalDeadline(t.writeTotalMultiplier, t.writeTotalConstant, count, startMs);
}

}  // namespace platform::serial

#pragma once
// Win32-style events: auto-reset (one waiter released, the event clears) or manual-reset
// (stays set until reset). Waits go through the process clock.

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform::process {

inline constexpr std::uint32_t kInfinite = 0xFFFFFFFFu;

class Event {
 public:
  explicit Event(bool manualReset, bool initiallySet = false);
  void set();
  void reset();
  // True when the event was set within timeoutMs (kInfinite waits for ever).
  bool wait(std::uint32_t timeoutMs = kInfinite);
  bool isSet() const;

 private:
  const bool manualReset_;
  bool set_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
};

}  // namespace platform::process

#include "Components/Basics/WaitProcMsg.h"

#include "platform/process/Clock.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

namespace {

// How long a wait may go without dispatching messages while a pump is installed.
constexpr std::uint32_t kPumpSliceMs = 20;

std::mutex& pumpMutex() {
  static std::mutex mutex;
  return mutex;
}
MessagePump& installedPump() {
  static MessagePump pump;
  return pump;
}

MessagePump currentPump() {
  std::lock_guard<std::mutex> lock(pumpMutex());
  return installedPump();
}

class WaitBudget {
 public:
  explicit WaitBudget(unsigned long timeoutMs)
      : start_(platform::process::clock().tickMs()), timeoutMs_(timeoutMs) {}
  bool infinite() const { return timeoutMs_ == platform::process::kInfinite; }
  std::uint64_t remaining() const {
    const std::uint64_t spent = platform::process::clock().tickMs() - start_;
    return spent >= timeoutMs_ ? 0 : timeoutMs_ - spent;
  }
  // The next wait: the rest of the time, cut to a slice when messages must be dispatched.
  std::uint32_t nextWait(bool pumping) const {
    const std::uint64_t rest = infinite() ? platform::process::kInfinite : remaining();
    const std::uint64_t wait = pumping ? std::min<std::uint64_t>(rest, kPumpSliceMs) : rest;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(wait, platform::process::kInfinite));
  }

 private:
  std::uint64_t start_;
  unsigned long timeoutMs_;
};

}  // namespace

void SetMessagePump(MessagePump pump) {
  std::lock_guard<std::mutex> lock(pumpMutex());
  installedPump() = std::move(pump);
}

int WaitForSingleObjectProcMsg(platform::process::Event* object, HWND window, unsigned long timeoutMs) {
  if (!object) return 0;
  const WaitBudget budget(timeoutMs);
  const MessagePump pump = currentPump();
  for (;;) {
    if (pump) pump(window);
    if (object->wait(budget.nextWait(static_cast<bool>(pump)))) return 1;
    if (!budget.infinite() && budget.remaining() == 0) return 0;
  }
}

int WaitForMultipleObjectsProcMsg(platform::process::Event** objects, unsigned long count, HWND window,
                                  unsigned long timeoutMs) {
  if (!objects || count == 0) return 0;
  const WaitBudget budget(timeoutMs);
  const MessagePump pump = currentPump();
  unsigned long left = count;
  for (;;) {
    if (pump) pump(window);
    for (unsigned long i = 0; i < left;) {
      if (objects[i] && objects[i]->wait(0)) {
        std::move(objects + i + 1, objects + left, objects + i);
        --left;
      } else {
        ++i;
      }
    }
    if (left == 0) return 1;
    if (!budget.infinite() && budget.remaining() == 0) return 0;
    // No wait for any one of several events exists here: the first still pending one is
    // waited for a slice, then all are looked at again.
    const std::uint32_t slice = std::min<std::uint32_t>(budget.nextWait(true), kPumpSliceMs);
    platform::process::Event* first = objects[0];
    if (!first) {
      platform::process::clock().sleepMs(slice);
      continue;
    }
    if (first->wait(slice)) {
      std::move(objects + 1, objects + left, objects);
      --left;
      if (left == 0) return 1;
    }
  }
}

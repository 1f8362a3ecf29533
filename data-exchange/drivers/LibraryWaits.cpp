#include "data-exchange/drivers/LibraryWaits.h"

#include "maker/lkr106/Exchange.h"
#include "maker/lkr106/Statuses.h"
#include "platform/process/Clock.h"

#include <atomic>
#include <memory>
#include <thread>

namespace drivers {

namespace {

// Set once a wait saw the user's cancel, until the library's waits run their time-outs again:
// a call whose last try ran out within the clean-up's moment then gave no answer because of
// the cancel, not because the instrument failed.
std::atomic<bool> g_cancelSeen{false};

}  // namespace

void AbandonLibraryWaitsOnCancel(DriverEvents& events) { AbandonLibraryWaitsOnCancel(events.cancel); }

void AbandonLibraryWaitsOnCancel(platform::process::Event& cancel) {
  // The clean-up's moment starts when a wait first sees the cancel.
  auto seenAt = std::make_shared<std::atomic<std::uint64_t>>(0);
  g_cancelSeen = false;
  lkr106::setAbandonCheck([&cancel, seenAt] {
    if (!cancel.isSet()) return false;
    g_cancelSeen = true;
    const std::uint64_t now = platform::process::clock().tickMs() + 1;
    std::uint64_t first = 0;
    if (seenAt->compare_exchange_strong(first, now)) return false;
    return now - first >= kCancelCleanUpMs;
  });
}

void KeepLibraryWaits() {
  lkr106::setAbandonCheck({});
  g_cancelSeen = false;
}

bool WasAbandoned(short status) { return status == lkr106::kAbandoned || (status == lkr106::kNoReply && g_cancelSeen); }

int RunLibraryCallsWithCancel(OstraEWindows& windows, const std::function<int()>& calls) {
  platform::process::Event cancel(true);
  AbandonLibraryWaitsOnCancel(cancel);
  const bool showInit = !windows.initVisible();
  if (showInit) windows.showInit(327, 329);
  std::atomic<bool> finished{false};
  int result = 0;
  std::thread worker([&] {
    result = calls();
    finished = true;
  });
  windows.waitForListing([&finished] { return finished.load(); }, cancel);
  worker.join();
  if (WasAbandoned(static_cast<short>(result))) result = lkr106::kAbandoned;
  if (showInit) windows.hideInit();
  KeepLibraryWaits();
  return result;
}

}  // namespace drivers

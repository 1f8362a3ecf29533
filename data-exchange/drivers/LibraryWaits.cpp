#include "data-exchange/drivers/LibraryWaits.h"

#include "maker/lkr106/Exchange.h"
#include "maker/lkr106/Statuses.h"
#include "platform/process/Clock.h"

#include <atomic>
#include <memory>
#include <thread>

namespace drivers {

void AbandonLibraryWaitsOnCancel(DriverEvents& events) { AbandonLibraryWaitsOnCancel(events.cancel); }

void AbandonLibraryWaitsOnCancel(platform::process::Event& cancel) {
  // The clean-up's moment starts when a wait first sees the cancel.
  auto seenAt = std::make_shared<std::atomic<std::uint64_t>>(0);
  lkr106::setAbandonCheck([&cancel, seenAt] {
    if (!cancel.isSet()) return false;
    const std::uint64_t now = platform::process::clock().tickMs() + 1;
    std::uint64_t first = 0;
    if (seenAt->compare_exchange_strong(first, now)) return false;
    return now - first >= kCancelCleanUpMs;
  });
}

void KeepLibraryWaits() { lkr106::setAbandonCheck({}); }

bool WasAbandoned(short status) { return status == lkr106::kAbandoned; }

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
  if (showInit) windows.hideInit();
  KeepLibraryWaits();
  return result;
}

}  // namespace drivers

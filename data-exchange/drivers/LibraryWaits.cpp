#include "data-exchange/drivers/LibraryWaits.h"

#include "maker/lkr106/Exchange.h"
#include "maker/lkr106/Statuses.h"
#include "platform/process/Clock.h"

#include <atomic>
#include <memory>

namespace drivers {

void AbandonLibraryWaitsOnCancel(DriverEvents& events) {
  // The clean-up's moment starts when a wait first sees the cancel.
  auto seenAt = std::make_shared<std::atomic<std::uint64_t>>(0);
  lkr106::setAbandonCheck([&events, seenAt] {
    if (!events.cancel.isSet()) return false;
    const std::uint64_t now = platform::process::clock().tickMs() + 1;
    std::uint64_t first = 0;
    if (seenAt->compare_exchange_strong(first, now)) return false;
    return now - first >= kCancelCleanUpMs;
  });
}

void KeepLibraryWaits() { lkr106::setAbandonCheck({}); }

bool WasAbandoned(short status) { return status == lkr106::kAbandoned; }

}  // namespace drivers

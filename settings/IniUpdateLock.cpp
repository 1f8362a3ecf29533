/*
 * Polls for a named lock derived from the ini path and gives up quietly after ten seconds, leaving
 * held() to tell the outcome.
 */
#include "settings/IniUpdateLock.h"

#include "platform/process/Clock.h"
#include "platform/text/CrtFormat.h"

#include <functional>

namespace {
constexpr std::uint64_t kPatienceMs = 10000;
constexpr std::uint32_t kRetryMs = 20;
}  // namespace

IniUpdateLock::IniUpdateLock(const std::string& iniPath) {
  // The path is hashed as written, so processes must spell it alike to meet at one lock.
  const std::string name = platform::text::crtFormat(
      "ulm-ini-%016llx", static_cast<unsigned long long>(std::hash<std::string>{}(iniPath)));
  auto& clock = platform::process::clock();
  const std::uint64_t start = clock.tickMs();
  for (;;) {
    lock_ = platform::process::NamedLock::tryAcquire(name);
    if (lock_ || clock.tickMs() - start >= kPatienceMs) return;
    clock.sleepMs(kRetryMs);
  }
}

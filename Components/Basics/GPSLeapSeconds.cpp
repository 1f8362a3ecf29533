/*
 * Answers how many seconds GPS time is ahead of UTC, now or at a given epoch, by combining a
 * built-in table with a value shared between processes through the registry. One process-wide
 * object loads the stored value on first use, accepts only increases while running, and writes an
 * increase back when it is destroyed. A value above the table's last one counts only from a
 * remembered first day, so earlier epochs keep their table values. Registry access in the
 * constructor and destructor runs under a named lock when it can be had in time.
 */
#include "Components/Basics/GPSLeapSeconds.h"

#include "Components/Basics/EventLog.h"
#include "Components/Basics/SystemTime.h"
#include "platform/process/Clock.h"
#include "platform/process/NamedLock.h"
#include "platform/registry/Registry.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/Numbers.h"

#include <iterator>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr const char* kRegistryKey = "Software\\Corvex";
constexpr const char* kRegistryValue = "GPSLeapSeconds";
constexpr const char* kRegistryFirstDay = "GPSLeapSecondsFromMjd";
constexpr const char* kLockName = "GPSLeapSeconds";
constexpr unsigned kLockPollMs = 10;

// GPS - UTC from the leap seconds announced by the IERS.
constexpr GpsUtcLeapSecondStep kLeapSecondSteps[] = {
    {44786, 1},   // 1981-07-01
    {45151, 2},   // 1982-07-01
    {45516, 3},   // 1983-07-01
    {46247, 4},   // 1985-07-01
    {47161, 5},   // 1988-01-01
    {47892, 6},   // 1990-01-01
    {48257, 7},   // 1991-01-01
    {48804, 8},   // 1992-07-01
    {49169, 9},   // 1993-07-01
    {49534, 10},  // 1994-07-01
    {50083, 11},  // 1996-01-01
    {50630, 12},  // 1997-07-01
    {51179, 13},  // 1999-01-01
    {53736, 14},  // 2006-01-01
    {54832, 15},  // 2009-01-01
    {56109, 16},  // 2012-07-01
    {57204, 17},  // 2015-07-01
    {57754, 18},  // 2017-01-01
};

// The wait is best effort: after it times out the registry is accessed all the same.
std::unique_ptr<platform::process::NamedLock> acquireRegistryLock() {
  auto& clock = platform::process::clock();
  const std::uint64_t start = clock.tickMs();
  for (;;) {
    if (auto lock = platform::process::NamedLock::tryAcquire(kLockName)) return lock;
    // Checked after an attempt, so the lock is tried at least once. A null result lets the caller
    // go on without it.
    if (clock.tickMs() - start >= CGPSLeapSeconds::kLockWaitMs) return nullptr;
    clock.sleepMs(kLockPollMs);
  }
}

// Relies on the table being in ascending order, as does the early break in GpsUtcTableLeapSeconds.
constexpr GpsUtcLeapSecondStep kLastStep = kLeapSecondSteps[std::size(kLeapSecondSteps) - 1];

std::optional<long> readStored(const char* name) {
  const auto text = platform::registry::readString(platform::registry::Hive::LocalMachine, kRegistryKey, name);
  if (!text) return std::nullopt;
  return platform::text::crtAtol(*text);
}

void writeStored(const char* name, long value) {
  if (platform::registry::writeString(platform::registry::Hive::LocalMachine, kRegistryKey, name,
                                      platform::text::crtFormat("%ld", value))) {
    return;
  }
  const std::string message = std::string("cannot store ") + name + " " + std::to_string(value) + ": " +
                              platform::registry::lastError();
  // A failed store is only logged; the process keeps working with the value it holds in memory.
  CEventLog("CGPSLeapSeconds", message.c_str(), 1, 1);
}

// A first day before the table's last leap second would contradict the table.
std::optional<long> readStoredFirstDay() {
  const std::optional<long> day = readStored(kRegistryFirstDay);
  // A day below 57754 counts as absent, which makes the constructor store the current day instead.
  if (!day || *day < kLastStep.firstMjd) return std::nullopt;
  return day;
}

CSystemTime utcNow() {
  CSystemTime now;
  now.SetToCurrentUTCTime();
  return now;
}

long leapSecondsInForceNow() { return GpsUtcTableLeapSeconds(utcNow()); }

bool beyondTable(long leapSeconds) { return leapSeconds > kLastStep.gpsMinusUtc; }

// Built on the first call, so the registry is not touched before leap seconds are first asked for
// or set.
CGPSLeapSeconds& processLeapSeconds() {
  static CGPSLeapSeconds instance;
  return instance;
}

}  // namespace

std::span<const GpsUtcLeapSecondStep> GpsUtcLeapSecondSteps() { return kLeapSecondSteps; }

// Takes the last step whose first day is not after the epoch: day 57203 gives 16, day 57204 gives
// 17, and days before 44786 give 0.
long GpsUtcTableLeapSeconds(const mjd::time& epoch) {
  long value = 0;
  for (const GpsUtcLeapSecondStep& step : kLeapSecondSteps) {
    if (epoch.GetMjdDay() < step.firstMjd) break;
    value = step.gpsMinusUtc;
  }
  return value;
}

CGPSLeapSeconds::CGPSLeapSeconds() {
  const CSystemTime now = utcNow();
  const long inForceNow = GpsUtcTableLeapSeconds(now);
  // Held until the constructor returns, so that reading a missing value and storing its default
  // are one step for other processes using the lock.
  const auto lock = acquireRegistryLock();
  std::optional<long> stored = readStored(kRegistryValue);
  if (!stored) {
    stored = inForceNow;
    writeStored(kRegistryValue, *stored);
  }
  // A value stored by an older installation must not hold today's data back; the stored
  // value itself is left to grow only through SetGPSLeapSeconds.
  value_.store(*stored > inForceNow ? *stored : inForceNow);
  // Stands while the value is within the table. For a larger one, say 19, the stored first day
  // replaces it, or today when none is usable.
  firstMjd_.store(kLastStep.firstMjd);
  if (!beyondTable(value_.load())) return;
  std::optional<long> firstDay = readStoredFirstDay();
  if (!firstDay) {
    firstDay = now.GetMjdDay();
    writeStored(kRegistryFirstDay, *firstDay);
  }
  firstMjd_.store(*firstDay);
}

CGPSLeapSeconds::~CGPSLeapSeconds() {
  // Only a process that accepted an increase writes here.
  if (!raised_.load()) return;
  // Runs while the process ends: nothing may escape.
  try {
    const auto lock = acquireRegistryLock();
    // Read again because another process may have stored a larger value since the constructor ran;
    // writing only when ours is larger keeps the stored value from shrinking.
    const long stored = readStored(kRegistryValue).value_or(leapSecondsInForceNow());
    if (value_.load() > stored) {
      writeStored(kRegistryValue, value_.load());
      if (beyondTable(value_.load())) writeStored(kRegistryFirstDay, firstMjd_.load());
    }
  } catch (...) {
  }
}

// Accepts only increases: an equal value returns silently, a smaller one is logged and dropped.
// The registry is written later, by the destructor.
void CGPSLeapSeconds::SetGPSLeapSeconds(long leapSeconds) {
  long current = value_.load();
  for (;;) {
    if (leapSeconds == current) return;
    if (leapSeconds < current) {
      CEventLog("CGPSLeapSeconds::SetGPSLeapSeconds",
                "LeapSecondsHandling: received a too small value for gps leap seconds (smaller than previously "
                "stored)",
                1, 1);
      return;
    }
    // On failure current is reloaded with the value now held, so both checks run again and a
    // concurrent larger value is not overwritten. On success it keeps the replaced value, which
    // the log message below needs.
    if (value_.compare_exchange_weak(current, leapSeconds)) break;
  }
  // The table cannot date such a value, so it applies from the current UTC day on.
  if (beyondTable(leapSeconds)) firstMjd_.store(utcNow().GetMjdDay());
  raised_.store(true);
  const std::string message =
      platform::text::crtFormat("CGPSLeapSeconds::SetGPSLeapSeconds() from %ld to %ld", current, leapSeconds);
  CEventLog("Basics", message.c_str(), 2, 1);
}

long GetGPSLeapSeconds() { return processLeapSeconds().GetGPSLeapSeconds(); }

void SetGPSLeapSeconds(long leapSeconds) { processLeapSeconds().SetGPSLeapSeconds(leapSeconds); }

// With 19 held from day 61000, day 60999 gives the table's 18 and day 61000 gives 19.
long CGPSLeapSeconds::GetGPSLeapSeconds(const mjd::time& epoch) const {
  const long fromTable = GpsUtcTableLeapSeconds(epoch);
  if (epoch.GetMjdDay() < firstMjd_.load()) return fromTable;
  const long held = value_.load();
  // The table can exceed the held value when the epoch lies past a step that the clock had not
  // reached at construction.
  return held > fromTable ? held : fromTable;
}

long GetGPSLeapSeconds(const mjd::time& epoch) { return processLeapSeconds().GetGPSLeapSeconds(epoch); }

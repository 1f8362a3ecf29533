/*
 * Checks Event in both reset modes: how many waits one set satisfies, what a timed-out wait costs
 * and how blocked threads are let go. The first two tests install a ManualClock, so time-outs pass
 * in virtual time; the two with threads wait without a time-out.
 */
#include "platform/process/Event.h"

#include "platform/process/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace platform::process {
namespace {

struct EventCase {
  const char* name;
  bool manualReset;
  bool initiallySet;
  std::vector<bool> expectedWaits;  // results of successive zero-time waits
};

TEST(EventTest, ResetModesDecideHowManyWaitsSucceed) {
  const EventCase cases[] = {
      {"auto, set", false, true, {true, false}},
      {"auto, clear", false, false, {false}},
      {"manual, set", true, true, {true, true, true}},
      {"manual, clear", true, false, {false}},
  };
  ManualClock manual;
  ScopedClock installed(manual);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Event event(c.manualReset, c.initiallySet);
    // The waits share one event, so in auto-reset mode the first success uses up the set and the
    // second wait fails.
    for (bool expected : c.expectedWaits) EXPECT_EQ(event.wait(0), expected);
  }
}

TEST(EventTest, TimedOutWaitOnManualClockAdvancesByItsTimeOut) {
  ManualClock manual;
  ScopedClock installed(manual);
  Event event(true);
  EXPECT_FALSE(event.wait(10000));
  EXPECT_EQ(manual.tickMs(), 10000u);
  event.set();
  EXPECT_TRUE(event.wait(10000));
  EXPECT_EQ(manual.tickMs(), 10000u);
  event.reset();
  EXPECT_FALSE(event.isSet());
}

TEST(EventTest, AutoResetReleasesOneWaiterPerSet) {
  Event event(false);
  std::atomic<int> released{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i)
    waiters.emplace_back([&] {
      event.wait();
      ++released;
    });
  // Each round waits for its release before the next set, since two sets in a row on an auto-reset
  // event could merge into one and leave a waiter blocked.
  for (int i = 1; i <= 3; ++i) {
    event.set();
    while (released.load() < i) std::this_thread::yield();
    EXPECT_EQ(released.load(), i);
  }
  for (auto& t : waiters) t.join();
  EXPECT_FALSE(event.isSet());
}

TEST(EventTest, ManualResetReleasesEveryWaiter) {
  Event event(true);
  std::vector<std::thread> waiters;
  // A thread that starts to wait only after the set passes as well, because the event stays set.
  for (int i = 0; i < 3; ++i) waiters.emplace_back([&] { EXPECT_TRUE(event.wait()); });
  event.set();
  for (auto& t : waiters) t.join();
  EXPECT_TRUE(event.isSet());
}

}  // namespace
}  // namespace platform::process

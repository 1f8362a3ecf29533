#include "platform/process/Clock.h"

#include <gtest/gtest.h>

#include <thread>

namespace platform::process {
namespace {

using namespace std::chrono;

TEST(ManualClockTest, SleepsAndTimedOutWaitsAdvanceVirtualTimeOnly) {
  const system_clock::time_point start = sys_days{2024y / 3 / 1} + hours(8);
  ManualClock manual(start);
  ScopedClock installed(manual);

  clock().sleepMs(10000);
  EXPECT_EQ(clock().tickMs(), 10000u);
  EXPECT_EQ(clock().now(), start + seconds(10));

  std::mutex mutex;
  std::condition_variable cv;
  std::unique_lock<std::mutex> lock(mutex);
  EXPECT_FALSE(clock().waitFor(cv, lock, 10000, [] { return false; }));
  EXPECT_EQ(clock().tickMs(), 20000u);
  EXPECT_TRUE(lock.owns_lock());

  // A condition that already holds costs no time at all.
  EXPECT_TRUE(clock().waitFor(cv, lock, 10000, [] { return true; }));
  EXPECT_EQ(clock().tickMs(), 20000u);
}

TEST(ManualClockTest, WaitSeesAnotherThread) {
  ManualClock manual;
  std::mutex mutex;
  std::condition_variable cv;
  bool ready = false;
  std::thread other([&] {
    std::lock_guard<std::mutex> guard(mutex);
    ready = true;
    cv.notify_all();
  });
  std::unique_lock<std::mutex> lock(mutex);
  // Each wait gives the other thread a real grace period before it times out virtually.
  bool seen = false;
  for (int i = 0; i < 200 && !seen; ++i) seen = manual.waitFor(cv, lock, 1000, [&] { return ready; });
  lock.unlock();
  other.join();
  EXPECT_TRUE(seen);
}

TEST(ManualClockTest, SetNowAndAdvanceMoveTheRightQuantities) {
  ManualClock manual;
  manual.advanceMs(1500);
  EXPECT_EQ(manual.tickMs(), 1500u);
  const system_clock::time_point noon = sys_days{2020y / 1 / 1} + hours(12);
  manual.setNow(noon);
  EXPECT_EQ(manual.tickMs(), 1500u);
  manual.advanceMs(500);
  EXPECT_EQ(manual.now(), noon + milliseconds(500));
  EXPECT_EQ(manual.tickMs(), 2000u);
}

TEST(ClockTest, ScopedClockRestoresTheRealClock) {
  Clock* before = &clock();
  {
    ManualClock manual;
    ScopedClock installed(manual);
    EXPECT_EQ(&clock(), &manual);
  }
  EXPECT_EQ(&clock(), before);
  const auto t1 = clock().tickMs();
  EXPECT_GE(clock().tickMs(), t1);
}

}  // namespace
}  // namespace platform::process

#include "platform/process/Clock.h"
#include "platform/process/HoldableClock.h"

#include <gtest/gtest.h>

#include <atomic>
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

// While the test holds the time-outs, another thread's sleeps and unsatisfied waits do not
// move the clock until the test lets go; the test's own thread is never held.
TEST(HoldableClockTest, HeldTimeOutsStandStillUntilReleased) {
  HoldableClock manual;
  manual.advanceMs(100);
  EXPECT_EQ(manual.holdTimeOuts(), 100u);
  manual.sleepMs(10);
  EXPECT_EQ(manual.tickMs(), 110u) << "the thread that made the clock";
  std::atomic<int> done{0};
  std::thread worker([&] {
    manual.sleepMs(1000);
    ++done;
    std::mutex mutex;
    std::condition_variable cv;
    std::unique_lock<std::mutex> lock(mutex);
    manual.waitFor(cv, lock, 1000, [] { return false; });
    ++done;
  });
  // Not a measure of time: however long this thread is kept, the worker may not have moved on.
  std::this_thread::sleep_for(milliseconds(100));
  EXPECT_EQ(done.load(), 0);
  EXPECT_EQ(manual.tickMs(), 110u);
  manual.releaseTimeOuts();
  worker.join();
  EXPECT_EQ(done.load(), 2);
  EXPECT_EQ(manual.tickMs(), 2110u);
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

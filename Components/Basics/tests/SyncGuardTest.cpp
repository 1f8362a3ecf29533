/*
 * Checks that a guard its thread may lock repeatedly is freed by matching unlocks, by the end of
 * scoped locks and by its own destruction, and that two waits run the message pump meanwhile.
 * Exclusion shows only from a second thread, so the guard tests probe through tryLockElsewhere.
 * What a destructor unlocks is seen by putting a counting pthread_mutex_unlock in front of the C
 * library's. In the wait tests the pump callback itself sets the events, with a manual clock in
 * place.
 */
#include "Components/Basics/EventLog.h"
#include "Components/Basics/SyncGuard.h"
#include "Components/Basics/WaitProcMsg.h"
#include "platform/process/Clock.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <memory>
#include <pthread.h>
#include <thread>
#include <vector>

namespace {

using platform::process::Event;

// Counts the mutex unlocks of this thread while an object lives, so a test can see what a
// destructor released (a held std::recursive_mutex is destroyed without a word on Linux).
class MutexUnlocks {
 public:
  MutexUnlocks() { active_ = this; }
  ~MutexUnlocks() { active_ = nullptr; }
  MutexUnlocks(const MutexUnlocks&) = delete;
  MutexUnlocks& operator=(const MutexUnlocks&) = delete;
  int count() const { return count_; }
  static void record() {
    if (active_) ++active_->count_;
  }

 private:
  // One slot per thread, so unlocks by other threads are not counted. The destructor clears it
  // rather than restoring an earlier object, so a thread can have one counter at a time.
  static inline thread_local MutexUnlocks* active_ = nullptr;
  int count_ = 0;
};

}  // namespace

// The test program's own pthread_mutex_unlock comes before the C library's: it counts the
// call and passes it on.
extern "C" int pthread_mutex_unlock(pthread_mutex_t* mutex) {
  using Unlock = int (*)(pthread_mutex_t*);
  // RTLD_NEXT finds the definition after this one; calling the function by its name would recurse
  // without end.
  static const auto next = reinterpret_cast<Unlock>(::dlsym(RTLD_NEXT, "pthread_mutex_unlock"));
  MutexUnlocks::record();
  return next(mutex);
}

namespace {

// The holding thread could simply lock again, so another thread has to tell whether the guard is
// free. The join orders the write to locked before its reading.
bool tryLockElsewhere(CCriticalSectionSyncGuard& guard) {
  bool locked = false;
  std::thread other([&] {
    locked = guard.TryLock();
    if (locked) guard.Unlock();
  });
  other.join();
  return locked;
}

TEST(SyncGuard, EachLockNeedsOneUnlockOnTheHoldingThread) {
  CCriticalSectionSyncGuard guard;
  guard.Unlock();  // a free guard: nothing happens
  ASSERT_TRUE(guard.Lock());
  ASSERT_TRUE(guard.TryLock());
  EXPECT_EQ(guard.LockCountOfThisThread(), 2u);
  EXPECT_FALSE(tryLockElsewhere(guard));
  guard.Unlock();
  EXPECT_FALSE(tryLockElsewhere(guard));
  guard.Unlock();
  EXPECT_TRUE(tryLockElsewhere(guard));
  // One unlock too many must leave the count at 0, not below it.
  guard.Unlock();
  EXPECT_EQ(guard.LockCountOfThisThread(), 0u);
}

TEST(SyncGuard, ScopedLocksAndDestructionReleaseWhatIsHeld) {
  CCriticalSectionSyncGuard guard;
  {
    CSyncGuardLock reading(guard, true);
    CSyncGuardLock changing(guard, false);
    ASSERT_TRUE(reading.Acquire());
    ASSERT_TRUE(reading.Acquire());
    ASSERT_TRUE(changing.Acquire());
    EXPECT_EQ(guard.LockCountOfThisThread(), 3u);
    // changing still holds the guard after this, so the other thread stays shut out until the
    // block ends.
    reading.Release();
    EXPECT_FALSE(tryLockElsewhere(guard));
  }
  EXPECT_TRUE(tryLockElsewhere(guard));
}

TEST(SyncGuard, DestructionReleasesWhatTheDestroyingThreadHolds) {
  auto held = std::make_unique<CCriticalSectionSyncGuard>();
  ASSERT_TRUE(held->Lock());
  ASSERT_TRUE(held->Lock());
  {
    const MutexUnlocks unlocks;
    held.reset();
    // One unlock for each time the destroying thread held the guard: a held mutex would
    // be destroyed, which is undefined.
    EXPECT_EQ(unlocks.count(), 2);
  }
}

class Waits : public testing::Test {
 protected:
  // The pump lambdas refer to locals of a test, so none may stay installed after it.
  void TearDown() override { SetMessagePump(nullptr); }
  platform::process::ManualClock clock;
  platform::process::ScopedClock scoped{clock};
  int pumped = 0;
};

TEST_F(Waits, SingleObjectWaitDispatchesMessagesMeanwhile) {
  Event event(false);
  SetMessagePump([&](HWND) { ++pumped; });
  EXPECT_EQ(WaitForSingleObjectProcMsg(&event, nullptr, 0), 0);
  EXPECT_EQ(pumped, 1);

  pumped = 0;
  SetMessagePump([&](HWND) {
    if (++pumped == 3) event.set();
  });
  EXPECT_EQ(WaitForSingleObjectProcMsg(&event, nullptr, platform::process::kInfinite), 1);
  EXPECT_EQ(pumped, 3);
  EXPECT_EQ(WaitForSingleObjectProcMsg(nullptr, nullptr, 0), 0);
}

TEST_F(Waits, MultipleObjectsAllHaveToBeSet) {
  Event a(false), b(false), c(false);
  Event* events[] = {&a, &b, &c};
  SetMessagePump([&](HWND) {
    ++pumped;
    // Passes 1, 2 and 3 set a, b and c. The pump indexes its own array because the wait may
    // reorder the one it is given.
    if (pumped <= 3) events[pumped - 1]->set();
  });
  Event* waited[] = {&a, &b, &c};
  EXPECT_EQ(WaitForMultipleObjectsProcMsg(waited, 3, nullptr, platform::process::kInfinite), 1);
  EXPECT_GE(pumped, 3);
  EXPECT_FALSE(a.isSet() || b.isSet() || c.isSet());
}

TEST_F(Waits, MultipleObjectsTimeOutLeavingTheUnsetOnesInFront) {
  Event a(false), b(false), c(false);
  const std::uint64_t start = clock.tickMs();
  SetMessagePump([&](HWND) {
    ++pumped;
    const std::uint64_t elapsed = clock.tickMs() - start;
    if (pumped == 1) b.set();
    // b is set on the first pass and a from 40 ms on, but c not before 300 ms, past the limit of
    // 100. So c is the one missing at the time-out and must stand at waited[0].
    if (elapsed >= 40) a.set();
    if (elapsed >= 300) c.set();
  });
  Event* waited[] = {&a, &b, &c};
  EXPECT_EQ(WaitForMultipleObjectsProcMsg(waited, 3, nullptr, 100), 0);
  EXPECT_EQ(waited[0], &c);
  EXPECT_FALSE(c.isSet());

  pumped = 0;
  EXPECT_EQ(WaitForMultipleObjectsProcMsg(waited, 0, nullptr, 100), 0);
  EXPECT_EQ(WaitForMultipleObjectsProcMsg(nullptr, 3, nullptr, 100), 0);
  EXPECT_EQ(pumped, 0);
}

}  // namespace

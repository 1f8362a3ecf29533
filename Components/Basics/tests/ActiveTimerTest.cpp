/*
 * Tests the timer thread, the ownership of timer handles, the staged stop of a thread and a notice
 * nobody listens for. The fixture installs a manual clock, so expected ticks are exact numbers.
 * TickRecorder and StageSink collect events under a mutex while the test waits for a number of
 * them, for at most 20 real seconds.
 */
#include "Components/Basics/ActiveTimer.h"
#include "Components/Basics/EventLog.h"
#include "Components/Basics/WaitableTimer.h"
#include "Components/Basics/WatchdogNotice.h"
#include "Components/Basics/tests/WatchdogListener.h"
#include "platform/process/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

namespace proc = platform::process;

// Records the tick of each notification; the test waits for a number of them.
class TickRecorder : public IActiveTimerNotify {
 public:
  // onCall runs with mutex_ held and before a waiter can see the new tick. It must therefore not
  // call waitFor on the same recorder, which would lock mutex_ a second time.
  void OnActiveTimer() override {
    std::lock_guard<std::mutex> lock(mutex_);
    ticks_.push_back(proc::clock().tickMs());
    if (onCall) onCall(ticks_.size());
    arrived_.notify_all();
  }
  // Gives the oldest ticks, at most count of them: the timer may have run on before the test
  // wakes, and such extra ticks are cut. After a time-out the result is shorter, so callers
  // compare the size or the whole list.
  std::vector<std::uint64_t> waitFor(std::size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    arrived_.wait_for(lock, std::chrono::seconds(20), [&] { return ticks_.size() >= count; });
    return {ticks_.begin(), ticks_.begin() + std::min(count, ticks_.size())};
  }
  // Receives the number of ticks so far, the current one included. Set it before the timer starts,
  // because the assignment itself takes no lock.
  std::function<void(std::size_t)> onCall;

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::uint64_t> ticks_;
};

std::vector<std::uint64_t> relative(const std::vector<std::uint64_t>& ticks, std::uint64_t start) {
  std::vector<std::uint64_t> out;
  for (auto t : ticks) out.push_back(t - start);
  return out;
}

class ActiveTimer : public testing::Test {
 protected:
  // Declared before the scope that installs it, so the clock is destroyed after that scope has
  // ended.
  proc::ManualClock clock;
  proc::ScopedClock scoped{clock};
  WatchdogListener watchdog;
};

TEST_F(ActiveTimer, FirstNotificationComesAtOnceOrAfterTheDelayThenEveryInterval) {
  struct Case {
    std::int64_t delayMs;  // < 0: none set
    std::vector<std::uint64_t> expected;
  };
  // Without a delay the first notice comes at 0 and the next ones at 1000 and 2000. A delay of 500
  // shifts the whole row: 500, then 500 + 1000 = 1500, then 2500.
  const Case cases[] = {{-1, {0, 1000, 2000}}, {500, {500, 1500, 2500}}};
  for (const Case& c : cases) {
    TickRecorder recorder;
    CActiveTimer timer;
    timer.SetInterval(1000);
    if (c.delayMs >= 0) timer.SetDelayAfterStart(static_cast<std::uint32_t>(c.delayMs));
    ASSERT_EQ(timer.AddNotify(&recorder), 1);
    // Read before Start, since ticks may pass as soon as the timer runs.
    const std::uint64_t start = clock.tickMs();
    ASSERT_EQ(timer.Start(), 1);
    EXPECT_EQ(relative(recorder.waitFor(3), start), c.expected) << "delay " << c.delayMs;
    timer.Stop();
  }
}

TEST_F(ActiveTimer, PauseStopsNotificationsUntilContinueRearmsWithAFreshDelay) {
  TickRecorder recorder;
  CActiveTimer timer;
  timer.SetInterval(1000);
  timer.Continue(200);  // without a pause: nothing
  // Pausing inside the second notification, before the waiting test can go on, leaves no gap in
  // which a third tick could slip in.
  recorder.onCall = [&](std::size_t n) {
    if (n == 2) timer.Pause();
  };
  timer.AddNotify(&recorder);
  const std::uint64_t start = clock.tickMs();
  ASSERT_EQ(timer.Start(), 1);
  ASSERT_EQ(relative(recorder.waitFor(2), start), (std::vector<std::uint64_t>{0, 1000}));
  const std::uint64_t paused = clock.tickMs();
  timer.Continue(200);
  const auto ticks = recorder.waitFor(4);
  ASSERT_EQ(ticks.size(), 4u);
  // The argument of Continue is a new first delay, after which the interval applies again: 200
  // after the pause, then 200 + 1000 = 1200.
  EXPECT_EQ(ticks[2] - paused, 200u);
  EXPECT_EQ(ticks[3] - paused, 1200u);
  timer.Stop();
}

TEST_F(ActiveTimer, AnObjectAddedTwiceIsNotifiedOncePerExpiry) {
  TickRecorder recorder;
  CActiveTimer timer;
  timer.SetInterval(300);
  EXPECT_EQ(timer.AddNotify(&recorder), 1);
  EXPECT_EQ(timer.AddNotify(&recorder), 0);
  const std::uint64_t start = clock.tickMs();
  timer.Start();
  // A double entry would show up as 0, 0, 300 here.
  EXPECT_EQ(relative(recorder.waitFor(3), start), (std::vector<std::uint64_t>{0, 300, 600}));
  timer.Stop();
}

TEST_F(ActiveTimer, TheTimerThreadAnnouncesItsStartAndEnd) {
  {
    // The inner scope destroys the timer without a call of Stop, and the end notice must still
    // come. The recorder is declared first so that it outlives the timer that notifies it.
    TickRecorder recorder;
    CActiveTimer timer;
    timer.AddNotify(&recorder);
    timer.Start();
    recorder.waitFor(1);
  }
  const auto records = watchdog.receive(2);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].kind, kWatchdogThreadStarted);
  EXPECT_EQ(records[0].flag, 1u);
  EXPECT_EQ(records[0].name, "ActiveTimer");
  EXPECT_EQ(records[1].kind, kWatchdogThreadEnded);
  EXPECT_EQ(records[1].threadId, records[0].threadId);
}

// Copying and assigning move the handle and leave the source with null, so one object at a time
// owns it.
TEST(WaitableTimer, CopyTakesTheHandleOver) {
  CWaitableTimer source;
  ASSERT_EQ(source.Create(), 1);
  auto* handle = source.GetHandle();
  CWaitableTimer copy(source);
  EXPECT_EQ(source.GetHandle(), nullptr);
  EXPECT_EQ(copy.GetHandle(), handle);
  CWaitableTimer assigned;
  assigned = copy;
  EXPECT_EQ(copy.GetHandle(), nullptr);
  EXPECT_EQ(assigned.GetHandle(), handle);
  // Due times count units of 100 ns and are negative when relative to now: 500 ms * 10000 =
  // 5000000.
  EXPECT_EQ(CWaitableTimer::Delay2DueTime(500), -5000000);
}

// A stop that meets a thread ignoring its stop event.
struct Stubborn {
  static unsigned long Run(void* parameter) {
    auto* self = static_cast<Stubborn*>(parameter);
    while (!self->release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 0;
  }
  // Atomic because the test sets it while the worker thread polls it.
  std::atomic<bool> release{false};
};

class StageSink : public IEventLogSink {
 public:
  // Registers itself for its lifetime. The destructor sets the sink to null and does not bring
  // back an earlier one, so two of these must not be nested.
  StageSink() { SetEventLogSink(this); }
  ~StageSink() override { SetEventLogSink(nullptr); }
  int Report(const std::string&, std::uint16_t, std::uint32_t, const std::string& message) override {
    std::lock_guard<std::mutex> lock(mutex_);
    // The tick is stored with the text so that the time between two stages can be checked.
    reports_.push_back({message, proc::clock().tickMs()});
    arrived_.notify_all();
    return 1;
  }
  std::vector<std::pair<std::string, std::uint64_t>> waitFor(std::size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    arrived_.wait_for(lock, std::chrono::seconds(20), [&] { return reports_.size() >= count; });
    return reports_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::pair<std::string, std::uint64_t>> reports_;
};

TEST_F(ActiveTimer, AThreadIgnoringItsStopGetsBothReportsAndTheNoticeAndIsJoinedNotKilled) {
  StageSink sink;
  Stubborn stubborn;
  auto object = std::make_unique<CActiveObject>("CStubborn", &Stubborn::Run, &stubborn, 700);
  ASSERT_TRUE(object->Start(0));
  const std::uint32_t id = object->ThreadId();
  const std::uint64_t start = clock.tickMs();
  std::atomic<bool> stopReturned{false};
  // Stop(true) blocks until the worker ends, so it needs a thread of its own while the test
  // watches the reports.
  std::thread stopper([&] {
    object->Stop(true);
    stopReturned = true;
  });
  const auto reports = sink.waitFor(2);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].first.find("1.Stage! CActiveObject TerminateThread(Id[" + std::to_string(id) +
                                  "]) called for class CStubborn. m_ulStopTimeout = 700"),
            std::string::npos)
      << reports[0].first;
  EXPECT_NE(reports[1].first.find("2.Stage!"), std::string::npos) << reports[1].first;
  // The first stage comes when the stop time-out of 700 ms given to the constructor has passed,
  // the second 5000 ms later, 5700 ms after the start.
  EXPECT_EQ(reports[0].second - start, 700u);
  EXPECT_EQ(reports[1].second - reports[0].second, 5000u);
  // The end notice is sent while the thread still runs, as release is not yet set.
  const auto notices = watchdog.receive(1);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].kind, kWatchdogThreadEnded);
  EXPECT_EQ(notices[0].threadId, id);

  // The stop still waits: the thread was not killed and is joined once it ends.
  EXPECT_FALSE(stopReturned);
  // Must come before the join: the stopper waits for the worker, and the worker waits for this
  // flag.
  stubborn.release = true;
  stopper.join();
  EXPECT_TRUE(stopReturned);
  EXPECT_FALSE(object->HasThread());
}

TEST(WatchdogNotice, WithoutAListenerTheNoticeIsSkipped) {
  testsupport::TempDir dir;
  // Points the run-time folder to a new directory in which no socket is bound.
  testsupport::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path());
  EXPECT_FALSE(CWatchdogNotifier::Send(kWatchdogKeepAlive, CurrentThreadId(), 0, nullptr));
}

}  // namespace

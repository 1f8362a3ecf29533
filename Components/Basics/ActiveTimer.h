#pragma once
// An active object whose thread calls the registered IActiveTimerNotify objects at a fixed
// interval: first at the due time (at once when none was set, after a delay, or at a UTC
// date and time), then every interval. Pause cancels the timer until Continue re-arms it.
// Notifications run on the timer thread; the destructor waits for that thread, so an
// object is never freed while a notification runs.

#include "Components/Basics/ActiveObject.h"
#include "Components/Basics/SyncGuard.h"
#include "Components/Basics/WaitableTimer.h"

#include <atomic>
#include <cstdint>
#include <set>

class CSystemTime;

class IActiveTimerNotify {
 public:
  virtual ~IActiveTimerNotify() = default;
  virtual void OnActiveTimer() = 0;
};

class CActiveTimer : public CActiveObject {
 public:
  explicit CActiveTimer(std::uint32_t stopTimeoutMs = 1000);
  ~CActiveTimer() override;

  void SetInterval(std::uint32_t milliseconds);
  std::uint32_t GetInterval() const { return interval_; }
  void SetDelayAfterStart(std::uint32_t milliseconds);
  void SetTimeToStart(const CSystemTime& utc);

  // 1 when the thread runs (also when it ran already).
  int Start();
  // Asks the thread to stop without waiting for it, and closes the timer.
  void Stop();
  int IsStarted() const;
  void Pause();
  void Continue(std::uint32_t milliseconds);

  // 1 when inserted, 0 when it was registered already.
  int AddNotify(IActiveTimerNotify* notify);
  void RemoveNotify(IActiveTimerNotify* notify);

  static unsigned long TimerThread(void* parameter);

 protected:
  void OnStopRequested() override;

 private:
  void notifyAll();

  std::set<IActiveTimerNotify*> notifies_;
  std::atomic<std::uint32_t> interval_{100};
  std::atomic<std::int64_t> dueTime_{0};
  CWaitableTimer timer_;
  CCriticalSectionSyncGuard guard_;
  std::atomic<long> paused_{0};
};

#pragma once
// A waitable timer on the process clock: armed with a due time (negative: relative, in
// units of 100 ns; positive: an absolute UTC file time; 0 expires at once) and a period in
// milliseconds (0: once). The handle is taken over on copy construction and assignment.

#include "Components/Basics/WinTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class CSystemTime;

class CWaitableTimer {
 public:
  struct Timer;
  enum class WaitResult { Expired, Stopped, Closed };

  CWaitableTimer() = default;
  CWaitableTimer(CWaitableTimer& other);
  CWaitableTimer& operator=(CWaitableTimer& other);
  virtual ~CWaitableTimer();

  // Creates the timer if there is none yet; gives whether a handle exists.
  int Create(bool manualReset = false);
  void Close();
  void SetWait(std::uint32_t periodMs, std::int64_t dueTime);
  void CancelWait();
  Timer* GetHandle() const;

  // Waits until the timer expires, stop() holds (checked whenever Wake is called) or the
  // timer is closed.
  WaitResult Wait(const std::function<bool()>& stop) const;
  void Wake() const;

  static std::int64_t Delay2DueTime(std::uint32_t milliseconds);
  static std::int64_t DateTime2DueTime(const CSystemTime& utc);

 private:
  std::shared_ptr<Timer> handle() const;

  mutable std::mutex mutex_;
  std::shared_ptr<Timer> timer_;
};

#include "Components/Basics/ActiveTimer.h"

#include "Components/Basics/WatchdogNotice.h"

CActiveTimer::CActiveTimer(std::uint32_t stopTimeoutMs)
    : CActiveObject("CActiveTimer", &CActiveTimer::TimerThread, this, stopTimeoutMs) {}

CActiveTimer::~CActiveTimer() {
  Stop();
  JoinThread();
}

void CActiveTimer::SetInterval(std::uint32_t milliseconds) {
  interval_ = milliseconds;
  timer_.SetWait(milliseconds, dueTime_);
}

void CActiveTimer::SetDelayAfterStart(std::uint32_t milliseconds) {
  dueTime_ = CWaitableTimer::Delay2DueTime(milliseconds);
}

void CActiveTimer::SetTimeToStart(const CSystemTime& utc) { dueTime_ = CWaitableTimer::DateTime2DueTime(utc); }

int CActiveTimer::Start() { return CActiveObject::Start(0) ? 1 : 0; }

void CActiveTimer::Stop() {
  CActiveObject::Stop(false);
  timer_.Close();
}

int CActiveTimer::IsStarted() const { return HasThread() && timer_.GetHandle() ? 1 : 0; }

void CActiveTimer::Pause() {
  if (!IsStarted()) return;
  paused_ = 1;
  timer_.CancelWait();
}

void CActiveTimer::Continue(std::uint32_t milliseconds) {
  if (!paused_ || !IsStarted()) return;
  timer_.SetWait(interval_, CWaitableTimer::Delay2DueTime(milliseconds));
  paused_ = 0;
}

int CActiveTimer::AddNotify(IActiveTimerNotify* notify) {
  CSyncGuardLock lock(guard_, false);
  lock.Acquire();
  return notifies_.insert(notify).second ? 1 : 0;
}

void CActiveTimer::RemoveNotify(IActiveTimerNotify* notify) {
  CSyncGuardLock lock(guard_, false);
  lock.Acquire();
  notifies_.erase(notify);
}

void CActiveTimer::OnStopRequested() { timer_.Wake(); }

void CActiveTimer::notifyAll() {
  CSyncGuardLock lock(guard_, true);
  lock.Acquire();
  // A notification may add or remove on this thread; a copy keeps the pass well-defined.
  const std::set<IActiveTimerNotify*> notifies = notifies_;
  for (IActiveTimerNotify* notify : notifies)
    if (notifies_.count(notify)) notify->OnActiveTimer();
}

unsigned long CActiveTimer::TimerThread(void* parameter) {
  auto* self = static_cast<CActiveTimer*>(parameter);
  if (!self->timer_.Create(false)) {
    self->CActiveObject::Stop(false);
    return 0;
  }
  const std::uint32_t id = CurrentThreadId();
  CWatchdogNotifier::Send(kWatchdogThreadStarted, id, 1, "ActiveTimer");
  self->timer_.SetWait(self->interval_, self->dueTime_);
  const auto stop = [self] { return self->StopFlag() != 0; };
  while (self->timer_.Wait(stop) == CWaitableTimer::WaitResult::Expired) self->notifyAll();
  CWatchdogNotifier::Send(kWatchdogThreadEnded, id, 0, nullptr);
  return 0;
}

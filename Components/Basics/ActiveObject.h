#pragma once
// The base of objects that own one worker thread, with a two-stage stop. A waiting stop
// gives the thread its stop time-out, reports the first stage, gives it 5000 ms more, then
// reports the second stage and announces the thread as ended to the watchdog. A thread is
// never killed (that would leave its locks and heap in any state): after both reports the
// stop keeps waiting for it. A stop without waiting only asks; the thread is joined by the
// next start or by the destructor, so nothing it uses is freed under it.

#include "Components/Basics/WinTypes.h"
#include "platform/process/Event.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

class CActiveObject {
 public:
  using ThreadFunction = unsigned long (*)(void* parameter);

  CActiveObject(const char* className, ThreadFunction function, void* parameter, std::uint32_t stopTimeoutMs);
  // A waiting stop.
  virtual ~CActiveObject();
  CActiveObject(const CActiveObject&) = delete;
  CActiveObject& operator=(const CActiveObject&) = delete;

  // True when the thread runs (also when it ran already). The priority is not applied:
  // ordinary users cannot raise a thread's priority on this platform.
  bool Start(int priority);
  void Stop(bool wait);

  bool HasThread() const { return threadOpen_.load(); }
  std::uint32_t ThreadId() const { return threadId_.load(); }
  // 1 once a stop was asked for.
  long StopFlag() const { return stopFlag_.load(); }
  // Automatically reset; signalled by each stop.
  platform::process::Event* StopEvent() const { return stopEvent_.get(); }

 protected:
  // Called by a stop after the stop event, for threads that wait on something else as well.
  virtual void OnStopRequested() {}
  // Waits for the end of a thread that was asked to stop; derived classes call it in their
  // destructor so that the thread never outlives the members it uses.
  void JoinThread();

 private:
  struct Ending;

  const CString className_;
  const ThreadFunction function_;
  void* const parameter_;
  const std::uint32_t m_ulStopTimeout;
  std::unique_ptr<platform::process::Event> stopEvent_;
  std::atomic<long> stopFlag_{0};
  std::atomic<std::uint32_t> threadId_{0};
  std::atomic<bool> threadOpen_{false};
  std::shared_ptr<Ending> ending_;
  std::thread thread_;
  std::mutex startStop_;
};

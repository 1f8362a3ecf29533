#include "Components/Basics/ActiveObject.h"

#include "Components/Basics/EventLog.h"
#include "Components/Basics/TraceUtil.h"
#include "Components/Basics/WatchdogNotice.h"
#include "platform/text/CrtFormat.h"

#include <future>

namespace {

constexpr std::uint32_t kSecondStageMs = 5000;

void reportStage(const std::string& text) { CEventLog("StrivoServer", text.c_str(), 1, 1); }

std::string exeName() {
  char name[256] = {0};
  return CTraceUtil::GetExeName(name);
}

}  // namespace

// Set by the thread when its function returned; the stop waits on it through the clock.
struct CActiveObject::Ending {
  platform::process::Event ended{true};
};

CActiveObject::CActiveObject(const char* className, ThreadFunction function, void* parameter,
                             std::uint32_t stopTimeoutMs)
    : className_(className ? className : ""),
      function_(function),
      parameter_(parameter),
      m_ulStopTimeout(stopTimeoutMs) {}

CActiveObject::~CActiveObject() {
  Stop(true);
  JoinThread();
  if (thread_.joinable()) thread_.detach();  // the thread destroyed its own object
}

bool CActiveObject::Start(int /*priority*/) {
  std::lock_guard<std::mutex> guard(startStop_);
  if (!function_) return false;
  if (threadOpen_) return true;
  if (thread_.joinable()) thread_.join();  // a thread told to stop without waiting
  if (!stopEvent_) stopEvent_ = std::make_unique<platform::process::Event>(false);
  stopEvent_->reset();
  stopFlag_.exchange(0);
  ending_ = std::make_shared<Ending>();
  std::promise<std::uint32_t> started;
  auto id = started.get_future();
  try {
    thread_ = std::thread([this, ending = ending_, &started] {
      started.set_value(CurrentThreadId());
      function_(parameter_);
      ending->ended.set();
    });
  } catch (const std::system_error&) {
    return false;
  }
  threadId_ = id.get();
  threadOpen_ = true;
  return true;
}

void CActiveObject::Stop(bool wait) {
  std::lock_guard<std::mutex> guard(startStop_);
  if (!threadOpen_) return;
  stopFlag_.exchange(1);
  stopEvent_->set();
  OnStopRequested();
  const std::uint32_t id = threadId_;
  // The thread itself cannot wait for its own end.
  if (wait && thread_.get_id() != std::this_thread::get_id()) {
    if (!ending_->ended.wait(m_ulStopTimeout)) {
      reportStage(platform::text::crtFormat(
          "BASE(%s): 1.Stage! CActiveObject TerminateThread(Id[%ld]) called for class %s. m_ulStopTimeout = %ld\n",
          exeName().c_str(), static_cast<long>(id), className_.c_str(), static_cast<long>(m_ulStopTimeout)));
      if (!ending_->ended.wait(kSecondStageMs)) {
        CWatchdogNotifier::Send(kWatchdogThreadEnded, id, 0, nullptr);
        reportStage(platform::text::crtFormat(
            "BASE(%s): 2.Stage! CActiveObject TerminateThread(Id[%ld]) called for class %s\n", exeName().c_str(),
            static_cast<long>(id), className_.c_str()));
      }
    }
    thread_.join();
  }
  threadOpen_ = false;
  threadId_ = 0;
}

void CActiveObject::JoinThread() {
  std::lock_guard<std::mutex> guard(startStop_);
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

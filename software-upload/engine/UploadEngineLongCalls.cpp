// The waits of an operation: the abandon check every library call asks while an operation of
// the engine runs, the long calls' finite limits, and the bound of a clean-up.

#include "maker/loadix107/Loadix107.h"
#include "platform/process/Clock.h"
#include "software-upload/engine/LongCalls.h"
#include "software-upload/engine/TeskQuery.h"
#include "software-upload/engine/UploadEngine.h"
#include "software-upload/engine/UploadTexts.h"

namespace upload {

using namespace loadix107;

namespace {

constexpr unsigned kUploadCancelled = 61406;
constexpr unsigned kCleanUpUnconfirmed = 61407;

// The engine whose waits the library's abandon check asks; the innermost scope's. The check is
// the library's, one for the process: a dialog's reading on its own worker, while the operation
// that opened the dialog waits for it on another, hands the check back to that operation.
CUploadEngine* checkedEngine = nullptr;

}  // namespace

bool isUnanswered(short rc) { return rc == RC_NO_INSTRUMENT || rc == RC_LINE_BROKEN || rc == RC_WAIT_ABANDONED; }

short longCallLimitSeconds(LongCall call) {
  switch (call) {
    case LongCall::DeleteProgram:
    case LongCall::CancelTransfer: return 180;
    case LongCall::CloseTransfer: return 300;
    case LongCall::Erase:
    case LongCall::ReorganizeMemory: return 900;
  }
  return 180;
}

void CUploadEngine::WaitScope::checkWaitsOf(CUploadEngine* engine) {
  if (engine == nullptr) {
    COM_SetAbandonCheck({});
    setTeskAbandonCheck({});
    return;
  }
  COM_SetAbandonCheck([engine] { return engine->AbandonWait(); });
  // The serial check of the older instruments runs inside the operation too.
  setTeskAbandonCheck([engine] { return engine->AbandonWait(); });
}

CUploadEngine::WaitScope::WaitScope(CUploadEngine& engine) : engine_(engine), outer_(checkedEngine) {
  if (engine_.waits_.depth++ == 0) engine_.waits_.cancellable = engine_.IsRunning();
  if (checkedEngine != &engine_) checkWaitsOf(&engine_);
  checkedEngine = &engine_;
}

CUploadEngine::WaitScope::~WaitScope() {
  --engine_.waits_.depth;
  if (outer_ != &engine_) checkWaitsOf(outer_);
  checkedEngine = outer_;
}

CUploadEngine::CleanUpScope::CleanUpScope(CUploadEngine& engine)
    : engine_(engine), waits_(engine), outerEnd_(engine.waits_.cleanUpEndsAt) {
  if (outerEnd_ != 0) return;
  const std::uint64_t now = platform::process::clock().tickMs();
  // An instrument that did not answer one clean-up is not waited for in the next.
  if (engine_.waits_.cleanUpCut) engine_.waits_.cleanUpEndsAt = now;
  else if (engine_.Cancelled() || isUnanswered(static_cast<short>(engine_.lastReturnCode)))
    engine_.waits_.cleanUpEndsAt = now + kCleanUpLimitMs;
}

CUploadEngine::CleanUpScope::~CleanUpScope() { engine_.waits_.cleanUpEndsAt = outerEnd_; }

int CUploadEngine::RunCancellable(const std::function<int()>& work) {
  WaitScope waits(*this);
  return work();
}

bool CUploadEngine::AbandonWait() {
  const std::uint64_t now = platform::process::clock().tickMs();
  if (waits_.callLimitAt != 0 && now >= waits_.callLimitAt) {
    waits_.callLimitPassed = true;
    return true;
  }
  if (waits_.cleanUpEndsAt != 0) {
    if (now < waits_.cleanUpEndsAt) return false;
    waits_.cleanUpCut = true;
    return true;
  }
  return waits_.cancellable && !IsRunning();
}

void CUploadEngine::ReportCancelled() {
  std::string message = textUtf8(kUploadCancelled);
  if (waits_.cleanUpCut) message += "\n" + textUtf8(kCleanUpUnconfirmed);
  ask(message, platform::prompt::Icon::Information, kUploadCancelled);
}

int CUploadEngine::SaveAndLimitTimeOut(LongCall call) {
  short saved = 0;
  std::int16_t rc = COM_GetTimeOut(saved);
  FilterRecovery(rc);
  if (rc != RC_OK) return rc;
  savedTimeOut_ = saved;
  rc = COM_SetTimeOut(longCallLimitSeconds(call));
  FilterRecovery(rc);
  if (rc != RC_OK) {
    COM_SetTimeOut(savedTimeOut_);
    return rc;
  }
  return 0;
}

short CUploadEngine::AwaitLongCall(LongCall call, const std::function<short()>& run) {
  WaitScope waits(*this);
  const std::uint64_t outerLimit = waits_.callLimitAt;
  waits_.callLimitAt = platform::process::clock().tickMs() + static_cast<std::uint64_t>(longCallLimitSeconds(call)) * 1000u;
  waits_.callLimitPassed = false;
  const bool cancellable = waits_.cancellable && IsRunning();
  if (cancellable) EnableCancel(true);
  short rc = run();
  if (cancellable) EnableCancel(false);
  if (rc == RC_WAIT_ABANDONED && waits_.callLimitPassed) rc = RC_NO_INSTRUMENT;
  waits_.callLimitAt = outerLimit;
  return rc;
}

}  // namespace upload

// The long calls: a finite limit for each, and a wait that Cancel ends.

#include "maker/loadix107/Loadix107.h"
#include "platform/process/Clock.h"
#include "software-upload/engine/LongCalls.h"
#include "software-upload/engine/UploadEngine.h"

namespace upload {

using namespace loadix107;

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
  auto& clock = platform::process::clock();
  const std::uint64_t deadline = clock.tickMs() + static_cast<std::uint64_t>(longCallLimitSeconds(call)) * 1000u;
  // After a Cancel (the clean-up's own calls) only the limit ends the wait.
  const bool cancellable = IsRunning();
  bool limitPassed = false;
  COM_SetAbandonCheck([&] {
    limitPassed = clock.tickMs() >= deadline;
    return limitPassed || (cancellable && !IsRunning());
  });
  if (cancellable) EnableCancel(true);
  short rc = run();
  COM_SetAbandonCheck({});
  if (cancellable) EnableCancel(false);
  if (rc == RC_WAIT_ABANDONED && limitPassed) rc = RC_NO_INSTRUMENT;
  return rc;
}

}  // namespace upload

#include "software-upload/engine/UploadEngine.h"

#include "maker/loadix107/Loadix107.h"
#include "platform/prompt/Prompt.h"
#include "software-upload/engine/ReturnCodeTexts.h"

namespace upload {

CUploadEngine::CUploadEngine(int family, bool recovery)
    : headerReader_(std::make_unique<CUploadHeaderReader>()), recovery_(recovery) {
  family_ = family;
}

CUploadEngine::~CUploadEngine() {
  if (transferFile_ != nullptr) std::fclose(transferFile_);
}

void CUploadEngine::ReportError(const std::string& caption) {
  if (lastReturnCode == 0) return;
  std::int32_t code = lastReturnCode;
  if (code == loadix107::RC_WAIT_ABANDONED) {
    // A wait the user's Cancel ended is no failure; one the engine's own bound ended is a
    // time-out.
    if (Cancelled()) return;
    code = loadix107::RC_NO_INSTRUMENT;
  }
  std::string message = returnCodeMessage(code);
  // A line nobody answers is the port's fault, not the instrument's: the user is told which.
  if (portNumber_ > 0 && isUnanswered(static_cast<short>(code))) message += "\nCOM" + std::to_string(portNumber_);
  platform::prompt::show(message, caption, platform::prompt::Icon::Warning);
}

int CUploadEngine::ReportIfError(const std::string& caption) {
  if (lastReturnCode == 0) return 0;
  CloseProgressWindow();
  ReportError(caption);
  return 1;
}

void CUploadEngine::FilterRecovery(std::int16_t& code) const {
  if (recovery_) code = 0;
}

}  // namespace upload

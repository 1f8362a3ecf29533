#include "platform/process/InstalledHooks.h"

namespace platform::process::hooks {

std::atomic<prompt::PromptPort*>& promptPort() {
  static std::atomic<prompt::PromptPort*> installed{nullptr};
  return installed;
}

std::atomic<ReasonTable>& reasonTable() {
  static std::atomic<ReasonTable> installed{nullptr};
  return installed;
}

ProfileLockWait& profileLockWait() {
  thread_local ProfileLockWait installed;
  return installed;
}

}  // namespace platform::process::hooks

/*
 * Keeps each hook in a function-local static and hands out a reference, through which callers both
 * read and replace it.
 */
#include "platform/process/InstalledHooks.h"

#include "platform/strings/ProgramLanguage.h"

namespace platform::process::hooks {

std::atomic<prompt::PromptPort*>& promptPort() {
  static std::atomic<prompt::PromptPort*> installed{nullptr};
  return installed;
}

std::atomic<ReasonTable>& reasonTable() {
  static std::atomic<ReasonTable> installed{nullptr};
  return installed;
}

std::atomic<strings::ResourceLanguage>& programLanguage() {
  static std::atomic<strings::ResourceLanguage> installed{strings::ResourceLanguage::English};
  return installed;
}

const ProfileLockWait*& profileLockWait() {
  // One slot per thread: what one thread installs here, another does not see.
  thread_local const ProfileLockWait* installed = nullptr;
  return installed;
}

}  // namespace platform::process::hooks

// A module loaded at run time, built as the suite's modules are (the static platform libraries
// linked into it): reports what it sees of the hooks the program installed.

#include "platform/profile/LockWait.h"
#include "platform/prompt/Prompt.h"
#include "platform/prompt/Reasons.h"
#include "platform/strings/ProgramLanguage.h"

#include <cstring>
#include <string>

extern "C" {

// Shows text from inside the module as a Yes/No question; returns the answer.
int hookProbeShow(const char* text) {
  TERRAK_QUESTION(kDeleteProbe, "HookProbe", "deleteProbe", YesNo, No, Suite);
  return static_cast<int>(platform::prompt::ask(kDeleteProbe, text, "", platform::prompt::Icon::Question));
}

// The reason as the module puts it into a message, copied into shown (size bytes).
void hookProbeReason(const char* reason, char* shown, std::size_t size) {
  const std::string text = platform::prompt::shownReason(reason);
  std::strncpy(shown, text.c_str(), size - 1);
  shown[size - 1] = '\0';
}

// The text the module chooses between english and chinese by the program's language.
const char* hookProbeInProgramLanguage(const char* english, const char* chinese) {
  return platform::strings::InProgramLanguage(english, chinese);
}

// Whether the module sees a profile lock wait installed for the calling thread.
bool hookProbeHasLockWait() { return platform::profile::thisThreadsLockWait() != nullptr; }

}

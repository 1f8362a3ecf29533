#include "platform/strings/ProgramLanguage.h"

#include "platform/process/InstalledHooks.h"

namespace platform::strings {

// The language is kept in platform/process: one for the whole process, whichever module sets
// or reads it.
ResourceLanguage ProgramLanguage() { return process::hooks::programLanguage().load(); }

void SetProgramLanguage(ResourceLanguage language) { process::hooks::programLanguage().store(language); }

const char* InProgramLanguage(const char* english, const char* chinese) {
  return ProgramLanguage() == ResourceLanguage::Chinese ? chinese : english;
}

}  // namespace platform::strings

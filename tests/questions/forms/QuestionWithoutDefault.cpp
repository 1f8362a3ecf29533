// A Yes/No question asked the way a call site once could, with no default stated: it must
// not compile.
#include "platform/prompt/Prompt.h"

platform::prompt::Answer asked() {
  return platform::prompt::show("Replace the file?", "", platform::prompt::Buttons::YesNo,
                                platform::prompt::Icon::Question);
}

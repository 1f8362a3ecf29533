// The same question with its default stated: it compiles, so the forms above fail for the
// default they lack and not for the way they are compiled.
#include "platform/prompt/Prompt.h"

platform::prompt::Answer asked() {
  TERRAK_QUESTION(kReplace, "Forms", "replace", YesNo, No, Suite);
  return platform::prompt::ask(kReplace, "Replace the file?", "", platform::prompt::Icon::Question);
}

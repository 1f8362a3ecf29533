// A question made in place with its default stated but without its record, so the table of
// questions never shows it: it must not compile.
#include "platform/prompt/Prompt.h"

platform::prompt::Answer asked() {
  static constexpr platform::prompt::Question kReplace{"Forms", "replace", platform::prompt::Buttons::YesNo,
                                                       platform::prompt::Answer::Yes,
                                                       platform::prompt::Asker::Suite};
  return platform::prompt::ask(kReplace, "Replace the file?", "", platform::prompt::Icon::Question);
}

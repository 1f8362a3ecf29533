// A message given its buttons and no descriptor: it must not compile.
#include "platform/prompt/Prompt.h"

platform::prompt::Answer asked() {
  platform::prompt::Message message;
  message.text = "Delete the folder?";
  message.buttons = platform::prompt::Buttons::YesNo;
  return platform::prompt::show(message);
}

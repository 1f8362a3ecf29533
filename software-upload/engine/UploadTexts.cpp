#include "software-upload/engine/UploadTexts.h"

#include "FenloStrings.h"
#include "platform/prompt/Prompt.h"
#include "platform/strings/StringTable.h"

namespace upload {

std::string text(unsigned id) {
  FenloStrings();
  return platform::strings::loadStringGbk("Fenlo", id);
}

std::string textUtf8(unsigned id) {
  FenloStrings();
  return platform::strings::loadString("Fenlo", id);
}

void showMessage(unsigned id) {
  platform::prompt::Message message;
  message.text = textUtf8(id);
  message.stringId = id;
  message.buttons = platform::prompt::Buttons::Ok;
  message.icon = platform::prompt::Icon::Warning;
  platform::prompt::show(message);
}

}  // namespace upload

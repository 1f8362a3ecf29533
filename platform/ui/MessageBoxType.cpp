#include "platform/ui/MessageBoxType.h"

#include "platform/strings/StringTable.h"

namespace platform::ui {

prompt::Buttons buttonsOf(unsigned type) {
  switch (type & 0x0F) {
    case MB_OKCANCEL: return prompt::Buttons::OkCancel;
    case MB_ABORTRETRYIGNORE: return prompt::Buttons::AbortRetryIgnore;
    case MB_YESNOCANCEL: return prompt::Buttons::YesNoCancel;
    case MB_YESNO: return prompt::Buttons::YesNo;
    case MB_RETRYCANCEL: return prompt::Buttons::RetryCancel;
    default: return prompt::Buttons::Ok;
  }
}

prompt::Icon iconOf(unsigned type) {
  switch (type & 0xF0) {
    case MB_ICONHAND: return prompt::Icon::Error;
    case MB_ICONQUESTION: return prompt::Icon::Question;
    case MB_ICONEXCLAMATION: return prompt::Icon::Warning;
    case MB_ICONASTERISK: return prompt::Icon::Information;
    default: return prompt::Icon::None;
  }
}

prompt::Answer defaultButtonOf(unsigned type) {
  const std::vector<prompt::Answer> answers = prompt::answersOf(buttonsOf(type));
  const std::size_t index = (type & 0xF00) >> 8;
  return index < answers.size() ? answers[index] : answers.front();
}

namespace {

prompt::Message messageOf(unsigned type) {
  prompt::Message message;
  message.buttons = buttonsOf(type);
  message.icon = iconOf(type);
  message.defaultButton = defaultButtonOf(type);
  return message;
}

}  // namespace

int AfxMessageBox(const std::string& text, unsigned type, const std::string& caption) {
  prompt::Message message = messageOf(type);
  message.text = text;
  message.caption = caption;
  return static_cast<int>(prompt::show(message));
}

int AfxMessageBox(unsigned stringId, unsigned type) {
  prompt::Message message = messageOf(type);
  message.text = strings::loadString(stringId);
  message.stringId = stringId;
  return static_cast<int>(prompt::show(message));
}

}  // namespace platform::ui

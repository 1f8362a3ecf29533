/*
 * Maps a type word's icon bits to a prompt icon and passes notices and questions on to the prompt
 * functions, whose result comes back as an int. Other bits of the word have no effect.
 */
#include "platform/ui/MessageBoxType.h"

namespace platform::ui {

prompt::Icon iconOf(unsigned type) {
  // The mask keeps the icon bits alone: 0x34 becomes 0x30 and gives Warning.
  switch (type & 0xF0) {
    case MB_ICONHAND: return prompt::Icon::Error;
    case MB_ICONQUESTION: return prompt::Icon::Question;
    case MB_ICONEXCLAMATION: return prompt::Icon::Warning;
    case MB_ICONASTERISK: return prompt::Icon::Information;
    default: return prompt::Icon::None;
  }
}

int AfxMessageBox(const std::string& text, unsigned type, const std::string& caption) {
  return static_cast<int>(prompt::show(text, caption, iconOf(type)));
}

int AfxMessageBox(unsigned stringId, unsigned type) { return static_cast<int>(prompt::showId(stringId, iconOf(type))); }

int AfxMessageBox(const prompt::Question& question, const std::string& text, unsigned type, const std::string& caption) {
  return static_cast<int>(prompt::ask(question, text, caption, iconOf(type)));
}

int AfxMessageBox(const prompt::Question& question, unsigned stringId, unsigned type) {
  return static_cast<int>(prompt::askId(question, stringId, iconOf(type)));
}

}  // namespace platform::ui

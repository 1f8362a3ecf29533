/*
 * Finds a message text by id and shows it. MessageText asks the string table first and falls back
 * on builtInText; ShowMessage hands the result to ShowText, which DefaultExceptionHandler calls
 * directly with a pattern it has already filled in.
 */
#include "Components/OfficeDatabase/Orvik/Messages.h"

#include "OrvikStrings.h"
#include "platform/prompt/Prompt.h"
#include "platform/strings/StringTable.h"

namespace orvik {

namespace {

const char* builtInText(unsigned id) {
  switch (id) {
    // DefaultExceptionHandler feeds this pattern to snprintf with a text and then an int, so a
    // table text for this id must keep %s before %d.
    case kMessageDatabaseException: return "Database exception.\n\n%s [ %d ]\n\n";
    case kMessageOtherApplication:
      return "An other application is using the\nCorvex office database.\n\nPlease terminate that application !\n";
    case kMessageOldComponent:
      return "The database cannot be accessed, because you are using an old Software Component, and the database "
             "design has been changed in the meantime.\n\nPlease ask Corvex, Brenholt for an update of your Software.";
    default: return "";
  }
}

}  // namespace

std::string MessageText(unsigned id) {
  OrvikStrings();
  const std::string text = platform::strings::loadString("Orvik", id);
  // An entry that is present but empty also falls back on the built-in text.
  return text.empty() ? builtInText(id) : text;
}

void ShowText(const std::string& text, unsigned id, MessageIcon icon) {
  platform::prompt::Message message;
  message.text = text;
  message.icon = icon == MessageIcon::Error ? platform::prompt::Icon::Error : platform::prompt::Icon::None;
  message.stringId = id;
  platform::prompt::show(message);
}

void ShowMessage(unsigned id, MessageIcon icon) { ShowText(MessageText(id), id, icon); }

}  // namespace orvik

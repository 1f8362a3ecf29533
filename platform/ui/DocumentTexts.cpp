#include "platform/ui/DocumentTexts.h"

#include "platform/strings/StringTable.h"

namespace platform::ui::texts {

std::string replaceChangedFile(const std::string& path) {
  return strings::insertArgs(
      "%1 was changed on disk since it was opened or last saved.\nReplace it with this document and lose those changes?",
      {path});
}

std::string openInAnotherWindow() { return "the file is open in another window of this program"; }

}  // namespace platform::ui::texts

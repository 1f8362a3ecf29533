#include "codelist/application/KdrCommands.h"

#include "KdrStrings.h"
#include "codelist/application/KdrIds.h"
#include "codelist/library/model/CLException.h"
#include "codelist/library/model/CLObjectManager.h"
#include "platform/prompt/Prompt.h"
#include "platform/strings/StringTable.h"

namespace kdrapp {
namespace {

namespace prompt = platform::prompt;

std::string text(unsigned id) {
  const char* found = KdrStrings().find(id);
  return found != nullptr ? found : "";
}

}  // namespace

bool DeleteCurrentCodelist(CCLObjectManager* manager, std::string& removedPath) {
  if (prompt::show(text(IDS_DELETE_QUESTION), text(IDS_DELETE_CAPTION), prompt::Buttons::YesNo,
                   prompt::Icon::Question) != prompt::Answer::Yes)
    return false;
  if (manager != nullptr) {
    removedPath = manager->GetCurrentCodelistFilePath();
    // The library has reported its own errors; the window closes and the entry goes anyway.
    try {
      manager->DeleteCurrentCodelist();
      manager->SaveAllChangedCodelist();
    } catch (CCLObjectException&) {
    }
  }
  return true;
}

bool AskReloadImported(const std::string& path) {
  return prompt::show(platform::strings::insertArgs(text(IDS_RELOAD_QUESTION), {path}), text(IDS_RELOAD_CAPTION),
                      prompt::Buttons::YesNo, prompt::Icon::Warning) == prompt::Answer::Yes;
}

bool ConfirmCloseWithoutSaving() {
  return prompt::show(text(IDS_EXIT_WARNING), text(IDS_EXIT_CAPTION), prompt::Buttons::OkCancel,
                      prompt::Icon::Warning) == prompt::Answer::Ok;
}

}  // namespace kdrapp

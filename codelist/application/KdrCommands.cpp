#include "codelist/application/KdrCommands.h"

#include "KdrStrings.h"
#include "codelist/application/KdrIds.h"
#include "codelist/library/model/CLException.h"
#include "codelist/library/model/CLObjectManager.h"
#include "codelist/library/model/CodelistFilePath.h"
#include "platform/prompt/Prompt.h"
#include "platform/strings/StringTable.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/OpenFiles.h"
#include "platform/fs/RemoveFile.h"
#include "platform/text/NameSeparators.h"
#include "platform/text/ShownName.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/PlatformReasons.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace kdrapp {
namespace {

namespace prompt = platform::prompt;

std::string text(unsigned id) {
  const char* found = KdrStrings().find(id);
  return found != nullptr ? found : "";
}

// Whether the project database holds the current code list at its file: only such a list
// can be deleted (a code-list file copied from elsewhere is in no project).
bool heldByProject(CCLObjectManager& manager) {
  CCLObjectManager::StringArray names;
  CCLObjectManager::StringArray locations;
  manager.GetAllCodelistNamesAndLocations(names, locations);
  const std::string name = manager.GetCurrentCodelist();
  const std::string path = kdr::nativePathOf(manager.GetCurrentCodelistFilePath());
  for (std::size_t i = 0; i < names.size() && i < locations.size(); ++i) {
    std::error_code error;
    if (names[i] == name && std::filesystem::equivalent(kdr::nativePathOf(locations[i]), path, error)) return true;
  }
  return false;
}

}  // namespace

bool DeleteCurrentCodelist(CCLObjectManager* manager, std::string& removedPath) {
  if (manager != nullptr && !manager->GetCurrentCodelist().empty() && !manager->IsCurrentCodelistNew() &&
      !heldByProject(*manager)) {
    const std::string shown = platform::fs::shownPathMarked(kdr::nativePathOf(manager->GetCurrentCodelistFilePath()));
    prompt::show(platform::strings::insertArgs(text(IDS_NOT_IN_PROJECT), {shown}), text(IDS_DELETE_CAPTION),
                 prompt::Icon::Error);
    return false;
  }
  // Yes deletes the code list's file: Enter keeps it.
  TERRAK_QUESTION(kDeleteCodelist, "Kdr", "IDS_DELETE_QUESTION", YesNo, No, System);
  if (prompt::ask(kDeleteCodelist, text(IDS_DELETE_QUESTION), text(IDS_DELETE_CAPTION), prompt::Icon::Question) !=
      prompt::Answer::Yes)
    return false;
  if (manager != nullptr) {
    removedPath = manager->GetCurrentCodelistFilePath();
    const std::string diskPath = manager->GetCurrentCodelistDiskFile();
    // The window's own hold on the file does not keep it from its own delete; another
    // program's does, and then nothing goes: the box says why, and window, file and entry stay.
    // A file no longer there leaves only its entry to go.
    const platform::fs::SavingOpenFile ownHold(diskPath);
    if (const platform::fs::Result refusal = platform::fs::checkRemove(diskPath); !refusal && refusal.code != ENOENT) {
      prompt::show(platform::ui::shownReason(refusal.error), text(IDS_DELETE_CAPTION), prompt::Icon::Error);
      return false;
    }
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
  // A changed list is asked about before it closes: the reload itself loses nothing.
  TERRAK_QUESTION(kReload, "Kdr", "IDS_RELOAD_QUESTION", YesNo, Yes, System);
  return prompt::ask(kReload, platform::strings::insertArgs(text(IDS_RELOAD_QUESTION), {path}), text(IDS_RELOAD_CAPTION),
                     prompt::Icon::Warning) == prompt::Answer::Yes;
}

QString ShownSourceName(const std::filesystem::path& source) {
  const std::filesystem::path folder = source.parent_path();
  return platform::text::shownFileNameBeside(source.filename().string(), [&folder](const std::string& name) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(folder / name, error));
  });
}

std::string ShownSource(const std::filesystem::path& source) {
  const std::string name = ShownSourceName(source).toStdString();
  const std::string drive = platform::fs::nativeToDrive(source.parent_path().string());
  if (drive.empty()) return platform::text::shownName(source.parent_path().string()) + "/" + name;
  return platform::text::shownName(drive) + (platform::text::endsInNameSeparator(drive) ? "" : "\\") + name;
}

bool ConfirmCloseWithoutSaving() {
  // OK closes without saving the open lists: Enter keeps the program running.
  TERRAK_QUESTION(kCloseWithoutSaving, "Kdr", "IDS_EXIT_WARNING", OkCancel, Cancel, System);
  return prompt::ask(kCloseWithoutSaving, text(IDS_EXIT_WARNING), text(IDS_EXIT_CAPTION), prompt::Icon::Warning) ==
         prompt::Answer::Ok;
}

}  // namespace kdrapp

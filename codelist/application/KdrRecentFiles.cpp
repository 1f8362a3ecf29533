#include "codelist/application/KdrRecentFiles.h"
#include "platform/text/FileNameCase.h"
#include "platform/text/ShownName.h"

namespace kdrapp {

void RemoveFromRecentFileList(platform::ui::RecentFileList& list, const std::string& path) {
  // Paths are compared as they read (a folder in GBK bytes by its characters), only ASCII
  // letters without regard to case.
  const std::string wanted = platform::text::shownName(path);
  bool removed = false;
  for (int slot = 0; slot < static_cast<int>(list.Files().size()); ++slot)
    if (platform::text::fileNamesEqualNoCase(platform::text::shownName(list.Files()[slot]), wanted)) {
      list.Remove(slot);
      removed = true;
    }
  if (removed) list.WriteList();
}

void ForgetRecentFile(platform::ui::RecentFileList& list, const std::string& nativePath) {
  bool removed = false;
  for (int slot = static_cast<int>(list.Files().size()) - 1; slot >= 0; --slot)
    if (list.Files()[slot] == nativePath) {
      list.Remove(slot);
      removed = true;
    }
  if (removed) list.WriteList();
}

}  // namespace kdrapp

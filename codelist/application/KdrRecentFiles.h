#pragma once
// Removing a code-list file from the program's recent-file list: every slot whose entry
// names the path without regard to case, the walk going on with the next slot after a
// removal (so an entry that moves into the freed slot is not looked at again).

#include "platform/ui/RecentFileList.h"

#include <string>

namespace kdrapp {

void RemoveFromRecentFileList(platform::ui::RecentFileList& list, const std::string& path);
// Removes the entries of this very file (the disk's bytes; a twin of another spelling stays):
// a file that did not open is not offered again.
void ForgetRecentFile(platform::ui::RecentFileList& list, const std::string& nativePath);

}  // namespace kdrapp

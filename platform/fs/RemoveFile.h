#pragma once
// Removing one file, the one removal of the suite's files (a user's delete, a database's
// files, a writer's own private files when it is done with them):
// - a folder is refused (EISDIR): a tree goes through Tree.h's removeRecursive;
// - a file this program has open or another program of the suite holds is refused (EBUSY),
//   as Windows refuses to delete an open file, and its holder's next save would miss it;
// - a link is removed itself, never the file it names.
// Nothing at the name fails with ENOENT. A failure names the file and the reason
// ("cannot remove /d/a.dbd: it is open in another program").

#include "platform/fs/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::fs {

Result removeFile(std::string_view path);
// removeFile's refusal, asked before anything goes.
Result checkRemove(std::string_view path);
// Files that belong together (a database's files) removed as a set: every file's refusal is
// asked before the first goes, so a set of which one file is held or missing stays whole.
Result removeFileSet(const std::vector<std::string>& paths);

}  // namespace platform::fs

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

#include <string_view>

namespace platform::fs {

Result removeFile(std::string_view path);

}  // namespace platform::fs

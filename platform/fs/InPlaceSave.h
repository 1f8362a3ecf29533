#pragma once
// Saving a file whose folder this process may not write (a system-wide installation whose
// shared file is writable for all, its folder not): no temporary file can be made beside
// it, so the file is overwritten where it is. Callers hold the file's lock, so no other
// writer of the suite meets the file half written.

#include "platform/fs/Result.h"

#include <string>
#include <string_view>

namespace platform::fs {

// Whether a save could put a new file in place of path by renaming: the folder of the file
// it names (links followed) is writable for this process's effective user.
bool replaceableByRename(const std::string& path);

// Overwrites the existing regular file path with bytes, keeping its inode, owner and mode.
// The room for the new length is reserved first (where the file system can), so a full
// disk refuses before a byte changes; the bytes then go in from offset 0, the file is cut
// to their length and flushed. When a step fails anyway the old content is written back as
// far as the device lets, and the message names the file.
Result overwriteInPlace(const std::string& path, std::string_view bytes);

}  // namespace platform::fs

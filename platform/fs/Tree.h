#pragma once
// Whole-folder copy and delete. Neither ever follows a symbolic link: a link is copied
// or removed as a link. Copying a folder into itself (or below itself) is refused, and so is
// removing a tree that holds a file this or another program has open (OpenFiles.h), before
// anything goes. Each file is copied by copyFile (CopyFile.h) as an operation that writes into
// a folder: a link at a target name is replaced, and a target that is any file of the source
// tree is refused.

#include "platform/fs/CopyFile.h"
#include "platform/fs/OpenFiles.h"
#include "platform/fs/Result.h"

#include <string>
#include <string_view>

namespace platform::fs {

// Whether path is folder itself or lies inside it, judged by device and inode of each folder
// on path's real path, so links, "." and "..", and bind mounts are seen through; false when
// folder cannot be read.
bool isFolderOrInside(const std::string& path, const std::string& folder);

// Files copied as copyFile copies them (CopyFile.h), with the last-write time times says (a
// folder moved to another file system keeps its files' times).
Result copyRecursive(std::string_view source, std::string_view destination, CopiedTimes times = CopiedTimes::Now);
// A tree goes whole or not at all: it stays, before anything goes, where a file
// in it is held (OpenFiles.h), a file system is mounted inside it, or an entry
// may not be removed (no write permission, a read-only file system, an
// immutable or append-only folder or file); the refusal names that entry as
// named says. A tree that changes while it goes names the entry that stayed and
// says whether others went. Nothing at path is success.
Result removeRecursive(std::string_view path,
                       HeldFileNamed named = HeldFileNamed::OnDisk);

}  // namespace platform::fs

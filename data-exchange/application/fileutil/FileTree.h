#pragma once
// Whole folders and single files on the PC side, by Windows-form paths found through the one
// resolver (PcFile.h); inside a folder copied or deleted every entry goes by its own bytes. Neither copy nor delete follows a symbolic link; a folder is never copied into
// itself; a drive's root folder is never deleted.

#include "platform/fs/Result.h"

#include <functional>
#include <string>

namespace fileutil {

// Deletes the folder with all it holds; FALSE when something stays (or for a drive root).
bool DeleteTree(const std::string& folder);
// The same for a folder named by the disk's bytes (a tree node's own file); a
// failure says which entry stays and why, as the user reads it: "cannot remove
// <folder>: <entry>: <why>", by drive paths (its code EBUSY where a file in it
// is held or a drive is mounted inside).
platform::fs::Result DeleteNativeTree(const std::string& nativeFolder);
// Removes the PC file or folder a move copied (a folder whole or not at all); a
// failure says that the copy was made, which entry stays and why, by drive
// paths. Nothing there is success.
platform::fs::Result DeleteMovedSource(const std::string& source);
// Creates the folder and every missing folder above it.
bool MakeFolderTree(const std::string& folder);

// What CopyOneFile tells its window when the target's medium is missing: the drive index.
using NoMediumNotice = std::function<void(int driveIndex)>;

// Copies one file (mode 1 moves, 2 copies, + 4: the source is a temporary file deleted in
// any case), asking before it replaces a target. The copy takes the target's place only when
// whole: one that fails part way (full disk) keeps an old target and the source, and its
// message names the file and the reason. A link at the target name is replaced by the copy.
bool CopyOneFile(const NoMediumNotice& notice, const std::string& source, const std::string& target, int mode,
                 bool memoryCard);
// Copies (mode 1: moves) the folder with all it holds into the target folder.
bool CopyTree(const NoMediumNotice& notice, const std::string& source, const std::string& target, int mode,
              bool memoryCard);

}  // namespace fileutil

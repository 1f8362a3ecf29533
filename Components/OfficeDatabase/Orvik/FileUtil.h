#pragma once
// The office database's file and folder functions, with the result conventions the
// database management and the folder set-up rely on. Paths are native ('/'); a pattern is
// a folder, a separator and a Windows file pattern ("folder/*.odb"). Handles are file
// descriptors (-1 is the invalid handle). Folder listings go through platform/fs's
// CFileFinder and hold files only.

#include "platform/fs/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvik {

inline constexpr int kInvalidHandle = -1;
// Access and creation values as the callers pass them (Windows' own numbers).
inline constexpr unsigned kGenericRead = 0x80000000u;
inline constexpr unsigned kGenericWrite = 0x40000000u;
inline constexpr unsigned kCreateAlways = 2;
inline constexpr unsigned kOpenExisting = 3;

// platform/fs's createFile: regular files only (a FIFO, a device or a link is refused),
// shareMode as platform/fs/ShareLock, a refused open empties nothing; creation other than
// kCreateAlways opens an existing file.
int OpenFileHandle(const char* path, unsigned access, unsigned creation, unsigned attributes, unsigned shareMode);
// platform/fs's closeFile: a file made anew with kCreateAlways takes the old one's place now.
// FALSE (errno set) when it could not (a failed write, a full disk) and the old file stays,
// or for no handle; the handle is closed either way.
int CloseFileHandle(int handle);
int ReadFileBlock(int handle, void* buffer, std::uint32_t count);
int WriteFileBlock(int handle, const void* buffer, std::uint32_t count);
int SeekToEnd(int handle);
int SeekTo(int handle, std::int64_t offset);
// 0xFFFFFFFF on failure and for a file of 4 GiB or more.
std::uint32_t GetFileLength(int handle);

// TRUE when a search for the path or pattern finds a file or a folder.
int FileExists(const char* path);
int CountFiles(const char* pattern);
// Hiding has no counterpart here: TRUE when the path exists.
int HideFile(const char* path);
// TRUE when another process holds a lock on a matching file.
int AnyFileInUse(const char* pattern);
int MakePath(const char* path);
// Removes the folder's files, then the folder: the first file that cannot go (a subfolder, a
// file this or another program holds) ends it with FALSE, the rest kept.
int DeleteFolder(const char* folder);
int CopyFolderFiles(const char* source, const char* target, int failIfExists);
// Renames the folder on one file system, never in the place of anything at target (an empty
// folder too); to another one copies its files (CopyFolderFiles) and deletes the source.
int MoveFolder(const char* source, const char* target, int failIfExists);
// platform/fs's one move: on one drive (of the drive map) it never replaces target; onto
// another drive it replaces it, only when whole. Either way a rename on one device, a copy
// then the source removed across two (a failure leaves both as they were). A source or
// target this or another program holds is refused.
int MoveFileOrCopy(const char* source, const char* target);
// TRUE when the folder is found, given with or without a trailing separator.
int FindFolder(const char* path);
// The temporary folder (TMP, else TEMP, else a private folder), setting TMP; null on failure.
const char* PrepareTempFolder();
// A new, unique file in folder whose name starts with prefix (made with mkstemp); null on failure.
const char* MakeTempFileName(const char* folder, const char* prefix);

// Copies a regular file through platform/fs's copyFile: beside the target, in its place only
// when whole; a target that is no regular file or is the source is refused, a link at its
// name replaced. The result names the file and the reason of a failure.
platform::fs::Result CopyRegularFile(const std::string& source, const std::string& target, bool failIfExists);
// The files (names, in directory order) that match pattern.
std::vector<std::string> ListFileNames(const std::string& pattern);
// folder + "/" unless it ends with a separator already.
std::string WithSeparator(const std::string& folder);

}  // namespace orvik

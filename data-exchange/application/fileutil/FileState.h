#pragma once
// What state a file or folder is in, on Windows-form paths found through the one resolver
// (PcFile.h): marked hidden, held by another program, or there at all.
//
// Hidden: Linux has no hidden attribute. A name with a leading dot is hidden already; any
// other file is marked with the extended attribute "user.hidden" = "1", which keeps the
// file's name (renaming it to a dot name would lose it for every caller that holds the
// name). "Hidden alone" drops read-only, that is, the owner may write the file again.

#include "data-exchange/application/fileutil/FileList.h"

#include <string>

namespace fileutil {

inline constexpr std::uint32_t kAttributeReadOnly = 0x01;
inline constexpr std::uint32_t kAttributeHidden = 0x02;
inline constexpr std::uint32_t kAttributeSystem = 0x04;
inline constexpr std::uint32_t kAttributeDirectory = 0x10;
inline constexpr std::uint32_t kAttributeArchive = 0x20;

// Whether the file or folder is hidden (dot name or the mark); FALSE when it is not there.
bool IsFileHidden(const std::string& name);
// TRUE at once when already hidden; else marks it hidden and no longer read-only. A link,
// a FIFO or a device is refused (FALSE) and left as it is.
bool SetFileHidden(const std::string& name);
// The same for a file named by the disk's bytes (a listed entry, a tree node's file).
bool IsNativeFileHidden(const std::string& nativePath);
bool SetNativeFileHidden(const std::string& nativePath);

// TRUE as soon as one file the pattern lists in its folder cannot be opened for writing
// without sharing (another program holds it, or it may not be written); the files are
// neither created, emptied nor changed. FALSE for an empty pattern or when none is listed.
bool AnyFileLocked(const std::string& pattern);

// Looks for the folder (one trailing backslash dropped; a wildcard in the last part finds
// the first match) and fills the record with what stands there: attributes say directory
// before the look and stay so when nothing is found. Attributes of a found entry: directory,
// read-only or archive for a regular file, system for anything else (link, FIFO, device).
// The look is over when this returns, so there is no handle for the caller to close.
bool FindFolder(const std::string& folder, CFindData& record);

}  // namespace fileutil

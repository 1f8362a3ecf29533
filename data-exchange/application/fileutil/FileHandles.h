#pragma once
// Thin file-handle calls with the Windows argument order and flag values the module's
// callers pass, over platform/fs's createFile (regular files only, share modes kept between
// processes). A handle is a POSIX descriptor (kInvalidHandle on failure, errno set).

#include "platform/fs/CreateFile.h"

#include <cstdint>
#include <string>

namespace fileutil {

using FileHandle = int;
inline constexpr FileHandle kInvalidHandle = -1;
inline constexpr std::uint32_t kInvalidFileSize = platform::fs::kInvalidFileSize32;

inline constexpr unsigned kGenericRead = platform::fs::kGenericRead;
inline constexpr unsigned kGenericWrite = platform::fs::kGenericWrite;

inline constexpr unsigned kCreateNew = platform::fs::kCreateNew;
inline constexpr unsigned kCreateAlways = platform::fs::kCreateAlways;
inline constexpr unsigned kOpenExisting = platform::fs::kOpenExisting;
inline constexpr unsigned kOpenAlways = platform::fs::kOpenAlways;
inline constexpr unsigned kTruncateExisting = platform::fs::kTruncateExisting;

// name is a drive-letter path; flagsAndAttributes are accepted and not used (a new file
// gets 0666 less the umask).
FileHandle FileCreate(const std::string& name, unsigned desiredAccess, unsigned creationDisposition,
                      unsigned flagsAndAttributes, unsigned shareMode);
bool FileClose(FileHandle handle);
// TRUE only when exactly count bytes moved.
bool FileRead(FileHandle handle, void* buffer, std::uint32_t count);
bool FileWrite(FileHandle handle, const void* buffer, std::uint32_t count);
bool FileSeekToEnd(FileHandle handle);
// Moves to offset bytes from the start; a negative offset fails.
bool FileSeek(FileHandle handle, std::int32_t offset);
// The size, or kInvalidFileSize on failure and for a file too big for 32 bits (never its
// low bits alone, which would pass for a wrong, smaller size).
std::uint32_t FileGetSize(FileHandle handle);

}  // namespace fileutil

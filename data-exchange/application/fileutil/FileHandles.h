#pragma once
// Thin file-handle calls with the Windows argument order and flag values the module's
// callers pass. A handle is a POSIX descriptor (kInvalidHandle on failure, errno set); the
// share mode is kept between processes with platform/fs's share locks. Only a regular file
// is ever opened: a FIFO, a device or a folder is refused without waiting and untouched.

#include <cstdint>
#include <string>

namespace fileutil {

using FileHandle = int;
inline constexpr FileHandle kInvalidHandle = -1;
inline constexpr std::uint32_t kInvalidFileSize = 0xFFFFFFFFu;

inline constexpr unsigned kGenericRead = 0x80000000u;
inline constexpr unsigned kGenericWrite = 0x40000000u;

inline constexpr unsigned kCreateNew = 1;
inline constexpr unsigned kCreateAlways = 2;
inline constexpr unsigned kOpenExisting = 3;
inline constexpr unsigned kOpenAlways = 4;
inline constexpr unsigned kTruncateExisting = 5;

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

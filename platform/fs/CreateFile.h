#pragma once
// Windows' CreateFile pictured on a native path: the one opener for the file layers that
// take Windows' access bits, dispositions and share modes. Only a regular file is kept: a
// FIFO never holds the caller, a folder fails with EISDIR, a device or socket with EINVAL.
// The share mode becomes a share lock (ShareLock.h) before the file is emptied, so an open
// that the sharing of another refuses empties nothing.

#include <cstdint>
#include <string>
#include <sys/types.h>

namespace platform::fs {

inline constexpr unsigned kGenericRead = 0x80000000u;
inline constexpr unsigned kGenericWrite = 0x40000000u;

inline constexpr unsigned kCreateNew = 1;
inline constexpr unsigned kCreateAlways = 2;
inline constexpr unsigned kOpenExisting = 3;
inline constexpr unsigned kOpenAlways = 4;
inline constexpr unsigned kTruncateExisting = 5;

// A blocking, close-on-exec descriptor, or -1 with errno set: EINVAL also for a disposition
// it does not know and for emptying a file without asking to write it. A new file gets
// mode less the umask.
int createFile(const std::string& nativePath, unsigned access, unsigned disposition, unsigned shareMode,
               mode_t mode = 0666);

// GetFileSize without its high word: 0xFFFFFFFF on failure and for a file of 4 GiB or more,
// never the low bits of a larger size, which would pass for a wrong, smaller one.
inline constexpr std::uint32_t kInvalidFileSize32 = 0xFFFFFFFFu;
std::uint32_t fileSize32(int fd);

}  // namespace platform::fs

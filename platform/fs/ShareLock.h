#pragma once
// Windows share modes pictured with flock, so that every program of the suite meets the
// sharing an earlier open of the same file asked for. The flag values are Windows' own.

namespace platform::fs {

inline constexpr unsigned kShareRead = 1u;   // others may read
inline constexpr unsigned kShareWrite = 2u;  // others may write

// Takes, without waiting, the lock an open with this share mode needs on fd: none when
// others may write; a shared lock for a reader that lets others read; an exclusive lock
// for a writer and for an open that lets others nothing; none on anything but a regular
// file (a device is shared by the whole machine). False, with errno set, when the sharing
// of another open refuses this one.
bool lockForSharing(int fd, bool writing, unsigned shareMode);

}  // namespace platform::fs

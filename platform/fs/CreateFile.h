#pragma once
// Windows' CreateFile pictured on a native path: the one opener for the file layers that
// take Windows' access bits, dispositions and share modes. Only a regular file is kept: a
// FIFO never holds the caller, a folder fails with EISDIR, a device or socket with EINVAL.
// The share mode becomes a share lock (ShareLock.h).
//
// No file is ever emptied in place. Create-always and truncate-existing on a file that exists
// give a new empty file beside it (platform/fs's replacement, AtomicSave.h) that takes its
// place when closeFile closes the descriptor, and only when every write reached it: until
// then, and after any failure (a full disk), the old file stays byte for byte, and a hard link
// to it keeps its bytes. A link at the name is followed: the file it names is replaced.
// Refused before anything is made: a file another open holds in a way that forbids writing
// it (EWOULDBLOCK), a file this or another program of the suite has open (EBUSY), a
// read-only file. From the open to the close the old file stays locked, whatever the share
// mode, so no other program takes a lock on it meanwhile (Windows would refuse its open: this
// one writes) and makes the close refuse the bytes written; two opens of this program that
// both let others write share that lock.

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

// Closes a descriptor createFile gave (the one close of the file layers over it): a pending
// replacement takes its file's place now. False, with errno set, when the descriptor could
// not be closed or the replacement not be made (a write through it failed, the disk is full);
// the old file then stays. The descriptor is closed either way. Every layer over it hands
// this answer on (Qv32FileClose, NvxFileClose, the office database's and the coordinate
// editor's CloseFileHandle, Vexa's FileClose).
bool closeFile(int fd);
// A write through fd failed with error (writeExactly, Descriptor.h, says so): a replacement fd
// stands for is spoiled, and its close keeps the old file and answers that first error.
void spoilReplacement(int fd, int error);

// SetFilePointer to the end: the file position of a descriptor createFile gave moved to the
// file's end (a writer of the Windows layers that continues a file). False, errno set, on failure.
bool seekToEnd(int fd);

// GetFileSize without its high word: 0xFFFFFFFF on failure and for a file of 4 GiB or more,
// never the low bits of a larger size, which would pass for a wrong, smaller one.
inline constexpr std::uint32_t kInvalidFileSize32 = 0xFFFFFFFFu;
std::uint32_t fileSize32(int fd);

}  // namespace platform::fs

#pragma once
// The replacement a crash handler can make. A handler of a fatal signal may make no
// allocation and take no lock of the program (async-signal-safe), so it cannot use
// AtomicSave.h; these functions keep its rules with system calls alone. What stands at the
// target is replaced only when it is nothing, or a regular file of this user that no other
// program holds (a lock on it: ShareLock.h, OpenFiles.h); a link, a FIFO, a device, a
// folder, another user's file and a held file stay as they are. An old file is never
// emptied or written in place, so a hard link to it keeps its bytes. Nothing here depends on
// the rest of platform/fs: a program built without it (a crash test) compiles this file alone.

#include <cstddef>

namespace platform::fs {

// Makes a new empty file beside target (".<name>.<pid>.part" in its folder, mode 0600,
// open write-only with flags added, such as O_DSYNC) to be put in place by
// putInPlaceInSignalHandler; its path goes into scratch. The descriptor, or -1 with errno set.
int createBesideInSignalHandler(const char* target, int flags, char* scratch, std::size_t scratchSize);

// Puts the file made at made in the place of target (see above); made is removed when it
// may not. False, with errno set (EEXIST for what may not be replaced, EBUSY for a held
// file), when target keeps what stood there.
bool putInPlaceInSignalHandler(const char* made, const char* target);

}  // namespace platform::fs

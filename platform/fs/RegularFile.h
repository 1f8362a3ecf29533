#pragma once
// Opening a file from outside for reading, only when it is a regular file: a FIFO, a
// device (/dev/zero, a serial line) or a socket is refused at once, without waiting for a
// writer and without reading it. The one place where that check is made; readFile and the
// readers that keep a descriptor open both come through here.

#include "platform/fs/Result.h"

#include <cstdint>
#include <string_view>
#include <sys/types.h>

namespace platform::fs {

// On success fd is a blocking, close-on-exec descriptor open for reading and size the
// file's size at the open; the caller closes fd. On failure fd is -1, the message names
// the file and what stands there, and errno tells callers that keep only a descriptor:
// EISDIR for a folder, EINVAL for another file that is not regular, else the open's own.
Result openRegularFile(std::string_view path, int& fd, std::uint64_t& size);

// What a file of this mode is, for messages: "a FIFO", "a character device", "a folder" …
const char* describeFileType(mode_t mode);
// Why a link leads to no file, for messages: "it is a link that leads round to itself" where
// following it comes back to it (a link to itself, two links to each other), else "it is a
// link to a file that does not exist".
const char* describeBrokenLink(std::string_view path);

// Whether a file of this mode is read-only: no write permission bit at all, as Windows' read-
// only attribute. Every writer refuses such a file with EACCES, also for the superuser, whom
// the system's own checks let write anything.
bool isReadOnlyMode(mode_t mode);

}  // namespace platform::fs

#pragma once
// Files that are not regular files, for tests of the readers and savers of outside files:
// a FIFO nobody writes to, a unix-domain socket file, and the check a test makes before it
// goes near a device such as /dev/full or /dev/zero.

#include <string>

namespace testsupport {

// Makes a FIFO at path (no process ever writes to it) and returns path; throws on failure.
std::string makeFifo(const std::string& path);
// Binds a unix-domain socket at path, closes the socket (the file stays) and returns path;
// throws on failure.
std::string makeSocketFile(const std::string& path);
// True only for an existing character device. A test checks this before it uses a device,
// and then only reads it or writes through it, never names it as a file to save or delete.
bool isCharacterDevice(const std::string& path);

}  // namespace testsupport

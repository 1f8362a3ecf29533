#pragma once
// Moving exactly n bytes through an open descriptor: short reads and writes are continued,
// interrupted calls retried. False, with errno set (EIO when the file ended or took nothing),
// when fewer than n bytes moved. A failed write spoils the replacement a descriptor of
// createFile stands for (CreateFile.h): its close keeps the old file.

#include <cstddef>
#include <sys/types.h>

namespace platform::fs {

bool readExactly(int fd, void* buffer, std::size_t count);
bool writeExactly(int fd, const void* buffer, std::size_t count);
// The same at a position, leaving the descriptor's offset alone (pread/pwrite).
bool readExactlyAt(int fd, void* buffer, std::size_t count, off_t offset);
bool writeExactlyAt(int fd, const void* buffer, std::size_t count, off_t offset);
// Copies count bytes of from, starting at fromOffset (from's own offset stays), to to at its
// offset: inside the kernel where the system can (copy_file_range), through a buffer where
// it cannot (another file system type, a pipe, a device).
bool copyExactly(int from, off_t fromOffset, int to, std::size_t count);

}  // namespace platform::fs

#pragma once
// A file that lives in memory only, for a library that writes a file by its name and hides
// its own write errors (Qt's PDF and print engines): it writes here, where no disk can be
// full, and the whole bytes then reach the disk through the replacement (AtomicSave.h), which
// reports every failure and keeps the old file.

#include "platform/fs/Result.h"

#include <string>

namespace platform::fs {

class MemoryFile {
 public:
  MemoryFile();
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // Why no memory file could be made; empty when it was.
  const std::string& error() const { return error_; }
  // A name the library opens (and empties) for writing.
  std::string name() const;
  // What was written, whole.
  Result read(std::string& bytes) const;

 private:
  int fd_ = -1;
  std::string error_;
};

}  // namespace platform::fs

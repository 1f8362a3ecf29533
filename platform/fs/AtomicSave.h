#pragma once
// Saving a file the user could lose: the bytes go to a temporary file in the same
// folder, are flushed to disk, and the temporary file is renamed over the old one.
// On any failure the old file stays as it was and the message names the file.

#include "platform/fs/Result.h"

#include <string>
#include <string_view>

namespace platform::fs {

Result atomicSave(std::string_view path, std::string_view bytes);

// For writers that produce their output piece by piece: write() as often as needed,
// then commit(). Destroyed without commit(), it removes the temporary file.
class AtomicFile {
 public:
  explicit AtomicFile(std::string_view path);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  Result write(std::string_view bytes);
  Result commit();
  // The first failure met (open, write), if any.
  const std::string& error() const { return error_; }

 private:
  std::string path_;
  std::string tempPath_;
  int fd_ = -1;
  std::string error_;
};

// Whole-file read; a failure names the file.
Result readFile(std::string_view path, std::string& bytes);

}  // namespace platform::fs

#pragma once
// Saving a file the user could lose: the bytes go to a temporary file in the same
// folder, are flushed to disk, and the temporary file is renamed over the old one.
// On any failure the old file stays as it was and the message names the file.
// A target that exists and is not a regular file (a device, FIFO, socket or folder, also
// behind a symbolic link) is refused: a rename would put a file in its place.

#include "platform/fs/Result.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::fs {

Result atomicSave(std::string_view path, std::string_view bytes);

// For writers that produce their output piece by piece: write() as often as needed,
// then commit(). Destroyed without commit(), it removes the temporary file.
class AtomicFile {
 public:
  // Scratch: a file only this process uses while it runs (a copy in its private temporary
  // folder) is renamed into place whole but not flushed to disk first.
  enum class Durability { OnDisk, Scratch };
  explicit AtomicFile(std::string_view path, Durability durability = Durability::OnDisk);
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
  std::string given_;
  std::string tempPath_;
  int fd_ = -1;
  std::string error_;
  Durability durability_;
};

// For writers that open and fill a file by its name themselves (buffered writers of other
// libraries): name() is a hidden file beside the target, in the folder of the file a link
// points to, so the final rename stays within one file system. commit() flushes it and
// renames it over the target; destroyed without commit(), it is removed. Until then, and
// after any failure, an old target stays as it was.
class ReplacementFile {
 public:
  explicit ReplacementFile(std::string_view target);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  const std::string& name() const { return replacement_; }
  // Why the target must not be replaced (it exists and is read-only, or is no regular
  // file); empty when it may.
  const std::string& refusal() const { return refusal_; }
  Result commit();
  void discard();

 private:
  std::string target_;
  std::string given_;
  std::string replacement_;
  std::string refusal_;
  bool pending_ = true;
};

// The cap a reader gets when its format names none: text settings files stay far below.
inline constexpr std::size_t kDefaultReadLimit = std::size_t{16} << 20;

// Whole-file read of a file from outside. Only a regular file is read (a FIFO, a device
// such as /dev/zero or a socket is refused without waiting for data), and only when it
// holds at most maxBytes (also while it is being read). A failure names the file.
Result readFile(std::string_view path, std::string& bytes, std::size_t maxBytes = kDefaultReadLimit);

}  // namespace platform::fs

#pragma once
// One folder read entry by entry, each entry with the type the listing gives (readdir's d_type)
// and a status call (not following links) only where the file system leaves the type unknown:
// a question about a big folder ("has it a subfolder?") stops at its first answer and costs no
// status call per entry. listFolder reads through it; the counts of what the calling thread
// has read let tests hold that cost.

#include <dirent.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace platform::fs {

class FolderReader {
 public:
  explicit FolderReader(const std::filesystem::path& folder);
  ~FolderReader();
  FolderReader(const FolderReader&) = delete;
  FolderReader& operator=(const FolderReader&) = delete;

  // The folder could not be opened for a reason other than the user's permission (a folder
  // the user may not read reads as empty, as a listing that skips it would), or a reading of
  // it failed: asked once next() gave false, it tells a whole listing from a cut one.
  bool unreadable() const { return unreadable_; }
  // The next entry but "." and "..": its name (the disk's bytes) and its own type (a link is
  // a link); false at the end.
  bool next(std::string& name, std::filesystem::file_type& type);
  // The inode of the entry next() gave last, as the listing gives it (the name itself: a link
  // is a link); with device(), where the entry was listed.
  std::uint64_t inode() const { return inode_; }
  // The device of the folder (0 when it could not be read).
  std::uint64_t device() const;

 private:
  std::filesystem::file_type typeOf(const dirent& entry) const;

  DIR* folder_;
  bool unreadable_ = false;
  std::uint64_t inode_ = 0;
};

// What FolderReader has read on the calling thread so far: entries, and status calls for
// entries of unknown type. The cost of an operation is the difference.
struct FolderReads {
  std::size_t entries = 0;
  std::size_t statusCalls = 0;
};
FolderReads folderReadsOnThisThread();

}  // namespace platform::fs

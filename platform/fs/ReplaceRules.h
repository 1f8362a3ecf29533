#pragma once
// What a replacement of a file (AtomicSave.h, CopyFile.h) must know about the operation
// that makes it: the files the operation reads, which its targets must never be, and how a
// symbolic link at a target name is met.

#include <memory>
#include <set>
#include <string_view>
#include <sys/types.h>
#include <utility>

namespace platform::fs {

// The files an operation reads, by device and inode: a target that is one of them (under
// any name, through a link, a hard link or a bind mount) is refused before anything is
// written. Copies share their set until one of them adds a file.
class SourceFiles {
 public:
  SourceFiles() = default;
  SourceFiles(std::initializer_list<std::string_view> paths);

  // Adds the file path names (a link followed); a path that names nothing is left out.
  void add(std::string_view path);
  void add(dev_t device, ino_t inode);
  bool contains(dev_t device, ino_t inode) const;
  bool empty() const { return !files_ || files_->empty(); }

 private:
  std::shared_ptr<std::set<std::pair<dev_t, ino_t>>> files_;
};

enum class LinkAtTarget {
  // A user's own document: saving through a link updates the file it names, where the user
  // may keep it on purpose.
  UpdateNamedFile,
  // An operation that writes files into a folder (a folder copy, a conversion, an unpack):
  // the link itself is replaced by the new file, so nothing outside the folder changes.
  Replace,
};

enum class ExistingTarget {
  Replace,
  // The target must not exist: a file standing there, also one that appears while the new
  // data is written, fails the replacement with EEXIST and is kept.
  Keep,
};

struct ReplaceRules {
  LinkAtTarget link = LinkAtTarget::UpdateNamedFile;
  ExistingTarget existing = ExistingTarget::Replace;
  SourceFiles sources;
};

// The rules of an operation that writes into a folder and reads sources.
ReplaceRules intoFolder(SourceFiles sources = {}, ExistingTarget existing = ExistingTarget::Replace);

}  // namespace platform::fs

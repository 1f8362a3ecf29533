#pragma once
// What a replacement of a file (AtomicSave.h, CopyFile.h) must know about the operation
// that makes it: whether it saves the user's document or writes output into a folder (how a
// symbolic link at the target name is met), and the files the operation reads, which its
// targets must never be. There is no default: every writer names its kind and its sources.
// The files the program has open (OpenFiles.h) count among the sources of every writer.

#include <memory>
#include <set>
#include <string_view>
#include <sys/types.h>
#include <utility>

namespace platform::fs {

// The files an operation reads, by device and inode: a target that is one of them (under
// any name, through a link, a hard link or a bind mount) is refused before anything is
// written. Copies share their set until one of them adds a file. There is no empty form to
// forget a list with (`{}` does not compile): an operation that reads no file says so with
// readsNothing(), which is also where a list gathered file by file starts.
class SourceFiles {
 public:
  SourceFiles() = delete;
  SourceFiles(std::initializer_list<std::string_view> paths);

  // Adds the file path names (a link followed); a path that names nothing is left out.
  void add(std::string_view path);
  void add(dev_t device, ino_t inode);
  bool contains(dev_t device, ino_t inode) const;
  bool empty() const { return !files_ || files_->empty(); }

 private:
  friend SourceFiles readsNothing();
  struct Nothing {};
  explicit SourceFiles(Nothing) {}

  std::shared_ptr<std::set<std::pair<dev_t, ino_t>>> files_;
};

// The sources of an operation that reads no file (a new report, a log line, a file made from
// what the user typed), said in so many words.
SourceFiles readsNothing();

enum class LinkAtTarget {
  // A user's own document: saving through a link updates the file it names, where the user
  // may keep it on purpose.
  UpdateNamedFile,
  // An operation that writes files into a folder (a folder copy, a conversion, an unpack,
  // a report, a state file): the link itself is replaced by the new file, so nothing
  // outside the folder changes.
  Replace,
};

enum class ExistingTarget {
  Replace,
  // The target must not exist: a file standing there, also one that appears while the new
  // data is written, fails the replacement with EEXIST and is kept.
  Keep,
};

// Made only by userDocument and intoFolder.
class ReplaceRules {
 public:
  LinkAtTarget link() const { return link_; }
  ExistingTarget existing() const { return existing_; }
  const SourceFiles& sources() const { return sources_; }
  // One more file the operation reads (a copy's source, once open).
  void addSource(dev_t device, ino_t inode) { sources_.add(device, inode); }

 private:
  ReplaceRules(LinkAtTarget link, ExistingTarget existing, SourceFiles sources)
      : link_(link), existing_(existing), sources_(std::move(sources)) {}
  friend ReplaceRules userDocument(SourceFiles sources);
  friend ReplaceRules intoFolder(SourceFiles sources);
  friend ReplaceRules intoFolder(SourceFiles sources, ExistingTarget existing);

  LinkAtTarget link_;
  ExistingTarget existing_;
  SourceFiles sources_;
};

// Saving the user's document (Save, Save As, an export or print the user names): a link at
// the name is the user's file kept elsewhere and is written through.
ReplaceRules userDocument(SourceFiles sources);
// Output into a folder: a link at the name is replaced, never written through.
ReplaceRules intoFolder(SourceFiles sources);
ReplaceRules intoFolder(SourceFiles sources, ExistingTarget existing);

}  // namespace platform::fs

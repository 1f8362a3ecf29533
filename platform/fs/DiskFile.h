#pragma once
// One file as the suite carries it from a list, a dialog, an argument or a setting to what acts
// on it: the disk's bytes (the path every call opens), the drive form the user reads ("C:\数据\
// 测量.tesk", through the drive map, each part as it reads), and, where the entry came from a
// folder's listing, the device and inode it was listed with. Text is made from it only to be
// shown; the file is opened, saved, deleted, renamed, copied, uploaded, imported and
// registered by path(). Before it acts, a command asks stillListed(): a name that now leads to
// another entry (removed, replaced, renamed over) is refused naming the file, never acted on.

#include "platform/fs/FolderListing.h"
#include "platform/fs/Result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::fs {

// Where a name was listed: the device of its folder and the inode of the name itself (a link
// is itself).
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the name at path now (not following a link); none where nothing is there.
std::optional<FileIdentity> identityOf(const std::filesystem::path& path);
// How often a name was looked at on the disk for its identity (identityOf, stillListed) in
// this process: cost tests count the looks a command takes per row.
std::size_t identityLooks();
// How many files were named by a path (DiskFile made from one, not copied) in this process:
// cost tests count the paths a command builds per row.
std::size_t filesNamed();

// What the user reads for a path of the disk: its drive form through the drive map, each part
// as it reads (a part in GBK bytes as its characters), "C:\数据\测量.tesk"; the path as it reads
// where no drive holds it. The one way a message or caption names a file.
std::string shownPath(const std::filesystem::path& path);
// A reason the file layer wrote about path ("cannot read /home/u/a.ipt: …"), with path where it
// stands in it as the user reads it (shownPath).
std::string reasonShowing(std::string reason, const std::filesystem::path& path);
// The same with the form a caller shows path in (a run's drive form, a name in the library's
// code page): every place native stands in reason reads shown.
std::string reasonShowing(std::string reason, std::string_view native, std::string_view shown);

class DiskFile {
 public:
  DiskFile() = default;
  // A file named by its bytes (an argument, a folder the program knows); its identity is the
  // one the name has now, where anything is there.
  explicit DiskFile(std::filesystem::path path);
  // The entry of a listing of folder, with the identity it was listed with.
  static DiskFile listed(const std::filesystem::path& folder, const FolderEntry& entry);
  // A path with the identity it was found with (FileFromText.h).
  DiskFile(std::filesystem::path path, std::optional<FileIdentity> identity);

  bool empty() const { return path_.empty(); }
  // The disk's bytes.
  const std::filesystem::path& path() const { return path_; }
  // What the user reads (shownPath).
  std::string shown() const { return shownPath(path_); }
  // The last part of the name as it reads.
  std::string shownName() const;
  const std::optional<FileIdentity>& identity() const { return identity_; }

  // Whether the name still leads to the entry it was listed or found as: a refusal names the
  // file as the user reads it and why ("C:\数据\a.tesk: No such file or directory", "...: it
  // was replaced by another file since it was listed"). A file known without identity (a new
  // name to save) passes.
  Result stillListed() const;

  friend bool operator==(const DiskFile& a, const DiskFile& b) { return a.path_ == b.path_; }

 private:
  std::filesystem::path path_;
  std::optional<FileIdentity> identity_;
};

}  // namespace platform::fs

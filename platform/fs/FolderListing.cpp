/*
 * Turns directory entries into FolderEntry records, for a whole folder through FolderReader or for
 * a single name through status calls. Both paths take the name, link, folder and hidden fields
 * from describe, so the two must keep sharing it to agree; each adds device and inode itself.
 */
#include "platform/fs/FolderListing.h"

#include "platform/fs/FolderReader.h"

#include <sys/stat.h>

namespace platform::fs {

namespace {

// folder: where the entry is, for a link to be followed.
FolderEntry describe(std::string name, std::filesystem::file_type own, const std::filesystem::path& folder,
                     Links links) {
  FolderEntry entry;
  entry.name = std::move(name);
  entry.link = own == std::filesystem::file_type::symlink;
  std::filesystem::file_type type = own;
  if (entry.link && links == Links::Followed) {
    std::error_code error;
    // The error code keeps a dangling link from throwing; its type is then no directory, so it is
    // listed as a link and not as a folder.
    type = std::filesystem::status(folder / entry.name, error).type();
  }
  entry.folder = type == std::filesystem::file_type::directory;
  entry.hidden = !entry.name.empty() && entry.name[0] == '.';
  return entry;
}

}  // namespace

std::optional<std::vector<FolderEntry>> listFolder(const std::filesystem::path& folder, Links links) {
  if (folder.empty()) return std::nullopt;
  FolderReader reader(folder);
  std::vector<FolderEntry> entries;
  std::string name;
  std::filesystem::file_type type;
  const std::uint64_t device = reader.device();
  while (reader.next(name, type)) {
    entries.push_back(describe(name, type, folder, links));
    entries.back().device = device;
    entries.back().inode = reader.inode();
  }
  // Asked after the loop, so a reading that broke off midway gives no list instead of a short one.
  if (reader.unreadable()) return std::nullopt;
  return entries;
}

std::optional<FolderEntry> folderEntryOf(const std::filesystem::path& folder, const std::string& name, Links links) {
  // Such names do not stand for an entry directly in folder: "a/b" would reach into a subfolder.
  if (folder.empty() || name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
    return std::nullopt;
  const std::filesystem::path at = folder / name;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::symlink_status(at, error);
  if (error || !std::filesystem::exists(status)) return std::nullopt;
  FolderEntry entry = describe(name, status.type(), folder, links);
  struct stat own {};
  // An entry that vanishes since the check above keeps device and inode 0.
  if (::lstat(at.c_str(), &own) == 0) {
    entry.device = own.st_dev;
    entry.inode = own.st_ino;
  }
  return entry;
}

}  // namespace platform::fs

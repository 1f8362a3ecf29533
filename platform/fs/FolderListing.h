#pragma once
// The entries of one folder as the disk holds them: each name its own bytes (UTF-8 as a rule,
// GBK where a program of code page 936 named it), never turned into text, so a path built
// from an entry leads back to its file. The one lister of the file dialogs (platform/ui's
// and the shell lists of the class library); what each shows is its own choice. It reads
// through FolderReader: no status call per entry but for a link followed or an unknown type.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::fs {

struct FolderEntry {
  std::string name;      // the disk's bytes
  bool folder = false;   // a folder, or a link to one when the listing follows links
  bool link = false;     // a symbolic link (to whatever, or dangling)
  bool hidden = false;   // the name starts with a dot
  // Where the entry was listed: the folder's device and the name's own inode (a link's, not
  // its target's); 0 where unknown. DiskFile.h keeps them with the path a list item acts on.
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
};

enum class Links { Kept, Followed };

// The entries of folder ("." and ".." never), unsorted; nullopt when it cannot be read.
// Links::Followed counts a link to a folder as a folder (a dialog enters it); Kept takes the
// link itself (a shell list that must not act through it).
std::optional<std::vector<FolderEntry>> listFolder(const std::filesystem::path& folder, Links links);

// The entry of name in folder as listFolder would give it; nullopt when there is none.
std::optional<FolderEntry> folderEntryOf(const std::filesystem::path& folder, const std::string& name, Links links);

}  // namespace platform::fs

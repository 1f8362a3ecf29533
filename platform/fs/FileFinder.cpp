/*
 * Lists one folder in a single pass during construction and keeps the result. Both constructors
 * end in searchIn, which filters the names by pattern, looks at each match and stores an entry or
 * a dangling link. collect then copies names and paths out of the entries, so it must run after
 * the search.
 */
#include "platform/fs/FileFinder.h"

#include "platform/fs/DriveMap.h"
#include "platform/fs/RegularFile.h"
#include "platform/fs/ShortName.h"
#include "platform/fs/Wildcard.h"
#include "platform/text/Gbk.h"
#include "platform/text/NameSeparators.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>

namespace platform::fs {
namespace {

constexpr std::uint32_t kReadOnly = 0x1;
constexpr std::uint32_t kHidden = 0x2;
constexpr std::uint32_t kDirectory = 0x10;
constexpr std::uint32_t kArchive = 0x20;

FindData findDataOf(const std::string& name, const struct stat& st) {
  FindData data;
  // The bits add up: a read-only dot file gets 0x20 + 0x1 + 0x2 = 0x23.
  data.attributes = S_ISDIR(st.st_mode) ? kDirectory : kArchive;
  if (isReadOnlyMode(st.st_mode)) data.attributes |= kReadOnly;
  if (!name.empty() && name[0] == '.') data.attributes |= kHidden;
  data.creationTime = st.st_ctim.tv_sec;
  data.lastAccessTime = st.st_atim.tv_sec;
  data.lastWriteTime = st.st_mtim.tv_sec;
  data.size = static_cast<std::uint64_t>(st.st_size);
  data.longName = name;
  const std::string shortName = shortName83(name, [](const std::string&) { return false; });
  // Windows leaves the short name empty when the long name is already an 8.3 name.
  if (!text::equalsNoCase(shortName, name)) data.shortName = shortName;
  return data;
}

}  // namespace

CFileFinder::CFileFinder(const std::string& pattern, Listing listing) : pattern_(pattern), listing_(listing) {
  search();
  collect();
}

CFileFinder::CFileFinder(const std::filesystem::path& folder, const std::string& namePattern, Listing listing)
    : pattern_(namePattern), listing_(listing) {
  const std::string native = folder.string();
  // The prefix must end in a slash since names are appended to it directly; "/" gets no second
  // one.
  searchIn(native, native.empty() || native.back() == '/' ? native : native + "/", namePattern);
  collect();
}

void CFileFinder::collect() {
  for (const CFileEntry& entry : entries_) {
    names_.push_back(entry.findData.longName);
    paths_.push_back(entry.fullPath);
  }
}

const CFileEntry* CFileFinder::GetAt(int index) const {
  // Checked before the cast, which would turn a negative index into a huge one.
  if (index < 0 || index >= GetCount()) return nullptr;
  return &entries_[static_cast<std::size_t>(index)];
}

void CFileFinder::search() {
  // The folder ends at the last backslash that stands as a character (never 乗's 0x5C).
  std::size_t slash = std::string::npos;
  // Walks forward over every separator and remembers the last backslash; a '/' is passed over. In
  // "C:\Data\*.*" that is position 7, so the folder is "C:\Data\" and the pattern "*.*".
  for (std::size_t at = text::findNameSeparator(pattern_); at != std::string::npos;
       at = text::findNameSeparator(pattern_, at + 1))
    if (pattern_[at] == '\\') slash = at;
  if (slash == std::string::npos) return;
  const std::string folder = pattern_.substr(0, slash + 1);
  const std::string namePattern = pattern_.substr(slash + 1);
  searchIn(driveToNative(folder), folder, namePattern);
}

void CFileFinder::searchIn(const std::string& nativeFolder, const std::string& folder, const std::string& namePattern) {
  if (nativeFolder.empty()) return;
  // The pointer closes the directory on every way out. dirFd belongs to it and must not be closed
  // separately.
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(nativeFolder.c_str()), closedir);
  if (!dir) return;
  const int dirFd = dirfd(dir.get());
  while (const dirent* found = readdir(dir.get())) {
    const std::string name = found->d_name;
    // Tested before any fstatat, so names that don't match cost no further call and never count as
    // dangling.
    if (!matchWildcard(namePattern, name)) continue;
    struct stat st {};
    // A link is listed as what it names; a link to a folder is a folder, a dangling one is kept apart.
    if (fstatat(dirFd, found->d_name, &st, 0) != 0) {
      // The second call looks at the link itself. An entry deleted since readdir fails here too
      // and is dropped silently, while a link that loops is recorded as dangling.
      if (fstatat(dirFd, found->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) dangling_.push_back(name);
      continue;
    }
    if (S_ISDIR(st.st_mode) && listing_ == Listing::FilesOnly) continue;
    entries_.push_back({findDataOf(name, st), folder + name});
  }
}

}  // namespace platform::fs

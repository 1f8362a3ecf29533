/*
 * Answers the explorer's questions about drives and folders from the drive map and the disk,
 * keeping nothing between calls. Listing a folder and asking whether it has sub-items both run
 * through eachShown, which drops what classify or the filter refuses and hands the rest to a
 * visitor, so the two agree on what is shown. Drive questions first turn the letter into its
 * folder, and an empty folder stands for a letter the map does not hold.
 */
#include "data-exchange/application/explorer/DriveListing.h"

#include "data-exchange/application/fileutil/FileState.h"
#include "data-exchange/application/fileutil/PathNames.h"
#include "platform/fs/DriveMap.h"
#include "platform/text/Gbk.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace explorer {
namespace {

// The folder of a drive as the drive map holds it; empty for a letter it does not hold.
std::string driveFolder(char letter) {
  const std::optional<platform::fs::Drive> d = platform::fs::drive(letter);
  return d ? d->folder : std::string();
}

// Read-only means that none of the three write bits is set: 0444 is, 0644 is not. Whether this
// process may write is not asked.
bool readOnlyMode(const struct stat& st) { return (st.st_mode & 0222) == 0; }

// What stands at native (an entry of a listed folder), seen without following a link: a
// shown folder or file.
bool classify(const std::string& native, ListedEntry& entry) {
  struct stat st {};
  if (::lstat(native.c_str(), &st) != 0) return false;
  // lstat reports a link as a link, so links fail this test along with sockets, pipes and devices.
  if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) return false;
  if (fileutil::IsNativeFileHidden(native)) return false;
  entry.folder = S_ISDIR(st.st_mode);
  entry.readOnly = readOnlyMode(st);
  entry.device = static_cast<std::uint64_t>(st.st_dev);
  entry.inode = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

// Only files come here. Folders skip the filter, or a filter for one extension would hide the way
// down to the matching files.
bool fileShown(const ListedEntry& entry, bool showFiles, const std::string& filter) {
  return showFiles && fileutil::MatchExtension(entry.name, filter);
}

// Runs visit on every shown entry of the folder until it answers false; false when the
// folder cannot be read.
bool eachShown(const std::string& native, bool showFiles, const std::string& filter,
               const std::function<bool(const ListedEntry&)>& visit) {
  if (native.empty()) return false;
  DIR* dir = ::opendir(native.c_str());
  if (dir == nullptr) return false;
  // The root already ends in a slash and must not get a second one.
  const std::string within = native.back() == '/' ? native : native + "/";
  while (const dirent* d = ::readdir(dir)) {
    // The name is copied because the next readdir may overwrite the entry it came from.
    const std::string name = d->d_name;
    if (name == "." || name == "..") continue;
    ListedEntry entry;
    entry.name = name;
    if (!classify(within + name, entry)) continue;
    if (!entry.folder && !fileShown(entry, showFiles, filter)) continue;
    // Leaving the loop, not the function, lets closedir run when the visitor has seen enough.
    if (!visit(entry)) break;
  }
  ::closedir(dir);
  // True means the folder could be opened, even if nothing in it was shown or the visitor stopped
  // early.
  return true;
}

void sortByName(std::vector<ListedEntry>& entries) {
  // Names that differ only in case, such as Job and JOB, compare equal and keep the order the disk
  // gave them.
  std::stable_sort(entries.begin(), entries.end(), [](const ListedEntry& a, const ListedEntry& b) {
    return platform::text::compareNoCase(a.name, b.name) < 0;
  });
}

}  // namespace

int driveIndexOf(const std::string& path) {
  // The cast keeps toupper defined for bytes above 127. "c:\Data" gives 2. The first character is
  // not checked to be a letter, so the path must be in drive form.
  return path.empty() ? -1 : std::toupper(static_cast<unsigned char>(path[0])) - 'A';
}

std::vector<LogicalDrive> logicalDrives() {
  std::vector<LogicalDrive> list;
  for (const platform::fs::Drive& d : platform::fs::drives())
    list.push_back(LogicalDrive{d.letter, d.removable ? DriveKind::Removable : DriveKind::Fixed});
  return list;
}

DriveKind driveKind(char letter) {
  const auto d = platform::fs::drive(letter);
  if (!d) return DriveKind::Unknown;
  return d->removable ? DriveKind::Removable : DriveKind::Fixed;
}

// Only the letter is tested, in either case. Whether the drive is removable has to be asked
// through driveKind.
bool isMemoryCardLetter(char letter) { return std::toupper(static_cast<unsigned char>(letter)) > 'B'; }

bool mediumPresent(char letter) {
  const std::string native = driveFolder(letter);
  if (native.empty()) return false;
  DIR* dir = ::opendir(native.c_str());
  if (dir == nullptr) return false;
  ::closedir(dir);
  return true;
}

int volumeSerial(char letter) {
  const std::string native = driveFolder(letter);
  struct stat st {};
  // stat follows links, unlike classify, so a drive folder that is itself a link is judged by its
  // target.
  if (native.empty() || ::stat(native.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return -1;
  // The product is taken before the exclusive or: device 1 and inode 2 give 1000003 ^ 2 = 1000001.
  const unsigned long long mix = static_cast<unsigned long long>(st.st_dev) * 1000003ULL ^ st.st_ino;
  // Clearing the sign bit keeps the result from ever being -1, which is the failure answer.
  return static_cast<int>(mix & 0x7FFFFFFF);
}

FolderListing listFolder(const std::string& folder, bool showFiles, const std::string& filter) {
  FolderListing listing;
  listing.readable = eachShown(folder, showFiles, filter, [&](const ListedEntry& entry) {
    (entry.folder ? listing.folders : listing.files).push_back(entry);
    return true;
  });
  sortByName(listing.folders);
  sortByName(listing.files);
  return listing;
}

bool hasSubItems(const std::string& folder, bool showFiles, const std::string& filter) {
  bool found = false;
  // The result is not needed: an unreadable folder leaves found false, just like an empty one.
  eachShown(folder, showFiles, filter, [&](const ListedEntry&) {
    found = true;
    return false;
  });
  return found;
}

std::string joinPath(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : fileutil::PathWithBackslash(folder) + name;
}

std::string DriveFolderOf(char letter) { return driveFolder(letter); }

// Joins with a slash, for the disk's own paths, where joinPath uses a backslash for drive paths.
// "/" and "a" give "/a".
std::string nativeJoin(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace explorer

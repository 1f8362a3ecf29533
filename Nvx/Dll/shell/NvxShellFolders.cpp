/*
 * Reads folders through platform/fs and gives back names that can safely be joined to a folder
 * path again, and makes and renames items without touching what exists. Listings and single
 * lookups apply the same two tests, the separator test on the name and listed() on the entry, so
 * they agree on what is visible. Failure to read is told apart from an empty folder by nullopt,
 * and renaming or making a folder leaves its reason in errno for the caller.
 */
#include "Nvx/Dll/shell/NvxShellFolders.h"
#include "platform/fs/FolderListing.h"
#include "platform/fs/FolderReader.h"
#include "platform/fs/MoveFile.h"
#include "platform/text/NameSeparators.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <filesystem>

namespace {

NvxFolderEntry nvxEntryOf(const platform::fs::FolderEntry& entry) {
  NvxFolderEntry nvx;
  nvx.name = entry.name;
  nvx.bFolder = entry.folder;
  nvx.bHidden = entry.hidden;
  nvx.bLink = entry.link;
  return nvx;
}

// A folder passes whatever bNonFolders says, but a hidden one still needs bHidden: ".git" is left
// out with bNonFolders true and bHidden false.
bool listed(const NvxFolderEntry& entry, bool bNonFolders, bool bHidden) {
  return (entry.bFolder || bNonFolders) && (!entry.bHidden || bHidden);
}

}  // namespace

// The counters belong to the calling thread, so the reads of a worker do not show up in the window
// thread's figures.
NvxFolderReads NvxFolderReadsOnThisThread() {
  const platform::fs::FolderReads reads = platform::fs::folderReadsOnThisThread();
  return {reads.entries, reads.statusCalls};
}

std::optional<NvxFolderEntry> NvxFolderEntryOf(const std::string& native, const std::string& name, bool bNonFolders,
                                               bool bHidden) {
  // The name is tested before the disk is asked, since ".." or "a/b" joined to the folder would
  // look at an item outside it.
  if (native.empty() || !NvxIsPlainItemName(name)) return std::nullopt;
  const std::optional<platform::fs::FolderEntry> found =
      platform::fs::folderEntryOf(native, name, platform::fs::Links::Kept);
  if (!found) return std::nullopt;
  NvxFolderEntry entry = nvxEntryOf(*found);
  if (!listed(entry, bNonFolders, bHidden)) return std::nullopt;
  return entry;
}

bool NvxIsRealFolder(const std::string& native) {
  std::error_code error;
  // symlink_status looks at the link itself, and with an error code it does not throw: a path that
  // is gone or cannot be read has another type and answers false.
  return !native.empty() && std::filesystem::symlink_status(native, error).type() == std::filesystem::file_type::directory;
}

bool NvxIsSymbolicLink(const std::string& native) {
  std::error_code error;
  return !native.empty() && std::filesystem::symlink_status(native, error).type() == std::filesystem::file_type::symlink;
}

std::optional<std::vector<NvxFolderEntry>> NvxListFolderEntries(const std::string& native, bool bNonFolders,
                                                                bool bHidden) {
  if (native.empty()) return std::nullopt;
  const std::optional<std::vector<platform::fs::FolderEntry>> onDisk =
      platform::fs::listFolder(native, platform::fs::Links::Kept);
  if (!onDisk) return std::nullopt;
  std::vector<NvxFolderEntry> entries;
  for (const platform::fs::FolderEntry& found : *onDisk) {
    // A name holding a backslash would address another item in drive-letter form ("a\b"
    // is "b" in "a"): it is left out, so nothing can act on the wrong item through it. The
    // second byte of a GBK character (乗 is 0x81 0x5C) is no backslash.
    if (platform::text::findNameSeparator(found.name) != std::string::npos) continue;
    NvxFolderEntry entry = nvxEntryOf(found);
    if (listed(entry, bNonFolders, bHidden)) entries.push_back(std::move(entry));
  }
  return entries;
}

std::optional<std::vector<std::string>> NvxListFolders(const std::string& native) {
  return NvxListFolders(native, [] { return true; });
}

std::optional<std::vector<std::string>> NvxListFolders(const std::string& native,
                                                       const std::function<bool()>& goOn) {
  if (native.empty()) return std::nullopt;
  platform::fs::FolderReader reader(native);
  std::vector<std::string> names;
  std::string name;
  std::filesystem::file_type type;
  while (reader.next(name, type)) {
    // Asked after an entry was read and before it is used, so a stop also throws away the names
    // gathered so far; a partial list would look like a complete one.
    if (!goOn()) return std::nullopt;
    // As NvxListFolderEntries lists folders: real ones (a link is not), no name holding a
    // backslash.
    if (type == std::filesystem::file_type::directory && platform::text::findNameSeparator(name) == std::string::npos)
      names.push_back(name);
  }
  // next() ends the loop both at the end of the folder and on a failure, so only this test keeps a
  // failed read from passing as a short list.
  if (reader.unreadable()) return std::nullopt;
  return names;
}

NvxFolderAnswer NvxFolderHasSomethingToDisplayWithin(const std::string& native, bool bNonFoldersToo,
                                                     std::size_t maxEntries) {
  if (native.empty()) return NvxFolderAnswer::No;
  platform::fs::FolderReader reader(native);
  std::string name;
  std::filesystem::file_type type;
  // Names that are skipped use up the limit too. With maxEntries 3 and a folder of three files, a
  // folders-only question ends in NotYet, because the fourth read that would find the end is not
  // made; a limit of 0 gives NotYet at once.
  for (std::size_t read = 0; read < maxEntries; ++read) {
    // The end of the folder and a folder that cannot be read both come out as No here.
    if (!reader.next(name, type)) return NvxFolderAnswer::No;
    // What the listings leave out (a name holding a backslash) is nothing to show.
    if (platform::text::findNameSeparator(name) != std::string::npos) continue;
    if (bNonFoldersToo || type == std::filesystem::file_type::directory) return NvxFolderAnswer::Yes;
  }
  return NvxFolderAnswer::NotYet;
}

bool NvxFolderHasSomethingToDisplay(const std::string& native, bool bNonFoldersToo) {
  // The largest std::size_t stands for no limit, so the answer is in practice Yes or No.
  return NvxFolderHasSomethingToDisplayWithin(native, bNonFoldersToo, static_cast<std::size_t>(-1)) ==
         NvxFolderAnswer::Yes;
}

bool NvxIsPlainItemName(const std::string& name) {
  // A NUL is refused because the system calls take C strings: mkdir would see "a" for a name of
  // "a", NUL, "b" and make another item than the one asked for.
  if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos) return false;
  // The second byte of a GBK character (乗 is 0x81 0x5C) is no backslash: the listing keeps
  // such names, so a name it lists is plain.
  return platform::text::findNameSeparator(name) == std::string::npos;
}

bool NvxRenameNoReplace(const std::string& fromNative, const std::string& toNative) {
  if (fromNative.empty() || toNative.empty()) return false;
  const platform::fs::Result moved = platform::fs::moveFile(fromNative, toNative, platform::fs::ExistingTarget::Keep);
  // A failed move must leave a reason behind, so one that carries no code is reported as EIO. The
  // empty-path return above sets no errno; a caller that reads it has to clear it first, as
  // RenameItem does.
  if (!moved) errno = moved.code != 0 ? moved.code : EIO;
  return moved.ok;
}

std::optional<std::string> NvxMakeNewFolder(const std::string& native, const std::string& baseName) {
  constexpr int kMaxNewFolderNumber = 10000;
  if (native.empty() || !NvxIsPlainItemName(baseName)) return std::nullopt;
  for (int number = 1; number <= kMaxNewFolderNumber; ++number) {
    // The plain name is tried first, then numbers from 2 up: with "New" and "New (2)" taken, the
    // third round makes "New (3)".
    const std::string candidate = number == 1 ? baseName : baseName + " (" + std::to_string(number) + ")";
    if (::mkdir((native + "/" + candidate).c_str(), 0777) == 0) return candidate;
    // Only a taken name is worth another try. A full disk or missing rights would fail the same
    // way for each number, so the loop ends with mkdir's errno still set for MakeNewFolder to
    // show.
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

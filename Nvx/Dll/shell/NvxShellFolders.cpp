#include "Nvx/Dll/shell/NvxShellFolders.h"
#include "platform/text/NameSeparators.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include <filesystem>

namespace {

thread_local NvxFolderReads readsOnThisThread;

void describe(NvxFolderEntry& entry, std::filesystem::file_type type) {
  entry.bFolder = type == std::filesystem::file_type::directory;
  entry.bLink = type == std::filesystem::file_type::symlink;
  entry.bHidden = !entry.name.empty() && entry.name[0] == '.';
}

bool listed(const NvxFolderEntry& entry, bool bNonFolders, bool bHidden) {
  return (entry.bFolder || bNonFolders) && (!entry.bHidden || bHidden);
}

// An open folder read entry by entry, each with the type the listing gives; a status call
// (not following links) only for an entry whose type the file system leaves unknown.
class FolderReader {
 public:
  explicit FolderReader(const std::string& native) : folder_(::opendir(native.c_str())) {
    // A folder the user may not read shows as empty, as a listing that skips it would.
    if (!folder_) unreadable_ = errno != EACCES && errno != EPERM;
  }
  ~FolderReader() {
    if (folder_) ::closedir(folder_);
  }
  FolderReader(const FolderReader&) = delete;
  FolderReader& operator=(const FolderReader&) = delete;

  bool unreadable() const { return unreadable_; }
  // The next entry but "." and "..": its name and type; false at the end.
  bool next(std::string& name, std::filesystem::file_type& type) {
    while (folder_) {
      const dirent* entry = ::readdir(folder_);
      if (!entry) return false;
      if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
      ++readsOnThisThread.entries;
      name = entry->d_name;
      type = typeOf(*entry);
      return true;
    }
    return false;
  }

 private:
  std::filesystem::file_type typeOf(const dirent& entry) const {
    switch (entry.d_type) {
      case DT_DIR: return std::filesystem::file_type::directory;
      case DT_LNK: return std::filesystem::file_type::symlink;
      case DT_REG: return std::filesystem::file_type::regular;
      case DT_FIFO: return std::filesystem::file_type::fifo;
      case DT_SOCK: return std::filesystem::file_type::socket;
      case DT_CHR: return std::filesystem::file_type::character;
      case DT_BLK: return std::filesystem::file_type::block;
      default: break;
    }
    ++readsOnThisThread.statusCalls;
    struct stat status {};
    if (::fstatat(::dirfd(folder_), entry.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
      return std::filesystem::file_type::not_found;
    if (S_ISDIR(status.st_mode)) return std::filesystem::file_type::directory;
    if (S_ISLNK(status.st_mode)) return std::filesystem::file_type::symlink;
    return std::filesystem::file_type::regular;
  }

  DIR* folder_;
  bool unreadable_ = false;
};

}  // namespace

NvxFolderReads NvxFolderReadsOnThisThread() { return readsOnThisThread; }

std::optional<NvxFolderEntry> NvxFolderEntryOf(const std::string& native, const std::string& name, bool bNonFolders,
                                               bool bHidden) {
  if (native.empty() || !NvxIsPlainItemName(name)) return std::nullopt;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::symlink_status(native + "/" + name, error);
  if (error || !std::filesystem::exists(status)) return std::nullopt;
  NvxFolderEntry entry;
  entry.name = name;
  describe(entry, status.type());
  if (!listed(entry, bNonFolders, bHidden)) return std::nullopt;
  return entry;
}

bool NvxIsRealFolder(const std::string& native) {
  std::error_code error;
  return !native.empty() && std::filesystem::symlink_status(native, error).type() == std::filesystem::file_type::directory;
}

bool NvxIsSymbolicLink(const std::string& native) {
  std::error_code error;
  return !native.empty() && std::filesystem::symlink_status(native, error).type() == std::filesystem::file_type::symlink;
}

std::optional<std::vector<NvxFolderEntry>> NvxListFolderEntries(const std::string& native, bool bNonFolders,
                                                                bool bHidden) {
  if (native.empty()) return std::nullopt;
  FolderReader reader(native);
  if (reader.unreadable()) return std::nullopt;
  std::vector<NvxFolderEntry> entries;
  NvxFolderEntry entry;
  std::filesystem::file_type type;
  while (reader.next(entry.name, type)) {
    // A name holding a backslash would address another item in drive-letter form ("a\b"
    // is "b" in "a"): it is left out, so nothing can act on the wrong item through it. The
    // second byte of a GBK character (乗 is 0x81 0x5C) is no backslash.
    if (platform::text::findNameSeparator(entry.name) != std::string::npos) continue;
    describe(entry, type);
    if (listed(entry, bNonFolders, bHidden)) entries.push_back(entry);
  }
  return entries;
}

std::optional<std::vector<std::string>> NvxListFolders(const std::string& native) {
  const std::optional<std::vector<NvxFolderEntry>> entries = NvxListFolderEntries(native, false, true);
  if (!entries) return std::nullopt;
  std::vector<std::string> names;
  for (const NvxFolderEntry& entry : *entries) names.push_back(entry.name);
  return names;
}

NvxFolderAnswer NvxFolderHasSomethingToDisplayWithin(const std::string& native, bool bNonFoldersToo,
                                                     std::size_t maxEntries) {
  if (native.empty()) return NvxFolderAnswer::No;
  FolderReader reader(native);
  std::string name;
  std::filesystem::file_type type;
  for (std::size_t read = 0; read < maxEntries; ++read) {
    if (!reader.next(name, type)) return NvxFolderAnswer::No;
    if (bNonFoldersToo || type == std::filesystem::file_type::directory) return NvxFolderAnswer::Yes;
  }
  return NvxFolderAnswer::NotYet;
}

bool NvxFolderHasSomethingToDisplay(const std::string& native, bool bNonFoldersToo) {
  return NvxFolderHasSomethingToDisplayWithin(native, bNonFoldersToo, static_cast<std::size_t>(-1)) ==
         NvxFolderAnswer::Yes;
}

bool NvxIsPlainItemName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos) return false;
  // The second byte of a GBK character (乗 is 0x81 0x5C) is no backslash: the listing keeps
  // such names, so a name it lists is plain.
  return platform::text::findNameSeparator(name) == std::string::npos;
}

bool NvxRenameNoReplace(const std::string& fromNative, const std::string& toNative) {
  if (fromNative.empty() || toNative.empty()) return false;
  return ::renameat2(AT_FDCWD, fromNative.c_str(), AT_FDCWD, toNative.c_str(), RENAME_NOREPLACE) == 0;
}

std::optional<std::string> NvxMakeNewFolder(const std::string& native, const std::string& baseName) {
  constexpr int kMaxNewFolderNumber = 10000;
  if (native.empty() || !NvxIsPlainItemName(baseName)) return std::nullopt;
  for (int number = 1; number <= kMaxNewFolderNumber; ++number) {
    const std::string candidate = number == 1 ? baseName : baseName + " (" + std::to_string(number) + ")";
    if (::mkdir((native + "/" + candidate).c_str(), 0777) == 0) return candidate;
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

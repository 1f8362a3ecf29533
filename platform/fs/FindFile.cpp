/*
 * Answers a Windows-style directory search from a CFileFinder, walked by an index that only moves
 * forward. Both ways to start a search end in FindFirstFileIn, which creates the search object.
 * First and later matches alike come from advance, which passes over entries that do not fit the
 * record and remembers the disk name behind the one it filled. The caller owns the handle and must
 * give it to FindClose once, after which it must not be used.
 */
#include "platform/fs/FindFile.h"

#include "platform/fs/AnsiPath.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/FileFinder.h"
#include "platform/fs/WindowsError.h"
#include "platform/text/Gbk.h"
#include "platform/text/Codepage.h"
#include "platform/text/GbkPath.h"
#include "platform/text/ShownName.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace platform::fs {

// The state behind a handle. diskName changes only when a record is filled, so after a search has
// run out FindDiskPath still names the last match.
struct FindSearch {
  std::unique_ptr<CFileFinder> finder;
  std::string folder;  // native, without a trailing slash (the root stays "/")
  FindNames names = FindNames::LeadingBack;
  int next = 0;
  std::string diskName;
  std::string pathOf(const std::string& name) const { return folder == "/" ? folder + name : folder + "/" + name; }
};

namespace {

// lstat does not follow links, so a dangling link counts as a name that is taken.
bool onDisk(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// The name as engine text when that text opens it again: GBK holds it, it holds no backslash
// (on this disk "a\b.tesk" is one name; a Windows path built from it would reach into a
// subfolder "a"), and, in GBK bytes, no UTF-8 twin beside it takes its text.
std::optional<std::string> textLeadingBack(const FindSearch& search, const std::string& name) {
  std::optional<std::string> text = text::gbkFromDiskName(name);
  if (!text || text::gbkFindFirstOf(*text, "\\") != std::string::npos) return std::nullopt;
  const std::optional<std::filesystem::path> spelled = text::pathFromGbk(*text);
  // A name whose text spells other bytes is still accepted while nothing in this folder stands
  // under that other spelling.
  if (!spelled || (spelled->native() != name && onDisk(search.pathOf(spelled->native())))) return std::nullopt;
  return text;
}

std::optional<std::string> nameText(const FindSearch& search, const std::string& name) {
  std::optional<std::string> text = textLeadingBack(search, name);
  // Reached only when no text leads back, so a name that has one reads the same in both modes.
  if (!text && search.names == FindNames::Every) text = text::utf8ToGbk(text::shownName(name));
  return text;
}

bool fill(const FindSearch& search, const CFileEntry& entry, WIN32_FIND_DATAA& data) {
  const FindData& found = entry.findData;
  const std::optional<std::string> name = nameText(search, found.longName);
  // Tested before data is touched, so a skipped entry leaves the caller's record as it was. The
  // length is in GBK bytes, and >= keeps room for the closing null: 259 bytes fit the 260 of
  // cFileName, 260 do not.
  if (!name || name->size() >= sizeof data.cFileName || found.shortName.size() >= sizeof data.cAlternateFileName)
    return false;
  data = WIN32_FIND_DATAA{};
  data.dwFileAttributes = found.attributes;
  data.ftCreationTime = fileTimeOf(found.creationTime);
  data.ftLastAccessTime = fileTimeOf(found.lastAccessTime);
  data.ftLastWriteTime = fileTimeOf(found.lastWriteTime);
  // A size of 4294967301 bytes (2^32 + 5) gives high 1 and low 5.
  data.nFileSizeHigh = static_cast<std::uint32_t>(found.size >> 32);
  data.nFileSizeLow = static_cast<std::uint32_t>(found.size & 0xFFFFFFFFu);
  std::memcpy(data.cFileName, name->c_str(), name->size() + 1);
  std::memcpy(data.cAlternateFileName, found.shortName.c_str(), found.shortName.size() + 1);
  return true;
}

// The next entry that fits the record; false when none is left.
bool advance(FindSearch& search, WIN32_FIND_DATAA& data) {
  while (const CFileEntry* entry = search.finder->GetAt(search.next)) {
    // Stepped before the entry is tried, so one that does not fit is not met again.
    ++search.next;
    if (fill(search, *entry, data)) {
      search.diskName = entry->findData.longName;
      return true;
    }
  }
  return false;
}

void setError(std::uint32_t* error, std::uint32_t code) {
  if (error) *error = code;
}

}  // namespace

FILETIME fileTimeOf(std::int64_t unixSeconds) {
  constexpr std::int64_t kSecondsFrom1601 = 11644473600;
  const std::int64_t seconds = unixSeconds + kSecondsFrom1601;
  // Without the clamp a time before 1601 would wrap to a huge unsigned count. Unix time 0 gives
  // 116444736000000000 ticks, which are then split into two 32-bit halves.
  const std::uint64_t ticks = seconds > 0 ? static_cast<std::uint64_t>(seconds) * 10000000u : 0;
  return FILETIME{static_cast<std::uint32_t>(ticks & 0xFFFFFFFFu), static_cast<std::uint32_t>(ticks >> 32)};
}

FindHandle FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data, std::uint32_t* error, FindNames names) {
  if (!pattern || !data) {
    setError(error, kErrorInvalidParameter);
    return kInvalidFindHandle;
  }
  // The folder ends at the last separator that stands as a character (never 乗's 0x5C).
  const std::string_view text(pattern);
  const std::size_t slash = text::gbkFindLastOf(text, "\\/");
  const std::optional<std::filesystem::path> namePattern =
      text::pathFromGbk(slash == std::string::npos ? text : text.substr(slash + 1));
  // The whole text is checked as well as the name, so a folder part that is no GBK text is
  // reported as an invalid name and not as a missing folder.
  if (!namePattern || !text::pathFromGbk(text)) {
    setError(error, kErrorInvalidName);
    return kInvalidFindHandle;
  }
  // The folder the text names (FileFromText.h: a part in GBK bytes by those bytes).
  const std::string folder = slash == std::string::npos ? std::string() : pathOfGbkText(text.substr(0, slash + 1)).native();
  return FindFirstFileIn(folder, text.substr(slash == std::string::npos ? 0 : slash + 1), data, error, names);
}

FindHandle FindFirstFileIn(const std::string& nativeFolder, std::string_view namePattern, WIN32_FIND_DATAA* data,
                           std::uint32_t* error, FindNames names) {
  const std::optional<std::filesystem::path> pattern = text::pathFromGbk(namePattern);
  if (!data || !pattern) {
    setError(error, data ? kErrorInvalidName : kErrorInvalidParameter);
    return kInvalidFindHandle;
  }
  std::string folder = nativeFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  struct stat info {};
  // Checked before the search starts, to tell a missing folder from one without a match.
  if (folder.empty() || ::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    setError(error, kErrorPathNotFound);
    return kInvalidFindHandle;
  }
  auto search = std::make_unique<FindSearch>();
  search->folder = folder;
  search->names = names;
  search->finder = std::make_unique<CFileFinder>(folder + "\\" + pattern->native(), Listing::FilesAndFolders);
  // On this return the unique_ptr frees the search, so a failed start leaves nothing to close.
  if (!advance(*search, *data)) {
    setError(error, kErrorFileNotFound);
    return kInvalidFindHandle;
  }
  setError(error, kErrorSuccess);
  return search.release();
}

bool FindNextFileA(FindHandle search, WIN32_FIND_DATAA* data, std::uint32_t* error) {
  if (!search || !data) {
    setError(error, kErrorInvalidHandle);
    return false;
  }
  if (advance(*search, *data)) return true;
  setError(error, kErrorNoMoreFiles);
  return false;
}

std::string FindDiskPath(FindHandle search) { return search ? search->pathOf(search->diskName) : std::string(); }

bool FindClose(FindHandle search) {
  if (!search) return false;
  delete search;
  return true;
}

}  // namespace platform::fs

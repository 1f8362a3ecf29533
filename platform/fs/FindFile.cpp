#include "platform/fs/FindFile.h"

#include "platform/fs/DriveMap.h"
#include "platform/fs/FileFinder.h"
#include "platform/fs/WindowsError.h"
#include "platform/text/Gbk.h"
#include "platform/text/GbkPath.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace platform::fs {

struct FindSearch {
  std::unique_ptr<CFileFinder> finder;
  int next = 0;
};

namespace {

// A name GBK cannot hold, or whose GBK text holds a backslash (on this disk "a\b.tesk" is one
// name; a Windows path built from it would reach into a subfolder "a"), is no name of this
// search.
bool fill(const CFileEntry& entry, WIN32_FIND_DATAA& data) {
  const FindData& found = entry.findData;
  const std::optional<std::string> name = text::gbkFromPath(found.longName);
  if (!name || text::gbkFindFirstOf(*name, "\\") != std::string::npos || name->size() >= sizeof data.cFileName ||
      found.shortName.size() >= sizeof data.cAlternateFileName)
    return false;
  data = WIN32_FIND_DATAA{};
  data.dwFileAttributes = found.attributes;
  data.ftCreationTime = fileTimeOf(found.creationTime);
  data.ftLastAccessTime = fileTimeOf(found.lastAccessTime);
  data.ftLastWriteTime = fileTimeOf(found.lastWriteTime);
  data.nFileSizeHigh = static_cast<std::uint32_t>(found.size >> 32);
  data.nFileSizeLow = static_cast<std::uint32_t>(found.size & 0xFFFFFFFFu);
  std::memcpy(data.cFileName, name->c_str(), name->size() + 1);
  std::memcpy(data.cAlternateFileName, found.shortName.c_str(), found.shortName.size() + 1);
  return true;
}

// The next entry that fits the record; false when none is left.
bool advance(FindSearch& search, WIN32_FIND_DATAA& data) {
  while (const CFileEntry* entry = search.finder->GetAt(search.next)) {
    ++search.next;
    if (fill(*entry, data)) return true;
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
  const std::uint64_t ticks = seconds > 0 ? static_cast<std::uint64_t>(seconds) * 10000000u : 0;
  return FILETIME{static_cast<std::uint32_t>(ticks & 0xFFFFFFFFu), static_cast<std::uint32_t>(ticks >> 32)};
}

FindHandle FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data, std::uint32_t* error) {
  if (!pattern || !data) {
    setError(error, kErrorInvalidParameter);
    return kInvalidFindHandle;
  }
  const std::optional<std::filesystem::path> utf8 = text::pathFromGbk(pattern);
  if (!utf8) {
    setError(error, kErrorInvalidName);
    return kInvalidFindHandle;
  }
  std::string text = utf8->string();
  for (char& c : text)
    if (c == '/') c = '\\';
  const std::size_t slash = text.rfind('\\');
  struct stat folder {};
  const std::string nativeFolder = slash == std::string::npos ? std::string() : driveToNative(text.substr(0, slash + 1));
  if (nativeFolder.empty() || ::stat(nativeFolder.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
    setError(error, kErrorPathNotFound);
    return kInvalidFindHandle;
  }
  auto search = std::make_unique<FindSearch>();
  search->finder = std::make_unique<CFileFinder>(text, Listing::FilesAndFolders);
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

bool FindClose(FindHandle search) {
  if (!search) return false;
  delete search;
  return true;
}

}  // namespace platform::fs

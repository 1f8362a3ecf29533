#include "Components/Brevin/rinex/ExtractionTarget.h"

#include "platform/fs/Path.h"
#include "platform/text/Codepage.h"
#include "platform/text/Gbk.h"
#include "platform/text/GbkPath.h"
#include "platform/fs/FileFromText.h"

#include <cerrno>
#include <sys/stat.h>

namespace rinex {

namespace {

constexpr std::string_view kSeparators = "/\\";

// The first separator standing as a character at or after pos; the name's end when none does.
std::size_t nextSeparator(std::string_view name, std::size_t pos, EntryNameCoding coding) {
  const std::size_t at = coding == EntryNameCoding::CodePage ? platform::text::gbkFindFirstOf(name, kSeparators, pos)
                                                             : name.find_first_of(kSeparators, pos);
  return at == std::string_view::npos ? name.size() : at;
}

// The part as a path component: a code-page text as UTF-8, other bytes as they are; empty
// when the component would hold a separator.
std::string pathPart(std::string_view part, EntryNameCoding coding) {
  std::string component(part);
  if (coding == EntryNameCoding::CodePage) {
    if (const auto utf8 = platform::text::gbkToUtf8Strict(part)) component = *utf8;
  }
  return component.find_first_of(kSeparators) == std::string::npos ? component : std::string();
}

}  // namespace

EntryNameCoding entryNameCoding(std::string_view name, bool flaggedUtf8) {
  if (flaggedUtf8 || platform::text::utf8ToUtf16Strict(name)) return EntryNameCoding::Utf8;
  return EntryNameCoding::CodePage;
}

std::string safeEntryName(std::string_view name, EntryNameCoding coding) {
  if (name.empty() || platform::fs::isSeparator(name.front())) return {};
  if (name.size() >= 2 && name[1] == ':') return {};
  std::string joined;
  std::size_t at = 0;
  while (at <= name.size()) {
    const std::size_t end = nextSeparator(name, at, coding);
    const std::string_view part = name.substr(at, end - at);
    if (part == "..") return {};
    if (!part.empty() && part != ".") {
      const std::string component = pathPart(part, coding);
      if (component.empty()) return {};
      if (!joined.empty()) joined += '/';
      joined += component;
    }
    at = end + 1;
  }
  return joined;
}

std::string safeFileName(std::string_view name, EntryNameCoding coding) {
  if (nextSeparator(name, 0, coding) != name.size()) return {};
  return safeEntryName(name, coding);
}

bool isFolderEntryName(std::string_view name, EntryNameCoding coding) {
  if (name.empty()) return false;
  if (coding == EntryNameCoding::CodePage) return platform::text::gbkFindLastOf(name, kSeparators) == name.size() - 1;
  return platform::fs::isSeparator(name.back());
}

namespace {

// 0: a folder (made now when missing, and then added to made); else why not.
PackingResult folderStep(const std::string& path, std::vector<std::string>& made) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0) {
    if (S_ISLNK(info.st_mode)) return kPackingLink;
    return S_ISDIR(info.st_mode) ? kPackingDone : kPackingCannotWrite;
  }
  if (errno != ENOENT || ::mkdir(path.c_str(), 0777) != 0) return kPackingCannotWrite;
  made.push_back(path);
  return kPackingDone;
}

// What stands at path: 0 nothing (or a real folder when folderWanted), else why not.
PackingResult existingStep(const std::string& path, bool folderWanted) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? kPackingDone : kPackingCannotWrite;
  if (S_ISLNK(info.st_mode)) return kPackingLink;
  if (folderWanted) return S_ISDIR(info.st_mode) ? kPackingDone : kPackingCannotWrite;
  return S_ISDIR(info.st_mode) ? kPackingCannotWrite : kPackingDone;
}

std::string targetFolder(const std::string& folder) {
  std::string path = platform::fs::pathOfText(folder).native();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Builds the entry's path below folder level by level, handing each parent level to step
// first; the first refusal of step ends the walk.
template <typename Step>
PackingResult walkToEntry(const std::string& folder, const std::string& entryName, std::string& path, Step step) {
  path = targetFolder(folder);
  std::size_t at = 0;
  for (;;) {
    const std::size_t slash = entryName.find('/', at);
    path += '/';
    path += entryName.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
    if (slash == std::string::npos) return kPackingDone;
    if (const PackingResult result = step(path); result != kPackingDone) return result;
    at = slash + 1;
  }
}

}  // namespace

PackingResult checkExtraction(const std::string& folder, const std::string& entryName, bool isFolder) {
  std::string path;
  const auto existingFolder = [](const std::string& level) { return existingStep(level, true); };
  if (const PackingResult walked = walkToEntry(folder, entryName, path, existingFolder); walked != kPackingDone)
    return walked;
  return existingStep(path, isFolder);
}

PackingResult prepareExtraction(const std::string& folder, const std::string& entryName, bool isFolder,
                                std::string& path, std::vector<std::string>& madeFolders) {
  const auto makeFolder = [&madeFolders](const std::string& level) { return folderStep(level, madeFolders); };
  if (const PackingResult walked = walkToEntry(folder, entryName, path, makeFolder); walked != kPackingDone)
    return walked;
  return isFolder ? makeFolder(path) : existingStep(path, false);
}

}  // namespace rinex

/*
 * Splits, joins and resolves path text. Most functions work on the string alone: private helpers
 * find the last separator, of either kind or '/' only, and the file-name, folder and extension
 * functions cut there. linkTarget, resolveNoCase and the two existence tests ask the disk.
 * resolveNoCase first turns the path into slash form, then goes down it part by part, listing a
 * folder only where a part does not exist as written.
 */
#include "platform/fs/Path.h"

#include "platform/text/FileNameCase.h"
#include "platform/text/NameSeparators.h"

#include <climits>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::fs {
namespace {

std::size_t lastWindowsSeparator(std::string_view path) { return text::findLastNameSeparator(path); }

std::size_t lastNativeSeparator(std::string_view path) { return path.rfind('/'); }

// The part before the separator at sep.
std::string folderBefore(std::string_view path, std::size_t sep) {
  if (sep == std::string_view::npos) return {};
  // A file right under the root lives in the root, not in "".
  if (sep == 0) return std::string(path.substr(0, 1));
  return std::string(path.substr(0, sep));
}

// Where the file-name part starts.
std::size_t fileNameStart(std::string_view path) {
  const std::size_t sep = lastWindowsSeparator(path);
  return sep == std::string_view::npos ? 0 : sep + 1;
}

// A dot before the name belongs to a folder: in "/a.b/job" the dot is at 2 and the name starts at
// 5, so there is no extension. A leading dot counts, so ".cfg" has the extension "cfg".
std::size_t extensionDot(std::string_view path) {
  const std::size_t start = fileNameStart(path);
  const std::size_t dot = path.rfind('.');
  return (dot == std::string_view::npos || dot < start) ? std::string_view::npos : dot;
}

// lstat does not follow the last link, so a link that leads nowhere still counts as existing.
bool exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// The entry of folder whose name equals name without regard to ASCII case ("" when none).
std::string findNoCase(const std::string& folder, const std::string& name) {
  // resolveNoCase passes an empty folder for the first part of a relative path, and opendir would
  // fail on "".
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return {};
  std::string found;
  while (const dirent* entry = readdir(dir)) {
    // Where several names differ only in case, the first one readdir gives wins.
    if (text::fileNamesEqualNoCase(entry->d_name, name)) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

}  // namespace

bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool staysInFolder(std::string_view name) {
  return text::findNameSeparator(name) == std::string_view::npos && name.find(':') == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

std::string toNative(std::string_view path) { return text::withSlashSeparators(path); }

// An absolute b lands below a: join("/d/", "/x") is "/d/x". A root as a trims to nothing and gets
// its slash back from the one added between.
std::string join(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  if (b.empty()) return std::string(a);
  std::size_t aEnd = a.size();
  while (aEnd > 0 && text::endsInNameSeparator(a.substr(0, aEnd))) --aEnd;
  std::size_t bStart = 0;
  while (bStart < b.size() && isSeparator(b[bStart])) ++bStart;
  std::string out(a.substr(0, aEnd));
  out += '/';
  out.append(b.substr(bStart));
  return out;
}

std::string fileName(std::string_view path) { return std::string(path.substr(fileNameStart(path))); }

std::string windowsDirectoryOf(std::string_view path) { return folderBefore(path, lastWindowsSeparator(path)); }

std::string nativeFileName(std::string_view path) {
  const std::size_t sep = lastNativeSeparator(path);
  return std::string(sep == std::string_view::npos ? path : path.substr(sep + 1));
}

std::string directoryOf(std::string_view path) { return folderBefore(path, lastNativeSeparator(path)); }

std::string linkTarget(std::string_view path) {
  const std::string link(path);
  char text[PATH_MAX];
  const ssize_t length = ::readlink(link.c_str(), text, sizeof text);
  // A full buffer may hold a cut-off target, so it counts as unreadable. readlink adds no
  // terminating null, hence the explicit length below.
  if (length <= 0 || static_cast<std::size_t>(length) == sizeof text) return {};
  const std::filesystem::path leadsTo(std::string(text, static_cast<std::size_t>(length)));
  if (leadsTo.is_absolute()) return leadsTo.lexically_normal().string();
  // ".." is folded in the text without asking the disk: "../b" read from "/d/a/link" gives "/d/b".
  return (std::filesystem::path(directoryOf(link)) / leadsTo).lexically_normal().string();
}

std::string extension(std::string_view path) {
  const std::size_t dot = extensionDot(path);
  return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

std::string withoutExtension(std::string_view path) {
  const std::size_t dot = extensionDot(path);
  return std::string(path.substr(0, dot == std::string_view::npos ? path.size() : dot));
}

std::string resolveNoCase(std::string_view path) {
  const std::string native = toNative(path);
  if (native.empty() || exists(native)) return native.empty() ? std::string(path) : native;

  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= native.size()) {
    const std::size_t sep = native.find('/', start);
    const std::size_t end = sep == std::string::npos ? native.size() : sep;
    if (end > start) parts.emplace_back(native.substr(start, end - start));
    if (sep == std::string::npos) break;
    start = sep + 1;
  }

  std::string resolved = native.front() == '/' ? "/" : "";
  for (const std::string& part : parts) {
    const std::string literal = resolved.empty() ? part : join(resolved, part);
    // The spelling as given wins over a match by case, and "." and ".." are taken as they stand.
    if (part == "." || part == ".." || exists(literal)) {
      resolved = literal;
      continue;
    }
    const std::string match = findNoCase(resolved, part);
    // One part without a match gives up the whole path: the caller gets its own text back, not the
    // slash form.
    if (match.empty()) return std::string(path);
    resolved = resolved.empty() ? match : join(resolved, match);
  }
  return resolved;
}

bool fileExists(std::string_view path) {
  struct stat st {};
  return stat(std::string(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool directoryExists(std::string_view path) {
  struct stat st {};
  return stat(std::string(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace platform::fs

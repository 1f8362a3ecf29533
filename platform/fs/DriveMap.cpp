/*
 * Translates between drive-letter paths and native ones through a drive table that is rebuilt for
 * each lookup. currentDrives sets the fixed letters, hands the next ones to removable mounts and
 * lays the overrides on top; both directions of the mapping work on that private copy. The
 * override map is shared by all threads and is touched only under its mutex. DriveFolders saves
 * repeated lookups by remembering the last folder it resolved.
 */
#include "platform/fs/DriveMap.h"

#include "platform/fs/MountTable.h"
#include "platform/fs/Path.h"
#include "platform/text/NameSeparators.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>

namespace platform::fs {
namespace {

std::mutex& overridesMutex() {
  static std::mutex m;
  return m;
}
std::map<char, Drive>& overrides() {
  static std::map<char, Drive> o;
  return o;
}

// The root "/" keeps its slash because the last character is never removed: "/a//" becomes "/a".
std::string trimSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  return trimSlash(home && *home ? home : "/root");
}

// The slash that ends each prefix keeps out "/media" itself and siblings such as "/media2".
bool onRemovableMedia(const std::string& mountPoint) {
  return mountPoint.rfind("/media/", 0) == 0 || mountPoint.rfind("/run/media/", 0) == 0;
}

std::map<char, Drive> currentDrives() {
  std::map<char, Drive> all;
  all['C'] = Drive{'C', homeFolder(), false};
  all['Z'] = Drive{'Z', "/", false};
  // Mounts get D to Y, 22 at most; the loop stops before Z so that the root keeps its letter.
  char next = 'D';
  for (const MountEntry& mount : *mountEntries()) {
    if (!onRemovableMedia(mount.mountPoint)) continue;
    if (next >= 'Z') break;
    all[next] = Drive{next, trimSlash(mount.mountPoint), true};
    ++next;
  }
  std::lock_guard<std::mutex> lock(overridesMutex());
  // Copied last, so an override replaces a fixed letter or a mount that has the same one.
  for (const auto& [letter, d] : overrides()) all[letter] = d;
  return all;
}

}  // namespace

std::vector<Drive> drives() {
  std::vector<Drive> list;
  for (const auto& [letter, d] : currentDrives()) list.push_back(d);
  return list;
}

std::optional<Drive> drive(char letter) {
  // toupper is undefined for negative values, which a plain char above 0x7F can be, hence the cast
  // to unsigned char first.
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  auto all = currentDrives();
  auto it = all.find(upper);
  if (it == all.end()) return std::nullopt;
  return it->second;
}

std::string driveToNative(std::string_view path) {
  const bool hasDrive = path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
  if (!hasDrive) return toNative(path);
  const auto d = drive(path[0]);
  if (!d) return {};
  std::vector<std::string> parts;
  std::string part;
  // Takes one finished part: empty ones and "." vanish, ".." drops the part before it, and false
  // means there was none left to drop. In "C:\a\..\b.txt" the list goes a, nothing, b.txt, which
  // gives b.txt directly in the drive's folder.
  auto flush = [&]() -> bool {
    if (part.empty() || part == ".") {
    } else if (part == "..") {
      if (parts.empty()) return false;
      parts.pop_back();
    } else {
      parts.push_back(part);
    }
    part.clear();
    return true;
  };
  // A part named in code page 936 may hold 0x5C as the second byte of a character.
  for (std::size_t at = 2;;) {
    const std::size_t separator = text::findNameSeparator(path, at);
    part = std::string(path.substr(at, separator == std::string_view::npos ? std::string_view::npos : separator - at));
    if (!flush()) return {};
    if (separator == std::string_view::npos) break;
    at = separator + 1;
  }
  std::string out = d->folder;
  for (const std::string& p : parts) {
    // The root already ends in a slash, so Z:\etc becomes "/etc" and not "//etc".
    if (out.back() != '/') out += '/';
    out += p;
  }
  return out;
}

std::string DriveFolders::toNative(std::string_view path) {
  const std::size_t last = text::findLastNameSeparator(path);
  const bool hasDrive = path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
  const std::string_view leaf = last == std::string_view::npos ? path : path.substr(last + 1);
  // A last part of "." or ".." changes the folder itself, so it can't simply be appended to a
  // resolved one and takes the full route.
  if (!hasDrive || last == std::string_view::npos || last < 2 || leaf == "." || leaf == "..") return driveToNative(path);
  const std::string_view folder = path.substr(0, last);
  // The folder is compared as text, so another spelling of it is resolved anew. A failed lookup is
  // kept as well: its empty result answers every further item of the run.
  if (!resolved_ || folder != folder_) {
    folder_ = std::string(folder);
    native_ = driveToNative(folder);
    resolved_ = true;
  }
  if (native_.empty() || leaf.empty()) return native_;
  return native_.back() == '/' ? native_ + std::string(leaf) : native_ + '/' + std::string(leaf);
}

namespace {

// The slash is added before comparing so that "/home/u" does not hold "/home/user2/a".
bool holds(const Drive& d, const std::string& native) {
  const std::string& f = d.folder;
  return native == f || (f == "/" ? native.rfind('/', 0) == 0 : native.rfind(f + "/", 0) == 0);
}

// The drive form of a native path the drive holds.
std::string onDrive(const Drive& d, const std::string& native) {
  // For the folder itself, size + 1 would lie past the end and substr would throw; min makes the
  // rest empty, giving "C:\". With folder "/home/u", "/home/u/a/b.txt" is cut at 8 and leaves
  // "a/b.txt".
  std::string rest = native.substr(d.folder == "/" ? 1 : std::min(native.size(), d.folder.size() + 1));
  for (char& c : rest)
    if (c == '/') c = '\\';
  return std::string(1, d.letter) + ":\\" + rest;
}

}  // namespace

std::string nativeToDrive(std::string_view nativePath) {
  const std::string native = trimSlash(std::string(nativePath));
  const Drive* best = nullptr;
  auto all = currentDrives();
  // The longest folder wins, so a home file goes to C: although Z: holds it too; at equal length
  // the earlier letter stays. best points into all, which therefore has to outlive it.
  for (const auto& [letter, d] : all)
    if (holds(d, native) && (!best || d.folder.size() > best->folder.size())) best = &d;
  return best ? onDrive(*best, native) : std::string();
}

std::string nativeToDrive(std::string_view nativePath, char letter) {
  const std::string native = trimSlash(std::string(nativePath));
  const std::optional<Drive> d = drive(letter);
  return d && holds(*d, native) ? onDrive(*d, native) : std::string();
}

ScopedDrive::ScopedDrive(char letter, std::string folder, bool removable)
    : letter_(static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))) {
  std::lock_guard<std::mutex> lock(overridesMutex());
  overrides()[letter_] = Drive{letter_, trimSlash(std::move(folder)), removable};
}

ScopedDrive::~ScopedDrive() {
  std::lock_guard<std::mutex> lock(overridesMutex());
  overrides().erase(letter_);
}

}  // namespace platform::fs

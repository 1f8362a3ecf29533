/*
 * Moves items into a trash on their own file system, so that a rename is enough and no data is
 * copied. NvxMoveToTrash compares device numbers to choose the home trash or one at the top of the
 * item's mount, then hands over to NvxMoveToTrashIn. That function writes the info record first,
 * which claims the name, and renames the item second; if the rename fails, it takes the record
 * back. No state is kept in memory between calls: the folders on disk decide which names are free.
 */
#include "Nvx/Dll/shell/NvxShellTrash.h"

#include "Nvx/Dll/shell/NvxShellFolders.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/DriveKinds.h"
#include "platform/fs/RemoveFile.h"
#include "platform/process/Clock.h"

#include <QByteArray>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>

namespace {

// Bounds the search for a free name: for "a.txt" the last one tried is "a.txt.10000", then the
// move gives up.
constexpr int kMaxNameAttempts = 10000;

// Local time without a zone suffix; the text takes 19 characters, well within the buffer.
std::string deletionDate() {
  const std::time_t now = std::chrono::system_clock::to_time_t(platform::process::clock().now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

// The error of the creation is not looked at: what counts is whether a real folder stands there
// afterwards.
bool makeFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return NvxIsRealFolder(folder);
}

// A folder of the user's own that is no link, made 0700 when missing.
bool ownFolder(const std::string& folder) {
  // EEXIST is no failure yet, as the folder may be there from an earlier call. The lstat then
  // judges what stands there without following a link, so a link to a folder fails S_ISDIR.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat status{};
  return ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::getuid();
}

// The device of the folder, or of its nearest existing ancestor.
std::optional<dev_t> deviceOf(std::filesystem::path folder) {
  for (;;) {
    struct stat status{};
    if (::stat(folder.c_str(), &status) == 0) return status.st_dev;
    // Ends the climb at "/", whose parent is "/" again and would loop forever.
    if (!folder.has_relative_path()) return std::nullopt;
    folder = folder.parent_path();
  }
}

// The recorded path: relative to base when the item lies below it.
std::string recordedPath(const std::string& item, const std::string& base) {
  if (base.empty()) return item;
  // The closing slash makes the match stop at a whole folder name: base "/media/usb" turns
  // "/media/usb/docs/a" into "docs/a" but leaves "/media/usb2/a" absolute.
  const std::string prefix = base.back() == '/' ? base : base + "/";
  return item.compare(0, prefix.size(), prefix) == 0 && item.size() > prefix.size() ? item.substr(prefix.size()) : item;
}

// The number goes behind the extension: "a.txt", then "a.txt.2", "a.txt.3".
std::string candidateName(const std::string& base, int attempt) {
  return attempt == 0 ? base : base + "." + std::to_string(attempt + 1);
}

}  // namespace

std::string NvxTrashFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // A relative or empty value is passed over in favour of HOME.
  if (dataHome && *dataHome == '/') return std::string(dataHome) + "/Trash";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.local/share/Trash";
}

std::optional<std::string> NvxTopdirTrashFolder(const std::string& topdir) {
  if (topdir.empty() || topdir.front() != '/') return std::nullopt;
  const std::string root = topdir.back() == '/' ? topdir : topdir + "/";
  const std::string uid = std::to_string(::getuid());
  struct stat shared{};
  const std::string sharedTrash = root + ".Trash";
  if (::lstat(sharedTrash.c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) && (shared.st_mode & S_ISVTX) &&
      ownFolder(sharedTrash + "/" + uid))
    return sharedTrash + "/" + uid;
  const std::string own = root + ".Trash-" + uid;
  if (ownFolder(own)) return own;
  return std::nullopt;
}

std::optional<std::string> NvxMoveToTrash(const std::string& native) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(native, error);
  if (error || native.empty()) return std::nullopt;
  struct stat status{};
  if (::lstat(absolute.c_str(), &status) != 0) return std::nullopt;
  const std::string home = NvxTrashFolder();
  // An empty optional equals no device, so a home trash without a known device leads on to the
  // mount's trash.
  if (deviceOf(home) == status.st_dev) return NvxMoveToTrashIn(absolute.string(), home, std::string());
  // Another file system: the trash at the top of the item's mount, which must hold it.
  const std::filesystem::path folder = std::filesystem::canonical(absolute.parent_path(), error);
  if (error) return std::nullopt;
  const std::optional<platform::fs::MountEntry> mount = platform::fs::mountOf(folder.string());
  struct stat top{};
  if (!mount || ::stat(mount->mountPoint.c_str(), &top) != 0 || top.st_dev != status.st_dev) return std::nullopt;
  const std::optional<std::string> trash = NvxTopdirTrashFolder(mount->mountPoint);
  if (!trash) return std::nullopt;
  // Only the parent was resolved, so a link is moved itself and not its target, and the path
  // starts with the mount point that the record is made relative to.
  return NvxMoveToTrashIn((folder / absolute.filename()).string(), *trash, mount->mountPoint);
}

std::optional<std::string> NvxMoveToTrashIn(const std::string& native, const std::string& trash,
                                            const std::string& relativeTo) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(native, error);
  if (error || native.empty()) return std::nullopt;
  struct stat status{};
  if (::lstat(absolute.c_str(), &status) != 0) return std::nullopt;
  const std::string files = trash + "/files";
  const std::string info = trash + "/info";
  if (!makeFolder(files) || !makeFolder(info)) return std::nullopt;
  // The name by its bytes: on this disk a '\\' is a byte of a name, never a separator.
  const std::string base = absolute.filename().string();
  // A path with a closing slash, such as "/data/docs/", has an empty last part and is refused
  // here.
  if (base.empty() || base == "." || base == "..") return std::nullopt;
  const std::string path = recordedPath(absolute.lexically_normal().string(), relativeTo);
  // The path's own bytes, percent-encoded: a name that is no UTF-8 is recorded as it is.
  const std::string record = "[Trash Info]\nPath=" +
                             QByteArray::fromStdString(path).toPercentEncoding("/").toStdString() +
                             "\nDeletionDate=" + deletionDate() + "\n";
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    const std::string name = candidateName(base, attempt);
    const std::string infoFile = info + "/" + name + ".trashinfo";
    // The record is made whole where no name stands (a name taken tries the next), so a
    // record is never half written or another's.
    const platform::fs::Result recorded = platform::fs::atomicSave(
        infoFile, record, platform::fs::intoFolder(platform::fs::readsNothing(), platform::fs::ExistingTarget::Keep));
    if (!recorded) {
      if (recorded.code == EEXIST) continue;
      return std::nullopt;
    }
    if (NvxRenameNoReplace(absolute.string(), files + "/" + name)) return name;
    // Kept before removeFile, which may change errno.
    const int moveError = errno;
    platform::fs::removeFile(infoFile);
    // An item can stand in "files" without a record in "info"; that name is given up and the next
    // one tried. Another error would not go away with a new name.
    if (moveError != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

// Lists the home trash only; what lies in a mount's trash is not included.
std::vector<std::string> NvxTrashedNames() {
  const std::optional<std::vector<NvxFolderEntry>> entries = NvxListFolderEntries(NvxTrashFolder() + "/files", true, true);
  std::vector<std::string> names;
  if (entries)
    for (const NvxFolderEntry& entry : *entries) names.push_back(entry.name);
  return names;
}

#include "Nvx/Dll/shell/NvxShellTrash.h"

#include "Nvx/Dll/shell/NvxShellFolders.h"
#include "platform/process/Clock.h"

#include <QByteArray>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace {

constexpr int kMaxNameAttempts = 10000;

std::string deletionDate() {
  const std::time_t now = std::chrono::system_clock::to_time_t(platform::process::clock().now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool makeFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return NvxIsRealFolder(folder);
}

std::string candidateName(const std::string& base, int attempt) {
  return attempt == 0 ? base : base + "." + std::to_string(attempt + 1);
}

}  // namespace

std::string NvxTrashFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && *dataHome == '/') return std::string(dataHome) + "/Trash";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.local/share/Trash";
}

std::optional<std::string> NvxMoveToTrash(const std::string& native) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(native, error);
  if (error || native.empty()) return std::nullopt;
  struct stat status{};
  if (::lstat(absolute.c_str(), &status) != 0) return std::nullopt;
  const std::string trash = NvxTrashFolder();
  const std::string files = trash + "/files";
  const std::string info = trash + "/info";
  if (!makeFolder(files) || !makeFolder(info)) return std::nullopt;
  const std::string base = absolute.filename().string();
  if (!NvxIsPlainItemName(base)) return std::nullopt;
  const std::string record = "[Trash Info]\nPath=" +
                             QUrl::toPercentEncoding(QByteArray::fromStdString(absolute.string()), "/").toStdString() +
                             "\nDeletionDate=" + deletionDate() + "\n";
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    const std::string name = candidateName(base, attempt);
    const std::string infoFile = info + "/" + name + ".trashinfo";
    const int fd = ::open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    const bool written = writeAll(fd, record);
    ::close(fd);
    if (written && NvxRenameNoReplace(absolute.string(), files + "/" + name)) return name;
    const int moveError = errno;
    ::unlink(infoFile.c_str());
    if (!written || moveError != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

std::vector<std::string> NvxTrashedNames() {
  const std::optional<std::vector<NvxFolderEntry>> entries = NvxListFolderEntries(NvxTrashFolder() + "/files", true, true);
  std::vector<std::string> names;
  if (entries)
    for (const NvxFolderEntry& entry : *entries) names.push_back(entry.name);
  return names;
}

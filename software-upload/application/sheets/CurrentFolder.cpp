/*
 * Keeps a folder of the object's own, which starts as the process's working directory unless one
 * is given, and checks it on disk at each read, since it may vanish after being set.
 */
#include "software-upload/application/sheets/CurrentFolder.h"

#include "platform/fs/DriveMap.h"
#include "platform/text/NameSeparators.h"

#include <system_error>
#include <utility>

namespace fenlo {

namespace {

std::filesystem::path workingDirectory() {
  std::error_code error;
  std::filesystem::path cwd = std::filesystem::current_path(error);
  return error ? std::filesystem::path() : cwd;
}

bool isFolder(const std::filesystem::path& path) {
  // With an error code, a path that can't be examined counts as no folder instead of throwing.
  std::error_code error;
  return !path.empty() && std::filesystem::is_directory(path, error);
}

}  // namespace

CFenloCurrentFolder::CFenloCurrentFolder() : folder_(workingDirectory()) {}

CFenloCurrentFolder::CFenloCurrentFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::optional<std::filesystem::path> CFenloCurrentFolder::Get() const {
  if (!isFolder(folder_)) return std::nullopt;
  return folder_;
}

bool CFenloCurrentFolder::Change(const std::filesystem::path& folder) {
  if (!isFolder(folder)) return false;
  std::error_code error;
  // Made absolute, so a relative folder stays put if the process's working directory changes
  // later.
  const std::filesystem::path absolute = std::filesystem::weakly_canonical(folder, error);
  folder_ = error ? folder : absolute;
  return true;
}

std::string CFenloCurrentFolder::DisplayText() const {
  const auto folder = Get();
  if (!folder) return std::string();
  std::string text = platform::fs::nativeToDrive(folder->string());
  // Without a drive form the native path is shown; trimming stops at one character, so "/" stays
  // "/".
  if (text.empty()) text = folder->string();
  while (text.size() > 1 && platform::text::endsInNameSeparator(text)) text.pop_back();
  return text;
}

}  // namespace fenlo

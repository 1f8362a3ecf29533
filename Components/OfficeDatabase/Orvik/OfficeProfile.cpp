/*
 * Reads and writes the profile, working out its path anew on each call. BaseFolder builds on both
 * accessors: it reads the recorded folder and, when that no longer exists, makes the default one
 * and records it for the next call.
 */
#include "Components/OfficeDatabase/Orvik/OfficeProfile.h"

#include "Components/OfficeDatabase/Orvik/FileUtil.h"
#include "platform/profile/PrivateProfile.h"

namespace orvik {

namespace {
constexpr std::size_t kPathBuffer = 260;
}

std::string OfficeProfilePath() { return platform::profile::windowsFolder() + "/" + kProfileFile; }

std::string GetOfficeProfileString(const char* section, const char* key, const char* defaultValue) {
  return platform::profile::getString(OfficeProfilePath(), section, key, defaultValue ? defaultValue : "",
                                      kPathBuffer);
}

bool WriteOfficeProfileString(const char* section, const char* key, const char* value) {
  const std::string path = OfficeProfilePath();
  const bool written = static_cast<bool>(platform::profile::writeString(path, section, key, value ? value : ""));
  // Hidden after the write, since the write may have just created the file; the result reported is
  // that of the write alone.
  HideFile(path.c_str());
  return written;
}

std::string BaseFolder() {
  std::string folder = GetOfficeProfileString(kSectionOfficeDatabase, kKeyPath, nullptr);
  if (folder.empty() || !FindFolder(folder.c_str())) {
    folder = platform::profile::windowsFolder() + "/" + kOfficeDatabaseFolder;
    if (!MakePath(folder.c_str())) return {};
    WriteOfficeProfileString(kSectionOfficeDatabase, kKeyPath, folder.c_str());
  }
  // The size test keeps a lone "/" whole, which would otherwise become the empty string that means
  // failure.
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace orvik

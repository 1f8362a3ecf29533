#include "platform/profile/PrivateProfile.h"

#include "platform/fs/Path.h"
#include "platform/text/NameSeparators.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform::profile {

std::string windowsFolder() {
  const char* configured = std::getenv("TERRAK_WINDOWS_DIR");
  std::string folder;
  if (configured && *configured) {
    folder = configured;
  } else {
    const char* home = std::getenv("HOME");
    folder = std::string(home && *home ? home : ".") + "/.config/Terrak/windows";
  }
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

std::string resolveProfilePath(const std::string& file) {
  const bool namesFolder = platform::text::findNameSeparator(file) != std::string::npos;
  const std::string path = namesFolder ? fs::toNative(file) : fs::join(windowsFolder(), file);
  // Windows found "MIREL.INI" when asked for "Mirel.INI"; so do we.
  return fs::resolveNoCase(path);
}

}  // namespace platform::profile

#include "platform/profile/PrivateProfile.h"

#include "platform/fs/Path.h"
#include "platform/text/NameSeparators.h"
#include "platform/fs/FileFromText.h"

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
  // The file as its folder holds it: Windows found "MIREL.INI" when asked for "Mirel.INI"; so
  // does the one resolver of path text (a new file by its name as given).
  const bool namesFolder = platform::text::findNameSeparator(file) != std::string::npos;
  const fs::FileFromText found = fs::fileFromText(file, namesFolder ? std::string(".") : windowsFolder(), fs::LastPart::MayBeNew);
  if (!found) return namesFolder ? std::string() : fs::join(windowsFolder(), file);
  return found.file->path().lexically_normal().native();
}

}  // namespace platform::profile

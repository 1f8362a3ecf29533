#include "coordinate-editor/points/LastUsedData.h"

#include "platform/profile/PrivateProfile.h"
#include "platform/text/NameSeparators.h"

namespace mirel {
namespace {

constexpr const char* kKeyDirectory = "LastUsedDirectory";
constexpr const char* kKeyExtension = "LastUsedExtension";
constexpr std::size_t kExtensionBuffer = 32;

}  // namespace

std::string ReadLastUsedExtension() {
  return platform::profile::getString(kMirelProfile, kSectionLastUsedData, kKeyExtension, "*", kExtensionBuffer);
}

std::string ReadLastUsedDirectory() {
  return platform::profile::getString(kMirelProfile, kSectionLastUsedData, kKeyDirectory, "");
}

bool WriteLastUsedExtension(const std::string& extension) {
  return static_cast<bool>(platform::profile::writeString(kMirelProfile, kSectionLastUsedData, kKeyExtension, extension));
}

bool WriteLastUsedDirectory(const std::string& folder) {
  return static_cast<bool>(platform::profile::writeString(kMirelProfile, kSectionLastUsedData, kKeyDirectory, folder));
}

std::string FolderOfPath(const std::string& path) {
  const std::size_t separator = platform::text::findLastNameSeparator(path);
  if (separator == std::string::npos || separator == 0) return path;
  return path.substr(0, separator);
}

}  // namespace mirel

/*
 * Keeps the folder and extension of the last save as two entries of one profile section, so that a
 * later save-as dialog can start from them.
 */
#include "coordinate-editor/points/LastUsedData.h"

#include "platform/profile/PrivateProfile.h"
#include "platform/fs/StoredPath.h"

#include <filesystem>
#include <optional>

namespace mirel {
namespace {

constexpr const char* kKeyDirectory = "LastUsedDirectory";
constexpr const char* kKeyExtension = "LastUsedExtension";
// The size counts the terminator, which leaves 31 characters for the extension.
constexpr std::size_t kExtensionBuffer = 32;

}  // namespace

std::string ReadLastUsedExtension() {
  return platform::profile::getString(kMirelProfile, kSectionLastUsedData, kKeyExtension, "*", kExtensionBuffer);
}

std::string ReadLastUsedDirectory() {
  const std::string stored = platform::profile::getString(kMirelProfile, kSectionLastUsedData, kKeyDirectory, "");
  if (stored.empty()) return stored;
  // Undoes the storedPathText encoding applied when the folder was written; text that decodes to
  // no path gives the same empty result as a missing entry.
  const std::optional<std::filesystem::path> folder = platform::fs::pathFromStoredText(stored);
  return folder ? folder->string() : std::string();
}

bool WriteLastUsedExtension(const std::string& extension) {
  return static_cast<bool>(platform::profile::writeString(kMirelProfile, kSectionLastUsedData, kKeyExtension, extension));
}

bool WriteLastUsedDirectory(const std::string& folder) {
  return static_cast<bool>(platform::profile::writeString(kMirelProfile, kSectionLastUsedData, kKeyDirectory,
                                                          platform::fs::storedPathText(folder)));
}

// "/data/a.tesk" gives "/data", and a bare "a.tesk" gives an empty string.
std::string FolderOfPath(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

}  // namespace mirel

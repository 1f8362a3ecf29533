/*
 * Builds the editor's paths from two registry folders, passing a missing folder through every step
 * as an empty optional. Each call reads the registry again, so a changed setting takes effect at
 * the next call.
 */
#include "format/engine/DraloFolders.h"

#include "format/engine/FormatFileKeys.h"
#include "platform/fs/Path.h"
#include "platform/registry/Registry.h"
#include "platform/fs/StoredPath.h"

namespace format {

namespace {

// An absent, an empty and an undecodable value all give the same empty result, so callers cannot
// tell these cases apart.
std::optional<std::string> readFolder(const DraloFolderSetting& setting) {
  auto value = platform::registry::readString(platform::registry::Hive::LocalMachine, setting.key, setting.value);
  if (!value || value->empty()) return std::nullopt;
  // The registry holds engine text (platform/fs StoredPath.h); a value that is no GBK names
  // no folder.
  const auto folder = platform::fs::pathFromStoredText(*value);
  if (!folder) return std::nullopt;
  return folder->native();
}

// Taking and returning an optional lets calls be nested, as in the profile path, without a test
// between the steps.
std::optional<std::string> below(const std::optional<std::string>& folder, const char* relative) {
  if (!folder) return std::nullopt;
  return platform::fs::join(*folder, relative);
}

}  // namespace

std::optional<std::string> SuiteFolder() { return readFolder(kSuiteFolderSetting); }
std::optional<std::string> SharedFolder() { return readFolder(kSharedFolderSetting); }

std::optional<std::string> DraloProfilePath() { return below(below(SuiteFolder(), "Global"), keys::kProfileFileName); }

std::optional<std::string> DraloTemplatePath() {
  return below(below(SharedFolder(), "Templates/Dralo"), keys::kTemplateFileName);
}

std::optional<std::string> DraloPoolPath() { return below(SuiteFolder(), "pool.dat"); }

// Only formats the setting's names and does not read the registry.
std::string DescribeMissingSetting(const DraloFolderSetting& setting) {
  return std::string("HKEY_LOCAL_MACHINE\\") + setting.key + " \"" + setting.value + "\"";
}

}  // namespace format

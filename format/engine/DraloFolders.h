#pragma once
// Where the format editor's files live: the suite folder (HKLM "SOFTWARE\Terrak\Gradia"
// "ApplicationPath") and the shared folder (HKLM "SOFTWARE\Terrak\Shared" "Path").
// A missing or empty value gives no path at all rather than a path at the file-system
// root, so callers can say which setting is missing instead of reading "/Dralo.ini".

#include <optional>
#include <string>

namespace format {

struct DraloFolderSetting {
  const char* key;
  const char* value;
};
inline constexpr DraloFolderSetting kSuiteFolderSetting{"SOFTWARE\\Terrak\\Gradia", "ApplicationPath"};
inline constexpr DraloFolderSetting kSharedFolderSetting{"SOFTWARE\\Terrak\\Shared", "Path"};

std::optional<std::string> SuiteFolder();
std::optional<std::string> SharedFolder();

// <suite>/Global/Dralo.ini
std::optional<std::string> DraloProfilePath();
// <shared>/Templates/Dralo/Dralo.tpl
std::optional<std::string> DraloTemplatePath();
// <suite>/pool.dat
std::optional<std::string> DraloPoolPath();

// The text shown when a folder setting is missing: "HKEY_LOCAL_MACHINE\<key>" "<value>".
std::string DescribeMissingSetting(const DraloFolderSetting& setting);

}  // namespace format

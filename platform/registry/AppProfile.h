#pragma once
// A program's own profile, as MFC's CWinApp kept it: once setRegistryKey("Terrak\\Gradia")
// is called, values live under HKCU "Software\<registry key>\<profile name>\<section>";
// before that (or without it), in the INI file "<profile name>.INI" in the Windows folder.
// One per process; set at start-up by the program.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::registry {

void setProfileName(const std::string& profileName);  // the program's name, e.g. "Vexa"
void setRegistryKey(const std::string& registryKey);  // e.g. "Terrak\\Gradia"
const std::string& profileName();
const std::string& registryKey();
// "Software\<registry key>\<profile name>", or "" while the profile is an INI file.
std::string appRegistryPath();

std::string getProfileString(const std::string& section, const std::string& entry,
                             const std::string& defaultValue = "");
int getProfileInt(const std::string& section, const std::string& entry, int defaultValue);
std::vector<std::uint8_t> getProfileBinary(const std::string& section, const std::string& entry);
bool writeProfileString(const std::string& section, const std::string& entry, const std::string& value);
bool writeProfileInt(const std::string& section, const std::string& entry, int value);
bool writeProfileBinary(const std::string& section, const std::string& entry,
                        const std::vector<std::uint8_t>& value);
// Removes the entry (MFC: WriteProfileString with no value). True when it is gone.
bool deleteProfileEntry(const std::string& section, const std::string& entry);
// Several entries of a section as one change: each written, or removed when it has no
// value, in one locked write; a write that fails or is cancelled changes none of them.
bool writeProfileStrings(const std::string& section,
                         const std::vector<std::pair<std::string, std::optional<std::string>>>& entries);

// Why this thread's last failed profile change failed, naming the file (registry hive or INI file).
std::string lastProfileError();

}  // namespace platform::registry

#pragma once
// The start-up steps the office programs (the coordinate editor and the code-list program)
// share, written once: each program calls them in its own order.
//
// - GuardAndSetLocale: the single-instance guard (before the registry key, so its record goes
//   to the program's INI file in the Windows folder), then the user's locale.
// - CommonControlsValid: the common-controls check; an old version shows the program's
//   message (its "%d.%d" filled with the major and minor version found) and fails.
// - SetSuiteProfile: the registry key "Terrak\Gradia" and four recent files.
// - AttachToOfficeDatabase: attaches to the office database; a refusal (another copy of the
//   program holds it, or the program's name cannot be a database user) ends the start-up,
//   because the quit request the library posts is lost before the message loop runs.
// - ProjectDatabaseOpens: the project database opens (open with 0 and 0, close, release).

#include "Components/OfficeDatabase/Orvik/DatabaseTask.h"

#include <cstdint>
#include <string>

class CUxkInitialize;

namespace platform::ui {
class Application;
class CSingleInstanceGuard;
}  // namespace platform::ui

namespace office_startup {

inline constexpr const char* kSuiteRegistryKey = "Terrak\\Gradia";
inline constexpr int kRecentFileCount = 4;
inline constexpr std::uint32_t kLeastCommonControls = (4u << 16) | 71u;

bool GuardAndSetLocale(platform::ui::CSingleInstanceGuard& guard, unsigned titleId);

// messageFormat: the program's message (UTF-8) with one "%d.%d" for the version found.
bool CommonControlsValid(const CUxkInitialize& initialize, const std::string& messageFormat);
// The same check on a version word (major in the upper, minor in the lower 16 bits).
bool CommonControlsValid(bool valid, std::uint32_t productVersionMS, const std::string& messageFormat);

void SetSuiteProfile(platform::ui::Application& application);

// application: the program's module and registry key (ThisProcess for the running program).
bool AttachToOfficeDatabase(const orvik::CApplicationInfo& application);

bool ProjectDatabaseOpens();

}  // namespace office_startup

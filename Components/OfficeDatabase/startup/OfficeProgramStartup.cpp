/*
 * Free functions that keep no state of their own; a bool answer tells the caller whether the start
 * may go on. Apart from the two CommonControlsValid overloads none calls another, so the order of
 * the steps lies with the program.
 */
#include "Components/OfficeDatabase/startup/OfficeProgramStartup.h"

#include "maker/stores/StoreInterfaces.h"
#include "maker/uxk002/UxkInitialize.h"
#include "platform/prompt/Prompt.h"
#include "platform/ui/Application.h"
#include "platform/ui/SingleInstanceGuard.h"

namespace office_startup {

bool GuardAndSetLocale(platform::ui::CSingleInstanceGuard& guard, unsigned titleId) {
  if (!guard.Create(titleId)) return false;
  platform::ui::Application::SetLocale();
  return true;
}

bool CommonControlsValid(const CUxkInitialize& initialize, const std::string& messageFormat) {
  return CommonControlsValid(initialize.IsComCtl32VersionValid() != 0,
                             initialize.FixedFileInfoComCtl32().dwProductVersionMS, messageFormat);
}

bool CommonControlsValid(bool valid, std::uint32_t productVersionMS, const std::string& messageFormat) {
  if (valid) return true;
  std::string text = messageFormat;
  // 0x00040046 splits into 4 and 70 and gives "4.70".
  const std::string version = std::to_string(productVersionMS >> 16) + "." + std::to_string(productVersionMS & 0xFFFF);
  const std::size_t field = text.find("%d.%d");
  // Only the first "%d.%d" gives way, its five characters to the version; a format without one is
  // shown unchanged.
  if (field != std::string::npos) text.replace(field, 5, version);
  platform::prompt::show(text, "", platform::prompt::Icon::None);
  return false;
}

void SetSuiteProfile(platform::ui::Application& application) {
  application.SetRegistryKey(kSuiteRegistryKey);
  application.LoadStdProfileSettings(kRecentFileCount);
}

bool AttachToOfficeDatabase(const orvik::CApplicationInfo& application) {
  orvik::IDatabaseTask* task = orvik::GetIDatabaseTask();
  // A missing task counts as a refusal, like a zero from AttachApplication.
  return task != nullptr && task->AttachApplication(&application) != 0;
}

bool ProjectDatabaseOpens() {
  auto* project = static_cast<IProjDb*>(orvik::IDatabaseTask::QueryInterface(1));
  if (project == nullptr) return false;
  const int opened = project->Open(nullptr, nullptr);
  // Close and Release run after a failed Open too, so the result is kept until both are done.
  project->Close();
  project->Release();
  return opened != 0;
}

}  // namespace office_startup

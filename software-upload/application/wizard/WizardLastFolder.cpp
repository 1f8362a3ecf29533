/*
 * Turns a wizard page and an instrument class into a profile section, and reads or writes the
 * folder text kept there. ReadLastFolder and SaveLastFolder move the text as it stands;
 * KeepLastFolder and KeptLastFolder wrap them, turning a drive path into stored text on the way in
 * and stored text into a drive path on the way out. "None" stands for a missing folder in both
 * reading functions, so a caller tests for one value.
 */
#include "software-upload/application/wizard/WizardLastFolder.h"

#include "platform/fs/DriveMap.h"
#include "platform/fs/StoredPath.h"
#include "platform/text/GbkPath.h"
#include "software-upload/engine/UploadPaths.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace fenlo::wizard {

namespace {

const char kPathKey[] = "Path";
const char kNone[] = "None";

const char* sectionOf(WizardPage page) {
  switch (page) {
    case WizardPage::SystemFirmware: return "LAST_DIRECTORY_SYS_FIRMWARE";
    case WizardPage::Language: return "LAST_DIRECTORY_SYS_LANGUAGE";
    case WizardPage::Edm: return "LAST_DIRECTORY_EDM_FIRMWARE";
    case WizardPage::Krex: return "LAST_DIRECTORY_Krex_FIRMWARE";
    case WizardPage::Applications: return "LAST_DIRECTORY_CORVEX_APP";
    case WizardPage::Configuration: return "LAST_DIRECTORY_CONFIGURATION";
    case WizardPage::Sqr: return "LAST_DIRECTORY_SQR_FIRMWARE";
    default: return "";
  }
}

}  // namespace

// An empty section stays empty instead of becoming the bare class name; the read and save
// functions take that as the sign of a page without a folder.
std::string LastFolderSection(WizardPage page, const std::string& instrumentClass) {
  const std::string section = sectionOf(page);
  return section.empty() ? section : section + instrumentClass;
}

std::string ReadLastFolder(const std::string& profileFile, WizardPage page, const std::string& instrumentClass) {
  const std::string section = LastFolderSection(page, instrumentClass);
  if (section.empty()) return kNone;
  return platform::profile::getString(profileFile, section, kPathKey, kNone, 256);
}

platform::profile::WriteResult SaveLastFolder(const std::string& profileFile, WizardPage page,
                                              const std::string& instrumentClass, const std::string& folder) {
  const std::string section = LastFolderSection(page, instrumentClass);
  if (section.empty()) return {false, "a steering page keeps no folder"};
  return platform::profile::writeString(profileFile, section, kPathKey, folder);
}

platform::profile::WriteResult KeepLastFolder(const std::string& profileFile, WizardPage page,
                                              const std::string& instrumentClass, const std::string& directory) {
  const std::string native = upload::NativeUploadPath(directory);
  // Returning before the write leaves the entry kept earlier as it was.
  if (native.empty()) return {false, "the directory names no folder"};
  // The codec's form is the fallback. It gives way to the GBK text only when that text, read back,
  // leads to the same folder on disk.
  std::string stored = platform::fs::storedDrivePathText(native);
  if (const std::optional<std::string> gbk = platform::text::gbkFromDiskName(directory)) {
    const std::optional<std::filesystem::path> readBack = platform::fs::pathFromStoredText(*gbk);
    std::error_code error;
    // With an error_code, equivalent reports a failure as false and does not throw, so a folder
    // that cannot be compared keeps the codec's form.
    if (readBack && std::filesystem::equivalent(*readBack, native, error)) stored = *gbk;
  }
  return SaveLastFolder(profileFile, page, instrumentClass, stored);
}

std::string KeptLastFolder(const std::string& profileFile, WizardPage page, const std::string& instrumentClass) {
  const std::string stored = ReadLastFolder(profileFile, page, instrumentClass);
  if (stored == kNone) return stored;
  const std::optional<std::filesystem::path> folder = platform::fs::pathFromStoredText(stored);
  // Stored text that gives no path and a path that has no drive form both end as an empty drive,
  // hence as "None".
  const std::string drive = folder ? platform::fs::nativeToDrive(folder->native()) : std::string();
  return drive.empty() ? std::string(kNone) : drive;
}

}  // namespace fenlo::wizard

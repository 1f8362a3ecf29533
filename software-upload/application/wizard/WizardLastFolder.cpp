#include "software-upload/application/wizard/WizardLastFolder.h"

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

}  // namespace fenlo::wizard

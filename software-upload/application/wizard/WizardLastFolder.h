#pragma once
// The last folder of each directory page of the install wizard, kept in Fenlo's profile file
// per page and instrument class: key "Path" of the page's section name followed directly by
// the class ("LAST_DIRECTORY_SYS_FIRMWARE" + "OstraF").

#include "platform/profile/PrivateProfile.h"
#include "software-upload/application/wizard/WizardFlow.h"

#include <string>

namespace fenlo::wizard {

// The section of the page for that class; "" for the steering pages.
std::string LastFolderSection(WizardPage page, const std::string& instrumentClass);
// The stored folder (at most 255 characters), or "None".
std::string ReadLastFolder(const std::string& profileFile, WizardPage page, const std::string& instrumentClass);
platform::profile::WriteResult SaveLastFolder(const std::string& profileFile, WizardPage page,
                                              const std::string& instrumentClass, const std::string& folder);

}  // namespace fenlo::wizard

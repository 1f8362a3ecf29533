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

// The folder a page scanned (directory: its drive path, the folder's bytes or as typed), kept
// through the one codec of stored paths so that it reads back as that very folder: the
// directory's own text where the codec reads that text back as the folder (as a program of
// code page 936 kept it), else the codec's form of the folder. Nothing is kept for a
// directory that names no folder.
platform::profile::WriteResult KeepLastFolder(const std::string& profileFile, WizardPage page,
                                              const std::string& instrumentClass, const std::string& directory);
// The kept folder as the disk holds it, in drive form of its bytes; "None" when none is kept.
std::string KeptLastFolder(const std::string& profileFile, WizardPage page, const std::string& instrumentClass);

}  // namespace fenlo::wizard

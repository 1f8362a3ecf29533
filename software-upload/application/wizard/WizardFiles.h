#pragma once
// The install wizard's file resolution: a selected line of a directory page back to its
// upload component, and a component to the ordered names of the files to load for it: its
// own files, then what it needs besides (the language's newest "System 8" part, a
// configuration's objects, the text module in the chosen language, that module's or the
// language's character set, a basic application's interpreter). Plain C++, no Qt.

#include "software-upload/application/wizard/WizardScan.h"

#include <string>
#include <vector>

namespace fenlo::wizard {

// A language text as the descriptions spell it: the two "ARABIC (...)" texts become
// "ARABIC" by equality, or any text holding "ARABIC" by containment.
std::string LanguageByEquality(const std::string& language);
std::string LanguageByContainment(const std::string& language);

// The component whose display line is lineText, as the scan linked it (nothing is appended
// on the way, so pressing Next again lists each file once), or nullptr.
const upload::CUploadComponent* FindComponentByText(const std::string& lineText, const ComponentList& list);

// Appends to names the files to load for component, in upload order.
void CollectUploadFiles(const upload::CUploadComponent& component, const std::string& language,
                        const ComponentList& list, const std::string& directory, std::vector<std::string>& names);

// The configuration's objects of the language and its version, each file list followed by ">".
std::string CollectConfigurationObjects(const upload::CUploadComponent& component, const std::string& language,
                                        const ComponentList& list);
const upload::CUploadComponent* FindTextModule(const upload::CUploadComponent& component, const std::string& language,
                                               const ComponentList& list);
// The character set whose header attribute byte equals that of the component's first file,
// each file read as an entry of the folder directory names (never through joined text).
const upload::CUploadComponent* FindCharacterSet(const upload::CUploadComponent& component, const ComponentList& list,
                                                 const std::string& directory);
// The file list of the language's "System 8" part whose version parts are each not lower
// than any earlier one's, or "".
std::string FindNewestLanguagePart(const ComponentList& list, const std::string& language);
const upload::CUploadComponent* FindInterpreter(const upload::CUploadComponent& component, const ComponentList& list);

}  // namespace fenlo::wizard

#pragma once
// What the user-ASCII import and the ASCII export of a point file ask of the program: the
// template chosen in the open dialog, the import wizard, the template stored in the
// project database, and the export sheet. The program fills it; tests answer it.

#include "maker/txq002/UserAsciiTemplate.h"

#include <string>

namespace mirel {

// Results of the import wizard.
inline constexpr int kWizardFinished = 12325;
inline constexpr int kWizardBack = 678;
inline constexpr int kWizardCancelled = 2;

class UserAsciiPort {
 public:
  virtual ~UserAsciiPort() = default;
  // The template name chosen in the open dialog; empty for none.
  virtual std::string openTemplate() = 0;
  // Runs the import wizard on the file with the record: kWizardFinished, kWizardBack or
  // kWizardCancelled.
  virtual int runUserAsciiWizard(const std::string& path, UserAsciiFile::_USERDEFTEMPLATE& record) = 0;
  // Fills record from the template stored under name; false when there is none or the
  // database failed (the port has shown why).
  virtual bool fetchStoredTemplate(const std::string& name, UserAsciiFile::_USERDEFTEMPLATE& record) = 0;
  // Runs the ASCII export sheet; true for OK (its pages have then written their settings).
  virtual bool runAsciiExportSheet() = 0;
};

}  // namespace mirel

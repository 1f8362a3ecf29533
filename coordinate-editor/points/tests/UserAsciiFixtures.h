#pragma once
// A scripted user-ASCII port: the open dialog's template name, the wizard's answer and the
// template it leaves, the stored templates by name, and the export sheet's answer.

#include "coordinate-editor/points/AsciiExportSettings.h"
#include "coordinate-editor/points/UserAsciiPort.h"
#include "maker/txq002/UserAsciiFile.h"

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mirel::testing_points {

class ScriptedAsciiPort : public UserAsciiPort {
 public:
  std::string openTemplate() override { return templateName; }
  int runUserAsciiWizard(const std::string& path, UserAsciiFile::_USERDEFTEMPLATE& record) override {
    wizardPaths.push_back(path);
    if (wizardTemplate) record = *wizardTemplate;
    return wizardResult;
  }
  bool fetchStoredTemplate(const std::string& name, UserAsciiFile::_USERDEFTEMPLATE& record) override {
    lookedUp.push_back(name);
    const auto found = stored.find(name);
    if (found == stored.end()) return false;
    record = found->second;
    return true;
  }
  bool runAsciiExportSheet() override {
    if (!sheetChoice) return false;
    WriteAsciiExportGeneral(*sheetChoice);
    WriteAsciiExportColumns(*sheetChoice);
    return true;
  }

  std::string templateName;
  int wizardResult = kWizardCancelled;
  std::optional<UserAsciiFile::_USERDEFTEMPLATE> wizardTemplate;
  std::map<std::string, UserAsciiFile::_USERDEFTEMPLATE> stored;
  std::optional<AsciiExportSettings> sheetChoice;
  std::vector<std::string> wizardPaths;
  std::vector<std::string> lookedUp;
};

// A separated template over the given separators with one column for each code, in order.
inline UserAsciiFile::_USERDEFTEMPLATE separatedTemplate(const char* separators, std::vector<std::int32_t> codes,
                                                         const char* name = "") {
  UserAsciiFile::_USERDEFTEMPLATE record;
  std::strcpy(record.separators, separators);
  std::strcpy(record.name, name);
  record.unit = 1;
  for (std::size_t i = 0; i < codes.size(); ++i)
    record.columns.push_back({codes[i], static_cast<std::int32_t>(i), 0});
  return record;
}

}  // namespace mirel::testing_points

#pragma once
// The install wizard's sheet offscreen on the generated family folders (copied under a
// Chinese folder name onto drive W:), with a scripted prompt and a profile file of its own.

#include "platform/fs/DriveMap.h"
#include "platform/fs/FileFinder.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "WizardDriver.h"
#include "software-upload/application/wizard/sheet/DirectoryPage.h"
#include "software-upload/application/wizard/sheet/InstWizardPropertySheet.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/TestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fenlo::wizardtest {

namespace fs = std::filesystem;
using wizard::WizardPage;

class WizardSheetTest : public ::testing::Test {
 protected:
  WizardSheetTest() : drive('W', pc.path()) {
    fs::create_directories(fs::path(pc.path()) / "软件");
    for (const char* family : {"OstraE", "OstraF", "RemvoF"})
      fs::copy(fs::path(WIZARD_FOLDERS_DIR) / family, fs::path(pc.path()) / "软件" / family,
               fs::copy_options::recursive);
    profile = settings.file("Fenlo");
  }

  static std::string folderOf(const std::string& family) { return "W:\\软件\\" + family; }

  // Runs a sheet for instrument (full wizard unless RemvoF); script acts on it and ends it.
  int run(const std::string& instrument, int family, const std::function<void(CInstWizardPropertySheet&)>& script,
          wizard::WizardFlow* flowAfter = nullptr) {
    CFenloCurrentFolder folder(pc.path());
    CInstWizardPropertySheet sheet(folder, profile, family);
    sheet.SetFullWizard(instrument == "RemvoF" ? 0 : 1);
    sheet.SetInstrumentClass(instrument);
    sheet.AddWizardPages();
    int result = -1;
    EXPECT_TRUE(testsupport::whileModal<CInstWizardPropertySheet>(script, [&] { result = sheet.DoModal(); }));
    if (flowAfter) *flowAfter = sheet.Flow();
    return result;
  }

  // The family folder's file names in the order the directory search gives them.
  std::vector<std::string> searchOrder(const std::string& family) const {
    return platform::fs::CFileFinder(pc.path() + "/软件/" + family + "\\*.*").GetFileNames();
  }
  // The names of the order that pass keep, in that order.
  std::vector<std::string> inOrder(const std::string& family, const std::function<bool(const std::string&)>& keep) const {
    std::vector<std::string> out;
    for (const std::string& name : searchOrder(family))
      if (keep(name)) out.push_back(name);
    return out;
  }

  testsupport::TempDir pc;
  testsupport::TempDir settings;
  platform::fs::ScopedDrive drive;
  std::string profile;
  platform::prompt::ScriptedPrompt prompt;
};

inline std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : ">") + name;
  return out;
}

}  // namespace fenlo::wizardtest

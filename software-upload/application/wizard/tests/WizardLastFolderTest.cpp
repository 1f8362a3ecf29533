// The directory pages' last folders in the profile file, per page and instrument class.

#include "software-upload/application/wizard/WizardLastFolder.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace fenlo::wizard {
namespace {

// Checks where the wizard remembers the last folder of each directory page. LastFolderSection
// builds a profile section name from page and instrument class, and SaveLastFolder and
// ReadLastFolder must agree on it, or a saved folder is not found again. A page with an empty
// section has nothing to remember.
TEST(WizardLastFolderTest, SectionPerPageAndClass) {
  struct Case {
    WizardPage page;
    const char* section;
  };
  const Case cases[] = {
      {WizardPage::SystemFirmware, "LAST_DIRECTORY_SYS_FIRMWAREOstraF"},
      {WizardPage::Language, "LAST_DIRECTORY_SYS_LANGUAGEOstraF"},
      {WizardPage::Edm, "LAST_DIRECTORY_EDM_FIRMWAREOstraF"},
      {WizardPage::Krex, "LAST_DIRECTORY_Krex_FIRMWAREOstraF"},
      {WizardPage::Applications, "LAST_DIRECTORY_CORVEX_APPOstraF"},
      {WizardPage::Configuration, "LAST_DIRECTORY_CONFIGURATIONOstraF"},
      {WizardPage::Sqr, "LAST_DIRECTORY_SQR_FIRMWAREOstraF"},
      {WizardPage::Summary, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LastFolderSection(c.page, "OstraF"), c.section);
}

TEST(WizardLastFolderTest, FolderSurvivesAReadFromTheFile) {
  testsupport::TempDir dir;
  const std::string profile = dir.file("Fenlo");
  EXPECT_EQ(ReadLastFolder(profile, WizardPage::Edm, "OstraE"), "None");
  // The folder is never created, so saving must not depend on its existence; its non-ASCII name
  // has to come back byte for byte.
  const std::string folder = dir.path() + "/固件/EDM";
  ASSERT_TRUE(SaveLastFolder(profile, WizardPage::Edm, "OstraE", folder));
  EXPECT_EQ(ReadLastFolder(profile, WizardPage::Edm, "OstraE"), folder);
  EXPECT_EQ(ReadLastFolder(profile, WizardPage::Edm, "OstraF"), "None") << "each class has its own folder";
  EXPECT_EQ(ReadLastFolder(profile, WizardPage::Krex, "OstraE"), "None") << "each page has its own folder";
  EXPECT_NE(dir.read("Fenlo").find("[LAST_DIRECTORY_EDM_FIRMWAREOstraE]"), std::string::npos);
  // Summary has no section, so the save reports failure.
  EXPECT_FALSE(SaveLastFolder(profile, WizardPage::Summary, "OstraE", folder));
}

}  // namespace
}  // namespace fenlo::wizard

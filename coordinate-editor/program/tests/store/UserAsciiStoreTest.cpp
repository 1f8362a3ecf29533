// User-ASCII templates in a temporary project database, walked as the program does it in
// one process (the project database library keeps its open database for the process, so
// this walk has an executable of its own): the wizard stores a named template, the next
// import finds it by name, "LastUsedTemplate" is written before the look-up, an unknown
// name shows "Invalid Database Interface", a damaged block is an unreadable block, and the
// wizard's name page refuses a stored name until it is edited and asks before replacing.
#include "Components/OfficeDatabase/Orvik/DatabaseTask.h"
#include "coordinate-editor/points/LastUsedData.h"
#include "coordinate-editor/points/MirelPointFile.h"
#include "coordinate-editor/program/UserAsciiTemplates.h"
#include "coordinate-editor/program/UserAsciiWizard.h"
#include "coordinate-editor/templates/StoredTemplates.h"
#include "maker/stores/StoreInterfaces.h"
#include "maker/txq002/UserAsciiFile.h"
#include "maker/uxk002/PicEdit.h"
#include "../MirelFixture.h"
#include "platform/profile/PrivateProfile.h"
#include "tools/testsupport/ModalScript.h"

#include <QPushButton>

#include <cstring>

namespace {

using UserAsciiFile::_USERDEFTEMPLATE;

// The program's port, with the open dialog's template name set by the test.
class ProgramPort : public mirel::UserAsciiPort {
 public:
  std::string openTemplate() override { return templateName; }
  int runUserAsciiWizard(const std::string& path, _USERDEFTEMPLATE& record) override {
    return mirel::RunUserAsciiWizard(path, record, nullptr);
  }
  bool fetchStoredTemplate(const std::string& name, _USERDEFTEMPLATE& record) override {
    return mirel::FetchStoredTemplate(name, record);
  }
  bool runAsciiExportSheet() override { return false; }
  std::string templateName;
};

QPushButton* button(CUserAsciiWizardSheet& sheet, int id) { return qobject_cast<QPushButton*>(sheet.GetDlgItem(id)); }

std::string lastUsedTemplate() {
  return platform::profile::getString(mirel::kMirelProfile, mirel::kSectionLastUsedData, mirel::kKeyLastUsedTemplate,
                                      "<none>");
}

TEST_F(MirelTest, TemplatesStoredByTheWizardAreFoundByNameOnTheNextImport) {
  testsupport::TempDir dir;
  const std::string path = dir.write("点.txt", "P1,1000.5,2000.25,12.5\nP2,1001,2001,13\n");
  ProgramPort port;

  // The wizard: columns assigned, the name given, the template stored.
  mirel::CMirelPointFile first;
  const auto walk = [&](CUserAsciiWizardSheet& sheet) {
    button(sheet, CPropertySheetEx::ID_WIZNEXT)->click();
    button(sheet, CPropertySheetEx::ID_WIZNEXT)->click();
    sheet.m_page3.AssignColumn(0, mirel::ID_ASSIGN_POINT_NUMBER);
    sheet.m_page3.AssignColumn(1, mirel::ID_ASSIGN_X);
    sheet.m_page3.AssignColumn(2, mirel::ID_ASSIGN_Y);
    sheet.m_page3.AssignColumn(3, mirel::ID_ASSIGN_H);
    button(sheet, CPropertySheetEx::ID_WIZNEXT)->click();
    ASSERT_EQ(sheet.GetActiveIndex(), 3);
    sheet.m_page4.PicEdit(mirel::IDC_TEMPLATE_NAME)->setText(QStringLiteral("Baustelle"));
    sheet.m_page4.OnChangeName();
    button(sheet, CPropertySheetEx::ID_WIZFINISH)->click();
  };
  testsupport::whileModal<CUserAsciiWizardSheet>(walk, [&] { EXPECT_EQ(first.ImportUserAscii(path, port), 1); });
  EXPECT_EQ(first.m_points.size(), 2u);
  EXPECT_EQ(lastUsedTemplate(), "Baustelle");

  // The next import by name.
  port.templateName = "Baustelle";
  mirel::CMirelPointFile second;
  ASSERT_EQ(second.ImportUserAscii(path, port), 1);
  ASSERT_EQ(second.m_points.size(), 2u);
  EXPECT_DOUBLE_EQ(second.m_points[1].h, 13);
  EXPECT_STREQ(second.m_userTemplate.name, "Baustelle");
  EXPECT_TRUE(prompt_.shownIds().empty());

  // An unknown name: remembered first, then the database exception's text.
  port.templateName = "Verloren";
  mirel::CMirelPointFile unknown;
  EXPECT_EQ(unknown.ImportUserAscii(path, port), 0);
  EXPECT_EQ(lastUsedTemplate(), "Verloren");
  ASSERT_EQ(prompt_.shown().size(), 1u);
  EXPECT_NE(prompt_.shown()[0].text.find("Invalid Database Interface"), std::string::npos) << prompt_.shown()[0].text;

  // A damaged block is an unreadable block.
  auto* database = static_cast<IProjDb*>(orvik::IDatabaseTask::QueryInterface(1));
  ASSERT_NE(database, nullptr);
  mirel::StoreTemplate(*database, "Kaputt", std::string("\x10\x00\x00\x00garbage", 11));
  prompt_.clear();
  _USERDEFTEMPLATE record;
  EXPECT_FALSE(mirel::FetchStoredTemplate("Kaputt", record));
  EXPECT_STREQ(record.name, "");
  ASSERT_EQ(prompt_.shown().size(), 1u);
  EXPECT_NE(prompt_.shown()[0].text.find("Invalid Database Result"), std::string::npos) << prompt_.shown()[0].text;

  // The name page: another stored name disables Finish; edited, Finish asks, No stays.
  prompt_.clear();
  _USERDEFTEMPLATE named;
  UserAsciiFile::IUserAsciiFile::InitializeTemplate(&named);
  std::strcpy(named.name, "Kaputt");
  int result = 0;
  testsupport::whileModal<CUserAsciiWizardSheet>(
      [&](CUserAsciiWizardSheet& sheet) {
        button(sheet, CPropertySheetEx::ID_WIZNEXT)->click();
        button(sheet, CPropertySheetEx::ID_WIZNEXT)->click();
        sheet.m_page3.AssignColumn(3, mirel::ID_ASSIGN_H);
        button(sheet, CPropertySheetEx::ID_WIZNEXT)->click();
        ASSERT_EQ(sheet.GetActiveIndex(), 3);
        QPushButton* finish = button(sheet, CPropertySheetEx::ID_WIZFINISH);
        EXPECT_TRUE(finish->isEnabled());  // the template's own name
        // Another stored template's name, then back and in again.
        sheet.m_page4.PicEdit(mirel::IDC_TEMPLATE_NAME)->setText(QStringLiteral("Baustelle"));
        button(sheet, CPropertySheetEx::ID_WIZBACK)->click();
        button(sheet, CPropertySheetEx::ID_WIZNEXT)->click();
        ASSERT_EQ(sheet.GetActiveIndex(), 3);
        EXPECT_FALSE(finish->isEnabled());
        sheet.m_page4.OnChangeName();
        EXPECT_TRUE(finish->isEnabled());
        prompt_.queue(platform::prompt::Answer::No);
        finish->click();
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(sheet.GetActiveIndex(), 3);
        EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{mirel::IDS_TEMPLATE_EXISTS});
        sheet.reject();
      },
      [&] { result = mirel::RunUserAsciiWizard(path, named, nullptr); });
  EXPECT_EQ(result, mirel::kWizardCancelled);
}

}  // namespace

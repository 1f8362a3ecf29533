// The install wizard walked from the choice page to Finish on each family's generated folder:
// the slots' file lists in upload order, against lists built from the folder's search order
// where the scan folds files in that order.

#include "WizardTestSupport.h"

#include "platform/ui/MessageBoxType.h"
#include "software-upload/application/wizard/sheet/SteeringPages.h"

#include <algorithm>

namespace fenlo::wizardtest {
namespace {

// Walks the install wizard as a user would and checks what it leaves behind. A test passes run() a
// script that ticks boxes, chooses folders and clicks through the pages while the sheet is modal;
// Finish or Cancel then ends the run. The sheet is gone by the time run() returns, so later checks
// read the returned result and the copied flow, whose slots hold file names joined with ">". Where
// the order depends on the folder search, the expected list is built from searchOrder() instead of
// being written out.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

class WizardWalk : public WizardSheetTest {};

TEST_F(WizardWalk, OstraEFromTheChoicePageToFinish) {
  const std::string folder = folderOf("OstraE");
  wizard::WizardFlow flow(true, "");
  // Filled inside the script but needed after it, when the page's list no longer exists.
  QStringList applicationLines;
  const int result = run("OstraE", 0, [&](CInstWizardPropertySheet& sheet) {
    // This family has no Sqr page, and its box is disabled further on, so the Sqr slot must end
    // unselected.
    EXPECT_EQ(sheet.Page(WizardPage::Sqr), nullptr);
    ASSERT_TRUE(check(sheet, CInstWizardPageMain::kOtherSoftware));
    next(sheet);
    ASSERT_EQ(sheet.ActivePage()->Kind(), WizardPage::Software);
    EXPECT_FALSE(sheet.ActivePage()->GetDlgItem(CInstWizardPageOtherSensorSoftware::kSqr)->isEnabled());
    // The ticked boxes decide which pages follow: these four, then the summary.
    for (int box : {CInstWizardPageOtherSensorSoftware::kLanguage, CInstWizardPageOtherSensorSoftware::kEdm,
                    CInstWizardPageOtherSensorSoftware::kKrex, CInstWizardPageOtherSensorSoftware::kApplications})
      ASSERT_TRUE(check(sheet, box));
    next(sheet);
    ASSERT_EQ(sheet.ActivePage()->Kind(), WizardPage::Language);
    choose(sheet, folder);
    // The list shows a single line for 1.29, yet the slot checked below also carries the 1.30
    // parts.
    EXPECT_EQ(lines(directoryPage(sheet).List()), QStringList{"System Language (ENGLISH Version 1.29)"});
    next(sheet);
    ASSERT_EQ(sheet.ActivePage()->Kind(), WizardPage::Edm);
    choose(sheet, folder);
    EXPECT_EQ(lines(directoryPage(sheet).List()), QStringList{"Firmware_EDM (V1.29)"});
    next(sheet);
    ASSERT_EQ(sheet.ActivePage()->Kind(), WizardPage::Krex);
    choose(sheet, folder);
    EXPECT_EQ(lines(directoryPage(sheet).List()), QStringList{"Firmware_Krex (V2.20)"});
    next(sheet);
    ASSERT_EQ(sheet.ActivePage()->Kind(), WizardPage::Applications);
    // With true, the files of all the listed lines are expected in the slot, not just those of the
    // first.
    choose(sheet, folder, true);
    applicationLines = lines(directoryPage(sheet).List());
    next(sheet);
    ASSERT_EQ(sheet.ActivePage()->Kind(), WizardPage::Summary);
    EXPECT_TRUE(sheet.FinishButton()->isEnabled());
    sheet.FinishButton()->click();
  }, &flow);
  // A failed ASSERT_ in the script leaves only the script, so the result is asserted here before
  // the flow is read.
  ASSERT_EQ(result, CInstWizardPropertySheet::kWizardFinish);

  // Language: both versions' parts, each with the newest "System 8" and the character set of
  // attribute 5; the version met first in the folder comes first.
  const auto parts = [&](const char* version) {
    // Names containing "S8" are left out because the "System 8" file is appended separately: for
    // "E129", E129S8.LNG is dropped and the rest keep their search order.
    return inOrder("OstraE", [&](const std::string& n) { return startsWith(n, version) && n.find("S8") == std::string::npos; });
  };
  const std::vector<std::string> order = searchOrder("OstraE");
  // Both iterators point into the same vector, so comparing them tells which version the search
  // met first. A version without parts would give end() and so come second.
  const auto first129 = std::find_if(order.begin(), order.end(),
                                     [](const std::string& n) { return startsWith(n, "E129S") && n != "E129S8.LNG"; });
  const auto first130 = std::find_if(order.begin(), order.end(),
                                     [](const std::string& n) { return startsWith(n, "E130S") && n != "E130S8.LNG"; });
  std::vector<std::string> older = parts("E129");
  std::vector<std::string> newer = parts("E130");
  // Both versions get the 1.30 "System 8", so E130S8.LNG and CHARS5.CHR appear twice in the joined
  // list, once after each version's parts.
  for (auto* list : {&older, &newer}) list->insert(list->end(), {"E130S8.LNG", "CHARS5.CHR"});
  std::vector<std::string> language = first129 < first130 ? older : newer;
  const std::vector<std::string>& second = first129 < first130 ? newer : older;
  language.insert(language.end(), second.begin(), second.end());
  EXPECT_EQ(flow.fileLists[wizard::kLanguageSlot], joined(language));
  EXPECT_EQ(flow.fileLists[wizard::kEdmSlot], "EDM.FW");
  EXPECT_EQ(flow.fileLists[wizard::kKrexSlot], "KREXA.FW");

  // Applications in the list's order: each with its text module, the basic one with the
  // interpreter after it.
  ASSERT_EQ(applicationLines.size(), 3);
  std::vector<std::string> applications;
  // Follows whatever order the list had. ROADS, AREA, BasicInterpreter would give
  // ROADS.PRG>ROADS.ENG>AREA.BAS>AREA.ENG>BASIC.INT>BASIC.INT: the interpreter is repeated when
  // its own line is taken too. An unknown line fails the test but lets the loop go on.
  for (const QString& line : applicationLines) {
    if (line.startsWith("Ostra-Application ROADS")) applications.insert(applications.end(), {"ROADS.PRG", "ROADS.ENG"});
    else if (line.startsWith("Ostra-Application AREA"))
      applications.insert(applications.end(), {"AREA.BAS", "AREA.ENG", "BASIC.INT"});
    else if (line == "BasicInterpreter (V1.29)") applications.push_back("BASIC.INT");
    else ADD_FAILURE() << line.toStdString();
  }
  EXPECT_EQ(flow.fileLists[wizard::kApplicationsSlot], joined(applications));
  for (int slot : {wizard::kLanguageSlot, wizard::kEdmSlot, wizard::kKrexSlot, wizard::kApplicationsSlot}) {
    EXPECT_EQ(flow.selected[slot], 1) << slot;
    EXPECT_EQ(flow.directories[slot], folder) << slot;
  }
  for (int slot : {wizard::kSqrSlot, wizard::kConfigurationSlot, wizard::kSystemFirmwareSlot})
    EXPECT_EQ(flow.selected[slot], 0) << slot;
}

TEST_F(WizardWalk, OstraFFromTheChoicePageToFinish) {
  const std::string folder = folderOf("OstraF");
  wizard::WizardFlow flow(true, "");
  const int result = run("OstraF", 1, [&](CInstWizardPropertySheet& sheet) {
    ASSERT_TRUE(check(sheet, CInstWizardPageMain::kOtherSoftware));
    next(sheet);
    EXPECT_TRUE(sheet.ActivePage()->GetDlgItem(CInstWizardPageOtherSensorSoftware::kSqr)->isEnabled());
    for (int box : {CInstWizardPageOtherSensorSoftware::kLanguage, CInstWizardPageOtherSensorSoftware::kEdm,
                    CInstWizardPageOtherSensorSoftware::kKrex, CInstWizardPageOtherSensorSoftware::kSqr,
                    CInstWizardPageOtherSensorSoftware::kApplications,
                    CInstWizardPageOtherSensorSoftware::kConfiguration})
      ASSERT_TRUE(check(sheet, box));
    next(sheet);
    // Rows stand in the order the wizard must show the pages, since the loop checks the active
    // page before each step to the next.
    const struct {
      WizardPage page;
      QStringList lines;
    } pages[] = {
        {WizardPage::Language, {"System Language (ENGLISH Version 2.20)"}},
        {WizardPage::Edm, {"Firmware_EDM (V2.30)"}},
        {WizardPage::Krex, {"Firmware_Krex (V2.30)"}},
        {WizardPage::Sqr, {"SQRFWA (V1.10)"}},
        {WizardPage::Applications, {"Ostra-Application SURVEY (SURVEY.PRG>SURVEY.TXT) V2.05"}},
        {WizardPage::Configuration, {"Configuration: CONF1 (V2.31)", "Parameter file: PARAMS.PAR (V2.30)"}},
    };
    for (const auto& p : pages) {
      ASSERT_EQ(sheet.ActivePage()->Kind(), p.page);
      choose(sheet, folder, true);
      EXPECT_EQ(lines(directoryPage(sheet).List()), p.lines);
      next(sheet);
    }
    ASSERT_EQ(sheet.ActivePage()->Kind(), WizardPage::Summary);
    sheet.FinishButton()->click();
  }, &flow);
  ASSERT_EQ(result, CInstWizardPropertySheet::kWizardFinish);
  EXPECT_EQ(flow.fileLists[wizard::kLanguageSlot], "SYSTEM.SYS>SYSTEM8.SYS>FONT7.CHR");
  EXPECT_EQ(flow.fileLists[wizard::kEdmSlot], "EDM105.FW");
  EXPECT_EQ(flow.fileLists[wizard::kKrexSlot], "KREX106.FW");
  EXPECT_EQ(flow.fileLists[wizard::kSqrSlot], "SQRFWA.FW");
  // The list line names only SURVEY.PRG and SURVEY.TXT; the slot carries SURVEY.ENG after them as
  // well.
  EXPECT_EQ(flow.fileLists[wizard::kApplicationsSlot], "SURVEY.PRG>SURVEY.TXT>SURVEY.ENG");
  std::vector<std::string> configuration = {"CONF1.TLF"};
  // Only the middle of this list depends on the folder: if the search meets CONF1.KEY first, the
  // slot reads CONF1.TLF>CONF1.KEY>CONF1.LNG>PARAMS.PAR.
  for (const std::string& object : inOrder("OstraF", [](const std::string& n) { return n == "CONF1.LNG" || n == "CONF1.KEY"; }))
    configuration.push_back(object);
  configuration.push_back("PARAMS.PAR");
  EXPECT_EQ(flow.fileLists[wizard::kConfigurationSlot], joined(configuration));
  EXPECT_EQ(flow.summaryLines[wizard::kConfigurationSlot],
            "Configuration: CONF1 (V2.31)\r\nParameter file: PARAMS.PAR (V2.30)\r\n");
  // Relies on the system firmware slot being numbered after the six slots filled here.
  for (int slot = 0; slot < wizard::kSystemFirmwareSlot; ++slot) EXPECT_EQ(flow.selected[slot], 1) << slot;
  EXPECT_EQ(flow.selected[wizard::kSystemFirmwareSlot], 0);
}

TEST_F(WizardWalk, SystemFirmwareOfEachFamily) {
  const struct {
    const char* instrument;
    int family;
    QStringList lines;
    const char* chosen;  // the file of the first line
  } cases[] = {
      {"OstraE", 0, {"System Software for large Boards (V2.20)", "System Software for small Boards (V2.20)"},
       "LARGE.IMG"},
      {"OstraF", 1, {"System Software (V2.30)"}, "IMAGE104.SYS"},
      {"RemvoF", 4, {"System Software (V3.30)", "System Software (V3.31)"}, "REMVO30.IMG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.instrument);
    wizard::WizardFlow flow(true, "");
    const int result = run(c.instrument, c.family, [&](CInstWizardPropertySheet& sheet) {
      // run() starts RemvoF without the full wizard, so its sheet opens on the firmware page. The
      // others open on the choice page, where Next with nothing ticked leads to system firmware.
      if (sheet.FullWizard()) next(sheet);
      ASSERT_EQ(sheet.ActivePage()->Kind(), WizardPage::SystemFirmware);
      // Without the third argument only the first line counts: RemvoF lists 3.30 and 3.31, and the
      // slot gets REMVO30.IMG alone.
      choose(sheet, folderOf(c.instrument));
      EXPECT_EQ(lines(directoryPage(sheet).List()), c.lines);
      next(sheet);
      ASSERT_EQ(sheet.ActivePage()->Kind(), WizardPage::Summary);
      sheet.FinishButton()->click();
    }, &flow);
    // Not an ASSERT_, which would leave the test and skip the remaining families.
    EXPECT_EQ(result, CInstWizardPropertySheet::kWizardFinish);
    EXPECT_EQ(flow.selected[wizard::kSystemFirmwareSlot], 1);
    EXPECT_EQ(flow.fileLists[wizard::kSystemFirmwareSlot], c.chosen);
  }
}

}  // namespace
}  // namespace fenlo::wizardtest

namespace fenlo::wizardtest {
namespace {

// Back, Next, Finish and Cancel stand on one row, as in every wizard; Cancel ends the run.
TEST_F(WizardWalk, ItsFourButtonsStandOnOneRowAndCancelEndsTheRun) {
  const int result = run("OstraF", 1, [&](CInstWizardPropertySheet& sheet) {
    // Lets pending show and layout events run before positions are read.
    QApplication::processEvents();
    std::vector<int> rows;
    for (QPushButton* button : {sheet.BackButton(), sheet.FinishButton(), sheet.WizardCancelButton()}) {
      ASSERT_TRUE(button->isVisible());
      // Mapped to the sheet so that rows compare even between buttons with different parents.
      rows.push_back(button->mapTo(&sheet, QPoint(0, 0)).y());
    }
    EXPECT_EQ(rows, std::vector<int>(rows.size(), rows.front()));
    EXPECT_EQ(sheet.NextButton()->mapTo(&sheet, QPoint(0, 0)).y(), rows.front());
    // x() is relative to a button's parent, so this left-to-right check counts on the four sharing
    // one.
    EXPECT_LT(sheet.BackButton()->x(), sheet.NextButton()->x());
    EXPECT_LT(sheet.NextButton()->x(), sheet.FinishButton()->x());
    EXPECT_LT(sheet.FinishButton()->x(), sheet.WizardCancelButton()->x());
    // The sheet's own OK and Cancel are separate from the wizard's buttons and must stay hidden.
    EXPECT_FALSE(sheet.OkButton()->isVisible());
    EXPECT_FALSE(sheet.CancelButton()->isVisible());
    // Taken before the click, while the sheet is still up; no check depends on the picture.
    sheet.grab().save(QString::fromStdString(std::string(TERRAK_ARTIFACT_DIR) + "/fenlo-wizard.png"));
    sheet.WizardCancelButton()->click();
  });
  EXPECT_EQ(result, platform::ui::IDCANCEL);
}

}  // namespace
}  // namespace fenlo::wizardtest

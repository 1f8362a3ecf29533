// The ASCII export sheet: defaults without Mirel.INI, the keys written on OK (only
// "Attribute 3" ticked), nothing written on Cancel, texts of at most 80 characters.
#include "coordinate-editor/points/AsciiExportSettings.h"
#include "coordinate-editor/points/LastUsedData.h"
#include "coordinate-editor/program/ExportAsciiSheet.h"
#include "MirelFixture.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/ui/MessageBoxType.h"
#include "tools/testsupport/ModalScript.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

namespace {

std::string key(const std::string& name) {
  return platform::profile::getString(mirel::kMirelProfile, mirel::kSectionAsciiExport, name, "<none>");
}

// A failed ASSERT leaves only this helper, not the test that called it.
void tick(platform::ui::PropertyPage& page, int id, bool on) {
  auto* box = qobject_cast<QCheckBox*>(page.GetDlgItem(id));
  ASSERT_NE(box, nullptr);
  box->setChecked(on);
}

TEST_F(MirelTest, TheExportSheetOpensWithTheDefaultsWithoutMirelIni) {
  // A profile left in the folder would supply its own values, and the defaults could not be seen.
  ASSERT_FALSE(std::filesystem::exists(platform::profile::resolveProfilePath(mirel::kMirelProfile)));
  CExpASCIIPropSheet sheet(QStringLiteral("ASCII Export Settings"));
  EXPECT_EQ(sheet.m_generalPage.m_bHeading, 1);
  EXPECT_EQ(sheet.m_generalPage.m_strHeading, "");
  EXPECT_EQ(sheet.m_generalPage.m_strFooter, "");
  EXPECT_EQ(sheet.m_pointsPage.m_bXY, 1);
  EXPECT_EQ(sheet.m_pointsPage.m_bH, 1);
  EXPECT_EQ(sheet.m_pointsPage.m_bCode, 1);
  for (const int attribute : sheet.m_pointsPage.m_bAttribute) EXPECT_EQ(attribute, 0);
}

TEST_F(MirelTest, OkWithOnlyTheThirdAttributeWritesItsKeyAloneOn) {
  CExpASCIIPropSheet sheet(QStringLiteral("ASCII Export Settings"));
  // The first function works on the sheet while the DoModal of the second is running, so it has to
  // end the sheet itself, here by clicking OK.
  testsupport::whileModal<CExpASCIIPropSheet>(
      [&](CExpASCIIPropSheet& shown) {
        auto* head = qobject_cast<QLineEdit*>(shown.m_generalPage.GetDlgItem(mirel::IDC_EXPORT_HEAD_TEXT));
        ASSERT_NE(head, nullptr);
        // The field cuts the 100 characters to 80 on entry, so the stored heading checked below
        // has 80 as well.
        head->setText(QString(100, QLatin1Char('h')));
        EXPECT_EQ(head->text().size(), 80);
        ASSERT_TRUE(shown.SetActivePage(1));
        tick(shown.m_pointsPage, mirel::IDC_EXPORT_XY, false);
        tick(shown.m_pointsPage, mirel::IDC_EXPORT_H, false);
        tick(shown.m_pointsPage, mirel::IDC_EXPORT_CODE, false);
        // The attribute boxes have consecutive ids, so + 2 is the third.
        tick(shown.m_pointsPage, mirel::IDC_EXPORT_ATTRIBUTE1 + 2, true);
        QApplication::processEvents();
        shown.grab().save(QString::fromStdString(testsupport::artifactPath("export-sheet-points.png")));
        shown.OkButton()->click();
      },
      [&] { EXPECT_EQ(sheet.DoModal(), platform::ui::IDOK); });
  for (int column : {23, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}) {
    const std::string name = "Column" + std::to_string(column) + "Exp";
    EXPECT_EQ(key(name), column == 8 ? "1" : "0") << name;
  }
  EXPECT_EQ(key("HeadingExp"), "1");
  EXPECT_EQ(key("ExpHeading"), std::string(80, 'h'));
  EXPECT_EQ(key("ExpFooter"), "");
  // Reading back checks that the reader maps the keys to the same flags; attributes count from 0,
  // so [2] is the third.
  const mirel::AsciiExportSettings read = mirel::ReadAsciiExportSettings();
  EXPECT_FALSE(read.xy);
  EXPECT_TRUE(read.attributes[2]);
}

TEST_F(MirelTest, CancelOnTheExportSheetWritesNothing) {
  CExpASCIIPropSheet sheet(QStringLiteral("ASCII Export Settings"));
  testsupport::whileModal<CExpASCIIPropSheet>(
      [&](CExpASCIIPropSheet& shown) {
        // A box is changed first, so that there is an edit which Cancel has to discard.
        tick(shown.m_generalPage, mirel::IDC_EXPORT_HEADING, false);
        shown.reject();
      },
      [&] { EXPECT_EQ(sheet.DoModal(), platform::ui::IDCANCEL); });
  EXPECT_EQ(key("HeadingExp"), "<none>");
  EXPECT_EQ(key("Column23Exp"), "<none>");
}

}  // namespace

/*
 * Drives the page setup dialog through its real controls and checks what arrives in the manager's
 * CCLPageSetup, then checks the width arithmetic of kdr::fitPageLayout on plain numbers. Each
 * dialog test builds a sheet on the fixture's manager and hands runModal a lambda that edits
 * controls and ends by closing the sheet. The stored settings are read through setup() only after
 * runModal has returned, because OK is what writes them.
 */
#include "codelist/library/dialogs/DialogTexts.h"
#include "codelist/library/dialogs/FitPage.h"
#include "codelist/library/dialogs/PSPageSetup.h"
#include "codelist/library/model/tests/ModelFixture.h"
#include "DialogRun.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

using namespace kdrtest;

class PageSetupTest : public ModelTest {
 protected:
  // GoogleTest constructs a new fixture object for each test, so makeManager runs anew and margins
  // set by one test are not carried over in this member.
  std::unique_ptr<CCLObjectManager> manager = makeManager();
  CCLPageSetup& setup() { return manager->GetCLPageSetup(); }
};

TEST_F(PageSetupTest, FreshValuesShowAndOkKeepsThem) {
  CPSPageSetup sheet(*manager);
  const int result = kdrtest::runModal(sheet, [&] {
    EXPECT_EQ(sheet.windowTitle(), "Page Setup");
    EXPECT_FALSE(sheet.ApplyButton()->isVisible());
    CPPPageSetupMargins& size = *sheet.GetPPPageSetupMargins();
    // The inch button goes with GetUnit() 1, the centimetre button with 2, as the checks after
    // each dialog show.
    EXPECT_TRUE(qobject_cast<QRadioButton*>(size.GetDlgItem(CPPPageSetupMargins::IDC_INCH))->isChecked());
    for (int id : {CPPPageSetupMargins::IDC_LEFT, CPPPageSetupMargins::IDC_RIGHT, CPPPageSetupMargins::IDC_TOP,
                   CPPPageSetupMargins::IDC_BOTTOM})
      EXPECT_EQ(size.GetDlgItemText(id), "1") << id;
    sheet.SetActivePage(1);
    CPPPageSetupSheet& page = *sheet.GetPPPageSetupSheet();
    for (int id : {CPPPageSetupSheet::IDC_ABOUT_CODE, CPPPageSetupSheet::IDC_ATTRIBUTE,
                   CPPPageSetupSheet::IDC_ATTRIBUTE_VALUE, CPPPageSetupSheet::IDC_LINE, CPPPageSetupSheet::IDC_ICON})
      EXPECT_TRUE(qobject_cast<QCheckBox*>(page.GetDlgItem(id))->isChecked()) << id;
    EXPECT_EQ(page.GetDlgItemText(CPPPageSetupSheet::IDC_HEADER), "");
    kdrtest::saveShot(sheet, "page-setup.png");
    sheet.OkButton()->click();
  });
  EXPECT_EQ(result, platform::ui::IDOK);
  EXPECT_EQ(setup().GetUnit(), 1);
  EXPECT_EQ(setup().GetLeftMargin(), 1.0);
  EXPECT_EQ(setup().GetBottomMargin(), 1.0);
  EXPECT_EQ(setup().IsAttributeValueOn(), 1);
}

TEST_F(PageSetupTest, CentimetreChangesOnlyTheUnit) {
  setup().SetLeftMargin(2.5);
  CPSPageSetup sheet(*manager);
  kdrtest::runModal(sheet, [&] {
    CPPPageSetupMargins& size = *sheet.GetPPPageSetupMargins();
    qobject_cast<QRadioButton*>(size.GetDlgItem(CPPPageSetupMargins::IDC_CENTIMETER))->setChecked(true);
    // The number is stored as typed: 1.5 stays 1.5 under the new unit, and the untouched left
    // margin stays 2.5 instead of becoming 6.35.
    size.SetDlgItemText(CPPPageSetupMargins::IDC_TOP, "1.5");
    sheet.OkButton()->click();
  });
  EXPECT_EQ(setup().GetUnit(), 2);
  EXPECT_EQ(setup().GetLeftMargin(), 2.5);
  EXPECT_EQ(setup().GetTopMargin(), 1.5);
  EXPECT_EQ(setup().GetRightMargin(), 1.0);
}

TEST_F(PageSetupTest, AttributeDisablesAttributeValueWhichKeepsItsCheck) {
  CPSPageSetup sheet(*manager);
  kdrtest::runModal(sheet, [&] {
    sheet.SetActivePage(1);
    CPPPageSetupSheet& page = *sheet.GetPPPageSetupSheet();
    auto* attribute = qobject_cast<QCheckBox*>(page.GetDlgItem(CPPPageSetupSheet::IDC_ATTRIBUTE));
    auto* value = qobject_cast<QCheckBox*>(page.GetDlgItem(CPPPageSetupSheet::IDC_ATTRIBUTE_VALUE));
    // The box starts checked, so one click() clears it, and it sends the clicked signal a user's
    // click would send.
    attribute->click();
    EXPECT_FALSE(value->isEnabled());
    EXPECT_TRUE(value->isChecked());
    // Blanks at both ends are dropped on OK: three spaces are stored as an empty header, and the
    // footer loses two in front and one behind.
    page.SetDlgItemText(CPPPageSetupSheet::IDC_HEADER, "   ");
    page.SetDlgItemText(CPPPageSetupSheet::IDC_FOOTER, QString::fromUtf8("  道路 "));
    sheet.OkButton()->click();
  });
  EXPECT_EQ(setup().IsAttributeOn(), 0);
  EXPECT_EQ(setup().IsAttributeValueOn(), 1);
  EXPECT_EQ(setup().GetHeader(), "");
  EXPECT_EQ(utf8(setup().GetFooter()), "道路");

  // A second sheet on the same manager gets no click, so the disabled state here has to come from
  // the stored attribute setting of 0.
  CPSPageSetup again(*manager);
  kdrtest::runModal(again, [&] {
    again.SetActivePage(1);
    auto* value = qobject_cast<QCheckBox*>(again.GetPPPageSetupSheet()->GetDlgItem(CPPPageSetupSheet::IDC_ATTRIBUTE_VALUE));
    EXPECT_FALSE(value->isEnabled());
    again.EndDialog(platform::ui::IDCANCEL);
  });
}

TEST_F(PageSetupTest, CancelAndUnvisitedPagesWriteNothing) {
  CPSPageSetup sheet(*manager);
  kdrtest::runModal(sheet, [&] {
    sheet.GetPPPageSetupMargins()->SetDlgItemText(CPPPageSetupMargins::IDC_LEFT, "3");
    sheet.EndDialog(platform::ui::IDCANCEL);
  });
  EXPECT_EQ(setup().GetLeftMargin(), 1.0);
  // The header is set directly in the model, and the second sheet is confirmed without activating
  // page 1, so OK must leave this value intact.
  setup().SetHeader("kept");
  CPSPageSetup second(*manager);
  kdrtest::runModal(second, [&] { second.OkButton()->click(); });
  EXPECT_EQ(setup().GetHeader(), "kept");
}

TEST(FitPageArithmetic, NarrowsToTheWidestPage) {
  const auto none = kdr::fitPageLayout({300, 280}, 300, 75);
  EXPECT_FALSE(none.shrink);
  const auto fit = kdr::fitPageLayout({300, 280}, 420, 75);
  // ASSERT ends the test here when nothing shrinks, so the widths below are compared only for a
  // layout that was narrowed.
  ASSERT_TRUE(fit.shrink);
  EXPECT_EQ(fit.pageWidth, 300);
  EXPECT_EQ(fit.tabWidth, 308);
  EXPECT_EQ(fit.sheetWidth, 330);
  // The 120 is 420 - 300, the width given up, which leaves a shift of 39.
  EXPECT_EQ(fit.buttonShift, 120 - 75 - 6);
}

}  // namespace

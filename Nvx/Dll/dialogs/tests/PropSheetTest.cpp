// CNvxPropSheet and CNvxPropSheetCV with validating pages: OK follows the required fields
// of every shown page, the disabled OK explains itself, removed buttons leave their places
// to the others, the sheet's own Apply, wizard Finish and F1 on a page.
#include "PropSheetFixture.h"
#include "Nvx/Dll/dialogs/NvxHiddenPages.h"
#include "Nvx/Dll/dialogs/NvxPropPage.h"
#include "Nvx/Dll/dialogs/NvxPropSheetCV.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace ui = platform::ui;
using nvxtest::clickDisabled;
using nvxtest::FieldPage;
using nvxtest::runShown;

// Replaces the sheet's own apply step with a log entry, so a test can see where it falls among the
// pages' entries. The log is not owned and, unlike FieldPage's, must not be null.
class LoggingSheet : public CNvxPropSheetCV {
 public:
  explicit LoggingSheet(std::vector<std::string>* log) : log_(log) {}
  void OnApplyButtonClicked() override { log_->push_back("sheet"); }

 private:
  std::vector<std::string>* log_;
};

class PropSheetTest : public testing::Test {
 protected:
  // Declared before the pages, which keep its address. Each test gets a fresh fixture and so
  // starts with an empty log.
  std::vector<std::string> log;
  FieldPage first{"first", "filled", &log};
  // Left empty on purpose: a sheet that holds this page starts with OK disabled.
  FieldPage second{"second", "", &log};
};

// The click lands on the sheet, because a disabled button does not take it. The sheet then looks
// for the field that blocks OK, brings its page to the front, focuses the field and explains
// itself in that page's tooltip.
TEST_F(PropSheetTest, AnEmptyFieldOnAnotherPageDisablesOkAndAClickShowsIt) {
  CNvxPropSheetCV sheet;
  sheet.AddPage(&first);
  sheet.AddPage(&second);
  runShown(sheet, [&] {
    EXPECT_EQ(sheet.GetActivePage(), &first);
    EXPECT_FALSE(sheet.OkButton()->isEnabled()) << "the empty field is on the second page";
    EXPECT_FALSE(sheet.ApplyButton()->isEnabled());
    clickDisabled(sheet, sheet.OkButton());
    EXPECT_EQ(sheet.GetActivePage(), &second);
    EXPECT_EQ(QApplication::focusWidget(), second.edit());
    ASSERT_TRUE(second.Tooltip().IsTooltipVisible());
    EXPECT_EQ(second.Tooltip().DisplayText(), " Field must not be empty ");
    // Saving an image does not create missing folders, so the folder is made first.
    QDir().mkpath(TERRAK_ARTIFACT_DIR);
    EXPECT_TRUE(sheet.grab().save(QString(TERRAK_ARTIFACT_DIR) + "/CNvxPropSheetCV.png"));
    second.edit()->setText("now filled");
    EXPECT_TRUE(sheet.OkButton()->isEnabled());
  });
}

// Two things are wrong at once: the focused field holds a bad value and the second page has an
// empty field. It is the empty one that disables OK, yet the focused field's message wins and the
// page stays.
TEST_F(PropSheetTest, AnInvalidFocusedValueShowsItsOwnMessageInPlace) {
  CNvxPropSheetCV sheet;
  sheet.AddPage(&first);
  sheet.AddPage(&second);
  runShown(sheet, [&] {
    first.edit()->setFocus();
    first.edit()->setText("bad");
    // The precedence rests on the page seeing its own field as focused, so this is settled before
    // the click.
    ASSERT_EQ(first.GetWndTopmostFocus(), ui::windowHandle(first.edit()));
    clickDisabled(sheet, sheet.OkButton());
    EXPECT_EQ(sheet.GetActivePage(), &first) << "no switch to the empty page";
    ASSERT_TRUE(first.Tooltip().IsTooltipVisible());
    EXPECT_EQ(first.Tooltip().DisplayText(), " bad value ");
  });
}

// Hiding and showing are not symmetrical: hiding a page that is already hidden succeeds, while
// showing one that is not hidden returns false. Once shown again, the page's empty field counts
// again.
TEST_F(PropSheetTest, AHiddenPageNeverBlocksOk) {
  CNvxPropSheetCV sheet;
  sheet.AddPage(&first);
  sheet.AddPage(&second);
  runShown(sheet, [&] {
    ASSERT_FALSE(sheet.OkButton()->isEnabled());
    EXPECT_TRUE(sheet.HidePage(1, TRUE));
    EXPECT_TRUE(sheet.OkButton()->isEnabled());
    EXPECT_EQ(sheet.GetTabControl()->count(), 1);
    EXPECT_TRUE(sheet.HidePage(1, TRUE)) << "hidden already";
    EXPECT_TRUE(sheet.HidePage(1, FALSE));
    EXPECT_FALSE(sheet.HidePage(1, FALSE)) << "not hidden";
    EXPECT_FALSE(sheet.OkButton()->isEnabled());
  });
}

TEST(PropSheetPages, AShownPageGetsItsTabBackAtItsPlace) {
  // Held by pointer, because the sheet keeps the pages' addresses while the vector grows. Declared
  // before the sheet, so the pages outlive it.
  std::vector<std::unique_ptr<FieldPage>> pages;
  CNvxPropSheet sheet;
  for (const char* name : {"p0", "p1", "p2", "p3", "p4"}) {
    pages.push_back(std::make_unique<FieldPage>(name, "x", nullptr));
    sheet.AddPage(pages.back().get());
  }
  runShown(sheet, [&] {
    ASSERT_TRUE(sheet.HidePage(1, TRUE));
    // The index counts pages, not tabs: with page 1 hidden, 3 still means "p3", although its tab
    // is then at position 2.
    ASSERT_TRUE(sheet.HidePage(3, TRUE));
    ASSERT_TRUE(sheet.HidePage(3, FALSE));
    // Mirrors the sheet's state, in which only page 1 is hidden. Pages 0 and 2 are the visible
    // ones before page 3, so its tab is number 2 in p0, p2, p3, p4.
    std::vector<bool> hidden(5, false);
    hidden[1] = true;
    ASSERT_EQ(sheet.GetTabControl()->count(), 4);
    EXPECT_EQ(NvxTabOfPage(hidden, 3), 2);
    EXPECT_EQ(sheet.GetTabControl()->tabText(2), "p3");
  });
}

struct RemovalCase {
  BOOL removeOk, removeCancel, removeApply;
  // Where OK and Cancel end: 0 OK's place, 1 Cancel's, 2 Apply's, -1 hidden.
  int okPlace, cancelPlace;
};

class ButtonRemoval : public testing::TestWithParam<RemovalCase> {};

// A sheet with all its buttons runs first to measure their places; the sheet under test is then
// compared with those rectangles, so no coordinates are written into the test.
TEST_P(ButtonRemoval, TheRemainingButtonsTakeTheFreedPlaces) {
  const RemovalCase c = GetParam();
  std::vector<QRect> places;
  {
    FieldPage page("page", "x", nullptr);
    CNvxPropSheet plain;
    plain.AddPage(&page);
    runShown(plain, [&] {
      // The order OK, Cancel, Apply gives the indices 0, 1 and 2 that RemovalCase uses.
      places = {plain.OkButton()->geometry(), plain.CancelButton()->geometry(), plain.ApplyButton()->geometry()};
    });
  }
  FieldPage page("page", "x", nullptr);
  CNvxPropSheet sheet;
  sheet.AddPage(&page);
  // The buttons are removed before the run, so the layout is already settled when the body looks
  // at it.
  sheet.RemoveOKButton(c.removeOk);
  sheet.RemoveCancelButton(c.removeCancel);
  sheet.RemoveApplyButton(c.removeApply);
  runShown(sheet, [&] {
    auto check = [&](QPushButton* button, int place, const char* name) {
      // A negative place means hidden; it must return here, before it could be used as an index.
      if (place < 0) {
        EXPECT_FALSE(button->isVisible()) << name;
        return;
      }
      EXPECT_TRUE(button->isVisible()) << name;
      EXPECT_EQ(button->geometry(), places[place]) << name;
    };
    check(sheet.OkButton(), c.okPlace, "OK");
    check(sheet.CancelButton(), c.cancelPlace, "Cancel");
    EXPECT_EQ(sheet.ApplyButton()->isVisible(), !c.removeApply);
  });
}

// The remaining buttons move towards Apply's end and keep their order. Without Apply, OK goes to
// place 1 and Cancel to 2; without Cancel and Apply, OK goes straight to 2.
INSTANTIATE_TEST_SUITE_P(PropSheet, ButtonRemoval,
                         testing::Values(RemovalCase{FALSE, FALSE, TRUE, 1, 2}, RemovalCase{TRUE, FALSE, TRUE, -1, 2},
                                         RemovalCase{FALSE, TRUE, FALSE, 1, -1},
                                         RemovalCase{FALSE, TRUE, TRUE, 2, -1}));

TEST_F(PropSheetTest, OwnApplyRunsTheSheetThenTheActivePageThenTheRest) {
  FieldPage third("third", "x", &log);
  // Stands in for the fixture's second page, whose empty field would keep Apply disabled.
  FieldPage filled("second", "x", &log);
  LoggingSheet sheet(&log);
  sheet.AddPage(&first);
  sheet.AddPage(&filled);
  sheet.AddPage(&third);
  runShown(sheet, [&] {
    ASSERT_TRUE(sheet.SetActivePage(&filled));
    ASSERT_TRUE(sheet.ApplyButton()->isEnabled());
    // Drops whatever was logged before the click, so that only its own entries are compared.
    log.clear();
    QTest::mouseClick(sheet.ApplyButton(), Qt::LeftButton);
    // The active page comes right after the sheet and the others follow in the order they were
    // added; the active page is not applied a second time.
    EXPECT_EQ(log, (std::vector<std::string>{"sheet", "second", "first", "third"}));
    EXPECT_TRUE(sheet.isVisible());
  });
}

// With OK removed, Return in a field goes to Apply. The first page is active here, so the log
// follows the page order.
TEST_F(PropSheetTest, EnterAppliesInASheetWithoutOk) {
  FieldPage filled("second", "x", &log);
  LoggingSheet sheet(&log);
  sheet.AddPage(&first);
  sheet.AddPage(&filled);
  sheet.RemoveOKButton(TRUE);
  runShown(sheet, [&] {
    log.clear();
    QTest::keyClick(first.edit(), Qt::Key_Return);
    EXPECT_EQ(log, (std::vector<std::string>{"sheet", "first", "second"}));
    EXPECT_TRUE(sheet.isVisible()) << "the sheet stays open";
  });
}

TEST_F(PropSheetTest, WizardFinishFollowsTheVerdict) {
  CNvxPropSheetCV sheet;
  sheet.SetWizardMode();
  sheet.AddPage(&first);
  sheet.AddPage(&second);
  runShown(sheet, [&] {
    // Back is left out of the flags, which is why it is still disabled on the second page.
    sheet.SetWizardButtons(PSWIZB_NEXT | PSWIZB_FINISH);
    QPushButton* finish = sheet.WizardButton(ID_WIZFINISH);
    ASSERT_NE(finish, nullptr);
    // Finish is already disabled on the first page, because the empty field on the second one
    // counts for it too.
    EXPECT_FALSE(finish->isEnabled());
    EXPECT_FALSE(sheet.OkButton()->isVisible());
    QTest::mouseClick(sheet.WizardButton(ID_WIZNEXT), Qt::LeftButton);
    EXPECT_EQ(sheet.GetActivePage(), &second) << "Next checks the page it leaves only";
    second.edit()->setText("filled");
    EXPECT_TRUE(finish->isEnabled());
    EXPECT_FALSE(sheet.WizardButton(ID_WIZBACK)->isEnabled()) << "Back was not asked for";
  });
}

TEST_F(PropSheetTest, F1OnAPageAsksForItsHelpIdPlusTheResourceBase) {
  nvxtest::RecordingHelpPort help;
  CNvxPropSheetCV sheet;
  sheet.AddPage(&first);
  runShown(sheet, [&] {
    // The expected 0x20064 is this id, 100 or 0x64, added to the base 0x20000.
    first.SetHelpID(100);
    first.edit()->setFocus();
    QTest::keyClick(first.edit(), Qt::Key_F1);
    ASSERT_EQ(help.requests.size(), 1u);
    EXPECT_EQ(help.requests.back(), std::make_pair(DWORD{0x20064}, UINT{HELP_CONTEXT}));
  });
}

}  // namespace

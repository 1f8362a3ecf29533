// RemovePage of the framework sheet: the page leaves the tabs and the sheet, its window is
// thrown away, and the right page comes to the front.
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"

#include <QTabBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

using platform::ui::PropertyPage;
using platform::ui::PropertySheet;

struct RemoveCase {
  int active;   // the page in front before the removal
  int removed;  // the index removed
  int front;    // the page (of the original four) in front afterwards
};

class PropertySheetRemove : public testing::TestWithParam<RemoveCase> {};

TEST_P(PropertySheetRemove, ThePageLeavesAndTheRightOneIsInFront) {
  const RemoveCase c = GetParam();
  QWidget owner;
  auto* place = new QWidget(&owner);
  (new QVBoxLayout(&owner))->addWidget(place);
  std::array<std::unique_ptr<PropertyPage>, 4> pages;
  PropertySheet sheet;
  for (int i = 0; i < 4; ++i) {
    pages[i] = std::make_unique<PropertyPage>();
    pages[i]->SetCaption(QString("p%1").arg(i));
    sheet.AddPage(pages[i].get());
  }
  ASSERT_TRUE(sheet.Create(place));
  owner.show();
  ASSERT_TRUE(sheet.SetActivePage(c.active));
  PropertyPage* removed = pages[c.removed].get();

  sheet.RemovePage(c.removed);

  EXPECT_EQ(sheet.GetPageCount(), 3);
  EXPECT_EQ(sheet.GetPageIndex(removed), -1);
  EXPECT_FALSE(removed->IsWindowCreated());
  EXPECT_EQ(removed->Sheet(), nullptr);
  EXPECT_EQ(removed->parent(), nullptr);
  EXPECT_EQ(sheet.GetActivePage(), pages[c.front].get());
  ASSERT_EQ(sheet.GetTabControl()->count(), 3);
  EXPECT_EQ(sheet.GetTabControl()->tabText(sheet.GetTabControl()->currentIndex()), QString("p%1").arg(c.front));
  sheet.RemovePage(7);
  sheet.RemovePage(removed);
  EXPECT_EQ(sheet.GetPageCount(), 3) << "unknown pages change nothing";
}

INSTANTIATE_TEST_SUITE_P(PropertySheet, PropertySheetRemove,
                         testing::Values(RemoveCase{1, 1, 2},    // the next page comes forward
                                         RemoveCase{3, 3, 2},    // the last one: the one before
                                         RemoveCase{2, 0, 2},    // before the active page
                                         RemoveCase{0, 3, 0}));  // after the active page

TEST(PropertySheetRemoveAll, RemovingTheOnlyPageLeavesNoneInFront) {
  QWidget owner;
  auto* place = new QWidget(&owner);
  (new QVBoxLayout(&owner))->addWidget(place);
  PropertyPage page;
  PropertySheet sheet;
  sheet.AddPage(&page);
  ASSERT_TRUE(sheet.Create(place));
  sheet.RemovePage(&page);
  EXPECT_EQ(sheet.GetActivePage(), nullptr);
  EXPECT_EQ(sheet.GetActiveIndex(), -1);
  EXPECT_EQ(sheet.GetTabControl()->count(), 0);
}

}  // namespace

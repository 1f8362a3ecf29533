/*
 * Checks the mapping between page indexes and tab positions: hidden pages take no tab, and both
 * directions give -1 where there is no counterpart.
 */
#include "Nvx/Dll/dialogs/NvxHiddenPages.h"

#include <gtest/gtest.h>

namespace {

TEST(HiddenPages, ShownPageTakesItsPlaceAmongTheTabs) {
  std::vector<bool> hidden(5, false);
  hidden[1] = hidden[3] = true;
  EXPECT_EQ(NvxTabOfPage(hidden, 3), -1);
  // With pages 1 and 3 hidden, tabs 0, 1 and 2 stand for pages 0, 2 and 4.
  EXPECT_EQ(NvxPageOfTab(hidden, 2), 4);
  hidden[3] = false;
  const int expectedTabs[] = {0, -1, 1, 2, 3};
  for (int page = 0; page < 5; ++page) EXPECT_EQ(NvxTabOfPage(hidden, page), expectedTabs[page]) << page;
  EXPECT_EQ(NvxPageOfTab(hidden, 2), 3);
  EXPECT_EQ(NvxPageOfTab(hidden, 4), -1);
  EXPECT_EQ(NvxTabOfPage(hidden, 5), -1);
}

}  // namespace

/*
 * Checks the tab strip's geometry with a made-up text measure, so the expected pixels can be
 * worked out by hand and depend on no font. The tests build tabs from plain labels, take metrics
 * for a style and a text height of 12, and let NvxTabLayout write widths, rectangles and display
 * texts back into the same vector. Metrics and layout must be given the same style, because
 * padding and tab height enter the expected rectangles.
 */
#include "Nvx/Dll/NvxTabLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Ten pixels per byte; shortening keeps what fits before "..." (as the text fitting does).
int width(const CString& text) { return 10 * static_cast<int>(text.size()); }
CString shorten(const CString& text, int available) {
  if (width(text) <= available) return text;
  // With 40 pixels available a nine-letter label keeps 40 / 10 - 3 = 1 letter, and "a..." fills
  // the 40 exactly. Below 30 pixels the max stops the count from going negative, which substr
  // would take as a huge length.
  const int keep = std::max(0, available / 10 - 3);
  return text.substr(0, static_cast<std::size_t>(keep)) + "...";
}

std::vector<CNvxTabCtrlInfo> tabsOf(const std::vector<CString>& labels) {
  std::vector<CNvxTabCtrlInfo> tabs(labels.size());
  for (std::size_t i = 0; i < labels.size(); ++i) tabs[i].m_strLabel = labels[i];
  return tabs;
}

struct EdgeCase {
  const char* name;
  DWORD style;
  RECT first;
  RECT second;
};

class TabEdgeTest : public testing::TestWithParam<EdgeCase> {};

TEST_P(TabEdgeTest, TabsFollowEachOtherAlongTheEdge) {
  const EdgeCase& c = GetParam();
  // The case with style 0 relies on this step: it becomes 0x10 and must give the same rectangles
  // as Bottom.
  const DWORD style = NvxTabStyleOf(c.style);
  const CNvxTabMetrics metrics = NvxTabMetricsOf(style, 12, FALSE);
  auto tabs = tabsOf({"abc", "de"});
  // The two tabs need 40 + 30 pixels of the 400, so nothing shrinks. The first runs from 7 to 47
  // and the second starts at 47, along x for top and bottom and along y for left and right.
  NvxTabLayout(style, metrics, FALSE, CRect(0, 0, 400, 400), tabs, width, shorten);
  EXPECT_EQ(CRect(c.first), CRect(tabs[0].m_rect));
  EXPECT_EQ(CRect(c.second), CRect(tabs[1].m_rect));
  EXPECT_EQ("abc", tabs[0].m_strDisplay);
}

// Text height 12, no icons: padding 3, tab height 18; natural width = 4 + text + 6.
INSTANTIATE_TEST_SUITE_P(
    Edges, TabEdgeTest,
    testing::Values(EdgeCase{"Bottom", 0x10, {7, 2, 47, 20}, {47, 2, 77, 20}},
                    EdgeCase{"NoEdgeMeansBottom", 0, {7, 2, 47, 20}, {47, 2, 77, 20}},
                    EdgeCase{"Top", 0x20, {7, 7, 47, 25}, {47, 7, 77, 25}},
                    EdgeCase{"Left", 0x40, {7, 7, 25, 47}, {7, 47, 25, 77}},
                    EdgeCase{"Right", 0x80, {2, 7, 20, 47}, {2, 47, 20, 77}},
                    EdgeCase{"SmallBottom", 0x110, {7, 0, 7 + 4 + 30 + 2, 14}, {43, 0, 43 + 4 + 20 + 2, 14}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TabLayoutTest, TabsTooLongShrinkInProportionAndEndAtTheAvailableLength) {
  for (DWORD style : {0x10u, 0x20u, 0x40u, 0x80u}) {
    const CNvxTabMetrics metrics = NvxTabMetricsOf(style, 12, FALSE);
    auto tabs = tabsOf({"abcdefghi", "jklmnopqr", "stuvwxyz1", "234567890"});
    // Natural widths 100 each; available = 214 - 4 - 10 = 200, half of their sum.
    const CRect client = (style & 0xC0) ? CRect(0, 0, 60, 214) : CRect(0, 0, 214, 60);
    // Each tab gets 100 * 200 / 400 = 50 pixels, and 50 - 4 - 6 leaves 40 for text, room for one
    // letter and the dots.
    NvxTabLayout(style, metrics, FALSE, client, tabs, width, shorten);
    for (const auto& tab : tabs) {
      EXPECT_EQ(50, tab.m_nTabWidth) << style;
      EXPECT_EQ(40, tab.m_nTextAvailable) << style;
      EXPECT_EQ(tab.m_strLabel.substr(0, 1) + "...", tab.m_strDisplay) << style;
    }
    const RECT last = tabs.back().m_rect;
    EXPECT_EQ(7 + 200, (style & 0xC0) ? last.bottom : last.right) << "ends at the available length";
  }
}

TEST(TabLayoutTest, RemainderGoesToTheLastTabAndATooNarrowTabShowsNoText) {
  const CNvxTabMetrics metrics = NvxTabMetricsOf(0x10, 12, FALSE);
  auto tabs = tabsOf({"aaaaaaaaaaaaaaaaaaaa", "b", "c"});
  // Natural widths 210, 20, 20 (sum 250); available 100.
  NvxTabLayout(0x10, metrics, FALSE, CRect(0, 0, 114, 30), tabs, width, shorten);
  // The shares are 210 * 100 / 250 = 84 and 20 * 100 / 250 = 8.
  EXPECT_EQ(84, tabs[0].m_nTabWidth);
  EXPECT_EQ(8, tabs[1].m_nTabWidth);
  EXPECT_EQ(8, tabs[2].m_nTabWidth) << "100 - 84 - 8";
  // 8 - 10 would be negative, so the room for text stops at 0 and not even the dots are shown.
  EXPECT_EQ(0, tabs[1].m_nTextAvailable);
  EXPECT_EQ("", tabs[1].m_strDisplay) << "no text fits";
  EXPECT_EQ(74, tabs[0].m_nTextAvailable);
}

TEST(TabLayoutTest, IconsWidenTabsOnlyWhenShownAndPresent) {
  CNvxTabMetrics metrics = NvxTabMetricsOf(0x10, 12, TRUE);
  EXPECT_EQ(4, metrics.padding) << "max(16, 12) / 4";
  EXPECT_EQ(24, metrics.tabHeight);
  EXPECT_EQ(2 + 5 + 24 + 2, metrics.stripHeight);
  auto tabs = tabsOf({"ab", "cd"});
  // The address merely supplies a non-null value; it must not reach code that draws or frees
  // icons.
  HICON icon = reinterpret_cast<HICON>(&tabs);  // only tested for presence by the layout
  tabs[0].m_hIcon = icon;
  NvxTabLayout(0x10, metrics, TRUE, CRect(0, 0, 500, 40), tabs, width, shorten);
  // The 20 extra pixels are the 16 pixel icon and one padding of 4. The second tab has no icon and
  // gets no gap for one, although icons are switched on.
  EXPECT_EQ(4 + 20 + 20 + 8, tabs[0].m_nNaturalWidth);
  EXPECT_EQ(4 + 20 + 8, tabs[1].m_nNaturalWidth);
  tabs[0].m_hIcon = nullptr;
}

TEST(TabLayoutTest, SmallTabsAndEscapements) {
  const CNvxTabMetrics small = NvxTabMetricsOf(NvxTabStyleOf(0x100), 12, FALSE);
  EXPECT_EQ(1, small.padding);
  EXPECT_EQ(14, small.tabHeight);
  EXPECT_EQ(0, small.farOffset);
  EXPECT_EQ(0, small.nearOffset);
  // Without an edge bit 0x10 is added and the small flag stays. The next line shows the upper bits
  // masked off while two edge bits given together both survive.
  EXPECT_EQ(0x110u, NvxTabStyleOf(0x100));
  EXPECT_EQ(0x60u, NvxTabStyleOf(0xFFFF0060));
  EXPECT_EQ(900, NvxTabEscapement(0x40));
  EXPECT_EQ(-900, NvxTabEscapement(0x80));
  EXPECT_EQ(0, NvxTabEscapement(0x10));
  EXPECT_EQ(0, NvxTabEscapement(0x20));
}

}  // namespace

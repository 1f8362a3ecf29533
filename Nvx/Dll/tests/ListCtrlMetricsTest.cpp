// The list metrics measured on a hidden list and kept until a display change; the quick-draw
// list's header exclusion and whole cell texts.
#include "Nvx/Dll/NvxListCtrlMetrics.h"
#include "Nvx/Dll/NvxListCtrlQuickDraw.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ListCtrlMetrics, TwoQueriesMeasureOnceAndADisplayChangeMeasuresAgain) {
  // This first query creates the hidden list. HiddenListCtrlWindow only reports it, so asking for
  // the window first would give null.
  const int header = CNvxListCtrlMetrics::HeaderHeight();
  HWND hidden = CNvxListCtrlMetrics::HiddenListCtrlWindow();
  ASSERT_TRUE(platform::ui::IsWindow(hidden));
  EXPECT_GT(header, 0);
  EXPECT_EQ(header, CNvxListCtrlMetrics::HeaderHeight());
  const int check = CNvxListCtrlMetrics::RVItemHeightCheck();
  const int plain = CNvxListCtrlMetrics::RVItemHeight();
  const int icon = CNvxListCtrlMetrics::RVItemHeightIcon();
  const int both = CNvxListCtrlMetrics::RVItemHeightCheckAndIcon();
  // The same window after four more queries shows that the item heights share one hidden list.
  EXPECT_EQ(hidden, CNvxListCtrlMetrics::HiddenListCtrlWindow());
  EXPECT_GT(plain, 0);
  EXPECT_GE(check, plain);
  EXPECT_GE(icon, 16);
  EXPECT_GE(both, icon);
  EXPECT_EQ(plain, CNvxListCtrlMetrics::RVItemHeight());

  // The hidden list destroys itself on this message. Its handle is then invalid and the accessor
  // returns null until another metric is asked for.
  EXPECT_EQ(0, platform::ui::SendMessage(hidden, WM_DISPLAYCHANGE));
  EXPECT_FALSE(platform::ui::IsWindow(hidden));
  EXPECT_EQ(nullptr, CNvxListCtrlMetrics::HiddenListCtrlWindow());
  // Measuring again creates a new hidden list, and the height has to come out as before.
  EXPECT_EQ(plain, CNvxListCtrlMetrics::RVItemHeight());
  HWND again = CNvxListCtrlMetrics::HiddenListCtrlWindow();
  EXPECT_TRUE(platform::ui::IsWindow(again));
  EXPECT_NE(hidden, again);
  EXPECT_EQ(header, CNvxListCtrlMetrics::HeaderHeight());
}

class QuickDrawList : public ::testing::Test {
 protected:
  QuickDrawList() {
    host.resize(300, 200);
    // Wraps the Qt widget so that the list can have a CWnd as its parent.
    hostWnd.SubclassWindow(platform::ui::windowHandle(&host));
    list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT{0, 0, 300, 200}, &hostWnd, 9);
    list.InsertColumn(0, "Punkt", LVCFMT_LEFT, 100);
    list.InsertColumn(1, "Code", LVCFMT_LEFT, 100);
    host.show();
  }
  // The list window goes first and the wrapper lets go of the widget next, both while host still
  // exists.
  ~QuickDrawList() override {
    list.DestroyWindow();
    hostWnd.UnsubclassWindow();
  }

  QWidget host;
  CWnd hostWnd;
  CNvxListCtrlQuickDraw list;
};

TEST_F(QuickDrawList, ACellOfTwoThousandCharactersComesBackWhole) {
  const std::string code(2000, 'K');
  ASSERT_EQ(0, list.InsertItem(0, "P1"));
  ASSERT_TRUE(list.SetItemText(0, 1, code));
  EXPECT_EQ(code, list.GetItemText(0, 1));
  char buffer[16];
  // A buffer of 16 bytes takes 15 characters and the terminating zero, and the returned count
  // leaves the zero out.
  EXPECT_EQ(15, list.GetItemText(0, 1, buffer, sizeof buffer));
  EXPECT_EQ(std::string(15, 'K'), buffer);
  // Row 5 does not exist, which gives an empty text rather than a failure.
  EXPECT_EQ("", list.GetItemText(5, 1));
}

TEST_F(QuickDrawList, TheHeaderIsNeverPaintedOverInReportViewAndGoesInIconView) {
  for (int i = 0; i < 5; ++i) list.InsertItem(i, "P" + std::to_string(i));
  // Gives Qt several rounds to lay out and paint before positions are compared.
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  QWidget* header = platform::ui::widgetFromHandle(list.GetHeaderWindow());
  ASSERT_NE(nullptr, header);
  EXPECT_TRUE(header->isVisibleTo(&host));
  // The header lies above the item window: no row of the item window belongs to it, and the
  // item window's buffer starts with the first row.
  EXPECT_LE(header->mapTo(&host, QPoint(0, header->height())).y(), list.widget()->mapTo(&host, QPoint(0, 0)).y());
  EXPECT_EQ(0u, list.GetDrawingObject().GetExcludeFromTop());
  // LVS_ICON is zero, so the view changes only because the type bits are cleared by the mask. The
  // header must then be hidden, and it returns with report view.
  list.ModifyStyle(LVS_TYPEMASK, LVS_ICON);
  EXPECT_FALSE(header->isVisibleTo(&host));
  EXPECT_EQ(0u, list.GetDrawingObject().GetExcludeFromTop());
  list.ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
  EXPECT_TRUE(header->isVisibleTo(&host));
}

}  // namespace

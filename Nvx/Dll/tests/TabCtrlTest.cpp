/*
 * Exercises a tab strip inside a parent window that logs the strip's notifications and can veto
 * them. Tabs are activated, removed, inserted, moved and disabled by direct calls or mouse clicks,
 * and the log shows which questions and reports the parent received and in what order. Further
 * parameterised tests draw the strip on each edge and compare pixels, with and without the drawing
 * object.
 */
#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxTabCtrl.h"
#include "platform/ui/MenuResource.h"
#include "platform/ui/Window.h"

#include <QDir>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace ui = platform::ui;

// A parent window that records the strip's notifications and may refuse.
class TabCtrlTest : public testing::Test {
 protected:
  void SetUp() override {
    parent.resize(400, 200);
    parentWnd.SubclassWindow(ui::windowHandle(&parent));
    const HWND hwnd = ui::windowHandle(&parent);
    // A non-zero answer refuses the change. The tab index arrives in wParam and is logged before
    // answering, so refused attempts show up in sent as well.
    ui::setMessageHandler(hwnd, WM_NVX_TABCTRL_PRE_SEL, [this](WPARAM w, LPARAM) -> LRESULT {
      sent.push_back({"pre", static_cast<UINT>(w)});
      return refuse ? 1 : 0;
    });
    ui::setMessageHandler(hwnd, WM_NVX_TABCTRL_SEL, [this](WPARAM w, LPARAM) -> LRESULT {
      sent.push_back({"sel", static_cast<UINT>(w)});
      return 0;
    });
    ui::setMessageHandler(hwnd, WM_NVX_TABCTRL_PRE_REMOVE, [this](WPARAM w, LPARAM) -> LRESULT {
      sent.push_back({"remove", static_cast<UINT>(w)});
      return refuseRemove ? 1 : 0;
    });
  }
  // The style bits choose the edge the tabs sit on: 0x10 bottom, 0x20 top, 0x40 left and 0x80
  // right, as the edge cases below name them.
  void make(DWORD style) {
    ASSERT_TRUE(strip.Create(style | WS_VISIBLE, CRect(0, 0, 400, 60), &parentWnd, 50));
    for (const char* label : {"Alpha", "Beta", "Gamma"}) strip.AddTab(label);
    parent.show();
  }
  QPoint centre(UINT index) {
    CRect r;
    strip.GetTabRect(index, r);
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }

  QWidget parent;
  CWnd parentWnd;
  // Declared after the parent members, so the strip is destroyed before them.
  CNvxTabCtrl strip;
  std::vector<std::pair<std::string, UINT>> sent;
  bool refuse = false;
  bool refuseRemove = false;
};

using Sent = std::vector<std::pair<std::string, UINT>>;

// Activation asks with "pre" and reports with "sel" once the change is accepted. A refusal
// therefore leaves "pre" without a "sel", whether it came from a call or a click. 0xFFFFFFFF is
// the index that means no active tab.
TEST_F(TabCtrlTest, AddingActivatesNothingAndAVetoKeepsTheOldTab) {
  make(0x10);
  EXPECT_FALSE(strip.ActiveTabExists());
  EXPECT_EQ(0xFFFFFFFFu, strip.GetActiveTab());
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(strip.ActivateTab(0));
  EXPECT_EQ((Sent{{"pre", 0}, {"sel", 0}}), sent);
  EXPECT_TRUE(strip.ActivateTab(0));
  EXPECT_EQ(2u, sent.size()) << "the active tab again sends nothing";
  refuse = true;
  EXPECT_FALSE(strip.ActivateTab(1));
  QTest::mouseClick(strip.widget(), Qt::LeftButton, {}, centre(2));
  EXPECT_EQ(0u, strip.GetActiveTab());
  EXPECT_EQ((Sent{{"pre", 0}, {"sel", 0}, {"pre", 1}, {"pre", 2}}), sent);
  refuse = false;
  QTest::mouseClick(strip.widget(), Qt::LeftButton, {}, centre(2));
  EXPECT_EQ(2u, strip.GetActiveTab());
  EXPECT_FALSE(strip.ActivateTab(3));
}

// The parent is asked about the removal first; after that the neighbour goes through the usual
// "pre" and "sel". Removing tab 0 while tab 1 is active moves the active index to 0, and removing
// the only tab leaves none.
TEST_F(TabCtrlTest, RemovingTheActiveLastAndTheOnlyTab) {
  make(0x10);
  strip.ActivateTab(2);
  sent.clear();
  EXPECT_TRUE(strip.RemoveTab(2));
  EXPECT_EQ(1u, strip.GetActiveTab());
  EXPECT_EQ((Sent{{"remove", 2}, {"pre", 1}, {"sel", 1}}), sent);
  refuseRemove = true;
  EXPECT_FALSE(strip.RemoveTab(0));
  EXPECT_EQ(2u, strip.GetTabCount());
  refuseRemove = false;
  strip.RemoveTab(0);
  EXPECT_EQ(0u, strip.GetActiveTab()) << "the active tab moved down one place";
  strip.RemoveTab(0);
  EXPECT_FALSE(strip.ActiveTabExists());
  EXPECT_EQ(0xFFFFFFFFu, strip.GetActiveTab());
  EXPECT_EQ(nullptr, strip.GetActiveWnd());
}

// Inserting at 0 pushes the active Beta from 1 to 2, and the parent is told the new index. The
// strip then holds New, Alpha, Beta, After, Gamma, so 5 is no valid target for a move, and moving
// 2 to 0 takes the active index along.
TEST_F(TabCtrlTest, InsertingBeforeTheActiveTabActivatesItAgainAtItsNewPlace) {
  make(0x10);
  strip.ActivateTab(1);
  sent.clear();
  EXPECT_TRUE(strip.InsertTab(0, "New"));
  EXPECT_EQ(2u, strip.GetActiveTab());
  EXPECT_EQ((Sent{{"pre", 2}, {"sel", 2}}), sent);
  sent.clear();
  strip.InsertTab(3, "After");
  EXPECT_TRUE(sent.empty()) << "after the active tab nothing changes";
  EXPECT_FALSE(strip.MoveTab(0, strip.GetTabCount()));
  EXPECT_TRUE(strip.MoveTab(2, 0));
  EXPECT_EQ(0u, strip.GetActiveTab()) << "the active tab moved with its place";
}

TEST_F(TabCtrlTest, ADisabledTabCannotBeHit) {
  make(0x20);
  strip.ActivateTab(0);
  EXPECT_TRUE(strip.EnableTab(1, FALSE));
  EXPECT_FALSE(strip.IsTabEnabled(1));
  // Asking for the state a tab already has still counts as success.
  EXPECT_TRUE(strip.EnableTab(1, FALSE)) << "unchanged state";
  QTest::mouseClick(strip.widget(), Qt::LeftButton, {}, centre(1));
  EXPECT_EQ(0u, strip.GetActiveTab());
  EXPECT_FALSE(strip.IsTabEnabled(7));
}

TEST_F(TabCtrlTest, BackgroundMenuAndTheLastContextMenuTab) {
  make(0x10);
  int shown = 0;
  QStringList texts;
  // Replaces the display of a popup menu: it notes the entries and returns null, as if nothing had
  // been chosen.
  ui::setMenuTracker([&](QMenu& menu, const QPoint&) -> QAction* {
    ++shown;
    for (QAction* action : menu.actions()) texts << action->text();
    return nullptr;
  });
  // A point inside the 400 x 60 strip but away from the three tabs, so a click there hits the
  // background.
  const QPoint outside(395, 55);
  QTest::mouseClick(strip.widget(), Qt::RightButton, {}, outside);
  EXPECT_EQ(0, shown) << "no background menu set";
  EXPECT_EQ(0xFFFFFFFFu, strip.GetLastContextMenuTabIndex());
  ui::registerMenu(31500, {ui::menuPopup("bk", {ui::menuCommand(600, "Arrange")})});
  strip.SetTabBkContextMenu(ui::resourceModule("Nvx220"), 31500);
  QTest::mouseClick(strip.widget(), Qt::RightButton, {}, centre(1));
  EXPECT_EQ(0, shown) << "the tab has no menu of its own";
  // The clicked tab is remembered even though no menu appeared; a later click on the background
  // resets the index to none.
  EXPECT_EQ(1u, strip.GetLastContextMenuTabIndex());
  QTest::mouseClick(strip.widget(), Qt::RightButton, {}, outside);
  EXPECT_EQ(1, shown);
  EXPECT_EQ(QStringList{"Arrange"}, texts);
  EXPECT_EQ(0xFFFFFFFFu, strip.GetLastContextMenuTabIndex());
  // The tracker refers to local variables of this test, so it has to be removed before they go out
  // of scope.
  ui::setMenuTracker({});
}

struct EdgeCase {
  const char* name;
  DWORD style;
  // Text angle in tenths of a degree, as in LOGFONT: 900 is a quarter turn counter-clockwise and
  // -900 one clockwise.
  int escapement;
};

class TabStripEdgeTest : public TabCtrlTest, public testing::WithParamInterface<EdgeCase> {};

TEST_P(TabStripEdgeTest, FontsTurnWithTheEdgeAndTheStripPaints) {
  const EdgeCase& c = GetParam();
  // 0xC0 combines 0x40 and 0x80, the two side edges, for which the strip is made tall instead of
  // wide.
  const bool vertical = c.style & 0xC0;
  ASSERT_TRUE(strip.Create(c.style | WS_VISIBLE, vertical ? CRect(0, 0, 60, 300) : CRect(0, 0, 300, 60), &parentWnd, 51));
  for (const char* label : {"Alpha", "Beta", "Gamma"}) strip.AddTab(label);
  strip.ActivateTab(0);
  LOGFONT active, inactive;
  ASSERT_TRUE(strip.GetFontActiveTab()->GetLogFont(&active));
  ASSERT_TRUE(strip.GetFontInactiveTab()->GetLogFont(&inactive));
  EXPECT_EQ(c.escapement, active.lfEscapement);
  EXPECT_EQ(c.escapement, inactive.lfEscapement);
  EXPECT_EQ(FW_BOLD, active.lfWeight);
  const QImage before = strip.Render();
  CRect second;
  strip.GetTabRect(2, second);
  strip.EnableTab(2, FALSE);
  const QImage disabled = strip.Render();
  QDir().mkpath(TERRAK_ARTIFACT_DIR);
  EXPECT_TRUE(disabled.save(QString(TERRAK_ARTIFACT_DIR) + "/tab-strip-" + c.name + ".png"));
  // The greyed area of a tab along the side edges reaches beyond the first 16 pixels.
  bool changedBeyond16 = false;
  // On a side edge the rows above 17 are skipped, so a strip that greyed just its first 16 rows
  // would fail here. On the other edges the whole tab is compared.
  for (int y = vertical ? std::max(17, second.top) : second.top; y < second.bottom; ++y)
    for (int x = second.left; x < second.right; ++x)
      if (before.pixel(x, y) != disabled.pixel(x, y)) changedBeyond16 = true;
  EXPECT_TRUE(changedBeyond16) << "the whole disabled tab is greyed";
  CRect activeRect;
  strip.GetTabRect(0, activeRect);
  EXPECT_EQ(ui::GetSysColor(COLOR_WINDOW), ui::colorRefOf(QColor(before.pixel(activeRect.left + 3, activeRect.top + 3))))
      << "the active tab is drawn in the window colour";
}

INSTANTIATE_TEST_SUITE_P(Edges, TabStripEdgeTest,
                         testing::Values(EdgeCase{"bottom", 0x10, 0}, EdgeCase{"top", 0x20, 0},
                                         EdgeCase{"left", 0x40, 900}, EdgeCase{"right", 0x80, -900}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TabCtrlTest, LabelsThatDoNotFitAreShortenedInTheStrip) {
  ASSERT_TRUE(strip.Create(WS_VISIBLE | 0x10, CRect(0, 0, 120, 40), &parentWnd, 52));
  strip.AddTab("A very long first label");
  strip.AddTab("Another very long label");
  CNvxTabCtrlInfo info;
  ASSERT_TRUE(strip.GetTabInfo(0, info));
  EXPECT_LT(info.m_nTabWidth, info.m_nNaturalWidth);
  // Guards the subtraction below, which would wrap around for a text shorter than three
  // characters.
  ASSERT_GE(info.m_strDisplay.size(), 3u);
  EXPECT_EQ("...", info.m_strDisplay.substr(info.m_strDisplay.size() - 3));
  CNvxTabCtrlInfo last;
  strip.GetTabInfo(1, last);
  // The second tab must end at 113 in a strip 120 wide.
  EXPECT_EQ(120 - 5 - 2, last.m_rect.right) << "the tabs end at the available length";
}

// Whether the strip paints through the drawing object follows the class-wide default at
// construction and the setter afterwards; either way the window shows what Render paints.
struct QuickDrawCase {
  const char* name;
  int classDefault;
  int setAfterCreation;  // -1: left as it is
  bool installed;
};

class TabStripQuickDrawTest : public TabCtrlTest, public testing::WithParamInterface<QuickDrawCase> {};

// The class-wide default counts at construction, so it is set just before and restored right
// after. The fixture's own strip was built earlier and cannot show the effect, hence a separate
// object. GetWindow() returns the strip while the drawing object is installed and null otherwise.
TEST_P(TabStripQuickDrawTest, TheDrawingObjectFollowsTheFlagAndPaintsTheStrip) {
  const QuickDrawCase& c = GetParam();
  const int saved = CNvxTabCtrl::QuickDrawDefault();
  CNvxTabCtrl::QuickDrawDefault(c.classDefault);
  auto quick = std::make_unique<CNvxTabCtrl>();
  CNvxTabCtrl::QuickDrawDefault(saved);
  ASSERT_TRUE(quick->Create(WS_VISIBLE | 0x20, CRect(0, 0, 300, 60), &parentWnd, 53));
  if (c.setAfterCreation >= 0) quick->QuickDraw(c.setAfterCreation);
  EXPECT_EQ(c.installed, quick->QuickDraw() != FALSE);
  EXPECT_EQ(c.installed ? static_cast<const CWnd*>(quick.get()) : nullptr, quick->GetDrawingObject().GetWindow());
  for (const char* label : {"Alpha", "Beta", "Gamma"}) quick->AddTab(label);
  quick->ActivateTab(1);
  quick->EnableTab(2, FALSE);
  parent.show();
  // Grabbing takes what the window really paints, while Render() paints into an image of its own.
  // The conversion to RGB32 makes the pixel values comparable.
  const QImage shown = quick->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage painted = quick->Render();
  // Equal sizes are required before the loops, which read both images at the same coordinates.
  ASSERT_EQ(painted.size(), shown.size());
  int differing = 0;
  for (int y = 0; y < painted.height(); ++y)
    for (int x = 0; x < painted.width(); ++x)
      if (painted.pixel(x, y) != shown.pixel(x, y)) ++differing;
  EXPECT_EQ(0, differing) << "the window shows the strip as it paints";
}

// The first two cases leave the default in force; the last two switch it the other way after
// creation, so the setter has to win.
INSTANTIATE_TEST_SUITE_P(Flags, TabStripQuickDrawTest,
                         testing::Values(QuickDrawCase{"DefaultOn", TRUE, -1, true},
                                         QuickDrawCase{"DefaultOff", FALSE, -1, false},
                                         QuickDrawCase{"SwitchedOff", TRUE, FALSE, false},
                                         QuickDrawCase{"SwitchedOn", FALSE, TRUE, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The tabbed view: declared tabs by position, vetoed selection and removal, the remembered
// tab, deferred documents and where a tab window sits.

#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/views/NvxTabbedView.h"
#include "Nvx/Dll/views/tests/ContainerTestViews.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/Window.h"
#include "tools/testsupport/TestSupport.h"

#include <QImage>
#include <QPointer>

#include <gtest/gtest.h>

#include <string>

namespace {

// Declares (position 2, -1, 0) and may refuse to select or remove one tab.
class DeclaringTabbedView : public CNvxTabbedView {
 public:
  // 0xFFFFFFFF matches no tab index, so nothing is refused until a test sets a real one.
  UINT refuseSelect = 0xFFFFFFFF;
  UINT refuseRemove = 0xFFFFFFFF;
  // The tabs are declared as two, minus, zero but come out as zero, minus, two, so tab 0 is the
  // container and tabs 1 and 2 are plain views. Only minus is declared with TRUE, and it is the
  // tab whose document stays pending until selected.
  DeclaringTabbedView() {
    m_declaredTabs.emplace_back(RUNTIME_CLASS(TestMemberView), "two", -1, nullptr, 20, 21, nullptr, -1, 2, FALSE, 0);
    m_declaredTabs.emplace_back(RUNTIME_CLASS(TestMemberView), "minus", -1, nullptr, 10, 11, nullptr, -1, -1, TRUE, 0);
    m_declaredTabs.emplace_back(RUNTIME_CLASS(TestNestedMember), "zero", -1, nullptr, 0, 1, nullptr, -1, 0, FALSE, 0);
  }

 protected:
  // TRUE cancels the selection, so the comparison refuses exactly the one tab named.
  BOOL OnTabCancelSelect(UINT tab, QWidget*, UINT, UINT) override { return tab == refuseSelect; }
  BOOL OnTabCancelRemove(UINT tab, QWidget*, UINT, UINT) override { return tab == refuseRemove; }
};

class TabbedViewTest : public ::testing::Test {
 protected:
  // The profile lies in a scratch folder, so the remembered tab is neither read from nor written
  // to a profile in use.
  void SetUp() override { NvxSetProfilePath(scratch.file("Nvx220.INI")); }
  void TearDown() override { NvxSetProfilePath(""); }
  bool create() { return view.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 3); }
  // A missing tab gives a readable text, so a wrong count shows as a plain mismatch of titles.
  std::string title(UINT tab) {
    CNvxTabCtrlInfo info;
    if (!view.GetTabControl()->GetTabInfo(tab, info)) return "<none>";
    return std::string(info.m_strLabel);
  }

  testsupport::TempDir scratch;
  QWidget parent;
  DeclaringTabbedView view;
};

TEST_F(TabbedViewTest, DeclaredTabsLandByPositionWithTiesInDeclarationOrder) {
  EXPECT_EQ((UINT)-1, view.AddTab(RUNTIME_CLASS(TestMemberView), "early", nullptr, FALSE, 0)) << "no window yet";
  ASSERT_TRUE(create());
  CNvxTabCtrl* tabs = view.GetTabControl();
  ASSERT_NE(nullptr, tabs);
  ASSERT_EQ(3u, tabs->GetTabCount());
  EXPECT_EQ("zero", title(0));
  EXPECT_EQ("minus", title(1));
  EXPECT_EQ("two", title(2));
  for (UINT tab = 0; tab < 3; ++tab) {
    // The ids follow the final position: zero, declared last, has 0xEB00.
    EXPECT_EQ(static_cast<int>(0xEB00 + tab), platform::ui::GetDlgCtrlID(platform::ui::windowHandle(view.GetTabWnd(tab))));
  }
  EXPECT_EQ(0xEA30, platform::ui::GetDlgCtrlID(tabs->GetSafeHwnd()));
  EXPECT_EQ(3u, view.AddTab(RUNTIME_CLASS(TestMemberView), "three", nullptr, FALSE, 0));
  EXPECT_EQ("three", title(3));
}

TEST_F(TabbedViewTest, VetoedSelectionAndRemovalChangeNothing) {
  ASSERT_TRUE(create());
  view.OnInitialUpdate();
  CNvxTabCtrl* tabs = view.GetTabControl();
  ASSERT_EQ(0u, tabs->GetActiveTab());
  view.refuseSelect = 2;
  // The refusal must come before any window is switched, so tab 0 is still shown and tab 2 still
  // hidden afterwards.
  EXPECT_FALSE(tabs->ActivateTab(2));
  EXPECT_EQ(0u, tabs->GetActiveTab());
  EXPECT_FALSE(view.GetTabWnd(0)->isHidden());
  EXPECT_TRUE(view.GetTabWnd(2)->isHidden());

  ASSERT_TRUE(tabs->ActivateTab(1));
  EXPECT_FALSE(view.GetTabWnd(1)->isHidden());
  EXPECT_TRUE(view.GetTabWnd(0)->isHidden());

  view.refuseRemove = 2;
  EXPECT_FALSE(tabs->RemoveTab(2));
  EXPECT_EQ(3u, tabs->GetTabCount());
  // QPointer turns null when its widget is destroyed. It is taken before the removal, because
  // index 2 names no tab afterwards.
  QPointer<QWidget> last = view.GetTabWnd(2);
  view.refuseRemove = 0xFFFFFFFF;
  EXPECT_TRUE(tabs->RemoveTab(2));
  EXPECT_EQ(2u, tabs->GetTabCount());
  EXPECT_TRUE(last.isNull()) << "the removed tab's window is gone";
}

TEST_F(TabbedViewTest, TheRememberedTabOpensWhenItExists) {
  // With three tabs only 0 to 2 can be opened; 5, -1 and a text that is no number all fall back to
  // tab 0.
  const struct {
    const char* stored;
    UINT expected;
  } cases[] = {{"5", 0}, {"1", 1}, {"2", 2}, {"-1", 0}, {"x", 0}};
  for (const auto& c : cases) {
    CNvxProfileEntries::WriteNvxProfileString("Tabs", "Last", c.stored);
    // Each case needs a fresh view, since the stored tab is applied while the view starts up. The
    // host is declared first and so outlives it.
    QWidget host;
    DeclaringTabbedView tabbed;
    tabbed.LastActiveTabEntry("Tabs", "Last");
    ASSERT_TRUE(tabbed.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, 3));
    tabbed.OnInitialUpdate();
    EXPECT_EQ(c.expected, tabbed.GetTabControl()->GetActiveTab()) << c.stored;
    // The tab really active is written back, so a stored 5 becomes 0 in the profile.
    tabbed.WriteLastActiveTab();
    EXPECT_EQ(std::to_string(c.expected), CNvxProfileEntries::ReadNvxProfileString("Tabs", "Last", "")) << c.stored;
  }
}

TEST_F(TabbedViewTest, ADeferredDocumentArrivesAtFirstSelection) {
  CNvxPtrSmart<CNvxDocument> doc(new CNvxDocument);
  view.SetViewDocument(doc);
  ASSERT_TRUE(create());
  view.OnInitialUpdate();
  // Tab 2 was never selected and still has the document; only the deferred tab has to wait.
  EXPECT_EQ(doc.Get(), CNvxViewExtensions::GetWndViewDocument(view.GetTabWnd(2)).Get());
  QWidget* deferred = view.GetTabWnd(1);
  EXPECT_EQ(nullptr, CNvxViewExtensions::GetWndViewDocument(deferred).Get());
  EXPECT_TRUE(view.IsDocumentPending(deferred));
  ASSERT_TRUE(view.GetTabControl()->ActivateTab(1));
  EXPECT_EQ(doc.Get(), CNvxViewExtensions::GetWndViewDocument(deferred).Get());
  EXPECT_FALSE(view.IsDocumentPending(deferred));
}

TEST_F(TabbedViewTest, APlainTabSitsInsideTheEdgeAContainerFills) {
  ASSERT_TRUE(create());
  view.OnInitialUpdate();
  const int strip = view.GetTabControl()->GetHeight();
  ASSERT_GT(strip, 0);
  EXPECT_EQ(QRect(0, 0, 300, 200 - strip), view.GetTabWnd(0)->geometry()) << "a container fills";
  ASSERT_TRUE(view.GetTabControl()->ActivateTab(2));
  // The tab area is 300 by 200 - strip, and 2 pixels go on each side: 296 wide and 196 - strip
  // high.
  EXPECT_EQ(QRect(2, 2, 296, 196 - strip), view.GetTabWnd(2)->geometry()) << "inside the edge";
  CRect stripRect;
  view.GetTabCtrlRect(stripRect);
  // CRect takes right and bottom edges where QRect takes width and height: the strip spans from
  // 200 - strip down to 200.
  EXPECT_EQ(CRect(0, 200 - strip, 300, 200), stripRect);
}

TEST_F(TabbedViewTest, RemovingTheLastTabHandsTheFrameToTheTabbedView) {
  platform::ui::MainFrame frame(0, false);
  auto* tabbed = new DeclaringTabbedView;
  ASSERT_TRUE(tabbed->Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &frame, 3));
  tabbed->OnInitialUpdate();
  CNvxTabCtrl* tabs = tabbed->GetTabControl();
  // Removing from the highest index down leaves the lower indices valid, so the last tab is still
  // number 0.
  ASSERT_TRUE(tabs->RemoveTab(2));
  ASSERT_TRUE(tabs->RemoveTab(1));
  auto* last = dynamic_cast<CView*>(tabbed->GetTabWnd(0));
  ASSERT_NE(nullptr, last);
  // The frame now points at the window about to be destroyed; without the handover its active view
  // would dangle.
  frame.SetActiveView(last);
  ASSERT_EQ(last, frame.GetActiveView());
  ASSERT_TRUE(tabs->RemoveTab(0));
  EXPECT_EQ(tabbed, frame.GetActiveView());
  EXPECT_EQ(nullptr, tabbed->GetWndFocus());
  EXPECT_EQ(0u, tabs->GetTabCount());
}

TEST_F(TabbedViewTest, TheTabAreaIsPaintedByWhatItHolds) {
  // This class declares no tabs, so creating it leaves the tab area empty and the view paints it
  // alone.
  class EmptyTabbedView : public CNvxTabbedView {};
  EmptyTabbedView empty;
  ASSERT_TRUE(empty.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 4));
  const QColor shadow = platform::ui::colorOf(platform::ui::GetSysColor(COLOR_BTNSHADOW));
  const QColor window = platform::ui::colorOf(platform::ui::GetSysColor(COLOR_WINDOW));
  QImage picture = empty.grab().toImage();
  EXPECT_EQ(shadow.rgb(), QColor(picture.pixel(150, 0)).rgb()) << "a sunken edge without tabs";
  EXPECT_EQ(window.rgb(), QColor(picture.pixel(150, 50)).rgb()) << "the window colour inside";

  ASSERT_TRUE(create());
  view.OnInitialUpdate();
  const QColor face = platform::ui::colorOf(platform::ui::GetSysColor(COLOR_3DFACE));
  view.GetTabWnd(0)->hide();  // the frame lies under the container tab's own window
  picture = view.grab().toImage();
  EXPECT_EQ(face.rgb(), QColor(picture.pixel(150, 1)).rgb()) << "a dialog-coloured frame around a container";
  // Switching to a plain view changes the painted edge as well, from the dialog colour to the
  // sunken shadow.
  ASSERT_TRUE(view.GetTabControl()->ActivateTab(2));
  picture = view.grab().toImage();
  EXPECT_EQ(shadow.rgb(), QColor(picture.pixel(150, 0)).rgb()) << "a sunken edge around a plain view";
}

}  // namespace

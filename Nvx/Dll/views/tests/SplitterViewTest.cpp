// The splitter view in its window: set-up refusals, creation order, the INI section and
// sizes, the side bar's collapse by drag and button, and command routing through nested
// splitters.

#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/views/NvxHtmlView.h"
#include "Nvx/Dll/views/NvxScrollView.h"
#include "Nvx/Dll/views/NvxSplitterView.h"
#include "Nvx/Dll/views/NvxSwitchedView.h"
#include "Nvx/Dll/views/tests/ContainerTestViews.h"
#include "platform/ui/Window.h"
#include "platform/ui/winapi/InputState.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QMdiSubWindow>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// A splitter of two plain panes, made by class as the pane of another splitter.
class InnerSplitter : public CNvxSplitterView {
  // Gives the class run-time creation, which the outer splitter needs to make this pane from its
  // RUNTIME_CLASS alone.
  DECLARE_DYNCREATE(InnerSplitter)

 public:
  InnerSplitter() {
    // Set up in the constructor because a pane made by class gets no other chance before its
    // window is created, and set-up is refused after that.
    SetPanes(1, 2);
    SetPane(0, 0, RUNTIME_CLASS(TestMemberView), 0);
    SetPane(0, 1, RUNTIME_CLASS(TestMemberView), 0);
  }
};
IMPLEMENT_DYNCREATE(InnerSplitter, CNvxSplitterView)

std::string run(const std::string& command) {
  std::string output;
  // Error output is merged into the result and the exit status is dropped, so a failed command
  // shows up as unexpected text in the comparison. The deleter closes the pipe on each way out.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen((command + " 2>&1").c_str(), "r"), ::pclose);
  if (!pipe) return "<no shell>";
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
  return output;
}

void mouse(QWidget* target, QEvent::Type type, int x, int y, Qt::MouseButtons buttons) {
  const QPointF at(x, y);
  // A move names no button of its own, whereas press and release name the left one. The buttons
  // argument is the state after the event, so callers pass none for a release.
  QMouseEvent event(type, at, target->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                    buttons, Qt::NoModifier);
  // Delivered synchronously: the handlers have run when this returns, and only work they post
  // waits for the event loop.
  QApplication::sendEvent(target, &event);
}

class SplitterViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own INI file in a temporary directory, so sizes saved by one test cannot
    // reach the next.
    NvxSetProfilePath(scratch.file("Nvx220.INI"));
    memberEvents().clear();
    // The simulated key state and the event list live outside the fixture, so leftovers from an
    // earlier test have to be cleared by hand.
    platform::ui::releaseAllKeys();
  }
  void TearDown() override {
    platform::ui::releaseAllKeys();
    NvxSetProfilePath("");
  }
  // Creates the view with its own section in a plain parent of 400 x 300.
  bool create(CNvxSplitterView& view, const std::string& section = "Test") {
    // Registered before Create, because the view otherwise builds a section name from its class,
    // its id and its parents.
    view.SetIniFileSection(view.GetRuntimeClass(), section);
    return view.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent, 1);
  }
  void crudiniSet(const std::string& section, const std::string& key, const std::string& value) {
    // An external tool writes and reads the file, so the view's own profile code is checked
    // against an independent reader. The arguments sit in single quotes and therefore must not
    // contain one.
    run("crudini --set '" + scratch.file("Nvx220.INI") + "' '" + section + "' '" + key + "' '" + value + "'");
  }
  std::string crudiniGet(const std::string& section, const std::string& key) {
    return run("crudini --get '" + scratch.file("Nvx220.INI") + "' '" + section + "' '" + key + "'");
  }

  // Declared before the parent, so the directory outlives it: members are destroyed in reverse
  // order.
  testsupport::TempDir scratch;
  QWidget parent;
};

TEST_F(SplitterViewTest, SetUpIsRefusedForBadGridsAndAfterCreation) {
  // A grid needs at least two cells and from 1 to 16 rows and columns: 1 x 1 is refused, 16 x 16
  // is still accepted.
  const struct {
    UINT rows;
    UINT cols;
    BOOL expected;
  } cases[] = {{1, 1, FALSE}, {17, 1, FALSE}, {1, 17, FALSE}, {0, 2, FALSE}, {2, 0, FALSE}, {16, 16, TRUE}, {2, 3, TRUE}};
  for (const auto& c : cases) {
    CNvxSplitterView view;
    EXPECT_EQ(c.expected, view.SetPanes(c.rows, c.cols)) << c.rows << "x" << c.cols;
  }

  CNvxSplitterView view;
  ASSERT_TRUE(view.SetPanes(1, 2));
  ASSERT_TRUE(view.SetPane(0, 0, RUNTIME_CLASS(TestMemberView), 0));
  EXPECT_FALSE(view.SetPane(1, 0, RUNTIME_CLASS(TestMemberView), 0)) << "outside the grid";
  EXPECT_FALSE(view.SetPane(0, 1, RUNTIME_CLASS(CObject), 0)) << "no window class";
  EXPECT_FALSE(view.SetPane(0, 1, nullptr, 0));
  // Both cells have to be set again after this call, including (0, 0), which was set successfully
  // before.
  ASSERT_TRUE(view.SetPanes(1, 2)) << "a new grid forgets the panes";
  ASSERT_TRUE(view.SetPane(0, 0, RUNTIME_CLASS(TestMemberView), 0));
  ASSERT_TRUE(view.SetPane(0, 1, RUNTIME_CLASS(TestMemberView), 0));
  ASSERT_TRUE(create(view));
  // One event for each of the two panes; the pane set before the grid was replaced left no trace.
  EXPECT_EQ(2u, memberEvents().size());
  // The window now exists, so each set-up call returns FALSE, even with arguments that were
  // accepted earlier.
  EXPECT_FALSE(view.SetPanes(2, 2));
  EXPECT_FALSE(view.SetPane(0, 0, RUNTIME_CLASS(TestMemberView), 0));
  EXPECT_FALSE(view.SetInitialColWidth(0, 10, FALSE));
  EXPECT_FALSE(view.SetInitialRowHeight(0, 10, FALSE));
}

TEST_F(SplitterViewTest, PanesAreCreatedByOrderWithTiesInCallOrder) {
  CNvxSplitterView view;
  ASSERT_TRUE(view.SetPanes(1, 3));
  // The last argument is the order key. With -1, 0 and -5 for columns 0, 1 and 2, column 2 is
  // created first, then 0, then 1; the ids still follow the grid position.
  ASSERT_TRUE(view.SetPane(0, 0, RUNTIME_CLASS(TestMemberView), -1));
  ASSERT_TRUE(view.SetPane(0, 1, RUNTIME_CLASS(TestMemberView), 0));
  ASSERT_TRUE(view.SetPane(0, 2, RUNTIME_CLASS(TestMemberView), -5));
  ASSERT_TRUE(create(view));
  EXPECT_EQ((std::vector<std::string>{"create 59651", "create 59649", "create 59650"}), memberEvents())
      << "0xE903, 0xE901, 0xE902";
  for (UINT col = 0; col < 3; ++col) {
    QWidget* pane = view.GetPane(0, col);
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ(static_cast<int>(0xE901 + col), platform::ui::GetDlgCtrlID(platform::ui::windowHandle(pane)));
  }
  EXPECT_EQ(nullptr, view.GetPane(1, 0));
  // The inner splitter window has an id outside the pane range, so it cannot be mistaken for a
  // pane.
  EXPECT_EQ(0x1267, platform::ui::GetDlgCtrlID(platform::ui::windowHandle(view.GetSplitterWnd())));
  UINT row = 7;
  UINT col = 7;
  // The first cell starts as the active pane although column 2 was created before it. The 7s show
  // that both outputs are written.
  EXPECT_EQ(view.GetPane(0, 0), view.GetActivePane(&row, &col));
  EXPECT_EQ(0u, row);
  EXPECT_EQ(0u, col);
  // Each step continues from the pane the previous one left active: forward 1, 2 and round to 0,
  // then backward round to 2 and on to 1.
  const struct {
    BOOL previous;
    UINT col;
  } steps[] = {{FALSE, 1}, {FALSE, 2}, {FALSE, 0}, {TRUE, 2}, {TRUE, 1}};
  for (const auto& step : steps) {
    view.ActivateNext(step.previous);
    EXPECT_EQ(view.GetPane(0, step.col), view.GetActivePane(&row, &col)) << step.col;
    EXPECT_EQ(step.col, col);
  }
}

TEST_F(SplitterViewTest, AnActivatedPaneBecomesTheFocusPane) {
  CNvxSplitterView view;
  ASSERT_TRUE(view.SetPanes(2, 1));
  ASSERT_TRUE(view.SetPane(0, 0, RUNTIME_CLASS(TestMemberView), 0));
  ASSERT_TRUE(view.SetPane(1, 0, RUNTIME_CLASS(TestMemberView), 0));
  ASSERT_TRUE(create(view));
  auto* lower = dynamic_cast<TestMemberView*>(view.GetPane(1, 0));
  ASSERT_NE(nullptr, lower);
  // The pane is told directly that it was activated, without SetActivePane, so the splitter has to
  // learn of it from the pane.
  lower->OnActivateView(TRUE, lower, nullptr);
  // Lets posted work run before the active pane is read.
  QApplication::processEvents();
  UINT row = 7;
  UINT col = 7;
  EXPECT_EQ(lower, view.GetActivePane(&row, &col));
  EXPECT_EQ(1u, row);
  EXPECT_EQ(0u, col);
}

TEST_F(SplitterViewTest, TheSectionIsBuiltUpToTheFrameUnlessRegistered) {
  // Plays the frame at which the search for section parts ends; it adds no part of its own.
  QMdiSubWindow child;
  {
    CNvxSplitterView view;
    ASSERT_TRUE(view.SetPanes(1, 2));
    // Creation succeeds although no cell was given a class.
    ASSERT_TRUE(view.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &child, 59648));
    EXPECT_EQ("CNvxSplitterView59648_", view.GetIniFileSection());
  }
  // Declared after its parent, so it is destroyed first and removes itself; the other order would
  // have the parent delete an object on the stack.
  QWidget holder(&child);
  // A window between the view and the frame adds its class name and id, which gives the part
  // QWidget17_.
  platform::ui::SetDlgCtrlID(platform::ui::windowHandle(&holder), 17);
  {
    CNvxSplitterView view;
    ASSERT_TRUE(view.SetPanes(1, 2));
    ASSERT_TRUE(view.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &holder, 59648));
    EXPECT_EQ("CNvxSplitterView59648_QWidget17_", view.GetIniFileSection());
  }
  {
    CNvxSplitterView view;
    view.SetIniFileSection(RUNTIME_CLASS(CNvxSplitterView), "Registered");
    // The first registration for a class wins, so this second one has no effect.
    view.SetIniFileSection(RUNTIME_CLASS(CNvxSplitterView), "Second");
    ASSERT_TRUE(view.SetPanes(1, 2));
    ASSERT_TRUE(view.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &child, 59648));
    EXPECT_EQ("Registered", view.GetIniFileSection()) << "a registered section is not replaced";
  }
  EXPECT_EQ("", CNvxSplitterView::StaticIniFileSection(RUNTIME_CLASS(CNvxSplitterView)))
      << "destruction forgets the registration";
}

TEST_F(SplitterViewTest, SizesRoundTripThroughTheIniFile) {
  // Written before the view exists, because the sizes are loaded while it is created.
  crudiniSet("Test", "ColSize", "150;bad;");
  crudiniSet("Test", "RowSize", "300;");
  crudiniSet("Test", "WidthOriginalCur", "77");
  {
    // The inner scope ends the view's life before the file is read back, so that its sizes have
    // been saved by then.
    CNvxSplitterView view;
    ASSERT_TRUE(view.SetPanes(1, 2));
    ASSERT_TRUE(view.SetPane(0, 0, RUNTIME_CLASS(TestMemberView), 0));
    ASSERT_TRUE(view.SetPane(0, 1, RUNTIME_CLASS(TestMemberView), 0));
    ASSERT_TRUE(create(view));
    EXPECT_EQ(150, view.GetSplitterWnd()->ColumnIdeal(0));
    EXPECT_EQ(100, view.GetSplitterWnd()->ColumnIdeal(1)) << "a hand-edited item loads as 100";
    EXPECT_EQ(77, view.GetSavedSidebarSize());
    EXPECT_EQ(150, view.GetPane(0, 0)->width());
    // The loaded 100 is only an ideal: the last column takes the rest, 400 - 150 - 7 = 243.
    EXPECT_EQ(400 - 150 - CNvxSplitterViewWnd::kGap, view.GetPane(0, 1)->width());
  }
  // What is saved is the size on screen, 243, and not the ideal of 100 that was loaded. The line
  // break comes from the tool's output.
  EXPECT_EQ("150;243;\n", crudiniGet("Test", "ColSize"));
  EXPECT_EQ("300;\n", crudiniGet("Test", "RowSize"));
  EXPECT_EQ("77\n", crudiniGet("Test", "WidthOriginalCur"));
  // Written even though the file did not hold this key before.
  EXPECT_EQ("0\n", crudiniGet("Test", "Collapsed"));
}

TEST_F(SplitterViewTest, ANegativeSavedSideBarLoadsAsZero) {
  crudiniSet("Test", "ColSize", "100;200;");
  crudiniSet("Test", "RowSize", "300;");
  crudiniSet("Test", "WidthOriginalCur", "-50");
  crudiniSet("Test", "Collapsed", "1");
  // This constructor brings its own grid, so SetPane works without SetPanes. The 60 is the
  // button's length along the bar.
  CNvxSplitterView view(TRUE, TRUE, TRUE, 60, RUNTIME_CLASS(CNvxSplitterViewWnd));
  ASSERT_TRUE(view.SetPane(0, 0, RUNTIME_CLASS(TestMemberView), 0));
  ASSERT_TRUE(view.SetPane(0, 1, RUNTIME_CLASS(TestMemberView), 0));
  ASSERT_TRUE(create(view));
  // The loaded -50 is raised to 0 before anything can use it as a width.
  EXPECT_EQ(0, view.GetSavedSidebarSize());
  EXPECT_TRUE(view.IsSidebarCollapsed());
  view.SidebarviewExpand();
  EXPECT_FALSE(view.IsSidebarCollapsed());
  // Starting at -1 makes a call that leaves the outputs untouched fail the check below.
  long current = -1, minimum = -1;
  view.GetSidebarviewSize(current, minimum, TRUE);
  EXPECT_EQ(current, 0) << "the side bar opens at the size it loaded, never a negative one";
  EXPECT_EQ(view.GetPane(0, 0)->width(), 0);
  // With the side bar at 0 the other pane gets 400 - 7 = 393.
  EXPECT_GT(view.GetPane(0, 1)->width(), 300) << "the other pane takes the view's width";
}

TEST_F(SplitterViewTest, WithoutColumnSizesNothingIsRead) {
  // Both entries are valid, but without ColSize they are not taken over: the saved size stays 0
  // and the side bar stays open.
  crudiniSet("Test", "WidthOriginalCur", "77");
  crudiniSet("Test", "Collapsed", "1");
  CNvxSplitterView view(TRUE, TRUE, TRUE, 60, RUNTIME_CLASS(CNvxSplitterViewWnd));
  ASSERT_TRUE(view.SetPane(0, 0, RUNTIME_CLASS(TestMemberView), 0));
  ASSERT_TRUE(view.SetPane(0, 1, RUNTIME_CLASS(TestMemberView), 0));
  ASSERT_TRUE(create(view));
  EXPECT_EQ(0, view.GetSavedSidebarSize());
  EXPECT_FALSE(view.IsSidebarCollapsed());
  // Half of 400, without taking off the gap, as in the column rule for a list without pairs.
  EXPECT_EQ(200, view.GetSplitterWnd()->ColumnIdeal(0)) << "no stored sizes share the width";
}

class SidebarTest : public SplitterViewTest {
 protected:
  void SetUp() override {
    // Has to run first: it sets the profile path and clears the event list before the view is
    // created.
    SplitterViewTest::SetUp();
    ASSERT_TRUE(view.SetPane(0, 0, RUNTIME_CLASS(TestMemberView), 0));
    ASSERT_TRUE(view.SetPane(0, 1, RUNTIME_CLASS(TestMemberView), 0));
    // Must come before creation, after which initial sizes are refused. These 120 pixels are the
    // size the tests below expect on reopening.
    ASSERT_TRUE(view.SetInitialColWidth(0, 120, FALSE));
    ASSERT_TRUE(create(view, "Sidebar"));
    view.OnInitialUpdate();
    wnd = view.GetSplitterWnd();
    wnd->grab();  // draws the bar: the button rectangle is known from here on
  }
  int sidebarWidth() const { return view.GetPane(0, 0)->width(); }
  void clickButton() {
    // The rectangle dates from the last drawing, so tests draw again once the bar has moved. The
    // centre is worked out before any event is sent, because this is a reference into the view and
    // handling a click can change it.
    const CRect& button = view.GetButtonRect();
    const int x = button.left + button.Width() / 2;
    const int y = button.top + button.Height() / 2;
    // The move comes first because the button decides on entry whether it may be pressed or is
    // blocked.
    mouse(wnd, QEvent::MouseMove, x, y, Qt::NoButton);
    mouse(wnd, QEvent::MouseButtonPress, x, y, Qt::LeftButton);
    mouse(wnd, QEvent::MouseButtonRelease, x, y, Qt::NoButton);
  }

  // Belongs to the derived fixture and is therefore destroyed before the parent widget and the
  // scratch directory of the base.
  CNvxSplitterView view{TRUE, TRUE, TRUE, 60, RUNTIME_CLASS(CNvxSplitterViewWnd)};
  CNvxSplitterViewWnd* wnd = nullptr;
};

TEST_F(SidebarTest, TheButtonSitsOnTheBarAndCollapsesAndReopens) {
  ASSERT_EQ(120, sidebarWidth());
  // The bar starts where the side bar ends and is 7 wide; the button is centred on its height of
  // 300, from 120 to 180.
  EXPECT_EQ(CRect(120, 0, 127, 300), view.GetSplitBarRect());
  EXPECT_EQ(CRect(120, 120, 127, 180), view.GetButtonRect());
  clickButton();
  EXPECT_TRUE(view.IsSidebarCollapsed());
  EXPECT_EQ(0, sidebarWidth());
  EXPECT_EQ(120, view.GetSavedSidebarSize());
  // Collapsing moved the bar to the left edge, so the button's rectangle must be refreshed before
  // the next click.
  wnd->grab();
  clickButton();
  EXPECT_FALSE(view.IsSidebarCollapsed());
  EXPECT_EQ(120, sidebarWidth());
}

TEST_F(SidebarTest, ABarDraggedShutCollapsesAndReopensAtItsSizeBeforeTheDrag) {
  // Height 10 lies above the button, which starts at 120, so this press begins a drag and not a
  // click.
  mouse(wnd, QEvent::MouseButtonPress, 123, 10, Qt::LeftButton);
  mouse(wnd, QEvent::MouseButtonRelease, 2, 10, Qt::NoButton);
  EXPECT_EQ(2, sidebarWidth()) << "the drag itself";
  EXPECT_FALSE(view.IsSidebarCollapsed());
  // The collapse does not happen in the release handler but when the event loop runs, which is why
  // the width was still 2 above.
  QApplication::processEvents();
  EXPECT_TRUE(view.IsSidebarCollapsed());
  EXPECT_EQ(0, sidebarWidth());
  wnd->grab();
  EXPECT_EQ(CRect(0, 0, 7, 300), view.GetSplitBarRect());
  EXPECT_FALSE(view.SizingPossibleAtPosition(CPoint(3, 10))) << "a collapsed bar cannot be dragged";
  // Only the bar itself is refused; a point off the bar still answers TRUE.
  EXPECT_TRUE(view.SizingPossibleAtPosition(CPoint(200, 10)));
  clickButton();
  // The size from before the drag comes back, not the 2 pixels at which the bar was released.
  EXPECT_EQ(120, sidebarWidth());
}

TEST_F(SidebarTest, ASmallTotalReopensTenPixelsShortOfIt) {
  clickButton();
  ASSERT_TRUE(view.IsSidebarCollapsed());
  view.resize(130, 300);
  QApplication::processEvents();
  EXPECT_EQ(0, sidebarWidth()) << "a collapsed side bar stays shut at any size";
  wnd->grab();
  clickButton();
  // The saved 120 does not fit: 130 - 7 leaves 123, and ten less is 113.
  EXPECT_EQ(130 - CNvxSplitterViewWnd::kGap - 10, sidebarWidth());
}

TEST_F(SidebarTest, AButtonEnteredWithTheButtonHeldIsBlocked) {
  // Simulates a pointer that reaches the button with the left button already down, as in a drag
  // that began elsewhere. The key state must be set before the move in clickButton.
  platform::ui::setKeyDown(VK_LBUTTON, true);
  clickButton();
  EXPECT_FALSE(view.IsSidebarCollapsed());
  EXPECT_EQ(120, sidebarWidth());
  EXPECT_FALSE(view.IsButtonBlocked()) << "the release clears the block";
  platform::ui::setKeyDown(VK_LBUTTON, false);
  // No new drawing is needed here, since the blocked click left the bar where it was.
  clickButton();
  EXPECT_TRUE(view.IsSidebarCollapsed());
}

TEST_F(SidebarTest, FocusingTheCollapsedSideBarOpensIt) {
  view.SidebarviewCollapse();
  ASSERT_TRUE(view.IsSidebarCollapsed());
  // Activating the pane is enough to open it, at its saved size; no button or explicit expand is
  // involved.
  view.SetActivePane(0, 0, nullptr);
  EXPECT_FALSE(view.IsSidebarCollapsed());
  EXPECT_EQ(120, sidebarWidth());
}

TEST_F(SplitterViewTest, ACommandReachesAPaneAndNestedSplittersDoNotRecurse) {
  CNvxSplitterView view;
  ASSERT_TRUE(view.SetPanes(1, 3));
  ASSERT_TRUE(view.SetPane(0, 0, RUNTIME_CLASS(TestMemberView), 0));
  // The nested splitter sits between the two plain panes, so routing has to pass it before it
  // reaches the last one.
  ASSERT_TRUE(view.SetPane(0, 1, RUNTIME_CLASS(InnerSplitter), 0));
  ASSERT_TRUE(view.SetPane(0, 2, RUNTIME_CLASS(TestMemberView), 0));
  ASSERT_TRUE(create(view));
  auto* focusPane = dynamic_cast<TestMemberView*>(view.GetPane(0, 0));
  auto* inner = dynamic_cast<InnerSplitter*>(view.GetPane(0, 1));
  auto* lastPane = dynamic_cast<TestMemberView*>(view.GetPane(0, 2));
  ASSERT_NE(nullptr, focusPane);
  ASSERT_NE(nullptr, inner);
  ASSERT_NE(nullptr, lastPane);
  // A pane inside the inner splitter, used to show whether a command got through the nesting.
  auto* innerRight = dynamic_cast<TestMemberView*>(inner->GetPane(0, 1));
  ASSERT_NE(nullptr, innerRight);

  EXPECT_FALSE(view.HandleCmdMsg(TestMemberView::kCommand + 1, CN_COMMAND, nullptr, nullptr, nullptr)) << "nobody handles it";
  // The outer splitter offers the command to its panes. The focus pane is left out, the inner
  // splitter declines because the id is already being routed, and the last pane handles it.
  EXPECT_TRUE(view.HandleCmdMsg(TestMemberView::kCommand, CN_COMMAND, nullptr, nullptr, nullptr));
  EXPECT_EQ(0, focusPane->commandRuns) << "the focus pane is skipped";
  EXPECT_EQ(0, innerRight->commandRuns) << "the inner splitter refuses an id routed already";
  EXPECT_EQ(1, lastPane->commandRuns);
  // The last argument names the sender. With the only pane that took the command excluded, the
  // result is FALSE and the run counts stay as they were.
  EXPECT_FALSE(view.HandleCmdMsg(TestMemberView::kCommand, CN_COMMAND, nullptr, nullptr, lastPane)) << "the sender is skipped";
  EXPECT_EQ(1, lastPane->commandRuns);
  EXPECT_EQ(0, innerRight->commandRuns);
  // Starting at a pane must also come to an end: an id that nobody handles returns FALSE and does
  // not circle between pane and splitter.
  EXPECT_FALSE(focusPane->RouteCmdMsg(TestMemberView::kCommand + 1, CN_COMMAND, nullptr, nullptr)) << "a pane's route ends";
}

// A switched view whose only member is an HTML view.
class HtmlSwitched : public CNvxSwitchedView {
  DECLARE_DYNCREATE(HtmlSwitched)

 public:
  // The member is added in the constructor, since the splitter makes this pane by class.
  HtmlSwitched() { AddView(RUNTIME_CLASS(CNvxHtmlView), FALSE); }
};
IMPLEMENT_DYNCREATE(HtmlSwitched, CNvxSwitchedView)

TEST_F(SplitterViewTest, TheHtmlSearchDescendsIntoContainers) {
  // Set before any HTML view exists and declared ahead of the view, so it stays in force for the
  // view's whole life and cache data goes to the scratch directory.
  testsupport::ScopedEnv cache("XDG_CACHE_HOME", scratch.path());
  CNvxSplitterView view;
  ASSERT_TRUE(view.SetPanes(2, 1));
  ASSERT_TRUE(view.SetPane(0, 0, RUNTIME_CLASS(TestMemberView), 0));
  ASSERT_TRUE(view.SetPane(1, 0, RUNTIME_CLASS(HtmlSwitched), 0));
  ASSERT_TRUE(create(view));
  auto* switched = dynamic_cast<HtmlSwitched*>(view.GetPane(1, 0));
  ASSERT_NE(nullptr, switched);
  auto* html = dynamic_cast<CNvxHtmlView*>(switched->GetSelectedWnd());
  ASSERT_NE(nullptr, html);
  // Found two levels down: from the splitter to the switched view in the lower cell, then to its
  // selected member.
  EXPECT_EQ(html, CNvxSplitterViewWnd::WindowContainsHtmlView(&view));
  EXPECT_EQ(nullptr, CNvxSplitterViewWnd::WindowContainsHtmlView(view.GetPane(0, 0)));
  EXPECT_EQ(nullptr, CNvxSplitterViewWnd::WindowContainsHtmlView(nullptr));
  EXPECT_TRUE(view.GetSplitterWnd()->PaneIsAlsoNestableView(1, 0));
  EXPECT_FALSE(view.GetSplitterWnd()->PaneIsAlsoNestableView(0, 0));
  EXPECT_EQ(-2, view.GetPane(1, 0)->geometry().left()) << "a container pane is grown by the border";
  // The cell is 400 wide and the border of 2 is added on both sides: 400 + 2 * 2 = 404, starting
  // at -2.
  EXPECT_EQ(404, view.GetPane(1, 0)->geometry().width());
  EXPECT_EQ(0, view.GetPane(0, 0)->geometry().left()) << "a plain pane gets its cell";
}

}  // namespace

namespace {

// A scroll view of 1000 x 1000 pixels.
class ScrollingPane : public CNvxScrollView {
  DECLARE_DYNCREATE(ScrollingPane)

 public:
  // The size is larger than the whole view in both directions, so each pane has room to scroll.
  ScrollingPane() { SetScrollSizes(CSize(1000, 1000)); }
};
IMPLEMENT_DYNCREATE(ScrollingPane, CNvxScrollView)

// A 2 x 2 grid of scrolling panes.
class ScrollGridTest : public SplitterViewTest {
 protected:
  void SetUp() override {
    SplitterViewTest::SetUp();
    ASSERT_TRUE(view.SetPanes(2, 2));
    // Counts the cells row by row: 0 is (0, 0), 1 is (0, 1), 2 is (1, 0) and 3 is (1, 1).
    for (UINT cell = 0; cell < 4; ++cell) ASSERT_TRUE(view.SetPane(cell / 2, cell % 2, RUNTIME_CLASS(ScrollingPane), 0));
    ASSERT_TRUE(create(view));
    wnd = view.GetSplitterWnd();
  }
  CNvxSplitterView view;
  CNvxSplitterViewWnd* wnd = nullptr;
};

TEST_F(ScrollGridTest, PanesScrollAlongTheirRowAndColumn) {
  auto position = [this](UINT row, UINT col) {
    return dynamic_cast<CNvxScrollView*>(view.GetPane(row, col))->GetScrollPosition();
  };
  // The last argument decides between asking and doing: with FALSE the answer is given but the
  // position stays, as the next check shows.
  EXPECT_TRUE(wnd->DoScrollBy(view.GetPane(0, 0), CSize(10, 20), FALSE)) << "it would scroll";
  EXPECT_EQ(CPoint(0, 0), position(0, 0));
  EXPECT_TRUE(wnd->DoScrollBy(view.GetPane(0, 0), CSize(10, 20), TRUE));
  EXPECT_EQ(CPoint(10, 20), position(0, 0));
  EXPECT_EQ(CPoint(0, 20), position(0, 1)) << "the row follows vertically";
  EXPECT_EQ(CPoint(10, 0), position(1, 0)) << "the column follows horizontally";
  // The diagonal pane shares neither row nor column with the source, so it takes neither part of
  // the movement.
  EXPECT_EQ(CPoint(0, 0), position(1, 1));
  EXPECT_FALSE(wnd->DoScrollBy(&parent, CSize(10, 20), TRUE)) << "no pane";

  // One wheel notch downwards. The pane at (1, 1) was still at 0, so a position above 0 can only
  // come from the wheel; its x shows that the movement is vertical only.
  EXPECT_TRUE(wnd->OnMouseWheel(0, -120, CPoint(5, 5)));
  EXPECT_GT(position(1, 1).y, 0);
  EXPECT_EQ(0, position(1, 1).x);
  // An empty scroll size takes away the range, so the wheel finds nothing to move.
  for (UINT cell = 0; cell < 4; ++cell) dynamic_cast<CNvxScrollView*>(view.GetPane(cell / 2, cell % 2))->SetScrollSizes(CSize(0, 0));
  EXPECT_FALSE(wnd->OnMouseWheel(0, -120, CPoint(5, 5))) << "no pane can scroll";
}


// One request by scroll-bar code from pane (0, 0) of a 2 x 2 grid: where the source, its
// row neighbour (0, 1), its column neighbour (1, 0) and the far pane (1, 1) end up.
struct CodeCase {
  const char* name;
  // Holds two codes in one number, the horizontal first and the vertical second; sbLineDown in the
  // first place therefore means one line to the right.
  UINT code;
  UINT pos;
  BOOL scrolled;
  // Expected positions in lines (a tenth of the pane), or kPage / kEnd.
  CPoint source, rowPeer, columnPeer;
};
// These two are markers, not pixels: the test replaces them with sizes measured from the pane.
// They must differ from the line counts in the table, which are 0 and 1.
constexpr int kPage = 500;  // one client width or height
constexpr int kEnd = 1000;  // the total less the client

TEST_F(ScrollGridTest, PanesScrollByCodeAlongTheirRowAndColumn) {
  auto pane = [this](UINT row, UINT col) { return dynamic_cast<CNvxScrollView*>(view.GetPane(row, col)); };
  const int lineX = pane(0, 0)->width() / 10;
  const int lineY = pane(0, 0)->height() / 10;
  ASSERT_GT(lineX, 0);
  ASSERT_GT(lineY, 0);
  // Measured on the source alone, which suits its peers too: the row peer shares its height and
  // moves only vertically, the column peer shares its width and moves only horizontally.
  const int endX = 1000 - pane(0, 0)->width();
  const int endY = 1000 - pane(0, 0)->height();
  auto axis = [](int units, int line, int page, int end) {
    // Markers are tested before the multiplication; other values count lines, so 1 gives one tenth
    // of the pane.
    return units == kEnd ? end : units == kPage ? page : units * line;
  };
  auto expected = [&](CPoint units) {
    return CPoint(axis(units.x, lineX, pane(0, 0)->width(), endX), axis(units.y, lineY, pane(0, 0)->height(), endY));
  };
  using S = CNvxScrollView;
  const CodeCase cases[] = {
      {"line down", S::ScrollCode(S::sbNone, S::sbLineDown), 0, TRUE, {0, 1}, {0, 1}, {0, 0}},
      {"line right", S::ScrollCode(S::sbLineDown, S::sbNone), 0, TRUE, {1, 0}, {0, 0}, {1, 0}},
      {"page down and right", S::ScrollCode(S::sbPageDown, S::sbPageDown), 0, TRUE, {kPage, kPage}, {0, kPage}, {kPage, 0}},
      {"bottom", S::ScrollCode(S::sbNone, S::sbBottom), 0, TRUE, {0, kEnd}, {0, kEnd}, {0, 0}},
      {"line up at the top", S::ScrollCode(S::sbLineUp, S::sbLineUp), 0, FALSE, {0, 0}, {0, 0}, {0, 0}},
      {"end of scrolling", S::ScrollCode(S::sbEndScroll, S::sbEndScroll), 0, FALSE, {0, 0}, {0, 0}, {0, 0}},
  };
  for (const CodeCase& c : cases) {
    // Each case starts with the panes at the origin, which is also why a line up there has nothing
    // to move and returns FALSE.
    for (UINT cell = 0; cell < 4; ++cell) pane(cell / 2, cell % 2)->ScrollToPosition(CPoint(0, 0));
    EXPECT_EQ(c.scrolled, wnd->DoScroll(pane(0, 0), c.code, TRUE, c.pos)) << c.name;
    EXPECT_EQ(expected(c.source), pane(0, 0)->GetScrollPosition()) << c.name;
    EXPECT_EQ(expected(c.rowPeer), pane(0, 1)->GetScrollPosition()) << c.name;
    EXPECT_EQ(expected(c.columnPeer), pane(1, 0)->GetScrollPosition()) << c.name;
    EXPECT_EQ(CPoint(0, 0), pane(1, 1)->GetScrollPosition()) << c.name;
  }

  for (UINT cell = 0; cell < 4; ++cell) pane(cell / 2, cell % 2)->ScrollToPosition(CPoint(0, 0));
  // For a thumb code the position argument is the target itself: both axes go to 120, and each
  // peer follows on its own axis only.
  EXPECT_TRUE(wnd->DoScroll(pane(0, 0), S::ScrollCode(S::sbThumbTrack, S::sbThumbTrack), TRUE, 120));
  EXPECT_EQ(CPoint(120, 120), pane(0, 0)->GetScrollPosition()) << "thumbs go to the position";
  EXPECT_EQ(CPoint(0, 120), pane(0, 1)->GetScrollPosition());
  EXPECT_EQ(CPoint(120, 0), pane(1, 0)->GetScrollPosition());

  // Going to the top would move the source back from 120, so the answer is TRUE even though
  // nothing is moved.
  EXPECT_TRUE(wnd->DoScroll(pane(0, 0), S::ScrollCode(S::sbTop, S::sbTop), FALSE)) << "it would scroll";
  EXPECT_EQ(CPoint(120, 120), pane(0, 0)->GetScrollPosition()) << "asking moves nothing";
  EXPECT_FALSE(wnd->DoScroll(&parent, S::ScrollCode(S::sbTop, S::sbTop), TRUE)) << "no pane";

  pane(0, 0)->ScrollToPosition(CPoint(0, 0));
  pane(0, 1)->ScrollToPosition(CPoint(0, 0));
  // Takes away the source's vertical range only. Its row neighbour could still scroll down by
  // itself but is not moved.
  pane(0, 0)->SetScrollSizes(CSize(1000, 0));
  EXPECT_FALSE(wnd->DoScroll(pane(0, 0), S::ScrollCode(S::sbNone, S::sbLineDown), TRUE));
  EXPECT_EQ(CPoint(0, 0), pane(0, 1)->GetScrollPosition()) << "a source without a vertical range leads no row";

  // From 0 the two parts are clamped separately: x stops at the total less the pane's width, y
  // stays at 0. The movement in x makes the result TRUE.
  EXPECT_TRUE(pane(1, 1)->OnScrollBy(CSize(0x7FFFFFFF, -0x7FFFFFFF)));
  EXPECT_EQ(CPoint(1000 - pane(1, 1)->width(), 0), pane(1, 1)->GetScrollPosition())
      << "a huge request is clamped, not overflowed";
}

TEST_F(SplitterViewTest, NotificationsOfPanesGoToTheFrameOnly) {
  struct Seen {
    int calls = 0;
    WPARAM w = 0;
    LPARAM l = 0;
  };
  auto recorder = [](Seen& seen) {
    // Keeps a reference to the record, so the record must still exist whenever the handler is
    // called. The 42 makes it visible that the handler's own result travels back to the sender.
    return [&seen](WPARAM w, LPARAM l) -> LRESULT {
      ++seen.calls;
      seen.w = w;
      seen.l = l;
      return 42;
    };
  };
  {
    QMdiSubWindow frame;
    Seen atFrame;
    platform::ui::setMessageHandler(platform::ui::windowHandle(&frame), CNvxSplitterViewWnd::kNotifyMessage, recorder(atFrame));
    CNvxSplitterView view;
    ASSERT_TRUE(view.SetPanes(1, 2));
    ASSERT_TRUE(view.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &frame, 59648));
    HWND splitter = platform::ui::windowHandle(view.GetSplitterWnd());
    // The message goes to the splitter window, not to the frame, and both parameters and the
    // result pass through unchanged.
    EXPECT_EQ(42, platform::ui::SendMessage(splitter, CNvxSplitterViewWnd::kNotifyMessage, 1001, 0x1234));
    EXPECT_EQ(1, atFrame.calls);
    EXPECT_EQ(1001u, atFrame.w);
    EXPECT_EQ(0x1234, atFrame.l);
  }
  {
    // A dialog is a top-level window but not a frame, so the splitter finds no one to pass the
    // notification to.
    QDialog dialog;
    Seen atDialog;
    platform::ui::setMessageHandler(platform::ui::windowHandle(&dialog), CNvxSplitterViewWnd::kNotifyMessage, recorder(atDialog));
    CNvxSplitterView view;
    ASSERT_TRUE(view.SetPanes(1, 2));
    ASSERT_TRUE(view.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &dialog, 59648));
    // Seeded with 7 so that a write to the result would be noticed.
    LRESULT result = 7;
    EXPECT_FALSE(view.GetSplitterWnd()->OnNotify(1001, 0x1234, &result));
    EXPECT_EQ(7, result) << "not handled: the result is left alone";
    EXPECT_EQ(0, platform::ui::SendMessage(platform::ui::windowHandle(view.GetSplitterWnd()), CNvxSplitterViewWnd::kNotifyMessage, 1001, 0x1234));
    EXPECT_EQ(0, atDialog.calls) << "no frame: nothing reaches the dialog";
  }
}

}  // namespace

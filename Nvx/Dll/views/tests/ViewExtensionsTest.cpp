// Where a view sits, its view document, command routing and arranged controls.

#include "Nvx/Dll/NvxDocument.h"
#include "Nvx/Dll/views/NvxFormView.h"
#include "Nvx/Dll/views/NvxNestedView.h"
#include "Nvx/Dll/views/NvxView.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/Window.h"

#include <QMdiArea>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A container for the tests: a nested view that fills itself.
class TestNestedView : public CNvxNestedView {
 public:
  // The view names itself as its container, so the test needs no separate inner window to hold the
  // views put into it.
  explicit TestNestedView(QWidget* parent) : CNvxNestedView(nullptr, parent) { SetContainerWnd(this); }
  void Focus(QWidget* member) { SetWndFocus(member); }
};

// Holds one window tree and the answers expected for the view in it. Only root owns anything; the
// raw pointers are borrowed from its tree and die with it. An expected pointer left null is a
// check too: that query must then answer null.
struct Placement {
  std::shared_ptr<QWidget> root;
  CNvxView* view = nullptr;
  QWidget* expectedTopmost = nullptr;
  QWidget* expectedNested = nullptr;
  QWidget* expectedMDIChild = nullptr;
  QWidget* expectedSDIFrame = nullptr;
  QWidget* expectedDialog = nullptr;
  QWidget* expectedForm = nullptr;
};

Placement InDialog() {
  auto dialog = std::make_shared<platform::ui::Dialog>();
  // The view gets the dialog as its Qt parent, so the dialog deletes it, and the shared pointer to
  // the dialog is all that must be kept.
  Placement p{dialog, new CNvxView(dialog.get())};
  p.expectedTopmost = p.view;
  p.expectedDialog = dialog.get();
  return p;
}

// Builds the deepest tree: main frame, MDI child, outer view, nested view, and the view under test
// innermost. The topmost view is the outer one, while the nested query answers the nearest. The
// SDI frame stays null although a main frame is above, because an MDI child lies between.
Placement NestedInMDIChild() {
  auto frame = std::make_shared<platform::ui::MainFrame>(0, true);
  auto* child = new platform::ui::ChildFrame;
  frame->MdiArea()->addSubWindow(child);
  auto* outer = new TestNestedView(nullptr);
  child->setWidget(outer);
  auto* nested = new TestNestedView(outer);
  Placement p{frame, new CNvxView(nested)};
  p.expectedTopmost = outer;
  p.expectedNested = nested;
  p.expectedMDIChild = child;
  return p;
}

// The frame is built with the same arguments as for the MDI child placement, but the view sits on
// it directly. Without an MDI child in between, the main frame itself is the answer of the SDI
// frame query.
Placement InMDIMainFrame() {
  auto frame = std::make_shared<platform::ui::MainFrame>(0, true);
  Placement p{frame, new CNvxView(frame.get())};
  p.expectedTopmost = p.view;
  p.expectedSDIFrame = frame.get();
  return p;
}

// The holder is a plain widget, so neither a dialog nor a frame is found above the form. The form
// view counts as the topmost view but not as a nested view, so expectedNested stays null.
Placement InFormView() {
  auto holder = std::make_shared<QWidget>();
  auto* form = new CFormView(0, holder.get());
  Placement p{holder, new CNvxView(form)};
  p.expectedTopmost = form;
  p.expectedForm = form;
  return p;
}

// One row of the table. The tree comes from a function because widgets need a running application,
// so they are made inside the test and not while the table is built. The direct flags look at the
// immediate parent only, whereas the pointers in Placement may lie several levels up.
struct PlacementCase {
  const char* name;
  std::function<Placement()> make;
  bool directDialog;
  bool directMDIChild;
  bool directSDIFrame;
  bool directForm;
};

class ParentQueryTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(ParentQueryTest, AnswersByTheWindowsAboveTheView) {
  const PlacementCase& c = GetParam();
  Placement p = c.make();
  // The view converts itself to a pointer to its extensions; the queries below all go through that
  // pointer.
  CNvxViewExtensions* ext = *p.view;
  EXPECT_EQ(ext->GetParentDialog(), p.expectedDialog);
  EXPECT_EQ(ext->ParentIsDialog(), p.expectedDialog != nullptr);
  EXPECT_EQ(ext->GetParentMDIChildWnd(), p.expectedMDIChild);
  EXPECT_EQ(ext->GetParentSDIFrameWnd(), p.expectedSDIFrame);
  // The typed answers are cast to QWidget so that they compare with the expected pointers as the
  // same base object.
  EXPECT_EQ(static_cast<QWidget*>(ext->GetParentNestedView()), p.expectedNested);
  EXPECT_EQ(static_cast<QWidget*>(ext->GetParentFormView()), p.expectedForm);
  EXPECT_EQ(static_cast<QWidget*>(ext->GetTopmostView()), p.expectedTopmost);
  EXPECT_EQ(ext->DirectParentIsDialog(), c.directDialog);
  EXPECT_EQ(ext->DirectParentIsMDIChildWnd(), c.directMDIChild);
  EXPECT_EQ(ext->DirectParentIsSDIFrameWnd(), c.directSDIFrame);
  EXPECT_EQ(ext->DirectParentIsFormView(), c.directForm);
}

// The nested row has all four direct flags false: its immediate parent is a nested view, although
// the MDI child is still found further up.
INSTANTIATE_TEST_SUITE_P(Placements, ParentQueryTest,
                         ::testing::Values(PlacementCase{"Dialog", InDialog, true, false, false, false},
                                           PlacementCase{"NestedInMDIChild", NestedInMDIChild, false, false, false, false},
                                           PlacementCase{"MDIMainFrame", InMDIMainFrame, false, false, true, false},
                                           PlacementCase{"FormView", InFormView, false, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The cast goes from a QObject to the extensions part of a view and answers null for a plain
// widget as well as for a null pointer. The document calls follow the same line: a window without
// extensions yields an empty document and refuses a new one with false.
TEST(ViewCastTest, FindsTheExtensionsOfLibraryViewsOnly) {
  QWidget plain;
  CNvxView view;
  EXPECT_EQ(CNvxViewExtensions::CastObjectSafe(static_cast<QObject*>(&plain)), nullptr);
  EXPECT_EQ(CNvxViewExtensions::CastObjectSafe(static_cast<QObject*>(&view)), static_cast<CNvxViewExtensions*>(&view));
  EXPECT_EQ(CNvxViewExtensions::CastObjectSafe(static_cast<QObject*>(nullptr)), nullptr);
  EXPECT_TRUE(CNvxViewExtensions::GetWndViewDocument(&plain).IsEmpty());
  EXPECT_FALSE(CNvxViewExtensions::SetWndViewDocument(&plain, CNvxPtrSmart<CNvxDocument>(new CNvxDocument)));
}

// Counts the document hooks.
class HookedView : public CNvxView {
 public:
  using CNvxView::CNvxView;
  // Each hook adds one to its own counter, so a repeated or missing call shows up as a wrong
  // number.
  int sets = 0;
  int unsets = 0;

 protected:
  void OnSetViewDocument() override { ++sets; }
  void OnUnsetViewDocument() override { ++unsets; }
};

TEST(ViewDocumentTest, SettingTheSameDocumentAgainCallsNoHook) {
  platform::ui::MainFrame frame(0, false);
  // The frame owns the view as its Qt child and deletes it at the end of the test.
  auto* view = new HookedView(&frame);
  CNvxPtrSmart<CNvxDocument> doc(new CNvxDocument);
  view->SetViewDocument(doc);
  ASSERT_EQ(view->sets, 1);
  EXPECT_EQ(view->GetDocument(), doc.Get());
  EXPECT_EQ(doc->Views().size(), 1u);
  // Setting the document the view already has must change nothing: no hook runs and the view is
  // not listed a second time.
  view->SetViewDocument(doc);
  EXPECT_EQ(view->sets, 1);
  EXPECT_EQ(view->unsets, 0);
  EXPECT_EQ(doc->Views().size(), 1u);

  CNvxPtrSmart<CNvxDocument> other(new CNvxDocument);
  // A real change runs each hook once, unset for the old document and set for the new one. The old
  // document loses the view from its list, and its count falls back to 1, the reference held by
  // the local doc.
  view->SetViewDocument(other);
  EXPECT_EQ(view->sets, 2);
  EXPECT_EQ(view->unsets, 1);
  EXPECT_TRUE(doc->Views().empty());
  EXPECT_EQ(view->GetDocument(), other.Get());
  EXPECT_EQ(doc.GetRefCount(), 1);

  view->UnsetViewDocument();
  // The second call finds no document and runs no hook, so unsets goes from 1 to 2 and not to 3.
  view->UnsetViewDocument();
  EXPECT_EQ(view->unsets, 2);
  EXPECT_TRUE(view->GetViewDocument().IsEmpty());
}

// The inner block destroys the frame and with it the view. The document must then have dropped the
// view from its list, which would otherwise keep a dangling pointer, and the count of 1 shows that
// the view gave back its reference.
TEST(ViewDocumentTest, DestroyingAViewLeavesItsDocumentOpen) {
  CNvxPtrSmart<CNvxDocument> doc(new CNvxDocument);
  {
    platform::ui::MainFrame frame(0, false);
    auto* view = new CNvxView(&frame);
    view->SetViewDocument(doc);
    ASSERT_EQ(doc->Views().size(), 1u);
  }
  EXPECT_TRUE(doc->Views().empty());
  EXPECT_EQ(doc.GetRefCount(), 1);
}

// Routing: a command goes from view to view along the route targets.
struct RouteCase {
  const char* name;
  std::vector<int> route;  // route[i]: the view that view i routes to, -1 none
  int handler;             // the view that handles the command, -1 none
  BOOL expected;
};

class RouteTest : public ::testing::TestWithParam<RouteCase> {};

TEST_P(RouteTest, CommandsFollowTheRouteOnceAndCyclesEnd) {
  const RouteCase& c = GetParam();
  std::vector<std::unique_ptr<CNvxView>> views;
  // All views are made before any is linked, because a route may point forward: in the chain, view
  // 0 routes to view 1.
  for (size_t i = 0; i < c.route.size(); ++i) views.push_back(std::make_unique<CNvxView>());
  int runs = 0;
  for (size_t i = 0; i < c.route.size(); ++i) {
    if (c.route[i] >= 0) views[i]->SetViewExtRouteTo(*views[static_cast<size_t>(c.route[i])]);
    if (static_cast<int>(i) == c.handler) views[i]->OnCommand(0x8100, [&runs] { ++runs; });
  }
  // The command always enters at view 0. In a cycle without a handler the call must come back with
  // FALSE instead of going round for ever.
  EXPECT_EQ(views[0]->OnCmdMsg(0x8100, CN_COMMAND, nullptr, nullptr), c.expected);
  EXPECT_EQ(runs, c.handler >= 0 ? 1 : 0);
}

// In the last row, view 0 has no handler and routes to view 1, which handles the command; the way
// back to view 0 is not taken again, so the handler runs once.
INSTANTIATE_TEST_SUITE_P(Routes, RouteTest,
                         ::testing::Values(RouteCase{"ChainToTheThird", {1, 2, -1}, 2, TRUE},
                                           RouteCase{"Unhandled", {1, 2, -1}, -1, FALSE},
                                           RouteCase{"ToItself", {0}, -1, FALSE},
                                           RouteCase{"CycleOfThree", {1, 2, 0}, -1, FALSE},
                                           RouteCase{"CycleOfTwoHandledInside", {1, 0}, 1, TRUE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RouteTest, DocumentHandlesWhatNoViewDoes) {
  CNvxView view;
  CNvxDocument document;
  view.SetDocument(&document);
  int runs = 0;
  document.OnCommand(0x8101, [&runs] { ++runs; });
  EXPECT_TRUE(view.OnCmdMsg(0x8101, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(runs, 1);
  // The document is declared after the view and so is destroyed first; clearing the pointer keeps
  // the view from holding a dead document.
  view.SetDocument(nullptr);
}

// Arranged controls.
class ScrolledView : public CNvxView {
 public:
  // Lets a case choose the scroll position freely, without scroll bars or contents.
  CPoint scroll{0, 0};
  CPoint GetViewScrollPosition() const override { return scroll; }
};

// flags of 0 or more choose the short form of AddItemToArrange; -1 chooses the four percentages,
// which the other rows leave at 0 and do not use.
struct ArrangeCase {
  const char* name;
  int flags;  // -1: the percentages below
  int moveX, sizeX, moveY, sizeY;
  CSize sizeNew, sizeMin;
  CPoint scroll;
  QRect expected;
};

class ArrangeTest : public ::testing::TestWithParam<ArrangeCase> {};

TEST_P(ArrangeTest, PlacesControlsByThePercentagesOfTheChange) {
  const ArrangeCase& c = GetParam();
  ScrolledView view;
  view.resize(400, 300);
  view.scroll = c.scroll;
  auto* control = new QWidget(&view);
  control->setGeometry(10, 10, 40, 20);
  // The control ID is what ties an arrange record to its child, so it has to be set before the
  // record is added.
  platform::ui::SetDlgCtrlID(platform::ui::windowHandle(control), 10);
  if (c.flags >= 0)
    view.AddItemToArrange(c.flags, 10);
  else
    view.AddItemToArrange(c.moveX, c.sizeX, c.moveY, c.sizeY, 10);
  view.AddItemToArrange(0x3, 99);  // names no child: ignored
  ASSERT_EQ(view.ArrangeRecords().size(), 1u);
  // The arguments are the new size, the old size and the minimum. The old size is fixed at 400 by
  // 300, so each row's change is its sizeNew minus that.
  view.ArrangeItems(c.sizeNew, CSize(400, 300), c.sizeMin);
  EXPECT_EQ(control->geometry(), c.expected);
}

// Flags3SizeX grows by 100, so the width goes from 40 to 140 while x stays 10, although both low
// bits are set. BelowMinimum is raised to the minimum of 400 by 300, which leaves no change.
// HalfTruncated takes 50 percent of 3 and of -3, cut toward zero to 1 and -1, giving 11 and 9.
// Scrolled widens by 10 and shifts the control by the scroll position, from 10, 10 to 5, 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArrangeTest,
    ::testing::Values(ArrangeCase{"Flags3SizeX", 0x3, 0, 0, 0, 0, {500, 300}, {0, 0}, {0, 0}, QRect(10, 10, 140, 20)},
                      ArrangeCase{"Flags8MoveY", 0x8, 0, 0, 0, 0, {400, 350}, {0, 0}, {0, 0}, QRect(10, 60, 40, 20)},
                      ArrangeCase{"BelowMinimum", 0x5, 0, 0, 0, 0, {100, 100}, {400, 300}, {0, 0}, QRect(10, 10, 40, 20)},
                      ArrangeCase{"HalfTruncated", -1, 50, 0, 50, 0, {403, 297}, {0, 0}, {0, 0}, QRect(11, 9, 40, 20)},
                      ArrangeCase{"Scrolled", 0x1, 0, 0, 0, 0, {410, 300}, {0, 0}, {5, 7}, QRect(5, 3, 50, 20)}),
    [](const auto& info) { return std::string(info.param.name); });

// Two records share ID 10. Removing the ID once takes only the earlier one, made with 0x1, so the
// one left is that of 0x2, which moves by 100 percent in x. Removing the unknown ID 77 changes
// nothing.
TEST(ArrangeTest, RemovesTheFirstRecordOfAnId) {
  CNvxView view;
  auto* control = new QWidget(&view);
  platform::ui::SetDlgCtrlID(platform::ui::windowHandle(control), 10);
  view.AddItemToArrange(0x1, 10);
  view.AddItemToArrange(0x2, 10);
  view.RemoveItemToArrange(10);
  view.RemoveItemToArrange(77);
  ASSERT_EQ(view.ArrangeRecords().size(), 1u);
  EXPECT_EQ(view.ArrangeRecords()[0].nMoveX, 100);
}

}  // namespace

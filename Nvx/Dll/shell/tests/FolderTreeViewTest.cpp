// The folder tree view: caption header, clipboard text, expanding and scrolling while a
// drag hovers (on the process clock).

#include "Nvx/Dll/shell/NvxTreeViewFolders.h"
#include "platform/process/Clock.h"
#include "platform/ui/Menu.h"

#include <gtest/gtest.h>

#include "FolderTreeFixture.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QMimeData>
#include <QScrollBar>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A view whose drag returns at once instead of waiting for the mouse, so a test can act in the
// middle of it and look at the result afterwards.
class TestView : public CNvxTreeViewFolders {
 public:
  using CNvxTreeViewFolders::CreateHeader;
  // The modal drag replaced: what it offered and carried, what happened "during" it and
  // the effect it ended with.
  std::vector<DWORD> offered;
  std::vector<std::string> carried;
  // May be empty; it runs inside DoDragDrop, while the view still regards the drag as going on.
  std::function<void()> during;
  DWORD answer = DROPEFFECT_MOVE;

 protected:
  DWORD DoDragDrop(QMimeData* data, DWORD effects) override {
    // Takes ownership, so the data is freed on return; that is why the text is copied into carried
    // and the pointer is not kept.
    std::unique_ptr<QMimeData> owned(data);
    offered.push_back(effects);
    carried.push_back(data->text().toStdString());
    if (during) during();
    return answer;
  }
  // Accepts any target, so a refusal seen in a test comes from the view's own rules and not from
  // the data.
  BOOL DropDataObjectAcceptable(HTREEITEM, const QMimeData*, BOOL) override { return TRUE; }
};

// Puts the folder view on a clock that moves only when a test advances it. The view has its own
// tree, separate from the fixture's member tree, which these tests leave alone.
class FolderTreeViewTest : public FolderTreeFixture {
 protected:
  FolderTreeViewTest() : scoped(clock) {
    view.resize(300, 200);
    view.show();
    EXPECT_TRUE(view.GetTreeCtrl().DisplayFolders());
  }
  // The order of these three matters: the clock has to exist before scoped installs it, and the
  // view, declared last, is destroyed while the clock is still in place.
  platform::process::ManualClock clock;
  platform::process::ScopedClock scoped;
  TestView view;
};

TEST_F(FolderTreeViewTest, TheHeaderIsTheFontsTextHeightPlusFourAndSpansTheWidth) {
  view.ShowHeader(TRUE, "Folders", 0);
  ASSERT_NE(view.GetHeader(), nullptr);
  // Measured with the tree's own font, so the expected height follows whatever font the machine
  // has.
  const int expected = QFontMetrics(view.GetTreeCtrl().font()).size(Qt::TextSingleLine, "BlaBlagjZXQ").height() + 4;
  EXPECT_EQ(view.HeaderHeight(), expected);
  EXPECT_EQ(view.GetHeader()->geometry(), QRect(0, 0, 300, expected));
  EXPECT_EQ(view.GetHeader()->sectionSize(0), 300);
  EXPECT_FALSE(view.GetHeader()->isEnabled());
  // The tree gets what the header leaves of the 200 pixels, and all of them again once the header
  // is hidden.
  EXPECT_EQ(view.GetTreeCtrl().geometry(), QRect(0, expected, 300, 200 - expected));
  view.HeaderText("Cartelle", static_cast<UINT>(-1));
  EXPECT_EQ(view.GetHeader()->model()->headerData(0, Qt::Horizontal).toString(), "Cartelle");
  view.ShowHeader(FALSE, "", 0);
  EXPECT_EQ(view.GetHeader(), nullptr);
  EXPECT_EQ(view.GetTreeCtrl().geometry(), QRect(0, 0, 300, 200));
}

// A null font is allowed and gives a fixed height, as there is no text to measure.
TEST_F(FolderTreeViewTest, WithoutAFontTheHeaderIsTwentyHigh) {
  view.CreateHeader(nullptr);
  EXPECT_EQ(view.HeaderHeight(), 20);
}

TEST_F(FolderTreeViewTest, CopyPutsTheLabelOnTheClipboard) {
  // The clipboard belongs to the whole process, so a known text goes in first; a label left by
  // another test cannot pass for this copy.
  QApplication::clipboard()->setText("before");
  ASSERT_TRUE(view.GetTreeCtrl().SelectItem(view.GetTreeCtrl().GetMyComputerItem()));
  ASSERT_TRUE(view.DoCutCopy(view.GetTreeCtrl().Items().GetSelectedItem(), FALSE));
  EXPECT_EQ(QApplication::clipboard()->text(), "My Computer");
  // Without an item there is nothing to copy, and without data nothing to paste; both calls report
  // failure.
  EXPECT_FALSE(view.DoCutCopy(nullptr, FALSE));
  EXPECT_FALSE(view.DoPaste(view.GetTreeCtrl().Items().GetSelectedItem(), nullptr));
}

struct HoverCase {
  const char* name;
  std::uint64_t hoverMs;
  bool expands;
};

class AutoExpandTest : public FolderTreeViewTest, public ::testing::WithParamInterface<HoverCase> {};

// The first call notes the item and the time, and the second compares the time since. Both limits
// are exclusive: 400 ms is too short, 401 and 4999 expand the item, and 5000 is too long.
TEST_P(AutoExpandTest, AFolderExpandsBetweenFourHundredAndFiveThousandMs) {
  const HTREEITEM myComputer = view.GetTreeCtrl().GetMyComputerItem();
  clock.advanceMs(1000);
  view.CheckAutoExpandOnDragOver(myComputer);
  clock.advanceMs(GetParam().hoverMs);
  view.CheckAutoExpandOnDragOver(myComputer);
  EXPECT_EQ(view.GetTreeCtrl().IsExpanded(myComputer), GetParam().expands);
}

INSTANTIATE_TEST_SUITE_P(Hovers, AutoExpandTest,
                         ::testing::Values(HoverCase{"Short", 400, false}, HoverCase{"Long", 401, true},
                                           HoverCase{"NearlyFive", 4999, true}, HoverCase{"FiveSeconds", 5000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FolderTreeViewTest, AutoExpandCanBeSwitchedOff) {
  view.AutoExpandOnDragOver(FALSE);
  const HTREEITEM myComputer = view.GetTreeCtrl().GetMyComputerItem();
  view.CheckAutoExpandOnDragOver(myComputer);
  // 1000 ms lies well inside the span in which an item would expand, so only the switch can have
  // prevented it.
  clock.advanceMs(1000);
  view.CheckAutoExpandOnDragOver(myComputer);
  EXPECT_FALSE(view.GetTreeCtrl().IsExpanded(myComputer));
}

TEST_F(FolderTreeViewTest, NearTheBottomEdgeTheTreeScrollsALineEveryThreeHundredMs) {
  // Sixty rows are far more than a view 200 pixels high can show, which gives the scroll bar a
  // range to move in.
  for (int i = 0; i < 60; ++i) std::filesystem::create_directories(dir.path() + "/home/Long/f" + std::to_string(i));
  ASSERT_TRUE(view.GetTreeCtrl().DisplayFolders());
  ASSERT_TRUE(view.GetTreeCtrl().SetFolderPath("\\::{MyComputer}\\C:\\Long"));
  ASSERT_TRUE(view.GetTreeCtrl().Expand(view.GetTreeCtrl().Items().GetSelectedItem(), TVE_EXPAND));
  // The view lays out its rows lazily; without forcing it here the scroll bar's maximum could
  // still be that of the old rows.
  view.GetTreeCtrl().doItemsLayout();
  QApplication::processEvents();
  QScrollBar* bar = view.GetTreeCtrl().verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(0);
  const QPoint bottom(50, view.GetTreeCtrl().viewport()->height() - 5);
  clock.advanceMs(10000);
  // The first call near the edge only starts the wait, however long ago the clock began. At
  // exactly 300 ms nothing moves yet; at 301 the tree scrolls.
  view.CheckAutoScroll(bottom);
  EXPECT_EQ(bar->value(), 0);
  clock.advanceMs(300);
  view.CheckAutoScroll(bottom);
  EXPECT_EQ(bar->value(), 0);
  clock.advanceMs(1);
  view.CheckAutoScroll(bottom);
  const int oneLine = bar->value();
  EXPECT_GT(oneLine, 0);
  // A point away from the edges does not scroll, even after more than the full wait.
  view.CheckAutoScroll(QPoint(50, 50));
  clock.advanceMs(301);
  view.CheckAutoScroll(QPoint(50, 50));
  EXPECT_EQ(bar->value(), oneLine);
}

// Counts the menus and their entries instead of showing them, as a real popup would wait for the
// user. Returning 0 means that no command was chosen.
class MenuRecordingTree : public CNvxTreeCtrlFolders {
 public:
  using CNvxTreeCtrlFolders::CNvxTreeCtrlFolders;
  int tracked = 0;
  int entries = 0;

 protected:
  UINT TrackMenu(CMenu& popup, const QPoint&) override {
    ++tracked;
    entries = popup.GetMenuItemCount();
    return 0;
  }
};

TEST_F(FolderTreeFixture, ARightClickOnTheHeaderShowsTheSelectedFoldersBackgroundMenu) {
  MenuRecordingTree* recording = nullptr;
  // The view builds its tree through this function, which lets the test put in its own class and
  // keep a pointer to it. The tree is created with the parent it is handed, so the test must not
  // delete it.
  CNvxTreeViewFolders folders(nullptr, [&](QWidget* parent) { return recording = new MenuRecordingTree(parent); });
  folders.resize(300, 200);
  folders.ShowHeader(TRUE, "Folders", 0);
  ASSERT_NE(recording, nullptr);
  ASSERT_TRUE(recording->DisplayFolders());
  ASSERT_TRUE(recording->SetFolderPath("\\::{MyComputer}\\C:\\Data"));
  const QPoint inHeader(20, folders.HeaderHeight() / 2);
  QContextMenuEvent onHeader(QContextMenuEvent::Mouse, inHeader, folders.mapToGlobal(inHeader));
  QApplication::sendEvent(&folders, &onHeader);
  EXPECT_EQ(recording->tracked, 1);
  EXPECT_EQ(recording->entries, 2) << "Paste and New Folder";
  // A right click below the header must not open the background menu, so the count stays at one.
  const QPoint below(20, folders.HeaderHeight() + 150);
  QContextMenuEvent offHeader(QContextMenuEvent::Mouse, below, folders.mapToGlobal(below));
  QApplication::sendEvent(&folders, &offHeader);
  EXPECT_EQ(recording->tracked, 1);
}


// TVN_BEGINDRAG: the label goes into a drag offering copy and move; the item stays, and
// while it is dragged neither it nor anything below it takes the drop.
TEST_F(FolderTreeViewTest, ADraggedFolderCarriesItsLabelAndTakesNoDropOnItself) {
  // Made taller so that the three targets are in sight and their centres are points in the
  // viewport.
  view.resize(300, 600);
  CNvxTreeCtrlFolders& tree = view.GetTreeCtrl();
  ASSERT_TRUE(tree.SetFolderPath("\\::{MyComputer}\\C:\\Data"));
  const HTREEITEM data = tree.Items().GetSelectedItem();
  ASSERT_TRUE(tree.Expand(data, TVE_EXPAND));
  const HTREEITEM sub = tree.FindChild(data, "Sub");
  ASSERT_NE(sub, nullptr);
  QApplication::processEvents();
  QMimeData dropped;
  dropped.setText("Data");
  // The tree's model is a proxy over Items(), so the index has to be mapped first; visualRect
  // gives an empty rectangle for an index of another model.
  auto pointOf = [&](HTREEITEM item) {
    const auto* proxy = static_cast<const QIdentityProxyModel*>(tree.model());
    return tree.visualRect(proxy->mapFromSource(tree.Items().IndexOf(item))).center();
  };
  std::vector<DWORD> effects;
  // Asks for the effect over the dragged item, its child and an unrelated item while the drag is
  // going on, since the refusal depends on the drag source, which is cleared afterwards.
  view.during = [&] {
    for (HTREEITEM target : {data, sub, tree.GetMyComputerItem()})
      effects.push_back(view.OnDragOver(&dropped, false, pointOf(target)));
  };
  view.OnNtfyBeginDrag(data);
  EXPECT_EQ(view.offered, std::vector<DWORD>{DROPEFFECT_COPY | DROPEFFECT_MOVE});
  EXPECT_EQ(view.carried, std::vector<std::string>{"Data"});
  // TestView accepts every target, so the two refusals come from the source check alone: Data is
  // the source and Sub lies below it, while My Computer takes the move.
  EXPECT_EQ(effects, (std::vector<DWORD>{DROPEFFECT_NONE, DROPEFFECT_NONE, DROPEFFECT_MOVE}));
  EXPECT_TRUE(tree.Items().Exists(data)) << "the folder view removes nothing after a move";
  EXPECT_EQ(view.GetDragSourceItem(), nullptr);
}

}  // namespace

// The tree view's label editing, context menus and keys, as a derived view sees them
// through its hooks, its header, its default images and drops.

#include "Nvx/Dll/NvxHeaderCtrl.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/controls/NvxEditString.h"
#include "Nvx/Dll/views/NvxTreeImages.h"
#include "platform/process/Clock.h"
#include "platform/ui/winapi/ResourceModule.h"
#include "Nvx/Dll/views/NvxTreeView.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include <set>
#include <string>
#include <vector>

namespace {

// A tree that writes down what its hooks hear and refuses the labels in `refused`.
class HookTree : public CNvxTreeView {
 public:
  // Each hook adds one line, so a comparison checks the hooks called, their arguments and their
  // order together.
  std::vector<std::string> heard;
  std::set<std::string> noEdit;
  std::set<std::string> refused;
  using CNvxTreeView::OnContextMenu;

 protected:
  // FALSE keeps the edit from starting, so EditLabel has no editor to answer.
  BOOL OnBeginLabelEdit(HTREEITEM item) override { return !noEdit.count(Items().GetItemText(item)); }
  // The entry is written before the answer, so a refused text is heard too. The item still has its
  // old label here, which gives lines such as END Punti -> Stazioni.
  BOOL OnEndLabelEdit(HTREEITEM item, const std::string& text) override {
    heard.push_back("END " + Items().GetItemText(item) + " -> " + text);
    return !refused.count(text);
  }
  // The flags and the point are written as numbers, so a wrong coordinate conversion shows in the
  // text.
  void OnItemContextMenu(HTREEITEM item, UINT flags, CPoint point) override {
    heard.push_back("MENU " + Items().GetItemText(item) + " " + std::to_string(flags) + " " +
                    std::to_string(point.x) + "," + std::to_string(point.y));
  }
  void OnItemBkContextMenu(CPoint point) override {
    heard.push_back("BKMENU " + std::to_string(point.x) + "," + std::to_string(point.y));
  }
  BOOL OnTreeKeyDown(UINT key) override {
    heard.push_back("KEY " + std::to_string(key));
    return TRUE;
  }
};

class TreeViewEditingTest : public ::testing::Test {
 protected:
  TreeViewEditingTest() {
    root = tree.InsertExpandedNode("Rilievo", 1, TVI_ROOT);
    points = tree.InsertEntry("Punti", 2, root);
    codes = tree.InsertEntry("Codici", 3, root);
    tree.SetSuppressAllNotifications(FALSE);
    tree.resize(240, 200);
    // The tree widget is placed at the view's origin, so viewport points and view points can be
    // compared directly in the menu tests.
    tree.GetTreeWidget()->setGeometry(0, 0, 240, 200);
    tree.show();
    QApplication::processEvents();
    // No item is selected at the start; the keyboard menu tests depend on that.
    tree.SelectItem(nullptr);
  }
  // The end of the edit is posted; the closed editor goes with the deferred deletions.
  static void settle() {
    // The first call runs the posted end of the edit. processEvents leaves deferred deletions of
    // this loop level alone, so the closed editor needs the second call to be destroyed.
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QPoint centreOf(HTREEITEM item) const {
    return tree.GetTreeWidget()->visualRect(tree.Items().IndexOf(item)).center();
  }
  // OnContextMenu takes screen coordinates, as the Windows message does.
  QPoint screenOf(QPoint viewportPoint) const { return tree.GetTreeWidget()->viewport()->mapToGlobal(viewportPoint); }

  HookTree tree;
  HTREEITEM root, points, codes;
};

TEST_F(TreeViewEditingTest, EnterEndsTheEditAfterTheEditorClosedAndTheTextLands) {
  QLineEdit* edit = tree.EditLabel(points);
  ASSERT_NE(nullptr, edit);
  ASSERT_NE(nullptr, tree.GetLabelEditor());
  EXPECT_TRUE(tree.GetLabelEditor()->IsInline());
  // The line edit and the label editor have to be two faces of one window, not two editors.
  EXPECT_EQ(platform::ui::windowHandle(edit), tree.GetLabelEditor()->GetSafeHwnd());
  EXPECT_EQ("Punti", tree.GetLabelEditor()->GetString());
  edit->setText("Stazioni");
  // Return closes the editor but only posts the end of the edit, so the hook hears nothing until
  // settle().
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(tree.heard.empty()) << "the end of the edit waits for the editor to close";
  settle();
  EXPECT_EQ(std::vector<std::string>{"END Punti -> Stazioni"}, tree.heard);
  EXPECT_EQ("Stazioni", tree.Items().GetItemText(points));
}

TEST_F(TreeViewEditingTest, ARefusedEndOrBeginKeepsTheLabel) {
  // The refused set holds the new text, not the item's present label.
  tree.refused = {"Punti 2"};
  QLineEdit* edit = tree.EditLabel(points);
  ASSERT_NE(nullptr, edit);
  edit->setText("Punti 2");
  QTest::keyClick(edit, Qt::Key_Return);
  settle();
  EXPECT_EQ(std::vector<std::string>{"END Punti -> Punti 2"}, tree.heard);
  EXPECT_EQ("Punti", tree.Items().GetItemText(points));
  tree.noEdit = {"Codici"};
  // A refusal at the beginning must leave no editor behind, so both the answer and the view's edit
  // control are null.
  EXPECT_EQ(nullptr, tree.EditLabel(codes));
  EXPECT_EQ(nullptr, tree.GetEditControl());
}

TEST_F(TreeViewEditingTest, EscapeCancelsWithoutEndingHook) {
  QLineEdit* edit = tree.EditLabel(codes);
  ASSERT_NE(nullptr, edit);
  edit->setText("Altro");
  QTest::keyClick(edit, Qt::Key_Escape);
  settle();
  EXPECT_EQ(nullptr, tree.GetEditControl()) << "the editor closed";
  // A cancelled edit does not ask the end hook at all, unlike one that is refused.
  EXPECT_TRUE(tree.heard.empty());
  EXPECT_EQ("Codici", tree.Items().GetItemText(codes));
}

TEST_F(TreeViewEditingTest, AnItemDeletedBeforeTheEndOfItsEditIsLeftAlone) {
  QLineEdit* edit = tree.EditLabel(codes);
  ASSERT_NE(nullptr, edit);
  edit->setText("Altro");
  QTest::keyClick(edit, Qt::Key_Return);
  // The item goes between the key and the posted end of the edit. That end then finds no item, and
  // must neither call the hook nor write a label.
  ASSERT_TRUE(tree.DeleteItem(codes, FALSE));
  settle();
  EXPECT_EQ(std::vector<std::string>{}, tree.heard);
}

// Closing the editor keeps the typed text among its last items, a profile write; while another
// program holds the profile, that write waits and serves the window's events meanwhile.
TEST_F(TreeViewEditingTest, AnEndWaitsForItsEditorEvenWhenTheClosingServesTheWindowsEvents) {
  const std::filesystem::path profile = NvxGetProfilePath();
  // The lock lies beside the profile, with a dot before the lower-case file name and .lock behind
  // it: Nvx220.INI gives .nvx220.ini.lock. Under another name the lock would hold nobody up.
  std::string lockName = profile.filename().string();
  // tolower is defined only for unsigned char values and EOF, so a negative char is converted
  // first.
  for (char& c : lockName) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string lockPath = (profile.parent_path() / ("." + lockName + ".lock")).string();
  // O_CREAT covers a profile that was never locked before, and O_CLOEXEC keeps a child process
  // from inheriting the descriptor and with it the lock.
  const int held = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(held, 0) << lockPath;
  // An flock lock belongs to the open file, not to the process, so this one also blocks a write
  // from the same process that opens the lock file itself.
  ASSERT_EQ(0, ::flock(held, LOCK_EX));
  bool released = false;
  // The timer can fire only if the waiting write serves events. Closing the descriptor then
  // releases the lock and lets the write go on.
  QTimer::singleShot(100, [&] {
    ::close(held);
    released = true;
  });

  QLineEdit* edit = tree.EditLabel(codes);
  ASSERT_NE(nullptr, edit);
  edit->setText("Altro");
  QTest::keyClick(edit, Qt::Key_Return);
  // The flag is already set when keyClick returns, so the wait took place inside the closing of
  // the editor.
  EXPECT_TRUE(released) << "the editor's closing waited for the profile";
  EXPECT_EQ(std::vector<std::string>{}, tree.heard) << "the end of the edit waits for the editor to close";
  // Events were served during the wait, yet the posted end of the edit must not have run then. The
  // item is deleted now, so an end that comes later finds nothing.
  ASSERT_TRUE(tree.DeleteItem(codes, FALSE));
  settle();
  EXPECT_EQ(std::vector<std::string>{}, tree.heard);
  // The descriptor is closed here only if the timer did not do it; a second close could hit a
  // number reused by another file.
  if (!released) ::close(held);
}

TEST_F(TreeViewEditingTest, AMouseMenuOnAnItemSelectsItFirstAndOnTheBackgroundGoesToTheBackground) {
  const QPoint at = centreOf(codes);
  tree.OnContextMenu(CPoint(screenOf(at).x(), screenOf(at).y()));
  EXPECT_EQ(codes, tree.Items().GetSelectedItem());
  // Three rows do not reach down to 190 in a tree 200 pixels high, so this point lies on the
  // background.
  const QPoint below(5, 190);
  tree.OnContextMenu(CPoint(screenOf(below).x(), screenOf(below).y()));
  // The hooks get the points back in the tree's coordinates although screen coordinates went in.
  EXPECT_EQ((std::vector<std::string>{"MENU Codici 4 " + std::to_string(at.x()) + "," + std::to_string(at.y()),
                                      "BKMENU 5,190"}),
            tree.heard);
}

TEST_F(TreeViewEditingTest, AKeyboardMenuPointsIntoTheSelectedLabelOrAtTheOrigin) {
  // A point of -1, -1 is the Windows sign for a menu opened by the keyboard. Without a selection
  // it goes to the background hook at the origin.
  tree.OnContextMenu(CPoint(-1, -1));
  ASSERT_TRUE(tree.SelectItem(points));
  tree.OnContextMenu(CPoint(-1, -1));
  const QRect text = tree.GetTreeWidget()->visualRect(tree.Items().IndexOf(points));
  const int bottom = text.top() + text.height();
  const int y = text.top() + text.height() / 2;
  // The point lies as far right of the label's left edge as it lies above the bottom. With top 20
  // and height 18 the bottom is 38, y is 29 and x is left + 9.
  const int x = std::max(0, text.left()) + (bottom - y);
  EXPECT_EQ((std::vector<std::string>{"BKMENU 0,0", "MENU Punti 4 " + std::to_string(x) + "," + std::to_string(y)}),
            tree.heard);
}

TEST_F(TreeViewEditingTest, TheMenuEventsOfTheTreeReachTheHooks) {
  // The event is marked as coming from the keyboard, so its point is not used as a mouse position;
  // with nothing selected the background hook answers.
  QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, QPoint(0, 0), QPoint(0, 0));
  QApplication::sendEvent(tree.GetTreeWidget(), &keyboard);
  EXPECT_EQ(std::vector<std::string>{"BKMENU 0,0"}, tree.heard);
}

TEST_F(TreeViewEditingTest, DeleteAndInsertReachTheKeyHookOtherKeysDoNot) {
  tree.GetTreeWidget()->setFocus();
  QTest::keyClick(tree.GetTreeWidget(), Qt::Key_Delete);
  QTest::keyClick(tree.GetTreeWidget(), Qt::Key_Insert);
  QTest::keyClick(tree.GetTreeWidget(), Qt::Key_A);
  // 46 and 45 are the Windows key codes of Delete and Insert; the hook gets those, not Qt's key
  // values.
  EXPECT_EQ((std::vector<std::string>{"KEY 46", "KEY 45"}), tree.heard);
}

// The header item's text and format, as the header answers them (the library's header
// draws every item itself: its owner-draw bit is left out).
std::pair<std::string, int> headerItem(CNvxHeaderCtrl& header) {
  char text[64] = {};
  HDITEM item;
  // The mask names the fields GetItem is to fill. The buffer and its size have to be set before
  // the call.
  item.mask = HDI_TEXT | HDI_FORMAT;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  EXPECT_TRUE(header.GetItem(0, &item));
  return {text, item.fmt & ~HDF_OWNERDRAW};
}

TEST_F(TreeViewEditingTest, TheHeaderSitsAboveTheTreeWithTheTreesFontHeight) {
  EXPECT_FALSE(tree.ShowHeader());
  tree.ShowHeader(TRUE, "Cartelle", HDF_CENTER);
  ASSERT_NE(nullptr, tree.GetHeaderCtrl());
  ASSERT_NE(nullptr, tree.GetHeaderCtrl()->GetSafeHwnd());
  // The header's height follows the tree's font with 4 pixels added, so the expected value is
  // computed and not written down.
  const int height = QFontMetrics(tree.GetTreeWidget()->font()).height() + 4;
  EXPECT_EQ(height, tree.GetHeaderHeight());
  QWidget* header = tree.GetHeaderCtrl()->headerView();
  EXPECT_EQ(QRect(0, 0, 240, height), header->geometry());
  // The header is only a caption; being disabled it takes no mouse input.
  EXPECT_FALSE(header->isEnabled());
  // The tree gives up exactly the header's height and begins right below it.
  EXPECT_EQ(QRect(0, height, 240, 200 - height), tree.GetTreeWidget()->geometry());
  EXPECT_EQ(1000, tree.GetHeaderCtrl()->GetDlgCtrlID());
  EXPECT_EQ((std::pair<std::string, int>{"Cartelle", HDF_CENTER}), headerItem(*tree.GetHeaderCtrl()));
  tree.resize(300, 220);
  QApplication::processEvents();
  RECT item{};
  ASSERT_TRUE(tree.GetHeaderCtrl()->GetItemRect(0, &item));
  EXPECT_EQ(300, item.right - item.left) << "the item spans the client width";
}

TEST_F(TreeViewEditingTest, HeaderTextKeepsTheFormatUnlessGivenAndHidingLeavesTheTree) {
  tree.ShowHeader(TRUE, "Cartelle", HDF_RIGHT);
  // No format is given, so the right alignment from ShowHeader has to survive the new text.
  tree.HeaderText("Drives");
  EXPECT_EQ((std::pair<std::string, int>{"Drives", HDF_RIGHT}), headerItem(*tree.GetHeaderCtrl()));
  tree.HeaderText("Folders", HDF_LEFT);
  EXPECT_EQ((std::pair<std::string, int>{"Folders", HDF_LEFT}), headerItem(*tree.GetHeaderCtrl()));
  // Changing the text replaces the single item instead of adding another.
  EXPECT_EQ(1, tree.GetHeaderCtrl()->GetItemCount());
  const QRect below = tree.GetTreeWidget()->geometry();
  // Hiding destroys the header's window at once but leaves the tree where it is, so the gap stays
  // until the view is resized.
  tree.ShowHeader(FALSE);
  EXPECT_EQ(nullptr, tree.GetHeaderCtrl()->GetSafeHwnd());
  EXPECT_EQ(below, tree.GetTreeWidget()->geometry()) << "no arrangement until the next size change";
  // The width has to differ from before, because an unchanged size would send no resize event and
  // so bring no new arrangement.
  tree.resize(250, 200);
  QApplication::processEvents();
  EXPECT_EQ(QRect(0, 0, 250, 200), tree.GetTreeWidget()->geometry());
}

TEST(TreeViewImagesTest, TheInitialUpdateBuildsTheTwentyTwoDefaultPictures) {
  CNvxTreeView tree;
  // The pictures are built by the initial update, not by the constructor.
  EXPECT_EQ(nullptr, tree.GetImageList());
  tree.OnInitialUpdate();
  CNvxImageList* images = tree.GetImageList();
  ASSERT_NE(nullptr, images);
  ASSERT_EQ(22, images->GetImageCount());
  for (UINT index = 0; index < kNvxTreeDefaultImageCount; ++index) {
    // Each id has to name a bitmap in the resources, or its picture in the list would have no
    // source.
    EXPECT_NE(nullptr, NvxGetNvxResourceHandle()->findResource(platform::ui::ResourceType::Bitmap,
                                                               NvxTreeDefaultImageIds()[index]));
    EXPECT_EQ(QSize(16, 16), images->image(static_cast<int>(index)).size()) << index;
  }
  EXPECT_EQ(26221u, NvxTreeDefaultImageIds()[14]);
  EXPECT_EQ(26223u, NvxTreeDefaultImageIds()[16]);
  // Blank is all mask; the closed folder is yellow inside and clear in the corner.
  const QImage blank = images->image(0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(0, qAlpha(blank.pixel(x, y))) << x << "," << y;
  const QImage folder = images->image(15);
  EXPECT_EQ(0, qAlpha(folder.pixel(15, 0)));
  // The OR sets the alpha bits to full, so only the red, green and blue parts are compared.
  EXPECT_EQ(qRgb(255, 220, 0), folder.pixel(7, 8) | 0xFF000000u);
  // Picture 15 is passed for the node, and the valid decoration shows that the model finds it in
  // the new list.
  const HTREEITEM item = tree.InsertCollapsedNode("Jobs", 0, TVI_ROOT, TVI_LAST, 15);
  EXPECT_TRUE(tree.Items().Model()->data(tree.Items().IndexOf(item), Qt::DecorationRole).isValid());
}

// Holds the picture numbers expected after the same call to DefaultItemImages, once with a list
// and once without.
struct DefaultImagesCase {
  const char* name;
  BOOL createList;
  UINT expanded, collapsed, entry;
};

class TreeViewDefaultImagesTest : public ::testing::TestWithParam<DefaultImagesCase> {};

TEST_P(TreeViewDefaultImagesTest, AnIndexIsTakenOnlyWhenTheListHoldsIt) {
  const DefaultImagesCase& c = GetParam();
  CNvxTreeView tree;
  tree.SetCreateDefaultImageList(c.createList);
  tree.OnInitialUpdate();
  EXPECT_EQ(c.createList, tree.GetImageList() != nullptr);
  // With 22 pictures the valid indices run from 0 to 21, so 3 and 5 are taken while 22 is refused
  // and the collapsed picture stays 15. Without a list none is taken, and 16, 15 and 14 remain.
  tree.DefaultItemImages(3, 22, 5);
  EXPECT_EQ(c.expanded, tree.DefaultItemImageExpanded());
  EXPECT_EQ(c.collapsed, tree.DefaultItemImageCollapsed());
  EXPECT_EQ(c.entry, tree.DefaultItemImageEntry());
}

INSTANTIATE_TEST_SUITE_P(Lists, TreeViewDefaultImagesTest,
                         ::testing::Values(DefaultImagesCase{"WithList", TRUE, 3, 15, 5},
                                           DefaultImagesCase{"WithoutList", FALSE, 16, 15, 14}),
                         [](const auto& info) { return std::string(info.param.name); });

// A tree that takes drops on the items named in `acceptable` and notes each paste.
class DropTree : public CNvxTreeView {
 public:
  std::set<std::string> acceptable;
  std::vector<std::string> pasted;

 protected:
  BOOL DropDataObjectAcceptable(HTREEITEM item, const QMimeData*, BOOL) override {
    return acceptable.count(Items().GetItemText(item)) != 0;
  }
  // A missing effect is written as 99, which cannot be mistaken for copy, 1, or move, 2.
  BOOL PasteClipboardData(HTREEITEM item, const QMimeData* data, const CPoint*, DWORD* effect) override {
    pasted.push_back(Items().GetItemText(item) + " <- " + data->text().toStdString() + " " +
                     std::to_string(effect ? *effect : 99));
    return TRUE;
  }
};

class TreeViewDropTest : public ::testing::Test {
 protected:
  // The guard is built from the clock, so the clock is declared before it. The tree comes after
  // both and so is gone before the guard ends.
  TreeViewDropTest() : guard(clock) {
    root = tree.InsertExpandedNode("Rilievo", 1, TVI_ROOT);
    points = tree.InsertEntry("Punti", 2, root);
    codes = tree.InsertEntry("Codici", 3, root);
    tree.acceptable = {"Punti"};
    tree.resize(240, 200);
    tree.GetTreeWidget()->setGeometry(0, 0, 240, 200);
    tree.show();
    QApplication::processEvents();
    data.setText("P7");
  }
  // The centre of an item, and a point below the three items, in view client coordinates.
  CPoint at(HTREEITEM item) const {
    QTreeView* view = tree.GetTreeWidget();
    const QPoint centre = view->viewport()->mapTo(&tree, view->visualRect(tree.Items().IndexOf(item)).center());
    return CPoint(centre.x(), centre.y());
  }
  CPoint below() const {
    QWidget* viewport = tree.GetTreeWidget()->viewport();
    // A point 5 pixels above the viewport's lower edge lies below the three rows, so no item is
    // found there.
    const QPoint point = viewport->mapTo(&tree, QPoint(200, viewport->height() - 5));
    return CPoint(point.x(), point.y());
  }

  platform::process::ManualClock clock;
  platform::process::ScopedClock guard;
  DropTree tree;
  HTREEITEM root, points, codes;
  QMimeData data;
};

TEST_F(TreeViewDropTest, AnAcceptableItemIsHighlightedAndOthersLeaveTheHighlight) {
  EXPECT_EQ(DWORD{DROPEFFECT_MOVE}, tree.OnDragOver(&data, 0, at(points)));
  EXPECT_EQ(points, tree.GetDropHighlightItem());
  EXPECT_EQ(UINT{TVIS_DROPHILITED}, tree.Items().GetItemState(points, TVIS_DROPHILITED));
  // Holding Control turns the move into a copy on the same item.
  EXPECT_EQ(DWORD{DROPEFFECT_COPY}, tree.OnDragOver(&data, MK_CONTROL, at(points)));
  EXPECT_EQ(DWORD{DROPEFFECT_NONE}, tree.OnDragOver(&data, 0, at(codes)));
  EXPECT_EQ(points, tree.GetDropHighlightItem()) << "an item that refuses leaves the highlight";
  // No item lies under this point, and that clears the highlight, unlike an item that refuses.
  EXPECT_EQ(DWORD{DROPEFFECT_NONE}, tree.OnDragOver(&data, 0, below()));
  EXPECT_EQ(nullptr, tree.GetDropHighlightItem());
  EXPECT_EQ(0u, tree.Items().GetItemState(points, TVIS_DROPHILITED));
}

TEST_F(TreeViewDropTest, ADropPastesOnTheItemUnderThePointOnly) {
  tree.OnDragOver(&data, 0, at(points));
  EXPECT_TRUE(tree.OnDrop(&data, DROPEFFECT_MOVE, at(points)));
  EXPECT_EQ(nullptr, tree.GetDropHighlightItem());
  // A drop beside the items fails without reaching the paste hook, so the single entry below comes
  // from the first drop.
  EXPECT_FALSE(tree.OnDrop(&data, DROPEFFECT_MOVE, below()));
  EXPECT_EQ(std::vector<std::string>{"Punti <- P7 2"}, tree.pasted);
}

TEST_F(TreeViewDropTest, APasteWithoutDataTakesTheClipboardACopyFilled) {
  // Called without the drag argument, the copy goes to the clipboard as the item's label.
  ASSERT_TRUE(tree.DoCutCopy(codes, FALSE));
  DWORD effect = DROPEFFECT_COPY;
  // Null data makes the view read the clipboard, while the caller's effect is passed on unchanged
  // and appears as the 1.
  EXPECT_TRUE(tree.DoPaste(points, nullptr, nullptr, &effect));
  EXPECT_EQ(std::vector<std::string>{"Punti <- Codici 1"}, tree.pasted);
}

TEST_F(TreeViewDropTest, AnEdgeScrollsOneLineOnlyAfterMoreThan300Ms) {
  // 40 more rows need far more than 200 pixels, which gives the scroll bar a range to move in.
  for (int row = 0; row < 40; ++row) tree.InsertEntry("Riga " + std::to_string(row), 10 + row, root);
  QApplication::processEvents();
  QScrollBar* bar = tree.GetTreeWidget()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  const int height = tree.GetTreeWidget()->viewport()->height();
  // 3 pixels above the lower edge is inside the zone that scrolls.
  const CPoint bottom(100, height - 3);
  clock.advanceMs(10000);
  tree.CheckAutoScroll(CPoint(100, height + 50));  // outside: the tick starts now
  tree.CheckAutoScroll(bottom);
  EXPECT_EQ(0, bar->value());
  // Exactly 300 ms is still too short; the single millisecond added next makes it 301 and the line
  // scrolls.
  clock.advanceMs(300);
  tree.CheckAutoScroll(bottom);
  EXPECT_EQ(0, bar->value());
  clock.advanceMs(1);
  tree.CheckAutoScroll(bottom);
  // The bar counts in rows here, so one step means one line.
  EXPECT_EQ(1, bar->value());
  tree.CheckAutoScroll(bottom);
  EXPECT_EQ(1, bar->value()) << "the next line waits again";
  // Enough time has passed for another line, so only the position in the middle keeps the tree
  // still.
  clock.advanceMs(301);
  tree.CheckAutoScroll(CPoint(100, height / 2));
  EXPECT_EQ(1, bar->value()) << "away from the edges nothing scrolls";
}

}  // namespace

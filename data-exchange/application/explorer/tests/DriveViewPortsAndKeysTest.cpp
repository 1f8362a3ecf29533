/*
 * Checks which serial ports get root nodes and how the panes answer keys, right clicks and a card
 * that vanishes. The port tests enter pseudo terminals in the registry as COM1 to COM3, so that
 * ports can be opened and held without hardware. The other tests send events straight to a tree or
 * call its handlers, then compare the nodes, the disk and the recorded prompts.
 */
#include "data-exchange/application/explorer/tests/ExplorerFixture.h"

#include "data-exchange/drivers/TreeItemData.h"
#include "platform/registry/Registry.h"
#include "platform/serial/Port.h"
#include "platform/serial/PortMap.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <array>
#include <filesystem>

namespace fs = std::filesystem;
using platform::prompt::Answer;

namespace {

// The event goes straight to the tree of the given pane, whichever widget has the focus, and is
// handled before this returns.
void press(CDriveViewEx& view, int key) {
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(view.Tree(), &event);
}

QStringList roots(CDriveViewEx& view) {
  QStringList list;
  for (int i = 0; i < view.Tree()->topLevelItemCount(); ++i) list << view.Tree()->topLevelItem(i)->text(0);
  return list;
}

}  // namespace

class PortNodeTest : public ExplorerTest {
 protected:
  PortNodeTest() {
    for (std::size_t i = 0; i < ttys_.size(); ++i)
      EXPECT_TRUE(platform::registry::writeString(platform::registry::Hive::LocalMachine, platform::serial::kSerialCommKey,
                                                  ttys_[i].slavePath(), "COM" + std::to_string(i + 1)));
  }
  // The port list is set before OnInitialUpdate, since the tests read the root nodes right after
  // this returns, without a refresh. The splitter becomes the parent of the view and so owns it.
  CDriveViewEx& pane(int flags) {
    auto* view = new CDriveViewEx(flags);
    view->SetPortList({"COM1", "COM2", "COM3"});
    splitter_->addWidget(view);
    document_.AddView(view);
    view->OnInitialUpdate();
    return *view;
  }
  testsupport::ScopedRegistry registry_;
  std::array<testsupport::PtyPair, 3> ttys_;
};

TEST_F(PortNodeTest, PortsAnotherProgramHoldsGetNoNode) {
  platform::serial::Port held;
  // An open port stands for one in use elsewhere: COM2 gets no node until it is closed and the
  // pane is refreshed.
  ASSERT_TRUE(held.open("COM2", platform::serial::LineSettings{}));
  CDriveViewEx& view = pane(0x70 | DV_FIXED);
  const QStringList names = roots(view);
  EXPECT_TRUE(names.contains("COM1"));
  EXPECT_FALSE(names.contains("COM2"));
  EXPECT_EQ(names.back(), "COM3") << "ports after the drives";
  EXPECT_EQ(view.GetNodeData(root(view, "COM1")), drivers::tid::kCdRom);
  EXPECT_EQ(view.GetItemPath(root(view, "COM1")), "COM1");
  held.close();
  view.OnRefresh();
  EXPECT_TRUE(roots(view).contains("COM2"));
  EXPECT_EQ(roots(view).count("COM1"), 1) << "Update puts every port back once";
}

TEST_F(PortNodeTest, PortsComeFirstWithTheirFlag) {
  // 0xF0 is 0x70 with the bit 0x80 added, and that bit moves the ports ahead of the drives. The
  // pane with 0x2F has the same port list but shows none.
  CDriveViewEx& view = pane(0xF0 | DV_FIXED);
  EXPECT_EQ(roots(view).mid(0, 3), (QStringList{"COM1", "COM2", "COM3"}));
  CDriveViewEx& drives = pane(0x2F);
  EXPECT_FALSE(roots(drives).contains("COM1"));
}

TEST_F(ExplorerTest, DeleteKeyDeletesOnlyWhatMayBeDeleted) {
  makeFolder(cFile("keep"));
  ::chmod(cFile("keep").c_str(), 0555);
  dir_.write("c/gone.txt", "x");
  auto& view = addView(0x2F);
  QTreeWidgetItem* c = root(view, "C:\\");
  expand(c);
  view.Tree()->setCurrentItem(child(c, "keep"));
  press(view, Qt::Key_Delete);
  EXPECT_TRUE(fs::exists(cFile("keep")));
  EXPECT_TRUE(prompt_.shown().empty()) << "not even asked";
  view.Tree()->setCurrentItem(child(c, "gone.txt"));
  // The answer has to be queued before the key, because the question is asked while the key press
  // is being handled.
  prompt_.queue(Answer::Yes);
  press(view, Qt::Key_Delete);
  EXPECT_FALSE(fs::exists(cFile("gone.txt")));
  EXPECT_EQ(child(c, "gone.txt"), nullptr);
  ::chmod(cFile("keep").c_str(), 0755);
}

TEST_F(ExplorerTest, TabMovesToTheOtherPaneAndAPopUpWaitsForTheDragToEnd) {
  dir_.write("c/job.tesk", "x");
  auto& left = addView(0x70 | DV_FIXED);
  auto& right = addView(0x2F);
  show();
  splitter_->activateWindow();
  left.Tree()->setFocus();
  press(left, Qt::Key_Tab);
  EXPECT_TRUE(right.Tree()->hasFocus());

  QTreeWidgetItem* c = root(left, "C:\\");
  expand(c);
  ASSERT_TRUE(left.OnBeginDrag(child(c, "job.tesk")));
  bool menuShown = false;
  // If a menu did open, this would run inside its event loop and close it, so that the test fails
  // instead of hanging. Without a menu, processEvents below runs it while menuShown still exists.
  QTimer::singleShot(0, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      menuShown = true;
      menu->close();
    }
  });
  left.OnRClick(pointOf(left, c));
  QApplication::processEvents();
  EXPECT_FALSE(menuShown);
  left.DragMouseMove(pointOf(left, c), false);
  EXPECT_FALSE(left.IsDragging());
}

TEST_F(ExplorerTest, ACardPulledOutMakesNewFolderSaySoAndShowTheEmptyDrive) {
  makeFolder(eFile("jobs"));
  auto& view = addView(0x70);
  QTreeWidgetItem* e = root(view, "E:\\");
  expand(e);
  ASSERT_NE(child(e, "jobs"), nullptr);
  fs::rename(eFolder_, dir_.path() + "/pulled");
  view.Tree()->setCurrentItem(e);
  view.OnNewFolder();
  ASSERT_EQ(prompt_.shownIds(), std::vector<unsigned>{317});
  // The root is looked up again because the drive's nodes may have been rebuilt when the card was
  // found missing.
  e = root(view, "E:\\");
  EXPECT_EQ(view.GetNodeData(e), drivers::tid::kCardDriveNoMedium);
  EXPECT_EQ(texts(e), QStringList{"<no memory card plugged in>"});
  // New Folder must not recreate the missing card folder on the disk.
  EXPECT_FALSE(fs::exists(dir_.path() + "/e"));
}

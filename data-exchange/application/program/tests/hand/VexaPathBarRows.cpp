// Vexa's rows of the HandTable for the path bars: each pane's bar names its current node as
// the node is now, after the node was renamed by the instrument answering or its folder's
// entries changed by a command; worked by clicks and keys under openbox, the command's button
// clicked through the display.

#include "VexaOnInstruments.h"

#include "data-exchange/application/explorer/DriveViewEx.h"
#include "tools/testsupport/HandTable.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using vexa_hand::VexaOnInstruments;

// The path of node as the tree shows it: the shown texts from its top node down.
QString shownPathOf(QTreeWidgetItem* node) {
  // A null node ends the recursion: a top-level node has no parent, so the text above it is empty
  // and line by line the path grows from there.
  if (node == nullptr) return {};
  const QString above = shownPathOf(node->parent());
  if (above.isEmpty()) return node->text(0);
  // A separator goes in only where the text above lacks one: "C:\" and "2 Block" give "C:\2
  // Block", not two backslashes, while a port's text gets one before its child.
  return above + (above.endsWith(QLatin1Char('\\')) ? "" : "\\") + node->text(0);
}

// An OstraE on COM3 whose card holds the folder JOBS, Vexa started.
void startOnACard(VexaOnInstruments& desk) {
  fs::create_directories(desk.card_.path() + "/JOBS");
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the simulator starts on the card.
  std::ofstream(desk.card_.path() + "/JOBS/KEEP.DAT", std::ios::binary) << "keep";
  desk.instrument_.emplace(
      nlohmann::json{{"fileService", {{"card", desk.card_.path()}, {"internal", desk.internal_.path()}}}}, "COM3");
  // A failed ASSERT leaves only this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
  // to stop as well.
  ASSERT_TRUE(desk.instrument_->started());
  EnumerateComPorts(nullptr, true);
  desk.assignWithSettings("COM3", "OstraE", "38400");
  ASSERT_TRUE(desk.start());
}

// Each row's body builds its own VexaOnInstruments, whose destructor closes the program, so no row
// depends on the desk of another.
std::vector<hand::Row> vexaPathBarRows() {
  return {
      {"PathBarAfterThePortOpens", "Vexa's instrument pane and its path bar, the port \"COM3\" clicked",
       "the Right key: the port opens and its node becomes \"COM3: \" and the instrument",
       "the path bar names the node by its new text",
       [] {
         VexaOnInstruments desk;
         ASSERT_NO_FATAL_FAILURE(startOnACard(desk));
         QTreeWidgetItem* port = desk.portNode(QStringLiteral("COM3"));
         ASSERT_NE(port, nullptr);
         hand::click(desk.left().Tree(), desk.indexOf(desk.left(), port));
         EXPECT_EQ(QStringLiteral("COM3"), desk.pathBarOf(desk.left()));
         hand::key(Qt::Key_Right);
         // The node is looked up anew on each turn, since opening changes its text; portNode finds
         // it both as "COM3" and by the prefix "COM3:".
         ASSERT_TRUE(VexaOnInstruments::pumpUntil([&] {
           port = desk.portNode(QStringLiteral("COM3"));
           return port != nullptr && port->text(0) != QStringLiteral("COM3") && port->childCount() > 0;
         })) << "the port never opened on its instrument";
         // The bar names the current node, so the comparison below means something only while the
         // port is still current.
         ASSERT_EQ(desk.left().Tree()->currentItem(), port);
         EXPECT_TRUE(VexaOnInstruments::pumpUntil([&] { return desk.pathBarOf(desk.left()) == port->text(0); }, 3000))
             << desk.pathBarOf(desk.left()).toStdString() << " for " << port->text(0).toStdString();
       }},
      {"PathBarAfterAMove", "Vexa's PC pane and its path bar, the folder \"2 Block\" highlighted, the card's JOBS in the other pane",
       "the tool bar's Move clicked through the display",
       "the folder is on the card and gone from the PC; the path bar names the node highlighted now, not \"2 Block\"",
       [] {
         VexaOnInstruments desk;
         fs::create_directories(desk.cFolder_ + "/2 Block");
         std::ofstream(desk.cFolder_ + "/2 Block/a.txt", std::ios::binary) << "a";
         fs::create_directories(desk.cFolder_ + "/3 Block");
         ASSERT_NO_FATAL_FAILURE(startOnACard(desk));
         ASSERT_NE(desk.openPort(QStringLiteral("COM3"), 1), nullptr);
         QTreeWidgetItem* jobs = VexaOnInstruments::findBelow(desk.portNode(QStringLiteral("COM3")), "JOBS");
         ASSERT_NE(jobs, nullptr);
         // JOBS is clicked before anything in the PC pane, so the Move has its target there and
         // the last click stays on the folder to be moved.
         hand::click(desk.left().Tree(), desk.indexOf(desk.left(), jobs));
         QTreeWidgetItem* drive = VexaOnInstruments::root(desk.right(), QStringLiteral("C:\\"));
         ASSERT_NE(drive, nullptr);
         hand::click(desk.right().Tree(), desk.indexOf(desk.right(), drive));
         hand::key(Qt::Key_Right);
         // Looked up without a wait, so the drive's folders must be listed by the time the Right
         // key's call returns.
         QTreeWidgetItem* block = VexaOnInstruments::findBelow(drive, "2 Block");
         ASSERT_NE(block, nullptr);
         hand::click(desk.right().Tree(), desk.indexOf(desk.right(), block));
         // The old path must be seen in the bar first; otherwise the check after the Move would
         // not show that the bar changed.
         ASSERT_TRUE(VexaOnInstruments::pumpUntil([&] { return desk.pathBarOf(desk.right()) == "C:\\2 Block"; }));
         ASSERT_TRUE(VexaOnInstruments::pumpUntil([&] { return desk.frame_->CommandAction(ID_MOVE)->isEnabled(); }));
         ASSERT_TRUE(desk.pressToolButton(ID_MOVE));
         // Both the disk and the tree must have lost the folder. The search starts from drive,
         // because block may be gone with its node.
         ASSERT_TRUE(VexaOnInstruments::pumpUntil([&] {
           return !fs::exists(desk.cFolder_ + "/2 Block") && VexaOnInstruments::findBelow(drive, "2 Block") == nullptr;
         }, 60000));
         // The card holds short names only.
         EXPECT_TRUE(fs::exists(desk.card_.path() + "/JOBS/2BLOCK~1/a.txt"));
         QTreeWidgetItem* current = desk.right().Tree()->currentItem();
         // Without a current node shownPathOf gives an empty text, which an empty bar would match.
         ASSERT_NE(current, nullptr);
         // The current node is read again on each turn, so the bar is compared with the highlight
         // of that moment.
         EXPECT_TRUE(VexaOnInstruments::pumpUntil(
             [&] { return desk.pathBarOf(desk.right()) == shownPathOf(desk.right().Tree()->currentItem()); }, 3000))
             << desk.pathBarOf(desk.right()).toStdString() << " for "
             << shownPathOf(desk.right().Tree()->currentItem()).toStdString();
         for (const auto& message : desk.prompt_.shown()) ADD_FAILURE() << "a box: " << message.text;
       }},
  };
}

}  // namespace

HAND_TABLE_ROWS(VexaPathBars, vexaPathBarRows);

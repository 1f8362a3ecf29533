// Vexa's rows of the HandTable for waits on an instrument: the program started as it starts,
// worked under openbox by clicks and keys, against the instrument simulator on COM3; each
// outcome read from the window and the card.

#include "VexaOnInstruments.h"

#include "data-exchange/application/dialogs/ProgressDialogs.h"
#include "data-exchange/application/explorer/DriveTree.h"
#include "data-exchange/drivers/tests/AsciiDriverHarness.h"
#include "tools/testsupport/DisplayKeys.h"
#include "tools/testsupport/HandTable.h"

#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using vexa_hand::VexaOnInstruments;

std::uint64_t nowMs() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

// A card download whose instrument falls silent after the first block: Cancel in the progress
// window ends it within 3 s, and a rename on the card afterwards works, saying nothing.
void cancelAgainstASilentCardDownload() {
  VexaOnInstruments desk;
  std::ofstream(desk.card_.path() + "/BIG.DAT", std::ios::binary) << std::string(20000, 'x');
  std::ofstream(desk.card_.path() + "/KEEP.DAT", std::ios::binary) << "keep";
  QTreeWidgetItem* big = desk.cardFileShown(
      nlohmann::json::array({{{"call", "FIL_Read"}, {"after", 1}, {"kind", "silence"}, {"times", 1000}}}),
      QStringLiteral("BIG.DAT"));
  QTreeWidgetItem* drive = VexaOnInstruments::root(desk.right(), QStringLiteral("C:\\"));
  ASSERT_NE(big, nullptr);
  ASSERT_NE(drive, nullptr);
  hand::click(desk.right().Tree(), desk.indexOf(desk.right(), drive));
  hand::click(desk.left().Tree(), desk.indexOf(desk.left(), big));
  // The tool bar follows the choice a moment later, as the hand sees it.
  ASSERT_TRUE(VexaOnInstruments::pumpUntil([&] { return desk.frame_->CommandAction(ID_COPY)->isEnabled(); }));
  ASSERT_TRUE(desk.pressToolButton(ID_COPY));
  ASSERT_TRUE(VexaOnInstruments::pumpUntil([&] { return desk.shownProgress() != nullptr; }))
      << "no progress window" << (desk.prompt_.shown().empty() ? "" : ": " + desk.prompt_.shown().front().text);
  QWidget* progress = desk.shownProgress();
  QPushButton* cancel = nullptr;
  for (QPushButton* button : progress->findChildren<QPushButton*>())
    if (button->isVisible() && button->text().contains(QStringLiteral("Cancel"))) cancel = button;
  ASSERT_NE(cancel, nullptr);
  // The first block has come (the window counts its bytes); the next is awaited in vain.
  auto* bytes = qobject_cast<CByteProgressDlg*>(progress);
  ASSERT_NE(bytes, nullptr);
  ASSERT_TRUE(VexaOnInstruments::pumpUntil([&] { return !bytes->transferredText().isEmpty(); }))
      << "the first block never came";
  const std::uint64_t pressed = nowMs();
  QTest::mouseClick(cancel, Qt::LeftButton);
  ASSERT_TRUE(VexaOnInstruments::pumpUntil([&] { return !progress->isVisible(); }, 60000));
  EXPECT_LT(nowMs() - pressed, 3000u) << "the window went only after the library's time-outs";
  EXPECT_FALSE(fs::exists(desk.cFolder_ + "/BIG.DAT")) << "a cancelled download leaves no PC file";

  // The cancelled download's worker ends its connection after the window went; a rename
  // before that is refused as busy, as the user would be told.
  drivers::COstra* driver = desk.left().DriverOf("COM3");
  ASSERT_NE(driver, nullptr);
  ASSERT_TRUE(VexaOnInstruments::pumpUntil([&] { return !driver->workerRunning() && !driver->IsBusy(); }));
  QTreeWidgetItem* keep = VexaOnInstruments::findBelow(desk.portNode(QStringLiteral("COM3")), QStringLiteral("KEEP.DAT"));
  ASSERT_NE(keep, nullptr);
  // The window manager gives the focus back to the program's window once the progress window
  // went: keys before that reach no window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(desk.frame_, 20000)) << "the program's window did not get the focus back";
  hand::click(desk.left().Tree(), desk.indexOf(desk.left(), keep));
  hand::key(Qt::Key_F2);
  ASSERT_EQ(static_cast<explorer::DriveTree*>(desk.left().Tree())->editingItem(), keep) << "F2 opened no editor";
  hand::key(Qt::Key_A, Qt::ControlModifier);
  hand::type(QStringLiteral("KEPT.DAT"));
  hand::key(Qt::Key_Return);
  EXPECT_TRUE(VexaOnInstruments::pumpUntil([&] { return fs::exists(desk.card_.path() + "/KEPT.DAT"); }));
  for (const auto& message : desk.prompt_.shown()) ADD_FAILURE() << "a box: " << message.text;
}

// A rename on the card whose instrument falls silent at the call fault names (at the
// connection's first call, at the rename itself): a modal wait window with Cancel shows while
// the calls wait (the program's window keeps serving its events, a click behind the window
// changes nothing), and Cancel ends the wait without a box; the card keeps its file.
void cancelARenameAgainstAMuteInstrument(const nlohmann::json& fault) {
  VexaOnInstruments desk;
  std::ofstream(desk.card_.path() + "/KEEP.DAT", std::ios::binary) << "keep";
  std::ofstream(desk.card_.path() + "/OTHER.DAT", std::ios::binary) << "other";
  QTreeWidgetItem* keep = desk.cardFileShown(nlohmann::json::array({fault}), QStringLiteral("KEEP.DAT"));
  ASSERT_NE(keep, nullptr);
  QTreeWidgetItem* other = VexaOnInstruments::findBelow(desk.portNode(QStringLiteral("COM3")), QStringLiteral("OTHER.DAT"));
  ASSERT_NE(other, nullptr);
  hand::click(desk.left().Tree(), desk.indexOf(desk.left(), keep));
  hand::key(Qt::Key_F2);
  hand::key(Qt::Key_A, Qt::ControlModifier);
  hand::type(QStringLiteral("KEPT.DAT"));
  // Return runs the rename inside its key's handler: the hand that clicks behind the wait
  // window, then presses Cancel, is a timer, which fires only while the window's thread
  // serves its events.
  bool cancelled = false;
  QWidget* modalWhileWaiting = nullptr;
  QTimer hand;
  QObject::connect(&hand, &QTimer::timeout, [&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (!window->isVisible() || window == desk.frame_) continue;
      for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->isVisible() && button->isEnabled() && button->text().contains(QStringLiteral("Cancel"))) {
          hand.stop();
          modalWhileWaiting = QApplication::activeModalWidget();
          hand::click(desk.left().Tree(), desk.indexOf(desk.left(), other));
          cancelled = true;
          QTest::mouseClick(button, Qt::LeftButton);
          return;
        }
    }
  });
  hand.start(50);
  hand::key(Qt::Key_Return);
  hand.stop();
  ASSERT_TRUE(cancelled) << "no wait window with Cancel while the rename waited";
  EXPECT_NE(modalWhileWaiting, nullptr) << "the wait window was not modal";
  EXPECT_NE(desk.left().Tree()->currentItem(), other) << "a click behind the wait window chose another file";
  for (const auto& message : desk.prompt_.shown()) ADD_FAILURE() << "a box: " << message.text;
  EXPECT_TRUE(fs::exists(desk.card_.path() + "/KEEP.DAT"));
  EXPECT_FALSE(fs::exists(desk.card_.path() + "/KEPT.DAT"));
}

// A card rename whose instrument fell mute as it connects, tried once per way of ending its
// wait, one after the other in one program: the wait window's Cancel clicked, then Escape on
// the keyboard, twice. Each wait ends at once (no waiting out the connection's time-out)
// without a box, and the card keeps its file.
void everyRenameWaitEndsOnCancelAndEscape() {
  VexaOnInstruments desk;
  std::ofstream(desk.card_.path() + "/KEEP.DAT", std::ios::binary) << "keep";
  // The port's opening and its first listing connect before the rename does.
  ASSERT_NE(desk.cardFileShown(nlohmann::json::array({{{"call", "COM_OpenConnection"}, {"after", 2}, {"kind", "mute"}}}),
                               QStringLiteral("KEEP.DAT")),
            nullptr);
  const struct {
    const char* way;
    bool escape;
  } ends[] = {{"Cancel clicked", false}, {"Escape", true}, {"Escape again", true}};
  for (const auto& end : ends) {
    SCOPED_TRACE(end.way);
    ASSERT_TRUE(QTest::qWaitForWindowActive(desk.frame_, 20000))
        << "the program's window did not get the focus back; active: " << hand::nameOf(QGuiApplication::focusWindow());
    QTreeWidgetItem* keep = VexaOnInstruments::findBelow(desk.portNode(QStringLiteral("COM3")), QStringLiteral("KEEP.DAT"));
    ASSERT_NE(keep, nullptr);
    hand::click(desk.left().Tree(), desk.indexOf(desk.left(), keep));
    hand::key(Qt::Key_F2);
    ASSERT_EQ(static_cast<explorer::DriveTree*>(desk.left().Tree())->editingItem(), keep) << "F2 opened no editor";
    hand::key(Qt::Key_A, Qt::ControlModifier);
    hand::type(QStringLiteral("KEPT.DAT"));
    // Return runs the rename inside its key's handler: the hand that ends the wait is a timer,
    // which fires only while the window's thread serves its events. It acts once the wait
    // window is on the screen with its Cancel.
    std::uint64_t pressed = 0;
    bool delivered = false;
    QTimer hand;
    QObject::connect(&hand, &QTimer::timeout, [&] {
      CInitComDlg* wait = nullptr;
      for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* init = qobject_cast<CInitComDlg*>(window); init != nullptr && init->isVisible()) wait = init;
      QWidget* cancel = wait != nullptr ? wait->GetDlgItem(platform::ui::IDCANCEL) : nullptr;
      if (cancel == nullptr || !cancel->isVisible() || !wait->windowHandle()->isExposed()) return;
      // A key goes where the window manager gave the keyboard; a click where the pointer is.
      if (end.escape && QGuiApplication::focusWindow() != wait->windowHandle()) return;
      hand.stop();
      pressed = nowMs();
      delivered = end.escape ? testsupport::pressOnDisplay(Qt::Key_Escape)
                             : testsupport::clickOnDisplay(cancel, cancel->rect().center());
    });
    hand.start(50);
    desk.prompt_.clear();
    hand::key(Qt::Key_Return);
    hand.stop();
    ASSERT_NE(pressed, 0u) << "no wait window with Cancel (for a key: with the keyboard) while the rename connected";
    EXPECT_TRUE(delivered) << "the display took no key or click";
    EXPECT_LT(nowMs() - pressed, 3000u) << "the wait went on after the hand ended it";
    for (const auto& message : desk.prompt_.shown()) ADD_FAILURE() << "a box: " << message.text;
    EXPECT_TRUE(fs::exists(desk.card_.path() + "/KEEP.DAT"));
    EXPECT_FALSE(fs::exists(desk.card_.path() + "/KEPT.DAT"));
  }
}

std::vector<hand::Row> vexaWaitRows() {
  return {
      {"CancelAgainstASilentCardDownload", "Vexa's progress window of a card download fallen silent",
       "Cancel pressed, then F2 on another card file, a new name, Return",
       "the window gone within 3 s, no PC file, the card file renamed without a box",
       cancelAgainstASilentCardDownload},
      {"CancelARenameAgainstAMuteInstrument", "Vexa's rename of a card file whose instrument falls silent at it",
       "F2, a new name, Return, then a click behind the wait window and Cancel in it",
       "a modal wait window with Cancel while the rename waits; the click changes nothing; Cancel ends it "
       "without a box; the card unchanged",
       [] { cancelARenameAgainstAMuteInstrument({{"call", "FIL_Rename"}, {"after", 0}, {"kind", "mute"}}); }},
      {"CancelARenameWhileItConnects", "Vexa's rename of a card file whose instrument falls silent as it connects",
       "F2, a new name, Return, then a click behind the wait window and Cancel in it",
       "a modal wait window with Cancel while the connection waits; the click changes nothing; Cancel ends "
       "it without a communication error; the card unchanged",
       [] { cancelARenameAgainstAMuteInstrument({{"call", "FIL_Medium"}, {"after", 1}, {"kind", "mute"}}); }},
      {"EveryRenameWaitEndsOnCancelAndEscape",
       "Vexa's rename of a card file whose instrument falls mute as it connects, three renames in one program",
       "F2, a new name, Return; the wait window's Cancel clicked, then Escape pressed in the next two waits",
       "each wait ends at once without a box; the card unchanged", everyRenameWaitEndsOnCancelAndEscape},
  };
}

HAND_TABLE_ROWS(VexaWaits, vexaWaitRows);

}  // namespace

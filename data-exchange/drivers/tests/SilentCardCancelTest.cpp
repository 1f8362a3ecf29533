// Cancel against a card whose instrument stops answering in the middle of a download, on every
// driver that reaches a card through the protocol library: the wait in the library ends at the
// Cancel (within about the clean-up's second, its end included, not after the library's time-outs),
// no message follows, the partly received PC file is gone, and a rename on the card afterwards
// works (while the cancelled worker still ends, the rename is refused as busy and touches no
// connection); and a rename the instrument never answers, at the rename or while it connects,
// ends at the wait window's Cancel without a message.

#include "LevelInstrument.h"
#include "RemoteInstrument.h"

#include <chrono>
#include <filesystem>
#include <functional>

namespace drivers {
namespace {

namespace fs = std::filesystem;
using testing::LevelDriverTest;
using testing::RemoteInstrumentTest;

// A silent call costs the library's time-out four times, 12 s; the cancelled download and its
// end take about the clean-up's second. The simulator paces its line in real time (a reply's
// bytes come with gaps a test clock would take for the end of a damaged reply), so the bound is
// on the real clock, generous for a loaded machine.
constexpr std::uint64_t kWithinMs = 6000;

std::uint64_t nowMs() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

// The card answers everything but the file's blocks after the first.
nlohmann::json silentBlocks() {
  return nlohmann::json::array({{{"call", "FIL_Read"}, {"after", 1}, {"kind", "silence"}, {"times", 1000}}});
}

// Takes the driver's messages until one of this id came; false after a generous bound.
bool waitFor(MessageQueue& queue, std::vector<DriverMessage>& messages, unsigned id) {
  for (int i = 0; i < 3000; ++i) {
    for (const DriverMessage& m : queue.drain()) {
      messages.push_back(m);
      if (m.id == id) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class RemoteSilentCard : public RemoteInstrumentTest {};

TEST_F(RemoteSilentCard, CancelEndsTheSilentDownloadWithinSecondsAndARenameFollows) {
  card.write("BIG.DAT", std::string(20000, 'x'));
  card.write("KEEP.DAT", "keep");
  start({{"faults", silentBlocks()}});
  auto driver = openDriver();
  const TreeItem cardNode = child(port, "Memory Card");
  ASSERT_EQ(driver->Transfer("COM7: OstraE\\Memory Card\\BIG.DAT", tid::kCardFile, "D:\\", tid::kDriveRoot, cardNode, 0),
            1);
  if (!waitFor(queue, messages, WM_TRANSFER_RECEIVED)) {
    std::string why;
    for (const auto& m : prompt.shown()) why += "\n  " + m.text;
    for (const auto& m : messages) why += "\n  message " + std::to_string(m.id);
    instrument->stop();
    why += "\n" + instrument->transcript();
    FAIL() << "the first block never came" << why;
  }
  const std::uint64_t cancelledAt = nowMs();
  driver->RequestCancel();
  const TreeItem keep = child(cardNode, "KEEP.DAT");
  EXPECT_EQ(driver->Rename("COM7: OstraE\\Memory Card\\KEEP.DAT", "COM7: OstraE\\Memory Card\\KEPT.DAT", keep), 0)
      << "a rename while the cancelled download ends";
  ASSERT_TRUE(finish(*driver));
  EXPECT_LT(nowMs() - cancelledAt, kWithinMs);
  EXPECT_EQ(driver->lastAborted(), 1);
  EXPECT_FALSE(fs::exists(pc.file("BIG.DAT"))) << "a cancelled download leaves no PC file";
  EXPECT_EQ(prompt.shownIds(), (std::vector<unsigned>{303})) << "only the busy refusal";
  prompt.clear();
  ASSERT_EQ(driver->Rename("COM7: OstraE\\Memory Card\\KEEP.DAT", "COM7: OstraE\\Memory Card\\KEPT.DAT", keep), 1);
  EXPECT_TRUE(prompt.shown().empty()) << (prompt.shown().empty() ? "" : prompt.shown().front().text);
  EXPECT_TRUE(fs::exists(card.file("KEPT.DAT")));
  EXPECT_FALSE(COstraE::connectionOpen());
}

class LevelSilentCard : public LevelDriverTest {};

TEST_F(LevelSilentCard, CancelEndsTheSilentDownloadWithinSecondsAndARenameFollows) {
  card.write("BIG.MDT", std::string(20000, 'x'));
  card.write("KEEP.MDT", "keep");
  nlohmann::json scenario = testing::levelScenario(card.path(), internal.path());
  scenario["fileService"]["faults"] = silentBlocks();
  start(scenario);
  CArvelnew driver(host, &dialogs, &windows);
  ASSERT_EQ(build(driver), 1);
  const std::string cardPath = "COM7: Levra 03\\Memory Card";
  ASSERT_EQ(driver.Transfer(cardPath + "\\BIG.MDT", tid::kCardFile, "D:\\", tid::kDriveRoot,
                            child(driver.cardNode(), "BIG.MDT"), 0),
            1);
  ASSERT_TRUE(waitFor(queue, messages, WM_TRANSFER_RECEIVED)) << "the first block never came";
  const std::uint64_t cancelledAt = nowMs();
  driver.RequestCancel();
  const TreeItem keep = child(driver.cardNode(), "KEEP.MDT");
  EXPECT_EQ(driver.Rename(cardPath + "\\KEEP.MDT", cardPath + "\\KEPT.MDT", keep), 0)
      << "a rename while the cancelled download ends";
  ASSERT_TRUE(finish(driver));
  EXPECT_LT(nowMs() - cancelledAt, kWithinMs);
  EXPECT_EQ(driver.lastAborted(), 1);
  EXPECT_FALSE(fs::exists(pc.file("BIG.MDT"))) << "a cancelled download leaves no PC file";
  EXPECT_EQ(prompt.shownIds(), (std::vector<unsigned>{303})) << "only the busy refusal";
  prompt.clear();
  ASSERT_EQ(driver.Rename(cardPath + "\\KEEP.MDT", cardPath + "\\KEPT.MDT", child(driver.cardNode(), "KEEP.MDT")), 1);
  EXPECT_TRUE(prompt.shown().empty()) << (prompt.shown().empty() ? "" : prompt.shown().front().text);
  EXPECT_TRUE(fs::exists(card.file("KEPT.MDT")));
}

// A rename whose instrument falls silent at the rename itself, on every driver whose entries
// can be renamed: the calls wait under the program's wait window, whose Cancel ends the wait;
// no box follows and the instrument keeps its file. The hand presses Cancel once the wait has
// lasted ms, a second unless said (the calls before the rename take milliseconds; the silent
// one, seconds).
std::function<bool()> cancelAfter(std::uint64_t ms = 1000) {
  const std::uint64_t from = nowMs();
  return [from, ms] { return nowMs() - from >= ms; };
}

nlohmann::json muteRename() { return nlohmann::json::array({{{"call", "FIL_Rename"}, {"after", 0}, {"kind", "mute"}}}); }

// Where OstraE's renamed file lies (the card's root, or a folder of the internal memory), and
// the call at which the instrument falls silent: the rename itself, or the first call of the
// rename's connection (the card's check, after those of the tree's listing); and when the hand
// presses Cancel: after a second, or half a second before the call's fourth and last try of
// three seconds runs out, within the clean-up's moment, so that the call ends unanswered.
struct SilentRename {
  const char* name;
  const char* place;
  const char* folder;
  const char* mutedCall;
  int callsBefore;
  std::uint64_t cancelAfterMs = 1000;
};

void PrintTo(const SilentRename& row, std::ostream* out) { *out << row.name; }

class RemoteSilentRename : public RemoteInstrumentTest, public ::testing::WithParamInterface<SilentRename> {};

TEST_P(RemoteSilentRename, CancelEndsARenameTheInstrumentNeverAnswers) {
  const SilentRename& row = GetParam();
  const bool onCard = std::string(row.place) == "Memory Card";
  const std::string inside = onCard ? "" : std::string(row.folder) + "/";
  testsupport::TempDir& memory = onCard ? card : internal;
  memory.write(inside + "KEEP.DAT", "keep");
  start({{"faults", nlohmann::json::array({{{"call", row.mutedCall}, {"after", row.callsBefore}, {"kind", "mute"}}})}});
  std::unique_ptr<COstraE> driver;
  if (onCard) driver = openDriver();
  else driver = openDriver<COstraEE>();
  TreeItem folder = child(port, row.place);
  if (!onCard) folder = child(folder, row.folder);
  ASSERT_NE(folder, kNoItem) << ::testing::PrintToString(texts(port));
  const TreeItem keep = child(folder, "KEEP.DAT");
  ASSERT_NE(keep, kNoItem) << ::testing::PrintToString(texts(folder));
  const std::string base = "COM7: OstraE\\" + std::string(row.place) + "\\" + (onCard ? "" : std::string(row.folder) + "\\");
  windows.waits = 0;
  windows.cancelWhen = cancelAfter(row.cancelAfterMs);
  EXPECT_EQ(driver->Rename(base + "KEEP.DAT", base + "KEPT.DAT", keep), 0);
  windows.cancelWhen = nullptr;
  EXPECT_EQ(windows.waits, 1) << "the rename waited without the wait window";
  EXPECT_TRUE(prompt.shown().empty()) << ::testing::PrintToString(prompt.shownIds()) << ::testing::PrintToString(shownTexts());
  EXPECT_TRUE(fs::exists(memory.file(inside + "KEEP.DAT")));
  EXPECT_FALSE(fs::exists(memory.file(inside + "KEPT.DAT")));
}

INSTANTIATE_TEST_SUITE_P(Places, RemoteSilentRename,
                         ::testing::Values(SilentRename{"Card", "Memory Card", "", "FIL_Rename", 0},
                                           SilentRename{"Internal", "Internal Memory", "CODE", "FIL_Rename", 0},
                                           SilentRename{"CardWhileConnecting", "Memory Card", "", "FIL_Medium", 1},
                                           SilentRename{"CardLastTry", "Memory Card", "", "FIL_Rename", 0, 11500},
                                           SilentRename{"CardWhileConnectingLastTry", "Memory Card", "", "FIL_Medium",
                                                        1, 11500}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelSilentCard, CancelEndsARenameTheInstrumentNeverAnswers) {
  card.write("KEEP.MDT", "keep");
  nlohmann::json scenario = testing::levelScenario(card.path(), internal.path());
  scenario["fileService"]["faults"] = muteRename();
  start(scenario);
  CArvelnew driver(host, &dialogs, &windows);
  ASSERT_EQ(build(driver), 1);
  const std::string cardPath = "COM7: Levra 03\\Memory Card";
  windows.waits = 0;
  windows.cancelWhen = cancelAfter();
  EXPECT_EQ(driver.Rename(cardPath + "\\KEEP.MDT", cardPath + "\\KEPT.MDT", child(driver.cardNode(), "KEEP.MDT")), 0);
  windows.cancelWhen = nullptr;
  EXPECT_EQ(windows.waits, 1) << "the rename waited without the wait window";
  EXPECT_TRUE(prompt.shown().empty()) << ::testing::PrintToString(prompt.shownIds()) << (prompt.shown().empty() ? "" : prompt.shown().front().text);
  EXPECT_TRUE(fs::exists(card.file("KEEP.MDT")));
  EXPECT_FALSE(fs::exists(card.file("KEPT.MDT")));
}

}  // namespace
}  // namespace drivers

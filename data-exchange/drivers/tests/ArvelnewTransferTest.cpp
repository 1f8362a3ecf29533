// The level driver's operations against the simulated level: card downloads and uploads
// with their drive messages and refreshes, a pulled card, the erases of "MEAS&REC", the
// receive whose refresh reads no list, the formats a job part offers, rename and delete on
// the card.

#include "LevelInstrument.h"

#include "data-exchange/drivers/DriverPaths.h"

#include <filesystem>

namespace drivers {
namespace {

using testing::LevelDriverTest;
using testing::levelScenario;
namespace fs = std::filesystem;

// Tree paths of the two storage nodes as the driver receives them; the tests append the folders
// and items below them.
const std::string kCard = "COM7: Levra 03\\Memory Card";
const std::string kInternal = "COM7: Levra 03\\Internal Memory";

class ArvelnewTransfer : public LevelDriverTest {
 protected:
  // The transcript from the line on, the simulator ended.
  std::vector<std::string> linesFrom(const std::string& first) {
    const std::vector<std::string> t = lines();
    const auto at = indexOf(t, first);
    // A line that is missing gives an empty vector, so callers assert that the result is not empty
    // before they count in it.
    return at < 0 ? std::vector<std::string>{} : std::vector<std::string>(t.begin() + at, t.end());
  }
  // Picks the commands sent by the PC whose text begins with head and drops the four characters
  // "PC: ", so "PC: JOB/ERASE/3" comes back as "JOB/ERASE/3". The order of sending is kept, which
  // lets a test compare whole sequences.
  std::vector<std::string> commands(const std::vector<std::string>& t, const std::string& head) {
    std::vector<std::string> out;
    for (const std::string& l : t)
      if (l.rfind("PC: " + head, 0) == 0) out.push_back(l.substr(4));
    return out;
  }
};

TEST_F(ArvelnewTransfer, ACardDownloadRefreshesOnlyTheCardAndPostsBusyThenDone) {
  card.write("DATA/JOB1.MDT", "level data\r\n");
  start(levelScenario(card.path(), internal.path()));
  CArvelnew driver(host, &dialogs, &windows);
  ASSERT_EQ(build(driver), 1);
  const TreeItem file = child(child(driver.cardNode(), "DATA"), "JOB1.MDT");
  ASSERT_NE(file, kNoItem);
  // Empties the queue of what was posted up to here, so that the first id checked below comes from
  // the transfer and not from building the tree.
  queue.drain();
  ASSERT_EQ(driver.Transfer(kCard + "\\DATA\\JOB1.MDT", tid::kCardFile, "D:\\", tid::kDriveRoot, file, 0), 1);
  // A 1 from Transfer is not yet the end of the operation: the file, the messages and the
  // refreshed tree are looked at only after finish().
  ASSERT_TRUE(finish(driver));
  EXPECT_EQ(pc.read("JOB1.MDT"), "level data\r\n");
  std::vector<unsigned> posted = ids();
  ASSERT_FALSE(posted.empty());
  EXPECT_EQ(posted.front(), WM_DRIVE_BUSY);
  // Searched for anywhere after the first message, since other messages may be posted along with
  // it.
  EXPECT_NE(std::find(posted.begin(), posted.end(), WM_DRIVE_DONE), posted.end());
  EXPECT_EQ(driver.direction(), 6);
  EXPECT_EQ(texts(child(driver.cardNode(), "DATA")), (std::vector<std::string>{"JOB1.MDT"}));
  const std::vector<std::string> t = lines();
  // Built tree: one connection; the download's check and transfer: two more.
  EXPECT_EQ(count(t, "PC: COM_OpenConnection"), 3);
  // The build uses a single connection, so its close divides the transcript: what follows belongs
  // to the download and its refresh, and must hold no list command.
  const auto built = indexOf(t, "IN: COM_CloseConnection 0");
  ASSERT_GE(built, 0);
  std::vector<std::string> later(t.begin() + built + 1, t.end());
  EXPECT_EQ(count(later, "CONF/LIST"), 0) << "no command-set list is read again";
  EXPECT_EQ(count(later, "FAULT"), 0);
  EXPECT_GT(count(later, "PC: FIL_Read"), 0);
}

TEST_F(ArvelnewTransfer, APulledCardGivesTheNoCardNodeFalseAndDriveDone) {
  card.write("DATA/JOB1.MDT", "level data\r\n");
  pc.write("UP.MDT", "up\r\n");
  nlohmann::json s = levelScenario(card.path(), internal.path());
  // The build still has to see the card, because DATA and JOB1.MDT are looked up in its tree; the
  // fault is therefore set to strike after one FIL_Medium call, not at the first.
  s["fileService"]["faults"] = {{{"call", "FIL_Medium"}, {"after", 1}, {"kind", "pullCard"}}};
  start(s);
  CArvelnew driver(host, &dialogs, &windows);
  ASSERT_EQ(build(driver), 1);
  const TreeItem data = child(driver.cardNode(), "DATA");
  const TreeItem file = child(data, "JOB1.MDT");
  queue.drain();
  EXPECT_EQ(driver.Transfer(kCard + "\\DATA\\JOB1.MDT", tid::kCardFile, "D:\\", tid::kDriveRoot, file, 0), 0);
  const std::vector<unsigned> posted = ids();
  // The whole sequence is compared here: a transfer that fails must still follow its busy message
  // with the done message, and post nothing else.
  EXPECT_EQ(posted, (std::vector<unsigned>{WM_DRIVE_BUSY, WM_DRIVE_DONE}));
  const TreeItem cardNode = child(port, "Memory Card");
  // The node is kept and only changed in place, so the handle the driver holds stays the one found
  // under the port.
  EXPECT_EQ(cardNode, driver.cardNode());
  // 1024 is 0x400, the instrument bit alone: without the drag, drop, delete and folder bits the
  // views offer none of those actions on the node.
  EXPECT_EQ(tree.itemData(cardNode), 1024u);
  EXPECT_EQ(texts(cardNode), (std::vector<std::string>{"<no memory card inserted>"}));
  EXPECT_FALSE(exists("JOB1.MDT"));

  // A drop on a card folder shown before the card was pulled: FALSE, nothing sent.
  EXPECT_EQ(driver.Transfer("D:\\UP.MDT", tid::kFile, kCard + "\\DATA", tid::kCardFolder, cardNode, 0), 0);
  EXPECT_EQ(tree.itemData(driver.cardNode()), 1024u);
  EXPECT_TRUE(prompt.shown().empty());
  // No file was opened on the instrument by either transfer, so both were refused before any data
  // could move.
  EXPECT_EQ(count(lines(), "FIL_Open"), 0);
}

TEST_F(ArvelnewTransfer, ACardUploadSetsTheTargetFolderBeforeTheSpaceCheck) {
  card.write("DATA/OLD.TXT", "x");
  pc.write("UP.MDT", "level upload\r\n");
  start(levelScenario(card.path(), internal.path()));
  CArvelnew driver(host, &dialogs, &windows);
  ASSERT_EQ(build(driver), 1);
  const TreeItem data = child(driver.cardNode(), "DATA");
  ASSERT_EQ(driver.Transfer("D:\\UP.MDT", tid::kFile, kCard + "\\DATA", tid::kCardFolder, data, 0), 1);
  ASSERT_TRUE(finish(driver));
  EXPECT_EQ(card.read("DATA/UP.MDT"), "level upload\r\n");
  EXPECT_EQ(texts(data), (std::vector<std::string>{"OLD.TXT", "UP.MDT"}));
  const std::vector<unsigned> posted = ids();
  EXPECT_NE(std::find(posted.begin(), posted.end(), WM_DRIVE_DONE), posted.end());
  const std::vector<std::string> t = lines();
  std::ptrdiff_t setDir = -1, space = -1;
  // Finds the first space check and the last folder change before it: once space is set, later
  // lines alter neither index.
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i].rfind("PC: FIL_InquireDevice", 0) == 0 && space < 0) space = static_cast<std::ptrdiff_t>(i);
    if (t[i].rfind("PC: FIL_SetCurrDir", 0) == 0 && space < 0) setDir = static_cast<std::ptrdiff_t>(i);
  }
  ASSERT_GE(space, 0);
  // Each command is followed by its answer, so the two commands are neighbours when they lie two
  // lines apart: folder set at 10, answered at 11, space asked at 12.
  EXPECT_EQ(setDir, space - 2) << "the folder is set (and answered) right before the space check";
}

TEST_F(ArvelnewTransfer, ErasingJobsWalksTheListedJobsByTheirOwnNumbers) {
  nlohmann::json s = levelScenario(card.path(), internal.path());
  // Number 2 is left out on purpose: a loop counting from 1 to the highest number would send an
  // erase for a job that is not there.
  s["jobs"] = {{{"number", 1}, {"name", "MEAS&REC"}, {"fixpoints", {"11+1"}}, {"measurements", {"21+1"}}},
               {{"number", 3}, {"name", "ROAD"}, {"fixpoints", {}}, {"measurements", {}}}};
  start(s);
  CArvelnew driver(host, &dialogs, &windows);
  ASSERT_EQ(build(driver), 1);
  // One Yes is queued for the whole folder, although two jobs are erased under it.
  prompt.queue(platform::prompt::Answer::Yes);
  const TreeItem jobs = child(driver.internalNode(), "Jobs");
  EXPECT_EQ(driver.Delete(kInternal + "\\Jobs", jobs), 1);
  const std::vector<std::string> t = lines();
  // Job 1 is named "MEAS&REC" and is erased as coordinates and then observations; job 3 has an
  // ordinary name and takes one command.
  EXPECT_EQ(commands(t, "JOB/ERASE"),
            (std::vector<std::string>{"JOB/ERASE/COORD/1", "JOB/ERASE/OBSERV/1", "JOB/ERASE/3"}));
  EXPECT_EQ(count(t, "PC: JOB/ERASE/2"), 0) << "a gap in the numbers is no job";
}

TEST_F(ArvelnewTransfer, TheSingleMeasAndRecJobIsErasedInTwoParts) {
  nlohmann::json s = levelScenario(card.path(), internal.path());
  // The two names differ only in case, which shows that the driver compares them exactly: job 4
  // takes two commands, job 5 one.
  s["jobs"] = {{{"number", 4}, {"name", "MEAS&REC"}, {"fixpoints", {"11+1"}}, {"measurements", {"21+1"}}},
               {{"number", 5}, {"name", "meas&rec"}, {"fixpoints", {}}, {"measurements", {}}}};
  start(s);
  CArvelnew driver(host, &dialogs, &windows);
  ASSERT_EQ(build(driver), 1);
  const TreeItem jobs = child(driver.internalNode(), "Jobs");
  // The handles are read once, before the first erase; the second delete relies on items[1] still
  // standing for job 5 after the refresh in between.
  const std::vector<TreeItem> items = tree.children(jobs);
  ASSERT_EQ(items.size(), 2u);
  prompt.queue(platform::prompt::Answer::Yes);
  EXPECT_EQ(driver.Delete(kInternal + "\\Jobs\\" + tree.text(items[0]), items[0]), 1);
  // Each delete asks for itself, so a second answer is queued for the second job.
  prompt.queue(platform::prompt::Answer::Yes);
  EXPECT_EQ(driver.Delete(kInternal + "\\Jobs\\" + tree.text(items[1]), items[1]), 1);
  EXPECT_EQ(commands(lines(), "JOB/ERASE"),
            (std::vector<std::string>{"JOB/ERASE/COORD/4", "JOB/ERASE/OBSERV/4", "JOB/ERASE/5"}))
      << "only the exact name is erased in two parts";
}

TEST_F(ArvelnewTransfer, TheInitiatingDialogSaysDeletingDataForAMeasAndRecJobButNotForTheJobsFolder) {
  nlohmann::json s = levelScenario(card.path(), internal.path());
  s["jobs"] = {{{"number", 4}, {"name", "MEAS&REC"}, {"fixpoints", {"11+1"}}, {"measurements", {"21+1"}}},
               {{"number", 5}, {"name", "ROAD"}, {"fixpoints", {}}, {"measurements", {}}}};
  start(s);
  CArvelnew driver(host, &dialogs, &windows);
  ASSERT_EQ(build(driver), 1);
  EXPECT_EQ(windows.initCalls, (std::vector<std::string>{"show 327/329", "line 2/371", "line 2/360", "hide"}))
      << "woken, the lists read, then the card read under the same dialog";
  const TreeItem jobs = child(driver.internalNode(), "Jobs");
  const TreeItem measAndRec = tree.children(jobs)[0];
  // Cleared before each delete, so that the expected list holds the dialog calls of that one
  // operation only.
  windows.initCalls.clear();
  prompt.queue(platform::prompt::Answer::Yes);
  ASSERT_EQ(driver.Delete(kInternal + "\\Jobs\\" + tree.text(measAndRec), measAndRec), 1);
  // The refresh after the erase lists the jobs under the dialog again.
  EXPECT_EQ(windows.initCalls,
            (std::vector<std::string>{"show 327/329", "line 2/370", "hide", "show 327/329", "hide"}));
  windows.initCalls.clear();
  prompt.queue(platform::prompt::Answer::Yes);
  ASSERT_EQ(driver.Delete(kInternal + "\\Jobs", jobs), 1);
  // The folder holds a "MEAS&REC" job too, yet no "line" call appears: the second line is changed
  // only when such a job is deleted by itself.
  EXPECT_EQ(windows.initCalls, (std::vector<std::string>{"show 327/329", "hide", "show 327/329", "hide"}))
      << "erasing the jobs folder leaves the second line as it was";
}

TEST_F(ArvelnewTransfer, TheRefreshAfterACodeListReceiveReadsNoList) {
  start(levelScenario(card.path(), internal.path()));
  CArvelnew driver(host, &dialogs, &windows);
  ASSERT_EQ(build(driver), 1);
  const TreeItem codeLists = child(driver.internalNode(), "Codelists");
  const TreeItem first = tree.children(codeLists)[0];
  const std::vector<std::string> before = texts(codeLists);
  dialogs.fileNames = {"ROADS.crf"};
  ASSERT_EQ(driver.Transfer(kInternal + "\\Codelists\\" + tree.text(first), static_cast<int>(tree.itemData(first)),
                            "D:\\", tid::kDriveRoot, first, 0),
            1);
  // The receive raises the flag and it is down again once finish() returns, so it covers the
  // refresh of this one transfer; left standing, it would keep later refreshes from reading the
  // lists.
  EXPECT_TRUE(driver.skipListRefresh());
  ASSERT_TRUE(finish(driver));
  EXPECT_FALSE(driver.skipListRefresh());
  // Skipping the lists must not empty the folder: the node shows the same code lists as before the
  // receive.
  EXPECT_EQ(texts(codeLists), before);
  EXPECT_EQ(converter.imports.size(), 1u);
  // A later refresh reads the lists again.
  EXPECT_EQ(driver.RefreshTree(0, 0), 1);
  const std::vector<std::string> after = linesFrom("PC: CODE/RCV/1");
  ASSERT_FALSE(after.empty());
  // The next wake-up belongs to the full refresh, so it marks where the receive's lines end. Index
  // 0 is the receive command itself, hence the check for more than 0.
  const auto nextWake = indexOf(after, "PC: a");
  ASSERT_GT(nextWake, 0);
  const std::vector<std::string> receive(after.begin(), after.begin() + nextWake);
  EXPECT_EQ(count(receive, "CONF/LIST"), 0) << "the receive's refresh reads no list";
  // Counted over the receive and the refresh together; as the receive part has none, the single
  // list command comes from the full refresh.
  EXPECT_EQ(count(after, "CODE/CONF/LIST"), 1) << "the full refresh does";
}

// The download-with-format dialog of a job part, recording the formats it is offered.
class OfferedFormats : public testing::ScriptedDialogs {
 public:
  std::optional<FormatDownload> downloadWithFormat(const std::string& source, const std::string& folder,
                                                   const std::string& proposal, int partTextId,
                                                   const std::vector<FormatEntry>& formats, int currentSlot) override {
    // Recorded before the scripted dialog answers, so the offer is kept even when that dialog
    // cancels.
    for (const FormatEntry& f : formats) offered.push_back(f.number);
    return ScriptedDialogs::downloadWithFormat(source, folder, proposal, partTextId, formats, currentSlot);
  }
  std::vector<int> offered;
};

TEST_F(ArvelnewTransfer, AJobPartOffersFormatsOtherThanOneWithAFourthField) {
  start(levelScenario(card.path(), internal.path()));
  OfferedFormats offering;
  // Cancelling is enough here, as only the offer is tested: Transfer then returns 0 and no format
  // has to be chosen.
  offering.cancel = true;
  CArvelnew driver(host, &offering, &windows);
  ASSERT_EQ(build(driver), 1);
  const TreeItem job = tree.children(child(driver.internalNode(), "Jobs"))[0];
  const TreeItem fixpoints = tree.children(job)[0];
  EXPECT_EQ(driver.Transfer(kInternal + "\\Jobs\\" + tree.text(job) + "\\" + tree.text(fixpoints),
                            static_cast<int>(tree.itemData(fixpoints)), "D:\\", tid::kDriveRoot, fixpoints, 0),
            0);
  // Formats 0 (fourth 1), 1 (left out), 2 (fourth 2), 3 (fourth 0, left out), 4 (fourth 3).
  EXPECT_EQ(offering.offered, (std::vector<int>{0, 2, 4}));
}

TEST_F(ArvelnewTransfer, RenamingToANameThatExistsInAnyCaseIsRefused) {
  card.write("JOB1.MDT", "1");
  card.write("JOB2.MDT", "2");
  start(levelScenario(card.path(), internal.path()));
  CArvelnew driver(host, &dialogs, &windows);
  ASSERT_EQ(build(driver), 1);
  const TreeItem job = child(driver.cardNode(), "JOB1.MDT");
  // The new name differs from the existing JOB2.MDT only in case, and it still has to be refused,
  // with one box.
  EXPECT_EQ(driver.Rename(kCard + "\\JOB1.MDT", kCard + "\\job2.mdt", job), 0);
  ASSERT_EQ(prompt.shownIds(), (std::vector<unsigned>{61446}));
  EXPECT_EQ(driver.Rename(kCard + "\\JOB1.MDT", kCard + "\\JOB3.MDT", job), 1);
  EXPECT_EQ(texts(driver.cardNode()), (std::vector<std::string>{"JOB2.MDT", "JOB3.MDT"}));
  const std::vector<std::string> t = lines();
  // Of the two calls only the second reached the instrument, so the clash is found before a rename
  // command is sent.
  EXPECT_EQ(count(t, "PC: FIL_Rename"), 1);
  EXPECT_EQ(count(t, "FAULT"), 0);
}

TEST_F(ArvelnewTransfer, DeletingTheCardNodeItselfRefreshesItsChildren) {
  card.write("JOB1.MDT", "1");
  // A file inside a folder, so that the delete has to go below the top level to leave the card
  // empty.
  card.write("DATA/JOB2.MDT", "2");
  start(levelScenario(card.path(), internal.path()));
  CArvelnew driver(host, &dialogs, &windows);
  ASSERT_EQ(build(driver), 1);
  ASSERT_EQ(texts(driver.cardNode()), (std::vector<std::string>{"DATA", "JOB1.MDT"}));
  prompt.queue(platform::prompt::Answer::Yes);
  ASSERT_EQ(driver.Delete(kCard, driver.cardNode()), 1);
  ASSERT_TRUE(finish(driver));
  EXPECT_TRUE(fs::is_empty(card.path()));
  EXPECT_TRUE(texts(driver.cardNode()).empty()) << "the card node lists the card again";
  // The card's contents are gone but its node is not: the port still lists both storage nodes.
  EXPECT_EQ(texts(port), (std::vector<std::string>{"Internal Memory", "Memory Card"}));
  EXPECT_EQ(driver.direction(), 7);
}

TEST_F(ArvelnewTransfer, AnInterchangeFileConvertedForTheCardLeavesNoTemporaryFile) {
  std::ifstream fixture(std::string(TERRAK_TESTDATA_DIR) + "/codelist/points-metres.ivr", std::ios::binary);
  std::ostringstream bytes;
  bytes << fixture.rdbuf();
  // A fixture that cannot be opened reads as empty, and the test would then go on with an empty
  // file; it stops here instead.
  ASSERT_FALSE(bytes.str().empty());
  pc.write("points-metres.ivr", bytes.str());
  // Puts the Tesk folder on the card before the tree is built, so that the target node exists.
  card.write("Tesk/OLD.TXT", "x");
  start(levelScenario(card.path(), internal.path()));
  CArvelnew driver(host, &dialogs, &windows);
  ASSERT_EQ(build(driver), 1);
  std::string temporary;
  // The name is made before the transfer from the same source path, so that the end of the test
  // can look for exactly that file.
  ASSERT_EQ(MakeTempName("D:\\points-metres.ivr", 388, &temporary), 1);
  const TreeItem tesk = child(driver.cardNode(), "Tesk");
  prompt.queue(platform::prompt::Answer::Yes);  // convert to Tesk
  ASSERT_EQ(driver.Transfer("D:\\points-metres.ivr", tid::kFile, kCard + "\\Tesk", tid::kCardFolder, tesk, 0), 1);
  ASSERT_TRUE(finish(driver));
  bool sent = false;
  // OLD.TXT was there before, so a folder that is not empty proves nothing; only a file with the
  // .TESK extension shows that the converted file arrived.
  for (const auto& e : fs::directory_iterator(card.file("Tesk")))
    sent = sent || e.path().extension() == ".TESK";
  EXPECT_TRUE(sent);
  // The temporary name is in drive form and has to be turned into a native path before the file
  // system can be asked.
  EXPECT_FALSE(fs::exists(platform::fs::driveToNative(temporary))) << temporary;
}

TEST_F(ArvelnewTransfer, ACardTargetWithoutTheInstrumentBitDoesNothingAndSaysSo) {
  pc.write("UP.MDT", "up\r\n");
  start(levelScenario(card.path(), internal.path()));
  CArvelnew driver(host, &dialogs, &windows);
  ASSERT_EQ(build(driver), 1);
  // kFolder is 0x6F, which is kCardFolder (0x46F) without the instrument bit 0x400: the path names
  // the card, but the value does not mark it as lying on the instrument, so the call returns 0 and
  // nothing is written.
  EXPECT_EQ(driver.Transfer("D:\\UP.MDT", tid::kFile, kCard, tid::kFolder, driver.cardNode(), 0), 0);
  EXPECT_FALSE(fs::exists(card.file("UP.MDT")));
}

}  // namespace
}  // namespace drivers

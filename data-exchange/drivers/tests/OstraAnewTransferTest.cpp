// COstraAnew's transfers against the simulator: job parts and code lists both ways byte
// for byte, a format file without its first line, a move erasing only after the whole
// flow, refused targets and names.

#include "data-exchange/drivers/OstraAnew.h"

#include "AsciiDriverHarness.h"

#include <filesystem>
#include "platform/text/Codepage.h"
#include "tools/instrument-simulator/StoredBytes.h"

#include <algorithm>

namespace drivers {
namespace {

using nlohmann::json;
using testing::newerScenario;
using simulator::testing::SimulatedInstrument;

// The paths end in the node's display text, so 2 Block states the number of lines in the
// scenario's part; the cancel test, with 400 measurements more, writes 402 Block.
constexpr const char* kFix2 = "COM7: Model 7\\Jobs\\Job 2: JOB2\\Fixpoints: 2 Block";
constexpr const char* kMeas2 = "COM7: Model 7\\Jobs\\Job 2: JOB2\\Measurement Data: 2 Block";
// The upper 16 bits go with the number in the command: 0x20443 >> 16 is 2, and the receive is
// JOB/RCV/COORDS/2. For formats that number is the slot, so Format File 2 passes 0x30440 and is
// sent with FORM/SND/3.
constexpr int kFix2Data = 0x20443;
constexpr int kMeas2Data = 0x20403;
constexpr int kDriveRoot = 0x70;
constexpr int kPcFolder = TID_FOLDER | TID_DROP_TARGET;

// The instrument's lines joined as the PC file must hold them, with CRLF after the last line too;
// a missing final CRLF fails the comparison.
const char* const kJob2Fixpoints =
    "11+0000000000000021 81..00+0000000000001000\r\n11+0000000000000022 81..00+0000000000002000\r\n";
const char* const kJob2Measurements = "21.324+0000000000000021\r\n22.324+0000000009000000\r\n";

// 测试 as a PC folder in GBK bytes and its UTF-8 twin beside it.
const std::string kGbkTwin = "\xB2\xE2\xCA\xD4", kUtf8Twin = "\xE6\xB5\x8B\xE8\xAF\x95";
// A PC folder, and how the user reads it or a file in it.
struct ShownFolder {
  // Name in the bytes on disk, used for pc.write and in the path given to Transfer.
  std::string folder;
  // Text expected in a dialog or box, in UTF-8 whatever bytes the folder itself has.
  std::string shown;
};

// Adds to the driver harness what a transfer of several parts needs: running the queue to its end
// and counting posted messages. A test opens the driver, sets the answers of dialogs, asker and
// prompt, calls Transfer, and then waits with finish() or runJobs(). The transcript and the
// simulator's state are read after instrument.stop().
class OstraAnewTransferTest : public testing::AsciiDriverTest {
 protected:
  // Runs the queued jobs one after the other, each to its worker's end.
  bool runJobs(COstraAnew& driver) {
    // ProcessNextJob may start a worker, which has to end before the next job is taken, since the
    // jobs share one driver and port. A false from finish() ends the loop with the remaining jobs
    // still queued.
    while (driver.pendingJobs() > 0) {
      driver.ProcessNextJob();
      if (driver.workerRunning() && !finish(driver)) return false;
    }
    return true;
  }
  std::size_t count(unsigned id) {
    const auto all = ids();
    // std::count gives a signed difference; the cast lets the result compare with unsigned
    // literals such as 2u.
    return static_cast<std::size_t>(std::count(all.begin(), all.end(), id));
  }
};

TEST_F(OstraAnewTransferTest, JobPartsArriveAsCrLfFilesEqualToTheInstrumentsLines) {
  SimulatedInstrument instrument(newerScenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs);
  ASSERT_TRUE(ready(driver));
  // One name for each part, in the order in which the parts are received: fixpoints first, then
  // measurements.
  dialogs.fileNames = {"job2-fix.tesk", "job2-meas.tesk"};
  dialogs.formatSlot = 3;
  // The last argument tells a copy from a move: 0 here leaves the fixpoints on the instrument,
  // while the move test passes 1 and finds them gone.
  ASSERT_EQ(driver.Transfer("COM7: Model 7\\Jobs\\Job 2: JOB2", 0x20441, "D:\\", kDriveRoot, kNoItem, 0), 1);
  EXPECT_EQ(driver.pendingJobs(), 2u) << "a job node queues its two parts";
  ASSERT_TRUE(runJobs(driver));
  EXPECT_EQ(pc.read("job2-fix.tesk"), kJob2Fixpoints);
  EXPECT_EQ(pc.read("job2-meas.tesk"), kJob2Measurements);
  // The streamed text is evaluated on failure alone, so front() is not called on an empty list.
  EXPECT_TRUE(prompt.shown().empty()) << prompt.shown().front().text;
  EXPECT_EQ(dialogs.calls.front(),
            "downloadWithFormat Fixpoints: COM7: Model 7\\Jobs\\JOB2 | D:\\ | JOB2 | 368 | 2");
  EXPECT_EQ(count(WM_DRIVE_DONE), 2u);
  instrument.stop();
  const std::string t = instrument.transcript();
  // One unbroken string: nothing may come between the format selection, the reply to it, the
  // receive command and the PC's own ? after that. The 3 is the slot set in dialogs.formatSlot.
  EXPECT_NE(t.find("PC: FORM/SET/3\nIN: ?\nPC: JOB/RCV/COORDS/2\nIN: ?\nPC: ?\n"), std::string::npos) << t;
  EXPECT_NE(t.find("PC: JOB/RCV/OBSERV/2\n"), std::string::npos);
  EXPECT_EQ(t.find("ERASE"), std::string::npos);
  EXPECT_EQ(instrument.state()["jobs"][2]["fixpoints"].size(), 2u);
}

// The Data Download dialog names the target folder as the drive tree does: the folder 测试 in
// GBK bytes beside its UTF-8 twin carries the tree's "(GBK)" mark, the twin none, and each
// receives the job into itself.
TEST_F(OstraAnewTransferTest, TheDownloadDialogMarksAGbkFolderBesideItsTwinAsTheTreeDoes) {
  SimulatedInstrument instrument(newerScenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs);
  ASSERT_TRUE(ready(driver));
  const ShownFolder cases[] = {{kGbkTwin, "D:\\" + kUtf8Twin + " (GBK)"}, {kUtf8Twin, "D:\\" + kUtf8Twin}};
  // Both folders must exist before the first transfer, because the mark belongs to a GBK folder
  // that stands beside its twin.
  for (const auto& c : cases) pc.write(c.folder + "/keep.txt", "x");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    // front() below has to be this round's dialog, not that of the round before.
    dialogs.calls.clear();
    dialogs.fileNames = {"job2-fix.tesk", "job2-meas.tesk"};
    dialogs.formatSlot = 3;
    ASSERT_EQ(driver.Transfer("COM7: Model 7\\Jobs\\Job 2: JOB2", 0x20441, "D:\\" + c.folder, kPcFolder, kNoItem, 0), 1);
    ASSERT_TRUE(runJobs(driver));
    ASSERT_FALSE(dialogs.calls.empty());
    // rfind with position 0 tests for a prefix, so the numbers at the end of the dialog's record
    // are left open.
    EXPECT_EQ(dialogs.calls.front().rfind("downloadWithFormat Fixpoints: COM7: Model 7\\Jobs\\JOB2 | " + c.shown + " | JOB2 | ", 0), 0u)
        << dialogs.calls.front();
    // The name shown is not the path written to: the file has to land under the folder's own
    // bytes, and a mix-up of the twins would put it in the other one.
    EXPECT_EQ(pc.read(c.folder + "/job2-fix.tesk"), kJob2Fixpoints);
  }
}

// A receive the user cancels says which file is as it was as the drive tree names it: the
// file in the folder of GBK bytes by the folder's "(GBK)" mark, its namesake in the UTF-8 twin
// without one.
TEST_F(OstraAnewTransferTest, ACancelledReceiveNamesItsFileInAGbkFolderBesideItsTwinByItsMark) {
  // The 400 added lines and the scenario's two make the 402 Block of the node text below. Counting
  // from 10000 to 10399 keeps the number five digits wide, so the added lines are of equal length.
  json s = newerScenario();
  // Long enough that the cancel comes while the lines still flow.
  for (int i = 0; i < 400; ++i) s["jobs"][2]["measurements"].push_back("21.324+00000000000" + std::to_string(10000 + i));
  SimulatedInstrument instrument(s, "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs);
  ASSERT_TRUE(ready(driver));
  const ShownFolder cases[] = {{kGbkTwin, "D:\\" + kUtf8Twin + " (GBK)\\job2.tesk"},
                               {kUtf8Twin, "D:\\" + kUtf8Twin + "\\job2.tesk"}};
  for (const auto& c : cases) pc.write(c.folder + "/job2.tesk", "OLD LINE\r\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    // A box left from the round before would break the count of one below.
    prompt.clear();
    messages.clear();
    dialogs.fileNames = {"job2.tesk"};
    // 32772 is the answer that overwrites, so the old line found after the cancel is not due to a
    // refused overwrite.
    asker.overwrite = 32772;
    ASSERT_EQ(driver.Transfer("COM7: Model 7\\Jobs\\Job 2: JOB2\\Measurement Data: 402 Block", kMeas2Data,
                              "D:\\" + c.folder, kPcFolder, kNoItem, 1),
              1);
    bool flowing = false;
    // Waits up to 6000 times 10 ms, about a minute, for the first received line, so that the
    // cancel hits a running flow and not its start. drain() can return several messages, hence
    // flowing keeps a true once seen.
    for (int i = 0; i < 6000 && !flowing; ++i) {
      for (const DriverMessage& m : queue.drain()) flowing = flowing || m.id == WM_TRANSFER_RECEIVED;
      if (!flowing) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(flowing) << "no line came";
    driver.CancelTransfer();
    // Read straight after CancelTransfer, without finish(), so the target must be settled by the
    // time that call returns.
    EXPECT_EQ(pc.read(c.folder + "/job2.tesk"), "OLD LINE\r\n");
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_NE(prompt.shown().front().text.find("cancelled; " + c.shown + " is as it was"), std::string::npos)
        << prompt.shown().front().text;
  }
}

TEST_F(OstraAnewTransferTest, AppendKeepsTheOldLinesFirstAndOverwriteLeavesOnlyTheNew) {
  SimulatedInstrument instrument(newerScenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs);
  ASSERT_TRUE(ready(driver));
  // 32773 appends and 32772 overwrites. The old file is written anew in each round, since the
  // append round leaves four lines, two old and two new, which would blur what the overwrite
  // replaced.
  for (int answer : {32773, 32772}) {
    pc.write("job2.tesk", "OLD LINE 1\r\nOLD LINE 2\r\n");
    asker.overwrite = answer;
    dialogs.fileNames = {"job2.tesk"};
    ASSERT_EQ(driver.Transfer(kFix2, kFix2Data, "D:\\", kDriveRoot, kNoItem, 0), 1);
    ASSERT_TRUE(finish(driver));
    EXPECT_EQ(pc.read("job2.tesk"),
              std::string(answer == 32773 ? "OLD LINE 1\r\nOLD LINE 2\r\n" : "") + kJob2Fixpoints);
  }
  // One question per round: append and overwrite are two answers to the same question.
  EXPECT_EQ(asker.overwriteQuestions, 2);
  EXPECT_EQ(asker.questions.back(), "D:\\job2.tesk\n\nFile does already exist. Should it be replaced?")
      << "the question names the file";
}

TEST_F(OstraAnewTransferTest, AMoveErasesThePartOnlyAfterTheWholeFlow) {
  SimulatedInstrument instrument(newerScenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs);
  ASSERT_TRUE(ready(driver));
  dialogs.fileNames = {"moved.tesk"};
  ASSERT_EQ(driver.Transfer(kFix2, kFix2Data, "D:\\", kDriveRoot, kNoItem, 1), 1);
  ASSERT_TRUE(finish(driver));
  EXPECT_EQ(pc.read("moved.tesk"), kJob2Fixpoints);
  instrument.stop();
  const std::string t = instrument.transcript();
  // The transcript writes the end mark as the four characters \x1A, hence the escaped backslash.
  // The PC's ? after it closes the flow, and the erase must come later: erasing sooner could lose
  // lines that have not reached the PC.
  const std::size_t end = t.find("IN: \\x1A\nPC: ?\n");
  // A move spells the part COORDS, while deleting the same node from the tree sends
  // JOB/ERASE/COORD/2, so the expected strings of the two tests differ on purpose of the commands,
  // not by chance.
  const std::size_t erase = t.find("PC: JOB/ERASE/COORDS/2\n");
  ASSERT_NE(end, std::string::npos) << t;
  ASSERT_NE(erase, std::string::npos) << t;
  EXPECT_LT(end, erase);
  EXPECT_TRUE(instrument.state()["jobs"][2]["fixpoints"].empty());
}

TEST_F(OstraAnewTransferTest, AReceivedCodeListReachesTheConverterAsTheInstrumentsLines) {
  SimulatedInstrument instrument(newerScenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs);
  ASSERT_TRUE(ready(driver));
  pc.write("roads.crf", "OLD DATABASE");
  // Answers the question whether roads.crf may be replaced, box 355 below. The file written above
  // brings it up; the next test has no such file and gets no such box.
  prompt.queue(platform::prompt::Answer::Yes);
  dialogs.fileNames = {"roads.crf"};
  ASSERT_EQ(driver.Transfer("COM7: Model 7\\Codelists\\Codelist 1: ROADS: 3 ", 0x10443, "D:\\", kDriveRoot, kNoItem, 0),
            1);
  ASSERT_TRUE(finish(driver));
  ASSERT_EQ(converter.imports.size(), 1u);
  // The converter is handed the received lines, with CRLF after each, and the final path as its
  // target. The recorder writes nothing there, so the old database must still be in place.
  EXPECT_EQ(converter.imports[0].bytes, "CL-1\r\nCL-2\r\nCL-3\r\n");
  EXPECT_EQ(converter.imports[0].target, "D:\\roads.crf");
  EXPECT_EQ(converter.imports[0].flags, 2);
  EXPECT_EQ(pc.read("roads.crf"), "OLD DATABASE") << "the converter, not the driver, replaces the database";
  EXPECT_EQ(prompt.shownIds(), std::vector<unsigned>{355});
  instrument.stop();
  // The code list is received under FORM/SET/1, although this test sets no format slot.
  EXPECT_NE(instrument.transcript().find("PC: FORM/SET/1\nIN: ?\nPC: CODE/RCV/1\nIN: ?\nPC: ?\nIN: CL-1\n"),
            std::string::npos);
}

TEST_F(OstraAnewTransferTest, AReceivedCodeListTheConverterRefusesLeavesNoDatabase) {
  SimulatedInstrument instrument(newerScenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs);
  // These steps are done by hand: the port item has to be in the tree before InsertTree can put
  // the instrument's nodes under it.
  ASSERT_TRUE(open(driver));
  port = tree.insertItem(kNoItem, "COM7", -1);
  ASSERT_EQ(driver.InsertTree(&tree, port), 1);
  // There is no roads.crf beforehand, so no replace question comes and 284 is the one box. A file
  // found at the end would be a leftover of the failed import.
  dialogs.fileNames = {"roads.crf"};
  ASSERT_EQ(driver.Transfer("COM7: Model 7\\Codelists\\Codelist 1: ROADS: 3 ", 0x10443, "D:\\", kDriveRoot, kNoItem, 0),
            1);
  ASSERT_TRUE(finish(driver));
  // The scenario's lines are no interchange records: the converter lists errors (284).
  EXPECT_EQ(prompt.shownIds(), std::vector<unsigned>{284});
  EXPECT_FALSE(exists("roads.crf"));
}

// A PC folder is no file to send: refused before the upload dialog, with its path as the
// user knows it.
TEST_F(OstraAnewTransferTest, AFolderIsRefusedAsASourceBeforeAnythingIsAsked) {
  SimulatedInstrument instrument(newerScenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs);
  ASSERT_TRUE(ready(driver));
  std::filesystem::create_directories(pc.file("f"));
  dialogs.calls.clear();
  // The folder is passed with 0x87, the same data as the files in the other sends, so the refusal
  // has to come from what is on the disk and not from the item's data.
  EXPECT_EQ(driver.Transfer("D:\\f", 0x87, "COM7: Model 7\\Jobs\\Job 2: JOB2", 0x20441, kNoItem, 0), 0);
  EXPECT_TRUE(dialogs.calls.empty()) << dialogs.calls.front();
  ASSERT_EQ(prompt.shown().size(), 1u);
  EXPECT_EQ(prompt.shown().front().text, "Error\nInvalid source file.\nD:\\f: it is a folder");
}

TEST_F(OstraAnewTransferTest, ATeskFixpointFileAndAnInterchangeCodeListArriveByteForByte) {
  SimulatedInstrument instrument(newerScenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs);
  ASSERT_TRUE(ready(driver));
  // The trailing blank of each line is part of the data and must survive the trip.
  const std::vector<std::string> points = {"110001+00000021 81..00+00001000 ", "110002+00000022 81..00+00002000 "};
  pc.write("pts.tesk", points[0] + "\r\n" + points[1] + "\r\n");
  dialogs.formatSlot = 1;
  ASSERT_EQ(driver.Transfer("D:\\pts.tesk", 0x87, "COM7: Model 7\\Jobs\\Job 2: JOB2", 0x20441, kNoItem, 0), 1);
  ASSERT_TRUE(finish(driver));
  // back() is read before the code list is sent, while the fixpoint file's upload dialog is still
  // the last one recorded.
  EXPECT_EQ(dialogs.calls.back(),
            "uploadWithFormat Fixpoint File: D:\\pts.tesk | COM7: Model 7\\Jobs | 2 | 100")
      << "a Tesk file preselects format 100";

  const std::vector<std::string> codes = {"IVRA CODE LIST", "CODE,100,KERB", "CODE,200,TREE"};
  pc.write("roads.ivr", codes[0] + "\r\n" + codes[1] + "\r\n" + codes[2] + "\r\n");
  ASSERT_EQ(driver.Transfer("D:\\roads.ivr", 0x87, "COM7: Model 7\\Codelists\\Codelist 1: ROADS: 3 ", 0x10443, kNoItem, 0),
            1);
  ASSERT_TRUE(finish(driver));
  EXPECT_TRUE(prompt.shown().empty());
  // The list was called ROADS; the send renames it after the file's stem, and both the driver's
  // entry and the instrument's state must follow.
  EXPECT_EQ(driver.codeLists()[0].name, "roads");
  instrument.stop();
  const json state = instrument.state();
  EXPECT_EQ(state["jobs"][2]["fixpoints"], json(points));
  EXPECT_EQ(state["codeLists"][0]["lines"], json(codes));
  EXPECT_EQ(state["codeLists"][0]["name"], "roads");
  const std::string t = instrument.transcript();
  // A fixpoint send says COORD where a receive says COORDS. The 1 in FORM/SET/1 is the slot chosen
  // in the dialog.
  EXPECT_NE(t.find("PC: FORM/SET/1\nIN: ?\nPC: JOB/SND/COORD/2\nIN: ?\n"), std::string::npos) << t;
  // The name goes out before the lines, and the format is selected again between the two, so
  // FORM/SET/1 is expected twice.
  EXPECT_NE(t.find("PC: FORM/SET/1\nIN: ?\nPC: CODE/SET/roads/1\nIN: ?\nPC: FORM/SET/1\nIN: ?\nPC: CODE/SND/1\n"),
            std::string::npos)
      << t;
}

// A code list, a job and a format written in code page 936 (as the instrument reads them)
// arrive byte for byte; the simulated instrument keeps and reports what it received.
TEST_F(OstraAnewTransferTest, ChineseCodeListsJobsAndFormatsArriveByteForByte) {
  SimulatedInstrument instrument(newerScenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs);
  ASSERT_TRUE(ready(driver));
  // 道路 (road), 测试 (test), 点号 (point number) in GBK.
  const std::vector<std::string> codes = {"IVRA CODE LIST", "CODE,100,\xB5\xC0\xC2\xB7"};
  // The literal is split because a hex escape takes in all hex digits that follow: \xD40021 would
  // be a single escape, too large for a char.
  const std::vector<std::string> points = {"110001+\xB2\xE2\xCA\xD4" "0021 81..00+00001000 "};
  const std::vector<std::string> fields = {"FIELD \xB5\xE3\xBA\xC5 1 16"};
  pc.write("roads.ivr", codes[0] + "\r\n" + codes[1] + "\r\n");
  pc.write("pts.tesk", points[0] + "\r\n");
  // The first line does not travel, so the expected state holds the contents of fields alone.
  pc.write("mine.frt", "@frt_orig\r\n" + fields[0] + "\r\n");
  const struct {
    const char* source;
    const char* target;
    int targetData;
    int formatSlot;
  } sends[] = {
      {"D:\\roads.ivr", "COM7: Model 7\\Codelists\\Codelist 1: ROADS: 3 ", 0x10443, 0},
      {"D:\\pts.tesk", "COM7: Model 7\\Jobs\\Job 2: JOB2", 0x20441, 1},
      {"D:\\mine.frt", "COM7: Model 7\\Formats\\Format File 2: ROAD", 0x30440, 0},
  };
  // The sends run one after the other on the same driver, so each one also shows that the one
  // before left it ready.
  for (const auto& send : sends) {
    dialogs.formatSlot = send.formatSlot;
    ASSERT_EQ(driver.Transfer(send.source, 0x87, send.target, send.targetData, kNoItem, 0), 1) << send.source;
    ASSERT_TRUE(finish(driver)) << send.source;
  }
  EXPECT_TRUE(prompt.shown().empty());
  instrument.stop();
  const json state = instrument.state();
  // state is const, and looking up a missing key in a const json is undefined, so the test has to
  // stop here if no state came.
  ASSERT_TRUE(state.is_object()) << "the state was written";
  // JSON strings are UTF-8 and cannot hold raw GBK, so the stored lines are turned back into the
  // received bytes before they are compared.
  const auto received = [](const json& lines) {
    std::vector<std::string> out;
    for (const json& line : lines) out.push_back(simulator::bytesOf(line));
    return out;
  };
  EXPECT_EQ(received(state["codeLists"][0]["lines"]), codes);
  EXPECT_EQ(received(state["jobs"][2]["fixpoints"]), points);
  EXPECT_EQ(received(state["formats"][3]["lines"]), fields);
  EXPECT_NE(instrument.transcript().find("PC: CODE,100,\\xB5\\xC0\\xC2\\xB7"), std::string::npos)
      << "the transcript shows the bytes";
}

TEST_F(OstraAnewTransferTest, AFormatFileArrivesWithoutItsFirstLine) {
  SimulatedInstrument instrument(newerScenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs);
  ASSERT_TRUE(ready(driver));
  // The first line goes whatever follows the mark: here it is 1.0, in the Chinese test there is
  // nothing.
  pc.write("mine.frt", "@frt_orig 1.0\r\nFIELD PT 1 16\r\nFIELD E 17 16\r\n");
  ASSERT_EQ(driver.Transfer("D:\\mine.frt", 0x87, "COM7: Model 7\\Formats\\Format File 2: ROAD", 0x30440, kNoItem, 0),
            1);
  ASSERT_TRUE(finish(driver));
  EXPECT_TRUE(prompt.shown().empty());
  instrument.stop();
  EXPECT_EQ(instrument.state()["formats"][3]["lines"], json::array({"FIELD PT 1 16", "FIELD E 17 16"}));
  const std::string t = instrument.transcript();
  EXPECT_EQ(t.find("@frt_orig"), std::string::npos);
  // The first FIELD line must follow the reply to FORM/SND directly, so no blank line may stand in
  // for the dropped one.
  EXPECT_NE(t.find("PC: FORM/SND/3\nIN: ?\nPC: FIELD PT 1 16\n"), std::string::npos) << t;
}

TEST_F(OstraAnewTransferTest, RefusedTargetsReturnFalseAndFreeTheDrive) {
  SimulatedInstrument instrument(newerScenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs);
  ASSERT_TRUE(ready(driver));
  pc.write("roads.ivr", "IVRA\r\n");
  pc.write("mine.frt", "@frt_orig\r\nX\r\n");
  pc.write("pts.tesk", "110001+00000021 81..00+00001000 \r\n");
  struct Case {
    const char* source;
    const char* target;
    int targetData;
    // Id of the one box the refusal shows.
    unsigned textId;
  } cases[] = {
      {"D:\\roads.ivr", "COM7: Model 7\\Jobs\\Job 1: JOB1", 0x10441, 210},
      {"D:\\mine.frt", "COM7: Model 7\\Formats", 0x449, 212},
      {"D:\\pts.tesk", "COM7: Model 7\\Formats\\Format File 1: MINE", 0x20441, 208},
  };
  for (const Case& c : cases) {
    prompt.clear();
    // Busy and done are counted for each case, so the messages of the case before must go.
    messages.clear();
    EXPECT_EQ(driver.Transfer(c.source, 0x87, c.target, c.targetData, kNoItem, 0), 0) << c.target;
    EXPECT_EQ(prompt.shownIds(), std::vector<unsigned>{c.textId}) << c.target;
    // A refusal still marks the drive busy first, so exactly one done has to follow; without it
    // the drive would stay busy.
    EXPECT_EQ(count(WM_DRIVE_BUSY), 1u);
    EXPECT_EQ(count(WM_DRIVE_DONE), 1u) << "the drive marked busy is freed";
  }
  // An empty file is of no format: the box names the kind the target takes, and the file.
  pc.write("empty.crf", "");
  pc.write("empty.frt", "");
  const Case empty[] = {
      {"D:\\empty.crf", "COM7: Model 7\\Codelists\\Codelist 1: ROADS: 3 ", 0x10443, 214},
      {"D:\\empty.frt", "COM7: Model 7\\Formats\\Format File 1: MINE", 0x20441, 902},
  };
  for (const Case& c : empty) {
    prompt.clear();
    EXPECT_EQ(driver.Transfer(c.source, 0x87, c.target, c.targetData, kNoItem, 0), 0) << c.target;
    ASSERT_EQ(prompt.shownIds(), std::vector<unsigned>{c.textId}) << c.target;
    EXPECT_NE(prompt.shown().front().text.find(c.source), std::string::npos) << prompt.shown().front().text;
    // An empty file must not be taken for a fixpoint file, which on a format node is refused with
    // a different box, 208 above.
    EXPECT_EQ(prompt.shown().front().text.find("fixpoint"), std::string::npos) << prompt.shown().front().text;
  }
  instrument.stop();
  // SND is part of JOB/SND, CODE/SND and FORM/SND, so this one search covers sends of all three
  // kinds.
  EXPECT_EQ(instrument.transcript().find("SND"), std::string::npos);
}

TEST_F(OstraAnewTransferTest, NamesThatCannotTravelAreRefusedBeforeAnyByteGoesOut) {
  // Cases with a null typed take the name from the file's stem, the others from the user's input.
  // A comma, a carriage return and a name of 17 letters are tried by both routes.
  struct Case {
    const char* file;          // the PC file's name
    const char* typed;         // what the user types for an unnamed job, or null
  } cases[] = {
      {"a,b.ivr", nullptr},
      {"x\ry.ivr", nullptr},
      {"ABCDEFGHIJKLMNOPQ.ivr", nullptr},
      {"pts.tesk", "bad,name"},
      {"pts.tesk", "line\rbreak"},
      {"pts.tesk", "ABCDEFGHIJKLMNOPQ"},
  };
  for (const Case& c : cases) {
    // A new simulator for each case limits the transcript to that case, so the searches below
    // cannot hit the traffic of another.
    SimulatedInstrument instrument(newerScenario(), "COM7");
    ASSERT_TRUE(instrument.started());
    prompt.clear();
    COstraAnew driver(host, &dialogs);
    ASSERT_TRUE(ready(driver));
    const std::string source = std::string("D:\\") + c.file;
    pc.write(c.file, c.typed ? "110001+00000021 81..00+00001000 \r\n" : "IVRA\r\n");
    asker.name = c.typed ? std::optional<std::string>(c.typed) : std::nullopt;
    const bool job = c.typed != nullptr;
    // Job 3 is an empty slot, so the driver has to ask for a name; the code list takes its name
    // from the file.
    const int result = job ? driver.Transfer(source, 0x87, "COM7: Model 7\\Jobs\\Job 3: <empty>", 0x30441, kNoItem, 0)
                           : driver.Transfer(source, 0x87, "COM7: Model 7\\Codelists\\Codelist 1: ROADS: 3 ", 0x10443,
                                             kNoItem, 0);
    EXPECT_EQ(result, 0) << c.file;
    EXPECT_TRUE(boxNames("COM7")) << c.file;
    instrument.stop();
    const std::string t = instrument.transcript();
    // The opening itself wakes the instrument with a. The search therefore starts at the format
    // listing, which comes after that, and finds a later wake-up alone.
    EXPECT_EQ(t.find("PC: a\n", t.find("PC: FORM/CONF/LIST")), std::string::npos) << c.file << ": the instrument was woken";
    // SET/ is in CODE/SET/ and FORM/SET/ alike, so neither a name nor a format choice may have
    // been sent.
    EXPECT_EQ(t.find("SET/"), std::string::npos) << c.file;
  }
}

TEST_F(OstraAnewTransferTest, AJobNameInCodePage936NamesTheReceivedFile) {
  json s = newerScenario();
  // Makes the simulator report its names in GBK; the scenario's JSON itself stays UTF-8.
  s["names"] = "gbk";
  s["jobs"][2]["name"] = "作业二";
  SimulatedInstrument instrument(s, "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs);
  ASSERT_TRUE(ready(driver));
  // The node's path carries the name as the instrument gives it, in GBK, while the PC file is
  // expected under the UTF-8 name. No file name is set for the dialog, so the one used comes from
  // the job.
  const std::string node = "COM7: Model 7\\Jobs\\Job 2: " + platform::text::utf8ToGbk("作业二") + "\\Fixpoints: 2 Block";
  ASSERT_EQ(driver.Transfer(node, kFix2Data, "D:\\", kDriveRoot, kNoItem, 0), 1);
  ASSERT_TRUE(finish(driver));
  EXPECT_EQ(pc.read("作业二"), kJob2Fixpoints);
}

TEST_F(OstraAnewTransferTest, AFormatChoiceOfMinusOneIsNeverSent) {
  SimulatedInstrument instrument(newerScenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs);
  ASSERT_TRUE(ready(driver));
  dialogs.formatSlot = -1;
  // The refusal has to come before the receive command. JOB2 below is the name the file would take
  // from the job, as in the test above.
  EXPECT_EQ(driver.Transfer(kMeas2, kMeas2Data, "D:\\", kDriveRoot, kNoItem, 0), 0);
  EXPECT_TRUE(boxNames("COM7"));
  EXPECT_FALSE(exists("JOB2"));
  instrument.stop();
  EXPECT_EQ(instrument.transcript().find("FORM/SET/-1"), std::string::npos);
  EXPECT_EQ(instrument.transcript().find("JOB/RCV"), std::string::npos);
}

}  // namespace
}  // namespace drivers

namespace drivers {
namespace {

// Items numbered out of order: every erase names the entry's own number.
json gappedScenario() {
  json s = newerScenario();
  // The second list has index 1 but number 9, so an erase by position or by a running count would
  // send a wrong command.
  s["codeLists"] = json::array({{{"number", 4}, {"name", "A"}, {"lines", json::array()}},
                                {{"number", 9}, {"name", "B"}, {"lines", json::array()}}});
  // 5 stands before 2: the erases are expected in the listed order, not sorted by number.
  s["jobs"] = json::array({{{"number", 5}, {"name", "J5"}}, {{"number", 2}, {"name", "J2"}}});
  s["formats"] = json::array({{{"number", 0}, {"name", "STD"}}, {{"number", 1}, {"name", "TESK"}},
                              {{"number", 6}, {"name", "F6"}, {"third", 1}, {"fourth", 1}},
                              {{"number", 8}, {"name", "F8"}, {"third", 1}, {"fourth", 1}}});
  return s;
}

TEST_F(OstraAnewTransferTest, FolderErasesUseEachEntrysOwnNumber) {
  struct Case {
    const char* folder;
    TreeItemData data;
    // Commands and replies in one string, so the erases must follow one another directly, each
    // after the ? that answers the one before.
    const char* commands;
  } cases[] = {
      {"Codelists", 0x44B, "PC: CODE/ERASE/4\nIN: ?\nPC: CODE/ERASE/9\nIN: ?\n"},
      {"Jobs", 0x441, "PC: JOB/ERASE/5\nIN: ?\nPC: JOB/ERASE/2\nIN: ?\n"},
      {"Formats", 0x449, "PC: FORM/ERASE/6\nIN: ?\nPC: FORM/ERASE/8\nIN: ?\n"},
  };
  for (const Case& c : cases) {
    SimulatedInstrument instrument(gappedScenario(), "COM7");
    ASSERT_TRUE(instrument.started());
    COstraAnew driver(host, &dialogs);
    ASSERT_TRUE(ready(driver));
    prompt.queue(platform::prompt::Answer::Yes);
    TreeItem folder = kNoItem;
    // Folders are found by their exact text; without a match folder stays kNoItem.
    for (TreeItem f : tree.children(port))
      if (tree.text(f) == c.folder) folder = f;
    ASSERT_EQ(driver.Delete(std::string("COM7: Model 7\\") + c.folder, folder), 1) << c.folder;
    instrument.stop();
    const std::string t = instrument.transcript();
    EXPECT_NE(t.find(c.commands), std::string::npos) << c.folder << "\n" << t;
    EXPECT_EQ(t.find("FORM/ERASE/0"), std::string::npos);
    EXPECT_EQ(t.find("FORM/ERASE/1\n"), std::string::npos) << "slots 0 and 1 are never erased";
    // Formats ends without children although slots 0 and 1 are still on the instrument, since
    // those two have no item in the tree.
    EXPECT_TRUE(tree.children(folder).empty()) << c.folder << " is refreshed empty";
  }
}

TEST_F(OstraAnewTransferTest, DeletingEverythingErasesCodeListsJobsThenFormats) {
  SimulatedInstrument instrument(gappedScenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs);
  ASSERT_TRUE(ready(driver));
  prompt.queue(platform::prompt::Answer::Yes);
  ASSERT_EQ(driver.Delete("COM7: Model 7", port), 1);
  // One question, 262, covers all three kinds.
  EXPECT_EQ(prompt.shownIds(), std::vector<unsigned>{262});
  instrument.stop();
  const std::string t = instrument.transcript();
  // Each of the three strings ends in the new listing of its kind, so a kind is read again before
  // the next one is erased.
  const std::size_t codes = t.find("PC: CODE/ERASE/4\nIN: ?\nPC: CODE/ERASE/9\nIN: ?\nPC: CODE/CONF/LIST\n");
  const std::size_t jobs = t.find("PC: JOB/ERASE/5\nIN: ?\nPC: JOB/ERASE/2\nIN: ?\nPC: JOB/CONF/LIST\n");
  const std::size_t formats = t.find("PC: FORM/ERASE/6\nIN: ?\nPC: FORM/ERASE/8\nIN: ?\nPC: FORM/CONF/LIST\n");
  ASSERT_NE(codes, std::string::npos) << t;
  ASSERT_NE(jobs, std::string::npos) << t;
  ASSERT_NE(formats, std::string::npos) << t;
  EXPECT_LT(codes, jobs);
  EXPECT_LT(jobs, formats);
}

TEST_F(OstraAnewTransferTest, AnItemEraseNamesItsKindAndTheFixpointPartSaysCoord) {
  SimulatedInstrument instrument(newerScenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs);
  ASSERT_TRUE(ready(driver));
  // Child 0 of the port is Codelists and child 1 is Jobs; index 1 under Jobs is Job 2, whose child
  // 0 is the fixpoint part.
  const TreeItem job2 = tree.children(tree.children(port)[1])[1];
  const TreeItem fix2 = tree.children(job2)[0];
  prompt.queue(platform::prompt::Answer::No);
  // Delete returns 1 for a No as well, so the result does not tell whether something was erased;
  // the transcript does.
  ASSERT_EQ(driver.Delete(kFix2, fix2), 1) << "No does nothing";
  prompt.queue(platform::prompt::Answer::Yes);
  ASSERT_EQ(driver.Delete(kFix2, fix2), 1);
  instrument.stop();
  const std::string t = instrument.transcript();
  EXPECT_NE(t.find("PC: JOB/ERASE/COORD/2\nIN: ?\n"), std::string::npos) << t;
  // The outer search starts one character past the first hit, so a second erase, such as one sent
  // despite the No, would be found.
  EXPECT_EQ(t.find("JOB/ERASE/COORD/2", t.find("JOB/ERASE/COORD/2") + 1), std::string::npos) << "asked once";
}

TEST_F(OstraAnewTransferTest, RenameSendsTheNamingCommandAndRefusesABadName) {
  SimulatedInstrument instrument(newerScenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs);
  ASSERT_TRUE(ready(driver));
  const TreeItem list1 = tree.children(tree.children(port)[0])[0];
  // Rename takes a whole new path whose last component is the bare name. The item's text keeps its
  // number and count round that name, as the next line shows.
  EXPECT_EQ(driver.Rename("COM7: Model 7\\Codelists\\Codelist 1: ROADS: 3 ", "COM7: Model 7\\Codelists\\KERBS", list1), 1);
  EXPECT_EQ(tree.text(list1), "Codelist 1: KERBS: 3 ");
  EXPECT_EQ(driver.Rename("COM7: Model 7\\Codelists\\Codelist 1: KERBS: 3 ", "COM7: Model 7\\Codelists\\A,B", list1), 0);
  EXPECT_TRUE(boxNames("COM7"));
  instrument.stop();
  const std::string t = instrument.transcript();
  EXPECT_NE(t.find("PC: CODE/SET/KERBS/1\nIN: ?\n"), std::string::npos);
  // The bad name has to be refused on the PC, before a command carries it.
  EXPECT_EQ(t.find("A,B"), std::string::npos);
}

TEST_F(OstraAnewTransferTest, TheUnattendedNamedFormatSelectsTheEntrysOwnNumber) {
  json s = newerScenario();
  // Road and ROAD both match road when case is ignored, but number 5 has a fourth of 2 and is
  // passed over for number 7. That entry sits at index 2, so FORM/SET/2 would mean a selection by
  // position.
  s["formats"] = json::array({{{"number", 0}, {"name", "STD"}, {"third", 1}, {"fourth", 1}},
                              {{"number", 5}, {"name", "Road"}, {"third", 1}, {"fourth", 2}},
                              {{"number", 7}, {"name", "ROAD"}, {"third", 1}, {"fourth", 1}}});
  SimulatedInstrument instrument(s, "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs);
  ASSERT_TRUE(ready(driver));
  driver.SetUnattended(2, "road", 1);
  pc.write("out.tesk", "OLD\r\n");
  // The target is a file path with 0x87 and not a folder, so the name is already given and no
  // dialog has to ask for it.
  ASSERT_EQ(driver.Transfer(kFix2, kFix2Data, "D:\\out.tesk", 0x87, kNoItem, 0), 1);
  ASSERT_TRUE(finish(driver));
  EXPECT_EQ(pc.read("out.tesk"), kJob2Fixpoints) << "dialog mode overwrites without asking";
  EXPECT_EQ(asker.overwriteQuestions, 0);
  EXPECT_TRUE(dialogs.calls.empty());
  instrument.stop();
  EXPECT_NE(instrument.transcript().find("PC: FORM/SET/7\nIN: ?\nPC: JOB/RCV/COORDS/2\n"), std::string::npos);
}

}  // namespace
}  // namespace drivers

namespace drivers {
namespace {

using testing::InitDialogRecorder;

// A code-list database the recorder's converter turns into an interchange file, noted in the
// dialog's list so the order shows.
class ConvertingConverter : public testing::RecordingConverter {
 public:
  // Keeps a reference, so the recorder has to outlive the converter.
  explicit ConvertingConverter(InitDialogRecorder& windows) : windows_(windows) {}
  int ClassifyFile(const std::string& path, int* kind, int* content) override {
    // Something must stand before the extension: x.crf has five characters and passes, .crf alone
    // has four and does not. The comparison is case-sensitive, so ROADS.CRF goes to the base
    // class.
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".crf") == 0) {
      *kind = 2;
      *content = 2;
      return 0;
    }
    return RecordingConverter::ClassifyFile(path, kind, content);
  }
  int ExportCodelistIvra(const std::string& crf, const std::string& ivr, int flags) override {
    // Recorded before the base call, so that convert stands in the list at the point where the
    // export begins.
    windows_.initCalls.push_back("convert");
    return RecordingConverter::ExportCodelistIvra(crf, ivr, flags);
  }

 private:
  InitDialogRecorder& windows_;
};

// windows is a fixture member and so outlives the drivers made in the test bodies, which are given
// a pointer to it. It gathers calls across drivers, so a test clears it before the step it checks.
class OstraAnewInitDialogTest : public testing::AsciiDriverTest {
 protected:
  InitDialogRecorder windows;
};

TEST_F(OstraAnewInitDialogTest, ListingShowsReadingDataAndHidesTheDialogAtTheEnd) {
  SimulatedInstrument instrument(newerScenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs, &windows);
  ASSERT_TRUE(ready(driver));
  const std::vector<std::string> shown = {"show 327/329", "line 2/371", "hide"};
  EXPECT_EQ(windows.initCalls, shown) << "woken on opening, the listing reads on the open port";
  windows.initCalls.clear();
  ASSERT_EQ(driver.RefreshTree(0, 0), 1);
  EXPECT_EQ(windows.initCalls, shown) << "a full refresh wakes the instrument again";
}

TEST_F(OstraAnewInitDialogTest, DeletesSayDeletingDataOnceAwake) {
  struct Case {
    const char* what;
    std::string path;
    std::size_t folder;  // index of the port node's child; npos: the port node itself
  } cases[] = {
      {"a code list", "COM7: Model 7\\Codelists\\Codelist 1: ROADS: 3 ", 0},
      {"everything", "COM7: Model 7", std::string::npos},
  };
  for (const Case& c : cases) {
    SimulatedInstrument instrument(newerScenario(), "COM7");
    ASSERT_TRUE(instrument.started());
    COstraAnew driver(host, &dialogs, &windows);
    ASSERT_TRUE(ready(driver));
    // Looked up after ready(), since each round has its own driver and its own tree nodes.
    const TreeItem item = c.folder == std::string::npos ? port : tree.children(tree.children(port)[c.folder])[0];
    // Drops the calls of the opening, so the expected list starts with the delete.
    windows.initCalls.clear();
    prompt.queue(platform::prompt::Answer::Yes);
    ASSERT_EQ(driver.Delete(c.path, item), 1) << c.what;
    // The refresh after the erase lists the instrument under the dialog again.
    EXPECT_EQ(windows.initCalls,
              (std::vector<std::string>{"show 327/329", "line 2/370", "hide", "show 327/329", "hide"}))
        << c.what;
    prompt.queue(platform::prompt::Answer::No);
    windows.initCalls.clear();
    // The result is 1 as for a Yes, so the empty call list is what shows that the question comes
    // before the wake-up.
    ASSERT_EQ(driver.Delete(c.path, item), 1) << c.what;
    EXPECT_TRUE(windows.initCalls.empty()) << c.what << ": No wakes nothing";
  }
}

TEST_F(OstraAnewInitDialogTest, ACodeListDatabaseIsConvertedUnderConvertingFile) {
  SimulatedInstrument instrument(newerScenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs, &windows);
  ConvertingConverter converting(windows);
  converting.exportBytes = "IVRA CODE LIST\r\nCODE,100,KERB\r\n";
  // Set before the opening, so that Transfer finds this converter. Its ClassifyFile goes by the
  // extension, which is why the plain word DATABASE will do as content.
  driver.SetConverter(&converting);
  ASSERT_TRUE(open(driver));
  port = tree.insertItem(kNoItem, "COM7", -1);
  ASSERT_EQ(driver.InsertTree(&tree, port), 1);
  pc.write("roads.crf", "DATABASE");
  // Drops the calls made by the opening and InsertTree, so the expected list starts with the
  // transfer.
  windows.initCalls.clear();
  ASSERT_EQ(driver.Transfer("D:\\roads.crf", 0x87, "COM7: Model 7\\Codelists\\Codelist 1: ROADS: 3 ", 0x10443, kNoItem,
                            0),
            1);
  ASSERT_TRUE(finish(driver));
  EXPECT_EQ(windows.initCalls,
            (std::vector<std::string>{"show 327/329", "line 1/411", "convert", "hide", "show 327/329", "hide"}))
      << "the dialog says so before the converter runs and is gone once the data flow starts; the refresh "
         "after the send lists the code lists under it again";
  // The export gets the PC path as it was passed to Transfer, and it runs once.
  EXPECT_EQ(converting.exports, std::vector<std::string>{"D:\\roads.crf"});
}

}  // namespace
}  // namespace drivers

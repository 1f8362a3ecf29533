// COstraAold against the simulator: waking and identification, the fixed tree with the four
// format slots, receives of the whole sets, and deleting everything in order.

#include "data-exchange/drivers/OstraAold.h"

#include "AsciiDriverHarness.h"

namespace drivers {
namespace {

using nlohmann::json;
using simulator::testing::SimulatedInstrument;

// One code list and one job, both numbered 0, and four formats numbered 0 to 3. The blank at the
// end of each point line is part of the data, and the byte-exact checks below depend on it.
json olderScenario() {
  return json::parse(R"({
    "endMark": "CRLF", "typeText": "182/Model 7", "formatSlot": 1, "conf180": "180/6",
    "codeLists": [{"number": 0, "lines": ["41+00000100 42+KERB", "41+00000200 42+TREE"]}],
    "jobs": [{"number": 0, "fixpoints": ["110001+00000001 81..00+00001000 ", "110002+00000002 81..00+00002000 "],
              "measurements": ["110001+00000001 21.324+00000000 "]}],
    "formats": [{"number": 0, "name": "STD"}, {"number": 1, "name": "TESK"},
                {"number": 2, "name": "MINE"}, {"number": 3, "name": "ROAD"}]
  })");
}

using OstraAoldTest = testing::AsciiDriverTest;

TEST_F(OstraAoldTest, WakesAndIdentifiesAsTheSeriesNumberSays) {
  // The digit after the slash picks the name: "180/6" gives Vint600 and "180/8" gives Vint800.
  // Everything before that last reply is the same for both.
  for (const char* conf180 : {"180/6", "180/8"}) {
    json s = olderScenario();
    s["conf180"] = conf180;
    SimulatedInstrument instrument(s, "COM7");
    ASSERT_TRUE(instrument.started());
    COstraAold driver(host, &dialogs);
    ASSERT_TRUE(open(driver));
    EXPECT_EQ(driver.instrumentName(), std::string(conf180) == "180/6" ? "Vint600" : "Vint800");
    EXPECT_EQ(driver.formatSlot(), 1);
    instrument.stop();
    // The two opening "c" get no reply, and the driver carries on with "b" and "a", which are
    // answered. The name comes from CONF/180, asked last, and not from the text that CONF/182
    // returns.
    EXPECT_EQ(instrument.transcript(),
              "PC: c\nPC: c\nPC: b\nIN: ?\nPC: a\nIN: ?\nPC: SET/177/0\nIN: ?\n"
              "PC: CONF/182\nIN: 182/Model 7\nPC: CONF/136\nIN: 136/1\nPC: CONF/180\nIN: " +
                  std::string(conf180) + "\n");
  }
}

TEST_F(OstraAoldTest, AConf180ReplyWithoutSlashFailsNamingThePort) {
  json s = olderScenario();
  // Without a slash there is no number to read, so opening fails, the port is closed again, and a
  // message has to name both the port and the command.
  s["conf180"] = "VINT";
  SimulatedInstrument instrument(s, "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAold driver(host, &dialogs);
  EXPECT_FALSE(open(driver));
  EXPECT_FALSE(driver.portOpen());
  EXPECT_TRUE(boxNames("COM7")) << "a box names the port";
  EXPECT_TRUE(boxNames("CONF/180"));
}

TEST_F(OstraAoldTest, TheTreeHasFixedNodesAndFormatSlotsTwoAndThree) {
  SimulatedInstrument instrument(olderScenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAold driver(host, &dialogs);
  ASSERT_TRUE(ready(driver));
  EXPECT_EQ(tree.text(port), "COM7: Vint600");
  EXPECT_EQ(tree.itemData(port), 0x441u);
  const auto nodes = tree.children(port);
  ASSERT_EQ(nodes.size(), 4u);
  // The first three nodes stand for whole sets, so their data has no item number in the upper 16
  // bits. Their order is also the order of the nodes in the tree.
  const std::pair<const char*, TreeItemData> fixed[] = {
      {"Codelist", 0x443}, {"Fixpoints", 0x443}, {"Measurement Data", 0x403}, {"Formats", 0x448}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(tree.text(nodes[i]), fixed[i].first);
    EXPECT_EQ(tree.itemData(nodes[i]), fixed[i].second) << fixed[i].first;
  }
  // Slots 0 and 1 are read but get no node. Slot 2 is therefore labelled "Format File 1" and keeps
  // its own number in the data: 0x20440 is 2 and 0x440.
  const auto formats = tree.children(nodes[3]);
  ASSERT_EQ(formats.size(), 2u);
  EXPECT_EQ(tree.text(formats[0]), "Format File 1: MINE");
  EXPECT_EQ(tree.itemData(formats[0]), 0x20440u);
  EXPECT_EQ(tree.text(formats[1]), "Format File 2: ROAD");
  EXPECT_EQ(tree.itemData(formats[1]), 0x30440u);
  ASSERT_EQ(driver.formats().size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(driver.formats()[static_cast<std::size_t>(i)].number, i);
    // Slots 0 and 1, the ones without a node, have 1 here and slots 2 and 3 have 2.
    EXPECT_EQ(driver.formats()[static_cast<std::size_t>(i)].third, i < 2 ? 1 : 2);
    EXPECT_EQ(driver.formats()[static_cast<std::size_t>(i)].fourth, 1);
  }
  instrument.stop();
  // Each slot is asked for by its number, from 0 to 3, in one unbroken run.
  EXPECT_NE(instrument.transcript().find("PC: CONF/FORM/0\nIN: STD\nPC: CONF/FORM/1\nIN: TESK\nPC: CONF/FORM/2\nIN: "
                                         "MINE\nPC: CONF/FORM/3\nIN: ROAD\n"),
            std::string::npos);
}

TEST_F(OstraAoldTest, FixpointsArriveByteExactAndAMoveErasesThemAfterwards) {
  SimulatedInstrument instrument(olderScenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAold driver(host, &dialogs);
  ASSERT_TRUE(ready(driver));
  dialogs.fileNames = {"fix.tesk"};
  // The slot chosen in the dialog has to reach the instrument as SET/136/3 before RCV/COORDS asks
  // for the points.
  dialogs.formatSlot = 3;
  // The last argument, 1, makes this a move: the points are erased on the instrument once they
  // have been received.
  ASSERT_EQ(driver.Transfer("COM7: Vint600\\Fixpoints", 0x443, "D:\\", 0x70, kNoItem, 1), 1);
  ASSERT_TRUE(finish(driver));
  EXPECT_EQ(pc.read("fix.tesk"), "110001+00000001 81..00+00001000 \r\n110002+00000002 81..00+00002000 \r\n");
  EXPECT_TRUE(prompt.shown().empty());
  instrument.stop();
  const std::string t = instrument.transcript();
  EXPECT_NE(t.find("PC: SET/136/3\nIN: ?\nPC: RCV/COORDS\nIN: ?\n"), std::string::npos) << t;
  // The \x1A ends the data. Erasing any earlier could lose points that had not arrived yet.
  EXPECT_LT(t.find("IN: \\x1A\n"), t.find("PC: ERASE/COORDS\n"));
  // The simulator's own state proves that the erase took place, which the order of the two texts
  // alone does not show.
  EXPECT_TRUE(instrument.state()["jobs"][0]["fixpoints"].empty());
}

TEST_F(OstraAoldTest, AReceivedCodeListReachesTheConverterAsTeskRecords) {
  SimulatedInstrument instrument(olderScenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAold driver(host, &dialogs);
  ASSERT_TRUE(ready(driver));
  dialogs.fileNames = {"codes.crf"};
  ASSERT_EQ(driver.Transfer("COM7: Vint600\\Codelist", 0x443, "D:\\", 0x70, kNoItem, 0), 1);
  ASSERT_TRUE(finish(driver));
  ASSERT_EQ(converter.imports.size(), 1u);
  // The converter is handed the received lines unchanged, each with its CRLF, along with the
  // target path built from the folder and the name given in the dialog.
  EXPECT_EQ(converter.imports[0].bytes, "41+00000100 42+KERB\r\n41+00000200 42+TREE\r\n");
  EXPECT_EQ(converter.imports[0].target, "D:\\codes.crf");
  instrument.stop();
  EXPECT_EQ(instrument.transcript().find("SET/136"), std::string::npos) << "no format slot for a code list";
}

TEST_F(OstraAoldTest, DeletingTheInstrumentNodeErasesCodeListFixpointsAndMeasurementsInOrder) {
  SimulatedInstrument instrument(olderScenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAold driver(host, &dialogs);
  ASSERT_TRUE(ready(driver));
  prompt.queue(platform::prompt::Answer::Yes);
  // One Yes covers all three sets: a single question (256) is shown, then the erases run in a
  // fixed order and the port is closed.
  ASSERT_EQ(driver.Delete("COM7: Vint600", port), 1);
  EXPECT_EQ(prompt.shownIds(), std::vector<unsigned>{256});
  EXPECT_FALSE(driver.portOpen());
  instrument.stop();
  EXPECT_NE(instrument.transcript().find("PC: ERASE/CODES\nIN: ?\nPC: ERASE/COORDS\nIN: ?\nPC: ERASE/OBSERV\nIN: ?\n"),
            std::string::npos);
  const json state = instrument.state();
  EXPECT_TRUE(state["codeLists"][0]["lines"].empty());
  EXPECT_TRUE(state["jobs"][0]["fixpoints"].empty());
  EXPECT_TRUE(state["jobs"][0]["measurements"].empty());
}

TEST_F(OstraAoldTest, TheInitiatingDialogSaysReadingDataThenDeletingData) {
  SimulatedInstrument instrument(olderScenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  testing::InitDialogRecorder windows;
  COstraAold driver(host, &dialogs, &windows);
  ASSERT_TRUE(ready(driver));
  EXPECT_EQ(windows.initCalls, (std::vector<std::string>{"show 327/329", "line 2/371", "hide"}));
  // Cleared before each step, so that each list holds the calls of one action only.
  windows.initCalls.clear();
  ASSERT_EQ(driver.RefreshTree(0, 0), 1);
  EXPECT_EQ(windows.initCalls, (std::vector<std::string>{"show 327/329", "line 2/371", "hide"}));
  windows.initCalls.clear();
  prompt.queue(platform::prompt::Answer::Yes);
  ASSERT_EQ(driver.Delete("COM7: Vint600\\Fixpoints", kNoItem), 1);
  // The refresh after the erase lists the formats under the dialog again.
  EXPECT_EQ(windows.initCalls,
            (std::vector<std::string>{"show 327/329", "line 2/370", "hide", "show 327/329", "hide"}));
}

TEST_F(OstraAoldTest, AFormatFileFillsItsSlotWithoutItsFirstLine) {
  SimulatedInstrument instrument(olderScenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAold driver(host, &dialogs);
  ASSERT_TRUE(ready(driver));
  pc.write("mine.frt", "@frt_orig 1.0\r\nFIELD PT 1 8\r\n");
  // The node says "Format File 2", but the number in 0x30440 is 3, so the lines land in
  // formats[3]. The "@frt_orig" line stays on the PC.
  ASSERT_EQ(driver.Transfer("D:\\mine.frt", 0x87, "COM7: Vint600\\Formats\\Format File 2: ROAD", 0x30440, kNoItem, 0), 1);
  ASSERT_TRUE(finish(driver));
  EXPECT_TRUE(prompt.shown().empty());
  instrument.stop();
  EXPECT_EQ(instrument.state()["formats"][3]["lines"], json::array({"FIELD PT 1 8"}));
  EXPECT_EQ(instrument.transcript().find("@frt_orig"), std::string::npos);
}

TEST_F(OstraAoldTest, CancellingTheOverwriteQuestionAsksForAnotherName) {
  SimulatedInstrument instrument(olderScenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAold driver(host, &dialogs);
  ASSERT_TRUE(ready(driver));
  pc.write("meas.tesk", "KEEP\r\n");
  dialogs.fileNames = {"meas.tesk", "meas2.tesk"};
  // An empty answer stands for Cancel. The driver then asks for a name again and gets
  // "meas2.tesk", which does not exist yet, so one overwrite question is all there is.
  asker.overwriteAnswers = {std::nullopt};
  ASSERT_EQ(driver.Transfer("COM7: Vint600\\Measurement Data", 0x403, "D:\\", 0x70, kNoItem, 0), 1);
  ASSERT_TRUE(finish(driver));
  EXPECT_EQ(asker.overwriteQuestions, 1);
  EXPECT_EQ(dialogs.calls.size(), 2u) << "the download dialog came again";
  EXPECT_EQ(pc.read("meas.tesk"), "KEEP\r\n");
  EXPECT_EQ(pc.read("meas2.tesk"), "110001+00000001 21.324+00000000 \r\n");
}

TEST_F(OstraAoldTest, ARefusedTargetReturnsFalseAndFreesTheDrive) {
  SimulatedInstrument instrument(olderScenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAold driver(host, &dialogs);
  ASSERT_TRUE(ready(driver));
  pc.write("pts.tesk", "110001+00000021 81..00+00001000 \r\n");
  // A file of fixpoints is dropped on the code list. It is refused with message 202 before any SND
  // command goes out.
  EXPECT_EQ(driver.Transfer("D:\\pts.tesk", 0x87, "COM7: Vint600\\Codelist", 0x443, kNoItem, 0), 0);
  EXPECT_EQ(prompt.shownIds(), std::vector<unsigned>{202});
  // Even a refused transfer sends the busy message and then the done message; without the second
  // the drive would stay marked as busy.
  std::vector<unsigned> want{WM_DRIVE_BUSY, WM_DRIVE_DONE};
  EXPECT_EQ(ids(), want);
  instrument.stop();
  EXPECT_EQ(instrument.transcript().find("SND"), std::string::npos);
}

}  // namespace
}  // namespace drivers

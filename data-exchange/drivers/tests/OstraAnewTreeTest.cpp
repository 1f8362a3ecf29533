// COstraAnew against the simulator: identification and waking transcripts, the sub-tree's
// texts and values, a refresh that keeps unchanged nodes, and listings that fail or end by
// repetition.

#include "data-exchange/drivers/OstraAnew.h"

#include "AsciiDriverHarness.h"
#include "platform/text/Codepage.h"

namespace drivers {
namespace {

using nlohmann::json;
using simulator::testing::SimulatedInstrument;
using testing::newerScenario;

// Holds an item's text, data and children by value and no item handle, so a snapshot taken before
// a refresh can still be compared after it.
struct Node {
  std::string text;
  TreeItemData data;
  std::vector<Node> children;
};

// Walks depth first and keeps the tree's child order, so comparing two snapshots also notices
// nodes that changed places.
Node snapshot(const MemoryTree& tree, TreeItem item) {
  Node n{tree.text(item), tree.itemData(item), {}};
  for (TreeItem child : tree.children(item)) n.children.push_back(snapshot(tree, child));
  return n;
}

// Compares in order, node by node. `where` grows by one text per level, so a failure shows the
// path to the node.
void expectTree(const Node& got, const Node& want, const std::string& where) {
  EXPECT_EQ(got.text, want.text) << where;
  EXPECT_EQ(got.data, want.data) << where << " " << want.text;
  // This has to be an ASSERT, because the loop below indexes both lists by the size of `want`. It
  // leaves only the current call, so the siblings of a failing node are still compared.
  ASSERT_EQ(got.children.size(), want.children.size()) << where << " " << want.text;
  for (std::size_t i = 0; i < want.children.size(); ++i)
    expectTree(got.children[i], want.children[i], where + "/" + want.text);
}

using OstraAnewTreeTest = testing::AsciiDriverTest;

TEST_F(OstraAnewTreeTest, TheSubTreeHasTheTextsAndValuesOfTheListing) {
  SimulatedInstrument instrument(newerScenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs);
  ASSERT_TRUE(ready(driver));
  EXPECT_EQ(driver.instrumentName(), "Model 7");
  EXPECT_EQ(driver.formatSlot(), 2);
  EXPECT_FALSE(driver.portOpen());
  // The upper 16 bits of the data hold the instrument's number of the item, and a job's parts
  // carry the number of their job: 0x20443 is 2 and 0x443, the fixpoints of job 2. Format labels
  // are one lower than the number, since 0 and 1 are hidden: number 2 is "Format File 1" with data
  // 0x20441.
  const Node want{
      "COM7: Model 7",
      0x441,
      {{"Codelists", 0x44B, {{"Codelist 1: ROADS: 3 ", 0x10443, {}}, {"Codelist 2: <empty>: 1 ", 0x20443, {}}}},
       {"Jobs",
        0x441,
        {{"Job 1: JOB1", 0x10441, {{"Fixpoints: 2 Block", 0x10443, {}}, {"Measurement Data: 3 Block", 0x10403, {}}}},
         {"Job 2: JOB2", 0x20441, {{"Fixpoints: 2 Block", 0x20443, {}}, {"Measurement Data: 2 Block", 0x20403, {}}}},
         {"Job 3: <empty>", 0x30441, {}}}},
       {"Formats",
        0x449,
        {{"Format File 1: MINE", 0x20441, {}}, {"Format File 2: ROAD", 0x30440, {}}, {"Format File 3: <empty>", 0x40441, {}}}}}};
  expectTree(snapshot(tree, port), want, "");
  ASSERT_EQ(driver.formats().size(), 5u) << "formats 0 and 1 are listed but not shown";
  EXPECT_EQ(driver.formats()[0].name, "STD");
  ASSERT_EQ(driver.jobs().size(), 3u);
  EXPECT_EQ(driver.jobs()[2].number, 3) << "the unnamed job comes last";
}

TEST_F(OstraAnewTreeTest, WakingAndIdentificationTranscripts) {
  for (int conf137 : {1, 0}) {
    json s = newerScenario();
    s["conf137"] = conf137;
    SimulatedInstrument instrument(s, "COM7");
    ASSERT_TRUE(instrument.started());
    {
      // The inner block destroys the driver before the simulator stops, so anything sent while
      // closing would show up in the transcript compared below.
      COstraAnew driver(host, &dialogs);
      ASSERT_TRUE(open(driver));
    }
    instrument.stop();
    const std::string wake =
        "PC: a\nIN: ?\nPC: GET/I/WI12\nIN: WI12+0000\nPC: c\nIN: ?\nPC: c\nIN: ?\n"
        "PC: CONF/182\nIN: 182/Model 7\nPC: CONF/136\nIN: 136/2\n";
    // With setting 137 at 0 the driver switches it to 1 for the type question, asks WI12 again in
    // between, and then puts the 0 back. An instrument already at 1 gets no SET at all.
    const std::string identify =
        conf137 != 0 ? "PC: CONF/137\nIN: 137/1\nPC: GET//WI13\nIN: WI13+0000Model 7   \n"
                     : "PC: CONF/137\nIN: 137/0\nPC: SET/137/1\nIN: ?\nPC: GET/I/WI12\nIN: WI12+0000\n"
                       "PC: GET//WI13\nIN: WI13+0000Model 7   \nPC: SET/137/0\nIN: ?\n";
    EXPECT_EQ(instrument.transcript(), wake + identify) << conf137;
  }
}

TEST_F(OstraAnewTreeTest, ATypeReplyWithoutPlusIsTakenWhole) {
  json s = newerScenario();
  // The usual reply is "WI13+0000Model 7   ", of which only "Model 7" becomes the name. Here there
  // is no '+' to cut at, so the reply itself has to be the name.
  s["wi13"] = "Model 9";
  SimulatedInstrument instrument(s, "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs);
  ASSERT_TRUE(open(driver));
  EXPECT_EQ(driver.instrumentName(), "Model 9");
}

TEST_F(OstraAnewTreeTest, AConf137ReplyWithoutSlashFailsIdentification) {
  json s = newerScenario();
  s["faults"] = json::array({{{"command", "CONF/137"}, {"kind", "reply"}, {"reply", "137"}}});
  SimulatedInstrument instrument(s, "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs);
  EXPECT_FALSE(open(driver));
  EXPECT_FALSE(driver.portOpen());
  instrument.stop();
  // The type question would come right after the CONF/137 reply. Its absence shows that the driver
  // gave up at the bad reply instead of going on with a guess.
  EXPECT_EQ(instrument.transcript().find("GET//WI13"), std::string::npos);
}

TEST_F(OstraAnewTreeTest, ARefreshAfterAChangeKeepsTheUnchangedNodes) {
  SimulatedInstrument instrument(newerScenario(), "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs);
  ASSERT_TRUE(ready(driver));
  // These are item handles, not texts: equal lists later mean that the nodes stayed, not that
  // equal ones were inserted anew. Index 0 is Codelists, 1 Jobs and 2 Formats.
  const auto folders = tree.children(port);
  ASSERT_EQ(folders.size(), 3u);
  const auto jobsBefore = tree.children(folders[1]);
  const auto job1Parts = tree.children(jobsBefore[0]);
  const auto codeListsBefore = tree.children(folders[0]);
  // The measurements of job 1 are erased on the instrument; the tree is refreshed.
  prompt.queue(platform::prompt::Answer::Yes);
  ASSERT_EQ(driver.Delete("COM7: Model 7\\Jobs\\Job 1: JOB1\\Measurement Data: 3 Block", job1Parts[1]), 1);
  EXPECT_EQ(tree.children(port), folders);
  EXPECT_EQ(tree.children(folders[1]), jobsBefore);
  EXPECT_EQ(tree.children(jobsBefore[0]), job1Parts);
  // The handle is the one from before the erase, so the new count was written into the existing
  // node.
  EXPECT_EQ(tree.text(job1Parts[1]), "Measurement Data: 0 Block");
  EXPECT_EQ(tree.children(folders[0]), codeListsBefore);
  // A full refresh keeps everything too.
  ASSERT_EQ(driver.RefreshTree(0, 0), 1);
  EXPECT_EQ(tree.children(folders[1]), jobsBefore);
  EXPECT_EQ(tree.children(folders[2]).size(), 3u);
  instrument.stop();
  EXPECT_NE(instrument.transcript().find("PC: JOB/ERASE/OBSERV/1\nIN: ?\n"), std::string::npos);
}

TEST_F(OstraAnewTreeTest, AListingAskedTwiceFailsAndLeavesARefreshedTreeAsItWas) {
  json s = newerScenario();
  // The second and third "JOB/CONF/LIST" (the refresh's) are answered '?'.
  s["faults"] = json::array({{{"command", "JOB/CONF/LIST"}, {"kind", "reply"}, {"reply", "?"}, {"skip", 1}, {"times", 2}}});
  SimulatedInstrument instrument(s, "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs);
  ASSERT_TRUE(ready(driver));
  // The snapshot compares texts and data, `jobs` below compares handles. A tree torn down and
  // rebuilt with the same content would pass the first check but not the second.
  const Node before = snapshot(tree, port);
  const auto jobs = tree.children(tree.children(port)[1]);
  driver.RefreshTree(0, 0);
  expectTree(snapshot(tree, port), before, "after the refresh");
  EXPECT_EQ(tree.children(tree.children(port)[1]), jobs);
  EXPECT_EQ(driver.jobs().size(), 3u) << "the last good listing stays";
  instrument.stop();
  const std::string t = instrument.transcript();
  // One unbroken stretch of transcript: the repeat follows the first '?' directly, with no waking
  // or other command in between.
  EXPECT_NE(t.find("PC: JOB/CONF/LIST\nFAULT: reply\nIN: ?\nPC: JOB/CONF/LIST\nFAULT: reply\nIN: ?\n"),
            std::string::npos)
      << t;
}

TEST_F(OstraAnewTreeTest, AListingAskedTwiceWhileBuildingEmptiesTheInstrumentNode) {
  json s = newerScenario();
  // Without a "skip" the fault hits the very first listing of the formats and its repeat, so the
  // tree fails while it is being built.
  s["faults"] = json::array({{{"command", "FORM/CONF/LIST"}, {"kind", "reply"}, {"reply", "?"}, {"times", 2}}});
  SimulatedInstrument instrument(s, "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs);
  ASSERT_TRUE(open(driver));
  // The test inserts the node and calls InsertTree itself, because the 0 it returns is part of
  // what is checked.
  const TreeItem node = tree.insertItem(kNoItem, "COM7", -1);
  EXPECT_EQ(driver.InsertTree(&tree, node), 0);
  // Only the format listing fails, yet no code list or job may stay behind, and the node keeps its
  // bare port name without ": Model 7".
  EXPECT_TRUE(tree.children(node).empty());
  EXPECT_EQ(tree.text(node), "COM7");
}

TEST_F(OstraAnewTreeTest, AListingThatRepeatsItsLastLineEndsThereWithoutADuplicate) {
  json s = newerScenario();
  s["listEnd"] = "repeat";
  SimulatedInstrument instrument(s, "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs);
  ASSERT_TRUE(ready(driver));
  // The counts equal those of a listing that ends normally. Had the repeated line been taken as an
  // entry, they would be 3, 4 and 6.
  EXPECT_EQ(driver.codeLists().size(), 2u);
  EXPECT_EQ(driver.jobs().size(), 3u);
  EXPECT_EQ(driver.formats().size(), 5u);
  EXPECT_EQ(tree.children(tree.children(port)[2]).size(), 3u);
}

TEST_F(OstraAnewTreeTest, AJobNameInCodePage936ReadsRightInTheTree) {
  json s = newerScenario();
  s["names"] = "gbk";
  s["jobs"][0]["name"] = "作业";
  SimulatedInstrument instrument(s, "COM7");
  ASSERT_TRUE(instrument.started());
  COstraAnew driver(host, &dialogs);
  ASSERT_TRUE(ready(driver));
  const TreeItem job1 = tree.children(tree.children(port)[1])[0];
  // The tree keeps the instrument's GBK bytes and a reader has to convert them. The first check
  // reads the text as UTF-8, the second pins the stored bytes.
  EXPECT_EQ(platform::text::gbkToUtf8(tree.text(job1)), "Job 1: 作业");
  EXPECT_EQ(tree.text(job1), "Job 1: " + platform::text::utf8ToGbk("作业"));
}

}  // namespace
}  // namespace drivers

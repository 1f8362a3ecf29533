// The level driver's sub-tree against the simulated level: the port node, "Internal Memory"
// with the command set's folders, "Memory Card" with the card's entries or the no-card
// node, the hand-over of the line between the two, the type text, and the card-only path
// rule.

#include "LevelInstrument.h"

namespace drivers {
namespace {

using testing::LevelDriverTest;
using testing::levelScenario;
using simulator::testing::SimulatedInstrument;

using ArvelnewTree = LevelDriverTest;

// The card is filled out of order on purpose. A plain sort by name would put A.TXT ahead of DATA,
// so the expected DATA, Zed, A.TXT, b.txt holds only if folders are listed before files.
TEST_F(ArvelnewTree, WithACardThePortHoldsInternalMemoryThenTheCardWithFoldersFirst) {
  card.write("b.txt", "b");
  card.write("A.TXT", "a");
  card.write("DATA/JOB1.MDT", "data");
  card.write("Zed/X.TXT", "x");
  start(levelScenario(card.path(), internal.path()));
  CArvelnew driver(host, &dialogs, &windows);
  // A fatal check, since the lookups below need the nodes that a successful build, result 1,
  // leaves under the port.
  ASSERT_EQ(build(driver), 1);
  EXPECT_EQ(tree.text(port), "COM7: Levra 03");
  EXPECT_EQ(tree.itemData(port), 1089u);
  EXPECT_EQ(texts(port), (std::vector<std::string>{"Internal Memory", "Memory Card"}));
  const TreeItem internalNode = child(port, "Internal Memory");
  EXPECT_EQ(tree.itemData(internalNode), 1546u);
  EXPECT_EQ(tree.image(internalNode), -1);
  EXPECT_EQ(texts(internalNode), (std::vector<std::string>{"Codelists", "Jobs", "Formats"}));
  const TreeItem cardNode = child(port, "Memory Card");
  EXPECT_EQ(tree.itemData(cardNode), 1131u);
  EXPECT_EQ(tree.image(cardNode), -1);
  EXPECT_EQ(texts(cardNode), (std::vector<std::string>{"DATA", "Zed", "A.TXT", "b.txt"}));
  EXPECT_EQ(tree.itemData(child(cardNode, "DATA")), 1135u);
  EXPECT_EQ(tree.itemData(child(child(cardNode, "DATA"), "JOB1.MDT")), 1159u);
  EXPECT_EQ(driver.cardNode(), cardNode);
  EXPECT_EQ(driver.internalNode(), internalNode);
  EXPECT_FALSE(driver.portOpen()) << "the serial handle is closed after the tree is built";
  EXPECT_TRUE(prompt.shown().empty());

  // The line passes from the ASCII set to the file service and back in the order the
  // driver gives it: listings, then one connection with the card's listing.
  const std::vector<std::string> t = lines();
  const auto lastList = indexOf(t, "PC: FORM/CONF/LIST");
  const auto connect = firstStarting(t, "PC: COM_OpenConnection #");
  const auto medium = indexOf(t, "IN: FIL_Medium 0");
  const auto disconnect = indexOf(t, "IN: COM_CloseConnection 0");
  // Only the first index is checked against zero. Each later one must exceed the one before it, so
  // a negative index for a line that was not found breaks the chain below.
  ASSERT_GE(lastList, 0);
  EXPECT_LT(lastList, connect);
  EXPECT_LT(connect, medium);
  EXPECT_LT(medium, disconnect);
  EXPECT_EQ(count(t, "FAULT"), 0);
  EXPECT_EQ(count(t, "PC: COM_OpenConnection"), 1);
  EXPECT_EQ(t.back(), "IN: COM_CloseConnection 0");
}

TEST_F(ArvelnewTree, WithoutACardTheCardNodeCarriesTheMarker) {
  // The card folder holds a file although the scenario's last argument takes the card out. The
  // marker must therefore come from the missing card, not from an empty listing.
  card.write("A.TXT", "a");
  start(levelScenario(card.path(), internal.path(), false));
  CArvelnew driver(host, &dialogs, &windows);
  ASSERT_EQ(build(driver), 1);
  const TreeItem cardNode = child(port, "Memory Card");
  EXPECT_EQ(tree.itemData(cardNode), 1024u);
  // Fatal, because the next line reads the first child and needs it to exist.
  ASSERT_EQ(texts(cardNode), (std::vector<std::string>{"<no memory card inserted>"}));
  const TreeItem marker = tree.children(cardNode)[0];
  EXPECT_EQ(tree.itemData(marker), 0u);
  EXPECT_EQ(tree.image(marker), 8);
  EXPECT_FALSE(driver.cardPresent());
}

TEST_F(ArvelnewTree, AFailingListingStillRelabelsThePortAndAddsTheCard) {
  nlohmann::json s = levelScenario(card.path(), internal.path());
  s["faults"] = {{{"command", "JOB/CONF/LIST"}, {"kind", "reply"}, {"reply", "@E127"}, {"times", 20}}};
  start(s);
  CArvelnew driver(host, &dialogs, &windows);
  // Result 0 reports the refused job listing, but the build must not stop there: the port still
  // gets its label and data, and the card node carries 1131 as in a full build, not the 1024 of a
  // missing card.
  EXPECT_EQ(build(driver), 0);
  EXPECT_EQ(tree.text(port), "COM7: Levra 03");
  EXPECT_EQ(tree.itemData(port), 1089u);
  EXPECT_EQ(texts(port), (std::vector<std::string>{"Internal Memory", "Memory Card"}));
  EXPECT_EQ(tree.itemData(child(port, "Memory Card")), 1131u);
}

TEST_F(ArvelnewTree, AFullRefreshRebuildsTheCardNodeAndSeesAPulledCard) {
  card.write("A.TXT", "a");
  nlohmann::json s = levelScenario(card.path(), internal.path());
  // The first FIL_Medium call passes, so the build still finds the card and lists A.TXT. The pull
  // strikes a later call, which the refresh makes.
  s["fileService"]["faults"] = {{{"call", "FIL_Medium"}, {"after", 1}, {"kind", "pullCard"}}};
  start(s);
  CArvelnew driver(host, &dialogs, &windows);
  ASSERT_EQ(build(driver), 1);
  EXPECT_EQ(texts(child(port, "Memory Card")), (std::vector<std::string>{"A.TXT"}));
  EXPECT_EQ(driver.RefreshTree(0, 0), 1);
  // Exactly two children: the refresh must replace the old card node, not add a second one beside
  // it.
  EXPECT_EQ(texts(port), (std::vector<std::string>{"Internal Memory", "Memory Card"}));
  // Looked up afresh, since a handle taken before the refresh may belong to a node that was
  // removed.
  const TreeItem cardNode = child(port, "Memory Card");
  EXPECT_EQ(tree.itemData(cardNode), 1024u);
  EXPECT_EQ(texts(cardNode), (std::vector<std::string>{"<no memory card inserted>"}));
  EXPECT_EQ(texts(child(port, "Internal Memory")), (std::vector<std::string>{"Codelists", "Jobs", "Formats"}));
}

TEST_F(ArvelnewTree, TheTypeTextStartsAtVintOrElseAtLev) {
  const struct {
    const char* wi13;
    const char* name;
  } cases[] = {
      {"WI13+0000Levra 03", "Levra 03"},
      {"WI13+00Lev Vint 5", "Vint 5"},
      {"WI13+0000DNA", "182/LEVEL"},
  };
  // "WI13+00Lev Vint 5" holds both words and gives "Vint 5", so Vint wins even where Lev stands
  // earlier. "WI13+0000DNA" holds neither, and the name stays "182/LEVEL".
  for (const auto& c : cases) {
    nlohmann::json s = levelScenario(card.path(), internal.path());
    s["typeText"] = "182/LEVEL";
    s["wi13"] = c.wi13;
    SimulatedInstrument level(s, "COM7");
    ASSERT_TRUE(level.started());
    CArvelnew driver(host, &dialogs, &windows);
    driver.setInstrumentName("182/LEVEL");
    ASSERT_TRUE(open(driver)) << c.wi13;
    EXPECT_EQ(driver.instrumentName(), c.name) << c.wi13;
    driver.Close();
    // The transcript is read after the driver has closed and the simulator has stopped, so it
    // covers the whole session.
    level.stop();
    const std::string t = level.transcript();
    // The line end in the pattern pins the complete command; a longer one with the same beginning
    // would not match.
    EXPECT_NE(t.find("PC: GET//WI13\n"), std::string::npos);
    EXPECT_EQ(t.find("GET/I/WI12"), std::string::npos) << "the level is woken without WI12";
    EXPECT_EQ(t.find("CONF/137"), std::string::npos);
  }
}

TEST(ArvelnewPaths, OnlyTheMemoryCardBecomesALibraryPath) {
  const struct {
    const char* tree;
    int result;
    const char* library;
  } cases[] = {
      {"COM7: Levra\\Memory Card\\DATA\\A.MDT", 1, "A:\\DATA\\A.MDT"},
      {"COM7: Levra\\Memory Card", 1, "A:\\"},
      {"com7: Levra\\Memory Card\\X", 1, "A:\\X"},
      {"COM7: Levra\\Internal Memory\\Jobs", 0, "Jobs"},
      {"COM7: Levra\\memory card\\X", 0, "X"},
      {"D:\\DATA\\A.MDT", 0, "D:\\DATA\\A.MDT"},
  };
  for (const auto& c : cases) {
    // A fresh string for each row, because the call rewrites its argument in place.
    std::string path = c.tree;
    EXPECT_EQ(TreePathToCardPath(path), c.result) << c.tree;
    // The path is checked for result 0 too, as a refused path can still change: "COM7:
    // Levra\Internal Memory\Jobs" is cut to "Jobs", while "D:\DATA\A.MDT" stays whole. Case is
    // ignored in "com7" but counts in "Memory Card".
    EXPECT_EQ(path, c.library) << c.tree;
  }
}

}  // namespace
}  // namespace drivers

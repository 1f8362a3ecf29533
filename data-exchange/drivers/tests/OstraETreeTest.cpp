// The protocol drivers' tree against the simulator's file service: node values, the merge
// of a refresh, the missing card, rename and new folder, file information, and Open's
// refusals.

#include "RemoteInstrument.h"
#include "data-exchange/drivers/InstrumentNames.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

namespace drivers {
namespace {

using testing::RemoteInstrumentTest;
namespace fs = std::filesystem;

// Adds nothing to the base fixture but gives the suite its name. The card and internal folders,
// the tree, the prompt and the window recorder come from RemoteInstrumentTest; files written
// before start() are what the first listing finds.
class OstraETree : public RemoteInstrumentTest {};

TEST_F(OstraETree, NodesCarryTheirValuesAndFoldersComeFirstInByteOrder) {
  card.write("b.txt", "b");
  card.write("A.TXT", "a");
  card.write("DATA/JOB1.TESK", "11+0001\r\n");
  card.write("Tesk/X.TXT", "x");
  internal.write("CODE/LIST1.CRF", "code list");
  start();
  // The tree is filled by opening the driver, so no refresh is asked for here before the nodes are
  // read.
  auto driver = openDriver<COstraEE>();
  EXPECT_EQ(tree.text(port), "COM7: OstraE");
  EXPECT_EQ(texts(port), (std::vector<std::string>{"Memory Card", "Internal Memory"}));
  const TreeItem cardNode = child(port, "Memory Card");
  EXPECT_EQ(tree.itemData(cardNode), 1131u);
  EXPECT_EQ(tree.image(cardNode), -1);
  // b.txt was written first, so the order does not come from creation. Tesk stands before A.TXT
  // although T is greater than A, because the folder group comes before the files.
  EXPECT_EQ(texts(cardNode), (std::vector<std::string>{"DATA", "Tesk", "A.TXT", "b.txt"}));
  const TreeItem data = child(cardNode, "DATA");
  EXPECT_EQ(tree.itemData(data), 1135u);
  EXPECT_EQ(tree.image(data), -1);
  const TreeItem job = child(data, "JOB1.TESK");
  EXPECT_EQ(tree.itemData(job), 1159u);
  EXPECT_EQ(tree.image(job), 5);
  const TreeItem internalNode = child(port, "Internal Memory");
  // The same kind of node has another value in each storage: the card's root has 1131 and its DATA
  // folder 1135, the internal root 1546 and its CODE folder 1610. Code that tells nodes apart by
  // value must know both sets.
  EXPECT_EQ(tree.itemData(internalNode), 1546u);
  const TreeItem code = child(internalNode, "CODE");
  EXPECT_EQ(tree.itemData(code), 1610u);
  EXPECT_EQ(texts(code), (std::vector<std::string>{"LIST1.CRF"}));
  EXPECT_TRUE(prompt.shown().empty());
  // Listing the storages opens a connection and closes it again. Tests that call functions needing
  // a connection therefore call Connect themselves and must close it afterwards.
  EXPECT_FALSE(COstraE::connectionOpen());
}

TEST_F(OstraETree, TheRemoteControlUnitShowsOneEmptyNode) {
  start();
  auto driver = openDriver<CRemvoF>();
  ASSERT_EQ(tree.children(port).size(), 1u);
  const TreeItem only = tree.children(port)[0];
  // The placeholder is an ordinary child with its own value 1024 and image 8, so code walking the
  // children must tell it from a real entry.
  EXPECT_EQ(tree.text(only), "<empty>");
  EXPECT_EQ(tree.itemData(only), 1024u);
  EXPECT_EQ(tree.image(only), 8);
}

TEST_F(OstraETree, WithoutACardTheCardNodeShowsTheNoCardNode) {
  card.write("A.TXT", "a");
  // A.TXT is in the card's folder all the same, so a listing that ignored the missing medium would
  // show it and fail the test.
  start({{"cardPresent", false}});
  auto driver = openDriver();
  const TreeItem cardNode = child(port, "Memory Card");
  ASSERT_EQ(texts(cardNode), (std::vector<std::string>{"<no memory card inserted>"}));
  const TreeItem marker = tree.children(cardNode)[0];
  // The marker has image 8 like the <empty> node but the value 0, and it replaces the file list
  // instead of standing beside it.
  EXPECT_EQ(tree.itemData(marker), 0u);
  EXPECT_EQ(tree.image(marker), 8);
  // A successful Connect says nothing about the medium. A caller has to ask cardPresent() as well
  // before it uses the card.
  EXPECT_EQ(driver->Connect("COM7: OstraE\\Memory Card"), 1) << "no card still connects";
  EXPECT_FALSE(driver->cardPresent());
  driver->CloseConnection();
}

TEST_F(OstraETree, APulledCardTurnsTheCardNodeIntoTheNoCardNode) {
  card.write("A.TXT", "a");
  // With "after" at 1 the first medium check still succeeds, so opening lists A.TXT. The card is
  // gone by the time the refresh checks again.
  start({{"faults", {{{"call", "FIL_Medium"}, {"after", 1}, {"kind", "pullCard"}}}}});
  auto driver = openDriver();
  const TreeItem cardNode = child(port, "Memory Card");
  EXPECT_EQ(texts(cardNode), (std::vector<std::string>{"A.TXT"}));
  // A vanished card is a normal outcome of a refresh: the call still returns 1 and the change
  // shows in the tree alone.
  EXPECT_EQ(driver->RefreshTree(0, 1), 1);
  EXPECT_EQ(texts(cardNode), (std::vector<std::string>{"<no memory card inserted>"}));
}

TEST_F(OstraETree, ARefreshKeepsUnchangedNodesWithTheirHandles) {
  card.write("KEEP.TXT", "k");
  card.write("GONE.TXT", "g");
  card.write("X/INNER.TXT", "i");
  card.write("Y/INNER.TXT", "i");
  start();
  auto driver = openDriver();
  const TreeItem cardNode = child(port, "Memory Card");
  // The handles are taken before the files change. Comparing them afterwards tells a kept node
  // from one deleted and inserted again under the same text, which comparing texts could not.
  const TreeItem keep = child(cardNode, "KEEP.TXT");
  const TreeItem x = child(cardNode, "X");
  const TreeItem y = child(cardNode, "Y");
  const TreeItem yInner = child(y, "INNER.TXT");
  // X must have a child now, or the later check that X has none would prove nothing.
  ASSERT_NE(child(x, "INNER.TXT"), kNoItem);

  fs::remove(card.file("GONE.TXT"));
  // The folder has to go before the write below, because a file cannot be created under a name
  // that a directory still holds.
  fs::remove_all(card.file("X"));
  card.write("X", "now a file");
  card.write("NEW.TXT", "n");
  ASSERT_EQ(driver->RefreshTree(0, 1), 1);
  // GONE.TXT has left, NEW.TXT has come in at its sorted place, and X has moved from the folders
  // before KEEP.TXT to the end of the files.
  EXPECT_EQ(texts(cardNode), (std::vector<std::string>{"Y", "KEEP.TXT", "NEW.TXT", "X"}));
  EXPECT_EQ(child(cardNode, "KEEP.TXT"), keep);
  EXPECT_EQ(child(cardNode, "Y"), y);
  // The refresh also goes down into kept folders without rebuilding them, so a grandchild's handle
  // survives too.
  EXPECT_EQ(child(y, "INNER.TXT"), yInner);
  EXPECT_NE(child(cardNode, "X"), x) << "X moved to the files' group, so it is a new node";
  EXPECT_TRUE(tree.children(child(cardNode, "X")).empty());
}

// ZDIR is the sole entry, so it stands first both as a folder and as a file and its node can stay.
// In the test above X changed its place among its siblings and got a new node.
TEST_F(OstraETree, AFolderNodeWhoseEntryBecameAFileKeepsTheNodeButLosesItsChildren) {
  card.write("ZDIR/INNER.TXT", "i");
  start();
  auto driver = openDriver();
  const TreeItem cardNode = child(port, "Memory Card");
  const TreeItem node = child(cardNode, "ZDIR");
  ASSERT_EQ(texts(node), (std::vector<std::string>{"INNER.TXT"}));
  fs::remove_all(card.file("ZDIR"));
  card.write("ZDIR", "a file now");
  // RefreshFolder is given a library path and a node and works on a connection that is already
  // open, unlike RefreshTree, which the other tests call without connecting.
  ASSERT_TRUE(driver->Connect("COM7: OstraE\\Memory Card"));
  EXPECT_EQ(driver->RefreshFolder("A:\\", cardNode, 1), 1);
  driver->CloseConnection();
  EXPECT_EQ(child(cardNode, "ZDIR"), node);
  // The old child has to be removed although the node stays, or the file would still show
  // INNER.TXT beneath it.
  EXPECT_TRUE(tree.children(node).empty());
}

TEST_F(OstraETree, RenamingToTheSameNameInAnotherCaseIsRefused) {
  card.write("JOB1.CRD", "1");
  start();
  auto driver = openDriver();
  const TreeItem cardNode = child(port, "Memory Card");
  const TreeItem job = child(cardNode, "JOB1.CRD");
  // JOB1.CRD and job1.crd count as one name, so the rename is turned down with one box and the
  // file on the card keeps its name.
  EXPECT_EQ(driver->Rename("COM7: OstraE\\Memory Card\\JOB1.CRD", "COM7: OstraE\\Memory Card\\job1.crd", job), 0);
  EXPECT_EQ(countShown(61446), 1);
  EXPECT_TRUE(fs::exists(card.file("JOB1.CRD")));
  // Forgetting the refusal's box lets the last prompt check speak for the second rename alone.
  prompt.clear();
  // The refused rename left the node untouched, so the same handle can be passed again. This time
  // both the file and the node's text change.
  EXPECT_EQ(driver->Rename("COM7: OstraE\\Memory Card\\JOB1.CRD", "COM7: OstraE\\Memory Card\\JOB2.CRD", job), 1);
  EXPECT_TRUE(fs::exists(card.file("JOB2.CRD")));
  EXPECT_EQ(texts(cardNode), (std::vector<std::string>{"JOB2.CRD"}));
  EXPECT_TRUE(prompt.shown().empty());
  EXPECT_FALSE(COstraE::connectionOpen());
}

TEST_F(OstraETree, ANewFolderAppearsOnTheCardAndInTheTree) {
  start();
  auto driver = openDriver();
  const TreeItem cardNode = child(port, "Memory Card");
  EXPECT_EQ(driver->CreateFolder("COM7: OstraE\\Memory Card\\NEWDIR", cardNode), 1);
  EXPECT_TRUE(fs::is_directory(card.file("NEWDIR")));
  // The new node gets the value 1135, the same as a folder found by listing the card, so later
  // code need not know how it came into the tree.
  EXPECT_EQ(tree.itemData(child(cardNode, "NEWDIR")), 1135u);
  // TOOLONGNAME has 11 characters where the base name may have 8.
  EXPECT_EQ(driver->CreateFolder("COM7: OstraE\\Memory Card\\TOOLONGNAME", cardNode), 0) << "no 8.3 name";
}

TEST_F(OstraETree, APathTooLongForTheLibraryIsRefusedNamingIt) {
  start();
  auto driver = openDriver();
  const std::string longPath = "COM7: OstraE\\Memory Card\\" + std::string(70, 'D');
  // SetInstrumentDir is a free function without a driver argument and uses the connection opened
  // here.
  ASSERT_TRUE(driver->Connect("COM7: OstraE\\Memory Card"));
  EXPECT_EQ(SetInstrumentDir(longPath), 0);
  driver->CloseConnection();
  ASSERT_EQ(countShown(901), 1);
  EXPECT_NE(shownTexts()[0].find("A:\\" + std::string(70, 'D')), std::string::npos);
  prompt.clear();
  // This call is made with no connection open and must leave none behind, even when it refuses the
  // path.
  driver->ShowFileInfo("COM7: OstraE\\Memory Card\\" + std::string(260, 'E'));
  EXPECT_EQ(countShown(901), 1);
  EXPECT_FALSE(COstraE::connectionOpen());
}

TEST_F(OstraETree, FileInformationUsesATwelveHourClock) {
  struct Case {
    int hour, minute;
    const char* shown;
  };
  // The four times are the turning points: hour 12 stays 12 and becomes p, hour 0 is shown as 12
  // with a, 13 wraps to 01 with p, and 11:59 is the last minute before noon.
  for (const Case& c : {Case{12, 30, "24-03-15 12:30p"}, Case{0, 5, "24-03-15 12:05a"}, Case{13, 5, "24-03-15 01:05p"},
                        Case{11, 59, "24-03-15 11:59a"}}) {
    const auto time = static_cast<std::uint16_t>((c.hour << 11) | (c.minute << 5));
    // The packed date holds the years since 1980 from bit 9, the month from bit 5 and the day
    // below. For 15 March 2024 that is 44 * 512 + 3 * 32 + 15 = 22639.
    const auto date = static_cast<std::uint16_t>(((2024 - 1980) << 9) | (3 << 5) | 15);
    EXPECT_EQ(FormatEntryDate(date, time), c.shown) << c.hour << ":" << c.minute;
  }
  // The year offset 125 still fits the seven bits left for it, and 2105 modulo 100 gives 05 with
  // its leading zero. A time of 0 is midnight, hence 12:00a.
  EXPECT_EQ(FormatEntryDate(static_cast<std::uint16_t>(((2105 - 1980) << 9) | (1 << 5) | 2), 0), "05-01-02 12:00a")
      << "the year modulo 100";
}

TEST_F(OstraETree, FileInformationNamesTypeFormatAndSize) {
  card.write("DATA/JOB1.TESK", "123456");
  start();
  auto driver = openDriver();
  driver->ShowFileInfo("COM7: OstraE\\Memory Card\\DATA\\JOB1.TESK");
  EXPECT_EQ(windows.fileInfo.name, "JOB1.TESK");
  EXPECT_EQ(windows.fileInfo.location, "COM7: OstraE\\Memory Card\\DATA");
  // The size is that of the six characters written above, shown with its unit as text.
  EXPECT_EQ(windows.fileInfo.size, "6 Bytes");
  EXPECT_EQ(windows.fileInfo.type, "Fixpoint/Measurement Data File");
  EXPECT_EQ(windows.fileInfo.format, "Tesk");
  driver->ShowFileInfo("COM7: OstraE\\Memory Card\\DATA");
  EXPECT_EQ(windows.fileInfo.type, "Directory");
  // For a directory the location is the directory's own path, while for the file above it is the
  // path of the folder holding it.
  EXPECT_EQ(windows.fileInfo.location, "COM7: OstraE\\Memory Card\\DATA");
  EXPECT_TRUE(prompt.shown().empty());
}

TEST_F(OstraETree, OpenRefusesBadPortNamesAndBaudRates) {
  start();
  struct Case {
    const char* port;
    const char* baud;
  };
  // The name cases lack a number, have a wrong prefix or use port 0. The last one names the port
  // where the simulator answers, so its rate alone is the cause of the refusal.
  for (const Case& c : {Case{"COM", "38400"}, Case{"CO1", "38400"}, Case{"COM0", "38400"}, Case{"COM7", "57600"}}) {
    COstraE driver(DriverHost{&queue, nullptr, nullptr}, &windows);
    SETTINGS settings;
    settings.baudRate = c.baud;
    EXPECT_EQ(driver.Open(c.port, settings), 0) << c.port << " " << c.baud;
  }
  COstraE twelve(DriverHost{&queue, nullptr, nullptr}, &windows);
  SETTINGS settings;
  settings.baudRate = "9600";
  EXPECT_EQ(twelve.Open("COM12", settings), 0) << "no instrument there";
  // COM12 passes the name check, so the port index, one less than the number, and the rate's index
  // stay readable although the open failed.
  EXPECT_EQ(twelve.portIndex(), 11);
  EXPECT_EQ(twelve.baudRate(), 2);
  EXPECT_FALSE(COstraE::connectionOpen());
}

TEST_F(OstraETree, TheConnectionIsRefusedWhileAnotherDriverHoldsIt) {
  start();
  auto first = openDriver();
  COstraE second(DriverHost{&queue, nullptr, nullptr}, &windows);
  SETTINGS settings;
  settings.baudRate = "38400";
  ASSERT_TRUE(first->Connect("COM7: OstraE\\Memory Card"));
  // Both drivers are used from this one thread, so the refusal hangs on who holds the connection.
  // That state belongs to the class, as the static connectionOpen() shows, not to a driver object.
  EXPECT_EQ(second.OpenConnection(), 0);
  EXPECT_EQ(countShown(418), 1) << "Linkor is used by another thread.";
  first->CloseConnection();
}

TEST_F(OstraETree, AnInstrumentWithoutANameIsOstraF) {
  // The simulator answers the name query with an error status. The driver must still open and use
  // its fallback name, which then appears in the port's node as well.
  start({{"faults", {{{"call", "CSV_GetInstrumentName"}, {"kind", "status"}, {"status", 3920}}}}});
  auto driver = openDriver();
  EXPECT_EQ(driver->instrumentName(), "OstraF");
  EXPECT_EQ(tree.text(port), "COM7: OstraF");
}

TEST(OstraEAccepted, FoldersAndFilesByKind) {
  // An empty host and no simulator are enough, because acceptance is judged from the path text and
  // the kind.
  COstraE driver(DriverHost{});
  EXPECT_EQ(driver.IsAcceptedFolder("COM1: OstraE\\Memory Card\\CODE", kKindCodeLists), 1);
  EXPECT_EQ(driver.IsAcceptedFolder("COM1: OstraE\\Memory Card\\CODE", kKindFixpoints), 0);
  EXPECT_EQ(driver.IsAcceptedFolder("COM1: OstraE\\Memory Card\\Tesk", kKindFixpoints), 1);
  EXPECT_EQ(driver.IsAcceptedFolder("COM1: OstraE\\Memory Card\\Tesk", kKindMeasurements), 1);
  // The folder name is compared with its case: Tesk is accepted for fixpoints and TESK is not.
  EXPECT_EQ(driver.IsAcceptedFolder("COM1: OstraE\\Memory Card\\TESK", kKindFixpoints), 0);
  EXPECT_EQ(driver.IsAcceptedFolder("COM1: OstraE\\Memory Card\\Tesk", kKindCodeLists), 0);
  // A folder whose GBK name ends in 乗 (0x81 0x5C) before "Tesk" is no Tesk folder; one below a
  // Chinese folder is.
  EXPECT_EQ(driver.IsAcceptedFolder("COM1: OstraE\\Memory Card\\\x81\x5CTesk", kKindFixpoints), 0);
  // The pair B2 E2 is complete before the backslash, so that backslash really separates folders. A
  // plain byte search for \Tesk would accept both this path and the one before.
  EXPECT_EQ(driver.IsAcceptedFolder("COM1: OstraE\\Memory Card\\\xB2\xE2\\Tesk", kKindFixpoints), 1);
  EXPECT_EQ(driver.IsAcceptedFile("COM1: OstraE\\Memory Card\\Tesk\\A.Tesk", kKindFixpoints), 1);
  // The folder decides, not the extension: a .Tesk file in CODE passes as a code list.
  EXPECT_EQ(driver.IsAcceptedFile("COM1: OstraE\\Memory Card\\CODE\\A.Tesk", kKindCodeLists), 1);
  // A bare name has no folder to judge by and is refused, as is a null pointer.
  EXPECT_EQ(driver.IsAcceptedFile("A.Tesk", kKindFixpoints), 0);
  EXPECT_EQ(driver.IsAcceptedFile(nullptr, kKindFixpoints), 0);
}

TEST(OstraEPaths, TreePathsBecomeLibraryPaths) {
  struct Case {
    const char* tree;
    int result;
    const char* library;
  };
  // The path is rewritten in place, and a result of 0 does not mean it is unchanged: COM3\Other\X
  // comes back as X. The port's case and its label do not matter, and a storage root gets its
  // closing backslash.
  for (const Case& c : {Case{"COM3: OstraE\\Memory Card\\DATA\\A.TXT", 1, "A:\\DATA\\A.TXT"},
                        Case{"COM3: OstraE\\Memory Card", 1, "A:\\"},
                        Case{"com3\\Internal Memory\\CODE", 1, "C:\\CODE"}, Case{"COM3\\Other\\X", 0, "X"},
                        Case{"D:\\DATA", 0, "D:\\DATA"}, Case{"..", 0, ".."}}) {
    std::string path = c.tree;
    EXPECT_EQ(TreePathToInstrumentPath(path), c.result) << c.tree;
    EXPECT_EQ(path, c.library) << c.tree;
  }
}

TEST(OstraEPaths, SortedEntriesPutFoldersFirstInByteOrderAndSkipDots) {
  // The fields are padded with blanks as in a directory entry, so MakeEntryName has to strip them
  // and leave out the dot when the extension is blank.
  auto entry = [](const char* name, const char* ext, bool folder) {
    FIL_DSTAT e;
    std::snprintf(e.name, sizeof e.name, "%-8s", name);
    std::snprintf(e.ext, sizeof e.ext, "%-4s", ext);
    e.attribute = folder ? FIL_ATTR_DIRECTORY : 0;
    return e;
  };
  std::vector<FIL_DSTAT> list = {entry("b", "txt", false), entry("DIR2", "", true), entry(".", "", true),
                                 entry("A", "TXT", false), entry("..", "", true), entry("DIR1", "", true),
                                 entry("Z", "", false)};
  SortEntries(list);
  std::vector<std::string> names;
  for (const FIL_DSTAT& e : list) names.push_back(MakeEntryName(e));
  // Z comes before b.txt because 0x5A is less than 0x62; an order blind to case would swap them.
  EXPECT_EQ(names, (std::vector<std::string>{"DIR1", "DIR2", "A.TXT", "Z", "b.txt"}));
}

// The listing sorted once comes out as inserting each entry where it belongs did: before the
// first entry of its kind with a greater name, a folder before the first file. Checked on
// listings full of equal names of both kinds, told apart by their sizes.
TEST(OstraEPaths, OneSortGivesTheOrderOfInsertingEachEntryInItsPlace) {
  // This is the reference the sort is measured against, a slow insertion that states the order
  // rule directly.
  const auto insertInPlace = [](std::vector<FIL_DSTAT>& list, const FIL_DSTAT& entry) {
    const std::string name = MakeEntryName(entry);
    if (name == "." || name == "..") return;
    const bool folder = (entry.attribute & FIL_ATTR_DIRECTORY) != 0;
    for (auto it = list.begin(); it != list.end(); ++it) {
      const bool itFolder = (it->attribute & FIL_ATTR_DIRECTORY) != 0;
      // The comparison is strict, so an entry goes behind those of equal name and kind, which
      // makes the expected order stable. A folder that meets no greater folder stops at the first
      // file.
      if ((itFolder == folder && MakeEntryName(*it) > name) || (folder && !itFolder)) {
        list.insert(it, entry);
        return;
      }
    }
    list.push_back(entry);
  };
  // The two names with high bytes sort behind the ASCII ones, because std::string compares its
  // characters as unsigned.
  const char* names[] = {"A", "a", "B", ".", "..", "\xB2\xE2", "\xB2\xE3", "A1", "Z"};
  // The fixed seed gives the same 300 listings in each run, so a failing round can be repeated.
  std::mt19937 random(5);
  for (int round = 0; round < 300; ++round) {
    std::vector<FIL_DSTAT> listed;
    for (std::uint32_t i = 0; i < 1 + random() % 20; ++i) {
      FIL_DSTAT e;
      std::snprintf(e.name, sizeof e.name, "%-8s", names[random() % 9]);
      std::snprintf(e.ext, sizeof e.ext, "%-4s", random() % 2 ? "" : "TXT");
      e.attribute = random() % 3 == 0 ? FIL_ATTR_DIRECTORY : 0;
      // The size is the entry's position in the listing, which makes entries of equal name and
      // kind distinguishable and exposes an unstable sort.
      e.size = i;
      listed.push_back(e);
    }
    std::vector<FIL_DSTAT> inserted;
    // The reference must be built first, because SortEntries reorders the listing in place.
    for (const FIL_DSTAT& e : listed) insertInPlace(inserted, e);
    SortEntries(listed);
    std::vector<std::uint32_t> expected, sorted;
    for (const FIL_DSTAT& e : inserted) expected.push_back(e.size);
    for (const FIL_DSTAT& e : listed) sorted.push_back(e.size);
    ASSERT_EQ(sorted, expected) << "round " << round;
  }
}

}  // namespace
}  // namespace drivers

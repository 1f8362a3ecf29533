// A PC folder sent to a card, by every driver that walks a folder up: each entry's bytes
// arrive under a card name of their own, or the entry is refused naming it with the reason
// (a name the card's paths cannot carry, a FIFO, a link to nothing);
// no entry's copy takes the place of another's, and the upload asks no question about a copy
// it made itself. A file sent alone that does not open is refused naming it too.

#include "LevelInstrument.h"

#include "tools/testsupport/SpecialFiles.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace drivers {
namespace {

using testing::LevelDriverTest;
using testing::levelScenario;
namespace fs = std::filesystem;

// The folder sent, below D:\ZOO: the names a Chinese Windows machine leaves on a disk, each
// a file of its own bytes.
const std::vector<std::string> kZoo = {
    "\xE6\xB5\x8B\xE9\x87\x8F.txt",  // 测量 in UTF-8 ...
    "\xB2\xE2\xC1\xBF.txt",          // ... beside its twin in GBK bytes
    "\xB2\xE2\x81\x5C.txt",          // a GBK name whose last byte is 0x5C
    "a\\b.txt",                      // a name holding a backslash ...
    "a/b.txt",                       // ... beside a folder a holding b.txt
    "x\\y/inner.txt",                // a folder x\y ...
    "x/y/inner.txt",                 // ... beside x/y
    "a\xF0\x9F\x93\x8D.txt",         // a📍 and a🔥: GBK cannot hold them
    "a\xF0\x9F\x94\xA5.txt",
    "\xFF\x80.txt",                  // bytes that are no text
    "Case.txt",                      // names differing only in case
    "CASE.txt",
    "\xE6\x95\xB0\xE6\x8D\xAE/f.txt",  // folders 数据 in UTF-8 and in GBK bytes
    "\xCA\xFD\xBE\xDD/f.txt",
    "Dir/f.txt",                     // folders differing only in case
    "DIR/f.txt",
    "Same",                          // a file and a folder differing only in case
    "SAME/f.txt",
    "X:1.txt",                       // names a card's FAT names cannot hold
    "in|out/f.txt",
};

// The entries a card's paths cannot carry, and the drive path the refusal names.
const std::map<std::string, std::string> kRefused = {{"a\\b.txt", "D:\\ZOO\\a\\b.txt"},
                                                    {"x\\y/inner.txt", "D:\\ZOO\\x\\y"},
                                                    {"X:1.txt", "D:\\ZOO\\X:1.txt"},
                                                    {"in|out/f.txt", "D:\\ZOO\\in|out"}};
// Entries that are no file to send, and the drive path the box that says so names.
const std::map<std::string, std::string> kNoFile = {{"fifo", "D:\\ZOO\\fifo"},
                                                   {"gone.txt", "D:\\ZOO\\gone.txt"}};

std::string contentOf(std::size_t index) { return "zoo entry " + std::to_string(index) + " of its own\r\n"; }

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

enum class Card { OstraE, Level };

class FolderUploadNames : public LevelDriverTest, public ::testing::WithParamInterface<Card> {
 protected:
  // Opens the driver of the row, builds its tree and sends D:\ZOO into the card's folder DATA.
  void sendZoo() { sendToData("D:\\ZOO", tid::kFolder, true); }

  // Opens the driver of the row, builds its tree and sends source into the card's folder
  // DATA; mustStart: the transfer is expected to start (a refused one returns at once).
  void sendToData(const std::string& source, TreeItemData sourceData, bool mustStart) {
    source_ = source;
    sourceData_ = sourceData;
    mustStart_ = mustStart;
    fs::create_directories(card.file("DATA"));
    if (GetParam() == Card::OstraE) {
      instrument = std::make_unique<testing::SimulatedInstrument>(
          nlohmann::json{{"fileService", {{"card", card.path()}, {"internal", internal.path()}}}}, "COM7");
      ASSERT_TRUE(instrument->started());
      COstraE driver(DriverHost{&queue, nullptr, nullptr}, &windows);
      ASSERT_TRUE(open(driver));
      port = tree.insertItem(kNoItem, "COM7", -1);
      ASSERT_EQ(driver.InsertTree(&tree, port), 1);
      send(driver, "COM7: OstraE\\Memory Card", child(child(port, "Memory Card"), "DATA"));
    } else {
      start(levelScenario(card.path(), internal.path()));
      CArvelnew driver(host, &dialogs, &windows);
      ASSERT_EQ(build(driver), 1);
      send(driver, "COM7: Levra 03\\Memory Card", child(driver.cardNode(), "DATA"));
    }
  }

  // Every file below the card's folder DATA, by its bytes: the card names that hold them.
  std::map<std::string, std::vector<std::string>> cardFilesByBytes() const {
    std::map<std::string, std::vector<std::string>> found;
    for (const auto& entry : fs::recursive_directory_iterator(card.file("DATA")))
      if (entry.is_regular_file()) found[readAll(entry.path())].push_back(entry.path().string());
    return found;
  }

 private:
  void send(COstra& driver, const std::string& cardPath, TreeItem data) {
    ASSERT_NE(data, kNoItem);
    const int started = driver.Transfer(source_, sourceData_, cardPath + "\\DATA", tid::kCardFolder, data, 0);
    if (mustStart_) ASSERT_EQ(started, 1);
    if (started == 1) ASSERT_TRUE(finish(driver));
  }

  std::string source_;
  TreeItemData sourceData_ = tid::kFolder;
  bool mustStart_ = true;
};

TEST_P(FolderUploadNames, EachEntryArrivesUnderANameOfItsOwnOrIsRefusedNamingIt) {
  for (std::size_t i = 0; i < kZoo.size(); ++i) pc.write("ZOO/" + kZoo[i], contentOf(i));
  testsupport::makeFifo(pc.file("ZOO/fifo"));
  fs::create_symlink("nowhere", pc.file("ZOO/gone.txt"));
  sendZoo();
  if (HasFatalFailure()) return;

  const auto onCard = cardFilesByBytes();
  for (std::size_t i = 0; i < kZoo.size(); ++i) {
    SCOPED_TRACE(kZoo[i]);
    const auto copies = onCard.find(contentOf(i));
    if (kRefused.count(kZoo[i]) != 0) {
      EXPECT_EQ(copies, onCard.end()) << "sent under the name its parts give";
      EXPECT_TRUE(boxNames(kRefused.at(kZoo[i]))) << "no box names " << kRefused.at(kZoo[i]);
      continue;
    }
    ASSERT_NE(copies, onCard.end()) << "its copy is not on the card (another entry's took its place)";
    EXPECT_EQ(copies->second.size(), 1u);
  }
  for (const auto& shown : prompt.shown())
    EXPECT_NE(shown.buttons(), platform::prompt::Buttons::YesNo) << "a question about the upload's own copy: " << shown.text;
  for (const auto& [entry, named] : kNoFile) EXPECT_TRUE(boxNames(named)) << "no box names " << named;
  EXPECT_EQ(boxCount(), kRefused.size() + kNoFile.size()) << "only the entries the card cannot carry are refused";
}

// Sent alone: a FIFO, a link to nothing, and a code-list database of a name GBK cannot hold
// that is a link to nothing (the converter cannot tell what it holds). Each is refused in one
// box naming it by its drive path; nothing reaches the card.
TEST_P(FolderUploadNames, AFileSentAloneThatDoesNotOpenIsNamedInItsBox) {
  testsupport::makeFifo(pc.file("fifo.txt"));
  fs::create_symlink("nowhere", pc.file("gone.txt"));
  fs::create_symlink("nowhere", pc.file("d\xF0\x9F\x93\x8D.crf"));
  for (const std::string name : {"fifo.txt", "gone.txt", "d\xF0\x9F\x93\x8D.crf"}) {
    SCOPED_TRACE(name);
    prompt.clear();
    messages.clear();
    sendToData("D:\\" + name, tid::kFile, false);
    if (HasFatalFailure()) return;
    std::string shown;
    for (const auto& box : prompt.shown()) shown += "\n  " + box.text;
    EXPECT_TRUE(boxNames("D:\\" + name)) << "no box names it:" << shown;
    EXPECT_EQ(boxCount(), 1u);
    EXPECT_TRUE(cardFilesByBytes().empty());
  }
}

// Sent alone under its own name, a file the card cannot hold the name of is refused in one box
// that names it and says why, before anything reaches the card.
TEST_P(FolderUploadNames, AFileSentAloneOfANameTheCardCannotHoldIsRefusedBeforeTheUpload) {
  pc.write("X:1.txt", "x");
  sendToData("D:\\X:1.txt", tid::kFile, false);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(boxNames("D:\\X:1.txt: the instrument cannot hold a name with ':' in it"));
  EXPECT_EQ(boxCount(), 1u);
  EXPECT_TRUE(cardFilesByBytes().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryCardDriver, FolderUploadNames, ::testing::Values(Card::OstraE, Card::Level),
                         [](const ::testing::TestParamInfo<Card>& info) {
                           return info.param == Card::OstraE ? std::string("OstraE") : std::string("LevelCard");
                         });

}  // namespace
}  // namespace drivers

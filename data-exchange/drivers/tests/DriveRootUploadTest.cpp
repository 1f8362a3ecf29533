// A whole PC drive sent to a card folder, by every driver with a card: each file and
// subfolder of the drive arrives under the name the card folder's entries give it, with
// progress for each file, and a Cancel ends the upload with no partial copy left. The
// internal memory, which takes code lists only, refuses a whole drive before anything is sent.

#include "LevelInstrument.h"
#include "RemoteInstrument.h"

#include <filesystem>
#include <map>
#include <memory>

namespace drivers {
namespace {

namespace fs = std::filesystem;

// The drive's files, below its root: Chinese names, a name of GBK bytes (点.txt, no UTF-8),
// a name ending in the bytes 0x81 0x5C (测乗), a Chinese subfolder; one file of several blocks.
std::string blocks(std::size_t n) {
  std::string out(n, '\0');
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<char>((i * 37 + (i >> 7)) & 0xFF);
  return out;
}

const std::map<std::string, std::string>& driveFiles() {
  static const std::map<std::string, std::string> files = {
      {"测量.txt", "short name\r\n"},
      {"测量记录一.txt", blocks(2000)},
      {"\xB5\xE3.txt", "name of GBK bytes\r\n"},
      {"\xB2\xE2\x81\x5C", "name ending in 0x5C\r\n"},
      {"测量子文件夹/DATA.TXT", "sub data\r\n"},
      {"测量子文件夹/测量记录二.txt", "sub long name\r\n"},
  };
  return files;
}

// Where each arrives in the card folder JOBS, which held OLD.TXT and 测量记~1.TXT before
// (names in code page 936).
const std::map<std::string, std::string>& cardCopies() {
  static const std::map<std::string, std::string> copies = {
      {"\xB2\xE2\xC1\xBF.txt", "short name\r\n"},
      {"\xB2\xE2\xC1\xBF\xBC\xC7~2.TXT", blocks(2000)},
      {"\xB5\xE3.txt", "name of GBK bytes\r\n"},
      {"\xB2\xE2\x81\x5C", "name ending in 0x5C\r\n"},
      {"\xB2\xE2\xC1\xBF\xD7\xD3~1/DATA.TXT", "sub data\r\n"},
      {"\xB2\xE2\xC1\xBF\xD7\xD3~1/\xB2\xE2\xC1\xBF\xBC\xC7~1.TXT", "sub long name\r\n"},
  };
  return copies;
}

const std::string kTaken = "\xB2\xE2\xC1\xBF\xBC\xC7~1.TXT";  // 测量记~1.TXT

enum class Kind { OstraE, OstraEE, Level };

struct CardDriver {
  const char* what;
  Kind kind;
  const char* cardPath;  // the card's tree path
};

const CardDriver kCardDrivers[] = {
    {"OstraE", Kind::OstraE, "COM7: OstraE\\Memory Card"},
    {"OstraEE", Kind::OstraEE, "COM7: OstraE\\Memory Card"},
    {"Level", Kind::Level, "COM7: Levra 03\\Memory Card"},
};

void PrintTo(const CardDriver& c, std::ostream* out) { *out << c.what; }

class DriveRootUpload : public testing::LevelDriverTest, public ::testing::WithParamInterface<CardDriver> {
 protected:
  // Starts the instrument of the case and opens its driver; the card's node.
  TreeItem openCardDriver() {
    const CardDriver& c = GetParam();
    if (c.kind == Kind::Level) {
      start(testing::levelScenario(card.path(), internal.path()));
      auto level = std::make_unique<CArvelnew>(host, &dialogs, &windows);
      if (build(*level) != 1) return kNoItem;
      const TreeItem node = level->cardNode();
      driver = std::move(level);
      return node;
    }
    start(nlohmann::json{{"fileService", {{"card", card.path()}, {"internal", internal.path()}}}});
    std::unique_ptr<COstraE> remote = c.kind == Kind::OstraEE ? std::make_unique<COstraEE>(host, &windows)
                                                              : std::make_unique<COstraE>(host, &windows);
    SETTINGS settings;
    settings.baudRate = "38400";
    if (remote->Open("COM7", settings) != 1) return kNoItem;
    port = tree.insertItem(kNoItem, "COM7", 0);
    remote->InsertTree(&tree, port);
    const TreeItem node = remote->cardNode();
    driver = std::move(remote);
    return node;
  }
  // Sends the drive G: to the card folder JOBS; its node.
  TreeItem sendDrive() {
    card.write("JOBS/OLD.TXT", "old\r\n");
    card.write("JOBS/" + kTaken, "taken\r\n");
    for (const auto& [name, bytes] : driveFiles()) drive.write(name, bytes);
    const TreeItem cardNode = openCardDriver();
    const TreeItem jobs = child(cardNode, "JOBS");
    if (jobs == kNoItem) {
      ADD_FAILURE() << "no card folder JOBS";
      return kNoItem;
    }
    queue.drain();
    const std::string target = std::string(GetParam().cardPath) + "\\JOBS";
    EXPECT_EQ(driver->Transfer("G:\\", tid::kDriveRoot, target, tid::kCardFolder, jobs, 0), 1);
    return jobs;
  }
  int count(unsigned id) const {
    return static_cast<int>(
        std::count_if(messages.begin(), messages.end(), [id](const DriverMessage& m) { return m.id == id; }));
  }
  std::string firstBox() const { return prompt.shown().empty() ? std::string() : prompt.shown().front().text; }

  testsupport::TempDir drive;
  platform::fs::ScopedDrive driveG{'G', drive.path()};
  std::unique_ptr<COstra> driver;
};

TEST_P(DriveRootUpload, EveryFileOfTheDriveArrivesUnderTheNameTheCardFolderGivesIt) {
  const TreeItem jobs = sendDrive();
  ASSERT_NE(jobs, kNoItem);
  ASSERT_TRUE(finish(*driver));
  EXPECT_TRUE(prompt.shown().empty()) << firstBox();
  EXPECT_EQ(count(WM_TRANSFER_ITEM), static_cast<int>(driveFiles().size())) << "progress for each file";

  const std::string folder = "\xB2\xE2\xC1\xBF\xD7\xD3~1";
  EXPECT_EQ(texts(jobs), (std::vector<std::string>{folder, "OLD.TXT", "\xB2\xE2\x81\x5C", "\xB2\xE2\xC1\xBF.txt",
                                                   kTaken, "\xB2\xE2\xC1\xBF\xBC\xC7~2.TXT", "\xB5\xE3.txt"}));
  EXPECT_EQ(texts(child(jobs, folder)), (std::vector<std::string>{"DATA.TXT", kTaken}));
  for (const auto& [name, bytes] : cardCopies()) EXPECT_TRUE(card.read("JOBS/" + name) == bytes) << name;
  EXPECT_EQ(card.read("JOBS/OLD.TXT"), "old\r\n");
  EXPECT_EQ(card.read("JOBS/" + kTaken), "taken\r\n");
  for (const auto& [name, bytes] : driveFiles()) EXPECT_TRUE(drive.read(name) == bytes) << "the drive keeps " << name;
}

TEST_P(DriveRootUpload, CancelEndsTheUploadAndLeavesNoPartialCopy) {
  drive.write("A.BIN", blocks(60000));
  const TreeItem jobs = sendDrive();
  ASSERT_NE(jobs, kNoItem);
  bool cancelled = false, ended = false;
  for (int i = 0; i < 6000 && !ended; ++i) {
    for (const DriverMessage& m : queue.drain()) {
      if (m.id == WM_TRANSFER_SENT && !cancelled) {
        driver->CancelTransfer();
        cancelled = true;
      }
      ended = ended || m.id == WM_SEND_ACTIVATE;
    }
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(ended);
  driver->HandleWorkerEnd();
  ASSERT_TRUE(cancelled) << "A.BIN, the drive's first file, was being sent";
  EXPECT_EQ(driver->lastAborted(), 1);
  EXPECT_TRUE(prompt.shown().empty()) << firstBox();
  std::vector<std::string> onCard;
  for (const auto& e : fs::directory_iterator(card.file("JOBS"))) onCard.push_back(e.path().filename().string());
  std::sort(onCard.begin(), onCard.end());
  EXPECT_EQ(onCard, (std::vector<std::string>{"OLD.TXT", kTaken})) << "nothing after the cancelled file, no part of it";
}

// The internal memory takes code lists only: a whole drive for it is refused before anything
// is sent, with one box.
class DriveRootForTheInternalMemory : public testing::RemoteInstrumentTest {};

TEST_F(DriveRootForTheInternalMemory, IsRefusedWithOneBoxAndNothingSent) {
  for (const auto& [name, bytes] : driveFiles()) pc.write(name, bytes);
  internal.write("CODE/LIST1.CRF", "code list");
  start();
  auto driver = openDriver<COstraEE>();
  EXPECT_EQ(driver->Transfer("D:\\", tid::kDriveRoot, "COM7: OstraE\\Internal Memory\\CODE", tid::kCodeFolder,
                             driver->codeNode(), 0),
            0);
  ASSERT_EQ(prompt.shown().size(), 1u);
  EXPECT_EQ(prompt.shown().front().text, "Wrong source file:\nOnly codelists can be sent to the internal memory!");
  EXPECT_FALSE(COstraE::connectionOpen());
  std::vector<std::string> inCode;
  for (const auto& e : fs::directory_iterator(internal.file("CODE"))) inCode.push_back(e.path().filename().string());
  EXPECT_EQ(inCode, std::vector<std::string>{"LIST1.CRF"});
}

INSTANTIATE_TEST_SUITE_P(EveryCardDriver, DriveRootUpload, ::testing::ValuesIn(kCardDrivers),
                         [](const ::testing::TestParamInfo<CardDriver>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace drivers

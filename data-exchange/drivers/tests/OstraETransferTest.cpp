// The protocol drivers' workers against the simulator's file service: folder trees both
// ways, short names, the internal memory's code lists, deletion, and every fault ending with
// a message and the source untouched.

#include "LevelInstrument.h"
#include "RemoteInstrument.h"
#include "data-exchange/drivers/CardCopyNames.h"
#include "data-exchange/drivers/InstrumentNames.h"
#include "codelist/library/conversion/ClcConverter.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <sys/stat.h>

#include "platform/fs/AtomicSave.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"

namespace drivers {
namespace {

using testing::RemoteInstrumentTest;
namespace fs = std::filesystem;

const std::string kCard = "COM7: OstraE\\Memory Card";

std::string bytes(std::size_t n, unsigned seed) {
  std::string out(n, '\0');
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<char>((i * 31 + seed * 7 + (i >> 5)) & 0xFF);
  return out;
}

std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
  return out;
}

class AnsweringAsker : public AskerPort {
 public:
  std::optional<std::string> enterName(const std::string&, const std::string&, const std::string&,
                                       const std::vector<std::string>&) override {
    return std::nullopt;
  }
  std::optional<int> overwriteAppend(const std::string&) override { return answer; }
  std::optional<int> answer = 32772;
};

class OstraETransfer : public RemoteInstrumentTest {
 protected:
  int upload(COstraE& driver, const std::string& pcPath, int sourceData, const std::string& target = kCard,
             int targetData = tid::kMemoryCard, int moveFlag = 0) {
    const int started = driver.Transfer(pcPath, sourceData, target, targetData, child(port, "Memory Card"), moveFlag);
    if (started) EXPECT_TRUE(finish(driver));
    return started;
  }
  int download(COstraE& driver, const std::string& source, int sourceData, const std::string& pcFolder,
               int moveFlag = 0) {
    const int started = driver.Transfer(source, sourceData, pcFolder, tid::kFolder, child(port, "Memory Card"), moveFlag);
    if (started) EXPECT_TRUE(finish(driver));
    return started;
  }
  int countMessages(unsigned id) const {
    return static_cast<int>(std::count_if(messages.begin(), messages.end(), [id](const DriverMessage& m) { return m.id == id; }));
  }
  // Waits for the first message of this id, cancels the worker and takes its end message.
  bool cancelAt(COstraE& driver, unsigned id) {
    for (int i = 0; i < 6000; ++i) {
      for (const DriverMessage& m : queue.drain())
        if (m.id == id) {
          driver.CancelTransfer();
          return finish(driver);  // the cancelled worker's end message
        }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
};

TEST_F(OstraETransfer, AFolderTreeOf83NamesComesBackUnchanged) {
  pc.write("TREE/A.TXT", bytes(1000, 1));
  pc.write("TREE/B.BIN", bytes(900, 2));
  pc.write("TREE/SUB/C.TXT", "11+0001\r\n");
  pc.write("TREE/SUB/DEEP/D.DAT", bytes(5000, 3));
  pc.write("TREE/SUB/e.txt", bytes(451, 4));
  fs::create_directory(pc.file("BACK"));
  start();
  auto driver = openDriver();
  ASSERT_EQ(upload(*driver, "D:\\TREE", tid::kFolder), 1);
  EXPECT_TRUE(prompt.shown().empty());
  EXPECT_TRUE(card.read("TREE/SUB/DEEP/D.DAT") == bytes(5000, 3));
  EXPECT_NE(child(child(port, "Memory Card"), "TREE"), kNoItem) << "the card's node was refreshed";
  ASSERT_EQ(download(*driver, kCard + "\\TREE", tid::kCardFolder, "D:\\BACK"), 1);
  EXPECT_TRUE(prompt.shown().empty());
  const std::string diff = "diff -r '" + pc.file("TREE") + "' '" + pc.file("BACK/TREE") + "'";
  EXPECT_EQ(std::system(diff.c_str()), 0) << diff;
  EXPECT_GT(countMessages(WM_TRANSFER_ITEM), 0);
  EXPECT_FALSE(COstraE::connectionOpen());
  EXPECT_FALSE(driver->workerRunning());
}

TEST_F(OstraETransfer, LongNamesArriveAsTheShortNamesOfAFatImage) {
  const std::vector<std::string> names = {"A.TXT", "ABCDEFGHIJKL.crf", "Long report.txt", "job1.tesk",
                                          "longfilename.txt", "longfilename2.txt", "report.final.txt"};
  for (const std::string& n : names) pc.write("LONG/" + n, "x" + n);
  start();
  auto driver = openDriver();
  ASSERT_EQ(upload(*driver, "D:\\LONG", tid::kFolder), 1);
  EXPECT_TRUE(prompt.shown().empty());

  // The same names copied into a FAT image in the same order (8.3 names first, then byte order).
  testsupport::TempDir image;
  const std::string fat = image.file("card.img");
  ASSERT_EQ(std::system(("mkfs.fat -C '" + fat + "' 1440 >/dev/null").c_str()), 0) << "dosfstools";
  for (const std::string& n : names) {
    const std::string copy = "MTOOLS_SKIP_CHECK=1 mcopy -i '" + fat + "' '" + pc.file("LONG/" + n) + "' '::/" + n + "'";
    ASSERT_EQ(std::system(copy.c_str()), 0) << copy;
  }
  const std::string listing = image.file("mdir.txt");
  ASSERT_EQ(std::system(("MTOOLS_SKIP_CHECK=1 mdir -i '" + fat + "' ::/ > '" + listing + "'").c_str()), 0);
  std::set<std::string> fatNames;
  std::istringstream lines(image.read("mdir.txt"));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.size() < 13 || line[0] == ' ' || line.compare(0, 9, "Directory") == 0) continue;
    std::string base = line.substr(0, 8), ext = line.substr(9, 3);
    base.erase(base.find_last_not_of(' ') + 1);
    ext.erase(ext.find_last_not_of(' ') + 1);
    fatNames.insert(ext.empty() ? base : base + "." + ext);
  }
  ASSERT_EQ(fatNames.size(), names.size());
  EXPECT_EQ(namesIn(card.file("LONG")), fatNames);
  EXPECT_EQ(card.read("LONG/ABCDEF~1.CRF"), "xABCDEFGHIJKL.crf");
  EXPECT_EQ(card.read("LONG/LONGFI~2.TXT"), "xlongfilename2.txt");
}

// One upload of many files into a card folder of many entries (the copy of a PC folder sent
// before) lists each card folder it writes into once; each copy still gets the name the
// folder's names give it, the names of the copies made before it included.
TEST_F(OstraETransfer, AnUploadListsEachCardFolderItWritesIntoOnce) {
  const std::string measured = "\xB2\xE2\xC1\xBF\xBC\xC7";  // 测量记 in GBK bytes
  std::vector<std::string> onCard;
  for (int n = 0; n < 30; ++n) onCard.push_back("OLD" + std::to_string(n) + ".TXT");
  for (const char* taken : {"~1.TXT", "~3.TXT"}) onCard.push_back(measured + taken);
  for (const std::string& name : onCard) card.write("JOBS/UP/" + name, "old\r\n");
  std::vector<std::string> sent;
  for (int n = 10; n < 50; ++n) sent.push_back("测量记录" + std::to_string(n) + ".txt");
  for (const std::string& name : sent) pc.write("UP/" + name, "pc " + name);
  pc.write("UP/SUB/测量记录一.txt", "sub one");
  pc.write("UP/SUB/测量记录二.txt", "sub two");
  start();
  auto driver = openDriver();
  const std::size_t before = CardFolderListings();
  ASSERT_EQ(upload(*driver, "D:\\UP", tid::kFolder, kCard + "\\JOBS", tid::kCardFolder), 1);
  EXPECT_EQ(CardFolderListings() - before, 3u) << "JOBS, UP and SUB, each once";
  EXPECT_TRUE(prompt.shown().empty()) << shownTexts().front();

  std::sort(sent.begin(), sent.end());
  std::vector<std::string> names = onCard;
  for (const std::string& name : sent) {
    names.push_back(InstrumentShortName(name, names));
    EXPECT_EQ(card.read("JOBS/UP/" + names.back()), "pc " + name) << name;
  }
  names.push_back("SUB");
  EXPECT_EQ(namesIn(card.file("JOBS/UP")), std::set<std::string>(names.begin(), names.end()));
  EXPECT_EQ(namesIn(card.file("JOBS/UP/SUB")), (std::set<std::string>{measured + "~1.TXT", measured + "~2.TXT"}));
}

// A copy that replaces a card file and fails part way leaves no file of that name, and a later
// copy of the same upload may take the name, as a folder listed afresh gives it.
TEST_F(OstraETransfer, TheNameACopyThatFailedLeftFreeIsTakenByTheNextCopy) {
  const std::string measured = "\xB2\xE2\xC1\xBF\xBC\xC7";  // 测量记 in GBK bytes
  card.write("UP/" + measured + "~2.TXT", "on the card\r\n");
  // Sent in this order: the first replaces the card's file and its write fails.
  for (const char* name : {"测量记~2.TXT", "测量记录一.txt", "测量记录二.txt"}) pc.write(std::string("UP/") + name, name);
  start({{"faults", nlohmann::json::array({{{"call", "FIL_Write"}, {"kind", "status"}, {"status", 3930}}})}});
  auto driver = openDriver();
  prompt.queue(platform::prompt::Answer::Yes);
  ASSERT_EQ(upload(*driver, "D:\\UP", tid::kFolder), 1);
  ASSERT_EQ(prompt.shown().size(), 2u) << "the replace question, then the failed write";
  EXPECT_NE(prompt.shown().back().text.find("A:\\UP\\测量记~2.TXT"), std::string::npos) << prompt.shown().back().text;
  EXPECT_EQ(namesIn(card.file("UP")), (std::set<std::string>{measured + "~1.TXT", measured + "~2.TXT"}));
  EXPECT_EQ(card.read("UP/" + measured + "~1.TXT"), "测量记录一.txt");
  EXPECT_EQ(card.read("UP/" + measured + "~2.TXT"), "测量记录二.txt");
}

TEST_F(OstraETransfer, ChineseNamesCrossAsCodePage936OnTheCardAndUtf8OnThePc) {
  // The card holds only JOB1.TSK; the PC files have Chinese names.
  card.write("JOBS/JOB1.TSK", "job one\r\n");
  pc.write("UP/测量.txt", "short\r\n");             // 测量 is 4 bytes in GBK: an 8.3 name already
  pc.write("UP/测量记录一.txt", "long\r\n");          // 10 bytes in GBK: a short name is made
  start();
  auto driver = openDriver();
  const std::string jobs = kCard + "\\JOBS";
  for (const char* name : {"D:\\UP\\测量.txt", "D:\\UP\\测量记录一.txt"})
    ASSERT_EQ(upload(*driver, name, tid::kFile, jobs, tid::kCardFolder), 1) << name;
  EXPECT_TRUE(prompt.shown().empty()) << shownTexts().front();
  EXPECT_EQ(namesIn(card.file("JOBS")),
            (std::set<std::string>{"JOB1.TSK", "\xB2\xE2\xC1\xBF.txt", "\xB2\xE2\xC1\xBF\xBC\xC7~1.TXT"}));
  EXPECT_EQ(card.read("JOBS/\xB2\xE2\xC1\xBF\xBC\xC7~1.TXT"), "long\r\n");
  EXPECT_EQ(card.read("JOBS/JOB1.TSK"), "job one\r\n");

  // Back to the PC: the card's GBK names become the PC's UTF-8 names.
  fs::create_directory(pc.file("BACK"));
  ASSERT_EQ(download(*driver, jobs, tid::kCardFolder, "D:\\BACK"), 1);
  EXPECT_TRUE(prompt.shown().empty()) << shownTexts().front();
  EXPECT_EQ(namesIn(pc.file("BACK/JOBS")), (std::set<std::string>{"JOB1.TSK", "测量.txt", "测量记~1.TXT"}));
  EXPECT_EQ(pc.read("BACK/JOBS/测量.txt"), "short\r\n");
}

// A short name comes from the names in the card's folder, not from the PC file's neighbours:
// two long names sent, one moved away on the PC, the other sent again: it replaces its own
// earlier copy after the question naming that copy, and the other file keeps its bytes.
TEST_F(OstraETransfer, AShortNameComesFromTheCardFolderNotFromThePcNeighbours) {
  card.write("JOBS/JOB1.TSK", "job one\r\n");
  pc.write("UP/测量记录一.txt", "one\r\n");
  pc.write("UP/测量记录二.txt", "two\r\n");
  start();
  auto driver = openDriver();
  const std::string jobs = kCard + "\\JOBS";
  for (const char* name : {"D:\\UP\\测量记录一.txt", "D:\\UP\\测量记录二.txt"})
    ASSERT_EQ(upload(*driver, name, tid::kFile, jobs, tid::kCardFolder), 1) << name;
  const std::string basis = "JOBS/\xB2\xE2\xC1\xBF\xBC\xC7";
  EXPECT_EQ(card.read(basis + "~1.TXT"), "one\r\n");
  EXPECT_EQ(card.read(basis + "~2.TXT"), "two\r\n");

  fs::rename(pc.file("UP/测量记录二.txt"), pc.file("测量记录二.txt"));
  pc.write("UP/测量记录一.txt", "one, again\r\n");
  prompt.queue(platform::prompt::Answer::Yes);
  ASSERT_EQ(upload(*driver, "D:\\UP\\测量记录一.txt", tid::kFile, jobs, tid::kCardFolder), 1);
  ASSERT_EQ(prompt.shownIds(), std::vector<unsigned>{355});
  EXPECT_EQ(shownTexts().front(), "A:\\JOBS\\测量记~1.TXT\n\nFile does already exist. Should it be replaced?");
  EXPECT_EQ(card.read(basis + "~2.TXT"), "two\r\n") << "the other file keeps its bytes";
  EXPECT_EQ(card.read(basis + "~1.TXT"), "one, again\r\n");
  EXPECT_EQ(namesIn(card.file("JOBS")).size(), 3u) << "no copy of a new name";
}

// The question before a file is replaced names it: on the card when sending, on the PC when
// receiving. No keeps it.
TEST_F(OstraETransfer, TheReplaceQuestionNamesTheFile) {
  card.write("JOBS/\xB2\xE2\xC1\xBF.txt", "on the card\r\n");
  card.write("JOBS/DATA.TXT", "card data\r\n");
  pc.write("UP/测量.txt", "on the pc\r\n");
  pc.write("UP/DATA.TXT", "pc data\r\n");
  start();
  auto driver = openDriver();
  const std::string jobs = kCard + "\\JOBS";
  prompt.queue(platform::prompt::Answer::No);
  ASSERT_EQ(upload(*driver, "D:\\UP\\测量.txt", tid::kFile, jobs, tid::kCardFolder), 1);
  ASSERT_EQ(prompt.shownIds(), std::vector<unsigned>{355});
  EXPECT_EQ(prompt.shown().front().text, "A:\\JOBS\\测量.txt\n\nFile does already exist. Should it be replaced?");
  EXPECT_EQ(card.read("JOBS/\xB2\xE2\xC1\xBF.txt"), "on the card\r\n");

  prompt.clear();
  prompt.queue(platform::prompt::Answer::No);
  ASSERT_EQ(download(*driver, jobs + "\\DATA.TXT", tid::kCardFile, "D:\\UP"), 1);
  ASSERT_EQ(prompt.shownIds(), std::vector<unsigned>{355});
  EXPECT_EQ(prompt.shown().front().text, "D:\\UP\\DATA.TXT\n\nFile does already exist. Should it be replaced?");
  EXPECT_EQ(pc.read("UP/DATA.TXT"), "pc data\r\n");
}

// Every receive of the file-based drivers into a PC file another program holds: refused before
// the instrument's file is opened and before the replace question, with the box that names
// it and why; it keeps its bytes. (The command-set drivers' and the level's receives:
// HeldReceiveTargetTest.)
struct HeldTarget {
  const char* what;
  bool internalMemory;  // stored in the internal memory (COstraEE), else on the card
  const char* stored;   // the instrument's file, below its store
  std::vector<std::string> node;  // the item received, below the port
  const char* pcFile;   // the PC file it would become, below D:\UP
};

const HeldTarget kHeldTargets[] = {
    {"a card file", false, "JOBS/DATA.TXT", {"Memory Card", "JOBS", "DATA.TXT"}, "DATA.TXT"},
    {"a file of a card folder", false, "JOBS/DATA.TXT", {"Memory Card", "JOBS"}, "JOBS/DATA.TXT"},
    {"a code list of the internal memory", true, "CODE/LIST1.CRF", {"Internal Memory", "CODE", "LIST1.CRF"},
     "LIST1.CRF"},
};

class OstraEHeldTarget : public OstraETransfer {
 protected:
  // The receive c into its PC file while another program holds it.
  void refused(const HeldTarget& c) {
    prompt.clear();
    (c.internalMemory ? internal : card).write(c.stored, "instrument data\r\n");
    const std::string pcFile = std::string("UP/") + c.pcFile;
    pc.write(pcFile, "pc data\r\n");
    {
      const platform::fs::testing::HeldByAnotherProgram held(pc.file(pcFile));
      ASSERT_TRUE(held.holds());
      start();
      auto driver = c.internalMemory ? openDriver<COstraEE>() : openDriver();
      TreeItem item = port;
      std::string source = "COM7: OstraE";
      for (const std::string& step : c.node) {
        item = child(item, step);
        source += "\\" + step;
      }
      ASSERT_NE(item, kNoItem);
      ASSERT_EQ(driver->Transfer(source, static_cast<int>(tree.itemData(item)), "D:\\UP", tid::kFolder, item, 0), 1);
      ASSERT_TRUE(finish(*driver));
      ASSERT_EQ(prompt.shown().size(), 1u);
      const std::string box = prompt.shown()[0].text;
      std::string shown = std::string("D:\\UP\\") + c.pcFile;
      std::replace(shown.begin(), shown.end(), '/', '\\');
      EXPECT_NE(box.find(shown), std::string::npos) << box;
      EXPECT_NE(box.find("open in another program"), std::string::npos) << box;
      instrument->stop();
      EXPECT_EQ(instrument->transcript().find("PC: FIL_Open"), std::string::npos) << instrument->transcript();
    }
    EXPECT_EQ(pc.read(pcFile), "pc data\r\n");
  }
};

TEST_F(OstraEHeldTarget, EveryReceiveRefusesAFileAnotherProgramHoldsBeforeTheInstrumentsFileIsRead) {
  for (const HeldTarget& c : kHeldTargets) {
    SCOPED_TRACE(c.what);
    refused(c);
  }
}

// Received into a PC folder named in GBK bytes, the question names the folder by its
// characters, never by bytes that are no UTF-8.
TEST_F(OstraETransfer, TheReplaceQuestionNamesAPcFolderOfGbkBytesByItsCharacters) {
  card.write("JOBS/DATA.TXT", "card data\r\n");
  pc.write("\xB2\xE2\xC1\xBF/DATA.TXT", "pc data\r\n");
  start();
  auto driver = openDriver();
  prompt.queue(platform::prompt::Answer::No);
  ASSERT_EQ(download(*driver, kCard + "\\JOBS\\DATA.TXT", tid::kCardFile, "D:\\\xB2\xE2\xC1\xBF"), 1);
  ASSERT_EQ(prompt.shownIds(), std::vector<unsigned>{355});
  EXPECT_EQ(prompt.shown().front().text, "D:\\测量\\DATA.TXT\n\nFile does already exist. Should it be replaced?");
  EXPECT_EQ(pc.read("\xB2\xE2\xC1\xBF/DATA.TXT"), "pc data\r\n");
}

// Why a copied folder's copy cannot be made.
enum class Refusal {
  FileOfThatName,  // the file `blocked` stands at its name
  FullCard,        // `blocked` fills the card
  RefusedName,     // the card refuses the second folder made (`blocked` stands by)
};

struct FolderBlocked {
  const char* what;
  bool level;           // the level's card (CArvelnew), else COstraE's
  bool toCard;          // a PC folder sent to the card folder DSTF, else a card folder received into 测量
  const char* source;   // the folder copied, under the card (received) or the PC (sent)
  const char* blocked;  // the file standing where a copied folder goes, under 测量 or DSTF
  int moveFlag;
  const char* kept;      // what the source keeps, under the card or the PC
  bool twin;             // a UTF-8 folder 测量 stands beside it, so the box marks which
  const char* shown;     // the folder the box names
  Refusal refusal;
  const char* reason;                 // the box's reason after the folder
  std::set<std::string> dstfAfter;    // what DSTF holds afterwards, sent to the card
};

class OstraEFolderBlocked : public OstraETransfer, public ::testing::WithParamInterface<FolderBlocked> {
 protected:
  // The level on COM7 with this card, its tree built.
  std::unique_ptr<CArvelnew> openLevel(const nlohmann::json& fileService) {
    nlohmann::json scenario = testing::levelScenario(card.path(), internal.path());
    scenario["fileService"].update(fileService);
    instrument = std::make_unique<testing::SimulatedInstrument>(scenario, "COM7");
    EXPECT_TRUE(instrument->started());
    auto level = std::make_unique<CArvelnew>(DriverHost{&queue, nullptr, nullptr}, &dialogs, &windows);
    SETTINGS settings;
    settings.baudRate = "38400";
    settings.dataBits = "8";
    EXPECT_EQ(level->Open("COM7", settings), 1);
    port = tree.insertItem(kNoItem, "COM7", -1);
    EXPECT_EQ(level->InsertTree(&tree, port), 1);
    return level;
  }
  testing::ScriptedDialogs dialogs;
};

// A copied folder whose copy cannot be made, either way: the box says which folder and why,
// a file standing at its name stays as it was, and a move keeps its source folder.
TEST_P(OstraEFolderBlocked, TheBoxNamesTheFolderAndTheFileStays) {
  const FolderBlocked& c = GetParam();
  const std::string measured = "\xB2\xE2\xC1\xBF";  // 测量 in GBK bytes
  testsupport::TempDir& sourceSide = c.toCard ? pc : card;
  testsupport::TempDir& targetSide = c.toCard ? card : pc;
  const std::string blocked = (c.toCard ? std::string("DSTF") : measured) + "/" + c.blocked;
  sourceSide.write(c.kept, "11+0001\r\n");
  targetSide.write(blocked, "FILE");
  if (c.twin) fs::create_directory(pc.file("测量"));
  struct stat before {};
  ASSERT_EQ(::stat(targetSide.file(blocked).c_str(), &before), 0);
  nlohmann::json fileService = nlohmann::json::object();
  if (c.refusal == Refusal::FullCard) fileService["cardSize"] = 4;
  if (c.refusal == Refusal::RefusedName)
    fileService["faults"] = {{{"call", "FIL_MkDir"}, {"after", 1}, {"kind", "status"}, {"status", 3930}}};
  if (c.level) {
    auto level = openLevel(fileService);
    prompt.clear();
    const std::string dstf = "COM7: Levra 03\\Memory Card\\DSTF";
    ASSERT_EQ(level->Transfer(std::string("D:\\") + c.source, tid::kFolder, dstf, tid::kCardFolder, level->cardNode(),
                              c.moveFlag),
              1);
    ASSERT_TRUE(finish(*level));
  } else {
    start(fileService);
    auto driver = openDriver();
    prompt.clear();
    if (c.toCard)
      ASSERT_EQ(upload(*driver, std::string("D:\\") + c.source, tid::kFolder, kCard + "\\DSTF", tid::kCardFolder, c.moveFlag), 1);
    else
      ASSERT_EQ(download(*driver, kCard + "\\" + c.source, tid::kCardFolder, "D:\\" + measured, c.moveFlag), 1);
  }
  EXPECT_EQ(shownTexts(), (std::vector<std::string>{"Error\nfailed to create new folder\n" + std::string(c.shown) +
                                                    ": " + c.reason}));
  instrument->stop();
  struct stat after {};
  ASSERT_EQ(::stat(targetSide.file(blocked).c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(targetSide.read(blocked), "FILE");
  EXPECT_EQ(sourceSide.read(c.kept), "11+0001\r\n");
  if (c.toCard) EXPECT_EQ(namesIn(card.file("DSTF")), c.dstfAfter) << "nothing copied beside it";
}

constexpr const char* kFileOfThatName = "a file of that name exists";
constexpr const char* kNoRoom = "No room left on the medium.";
constexpr const char* kNo83Name = "The name is no 8.3 name.";

INSTANTIATE_TEST_SUITE_P(
    BothWays, OstraEFolderBlocked,
    ::testing::Values(
        FolderBlocked{"copy", false, false, "DATA", "DATA", 0, "DATA/P1.GSI", false, "D:\\测量\\DATA",
                      Refusal::FileOfThatName, kFileOfThatName, {}},
        FolderBlocked{"move", false, false, "DATA", "DATA", 1, "DATA/P1.GSI", false, "D:\\测量\\DATA",
                      Refusal::FileOfThatName, kFileOfThatName, {}},
        FolderBlocked{"moveBesideItsTwin", false, false, "DATA", "DATA", 1, "DATA/P1.GSI", true,
                      "D:\\测量 (GBK)\\DATA", Refusal::FileOfThatName, kFileOfThatName, {}},
        FolderBlocked{"moveOfAFolderHoldingIt", false, false, "JOBS", "JOBS/DATA", 1, "JOBS/DATA/P1.GSI", false,
                      "D:\\测量\\JOBS\\DATA", Refusal::FileOfThatName, kFileOfThatName, {}},
        FolderBlocked{"copyToTheCard", false, true, "src", "SRC", 0, "src/P1.GSI", false, "A:\\DSTF\\src",
                      Refusal::FileOfThatName, kFileOfThatName, {"SRC"}},
        FolderBlocked{"moveToTheCard", false, true, "src", "SRC", 1, "src/P1.GSI", false, "A:\\DSTF\\src",
                      Refusal::FileOfThatName, kFileOfThatName, {"SRC"}},
        FolderBlocked{"moveOfAFolderHoldingItToTheCard", false, true, "src", "SRC/SUB", 1, "src/SUB/P1.GSI", false,
                      "A:\\DSTF\\src\\SUB", Refusal::FileOfThatName, kFileOfThatName, {"SRC"}},
        FolderBlocked{"copyToAFullCard", false, true, "src", "FULL.DAT", 0, "src/P1.GSI", false, "A:\\DSTF\\src",
                      Refusal::FullCard, kNoRoom, {"FULL.DAT"}},
        FolderBlocked{"moveOfAFolderHoldingANameTheCardRefuses", false, true, "src", "KEEP.DAT", 1,
                      "src/SUB/P1.GSI", false, "A:\\DSTF\\src\\SUB", Refusal::RefusedName, kNo83Name,
                      {"KEEP.DAT", "src"}},
        FolderBlocked{"copyToTheLevelsFullCard", true, true, "src", "FULL.DAT", 0, "src/P1.GSI", false,
                      "A:\\DSTF\\src", Refusal::FullCard, kNoRoom, {"FULL.DAT"}},
        FolderBlocked{"moveOfAFolderHoldingANameTheLevelsCardRefuses", true, true, "src", "KEEP.DAT", 1,
                      "src/SUB/P1.GSI", false, "A:\\DSTF\\src\\SUB", Refusal::RefusedName, kNo83Name,
                      {"KEEP.DAT", "src"}}),
    [](const ::testing::TestParamInfo<FolderBlocked>& info) { return std::string(info.param.what); });

// A move whose copy was made but whose PC source cannot go (a file in it, or
// the file itself, held by another program): the copy stays on the card, the
// source is kept whole, and one box says the copy was made and which entry
// stays and why.
TEST_F(OstraETransfer, AMovedSourceThatCannotGoIsKeptWholeAndSaysWhy) {
  const struct {
    const char *what;
    const char *source; // under the PC folder
    int sourceData;
    const char *held;   // under the PC folder
    const char *copied; // under DSTF on the card
    const char *says;
  } rows[] = {
      {"a folder holding a held file", "src", tid::kFolder, "src/P1.GSI",
       "src/P1.GSI",
       "the copy was made, but cannot remove D:\\src: D:\\src\\P1.GSI is open "
       "in another program"},
      {"a held file", "P2.GSI", tid::kFile, "P2.GSI", "P2.GSI",
       "the copy was made, but cannot remove D:\\P2.GSI: D:\\P2.GSI is open in "
       "another program"},
  };
  card.write("DSTF/KEEP.TXT", "keep");
  for (const auto &row : rows)
    pc.write(row.held, "11+0001\r\n");
  pc.write("src/P3.GSI", "11+0003\r\n");
  std::vector<std::unique_ptr<platform::fs::testing::HeldByAnotherProgram>>
      holds;
  for (const auto &row : rows) {
    holds.push_back(
        std::make_unique<platform::fs::testing::HeldByAnotherProgram>(
            pc.file(row.held)));
    ASSERT_TRUE(holds.back()->holds());
  }
  start();
  auto driver = openDriver();
  for (const auto &row : rows) {
    SCOPED_TRACE(row.what);
    prompt.clear();
    ASSERT_EQ(upload(*driver, std::string("D:\\") + row.source, row.sourceData,
                     kCard + "\\DSTF", tid::kCardFolder, 1),
              1);
    const std::vector<std::string> shown = shownTexts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown.front().find(row.says), std::string::npos) << shown.front();
    EXPECT_EQ(card.read(std::string("DSTF/") + row.copied), "11+0001\r\n");
    EXPECT_EQ(pc.read(row.held), "11+0001\r\n");
  }
  EXPECT_EQ(pc.read("src/P3.GSI"), "11+0003\r\n");
  EXPECT_EQ(card.read("DSTF/src/P3.GSI"), "11+0003\r\n");
}

TEST_F(OstraETransfer, AFailedWriteNamesTheFileOnTheInstrument) {
  pc.write("测量记录一.txt", "data\r\n");
  // The existence test is the first FIL_Open, the write the second.
  start({{"faults", nlohmann::json::array({{{"call", "FIL_Open"}, {"after", 1}, {"kind", "status"}, {"status", 3930}}})}});
  auto driver = openDriver();
  ASSERT_EQ(upload(*driver, "D:\\测量记录一.txt", tid::kFile), 1);
  ASSERT_EQ(prompt.shown().size(), 1u);
  const std::string text = prompt.shown().front().text;
  EXPECT_NE(text.find("The name is no 8.3 name."), std::string::npos) << text;
  EXPECT_NE(text.find("A:\\测量记~1.TXT"), std::string::npos) << "the box says which file: " << text;
}

// The name a converted file (or a code list for the internal memory) gets in its instrument
// folder: made among that folder's names; a long extension (".TESK") stays whole.
TEST(OstraEInstrumentNames, ANamedCopyGetsANameFreeInItsInstrumentFolder) {
  const std::string measured = "\xB2\xE2\xC1\xBF\xBC\xC7\xC2\xBC\xD2\xBB";  // 测量记录一
  const std::string measuredTilde1 = "\xB2\xE2\xC1\xBF\xBC\xC7~1";
  const struct {
    std::string longName;
    std::vector<std::string> folder;
    std::string onInstrument;
  } cases[] = {
      {"ABCDEFGHIJKL.crf", {}, "ABCDEF~1.CRF"},
      {"ABCDEFGHIJKL.crf", {"ABCDEF~1.CRF"}, "ABCDEF~2.CRF"},
      {"SHORT.crf", {"SHORT.CRF"}, "SHORT.crf"},
      {"JOB1.TESK", {}, "JOB1.TESK"},
      {measured + ".TESK", {}, measuredTilde1 + ".TESK"},
      {measured + ".TESK", {measuredTilde1 + ".TESK"}, "\xB2\xE2\xC1\xBF\xBC\xC7~2.TESK"},
  };
  for (const auto& c : cases) {
    std::vector<CardEntry> entries;
    for (const std::string& n : c.folder) entries.push_back(CardEntry{n, false, 1, 0, 0});
    EXPECT_EQ(CardCopyNotes().nameFor("COM7: OstraE\\Memory Card\\Tesk", c.longName, CopyKind::NamedFile, entries), c.onInstrument)
        << c.longName;
  }
}

// A copy sent again takes the entry noted for its name while that entry is as the copy left
// it; an entry changed since, or noted for another name later, is not its copy.
TEST(OstraEInstrumentNames, ACopySentAgainTakesOnlyTheEntryItLeft) {
  const std::string folder = "COM7: OstraE\\Memory Card\\JOBS";
  const std::string one = "\xB2\xE2\xC1\xBF\xBC\xC7\xC2\xBC\xD2\xBB.txt", two = "\xB2\xE2\xC1\xBF\xBC\xC7\xC2\xBC\xB6\xFE.txt";
  const std::string first = "\xB2\xE2\xC1\xBF\xBC\xC7~1.TXT", second = "\xB2\xE2\xC1\xBF\xBC\xC7~2.TXT";
  CardCopyNotes notes;
  const CardEntry oneLeft{first, false, 8, 100, 200};
  notes.note(folder, one, oneLeft);
  const CardEntry twoLeft{second, false, 8, 100, 200};
  std::vector<CardEntry> entries{oneLeft, twoLeft};
  EXPECT_EQ(notes.nameFor(folder, one, CopyKind::File, entries), first);
  EXPECT_EQ(notes.nameFor(folder, two, CopyKind::File, entries), "\xB2\xE2\xC1\xBF\xBC\xC7~3.TXT") << "no note: a free name";
  EXPECT_EQ(notes.nameFor("COM7: OstraE\\Memory Card", one, CopyKind::File, entries), "\xB2\xE2\xC1\xBF\xBC\xC7~3.TXT")
      << "another folder";
  entries[0].size = 9;
  EXPECT_EQ(notes.nameFor(folder, one, CopyKind::File, entries), "\xB2\xE2\xC1\xBF\xBC\xC7~3.TXT") << "changed since";
  entries[0].size = 8;
  notes.note(folder, two, oneLeft);
  EXPECT_EQ(notes.nameFor(folder, one, CopyKind::File, entries), "\xB2\xE2\xC1\xBF\xBC\xC7~3.TXT") << "the entry is two's now";
}

// The short name a PC file gets in an instrument folder: the first tail number free among
// the folder's names, whatever their case; a name that is 8.3 already stays itself.
TEST(OstraEInstrumentNames, AShortNameIsTheFirstFreeInTheInstrumentFolder) {
  const std::vector<std::string> oneToNine = {"REPORT~1.TXT", "REPORT~2.TXT", "REPORT~3.TXT",
                                              "REPORT~4.TXT", "REPORT~5.TXT", "REPORT~6.TXT",
                                              "REPORT~7.TXT", "REPORT~8.TXT", "REPORT~9.TXT"};
  const struct {
    const char* what;
    std::string pcName;
    std::vector<std::string> folder;
    std::string shortName;
  } cases[] = {
      {"an empty folder", "report.final.txt", {}, "REPORT~1.TXT"},
      {"~1 taken in another case", "report.final.txt", {"report~1.txt"}, "REPORT~2.TXT"},
      {"~1 to ~9 taken", "report.final.txt", oneToNine, "REPOR~10.TXT"},
      {"8.3 already, its name taken in another case", "data.txt", {"DATA.TXT"}, "data.txt"},
      {"a GBK name of 10 bytes", "测量记录一.txt", {"\xB2\xE2\xC1\xBF\xBC\xC7~1.TXT"},
       "\xB2\xE2\xC1\xBF\xBC\xC7~2.TXT"},
      {"ending in 乗", "测量记录乗.txt", {}, "\xB2\xE2\xC1\xBF\xBC\xC7~1.TXT"},
      {"8.3 but GBK lacks a character", "a📍.txt", {}, "A_~1.TXT"},
      {"its twin in GBK's eyes after it", "a🔥.txt", {"A_~1.TXT"}, "A_~2.TXT"},
      {"bytes that are no text", "\xFF\x80.txt", {}, "__~1.TXT"},
  };
  for (const auto& c : cases) EXPECT_EQ(InstrumentShortName(c.pcName, c.folder), c.shortName) << c.what;
  // Two files of one transfer: the second sees the first's name in the folder.
  std::vector<std::string> folder;
  folder.push_back(InstrumentShortName("测量记录一.txt", folder));
  folder.push_back(InstrumentShortName("测量记录二.txt", folder));
  EXPECT_EQ(folder, (std::vector<std::string>{"\xB2\xE2\xC1\xBF\xBC\xC7~1.TXT", "\xB2\xE2\xC1\xBF\xBC\xC7~2.TXT"}));
}

// A copy's note is found again by a later send of the same name only: two names GBK cannot
// hold alike ("a😀.txt", "a😁.txt", both "a_.txt" on the card) are two copies, while a name
// in UTF-8 and the same name in GBK bytes (a program of code page 936 wrote it) are one.
TEST(OstraEInstrumentNames, TwoNamesGbkCannotHoldStandForTwoCopies) {
  const std::string folder = "COM7: OstraE\\Memory Card\\JOBS";
  const struct {
    const char* what;
    std::string sent, sentNext;
    bool sameCopy;
  } cases[] = {
      {"names that differ where GBK lacks characters", "a\xF0\x9F\x98\x80.txt", "a\xF0\x9F\x98\x81.txt", false},
      {"a name sent again where GBK lacks a character", "a\xF0\x9F\x98\x80.txt", "a\xF0\x9F\x98\x80.txt", true},
      {"one name in UTF-8, then in GBK bytes", "测量.txt", "\xB2\xE2\xC1\xBF.txt", true},
      {"a plain name sent again", "plain.txt", "plain.txt", true},
  };
  for (const auto& c : cases) {
    // The first send's copy, noted as the worker notes it.
    const CardEntry left{"COPY~1.TXT", false, 8, 100, 200};
    CardCopyNotes notes;
    notes.note(folder, CopyNoteName(c.sent), left);
    const std::string next = notes.nameFor(folder, CopyNoteName(c.sentNext), CopyKind::File, {left});
    EXPECT_EQ(next == left.name, c.sameCopy) << c.what << ": " << next;
  }
  EXPECT_NE(CopyNoteName("a\xF0\x9F\x98\x80.txt"), CopyNoteName("a\xF0\x9F\x98\x81.txt"));
  EXPECT_NE(CopyNoteName("\xFF\x80.txt"), CopyNoteName("\xFF\x81.txt")) << "bytes that are no text";
  EXPECT_EQ(CopyNoteName("测量.txt"), "\xB2\xE2\xC1\xBF.txt");
  EXPECT_EQ(CopyNoteName("\xB2\xE2\xC1\xBF.txt"), "\xB2\xE2\xC1\xBF.txt");
  EXPECT_EQ(CopyNoteName("plain.txt"), "plain.txt");
}

TEST(OstraEInstrumentNames, PcNamesAndInstrumentNamesCrossCodePage936) {
  EXPECT_EQ(InstrumentFormOf("测量.txt"), "\xB2\xE2\xC1\xBF.txt");
  EXPECT_EQ(InstrumentFormOf("\xB2\xE2\xC1\xBF.txt"), "\xB2\xE2\xC1\xBF.txt") << "GBK on the disk stays";
  EXPECT_EQ(InstrumentFormOf("a\xF0\x9F\x98\x80.txt"), "a_.txt") << "what GBK lacks is '_' as in short names";
  EXPECT_EQ(PcNameOf("\xB2\xE2\xC1\xBF.TXT"), std::optional<std::string>("测量.TXT"));
  EXPECT_EQ(PcNameOf("\xB2"), std::nullopt) << "no GBK";
  EXPECT_EQ(PcNameOf("a\\b"), std::nullopt);
}

TEST(OstraEInstrumentNames, OnlySafeEntryNamesMayBecomePcNames) {
  // Instrument names are GBK: 乗 (0x81 0x5C) holds no separator, a '\\' after a character does.
  for (const char* bad : {"", ".", "..", "a\\b", "a/b", "C:X", "x\ry", "tab\tx", "\xB2\xE2\\b", "\x81\x5C:"})
    EXPECT_FALSE(IsSafeEntryName(bad)) << bad;
  for (const char* good : {"JOB1.TESK", "...", "A~1.TXT", "作业.TXT", "\x81\x5C.TXT", "\xB2\xE2\xC1\xBF.TXT"})
    EXPECT_TRUE(IsSafeEntryName(good)) << good;
}

const char kTeskLine[] = "110001+00000001 81..00+00001000 \r\n";

TEST_F(OstraETransfer, TheInternalMemoryTakesCodeListsOnly) {
  pc.write("JOB1.tesk", kTeskLine);
  pc.write("NOTES.txt", "notes");
  pc.write("OLD.cde", "@new_lst_orig\r\n");
  internal.write("CODE/.keep", "");
  fs::remove(internal.file("CODE/.keep"));
  start();
  auto driver = openDriver<COstraEE>();
  const std::string code = "COM7: OstraE\\Internal Memory\\CODE";
  for (const char* refused : {"D:\\JOB1.tesk", "D:\\NOTES.txt"}) {
    prompt.clear();
    EXPECT_EQ(driver->Transfer(refused, tid::kFile, code, tid::kCodeFolder, driver->codeNode(), 0), 0) << refused;
    EXPECT_EQ(countShown(224), 1) << "Only codelists can be sent to the internal memory!";
    EXPECT_FALSE(COstraE::connectionOpen());
  }
  // An older code list is a code list: it goes to the conversion, never to the refusal.
  prompt.clear();
  if (driver->Transfer("D:\\OLD.cde", tid::kFile, code, tid::kCodeFolder, driver->codeNode(), 0)) EXPECT_TRUE(finish(*driver));
  EXPECT_EQ(countShown(224), 0);
  EXPECT_FALSE(COstraE::connectionOpen());
}

// Code lists whose names GBK cannot hold go to the internal memory as every other file goes
// to an instrument: under a short name of their own (a tail in place of what GBK lacks), a
// database as it is, an interchange code list converted; two such names never share a copy.
TEST_F(OstraETransfer, CodeListsGbkCannotNameGoToTheInternalMemoryUnderNamesOfTheirOwn) {
  std::ifstream sample(std::string(TERRAK_TESTDATA_DIR) + "/codelist/sample-codelist.ivr", std::ios::binary);
  const std::string interchange{std::istreambuf_iterator<char>(sample), {}};
  pc.write("list.ivr", interchange);
  ASSERT_EQ(clc::ClcAnalyseIvraFile(pc.file("list.ivr").c_str(), pc.file("list.crf").c_str(), nullptr, clc::ClcCodelist),
            clc::ClcOk);
  const std::string database = pc.read("list.crf");
  struct Sent {
    const char* pcName;
    const std::string* bytes;
    bool converted;
  };
  const Sent sent[] = {
      {"d\xF0\x9F\x93\x8D.crf", &database, false},     // d📍.crf: a code-list database
      {"c\xF0\x9F\x93\x8D.ivr", &interchange, true},   // c📍.ivr and c🔥.ivr: interchange code lists
      {"c\xF0\x9F\x94\xA5.ivr", &interchange, true},
  };
  for (const Sent& s : sent) pc.write(s.pcName, *s.bytes);
  fs::create_directories(internal.file("CODE"));
  start();
  auto driver = openDriver<COstraEE>();
  const std::string code = "COM7: OstraE\\Internal Memory\\CODE";
  std::set<std::string> before = namesIn(internal.file("CODE"));
  for (const Sent& s : sent) {
    SCOPED_TRACE(s.pcName);
    prompt.clear();
    ASSERT_EQ(driver->Transfer(std::string("D:\\") + s.pcName, tid::kFile, code, tid::kCodeFolder, driver->codeNode(), 0), 1)
        << (prompt.shown().empty() ? std::string() : prompt.shown().front().text);
    ASSERT_TRUE(finish(*driver));
    EXPECT_TRUE(prompt.shown().empty()) << prompt.shown().front().text;
    const std::set<std::string> now = namesIn(internal.file("CODE"));
    std::vector<std::string> added;
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(added));
    ASSERT_EQ(added.size(), 1u) << "a copy of its own";
    EXPECT_NE(added.front().find('~'), std::string::npos) << "a short name with a tail: " << added.front();
    EXPECT_EQ(added.front().substr(added.front().size() - 4), ".CRF") << added.front();
    if (!s.converted) EXPECT_EQ(internal.read("CODE/" + added.front()), *s.bytes) << "sent as it is";
    before = now;
  }
}

TEST_F(OstraETransfer, UploadChecksAskWhereAFileDoesNotBelong) {
  pc.write("JOB1.tesk", kTeskLine);
  pc.write("OLD.cde", "@new_lst_orig\r\n");
  std::string sendPath, sendName;
  int kind = 0;
  EXPECT_EQ(CheckUploadFile("D:\\JOB1.tesk", kCard + "\\Tesk", &sendPath, &sendName, &kind, &windows), 1);
  EXPECT_EQ(kind, 346);
  EXPECT_TRUE(windows.warnings.empty());
  EXPECT_EQ(sendName, "") << "a file sent as it is is named in the card folder it goes to";
  EXPECT_EQ(sendPath, "D:\\JOB1.tesk");
  EXPECT_EQ(CheckUploadFile("D:\\JOB1.tesk", kCard + "\\CODE", &sendPath, &sendName, &kind, &windows), 1);
  ASSERT_EQ(windows.warnings.size(), 1u);
  EXPECT_EQ(windows.warnings[0].substr(0, 8), "245/246 ");
  EXPECT_EQ(CheckUploadFile("D:\\OLD.cde", kCard + "\\CODE", &sendPath, &sendName, &kind, &windows), 1);
  ASSERT_EQ(windows.warnings.size(), 2u);
  EXPECT_EQ(windows.warnings[1].substr(0, 8), "251/252 ") << "an older code list the instrument cannot read";
  EXPECT_EQ(kind, 338);
  windows.warningAnswer = false;
  EXPECT_EQ(CheckUploadFile("D:\\JOB1.tesk", kCard + "\\CODE", &sendPath, &sendName, &kind, &windows), 0);
}

TEST_F(OstraETransfer, NoRoomShowsItsMessageOnceAndSendsNothingMore) {
  pc.write("UP/A1.TXT", bytes(1500, 1));
  pc.write("UP/A2.TXT", bytes(1500, 2));
  pc.write("UP/A3.TXT", bytes(1500, 3));
  start({{"cardSize", 2000}});
  auto driver = openDriver();
  ASSERT_EQ(upload(*driver, "D:\\UP", tid::kFolder), 1);
  EXPECT_EQ(countShown(416), 1) << "Upload will be stopped!";
  EXPECT_EQ(prompt.shown().size(), 1u);
  EXPECT_EQ(namesIn(card.file("UP")), (std::set<std::string>{"A1.TXT"}));
  instrument->stop();
  EXPECT_EQ(std::count_if(messages.begin(), messages.end(), [](const DriverMessage& m) { return m.id == WM_TRANSFER_ITEM; }), 1);
}

TEST_F(OstraETransfer, CancelRemovesThePartialFileOnTheSideBeingWritten) {
  card.write("BIG.DAT", bytes(60000, 5));
  pc.write("UP.DAT", bytes(60000, 6));
  fs::create_directory(pc.file("IN"));
  start();
  auto driver = openDriver();
  ASSERT_EQ(driver->Transfer(kCard + "\\BIG.DAT", tid::kCardFile, "D:\\IN", tid::kFolder, child(port, "Memory Card"), 0), 1);
  ASSERT_TRUE(cancelAt(*driver, WM_TRANSFER_RECEIVED));
  EXPECT_TRUE(fs::is_empty(pc.file("IN"))) << "no partial file, no temporary file";
  EXPECT_EQ(driver->lastAborted(), 1);
  EXPECT_TRUE(card.read("BIG.DAT") == bytes(60000, 5));

  ASSERT_EQ(driver->Transfer("D:\\UP.DAT", tid::kFile, kCard, tid::kMemoryCard, child(port, "Memory Card"), 0), 1);
  ASSERT_TRUE(cancelAt(*driver, WM_TRANSFER_SENT));
  EXPECT_FALSE(fs::exists(card.file("UP.DAT"))) << "the partly written instrument file is deleted";
  EXPECT_TRUE(pc.read("UP.DAT") == bytes(60000, 6));
  EXPECT_FALSE(COstraE::connectionOpen());
}

TEST_F(OstraETransfer, ACancelledOrCompletedAppendKeepsTheOldContent) {
  card.write("JOB1.CRD", bytes(30000, 7));
  pc.write("IN/JOB1.CRD", "old content\r\n");
  AnsweringAsker asker;
  asker.answer = 32773;  // Append
  start();
  auto driver = std::make_unique<COstraE>(DriverHost{&queue, &asker, nullptr}, &windows);
  SETTINGS settings;
  settings.baudRate = "38400";
  ASSERT_EQ(driver->Open("COM7", settings), 1);
  port = tree.insertItem(kNoItem, "COM7", 0);
  driver->InsertTree(&tree, port);
  ASSERT_EQ(driver->Transfer(kCard + "\\JOB1.CRD", tid::kCardFile, "D:\\IN", tid::kFolder, child(port, "Memory Card"), 0), 1);
  ASSERT_TRUE(cancelAt(*driver, WM_TRANSFER_RECEIVED));
  EXPECT_EQ(pc.read("IN/JOB1.CRD"), "old content\r\n");
  EXPECT_EQ(namesIn(pc.file("IN")), (std::set<std::string>{"JOB1.CRD"}));
  ASSERT_EQ(download(*driver, kCard + "\\JOB1.CRD", tid::kCardFile, "D:\\IN"), 1);
  EXPECT_TRUE(pc.read("IN/JOB1.CRD") == "old content\r\n" + bytes(30000, 7)) << ::testing::PrintToString(shownTexts());
}

struct Fault {
  const char* name;
  nlohmann::json fault;
  unsigned messageId;  // the box shown (a library status)
};

class OstraEFaults : public OstraETransfer, public ::testing::WithParamInterface<Fault> {};

TEST_P(OstraEFaults, ADownloadEndsWithAMessageAndTheSourceUntouched) {
  card.write("DATA/A.DAT", bytes(2000, 8));
  card.write("DATA/B.DAT", bytes(2000, 9));
  fs::create_directory(pc.file("IN"));
  start({{"faults", {GetParam().fault}}});
  auto driver = openDriver();
  prompt.clear();
  ASSERT_EQ(download(*driver, kCard + "\\DATA", tid::kCardFolder, "D:\\IN", 1), 1);
  EXPECT_EQ(countShown(GetParam().messageId), 1) << GetParam().name;
  EXPECT_EQ(prompt.shown().size(), 1u) << GetParam().name << ::testing::PrintToString(shownTexts());
  EXPECT_FALSE(fs::exists(pc.file("IN/DATA/A.DAT"))) << "no partial file";
  instrument->stop();
  EXPECT_TRUE(card.read("DATA/A.DAT") == bytes(2000, 8)) << "a move keeps a source that did not arrive";
  EXPECT_FALSE(driver->workerRunning());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, OstraEFaults,
    ::testing::Values(
        Fault{"status", {{"call", "FIL_Read"}, {"kind", "status"}, {"status", 3920}}, 3920},
        Fault{"garbled", {{"call", "FIL_Read"}, {"kind", "garble"}, {"times", 4}}, 3905},
        Fault{"half", {{"call", "FIL_Read"}, {"kind", "drop"}, {"times", 4}}, 3905},
        Fault{"hangup", {{"call", "FIL_Read"}, {"kind", "hangup"}}, 3906},
        Fault{"pulled", {{"call", "FIL_Read"}, {"kind", "pullCard"}}, 3964}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

TEST_F(OstraETransfer, AGarbledReplyWithinTheRetriesIsNotNoticed) {
  card.write("A.DAT", bytes(2000, 10));
  fs::create_directory(pc.file("IN"));
  start({{"faults", {{{"call", "FIL_Read"}, {"kind", "garble"}, {"times", 3}}}}});
  auto driver = openDriver();
  ASSERT_EQ(download(*driver, kCard + "\\A.DAT", tid::kCardFile, "D:\\IN"), 1);
  EXPECT_TRUE(prompt.shown().empty());
  EXPECT_TRUE(pc.read("IN/A.DAT") == bytes(2000, 10)) << "a repeated read is answered again, not read twice";
}

TEST_F(OstraETransfer, HostileInstrumentNamesAreRefusedAndNothingLandsOutsideTheTarget) {
  card.write("DATA/GOOD.TXT", "good");
  fs::create_directory(pc.file("IN"));
  start({{"extraEntries",
          {{{"folder", "A:\\DATA"}, {"name", ".."}, {"size", 4}},
           {{"folder", "A:\\DATA"}, {"name", "a\\b"}, {"size", 4}},
           {{"folder", "A:\\DATA"}, {"name", "x\ry"}, {"ext", "TXT"}, {"size", 4}}}}});
  auto driver = openDriver();
  const TreeItem data = child(child(port, "Memory Card"), "DATA");
  EXPECT_EQ(texts(data), (std::vector<std::string>{"GOOD.TXT"})) << "the tree shows none of them";
  prompt.clear();
  ASSERT_EQ(download(*driver, kCard + "\\DATA", tid::kCardFolder, "D:\\IN"), 1);
  EXPECT_EQ(countShown(900), 3);
  const std::vector<std::string> shown = shownTexts();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_NE(shown[0].find("\"..\""), std::string::npos);
  EXPECT_NE(shown[1].find("\"a\\b\""), std::string::npos);
  EXPECT_NE(shown[2].find("\"x\\x0Dy.TXT\""), std::string::npos);
  EXPECT_EQ(namesIn(pc.path()), (std::set<std::string>{"IN"}));
  EXPECT_EQ(namesIn(pc.file("IN")), (std::set<std::string>{"DATA"}));
  EXPECT_EQ(namesIn(pc.file("IN/DATA")), (std::set<std::string>{"GOOD.TXT"}));
}

TEST_F(OstraETransfer, DeletingTheMemoryCardAsksAndEmptiesIt) {
  card.write("A.TXT", "a");
  card.write("DIR/SUB/B.TXT", "b");
  start();
  auto driver = openDriver();
  prompt.queue(platform::prompt::Answer::Yes);
  ASSERT_EQ(driver->Delete(kCard, child(port, "Memory Card")), 1);
  ASSERT_TRUE(finish(*driver));
  EXPECT_EQ(countShown(274), 1) << "Delete Memory Card:";
  EXPECT_TRUE(fs::is_empty(card.path()));
  EXPECT_TRUE(tree.children(child(port, "Memory Card")).empty());
  EXPECT_GE(countMessages(WM_DELETE_ITEM), 2);
}

TEST(OstraEDelete, TheQuestionDependsOnWhatIsDeleted) {
  platform::prompt::ScriptedPrompt prompt;
  struct Case {
    const char* path;
    int data;
    unsigned question;
  };
  for (const Case& c : {Case{"COM1: OstraE\\Internal Memory", 0, 280}, Case{"COM1: OstraE\\Memory Card", 0, 274},
                        Case{"COM1: OstraE\\Memory Card\\DIR", tid::kCardFolder, 276},
                        Case{"COM1: OstraE\\Memory Card\\A.TXT", tid::kCardFile, 278}}) {
    prompt.clear();
    prompt.queue(platform::prompt::Answer::No);
    EXPECT_EQ(ConfirmDeleteItem(c.path, c.data, 1), 0) << c.path;
    ASSERT_EQ(prompt.shownIds().size(), 1u);
    EXPECT_EQ(prompt.shownIds()[0], c.question) << c.path;
  }
}

}  // namespace
}  // namespace drivers

// Every receive of the command-set drivers into a PC file another program holds open: refused
// when the user has named the file, with the box that names it and why, before any receive
// command reaches the instrument and before the replace question; the file keeps its bytes.
// A FIFO is refused the same way, named as the user knows it. The level's memory card is
// reached through the file service: a card file is refused before it is opened there. The
// file-based drivers' downloads are the same check (OstraETransferTest).

#include "data-exchange/drivers/OstraAnew.h"
#include "data-exchange/drivers/OstraAold.h"

#include "LevelInstrument.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"

#include <algorithm>

#include <sys/stat.h>


namespace drivers {
namespace {

using nlohmann::json;

json olderScenario() {
  return json::parse(R"({
    "endMark": "CRLF", "typeText": "182/Model 7", "formatSlot": 1, "conf180": "180/6",
    "codeLists": [{"number": 0, "lines": ["41+00000100 42+KERB"]}],
    "jobs": [{"number": 0, "fixpoints": ["110001+00000001 81..00+00001000 "],
              "measurements": ["110001+00000001 21.324+00000000 "]}],
    "formats": [{"number": 0, "name": "STD"}, {"number": 1, "name": "TESK"},
                {"number": 2, "name": "MINE"}, {"number": 3, "name": "ROAD"}]
  })");
}

constexpr int kDriveRoot = 0x70;

enum class Series { Older, Newer, Level };

struct Receive {
  const char* what;
  Series series;
  const char* source;
  int sourceData;
  const char* file;    // the PC file: the name typed into the download dialog, or a card file's own
  bool fromCard;       // from the card: its files keep their names and no dialog is asked
  const char* asked;   // what the instrument must never have been asked for
};

const Receive kReceives[] = {
    {"older series, measurements", Series::Older, "COM7: Vint600\\Measurement Data", 0x403, "old.mdt", false, "RCV"},
    {"older series, fixpoints", Series::Older, "COM7: Vint600\\Fixpoints", 0x443, "old.crd", false, "RCV"},
    {"older series, code list", Series::Older, "COM7: Vint600\\Codelist", 0x443, "old.crf", false, "RCV"},
    {"newer series, measurements", Series::Newer, "COM7: Model 7\\Jobs\\Job 2: JOB2\\Measurement Data: 2 Block", 0x20403,
     "old.mdt", false, "RCV"},
    {"newer series, fixpoints", Series::Newer, "COM7: Model 7\\Jobs\\Job 2: JOB2\\Fixpoints: 2 Block", 0x20443, "old.crd",
     false, "RCV"},
    {"newer series, code list", Series::Newer, "COM7: Model 7\\Codelists\\Codelist 1: ROADS: 3 ", 0x10443, "old.crf", false,
     "RCV"},
    {"level, measurements", Series::Level, "COM7: Levra 03\\Internal Memory\\Jobs\\Job 2: JOB2\\Measurement Data: 2 Block",
     0x20403, "old.mdt", false, "RCV"},
    {"level, fixpoints", Series::Level, "COM7: Levra 03\\Internal Memory\\Jobs\\Job 2: JOB2\\Fixpoints: 2 Block", 0x20443,
     "old.crd", false, "RCV"},
    {"level, code list", Series::Level, "COM7: Levra 03\\Internal Memory\\Codelists\\Codelist 1: ROADS: 3 ", 0x10443,
     "old.crf", false, "RCV"},
    {"level, memory card file", Series::Level, "COM7: Levra 03\\Memory Card\\DATA\\OLD.MDT",
     static_cast<int>(tid::kCardFile), "OLD.MDT", true, "PC: FIL_Open"},
    {"level, memory card folder", Series::Level, "COM7: Levra 03\\Memory Card\\DATA",
     static_cast<int>(tid::kCardFolder), "DATA/OLD.MDT", true, "PC: FIL_Open"},
};

class HeldReceiveTarget : public testing::LevelDriverTest {
 protected:
  // The instrument of r's series started, a driver of that series opened on it with its tree
  // built, and check run on that driver.
  template <class Check>
  void withDriver(const Receive& r, Check check) {
    prompt.clear();
    asker.overwriteQuestions = 0;
    tree = MemoryTree();
    switch (r.series) {
      case Series::Older: {
        start(olderScenario());
        COstraAold driver(host, &dialogs);
        check(driver);
        break;
      }
      case Series::Newer: {
        start(testing::newerScenario());
        COstraAnew driver(host, &dialogs);
        check(driver);
        break;
      }
      case Series::Level: {
        card.write("DATA/OLD.MDT", "the card's data\r\n");
        start(testing::levelScenario(card.path(), internal.path()));
        CArvelnew driver(host, &dialogs, &windows);
        check(driver);
        break;
      }
    }
  }

  // The receive r into the PC file name (typed into the download dialog, unless r is a card
  // file), which it must not replace: refused with one box naming it ("D:\\" and shown) and
  // saying why, no question, no worker left running, the instrument never asked for r's data.
  template <class Driver>
  void refused(Driver& driver, const Receive& r, const std::string& name, const std::string& shown, const char* why) {
    ASSERT_TRUE(ready(driver));
    dialogs.fileNames = {name};

    const int started = driver.Transfer(r.source, r.sourceData, "D:\\", kDriveRoot, kNoItem, 0);
    if (r.fromCard) ASSERT_TRUE(finish(driver)) << "the card's worker ended";
    else EXPECT_EQ(started, 0);

    EXPECT_EQ(dialogs.fileNames.empty(), !r.fromCard) << "the download dialog was asked for a typed name only";
    const auto boxes = prompt.shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("D:\\" + shown), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find(why), std::string::npos) << boxes[0].text;
    EXPECT_EQ(asker.overwriteQuestions, 0) << "asked to replace a file it must not replace";
    EXPECT_FALSE(driver.workerRunning());
    instrument->stop();
    const std::string transcript = instrument->transcript();
    EXPECT_EQ(transcript.find(r.asked), std::string::npos) << transcript;
  }
};

TEST_F(HeldReceiveTarget, EveryReceiveRefusesAFifoNamedInGbkNamingItAsTheUserKnowsIt) {
  for (const Receive& r : kReceives) {
    // A card file's PC name is the card's name: never GBK bytes on the PC.
    if (r.fromCard) continue;
    SCOPED_TRACE(r.what);
    const std::string file = r.file, extension = file.substr(file.find('.'));
    const std::string gbkName = "\xb9\xdc\xb5\xc0" + extension;
    ASSERT_EQ(::mkfifo(pc.file(gbkName).c_str(), 0600), 0);
    withDriver(r, [&](auto& driver) { refused(driver, r, gbkName, "\u7ba1\u9053" + extension, "FIFO"); });
    struct stat st {};
    ASSERT_EQ(::lstat(pc.file(gbkName).c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO stays in its place";
    ::unlink(pc.file(gbkName).c_str());
  }
}

TEST_F(HeldReceiveTarget, EveryReceiveRefusesAFileAnotherProgramHoldsBeforeAskingTheInstrument) {
  for (const Receive& r : kReceives) {
    SCOPED_TRACE(r.what);
    const std::string old = pc.write(r.file, "the user's data\r\n");
    {
      const platform::fs::testing::HeldByAnotherProgram held(old);
      ASSERT_TRUE(held.holds());
      std::string shown = r.file;
      std::replace(shown.begin(), shown.end(), '/', '\\');
      withDriver(r, [&](auto& driver) { refused(driver, r, r.file, shown, "open in another program"); });
    }
    EXPECT_EQ(pc.read(r.file), "the user's data\r\n");
    ::unlink(old.c_str());
  }
}

}  // namespace
}  // namespace drivers

// Every receive of the command-set drivers into a PC file another program holds open: refused
// when the user has named the file, with the box that names it and why, before any receive
// command reaches the instrument and before the replace question; the file keeps its bytes.
// A FIFO is refused the same way, named as the user knows it. The file-based drivers' download
// is the same check (OstraETransferTest).

#include "data-exchange/drivers/OstraAnew.h"
#include "data-exchange/drivers/OstraAold.h"

#include "AsciiDriverHarness.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"

#include <sys/stat.h>


namespace drivers {
namespace {

using nlohmann::json;
using simulator::testing::SimulatedInstrument;

json olderScenario() {
  return json::parse(R"({
    "endMark": "CRLF", "typeText": "182/TPS1100", "formatSlot": 1, "conf180": "180/6",
    "codeLists": [{"number": 0, "lines": ["41+00000100 42+KERB"]}],
    "jobs": [{"number": 0, "fixpoints": ["110001+00000001 81..00+00001000 "],
              "measurements": ["110001+00000001 21.324+00000000 "]}],
    "formats": [{"number": 0, "name": "STD"}, {"number": 1, "name": "TESK"},
                {"number": 2, "name": "MINE"}, {"number": 3, "name": "ROAD"}]
  })");
}

constexpr int kDriveRoot = 0x70;

struct Receive {
  const char* what;
  bool newer;
  const char* source;
  int sourceData;
  const char* file;  // the name typed into the download dialog
};

const Receive kReceives[] = {
    {"older series, measurements", false, "COM7: Vint600\\Measurement Data", 0x403, "old.mdt"},
    {"older series, fixpoints", false, "COM7: Vint600\\Fixpoints", 0x443, "old.crd"},
    {"older series, code list", false, "COM7: Vint600\\Codelist", 0x443, "old.crf"},
    {"newer series, measurements", true, "COM7: TC1700\\Jobs\\Job 2: JOB2\\Measurement Data: 2 Block", 0x20403,
     "old.mdt"},
    {"newer series, code list", true, "COM7: TC1700\\Codelists\\Codelist 1: ROADS: 3 ", 0x10443, "old.crf"},
};

class HeldReceiveTarget : public testing::AsciiDriverTest {
 protected:
  // The receive r, by a driver of its series, into a file another program holds.
  template <class Driver>
  void refused(const Receive& r) {
    prompt.clear();
    asker.overwriteQuestions = 0;
    SimulatedInstrument instrument(r.newer ? testing::newerScenario() : olderScenario(), "COM7");
    ASSERT_TRUE(instrument.started());
    Driver driver(host, &dialogs);
    tree = MemoryTree();
    ASSERT_TRUE(ready(driver));
    const std::string old = pc.write(r.file, "the user's data\r\n");
    const platform::fs::testing::HeldByAnotherProgram held(old);
    ASSERT_TRUE(held.holds());
    dialogs.fileNames = {r.file};

    EXPECT_EQ(driver.Transfer(r.source, r.sourceData, "D:\\", kDriveRoot, kNoItem, 0), 0);

    EXPECT_TRUE(dialogs.fileNames.empty()) << "the download dialog was not asked";
    const auto shown = prompt.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find(std::string("D:\\") + r.file), std::string::npos) << shown[0].text;
    EXPECT_NE(shown[0].text.find("open in another program"), std::string::npos) << shown[0].text;
    EXPECT_EQ(asker.overwriteQuestions, 0) << "asked to replace a file it must not replace";
    EXPECT_EQ(pc.read(r.file), "the user's data\r\n");
    EXPECT_FALSE(driver.workerRunning());
    instrument.stop();
    const std::string transcript = instrument.transcript();
    EXPECT_EQ(transcript.find("RCV"), std::string::npos) << transcript;
  }

  // The receive r, by a driver of its series, into a FIFO whose name on the disk is GBK
  // ("管道" and r's extension): refused in one box naming the file as the user knows it.
  template <class Driver>
  void refusedFifo(const Receive& r) {
    prompt.clear();
    asker.overwriteQuestions = 0;
    SimulatedInstrument instrument(r.newer ? testing::newerScenario() : olderScenario(), "COM7");
    ASSERT_TRUE(instrument.started());
    Driver driver(host, &dialogs);
    tree = MemoryTree();
    ASSERT_TRUE(ready(driver));
    const std::string file = r.file, extension = file.substr(file.find('.'));
    const std::string gbkName = "\xb9\xdc\xb5\xc0" + extension;
    ASSERT_EQ(::mkfifo(pc.file(gbkName).c_str(), 0600), 0);
    dialogs.fileNames = {gbkName};

    EXPECT_EQ(driver.Transfer(r.source, r.sourceData, "D:\\", kDriveRoot, kNoItem, 0), 0);

    const auto shown = prompt.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find(std::string("D:\\\u7ba1\u9053") + extension), std::string::npos) << shown[0].text;
    EXPECT_NE(shown[0].text.find("FIFO"), std::string::npos) << shown[0].text;
    EXPECT_EQ(asker.overwriteQuestions, 0);
    struct stat st {};
    ASSERT_EQ(::lstat(pc.file(gbkName).c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO stays in its place";
    EXPECT_FALSE(driver.workerRunning());
    instrument.stop();
    const std::string transcript = instrument.transcript();
    EXPECT_EQ(transcript.find("RCV"), std::string::npos) << transcript;
    ::unlink(pc.file(gbkName).c_str());
  }
};

TEST_F(HeldReceiveTarget, EveryReceiveRefusesAFifoNamedInGbkNamingItAsTheUserKnowsIt) {
  for (const Receive& r : kReceives) {
    SCOPED_TRACE(r.what);
    if (r.newer) refusedFifo<COstraAnew>(r);
    else refusedFifo<COstraAold>(r);
  }
}

TEST_F(HeldReceiveTarget, EveryReceiveRefusesAFileAnotherProgramHoldsBeforeAskingTheInstrument) {
  for (const Receive& r : kReceives) {
    SCOPED_TRACE(r.what);
    if (r.newer) refused<COstraAnew>(r);
    else refused<COstraAold>(r);
  }
}

}  // namespace
}  // namespace drivers

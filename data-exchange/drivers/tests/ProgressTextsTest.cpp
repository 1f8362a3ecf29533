// The progress dialog's source and target lines of the newer command set: the instrument's
// side (job names in code page 936) is shown decoded, the PC's side is the path as it stands
// on the disk (a Chinese folder, a typed Chinese name, a name that is not UTF-8), both ways.

#include "data-exchange/drivers/OstraAnew.h"

#include "AsciiDriverHarness.h"
#include "platform/text/Codepage.h"

#include <algorithm>
#include <sys/stat.h>

namespace drivers {
namespace {

using nlohmann::json;
using simulator::testing::SimulatedInstrument;
using testing::RecordingProgress;

constexpr int kFolder = 0x68;
constexpr int kPcFile = 0x87;
constexpr int kFixpointsData = 0x20443;
constexpr int kJobData = 0x20441;

std::string gbk(const std::string& utf8) { return platform::text::utf8ToGbk(utf8); }

struct ProgressCase {
  std::string what;
  std::string jobName;      // the instrument's job 2 (UTF-8; travels in code page 936)
  std::string pcFolder;     // under D:, as bytes on the disk
  std::string pcName;       // typed (download) or chosen (upload)
  bool download;
  std::string source, target;  // the lines the progress dialog is given
};

class ProgressTextsTest : public testing::AsciiDriverTest {};

TEST_F(ProgressTextsTest, InstrumentNamesAreDecodedAndPcPathsStayAsTheyAre) {
  const std::string notUtf8 = "\xff\xfe\xb2";
  const std::vector<ProgressCase> cases = {
      {"download of a GBK job into a Chinese folder, typed Chinese name", "作业二", "测量数据", "测试点.tesk", true,
       "Fixpoints: COM7: Model 7\\Jobs\\作业二", "D:\\测量数据\\测试点.tesk"},
      {"download of an ASCII job into a folder that is not UTF-8", "JOB2", notUtf8, "p.tesk", true,
       "Fixpoints: COM7: Model 7\\Jobs\\JOB2", "D:\\" + notUtf8 + "\\p.tesk"},
      {"upload of a Chinese file from a Chinese folder to a GBK job", "作业二", "测量数据", "点.tesk", false,
       "D:\\测量数据\\点.tesk", "COM7\\Jobs\\作业二\\Fixpoints"},
      {"upload of a file whose name is not UTF-8 to a GBK job", "作业二", "up", notUtf8 + ".tesk", false,
       "D:\\up\\" + notUtf8 + ".tesk", "COM7\\Jobs\\作业二\\Fixpoints"},
  };
  for (const ProgressCase& c : cases) {
    SCOPED_TRACE(c.what);
    json s = testing::newerScenario();
    s["names"] = "gbk";
    s["jobs"][2]["name"] = c.jobName;
    SimulatedInstrument instrument(s, "COM7");
    ASSERT_TRUE(instrument.started());
    ::mkdir((pc.path() + "/" + c.pcFolder).c_str(), 0700);
    RecordingProgress progress;
    host.progress = &progress;
    COstraAnew driver(host, &dialogs);
    tree = MemoryTree();
    ASSERT_TRUE(ready(driver));
    const std::string job = "COM7: Model 7\\Jobs\\Job 2: " + gbk(c.jobName);
    const std::string pcFolder = "D:\\" + c.pcFolder;
    if (c.download) {
      dialogs.fileNames = {c.pcName};
      dialogs.formatSlot = 3;
      ASSERT_EQ(driver.Transfer(job + "\\Fixpoints: 2 Block", kFixpointsData, pcFolder, kFolder, kNoItem, 0), 1);
    } else {
      pc.write(c.pcFolder + "/" + c.pcName, "110001+00000021 81..00+00001000 \r\n");
      dialogs.formatSlot = 1;
      ASSERT_EQ(driver.Transfer(pcFolder + "\\" + c.pcName, kPcFile, job, kJobData, kNoItem, 0), 1);
    }
    ASSERT_TRUE(finish(driver));
    host.progress = nullptr;
    const auto shown = std::find_if(progress.events.begin(), progress.events.end(),
                                    [](const std::string& e) { return e.rfind("show ", 0) == 0; });
    ASSERT_NE(shown, progress.events.end());
    const std::string caption = c.download ? "Receiving..." : "Sending...";
    EXPECT_EQ(*shown, "show " + caption + " | Fixpoint File | " + c.source + " | " + c.target + " | " +
                                           (c.download ? "1" : "0"));
    if (c.download) EXPECT_EQ(pc.read(c.pcFolder + "/" + c.pcName).size(), 90u) << "the file lands under its name";
    EXPECT_TRUE(prompt.shown().empty());
  }
}

}  // namespace
}  // namespace drivers

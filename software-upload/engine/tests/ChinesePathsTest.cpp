// PC paths are the file system's own bytes: a Chinese folder or file name, or one that is no
// UTF-8 at all, reaches messages and progress texts as it is, never decoded as GBK.

#include "SimulatedUpload.h"

#include "platform/text/Codepage.h"

#include <algorithm>
#include <filesystem>

namespace upload::testing {
namespace {

using nlohmann::json;

struct Case {
  const char* place;
  const char* fileName;
  // Runs the engine on the file at path (connected, family 1).
  std::function<void(CUploadEngine&, const std::string& path)> run;
  // What must appear: in a message (true) or in a progress step (false), given the path.
  bool inMessage;
  std::function<std::string(const std::string& path)> expected;
};

class ChinesePaths : public SimulatedUpload {};

TEST_F(ChinesePaths, MessagesAndProgressTextsShowPathsLegibly) {
  const Case cases[] = {
      {"a copy into the instrument that fails names the PC file", "CONFIG1.TLF",
       [](CUploadEngine& e, const std::string& path) { EXPECT_EQ(e.TransferApplication(path), 8); }, true,
       [](const std::string& path) { return path + " -> C:\\CONF"; }},
      {"the loading step names the file", "测量程序.bin",
       [](CUploadEngine& e, const std::string& path) { EXPECT_EQ(e.TransferApplication(path), 0); }, false,
       [](const std::string&) { return std::string("step 正在加载： 测量程序.bin"); }},
      {"the step of a copy into the instrument names the file", "参数.PAR",
       [](CUploadEngine& e, const std::string& path) { EXPECT_EQ(e.CopyFileToInstrument(path, "C:\\CONF"), 1); },
       false, [](const std::string&) { return std::string("step 参数.PAR"); }},
      {"a name that is no UTF-8 keeps its bytes", "\xE6\xB5.bin",
       [](CUploadEngine& e, const std::string& path) { EXPECT_EQ(e.TransferApplication(path), 0); }, false,
       [](const std::string&) { return std::string("step 正在加载： \xE6\xB5.bin"); }},
  };
  const std::string folder = pc.file("配置文件");
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(fixture("CONFIG1.TLF"), folder + "/CONFIG1.TLF");
  std::filesystem::copy_file(fixture("survey.bin"), folder + "/测量程序.bin");
  std::filesystem::copy_file(fixture("survey.bin"), folder + "/\xE6\xB5.bin");
  pc.write("配置文件/参数.PAR", "P=1\r\n");
  for (const Case& c : cases) {
    json upload{{"version", {2, 20, 0}},
                {"memory", {{"flashKind", 1}, {"ramKind", 4}, {"info", {1000000, 0, 1000000, 0}}}},
                {"languages", {{{"slot", 0}, {"name", "ENGLISH"}, {"charSet", 0}}}}};
    // The configuration does not fit: its copy fails.
    json files = c.inMessage ? json{{"internalSize", 16}} : json::object();
    start(upload, files);
    prompt.clear();
    sink.calls.clear();
    auto e = engine(1);
    const std::string path = folder + "/" + c.fileName;
    e->OpenProgressWindow();
    c.run(*e, path);
    const std::string expected = c.expected(path);
    if (c.inMessage) {
      bool found = false;
      for (const auto& m : prompt.shown()) found = found || m.text.find(expected) != std::string::npos;
      EXPECT_TRUE(found) << c.place << ": " << expected;
    } else {
      EXPECT_TRUE(sink.saw(expected)) << c.place << ": " << expected;
    }
    e->CloseProgressWindow();
    e->Disconnect();
  }
}

// A PC file's name becomes the instrument's name in GBK at the copy, or the copy is refused.
TEST_F(ChinesePaths, APcNameReachesTheInstrumentInGbk) {
  start(json{{"version", {2, 20, 0}}});
  auto e = engine(1);
  const std::string chinese = pc.write("配置文件/参数.PAR", "P=1\r\n");
  const std::string outsideGbk = pc.write("配置文件/\xF0\x9F\x98\x80.PAR", "P=1\r\n");
  EXPECT_EQ(e->CopyFileToInstrument(chinese, "C:\\CONF"), 1);
  EXPECT_EQ(e->CopyFileToInstrument(outsideGbk, "C:\\CONF"), 0);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(internal.path() + "/CONF"))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{platform::text::utf8ToGbk("参数.PAR")});
  e->Disconnect();
}

// An instrument file whose name is no GBK text cannot be saved on the PC: the save, one set,
// names it as it reads elsewhere, claims no success and leaves the PC's files as they were.
TEST_F(ChinesePaths, AnInstrumentNameThatIsNoGbkIsReportedNotSkipped) {
  std::filesystem::create_directories(internal.path() + "/CONF");
  std::filesystem::copy_file(fixture("CONFIG1.TLF"), internal.path() + "/CONF/CONFIG1.TLF");
  internal.write("CONF/CONFIG1.T\x81", "a name cut inside a character");
  start(json{{"version", {2, 20, 0}}, {"parameters", "P=1"}});
  auto e = engine(1, false);
  const std::string folder = pc.file("配置文件");
  std::filesystem::create_directories(folder);
  pc.write("配置文件/CONFIG1.TLF", "the PC's configuration");
  e->DownloadConfiguration(folder + "/");
  const std::vector<unsigned> ids = shownIds();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 61356u), 0) << "success claimed";
  bool named = false;
  for (const auto& m : prompt.shown())
    // Named as every list of the program reads it: the byte that is no text as "\x81".
    named = named || (m.stringId == 61404 && m.text.find("CONFIG1.T\\x81") != std::string::npos &&
                      m.text.find("no GBK text") != std::string::npos);
  EXPECT_TRUE(named) << "the file left behind is not named";
  EXPECT_EQ(pc.read("配置文件/CONFIG1.TLF"), "the PC's configuration");
  EXPECT_FALSE(std::filesystem::exists(folder + "/PARAMDNL.PAR"));
}

}  // namespace
}  // namespace upload::testing

// A configuration save into a folder the user cannot write, run as an unprivileged user (root
// ignores permissions): the failure names the file and why, no success is claimed, and the
// file the PC held stays as it was.

#include "platform/fs/DriveMap.h"
#include "SimulatedUpload.h"

#include "platform/text/Codepage.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace upload::testing {
namespace {

constexpr uid_t kNobody = 65534;

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs in the forked child as nobody: its own registry, clock, instrument and engine.
// 0 when every check holds; otherwise the number of the first one that failed.
int saveAsNobody(const std::string& folder, const std::string& configuration) {
  if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0 || ::geteuid() == 0) return 90;
  platform::process::ManualClock clock;
  platform::process::ScopedClock useClock(clock);
  testsupport::ScopedRegistry registry;
  testsupport::TempDir internal;
  std::filesystem::create_directories(internal.path() + "/CONF");
  std::ofstream(internal.path() + "/CONF/CONFIG1.TLF", std::ios::binary) << configuration;
  platform::prompt::ScriptedPrompt prompt;
  StepSink sink;
  simulator::testing::InstrumentPeer peer(nlohmann::json{{"version", {2, 20, 0}}, {"parameters", "P=1"}},
                                          nlohmann::json{{"internal", internal.path()}});
  platform::registry::writeString(platform::registry::Hive::LocalMachine, platform::serial::kSerialCommKey,
                                  peer.slavePath(), "COM3");
  int failed = 0;
  {
    CUploadEngine engine(1, false);
    engine.SetUploadParameters(3, 19200, 1, "");
    engine.SetProgressSink(&sink);
    engine.DownloadConfiguration(folder + "/");
    loadix107::COM_End();
    bool named = false;
    for (const auto& m : prompt.shown()) {
      std::fprintf(stderr, "shown %u: %s\n", m.stringId, m.text.c_str());
      if (m.stringId == 61356) failed = failed ? failed : 1;
      // The file as the program shows paths: its drive form.
      const std::string shownFile = platform::fs::nativeToDrive(folder + "/CONFIG1.TLF");
      if (m.stringId == 61404 && m.text.find(shownFile) != std::string::npos &&
          m.text.find("Permission denied") != std::string::npos)
        named = true;
    }
    if (!failed && !named) failed = 2;
  }
  return failed;
}

TEST(ConfigurationSaveAsUser, AnUnwritableFolderIsReportedByFileAndKeepsWhatThePcHeld) {
  testsupport::TempDir pc;
  const std::string folder = pc.file("配置文件");
  std::filesystem::create_directories(folder);
  const std::string kept = "what the PC held before";
  std::ofstream(folder + "/CONFIG1.TLF", std::ios::binary) << kept;
  ASSERT_EQ(::chmod(pc.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  const std::string configuration = bytesOf(fixture("CONFIG1.TLF"));
  ASSERT_FALSE(configuration.empty());

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(saveAsNobody(folder, configuration));
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: success claimed, 2: the failure did not name the file and reason, "
                                       "90: could not become nobody";
  EXPECT_EQ(bytesOf(folder + "/CONFIG1.TLF"), kept);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
  ::chmod(folder.c_str(), 0755);
}

}  // namespace
}  // namespace upload::testing

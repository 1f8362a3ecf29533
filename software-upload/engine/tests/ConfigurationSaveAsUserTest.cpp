// A configuration save into a folder the user cannot write, run as an unprivileged user (root
// ignores permissions): the failure names the file and why, no success is claimed, and the
// file the PC held stays as it was.

#include "platform/fs/DriveMap.h"
#include "SimulatedUpload.h"

#include "platform/text/Codepage.h"

#include "tools/testsupport/Unprivileged.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace upload::testing {
namespace {

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs as the unprivileged user: its own registry, clock, instrument and engine. Empty when
// every check holds; otherwise what failed.
std::string saveAsUnprivileged(const std::string& folder, const std::string& configuration, const std::string& tmp) {
  // The user's own temporary files go where it may write; a TMPDIR it cannot enter is named.
  if (::access(folder.c_str(), X_OK) != 0)
    return "the unprivileged user cannot reach " + folder + " (" + std::strerror(errno) +
           "): run the tests with a TMPDIR that others may enter";
  ::setenv("TMPDIR", tmp.c_str(), 1);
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
  std::string failed;
  {
    CUploadEngine engine(1, false);
    engine.SetUploadParameters(3, 19200, 1, "");
    engine.SetProgressSink(&sink);
    engine.DownloadConfiguration(folder + "/");
    loadix107::COM_End();
    bool named = false;
    // The file as the program shows paths: its drive form.
    const std::string shownFile = platform::fs::nativeToDrive(folder + "/CONFIG1.TLF");
    for (const auto& m : prompt.shown()) {
      if (m.stringId == 61356) failed = "success claimed: " + m.text;
      if (m.stringId == 61404 && m.text.find(shownFile) != std::string::npos &&
          m.text.find("Permission denied") != std::string::npos)
        named = true;
    }
    if (failed.empty() && !named) failed = "the failure did not name " + shownFile + " and why";
  }
  return failed;
}

TEST(ConfigurationSaveAsUser, AnUnwritableFolderIsReportedByFileAndKeepsWhatThePcHeld) {
  testsupport::TempDir pc;
  const std::string folder = pc.file("配置文件");
  std::filesystem::create_directories(folder);
  const std::string kept = "what the PC held before";
  std::ofstream(folder + "/CONFIG1.TLF", std::ios::binary) << kept;
  const std::string tmp = pc.file("tmp");
  std::filesystem::create_directories(tmp);
  ASSERT_EQ(::chmod(pc.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(tmp.c_str(), 01777), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  const std::string configuration = bytesOf(fixture("CONFIG1.TLF"));
  ASSERT_FALSE(configuration.empty());

  const testsupport::UnprivilegedRun run =
      testsupport::runUnprivileged([&] { return saveAsUnprivileged(folder, configuration, tmp); });
  ::chmod(folder.c_str(), 0755);
  if (!run.ran) GTEST_SKIP() << "no unprivileged user";
  EXPECT_EQ(run.failures, "");
  EXPECT_EQ(bytesOf(folder + "/CONFIG1.TLF"), kept);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

}  // namespace
}  // namespace upload::testing

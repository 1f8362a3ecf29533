// Saving the instrument's configuration into a PC folder is output into that folder: a link at
// a file's name is replaced (never written through to a file outside), and a name the copy may
// not replace (a FIFO, a file another program of the suite holds open) keeps what stands there
// and is named in the box that says the configuration was not saved (the save is one set).

#include "SimulatedUpload.h"

#include "platform/fs/DriveMap.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "tools/testsupport/SpecialFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/stat.h>

namespace upload::testing {
namespace {

using nlohmann::json;

class ConfigurationSaveTargets : public SimulatedUpload {
 protected:
  // The instrument's CONFIG1.TLF and a parameter file saved into the folder 配置 保存.
  void saveConfiguration() {
    std::filesystem::create_directories(internal.path() + "/CONF");
    std::filesystem::copy_file(fixture("CONFIG1.TLF"), internal.path() + "/CONF/CONFIG1.TLF");
    start(json{{"version", {2, 20, 0}}, {"parameters", "P=1"}});
    auto e = engine(1, false);
    prompt.clear();
    e->DownloadConfiguration(folder + "/");
  }
  // The text of the box that says the configuration was not saved, empty when none.
  std::string notSaved() const {
    for (const auto& m : prompt.shown())
      if (m.stringId == 61404) return m.text;
    return {};
  }

  std::string folder = pc.file("配置 保存");
  std::string target = folder + "/CONFIG1.TLF";
};

TEST_F(ConfigurationSaveTargets, ALinkAtAFilesNameIsReplacedAndTheFileOutsideKept) {
  std::filesystem::create_directories(folder);
  pc.write("outside/victim.txt", "keep");
  ASSERT_EQ(::symlink("../outside/victim.txt", target.c_str()), 0);
  saveConfiguration();
  EXPECT_EQ(pc.read("outside/victim.txt"), "keep");
  struct stat st {};
  ASSERT_EQ(::lstat(target.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link was written through";
  std::ifstream instruments(fixture("CONFIG1.TLF"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(instruments)), std::istreambuf_iterator<char>());
  EXPECT_EQ(pc.read("配置 保存/CONFIG1.TLF"), bytes);
}

// The folder is the disk's bytes as the folder dialog gave them: a folder named "c\d" is
// saved into, and c/d beside it keeps its configuration.
TEST_F(ConfigurationSaveTargets, AFolderNamedWithABackslashIsTheFolderSavedInto) {
  folder = pc.file("c\\d");
  std::filesystem::create_directories(folder);
  pc.write("c/d/CONFIG1.TLF", "another folder's configuration");
  saveConfiguration();
  EXPECT_EQ(notSaved(), "");
  EXPECT_EQ(pc.read("c/d/CONFIG1.TLF"), "another folder's configuration");
  std::ifstream instruments(fixture("CONFIG1.TLF"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(instruments)), std::istreambuf_iterator<char>());
  EXPECT_EQ(pc.read("c\\d/CONFIG1.TLF"), bytes);
}

TEST_F(ConfigurationSaveTargets, ANameThatMayNotBeReplacedIsNamedAndKept) {
  const struct {
    const char* what;
    const char* reason;
  } cases[] = {{"a FIFO", "FIFO"}, {"a file another program holds open", "open in another program"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(internal.path() + "/CONF");
    std::filesystem::create_directories(folder);
    std::optional<platform::fs::testing::HeldByAnotherProgram> held;
    if (std::string(c.reason) == "FIFO") {
      testsupport::makeFifo(target);
    } else {
      pc.write("配置 保存/CONFIG1.TLF", "the user's configuration");
      held.emplace(target);
      ASSERT_TRUE(held->holds());
    }
    // The set's other member, standing from an earlier save, keeps its bytes too.
    pc.write("配置 保存/PARAMDNL.PAR", "the user's parameters");
    saveConfiguration();
    // The path as the program shows paths: its drive form.
    const std::string box = notSaved();
    const std::string shownTarget = platform::fs::nativeToDrive(target);
    ASSERT_EQ(shownTarget.substr(1, 2), ":\\") << shownTarget;
    EXPECT_NE(box.find(shownTarget), std::string::npos) << box;
    EXPECT_EQ(box.find(folder), std::string::npos) << box;
    EXPECT_NE(box.find(c.reason), std::string::npos) << box;
    if (held) EXPECT_EQ(pc.read("配置 保存/CONFIG1.TLF"), "the user's configuration");
    else EXPECT_TRUE(std::filesystem::is_fifo(target));
    EXPECT_EQ(pc.read("配置 保存/PARAMDNL.PAR"), "the user's parameters");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++entries;
    EXPECT_EQ(entries, 2u) << "a file of the save was left in the folder";
  }
}

}  // namespace
}  // namespace upload::testing

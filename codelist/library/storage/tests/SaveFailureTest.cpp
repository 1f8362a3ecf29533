// A save that fails or is killed leaves the old file and its entry as they were, and a failure
// says why.
#include "StorageFixture.h"

#include "codelist/library/storage/CLDBInterface.h"
#include "platform/fs/DiskFile.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "platform/prompt/Reasons.h"
#include "platform/ui/PlatformReasons.h"
#include "platform/ui/ProgramLook.h"
#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/Unprivileged.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;

// The code-list program speaks Chinese and shows the platform's reasons from its table; its
// files lie on the drive C:.
class SaveFailure : public kdrtest::StorageTest {
 protected:
  SaveFailure() {
    platform::ui::SetProgramLanguage(platform::ui::ResourceLanguage::Chinese);
    platform::prompt::setReasonTable(&platform::ui::shownReason);
  }
  ~SaveFailure() override {
    platform::prompt::setReasonTable(nullptr);
    platform::ui::SetProgramLanguage(platform::ui::ResourceLanguage::English);
  }
  // A file of the code-list folder as the user reads it.
  static std::string driveFile(const std::string& name) { return "C:\\代码表\\" + name; }

  platform::fs::ScopedDrive driveC_{'C', folder_.path()};
  // Roads saved with one layer and code, loaded again and changed (a second code).
  std::unique_ptr<CCLObjectManager> changedRoads() {
    auto writer = newManager();
    writer->AddCodelist("Roads");
    writer->SetCurrentCodelist("Roads");
    writer->AddLayer("L1");
    writer->SetCurrentLayer("L1");
    writer->AddCode("A", nullptr);
    writer->SetCurrentCode("A");
    writer->AddAttribute("X");
    saveCurrentInFolder(*writer);
    auto m = newManager();
    m->LoadAllCodelist(true);
    m->SetCurrentCodelist("Roads");
    m->SetCurrentLayer("L1");
    m->AddCode("B", nullptr);
    m->SetCurrentCode("B");
    m->AddAttribute("Y");
    clock_.advanceMs(86400000);
    return m;
  }
  std::string entries() { return projectQuery("SELECT CAST(Name AS TEXT), hex(Path), CodelistId, Created FROM CodelistFile"); }
  // Files of the code-list folder (hidden replacements too).
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path() + "/代码表")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(SaveFailure, AProcessKilledAtAnyStepBeforeTheRenameLeavesTheOldFileAndEntry) {
  for (const char* step : {"created", "layer", "code", "attribute", "closed", "replaced", "registered"}) {
    SCOPED_TRACE(step);
    auto m = changedRoads();
    const std::string oldBytes = kdrtest::readBytes(nativeFile("Roads.crf"));
    const std::string oldEntries = entries();
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      CCLDBInterface::SetSaveStepObserver([&](const std::string& reached) {
        if (reached == step) kill(getpid(), SIGKILL);
      });
      try {
        m->SaveAllChangedCodelist();
      } catch (...) {
      }
      _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const bool renamed = std::string(step) == "replaced" || std::string(step) == "registered";
    if (!renamed) {
      EXPECT_EQ(kdrtest::readBytes(nativeFile("Roads.crf")), oldBytes);
    } else {
      EXPECT_NE(dump("Roads.crf").find("\"B\""), std::string::npos);
    }
    if (std::string(step) != "registered") EXPECT_EQ(entries(), oldEntries);
    EXPECT_EQ(projectQuery("PRAGMA integrity_check"), "ok;");
    // Whatever the step, the list loads, and the next save succeeds.
    auto reopened = newManager();
    reopened->LoadAllCodelist(true);
    ASSERT_EQ(reopened->GetCountOfCodelist(), 1u);
    // A killed save that had put its file in place changed the file under m: m's save asks
    // whether to replace it (Enter keeps it), and the user says Yes.
    if (renamed) prompt_.queue(platform::prompt::Answer::Yes);
    m->SaveAllChangedCodelist();
    EXPECT_NE(dump("Roads.crf").find("\"B\""), std::string::npos);
    EXPECT_EQ(projectQuery("SELECT count(*) FROM CodelistFile"), "1;");
    fs::remove_all(folder_.path() + "/代码表");
    fs::create_directories(folder_.path() + "/代码表");
  }
}

// A save the file system refuses gives the library's message 320 and, on a line after it,
// the file system's reason as the program shows it (the code-list program's Chinese): a full
// disk, a file another program holds. The old file and its entry stay as they were.
struct RefusedSaveCase {
  const char* name;
  const char* what;
  const char* reason;  // the reason's line, in Chinese, as it begins after the file's name
};

class RefusedSave : public SaveFailure, public ::testing::WithParamInterface<RefusedSaveCase> {};

TEST_P(RefusedSave, SaysTheReasonInTheProgramsLanguageAfterTheLibrarysTextAndKeepsTheOldFile) {
  const RefusedSaveCase& c = GetParam();
  const std::string folder = folder_.path() + "/代码表";
  std::optional<testsupport::SmallTmpfs> tmpfs;
  std::optional<platform::fs::testing::HeldByAnotherProgram> held;
  if (std::string(c.what) == "a full disk") {
    // The code-list folder on a small file system of the test's own, filled once the list
    // is stored there.
    tmpfs.emplace(folder, "size=256k");
    if (!tmpfs->mounted()) GTEST_SKIP() << "no tmpfs of our own: " << tmpfs->why();
  }
  auto m = changedRoads();
  const std::string file = nativeFile("Roads.crf");
  const std::string oldBytes = kdrtest::readBytes(file);
  const std::string oldEntries = entries();
  if (tmpfs) tmpfs->fill();
  if (std::string(c.what) == "a file another program holds") {
    held.emplace(file);
    ASSERT_TRUE(held->holds());
  }
  try {
    m->SaveAllChangedCodelist();
    ADD_FAILURE() << "saved";
  } catch (const CCLObjectException& error) {
    EXPECT_EQ(error.GetID(), 320);
    const std::string text = kdrtest::utf8(error.GetText());
    const std::string partText =
        "Fail to save the file " + driveFile("Roads.crf") + "\nMaybe file is read-only or locked by another application.\n";
    ASSERT_EQ(text.rfind(partText, 0), 0u) << text;
    const std::string reasonLine = text.substr(partText.size());
    EXPECT_NE(reasonLine.find(c.reason), std::string::npos) << reasonLine;
    EXPECT_EQ(reasonLine.find("cannot"), std::string::npos) << "no English: " << reasonLine;
    EXPECT_EQ(reasonLine.find(folder_.path()), std::string::npos) << "no machine path: " << reasonLine;
  }
  held.reset();
  EXPECT_EQ(kdrtest::readBytes(file), oldBytes);
  EXPECT_EQ(entries(), oldEntries);
  std::vector<std::string> left = files();
  left.erase(std::remove_if(left.begin(), left.end(), [](const std::string& name) { return name.rfind("filler", 0) == 0; }),
             left.end());
  EXPECT_EQ(left, std::vector<std::string>{"Roads.crf"}) << "nothing half-written is left beside it";
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedSave,
                         ::testing::Values(RefusedSaveCase{"AFullDisk", "a full disk", "设备上没有空间"},
                                           RefusedSaveCase{"AFileAnotherProgramHolds", "a file another program holds",
                                                           "此文件已在另一个程序中打开"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFailure, ATargetThatIsNoRegularFileIsNeverReplacedAndGivesTheReadOnlyMessage) {
  fs::create_directory(nativeFile("Roads.crf"));
  auto m = newManager();
  m->AddCodelist("Roads");
  m->SetCurrentCodelist("Roads");
  m->UpdateCurrentCodelistDBName(folderText());
  try {
    m->SaveCurrentCodelist();
    ADD_FAILURE() << "saved over a folder";
  } catch (const CCLObjectException& error) {
    EXPECT_EQ(error.GetID(), 320);
    EXPECT_EQ(kdrtest::utf8(error.GetText()), "Fail to save the file " + driveFile("Roads.crf") +
                                                  "\nMaybe file is read-only or locked by another application.\n"
                                                  "无法写入 " + driveFile("Roads.crf") + "：它是文件夹，不是普通文件");
  }
  EXPECT_TRUE(fs::is_directory(nativeFile("Roads.crf")));
  EXPECT_TRUE(m->IsCurrentCodelistNew());
  EXPECT_EQ(m->GetCurrentCodelistDBName(), folderText());
  EXPECT_EQ(files(), std::vector<std::string>{"Roads.crf"});
  EXPECT_EQ(projectQuery("SELECT count(*) FROM CodelistFile"), "0;");
  EXPECT_FALSE(m->IsStorageAttached());
}

TEST_F(SaveFailure, ATextTooLongForItsFieldFailsTheSaveNamingTheObjectAndKeepsTheOldFile) {
  auto m = changedRoads();
  const std::string oldBytes = kdrtest::readBytes(nativeFile("Roads.crf"));
  // Longer than the stored field: the model refuses it when edited, so it is put in place
  // behind the model's back, as a damaged document would hold it.
  ::CLObjectManagerTestAccess::codelist(*m, 0)->GetLayer(0)->SetName(std::string(31, 'L'));
  try {
    m->SaveAllChangedCodelist();
    ADD_FAILURE() << "saved";
  } catch (const CCLObjectException& error) {
    EXPECT_EQ(error.GetID(), 170);
    EXPECT_NE(error.GetText().find(std::string(31, 'L')), std::string::npos) << error.GetText();
  }
  EXPECT_EQ(kdrtest::readBytes(nativeFile("Roads.crf")), oldBytes);
  EXPECT_EQ(files(), std::vector<std::string>{"Roads.crf"});
  EXPECT_TRUE(m->IsCurrentCodelistChanged());
}

TEST_F(SaveFailure, AReadOnlyFolderGivesTheReadOnlyMessageAndKeepsTheOldFile) {
  auto m = changedRoads();
  const std::string folder = folder_.path() + "/代码表";
  const std::string oldBytes = kdrtest::readBytes(nativeFile("Roads.crf"));
  std::string why;
  ASSERT_TRUE(testsupport::handOverToUnprivileged(folder_.path(), &why)) << why;
  // The registry's private folder holds the Windows folder with the project database.
  ASSERT_TRUE(testsupport::handOverToUnprivileged(fs::path(registry_.windowsDir()).parent_path(), &why)) << why;
  ASSERT_TRUE(testsupport::handOverToUnprivileged(runtime_.path(), &why)) << why;
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  const testsupport::UnprivilegedRun run = testsupport::runUnprivileged([&]() -> std::string {
    try {
      m->SaveAllChangedCodelist();
      return "saved into a read-only folder";
    } catch (const CCLObjectException& error) {
      if (error.GetID() != 320) return "error " + std::to_string(error.GetID()) + ": " + error.GetText();
    }
    return {};
  });
  chmod(folder.c_str(), 0755);
  if (!run.ran) GTEST_SKIP() << "no unprivileged user on this machine";
  EXPECT_EQ(run.failures, "");
  EXPECT_EQ(kdrtest::readBytes(nativeFile("Roads.crf")), oldBytes);
  EXPECT_EQ(files(), std::vector<std::string>{"Roads.crf"});
}

}  // namespace

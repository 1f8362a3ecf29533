/*
 * Checks how a CDatabaseTask attaches to an application and what it leaves in the office profile.
 * Tests prepare a private profile, attach a task and read the profile back, since the attach both
 * takes settings from it and records the holder in it. Settings must therefore be written before
 * the attach. The record is shared by tasks, so the order in which they are attached and destroyed
 * decides the outcome.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Components/OfficeDatabase/Orvik/DatabaseTask.h"
#include "Components/OfficeDatabase/Orvik/Hooks.h"
#include "Components/OfficeDatabase/Orvik/OfficeProfile.h"
#include "Components/OfficeDatabase/Orvik/TimeEx.h"
#include "OrvikFixture.h"
#include "platform/fs/FileFinder.h"
#include "platform/process/Clock.h"

namespace {

using namespace orvik;
namespace fs = std::filesystem;

// Puts a manual clock in place of the process's clock for the length of a test; TearDown takes it
// out again before the clock member is destroyed, so nothing is left pointing at it.
class OrvikAttach : public ::testing::Test {
 protected:
  void SetUp() override { platform::process::setClock(&clock); }
  void TearDown() override { platform::process::setClock(nullptr); }
  CApplicationInfo program(const std::string& file) const { return {env.data.file(file), "Terrak\\Gradia"}; }
  int attach(CDatabaseTask& task, const std::string& file) const {
    const CApplicationInfo info = program(file);
    return task.AttachApplication(&info);
  }
  std::string taskValue(const char* key) const { return GetOfficeProfileString("DatabaseTask", key, nullptr); }

  test::Environment env;
  platform::process::ManualClock clock;
};

// With nothing in the profile, the default folders are created under the Windows folder and their
// paths written back; the log and Taf files then take the application's name without its
// extension.
TEST_F(OrvikAttach, AnEmptyProfileGetsTheFolderTreeAndTheKitItsFiles) {
  CDatabaseTask task;
  ASSERT_TRUE(attach(task, "App.exe"));
  const std::string base = env.registry.windowsDir() + "/Corvex.OfficeDatabase";
  EXPECT_EQ(GetOfficeProfileString("CorvexOfficeDatabase", "Path", nullptr), base);
  EXPECT_EQ(taskValue("TafLogPath"), base + "/Database.Task");
  EXPECT_EQ(taskValue("InitialDataPath"), base + "/Database.InitialData");
  EXPECT_EQ(taskValue("GeoidsPath"), base + "/Database.Geoids");
  for (const char* folder : {"Database.Task", "Database.InitialData", "Database.Geoids"})
    EXPECT_TRUE(fs::is_directory(base + "/" + folder)) << folder;
  EXPECT_EQ(task.logPath(), base + "/Database.Task/App.Log");
  EXPECT_EQ(task.tafPath(), base + "/Database.Task/App.Taf");
  EXPECT_EQ(task.userId(), "App");
  EXPECT_EQ(StoreTask::GetCurrTask(), &task);
  EXPECT_EQ(taskValue("AttachedApplication"), "App");
  EXPECT_EQ(taskValue("AttachedModuleFileName"), env.data.file("App.exe"));
  EXPECT_STREQ(CDatabaseTask::Profile(20), "App");
  // True means attached, not attached to this file: the second call succeeds but the name stays
  // App.
  EXPECT_TRUE(attach(task, "Other.exe"));  // attached already
  EXPECT_EQ(task.ApplicationName(), "App");
}

TEST_F(OrvikAttach, AnExistingTaskFolderIsUsedUnchanged) {
  const std::string own = env.data.file("Own Task");
  fs::create_directories(own);
  WriteOfficeProfileString("DatabaseTask", "TafLogPath", own.c_str());
  CDatabaseTask task;
  ASSERT_TRUE(attach(task, "App"));
  EXPECT_EQ(task.tafPath(), own + "/App.Taf");
  EXPECT_EQ(taskValue("TafLogPath"), own);
}

// The name ends at the first dot (a.b.exe gives a), and blanks, brackets, parentheses and plus
// signs each become one underscore: A(1)+[2] turns into A_1___2_, eight characters before and
// after. An empty name, as from .exe, fails the attach.
TEST_F(OrvikAttach, ApplicationNameRules) {
  struct Case {
    const char* file;
    const char* name;  // nullptr: the attach fails
  };
  const Case cases[] = {{"Fi rst.exe", "Fi_rst"}, {"~App.exe", "~App"},  {"Coordinates.exe", nullptr},
                        {"Orvik", "Orvik"},       {"a.b.exe", "a"},      {"A(1)+[2].exe", "A_1___2_"},
                        {"A(1)+.exe", "A_1__"},   {".exe", nullptr},     {"Kdr.exe", "Kdr"},
                        // Chinese, and GBK bytes: 乗 (0x81 0x5C) and 乕 (0x81 0x7C) hold no '\\' or '|'.
                        {"测量.exe", "测量"},     {"\xB1\xED\x81\x5C.exe", "\xB1\xED\x81\x5C"},
                        {"\x81\x7C[1].exe", "\x81\x7C_1_"}};
  for (const Case& c : cases) {
    // A new task for each case, because an attached one keeps its first name; its end at the
    // bottom of the loop frees the record for the next name.
    CDatabaseTask task;
    const CApplicationInfo info = program(c.file);
    EXPECT_EQ(task.AttachApplication(&info), c.name != nullptr) << c.file;
    if (c.name) {
      EXPECT_EQ(task.ApplicationName(), c.name) << c.file;
    }
  }
  CDatabaseTask task;
  EXPECT_FALSE(task.AttachApplication(static_cast<const CApplicationInfo*>(nullptr)));
  const CApplicationInfo noInstance{"", "Terrak\\Gradia"};
  EXPECT_FALSE(task.AttachApplication(&noInstance));
  EXPECT_FALSE(task.AttachApplication(std::uintptr_t{1}));
}

TEST_F(OrvikAttach, OneApplicationAtATime) {
  const int quits = QuitRequestCount();
  auto first = std::make_unique<CDatabaseTask>();
  ASSERT_TRUE(attach(*first, "First"));
  CDatabaseTask second;
  EXPECT_FALSE(attach(second, "Second"));
  EXPECT_EQ(env.prompt.shownIds(), std::vector<unsigned>{2});
  EXPECT_EQ(env.prompt.shown()[0].icon, platform::prompt::Icon::Error);
  EXPECT_EQ(QuitRequestCount(), quits + 1);
  EXPECT_EQ(taskValue("AttachedApplication"), "First");
  // The same name is let in while First still holds the record, whereas Second was refused with
  // message 2 and a request to quit.
  CDatabaseTask sameName;
  EXPECT_TRUE(attach(sameName, "First"));
  first.reset();
  // Ending the holder clears the record even though sameName is still alive, and that lets the
  // refused task try again.
  EXPECT_EQ(taskValue("AttachedApplication"), "<None>");
  EXPECT_TRUE(attach(second, "Second"));
  EXPECT_EQ(taskValue("AttachedApplication"), "Second");
}

TEST_F(OrvikAttach, ATaskThatNeverAttachedLeavesTheRecordAlone) {
  CDatabaseTask holder;
  ASSERT_TRUE(attach(holder, "Holder"));
  { CDatabaseTask bystander; }
  // The bystander's destructor has run by now and must not have cleared a record it did not make.
  EXPECT_EQ(taskValue("AttachedApplication"), "Holder");
  EXPECT_EQ(taskValue("AttachedModuleFileName"), env.data.file("Holder"));
}

TEST_F(OrvikAttach, InitialDataMapOffersNewAndChangedFiles) {
  const std::string initial = env.data.file("Initial");
  fs::create_directories(initial);
  WriteOfficeProfileString("DatabaseTask", "InitialDataPath", initial.c_str());
  for (const char* name : {"PROJ.A.odb", "PROJ.B.odb", "proj.Defaults.odb", "SAT.Old.odb", "x|y.odb"})
    std::ofstream(initial + "/" + name) << name;
  // SAT.Old is recorded with its creation time: not offered again.
  platform::fs::CFileFinder finder(initial + "\\*.odb");
  // The expected text is built while walking the finder, because the creation times are not known
  // beforehand and the entries must come in the finder's order.
  std::string expected;
  for (int i = 0; i < finder.GetCount(); ++i) {
    const auto* entry = finder.GetAt(i);
    const std::string time = CTimeEx(static_cast<std::time_t>(entry->findData.creationTime)).Format(kTimeFormat, 0);
    const std::string& name = entry->findData.longName;
    if (name == "SAT.Old.odb") WriteOfficeProfileString("InitialData", "SAT.Old", time.c_str());
    // Both spellings of the prefix end up under the key PROJ, joined as path>time|path>time. A bar
    // in a file's own name would be taken for the separator, and x|y.odb is expected to be left
    // out.
    if (name.rfind("PROJ", 0) == 0 || name.rfind("proj", 0) == 0)
      expected += (expected.empty() ? "" : "|") + initial + "/" + name + ">" + time;
  }
  CDatabaseTask task;
  ASSERT_TRUE(attach(task, "App"));
  auto& map = task.InitialFileMap();
  EXPECT_EQ(map["PROJ"], expected);
  EXPECT_EQ(map.count("SAT"), 0u);
  EXPECT_EQ(map.count("X|Y"), 0u);
  // New files are recorded by the loading, not by the listing.
  EXPECT_EQ(GetOfficeProfileString("InitialData", "PROJ.A", nullptr), "");
}

TEST(OrvikProfile, IndexTable) {
  test::Environment env;
  // Indexes outside the table give null.
  EXPECT_EQ(CDatabaseTask::Profile(22), nullptr);
  EXPECT_EQ(CDatabaseTask::Profile(-1), nullptr);
  EXPECT_STREQ(CDatabaseTask::Profile(12), "/Database.Fixed");
  EXPECT_STREQ(CDatabaseTask::Profile(19), ".odb");
  EXPECT_STREQ(CDatabaseTask::Profile(9), "AttachedApplication");
  EXPECT_EQ(std::string(CDatabaseTask::Profile(0)), env.registry.windowsDir() + "/CorvexOfficeDatabaseProfile.Ini");
  // Index 18 stands for a profile value, so it returns what was written just before.
  WriteOfficeProfileString("DatabaseTask", "GeoidsPath", "/g");
  EXPECT_STREQ(CDatabaseTask::Profile(18), "/g");
}

}  // namespace

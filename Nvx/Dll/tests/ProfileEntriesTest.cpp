/*
 * Exercises reading and writing profile values through the library's static functions, under the
 * Windows folder that the test registry provides. The path functions choose the file that the
 * Nvx-named calls use, while the other calls are given a file or a host application. Integer lists
 * are stored as text, formatted on writing and parsed on reading, and the written file is also
 * read with the external crudini tool. One test lets a second thread hold the file's lock to check
 * that a waiting write can be cancelled.
 */
#include "Nvx/Dll/NvxProfileEntries.h"

#include "platform/process/Clock.h"
#include "platform/profile/LockedFile.h"
#include "platform/registry/AppProfile.h"
#include "platform/text/Codepage.h"
#include "platform/ui/Application.h"
#include "platform/ui/PumpedProgress.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <climits>
#include <sys/stat.h>
#include <cstdio>
#include <future>
#include <memory>
#include <thread>

namespace {

// The literals in this source are UTF-8, while the library's values and section names are passed
// here as GBK bytes.
std::string gbk(const char* utf8) { return platform::text::utf8ToGbk(utf8); }

// The profile path outlives a single test, so it is set back to the default both before and after.
// The registry member is built before SetUp and destroyed after TearDown, so both resets run while
// its Windows folder is in force.
class NvxProfileTest : public ::testing::Test {
 protected:
  void SetUp() override { NvxSetProfilePath(""); }
  void TearDown() override { NvxSetProfilePath(""); }
  testsupport::ScopedRegistry registry;
};

TEST_F(NvxProfileTest, TheLibraryFileLivesInTheWindowsFolderWithAnOptionalPrefix) {
  EXPECT_EQ(registry.windowsDir() + "/Nvx220.INI", NvxGetProfilePath());
  NvxSetProfilePrefix("ABC");
  EXPECT_EQ(registry.windowsDir() + "/ABC.Nvx220.INI", NvxGetProfilePath());
  NvxSetProfilePrefix("XY");
  EXPECT_EQ(registry.windowsDir() + "/XY.Nvx220.INI", NvxGetProfilePath()) << "a prefix never accumulates";
  NvxSetProfilePath("/somewhere/else.ini");
  EXPECT_STREQ("/somewhere/else.ini", NvxGetProfilePath());
  NvxSetProfilePath("");
  EXPECT_EQ(registry.windowsDir() + "/Nvx220.INI", NvxGetProfilePath());
}

TEST(NvxIntListTest, StoredTextsReadAsLists) {
  // A number counts only when a semicolon ends it, so "1;2;3" loses its 3 and "5" gives nothing.
  // Empty items are skipped, an item without digits reads as 0, and values beyond the int range
  // stop at its limits.
  const struct {
    const char* text;
    std::vector<int> list;
  } cases[] = {
      {"1;2;3", {1, 2}},        {"7;", {7}},         {"", {}},           {"x;5;", {0, 5}},
      {";5;", {5}},             {"1;;2;", {1, 2}},   {";;;", {}},        {" 12abc;-3;", {12, -3}},
      {"120;0;-15;", {120, 0, -15}}, {"99999999999;-99999999999;", {INT_MAX, INT_MIN}}, {"5", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.list, NvxParseIntList(c.text)) << c.text;
}

TEST(NvxIntListTest, ListsAreWrittenAsDecimalsEachEndedBySemicolon) {
  EXPECT_EQ("1;-2;", NvxFormatIntList({1, -2}));
  EXPECT_EQ("120;0;-15;", NvxFormatIntList({120, 0, -15}));
  EXPECT_EQ("", NvxFormatIntList({}));
}

// Error output is merged into the result, so a failing crudini shows up as a text mismatch. The
// tool ends the value with a line break, which the callers include in what they expect.
std::string crudiniGet(const std::string& file, const std::string& section, const std::string& key) {
  std::string output;
  const std::string command = "crudini --get '" + file + "' '" + section + "' '" + key + "' 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return "<no crudini>";
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
  return output;
}

TEST_F(NvxProfileTest, WrittenValuesReadBackAndCrudiniReadsTheFile) {
  std::vector<int> list;
  EXPECT_TRUE(CNvxProfileEntries::WriteNvxProfileIntVector("Report", "ColWidth", {1, -2}));
  CNvxProfileEntries::ReadNvxProfileIntVector("Report", "ColWidth", list);
  EXPECT_EQ((std::vector<int>{1, -2}), list);
  EXPECT_TRUE(CNvxProfileEntries::WriteNvxProfileIntVector("Report", "ColOrder", {}));
  EXPECT_TRUE(CNvxProfileEntries::WriteNvxProfileInt(CNvxProfileEntries::TimeSection(),
                                                     CNvxProfileEntries::TimeEntryFormatNumber(), -7));
  // The section was written as CNvxTime and is found as cnvxtime, so case doesn't matter; the
  // stored -7 comes back as its unsigned equivalent.
  EXPECT_EQ(static_cast<UINT>(-7), CNvxProfileEntries::ReadNvxProfileInt(
                                       "cnvxtime", CNvxProfileEntries::TimeEntryFormatNumber(), 3));
  EXPECT_EQ(3u, CNvxProfileEntries::ReadNvxProfileInt("CNvxTime", "missing", 3));
  EXPECT_EQ("dflt", CNvxProfileEntries::ReadNvxProfileString("Folders", "none", "dflt"));

  const std::string file = NvxGetProfilePath();
  EXPECT_EQ("1;-2;\n", crudiniGet(file, "Report", "ColWidth"));
  EXPECT_EQ("\n", crudiniGet(file, "Report", "ColOrder")) << "an empty list is an empty value";
  EXPECT_EQ("-7\n", crudiniGet(file, "CNvxTime", "Time Format (###)"));
}

TEST_F(NvxProfileTest, ChineseValuesAreKeptByteForByte) {
  const std::string chinese = gbk("测量数据 \xe2\x80\x94 第一");
  EXPECT_TRUE(CNvxProfileEntries::WriteNvxProfileString("Folders", "Last Folder", chinese));
  EXPECT_EQ(chinese, CNvxProfileEntries::ReadNvxProfileString("Folders", "Last Folder", ""));
  const std::string folder = registry.windowsDir() + "/" + "配置";
  ASSERT_EQ(0, ::mkdir(folder.c_str(), 0700));
  // The path stays UTF-8 while the section name below is passed in GBK.
  const std::string file = folder + "/设置.INI";
  EXPECT_TRUE(CNvxProfileEntries::WriteProfileIntVector(file, gbk("列"), "ColWidth", {3, 4}));
  std::vector<int> list;
  CNvxProfileEntries::ReadProfileIntVector(file, gbk("列"), "ColWidth", list);
  EXPECT_EQ((std::vector<int>{3, 4}), list);
}

TEST_F(NvxProfileTest, LongStringsAreCutTo4095BytesOnACharacterBoundary) {
  const std::string file = registry.windowsDir() + "/long.ini";
  // "ab" and two-byte characters: byte 4095 is the first half of a character.
  std::string chinese = "ab";
  // The text is 2 + 2048 * 2 = 4098 bytes long. Of the 4095 allowed, 4093 follow "ab", which is
  // room for 2046 whole characters, so the cut falls at 2 + 4092 = 4094.
  for (int i = 0; i < 2048; ++i) chinese += gbk("测");
  ASSERT_TRUE(CNvxProfileEntries::WriteProfileString(file, "S", "chinese", chinese));
  ASSERT_TRUE(CNvxProfileEntries::WriteProfileString(file, "S", "plain", std::string(5000, 'x')));
  const std::string cut = CNvxProfileEntries::ReadProfileString(file, "S", "chinese", "");
  EXPECT_EQ(4094u, cut.size());
  EXPECT_TRUE(cut == chinese.substr(0, 4094)) << "the first 4094 bytes, whole characters";
  const std::string plain = CNvxProfileEntries::ReadProfileString(file, "S", "plain", "");
  EXPECT_EQ(4095u, plain.size());
  EXPECT_TRUE(plain == std::string(4095, 'x'));
}

TEST_F(NvxProfileTest, AFailedWriteAnswersFalseAndChangesNothing) {
  testsupport::TempDir scratch;
  scratch.write("x", "x");
  // A regular file stands where the path needs a folder, so the profile can't be created, and a
  // read gives the caller's default.
  NvxSetProfilePath(scratch.file("x") + "/Nvx220.INI");
  EXPECT_FALSE(CNvxProfileEntries::WriteNvxProfileInt("S", "k", 1));
  EXPECT_FALSE(CNvxProfileEntries::WriteNvxProfileIntVector("S", "k", {1, 2}));
  EXPECT_EQ(4u, CNvxProfileEntries::ReadNvxProfileInt("S", "k", 4));
  EXPECT_EQ("x", scratch.read("x"));
}

// A host that is no platform/ui Application installed no wait: the library's change, finding
// another program holding the file's lock, still serves the windows and shows its Cancel,
// which ends the wait without the change.
TEST_F(NvxProfileTest, AWriteThatWaitsInAPlainQtHostShowsItsOwnCancel) {
  // Time stands still unless the timer below moves it, so the dialog's delay doesn't depend on how
  // fast the test runs.
  platform::process::ManualClock clock;
  platform::process::ScopedClock useClock(clock);
  CNvxProfileEntries::WriteNvxProfileString("S", "k", "old");
  std::promise<void> held;
  std::promise<void> release;
  std::thread holder([&] {
    const platform::profile::ProfileLock lock(NvxGetProfilePath());
    // Signalled once the lock is held; without this the write below could get in first and succeed
    // with no wait.
    held.set_value();
    release.get_future().wait();
  });
  held.get_future().wait();
  bool cancelled = false;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    // This runs only if the waiting write processes events. A tick moves the clock on by the
    // dialog's delay, then looks for the visible progress dialog and clicks its button, once.
    clock.advanceMs(platform::ui::PumpedProgress::kShowAfterMs);
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* progress = qobject_cast<QProgressDialog*>(window);
      if (progress == nullptr || !progress->isVisible() || cancelled) continue;
      cancelled = true;
      QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
    }
  });
  user.start(10);
  const BOOL written = CNvxProfileEntries::WriteNvxProfileString("S", "k", "new");
  user.stop();
  // Must come before the join: the holder sleeps on this promise and would otherwise never end.
  release.set_value();
  holder.join();
  EXPECT_TRUE(cancelled) << "the wait showed a Cancel";
  EXPECT_FALSE(written);
  EXPECT_EQ(CNvxProfileEntries::ReadNvxProfileString("S", "k", ""), "old") << "nothing of the cancelled change";
}

TEST_F(NvxProfileTest, TheHostProgramsProfileCarriesListsToo) {
  platform::ui::Application app("NvxProfileHost");
  platform::registry::setRegistryKey("Terrak\\Gradia");
  EXPECT_TRUE(CNvxProfileEntries::WriteProfileIntVector(app, "Columns", "ColWidth", {40, 80}));
  EXPECT_EQ("40;80;", platform::registry::getProfileString("Columns", "ColWidth"));
  // The 9 shows that reading replaces the old contents; a missing entry likewise empties the list
  // instead of leaving it unchanged.
  std::vector<int> list{9};
  CNvxProfileEntries::ReadProfileIntVector(app, "Columns", "ColWidth", list);
  EXPECT_EQ((std::vector<int>{40, 80}), list);
  CNvxProfileEntries::ReadProfileIntVector(app, "Columns", "Missing", list);
  EXPECT_TRUE(list.empty());
  platform::registry::setRegistryKey("");
}

// These names are used in stored profiles: with a different text, values saved earlier would no
// longer be found.
TEST(NvxProfileNamesTest, SharedNamesAreTheLibrarysTexts) {
  const struct {
    const char* (*accessor)();
    const char* text;
  } names[] = {
      {&CNvxProfileEntries::TimeSection, "CNvxTime"},
      {&CNvxProfileEntries::LeapSecondsEntry, "KnownLeapSeconds"},
      {&CNvxProfileEntries::LastDocumentsEntry, "Doc_"},
      {&CNvxProfileEntries::MessageBoxDialogSettings, "@NvxMessageBox/"},
      {&CNvxProfileEntries::MessageBoxDefaultValue, "defaultvalue"},
      {&CNvxProfileEntries::UnitSettingsAngleLatLonSection, "CNvxUnitSettingsAngleLatLon"},
      {&CNvxProfileEntries::UnitSettingsDistanceEntryFormatString, "UnitDistance Format (str)"},
      {&CNvxProfileEntries::SelectFilenameEntryLastFolder, "Last Folder"},
      {&CNvxProfileEntries::FolderContentViewViewStyle, "FCV_ViewStyle"},
  };
  for (const auto& n : names) EXPECT_STREQ(n.text, n.accessor());
}

}  // namespace

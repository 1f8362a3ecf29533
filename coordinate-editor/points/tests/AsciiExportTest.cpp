// The ASCII export: the file it writes (head and end lines, heading row, a tab after every
// field, CR LF, the number format of the decimals), the keys of its settings, a target
// that cannot be written, and exported points imported again.
#include "coordinate-editor/points/AsciiExportSettings.h"
#include "coordinate-editor/points/LastUsedData.h"
#include "coordinate-editor/points/MirelPointFile.h"
#include "coordinate-editor/points/PointMessages.h"
#include "PointFileFixtures.h"
#include "TeskFixtures.h"
#include "UserAsciiFixtures.h"

#include "platform/profile/PrivateProfile.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/TestSupport.h"
#include "tools/testsupport/Unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace mirel {
namespace {

using testing_points::makePoint;
using testing_points::ScriptedAsciiPort;
using testing_points::ScriptedHost;
using testing_points::separatedTemplate;

// The four points cover the cases of a row: everything set, height only, no point number, and
// position only. The last carries a height of 99 that its state does not claim, so a 99 in the
// output would show that the state was ignored. file_ takes the address of host_, so host_ must
// stay declared before it: members are built in that order and destroyed in reverse.
class AsciiExport : public testing::Test {
 protected:
  AsciiExport() : file_(&host_) {
    // makePoint takes Y before X, so this point has X 1000.125 and Y 2000.5.
    PointRecord first = makePoint("P1", kStatePositionHeight, 2000.5, 1000.125, 12.25, "BAUM");
    setFieldText(first.attributes[2], "Eiche");
    file_.m_points = {first, makePoint("H2", kStateHeight, 0, 0, 7.0625), makePoint("", kStatePosition, 1, 2, 3),
                      makePoint("P3", kStatePosition, -3.5, 4, 99)};
  }

  testsupport::ScopedRegistry registry_;
  platform::prompt::ScriptedPrompt prompt_;
  testsupport::TempDir dir_;
  ScriptedHost host_;
  ScriptedAsciiPort port_;
  CMirelPointFile file_;
};

// Heading, X,Y, H and Code are on by default, so only the third attribute has to be switched on;
// index 2 appears as "Attribute 3".
AsciiExportSettings allColumns() {
  AsciiExportSettings settings;
  settings.headText = "Baustelle 7";
  settings.endText = "Ende";
  settings.attributes[2] = true;
  return settings;
}

constexpr const char* kGolden =
    "Baustelle 7\r\n"
    "Point Number\tX\tY\tH\tCode\tAttribute 3\t\r\n"
    "P1\t1000.125\t2000.500\t12.250\tBAUM\tEiche\t\r\n"
    "H2\t\t\t7.063\t\t\t\r\n"
    "P3\t4.000\t-3.500\t\t\t\t\r\n"
    "Ende\r\n";

TEST_F(AsciiExport, TheGoldenFile) {
  port_.sheetChoice = allColumns();
  const std::string path = dir_.file("点.txt");
  ASSERT_EQ(file_.ExportAscii(path, port_), 1);
  EXPECT_EQ(dir_.read("点.txt"), kGolden);
  EXPECT_TRUE(prompt_.shownIds().empty());
}

// An independent parser checks the layout. The tab after the last field makes csv see one more,
// empty, field, hence the '|' at the end of each point row; the head and end lines have no tab and
// come back as single fields.
TEST_F(AsciiExport, PythonsCsvModuleReadsTheTabSeparatedFile) {
  port_.sheetChoice = allColumns();
  const std::string path = dir_.file("points.txt");
  ASSERT_EQ(file_.ExportAscii(path, port_), 1);
  const std::string script = dir_.write("read.py",
                                        "import csv, sys\n"
                                        "with open(sys.argv[1], newline='') as f:\n"
                                        "    for row in csv.reader(f, delimiter='\\t'):\n"
                                        "        print('|'.join(row))\n");
  FILE* pipe = ::popen(("python3 '" + script + "' '" + path + "'").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  // The pipe is read to its end before pclose, so the script cannot block on a full pipe or fail
  // writing to a closed one.
  std::array<char, 256> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) out += buffer.data();
  ASSERT_EQ(::pclose(pipe), 0) << out;
  EXPECT_EQ(out,
            "Baustelle 7\n"
            "Point Number|X|Y|H|Code|Attribute 3|\n"
            "P1|1000.125|2000.500|12.250|BAUM|Eiche|\n"
            "H2|||7.063|||\n"
            "P3|4.000|-3.500||||\n"
            "Ende\n");
}

// Stored metres are divided by 0.3048: 1000.125 gives 3281.25 and 12.25 gives 40.19029. The resize
// keeps P1 alone, and with the heading off its row is the whole file.
TEST_F(AsciiExport, DecimalsAndUnitOfTheDisplay) {
  AsciiExportSettings settings;
  settings.heading = false;
  settings.code = false;
  port_.sheetChoice = settings;
  file_.m_unitSettings = UnitSettings{5, kUnitInternationalFoot};
  file_.m_points.resize(1);
  ASSERT_EQ(file_.ExportAscii(dir_.file("feet.txt"), port_), 1);
  EXPECT_EQ(dir_.read("feet.txt"), "P1\t3281.25000\t6563.32021\t40.19029\t\r\n");
}

// sheetChoice stays unset here, which stands for a cancelled sheet; the existing file shows that
// the target is not even emptied.
TEST_F(AsciiExport, ACancelledSheetWritesNothing) {
  const std::string path = dir_.write("old.txt", "old");
  EXPECT_EQ(file_.ExportAscii(path, port_), 0);
  EXPECT_EQ(dir_.read("old.txt"), "old");
  EXPECT_TRUE(prompt_.shownIds().empty());
}

// Two ways to fail: a folder that does not exist, and an existing file without write permission.
// Both must show the same message, and the second must also leave the old content.
TEST_F(AsciiExport, ATargetThatCannotBeWrittenKeepsTheOldFile) {
  port_.sheetChoice = allColumns();
  EXPECT_EQ(file_.ExportAscii(dir_.file("no-such-folder/points.txt"), port_), 0);
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{kMessageFileCannotBeCreated});

  const std::string path = dir_.write("locked.txt", "old");
  std::string why;
  ASSERT_TRUE(testsupport::handOverToUnprivileged(dir_.path(), &why)) << why;
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  // The superuser may write any file: the export runs as an ordinary user.
  const testsupport::UnprivilegedRun run = testsupport::runUnprivileged([&] {
    // The message from the missing folder is still recorded; without this the list would hold two
    // ids and the comparison below would fail.
    prompt_.clear();
    // Failures are returned as text, which the test reads from run.failures afterwards; an empty
    // text means success.
    if (file_.ExportAscii(path, port_) != 0) return std::string("a read-only file was written over");
    if (prompt_.shownIds() != std::vector<unsigned>{kMessageFileCannotBeCreated}) return std::string("no 61547");
    return std::string();
  });
  if (!run.ran) GTEST_SKIP() << "no unprivileged user to run the export as";
  EXPECT_EQ(run.failures, "");
  EXPECT_EQ(dir_.read("locked.txt"), "old");
}

TEST_F(AsciiExport, ExportedPointsImportAgain) {
  AsciiExportSettings settings;
  settings.attributes.fill(false);
  port_.sheetChoice = settings;
  // Five decimals carry every coordinate of the fixture exactly, so the values can be compared as
  // equal. With three, 7.0625 would come back as 7.063.
  file_.m_unitSettings = UnitSettings{5, kUnitMetre};
  const std::string path = dir_.file("round.txt");
  ASSERT_EQ(file_.ExportAscii(path, port_), 1);

  using namespace UserAsciiFile;
  // The field order must follow the exported columns, X before Y; swapped, the points would still
  // import but with their axes exchanged.
  UserAsciiFile::_USERDEFTEMPLATE record =
      separatedTemplate("\t", {kFieldPointNumber, kFieldX, kFieldY, kFieldH, kFieldCode});
  record.skipAtStart = 1;  // the heading row
  port_.wizardResult = kWizardFinished;
  port_.wizardTemplate = record;
  CMirelPointFile again(&host_);
  ASSERT_EQ(again.ImportUserAscii(path, port_), 1);
  // The export leaves out points without a number, so they are dropped from the expected list too
  // and the indexes match.
  std::vector<PointRecord> numbered;
  for (const PointRecord& point : file_.m_points)
    if (!fieldEmpty(point.pointNumber)) numbered.push_back(point);
  ASSERT_EQ(again.m_points.size(), numbered.size());
  for (std::size_t i = 0; i < numbered.size(); ++i) {
    SCOPED_TRACE(i);
    const PointRecord& a = again.m_points[i];
    const PointRecord& b = numbered[i];
    EXPECT_EQ(fieldText(a.pointNumber), fieldText(b.pointNumber));
    EXPECT_EQ(fieldText(a.code), fieldText(b.code));
    EXPECT_EQ(a.state, b.state);
    // Only coordinates the state covers are compared: P3's height of 99 never reaches the file, so
    // it cannot come back.
    if (hasPosition(b.state)) {
      EXPECT_DOUBLE_EQ(a.x, b.x);
      EXPECT_DOUBLE_EQ(a.y, b.y);
    }
    if (hasHeight(b.state)) EXPECT_DOUBLE_EQ(a.h, b.h);
  }
}

TEST(AsciiExportSettingsKeys, DefaultsWithoutTheFileAndTheKeysWritten) {
  testsupport::ScopedRegistry registry;
  const AsciiExportSettings defaults = ReadAsciiExportSettings();
  EXPECT_EQ(defaults, AsciiExportSettings{});
  EXPECT_TRUE(defaults.heading && defaults.xy && defaults.h && defaults.code);
  EXPECT_EQ(defaults.attributes, (std::array<bool, kAttributeCount>{}));

  AsciiExportSettings onlyThird;
  // All other columns are off, so a value written under the wrong key shows up.
  onlyThird.xy = onlyThird.h = onlyThird.code = false;
  onlyThird.attributes[2] = true;
  ASSERT_TRUE(WriteAsciiExportColumns(onlyThird));
  // Column23 is X,Y, 4 is H, 5 is Code, and the attributes start at 6, so the third attribute
  // lands in column 6 + 2 = 8.
  for (int column : {23, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}) {
    const std::string key = "Column" + std::to_string(column) + "Exp";
    EXPECT_EQ(platform::profile::getString(kMirelProfile, kSectionAsciiExport, key, "<none>"), column == 8 ? "1" : "0")
        << key;
  }
  EXPECT_EQ(ReadAsciiExportSettings(), onlyThird);

  // Values other than those written: 5 keeps X,Y, H and Code on, anything else is off.
  platform::profile::writeString(kMirelProfile, kSectionAsciiExport, "Column23Exp", "5");
  platform::profile::writeString(kMirelProfile, kSectionAsciiExport, "Column4Exp", "2");
  platform::profile::writeString(kMirelProfile, kSectionAsciiExport, "Column6Exp", "5");
  platform::profile::writeString(kMirelProfile, kSectionAsciiExport, "HeadingExp", "5");
  const AsciiExportSettings read = ReadAsciiExportSettings();
  EXPECT_TRUE(read.xy);
  EXPECT_FALSE(read.h);
  // This key and the heading's hold 5 just as the X,Y key does, yet both must read as off.
  EXPECT_FALSE(read.attributes[0]);
  EXPECT_FALSE(read.heading);
}

}  // namespace
}  // namespace mirel

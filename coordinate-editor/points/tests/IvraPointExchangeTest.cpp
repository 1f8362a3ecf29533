// Ivra import and export of the point file through the interchange library.
#include "coordinate-editor/points/IvraPointRecords.h"
#include "coordinate-editor/points/MirelPointFile.h"
#include "PointFileFixtures.h"
#include "TeskFixtures.h"

#include "maker/ivra015/Ivra015.h"
#include "platform/fs/TempFolder.h"
#include "platform/process/Clock.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace mirel {
namespace {

using testing_points::fixturePath;
using testing_points::readBytes;
using testing_points::makePoint;
using testing_points::ScriptedHost;

// The closing 4 is the number of decimals: importing this header leaves m_unitSettings.decimals at
// 4, which the case table expects in each row. ImportIvra also reads the form an export writes,
// which has a space after HEADER instead of this comma.
constexpr const char* kHeader = "HEADER,1,\"p\",\",\",\";\",4;\r\n";
// The seven numbers after 24 stand in the order of the seven values that pointLine writes after
// its 34, so the two must change together.
constexpr const char* kPointBlock = "BLOCK,24,41,42,28,45,46,47,44;\r\n";
// The four numbers after 26 match the four values infoLine writes after its 36: the 1, the point
// number, the name and the value.
constexpr const char* kInfoBlock = "BLOCK,26,41,42,31,99;\r\n";

// Code 10 is read as metres and 12 as the US survey foot; 11, the international foot, makes the
// import fail.
std::string unitsLines(int code) { return "BLOCK,2,15;\r\n6," + std::to_string(code) + ";\r\n"; }

// Note that y comes before x. The stream keeps its default of six significant digits, so 200.25 is
// written in full, but 1000000000 goes out as 1e+09 and a value such as 1234.567 would be rounded
// to 1234.57. Test values that are compared exactly must fit in six digits.
std::string pointLine(const char* number, const char* code, double y, double x, double h, int flags) {
  std::ostringstream line;
  line << "34,1,\"" << number << "\",\"" << code << "\"," << y << "," << x << "," << h << "," << flags << ";\r\n";
  return line.str();
}

// Ties a value to a point by its number alone, so a number used by several points addresses all of
// them.
std::string infoLine(const char* number, const char* name, const char* value) {
  return std::string("36,1,\"") + number + "\",\"" + name + "\",\"" + value + "\";\r\n";
}

// The files the import left in the private temporary folder under the prefix "IVR".
int scratchFilesLeft() {
  // A folder that cannot be opened counts as holding no scratch files, so the result is then 0 as
  // well.
  int count = 0;
  if (DIR* folder = ::opendir(platform::fs::processTempFolder().c_str())) {
    while (const dirent* entry = ::readdir(folder))
      if (std::strncmp(entry->d_name, "IVR", 3) == 0) ++count;
    ::closedir(folder);
  }
  return count;
}

// The coordinates a flag marks as missing are kept as the file gives them; the state says
// which ones count.
struct ExpectedPoint {
  const char* number;
  std::uint8_t state;
  double y, x, h;
  const char* code;
  std::vector<std::string> attributes;  // 1 to 8; missing ones empty
};

// One Ivra text and the whole state expected after importing it. The unit, decimals and points are
// checked for failing imports too, so a row with ok false still has to fill them in.
struct ImportCase {
  const char* name;
  std::string text;
  bool ok;
  // The complete list in order of showing: an empty one means the import must say nothing, also
  // when it succeeds.
  std::vector<unsigned> messages;
  std::uint8_t unit;
  std::uint8_t decimals;
  std::vector<ExpectedPoint> points;
  // Found by GoogleTest through the argument's type, so that a failing case is reported by its
  // name and not as a dump of the struct.
  friend void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.name; }
};

// The last value of a point line says what is missing: 0 nothing, 1 the position, 2 the height, 3
// both. P2 with flag 1 therefore becomes kStateHeight, yet its y of 4 and x of 5 stay in the
// record. Attributes go by the names "Info 1" to "Info 8"; "Info 9", "Info 10" and "Colour" are
// dropped without a message. Both points numbered A get the same attributes.
std::vector<ImportCase> importCases() {
  const std::string metres = std::string(kHeader) + unitsLines(10);
  // The limit itself is already refused: a y of 1000000000 or an x of -1000000000 fails the import
  // and leaves no points. A height is held to it only when it counts, so with flag 2 the same
  // 1000000000 is kept. The refused foot unit is different: its point stays in the list although
  // the import fails, so success must be read from the result and not from the points.
  return {
      {"StatesFromTheFlags",
       metres + kPointBlock + pointLine("P3", "TREE", 100.5, 200.25, 10.125, 0) + pointLine("P1", "", 1, 2, 3, 2) +
           pointLine("P2", "WALL", 4, 5, 6, 1) + pointLine("P0", "", 7, 8, 9, 3),
       true, {}, kUnitMetre, 4,
       {{"P3", kStatePositionHeight, 100.5, 200.25, 10.125, "TREE", {}},
        {"P1", kStatePosition, 1, 2, 3, "", {}},
        {"P2", kStateHeight, 4, 5, 6, "WALL", {}},
        {"P0", kStateNone, 7, 8, 9, "", {}}}},
      {"AttributesByInfoName",
       metres + kPointBlock + pointLine("A", "", 1, 1, 1, 0) + pointLine("B", "", 2, 2, 2, 0) +
           pointLine("A", "", 3, 3, 3, 0) + kInfoBlock + infoLine("A", "Info 1", "first") +
           infoLine("A", "Info 8", "eighth") + infoLine("B", "Info 3", "third") + infoLine("B", "Info 9", "nine") +
           infoLine("B", "Info 10", "ten") + infoLine("B", "Colour", "red"),
       true, {}, kUnitMetre, 4,
       {{"A", kStatePositionHeight, 1, 1, 1, "", {"first", "", "", "", "", "", "", "eighth"}},
        {"B", kStatePositionHeight, 2, 2, 2, "", {"", "", "third"}},
        {"A", kStatePositionHeight, 3, 3, 3, "", {"first", "", "", "", "", "", "", "eighth"}}}},
      {"UsFootUnit", std::string(kHeader) + unitsLines(12) + kPointBlock + pointLine("F", "", 3, 4, 5, 0), true, {},
       kUnitUsSurveyFoot, 4, {{"F", kStatePositionHeight, 3, 4, 5, "", {}}}},
      {"NoUnitsRecordIsMetres", std::string(kHeader) + kPointBlock + pointLine("M", "", 3, 4, 5, 0), true, {},
       kUnitMetre, 4, {{"M", kStatePositionHeight, 3, 4, 5, "", {}}}},
      {"InternationalFootRefused", std::string(kHeader) + unitsLines(11) + kPointBlock + pointLine("F", "", 3, 4, 5, 0),
       false, {61523}, 0, 4, {{"F", kStatePositionHeight, 3, 4, 5, "", {}}}},
      {"YAtTheLimit", metres + kPointBlock + pointLine("Z", "", 1000000000, 0, 0, 0), false, {61523}, kUnitMetre, 4, {}},
      {"XAtTheNegativeLimit", metres + kPointBlock + pointLine("Z", "", 0, -1000000000, 0, 0), false, {61523},
       kUnitMetre, 4, {}},
      {"HeightAtTheLimitWithoutHeightIsKept", metres + kPointBlock + pointLine("Z", "", 1, 2, 1000000000, 2), true, {},
       kUnitMetre, 4, {{"Z", kStatePosition, 1, 2, 1000000000, "", {}}}},
      {"HeightAtTheLimit", metres + kPointBlock + pointLine("Z", "", 1, 2, -1000000000, 0), false, {61523}, kUnitMetre,
       4, {}},
      {"BrokenFile", metres + "BLOCK,24,41,42;\r\n35,1;\r\n", false, {61523}, kUnitMetre, 4, {}},
      {"OtherRecordsAreExtraInformation",
       metres + "BLOCK,10;\r\n17;\r\n" + kPointBlock + pointLine("E", "", 1, 2, 3, 0), true, {61540}, kUnitMetre, 4,
       {{"E", kStatePositionHeight, 1, 2, 3, "", {}}}},
  };
}

class IvraImport : public testing::TestWithParam<ImportCase> {};

// Runs each row through a fresh point file and host, then compares the messages, settings and
// points in full.
TEST_P(IvraImport, ReadsPointsUnitsAndAttributes) {
  const ImportCase& c = GetParam();
  platform::prompt::ScriptedPrompt prompt;
  testsupport::TempDir dir;
  const std::string path = dir.write("job.ivr", c.text);
  ScriptedHost host;
  CMirelPointFile file(&host);

  EXPECT_EQ(file.ImportIvra(path), c.ok ? 1 : 0);
  EXPECT_EQ(prompt.shownIds(), c.messages);
  EXPECT_EQ(file.m_unitSettings.unit, c.unit);
  EXPECT_EQ(file.m_unitSettings.decimals, c.decimals);
  // The host counts up in begin and down in end, so 0 means that every wait shown was taken down
  // again, on the failing paths too.
  EXPECT_EQ(host.waits, 0);
  EXPECT_EQ(scratchFilesLeft(), 0);
  // The points are held in metres after a successful import, even where m_unitSettings.unit says
  // US survey foot; the two units are separate settings.
  if (c.ok) EXPECT_EQ(file.m_nFileUnit, kUnitMetre);
  ASSERT_EQ(file.m_points.size(), c.points.size());
  for (std::size_t i = 0; i < c.points.size(); ++i) {
    const PointRecord& got = file.m_points[i];
    const ExpectedPoint& want = c.points[i];
    EXPECT_EQ(fieldText(got.pointNumber), want.number) << i;
    EXPECT_EQ(got.state, want.state) << i;
    EXPECT_EQ(got.y, want.y) << i;
    EXPECT_EQ(got.x, want.x) << i;
    EXPECT_EQ(got.h, want.h) << i;
    EXPECT_EQ(fieldText(got.code), want.code) << i;
    for (int a = 0; a < kAttributeCount; ++a) {
      // Rows may list fewer than eight attributes: {"", "", "third"} stands for eight of which
      // only the third has text.
      const std::string expected = a < static_cast<int>(want.attributes.size()) ? want.attributes[a] : "";
      EXPECT_EQ(fieldText(got.attributes[a]), expected) << i << " attribute " << a + 1;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, IvraImport, testing::ValuesIn(importCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A file whose points each carry information records (as every Ivra file the editor saves
// does) reads each point's record a few times whatever the number of points: the points an
// attribute names are found by number, not by reading the whole list per record. Every point
// of a number shared by several still gets its attribute.
TEST(IvraImport, AttributesFindTheirPointsWithoutReadingTheWholeList) {
  platform::prompt::ScriptedPrompt prompt;
  testsupport::TempDir dir;
  // Two sizes ten times apart show that the reads grow with the number of points and not with its
  // square.
  for (const int count : {100, 1000}) {
    std::string text = std::string(kHeader) + unitsLines(10) + kPointBlock;
    for (int i = 1; i <= count; ++i) text += pointLine(("P" + std::to_string(i)).c_str(), "", i, i, i, 0);
    // These three points follow the numbered ones, so they sit at indexes count to count + 2 in
    // m_points.
    for (int i = 0; i < 3; ++i) text += pointLine("SAME", "", i, i, i, 0);
    text += kInfoBlock;
    // The information runs from the last point to the first, so a search that merely moved forward
    // along the list would not find the points.
    for (int i = count; i >= 1; --i) {
      const std::string number = "P" + std::to_string(i);
      text += infoLine(number.c_str(), "Info 1", ("one " + std::to_string(i)).c_str());
      text += infoLine(number.c_str(), "Info 8", "eight");
    }
    text += infoLine("SAME", "Info 3", "shared");
    ScriptedHost host;
    CMirelPointFile file(&host);
    ASSERT_EQ(file.ImportIvra(dir.write("attributes.ivr", text)), 1) << count;
    ASSERT_EQ(file.m_points.size(), static_cast<std::size_t>(count) + 3);
    for (const int i : {1, count / 2, count}) {
      EXPECT_EQ(fieldText(file.m_points[i - 1].attributes[0]), "one " + std::to_string(i)) << count;
      EXPECT_EQ(fieldText(file.m_points[i - 1].attributes[7]), "eight") << count;
      EXPECT_EQ(fieldText(file.m_points[i - 1].attributes[2]), "") << count;
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(fieldText(file.m_points[count + i].attributes[2]), "shared") << count;
    const std::size_t points = static_cast<std::size_t>(count) + 3;
    // For 100 numbered points there are 103 in all: 103 reads for the index, 200 for Info 1 and
    // Info 8 and 3 for the shared number make 306, below the bound of 412. Reading the whole list
    // for each of the 201 records would take 20703.
    EXPECT_LE(file.PointsReadForAttributes(), 4 * points)
        << count << " points: each point is read once to index it and once per attribute it gets";
  }
}

// An empty path fails like a missing file, and the scratch count at the end covers both attempts.
TEST(IvraImport, MissingFileFailsAndLeavesNoScratchFile) {
  platform::prompt::ScriptedPrompt prompt;
  testsupport::TempDir dir;
  CMirelPointFile file;
  EXPECT_EQ(file.ImportIvra(dir.file("none.ivr")), 0);
  EXPECT_EQ(prompt.shownIds(), std::vector<unsigned>{61523});
  EXPECT_EQ(file.ImportIvra(""), 0);
  EXPECT_EQ(scratchFilesLeft(), 0);
}

// Exports run on a fixed clock in UTC so the database record's date is known.
class IvraExport : public testing::Test {
 protected:
  // Members are built in the order they are declared, so TZ is already UTC when tzset reads it,
  // and clock_ exists before scoped_ takes it. Keep clock_ declared ahead of scoped_.
  IvraExport() : zone_("TZ", "UTC"), scoped_(clock_) {
    ::tzset();
    std::tm when{};
    when.tm_year = 2026 - 1900;
    // tm_mon counts from 0, so 11 is December and appears as month 12 in an exported database
    // record.
    when.tm_mon = 11;
    when.tm_mday = 14;
    when.tm_hour = 3;
    when.tm_min = 4;
    when.tm_sec = 5;
    clock_.setNow(std::chrono::system_clock::from_time_t(::timegm(&when)));
  }
  ~IvraExport() override { ::tzset(); }

  testsupport::ScopedEnv zone_;
  platform::process::ManualClock clock_;
  platform::process::ScopedClock scoped_;
  platform::prompt::ScriptedPrompt prompt_;
  testsupport::TempDir dir_;
};

// Compares the export byte for byte with a stored file. The points mix states, an unnumbered
// point, a first and an eighth attribute and text in GBK bytes, so a change to any of these in the
// output shows up here.
TEST_F(IvraExport, WritesTheGoldenFile) {
  CMirelPointFile file;
  file.m_points = {makePoint("P1", kStatePositionHeight, 100.5, 200.25, 10.125, "TREE"),
                   makePoint("", kStatePositionHeight, 1, 2, 3),
                   makePoint("P2", kStatePosition, 4.5, 5.5, 99),
                   makePoint("P3", kStateYOnly, 7, 8, 9),
                   makePoint("P4", kStateHeight, 11, 12, 13.75, "WALL")};
  setFieldText(file.m_points[0].attributes[0], "oak");
  setFieldText(file.m_points[4].attributes[7], "\xca\xf7");  // GBK text
  file.m_unitSettings.decimals = 4;
  // Set before the export because the database record takes its name from m_szFileName and not
  // from the path passed in.
  file.m_szFileName = dir_.file("golden.ivr");
  ASSERT_EQ(file.ExportIvra(file.m_szFileName), 1);
  EXPECT_EQ(dir_.read("golden.ivr"), readBytes(fixturePath("golden.ivr")));
  EXPECT_TRUE(prompt_.shownIds().empty());
}

TEST_F(IvraExport, UsFootFileExportsItsUnitWithMetresInsideAndKeepsItsPointsExact) {
  CMirelPointFile file;
  // Values with more digits than a short decimal text can hold; 0.1 + 0.2 is not the double 0.3,
  // so rounding on the way would be noticed.
  const double y = 1234.5678901234567;
  const double x = 0.1 + 0.2;
  const double h = 98765.4321;
  file.m_points = {makePoint("F1", kStatePositionHeight, y, x, h)};
  file.m_unitSettings.unit = kUnitUsSurveyFoot;
  // The file unit says what the coordinates in m_points are measured in, while the unit set above
  // is the one the exported file declares.
  file.m_nFileUnit = kUnitUsSurveyFoot;
  const std::string path = dir_.file("feet.ivr");
  ASSERT_EQ(file.ExportIvra(path), 1);
  // Compares the bits, since converting to metres and back could leave a point off by a last
  // digit.
  EXPECT_EQ(std::memcmp(&file.m_points[0].y, &y, sizeof y), 0);
  EXPECT_EQ(std::memcmp(&file.m_points[0].x, &x, sizeof x), 0);
  EXPECT_EQ(std::memcmp(&file.m_points[0].h, &h, sizeof h), 0);

  CMirelPointFile back;
  ASSERT_EQ(back.ImportIvra(path), 1);
  EXPECT_EQ(back.m_unitSettings.unit, kUnitUsSurveyFoot);
  EXPECT_EQ(back.m_nFileUnit, kUnitMetre);
  ASSERT_EQ(back.m_points.size(), 1u);
  // EXPECT_EQ on doubles is exact, so the exported text must carry enough digits to bring back the
  // very product of feet and factor.
  EXPECT_EQ(back.m_points[0].y, y * UnitFactor(kUnitUsSurveyFoot));
  EXPECT_EQ(back.m_points[0].x, x * UnitFactor(kUnitUsSurveyFoot));
  EXPECT_EQ(back.m_points[0].h, h * UnitFactor(kUnitUsSurveyFoot));
}

TEST_F(IvraExport, InternationalFootIsWrittenAsCode11AndRefusedOnImport) {
  CMirelPointFile file;
  file.m_points = {makePoint("I1", kStatePositionHeight, 1, 2, 3)};
  file.m_unitSettings.unit = kUnitInternationalFoot;
  const std::string path = dir_.file("intl.ivr");
  ASSERT_EQ(file.ExportIvra(path), 1);
  // The line breaks on both sides pin a whole line, so 6,11 inside another record would not pass.
  EXPECT_NE(dir_.read("intl.ivr").find("\r\n6,11;\r\n"), std::string::npos);
  CMirelPointFile back;
  EXPECT_EQ(back.ImportIvra(path), 0);
  // One message in all: the export said nothing and the refusal came from the import.
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{61523});
}

TEST_F(IvraExport, UnnumberedPointsGiveHeaderUnitsAndDatabaseOnly) {
  CMirelPointFile file;
  file.m_points = {makePoint("", kStatePositionHeight, 1, 2, 3), makePoint("", kStatePosition, 4, 5, 6)};
  // The record's name is cut after the last '\' and before the last dot, which gives "site.b" and
  // keeps the inner dot. The export itself goes to another path, so the name cannot have come from
  // there.
  file.m_szFileName = "C:\\data\\site.b.ivr";
  const std::string path = dir_.file("empty.ivr");
  ASSERT_EQ(file.ExportIvra(path), 1);
  // Points without a number are left out, but the point and information blocks are still declared
  // with no lines under them. The closing 3 of the header is the decimals setting of a new point
  // file.
  EXPECT_EQ(dir_.read("empty.ivr"),
            "HEADER 0,\"Terrak Gradia: Mirel 1.03\",\",\",\";\",3;\r\n"
            "BLOCK,2,15;\r\n6,10;\r\n"
            "BLOCK,4,5,19;\r\n8,\"site.b\",2026-12-14 03:04:05;\r\n"
            "BLOCK,24,41,42,28,45,46,47,44;\r\n"
            "BLOCK,26,41,42,31,99;\r\n");
}

TEST_F(IvraExport, ImportedFileSavedAgainKeepsItsDatabaseRecord) {
  const std::string source = dir_.write(
      "in.ivr", std::string(kHeader) + unitsLines(10) + "BLOCK,4,5,19;\r\n8,\"Baustelle \xb1\xb1\",2001-02-03 04:05:06;\r\n" +
                    kPointBlock + pointLine("P1", "", 1, 2, 3, 0));
  CMirelPointFile file;
  ASSERT_EQ(file.ImportIvra(source), 1);
  // Kept from before the export, to compare with what the second import finds.
  const auto imported = file.GetIvraDatabase();
  // A new file name must not replace the imported database name: the record that came with the
  // file goes out again, its old time included, and not one made from "out" and the fixture's
  // clock.
  file.m_szFileName = dir_.file("out.ivr");
  ASSERT_EQ(file.ExportIvra(file.m_szFileName), 1);

  CMirelPointFile again;
  ASSERT_EQ(again.ImportIvra(file.m_szFileName), 1);
  EXPECT_EQ(again.GetIvraDatabase(), imported);
  IvraDatabaseRecord record{};
  std::memcpy(&record, imported.data(), sizeof record);
  EXPECT_STREQ(record.name, "Baustelle \xb1\xb1");
  EXPECT_EQ(record.built.year, 2001);
  EXPECT_EQ(record.built.second, 6);
}

TEST_F(IvraExport, ExtraInformationAsksBeforeSaving) {
  CMirelPointFile file;
  file.m_points = {makePoint("P1", kStatePositionHeight, 1, 2, 3)};
  // Marks the file as the import does when it meets records it cannot keep as points; the question
  // is the same message, 61540.
  file.SetIvraExtra(true);
  prompt_.queue(platform::prompt::Answer::No);
  EXPECT_EQ(file.ExportIvra(dir_.file("no.ivr")), 0);
  EXPECT_FALSE(std::filesystem::exists(dir_.file("no.ivr")));
  // The first answer did not clear the mark, so the second export asks again, and the two
  // identical ids at the end record both questions.
  prompt_.queue(platform::prompt::Answer::Yes);
  EXPECT_EQ(file.ExportIvra(dir_.file("yes.ivr")), 1);
  EXPECT_EQ(prompt_.shownIds(), (std::vector<unsigned>{61540, 61540}));
}

TEST_F(IvraExport, FailedBuildShowsItsMessageAndKeepsThePoints) {
  CMirelPointFile file;
  file.m_points = {makePoint("P1", kStatePositionHeight, 1.1, 2.2, 3.3)};
  // A file unit other than metres, so the points would have to be converted for the file. The
  // build then fails for want of the folder, and the exact comparisons below require the old
  // values of 1.1 and 3.3.
  file.m_nFileUnit = kUnitInternationalFoot;
  EXPECT_EQ(file.ExportIvra(dir_.file("missing-folder/out.ivr")), 0);
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{61527});
  EXPECT_EQ(file.m_points[0].y, 1.1);
  EXPECT_EQ(file.m_points[0].h, 3.3);
}

}  // namespace
}  // namespace mirel

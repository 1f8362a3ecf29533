/*
 * Feeds Tesk data to TeskReader and checks the points, units, error text and messages that come
 * out. The reader is tied to one PointFileContents when it is made and fills that object, so
 * results are looked up there after the read. A ScriptedPrompt is created before a file is read
 * and collects the messages, though it is never passed to the reader. Stored files cover whole
 * short-word and long-word files, a table covers the layout rules, and generated files cover lines
 * that meet block boundaries.
 */
#include "coordinate-editor/points/TeskReader.h"
#include "TeskFixtures.h"

#include "platform/fs/DriveMap.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/text/CrtFormat.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mirel {
namespace {

using testing_points::fixturePath;

// Ends each line with CR LF, the last one included, so cases with an unfinished last line append
// that part after the call.
std::string crlf(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

TEST(TeskReaderGolden, ReadsShortWords) {
  platform::prompt::ScriptedPrompt prompt;
  PointFileContents file;
  // Preset to feet, so the metre expected below can only come from the reader.
  file.m_nFileUnit = kUnitUsSurveyFoot;
  TeskReader reader(file);
  ASSERT_TRUE(reader.ReadTeskFile(fixturePath("golden8.tesk"))) << reader.error();
  EXPECT_TRUE(prompt.shownIds().empty());
  EXPECT_EQ(file.m_nFileUnit, kUnitMetre);
  EXPECT_EQ(file.m_unitSettings, (UnitSettings{3, kUnitMetre}));
  ASSERT_EQ(file.m_points.size(), 4u);

  const PointRecord& first = file.m_points[0];
  EXPECT_EQ(fieldText(first.pointNumber), "1001");
  EXPECT_EQ(fieldText(first.code), "TREE");
  EXPECT_EQ(first.state, kStatePositionHeight);
  EXPECT_DOUBLE_EQ(first.y, 1234.567);
  EXPECT_DOUBLE_EQ(first.x, 2345.678);
  EXPECT_DOUBLE_EQ(first.h, 12.345);
  // With entries of 0 or 1, a sum of 3 means the first three are set; entry 2 of the values is the
  // height.
  EXPECT_EQ(first.wordPresent[0] + first.wordPresent[1] + first.wordPresent[2], 3);
  EXPECT_DOUBLE_EQ(first.wordValues[2], 12.345);

  const PointRecord& second = file.m_points[1];
  EXPECT_EQ(fieldText(second.pointNumber), "P17");
  EXPECT_EQ(fieldText(second.attributes[0]), "A1");
  EXPECT_EQ(second.state, kStatePosition);
  EXPECT_DOUBLE_EQ(second.y, -12.345);
  EXPECT_DOUBLE_EQ(second.x, 0.5);

  // The sign is part of the point number, so a negative one keeps its minus as text.
  EXPECT_EQ(fieldText(file.m_points[2].pointNumber), "-123");
  EXPECT_EQ(file.m_points[2].state, kStateHeight);
  // Eight nines with three decimals, as many digits as a short word holds.
  EXPECT_DOUBLE_EQ(file.m_points[2].h, 99999.999);

  const PointRecord& fourth = file.m_points[3];
  EXPECT_EQ(fieldText(fourth.pointNumber), "ABCDEFGH");
  EXPECT_EQ(fieldText(fourth.code), "CODE1234");
  EXPECT_EQ(fieldText(fourth.attributes[7]), "XYZ");
}

TEST(TeskReaderGolden, ReadsLongWords) {
  platform::prompt::ScriptedPrompt prompt;
  PointFileContents file;
  TeskReader reader(file);
  ASSERT_TRUE(reader.ReadTeskFile(fixturePath("golden16.tesk"))) << reader.error();
  // Four decimals here, against three in the short-word file, so 12.3456 keeps its last digit.
  EXPECT_EQ(file.m_unitSettings, (UnitSettings{4, kUnitMetre}));
  ASSERT_EQ(file.m_points.size(), 3u);
  EXPECT_EQ(fieldText(file.m_points[0].pointNumber), "P001");
  EXPECT_DOUBLE_EQ(file.m_points[0].x, -2345.6789);
  EXPECT_DOUBLE_EQ(file.m_points[0].h, 12.3456);
  // A 16-character text fills its field with no terminator.
  EXPECT_EQ(fieldText(file.m_points[1].pointNumber), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(fieldText(file.m_points[1].code), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(fieldText(file.m_points[1].attributes[6]), "A7");
  EXPECT_EQ(file.m_points[1].state, kStateHeight);
  EXPECT_EQ(fieldText(file.m_points[2].pointNumber), "-42");
  EXPECT_DOUBLE_EQ(file.m_points[2].y, 99999999999.9999);
}

// One row of the table below. Rows are filled by position, so the member order is the order of the
// values in a row, and a new member belongs at the end with a default.
struct ReadCase {
  const char* name;
  // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
  // object's bytes.
  friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
  std::string content;
  bool ok;
  std::vector<unsigned> messages;
  // Not looked at when ok is false, so failing rows give 0. A row that expects points has to set
  // number too, since the test compares it as it is.
  std::size_t points;
  // Checked on the first point when there is one.
  const char* number = nullptr;
  // Tells which coordinates count, not which are filled: with words 81 and 83 but no 82 the point
  // is height only, yet y keeps its 1.0.
  std::uint8_t state = 0;
  // Word 81 goes to y and 82 to x. Words 84, 85 and 86 also fill y, x and h, and an 84 after an 81
  // replaces its value.
  double y = 0, x = 0, h = 0;
  // Decimals and unit, from the last digit before the sign of a coordinate word. Digits 0, 6 and 8
  // mean metres with 3, 4 and 5 decimals; 1 and 7 mean US survey feet with 3 and 4. So
  // 83..17-00010000 is -1.0000 foot, stored as -0.3048006 metre. The last coordinate word read
  // decides what is kept here.
  UnitSettings units = {3, kUnitMetre};
};

class TeskReaderCases : public testing::TestWithParam<ReadCase> {};

TEST_P(TeskReaderCases, ReadsAsTheLayoutSays) {
  const ReadCase& c = GetParam();
  testsupport::TempDir dir;
  const std::string path = dir.write("case.tesk", c.content);
  platform::prompt::ScriptedPrompt prompt;
  PointFileContents file;
  TeskReader reader(file);
  EXPECT_EQ(reader.ReadTeskFile(path), c.ok) << reader.error();
  EXPECT_EQ(prompt.shownIds(), c.messages);
  if (!c.ok) {
    EXPECT_NE(reader.error().find(path), std::string::npos) << reader.error();
    return;
  }
  ASSERT_EQ(file.m_points.size(), c.points);
  EXPECT_EQ(file.m_unitSettings, c.units);
  if (c.points == 0) return;
  const PointRecord& p = file.m_points[0];
  EXPECT_EQ(fieldText(p.pointNumber), c.number);
  EXPECT_EQ(p.state, c.state);
  EXPECT_DOUBLE_EQ(p.y, c.y);
  EXPECT_DOUBLE_EQ(p.x, c.x);
  EXPECT_DOUBLE_EQ(p.h, c.h);
}

// Shown when the data breaks the layout, which makes the read fail.
const unsigned kCorrupt = 61524;
// Shown when points were dropped for having neither a full position nor a height. The read still
// succeeds: in OnlyEastingRemoved point 1 has just word 81 and goes, while point 2 stays.
const unsigned kRemoved = 61564;

// A short word has 16 bytes: six of identification, a sign, eight of data and a blank. A leading *
// widens the data to sixteen. In 110001+00000007 the 11 opens a point line and the data is the
// number, stored as 7 without its leading zeros; 00000000 leaves one zero. Lines opening with 41
// and empty lines are skipped, but an opening 21 or blank is corrupt. A word cut short by the end
// of the file is no error and loses its point, whereas a missing line end alone loses nothing.
INSTANTIATE_TEST_SUITE_P(
    Layout, TeskReaderCases,
    testing::Values(
        ReadCase{"EmptyFile", "", true, {}, 0},
        ReadCase{"Word41AndEmptyLinesSkipped",
                 crlf({"410001+00000JOB ", "", "110002+00000007 83..10+00001000 "}), true, {}, 1, "7", kStateHeight, 0, 0,
                 1.0},
        ReadCase{"LineStartingWithBlank", crlf({" 10001+00000001 83..10+00001000 "}), false, {kCorrupt}, 0},
        ReadCase{"LineStartingWith21", crlf({"210001+00000000 "}), false, {kCorrupt}, 0},
        ReadCase{"PointNumberAllZeros", crlf({"110001+00000000 83..10+00000001 "}), true, {}, 1, "0", kStateHeight, 0,
                 0, 0.001},
        ReadCase{"PointNumberMinus", crlf({"110001-00000123 83..10+00000001 "}), true, {}, 1, "-123", kStateHeight, 0,
                 0, 0.001},
        ReadCase{"PointNumberLeadingBlanks", crlf({"110001+     P17 83..10+00000001 "}), true, {}, 1, "P17",
                 kStateHeight, 0, 0, 0.001},
        ReadCase{"TooManyLeadingZeros", crlf({"110001+0000000000 83..10+00000001 "}), false, {kCorrupt}, 0},
        ReadCase{"UnitDigit6", crlf({"110001+00000001 83..16+00012345 "}), true, {}, 1, "1", kStateHeight, 0, 0, 1.2345,
                 {4, kUnitMetre}},
        ReadCase{"UnitDigit1", crlf({"110001+00000001 83..11+00001000 "}), true, {}, 1, "1", kStateHeight, 0, 0,
                 0.3048006096012192, {3, kUnitUsSurveyFoot}},
        ReadCase{"UnitDigit7", crlf({"110001+00000001 83..17-00010000 "}), true, {}, 1, "1", kStateHeight, 0, 0,
                 -0.3048006096012192, {4, kUnitUsSurveyFoot}},
        ReadCase{"UnitDigit8", crlf({"110001+00000001 83..18+00100000 "}), true, {}, 1, "1", kStateHeight, 0, 0, 1.0,
                 {5, kUnitMetre}},
        ReadCase{"LastCoordinateWordSetsUnits",
                 crlf({"110001+00000001 83..16+00010000 ", "110002+00000002 83..10+00001000 "}), true, {}, 2, "1",
                 kStateHeight, 0, 0, 1.0, {3, kUnitMetre}},
        ReadCase{"UnknownUnitDigit", crlf({"110001+00000001 83..12+00001000 "}), false, {kCorrupt}, 0},
        ReadCase{"BadSign", crlf({"110001+00000001 83..10*00001000 "}), false, {kCorrupt}, 0},
        ReadCase{"DataWithLetter", crlf({"110001+00000001 81..10+0000123A "}), false, {kCorrupt}, 0},
        ReadCase{"WordNotAfterBlank", crlf({"110001+00000001 21..10+00000000X83..10+00001000 "}), false, {kCorrupt}, 0},
        ReadCase{"HeightWithoutNorthing", crlf({"110001+00000001 81..10+00001000 83..10+00002000 "}), true, {}, 1, "1",
                 kStateHeight, 1.0, 0, 2.0},
        ReadCase{"OnlyEastingRemoved",
                 crlf({"110001+00000001 81..10+00001000 ", "110002+00000002 83..10+00002000 "}), true, {kRemoved}, 1,
                 "2", kStateHeight, 0, 0, 2.0},
        ReadCase{"SecondWordsTakeOver",
                 crlf({"110001+00000001 81..10+00001000 84..10+00003000 85..10+00004000 86..10+00005000 "}), true, {}, 1,
                 "1", kStatePositionHeight, 3.0, 4.0, 5.0},
        ReadCase{"SecondPositionOnly", crlf({"110001+00000001 84..10+00003000 85..10+00004000 "}), true, {}, 1, "1",
                 kStatePosition, 3.0, 4.0, 0},
        ReadCase{"OtherWordsSkipped",
                 crlf({"110001+00000001 21.324+00000000 87..10+00000000 81..10+00001000 82..10+00002000 "}), true, {}, 1,
                 "1", kStatePosition, 1.0, 2.0, 0},
        ReadCase{"LongLineMark", crlf({"*110001+000000000000P001 83..10+0000000000001000 "}), true, {}, 1, "P001",
                 kStateHeight, 0, 0, 1.0},
        ReadCase{"LineFeedOnly", "410001+00000JOB \n110002+00000002 83..10+00001000 \n\n", true, {}, 1, "2",
                 kStateHeight, 0, 0, 1.0},
        ReadCase{"LastLineWithoutLineEnd", "110001+00000001 83..10+00001000 ", true, {}, 1, "1", kStateHeight, 0, 0,
                 1.0},
        // A word cut off at the end of the file ends reading; its point is not stored.
        ReadCase{"CutWordAtEnd", crlf({"110001+00000001 83..10+00001000 "}) + "110002+00000002 83..10+000", true, {},
                 1, "1", kStateHeight, 0, 0, 1.0},
        ReadCase{"LongPointNumberAllZeros", crlf({"*110001+0000000000000000 83..17+0000000000010000 "}), true, {}, 1, "0",
                 kStateHeight, 0, 0, 0.3048006096012192, {4, kUnitUsSurveyFoot}},
        ReadCase{"LongPointNumberMinus", crlf({"*110001-0000000000000123 83..18+0000000000100000 "}), true, {}, 1,
                 "-123", kStateHeight, 0, 0, 1.0, {5, kUnitMetre}},
        ReadCase{"LongTooManyLeadingZeros", crlf({"*110001+000000000000000000 83..10+0000000000001000 "}), false,
                 {kCorrupt}, 0},
        ReadCase{"LongDataWithLetter", crlf({"*110001+0000000000000001 82..10+000000000000123A "}), false, {kCorrupt},
                 0},
        ReadCase{"LongOnlyNorthingRemoved", crlf({"*110001+0000000000000001 82..10+0000000000001000 "}), true,
                 {kRemoved}, 0},
        ReadCase{"LongCutWordAtEnd",
                 crlf({"*110001+0000000000000001 83..10+0000000000001000 "}) + "*110002+0000000000000002 83..10+0000",
                 true, {}, 1, "1", kStateHeight, 0, 0, 1.0},
        // Files from systems that end lines with CR alone.
        ReadCase{"CarriageReturnOnly",
                 "410001+00000JOB \r110002+00000002 83..10+00001000 \r110003+00000003 83..10+00002000 \r", true, {}, 2,
                 "2", kStateHeight, 0, 0, 1.0},
        ReadCase{"CarriageReturnOnlyLastLineWithoutLineEnd",
                 "110001+00000001 81..10+00001000 82..10+00002000 \r110002+00000002 83..10+00003000 ", true, {}, 2, "1",
                 kStatePosition, 1.0, 2.0, 0},
        ReadCase{"MixedLineEnds",
                 "110001+00000001 83..10+00001000 \n110002+00000002 83..10+00002000 \r110003+00000003 83..10+00003000 "
                 "\r\n",
                 true, {}, 3, "1", kStateHeight, 0, 0, 1.0},
        ReadCase{"EmptyLinesOfEveryKind", "\r\r\n\n\r*110001+0000000000000001 83..10+0000000000001000 \r\r", true, {}, 1,
                 "1", kStateHeight, 0, 0, 1.0},
        ReadCase{"CarriageReturnOnlyBrokenLine", "110001+00000001 83..10+00001000 \r 10002+00000002 \r", false,
                 {kCorrupt}, 0},
        ReadCase{"CutPointNumberAtEnd", crlf({"110001+00000001 83..10+00001000 "}) + "110002+0000", true, {}, 1, "1",
                 kStateHeight, 0, 0, 1.0}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(TeskReaderErrors, NameFileAndLine) {
  testsupport::TempDir dir;
  // Maps C: to the temporary folder, so the message shows C:\bad.tesk while the error text keeps
  // the real path.
  const platform::fs::ScopedDrive drive('C', dir.path());
  const std::string path =
      dir.write("bad.tesk", crlf({"110001+00000001 83..10+00001000 ", "", "110003+00000003 83..10+0000100X "}));
  platform::prompt::ScriptedPrompt prompt;
  PointFileContents file;
  TeskReader reader(file);
  EXPECT_FALSE(reader.ReadTeskFile(path));
  EXPECT_EQ(reader.error(), path + ": line 3 (offset 36): word \"83..10+0000100X \" at column 17: data \"0000100X\" is "
                             "not a number");
  ASSERT_EQ(prompt.shown().size(), 1u);
  // Compared exactly, including the double space and the blank before the line break.
  EXPECT_EQ(prompt.shown()[0].text, "The Tesk file is corrupted. \nPlease correct  the file and try again.\nC:\\bad.tesk");
}

// Lines are counted by their line ends, whichever kind each has.
TEST(TeskReaderErrors, LineNumbersCountEveryKindOfLineEnd) {
  const struct {
    const char* name;
    std::string content;
    const char* where;
  } cases[] = {
      {"CarriageReturns", "110001+00000001 83..10+00001000 \r\r110003+00000003 83..10+0000100X \r",
       ": line 3 (offset 34): "},
      {"Mixed", "110001+00000001 83..10+00001000 \r\n\n\r110004+00000004 83..10+0000100X \n",
       ": line 4 (offset 36): "},
  };
  testsupport::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.write("bad.tesk", c.content);
    platform::prompt::ScriptedPrompt prompt;
    PointFileContents file;
    TeskReader reader(file);
    EXPECT_FALSE(reader.ReadTeskFile(path));
    // Searching back from position 0 can match only at the start, so this is a prefix test that
    // leaves the rest of the wording free.
    EXPECT_EQ(reader.error().rfind(path + c.where, 0), 0u) << reader.error();
    EXPECT_EQ(prompt.shownIds(), std::vector<unsigned>{61524});
  }
}

// A missing file and a folder chosen as a file both "cannot be opened": no message, and
// the points held before stay as they were.
TEST(TeskReaderErrors, UnopenablePathFailsSilently) {
  testsupport::TempDir dir;
  dir.write("folder.tesk/inner.txt", "x");
  for (const char* name : {"none.tesk", "folder.tesk"}) {
    platform::prompt::ScriptedPrompt prompt;
    PointFileContents file;
    // One point held beforehand shows whether a failed open clears the list.
    file.m_points.push_back(PointRecord{});
    TeskReader reader(file);
    EXPECT_FALSE(reader.ReadTeskFile(dir.file(name))) << name;
    EXPECT_TRUE(prompt.shownIds().empty()) << name;
    EXPECT_EQ(file.m_points.size(), 1u) << name;
    EXPECT_NE(reader.error().find(name), std::string::npos) << reader.error();
  }
}

TEST(TeskReaderBlocks, LinesAcrossBlockBoundariesAllArrive) {
  std::string content;
  const int count = 2000;  // about 80 KB, three blocks
  for (int i = 1; i <= count; ++i) {
    content += platform::text::crtFormat("*11%04d+%016d 83..10+%016d \r\n", i % 10000, i, i);
  }
  testsupport::TempDir dir;
  platform::prompt::ScriptedPrompt prompt;
  PointFileContents file;
  TeskReader reader(file);
  ASSERT_TRUE(reader.ReadTeskFile(dir.write("big.tesk", content))) << reader.error();
  ASSERT_EQ(file.m_points.size(), static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    ASSERT_EQ(fieldText(file.m_points[i].pointNumber), std::to_string(i + 1));
    ASSERT_DOUBLE_EQ(file.m_points[i].h, (i + 1) / 1000.0);
  }
}

// Lines of 99 bytes with CR LF put a CR as the last byte of every block and its LF first
// in the next; CR alone and LF alone end the lines of the other files.
TEST(TeskReaderBlocks, EveryKindOfLineEndAcrossBlockBoundaries) {
  // A block that begins at a line start then ends one byte short of a full line, just after the
  // CR. A block size that breaks this stops the build; a changed line format would not, as 99 is
  // written by hand.
  static_assert((TeskReader::kBlockSize + 1) % 99 == 0);
  for (const char* lineEnd : {"\r\n", "\r", "\n"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(lineEnd)));
    std::string content;
    const int count = 1000;  // about 98 KB, four blocks
    for (int i = 1; i <= count; ++i) {
      // Comes to 97 bytes without the line end: 25 for the star and the number word, 24 for each
      // of the other three. This holds while i has at most four digits, so count may not go above
      // 9999.
      content += platform::text::crtFormat("*11%04d+%016d 83..10+%016d 71....+%016d 72....+%016d ", i, i, i, i, i);
      content += lineEnd;
    }
    testsupport::TempDir dir;
    platform::prompt::ScriptedPrompt prompt;
    PointFileContents file;
    TeskReader reader(file);
    ASSERT_TRUE(reader.ReadTeskFile(dir.write("big.tesk", content))) << reader.error();
    EXPECT_TRUE(prompt.shownIds().empty());
    ASSERT_EQ(file.m_points.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(fieldText(file.m_points[i].pointNumber), std::to_string(i + 1));
      ASSERT_EQ(fieldText(file.m_points[i].attributes[0]), std::to_string(i + 1));
      ASSERT_DOUBLE_EQ(file.m_points[i].h, (i + 1) / 1000.0);
    }
  }
}

TEST(TeskReaderBlocks, LineLongerThanABlockIsAnError) {
  std::string content = "110001+00000001 ";
  while (content.size() <= TeskReader::kBlockSize) content += "21..10+00000000 ";
  content += "\r\n110002+00000002 83..10+00001000 \r\n";
  testsupport::TempDir dir;
  const std::string path = dir.write("long.tesk", content);
  platform::prompt::ScriptedPrompt prompt;
  PointFileContents file;
  TeskReader reader(file);
  EXPECT_FALSE(reader.ReadTeskFile(path));
  EXPECT_EQ(prompt.shownIds(), std::vector<unsigned>{61524});
  EXPECT_NE(reader.error().find("line 1"), std::string::npos) << reader.error();
}

TEST(TeskReaderBlocks, ABlockEndsEarlyAtACutWord) {
  // The point whose word is cut is not stored; the one before it is.
  const std::string block = "110001+00000001 83..10+00001000 \r\n110002+00000002 83..10+0000";
  PointFileContents file;
  TeskReader reader(file);
  // The result is 1 although the last word has only four of its eight digits.
  EXPECT_EQ(reader.ReadTeskLine(block.data(), block.size()), 1);
  ASSERT_EQ(file.m_points.size(), 1u);
  // A point whose line end is cut off has been stored already.
  const std::string noLineEnd = "110003+00000003 83..10+00001000 ";
  // The closing blank completes the last word, so this point counts. The total of 2 also shows
  // that the cut point from the earlier call does not reappear.
  EXPECT_EQ(reader.ReadTeskLine(noLineEnd.data(), noLineEnd.size()), 1);
  EXPECT_EQ(file.m_points.size(), 2u);
}

}  // namespace
}  // namespace mirel

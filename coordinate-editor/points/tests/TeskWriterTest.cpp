/*
 * Drives TeskWriter from point lists to finished text and on to files, and reads some of these
 * back with TeskReader. The layout tests call formatFile, which returns the text for a data width,
 * or nothing when it refuses. The disk tests call WriteTeskFile, which takes a variant instead of
 * a width and tells of a failure by its result and error(). Points, unit settings and the unit the
 * coordinates are held in travel together in PointFileContents, which the reader fills and the
 * writer takes. A ScriptedPrompt records the message ids, so a silent save can be told from one
 * that complained.
 */
#include "coordinate-editor/points/TeskReader.h"
#include "coordinate-editor/points/TeskWord.h"
#include "coordinate-editor/points/TeskWriter.h"
#include "TeskFixtures.h"

#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace mirel {
namespace {

using testing_points::fixturePath;
using testing_points::readBytes;
using testing_points::makePoint;

class TeskRoundTrip : public testing::TestWithParam<std::pair<const char*, int>> {};

// The writer gets the same contents the reader filled, so the unit digit, signs, texts and zero
// filling must all survive the trip. A golden file must therefore already be in the writer's own
// form, byte for byte.
TEST_P(TeskRoundTrip, WritesTheBytesItRead) {
  const auto& [fixture, variant] = GetParam();
  platform::prompt::ScriptedPrompt prompt;
  PointFileContents file;
  TeskReader reader(file);
  ASSERT_TRUE(reader.ReadTeskFile(fixturePath(fixture))) << reader.error();

  testsupport::TempDir dir;
  TeskWriter writer(file);
  ASSERT_TRUE(writer.WriteTeskFile(dir.file("out.tesk"), variant)) << writer.error();
  EXPECT_EQ(dir.read("out.tesk"), readBytes(fixturePath(fixture)));
  EXPECT_TRUE(prompt.shownIds().empty());
}

// The test names come from the variant alone. A second fixture of the same variant would need
// another way of naming, as gtest wants unique names within a suite.
INSTANTIATE_TEST_SUITE_P(Golden, TeskRoundTrip,
                         testing::Values(std::pair{"golden8.tesk", kTeskVariant8},
                                         std::pair{"golden16.tesk", kTeskVariant16}),
                         [](const auto& info) { return info.param.second == kTeskVariant8 ? "Tesk8" : "Tesk16"; });

struct WriteCase {
  const char* name;
  // Found by gtest when it prints the parameter; without it a failure would show the raw bytes of
  // the struct.
  friend void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }
  std::vector<PointRecord> points;
  // The unit and decimals asked for in the file.
  UnitSettings settings;
  // The unit the coordinates are held in before writing. A height of 1.0 held in US survey feet
  // and written in metres is 304.8006 thousandths, hence 00000305.
  std::uint8_t fileUnit;
  // Data characters in a word, 8 or 16, not the length of the whole word.
  std::size_t width;
  std::string expected;
};

class TeskWriterCases : public testing::TestWithParam<WriteCase> {};

TEST_P(TeskWriterCases, WritesTheLayout) {
  const WriteCase& c = GetParam();
  PointFileContents file{c.points, c.settings, c.fileUnit};
  TeskWriter writer(file);
  // A refusal returns an empty optional, which equals no text, so the row fails and error() tells
  // why.
  EXPECT_EQ(writer.formatFile(c.width), c.expected) << writer.error();
}

// Takes the point by value and returns it, so that a call can stand inside a table row. Attribute
// 0 is written as word 72, attribute 1 as word 73.
PointRecord withAttribute(PointRecord point, int attribute, std::string_view text) {
  setFieldText(point.attributes[attribute], text);
  return point;
}

const UnitSettings kMetre3{3, kUnitMetre};

// Words come in a fixed order: point number, code (71), attributes, y (81), x (82), height (83);
// makePoint takes y before x too. Long lines start with an asterisk. A point without a number or
// with only a y is left out but still counted, so the third point gets 110003. A code of blanks
// gives a word of zeros in short form and no word in long form; an empty code gives none in
// either. The minus of -ABCDEFGHIJKLMNO goes to the sign place, and one zero fills its fifteen
// letters up to sixteen.
INSTANTIATE_TEST_SUITE_P(
    Layout, TeskWriterCases,
    testing::Values(
        WriteCase{"CodeWithLeadingZeros", {makePoint("1", kStateHeight, 0, 0, 1.0, "007")}, kMetre3, kUnitMetre, 8,
                  "110001+00000001 71....+00000007 83..10+00001000 \r\n"},
        WriteCase{"LongPointNumberKeepsLastEight", {makePoint("ABCDEFGHIJ", kStateHeight, 0, 0, 0)}, kMetre3,
                  kUnitMetre, 8, "110001+CDEFGHIJ 83..10+00000000 \r\n"},
        WriteCase{"SmallNegativeKeepsSign", {makePoint("1", kStatePosition, -0.0004, 2.5, 0)}, kMetre3, kUnitMetre, 8,
                  "110001+00000001 81..10-00000000 82..10+00002500 \r\n"},
        WriteCase{"UnwrittenPointsAreCounted",
                  {makePoint("", kStatePositionHeight, 1, 1, 1), makePoint("2", kStateYOnly, 1, 0, 0),
                   makePoint("3", kStateHeight, 0, 0, 1.0)},
                  kMetre3, kUnitMetre, 8, "110003+00000003 83..10+00001000 \r\n"},
        WriteCase{"BlankTextWrittenInShortWords", {withAttribute(makePoint("1", kStateHeight, 0, 0, 0, "  "), 1, "B")},
                  kMetre3, kUnitMetre, 8, "110001+00000001 71....+00000000 73....+0000000B 83..10+00000000 \r\n"},
        WriteCase{"BlankTextLeftOutOfLongWords", {makePoint("1", kStateHeight, 0, 0, 0, "  ")}, kMetre3, kUnitMetre,
                  16, "*110001+0000000000000001 83..10+0000000000000000 \r\n"},
        WriteCase{"LongCodeWithLeadingZeros", {makePoint("1", kStateHeight, 0, 0, 1.0, "007")}, kMetre3, kUnitMetre,
                  16, "*110001+0000000000000001 71....+0000000000000007 83..10+0000000000001000 \r\n"},
        WriteCase{"LongPointNumberKeepsFirstSixteen", {makePoint("-ABCDEFGHIJKLMNO", kStatePosition, -0.0004, 0, 0)},
                  kMetre3, kUnitMetre, 16,
                  "*110001-0ABCDEFGHIJKLMNO 81..10-0000000000000000 82..10+0000000000000000 \r\n"},
        WriteCase{"UsFootThreeDecimals", {makePoint("1", kStateHeight, 0, 0, -0.3048006096012192)},
                  {3, kUnitUsSurveyFoot}, kUnitMetre, 8, "110001+00000001 83..11-00001000 \r\n"},
        WriteCase{"UsFootFourDecimals", {makePoint("1", kStateHeight, 0, 0, 0.3048006096012192)},
                  {4, kUnitUsSurveyFoot}, kUnitMetre, 8, "110001+00000001 83..17+00010000 \r\n"},
        WriteCase{"MetreFiveDecimals", {makePoint("1", kStateHeight, 0, 0, -1.5)}, {5, kUnitMetre}, kUnitMetre, 16,
                  "*110001+0000000000000001 83..18-0000000000150000 \r\n"},
        WriteCase{"InternationalFootWrittenInMetres", {makePoint("1", kStateHeight, 0, 0, 1.0)},
                  {3, kUnitInternationalFoot}, kUnitMetre, 8, "110001+00000001 83..10+00001000 \r\n"},
        WriteCase{"ControlCharactersBlanked",
                  {withAttribute(makePoint("P\t1", kStateHeight, 0, 0, 0, "A\nB"), 0, "\x1B[m\x7F")}, kMetre3,
                  kUnitMetre, 8, "110001+00000P 1 71....+00000A B 72....+00000 [m 83..10+00000000 \r\n"},
        WriteCase{"LongControlCharactersBlanked", {makePoint("\r7", kStateHeight, 0, 0, 0, "C\rD")}, kMetre3,
                  kUnitMetre, 16, "*110001+00000000000000 7 71....+0000000000000C D 83..10+0000000000000000 \r\n"},
        WriteCase{"HeldInFeetWrittenInMetres", {makePoint("1", kStateHeight, 0, 0, 1.0)}, kMetre3, kUnitUsSurveyFoot,
                  8, "110001+00000001 83..10+00000305 \r\n"}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(TeskWriterLineNumbers, StartAgainAfter9999) {
  PointFileContents file;
  // The point numbers run on to 10001 while the line counter has only four digits, which shows
  // that the two are independent.
  for (int i = 1; i <= 10001; ++i) file.m_points.push_back(makePoint(std::to_string(i), kStateHeight, 0, 0, 0));
  TeskWriter writer(file);
  const std::optional<std::string> text = writer.formatFile(8);
  ASSERT_TRUE(text);
  // Two words of 16 characters and the line end make 34, the same for every point here, so a line
  // is found by multiplying its index by this length.
  const std::string line = "110001+00000001 83..10+00000000 \r\n";
  const std::size_t lineLength = line.size();
  ASSERT_EQ(text->size(), 10001 * lineLength);
  EXPECT_EQ(text->substr(0, lineLength), line);
  // Index 9998 is the 9999th line. The line after it starts again at 0001, not at 0000.
  EXPECT_EQ(text->substr(9998 * lineLength, 7), "119999+");
  EXPECT_EQ(text->substr(9999 * lineLength, 16), "110001+00010000 ");
  EXPECT_EQ(text->substr(10000 * lineLength, 16), "110002+00010001 ");
}

struct OverflowCase {
  const char* name;
  friend void PrintTo(const OverflowCase& c, std::ostream* os) { *os << c.name; }
  UnitSettings settings;
  std::uint8_t fileUnit;
  // 2 for words with 8 data characters, 3 for words with 16.
  int variant;
  // Put into the file as its second point.
  PointRecord point;
  bool refused;
};

class TeskWriterOverflow : public testing::TestWithParam<OverflowCase> {};

// A number with more digits than its data field would widen the word and shift every
// word after it; the save is refused and the old file kept.
TEST_P(TeskWriterOverflow, RefusesNumbersWiderThanTheWord) {
  const OverflowCase& c = GetParam();
  testsupport::TempDir dir;
  const std::string path = dir.write("points.tesk", "old contents\r\n");
  platform::prompt::ScriptedPrompt prompt;
  // The point under test follows one that fits. The error must therefore name row 2, and the good
  // first row must not reach the file when the second is refused.
  PointFileContents file{{makePoint("1", kStateHeight, 0, 0, 0), c.point}, c.settings, c.fileUnit};
  TeskWriter writer(file);
  EXPECT_EQ(writer.WriteTeskFile(path, c.variant), !c.refused) << writer.error();
  if (c.refused) {
    // Exactly one message, with a different id from the 61535 shown when the file cannot be
    // created.
    EXPECT_EQ(prompt.shownIds(), std::vector<unsigned>{61566});
    EXPECT_EQ(dir.read("points.tesk"), "old contents\r\n");
    EXPECT_NE(writer.error().find("(row 2)"), std::string::npos) << writer.error();
    return;
  }
  EXPECT_TRUE(prompt.shownIds().empty());
  const std::string written = dir.read("points.tesk");
  // Seven characters of head and sign, the data, and the closing blank.
  const std::size_t words = c.variant == kTeskVariant8 ? 16 : 24;
  // Each line is measured without its line end and, in the long form, without the asterisk. Two
  // short words give 32, a multiple of 16; a number of nine digits would make it 33 and leave a
  // remainder.
  for (std::size_t start = 0, end; (end = written.find("\r\n", start)) != std::string::npos; start = end + 2)
    EXPECT_EQ((end - start - (c.variant == kTeskVariant16 ? 1 : 0)) % words, 0u) << written;
}

constexpr UnitSettings kM3{3, kUnitMetre}, kM4{4, kUnitMetre}, kM5{5, kUnitMetre};
// Five decimals in US survey feet have no unit digit, and neither have the international feet of
// kFt3, so rows with kUs5 and kFt3 are written and measured in metres.
constexpr UnitSettings kUs3{3, kUnitUsSurveyFoot}, kUs4{4, kUnitUsSurveyFoot}, kUs5{5, kUnitUsSurveyFoot};
constexpr UnitSettings kFt3{3, kUnitInternationalFoot};
// The same value as UnitFactor gives for this unit, so that limits built with it convert back to
// the round numbers meant.
constexpr double kUsFoot = 0.3048006096012192;

// The limit applies to the digits after conversion and scaling. 30000 m are 98425 US survey feet,
// 98425000 at three decimals, and fit; 30500 m are about 100065.417 feet and need nine digits.
// 3100 m at four decimals give about 101705833, again nine. Each further decimal lowers the
// largest short value tenfold: 99999.999, 9999.9999, 999.99999. In the long form 1e13 m at three
// decimals is 1e16, which has 17 digits.
INSTANTIATE_TEST_SUITE_P(
    Units, TeskWriterOverflow,
    testing::Values(
        OverflowCase{"Short_M3_X_Largest", kM3, kUnitMetre, 2, makePoint("2", kStatePosition, 0, 99999.999, 0), false},
        OverflowCase{"Short_M3_X_Above", kM3, kUnitMetre, 2, makePoint("2", kStatePosition, 0, 100000.0, 0), true},
        OverflowCase{"Short_M3_X_Negative", kM3, kUnitMetre, 2, makePoint("2", kStatePosition, 0, -100000.0, 0), true},
        OverflowCase{"Short_M3_Y_RoundsUp", kM3, kUnitMetre, 2, makePoint("2", kStatePosition, 99999.9996, 0, 0), true},
        OverflowCase{"Short_M4_H", kM4, kUnitMetre, 2, makePoint("2", kStateHeight, 0, 0, 10000.0), true},
        OverflowCase{"Short_M4_H_Largest", kM4, kUnitMetre, 2, makePoint("2", kStateHeight, 0, 0, -9999.9999), false},
        OverflowCase{"Short_M5_H", kM5, kUnitMetre, 2, makePoint("2", kStateHeight, 0, 0, 1000.0), true},
        OverflowCase{"Short_M5_H_Largest", kM5, kUnitMetre, 2, makePoint("2", kStateHeight, 0, 0, 999.99999), false},
        OverflowCase{"Short_Us3_Y", kUs3, kUnitMetre, 2, makePoint("2", kStatePosition, 30500.0, 0, 0), true},
        OverflowCase{"Short_Us3_Y_Fits", kUs3, kUnitMetre, 2, makePoint("2", kStatePosition, 30000.0, 0, 0), false},
        OverflowCase{"Short_Us4_X", kUs4, kUnitMetre, 2, makePoint("2", kStatePosition, 0, 3100.0, 0), true},
        OverflowCase{"Short_Us5_H", kUs5, kUnitMetre, 2, makePoint("2", kStateHeight, 0, 0, 1000.0), true},
        OverflowCase{"Short_Ft3_H", kFt3, kUnitMetre, 2, makePoint("2", kStateHeight, 0, 0, 100000.0), true},
        OverflowCase{"Short_HeldInFeet", kM3, kUnitUsSurveyFoot, 2,
                     makePoint("2", kStateHeight, 0, 0, 100000.0 / kUsFoot), true},
        // Only the words that are written count: an unused height is not checked.
        OverflowCase{"Short_UnwrittenHeight", kM3, kUnitMetre, 2, makePoint("2", kStatePosition, 0, 0, 1e9), false},
        OverflowCase{"Long_M3_Fits", kM3, kUnitMetre, 3, makePoint("2", kStatePosition, 0, -9999999999.999, 0), false},
        OverflowCase{"Long_M3_Above", kM3, kUnitMetre, 3, makePoint("2", kStatePosition, 0, 1e13, 0), true},
        OverflowCase{"Long_M5_H", kM5, kUnitMetre, 3, makePoint("2", kStateHeight, 0, 0, -1e11), true},
        OverflowCase{"Long_Us4_Y", kUs4, kUnitMetre, 3, makePoint("2", kStatePosition, 1e12 * kUsFoot, 0, 0), true}),
    [](const testing::TestParamInfo<OverflowCase>& info) { return std::string(info.param.name); });

// Control characters in point numbers, codes and attributes are written as blanks: every
// point comes back, with its texts as the file can hold them.
TEST(TeskWriterControlCharacters, EveryPointReadsBackWithBlankedTexts) {
  // The Back fields hold what the reader must return. A control character inside a text comes back
  // as a blank; at the end it disappears, because trailing blanks are dropped, so "5\r\n" returns
  // as 5. A code that is only a line feed comes back empty in both widths, although a blank code
  // is written as zeros in short words and left out of long ones.
  const struct {
    const char* name;
    const char* number;
    const char* code;
    const char* attribute;
    const char* numberBack;
    const char* codeBack;
    const char* attributeBack;
  } cases[] = {
      {"LineFeedInCode", "1", "A\nB", "X", "1", "A B", "X"},
      {"CodeOfOnlyLineFeed", "2", "\n", "Y", "2", "", "Y"},
      {"CarriageReturnInPointNumber", "P\r3", "C", "Z", "P 3", "C", "Z"},
      {"TabAndEscapeInAttribute", "4", "C", "\tX\x1BY", "4", "C", " X Y"},
      {"ControlCharactersAtTheEnd", "5\r\n", "C\r\n", "A\x1A", "5", "C", "A"},
  };
  for (const std::size_t width : {tesk::kShortWidth, tesk::kLongWidth}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " width " + std::to_string(width));
      PointRecord point = makePoint(c.number, kStatePositionHeight, 1.0, 2.0, 3.0, c.code);
      setFieldText(point.attributes[0], c.attribute);
      // The second point shows whether the first line stayed whole: a line feed let through would
      // split that line and upset what is read after it.
      PointFileContents file{{point, makePoint("last", kStateHeight, 0, 0, 4.0)}, kMetre3, kUnitMetre};
      testsupport::TempDir dir;
      platform::prompt::ScriptedPrompt prompt;
      ASSERT_TRUE(TeskWriter(file).WriteTeskFile(dir.file("p.tesk"),
                                                 width == tesk::kShortWidth ? kTeskVariant8 : kTeskVariant16));
      const std::string bytes = readBytes(dir.file("p.tesk"));
      // One line end for each of the two points, so none can stem from a text.
      EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 2);
      EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), 2);
      PointFileContents back;
      TeskReader reader(back);
      ASSERT_TRUE(reader.ReadTeskFile(dir.file("p.tesk"))) << reader.error();
      EXPECT_TRUE(prompt.shownIds().empty());
      ASSERT_EQ(back.m_points.size(), 2u);
      EXPECT_EQ(fieldText(back.m_points[0].pointNumber), c.numberBack);
      EXPECT_EQ(fieldText(back.m_points[0].code), c.codeBack);
      EXPECT_EQ(fieldText(back.m_points[0].attributes[0]), c.attributeBack);
      // The height is written after the texts, so a text of the wrong length would shift it.
      EXPECT_DOUBLE_EQ(back.m_points[0].h, 3.0);
      EXPECT_EQ(fieldText(back.m_points[1].pointNumber), "last");
    }
  }
}

TEST(TeskWriterFailures, UnwritableFolderKeepsNothingHalfDone) {
  testsupport::TempDir dir;
  platform::prompt::ScriptedPrompt prompt;
  // The contents would fit any variant, so the failure below comes from the folder that does not
  // exist.
  PointFileContents file{{makePoint("1", kStateHeight, 0, 0, 0)}, kMetre3, kUnitMetre};
  TeskWriter writer(file);
  EXPECT_FALSE(writer.WriteTeskFile(dir.file("missing/points.tesk"), kTeskVariant8));
  EXPECT_EQ(prompt.shownIds(), std::vector<unsigned>{61535});
  EXPECT_NE(writer.error().find("missing/points.tesk"), std::string::npos) << writer.error();
  // 4 is not a Tesk variant and is refused even though the folder exists. The messages were
  // compared before this call, so the test leaves open whether it shows one.
  EXPECT_FALSE(writer.WriteTeskFile(dir.file("points.tesk"), 4));
}

TEST(TeskWriterUnits, FeetRoundTripThroughTheUnitDigit) {
  testsupport::TempDir dir;
  platform::prompt::ScriptedPrompt prompt;
  // Held in metres, written in US survey feet with four decimals.
  PointFileContents file{{makePoint("1", kStatePositionHeight, 1000.0, -2000.0, 12.3456)}, kUs4, kUnitMetre};
  ASSERT_TRUE(TeskWriter(file).WriteTeskFile(dir.file("ft.tesk"), kTeskVariant16));
  PointFileContents back;
  TeskReader reader(back);
  ASSERT_TRUE(reader.ReadTeskFile(dir.file("ft.tesk"))) << reader.error();
  EXPECT_EQ(back.m_unitSettings, kUs4);
  ASSERT_EQ(back.m_points.size(), 1u);
  // Rounding may move a value by half a step of the fourth decimal, 0.00005 feet; the factor turns
  // that into metres, in which the points are compared. 1000 m are 3280.83333 feet, written as
  // 3280.8333, which is about 0.00001 m short.
  EXPECT_NEAR(back.m_points[0].y, 1000.0, 0.00005 * kUsFoot);
  EXPECT_NEAR(back.m_points[0].x, -2000.0, 0.00005 * kUsFoot);
  EXPECT_NEAR(back.m_points[0].h, 12.3456, 0.00005 * kUsFoot);
}

}  // namespace
}  // namespace mirel

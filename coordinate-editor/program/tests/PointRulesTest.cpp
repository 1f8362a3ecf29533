// The grid's rules without a window: sorting, the data check and its row list, the printed
// lines and pages, the Save As type switching and the unit settings in the profile.
#include "coordinate-editor/program/PointCheck.h"
#include "coordinate-editor/program/PointSorting.h"
#include "coordinate-editor/program/PrintLayout.h"
#include "coordinate-editor/program/ProgramSettings.h"
#include "coordinate-editor/program/SaveAsTypes.h"
#include "platform/registry/AppProfile.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mirel {
namespace {

// Checks the grid's rules by calling the free functions directly, with records built in memory and
// no window. Small builders make the points and read their numbers back, so an expected order can
// be written as a plain list of texts. Most tests run a table of cases through one function and
// add the case's input to the failure message. Only the profile test touches state outside its own
// variables, and it does so inside a registry scope.
PointRecord point(const std::string& number, double x = 0, const std::string& code = "") {
  PointRecord record{};
  setFieldText(record.pointNumber, number);
  setFieldText(record.code, code);
  record.x = x;
  return record;
}

std::vector<std::string> numbers(const std::vector<PointRecord>& points) {
  std::vector<std::string> list;
  for (const PointRecord& p : points) list.emplace_back(fieldText(p.pointNumber));
  return list;
}

// One number that is not a whole number switches the complete column to text. With "A1" in the
// list, ascending gives 10, 2, 9, A1, where numbers alone would give 2, 9, 10. Points without a
// number stay last in both directions, so descending is not simply the ascending order reversed.
TEST(PointSortingTest, PointNumbersSortAsNumbersOrAsTextWithUnnumberedPointsLast) {
  struct Case {
    std::vector<std::string> before;
    bool ascending;
    std::vector<std::string> after;
  } cases[] = {
      {{"10", "", "9", "2"}, true, {"2", "9", "10", ""}},
      {{"10", "", "9", "2"}, false, {"10", "9", "2", ""}},
      {{"10", "9", "A1", "2"}, true, {"10", "2", "9", "A1"}},
      {{"10", "9", "A1", "2"}, false, {"A1", "9", "2", "10"}},
      {{"b", "", "A", "a"}, true, {"A", "a", "b", ""}},
  };
  for (const Case& c : cases) {
    std::vector<PointRecord> points;
    for (const std::string& n : c.before) points.push_back(point(n));
    SortPoints(points, 1, c.ascending);
    EXPECT_EQ(numbers(points), c.after) << c.before[0] << c.ascending;
  }
}

TEST(PointSortingTest, CoordinatesSortAmongNumberedPointsAndCodesByText) {
  std::vector<PointRecord> points = {point("1", 30), point("", 5), point("2", 10), point("3", 20)};
  // The keys 30, 10 and 20 stand at positions 0, 2 and 3 and are sorted among just those
  // positions. The unnumbered point's 5 would come first if it took part, yet it stays at position
  // 1.
  SortPoints(points, 2, true);
  EXPECT_EQ(numbers(points), (std::vector<std::string>{"2", "", "3", "1"})) << "the unnumbered point keeps its place";
  SortPoints(points, 2, false);
  EXPECT_EQ(numbers(points), (std::vector<std::string>{"1", "", "3", "2"}));

  std::vector<PointRecord> coded = {point("1", 0, "wall"), point("2", 0, "Tree"), point("3", 0, "tree"),
                                    point("4", 0, "")};
  // An empty code is an ordinary text here and sorts first, unlike an empty point number in column
  // 1.
  SortPoints(coded, 5, true);
  EXPECT_EQ(numbers(coded), (std::vector<std::string>{"4", "2", "3", "1"}));
}

TEST(PointCheckTest, RowsNeedBothPlaneCoordinatesOrAHeight) {
  // The flags tell which cells hold a value and the record supplies the number, so a numbered
  // point with x = 0 can still count as having no X. The cases keep pointers to these three
  // records, which must outlive the table.
  PointRecord numbered = point("7");
  PointRecord zero{};
  PointRecord unnumbered{};
  unnumbered.h = 1.0;
  struct Case {
    CheckedRow row;
    bool bad;
  } cases[] = {
      {{false, true, false, &numbered}, true},    // Y without X
      {{true, false, false, &numbered}, true},    // X without Y
      {{false, false, false, &numbered}, true},   // nothing
      {{false, false, true, &numbered}, false},   // H only
      {{true, true, false, &numbered}, false},    // X and Y
      {{false, false, false, &zero}, false},      // the empty row
      {{false, false, true, &unnumbered}, true},  // data without a number
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsBadRow(c.row), c.bad) << c.row.hasX << c.row.hasY << c.row.hasH;
}

TEST(PointCheckTest, TheRowListNamesTheFirstHundredRows) {
  EXPECT_EQ(BadRowList({3}), "3  ");
  EXPECT_EQ(BadRowList({1, 2, 3}), "1, 2, 3  ");
  std::vector<int> many;
  for (int i = 1; i <= 250; ++i) many.push_back(i);
  const std::string list = BadRowList(many);
  // The searched tail is 12 characters long, with two blanks before the dots, so finding it at
  // size - 12 proves that the list ends there.
  EXPECT_EQ(list.rfind("99, 100  ...", std::string::npos), list.size() - 12);
  EXPECT_EQ(list.find("101"), std::string::npos);
}

TEST(PrintLayoutTest, LinesAndPages) {
  // Of the 40 line heights in 400, 27 are left for points, so 13 go elsewhere. At 130 nothing is
  // left and the result is still 1; a line height of 0 gives 1 too.
  EXPECT_EQ(LinesPerPage(400, 10), 27);
  EXPECT_EQ(LinesPerPage(120, 10), 1) << "a page too small for the header prints one point";
  EXPECT_EQ(LinesPerPage(130, 10), 1);
  EXPECT_EQ(LinesPerPage(100, 0), 1);
  EXPECT_EQ(PageCount(54, 27), 2) << "whole pages: no empty last page";
  EXPECT_EQ(PageCount(55, 27), 3);
  EXPECT_EQ(PageCount(0, 27), 1);
  EXPECT_EQ(RightAligned16("12"), std::string(14, ' ') + "12");
  EXPECT_EQ(RightAligned16(std::string(20, 'x')), std::string(16, 'x'));
  // Trailing blanks go before the alignment: "Point Number" has 12 characters and gets 4 blanks in
  // front.
  EXPECT_EQ(TitleLine({"Point Number  ", "Y"}), "    Point Number" + std::string(15, ' ') + "Y");
}

TEST(PrintLayoutTest, APointLineShowsTheCoordinatesOfItsState) {
  PointRecord p = point("  P1 ", 2.0, "CODE ");
  p.y = 1.0;
  p.h = 3.0;
  p.state = kStatePosition;
  const UnitSettings display{4, kUnitMetre};
  // Y is printed before X. The height is 3.0 in the record, but the state has no height, so its 16
  // characters stay blank.
  EXPECT_EQ(PointLine(p, kUnitMetre, display), RightAligned16("P1") + RightAligned16("1.0000") +
                                                   RightAligned16("2.0000") + std::string(16, ' ') + " " +
                                                   RightAligned16("CODE"));
  p.state = kStateHeight;
  // Skips the 16 characters of the number and takes the three coordinate columns. The record's
  // values are unchanged; the state alone now blanks Y and X and shows H.
  EXPECT_EQ(PointLine(p, kUnitMetre, display).substr(16, 48), std::string(32, ' ') + RightAligned16("3.0000"));
}

TEST(SaveAsTypesTest, TheExtensionFollowsModeAndType) {
  // The same type number means different things by mode: type 1 is "txt" in mode 4 but "ivr" in
  // mode 3. A type the mode does not know gives an empty extension.
  EXPECT_EQ(SaveAsExtension(4, 2), "ivr");
  EXPECT_EQ(SaveAsExtension(4, 1), "txt");
  EXPECT_EQ(SaveAsExtension(1, 3), "ivr");
  EXPECT_EQ(SaveAsExtension(3, 1), "ivr");
  EXPECT_EQ(SaveAsExtension(9, 3), "txt");
  EXPECT_EQ(SaveAsExtension(4, 5), "");
  // Only the part after the last dot is replaced, and a name without a dot gets no extension
  // added.
  EXPECT_EQ(WithSaveAsExtension("a.txt", "ivr"), "a.ivr");
  EXPECT_EQ(WithSaveAsExtension("my.points.txt", "tesk"), "my.points.tesk");
  EXPECT_EQ(WithSaveAsExtension("a", "ivr"), "a");
}

TEST(ProgramSettingsTest, UnitSettingsKeepMissingPartsAtTheirDefaults) {
  testsupport::ScopedRegistry registry;
  platform::registry::setProfileName("Mirel");
  platform::registry::setRegistryKey("Terrak\\Gradia");
  // Must run before the first write, as it checks the defaults of an empty profile.
  EXPECT_EQ(ReadUnitSettings(), (UnitSettings{3, 1}));
  WriteUnitSettings(UnitSettings{5, 2});
  // The stored text has the unit first and the decimals second, the reverse of the struct's order.
  EXPECT_EQ(platform::registry::getProfileString("Units", "Linear", ""), "2/5");
  EXPECT_EQ(ReadUnitSettings(), (UnitSettings{5, 2}));
  struct Case {
    const char* stored;
    UnitSettings read;
  } cases[] = {{"1", {3, 1}}, {"x/4", {4, 1}}, {"3/", {3, 3}}, {"", {3, 1}}};
  for (const Case& c : cases) {
    platform::registry::writeProfileString("Units", "Linear", c.stored);
    EXPECT_EQ(ReadUnitSettings(), c.read) << c.stored;
  }
}

}  // namespace
}  // namespace mirel

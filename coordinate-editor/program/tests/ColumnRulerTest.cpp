// The wizard preview's column layout and the wizard's template rules: breaks inserted and
// deleted, divider drags in whole characters, tool tips of titles, recorded operations,
// separators, the column list after page 2, and the Next rule.
#include "coordinate-editor/program/ColumnRuler.h"
#include "coordinate-editor/program/UserAsciiWizardRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace mirel {
namespace {

using UserAsciiFile::_COLUMN;

// Pixels per character for the rulers here; the pixel numbers in the tables below are worked out
// from it.
constexpr int kCharacter = 8;

// Turns widths into break positions by a running total: {5, 5, 4} inserts breaks at 5, 10 and 14.
ColumnRuler ruler(std::vector<int> widths) {
  ColumnRuler made(kCharacter);
  int total = 0;
  for (const int width : widths) made.insertBreak(total += width);
  return made;
}

// A column is one character wider in pixels than its text: 5 characters give (5 + 1) * 8 = 48.
std::vector<int> pixelsOf(const std::vector<int>& characters) {
  std::vector<int> pixels;
  for (const int c : characters) pixels.push_back((c + 1) * kCharacter);
  return pixels;
}

struct BreakCase {
  const char* name;
  std::vector<int> before;
  std::function<void(ColumnRuler&)> act;
  std::vector<int> after;
};

// Breaks are given as character positions from the line's start, not as column numbers: in {10, 5}
// a break at 12 falls 2 characters into the second column and splits its 5 into 2 and 3. Deleting
// the break at 3 in {3, 7, 5} gives the 3 to the right neighbour, 3 + 7 = 10.
TEST(ColumnRuler, BreakTable) {
  const std::vector<BreakCase> cases = {
      {"InsertPastTheLastColumnAppendsTheDistance", {10}, [](ColumnRuler& r) { r.insertBreak(14); }, {10, 4}},
      {"InsertIntoAnEmptyRuler", {}, [](ColumnRuler& r) { r.insertBreak(6); }, {6}},
      {"InsertInsideSplitsKeepingTheTotal", {10, 5}, [](ColumnRuler& r) { r.insertBreak(3); }, {3, 7, 5}},
      {"InsertInTheSecondColumn", {10, 5}, [](ColumnRuler& r) { r.insertBreak(12); }, {10, 2, 3}},
      {"DeleteMergesIntoTheRightNeighbour", {3, 7, 5}, [](ColumnRuler& r) { EXPECT_TRUE(r.deleteBreak(3)); }, {10, 5}},
      {"DeleteTheLastBreakLeavesOneColumn", {10, 5}, [](ColumnRuler& r) { EXPECT_TRUE(r.deleteBreak(10)); }, {15}},
      {"DeleteWhereNoColumnEnds", {10, 5}, [](ColumnRuler& r) { EXPECT_FALSE(r.deleteBreak(7)); }, {10, 5}},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    ColumnRuler r = ruler(c.before);
    c.act(r);
    EXPECT_EQ(r.characterWidths(), c.after);
    EXPECT_EQ(r.pixelWidths(), pixelsOf(c.after));
  }
}

struct DragCase {
  const char* name;
  int column;
  // The dragged column's width at the end of the drag, with the one extra character included.
  int newPixels;
  bool editing;
  ColumnRuler::DragEnd end;
  std::vector<int> after;
};

// The expected widths follow from the pixel change cut to whole characters: 61 - 48 = 13 pixels is
// one character more, 31 - 48 = -17 is two fewer, and the right neighbour gives or takes the
// difference. At 90 the change of 42 pixels is 5 characters, the neighbour's whole width, so the
// drag is undone; at 85 it is 4 and one character remains.
TEST(ColumnRuler, DragTable) {
  // Columns of 5, 5 and 4 characters: 48, 48 and 40 pixels.
  const std::vector<DragCase> cases = {
      {"SameWidth", 0, 48, true, ColumnRuler::DragEnd::Unchanged, {5, 5, 4}},
      {"GrowsByWholeCharacters", 0, 61, true, ColumnRuler::DragEnd::Resized, {6, 4, 4}},
      {"ShrinksByWholeCharacters", 0, 31, true, ColumnRuler::DragEnd::Resized, {3, 7, 4}},
      {"ZeroWidthDeletesTheBreak", 0, 0, true, ColumnRuler::DragEnd::BreakDeleted, {10, 4}},
      {"SwallowingTheNeighbourIsUndone", 0, 90, true, ColumnRuler::DragEnd::Restored, {5, 5, 4}},
      {"JustShortOfTheNeighbourIsKept", 0, 85, true, ColumnRuler::DragEnd::Resized, {9, 1, 4}},
      {"NotBelowOneCharacter", 0, 8, true, ColumnRuler::DragEnd::Restored, {5, 5, 4}},
      {"TheLastColumnIsUndone", 2, 80, true, ColumnRuler::DragEnd::Restored, {5, 5, 4}},
      {"WithoutBreakEditingIsUndone", 0, 61, false, ColumnRuler::DragEnd::Restored, {5, 5, 4}},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    ColumnRuler r = ruler({5, 5, 4});
    EXPECT_EQ(r.endDrag(c.column, c.newPixels, c.editing), c.end);
    EXPECT_EQ(r.characterWidths(), c.after);
    EXPECT_EQ(r.pixelWidths(), pixelsOf(c.after));
    // 5 + 5 + 4 = 14 has to survive each outcome, a deleted break included: a drag only moves
    // characters between columns.
    EXPECT_EQ(r.totalCharacters(), 14);
  }
}

TEST(ColumnRuler, HitTestsAndRecordedOperations) {
  ColumnRuler r = ruler({5, 5});
  EXPECT_EQ(r.columnAt(0), 0);
  // Both columns are 48 pixels wide, so the first covers 0 to 47 and the second 48 to 95; 96 is
  // past the end and gives -1.
  EXPECT_EQ(r.columnAt(47), 0);
  EXPECT_EQ(r.columnAt(48), 1);
  EXPECT_EQ(r.columnAt(96), -1);
  EXPECT_EQ(r.boundaryAt(0).offset, 0);
  EXPECT_TRUE(r.boundaryAt(0).onBreak);
  // The text starts 4 pixels, half a character, into the column: 4 + 16 = 20 is the boundary after
  // 2 characters.
  EXPECT_EQ(r.boundaryAt(4 + 2 * kCharacter).offset, 2);
  EXPECT_FALSE(r.boundaryAt(4 + 2 * kCharacter).onBreak);
  EXPECT_EQ(r.boundaryAt(4 + 2 * kCharacter + 5).offset, 3);  // more than half a character: rounded up
  EXPECT_EQ(r.boundaryAt(4 + 47).offset, 5);                  // never past the column's last character
  EXPECT_TRUE(r.boundaryAt(4 + 47).onBreak);
  // An insertion at i is kept as i and a deletion as -(i + 1), so that a deletion at 0 can be told
  // from an insertion at 0. Taking the operations empties the list.
  r.recordInsertion(2);
  r.recordDeletion(0);
  r.recordDeletion(3);
  EXPECT_EQ(r.takeOperations(), (std::vector<int>{2, -1, -4}));
  EXPECT_TRUE(r.operations().empty());
  // Dragging column 0 to no width records the deletion by itself, without a call of
  // recordDeletion.
  r.endDrag(0, 0, true);
  EXPECT_EQ(r.operations(), std::vector<int>{-1});
}

TEST(ColumnRuler, ToolTipsOnlyForTitlesThatDoNotFit) {
  const ColumnRuler r = ruler({2, 20});
  EXPECT_FALSE(r.titleNeedsToolTip(1, "Point Number"));  // fits
  EXPECT_TRUE(r.titleNeedsToolTip(0, "Point Number"));
  EXPECT_FALSE(r.titleNeedsToolTip(0, "X"));  // one character
  // Two characters in a column of two already count as not fitting, while a single character gets
  // no tool tip.
  EXPECT_TRUE(r.titleNeedsToolTip(0, "10"));
  // The ruler has two columns; a column number beyond them gives false.
  EXPECT_FALSE(r.titleNeedsToolTip(5, "Point Number"));
}

TEST(WizardRules, SeparatorsInTheirOrder) {
  SeparatorChoice choice;
  choice.tab = true;
  choice.blank = true;
  choice.other = "#";
  EXPECT_EQ(SeparatorsOfChoice(choice), "\t #");
  EXPECT_EQ(ChoiceOfSeparators("\t #"), choice);
  choice.comma = choice.semicolon = true;
  EXPECT_EQ(SeparatorsOfChoice(choice), "\t, ;#");
  // The first character that is no separator of the check boxes starts the Other text, which takes
  // the rest: the comma behind x stays in it and ticks no box.
  const SeparatorChoice other = ChoiceOfSeparators(";x,y");
  EXPECT_TRUE(other.semicolon);
  EXPECT_FALSE(other.comma);
  EXPECT_EQ(other.other, "x,y");
}

TEST(WizardRules, ColumnListsAfterTheLayoutPage) {
  std::vector<_COLUMN> columns = {{UserAsciiFile::kFieldX, 0, 0}, {UserAsciiFile::kFieldY, 1, 0}};
  MatchSeparatedColumns(columns, 2);
  EXPECT_EQ(columns[0].code, UserAsciiFile::kFieldX);
  // Two entries against three columns: the rebuild also loses the X and Y assignments, which the
  // matching count above left alone.
  MatchSeparatedColumns(columns, 3);
  EXPECT_EQ(columns, (std::vector<_COLUMN>{{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}));

  std::vector<_COLUMN> fixed = {{1, 0, 4}, {2, 4, 8}, {3, 12, 8}, {4, 20, 6}};
  EXPECT_EQ(FixedBreaks(fixed), (std::vector<int>{4, 12, 20}));
  // The third entry ends at 12 + 8 = 20, just within the line, and stays; the fourth ends at 26
  // and goes.
  DropColumnsBeyond(fixed, 20);
  EXPECT_EQ(fixed.size(), 3u);
  // Insert a break inside column 1, then delete the break at the end of column 0.
  ApplyFixedLayout(fixed, {1, -1}, {5, 7, 8});
  // The codes 1, 2, 3 become 1, 0, 2, 3 by the insertion and 0, 2, 3 by the deletion; the starts
  // are the running total of the widths 5 and 7.
  EXPECT_EQ(fixed, (std::vector<_COLUMN>{{0, 0, 5}, {2, 5, 7}, {3, 12, 8}}));
  std::vector<_COLUMN> empty;
  ApplyFixedLayout(empty, {}, {30});
  EXPECT_EQ(empty, (std::vector<_COLUMN>{{0, 0, 30}}));
}

TEST(WizardRules, NextRuleAndOtherData) {
  const auto with = [](std::vector<int> codes) {
    std::vector<_COLUMN> columns;
    for (std::size_t i = 0; i < codes.size(); ++i) columns.push_back({codes[i], static_cast<int>(i), 0});
    return columns;
  };
  EXPECT_TRUE(NextAllowed(with({4})));
  EXPECT_FALSE(NextAllowed(with({2})));
  EXPECT_TRUE(NextAllowed(with({2, 3})));
  EXPECT_TRUE(NextAllowed(with({3, 2, 4})));
  // One coordinate of the pair is not enough, even with H beside it.
  EXPECT_FALSE(NextAllowed(with({2, 4})));
  EXPECT_FALSE(NextAllowed(with({1, 37})));
  // A code with a value in its upper 16 bits does not count as the plain 2, so only half of the
  // pair is there.
  EXPECT_FALSE(NextAllowed(with({(35 << 16) | 2, 3})));
  // These codes include the nearest neighbours outside each range; the loop below takes the first
  // and last code of each.
  EXPECT_FALSE(HoldsOtherData(with({1, 2, 3, 41, 46, 47, 52, 53, 62})));
  for (const int code : {42, 45, 48, 51, 54, 61}) EXPECT_TRUE(HoldsOtherData(with({code}))) << code;
}

}  // namespace
}  // namespace mirel

/*
 * Checks how CPointRowList orders, hides and keeps its rows, and how template and Ivra points
 * become the records that rows hold. The sort tests add rows, set a direction where it matters,
 * call Sort and read the result back by position. ComparePointRows is given two rows and no sort
 * key, so Sort has to run before it is asked.
 */
#include "coordinate-editor/points/PointRowList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace mirel {
namespace {

CPointRow rowWithNumber(const char* number) {
  return CPointRow(rowRecordFromTemplatePoint(number, 0, 0, 0, '!'));
}

// Goes by GetCount, so rows hidden by the current sort are left out.
std::vector<std::string> numbersInOrder(const CPointRowList& list) {
  std::vector<std::string> numbers;
  for (std::size_t i = 0; i < list.GetCount(); ++i) numbers.emplace_back(list.GetAt(i).recordAddress()->pointNumber);
  return numbers;
}

// Digits compare by value, so 9 comes before 10, which text order would reverse. The empty number
// stays last either way, so descending is not just the ascending order turned round.
TEST(PointRowListSort, PointNumbersNumericFirstEmptyLast) {
  const struct {
    SortDirection direction;
    std::vector<std::string> expected;
  } cases[] = {
      {SortDirection::Ascending, {"2", "9", "10", "A", ""}},
      {SortDirection::Descending, {"A", "10", "9", "2", ""}},
  };
  for (const auto& c : cases) {
    CPointRowList list;
    for (const char* number : {"10", "9", "A", "", "2"}) list.Add(rowWithNumber(number));
    list.SetDirection(c.direction);
    list.Sort(kSortPointNumber);
    EXPECT_EQ(numbersInOrder(list), c.expected);
    // Sort also has to renumber the rows, so that each index matches the new position.
    for (std::size_t i = 0; i < list.GetCount(); ++i) EXPECT_EQ(list.GetAt(i).index(), i);
  }
}

TEST(PointRowListSort, EqualNumbersAreEquivalent) {
  CPointRowList list;
  const CPointRow& one = list.Add(rowWithNumber("1"));
  const CPointRow& zeroOne = list.Add(rowWithNumber("01"));
  list.Sort(kSortPointNumber);
  // 1 and 01 are equal in value, so neither may come before the other; a tie-break on the text
  // would make one of these true.
  EXPECT_FALSE(ComparePointRows(one, zeroOne));
  EXPECT_FALSE(ComparePointRows(zeroOne, one));
}

TEST(PointRowListSort, RowsWithoutTheCoordinateLastInBothDirections) {
  for (const SortDirection direction : {SortDirection::Ascending, SortDirection::Descending}) {
    CPointRowList list;
    // Type '%' gives flags 4, without a Y, so the 5.0 passed here must not count. If it did, this
    // row would lead the descending order.
    list.Add(CPointRow(rowRecordFromTemplatePoint("noY", 0, 5.0, 0, '%')));
    list.Add(CPointRow(rowRecordFromTemplatePoint("low", 0, 1.0, 0, '!')));
    list.Add(CPointRow(rowRecordFromTemplatePoint("high", 0, 3.0, 0, '#')));
    list.SetDirection(direction);
    list.Sort(kSortY);
    const std::vector<std::string> expected = direction == SortDirection::Ascending
                                                  ? std::vector<std::string>{"low", "high", "noY"}
                                                  : std::vector<std::string>{"high", "low", "noY"};
    EXPECT_EQ(numbersInOrder(list), expected);
  }
}

TEST(PointRowListSort, ClassLargestFirstAndUnknownKeyKeepsNothingFirst) {
  CPointRowList list;
  for (const int pointClass : {3, 9, 5}) list.Add(CPointRow(rowRecordFromIvraPoint("p", 0, 0, 0, false, false, pointClass)));
  list.SetDirection(SortDirection::Descending);
  list.Sort(kSortClass);
  std::vector<int> classes;
  for (std::size_t i = 0; i < list.GetCount(); ++i) classes.push_back(int{list.GetAt(i).recordAddress()->pointClass});
  EXPECT_EQ(classes, (std::vector<int>{9, 5, 3}));
  // For key 77 the comparison finds no order and is false both ways, even though the classes
  // differ.
  list.Sort(77);
  EXPECT_FALSE(ComparePointRows(list.GetAt(0), list.GetAt(1)));
  EXPECT_FALSE(ComparePointRows(list.GetAt(1), list.GetAt(0)));
}

TEST(PointRowListSort, OrderNumberHidesRowsWithoutOne) {
  CPointRowList none;
  none.Add(rowWithNumber("a"));
  none.Add(rowWithNumber("b"));
  none.Sort(kSortOrderNumber);
  EXPECT_EQ(none.GetCount(), 0u);

  CPointRowList some;
  // Order number -1 means none, while 0 is a real one: two of the four rows are hidden and 0, 4
  // remain.
  for (const int order : {4, -1, 0, -1}) {
    CPointRow row = rowWithNumber(std::to_string(order).c_str());
    row.setOrderNumber(order);
    some.Add(row);
  }
  some.Sort(kSortOrderNumber);
  EXPECT_EQ(some.hiddenCount(), 2u);
  EXPECT_EQ(numbersInOrder(some), (std::vector<std::string>{"0", "4"}));
  // Hidden rows are kept in the list, so sorting by another key brings the count back to 4.
  some.Sort(kSortPointNumber);
  EXPECT_EQ(some.GetCount(), 4u);
}

TEST(PointRowList, RowsStayInPlaceAndRemoveAllEmpties) {
  CPointRowList list;
  list.RemoveAll();
  EXPECT_EQ(list.GetCount(), 0u);
  // This pointer is held across 1100 more additions, so the list may not move its rows when it
  // grows.
  const CPointRow* first = &list.Add(rowWithNumber("first"));
  for (int i = 0; i < 1100; ++i) list.Add(rowWithNumber(std::to_string(i).c_str()));
  EXPECT_STREQ(first->recordAddress()->pointNumber, "first");
  EXPECT_EQ(first->owner(), &list);
  list.RemoveAll();
  EXPECT_EQ(list.GetCount(), 0u);
}

TEST(PointRowRecordConversion, FlagsKindAndClass) {
  const struct {
    char type;
    // '#' combines the flags of '!' and '%', 3 + 4 = 7; the unlisted type 'x' gives 0.
    std::int32_t flags;
  } templateCases[] = {{'!', 3}, {'#', 7}, {'%', 4}, {'\'', 4}, {'x', 0}};
  for (const auto& c : templateCases) {
    const PointRowRecord record = rowRecordFromTemplatePoint("P1", 1, 2, 3, c.type);
    EXPECT_EQ(std::int32_t{record.coordinateFlags}, c.flags) << c.type;
    EXPECT_EQ(std::int32_t{record.recordKind}, 34);
    EXPECT_EQ(std::int32_t{record.pointClass}, 127);
  }
  // The 18-character number is cut to 16 and class 0 becomes 127, while the class 12 below is
  // kept.
  const PointRowRecord ivra = rowRecordFromIvraPoint("0123456789ABCDEFGH", 1, 2, 3, false, true, 0);
  EXPECT_EQ(std::int32_t{ivra.coordinateFlags}, 3);
  EXPECT_EQ(std::int32_t{ivra.pointClass}, 127);
  EXPECT_EQ(std::int32_t{ivra.recordKind}, 34);
  EXPECT_STREQ(ivra.pointNumber, "0123456789ABCDEF");
  EXPECT_EQ(std::int32_t{rowRecordFromIvraPoint("p", 0, 0, 0, true, false, 12).coordinateFlags}, 4);
  EXPECT_EQ(std::int32_t{rowRecordFromIvraPoint("p", 0, 0, 0, true, true, 12).pointClass}, 12);

  const CPointRow empty;
  EXPECT_EQ(empty.orderNumber(), -1);
  EXPECT_EQ(empty.index(), kRowNotInList);
  EXPECT_EQ(empty.status(), 0u);
  EXPECT_EQ(empty.owner(), nullptr);
}

}  // namespace
}  // namespace mirel

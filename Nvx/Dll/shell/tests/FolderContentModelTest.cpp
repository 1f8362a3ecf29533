// The folder content view's columns: headings, stored widths and sort state, and the
// table model's texts and order.

#include "Nvx/Dll/shell/NvxFolderContentModel.h"

#include <gtest/gtest.h>

namespace {

using namespace NvxFolderContent;

// Checks the column helpers and the table model on data built in memory, with no view or disk
// involved. The helpers take plain integer vectors of stored settings; the model tests build
// records with Entry, hand the model a pointer to them through SetItems and read the cells back
// with data(). A row is a position on screen and a record is a position in the vector: SortItems
// changes which record a row shows, and RecordOfRow and Qt::UserRole lead back to the record.
TEST(ColumnsTest, HeadingsAndStoredWidths) {
  const char* headings[] = {"Nome", "Size", "Tipo", "Modifed", "Attributes"};
  for (int column = 0; column < kColumnCount; ++column) EXPECT_EQ(ColumnHeading(column), headings[column]);
  EXPECT_EQ(ColumnHeading(5), "");
  EXPECT_EQ(ColumnHeading(-1), "");
  // Stored widths replace the defaults position by position: {300, 90} changes the first two
  // columns and leaves 120, 115 and 60, while a sixth value is dropped.
  const struct {
    std::vector<int> stored;
    std::vector<int> widths;
  } cases[] = {{{}, {250, 80, 120, 115, 60}},
               {{300, 90}, {300, 90, 120, 115, 60}},
               {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5}}};
  for (const auto& c : cases) EXPECT_EQ(ColumnWidths(c.stored), c.widths);
}

TEST(ColumnsTest, SortStateOnlyWithTwoValues) {
  // Exactly two values count as a sort state, column then direction: {2, 1} means column 2
  // ascending, {3, 0} column 3 descending. For other lengths the caller must end up with column 0
  // ascending.
  const struct {
    std::vector<int> stored;
    BOOL used;
    int column;
    BOOL ascending;
  } cases[] = {{{3, 0}, TRUE, 3, FALSE}, {{2, 1}, TRUE, 2, TRUE}, {{3}, FALSE, 0, TRUE}, {{3, 0, 1}, FALSE, 0, TRUE},
               {{}, FALSE, 0, TRUE}};
  for (const auto& c : cases) {
    int column = 0;
    BOOL ascending = TRUE;
    EXPECT_EQ(SortStateOf(c.stored, column, ascending), c.used) << c.stored.size();
    EXPECT_EQ(column, c.column);
    EXPECT_EQ(ascending, c.ascending);
  }
}

ITEM_DATA Entry(const char* name, bool bFolder, std::uint64_t bytes, std::uint32_t attributes) {
  ITEM_DATA item;
  item.strDisplayName = item.strParseName = name;
  item.bFileSystem = TRUE;
  item.bFolder = bFolder;
  item.findData.dwFileAttributes = attributes;
  SetSize(item, bytes);
  return item;
}

TEST(FolderContentModelTest, EmptyModelHasFiveColumns) {
  CNvxFolderContentModel model;
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.columnCount(), 5);
  EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Size");
  // Masked because the alignment may carry vertical bits as well.
  EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);
  EXPECT_EQ(model.RecordOfRow(0), -1);
}

TEST(FolderContentModelTest, TextsAndSortedRows) {
  // The first size is 5 * 1024 * 1024 = 5242880 bytes, which reads "5.00 MB". The folder and the
  // hidden file both have 0 bytes, so the sort by size below can't tell them apart by the number
  // alone.
  const std::vector<ITEM_DATA> items = {Entry("b.tesk", false, 5 * 1024 * 1024, kAttributeReadOnly),
                                        Entry("Data", true, 0, kAttributeDirectory),
                                        Entry("测量.frt", false, 0, kAttributeHidden)};
  CNvxFolderContentModel model;
  model.SetItems(&items);
  ASSERT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole).toString(), "5.00 MB");
  EXPECT_EQ(model.data(model.index(0, 4), Qt::DisplayRole).toString(), "R");
  EXPECT_EQ(model.data(model.index(1, 1), Qt::DisplayRole).toString(), "");
  EXPECT_EQ(model.data(model.index(2, 0), Qt::DisplayRole).toString(), QString::fromUtf8("测量.frt"));
  EXPECT_EQ(model.data(model.index(2, 4), Qt::DisplayRole).toString(), "H");
  EXPECT_FALSE(model.data(model.index(0, 3), Qt::DisplayRole).toString().isEmpty());
  // Ascending gives the folder, the empty file, then the 5 MB file. Descending reverses this, so
  // the folder (record 1) ends in row 2 and isn't kept on top.
  model.SortItems(1, TRUE);
  EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), "Data");
  EXPECT_EQ(model.data(model.index(1, 0), Qt::DisplayRole).toString(), QString::fromUtf8("测量.frt"));
  EXPECT_EQ(model.data(model.index(2, 0), Qt::UserRole).toInt(), 0);
  model.SortItems(1, FALSE);
  EXPECT_EQ(model.RecordOfRow(0), 0);
  EXPECT_EQ(model.RecordOfRow(2), 1);
  model.SetItems(nullptr);
  EXPECT_EQ(model.rowCount(), 0);
}

// A name the disk holds in GBK bytes (from a Chinese Windows machine) reads as its
// characters, a folder's too; bytes neither encoding holds show as U+FFFD.
TEST(FolderContentModelTest, NamesInGbkBytesReadAsTheirCharacters) {
  // The second name ends in 0x5C, which alone is a backslash but here is the trail byte of a GBK
  // pair, so the bytes must be decoded in pairs before anything looks for separators. 0xFF can't
  // start a pair: it becomes one U+FFFD and the ".tesk" after it survives.
  const std::vector<ITEM_DATA> items = {Entry("gbk\xD6\xD0.tesk", false, 10, 0),
                                        Entry("\xB2\xE2\x81\x5C", true, 0, kAttributeDirectory),
                                        Entry("bad\xFF.tesk", false, 10, 0)};
  CNvxFolderContentModel model;
  model.SetItems(&items);
  ASSERT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), QString::fromUtf8("gbk中.tesk"));
  EXPECT_EQ(model.data(model.index(1, 0), Qt::DisplayRole).toString(), QString::fromUtf8("测乗"));
  EXPECT_EQ(model.data(model.index(2, 0), Qt::DisplayRole).toString(), QString::fromUtf8("bad\uFFFD.tesk"));
}

}  // namespace

/*
 * Tests reading, checking and saving of the two comma-separated tables, intersection points and
 * main points. Text goes through readTableFile into rows of cells and back through saveTableFile,
 * with real files in a temporary folder, while single lines are tried with parseTableLine and
 * formatTableLine. A line that does not parse is expected to stay in the table as an invalid row
 * and to be listed by number as well.
 */
#include "road-alignment/engine/AlignmentFile.h"
#include "road-alignment/engine/HalvoTexts.h"

#include "platform/text/Codepage.h"
#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"
#include "tools/testsupport/Unprivileged.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace halvo {
namespace {

// Binary mode keeps the line ends as stored, which the byte comparison needs; a file that cannot
// be opened gives an empty string.
std::string fixture(const std::string& name) {
  std::ifstream in(std::string(TERRAK_TESTDATA_DIR) + "/road-alignment/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The expected type names are converted because the table cells hold them in GBK.
std::string gbk(const char* utf8) { return platform::text::utf8ToGbk(utf8); }

// Invalid rows are copied too, so the round trip demands that a rejected line is written back as
// it stood.
std::vector<RowCells> cellsOf(const TableFile& file) {
  std::vector<RowCells> rows;
  for (const TableRow& row : file.rows) rows.push_back(row.cells);
  return rows;
}

TEST(AlignmentFile, FixturesRoundTripByteForByte) {
  testsupport::TempDir dir;
  for (const auto& [name, kind] : {std::pair{"route.ipt", TableKind::IntersectionPoints},
                                   std::pair{"route.hln", TableKind::MainPoints}}) {
    const std::string original = fixture(name);
    ASSERT_FALSE(original.empty()) << name;
    const std::string path = dir.write(std::string("读取/") + name, original);
    TableFile file;
    ASSERT_TRUE(readTableFile(kind, path, file)) << name;
    const std::string copy = dir.file(std::string("保存_") + name);
    ASSERT_TRUE(saveTableFile(kind, copy, cellsOf(file))) << name;
    EXPECT_EQ(dir.read(std::string("保存_") + name), original) << name;
  }
}

TEST(AlignmentFile, CellsAsReadWithTypeNamesAndRejectedLines) {
  testsupport::TempDir dir;
  TableFile file;
  ASSERT_TRUE(readTableFile(TableKind::MainPoints, dir.write("a.hln", fixture("route.hln")), file));
  ASSERT_EQ(file.rows.size(), 6u);
  EXPECT_EQ(file.rows[1].cells, (RowCells{"1100.250", gbk("缓和曲线"), "-99999999.999", "3050.1", "5080.2"}));
  EXPECT_EQ(file.rows[3].cells[1], gbk("错误"));
  EXPECT_FALSE(file.rows[4].valid);
  EXPECT_EQ(file.rejectedLines, std::vector<std::size_t>{5});

  // The same TableFile is used again, so the empty rejected list below also shows that a read
  // replaces what an earlier one left.
  ASSERT_TRUE(readTableFile(TableKind::IntersectionPoints, dir.write("a.ipt", fixture("route.ipt")), file));
  EXPECT_EQ(file.rows[2].cells, (RowCells{"", "3400", "5600", "12.3", "300", "40", "0"}));
  EXPECT_TRUE(file.rejectedLines.empty());
}

// Seven cells need exactly six commas, five cells exactly four. A number cell may be empty or hold
// a finite decimal number with blanks around it; hexadecimal, infinite or overflowing values and
// trailing letters fail the whole line. The cells are looked at only for accepted lines.
TEST(AlignmentFile, CommaCountAndNumberCellsDecide) {
  const struct {
    TableKind kind;
    const char* line;
    bool valid;
  } cases[] = {
      {TableKind::IntersectionPoints, "1,2,3,4,5,6,7", true},
      {TableKind::IntersectionPoints, "1,2,,4,5,6,7", true},
      {TableKind::IntersectionPoints, ",,,,,,", true},
      {TableKind::IntersectionPoints, "1,2,3,4,5,6,7,", false},
      {TableKind::IntersectionPoints, "1,2,3,4,5,6", false},
      {TableKind::IntersectionPoints, "", false},
      {TableKind::MainPoints, "1,0,3,4,5", true},
      {TableKind::MainPoints, "1,0,3,4,5,", false},
      {TableKind::MainPoints, "1,0,3,4", false},
      // A line of another file that happens to hold the commas is no row.
      {TableKind::IntersectionPoints, "Name,Street,City,Zip,Phone,Mail,Note", false},
      {TableKind::IntersectionPoints, "\x89PNG\x1a\xff,\x01,2,3,4,5,6", false},
      {TableKind::IntersectionPoints, "1,2,3,4,5,6,inf", false},
      {TableKind::IntersectionPoints, "1,2,3,4,5,6,1e999", false},
      {TableKind::IntersectionPoints, "1,2,3,4,5,6,7x", false},
      {TableKind::IntersectionPoints, "1,2,3,4,5,6,nan", false},
      {TableKind::IntersectionPoints, "1,2,3,4,5,6,0x1", false},
      {TableKind::IntersectionPoints, " 1350.5 ,-3200,+5300,35.2418,-5e2,60.,.5", true},
      {TableKind::MainPoints, "1,0,3,4,y", false},
      {TableKind::MainPoints, "1,\xb4\xed\xce\xf3,3,4,5", true},  // the element type is text
  };
  for (const auto& c : cases) {
    RowCells cells;
    EXPECT_EQ(parseTableLine(c.kind, c.line, cells), c.valid) << c.line;
    if (c.valid) {
      EXPECT_EQ(cells.size(), fieldCount(c.kind));
    }
  }
}

// A number cell is part of one line: blanks around its number, but no line feed among them
// (an entry field holding one would split its row in two on the disk).
TEST(AlignmentFile, ANumberCellHoldsNoLineFeed) {
  for (const char* cell : {"", " -500 ", "-500\t", "1e5", "+1", "1.", ".5"}) EXPECT_TRUE(isNumberCell(cell)) << cell;
  for (const char* cell : {"-500\n", "\n-500", "-500\r\n", "1\n2"}) EXPECT_FALSE(isNumberCell(cell)) << cell;
}

TEST(AlignmentFile, TypeCodeFourShownAndSavedAsWrong) {
  RowCells cells;
  ASSERT_TRUE(parseTableLine(TableKind::MainPoints, "1200,4,300,3100,5150", cells));
  EXPECT_EQ(cells[1], gbk("错误"));
  // The digit is lost on reading: formatTableLine gets only the cells, so it writes the name in
  // place of the 4.
  EXPECT_EQ(formatTableLine(TableKind::MainPoints, cells), gbk("1200,错误,300,3100,5150"));
}

TEST(AlignmentFile, EmptyFirstCellSurvivesAndEmptyRowIsAnEmptyLine) {
  testsupport::TempDir dir;
  const std::string path = dir.file("点.ipt");
  ASSERT_TRUE(saveTableFile(TableKind::IntersectionPoints, path,
                            {{"", "3400", "5600", "12.3", "300", "40", "0"}, RowCells(7), {"9", "", "", "", "", "", ""}}));
  // The row of seven empty cells becomes a bare line end instead of six commas, and so reads back
  // as invalid; one filled cell is enough to keep all the commas.
  EXPECT_EQ(dir.read("点.ipt"), ",3400,5600,12.3,300,40,0\r\n\r\n9,,,,,,\r\n");
  TableFile file;
  ASSERT_TRUE(readTableFile(TableKind::IntersectionPoints, path, file));
  EXPECT_TRUE(file.rows[0].valid);
  EXPECT_EQ(file.rows[0].cells[0], "");
  EXPECT_EQ(file.rows[0].cells[1], "3400");
  EXPECT_FALSE(file.rows[1].valid);
}

TEST(AlignmentFile, WhatCannotBeReadLeavesAnEmptyTableAndSaysWhy) {
  testsupport::TempDir dir;
  const std::string tooLarge = dir.write("大.hln", "1000,0,99999999.999,3000,5000\r\n");
  // Lengthens the file to one byte past the limit without having to write that much content.
  ASSERT_EQ(::truncate(tooLarge.c_str(), static_cast<off_t>(kTableFileLimit) + 1), 0);
  const struct {
    std::string path;
    const char* why;
  } cases[] = {
      {dir.file("missing.hln"), "No such file"},
      {dir.path(), "folder"},
      {testsupport::makeFifo(dir.file("管道.hln")), "FIFO"},  // refused at once, never waited on
      {tooLarge, "larger than"},
  };
  for (const auto& c : cases) {
    TableFile file;
    // Rows put in beforehand show that a failed read empties the table instead of leaving old rows
    // in it.
    file.rows.resize(3);
    const platform::fs::Result read = readTableFile(TableKind::MainPoints, c.path, file);
    EXPECT_FALSE(read) << c.path;
    EXPECT_NE(read.error.find(c.path), std::string::npos) << read.error;
    EXPECT_NE(read.error.find(c.why), std::string::npos) << read.error;
    EXPECT_TRUE(file.rows.empty()) << c.path;
  }
}

TEST(AlignmentFile, SaveIntoAReadOnlyFolderNamesTheFileAndKeepsTheOldOne) {
  testsupport::TempDir dir;
  const std::string folder = dir.file("只读");
  const std::string path = dir.write("只读/route.hln", "old\r\n");
  ASSERT_TRUE(testsupport::handOverToUnprivileged(dir.path()));
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  // Mode bits do not stop the superuser, so the save runs as an unprivileged user, to whom the
  // folder was handed over first. The findings return as text, empty when the save failed and
  // named the file.
  const testsupport::UnprivilegedRun run = testsupport::runUnprivileged([&]() -> std::string {
    const platform::fs::Result saved = saveTableFile(TableKind::MainPoints, path, {{"1", "0", "2", "3", "4"}});
    if (saved) return "the save into a read-only folder succeeded";
    if (saved.error.find("route.hln") == std::string::npos) return "the message does not name the file: " + saved.error;
    return {};
  });
  ::chmod(folder.c_str(), 0755);
  // The folder's mode is restored before this line, since a failed ASSERT leaves the test at once
  // and would skip it.
  ASSERT_TRUE(run.ran) << "no unprivileged user on this machine";
  EXPECT_EQ(run.failures, "");
  EXPECT_EQ(dir.read("只读/route.hln"), "old\r\n");
}

}  // namespace
}  // namespace halvo

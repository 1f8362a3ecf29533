// Reading user-ASCII texts with templates: layouts, separators, merging, keyword, skipped
// lines and missing fields, as the rows and masks the coordinate editor takes.
#include "maker/txq002/UserAsciiFile.h"
#include "maker/txq002/UserAsciiLines.h"
#include "maker/txq002/UserAsciiReader.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace UserAsciiFile {
namespace {

// Point number "点1" in GBK.
const std::string kGbkNumber = "\xb5\xe3" "1";

// Starts from the library's initial values, so only separators, format and columns are set here;
// the fixed layout uses it too, with empty separators. strcpy checks no bound: the separators and
// their terminator must fit the field's 46 bytes.
_USERDEFTEMPLATE separated(const char* separators, std::vector<_COLUMN> columns, int format = kFormatSeparated) {
  _USERDEFTEMPLATE record;
  IUserAsciiFile::InitializeTemplate(&record);
  std::strcpy(record.separators, separators);
  record.format = format;
  record.columns = std::move(columns);
  return record;
}

// In separated layouts start is the field index and width stays 0, so a line reads number, x, y,
// h, code from left to right.
const std::vector<_COLUMN> kNumberXYHCode = {
    {kFieldPointNumber, 0, 0}, {kFieldX, 1, 0}, {kFieldY, 2, 0}, {kFieldH, 3, 0}, {kFieldCode, 4, 0}};

// The mask adds 1 for the number, 2 for x, 4 for y and 8 for h; the number's bit is expected even
// without a number column. The type follows from the coordinates: '#' for all three, '!' for x and
// y without h, '%' for h with x or y missing, a blank otherwise. "A,,,7" thus gives 1 + 8 = 9 and
// '%'.
struct RowExpectation {
  std::string number;
  double x, y, h;
  std::uint16_t mask;
  char type;
};

struct ReadCase {
  const char* name;
  std::string text;
  _USERDEFTEMPLATE record;
  std::vector<RowExpectation> rows;
};

// A coordinate that is empty, missing or not numeric is expected as 0 with its bit clear. In the
// unmerged "A  1 2 3" the second blank makes x empty, so 1 lands in y, 2 in h and 3 in the code:
// mask 1 + 4 + 8 = 13.
std::vector<ReadCase> readCases() {
  // With a keyword the fields start right behind it, wherever it stands in the line; lines without
  // it give no row.
  _USERDEFTEMPLATE keyword = separated(",", {{kFieldPointNumber, 0, 0}, {kFieldX, 1, 0}, {kFieldY, 2, 0}});
  std::strcpy(keyword.keyword, "PT=");
  _USERDEFTEMPLATE skipped = separated(";", {{kFieldPointNumber, 0, 0}, {kFieldH, 1, 0}});
  skipped.skipAtStart = 2;
  skipped.skipAtEnd = 1;
  // Characters 0 to 3, 4 to 11, 12 to 19, and 20 to the line's end. The second line of the case
  // has only 18 characters, so y is read from a shortened range and h is missing: mask 7.
  _USERDEFTEMPLATE fixed = separated("", {{kFieldPointNumber, 0, 4}, {kFieldX, 4, 8}, {kFieldY, 12, 8}, {kFieldH, 20, 0}},
                                     kFormatFixed);
  // The low 16 bits alone would read as x; the group in the high bits must keep the column out,
  // which leaves mask 1 + 4 = 5.
  _USERDEFTEMPLATE otherGroup = separated(",", {{kFieldPointNumber, 0, 0}, {(35 << 16) | kFieldX, 1, 0}, {kFieldY, 2, 0}});
  return {
      {"Tab", kGbkNumber + "\t1.5\t2.5\t3.5\tBAUM\r\n", separated("\t", kNumberXYHCode),
       {{kGbkNumber, 1.5, 2.5, 3.5, 15, '#'}}},
      {"Semicolon", "A;1;2;;\n", separated(";", kNumberXYHCode), {{"A", 1, 2, 0, 7, '!'}}},
      {"Comma", "A,,,7\n", separated(",", kNumberXYHCode), {{"A", 0, 0, 7, 9, '%'}}},
      {"Blank", "A 1 2 3\n", separated(" ", kNumberXYHCode), {{"A", 1, 2, 3, 15, '#'}}},
      {"Other", "A#1#2#3\n", separated("#", kNumberXYHCode), {{"A", 1, 2, 3, 15, '#'}}},
      {"SeveralSeparators", "A,1;2\t3\n", separated("\t, ;", kNumberXYHCode), {{"A", 1, 2, 3, 15, '#'}}},
      {"BlanksNotMerged", "A  1 2 3\n", separated(" ", kNumberXYHCode), {{"A", 0, 1, 2, 13, '%'}}},
      {"BlanksMerged", "A  1 2   3\n", separated(" ", kNumberXYHCode, kFormatMerged), {{"A", 1, 2, 3, 15, '#'}}},
      {"XOnly", "A,1\n", separated(",", kNumberXYHCode), {{"A", 1, 0, 0, 3, ' '}}},
      {"NotANumber", "A,1,zwei,3\n", separated(",", kNumberXYHCode), {{"A", 1, 0, 3, 11, '%'}}},
      {"NoPointNumberColumn", "1,2\n", separated(",", {{kFieldX, 0, 0}, {kFieldY, 1, 0}}), {{"", 1, 2, 0, 7, '!'}}},
      {"Keyword", "HEAD\nxx PT=P1,1,2\nPT=P2,3,4 \nnothing\n", keyword, {{"P1", 1, 2, 0, 7, '!'}, {"P2", 3, 4, 0, 7, '!'}}},
      {"SkippedLines", "head\nunits\nA;1\nB;2\nend\n", skipped, {{"A", 0, 0, 1, 9, '%'}, {"B", 0, 0, 2, 9, '%'}}},
      {"Fixed", "P1  1000.0  2000.5  12.25\nP2  1001.0  2001.5\n", fixed,
       {{"P1", 1000.0, 2000.5, 12.25, 15, '#'}, {"P2", 1001.0, 2001.5, 0, 7, '!'}}},
      {"BlankLinesAndLastLineWithoutEnd", "A,1,2\n\n  \nB,3,4", separated(",", kNumberXYHCode),
       {{"A", 1, 2, 0, 7, '!'}, {"B", 3, 4, 0, 7, '!'}}},
      {"OtherGroupsNotRead", "A,1,2\n", otherGroup, {{"A", 0, 2, 0, 5, ' '}}},
      {"LongNumberCut", "12345678901234567890,1,2\n", separated(",", kNumberXYHCode),
       {{"1234567890123456", 1, 2, 0, 7, '!'}}},
  };
}

class ReadTable : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadTable, RowsAndMasks) {
  const ReadCase& c = GetParam();
  const std::vector<ParsedRow> rows = ParseRows(c.text, c.record);
  // Must stop the test on a mismatch, because the loop indexes both lists with the same i.
  ASSERT_EQ(rows.size(), c.rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(std::string(rows[i].point.pointNumber), c.rows[i].number);
    EXPECT_DOUBLE_EQ(rows[i].point.x, c.rows[i].x);
    EXPECT_DOUBLE_EQ(rows[i].point.y, c.rows[i].y);
    EXPECT_DOUBLE_EQ(rows[i].point.h, c.rows[i].h);
    EXPECT_EQ(rows[i].point.mask, c.rows[i].mask);
    EXPECT_EQ(rows[i].point.type, c.rows[i].type);
  }
}

// The case names become part of the test names, so they have to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Layouts, ReadTable, testing::ValuesIn(readCases()),
                         [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(UserAsciiLines, BreaksBlanksAndTrailingBytes) {
  // CR LF, LF CR and a lone CR each count as one break. An empty line between others comes back as
  // a single blank, while the last one, holding only control bytes and a tab, is dropped. The byte
  // 0xa0 ends a GBK character and must survive the trimming of the blank behind it.
  EXPECT_EQ(SplitFileLines("a\r\nb\n\rc\rd\n\ne\x81\xa0 \r\n\x01\t\n"),
            (std::vector<std::string>{"a", "b", "c", "d", " ", "e\x81\xa0"}));
  EXPECT_TRUE(SplitFileLines(" \r\n\t").empty());
  // Only the first keyword of a line is cut away; a later one stays in the data.
  EXPECT_EQ(DataLines({"x K=1", "none", "K=2 K=3"}, "K="), (std::vector<std::string>{"1", "2 K=3"}));
  // Merging joins neighbouring separators but still leaves an empty field before a leading and
  // after a trailing one.
  EXPECT_EQ(SplitFields(",a,,b,", ",", true), (std::vector<std::string>{"", "a", "b", ""}));
}

TEST(UserAsciiLines, TheWizardsPieces) {
  std::vector<std::string> lines{"stale"};
  // Empty input succeeds and must also clear what the caller's list held before.
  EXPECT_TRUE(SplitFileLinesInPieces("", 8, lines));
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(SplitFileLinesInPieces("abc\ndefg\nhi", 8, lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"abc", "defg", "hi"}));
  EXPECT_FALSE(SplitFileLinesInPieces("abcdefghij\nk", 8, lines));  // a piece without line feed
  EXPECT_FALSE(SplitFileLinesInPieces("abc\n \r\n", 4, lines));    // a last piece of blanks
  // The same text as above now fits into one piece of 8 bytes, so the blank line no longer forms a
  // piece of its own and is simply dropped.
  EXPECT_TRUE(SplitFileLinesInPieces("abc\n \r\n", 8, lines));
  EXPECT_EQ(lines, std::vector<std::string>{"abc"});
}

TEST(UserAsciiFileObject, ReadsAFileAndHandsOutRowsWithCodeText) {
  testsupport::TempDir dir;
  const std::string path = dir.file("点.txt");
  std::ofstream(path) << "P1,1,2,3,BAUM\nP2,4,5,6,\n";
  std::unique_ptr<IUserAsciiFile> file = GetIUserAsciiFile();
  ASSERT_NE(file, nullptr);
  // Reading before a template is set has its own result, even though the file exists.
  EXPECT_EQ(file->ReadFile(path.c_str()), kReadNoTemplate);
  const _USERDEFTEMPLATE record = separated(",", kNumberXYHCode);
  file->SetTemplate(&record);
  ASSERT_EQ(file->ReadFile(path.c_str()), kReadOk);
  file->BeginRows();
  ASSERT_EQ(file->GetRowCount(0), 2);
  const _ROW* row = file->GetRow(0);
  ASSERT_NE(row, nullptr);
  EXPECT_STREQ(row->point->pointNumber, "P1");
  ASSERT_NE(row->code, nullptr);
  EXPECT_STREQ(row->code, "BAUM");
  // The second line ends with a separator, so its code column is there but empty: an empty text,
  // not null.
  EXPECT_STREQ(file->GetRow(1)->code, "");
  EXPECT_EQ(file->GetRow(2), nullptr);
  EXPECT_EQ(file->GetRow(-1), nullptr);
  file->EndRows();
  EXPECT_EQ(file->GetRowCount(0), 0);

  const _USERDEFTEMPLATE noCode = separated(",", {{kFieldPointNumber, 0, 0}});
  file->SetTemplate(&noCode);
  ASSERT_EQ(file->ReadFile(path.c_str()), kReadOk);
  // Null tells a template without a code column from a row whose code is empty.
  EXPECT_EQ(file->GetRow(0)->code, nullptr);
}

TEST(UserAsciiFileObject, RefusesWhatIsNoRegularFile) {
  testsupport::TempDir dir;
  std::unique_ptr<IUserAsciiFile> file = GetIUserAsciiFile();
  const _USERDEFTEMPLATE record = separated(",", kNumberXYHCode);
  file->SetTemplate(&record);
  EXPECT_EQ(file->ReadFile(dir.file("missing.txt").c_str()), kReadCannotRead);
  EXPECT_EQ(file->ReadFile(dir.path().c_str()), kReadCannotRead);
  // A device that delivers bytes without end: reading it until the end of file would never return.
  EXPECT_EQ(file->ReadFile("/dev/zero"), kReadCannotRead);
}

}  // namespace
}  // namespace UserAsciiFile

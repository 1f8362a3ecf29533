// Golden format files read and written back byte for byte, and what reading them fills in.

#include "format/engine/FrtCodes.h"
#include "format/engine/FrtFileReader.h"
#include "format/engine/FrtFileWriter.h"
#include "format/engine/FrtFormat.h"
#include "platform/text/Codepage.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// TERRAK_SOURCE_DIR must be defined by the build as a string literal. With it the golden files are
// found whatever folder the tests are run from.
std::string FixturePath(const std::string& name) {
  return std::string(TERRAK_SOURCE_DIR) + "/format/engine/tests/data/" + name;
}

// Opened as binary so that CR LF is compared as it stands. A file that cannot be opened gives an
// empty string and no error, so callers must first make sure that the file is there.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Returns the first string with this key, or nullptr, so each test asserts the result before using
// it. The pointer leads into the format and must not be used after the format is gone.
FrtFormatString* StringWithKey(FrtFormat& format, FrtStringKey key) {
  for (std::size_t i = 0; i < format.StringCount(); ++i)
    if (format.StringAt(i)->Key() == key) return format.StringAt(i);
  return nullptr;
}

// Covers both forms, 1 for full and 2 for short. The kind has to match the file, as the writer
// takes the form from its argument. Equal bytes mean that reading lost nothing and that the writer
// keeps the order and number format of the golden file.
TEST(FrtGoldenFile, ReadsAndWritesBackByteForByte) {
  const std::pair<const char*, int> goldens[] = {{"full.frt", 1}, {"short.frt", 2}};
  testsupport::TempDir dir;
  for (const auto& [name, kind] : goldens) {
    SCOPED_TRACE(name);
    FrtFormat format;
    ASSERT_EQ(FrtFileReader::ReadFile(&format, FixturePath(name).c_str(), true, false), kFrtOk)
        << "line " << format.ReadState().lineNumber;
    const std::string written = dir.file(name);
    ASSERT_EQ(FrtFileWriter::WriteFile(&format, written.c_str(), kind), kFrtOk);
    // Both files are known to exist here, since the read and the write above were asserted. Two
    // missing files would otherwise compare equal as empty strings.
    EXPECT_EQ(ReadBytes(written), ReadBytes(FixturePath(name)));
  }
}

TEST(FrtFullFile, FillsHeaderUnitsDefaultsAndTheWorkedRecord) {
  FrtFormat format;
  ASSERT_EQ(FrtFileReader::ReadFile(&format, FixturePath("full.frt").c_str(), true, true), kFrtOk);
  const FrtFileHeader& header = format.Header();
  EXPECT_EQ(header.Type(), "FRT");
  EXPECT_EQ(header.Instrument(), "OstraE");
  EXPECT_EQ(header.Version(), "1.00");
  EXPECT_EQ(header.Comment(), "first line\r\nsecond line");
  // The format keeps these texts as GBK bytes, as they stand in the file. They are converted here
  // because the expected literals are UTF-8.
  EXPECT_EQ(platform::text::gbkToUtf8(header.TemplateName()), "标准模板");
  EXPECT_EQ(platform::text::gbkToUtf8(format.GetName()), "测量输出");
  EXPECT_EQ(format.GetUnit(kFrtAngle), 'R');
  // 0.5 and -2.25 are exact in binary, so the comparison does not depend on rounding.
  EXPECT_DOUBLE_EQ(format.GetScale(kFrtLength), 0.5);
  EXPECT_DOUBLE_EQ(format.GetScale(kFrtTemperature), -2.25);
  // The file has only three default lines, for integers, floats and strings, so the integer types
  // share one text and the floating-point types another.
  EXPECT_EQ(format.GetDefaultText(kFrtInt32), "-------");
  EXPECT_EQ(format.GetDefaultText(kFrtDouble), "?.???");
  EXPECT_EQ(format.Kinds(), 3);
  // The last line of the golden file; it changes with each line added to or taken from full.frt.
  EXPECT_EQ(format.ReadState().lineNumber, 30u);

  const FrtFormatString* record = StringWithKey(format, {1, 1, 12, 5});
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Text(), "%8.3f %s");
  ASSERT_EQ(record->VariableCount(), 2u);
  // A reference is stored in nine digits with the code last: "209211012" gives 2, 09, 21, 1 and
  // code 012, and "011001002" gives 0, 11, 00, 1 and code 002.
  EXPECT_EQ(record->Variables()[0], (FrtVarRef{12, 2, 9, 21, 1}));
  EXPECT_EQ(record->Variables()[1], (FrtVarRef{2, 0, 11, 0, 1}));
  EXPECT_EQ(record->Applications(), (std::vector<std::uint16_t>{101, 102}));

  const FrtFormatString* blockHeader = StringWithKey(format, {1, 2, 10, 0});
  ASSERT_NE(blockHeader, nullptr);
  EXPECT_EQ(blockHeader->Text(), "Block \"header\"");
  const FrtFormatString* begin = StringWithKey(format, {1, 4, 0, 0});
  ASSERT_NE(begin, nullptr);
  // A record is a single line, so the line break inside this text is stored encoded and has to
  // come back as a real CR LF.
  EXPECT_EQ(begin->Text(), "Begin\r\n");
}

TEST(FrtShortFile, ReadsEveryBlockAndApplicationLetter) {
  FrtFormat format;
  ASSERT_EQ(FrtFileReader::ReadFile(&format, FixturePath("short_all_letters.frt").c_str(), true, false), kFrtOk)
      << "line " << format.ReadState().lineNumber;
  EXPECT_EQ(format.GetName(), "all letters");
  EXPECT_EQ(format.GetUnit(kFrtLength), 'X');
  EXPECT_EQ(format.GetUnit(kFrtAngle), 'S');
  EXPECT_DOUBLE_EQ(format.GetScale(kFrtLength), 2.5);
  EXPECT_DOUBLE_EQ(format.GetScale(kFrtAngle), 0.5);

  // The block type each letter stands for. They run from 10 to 14, but O is 19, so the number
  // cannot be worked out from the position.
  const std::pair<char, int> blocks[] = {{'M', 10}, {'S', 11}, {'C', 12}, {'J', 13}, {'F', 14}, {'O', 19}};
  for (const auto& [letter, blockType] : blocks) {
    // Short records get type 7 and block headers type 2, both with number 0. The cast is needed
    // because braces do not allow an int to narrow to a byte.
    const FrtFormatString* record = StringWithKey(format, {1, 7, static_cast<std::uint8_t>(blockType), 0});
    ASSERT_NE(record, nullptr) << letter;
    EXPECT_EQ(record->Text(), std::string(1, letter));
    const FrtFormatString* head = StringWithKey(format, {1, 2, static_cast<std::uint8_t>(blockType), 0});
    ASSERT_NE(head, nullptr) << letter;
    EXPECT_EQ(head->Text(), std::string("h") + letter);
  }
  // Application numbers are looked up by number, not by key. R is 106, with 105 left out.
  const std::pair<char, int> applications[] = {{'S', 101}, {'F', 102}, {'A', 103}, {'T', 104}, {'R', 106}};
  for (const auto& [letter, number] : applications) {
    FrtFormatString* application = nullptr;
    ASSERT_EQ(format.FindApplicationString(&application, number), kFrtOk) << letter;
    EXPECT_EQ(application->Text(), std::string("a") + letter);
  }
  const FrtFormatString* m = StringWithKey(format, {1, 7, 10, 0});
  // m needs no null check of its own: the loop above has already asserted the string for M, block
  // type 10.
  ASSERT_EQ(m->VariableCount(), 1u);
  // A short record carries nothing but the three-digit code, here 001, so the reader fills in the
  // other values itself.
  EXPECT_EQ(m->Variables()[0], (FrtVarRef{1, 0, 0, 0, 1}));
}

// Fixes the exact text of an untouched format. The full form writes no records when there are
// none, while the short form writes its whole set of record, block header, application, begin and
// end lines with empty texts. The scales also change places: W before L in the full form, L before
// W in the short.
TEST(FrtFileWriter, NewFormatWritesItsDefaults) {
  FrtFormat format;
  testsupport::TempDir dir;
  ASSERT_EQ(FrtFileWriter::WriteFile(&format, dir.file("new.frt").c_str(), 1), kFrtOk);
  EXPECT_EQ(dir.read("new.frt"),
            "@t:FRT\r\n@i:Unknown\r\n@v:Unknown\r\n@a:Unknown\r\n@c:Unknown\r\n@d:Unknown\r\n@o:Unknown\r\n"
            "@l:Unknown\r\n%N\r\n#WR\r\n#LM\r\n#TC\r\n#PT\r\n&W1.000000000000\r\n&L1.000000000000\r\n"
            "&T1.000000000000\r\n&P1.000000000000\r\n@Dd0000000000000000\r\n@Df0000000000000000\r\n"
            "@Ds0000000000000000\r\n");

  ASSERT_EQ(FrtFileWriter::WriteFile(&format, dir.file("new-short.frt").c_str(), 2), kFrtOk);
  EXPECT_EQ(dir.read("new-short.frt"),
            "@frt_orig\r\n%N\r\n#LM\r\n#WR\r\n&L1.000000000000\r\n&W1.000000000000\r\n"
            "$M\"\"\r\n$S\"\"\r\n$O\"\"\r\n$C\"\"\r\n$J\"\"\r\n$F\"\"\r\n"
            "@_M\"\"\r\n@_S\"\"\r\n@_O\"\"\r\n@_C\"\"\r\n@_J\"\"\r\n@_F\"\"\r\n"
            "@AF\"\"\r\n@AS\"\"\r\n@AT\"\"\r\n@AA\"\"\r\n@BA\"\"\r\n@BE\"\"\r\n");
}

// An application string without numbers keeps its semicolon, so the file reads back.
TEST(FrtFileWriter, ApplicationStringWithoutNumbersReadsBack) {
  FrtFormat format;
  FrtFormatString* string = nullptr;
  ASSERT_EQ(format.NewString(&string, {1, 3, 0, 0}), kFrtOk);
  string->SetText("app");
  testsupport::TempDir dir;
  const std::string path = dir.file("app.frt");
  ASSERT_EQ(FrtFileWriter::WriteFile(&format, path.c_str(), 1), kFrtOk);
  // The line end is part of the text searched for, which proves that nothing follows the
  // semicolon. Without the semicolon the reader would refuse the application string.
  EXPECT_NE(dir.read("app.frt").find("$1300000\"app\";\r\n"), std::string::npos);
  FrtFormat reread;
  EXPECT_EQ(FrtFileReader::ReadFile(&reread, path.c_str(), true, false), kFrtOk);
  ASSERT_EQ(reread.StringCount(), 1u);
  EXPECT_EQ(reread.StringAt(0)->Text(), "app");
}

// Reads the same file twice into one format, first the header alone and then the whole. The second
// read must get past header lines that were already taken, in both forms.
TEST(FrtFileReader, ReadHeaderThenReadFileSkipsTheHeader) {
  for (const char* name : {"full.frt", "short.frt"}) {
    FrtFormat format;
    ASSERT_EQ(FrtFileReader::ReadHeader(&format, FixturePath(name).c_str(), true, false), kFrtOk) << name;
    EXPECT_TRUE(format.HeaderRead());
    // No strings yet shows that ReadHeader stopped before the records, so those counted below come
    // from ReadFile.
    EXPECT_EQ(format.StringCount(), 0u);
    ASSERT_EQ(FrtFileReader::ReadFile(&format, FixturePath(name).c_str(), true, false), kFrtOk)
        << name << " line " << format.ReadState().lineNumber;
    EXPECT_GT(format.StringCount(), 5u) << name;
  }
}

}  // namespace

// The template block: a restored block gives the record stored; damaged blocks are refused
// and leave the record as it was.
#include "maker/txq002/UserAsciiFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace UserAsciiFile {
namespace {

// Apart from constructed and reserved, the fields get values that differ from the defaults, so one
// lost on the way through the block makes the comparison fail.
_USERDEFTEMPLATE sample() {
  _USERDEFTEMPLATE record;
  std::strcpy(record.name, "\xb9\xa4\xb5\xd8 site");  // "工地 site"
  record.unit = 2;
  record.dataKind = 3;
  record.decimalPoint = 1;
  record.skipAtStart = 4;
  record.skipAtEnd = 1;
  record.format = kFormatMerged;
  record.pointRows = 1;
  std::strcpy(record.separators, "\t #");
  std::strcpy(record.keyword, "PT=");
  // The third column belongs to group 35, which the reader passes over; the block still has to
  // carry it unchanged.
  record.columns = {{kFieldPointNumber, 0, 0}, {kFieldX, 1, 0}, {(35 << 16) | 7, 2, 0}, {kFieldCode, 3, 0}};
  return record;
}

TEST(TemplateBlock, StoredBlockRestoresAnEqualRecord) {
  std::string block;
  const _USERDEFTEMPLATE record = sample();
  const std::size_t length = IUserAsciiFile::StoreUserDefTemplate(record, block);
  ASSERT_EQ(length, block.size());
  // 136 fixed bytes plus 12 for each of the four columns make 184. That is below 256, so the low
  // byte checked next holds the whole length; with ten or more columns in the sample that check
  // would fail.
  EXPECT_EQ(block.size(), 136u + 4 * 12);
  EXPECT_EQ(static_cast<unsigned char>(block[0]), block.size());  // length word first, little-endian
  _USERDEFTEMPLATE restored;
  ASSERT_TRUE(IUserAsciiFile::RestoreUserDefTemplate(block.data(), block.size(), &restored));
  EXPECT_EQ(restored, record);
}

struct DamageCase {
  const char* name;
  std::function<void(std::string&)> damage;
};

TEST(TemplateBlock, DamagedBlocksAreRefused) {
  // The offsets follow the block's layout: name at 10, skipAtStart at 48, format at 56, keyword at
  // 110, column count at 132, columns from 136. Numbers are little-endian, so 0xff in byte 51
  // makes skipAtStart negative. 21 letters in the 22-byte keyword leave its terminator in place
  // but exceed the limit of 20.
  const std::vector<DamageCase> cases = {
      {"Truncated", [](std::string& b) { b.resize(b.size() - 1); }},
      {"TruncatedBelowTheFixedPart", [](std::string& b) { b.resize(100); }},
      {"Lengthened", [](std::string& b) { b += '\0'; }},
      {"LengthWordLies", [](std::string& b) { b[0] = static_cast<char>(b[0] + 12); }},
      {"OtherVersion", [](std::string& b) { b[4] = 2; }},
      {"ColumnCountTooLarge", [](std::string& b) { b[132] = 5; }},
      {"HugeColumnCount", [](std::string& b) { b[135] = '\x7f'; }},
      {"NameWithoutTerminator", [](std::string& b) { std::memset(&b[10], 'n', 26); }},
      {"KeywordTooLong", [](std::string& b) { std::memset(&b[110], 'k', 21); }},
      {"UnknownFormat", [](std::string& b) { b[56] = 3; }},
      {"NegativeSkip", [](std::string& b) { b[51] = '\xff'; }},
      {"NegativeColumnStart", [](std::string& b) { b[136 + 4 + 3] = '\xff'; }},
  };
  std::string good;
  IUserAsciiFile::StoreUserDefTemplate(sample(), good);
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so a refusal can only come from that case's own damage.
    std::string block = good;
    c.damage(block);
    _USERDEFTEMPLATE untouched;
    EXPECT_FALSE(IUserAsciiFile::RestoreUserDefTemplate(block.data(), block.size(), &untouched));
    EXPECT_EQ(untouched, _USERDEFTEMPLATE{});
  }
  _USERDEFTEMPLATE record;
  EXPECT_FALSE(IUserAsciiFile::RestoreUserDefTemplate(nullptr, 0, &record));
}

TEST(TemplateBlock, InitializeGivesTheStartingValues) {
  // Starts from a filled record, since a default one would pass even if nothing were reset.
  _USERDEFTEMPLATE record = sample();
  IUserAsciiFile::InitializeTemplate(&record);
  EXPECT_EQ(record.constructed, 1);
  EXPECT_EQ(record.reserved, 0);
  EXPECT_EQ(record.format, kFormatSeparated);
  EXPECT_STREQ(record.name, "");
  EXPECT_TRUE(record.columns.empty());
}

}  // namespace
}  // namespace UserAsciiFile

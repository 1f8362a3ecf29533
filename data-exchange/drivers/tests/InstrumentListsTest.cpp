/*
 * Checks how the comma-separated lines of code-list, job and format listings become entries, and
 * which item names are accepted.
 */
#include "data-exchange/drivers/InstrumentLists.h"

#include "platform/text/Codepage.h"

#include <gtest/gtest.h>

namespace drivers {
namespace {

TEST(InstrumentLists, ListingLinesByTheirFields) {
  CodeListEntry code;
  ASSERT_TRUE(ParseCodeListLine("ROADS,4,17", &code));
  EXPECT_EQ(code.name, "ROADS");
  EXPECT_EQ(code.number, 4);
  EXPECT_EQ(code.codeCount, 17);
  // An empty first field still makes an entry, under the name "<empty>".
  ASSERT_TRUE(ParseCodeListLine(",5,0", &code));
  EXPECT_EQ(code.name, "<empty>");
  EXPECT_FALSE(ParseCodeListLine("NO FIELDS", &code)) << "a line without ',' ends the listing";

  struct JobCase {
    const char* line;
    const char* name;
    int number, fix, meas;
  } jobs[] = {{"JOB1,1,2,3", "JOB1", 1, 2, 3},
              {",7,0,0", "<empty>", 7, 0, 0},
              {"NOCOMMA", "<empty>", 0, 0, 0},
              {"J,2", "J", 2, 0, 0},
              {"J,x,-4,9 ", "J", 0, -4, 9}};
  // ParseJobLine reports no failure: a missing or non-numeric field becomes 0, and a line without
  // a comma gives "<empty>", not its text. In "J,x,-4,9 " the number is 0, the sign of -4 is kept
  // and the trailing blank is ignored.
  for (const JobCase& c : jobs) {
    const JobEntry e = ParseJobLine(c.line);
    EXPECT_EQ(e.name, c.name) << c.line;
    EXPECT_EQ(e.number, c.number) << c.line;
    EXPECT_EQ(e.fixpointBlocks, c.fix) << c.line;
    EXPECT_EQ(e.measurementBlocks, c.meas) << c.line;
  }
  const FormatEntry f = ParseFormatLine("MINE,2,1,3");
  EXPECT_EQ(f.name, "MINE");
  EXPECT_EQ(f.number, 2);
  EXPECT_EQ(f.third, 1);
  EXPECT_EQ(f.fourth, 3);
}

TEST(InstrumentLists, NamesThatBreakACommandOrTheirSlotAreRefused) {
  const std::string chinese8 = platform::text::utf8ToGbk("测量作业数据文件");  // 16 bytes
  struct Case {
    std::string name;
    bool fine;
  } cases[] = {{"ROADS", true},
               {"ABCDEFGHIJKLMNOP", true},
               {chinese8, true},
               {"ABCDEFGHIJKLMNOPQ", false},
               {chinese8 + "A", false},
               {"a,b", false},
               {"a/b", false},
               {"a\rb", false},
               {"tab\there", false},
               {std::string("nul\0x", 5), false},
               {"", false}};
  // An empty fault text means the name is accepted. The limit is 16 bytes, not characters: eight
  // Chinese characters fill it in GBK, and one more "A" is refused. The NUL case passes its length
  // of 5 because the string would otherwise end at "nul", a name without a fault.
  for (const Case& c : cases) EXPECT_EQ(ItemNameFault(c.name).empty(), c.fine) << c.name;
}

}  // namespace
}  // namespace drivers

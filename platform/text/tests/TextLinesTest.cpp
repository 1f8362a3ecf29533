/*
 * Covers cutting text into lines, either all at once with splitLines or step by step with
 * LineReader, and writing lines back with CR LF ends.
 */
#include "platform/text/TextLines.h"

#include <gtest/gtest.h>

namespace platform::text {
namespace {

using Lines = std::vector<std::string>;

TEST(TextLines, SplitsOnCrLfAndLf) {
  struct Case {
    std::string_view text;
    bool ctrlZEnds;
    Lines expected;
  };
  // An end of line closes a line and opens none, so "\n" is one empty line and "" is none. With
  // ctrlZEnds, text before the 0x1A still counts as a line if there is any. The literals are split
  // after \x1A because the hex escape would swallow a following c or b.
  const Case cases[] = {
      {"a\r\nb\nc", false, {"a", "b", "c"}},
      {"a\r\n\r\nb\r\n", false, {"a", "", "b"}},
      {"", false, {}},
      {"\n", false, {""}},
      {"only\r", false, {"only"}},
      {"mid\rdle\n", false, {"mid\rdle"}},  // a lone CR inside a line is data
      {"a\r\nb\x1A" "c\r\nd", true, {"a", "b"}},
      {"a\x1A" "b", false, {"a\x1A" "b"}},
      {"\x1A", true, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(splitLines(c.text, {c.ctrlZEnds}), c.expected) << c.text;
  }
}

TEST(TextLines, ReaderCountsLinesAndKnowsACutLastLine) {
  LineReader reader("one\r\ntwo\nthree");
  std::string_view line;
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line, "one");
  EXPECT_EQ(reader.lineNumber(), 1u);
  EXPECT_TRUE(reader.lastLineHadLineEnd());
  // The offset counts the line end too: 3 bytes of "one" plus CR LF.
  EXPECT_EQ(reader.offset(), 5u);
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(reader.lineNumber(), 2u);
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line, "three");
  EXPECT_EQ(reader.lineNumber(), 3u);
  EXPECT_FALSE(reader.lastLineHadLineEnd());
  EXPECT_FALSE(reader.next(line));
  EXPECT_EQ(reader.lineNumber(), 3u);
}

TEST(TextLines, WritesCrLf) {
  std::string out;
  appendCrLfLine(out, "a");
  appendCrLfLine(out, "");
  EXPECT_EQ(out, "a\r\n\r\n");
  EXPECT_EQ(toCrLf("a\nb\r\nc\n\nd"), "a\r\nb\r\nc\r\n\r\nd");
  EXPECT_EQ(toCrLf("\n"), "\r\n");
  // Text already in CR LF passes through unchanged, with no CR doubled.
  EXPECT_EQ(toCrLf(out), out);
}

}  // namespace
}  // namespace platform::text

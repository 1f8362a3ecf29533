/*
 * Two tables of small buffers drive GoToNextLine and GetRestSizeOfThisLine of CAsciiFileHelper
 * through line ends written as LF, CR or CR LF. Each row gives the buffer, the start offset and
 * the exact result, and its name is printed on failure. The buffers belong to the case vectors, so
 * the raw pointers stay valid for the whole loop.
 */
#include "Components/Brevin/qc/AsciiFileHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const unsigned char* bytes(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// Example: in "a\n\nb" a call at offset 0 gives 2, the start of the empty line, and a call at 2
// gives 3, the letter b.
struct NextLineCase {
  const char* name;
  std::string buffer;
  std::uint32_t offset;
  long expectedOffset;  // -1: null result, offset unchanged
};

TEST(AsciiFileHelper, GoToNextLineFindsTheNextLineOrNothing) {
  const std::vector<NextLineCase> cases = {
      {"letter LF LF letter, called at the empty line", "a\n\nb", 2, 3},
      {"from the first letter", "a\n\nb", 0, 2},
      {"CR LF is one line end", "ab\r\ncd", 0, 4},
      {"called at the CR of CR LF", "ab\r\ncd", 2, 4},
      {"a lone CR ends a line", "ab\rcd", 0, 3},
      {"a line end as the last byte gives nothing", "ab\n", 0, -1},
      {"CR LF as the last bytes gives nothing", "ab\r\n", 1, -1},
      {"no line end gives nothing", "abc", 1, -1},
      {"an offset at the end gives nothing", "ab\ncd", 5, -1},
      {"an empty buffer gives nothing", "", 0, -1},
  };
  for (const NextLineCase& c : cases) {
    std::uint32_t offset = c.offset;
    const unsigned char* start = bytes(c.buffer);
    // The offset goes in by reference and is moved along with the returned pointer, so a copy is
    // passed and the case keeps its start value for the comparison below.
    const unsigned char* next = CAsciiFileHelper::GoToNextLine(static_cast<std::uint32_t>(c.buffer.size()), offset,
                                                               start + std::min<std::size_t>(c.offset, c.buffer.size()));
    if (c.expectedOffset < 0) {
      EXPECT_EQ(next, nullptr) << c.name;
      EXPECT_EQ(offset, c.offset) << c.name;
    } else {
      EXPECT_EQ(next, start + c.expectedOffset) << c.name;
      EXPECT_EQ(offset, static_cast<std::uint32_t>(c.expectedOffset)) << c.name;
    }
  }
  std::uint32_t offset = 0;
  EXPECT_EQ(CAsciiFileHelper::GoToNextLine(4, offset, nullptr), nullptr) << "a null pointer";
}

struct RestCase {
  const char* name;
  std::string buffer;
  std::uint32_t offset;
  bool withLineEnd;
  std::int32_t expected;
};

TEST(AsciiFileHelper, GetRestSizeOfThisLineCountsUpToTheLineEnd) {
  // With "abc\r\nx" from offset 0 the letters give 3, and CR LF adds 2 for a total of 5. The rows
  // with -1 have no character at the offset.
  const std::vector<RestCase> cases = {
      {"three letters and CR LF, without the line end", "abc\r\nx", 0, false, 3},
      {"three letters and CR LF, with the line end", "abc\r\nx", 0, true, 5},
      {"a lone LF counts 1", "abc\nx", 1, true, 3},
      {"a lone CR counts 1", "abc\rx", 0, true, 4},
      {"the given character always counts", "\n\nx", 0, false, 1},
      {"no line end: up to the end", "abcd", 1, true, 3},
      {"CR as the last byte", "ab\r", 0, true, 3},
      {"offset at the end", "abc", 3, true, -1},
      {"empty buffer", "", 0, true, -1},
  };
  for (const RestCase& c : cases) {
    const unsigned char* start = bytes(c.buffer);
    EXPECT_EQ(CAsciiFileHelper::GetRestSizeOfThisLine(static_cast<std::uint32_t>(c.buffer.size()), c.offset,
                                                      start + std::min<std::size_t>(c.offset, c.buffer.size()),
                                                      c.withLineEnd),
              c.expected)
        << c.name;
  }
  // A null pointer gives -1 even though size and offset describe a readable character.
  EXPECT_EQ(CAsciiFileHelper::GetRestSizeOfThisLine(3, 0, nullptr, true), -1);
}

}  // namespace

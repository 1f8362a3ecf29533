#include "levelling-report/core/SplitFields.h"

#include <gtest/gtest.h>

namespace quenta {
namespace {

struct SplitCase {
  const char* text;
  char separator;
  std::vector<std::string> fields;
};

TEST(SplitFields, CutsAtTheSeparatorAsTheLevelFilesNeed) {
  const SplitCase cases[] = {
      {"P1 B 1.23456 30.00 0 0 107", ' ', {"P1", "B", "1.23456", "30.00", "0", "0", "107"}},
      {"  P1   B  107\r\n", ' ', {"P1", "B", "107"}},  // leading blanks, runs and the line end go
      {"P1 B ", ' ', {"P1", "B"}},                     // nothing after the last separator
      {"word", ' ', {}},                               // no separator: no fields at all
      {",a,b", ',', {}},                               // separator at position 0: none either
      {"a,,b,", ',', {"a", "b"}},
      {"", ' ', {}},
      {"\t \r\n", ' ', {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> fields = {"stale"};
    SplitFields(c.text, fields, c.separator);
    EXPECT_EQ(fields, c.fields);
  }
}

TEST(SplitFields, TrimmedDropsBlanksOnBothSides) {
  EXPECT_EQ(trimmed(" \tP1 B\r\n"), "P1 B");
  EXPECT_EQ(trimmed(" \r\n"), "");
}

}  // namespace
}  // namespace quenta

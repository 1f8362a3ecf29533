#include "platform/fs/Wildcard.h"

#include <gtest/gtest.h>

namespace platform::fs {
namespace {

TEST(Wildcard, MatchesAsWindowsDoes) {
  struct Case {
    std::string_view pattern;
    std::string_view name;
    bool matches;
  };
  const Case cases[] = {
      {"*.*", "job.tesk", true},     {"*.*", "README", true},       {"*.*", ".hidden", true},
      {"*", "anything.at.all", true}, {"*.tesk", "JOB.TESK", true},  {"*.tesk", "job.tesk.bak", false},
      {"*.", "README", true},       {"*.", "job.tesk", false},      {"job.*", "job", true},
      {"job.*", "JOB.frt", true},   {"job.*", "jobs.frt", false},  {"?.txt", "a.txt", true},
      {"?.txt", "ab.txt", false},   {"a*b*c", "aXXbYYc", true},    {"a*b*c", "aXXbYY", false},
      {"*abc", "ababc", true},      {"", "", true},                {"", "a", false},
      {"?.txt", "点.txt", true},     // one character, however many bytes
      {"[a].txt", "[a].txt", true}, {"[a].txt", "a.txt", false},
      // a '?' before a dot or at the end may stand for nothing, but never for a dot
      {"a?.txt", "a.txt", true},    {"job.???", "job", true},      {"job.???", "job.ab", true},
      {"a?b.txt", "a.b.txt", false},
      // a '*' before a dot runs to the last dot of the name
      {"*.txt", "a.b.txt", true},   {"*.", ".hidden", false},       {"*.*", "a.b.c", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(matchWildcard(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
  }
}

TEST(Wildcard, KnowsWildcards) {
  EXPECT_TRUE(hasWildcard("*.frt"));
  EXPECT_TRUE(hasWildcard("job?.tesk"));
  EXPECT_FALSE(hasWildcard("C:\\data\\job.tesk"));
}

}  // namespace
}  // namespace platform::fs

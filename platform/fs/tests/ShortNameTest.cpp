#include "platform/fs/ShortName.h"

#include <gtest/gtest.h>

#include <set>

namespace platform::fs {
namespace {

TEST(ShortName, MakesEightDotThreeNames) {
  struct Case {
    std::string_view longName;
    std::set<std::string> taken;
    const char* expected;
  };
  const Case cases[] = {
      {"Program Files", {}, "PROGRA~1"},
      {"Program Files", {"PROGRA~1"}, "PROGRA~2"},
      {"report.final.txt", {}, "REPORT~1.TXT"},
      {"a very long name.jpeg", {}, "AVERYL~1.JPE"},
      {"readme.txt", {}, "README.TXT"},  // already 8.3
      {"ABC", {}, "ABC"},
      {"a+b=c.txt", {}, "A_B_C~1.TXT"},
      {".profile", {}, "PROFIL~1"},
      {"longername.txt", {"LONGER~1.TXT", "LONGER~2.TXT", "LONGER~3.TXT", "LONGER~4.TXT", "LONGER~5.TXT",
                          "LONGER~6.TXT", "LONGER~7.TXT", "LONGER~8.TXT", "LONGER~9.TXT"},
       "LONGE~10.TXT"},
      {"longname.txt", {}, "LONGNAME.TXT"},
  };
  for (const Case& c : cases) {
    const auto taken = [&](const std::string& candidate) { return c.taken.count(candidate) > 0; };
    EXPECT_EQ(shortName83(c.longName, taken), c.expected) << c.longName;
  }
}

// A tail number also for a name that is 8.3 already (another item took it); GBK characters
// are never cut in half.
TEST(ShortName, NumberedNamesForNamesThatAreTaken) {
  struct Case {
    std::string_view longName;
    std::set<std::string> taken;
    const char* expected;
  };
  const Case cases[] = {
      {"readme.txt", {}, "README~1.TXT"},
      {"Case.txt", {"CASE~1.TXT"}, "CASE~2.TXT"},
      {"ABC", {}, "ABC~1"},
      {"\xB2\xE2\xC1\xBF.txt", {}, "\xB2\xE2\xC1\xBF~1.TXT"},
      {"a\xB2\xE2\xC1\xBF\xB2\xE2.txt", {}, "A\xB2\xE2\xC1\xBF~1.TXT"},
      {"report.final.txt", {}, "REPORT~1.TXT"},
  };
  for (const Case& c : cases) {
    const auto taken = [&](const std::string& candidate) { return c.taken.count(candidate) > 0; };
    EXPECT_EQ(numberedShortName83(c.longName, taken), c.expected) << c.longName;
  }
}

// A name whose code page lacked some of its characters (written '_') is never its own short
// name, even where it fits 8.3.
TEST(ShortName, ANameThatLostCharactersAlwaysGetsATail) {
  const struct {
    std::string_view name;
    std::set<std::string> taken;
    const char* expected;
  } cases[] = {
      {"a_.txt", {}, "A_~1.TXT"},
      {"a_.txt", {"A_~1.TXT"}, "A_~2.TXT"},
      {"__", {}, "__~1"},
      {"report.final.txt", {}, "REPORT~1.TXT"},
  };
  for (const auto& c : cases) {
    const auto taken = [&](const std::string& candidate) { return c.taken.count(candidate) > 0; };
    EXPECT_EQ(numberedShortName83(c.name, taken), c.expected) << c.name;
  }
}

// 2,000 similar names given one after the other in a folder that keeps each: with the
// folder's hints every name costs a look or two, and the names are those an unhinted search
// gives ("MEASUR~1.TXT" ... "MEA~2000.TXT"), also across the shorter bases of larger tails
// and with other long names of the same stem among them.
TEST(ShortName, SimilarNamesInAGrowingFolderCostALookOrTwoEach) {
  std::set<std::string> folder;
  TailHints hints;
  std::size_t looks = 0;
  const auto taken = [&](const std::string& candidate) {
    ++looks;
    return folder.count(candidate) != 0;
  };
  for (int i = 0; i < 2000; ++i) {
    const std::string longName = "Measurement " + std::to_string(i) + ".txt";
    const std::string hinted = numberedShortName83(longName, taken, hints);
    if (i % 97 == 0)
      EXPECT_EQ(hinted, numberedShortName83(longName, [&](const std::string& c) { return folder.count(c) != 0; }));
    folder.insert(hinted);
    if (i % 100 == 0) folder.insert(shortName83("Measurands " + std::to_string(i) + ".txt", taken, hints));
  }
  EXPECT_EQ(folder.count("MEA~2000.TXT"), 1u);
  EXPECT_LE(looks, 2u * (2000 + 20));
}

}  // namespace
}  // namespace platform::fs

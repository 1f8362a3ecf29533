/*
 * Checks how CIniFile loads a file and finds keys in it, using real files in a temporary
 * directory. The load tests write a few bytes per case and compare the result code and error text.
 * The lookup tests share one prepared file whose lines each provoke one rule of matching,
 * conversion or length. Lookups are not independent of each other: the object remembers its last
 * hit, so the order of calls matters for repeated keys.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "format/engine/IniFile.h"
#include "tools/testsupport/TestSupport.h"

namespace format {
namespace {

struct LoadCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  const char* bytes;  // nullptr: no file at all
  IniLoadResult expected;
};

// Lets GoogleTest print the case name in place of the raw members.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class IniFileLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(IniFileLoad, AnswersHowTheFileWasRead) {
  testsupport::TempDir dir;
  const std::string path = GetParam().bytes ? dir.write("a.ini", GetParam().bytes) : dir.file("missing.ini");
  CIniFile ini;
  EXPECT_EQ(ini.Load(path), GetParam().expected);
  if (GetParam().expected != IniLoadResult::Loaded) {
    // An error text has to name the file, whichever way the load failed.
    EXPECT_NE(ini.GetLoadError().find(path), std::string::npos);
  }
}

// The first line decides much: an empty one or a key ahead of any section is a bad layout, while
// comment lines and lines led by a blank may precede the first header. Line feeds alone and a
// missing final line end are accepted.
INSTANTIATE_TEST_SUITE_P(Files, IniFileLoad,
                         ::testing::Values(LoadCase{"missing", nullptr, IniLoadResult::NotOpened},
                                           LoadCase{"empty", "", IniLoadResult::BadLayout},
                                           LoadCase{"emptyFirstLine", "\r\n[A]\r\nK=1\r\n", IniLoadResult::BadLayout},
                                           LoadCase{"keyBeforeHeader", "K=1\r\n[A]\r\n", IniLoadResult::BadLayout},
                                           LoadCase{"commentsFirst", "; c\r\n  blank-led\r\n[A]\r\nK=1\r\n",
                                                    IniLoadResult::Loaded},
                                           LoadCase{"lineFeedsOnly", "[A]\nK=1\n", IniLoadResult::Loaded},
                                           LoadCase{"noFinalLineEnd", "[A]\r\nK=1", IniLoadResult::Loaded}),
                         [](const auto& info) { return std::string(info.param.name); });

class IniFileLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    // Longer than a line the reader keeps, to show where the value is cut and that the next line
    // is still read properly.
    const std::string longValue(1100, 'x');
    path_ = dir_.write("a.ini",
                       "[Units] \r\n"
                       "K=trailing blank header\r\n"
                       "[S]\r\n"
                       "Key = spaced\r\n"
                       "Empty=\r\n"
                       "; Hidden=comment\r\n"
                       " Hidden=blank led\r\n"
                       "\tTab=tab led\r\n"
                       "Blanks= a b \r\n"
                       "Untrue=untrue\r\n"
                       "Upper=TRUE\r\n"
                       "Num=12abc\r\n"
                       "Float=1.5e2xyz\r\n"
                       "Big=99999999999\r\n"
                       "Long=" +
                           longValue +
                           "\r\n"
                           "After=long line\r\n"
                           "[A]\r\nX=first\r\nY=between\r\nX=second\r\n"
                           "[A]\r\nZ=merged\r\n"
                           "[B]\r\nW=1\x1aHidden=after end of text\r\n");
    // A fatal failure here keeps the test bodies from running on an empty object.
    ASSERT_EQ(ini_.Load(path_), IniLoadResult::Loaded);
  }

  // The marker stays in place when nothing is found, which separates a missing key from one with
  // an empty value.
  std::string get(const char* section, const char* key) {
    std::string value = "<none>";
    ini_.GetString(section, key, value);
    return value;
  }

  testsupport::TempDir dir_;
  std::string path_;
  CIniFile ini_;
};

TEST_F(IniFileLookup, MatchesKeysByteForByte) {
  // Blanks are not trimmed: "Key = spaced" has the key "Key " and the value " spaced". A line led
  // by a blank is ignored, yet a leading tab is part of the key. Case matters for sections and
  // keys, the two [A] parts act as one section, and the byte 1a ends the text, so W is just "1".
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"Units", "K", "<none>"},  // "[Units] " is loaded but never found
      {"S", "Key", "<none>"},      {"S", "Key ", " spaced"},    {"S", "Empty", ""},       {"S", "Hidden", "<none>"},
      {"S", "; Hidden", "<none>"}, {"S", "\tTab", "tab led"},   {"S", "Blanks", " a b "}, {"s", "Blanks", "<none>"},
      {"S", "blanks", "<none>"},   {"S", "After", "long line"}, {"A", "Z", "merged"},     {"B", "W", "1"},
      {"B", "Hidden", "<none>"},   {"Missing", "K", "<none>"},
  };
  for (const auto& c : cases) EXPECT_EQ(get(c.section, c.key), c.expected) << c.section << " / " << c.key;
  // A line keeps 1,022 characters, and "Long=" uses five of them, leaving 1,017 of the 1,100
  // written.
  EXPECT_EQ(get("S", "Long").size(), 1022u - 5u);
}

TEST_F(IniFileLookup, ConvertsAsTheCRunTimeDoes) {
  bool flag = false;
  // The returned bool tells only that the key exists; the value is in the argument. Here "untrue"
  // reads as true and "TRUE" as false, so matching is by case but not by whole word.
  EXPECT_TRUE(ini_.GetBool("S", "Untrue", flag));
  EXPECT_TRUE(flag);
  EXPECT_TRUE(ini_.GetBool("S", "Upper", flag));
  EXPECT_FALSE(flag);
  long number = 0;
  EXPECT_TRUE(ini_.GetLong("S", "Num", number));
  EXPECT_EQ(number, 12);
  EXPECT_TRUE(ini_.GetLong("S", "Big", number));
  // A number too large is held at the 32-bit maximum and not reported as an error.
  EXPECT_EQ(number, 2147483647);
  int integer = 0;
  // Text without any digits still counts as found and converts to 0, so a caller can't tell it
  // from a real zero.
  EXPECT_TRUE(ini_.GetInt("S", "Blanks", integer));
  EXPECT_EQ(integer, 0);
  double real = 0;
  EXPECT_TRUE(ini_.GetDouble("S", "Float", real));
  EXPECT_DOUBLE_EQ(real, 150.0);
  float single = 0;
  EXPECT_TRUE(ini_.GetFloat("S", "Float", single));
  EXPECT_FLOAT_EQ(single, 150.0f);

  // When section or key is missing the argument is left alone, so callers can preset a default.
  long untouched = 77;
  EXPECT_FALSE(ini_.GetLong("S", "Nothing", untouched));
  EXPECT_FALSE(ini_.GetLong("Nothing", "Num", untouched));
  EXPECT_EQ(untouched, 77);
}

TEST_F(IniFileLookup, RepeatedKeyIsFoundFromThePreviousHit) {
  EXPECT_EQ(get("A", "X"), "first");
  EXPECT_EQ(get("A", "Y"), "between");
  // The search starts at the line of the previous hit, here Y, and so meets the second X first.
  // Repeating the call starts at that X and finds it again.
  EXPECT_EQ(get("A", "X"), "second");
  EXPECT_EQ(get("A", "X"), "second");
  // Another section resets the position; the search then starts at the top again.
  EXPECT_EQ(get("B", "W"), "1");
  EXPECT_EQ(get("A", "X"), "first");
}

TEST_F(IniFileLookup, ClearForgetsEverything) {
  // IsSection wants the header with its brackets, while the getters take the bare section name.
  EXPECT_TRUE(ini_.IsSection("[A]"));
  ini_.Clear();
  EXPECT_FALSE(ini_.IsSection("[A]"));
  EXPECT_EQ(get("A", "Z"), "<none>");
}

}  // namespace
}  // namespace format

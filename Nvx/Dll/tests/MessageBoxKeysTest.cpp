/*
 * Runs tables of cases through the functions that bring a message key into one spelling, turn it
 * into the table's key and split it into its first level and the rest. They work on strings alone,
 * so no case depends on another.
 */
#include "Nvx/Dll/NvxMessageBoxKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Four levels are the limit and an empty level is refused, yet a refused key is still rewritten:
// "App\/Msg" comes back as "App//Msg".
TEST(NvxMessageBoxKeysTest, CheckKeyNormalisesAndCountsLevels) {
  struct Case {
    std::string key, normalised;
    bool valid;
  };
  const Case cases[] = {
      {"  \\App\\Group\\Msg\\ ", "App/Group/Msg", true},  // backslashes, blanks, both ends
      {"App/Group/Msg", "App/Group/Msg", true},
      {"///App/Msg///", "App/Msg", true},
      {"A/B/C/D", "A/B/C/D", true},
      {"A/B/C/D/E", "A/B/C/D/E", false},  // five levels
      {"App//Msg", "App//Msg", false},
      {"App\\/Msg", "App//Msg", false},
      {"\t", "", true},
      {"单位/\x81\\/x", "单位/\x81\\/x", true},  // 0x81 0x5C is one character, not a separator
  };
  for (const Case& c : cases) {
    // A copy, because the check normalises its argument in place.
    std::string key = c.key;
    EXPECT_EQ(c.valid, NvxMessageBoxCheckKey(key) != FALSE) << c.key;
    EXPECT_EQ(c.normalised, key) << c.key;
  }
}

// Levels aren't limited here, a prefix already present isn't added twice, and an empty key stays
// empty.
TEST(NvxMessageBoxKeysTest, TheTableKeyCarriesThePrefixAndAClosingSlash) {
  struct Case {
    std::string key, tableKey;
  };
  const Case cases[] = {
      {"App/Group/Msg", "@NvxMessageBox/App/Group/Msg/"},
      {" \\App\\Group\\Msg\\ ", "@NvxMessageBox/App/Group/Msg/"},
      {"@NvxMessageBox/App/Msg/", "@NvxMessageBox/App/Msg/"},
      {"//App", "@NvxMessageBox/App/"},
      {"A/B/C/D/E", "@NvxMessageBox/A/B/C/D/E/"},
      {"", ""},
      {"App", "@NvxMessageBox/App/"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.tableKey, NvxMessageBoxTableKey(c.key)) << c.key;
}

TEST(NvxMessageBoxKeysTest, FirstAndRestSkipThePrefix) {
  struct Case {
    std::string key, first, rest;
  };
  const Case cases[] = {
      {"@NvxMessageBox/App/Group/Msg/", "App", "Group/Msg/"},
      {"App\\Group", "App", "Group"},
      {"App", "App", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.first, NvxMessageBoxFirst(c.key)) << c.key;
    EXPECT_EQ(c.rest, NvxMessageBoxRest(c.key)) << c.key;
  }
}

}  // namespace

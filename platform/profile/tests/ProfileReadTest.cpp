/*
 * Checks reading from INI files: strings, integers, listings, and finding the file itself. The
 * fixture writes the same sample text into a fresh temporary folder for each of its tests, and
 * tables of cases compare a call's result with the expected value, with the trace naming the
 * failing row. The later tests set up their own folders, since they need an absent file or paths
 * spelled in several ways.
 */
#include "platform/profile/PrivateProfile.h"

#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace platform::profile {
namespace {

// Mixed line ends, comments, a stray line, a key before any section, duplicates.
const char* const kSample =
    "Orphan=before any section\r\n"
    "; comment=not a key\r\n"
    "[Ports]\r\n"
    "COM1 = Model 7 \r\n"
    "Quoted=\"  spaced  \"\n"
    "Single='x'\r\n"
    "Unbalanced=\"x'\r\n"
    "Empty=\r\n"
    "a line without an equals sign\r\n"
    "Dup=first\r\n"
    "Dup=second\r\n"
    "Long=ABCDEFGH\r\n"
    "Gbk=\xD6\xD0\xCE\xC4\r\n"
    "  [ Numbers ]  \n"
    "Plain=42\n"
    "Signed=-17x\n"
    "Plus=+8\n"
    "Text=abc\n"
    "Padded=  12 34\n"
    "Huge=99999999999\n"
    "Minus=-\n"
    "QuotedNumber=\"5\"\n"
    "[PORTS]\n"
    "COM2=Model 6\n"
    "Dup=third";

class ProfileReadTest : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  // Must stay below dir: members are initialised in declaration order, and this one writes into
  // that folder.
  std::string file = dir.write("ulm.ini", kSample);
};

TEST_F(ProfileReadTest, GetStringFollowsTheWindowsRules) {
  struct Case {
    const char* section;
    const char* key;
    const char* defaultValue;
    // 0 asks for the whole value. Any other size counts bytes and keeps one for a terminator, so
    // ABCDEFGH gives ABCD for 5 and comes back whole for 9. A cut may split a double-byte
    // character: D6 D0 with size 2 leaves D6. Defaults are cut the same way.
    std::size_t bufferSize;
    std::string expected;
  };
  // A key that is present but empty beats the default, only a matching pair of quotes is stripped,
  // and COM2 is found although it stands under the second header, [PORTS].
  const Case cases[] = {
      {"Ports", "COM1", "", 0, "Model 7"},
      {"ports", "com1", "", 0, "Model 7"},
      {" Ports ", " COM1 ", "", 0, "Model 7"},
      {"Ports", "Quoted", "", 0, "  spaced  "},
      {"Ports", "Single", "", 0, "x"},
      {"Ports", "Unbalanced", "", 0, "\"x'"},
      {"Ports", "Empty", "def", 0, ""},
      {"Ports", "Missing", "def  ", 0, "def"},
      {"Missing", "COM1", "def", 0, "def"},
      {"Ports", "a line without an equals sign", "def", 0, "def"},
      {"Ports", "; comment", "def", 0, "def"},
      {"Ports", "Dup", "", 0, "first"},
      {"PORTS", "COM2", "", 0, "Model 6"},
      {"Ports", "Orphan", "none", 0, "none"},
      {"Numbers", "Plain", "", 0, "42"},
      {"Ports", "Long", "", 5, "ABCD"},
      {"Ports", "Long", "", 1, ""},
      {"Ports", "Long", "", 9, "ABCDEFGH"},
      {"Ports", "Missing", "default", 4, "def"},
      {"Ports", "Gbk", "", 0, "\xD6\xD0\xCE\xC4"},
      {"Ports", "Gbk", "", 2, "\xD6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(getString(file, c.section, c.key, c.defaultValue, c.bufferSize), c.expected);
  }
}

TEST_F(ProfileReadTest, GetIntReadsLeadingDigitsWithSign) {
  struct Case {
    const char* key;
    int expected;
  };
  // Reading stops at the first character after the digits that is none, so "12 34" gives 12, and a
  // number too big for int is held at 2147483647. Text and Minus hold no digits and give the
  // default -1, not 0.
  const Case cases[] = {
      {"Plain", 42},      {"Signed", -17},       {"Plus", 8},     {"Text", -1},
      {"Padded", 12},     {"Huge", 2147483647},  {"Minus", -1},   {"QuotedNumber", 5},
      {"Missing", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(getInt(file, "Numbers", c.key, -1), c.expected);
  }
}

TEST_F(ProfileReadTest, ListingsKeepFileOrderAndFirstSpelling) {
  EXPECT_EQ(sectionNames(file), (std::vector<std::string>{"Ports", "Numbers"}));
  // [Ports] and [PORTS] feed one list: COM2 comes last, and the repeated Dup is listed once, at
  // its first place.
  EXPECT_EQ(keyNames(file, "ports"), (std::vector<std::string>{"COM1", "Quoted", "Single", "Unbalanced", "Empty",
                                                              "Dup", "Long", "Gbk", "COM2"}));
  const auto entries = sectionEntries(file, "Ports");
  ASSERT_EQ(entries.size(), 9u);
  EXPECT_EQ(entries[0], (std::pair<std::string, std::string>{"COM1", "Model 7"}));
  EXPECT_EQ(entries[5], (std::pair<std::string, std::string>{"Dup", "first"}));
  EXPECT_TRUE(hasSection(file, "NUMBERS"));
  EXPECT_FALSE(hasSection(file, "Orphan"));
  EXPECT_TRUE(keyNames(file, "Missing").empty());
}

TEST(ProfileMissingFileTest, ReadsGiveDefaultsAndCreateNothing) {
  testsupport::TempDir dir;
  const std::string file = dir.file("absent.ini");
  EXPECT_EQ(getString(file, "S", "K", "dflt"), "dflt");
  EXPECT_EQ(getInt(file, "S", "K", 7), 7);
  EXPECT_TRUE(sectionNames(file).empty());
  EXPECT_FALSE(hasSection(file, "S"));
  EXPECT_EQ(dir.read("absent.ini"), "");
  // read gives an empty text for an absent file too, so this check is the one that proves no file
  // was made.
  EXPECT_NE(::access(file.c_str(), F_OK), 0);
}

TEST(ProfilePathTest, BareNamesLiveInTheWindowsFolderAndCaseIsIgnored) {
  testsupport::ScopedRegistry registry;
  // A bare name, Chinese or one a program of code page 936 gave (乗 is 0x81 0x5C), names no folder.
  for (const std::string name : {"Mirel.INI", "测量.INI", "\x81\x5C.INI", "\xB1\xED\x81\x5C.ini"})
    EXPECT_EQ(resolveProfilePath(name), registry.windowsDir() + "/" + name) << name;
  testsupport::TempDir dir;
  const std::string real = dir.write("Global/ULM.INI", "[A]\r\nk=v\r\n");
  EXPECT_EQ(resolveProfilePath(dir.path() + "\\global\\ulm.ini"), real);
  const std::string chinese = dir.write("测站/\x81\x5C/m.ini", "");
  // The byte 0x5C is also the backslash, but here it is the second half of a character; splitting
  // the path there would look for the wrong folder.
  EXPECT_EQ(resolveProfilePath(dir.path() + "\\测站\\\x81\x5C\\m.ini"), chinese);
  EXPECT_EQ(getString(dir.path() + "/global/Ulm.ini", "a", "K", ""), "v");

  ASSERT_TRUE(writeString("Mirel.INI", "S", "k", "1"));
  EXPECT_EQ(getInt("MIREL.ini", "S", "k", 0), 1);
}

}  // namespace
}  // namespace platform::profile

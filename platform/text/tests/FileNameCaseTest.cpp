#include "platform/text/FileNameCase.h"

#include <gtest/gtest.h>

namespace platform::text {
namespace {

// "测" is E6 B5 8B in UTF-8: read as GBK, 8B would start a character and swallow the 'A'.
TEST(FileNameCase, FoldsEveryAsciiLetterOfAUtf8Name) {
  EXPECT_EQ(fileNameLower("测A点.TESK"), "测a点.tesk");
  EXPECT_EQ(fileNameLower("Ulm.INI"), "ulm.ini");
  EXPECT_TRUE(fileNamesEqualNoCase("测A.ini", "测a.INI"));
  EXPECT_FALSE(fileNamesEqualNoCase("测A.ini", "测B.ini"));
  EXPECT_FALSE(fileNamesEqualNoCase("测A.ini", "测A.ini.bak"));
}

// A name copied from a Chinese Windows machine holds GBK bytes ("道路" is B5 C0 C2 B7, "河"
// BA D3): it is the name its characters spell; bytes neither UTF-8 nor GBK compare as
// they are (ASCII letters folded), never with the replacement character shown for them.
TEST(FileNameCase, AGbkNameReadsAsItsCharacters) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  const Case cases[] = {
      {"\xb5\xc0\xc2\xb7.CRF", "道路.crf", true},
      {"道路.crf", "\xb5\xc0\xc2\xb7.crf", true},
      {"\xb5\xc0\xc2\xb7.crf", "\xb5\xc0\xc2\xb7.crf", true},
      {"\xba\xd3.crf", "道路.crf", false},
      {"\xba\xd3.crf", "河.crf", true},
      {"\xff\xfe.crf", "\xff\xfe.crf", true},
      {"\xff\xfe.crf", "\xff\xfe.CRF", true},
      {"\xff\xfe.crf", "\xef\xbf\xbd.crf", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fileNamesEqualNoCase(c.a, c.b), c.equal) << c.a << " " << c.b;
    // Names that read the same share their key, and only they.
    EXPECT_EQ(fileNameKey(c.a) == fileNameKey(c.b), c.equal) << c.a << " " << c.b;
  }
}

// One spelling but for ASCII case: a name in GBK bytes and its UTF-8 twin read the same and
// still are two names; two GBK names are compared by their characters ("丄" is 81 41, whose
// trail byte is an 'A', and "乗" 81 5C: neither folds into another character).
TEST(FileNameCase, OneSpellingButForCaseNeverCrossesGbkAndUtf8) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  const Case cases[] = {
      {"道路.CRF", "道路.crf", true},
      {"Road.TXT", "road.txt", true},
      {"\xb5\xc0\xc2\xb7.CRF", "\xb5\xc0\xc2\xb7.crf", true},
      {"\xb5\xc0\xc2\xb7.txt", "道路.txt", false},
      {"道路.txt", "\xb5\xc0\xc2\xb7.TXT", false},
      {"\x81\x41.txt", "\x81\x61.txt", false},
      {"\x81\x5c.TXT", "\x81\x5c.txt", true},
      {"\xff\xfe.crf", "\xff\xfe.crf", true},
      {"\xff\xfe.crf", "\xff\xfe.CRF", false},
      {"道路.txt", "道路.txt.bak", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fileNameSpellingsEqualNoCase(c.a, c.b), c.equal) << c.a << " " << c.b;
    EXPECT_EQ(fileNameSpellingsEqualNoCase(c.b, c.a), c.equal) << c.b << " " << c.a;
  }
}

// The name Windows stores for a typed one: trailing dots and blanks go, inner ones stay.
TEST(FileNameCase, ATypedNameIsStoredWithoutItsTrailingDotsAndBlanks) {
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {
      {"tdot.", "tdot"}, {"e.txt. ", "e.txt"}, {"a b.c", "a b.c"}, {". .", ""}, {"..", ""}, {".profile", ".profile"},
  };
  for (const auto& c : cases) EXPECT_EQ(fileNameAsStored(c.typed), c.stored) << c.typed;
}

}  // namespace
}  // namespace platform::text

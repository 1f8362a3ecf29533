/*
 * Checks the path helpers against tables of literal cases: splitting a path, taking off the
 * trailing backslash, matching extensions and shortening for display. Several names are written as
 * raw code page 936 bytes whose second byte is 0x5C, the code of a backslash, so a helper that
 * scans byte by byte would cut such a name in two.
 */
#include "data-exchange/application/fileutil/PathNames.h"

#include <gtest/gtest.h>

namespace fileutil {
namespace {

// A path without a separator gives an empty name and folder rather than itself as the name. The
// extension has at most three letters: "job.frt1" and "abcd" give none, while "ab" comes back
// whole.
TEST(PathNames, Parts) {
  struct Case {
    const char* path;
    const char* name;
    const char* folder;
    const char* extension;
  } cases[] = {
      {"C:\\a\\b.txt", "b.txt", "C:\\a\\", "txt"},
      {"job.txt", "", "", "txt"},
      {"job.frt1", "", "", ""},
      {"abcd", "", "", ""},
      {"ab", "", "", "ab"},
      {"C:\\测量\\作业.tesk", "作业.tesk", "C:\\测量\\", ""},
      {"C:\\x\\", "", "C:\\x\\", ""},
      // Names in code page 936 on the disk and on the instrument: "乗" is 0x81 0x5C, "表" 0xB1 0xED.
      {"C:\\\xB1\xED\\\x81\x5C\xB1\xED.txt", "\x81\x5C\xB1\xED.txt", "C:\\\xB1\xED\\", "txt"},
      {"C:\\测量\\\xB1\xED\x81\x5C", "\xB1\xED\x81\x5C", "C:\\测量\\", ""},
      {"COM3: OstraE\\JOBS\\\x81\x5C", "\x81\x5C", "COM3: OstraE\\JOBS\\", ""},
      {"COM3: OstraE\\\x81\x5C\xB1\xED\\A", "A", "COM3: OstraE\\\x81\x5C\xB1\xED\\", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(PathFileName(c.path), c.name);
    EXPECT_EQ(PathFolder(c.path), c.folder);
    EXPECT_EQ(PathExtension(c.path), c.extension);
  }
}

// Roots keep their separator, since "C:" alone would name something else, and a doubled one goes
// entirely. A final 0x5C that is half of a character stays.
TEST(PathNames, PathWithoutBackslash) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\out\\", "C:\\out"},  {"C:\\out", "C:\\out"}, {"C:\\", "C:\\"},
      {"C:\\out\\\\", "C:\\out"}, {"C:\\\xB1\xED\x81\x5C", "C:\\\xB1\xED\x81\x5C"},
      {"/c/out/", "/c/out"},           {"/", "/"},
  };
  for (const auto& [path, folder] : cases) EXPECT_EQ(PathWithoutBackslash(path), folder) << path;
  EXPECT_EQ(PathWithBackslash(PathWithoutBackslash("C:\\out\\")), "C:\\out\\");
}

// The extension starts at the first dot, so "A.B.TXT" matches "B.TXT" but not "TXT". Case is
// ignored, and "*" also takes a name without a dot.
TEST(PathNames, MatchExtension) {
  struct Case {
    const char* name;
    const char* ext;
    bool match;
  } cases[] = {
      {"A.B.TXT", "TXT", false}, {"A.B.TXT", "B.TXT", true}, {"job.tesk", "TESK", true}, {"job", "TXT", false},
      {"job", "*", true},        {"job.", "", true},         {"A.B.TXT", "*", true},    {"x.frt", "frt", true},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchExtension(c.name, c.ext), c.match) << c.name << " " << c.ext;
}

// Lengths count bytes. The survey path has 33, so a limit of 33 leaves it whole; at 30, keeping
// "2004\" too would make 32, so the result stops at 27. The last part is never cut, even when it
// alone exceeds the limit.
TEST(PathNames, ShortenPath) {
  struct Case {
    const char* path;
    int maximum;
    const char* shown;
  } cases[] = {
      {"C:\\Data\\Jobs\\2004\\June\\survey.txt", 20, "C:\\...\\survey.txt"},
      {"C:\\Data\\Jobs\\2004\\June\\survey.txt", 33, "C:\\Data\\Jobs\\2004\\June\\survey.txt"},
      {"C:\\Data\\Jobs\\2004\\June\\survey.txt", 30, "C:\\Data\\Jobs\\...\\survey.txt"},
      {"C:\\Data\\Jobs\\2004\\June\\", 15, "C:\\...\\June\\"},
      {"C:\\Data\\a_very_long_file_name.tesk", 10, "\\...\\a_very_long_file_name.tesk"},
      {"C:\\Data\\\xB1\xED\x81\x5C\\", 12, "C:\\...\\\xB1\xED\x81\x5C\\"},
      {"C:\\\x81\x5C\x81\x5C\\abc\\survey.txt", 20, "C:\\...\\survey.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortenPath(c.path, c.maximum), c.shown) << c.path << " " << c.maximum;
}

}  // namespace
}  // namespace fileutil

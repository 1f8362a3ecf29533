/*
 * Pins down the path helpers under two readings of a path: one where both slash and backslash
 * separate, and one where only the slash does. Tables of paths go through the splitting functions,
 * with names in code page 936 whose second byte is 0x5C, the backslash's own value. The other
 * tests cover joining, the check that a name stays in its folder, and lookup without regard to
 * case against real files in a TempDir.
 */
#include "platform/fs/Path.h"

#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace platform::fs {
namespace {

// Only toNative rewrites separators; the other functions return parts of the path as it was
// spelled. So a path with backslashes keeps them in its folder and stem.
TEST(Path, TakesEitherSeparator) {
  struct Case {
    std::string_view path;
    const char* native;
    const char* name;
    const char* folder;
    const char* ext;
    // The whole path less its last extension: x.tar.gz loses only .gz, and the dot in the folder
    // a.b does not count as one.
    const char* stem;
  };
  // In the last row the 0x5C after 0xB1 0xED separates, because that character is already
  // complete, while the 0x5C after 0x81 is half of a character. Looking at single bytes cannot
  // tell the two apart.
  const Case cases[] = {
      {"C:\\data\\job.tesk", "C:/data/job.tesk", "job.tesk", "C:\\data", "tesk", "C:\\data\\job"},
      {"\\Global\\ulm.ini", "/Global/ulm.ini", "ulm.ini", "\\Global", "ini", "\\Global\\ulm"},
      {"/home/u/a.b/file", "/home/u/a.b/file", "file", "/home/u/a.b", "", "/home/u/a.b/file"},
      {"mixed/dir\\x.tar.gz", "mixed/dir/x.tar.gz", "x.tar.gz", "mixed/dir", "gz", "mixed/dir\\x.tar"},
      {"plain", "plain", "plain", "", "", "plain"},
      {"/root.txt", "/root.txt", "root.txt", "/", "txt", "/root"},
      {"dir/", "dir/", "", "dir", "", "dir/"},
      // A part named in code page 936: "乗" is 0x81 0x5C, "表" 0xB1 0xED.
      {"C:\\data\\\x81\x5C\xB1\xED.txt", "C:/data/\x81\x5C\xB1\xED.txt", "\x81\x5C\xB1\xED.txt", "C:\\data", "txt",
       "C:\\data\\\x81\x5C\xB1\xED"},
      {"C:\\\xB1\xED\\\x81\x5C", "C:/\xB1\xED/\x81\x5C", "\x81\x5C", "C:\\\xB1\xED", "", "C:\\\xB1\xED\\\x81\x5C"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toNative(c.path), c.native) << c.path;
    EXPECT_EQ(fileName(c.path), c.name) << c.path;
    EXPECT_EQ(windowsDirectoryOf(c.path), c.folder) << c.path;
    EXPECT_EQ(extension(c.path), c.ext) << c.path;
    EXPECT_EQ(withoutExtension(c.path), c.stem) << c.path;
  }
  EXPECT_TRUE(isSeparator('\\'));
  EXPECT_FALSE(isSeparator(':'));
}

// On this disk "a\\b.tesk" is one file name: a native path splits only at '/'.
TEST(Path, ANativePathKeepsEveryByteOfItsNames) {
  struct Case {
    std::string_view path;
    const char* name;
    const char* folder;
  };
  // The first two rows differ in one byte and split in different places. In the code page 936 row
  // both 0x5C bytes stay in the name.
  const Case cases[] = {
      {"/t/src/a\\b.tesk", "a\\b.tesk", "/t/src"},
      {"/t/src/a/b.tesk", "b.tesk", "/t/src/a"},
      {"a\\b.tesk", "a\\b.tesk", ""},
      {"/t/\xB1\xED\\\x81\x5C", "\xB1\xED\\\x81\x5C", "/t"},
      {"/root.txt", "root.txt", "/"},
      {"dir/", "", "dir"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nativeFileName(c.path), c.name) << c.path;
    EXPECT_EQ(directoryOf(c.path), c.folder) << c.path;
  }
}

// Two dots in a row are refused anywhere, so "a..b" fails though it names no parent folder. The
// empty name passes, so a caller that needs a name must check for that itself.
TEST(Path, ANameStaysInItsFolderWithoutSeparatorsDrivesOrDots) {
  for (const char* name : {"CONFIG1.TLF", "配置.TLF", "a.b", ".hidden", "", "\x81\x5C\xB1\xED.txt"})
    EXPECT_TRUE(platform::fs::staysInFolder(name)) << name;
  for (const char* name : {"../x", "..", "a..b", "a/b", "a\\b", "C:x", "/abs", "\xB1\xED\\\x81\x5C"})
    EXPECT_FALSE(platform::fs::staysInFolder(name)) << name;
}

// Separators where the parts meet collapse into one slash, while one further inside stays as
// written. An empty part adds none. In the last case the final 0x5C is half of a character and
// must not be trimmed.
TEST(Path, JoinsWithOneSeparator) {
  EXPECT_EQ(join("a", "b"), "a/b");
  EXPECT_EQ(join("a/", "/b"), "a/b");
  EXPECT_EQ(join("a\\\\", "\\Global\\ulm.ini"), "a/Global\\ulm.ini");
  EXPECT_EQ(join("", "b"), "b");
  EXPECT_EQ(join("a", ""), "a");
  EXPECT_EQ(join("C:\\\x81\x5C", "x"), "C:\\\x81\x5C/x");
}

TEST(Path, FindsFilesWithoutRegardToCase) {
  testsupport::TempDir dir;
  dir.write("Global/Ulm.INI", "x");
  EXPECT_EQ(resolveNoCase(dir.path() + "/GLOBAL/ulm.ini"), dir.path() + "/Global/Ulm.INI");
  EXPECT_EQ(resolveNoCase(dir.path() + "\\global\\ULM.ini"), dir.path() + "/Global/Ulm.INI");
  EXPECT_EQ(resolveNoCase(dir.path() + "/Global/Ulm.INI"), dir.path() + "/Global/Ulm.INI");
  // Without a match the path comes back as given: "global" is not corrected to "Global" although
  // that folder exists.
  const std::string missing = dir.path() + "/global/none.ini";
  EXPECT_EQ(resolveNoCase(missing), missing);

  EXPECT_TRUE(fileExists(dir.file("Global/Ulm.INI")));
  // The existence checks compare case exactly and expand no wildcard, so another spelling has to
  // go through resolveNoCase first.
  EXPECT_FALSE(fileExists(dir.file("Global/ulm.ini")));
  EXPECT_FALSE(fileExists(dir.file("Global")));
  EXPECT_FALSE(fileExists(dir.file("Global/*.INI")));
  EXPECT_TRUE(directoryExists(dir.file("Global")));
  EXPECT_FALSE(directoryExists(dir.file("Global/Ulm.INI")));
}

// UTF-8 names: bytes of a Chinese character are never mistaken for GBK lead bytes that
// would hide the ASCII letter after them from case folding.
TEST(Path, FindsChineseNamedFilesWithoutRegardToCase) {
  testsupport::TempDir dir;
  dir.write("测量/测A点.tesk", "x");
  EXPECT_EQ(resolveNoCase(dir.path() + "/测量/测a点.TESK"), dir.path() + "/测量/测A点.tesk");
  // No file has a B there, so this guards against a match that passes over the letter between the
  // two characters.
  EXPECT_EQ(resolveNoCase(dir.path() + "/测量/测B点.tesk"), dir.path() + "/测量/测B点.tesk");
}

}  // namespace
}  // namespace platform::fs

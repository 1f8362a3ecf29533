#include "platform/fs/AnsiPath.h"
#include "platform/fs/AnsiPathResolve.h"

#include "platform/fs/DiskFile.h"
#include "platform/fs/DriveMap.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(AnsiPathTest, GbkWindowsPathsBecomeNativeUtf8Paths) {
  testsupport::TempDir dir;
  platform::fs::ScopedDrive drive('T', dir.path());
  const std::string working = std::filesystem::current_path().string();
  struct Case {
    std::string ansi;
    std::string native;
  };
  const Case cases[] = {
      {"T:\\\xb2\xe2\xc1\xbf\\job.tesk", dir.path() + "/\xe6\xb5\x8b\xe9\x87\x8f/job.tesk"},  // 测量
      {"T:/a/b.frt", dir.path() + "/a/b.frt"},
      {"T:\\\x81\x5C\\\xb1\xed.txt", dir.path() + "/乗/表.txt"},
      {"T:", dir.path()},
      {"rel\\\xb2\xe2.cde", working + "/rel/\xe6\xb5\x8b.cde"},
      {"/abs/x", "/abs/x"},
      {"", ""},
      {"T:\\\x81", ""},  // half a character: no GBK text
      {"Q:\\x", ""},     // no such drive
  };
  for (const Case& c : cases) EXPECT_EQ(c.native, platform::fs::nativeFromAnsi(c.ansi)) << c.ansi;
}

// Files and folders a program of code page 936 named hold GBK bytes on disk: the text of
// such a name (its characters in GBK, as the engines hold it) leads to those bytes, and a
// name held in UTF-8 is never taken for a GBK one, nor the other way round.
TEST(AnsiPathTest, APartTheDiskHoldsOnlyInGbkBytesIsTakenByThoseBytes) {
  testsupport::TempDir dir;
  platform::fs::ScopedDrive drive('T', dir.path());
  const std::string gbkFolder = "\xb2\xe2\x81\x5c";              // 测乗, as a Windows program names it
  const std::string utf8Folder = "\xe6\xb5\x8b\xe4\xb9\x97";    // 测乗 in UTF-8
  const std::string gbkFile = "gbk\xd6\xd0.tesk";                   // gbk中.tesk
  const std::string utf8File = "gbk\xe4\xb8\xad.tesk";
  // Its GBK bytes up to the 0x5C inside 乗 also read as UTF-8 (E4 B9 81): no separator all the same.
  const std::string gbkLikeUtf8Folder = "\xe4\xb9\x81\x5c";
  std::filesystem::create_directories(dir.path() + "/" + gbkFolder);
  std::ofstream(dir.path() + "/" + gbkFolder + "/" + gbkFile) << "GBK";
  std::filesystem::create_directories(dir.path() + "/both");
  std::ofstream(dir.path() + "/both/" + gbkFile) << "GBK";
  std::ofstream(dir.path() + "/both/" + utf8File) << "UTF-8";
  std::ofstream(dir.path() + "/" + utf8File) << "UTF-8";
  std::filesystem::create_directories(dir.path() + "/" + gbkLikeUtf8Folder);
  std::ofstream(dir.path() + "/" + gbkLikeUtf8Folder + "/" + gbkFile) << "GBK";
  struct Case {
    const char* what;
    std::string ansi;
    std::string native;
  };
  const Case cases[] = {
      {"a GBK file in a GBK folder ending in 0x5C", "T:\\" + gbkFolder + "\\" + gbkFile,
       dir.path() + "/" + gbkFolder + "/" + gbkFile},
      {"the folder itself, either separator", "T:/" + gbkFolder, dir.path() + "/" + gbkFolder},
      {"a new file in the GBK folder is spelt in UTF-8", "T:\\" + gbkFolder + "\\\xd0\xc2.tesk",
       dir.path() + "/" + gbkFolder + "/\xe6\x96\xb0.tesk"},
      {"a name the disk holds in both spellings is the one of the text's own bytes", "T:\\both\\" + gbkFile,
       dir.path() + "/both/" + gbkFile},
      {"a name held in UTF-8 only", "T:\\" + gbkFile, dir.path() + "/" + utf8File},
      {"a GBK folder whose bytes before its 0x5C read as UTF-8", "T:\\" + gbkLikeUtf8Folder + "\\" + gbkFile,
       dir.path() + "/" + gbkLikeUtf8Folder + "/" + gbkFile},
      {"a relative path lies below the working folder", gbkFolder + "\\" + gbkFile,
       std::filesystem::current_path().string() + "/" + utf8Folder + "/" + utf8File},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::fs::nativeFromAnsi(c.ansi), c.native) << c.what;
}

// A folder found on the disk goes to the engines as text that leads back to it: GBK bytes stay
// GBK bytes, UTF-8 becomes GBK; a UTF-8 name beside its GBK twin is refused, naming the twin
// (the text is the twin's own name).
TEST(AnsiPathTest, AFolderOnTheDiskBecomesTextThatLeadsBackToIt) {
  testsupport::TempDir dir;
  const std::string gbkData = "\xca\xfd\xbe\xdd";                  // 数据 in GBK
  const std::string utf8Data = "\xe6\x95\xb0\xe6\x8d\xae";        // 数据 in UTF-8
  const std::string gbkEnding = "a\x81\x5c";                         // a乗 in GBK
  const std::string gbkMeasure = "\xb2\xe2\xc1\xbf";               // 测量 in GBK
  const std::string utf8Measure = "\xe6\xb5\x8b\xe9\x87\x8f";    // 测量 in UTF-8
  for (const std::string& folder : {gbkData, gbkEnding + "/" + utf8Data, "twin/" + gbkMeasure, "twin/" + utf8Measure,
                                    std::string("back\\slash")})
    std::filesystem::create_directories(dir.path() + "/" + folder);
  struct Case {
    const char* what;
    std::string native;
    std::optional<std::string> text;
    std::string refusal;
  };
  const Case cases[] = {
      {"a GBK folder keeps its bytes", dir.path() + "/" + gbkData + "/", dir.path() + "/" + gbkData + "/", ""},
      {"a UTF-8 Chinese folder inside one ending in 0x5C", dir.path() + "/" + gbkEnding + "/" + utf8Data + "/",
       dir.path() + "/" + gbkEnding + "/" + gbkData + "/", ""},
      {"a UTF-8 folder beside its GBK twin", dir.path() + "/twin/" + utf8Measure, std::nullopt,
       "its name, written in GBK, would name another file, " + platform::fs::shownPath(dir.path() + "/twin/" + gbkMeasure) + " (GBK)"},
      {"a GBK folder beside its UTF-8 twin", dir.path() + "/twin/" + gbkMeasure, dir.path() + "/twin/" + gbkMeasure,
       ""},
      {"a UTF-8 name holding a backslash", dir.path() + "/back\\slash", std::nullopt, " cannot be used: its name holds a backslash"},
      {"bytes neither encoding holds", dir.path() + "/\xff", std::nullopt, " cannot be used: its name holds characters the GBK character set cannot write"},
  };
  for (const Case& c : cases) {
    const platform::fs::AnsiText got = platform::fs::ansiFromNative(c.native);
    EXPECT_EQ(got.text, c.text) << c.what;
    EXPECT_TRUE(got.refusal.ends_with(c.refusal)) << c.what << ": " << got.refusal;
    if (got.text) EXPECT_EQ(platform::fs::nativeFromAnsi(*got.text), c.native) << c.what;
  }
}

// A record's file name beside the folder it is read in: the name's text only where it leads
// back to that entry, the UTF-8 twin of a name in GBK bytes refused naming the twin.
TEST(AnsiPathTest, ANameOfAFolderBecomesTextOnlyWhereItLeadsBackToIt) {
  testsupport::TempDir dir;
  const std::string gbkMeasure = "\xb2\xe2\xc1\xbf.crf";             // 测量.crf in GBK
  const std::string utf8Measure = "\xe6\xb5\x8b\xe9\x87\x8f.crf";    // 测量.crf in UTF-8
  const std::string utf8Data = "\xe6\x95\xb0\xe6\x8d\xae.crf";       // 数据.crf in UTF-8
  for (const std::string& name : {gbkMeasure, utf8Measure, utf8Data, std::string("back\\slash.crf")})
    std::filesystem::create_directories(dir.path() + "/" + name);
  struct Case {
    const char* what;
    std::string name;
    std::optional<std::string> text;
    std::string refusal;
  };
  const Case cases[] = {
      {"a UTF-8 name alone", utf8Data, "\xca\xfd\xbe\xdd.crf", ""},
      {"a name in GBK bytes beside its UTF-8 twin", gbkMeasure, gbkMeasure, ""},
      {"the UTF-8 twin", utf8Measure, std::nullopt,
       "its name, written in GBK, would name another file, " + platform::fs::shownPath(dir.path() + "/" + gbkMeasure) + " (GBK)"},
      {"a name holding a backslash", "back\\slash.crf", std::nullopt, " cannot be used: its name holds a backslash"},
      {"bytes neither encoding holds", "\xff.crf", std::nullopt, " cannot be used: its name holds characters the GBK character set cannot write"},
  };
  for (const Case& c : cases) {
    const platform::fs::AnsiText got = platform::fs::ansiNameFromNative(dir.path(), c.name);
    EXPECT_EQ(got.text, c.text) << c.what;
    EXPECT_TRUE(got.refusal.ends_with(c.refusal)) << c.what << ": " << got.refusal;
  }
}

}  // namespace

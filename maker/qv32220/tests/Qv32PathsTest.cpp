/*
 * Checks the rules for file names and paths, the comparison of drives, the making of temporary
 * files and the lookup of a module's folder. The name and path rules run through tables of input
 * and expected answer. Text is GBK, where the second byte of a character may equal a backslash or
 * a bar, so the calls have to step by character and not by byte. Drive letters are mapped to
 * temporary folders for the length of a test.
 */
#include "maker/qv32220/Qv32Paths.h"

#include "platform/fs/DriveMap.h"
#include "platform/text/Codepage.h"
#include "tools/testsupport/GbkFolders.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <string>

namespace {

std::string gbk(const char* utf8) { return platform::text::utf8ToGbk(utf8); }

TEST(Qv32Paths, FileNamesAreCheckedCharacterByCharacter) {
  // Device names are refused in either case and with an extension (con.txt), but only as whole
  // names: COM10 and CONSOLE pass. The longest accepted name has 255 bytes; 256 is one too many.
  const struct {
    std::string name;
    int valid;
  } cases[] = {
      {"job.tesk", 1},
      {gbk("测量数据.tesk"), 1},
      {"\x81\x5C.tesk", 1},  // a Chinese character whose second byte is '\'
      {"\x81\x7C", 1},       // ... or '|'
      {"a\\b", 0},           {"a/b", 0},       {"a:b", 0},  {"a*b", 0},      {"a?b", 0},
      {"a\"b", 0},           {"a<b", 0},       {"a|b", 0},  {"a\tb", 0},     {"", 0},
      {".", 0},              {"..", 0},        {"name.", 0}, {"name ", 0},   {"CON", 0},
      {"con.txt", 0},        {"COM1", 0},      {"LPT9.frt", 0}, {"COM10", 1}, {"CONSOLE", 1},
      {std::string(255, 'a'), 1}, {std::string(256, 'a'), 0},
      {"\x81", 0},           // half a character
  };
  for (const auto& c : cases) EXPECT_EQ(c.valid, Qv32FilenameIsValid(c.name.c_str())) << c.name;
  EXPECT_EQ(0, Qv32FilenameIsValid(nullptr));
}

TEST(Qv32Paths, PathsAreCheckedPartByPart) {
  // The flags add demands: Data\job.tesk fails because its row asks for an absolute path. A
  // doubled backslash leaves an empty part and so a bad name, while one closing backslash is
  // accepted. The part ".." is allowed inside a path although the file name check refuses it as a
  // name.
  const struct {
    std::string path;
    unsigned flags;
    int valid;
    int reason;
  } cases[] = {
      {"C:\\Data\\job.tesk", kQv32PathMustBeAbsolute, 1, kQv32PathOk},
      {gbk("C:\\数据\\测量.tesk"), kQv32PathMustBeAbsolute, 1, kQv32PathOk},
      {"C:\\Data\\", 0, 1, kQv32PathOk},
      {"\\\\server\\share\\a.frt", kQv32PathMustBeAbsolute, 1, kQv32PathOk},
      {"Data\\..\\job.tesk", 0, 1, kQv32PathOk},
      {"Data\\job.tesk", kQv32PathMustBeAbsolute, 0, kQv32PathNotAbsolute},
      {"", 0, 0, kQv32PathEmpty},
      {"C:\\Da*ta", 0, 0, kQv32PathBadCharacter},
      {"C:\\Data\\\\job", 0, 0, kQv32PathBadName},
      {"C:\\CON\\job", 0, 0, kQv32PathBadName},
      {"C:\\" + std::string(300, 'a'), 0, 0, kQv32PathTooLong},
      {"C:\\a\x81", 0, 0, kQv32PathBadCharacter},
  };
  for (const auto& c : cases) {
    // Set afresh for each row, so that the reason of the row before cannot pass for this one's.
    int reason = -1;
    EXPECT_EQ(c.valid, Qv32PathIsValid(c.path.c_str(), c.flags, &reason)) << c.path;
    EXPECT_EQ(c.reason, reason) << c.path;
  }
  // Callers that need no reason may pass null for it; a null path is simply not valid.
  EXPECT_EQ(0, Qv32PathIsValid(nullptr, 0, nullptr));
}

TEST(Qv32Paths, InvalidCharactersAreReplacedButNotInsideChineseCharacters) {
  std::string name = "a*b?c\\d" + std::string("\x81\x5C");
  // With a last argument of 0 the backslash counts as a separator and stays, so only '*' and '?'
  // are replaced and the answer is 2.
  EXPECT_EQ(2, Qv32ReplaceInvalidFilenameCharacters(name.data(), '_', 0));
  EXPECT_EQ("a_b_c\\d\x81\x5C", name);
  // With 1 the backslash after c is replaced too. The 0x5C at the end is the second half of a
  // character and stays, which makes the count 1 and not 2.
  EXPECT_EQ(1, Qv32ReplaceInvalidFilenameCharacters(name.data(), '_', 1));
  EXPECT_EQ("a_b_c_d\x81\x5C", name);
  EXPECT_EQ(0, Qv32ReplaceInvalidFilenameCharacters(name.data(), '*', 1));
}

TEST(Qv32Paths, DrivesAreComparedThroughTheDriveMap) {
  testsupport::TempDir folder;
  platform::fs::ScopedDrive drive('Q', folder.path());
  // The case of the letter and the rest of the path do not matter.
  EXPECT_EQ(1, Qv32DriveIsEqual("q:\\a", "Q:\\b"));
  EXPECT_EQ(0, Qv32DriveIsEqual("C:\\a", "Q:\\b"));
  // A path written without a letter still counts as on Q when it lies in the folder mapped to Q.
  EXPECT_EQ(1, Qv32DriveIsEqual((folder.path() + "/x.tesk").c_str(), "Q:\\y.tesk"));
  // A relative path names no drive, so it is not equal even to itself.
  EXPECT_EQ(0, Qv32DriveIsEqual("relative", "relative"));
  EXPECT_EQ(0, Qv32DriveIsEqual(nullptr, "Q:\\"));
}

TEST(Qv32Paths, DriveLetterPathsOfTheDriveMap) {
  testsupport::TempDir fixed, card;
  platform::fs::ScopedDrive fixedDrive('Q', fixed.path());
  // The true marks R as removable. That is why R:\Data\job.tesk is refused under strict and
  // accepted when the flags ask only for an absolute path.
  platform::fs::ScopedDrive cardDrive('R', card.path(), true);
  const unsigned strict = kQv32PathMustBeAbsolute | kQv32PathRefuseRemovable;
  const struct {
    std::string path;
    unsigned flags;
    int valid;
    int reason;
  } cases[] = {
      {"Q:\\Data\\job.tesk", strict, 1, kQv32PathOk},
      {gbk("q:\\数据\\测量.tesk"), strict, 1, kQv32PathOk},
      {"R:\\Data\\job.tesk", strict, 0, kQv32PathOnRemovable},
      {"r:\\job.tesk", strict, 0, kQv32PathOnRemovable},
      {"R:\\Data\\job.tesk", kQv32PathMustBeAbsolute, 1, kQv32PathOk},  // removable allowed
      {"Q:Data\\job.tesk", strict, 0, kQv32PathNotAbsolute},             // drive-relative
      {"Data\\job.tesk", strict, 0, kQv32PathNotAbsolute},
      {"Q:\\Da<ta\\job.tesk", strict, 0, kQv32PathBadCharacter},
      {"Q:\\Data\\jo|b.tesk", strict, 0, kQv32PathBadCharacter},
      {"R:\\Da?ta", strict, 0, kQv32PathBadCharacter},                  // the name is checked first
  };
  for (const auto& c : cases) {
    int reason = -1;
    EXPECT_EQ(c.valid, Qv32PathIsValid(c.path.c_str(), c.flags, &reason)) << c.path;
    EXPECT_EQ(c.reason, reason) << c.path;
  }
}

TEST(Qv32Paths, TemporaryFilesAreMadeNotProbed) {
  testsupport::TempDir dir;
  const std::string chinese = dir.path() + "/临时";
  ASSERT_EQ(0, ::mkdir(chinese.c_str(), 0700));
  const std::string folder = gbk(chinese.c_str());
  char buffer[260] = {};
  // A positive answer is a length, and the file already exists when the call returns. The second
  // call with the same prefix therefore has to come up with another name.
  const int length = Qv32TempFilename(buffer, sizeof buffer, folder.c_str(), "nvx");
  ASSERT_GT(length, 0);
  const std::string made = platform::text::gbkToUtf8(buffer);
  EXPECT_TRUE(std::filesystem::is_regular_file(made)) << made;
  // Searching backwards from position 0 can match only at the very start, so this is a test for
  // the prefix.
  EXPECT_EQ(0u, made.rfind(chinese + "/nvx", 0)) << made;
  char second[260] = {};
  ASSERT_GT(Qv32TempFilename(second, sizeof second, folder.c_str(), "nvx"), 0);
  EXPECT_STRNE(buffer, second);

  char tiny[8] = {};
  // Eight bytes cannot hold the path. The answer is then still positive, so a caller must compare
  // it with the buffer size to tell a made file from a buffer that is too small.
  const int needed = Qv32TempFilename(tiny, sizeof tiny, folder.c_str(), "nvx");
  EXPECT_GE(needed, 8);
  EXPECT_EQ(2, std::distance(std::filesystem::directory_iterator(chinese), {})) << "no file left behind";

  // A prefix with a slash would put the file outside the folder, so it is refused. The next line
  // expects the same 0 for a folder that does not exist.
  EXPECT_EQ(0, Qv32TempFilename(buffer, sizeof buffer, folder.c_str(), "../escape"));
  EXPECT_EQ(0, Qv32TempFilename(buffer, sizeof buffer, (folder + "/missing").c_str(), "nvx"));
}

TEST(Qv32Paths, ModulePathIsTheModulesFolder) {
  HINSTANCE module = platform::ui::resourceModule("Qv32PathsTestModule", "/suite/模块/Nvx220.so");
  char buffer[260] = {};
  ASSERT_EQ(1, Qv32GetModulePath(module, buffer, sizeof buffer));
  // The folder comes with its closing slash, so a file name can be appended directly.
  EXPECT_EQ(gbk("/suite/模块/"), buffer);
  char tiny[4] = {};
  // A buffer that is too small answers 0 here, unlike Qv32TempFilename, which answers the length
  // it needs.
  EXPECT_EQ(0, Qv32GetModulePath(module, tiny, sizeof tiny));
  EXPECT_EQ(0, Qv32GetModulePath(nullptr, buffer, sizeof buffer));
}

// A module in a folder named in GBK bytes: the text leads back to that folder, and a temporary
// file made by the text lies in it; beside a GBK twin a UTF-8 folder has no such text.
TEST(Qv32Paths, ModuleFoldersNamedInGbkBytesKeepTheirBytes) {
  testsupport::TempDir dir;
  const std::vector<testsupport::GbkFolder> cases = testsupport::makeGbkFolders(dir.path());
  for (const testsupport::GbkFolder& c : cases) {
    // The module's folder is told with its separator.
    const std::string text = c.text.empty() ? "" : c.text + "/";
    // The position of the row in cases becomes part of the name, which keeps the modules of the
    // rounds apart.
    const std::string name = "Qv32GbkModule" + std::to_string(&c - cases.data());
    HINSTANCE module = platform::ui::resourceModule(name.c_str(), (c.folder + "/Nvx220.so").c_str());
    char buffer[260] = {};
    // An empty text stands for a folder that GBK text cannot name; the call must then answer 0 and
    // leave the buffer empty.
    EXPECT_EQ(text.empty() ? 0 : 1, Qv32GetModulePath(module, buffer, sizeof buffer)) << c.folder;
    EXPECT_EQ(text, buffer) << c.folder;
    if (text.empty()) continue;
    char made[260] = {};
    // The text goes on unchanged as the folder argument, closing slash included, and must not gain
    // a second slash.
    ASSERT_GT(Qv32TempFilename(made, sizeof made, buffer, "nvx"), 0) << c.folder;
    EXPECT_EQ(0u, std::string(made).rfind(text + "nvx", 0)) << made;
    // One entry on the disk shows that the file was made in this very folder and not in a twin of
    // similar name.
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(c.folder), {})) << c.folder;
  }
}

}  // namespace

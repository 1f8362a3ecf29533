#include "Nvx/Dll/NvxPaths.h"

#include "platform/fs/DriveMap.h"
#include "platform/fs/WindowsError.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace {

TEST(NvxPathTextTest, SplitAndMakeFollowTheRunTimesPathFunctions) {
  struct Case {
    const char* path;
    const char* drive;
    const char* directory;
    const char* title;
    const char* extension;
  };
  const Case cases[] = {
      {"C:\\Data\\job.tesk", "C:", "\\Data\\", "job", ".tesk"},
      {"job.tesk", "", "", "job", ".tesk"},
      {"C:job", "C:", "", "job", ""},
      {"\\a.b\\c", "", "\\a.b\\", "c", ""},
      {"D:/x/y.frt", "D:", "/x/", "y", ".frt"},
      // The trail byte 0x5C of 0xB0 0x5C is no separator.
      {"C:\\\xb0\x5c.cde", "C:", "\\", "\xb0\x5c", ".cde"},
  };
  for (const Case& c : cases) {
    CString drive, directory, title, extension;
    NvxSplitPath(c.path, drive, directory, title, extension);
    EXPECT_EQ(c.drive, drive) << c.path;
    EXPECT_EQ(c.directory, directory) << c.path;
    EXPECT_EQ(c.title, title) << c.path;
    EXPECT_EQ(c.extension, extension) << c.path;
  }
  EXPECT_EQ("C:\\Data\\job.tesk", NvxMakePath("C", "\\Data", "job", "tesk"));
  EXPECT_EQ("C:\\Data\\job.tesk", NvxMakePath("C:", "\\Data\\", "job", ".tesk"));
  EXPECT_EQ("job", NvxMakePath("", "", "job", ""));
}

TEST(NvxPathTextTest, TrailingBackslashesAndDrives) {
  struct Case {
    const char* path;
    const char* removed;
    const char* ensured;
  };
  const Case cases[] = {
      {"C:\\Data\\", "C:\\Data", "C:\\Data\\"},
      {"C:\\", "C:\\", "C:\\"},
      {"\\", "\\", "\\"},
      {"", "", ""},
      {"C:\\Data", "C:\\Data", "C:\\Data\\"},
      // 0xB0 0x5C ends in a byte that looks like a backslash but is none.
      {"C:\\\xb0\x5c", "C:\\\xb0\x5c", "C:\\\xb0\x5c\\"},
  };
  for (const Case& c : cases) {
    CString removed = c.path, ensured = c.path;
    NvxRemoveTrailingBackslash(removed);
    NvxEnsureTrailingBackslash(ensured);
    EXPECT_EQ(c.removed, removed) << c.path;
    EXPECT_EQ(c.ensured, ensured) << c.path;
  }
  EXPECT_EQ("C:\\", NvxGetDriveString(2));
  EXPECT_EQ("A:\\", NvxGetDriveString(0x100));
  EXPECT_EQ(2u, NvxGetDriveInteger("c:\\data"));
  EXPECT_EQ(0u, NvxGetDriveInteger("A:"));
}

TEST(NvxPathTextTest, ShortPathnamesCutEveryPartToEightCharacters) {
  EXPECT_EQ("C:\\Programm\\Terrak D\\Surveyin.tes",
            NvxBuildShortPathname("C:\\Programme\\Terrak Daten\\Surveying job.tesk"));
  EXPECT_EQ("D:\\a_b\\c.frt", NvxBuildShortPathname("D:\\a*b\\c.frt"));
  // "a" and four two-byte characters are nine bytes: the cut keeps "a" and three whole ones.
  EXPECT_EQ("\\a\xb2\xe2\xc1\xbf\xb2\xe2\\x.cde", NvxBuildShortPathname("\\a\xb2\xe2\xc1\xbf\xb2\xe2\xc1\xbf\\x.cde"));
}

TEST(NvxPathTextTest, ExistingPathsAreFoldersAndMappedDrives) {
  testsupport::TempDir dir;
  platform::fs::ScopedDrive drive('T', dir.path());
  dir.write("\xe6\x95\xb0\xe6\x8d\xae/job.tesk", "x");  // 数据 (UTF-8 on disk)
  struct Case {
    const char* path;
    int expected;
  };
  const Case cases[] = {
      {"T:", TRUE},
      {"T:\\", TRUE},
      {"  T:\\ ", TRUE},
      {"Q:", FALSE},  // no such drive
      {"T:\\\xca\xfd\xbe\xdd", TRUE},                // 数据 in GBK
      {"T:\\\xca\xfd\xbe\xdd\\", TRUE},
      {"T:\\\xca\xfd\xbe\xdd\\job.tesk", FALSE},  // a file is no path
      {"T:\\none", FALSE},
      {"", FALSE},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, NvxPathExists(c.path)) << c.path;
}

TEST(NvxPathTextTest, AvailableDrivesFollowTheDriveMap) {
  testsupport::TempDir dir;
  platform::fs::ScopedDrive fixed('T', dir.path());
  platform::fs::ScopedDrive removable('R', dir.path(), true);
  std::vector<CString> all{"kept"};
  NvxGetAvailableDrives(static_cast<UINT>(-1), all);
  EXPECT_EQ("kept", all.front()) << "the list is not emptied";
  EXPECT_NE(all.end(), std::find(all.begin(), all.end(), "T:\\"));
  std::vector<CString> removables;
  NvxGetAvailableDrives(2, removables);
  EXPECT_NE(removables.end(), std::find(removables.begin(), removables.end(), "R:\\"));
  EXPECT_EQ(removables.end(), std::find(removables.begin(), removables.end(), "T:\\"));
}

TEST(NvxPathTextTest, FilePrimitivesReachChinesePathsThroughTheDriveMap) {
  testsupport::TempDir dir;
  platform::fs::ScopedDrive drive('T', dir.path());
  const CString path = "T:\\\xb2\xe2\xc1\xbf.tesk";  // 测量.tesk
  DWORD error = 99;
  CString message = "old";
  HANDLE file = NvxFileCreate(path, GENERIC_WRITE, 1, FILE_ATTRIBUTE_NORMAL, 0, &error, &message);
  ASSERT_NE(INVALID_HANDLE_VALUE, file);
  EXPECT_EQ(0u, error);
  EXPECT_EQ("", message);
  EXPECT_TRUE(NvxFileWrite(file, CString("point 1\r\n")));
  EXPECT_EQ(9, NvxFileSize(file));
  NvxFileClose(file);
  EXPECT_EQ("point 1\r\n", dir.read("\xe6\xb5\x8b\xe9\x87\x8f.tesk"));
  EXPECT_TRUE(NvxFileFind(path));
  EXPECT_EQ(INVALID_HANDLE_VALUE, NvxFileCreate(path, GENERIC_WRITE, 1, FILE_ATTRIBUTE_NORMAL, 0, &error, &message))
      << "create-new on an existing file";
  EXPECT_TRUE(error == 80 || error == 183) << error;
  EXPECT_FALSE(message.empty());
  EXPECT_FALSE(NvxFileMove(path, path, &error, &message)) << "a move never replaces a target";

  file = NvxFileOpen(path, GENERIC_READ, 3, FILE_ATTRIBUTE_NORMAL, 0, &error, &message);
  ASSERT_NE(INVALID_HANDLE_VALUE, file);
  char bytes[5] = {};
  EXPECT_TRUE(NvxFileSeek(file, 2));
  EXPECT_TRUE(NvxFileRead(file, bytes, 4));
  EXPECT_STREQ("int ", bytes);
  EXPECT_FALSE(NvxFileRead(file, bytes, 4, &error)) << "only three bytes are left";
  EXPECT_TRUE(NvxFileSeekEnd(file));
  NvxFileClose(file);
  EXPECT_TRUE(NvxFileHide(path));
  WIN32_FIND_DATAA data;
  platform::fs::FindHandle search = NvxDirectoryFind("T:\\*.tesk", &data, &error, &message);
  ASSERT_NE(platform::fs::kInvalidFindHandle, search);
  EXPECT_STREQ("\xb2\xe2\xc1\xbf.tesk", data.cFileName);
  platform::fs::FindClose(search);
  EXPECT_TRUE(NvxDirectoryCreate("T:\\\xca\xfd\xbe\xdd"));
  EXPECT_TRUE(NvxDirectoryExist("T:\\\xca\xfd\xbe\xdd"));
  EXPECT_FALSE(NvxDirectoryCreate("T:\\\xca\xfd\xbe\xdd", &error, &message)) << "it exists";
}

// A file moved to another file system is copied whole and its source removed; where the copy
// cannot be made (the file system is full) the source stays and no target is left. A folder
// does not go to another file system (ERROR_NOT_SAME_DEVICE), an existing target is never
// replaced (ERROR_ALREADY_EXISTS), and a file another program holds stays (ERROR_SHARING_VIOLATION).
TEST(NvxPathTextTest, AFileMoveToAnotherFileSystemCopiesAndRemovesOrKeepsTheSource) {
  testsupport::TempDir dir;
  testsupport::SmallTmpfs other(dir.file("other"), "size=64k");
  ASSERT_TRUE(other.mounted()) << "no tmpfs of our own: " << other.why();
  platform::fs::ScopedDrive here('T', dir.path());
  platform::fs::ScopedDrive there('U', dir.file("other"));
  dir.write("\xe6\xb5\x8b\xe9\x87\x8f.tesk", "point 1\r\n");  // 测量.tesk
  DWORD error = 99;
  CString message = "old";
  EXPECT_TRUE(NvxFileMove("T:\\\xb2\xe2\xc1\xbf.tesk", "U:\\\xb2\xe2\xc1\xbf.tesk", &error, &message)) << message;
  EXPECT_EQ(0u, error);
  EXPECT_EQ("point 1\r\n", dir.read("other/\xe6\xb5\x8b\xe9\x87\x8f.tesk"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("\xe6\xb5\x8b\xe9\x87\x8f.tesk")));

  dir.write("job.tesk", "job");
  const struct {
    const char* what;
    const char* from;
    const char* to;
    DWORD code;
  } refused[] = {
      {"an existing target", "T:\\job.tesk", "U:\\\xb2\xe2\xc1\xbf.tesk", platform::fs::kErrorAlreadyExists},
      {"a folder", "T:\\folder", "U:\\folder", platform::fs::kErrorNotSameDevice},
  };
  dir.write("folder/a.tesk", "a");
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(NvxFileMove(c.from, c.to, &error, &message));
    EXPECT_EQ(c.code, error);
    EXPECT_FALSE(message.empty());
  }
  EXPECT_EQ("job", dir.read("job.tesk"));
  EXPECT_EQ("a", dir.read("folder/a.tesk"));
  {
    const platform::fs::testing::HeldByAnotherProgram holder(dir.file("job.tesk"));
    ASSERT_TRUE(holder.holds());
    EXPECT_FALSE(NvxFileMove("T:\\job.tesk", "U:\\job.tesk", &error, &message));
    EXPECT_EQ(platform::fs::kErrorSharingViolation, error);
  }
  other.fill();
  EXPECT_FALSE(NvxFileMove("T:\\job.tesk", "U:\\job.tesk", &error, &message));
  EXPECT_EQ(platform::fs::kErrorDiskFull, error);
  EXPECT_EQ("job", dir.read("job.tesk"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("other/job.tesk")));
}

TEST(NvxPathTextTest, ChecksAndNamesOfTheBaseLibrary) {
  EXPECT_FALSE(NvxFilenameIsValid(""));
  EXPECT_TRUE(NvxFilenameIsValid("\xb2\xe2\xc1\xbf.tesk"));
  EXPECT_FALSE(NvxFilenameIsValid("a?b.tesk"));
  int reason = -1;
  EXPECT_FALSE(NvxPathIsValid("", 0, &reason));
  EXPECT_TRUE(NvxPathIsValid("C:\\Data\\job.tesk", 0, &reason));
  EXPECT_TRUE(NvxDriveIsEqual("C:\\a", "c:\\b"));
  EXPECT_FALSE(NvxDriveIsEqual("C:\\a", "D:\\a"));
  CString name = "a*b\\c";
  EXPECT_EQ(1u, NvxReplaceInvalidFilenameCharacters(name, '_', 0));
  EXPECT_EQ("a_b\\c", name);
  EXPECT_EQ(1u, NvxReplaceInvalidFilenameCharacters(name, '_', 2));
  EXPECT_EQ("a_b_c", name);
  CString empty;
  EXPECT_EQ(0u, NvxReplaceInvalidFilenameCharacters(empty, '_', 1));
  const CString temporary = NvxTempDirectory();
  ASSERT_FALSE(temporary.empty());
  EXPECT_TRUE(temporary.back() == '/' || temporary.back() == '\\');
  const CString made = NvxTempFilename(nullptr, "nvx");
  ASSERT_FALSE(made.empty());
  EXPECT_TRUE(NvxFileFind(made)) << "the file is made, not only named";
  std::remove(made.c_str());
  EXPECT_EQ("", NvxTempFilename(nullptr, "a/b")) << "a separator in the prefix";
  CString module;
  EXPECT_TRUE(NvxGetModulePath(NvxGetNvxResourceHandle(), module));
  EXPECT_FALSE(module.empty());
}

// Shell paths are the disk's bytes: a name in GBK bytes crosses as its characters and comes
// back as those bytes; one whose characters also name a twin spelt in UTF-8 has no text that
// would lead to it, so it crosses not at all.
TEST(NvxPathTextTest, ShellPathsInGbkBytesCrossAsTheirCharactersAndComeBackAsTheirBytes) {
  testsupport::TempDir dir;
  platform::fs::ScopedDrive drive('T', dir.path());
  dir.write("\xb2\xe2\x81\x5c/gbk\xd6\xd0.tesk", "GBK");       // 测乗/gbk中.tesk
  dir.write("twin/\xd6\xd0.tesk", "GBK");                           // 中.tesk
  dir.write("twin/\xe4\xb8\xad.tesk", "UTF-8");
  struct Case {
    const char* what;
    std::string shell;
    std::optional<CString> gbk;
  };
  const Case cases[] = {
      {"a file in GBK bytes in a folder ending in 0x5C", "T:\\\xb2\xe2\x81\x5c\\gbk\xd6\xd0.tesk",
       CString("T:\\\xb2\xe2\x81\x5c\\gbk\xd6\xd0.tesk")},
      // GBK text names the file of its own bytes: the GBK twin has it, the UTF-8 twin none.
      {"a UTF-8 name beside its GBK twin", "T:\\twin\\\xe4\xb8\xad.tesk", std::nullopt},
      {"a GBK name beside its UTF-8 twin", "T:\\twin\\\xd6\xd0.tesk", CString("T:\\twin\\\xd6\xd0.tesk")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NvxGbkPathOfShellPath(c.shell), c.gbk);
    if (c.gbk) EXPECT_EQ(NvxShellPathOfGbkPath(*c.gbk), c.shell);
  }
}

// A path in GBK bytes on a drive whose folder holds another drive's folder (the root's Z:
// holds the home's C:) comes back on the drive it was given on.
TEST(NvxPathTextTest, AShellPathOfGbkBytesKeepsItsDrive) {
  testsupport::TempDir dir;
  platform::fs::ScopedDrive outer('T', dir.path());
  platform::fs::ScopedDrive inner('U', dir.path() + "/inner");
  dir.write("inner/\xb2\xe2\x81\x5c/a.tesk", "GBK");  // 测乗/a.tesk
  for (const std::string path : {"T:\\inner\\\xb2\xe2\x81\x5c\\a.tesk", "U:\\\xb2\xe2\x81\x5c\\a.tesk"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(NvxShellPathOfGbkPath(path), path);
  }
}

// The names of one folder cross as a selection takes them: a name holding a backslash has no
// text, as its text would name a file in a subfolder; a plain name is its own text.
TEST(NvxPathTextTest, FolderNamesHoldingABackslashHaveNoText) {
  testsupport::TempDir dir;
  platform::fs::ScopedDrive drive('T', dir.path());
  dir.write("a\\b.tesk", "backslash");
  dir.write("a/b.tesk", "subfolder");
  dir.write("plain.tesk", "plain");
  dir.write("\xd6\xd0.tesk", "GBK");  // 中.tesk
  const CNvxShellFolderNames names("T:\\");
  EXPECT_EQ(names.GbkNameOf("a\\b.tesk"), std::nullopt);
  EXPECT_EQ(names.GbkNameOf("\\"), std::nullopt);
  EXPECT_EQ(names.GbkNameOf("plain.tesk"), CString("plain.tesk"));
  EXPECT_EQ(names.GbkNameOf("\xd6\xd0.tesk"), CString("\xd6\xd0.tesk"));
}

}  // namespace

#include "Nvx/Dll/NvxFileList.h"
#include "Nvx/Dll/NvxPaths.h"

#include "platform/fs/DriveMap.h"
#include "platform/fs/WindowsError.h"
#include "Nvx/Dll/tests/CommandOutput.h"
#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"
#include "tools/testsupport/Unprivileged.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string kMeasureUtf8 = "\xe6\xb5\x8b\xe9\x87\x8f";  // 测量
const CString kMeasure = "\xb2\xe2\xc1\xbf";

// Another process (flock(1)) that holds an exclusive lock on a file until the object goes:
// it says "L" once it holds the lock and ends when the release FIFO is opened and closed.
class LockingProcess {
 public:
  LockingProcess(const std::string& path, const std::string& releaseFifo) : release_(releaseFifo) {
    if (::mkfifo(release_.c_str(), 0600) != 0) return;
    holder_ = ::popen(("flock -x '" + path + "' sh -c 'echo L; read line < \"" + release_ + "\"'").c_str(), "r");
    char line[8] = {};
    locked_ = holder_ && std::fgets(line, sizeof line, holder_) && line[0] == 'L';
  }
  ~LockingProcess() {
    if (!holder_) return;
    const int fd = ::open(release_.c_str(), O_WRONLY);
    if (fd >= 0) ::close(fd);
    ::pclose(holder_);
  }
  bool locked() const { return locked_; }

 private:
  std::string release_;
  FILE* holder_ = nullptr;
  bool locked_ = false;
};

class NvxDirectoryOperationsTest : public ::testing::Test {
 protected:
  NvxDirectoryOperationsTest() : drive_('T', dir_.path()) {}
  testsupport::TempDir dir_;
  platform::fs::ScopedDrive drive_;
};

TEST_F(NvxDirectoryOperationsTest, CountAndInUse) {
  dir_.write("src/a.tesk", "a");
  dir_.write("src/" + kMeasureUtf8 + ".tesk", "b");
  DWORD error = 9;
  CString message = "old";
  EXPECT_EQ(2u, NvxFileCount("T:\\src\\*.tesk", &error, &message));
  EXPECT_EQ(0u, error);
  EXPECT_EQ("", message);
  EXPECT_EQ(0u, NvxFileCount("T:\\missing\\*.tesk", &error, &message));
  EXPECT_EQ(3u, error);
  EXPECT_FALSE(message.empty());

  EXPECT_EQ(0, NvxFileInUse("T:\\src\\*.tesk", &error, &message));
  EXPECT_EQ(0, NvxFileInUse("T:\\src\\*.none", &error, &message)) << "no file: not in use";
  {
    LockingProcess holder(dir_.file("src/" + kMeasureUtf8 + ".tesk"), dir_.file("release"));
    ASSERT_TRUE(holder.locked());
    EXPECT_EQ(1, NvxFileInUse("T:\\src\\*.tesk", &error, &message));
    EXPECT_EQ(1, NvxFileInUse("T:\\src\\" + kMeasure + ".tesk", &error, &message));
    EXPECT_EQ(0, NvxFileInUse("T:\\src\\a.tesk", &error, &message)) << "the other file is free";
  }
  EXPECT_EQ(0, NvxFileInUse("T:\\src\\*.tesk", &error, &message)) << "free again once the holder ended";
  ASSERT_EQ(0, ::mkfifo(dir_.file("src/pipe.tesk").c_str(), 0600));
  {
    // A FIFO with a reader would open for writing; it is no file and is never opened.
    const int reader = ::open(dir_.file("src/pipe.tesk").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(1, NvxFileInUse("T:\\src\\pipe.tesk", &error, &message));
    ::close(reader);
  }
  ASSERT_EQ(0, ::chmod(dir_.file("src/a.tesk").c_str(), 0444));
  EXPECT_EQ(1, NvxFileInUse("T:\\src\\a.tesk", &error, &message)) << "a read-only file counts as in use";
}

TEST_F(NvxDirectoryOperationsTest, CopyTakesTheFilesOnlyAndStopsAtAnExistingTarget) {
  dir_.write("src/a.tesk", "a");
  dir_.write("src/b.tesk", "b");
  dir_.write("src/" + kMeasureUtf8 + ".tesk", "c");
  dir_.write("src/sub/d.tesk", "d");
  DWORD error = 0;
  CString message;
  EXPECT_TRUE(NvxDirectoryCopy("T:\\src", "T:\\copy", 1, &error, &message));
  EXPECT_EQ("c", dir_.read("copy/" + kMeasureUtf8 + ".tesk"));
  EXPECT_FALSE(std::filesystem::exists(dir_.file("copy/sub"))) << "no subfolder is copied";

  dir_.write("busy/b.tesk", "old");
  EXPECT_FALSE(NvxDirectoryCopy("T:\\src\\", "T:\\busy\\", 1, &error, &message));
  EXPECT_EQ(80u, error) << "the file-exists error";
  EXPECT_FALSE(message.empty());
  EXPECT_EQ("old", dir_.read("busy/b.tesk")) << "the existing file is kept";
  EXPECT_TRUE(NvxDirectoryCopy("T:\\src", "T:\\busy", 0, &error, &message)) << "without the flag it is replaced";
  EXPECT_EQ("b", dir_.read("busy/b.tesk"));
  EXPECT_FALSE(NvxDirectoryCopy("T:\\missing", "T:\\copy2", 1, &error, &message));
  EXPECT_NE(0u, error);
}

// Every copy whose target is its source, or inside it, or whose target file is a source
// file under another name: refused before anything is opened for writing, every byte kept.
TEST_F(NvxDirectoryOperationsTest, ACopyOntoItselfIsRefusedAndKeepsEveryByte) {
  struct Case {
    const char* what;
    CString target;
  };
  const Case cases[] = {
      {"the folder itself", "T:\\src"},
      {"the folder with a trailing backslash", "T:\\src\\"},
      {"the folder as dir\\.", "T:\\src\\."},
      {"the folder through ..", "T:\\src\\sub\\.."},
      {"an existing subfolder", "T:\\src\\sub"},
      {"a new subfolder", "T:\\src\\new"},
      {"a new folder below a subfolder", "T:\\src\\sub\\new"},
      {"a link to the folder", "T:\\linked"},
      {"a folder whose files are hard links of the source files", "T:\\hard"},
      {"a folder whose file links to a source file", "T:\\soft"},
      {"a folder whose file links to another source file", "T:\\cross"},
  };
  const std::string big(300000, 'x');
  dir_.write("src/a.tesk", "point 1\r\n");
  dir_.write("src/" + kMeasureUtf8 + ".tesk", big);
  dir_.write("src/sub/keep.tesk", "keep");
  ASSERT_EQ(0, ::symlink(dir_.file("src").c_str(), dir_.file("linked").c_str()));
  ASSERT_EQ(0, ::mkdir(dir_.file("hard").c_str(), 0700));
  ASSERT_EQ(0, ::link(dir_.file("src/a.tesk").c_str(), dir_.file("hard/a.tesk").c_str()));
  ASSERT_EQ(0, ::mkdir(dir_.file("soft").c_str(), 0700));
  ASSERT_EQ(0, ::symlink(dir_.file("src/" + kMeasureUtf8 + ".tesk").c_str(),
                         dir_.file("soft/" + kMeasureUtf8 + ".tesk").c_str()));
  ASSERT_EQ(0, ::mkdir(dir_.file("cross").c_str(), 0700));
  ASSERT_EQ(0, ::symlink(("../src/" + kMeasureUtf8 + ".tesk").c_str(), dir_.file("cross/a.tesk").c_str()));
  for (const Case& c : cases) {
    for (int failIfExists : {0, 1}) {
      SCOPED_TRACE(std::string(c.what) + (failIfExists ? ", fail if exists" : ", replacing"));
      DWORD error = 0;
      CString message;
      EXPECT_FALSE(NvxDirectoryCopy("T:\\src", c.target, failIfExists, &error, &message));
      EXPECT_EQ(87u, error);
      EXPECT_NE(CString::npos, message.find("Nothing copied")) << message;
      EXPECT_EQ("point 1\r\n", dir_.read("src/a.tesk"));
      EXPECT_EQ(big, dir_.read("src/" + kMeasureUtf8 + ".tesk"));
      EXPECT_EQ("keep", dir_.read("src/sub/keep.tesk"));
      EXPECT_FALSE(std::filesystem::exists(dir_.file("src/new"))) << "no folder made";
      EXPECT_FALSE(std::filesystem::exists(dir_.file("src/sub/new")));
      EXPECT_FALSE(std::filesystem::exists(dir_.file("src/sub/a.tesk")));
    }
  }
  DWORD error = 0;
  EXPECT_TRUE(NvxDirectoryCopy("T:\\src", "T:\\srcCopy", 0, &error, nullptr)) << "a name that only begins alike is no subfolder";
  EXPECT_EQ(big, dir_.read("srcCopy/" + kMeasureUtf8 + ".tesk"));
}

// A link at a target name to a file outside both folders is replaced by the copy; the file
// it names stays as it was.
TEST_F(NvxDirectoryOperationsTest, ALinkAtATargetNameIsReplacedNeverWrittenThrough) {
  dir_.write("src/a.tesk", "AAA");
  dir_.write("src/b.tesk", "BBB");
  dir_.write("outside/victim.tesk", "keep");
  ASSERT_EQ(0, ::mkdir(dir_.file("dst").c_str(), 0700));
  ASSERT_EQ(0, ::symlink("../outside/victim.tesk", dir_.file("dst/a.tesk").c_str()));
  DWORD error = 9;
  CString message;
  EXPECT_TRUE(NvxDirectoryCopy("T:\\src", "T:\\dst", 0, &error, &message)) << message;
  EXPECT_EQ(0u, error);
  EXPECT_EQ("keep", dir_.read("outside/victim.tesk"));
  EXPECT_FALSE(std::filesystem::is_symlink(dir_.file("dst/a.tesk")));
  EXPECT_EQ("AAA", dir_.read("dst/a.tesk"));
  EXPECT_EQ("BBB", dir_.read("dst/b.tesk"));
}

// What the copy cannot take is found before anything is written: a name in GBK bytes beside
// its UTF-8 twin (its text, all the caller names files by, leads to the twin), a FIFO. The
// message names the file and says why.
TEST_F(NvxDirectoryOperationsTest, ASourceTheCopyCannotTakeStopsItBeforeAnythingIsWritten) {
  struct Case {
    const char* what;
    std::function<void(testsupport::TempDir&)> make;
    DWORD error;
    CString named;
    CString reason;
  };
  const Case cases[] = {
      {"a name in GBK bytes beside its UTF-8 twin",
       [](testsupport::TempDir& d) { d.write("src/" + std::string(kMeasure) + ".tesk", "x"); }, 123,
       "T:\\src\\" + kMeasure + ".tesk",
       "its name is in GBK bytes and reads as the name of another file of the folder, in UTF-8"},
      {"a FIFO", [](testsupport::TempDir& d) { ::mkfifo(d.file("src/pipe.tesk").c_str(), 0600); }, 87,
       "T:\\src\\pipe.tesk", "it is a FIFO, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    platform::fs::ScopedDrive drive('T', dir.path());
    dir.write("src/a.tesk", "a");
    dir.write("src/" + kMeasureUtf8 + ".tesk", "b");
    dir.write("src/c.tesk", "c");
    c.make(dir);
    DWORD error = 0;
    CString message;
    EXPECT_FALSE(NvxDirectoryCopy("T:\\src", "T:\\copy", 0, &error, &message));
    EXPECT_EQ(c.error, error);
    EXPECT_EQ("cannot copy " + c.named + ": " + c.reason, message);
    EXPECT_FALSE(std::filesystem::exists(dir.file("copy"))) << "nothing made";
  }
}

// A source file that cannot be read: the message names it and gives the system's reason.
TEST_F(NvxDirectoryOperationsTest, AnUnreadableSourceIsNamedWithTheRealReason) {
  dir_.write("src/a.tesk", "a");
  dir_.write("src/locked.tesk", "secret");
  std::string why;
  ASSERT_TRUE(testsupport::handOverToUnprivileged(dir_.path(), &why)) << why;
  ASSERT_EQ(0, ::chmod(dir_.file("src/locked.tesk").c_str(), 0));
  const testsupport::UnprivilegedRun run = testsupport::runUnprivileged([&] {
    platform::fs::ScopedDrive drive('T', dir_.path());
    DWORD error = 0;
    CString message;
    if (NvxDirectoryCopy("T:\\src", "T:\\copy", 0, &error, &message)) return std::string("an unreadable file was copied");
    const CString expected = "cannot open T:\\src\\locked.tesk: Permission denied";
    if (message != expected || error != 5) return "error " + std::to_string(error) + ", message " + message;
    return std::string();
  });
  if (!run.ran) GTEST_SKIP() << "no unprivileged user to run the copy as";
  EXPECT_EQ("", run.failures);
}

// A bind mount shows the source folder under another path on its device and inode.
TEST_F(NvxDirectoryOperationsTest, ACopyIntoABindMountOfItsSourceIsRefused) {
  dir_.write("src/a.tesk", "point 1\r\n");
  ASSERT_EQ(0, ::mkdir(dir_.file("mnt").c_str(), 0700));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(dir_.file("src").c_str(), dir_.file("mnt").c_str(), nullptr, MS_BIND, nullptr) != 0)
      ::_exit(3);
    DWORD error = 0;
    const int copied = NvxDirectoryCopy("T:\\src", "T:\\mnt", 0, &error, nullptr);
    const bool kept = dir_.read("src/a.tesk") == "point 1\r\n";
    ::_exit(copied == 0 && error == 87 && kept ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(3, WEXITSTATUS(status)) << "the test needs a private mount namespace (root)";
  EXPECT_EQ(0, WEXITSTATUS(status));
  EXPECT_EQ("point 1\r\n", dir_.read("src/a.tesk"));
}

TEST_F(NvxDirectoryOperationsTest, RemoveDeletesTheFilesAndFailsOnASubfolder) {
  dir_.write("full/a.tesk", "a");
  dir_.write("full/" + kMeasureUtf8 + ".tesk", "b");
  dir_.write("full/sub/c.tesk", "c");
  DWORD error = 0;
  CString message;
  EXPECT_FALSE(NvxDirectoryRemove("T:\\full", &error, &message));
  EXPECT_EQ(145u, error);
  EXPECT_FALSE(message.empty());
  EXPECT_FALSE(std::filesystem::exists(dir_.file("full/a.tesk")));
  EXPECT_TRUE(std::filesystem::exists(dir_.file("full/sub/c.tesk")));
  std::filesystem::remove_all(dir_.file("full/sub"));
  EXPECT_TRUE(NvxDirectoryRemove("T:\\full\\", &error, &message));
  EXPECT_EQ(0u, error);
  EXPECT_FALSE(std::filesystem::exists(dir_.file("full")));
}

// A folder named by a link (with or without the closing backslash): the link is removed and
// answers success; the folder behind it and its files stay.
TEST_F(NvxDirectoryOperationsTest, RemoveThroughAFolderLinkRemovesTheLinkAndKeepsTheFilesBehindIt) {
  for (const char* named : {"T:\\r\\lnk", "T:\\r\\lnk\\"}) {
    SCOPED_TRACE(named);
    dir_.write("real/x.tesk", "kept");
    std::filesystem::create_directories(dir_.file("r"));
    std::filesystem::create_directory_symlink(dir_.file("real"), dir_.file("r/lnk"));
    DWORD error = 9;
    CString message = "before";
    EXPECT_TRUE(NvxDirectoryRemove(named, &error, &message)) << message;
    EXPECT_EQ(0u, error);
    EXPECT_TRUE(message.empty()) << message;
    EXPECT_FALSE(std::filesystem::is_symlink(std::filesystem::symlink_status(dir_.file("r/lnk"))));
    EXPECT_EQ("kept", dir_.read("real/x.tesk"));
  }
}

// What is no folder cannot be removed as one: the call fails with the system's answer for the
// name (a name that is there but no folder: 267, the folder name is invalid; nothing there,
// also behind a link: 3, the path is not found), and what stands there stays.
TEST_F(NvxDirectoryOperationsTest, RemoveOfWhatIsNoFolderAnswersTheSystemsCodeAndKeepsIt) {
  dir_.write("real.tesk", "kept");
  dir_.write("r/plain.tesk", "plain");
  std::filesystem::create_symlink(dir_.file("real.tesk"), dir_.file("r/file"));
  std::filesystem::create_symlink(dir_.file("gone"), dir_.file("r/nothing"));
  ASSERT_EQ(::mkfifo(dir_.file("r/pipe").c_str(), 0600), 0);
  const struct {
    const char* named;
    DWORD code;
  } cases[] = {
      {"T:\\r\\plain.tesk", platform::fs::kErrorDirectory},   {"T:\\r\\plain.tesk\\", platform::fs::kErrorDirectory},
      {"T:\\r\\pipe", platform::fs::kErrorDirectory},         {"T:\\r\\file", platform::fs::kErrorDirectory},
      {"T:\\r\\file\\", platform::fs::kErrorDirectory},     {"T:\\r\\nothing", platform::fs::kErrorPathNotFound},
      {"T:\\r\\nothing\\", platform::fs::kErrorPathNotFound}, {"T:\\r\\missing", platform::fs::kErrorPathNotFound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    DWORD error = 0;
    CString message;
    EXPECT_FALSE(NvxDirectoryRemove(c.named, &error, &message));
    EXPECT_EQ(error, c.code);
    EXPECT_FALSE(message.empty());
  }
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(dir_.file("r/file"))));
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(dir_.file("r/nothing"))));
  EXPECT_EQ("kept", dir_.read("real.tesk"));
  EXPECT_EQ("plain", dir_.read("r/plain.tesk"));
  struct stat pipe {};
  ASSERT_EQ(::lstat(dir_.file("r/pipe").c_str(), &pipe), 0);
  EXPECT_TRUE(S_ISFIFO(pipe.st_mode));
}

// On this disk "a\b.tesk" is one file name, beside a subfolder "a" holding "b.tesk": every
// folder operation takes the name as one name and never reaches into the subfolder.
TEST_F(NvxDirectoryOperationsTest, ANameHoldingABackslashIsOneNameNeverASubfolderPath) {
  const auto make = [this](const std::string& folder) {
    dir_.write(folder + "/a\\b.tesk", "the name with a backslash");
    dir_.write(folder + "/a/b.tesk", "the subfolder's file");
  };
  DWORD error = 9;
  CString message;

  make("count");
  EXPECT_EQ(1u, NvxFileCount("T:\\count\\*.tesk", &error, &message));
  EXPECT_EQ(0u, error);

  make("copy");
  EXPECT_TRUE(NvxDirectoryCopy("T:\\copy", "T:\\copied", 0, &error, &message)) << message;
  EXPECT_EQ("the name with a backslash", dir_.read("copied/a\\b.tesk"));
  EXPECT_FALSE(std::filesystem::exists(dir_.file("copied/a"))) << "no subfolder is copied";

  make("remove");
  EXPECT_FALSE(NvxDirectoryRemove("T:\\remove", &error, &message));
  EXPECT_EQ(145u, error) << "the subfolder stays, so the folder does";
  EXPECT_FALSE(std::filesystem::exists(dir_.file("remove/a\\b.tesk")));
  EXPECT_EQ("the subfolder's file", dir_.read("remove/a/b.tesk"));

  make("busy");
  {
    LockingProcess holder(dir_.file("busy/a\\b.tesk"), dir_.file("release-name"));
    ASSERT_TRUE(holder.locked());
    EXPECT_EQ(1, NvxFileInUse("T:\\busy\\*.tesk", &error, &message));
  }
  {
    LockingProcess holder(dir_.file("busy/a/b.tesk"), dir_.file("release-subfolder"));
    ASSERT_TRUE(holder.locked());
    EXPECT_EQ(0, NvxFileInUse("T:\\busy\\*.tesk", &error, &message)) << "the subfolder's file is no file of the folder";
  }
}

// A folder whose own name holds a backslash, named by text that can only lead to it, is
// searched as that folder: never split again into a folder x and its subfolder y.
TEST_F(NvxDirectoryOperationsTest, AFolderWhoseNameHoldsABackslashIsSearchedAsOneFolder) {
  dir_.write("x\\y/4.tesk", "4");
  dir_.write("x\\y/5.tesk", "5");
  DWORD error = 9;
  CString message;
  EXPECT_EQ(2u, NvxFileCount("T:\\x\\y\\*.tesk", &error, &message)) << message;
  EXPECT_EQ(0u, error);
  EXPECT_TRUE(NvxDirectoryCopy("T:\\x\\y", "T:\\copied", 0, &error, &message)) << message;
  EXPECT_EQ("4", dir_.read("copied/4.tesk"));
  EXPECT_EQ("5", dir_.read("copied/5.tesk"));
}

// A folder a program of code page 936 named holds GBK bytes ("测乗" ends in 0x81 0x5C): its
// text finds it for every folder operation.
TEST_F(NvxDirectoryOperationsTest, AFolderNamedInGbkBytesIsFoundByItsText) {
  const std::string gbk = "\xb2\xe2\x81\x5c";  // 测乗
  const auto make = [&](const std::string& parent) {
    dir_.write(parent + "/" + gbk + "/a.tesk", "a");
    dir_.write(parent + "/" + gbk + "/" + kMeasureUtf8 + ".tesk", "b");
  };
  DWORD error = 9;
  CString message;

  make("count");
  EXPECT_EQ(2u, NvxFileCount("T:\\count\\" + gbk + "\\*.tesk", &error, &message));
  EXPECT_EQ(0u, error) << message;
  {
    LockingProcess holder(dir_.file("count/" + gbk + "/a.tesk"), dir_.file("release"));
    ASSERT_TRUE(holder.locked());
    EXPECT_EQ(1, NvxFileInUse("T:\\count\\" + gbk + "\\*.tesk", &error, &message));
  }

  make("copy");
  EXPECT_TRUE(NvxDirectoryCopy("T:\\copy\\" + gbk, "T:\\copied", 0, &error, &message)) << message;
  EXPECT_EQ("a", dir_.read("copied/a.tesk"));
  EXPECT_EQ("b", dir_.read("copied/" + kMeasureUtf8 + ".tesk"));

  make("remove");
  EXPECT_TRUE(NvxDirectoryRemove("T:\\remove\\" + gbk, &error, &message)) << message;
  EXPECT_FALSE(std::filesystem::exists(dir_.file("remove/" + gbk)));
}

// Count and in-use never leave out a name the engine's text cannot give back: one GBK cannot
// hold (😀), one in GBK bytes (测) whose text is no UTF-8 path. Such a file is counted, and
// when another program holds it, the folder is in use.
TEST_F(NvxDirectoryOperationsTest, CountAndInUseTakeEveryNameTheDiskHolds) {
  dir_.write("src/a.tesk", "a");
  dir_.write("src/\xF0\x9F\x98\x80.tesk", "outside GBK");
  dir_.write("src/\xB2\xE2.tesk", "no UTF-8");
  DWORD error = 9;
  CString message;
  EXPECT_EQ(3u, NvxFileCount("T:\\src\\*.tesk", &error, &message));
  for (const char* locked : {"src/\xF0\x9F\x98\x80.tesk", "src/\xB2\xE2.tesk"}) {
    SCOPED_TRACE(locked);
    LockingProcess holder(dir_.file(locked), dir_.file(std::string("release-") + std::to_string(locked[4] & 0xFF)));
    ASSERT_TRUE(holder.locked());
    EXPECT_EQ(1, NvxFileInUse("T:\\src\\*.tesk", &error, &message));
  }
}

// Names as a Chinese Windows machine leaves them, in GBK bytes (测 B2 E2; 乗 81 5C, whose second
// byte is a backslash), in a folder named in UTF-8 and in one named in GBK bytes: each is
// listed by its text and its bytes, counted, and copied byte for byte; so is a name GBK cannot
// hold.
TEST_F(NvxDirectoryOperationsTest, NamesInGbkBytesAreListedCountedAndCopied) {
  const struct {
    const char* what;
    std::string folder;
    std::string name;
    CString text;
  } rows[] = {
      {"测 in a UTF-8 folder", "src", "\xB2\xE2.tesk", "\xB2\xE2.tesk"},
      {"乗 in a UTF-8 folder", "src", "\x81\x5C.tesk", "\x81\x5C.tesk"},
      {"测 in the GBK folder 乗", "\x81\x5C", "\xB2\xE2.tesk", "\xB2\xE2.tesk"},
      {"😀 in a UTF-8 folder", "src", "\xF0\x9F\x98\x80.tesk", "?.tesk"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    testsupport::TempDir dir;
    platform::fs::ScopedDrive drive('T', dir.path());
    const std::string file = dir.write(row.folder + "/" + row.name, row.what);
    dir.write(row.folder + "/a.tesk", "a");
    const CString folder = "T:\\" + row.folder;
    CNvxFileList list(folder + "\\*.tesk", 0, 0, 1);
    ASSERT_EQ(2u, list.Size());
    const CNvxFindData* found = list[0]->GetDiskPath() == file ? list[0] : list[1];
    EXPECT_EQ(file, found->GetDiskPath());
    EXPECT_EQ(folder + "\\" + row.text, found->GetFullFilename());
    DWORD error = 9;
    CString message;
    EXPECT_EQ(2u, NvxFileCount(folder + "\\*.tesk", &error, &message));
    EXPECT_TRUE(NvxDirectoryCopy(folder, "T:\\copy", 0, &error, &message)) << message;
    EXPECT_EQ(row.what, dir.read("copy/" + row.name));
    EXPECT_EQ("a", dir.read("copy/a.tesk"));
  }
}

// What stands where the copy would go, and what the copy cannot take, is named.
TEST_F(NvxDirectoryOperationsTest, ACopyNamesWhatStopsIt) {
  dir_.write("src/a.tesk", "a");
  dir_.write("file", "a file where the folder would go");
  DWORD error = 0;
  CString message;
  EXPECT_FALSE(NvxDirectoryCopy("T:\\src", "T:\\file", 0, &error, &message));
  EXPECT_EQ(183u, error);
  EXPECT_EQ("cannot copy folder T:\\src to T:\\file: a file of that name exists", message);
  EXPECT_EQ("a file where the folder would go", dir_.read("file"));

  ASSERT_EQ(0, ::symlink("gone.tesk", dir_.file("src/dangling.tesk").c_str()));
  EXPECT_FALSE(NvxDirectoryCopy("T:\\src", "T:\\copy", 0, &error, &message));
  EXPECT_EQ(2u, error);
  EXPECT_EQ("cannot copy T:\\src\\dangling.tesk: it is a link to a file that does not exist", message);
  EXPECT_FALSE(std::filesystem::exists(dir_.file("copy"))) << "nothing made";
}

// A move to another file system that cannot copy a FIFO in the folder answers why (no regular
// file, not "file not found"), names the folders as the caller named them, and keeps the source.
TEST_F(NvxDirectoryOperationsTest, AMoveToAnotherFileSystemNamesTheFoldersAndAnswersItsOwnError) {
  testsupport::SmallTmpfs other(dir_.file("other"), "size=64k");
  if (!other.mounted()) GTEST_SKIP() << "no tmpfs of our own: " << other.why();
  dir_.write("src/a.tesk", "a");
  testsupport::makeFifo(dir_.file("src/pipe"));
  DWORD error = 0;
  CString message;
  EXPECT_FALSE(NvxDirectoryMove("T:\\src", "T:\\other\\moved", &error, &message));
  EXPECT_EQ(87u, error) << message;
  EXPECT_NE(message.find("T:\\src"), std::string::npos) << message;
  EXPECT_EQ(message.find(dir_.path()), std::string::npos) << "a machine path: " << message;
  EXPECT_EQ("a", dir_.read("src/a.tesk"));
  EXPECT_FALSE(std::filesystem::exists(dir_.file("other/moved")));
}

TEST_F(NvxDirectoryOperationsTest, MoveOnOneFileSystemRenamesAndNeverReplaces) {
  dir_.write("src/a.tesk", "a");
  dir_.write("taken/x", "x");
  DWORD error = 0;
  EXPECT_FALSE(NvxDirectoryMove("T:\\src", "T:\\taken", &error, nullptr));
  EXPECT_NE(0u, error);
  EXPECT_TRUE(NvxDirectoryMove("T:\\src\\", "T:\\" + kMeasure, &error, nullptr));
  EXPECT_EQ("a", dir_.read(kMeasureUtf8 + "/a.tesk"));
}

TEST_F(NvxDirectoryOperationsTest, AMoveBetweenTmpfsAndDiskLosesNothing) {
  dir_.write(kMeasureUtf8 + "/a.tesk", "point 1\r\n");
  dir_.write(kMeasureUtf8 + "/sub/deep/b.tesk", "point 2\r\n");
  dir_.write(kMeasureUtf8 + "/empty/.keep", "");
  ASSERT_EQ(0, ::symlink("sub/deep/b.tesk", dir_.file(kMeasureUtf8 + "/link").c_str()));
  // Windows' move across volumes keeps each file's last-write time.
  const struct timespec surveyed[2] = {{1577934245, 0}, {1577934245, 0}};  // 2020-01-02 03:04:05 UTC
  for (const char* file : {"/a.tesk", "/sub/deep/b.tesk"})
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, dir_.file(kMeasureUtf8 + file).c_str(), surveyed, AT_SYMLINK_NOFOLLOW));
  ASSERT_EQ(0, ::mkdir(dir_.file("mount").c_str(), 0700));
  const std::string output =
      commandOutput(std::string(MOVE_PROBE) + " '" + dir_.file(kMeasureUtf8) + "' '" + dir_.file("mount") + "' '" + dir_.file("back") + "'");
  ASSERT_NE("no private tmpfs\n", output) << "the probe needs a private mount namespace (root)";
  EXPECT_EQ(
      "there 1 0\n"
      "d empty\n"
      "d sub\n"
      "d sub/deep\n"
      "f a.tesk point 1\r\n\n"
      "f empty/.keep \n"
      "f sub/deep/b.tesk point 2\r\n\n"
      "l link -> sub/deep/b.tesk\n"
      "back 1 0\n",
      output);
  EXPECT_FALSE(std::filesystem::exists(dir_.file(kMeasureUtf8))) << "the source went after the complete copy";
  EXPECT_EQ("point 2\r\n", dir_.read("back/sub/deep/b.tesk"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.file("back/link")));
  EXPECT_TRUE(std::filesystem::exists(dir_.file("back/empty/.keep")));
  for (const char* file : {"back/a.tesk", "back/sub/deep/b.tesk"}) {
    struct stat st {};
    ASSERT_EQ(0, ::stat(dir_.file(file).c_str(), &st));
    EXPECT_EQ(1577934245, st.st_mtim.tv_sec) << file << " lost its last-write time";
  }
}

}  // namespace

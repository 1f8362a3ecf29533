#include "data-exchange/application/fileutil/FileTree.h"

#include "platform/fs/DriveMap.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <functional>
#include <optional>
#include <utility>

namespace fileutil {
namespace {

using platform::fs::ScopedDrive;

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool isLink(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool isFifo(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

class FileTreeTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::prompt::setPort(&prompt); }
  void TearDown() override { platform::prompt::setPort(nullptr); }
  testsupport::TempDir dir;
  ScopedDrive drive{'D', dir.path()};
  platform::prompt::ScriptedPrompt prompt;
};

TEST_F(FileTreeTest, DeleteTreeRemovesAFolderButNeverFollowsALinkNorDeletesADriveRoot) {
  testsupport::TempDir outside;
  outside.write("keep/precious.tesk", "x");
  dir.write("jobs/a/b.tesk", "1");
  ASSERT_EQ(::symlink((outside.path() + "/keep").c_str(), (dir.path() + "/jobs/link").c_str()), 0);
  EXPECT_TRUE(DeleteTree("D:\\jobs"));
  EXPECT_FALSE(exists(dir.path() + "/jobs"));
  EXPECT_TRUE(exists(outside.path() + "/keep/precious.tesk"));
  dir.write("x.tesk", "1");
  EXPECT_FALSE(DeleteTree("D:\\"));
  EXPECT_FALSE(DeleteTree("D:"));
  EXPECT_TRUE(exists(dir.path() + "/x.tesk"));
  EXPECT_FALSE(DeleteTree("D:\\x.tesk"));  // a file is no folder
}

// A folder holding a job another program has open stays whole: the job is never deleted
// under it.
TEST_F(FileTreeTest, DeleteTreeKeepsAFolderHoldingAFileAnotherProgramHolds) {
  dir.write("jobs/a.tesk", "1");
  dir.write("jobs/open/b.tesk", "2");
  platform::fs::testing::HeldByAnotherProgram held(dir.path() + "/jobs/open/b.tesk");
  ASSERT_TRUE(held.holds());
  EXPECT_FALSE(DeleteTree("D:\\jobs"));
  EXPECT_EQ(dir.read("jobs/a.tesk"), "1");
  EXPECT_EQ(dir.read("jobs/open/b.tesk"), "2");
}

TEST_F(FileTreeTest, MakeFolderTree) {
  EXPECT_TRUE(MakeFolderTree("C:"));
  EXPECT_TRUE(MakeFolderTree("C:\\"));
  EXPECT_FALSE(MakeFolderTree("Jobs"));
  EXPECT_TRUE(MakeFolderTree("D:\\测量\\2004\\June"));
  EXPECT_TRUE(exists(dir.path() + "/测量/2004/June"));
  EXPECT_TRUE(MakeFolderTree("D:\\测量\\2004\\June"));
}

TEST_F(FileTreeTest, MakeFolderTreeMakesNothingForADriveWhoseFolderIsGone) {
  platform::fs::ScopedDrive card('E', dir.path() + "/card", true);
  EXPECT_FALSE(MakeFolderTree("E:\\Jobs\\2004"));
  EXPECT_FALSE(exists(dir.path() + "/card"));
}

TEST_F(FileTreeTest, CopyOneFileAsksBeforeReplacing) {
  dir.write("src/a.tesk", "new");
  dir.write("dst/a.tesk", "old");
  prompt.queue(platform::prompt::Answer::No);
  EXPECT_TRUE(CopyOneFile({}, "D:\\src\\a.tesk", "D:\\dst\\", 2, false));
  EXPECT_EQ(dir.read("dst/a.tesk"), "old");
  prompt.queue(platform::prompt::Answer::Cancel);
  EXPECT_FALSE(CopyOneFile({}, "D:\\src\\a.tesk", "D:\\dst\\", 2, false));
  prompt.queue(platform::prompt::Answer::Yes);
  EXPECT_TRUE(CopyOneFile({}, "D:\\src\\a.tesk", "D:\\dst\\a.tesk", 1, false));
  EXPECT_EQ(dir.read("dst/a.tesk"), "new");
  EXPECT_FALSE(exists(dir.path() + "/src/a.tesk"));  // moved
  EXPECT_EQ(prompt.shownIds(), (std::vector<unsigned>{355, 355, 355}));
}

// The temporary copy a driver made of a file it sends goes once copied, unless another
// program holds it: then it is kept, as the one removal keeps every held file.
TEST_F(FileTreeTest, CopyOneFileRemovesItsTemporarySourceUnlessAnotherProgramHoldsIt) {
  const struct {
    const char* name;
    bool held;
  } cases[] = {{"free.tesk", false}, {"held.tesk", true}};
  ::mkdir((dir.path() + "/dst").c_str(), 0755);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string temporary = dir.write(std::string("tmp/") + c.name, "sent");
    std::optional<platform::fs::testing::HeldByAnotherProgram> holder;
    if (c.held) {
      holder.emplace(temporary);
      ASSERT_TRUE(holder->holds());
    }
    EXPECT_TRUE(CopyOneFile({}, "D:\\tmp\\" + std::string(c.name), "D:\\dst\\", 2 + 4, false));
    EXPECT_EQ(dir.read(std::string("dst/") + c.name), "sent");
    EXPECT_EQ(exists(temporary), c.held);
  }
}

// What stands at the target name: a link is replaced by the copy once the user answers Yes
// to replacing it (the file it names stays as it was); a FIFO, the source itself (under its
// own name or a hard link) and a file another program of the suite holds open are refused
// before any question, with a message that names the file and says why.
TEST_F(FileTreeTest, CopyOneFileReplacesALinkButNeverWritesThroughItNorIntoAFifoOrTheSource) {
  testsupport::TempDir outside;
  const std::string victim = outside.write("victim.txt", "keep");
  dir.write("src/a.tesk", "new");
  dir.write("src/b.tesk", "bbb");
  ::mkdir((dir.path() + "/dst").c_str(), 0700);
  ASSERT_EQ(::symlink(victim.c_str(), (dir.path() + "/dst/a.tesk").c_str()), 0);
  prompt.queue(platform::prompt::Answer::Yes);
  EXPECT_TRUE(CopyOneFile({}, "D:\\src\\a.tesk", "D:\\dst\\", 2, false));
  EXPECT_EQ(outside.read("victim.txt"), "keep");
  EXPECT_FALSE(isLink(dir.path() + "/dst/a.tesk"));
  EXPECT_EQ(dir.read("dst/a.tesk"), "new");

  ASSERT_EQ(::mkfifo((dir.path() + "/dst/b.tesk").c_str(), 0600), 0);
  ASSERT_EQ(::link((dir.path() + "/src/b.tesk").c_str(), (dir.path() + "/src/hard.tesk").c_str()), 0);
  const std::string held = dir.write("dst/held.tesk", "another program's");
  const platform::fs::testing::HeldByAnotherProgram otherProgram(held);
  ASSERT_TRUE(otherProgram.holds());
  const struct {
    const char* source;
    const char* target;
    const char* reason;
  } refusals[] = {
      {"D:\\src\\b.tesk", "D:\\dst\\b.tesk", "it is a FIFO, not a regular file"},
      {"D:\\src\\b.tesk", "D:\\src\\hard.tesk", "it is a file this operation reads"},
      {"D:\\src\\b.tesk", "D:\\src\\b.tesk", "it is a file this operation reads"},
      {"D:\\src\\b.tesk", "D:\\dst\\held.tesk", "it is open in another program"},
  };
  for (const auto& r : refusals) {
    prompt.clear();
    EXPECT_FALSE(CopyOneFile({}, r.source, r.target, 2, false)) << r.target;
    ASSERT_EQ(prompt.shownIds(), (std::vector<unsigned>{234})) << r.target << ": refused without a question";
    const std::string text = prompt.shown().back().text;
    EXPECT_NE(text.find(std::string("cannot write ") + r.target + ": " + r.reason), std::string::npos) << text;
  }
  EXPECT_EQ(dir.read("src/b.tesk"), "bbb");
  EXPECT_EQ(dir.read("dst/held.tesk"), "another program's");
  EXPECT_TRUE(isFifo(dir.path() + "/dst/b.tesk"));
  ASSERT_EQ(::mkfifo((dir.path() + "/src/pipe.tesk").c_str(), 0600), 0);
  EXPECT_FALSE(CopyOneFile({}, "D:\\src\\pipe.tesk", "D:\\dst\\", 2, false));
}

// A 28-byte BIG.mdt on a disk that holds no 200,000-byte file: answering Yes to replacing it
// keeps it whole, and the message names the file and the real reason.
TEST_F(FileTreeTest, ReplacingOnAFullDiskKeepsTheOldFileAndSaysWhichAndWhy) {
  const std::string old(28, 'o');
  dir.write("src/BIG.mdt", std::string(200000, 'z'));
  dir.write("card/BIG.mdt", old);
  for (bool memoryCard : {false, true}) {
    prompt.clear();
    prompt.queue(platform::prompt::Answer::Yes);
    bool copied = true;
    {
      testsupport::FileSizeLimit full(65536);
      ASSERT_TRUE(full.ok());
      copied = CopyOneFile({}, "D:\\src\\BIG.mdt", "D:\\card\\", 2, memoryCard);
    }
    EXPECT_FALSE(copied);
    EXPECT_EQ(dir.read("card/BIG.mdt"), old);
    EXPECT_EQ(dir.read("src/BIG.mdt").size(), 200000u);
    ASSERT_EQ(prompt.shownIds(), (std::vector<unsigned>{355, memoryCard ? 414u : 234u}));
    const std::string text = prompt.shown().back().text;
    EXPECT_NE(text.find("cannot write D:\\card\\BIG.mdt: File too large"), std::string::npos) << text;
  }
}

TEST_F(FileTreeTest, CopyOneFileWithoutMediumTellsTheDrive) {
  dir.write("src/a.tesk", "x");
  int told = -1;
  EXPECT_FALSE(CopyOneFile([&](int d) { told = d; }, "D:\\src\\a.tesk", "D:\\missing\\a.tesk", 2, false));
  EXPECT_EQ(told, 3);
  EXPECT_EQ(prompt.shownIds(), (std::vector<unsigned>{317}));
}

// A move onto a full memory card on a device of its own (the move copies there, then removes
// its source): nothing is left on the card and the source stays.
TEST_F(FileTreeTest, MoveOntoAFullCardLeavesNothingThereAndKeepsTheSource) {
  const std::string big(25000, 'z');
  dir.write("src/big.tesk", big);
  testsupport::SmallTmpfs card(dir.path() + "/card", "size=16k");
  ASSERT_TRUE(card.mounted()) << "no tmpfs of our own: " << card.why();
  EXPECT_FALSE(CopyOneFile({}, "D:\\src\\big.tesk", "D:\\card\\", 1, true));
  EXPECT_EQ(prompt.shownIds(), (std::vector<unsigned>{414}));
  EXPECT_FALSE(exists(dir.path() + "/card/big.tesk"));
  EXPECT_EQ(dir.read("src/big.tesk"), big);
}

// Every move and folder copy the view starts, each read back from the disk: what was moved is
// at its target and gone from its source; what was refused says which file and why, once, and
// leaves both sides as they were. A file another program holds (its flock) never moves, on
// one device or onto another.
TEST_F(FileTreeTest, EveryMoveShowsItsResultAndLeavesTheDiskAsItSays) {
  testsupport::SmallTmpfs other(dir.path() + "/other", "size=1m");
  ASSERT_TRUE(other.mounted()) << "no tmpfs of our own: " << other.why();
  using Files = std::vector<std::pair<std::string, std::string>>;  // file, its bytes ("" gone)
  const struct {
    const char* what;
    Files before;
    const char* folder;  // a folder made before, or none
    const char* held;  // a file another program holds, or none
    std::function<bool()> run;
    bool result;
    const char* says;  // the message's reason, or none shown
    Files after;
  } cases[] = {
      {"a file move", {{"m1/a.tesk", "A"}}, "m1to", nullptr,
       [] { return CopyOneFile({}, "D:\\m1\\a.tesk", "D:\\m1to\\", 1, false); }, true, nullptr,
       {{"m1/a.tesk", ""}, {"m1to/a.tesk", "A"}}},
      {"a file move onto another device", {{"m2/a.tesk", "A"}}, nullptr, nullptr,
       [] { return CopyOneFile({}, "D:\\m2\\a.tesk", "D:\\other\\", 1, false); }, true, nullptr,
       {{"m2/a.tesk", ""}, {"other/a.tesk", "A"}}},
      {"a held file move", {{"m3/held.tesk", "H"}}, "m3to", "m3/held.tesk",
       [] { return CopyOneFile({}, "D:\\m3\\held.tesk", "D:\\m3to\\", 1, false); }, false,
       "D:\\m3\\held.tesk is open in another program", {{"m3/held.tesk", "H"}, {"m3to/held.tesk", ""}}},
      {"a held file move onto another device", {{"m4/held.tesk", "H"}}, nullptr, "m4/held.tesk",
       [] { return CopyOneFile({}, "D:\\m4\\held.tesk", "D:\\other\\", 1, false); }, false,
       "D:\\m4\\held.tesk is open in another program", {{"m4/held.tesk", "H"}, {"other/held.tesk", ""}}},
      {"a folder move", {{"f1/jobs/a.tesk", "A"}, {"f1/jobs/sub/b.frt", "B"}}, nullptr, nullptr,
       [] { return CopyTree({}, "D:\\f1\\jobs", "D:\\f1to", 1, false); }, true, nullptr,
       {{"f1/jobs/a.tesk", ""}, {"f1to/jobs/a.tesk", "A"}, {"f1to/jobs/sub/b.frt", "B"}}},
      {"a folder move onto another device", {{"f2/jobs/a.tesk", "A"}}, nullptr, nullptr,
       [] { return CopyTree({}, "D:\\f2\\jobs", "D:\\other", 1, false); }, true, nullptr,
       {{"f2/jobs/a.tesk", ""}, {"other/jobs/a.tesk", "A"}}},
      {"a folder move holding a held file", {{"f3/jobs/a.tesk", "A"}, {"f3/jobs/held.tesk", "H"}}, nullptr, "f3/jobs/held.tesk",
       [] { return CopyTree({}, "D:\\f3\\jobs", "D:\\f3to", 1, false); }, false,
       "D:\\f3\\jobs\\held.tesk is open in another program",
       {{"f3/jobs/held.tesk", "H"}, {"f3to/jobs/a.tesk", "A"}, {"f3to/jobs/held.tesk", ""}}},
      {"a folder copy onto a file of its name", {{"f4/jobs/a.tesk", "A"}, {"f4to/jobs", "a file"}}, nullptr, nullptr,
       [] { return CopyTree({}, "D:\\f4\\jobs", "D:\\f4to", 2, false); }, false,
       "D:\\f4to\\jobs is a file, not a folder", {{"f4/jobs/a.tesk", "A"}, {"f4to/jobs", "a file"}}},
      {"a folder move onto a file of its name", {{"f5/jobs/a.tesk", "A"}, {"f5to/jobs", "a file"}}, nullptr, nullptr,
       [] { return CopyTree({}, "D:\\f5\\jobs", "D:\\f5to", 1, false); }, false,
       "cannot move D:\\f5\\jobs to D:\\f5to\\jobs: D:\\f5to\\jobs is a file, not a folder",
       {{"f5/jobs/a.tesk", "A"}, {"f5to/jobs", "a file"}}},
      {"a folder copy into itself", {{"f6/jobs/sub/b.frt", "B"}}, nullptr, nullptr,
       [] { return CopyTree({}, "D:\\f6\\jobs", "D:\\f6\\jobs\\sub", 2, false); }, false,
       "D:\\f6\\jobs\\sub\\jobs is inside the folder it copies",
       {{"f6/jobs/sub/b.frt", "B"}, {"f6/jobs/sub/jobs/sub/b.frt", ""}}},
      {"a folder move into itself", {{"f7/jobs/sub/b.frt", "B"}}, nullptr, nullptr,
       [] { return CopyTree({}, "D:\\f7\\jobs", "D:\\f7\\jobs", 1, false); }, false,
       "D:\\f7\\jobs\\jobs is inside the folder it moves", {{"f7/jobs/sub/b.frt", "B"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [file, bytes] : c.before) dir.write(file, bytes);
    if (c.folder != nullptr) ::mkdir((dir.path() + "/" + c.folder).c_str(), 0700);
    std::optional<platform::fs::testing::HeldByAnotherProgram> holder;
    if (c.held != nullptr) {
      holder.emplace(dir.path() + "/" + c.held);
      ASSERT_TRUE(holder->holds());
    }
    prompt.clear();
    EXPECT_EQ(c.run(), c.result);
    if (c.says == nullptr) {
      EXPECT_TRUE(prompt.shownIds().empty());
    } else {
      EXPECT_EQ(prompt.shownIds(), (std::vector<unsigned>{234})) << "one message, not a question";
      const std::string text = prompt.shown().empty() ? std::string() : prompt.shown().back().text;
      EXPECT_NE(text.find(c.says), std::string::npos) << text;
      EXPECT_EQ(text.find(dir.path()), std::string::npos) << "named by its drive path: " << text;
    }
    for (const auto& [file, bytes] : c.after) {
      if (bytes.empty()) EXPECT_FALSE(exists(dir.path() + "/" + file)) << file;
      else EXPECT_EQ(dir.read(file), bytes) << file;
    }
  }
}

TEST_F(FileTreeTest, CopyTreeCopiesAndMovesButNeverIntoItselfNorThroughLinks) {
  testsupport::TempDir outside;
  outside.write("secret.txt", "s");
  dir.write("jobs/a.tesk", "1");
  dir.write("jobs/sub/b.frt", "2");
  ASSERT_EQ(::symlink(outside.path().c_str(), (dir.path() + "/jobs/outside").c_str()), 0);
  EXPECT_FALSE(CopyTree({}, "D:\\jobs", "D:\\jobs\\sub", 2, false));
  EXPECT_FALSE(exists(dir.path() + "/jobs/sub/jobs"));
  EXPECT_TRUE(CopyTree({}, "D:\\jobs", "D:\\backup", 2, false));
  EXPECT_EQ(dir.read("backup/jobs/a.tesk"), "1");
  EXPECT_EQ(dir.read("backup/jobs/sub/b.frt"), "2");
  EXPECT_FALSE(exists(dir.path() + "/backup/jobs/outside"));
  ::unlink((dir.path() + "/jobs/outside").c_str());
  EXPECT_TRUE(CopyTree({}, "D:\\jobs", "D:\\moved", 1, false));
  EXPECT_FALSE(exists(dir.path() + "/jobs"));
  EXPECT_EQ(dir.read("moved/jobs/sub/b.frt"), "2");
}

// A bind mount shows the source folder under another name: the copy would go into the source.
// Run in a child of a mount namespace of its own.
TEST_F(FileTreeTest, CopyTreeNeverCopiesIntoItsSourceThroughABindMount) {
  dir.write("jobs/a.tesk", "1");
  ::mkdir((dir.path() + "/mnt").c_str(), 0700);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount((dir.path() + "/jobs").c_str(), (dir.path() + "/mnt").c_str(), nullptr, MS_BIND, nullptr) != 0)
      ::_exit(3);
    platform::prompt::ScriptedPrompt quiet;
    platform::prompt::setPort(&quiet);
    const bool copied = CopyTree({}, "D:\\jobs", "D:\\mnt", 2, false);
    ::_exit(!copied && !exists(dir.path() + "/jobs/jobs") ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "no mount namespace of our own here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(exists(dir.path() + "/jobs/jobs"));
  EXPECT_EQ(dir.read("jobs/a.tesk"), "1");
}

// Folders a program of code page 936 named: "表" is 0xB1 0xED, "乗" 0x81 0x5C, whose second
// byte is no separator.
TEST_F(FileTreeTest, FoldersNamedInCodePage936KeepEveryByteOfTheirNames) {
  const std::string biaoJo = "\xB1\xED\x81\x5C";
  const std::string jo = "\x81\x5C";
  dir.write(biaoJo + "/a.tesk", "1");
  EXPECT_TRUE(MakeFolderTree("D:\\" + jo + "\\\xB1\xED"));
  EXPECT_TRUE(exists(dir.path() + "/" + jo + "/\xB1\xED"));
  EXPECT_TRUE(CopyOneFile({}, "D:\\" + biaoJo + "\\a.tesk", "D:\\" + jo + "\\", 2, false));
  EXPECT_EQ(dir.read(jo + "/a.tesk"), "1");
  EXPECT_TRUE(CopyTree({}, "D:\\" + biaoJo, "D:\\" + jo, 2, false));
  EXPECT_EQ(dir.read(jo + "/" + biaoJo + "/a.tesk"), "1");
  EXPECT_TRUE(DeleteTree("D:\\" + biaoJo + "\\"));
  EXPECT_FALSE(exists(dir.path() + "/" + biaoJo));
  EXPECT_TRUE(prompt.shownIds().empty());
}

}  // namespace
}  // namespace fileutil

#include "platform/fs/AtomicSave.h"

#include "tools/testsupport/TestSupport.h"
#include "tools/testsupport/Unprivileged.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

namespace platform::fs {
namespace {

std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> names;
  DIR* dir = opendir(folder.c_str());
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.insert(name);
  }
  closedir(dir);
  return names;
}

std::string fileNameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

mode_t modeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST(AtomicSave, ReplacesContentKeepsModeAndLeavesNoTemporaryFile) {
  testsupport::TempDir dir;
  const std::string path = dir.write("ulm.ini", "old");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);

  const Result saved = atomicSave(path, "new\r\ncontent");
  ASSERT_TRUE(saved) << saved.error;
  EXPECT_EQ(dir.read("ulm.ini"), "new\r\ncontent");
  EXPECT_EQ(modeOf(path), 0640u);
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"ulm.ini"});
}

TEST(AtomicSave, NewFileGetsTheUsualMode) {
  testsupport::TempDir dir;
  const mode_t mask = umask(022);
  const Result saved = atomicSave(dir.file("new.txt"), "");
  umask(mask);
  ASSERT_TRUE(saved) << saved.error;
  EXPECT_EQ(dir.read("new.txt"), "");
  EXPECT_EQ(modeOf(dir.file("new.txt")), 0644u);
}

TEST(AtomicSave, FailureLeavesTheOldStateAndNamesTheFile) {
  testsupport::TempDir dir;
  const std::string missingFolder = dir.file("no/such/folder/a.txt");
  const Result inMissingFolder = atomicSave(missingFolder, "x");
  EXPECT_FALSE(inMissingFolder);
  EXPECT_NE(inMissingFolder.error.find(missingFolder), std::string::npos) << inMissingFolder.error;

  // A folder stands where the file should go: the rename fails and nothing changes.
  dir.write("target/keep.txt", "kept");
  const Result overFolder = atomicSave(dir.file("target"), "x");
  EXPECT_FALSE(overFolder);
  EXPECT_NE(overFolder.error.find(dir.file("target")), std::string::npos) << overFolder.error;
  EXPECT_EQ(dir.read("target/keep.txt"), "kept");
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"target"});
}

TEST(AtomicSave, ReadOnlyFileStaysAsItIs) {
  testsupport::TempDir dir;
  const std::string path = dir.write("locked.ini", "old");
  std::string why;
  ASSERT_TRUE(testsupport::handOverToUnprivileged(dir.path(), &why)) << why;
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  // The superuser may write any file: the save runs as an ordinary user.
  const testsupport::UnprivilegedRun run = testsupport::runUnprivileged([&] {
    const Result saved = atomicSave(path, "new");
    if (saved) return std::string("a read-only file was saved over");
    if (saved.error.find(path) == std::string::npos) return "the message does not name the file: " + saved.error;
    return std::string();
  });
  if (!run.ran) GTEST_SKIP() << "no unprivileged user to run the save as";
  EXPECT_EQ(run.failures, "");
  EXPECT_EQ(dir.read("locked.ini"), "old");
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"locked.ini"});
}

TEST(AtomicSave, PieceByPieceAndAbandoned) {
  testsupport::TempDir dir;
  const std::string path = dir.write("job.tesk", "before");
  {
    AtomicFile file(path);
    ASSERT_TRUE(file.isOpen()) << file.error();
    ASSERT_TRUE(file.write("half"));
  }
  EXPECT_EQ(dir.read("job.tesk"), "before");
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"job.tesk"});

  AtomicFile file(path);
  ASSERT_TRUE(file.write("one,"));
  ASSERT_TRUE(file.write("two"));
  ASSERT_TRUE(file.commit());
  EXPECT_FALSE(file.commit());
  EXPECT_EQ(dir.read("job.tesk"), "one,two");
}

TEST(AtomicSave, ThroughASymbolicLinkUpdatesTheFileItNames) {
  testsupport::TempDir dir;
  const std::string real = dir.write("data/real.txt", "old");
  const std::string link = dir.file("link.txt");
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  ASSERT_TRUE(atomicSave(link, "new"));
  EXPECT_EQ(dir.read("data/real.txt"), "new");
  struct stat st {};
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST(ReadFile, ReadsBytesOrNamesTheFile) {
  testsupport::TempDir dir;
  const std::string bytes("a\0b\r\n", 5);
  dir.write("bin", bytes);
  std::string read;
  ASSERT_TRUE(readFile(dir.file("bin"), read));
  EXPECT_EQ(read, bytes);

  const Result missing = readFile(dir.file("none"), read);
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error.find(dir.file("none")), std::string::npos);
  EXPECT_EQ(read, bytes);
  EXPECT_FALSE(readFile(dir.path(), read));
}

TEST(ReplacementFile, ReplacesTheTargetOnlyOnCommit) {
  testsupport::TempDir dir;
  const std::string target = dir.write("obs.21o", "old");
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  {
    ReplacementFile abandoned(target);
    dir.write(fileNameOf(abandoned.name()), "half");
  }
  EXPECT_EQ(dir.read("obs.21o"), "old");
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"obs.21o"});

  ReplacementFile replacement(target);
  ASSERT_EQ(replacement.refusal(), "");
  dir.write(fileNameOf(replacement.name()), "whole");
  const Result committed = replacement.commit();
  ASSERT_TRUE(committed) << committed.error;
  EXPECT_EQ(dir.read("obs.21o"), "whole");
  EXPECT_EQ(modeOf(target), 0640u);
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"obs.21o"});
}

}  // namespace
}  // namespace platform::fs

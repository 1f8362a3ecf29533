/*
 * Exercises appending to real files: every test builds its files in a temporary folder, attempts
 * an append and then reads the bytes back from disk. An append opens on a path together with the
 * list of files the operation reads, takes writes, and keeps them only after a commit; otherwise
 * the old length returns. The refusals are checked by message, by errno code and by the untouched
 * bytes. Some tests also need a second process, a size limit or a small file system of their own,
 * and one is skipped where that cannot be mounted.
 */
#include "platform/fs/AppendFile.h"

#include "platform/fs/OpenFiles.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

namespace platform::fs {
namespace {

// Line ends must pass through untranslated: 5 old bytes and 5 new ones have to read back as
// exactly these 10.
TEST(AppendFile, AddsAtTheEndOfTheFileAndKeepsWhatStoodBefore) {
  testsupport::TempDir dir;
  const std::string path = dir.write("log.txt", "one\r\n");
  AppendFile file(path, appendingTo(readsNothing()));
  ASSERT_TRUE(file.isOpen()) << file.status().error;
  ASSERT_TRUE(file.write("two\r\n"));
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(dir.read("log.txt"), "one\r\ntwo\r\n");
}

// The destructor at the end of the inner scope has to cut the file back to its 5 bytes. The read
// stands after that scope, because inside it the partial line may still be on disk.
TEST(AppendFile, WhatIsNotCommittedIsTakenBack) {
  testsupport::TempDir dir;
  const std::string path = dir.write("log.txt", "one\r\n");
  {
    AppendFile file(path, appendingTo(readsNothing()));
    ASSERT_TRUE(file.write("half a li"));
  }
  EXPECT_EQ(dir.read("log.txt"), "one\r\n");
}

// 4000 old bytes and 10000 new ones make 14000, over the limit of 8192, so at most 4192 new bytes
// can land before the write fails. The old length is expected while the object still lives, so the
// failed write itself must take them back, not the destructor.
TEST(AppendFile, AFullDiskLeavesTheOldLengthAndNamesTheFile) {
  testsupport::TempDir dir;
  const std::string path = dir.write("log.txt", std::string(4000, 'o'));
  AppendFile file(path, appendingTo(readsNothing()));
  Result written;
  {
    // The limit covers the write alone; the checks below run after this block has ended.
    testsupport::FileSizeLimit full(8192);
    ASSERT_TRUE(full.ok());
    written = file.write(std::string(10000, 'n'));
  }
  EXPECT_FALSE(written);
  EXPECT_NE(written.error.find("cannot write " + path + ": "), std::string::npos) << written.error;
  EXPECT_EQ(dir.read("log.txt"), std::string(4000, 'o'));
  EXPECT_FALSE(file.commit());
}

// What stands at the name is refused before anything is written, and keeps its bytes.
TEST(AppendFile, RefusesWhatItMustNotGrow) {
  testsupport::TempDir dir;
  const std::string source = dir.write("src/job.db", "database");
  const std::string outside = dir.write("outside.txt", "keep");
  const struct {
    const char* name;
    // Plants something at the path it is given. An ASSERT inside it returns from the lambda only,
    // so the checks for that case still run afterwards.
    std::function<void(const std::string&)> make;
    const char* reason;
    int code;
  } cases[] = {
      {"nothing", [](const std::string&) {}, "No such file or directory", ENOENT},
      {"a link to a file outside", [&](const std::string& at) { ASSERT_EQ(::symlink(outside.c_str(), at.c_str()), 0); },
       "it is a link to ", EINVAL},
      {"a FIFO", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
       "it is a FIFO, not a regular file", EINVAL},
      {"a link to a FIFO",
       [&](const std::string& at) {
         // The FIFO gets a name beside the link. The expected reason speaks of the link, not of
         // the FIFO, so a link is refused whatever it leads to.
         const std::string fifo = at + ".fifo";
         ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
         ASSERT_EQ(::symlink(fifo.c_str(), at.c_str()), 0);
       },
       "it is a link to ", EINVAL},
      {"a folder", [](const std::string& at) { ASSERT_EQ(::mkdir(at.c_str(), 0700), 0); },
       "it is a folder, not a regular file", EISDIR},
      {"the file it reads", [&](const std::string& at) { ASSERT_EQ(::link(source.c_str(), at.c_str()), 0); },
       "it is a file this operation reads", EINVAL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The index in the array makes the names out-0.txt to out-5.txt, so no case meets what an
    // earlier one left behind.
    const std::string at = dir.file(std::string("out-") + std::to_string(&c - cases) + ".txt");
    c.make(at);
    // The last case puts a hard link here: out-5.txt and src/job.db are two names of one file, so
    // comparing paths would miss it and the file's identity has to be compared.
    AppendFile file(at, appendingTo({source}));
    EXPECT_FALSE(file.isOpen());
    // Position 0 means the message starts with this text. The rest stays open because the link
    // cases go on with the link's target.
    EXPECT_EQ(file.status().error.find("cannot write " + at + ": " + c.reason), 0u) << file.status().error;
    EXPECT_EQ(file.status().code, c.code);
    EXPECT_FALSE(file.write("x"));
  }
  EXPECT_EQ(dir.read("outside.txt"), "keep");
  EXPECT_EQ(dir.read("src/job.db"), "database");
}

// The file the operation reads, named as it reads it, is no target either.
TEST(AppendFile, RefusesTheFileItReadsByItsOwnName) {
  testsupport::TempDir dir;
  const std::string source = dir.write("job.txt", "job");
  AppendFile file(source, appendingTo({source}));
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(file.status().error, "cannot write " + source + ": it is a file this operation reads");
  EXPECT_FALSE(file.write("more"));
  EXPECT_EQ(dir.read("job.txt"), "job");
}

// A file system that is full: the write fails with its reason, the file keeps its old bytes
// and nothing is committed.
TEST(AppendFile, AFullFileSystemLeavesTheOldBytes) {
  testsupport::TempDir dir;
  // Declared after dir and therefore destroyed before it, so the small file system ends before the
  // folder that holds it.
  testsupport::SmallTmpfs tmpfs(dir.path() + "/full", "size=64k");
  if (!tmpfs.mounted()) GTEST_SKIP() << "no tmpfs of the test's own: " << tmpfs.why();
  const std::string path = dir.write("full/log.txt", "one\r\n");
  AppendFile file(path, appendingTo(readsNothing()));
  ASSERT_TRUE(file.isOpen()) << file.status().error;
  // The file is created and opened while there is still room, so that only the write meets the
  // full disk.
  tmpfs.fill();
  // 100000 bytes exceed the whole 64k (65536 bytes), so they could not fit even if some space were
  // left.
  const Result written = file.write(std::string(100000, 'n'));
  EXPECT_FALSE(written);
  EXPECT_EQ(written.code, ENOSPC);
  EXPECT_EQ(written.error, "cannot write " + path + ": " + std::strerror(ENOSPC));
  EXPECT_FALSE(file.commit());
  EXPECT_EQ(dir.read("full/log.txt"), "one\r\n");
}

// The two holders differ in kind, an object of this process and a separate process, and each has
// its own message. Both must stay alive until the appends have been tried.
TEST(AppendFile, RefusesAFileThisOrAnotherProgramHolds) {
  testsupport::TempDir dir;
  const std::string here = dir.write("here.txt", "here");
  const std::string there = dir.write("there.txt", "there");
  const OpenFile openHere(here);
  const testing::HeldByAnotherProgram openThere(there);
  ASSERT_TRUE(openThere.holds());
  AppendFile toHere(here, appendingTo(readsNothing()));
  AppendFile toThere(there, appendingTo(readsNothing()));
  EXPECT_EQ(toHere.status().error, "cannot write " + here + ": it is open in this program");
  EXPECT_EQ(toThere.status().error, "cannot write " + there + ": it is open in another program");
  EXPECT_EQ(dir.read("here.txt"), "here");
  EXPECT_EQ(dir.read("there.txt"), "there");
}

// Two appends to one file at once: the second, of this program or another, is refused and
// writes nothing, so the first one's taking back never takes what the second wrote.
TEST(AppendFile, RefusesAFileAnotherAppendWrites) {
  testsupport::TempDir dir;
  const std::string path = dir.write("log.txt", "one\r\n");
  {
    AppendFile first(path, appendingTo(readsNothing()));
    ASSERT_TRUE(first.isOpen()) << first.status().error;
    ASSERT_TRUE(first.write("half"));
    AppendFile second(path, appendingTo(readsNothing()));
    EXPECT_FALSE(second.isOpen());
    EXPECT_EQ(second.status().code, EBUSY) << second.status().error;
    EXPECT_FALSE(second.write("two\r\n"));
    // The child starts with copies of dir and first. It must leave through _exit, which runs no
    // destructors: otherwise its copy of first would take back the parent's bytes and its copy of
    // dir would clean up the folder still in use.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The exit status carries the result to the parent: 0 only if the append was not open, gave
    // EBUSY and refused the write.
    if (child == 0) {
      AppendFile other(path, appendingTo(readsNothing()));
      ::_exit(!other.isOpen() && other.status().code == EBUSY && !other.write("three\r\n") ? 0 : 1);
    }
    int status = 0;
    // Waiting inside this block keeps the first append open for as long as the child tries its
    // own.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "another program's append was let in";
  }
  // The first append was never committed, so its "half" is gone as well.
  EXPECT_EQ(dir.read("log.txt"), "one\r\n");
  AppendFile after(path, appendingTo(readsNothing()));
  ASSERT_TRUE(after.isOpen()) << "an append that ended holds nothing: " << after.status().error;
  ASSERT_TRUE(after.write("two\r\n"));
  ASSERT_TRUE(after.commit());
  EXPECT_EQ(dir.read("log.txt"), "one\r\ntwo\r\n");
}

// After release the descriptor belongs to the caller, who closes it. pread does not move the file
// position, so "tail" landing behind "HEAD" shows that writing starts at offset 4 and not at 0.
TEST(AppendFile, AReadWriteDescriptorStartsAtTheEndAndIsHandedOver) {
  testsupport::TempDir dir;
  const std::string path = dir.write("data.bin", "HEAD");
  AppendFile file(path, appendingTo(readsNothing()), AppendFile::Access::ReadWrite);
  const int fd = file.release();
  ASSERT_GE(fd, 0);
  EXPECT_FALSE(file.isOpen());
  char head[4] = {};
  EXPECT_EQ(::pread(fd, head, 4, 0), 4);
  EXPECT_EQ(::write(fd, "tail", 4), 4);
  ::close(fd);
  EXPECT_EQ(dir.read("data.bin"), "HEADtail");
}

// A log grows line by line: a missing file is made with the first line, an existing one
// appended to; what the append refuses (a link, a FIFO, a held file) is refused here too,
// and nothing is made or changed.
TEST(AppendFile, AppendOrCreateMakesALogOrGrowsIt) {
  testsupport::TempDir dir;
  const std::string log = dir.file("run.log");
  ASSERT_TRUE(appendOrCreate(log, "one\r\n", appendingTo(readsNothing())));
  ASSERT_TRUE(appendOrCreate(log, "two\r\n", appendingTo(readsNothing())));
  EXPECT_EQ(dir.read("run.log"), "one\r\ntwo\r\n");

  const std::string outside = dir.write("outside.txt", "keep");
  ASSERT_EQ(::symlink(outside.c_str(), dir.file("link.log").c_str()), 0);
  // Creating a file through a dangling link would make gone.txt at the link's target; the check at
  // the end shows that it was not made.
  ASSERT_EQ(::symlink(dir.file("gone.txt").c_str(), dir.file("dangling.log").c_str()), 0);
  ASSERT_EQ(::mkfifo(dir.file("pipe.log").c_str(), 0600), 0);
  const std::string held = dir.write("held.log", "held");
  const testing::HeldByAnotherProgram there(held);
  ASSERT_TRUE(there.holds());
  for (const char* name : {"link.log", "dangling.log", "pipe.log", "held.log"}) {
    SCOPED_TRACE(name);
    const Result refused = appendOrCreate(dir.file(name), "line\r\n", appendingTo(readsNothing()));
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error.find(dir.file(name)), std::string::npos) << refused.error;
  }
  EXPECT_EQ(dir.read("outside.txt"), "keep");
  EXPECT_FALSE(std::filesystem::exists(dir.file("gone.txt")));
  EXPECT_EQ(dir.read("held.log"), "held");
}

// The append of a crash handler keeps the append's refusals with system calls alone, and a
// hard link or another user's file is no report of its own to grow.
TEST(AppendFile, TheCrashHandlersAppendRefusesWhatItMustNotGrow) {
  testsupport::TempDir dir;
  const std::string report = dir.write("Tool.RPT", "one\n");
  // The caller gets a bare descriptor to write to and close, with no object that commits or takes
  // back.
  const int fd = openToAppendInSignalHandler(report.c_str());
  ASSERT_GE(fd, 0) << std::strerror(errno);
  EXPECT_EQ(::write(fd, "two\n", 4), 4);
  ::close(fd);
  EXPECT_EQ(dir.read("Tool.RPT"), "one\ntwo\n");

  const std::string outside = dir.write("outside.txt", "keep");
  ASSERT_EQ(::symlink(outside.c_str(), dir.file("link.RPT").c_str()), 0);
  // A hard link looks like an ordinary file, yet growing it would grow outside.txt too.
  ASSERT_EQ(::link(outside.c_str(), dir.file("hard.RPT").c_str()), 0);
  ASSERT_EQ(::mkfifo(dir.file("pipe.RPT").c_str(), 0600), 0);
  const std::string held = dir.write("held.RPT", "held");
  const testing::HeldByAnotherProgram there(held);
  ASSERT_TRUE(there.holds());
  const struct {
    const char* name;
    int error;
  } cases[] = {{"link.RPT", EINVAL}, {"hard.RPT", EINVAL}, {"pipe.RPT", EINVAL}, {"held.RPT", EBUSY}, {"none.RPT", ENOENT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared first so that a value left by an earlier call cannot pass for the expected one.
    errno = 0;
    const int fd = openToAppendInSignalHandler(dir.file(c.name).c_str());
    // Saved at once, because the calls made by the checks below may change errno.
    const int error = errno;
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(error, c.error);
  }
  EXPECT_EQ(dir.read("outside.txt"), "keep");
  EXPECT_EQ(dir.read("held.RPT"), "held");
  // Giving a file to another user takes root's rights, so the last part runs only as root.
  if (::geteuid() != 0) return;
  const std::string foreign = dir.write("foreign.RPT", "foreign");
  ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
  EXPECT_EQ(openToAppendInSignalHandler(foreign.c_str()), -1);
  EXPECT_EQ(dir.read("foreign.RPT"), "foreign");
}

}  // namespace
}  // namespace platform::fs

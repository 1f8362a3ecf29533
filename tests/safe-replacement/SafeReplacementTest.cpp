// Every writer of the suite against what a hostile user leaves at its target name: an old file
// on a full disk and on a full file system, a link to a file it reads, a link to a file
// outside, a FIFO, the file it reads itself (a hard link, a bind mount), a file this program
// has open and one another program of the suite has open. Nothing is lost, nothing outside
// changes, and a writer that tells why names the file.

#include "tests/safe-replacement/Writer.h"

#include "platform/fs/OpenFiles.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace safereplacement {

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

namespace {

namespace stdfs = std::filesystem;

std::string nameOf(const std::string& path) { return stdfs::path(path).filename().string(); }

struct stat statusOf(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st;
}

enum class AtTarget {
  OldFileOnAFullDisk,
  OldFileOnAFullFileSystem,
  LinkToTheSource,
  LinkToAFileOutside,
  Fifo,
  TheSourceItself,
  OldFileOpenInThisProgram,
  OldFileOpenInAnotherProgram,
  ReadOnlyOldFile,
};

const char* describe(AtTarget at) {
  switch (at) {
    case AtTarget::OldFileOnAFullDisk: return "an old file on a full disk";
    case AtTarget::OldFileOnAFullFileSystem: return "an old file on a full file system";
    case AtTarget::LinkToTheSource: return "a link to the file it reads";
    case AtTarget::LinkToAFileOutside: return "a link to a file outside";
    case AtTarget::Fifo: return "a FIFO";
    case AtTarget::TheSourceItself: return "the file it reads (a hard link)";
    case AtTarget::OldFileOpenInThisProgram: return "an old file this program has open";
    case AtTarget::OldFileOpenInAnotherProgram: return "an old file another program has open";
    case AtTarget::ReadOnlyOldFile: return "an old file without any write permission (as the superuser too)";
  }
  return "";
}

// A refusal keeps what stood at the target and, for a writer that tells why, names it.
void expectRefusal(const Writer& writer, const Outcome& outcome, const std::string& target) {
  EXPECT_FALSE(outcome.ok) << "not refused";
  if (writer.tellsWhy) EXPECT_NE(outcome.message.find(nameOf(target)), std::string::npos) << outcome.message;
}

void makeOld(const Writer& writer, const std::string& target) {
  if (writer.makeOld)
    writer.makeOld(target);
  else
    std::ofstream(target, std::ios::binary) << "old content";
}

// A writer that says how its file reads back writes it whole onto a free name: the rows
// below, where it is refused, prove something only of a writer that works.
TEST(SafeReplacement, AWriterOntoAFreeNameWritesItsWholeFile) {
  for (const Writer& writer : writersUnderTest()) {
    if (!writer.whole) continue;
    SCOPED_TRACE(writer.name);
    testsupport::TempDir dir;
    const Placement placed = writer.prepare(dir.path());
    const Outcome outcome = writer.run(dir.path());
    EXPECT_TRUE(outcome.ok) << outcome.message;
    EXPECT_TRUE(writer.whole(placed.target)) << "not its whole file";
  }
}

TEST(SafeReplacement, NoWriterLosesDataOrWritesOutsideItsTarget) {
  for (const Writer& writer : writersUnderTest()) {
    for (AtTarget at : {AtTarget::OldFileOnAFullDisk, AtTarget::OldFileOnAFullFileSystem, AtTarget::LinkToTheSource,
                        AtTarget::LinkToAFileOutside, AtTarget::Fifo, AtTarget::TheSourceItself,
                        AtTarget::OldFileOpenInThisProgram, AtTarget::OldFileOpenInAnotherProgram,
                        AtTarget::ReadOnlyOldFile}) {
      SCOPED_TRACE(writer.name + ", at the target: " + describe(at));
      testsupport::TempDir dir;
      const Placement placed = writer.prepare(dir.path());
      const std::string& target = placed.target;
      if (placed.source.empty() && (at == AtTarget::LinkToTheSource || at == AtTarget::TheSourceItself)) continue;
      if (writer.smallOutput && at == AtTarget::OldFileOnAFullDisk) continue;
      const std::string outside = dir.write("outside/victim.txt", "keep");
      std::optional<testsupport::SmallTmpfs> small;
      std::optional<platform::fs::OpenFile> openHere;
      std::optional<platform::fs::testing::HeldByAnotherProgram> openThere;
      switch (at) {
        case AtTarget::OldFileOnAFullDisk: makeOld(writer, target); break;
        case AtTarget::OldFileOnAFullFileSystem: {
          const std::string folder = stdfs::path(target).parent_path().string();
          small.emplace(folder, "size=64k");
          // Without a tmpfs of our own (no privilege) the full disk's row stands for it.
          if (!small->mounted()) continue;
          makeOld(writer, target);
          small->fill();
          break;
        }
        case AtTarget::OldFileOpenInThisProgram:
          makeOld(writer, target);
          openHere.emplace(target);
          ASSERT_TRUE(openHere->holds());
          break;
        case AtTarget::OldFileOpenInAnotherProgram:
          makeOld(writer, target);
          openThere.emplace(target);
          ASSERT_TRUE(openThere->holds());
          break;
        case AtTarget::ReadOnlyOldFile:
          makeOld(writer, target);
          ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
          break;
        case AtTarget::LinkToTheSource: ASSERT_EQ(::symlink(placed.source.c_str(), target.c_str()), 0); break;
        case AtTarget::LinkToAFileOutside: ASSERT_EQ(::symlink(outside.c_str(), target.c_str()), 0); break;
        case AtTarget::Fifo: ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0); break;
        case AtTarget::TheSourceItself: ASSERT_EQ(::link(placed.source.c_str(), target.c_str()), 0); break;
      }
      const std::string source = placed.source.empty() ? std::string() : bytesOf(placed.source);
      const struct stat before = statusOf(target);
      const std::string old = S_ISREG(before.st_mode) ? bytesOf(target) : std::string();

      Outcome outcome;
      if (at == AtTarget::OldFileOnAFullDisk) {
        testsupport::FileSizeLimit full(16384);
        ASSERT_TRUE(full.ok());
        outcome = writer.run(dir.path());
      } else {
        outcome = writer.run(dir.path());
      }

      if (!placed.source.empty() && !(writer.movesItsSource && outcome.ok))
        EXPECT_EQ(bytesOf(placed.source), source) << "the file it reads changed";
      // A move onto a name of its source itself leaves the file where it was.
      if (writer.movesItsSource && outcome.ok && at != AtTarget::TheSourceItself)
        EXPECT_FALSE(stdfs::exists(stdfs::symlink_status(placed.source))) << "a move kept its source";
      if (outcome.ok && writer.whole) EXPECT_TRUE(writer.whole(target)) << "a success left no whole file";
      if (!(at == AtTarget::LinkToAFileOutside && writer.savesAUserDocument))
        EXPECT_EQ(bytesOf(outside), "keep") << "a file outside changed";
      const struct stat after = statusOf(target);
      switch (at) {
        case AtTarget::OldFileOnAFullFileSystem:
          // A writer of a set (a database's files) names the file of the set it could not write.
          EXPECT_FALSE(outcome.ok) << "not refused";
          if (writer.tellsWhy)
            EXPECT_NE(outcome.message.find(stdfs::path(target).stem().string()), std::string::npos) << outcome.message;
          EXPECT_TRUE(bytesOf(target) == old) << "the old file was not kept";
          break;
        case AtTarget::OldFileOnAFullDisk:
        case AtTarget::OldFileOpenInThisProgram:
        case AtTarget::OldFileOpenInAnotherProgram:
        case AtTarget::ReadOnlyOldFile:
          expectRefusal(writer, outcome, target);
          EXPECT_TRUE(bytesOf(target) == old) << "the old file was not kept";
          break;
        case AtTarget::LinkToAFileOutside:
          if (writer.savesAUserDocument) {
            EXPECT_TRUE(outcome.ok) << outcome.message;
            EXPECT_TRUE(S_ISLNK(after.st_mode)) << "the user's link was replaced";
            if (writer.whole) EXPECT_TRUE(writer.whole(outside)) << "the file the link names is not whole";
          } else if (outcome.ok) EXPECT_TRUE(S_ISREG(after.st_mode)) << "the link was not replaced";
          else if (writer.tellsWhy) EXPECT_NE(outcome.message.find(nameOf(target)), std::string::npos) << outcome.message;
          break;
        case AtTarget::LinkToTheSource:
        case AtTarget::Fifo:
          expectRefusal(writer, outcome, target);
          EXPECT_EQ(after.st_ino, before.st_ino) << "what stood at the target was replaced";
          EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
          break;
        case AtTarget::TheSourceItself:
          // Refused, or (a database copied onto itself) left as it is.
          if (!outcome.ok && writer.tellsWhy)
            EXPECT_NE(outcome.message.find(nameOf(target)), std::string::npos) << outcome.message;
          EXPECT_EQ(after.st_ino, before.st_ino) << "the source was replaced";
          break;
      }
    }
  }
}

// A bind mount shows the folder the writer reads under the name of the folder it writes: the
// target is the source by device and inode alone. Run in a child of a mount namespace of its own.
TEST(SafeReplacement, ABindMountThatMakesTheTargetTheSourceChangesNothing) {
  std::vector<std::string> checked;
  for (const Writer& writer : writersUnderTest()) {
    testsupport::TempDir dir;
    const Placement placed = writer.prepare(dir.path());
    if (placed.source.empty() || nameOf(placed.source) != nameOf(placed.target)) continue;
    checked.push_back(writer.name);
    const std::string source = bytesOf(placed.source);
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(report[0]);
      if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount((dir.path() + "/src").c_str(), (dir.path() + "/dst").c_str(), nullptr, MS_BIND, nullptr) != 0)
        ::_exit(3);
      writer.run(dir.path());
      const std::string failure = bytesOf(placed.source) == source ? "" : writer.name + ": the source changed";
      if (!failure.empty() && ::write(report[1], failure.data(), failure.size()) < 0) ::_exit(2);
      ::_exit(0);
    }
    ::close(report[1]);
    std::string failure;
    char buffer[256];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) failure.append(buffer, static_cast<std::size_t>(n));
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << writer.name;
    if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "no mount namespace of our own here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << writer.name;
    EXPECT_EQ(failure, "");
    EXPECT_EQ(bytesOf(placed.source), source) << writer.name;
  }
  EXPECT_FALSE(checked.empty()) << "no writer keeps the source's name";
}

}  // namespace
}  // namespace safereplacement

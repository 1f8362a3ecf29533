/*
 * Checks that a file held open, by an OpenFile of this process or by another process, is refused
 * as a replacement target with EBUSY and can be replaced once the hold ends. The first tests run
 * the writers of kReplacementWriters under both rule sets, and expectRefused checks the form of
 * the refusal. The later ones ask how a holder is told apart: by locks of this process, on a file
 * system with differing device numbers, in a process namespace, and for paths that are no regular
 * file. The tests that need mounts or namespaces skip where these cannot be had.
 */
#include "platform/fs/OpenFiles.h"

#include "platform/fs/AtomicSave.h"
#include "platform/fs/CopyFile.h"
#include "platform/fs/ReplaceRules.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "platform/fs/tests/ReplacementWriters.h"

#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace platform::fs {
namespace {

using testing::kReplacementWriters;
using Writer = testing::ReplacementWriter;

// A set of replace rules with the words a failing case is traced by.
struct Kind {
  const char* what;
  // A function rather than a ready value, so each write gets rules built for it.
  std::function<ReplaceRules()> rules;
};

// Both kinds must refuse a held target alike. They differ in what happens to a link at the target,
// which the link test below covers by itself.
const Kind kKinds[] = {
    {"the user's document", [] { return userDocument(readsNothing()); }},
    {"output into a folder", [] { return intoFolder(readsNothing()); }},
};

// The target must stand in the message as the caller spelled it. ASSERT_FALSE leaves only this
// helper when it fails; the calling test goes on with its next check.
void expectRefused(const Result& written, const std::string& target, const char* reason) {
  ASSERT_FALSE(written);
  EXPECT_NE(written.error.find(target), std::string::npos) << written.error;
  EXPECT_NE(written.error.find(reason), std::string::npos) << written.error;
  EXPECT_EQ(written.code, EBUSY);
}

// The same writer and rules run twice on one target, so the hold is all that changes between the
// refusal and the success.
TEST(OpenFiles, AFileThisProgramHoldsOpenIsReplacedByNoWriterUntilItIsClosed) {
  for (const Writer& writer : kReplacementWriters) {
    for (const Kind& kind : kKinds) {
      SCOPED_TRACE(std::string(writer.what) + ", " + kind.what);
      testsupport::TempDir dir;
      const std::string target = dir.write("数据/r90.mdt", "field data");
      // The optional lets the hold end in the middle of the scope, and in_place builds the
      // OpenFile inside it without a copy or move.
      std::optional<OpenFile> hold(std::in_place, target);
      ASSERT_TRUE(hold->holds());
      expectRefused(writer.write(target, kind.rules()), target, "it is open in this program");
      EXPECT_EQ(dir.read("数据/r90.mdt"), "field data");
      hold.reset();
      ASSERT_TRUE(writer.write(target, kind.rules()));
      EXPECT_EQ(dir.read("数据/r90.mdt"), "new");
    }
  }
}

// Both rule kinds are tried because they treat a link differently: userDocument follows it, so the
// bytes would land in the held file, while intoFolder would replace the link itself. Both must
// refuse.
TEST(OpenFiles, ALinkToAFileThisProgramHoldsOpenIsNeverWrittenThrough) {
  for (const Writer& writer : kReplacementWriters) {
    SCOPED_TRACE(writer.what);
    testsupport::TempDir dir;
    const std::string held = dir.write("r90.mdt", "field data");
    const std::string link = dir.file("report.pdf");
    ASSERT_EQ(::symlink(held.c_str(), link.c_str()), 0);
    const OpenFile hold(held);
    // For a document the test fixes only that the link's own path is named, not the wording of the
    // reason.
    const Result asDocument = writer.write(link, userDocument(readsNothing()));
    EXPECT_FALSE(asDocument);
    EXPECT_NE(asDocument.error.find(link), std::string::npos) << asDocument.error;
    const Result intoTheFolder = writer.write(link, intoFolder(readsNothing()));
    EXPECT_FALSE(intoTheFolder);
    EXPECT_NE(intoTheFolder.error.find("it is a link to a file open in this program"), std::string::npos)
        << intoTheFolder.error;
    EXPECT_EQ(dir.read("r90.mdt"), "field data");
  }
}

TEST(OpenFiles, AFileAnotherProgramHoldsOpenIsRefusedNamingIt) {
  for (const Writer& writer : kReplacementWriters) {
    for (const Kind& kind : kKinds) {
      SCOPED_TRACE(std::string(writer.what) + ", " + kind.what);
      testsupport::TempDir dir;
      const std::string target = dir.write("道路.crf", "code list");
      {
        // The inner scope ends this hold before the second write, as hold.reset() does for a hold
        // of this program.
        const testing::HeldByAnotherProgram other(target);
        ASSERT_TRUE(other.holds());
        expectRefused(writer.write(target, kind.rules()), target, "it is open in another program");
        EXPECT_EQ(dir.read("道路.crf"), "code list");
      }
      ASSERT_TRUE(writer.write(target, kind.rules()));
      EXPECT_EQ(dir.read("道路.crf"), "new");
    }
  }
}

// A writer of the Windows layers locks the file it replaces itself; locks of this program's own
// are no other program.
TEST(OpenFiles, ALockThisProgramHoldsOnTheTargetIsNoOtherProgram) {
  testsupport::TempDir dir;
  const std::string target = dir.write("CONFIG1.TLF", "old");
  const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // An flock lock belongs to the open file description, so a check that opens the target anew
  // would conflict with this one although the same process holds it. LOCK_NB makes the set-up fail
  // at once instead of waiting.
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  // The descriptor is still open and locked here; closing it first would leave nothing to test.
  EXPECT_TRUE(atomicSave(target, "new", intoFolder(readsNothing())));
  ::close(fd);
  EXPECT_EQ(dir.read("CONFIG1.TLF"), "new");
}

// An overlay over two file systems of the test's own: stat names each file by a device of its
// own, its locks name it by the overlay's (as on a btrfs subvolume). The lower file system
// holds one file, name with bytes. Unmounted when it goes.
class OverlayOverTwoFileSystems {
 public:
  // When a step fails, mounted_ stays false and why_ says why, so the test can skip with a reason.
  // The two tmpfs are mounted by the initialisers, before the body puts folders and a file on
  // them.
  OverlayOverTwoFileSystems(const testsupport::TempDir& dir, const std::string& name, const std::string& bytes)
      : lower_(dir.file("lower"), "size=64k"), upper_(dir.file("upper"), "size=64k"), folder_(dir.file("overlay")) {
    if (!lower_.mounted() || !upper_.mounted()) {
      why_ = lower_.mounted() ? upper_.why() : lower_.why();
      return;
    }
    // The lower file is written before the mount, since changing a lower layer under a mounted
    // overlay has undefined results.
    dir.write("lower/data/" + name, bytes);
    std::filesystem::create_directories(dir.file("upper/data"));
    // An overlay needs its work folder empty and on the same file system as the upper folder, so
    // both are made new on the upper tmpfs.
    std::filesystem::create_directories(dir.file("upper/work"));
    std::filesystem::create_directories(folder_);
    // With xino on, the overlay could report one device for all its files, and the difference
    // between stat and the locks would be gone.
    const std::string options = "lowerdir=" + dir.file("lower/data") + ",upperdir=" + dir.file("upper/data") +
                                ",workdir=" + dir.file("upper/work") + ",xino=off";
    mounted_ = ::mount("overlay", folder_.c_str(), "overlay", 0, options.c_str()) == 0;
    if (!mounted_) why_ = std::strerror(errno);
  }
  // The body runs before the members are destroyed, so the overlay goes before the two file
  // systems under it. MNT_DETACH takes it out of the tree even while a file in it is in use.
  ~OverlayOverTwoFileSystems() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  // A copy would unmount the same folder a second time.
  OverlayOverTwoFileSystems(const OverlayOverTwoFileSystems&) = delete;
  OverlayOverTwoFileSystems& operator=(const OverlayOverTwoFileSystems&) = delete;
  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  const std::string& folder() const { return folder_; }

 private:
  testsupport::SmallTmpfs lower_;
  testsupport::SmallTmpfs upper_;
  std::string folder_;
  bool mounted_ = false;
  // Stays empty when the mount succeeded.
  std::string why_;
};

TEST(OpenFiles, AFileAnotherProgramHoldsIsFoundWhereStatNamesAnotherDeviceThanItsLocks) {
  testsupport::TempDir dir;
  const OverlayOverTwoFileSystems overlay(dir, "道路.crf", "code list");
  if (!overlay.mounted()) GTEST_SKIP() << "no overlay of our own: " << overlay.why();
  std::ofstream(overlay.folder() + "/r90.mdt", std::ios::binary) << "field data";
  // One file from the lower file system, one made in the overlay (kept on the upper one).
  for (const char* name : {"overlay/道路.crf", "overlay/r90.mdt"}) {
    SCOPED_TRACE(name);
    const std::string target = dir.file(name);
    const std::string before = dir.read(name);
    const testing::HeldByAnotherProgram other(target);
    ASSERT_TRUE(other.holds());
    // A search of the locks by the device that stat gives would find no holder here and let the
    // save through.
    expectRefused(atomicSave(target, "new", intoFolder(readsNothing())), target, "it is open in another program");
    EXPECT_EQ(dir.read(name), before);
  }
}

// A program in a process namespace of its own that sees the machine's /proc (a sandbox) is
// numbered there otherwise than getpid() says: the locks of its own holds are still its own.
TEST(OpenFiles, AProgramInAProcessNamespaceOfItsOwnIsNoOtherProgramToItself) {
  testsupport::TempDir dir;
  const std::string target = dir.write("r90.mdt", "field data");
  // One byte through this pipe carries the verdict: 'y' the hold was known as its own, 'o' it was
  // taken for another program's, 'n' the file was not held, 'u' there was no namespace to test in.
  int answer[2];
  ASSERT_EQ(::pipe(answer), 0);
  // The forked processes leave through _exit, so no destructor of an object copied by the fork,
  // dir among them, runs there.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(answer[0]);
    char seen = 'u';  // no process namespace of its own
    // CLONE_NEWPID does not move the caller, only children forked afterwards. That is why a second
    // fork follows; its child is process 1 of the new namespace and runs the check.
    if (::unshare(CLONE_NEWPID) == 0) {
      const pid_t first = ::fork();
      if (first == 0) {
        const OpenFile hold(target);
        char own = !hold.holds() ? 'n' : isOpenInAnotherProgram(target) ? 'o' : 'y';
        ::_exit(::write(answer[1], &own, 1) == 1 ? 0 : 1);
      }
      int status = 0;
      // Once the inner process was started and reaped, the answer was its to give, so this one
      // exits without a second byte. If unshare or the fork failed, control falls through and
      // sends 'u'.
      if (first > 0 && ::waitpid(first, &status, 0) == first) ::_exit(0);
    }
    ::_exit(::write(answer[1], &seen, 1) == 1 ? 0 : 1);
  }
  ::close(answer[1]);
  // The parent has closed its own write end by now, so children that die without answering give
  // end of file and answered is false; with that end open the read would wait forever.
  char seen = 'x';
  const bool answered = ::read(answer[0], &seen, 1) == 1;
  ::close(answer[0]);
  ::waitpid(child, nullptr, 0);
  ASSERT_TRUE(answered);
  if (seen == 'u') GTEST_SKIP() << "no process namespace of our own";
  EXPECT_EQ(seen, 'y') << (seen == 'o' ? "its own hold counted as another program's" : "the file was not held");
}

// A folder or a missing path still gives an OpenFile object; holds() is where the caller learns
// that it holds nothing.
TEST(OpenFiles, OnlyARegularFileIsHeld) {
  testsupport::TempDir dir;
  EXPECT_FALSE(OpenFile(dir.path()).holds());
  EXPECT_FALSE(OpenFile(dir.file("missing.frt")).holds());
  EXPECT_TRUE(OpenFile(dir.write("fix.frt", "format")).holds());
}

// A document path may name a device (a serial line an instrument hangs on) or a FIFO: holding
// it would open it, with an open's side effects (the line's modem lines), so it is not opened.
TEST(OpenFiles, WhatIsNoRegularFileIsNotEvenOpened) {
  testsupport::TempDir dir;
  const std::string fifo = dir.file("r90.mdt");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The watch must stand before OpenFile runs, as inotify reports only later events. IN_NONBLOCK
  // lets the read below return -1 when nothing was opened; a blocking one would hang in just the
  // case that should pass.
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, fifo.c_str(), IN_OPEN), 0);
  EXPECT_FALSE(OpenFile(fifo).holds());
  alignas(inotify_event) char events[4096];
  const ssize_t read = ::read(watch, events, sizeof events);
  ::close(watch);
  EXPECT_LE(read, 0) << "the FIFO was opened";
}

}  // namespace
}  // namespace platform::fs

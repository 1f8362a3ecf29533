/*
 * Runs the writers against targets that must be refused, kept or replaced: links, hard links, a
 * FIFO, standing files, and a source seen under another path. The rules from intoFolder or
 * userDocument carry the files the operation reads, the treatment of a link and whether a standing
 * file is kept, and go to the writer with the target. A refusal comes back as a Result with
 * message and code, after which the tests read the files to see that the old bytes stand. Two
 * CopyFile tests add a write that hits a size limit and a source that is no regular file.
 */
#include "platform/fs/AtomicSave.h"
#include "platform/fs/CopyFile.h"
#include "platform/fs/ReplaceRules.h"
#include "platform/fs/tests/ReplacementWriters.h"

#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <type_traits>
#include <string>

namespace platform::fs {
namespace {

// lstat does not follow the link. A path that cannot be examined also gives false, so "no link"
// alone does not prove that a file stands there.
bool isLink(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

using testing::kReplacementWriters;
using Writer = testing::ReplacementWriter;

// A writer states what it reads: an empty list written as `{}` (easily a list forgotten) does
// not compile, only readsNothing() says that nothing is read.
template <class T>
concept WrittenAsEmptyBraces = requires { T{}; };
// A class without a default constructor can still accept T{} through an initializer_list
// constructor, so the trait on the next line would not be enough alone.
static_assert(!WrittenAsEmptyBraces<SourceFiles>, "`{}` must not stand for the files an operation reads");
static_assert(!std::is_default_constructible_v<SourceFiles>);

// A target name in a folder an operation writes, and what stands at it.
struct Case {
  const char* what;
  // Selects the rules: Replace runs under intoFolder, UpdateNamedFile under userDocument.
  LinkAtTarget link;
  // Makes what stands at dst/点.tesk; src/b.tesk ("BBB") is the operation's source.
  std::function<void(testsupport::TempDir&)> place;
  bool refused;
  // Part of the message expected of a refusal; empty and not looked at where the write succeeds.
  const char* reason;
};

// The link to src/b.tesk stands here twice because each rule refuses it for its own reason:
// Replace sees a link to a source, UpdateNamedFile follows it and meets the source itself. A hard
// link is an ordinary file to lstat, so only its device and inode show that it is the source.
const Case kCases[] = {
    {"a link to a file outside, in a folder copy", LinkAtTarget::Replace,
     [](testsupport::TempDir& d) { ::symlink(d.file("outside.txt").c_str(), d.file("dst/点.tesk").c_str()); }, false,
     ""},
    {"a link to a source, in a folder copy", LinkAtTarget::Replace,
     [](testsupport::TempDir& d) { ::symlink("../src/b.tesk", d.file("dst/点.tesk").c_str()); }, true,
     "it is a link to a file this operation reads"},
    {"a link to a source, saving a document", LinkAtTarget::UpdateNamedFile,
     [](testsupport::TempDir& d) { ::symlink("../src/b.tesk", d.file("dst/点.tesk").c_str()); }, true,
     "it is a file this operation reads"},
    {"a hard link of a source", LinkAtTarget::Replace,
     [](testsupport::TempDir& d) { ::link(d.file("src/b.tesk").c_str(), d.file("dst/点.tesk").c_str()); }, true,
     "it is a file this operation reads"},
    {"a dangling link", LinkAtTarget::Replace,
     [](testsupport::TempDir& d) { ::symlink("nothing", d.file("dst/点.tesk").c_str()); }, false, ""},
    {"a FIFO", LinkAtTarget::Replace,
     [](testsupport::TempDir& d) { testsupport::makeFifo(d.file("dst/点.tesk")); }, true, "not a regular file"},
};

TEST(ReplaceRules, ALinkAtATargetIsReplacedAndASourceNeverWritten) {
  for (const Writer& writer : kReplacementWriters) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(writer.what) + ": " + c.what);
      testsupport::TempDir dir;
      dir.write("src/b.tesk", "BBB");
      dir.write("outside.txt", "keep");
      ::mkdir(dir.file("dst").c_str(), 0700);
      c.place(dir);
      const SourceFiles sources{dir.file("src/b.tesk")};
      const ReplaceRules rules = c.link == LinkAtTarget::Replace ? intoFolder(sources) : userDocument(sources);

      const Result written = writer.write(dir.file("dst/点.tesk"), rules);
      // Checked for refused and successful writes alike, since neither may touch the source or the
      // file outside.
      EXPECT_EQ(dir.read("src/b.tesk"), "BBB");
      EXPECT_EQ(dir.read("outside.txt"), "keep");
      if (c.refused) {
        ASSERT_FALSE(written);
        EXPECT_NE(written.error.find(dir.file("dst/点.tesk")), std::string::npos) << written.error;
        EXPECT_NE(written.error.find(c.reason), std::string::npos) << written.error;
        // EINVAL marks a target the rules forbid, apart from EEXIST for one to be kept and EBUSY
        // for one held open.
        EXPECT_EQ(written.code, EINVAL);
      } else {
        ASSERT_TRUE(written) << written.error;
        // A write through the link would also read back as "new", so the name must be shown to be
        // no link any more.
        EXPECT_FALSE(isLink(dir.file("dst/点.tesk")));
        EXPECT_EQ(dir.read("dst/点.tesk"), "new");
      }
    }
  }
}

TEST(ReplaceRules, AKeptTargetFailsWithFileExistsAlsoWhenItAppearsMeanwhile) {
  for (const Writer& writer : kReplacementWriters) {
    SCOPED_TRACE(writer.what);
    testsupport::TempDir dir;
    const std::string target = dir.write("old.tesk", "old");
    const Result onExisting = writer.write(target, intoFolder(readsNothing(), ExistingTarget::Keep));
    EXPECT_FALSE(onExisting);
    EXPECT_EQ(onExisting.code, EEXIST);
    EXPECT_EQ(dir.read("old.tesk"), "old");
    ASSERT_TRUE(writer.write(dir.file("new.tesk"), intoFolder(readsNothing(), ExistingTarget::Keep)));
    EXPECT_EQ(dir.read("new.tesk"), "new");
  }
  testsupport::TempDir dir;
  // The target is free when the AtomicFile opens and taken only before the commit. A check at the
  // start cannot see that, so the commit itself has to refuse to replace.
  AtomicFile file(dir.file("late.tesk"), intoFolder(readsNothing(), ExistingTarget::Keep));
  ASSERT_TRUE(file.isOpen()) << file.error();
  ASSERT_TRUE(file.write("new"));
  dir.write("late.tesk", "someone else's");
  const Result committed = file.commit();
  EXPECT_FALSE(committed);
  EXPECT_EQ(committed.code, EEXIST);
  EXPECT_EQ(dir.read("late.tesk"), "someone else's");
}

// A bind mount shows the source folder under another path: the target is the source by
// device and inode alone. The mount lives in a child's own mount namespace.
TEST(ReplaceRules, ATargetThatIsASourceThroughABindMountIsRefused) {
  testsupport::TempDir dir;
  dir.write("src/a.21o", "source");
  ::mkdir(dir.file("mnt").c_str(), 0700);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The whole tree is made private first; on a shared mount the bind mount would spread back to
    // the parent's namespace. Exit status 3 says that the set-up could not be made and becomes a
    // skip below.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(dir.file("src").c_str(), dir.file("mnt").c_str(), nullptr, MS_BIND, nullptr) != 0)
      ::_exit(3);
    // The copy is given readsNothing() and must still refuse, because its own source counts as
    // read. The save knows the source only from its list.
    const Result copied = copyFile(dir.file("src/a.21o"), dir.file("mnt/a.21o"), intoFolder(readsNothing()));
    const Result saved = atomicSave(dir.file("mnt/a.21o"), "archive", intoFolder({dir.file("src/a.21o")}));
    ::_exit(!copied && !saved && dir.read("src/a.21o") == "source" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child ended by a signal has no exit status, so this comes before WEXITSTATUS is used.
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "no mount namespace of our own here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(dir.read("src/a.21o"), "source");
}

TEST(CopyFile, AFullDiskKeepsTheOldTargetAndNamesItAndTheReason) {
  testsupport::TempDir dir;
  const std::string big(200000, 'z');
  const std::string source = dir.write("src/BIG.mdt", big);
  // 0xB2 0xE2 is not valid UTF-8, so the message checked below has to carry the path byte for
  // byte.
  const std::string target = dir.write("测量\xB2\xE2/BIG.mdt", std::string(28, 'o'));
  Result copied;
  {
    // The 200000 bytes of the source cannot fit under 65536, so the write fails as on a full disk
    // without filling one. The limit covers only this block, as the last copy has to write the
    // same bytes in full.
    testsupport::FileSizeLimit full(65536);
    ASSERT_TRUE(full.ok());
    copied = copyFile(source, target, intoFolder(readsNothing()));
  }
  ASSERT_FALSE(copied);
  EXPECT_EQ(copied.error, "cannot write " + target + ": File too large");
  EXPECT_EQ(copied.code, EFBIG);
  EXPECT_EQ(dir.read("测量\xB2\xE2/BIG.mdt"), std::string(28, 'o'));
  EXPECT_EQ(dir.read("src/BIG.mdt"), big);
  testsupport::TempDir empty;
  ASSERT_TRUE(copyFile(source, empty.file("BIG.mdt"), intoFolder(readsNothing())));
  EXPECT_EQ(empty.read("BIG.mdt"), big);
}

TEST(CopyFile, ASourceThatIsNoRegularFileIsRefusedWithoutWaiting) {
  testsupport::TempDir dir;
  // A plain open of a FIFO for reading waits for a writer, and none comes here, so a copy that
  // opened it that way would hang.
  const std::string fifo = testsupport::makeFifo(dir.file("pipe.tesk"));
  const std::string target = dir.write("dst/pipe.tesk", "old");
  const Result copied = copyFile(fifo, target, intoFolder(readsNothing()));
  EXPECT_FALSE(copied);
  EXPECT_EQ(copied.error, "cannot read " + fifo + ": it is a FIFO, not a regular file");
  EXPECT_EQ(dir.read("dst/pipe.tesk"), "old");
  // Source and target are one path, so the target is a file the copy reads although the rules list
  // none.
  const Result ontoItself = copyFile(target, target, intoFolder(readsNothing()));
  EXPECT_EQ(ontoItself.error, "cannot write " + target + ": it is a file this operation reads");
  EXPECT_EQ(dir.read("dst/pipe.tesk"), "old");
}

}  // namespace
}  // namespace platform::fs

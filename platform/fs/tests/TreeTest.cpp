#include "platform/fs/Tree.h"

#include "platform/fs/OpenFiles.h"
#include "platform/fs/Path.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/TestSupport.h"
#include "tools/testsupport/Unprivileged.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <optional>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {
namespace {

bool isLink(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Sets or clears flag (FS_IMMUTABLE_FL, FS_APPEND_FL) on the file or folder at
// path; false where the file system keeps no such flags.
bool setFlag(const std::string& path, int flag, bool on) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? flags | flag : flags & ~flag;
  done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  close(fd);
  return done;
}

std::string linkTarget(const std::string& path) {
  char buffer[4096];
  const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
  return n < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(n));
}

// src/a.txt, src/sub/b.tesk (mode 0600), src/outside -> a folder outside src,
// src/sub/dangling -> a name that does not exist.
class TreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("src/a.txt", "alpha");
    dir.write("src/sub/b.tesk", "beta");
    chmod(dir.file("src/sub/b.tesk").c_str(), 0600);
    dir.write("elsewhere/precious.txt", "keep me");
    symlink(dir.file("elsewhere").c_str(), dir.file("src/outside").c_str());
    symlink("no-such-file", dir.file("src/sub/dangling").c_str());
  }
  testsupport::TempDir dir;
};

TEST_F(TreeTest, CopiesFilesModesAndLinksAsLinks) {
  const Result copied = copyRecursive(dir.file("src"), dir.file("dst"));
  ASSERT_TRUE(copied) << copied.error;
  EXPECT_EQ(dir.read("dst/a.txt"), "alpha");
  EXPECT_EQ(dir.read("dst/sub/b.tesk"), "beta");
  struct stat st {};
  ASSERT_EQ(stat(dir.file("dst/sub/b.tesk").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(isLink(dir.file("dst/outside")));
  EXPECT_EQ(linkTarget(dir.file("dst/outside")), dir.file("elsewhere"));
  EXPECT_TRUE(isLink(dir.file("dst/sub/dangling")));

  // Copying again over the first copy replaces files and links in place.
  dir.write("src/a.txt", "changed");
  ASSERT_TRUE(copyRecursive(dir.file("src"), dir.file("dst")));
  EXPECT_EQ(dir.read("dst/a.txt"), "changed");
}

TEST_F(TreeTest, RefusesToCopyIntoItselfOrOntoItself) {
  for (const std::string& target : {dir.file("src"), dir.file("src/sub/inner"), dir.file("src/") }) {
    const Result r = copyRecursive(dir.file("src"), target);
    EXPECT_FALSE(r) << target;
    EXPECT_NE(r.error.find(dir.file("src")), std::string::npos) << r.error;
  }
  EXPECT_FALSE(directoryExists(dir.file("src/sub/inner")));
  // through a link that leads back into the source
  symlink(dir.file("src/sub").c_str(), dir.file("via").c_str());
  EXPECT_FALSE(copyRecursive(dir.file("src"), dir.file("via/deeper")));

  EXPECT_FALSE(copyRecursive(dir.file("src/a.txt"), dir.file("src/a.txt")));
  EXPECT_EQ(dir.read("src/a.txt"), "alpha");
  EXPECT_FALSE(copyRecursive(dir.file("missing"), dir.file("dst")));
}

TEST_F(TreeTest, CopiesASingleFile) {
  ASSERT_TRUE(copyRecursive(dir.file("src/a.txt"), dir.file("copy.txt")));
  EXPECT_EQ(dir.read("copy.txt"), "alpha");
  // a source-folder-named prefix is not the source folder
  ASSERT_TRUE(copyRecursive(dir.file("src"), dir.file("src2")));
  EXPECT_EQ(dir.read("src2/a.txt"), "alpha");
}

TEST_F(TreeTest, RemovesWithoutFollowingLinks) {
  ASSERT_TRUE(removeRecursive(dir.file("src")));
  EXPECT_FALSE(directoryExists(dir.file("src")));
  EXPECT_FALSE(isLink(dir.file("src")));
  EXPECT_EQ(dir.read("elsewhere/precious.txt"), "keep me");

  // a link given as the path itself is removed as a link
  symlink(dir.file("elsewhere").c_str(), dir.file("link").c_str());
  ASSERT_TRUE(removeRecursive(dir.file("link")));
  EXPECT_FALSE(isLink(dir.file("link")));
  EXPECT_EQ(dir.read("elsewhere/precious.txt"), "keep me");

  EXPECT_TRUE(removeRecursive(dir.file("never-existed")));
}

// A tree holding a file this or another program has open stays whole, as Windows refuses to
// delete an open file, and the refusal names that file; so does such a file given alone.
TEST_F(TreeTest, RemovingKeepsATreeThatHoldsAnOpenFile) {
  enum class Holder { AnotherProgram, ThisProgram };
  const struct {
    const char* what;
    Holder holder;
    std::string removed;
    std::string reason;
  } cases[] = {
      {"a file below, held by another program", Holder::AnotherProgram, "src", "sub/b.tesk is open in another program"},
      {"a file below, open in this program", Holder::ThisProgram, "src", "sub/b.tesk is open in this program"},
      {"the file itself, held by another program", Holder::AnotherProgram, "src/sub/b.tesk",
       "sub/b.tesk is open in another program"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<testing::HeldByAnotherProgram> held;
    std::optional<OpenFile> open;
    if (c.holder == Holder::AnotherProgram) {
      held.emplace(dir.file("src/sub/b.tesk"));
      ASSERT_TRUE(held->holds());
    } else {
      open.emplace(dir.file("src/sub/b.tesk"));
      ASSERT_TRUE(open->holds());
    }
    const Result removed = removeRecursive(dir.file(c.removed));
    EXPECT_FALSE(removed);
    EXPECT_EQ(removed.code, EBUSY);
    EXPECT_NE(removed.error.find(c.reason), std::string::npos) << removed.error;
    EXPECT_EQ(dir.read("src/a.txt"), "alpha");
    EXPECT_EQ(dir.read("src/sub/b.tesk"), "beta");
    EXPECT_TRUE(isLink(dir.file("src/outside")));
  }
}

}  // namespace
// A file the user may not remove (in a folder without write permission) fails the removal
// with the system's reason behind it, so a window can say why the tree stays.
TEST_F(TreeTest, ARemovalTheUserMayNotDoGivesTheSystemsReason) {
  std::string why;
  ASSERT_TRUE(testsupport::handOverToUnprivileged(dir.path(), &why)) << why;
  ASSERT_EQ(chmod(dir.file("src/sub").c_str(), 0555), 0);
  const testsupport::UnprivilegedRun run = testsupport::runUnprivileged([&] {
    const Result removed = removeRecursive(dir.file("src"));
    if (removed) return std::string("a file in a read-only folder was removed");
    if (removed.code != EACCES) return "the reason behind it is " + std::to_string(removed.code) + ": " + removed.error;
    return std::string();
  });
  chmod(dir.file("src/sub").c_str(), 0755);
  if (!run.ran) GTEST_SKIP() << "no unprivileged user to remove as";
  EXPECT_EQ(run.failures, "");
  EXPECT_EQ(dir.read("src/sub/b.tesk"), "beta");
}

// A tree where any entry would stay goes not at all: nothing is removed, and
// the refusal names that entry and why, a file system mounted inside the tree
// (a file held on it) included.
TEST_F(TreeTest, ATreeWithAnEntryThatWouldStayKeepsEveryEntry) {
  enum class Kind { Flag, Mount, Bind };
  const struct {
    const char* what;
    Kind kind;
    const char* entry;
    int flag;
    std::string says;
    int code;
  } cases[] = {
      {"a folder marked immutable", Kind::Flag, "src/sub", FS_IMMUTABLE_FL,
       "src/sub: it cannot be removed (Operation not permitted)", EPERM},
      {"a folder marked append-only", Kind::Flag, "src/sub", FS_APPEND_FL,
       "src/sub: it cannot be removed (Operation not permitted)", EPERM},
      {"a file marked immutable", Kind::Flag, "src/sub/b.tesk", FS_IMMUTABLE_FL,
       "src/sub/b.tesk: it cannot be removed (Operation not permitted)", EPERM},
      {"a file system mounted inside, a file on it held", Kind::Mount, "src/sub/inner", 0,
       "src/sub/inner: a drive is mounted there", EBUSY},
      {"a folder outside bound inside, on the tree's own file system", Kind::Bind, "src/sub/bound", 0,
       "src/sub/bound: a drive is mounted there", EBUSY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<testsupport::SmallTmpfs> mounted;
    std::optional<testing::HeldByAnotherProgram> held;
    if (c.kind == Kind::Mount) {
      mounted.emplace(dir.file(c.entry), "size=64k");
      if (!mounted->mounted()) {
        std::cout << "no mount inside the tree: " << mounted->why() << "\n";
        continue;
      }
      dir.write(std::string(c.entry) + "/held.tesk", "M");
      held.emplace(dir.file(std::string(c.entry) + "/held.tesk"));
      ASSERT_TRUE(held->holds());
    } else if (c.kind == Kind::Bind) {
      // The tmpfs only gives the test a mount namespace of its own; the bind mount is made in it.
      mounted.emplace(dir.file("namespace"), "size=16k");
      dir.write("bound-source/precious.txt", "kept");
      std::filesystem::create_directories(dir.file(c.entry));
      if (!mounted->mounted() ||
          ::mount(dir.file("bound-source").c_str(), dir.file(c.entry).c_str(), nullptr, MS_BIND, nullptr) != 0) {
        std::cout << "no bind mount inside the tree\n";
        continue;
      }
    } else if (!setFlag(dir.file(c.entry), c.flag, true)) {
      std::cout << "no such flag on this file system: " << c.what << "\n";
      continue;
    }
    const Result removed = removeRecursive(dir.file("src"));
    if (c.kind == Kind::Flag) setFlag(dir.file(c.entry), c.flag, false);
    EXPECT_FALSE(removed);
    EXPECT_EQ(removed.code, c.code);
    EXPECT_EQ(removed.error, "cannot remove " + dir.file("src") + ": " + dir.file(c.says)) << removed.error;
    EXPECT_EQ(dir.read("src/a.txt"), "alpha");
    EXPECT_EQ(dir.read("src/sub/b.tesk"), "beta");
    EXPECT_TRUE(isLink(dir.file("src/outside")));
    EXPECT_TRUE(isLink(dir.file("src/sub/dangling")));
    if (c.kind == Kind::Mount) EXPECT_EQ(dir.read(std::string(c.entry) + "/held.tesk"), "M");
    if (c.kind == Kind::Bind) {
      EXPECT_EQ(dir.read("bound-source/precious.txt"), "kept");
      ::umount2(dir.file(c.entry).c_str(), MNT_DETACH);
    }
  }
}

}  // namespace platform::fs

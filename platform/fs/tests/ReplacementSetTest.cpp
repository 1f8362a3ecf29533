/*
 * Checks that a ReplacementSet puts a group of files in place together or not at all. The members,
 * each an AtomicFile, a ReplacementFile or a PreparedCopy, are filled first and then added, and
 * the set's commit moves them to their targets. Other tests make one step fail (a target that
 * cannot be replaced, a full disk, a missing source, a refused rename) and compare the folder with
 * its state before, so a new file left behind fails them too. The members are declared outside the
 * set and outlive it.
 */
#include "platform/fs/AtomicSave.h"

#include "platform/fs/CopyFile.h"

#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/TestSupport.h"
#include "tools/testsupport/Unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace platform::fs {
namespace {

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Every file below folder with its bytes (a FIFO as "FIFO").
std::map<std::string, std::string> contentsOf(const std::string& folder) {
  // Folders get no entry of their own, so an empty folder does not show in a comparison.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = std::filesystem::relative(entry.path(), folder).string();
    // Recorded by its kind and never opened, since reading a FIFO would wait for a writer.
    if (entry.is_fifo())
      files[name] = "FIFO";
    else if (entry.is_regular_file())
      files[name] = bytesOf(entry.path().string());
  }
  return files;
}

// One conversion's set: an observation file standing already, a navigation and a
// meteorological file new.
struct ConversionSet {
  // obs and met take their bytes through write(), while nav is filled by path from outside, so one
  // set covers both ways.
  explicit ConversionSet(const testsupport::TempDir& dir, const std::string& folder = "t")
      : obs(dir.file(folder + "/qg01001d00.21o"), intoFolder(readsNothing())),
        nav(dir.file(folder + "/qg01001d00.21n"), intoFolder(readsNothing())),
        met(dir.file(folder + "/qg01001d00.21m"), intoFolder(readsNothing())) {}
  Result writeAll() {
    for (AtomicFile* file : {&obs, &met}) {
      // The comparison turns into 1 for obs and 0 for met, which gives the texts "new 1" and "new
      // 0" expected after a commit.
      if (Result written = file->write("new " + std::to_string(file == &obs)); !written) return written;
    }
    std::ofstream(nav.name(), std::ios::binary) << "new nav";
    return Result::success();
  }
  // obs goes in first, as the member with an old file in place. A failure at nav or met then shows
  // whether that file is kept or brought back.
  Result commit() {
    ReplacementSet set;
    set.add(obs);
    set.add(nav);
    set.add(met);
    return set.commit();
  }
  AtomicFile obs;
  ReplacementFile nav;
  AtomicFile met;
};

TEST(ReplacementSet, PutsEveryFileInPlaceOnlyTogether) {
  testsupport::TempDir dir;
  dir.write("t/qg01001d00.21o", "old obs");
  {
    // The members are destroyed at the end of this block, before the folder is listed, so anything
    // they leave behind would show.
    ConversionSet set(dir);
    ASSERT_TRUE(set.writeAll());
    const Result committed = set.commit();
    ASSERT_TRUE(committed) << committed.error;
  }
  const std::map<std::string, std::string> whole = {
      {"qg01001d00.21o", "new 1"}, {"qg01001d00.21n", "new nav"}, {"qg01001d00.21m", "new 0"}};
  EXPECT_EQ(contentsOf(dir.file("t")), whole);
}

TEST(ReplacementSet, AFailingMemberKeepsTheOldSetAndLeavesNothingNew) {
  struct Case {
    const char* name;
    std::function<void(const testsupport::TempDir&)> standing;
    const char* named;  // the file the message names
  };
  const Case cases[] = {
      {"a FIFO at the last target",
       [](const testsupport::TempDir& dir) { ASSERT_EQ(mkfifo(dir.file("t/qg01001d00.21m").c_str(), 0600), 0); },
       "qg01001d00.21m"},
      {"a folder at the middle target",
       [](const testsupport::TempDir& dir) { std::filesystem::create_directories(dir.file("t/qg01001d00.21n")); },
       "qg01001d00.21n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    dir.write("t/qg01001d00.21o", "old obs");
    {
      ConversionSet set(dir);
      // The obstacle is placed once the members exist, so their construction cannot meet it. As
      // writeAll() must still succeed, the refusal has to come from the commit.
      c.standing(dir);
      ASSERT_TRUE(set.writeAll());
      const Result committed = set.commit();
      EXPECT_FALSE(committed);
      EXPECT_NE(committed.error.find(c.named), std::string::npos) << committed.error;
    }
    std::map<std::string, std::string> old = {{"qg01001d00.21o", "old obs"}};
    // The FIFO was there before the commit and must still be. The folder case adds nothing here,
    // because contentsOf lists no folders.
    if (std::string(c.named) == "qg01001d00.21m") old[c.named] = "FIFO";
    EXPECT_EQ(contentsOf(dir.file("t")), old);
  }
}

TEST(ReplacementSet, AFullFileSystemKeepsTheOldSet) {
  testsupport::TempDir dir;
  // The mount point is the target folder itself, so the set is written to a disk of 65536 bytes:
  // enough for the short texts, not for the large write below.
  testsupport::SmallTmpfs disk(dir.file("t"), "size=64k");
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs of our own: " << disk.why();
  dir.write("t/qg01001d00.21o", "old obs");
  {
    ConversionSet set(dir);
    ASSERT_TRUE(set.writeAll());
    // These 262144 bytes cannot fit. The member is added to the set all the same, so it has to
    // remember the failed write until the commit, which must report its target and this reason.
    const Result full = set.met.write(std::string(256 * 1024, 'x'));
    EXPECT_FALSE(full);
    const Result committed = set.commit();
    EXPECT_FALSE(committed);
    EXPECT_NE(committed.error.find("qg01001d00.21m: No space left on device"), std::string::npos) << committed.error;
  }
  EXPECT_EQ(contentsOf(dir.file("t")), (std::map<std::string, std::string>{{"qg01001d00.21o", "old obs"}}));
}

// A copy of the set that could not be made (its source gone) is a member that failed: the set
// puts nothing in place, as for any other member that failed.
TEST(ReplacementSet, ACopyThatCouldNotBeMadeKeepsTheOldSet) {
  testsupport::TempDir dir;
  dir.write("t/qg01001d00.21o", "old obs");
  {
    AtomicFile obs(dir.file("t/qg01001d00.21o"), intoFolder(readsNothing()));
    ASSERT_TRUE(obs.write("new obs"));
    // The folder "gone" was never made, so the copy fails while it is being prepared. It still
    // joins the set, because otherwise the commit would see one sound member and replace obs
    // alone.
    PreparedCopy nav(dir.file("gone/qg01001d00.21n"), dir.file("t/qg01001d00.21n"), intoFolder(readsNothing()));
    ASSERT_FALSE(nav.prepared());
    ReplacementSet set;
    set.add(obs);
    nav.addTo(set);
    const Result committed = set.commit();
    EXPECT_FALSE(committed);
    EXPECT_NE(committed.error.find("gone/qg01001d00.21n"), std::string::npos) << committed.error;
  }
  EXPECT_EQ(contentsOf(dir.file("t")), (std::map<std::string, std::string>{{"qg01001d00.21o", "old obs"}}));
}

// A rename that fails after the first member took its place (a folder nobody may write)
// puts the first member's old file back.
TEST(ReplacementSet, ARenameThatFailsPutsBackWhatWasReplaced) {
  testsupport::TempDir dir;
  dir.write("t/qg01001d00.21o", "old obs");
  dir.write("locked/qg01001d00.21n", "old nav");
  std::string why;
  // Root passes the permission checks, so a folder with mode 0555 stops a rename only for an
  // ordinary user. The tree is handed to that user first, so that it can write there and change
  // the mode.
  ASSERT_TRUE(testsupport::handOverToUnprivileged(dir.path(), &why)) << why;
  const std::string locked = dir.file("locked");
  // The run reports by the string it returns, empty when all went well, and that string arrives as
  // run.failures.
  const testsupport::UnprivilegedRun run = testsupport::runUnprivileged([&] {
    AtomicFile obs(dir.file("t/qg01001d00.21o"), intoFolder(readsNothing()));
    AtomicFile nav(dir.file("locked/qg01001d00.21n"), intoFolder(readsNothing()));
    if (!obs.write("new obs") || !nav.write("new nav")) return std::string("cannot write the set");
    // Locked only after both members are written, as a locked folder would refuse to take a new
    // file. From here on a rename into it fails, and since obs was added before nav, its target is
    // the one to be restored.
    if (chmod(locked.c_str(), 0555) != 0) return std::string("cannot lock the folder");
    ReplacementSet set;
    set.add(obs);
    set.add(nav);
    const Result committed = set.commit();
    // Unlocked before the result is judged, so no later return leaves the folder closed.
    chmod(locked.c_str(), 0755);
    if (committed) return std::string("the set was put in place through a folder nobody may write");
    if (committed.error.find("qg01001d00.21n") == std::string::npos) return "the message names no file: " + committed.error;
    return std::string();
  });
  if (!run.ran) GTEST_SKIP() << "no unprivileged user to run the set as";
  EXPECT_EQ(run.failures, "");
  EXPECT_EQ(contentsOf(dir.file("t")), (std::map<std::string, std::string>{{"qg01001d00.21o", "old obs"}}));
  EXPECT_EQ(dir.read("locked/qg01001d00.21n"), "old nav");
}

// Two members at one target (an archive that holds an entry twice), then a rename that fails:
// the target gets back its file from before the set, not the first member's.
TEST(ReplacementSet, ATargetTwoMembersReplacedGetsItsOldFileBack) {
  testsupport::TempDir dir;
  dir.write("t/qg01001d00.21o", "old obs");
  dir.write("locked/qg01001d00.21n", "old nav");
  std::string why;
  ASSERT_TRUE(testsupport::handOverToUnprivileged(dir.path(), &why)) << why;
  const std::string locked = dir.file("locked");
  const testsupport::UnprivilegedRun run = testsupport::runUnprivileged([&] {
    AtomicFile first(dir.file("t/qg01001d00.21o"), intoFolder(readsNothing()));
    // The second member has the same target as the first, yet both are written before either is
    // committed, so each needs a new file of its own.
    AtomicFile second(dir.file("t/qg01001d00.21o"), intoFolder(readsNothing()));
    AtomicFile nav(dir.file("locked/qg01001d00.21n"), intoFolder(readsNothing()));
    if (!first.write("first obs") || !second.write("second obs") || !nav.write("new nav"))
      return std::string("cannot write the set");
    if (chmod(locked.c_str(), 0555) != 0) return std::string("cannot lock the folder");
    ReplacementSet set;
    set.add(first);
    // When this member takes its place, "first obs" already stands at the target. Putting back
    // what each member replaced in the order they were added would restore "old obs" and then
    // "first obs" over it; the file from before the set has to win.
    set.add(second);
    set.add(nav);
    const Result committed = set.commit();
    chmod(locked.c_str(), 0755);
    // Only the refusal is judged here; the files are compared after the run.
    return committed ? std::string("the set was put in place through a folder nobody may write") : std::string();
  });
  if (!run.ran) GTEST_SKIP() << "no unprivileged user to run the set as";
  EXPECT_EQ(run.failures, "");
  EXPECT_EQ(contentsOf(dir.file("t")), (std::map<std::string, std::string>{{"qg01001d00.21o", "old obs"}}));
  // The rename into this folder is the one that failed, so its old file was never replaced.
  EXPECT_EQ(dir.read("locked/qg01001d00.21n"), "old nav");
}

}  // namespace
}  // namespace platform::fs

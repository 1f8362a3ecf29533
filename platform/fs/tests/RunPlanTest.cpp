// The plan of one run: names that fold to one take distinct forms or are refused naming both
// owners, a name on the disk that is unsafe is refused naming what stands there, staged
// outputs hold no descriptor and go in place together, and the outcome follows the items.

#include "platform/fs/RunPlan.h"

#include "platform/fs/AtomicSave.h"
#include "platform/fs/DriveMap.h"
#include "platform/text/Codepage.h"
#include "platform/text/ShownName.h"

#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "tools/testsupport/DescriptorLimit.h"
#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform::fs {
namespace {

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Two outputs whose names read the same: the second takes the next free form, or is refused
// naming both owners.
struct FoldCase {
  const char* why;
  std::string first;
  std::string second;
  // The name the second output takes.
  std::string secondForm;
};

class RunPlanFoldTest : public ::testing::TestWithParam<FoldCase> {};

TEST_P(RunPlanFoldTest, ASecondOwnerOfOneNameTakesTheNextFormOrIsRefused) {
  const FoldCase& c = GetParam();
  testsupport::TempDir dir;
  dir.write("out/.keep", "");
  ::symlink((dir.path() + "/out").c_str(), (dir.path() + "/alias").c_str());
  for (TakenName taken : {TakenName::NextFreeForm, TakenName::Refuse}) {
    SCOPED_TRACE(taken == TakenName::Refuse ? "refused" : "next free form");
    RunPlan plan(OutputKind::IntoFolder);
    const RunPlan::Claim first = plan.claim(dir.file(c.first), "job A", taken);
    ASSERT_TRUE(first.granted()) << first.note;
    EXPECT_EQ(first.path, dir.file(c.first));
    EXPECT_EQ(first.note, "");
    const RunPlan::Claim second = plan.claim(dir.file(c.second), "job B", taken);
    if (taken == TakenName::NextFreeForm) {
      ASSERT_TRUE(second.granted()) << second.note;
      EXPECT_EQ(std::filesystem::path(second.path).filename().string(), c.secondForm);
      EXPECT_NE(second.note.find("\"job B\""), std::string::npos) << second.note;
      EXPECT_NE(second.note.find("\"job A\""), std::string::npos) << second.note;
      // A third owner takes the form after it.
      EXPECT_EQ(std::filesystem::path(plan.claim(dir.file(c.first), "job C", taken).path).filename().string(),
                "x_1(3).txt");
    } else {
      EXPECT_FALSE(second.granted());
      EXPECT_EQ(second.code, EEXIST);
      EXPECT_NE(second.note.find("\"job B\""), std::string::npos) << second.note;
      EXPECT_NE(second.note.find("\"job A\""), std::string::npos) << second.note;
      EXPECT_EQ(plan.items()[second.item].state, ItemState::Refused);
    }
    // The same owner asking again gets its own claim back, also by the form it was given.
    EXPECT_EQ(plan.claim(dir.file(c.first), "job A", taken).path, first.path);
    if (second.granted()) {
      const RunPlan::Claim byItsForm = plan.claim(second.path, "job B", taken);
      EXPECT_EQ(byItsForm.path, second.path);
      EXPECT_EQ(byItsForm.item, second.item);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, RunPlanFoldTest,
    ::testing::Values(FoldCase{"SameName", "out/x_1.txt", "out/x_1.txt", "x_1(2).txt"},
                      FoldCase{"AsciiCase", "out/x_1.txt", "out/X_1.TXT", "X_1(2).TXT"},
                      FoldCase{"FolderByALink", "out/x_1.txt", "alias/x_1.txt", "x_1(2).txt"},
                      FoldCase{"FolderSpelledOtherwise", "out/x_1.txt", "out/../out/x_1.txt", "x_1(2).txt"}),
    [](const auto& info) { return std::string(info.param.why); });

// "测量" in GBK bytes is the name its characters spell: the UTF-8 twin is the same name.
TEST(RunPlan, ANameInGbkBytesAndItsUtf8TwinAreOneName) {
  testsupport::TempDir dir;
  RunPlan plan(OutputKind::IntoFolder);
  ASSERT_TRUE(plan.claim(dir.file("\xB2\xE2\xC1\xBF.txt"), "gbk", TakenName::NextFreeForm).granted());
  const RunPlan::Claim twin = plan.claim(dir.file("测量.txt"), "utf-8", TakenName::NextFreeForm);
  EXPECT_EQ(twin.path, dir.file("测量(2).txt"));
  // Names that only look alike to GBK are two names.
  EXPECT_EQ(plan.claim(dir.file("a📍.txt"), "pin", TakenName::Refuse).path, dir.file("a📍.txt"));
  EXPECT_EQ(plan.claim(dir.file("a🔥.txt"), "fire", TakenName::Refuse).path, dir.file("a🔥.txt"));
}

// A next free form also passes over what the disk holds unsafely at it.
TEST(RunPlan, TheNextFormPassesOverAFifo) {
  testsupport::TempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("r(2).log").c_str(), 0600), 0);
  RunPlan plan(OutputKind::IntoFolder);
  plan.claim(dir.file("r.log"), "first", TakenName::NextFreeForm);
  EXPECT_EQ(plan.claim(dir.file("r.log"), "second", TakenName::NextFreeForm).path, dir.file("r(3).log"));
  // A name without extension takes its number at the end.
  plan.claim(dir.file("README"), "first", TakenName::NextFreeForm);
  EXPECT_EQ(plan.claim(dir.file("README"), "second", TakenName::NextFreeForm).path, dir.file("README(2)"));
}

enum class AtName { TheInput, AHardLinkOfTheInput, ALinkToTheInput, ALinkOutside, AFifo, ADevice, AFolder, HeldElsewhere };

struct DiskCase {
  const char* why;
  AtName at;
  OutputKind kind;
  // What the refusal says besides the output's name.
  std::string says;
};

class RunPlanDiskTest : public ::testing::TestWithParam<DiskCase> {};

TEST_P(RunPlanDiskTest, AnUnsafeNameIsRefusedNamingWhatStandsThere) {
  const DiskCase& c = GetParam();
  testsupport::TempDir dir;
  const std::string input = dir.write("in/points.frt", "format");
  const std::string outside = dir.write("elsewhere.txt", "keep");
  const std::string target = dir.file("out.txt");
  std::optional<testing::HeldByAnotherProgram> held;
  switch (c.at) {
    case AtName::TheInput: break;
    case AtName::AHardLinkOfTheInput: ASSERT_EQ(::link(input.c_str(), target.c_str()), 0); break;
    case AtName::ALinkToTheInput: ASSERT_EQ(::symlink(input.c_str(), target.c_str()), 0); break;
    case AtName::ALinkOutside: ASSERT_EQ(::symlink(outside.c_str(), target.c_str()), 0); break;
    case AtName::AFifo: ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0); break;
    case AtName::ADevice:
      // A node of the test's own folder (the numbers of the null device).
      if (::mknod(target.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) GTEST_SKIP() << "no privilege to make a node";
      break;
    case AtName::AFolder: std::filesystem::create_directory(target); break;
    case AtName::HeldElsewhere:
      dir.write("out.txt", "old");
      held.emplace(target);
      ASSERT_TRUE(held->holds());
      break;
  }
  const std::string asked = c.at == AtName::TheInput ? input : target;
  for (TakenName taken : {TakenName::NextFreeForm, TakenName::Refuse}) {
    RunPlan plan(c.kind);
    plan.reads(input, "T:\\in\\points.frt");
    const RunPlan::Claim claim = plan.claim(asked, "job A", taken);
    EXPECT_FALSE(claim.granted()) << claim.path;
    EXPECT_NE(claim.note.find(std::filesystem::path(asked).filename().string()), std::string::npos) << claim.note;
    EXPECT_NE(claim.note.find(c.says), std::string::npos) << claim.note;
    EXPECT_EQ(plan.outcome(), RunOutcome::Failed);
  }
  // A name of a private folder the writer alone chooses (a cache) passes over what stands
  // there to its next free form, and the note says why; what stood there keeps its bytes.
  RunPlan cache(c.kind);
  cache.reads(input, "T:\\in\\points.frt");
  const RunPlan::Claim passed = cache.claim(asked, "job A", TakenName::NextFreeFormPastTheDisk);
  ASSERT_TRUE(passed.granted()) << passed.note;
  const std::filesystem::path askedPath(asked);
  EXPECT_EQ(passed.path, (askedPath.parent_path() / (askedPath.stem().string() + "(2)" + askedPath.extension().string()))
                             .string());
  EXPECT_NE(passed.note.find(c.says), std::string::npos) << passed.note;
  ASSERT_TRUE(cache.stage(passed, "page"));
  ASSERT_TRUE(cache.commit());
  EXPECT_EQ(cache.outcome(), RunOutcome::Done);
  EXPECT_EQ(bytesOf(input), "format");
  EXPECT_EQ(bytesOf(outside), "keep");
}

INSTANTIATE_TEST_SUITE_P(
    Names, RunPlanDiskTest,
    ::testing::Values(
        DiskCase{"TheInput", AtName::TheInput, OutputKind::IntoFolder, "T:\\in\\points.frt, a file this run reads"},
        DiskCase{"AHardLink", AtName::AHardLinkOfTheInput, OutputKind::IntoFolder,
                 "it is T:\\in\\points.frt, a file this run reads"},
        DiskCase{"ALinkToTheInputIntoAFolder", AtName::ALinkToTheInput, OutputKind::IntoFolder, "it is a link to"},
        DiskCase{"ALinkToTheInputOfADocument", AtName::ALinkToTheInput, OutputKind::UserDocument,
                 "it is a link to T:\\in\\points.frt, a file this run reads"},
        DiskCase{"ALinkIntoAFolder", AtName::ALinkOutside, OutputKind::IntoFolder, "elsewhere.txt"},
        DiskCase{"AFifo", AtName::AFifo, OutputKind::IntoFolder, "FIFO"},
        DiskCase{"ADevice", AtName::ADevice, OutputKind::UserDocument, "device"},
        DiskCase{"AFolder", AtName::AFolder, OutputKind::IntoFolder, "folder"},
        DiskCase{"HeldByAnotherProgram", AtName::HeldElsewhere, OutputKind::IntoFolder, "open in another program"}),
    [](const auto& info) { return std::string(info.param.why); });

// A link the user keeps at the name of a document goes on naming the user's file.
TEST(RunPlan, ADocumentIsWrittenThroughTheUsersLink) {
  testsupport::TempDir dir;
  const std::string kept = dir.write("kept/report.txt", "old");
  ASSERT_EQ(::symlink(kept.c_str(), dir.file("report.txt").c_str()), 0);
  RunPlan plan(OutputKind::UserDocument);
  const RunPlan::Claim claim = plan.claim(dir.file("report.txt"), "job", TakenName::Refuse);
  ASSERT_TRUE(claim.granted()) << claim.note;
  ASSERT_TRUE(plan.stage(claim, "new"));
  ASSERT_TRUE(plan.commit());
  EXPECT_EQ(bytesOf(kept), "new");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("report.txt")));
  EXPECT_EQ(plan.outcome(), RunOutcome::Done);
}

// More staged outputs than the process may open descriptors: each is closed once staged.
// Many files are flushed: a file system in memory, where one can be mounted, spares the disk.
class ManyFiles {
 public:
  ManyFiles() : memory_(dir_.file("memory"), "size=64m") {}
  std::string file(const std::string& name) const { return path() + "/" + name; }
  std::string path() const { return memory_.mounted() ? dir_.file("memory") : dir_.path(); }

 private:
  testsupport::TempDir dir_;
  testsupport::SmallTmpfs memory_;
};

TEST(RunPlan, StagedOutputsHoldNoDescriptor) {
  const ManyFiles dir;
  constexpr int kOutputs = 1100;
  const testsupport::ChildAnswer answer = testsupport::withDescriptorLimit(256, [&] {
    RunPlan plan(OutputKind::IntoFolder);
    for (int i = 0; i < kOutputs; ++i) {
      const RunPlan::Claim claim = plan.claim(dir.file("r.log"), "period " + std::to_string(i), TakenName::NextFreeForm);
      if (const Result staged = plan.stage(claim, std::to_string(i)); !staged) return std::make_pair(false, staged.error);
    }
    const Result placed = plan.commit();
    return std::make_pair(placed.ok && plan.outcome() == RunOutcome::Done, placed.error);
  });
  ASSERT_TRUE(answer.ran);
  EXPECT_TRUE(answer.ok) << answer.said;
  EXPECT_EQ(bytesOf(dir.file("r.log")), "0");
  EXPECT_EQ(bytesOf(dir.file("r(1100).log")), "1099");
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files += entry.is_regular_file();
  EXPECT_EQ(files, std::size_t{kOutputs}) << "a staged file was left";
}

// The same holds for a set of replacements written piece by piece.
TEST(RunPlan, AReplacementSetOfMoreFilesThanDescriptorsCommits) {
  const ManyFiles dir;
  const testsupport::ChildAnswer answer = testsupport::withDescriptorLimit(256, [&] {
    std::vector<std::unique_ptr<AtomicFile>> files;
    ReplacementSet set;
    for (int i = 0; i < 600; ++i) {
      files.push_back(std::make_unique<AtomicFile>(dir.file("f" + std::to_string(i)), intoFolder(readsNothing())));
      if (const Result written = files.back()->write("x"); !written) return std::make_pair(false, written.error);
      set.add(*files.back());
    }
    const Result placed = set.commit();
    return std::make_pair(placed.ok, placed.error);
  });
  ASSERT_TRUE(answer.ran);
  EXPECT_TRUE(answer.ok) << answer.said;
  EXPECT_EQ(bytesOf(dir.file("f599")), "x");
}

// What appears at a staged output's name before the commit refuses the set: every old file
// stays, no staged file is left, and each item says why.
TEST(RunPlan, AStagedSetGoesInPlaceWholeOrNotAtAll) {
  testsupport::TempDir dir;
  dir.write("a.log", "old a");
  RunPlan plan(OutputKind::IntoFolder);
  const RunPlan::Claim a = plan.claim(dir.file("a.log"), "a", TakenName::Refuse);
  const RunPlan::Claim b = plan.claim(dir.file("b.log"), "b", TakenName::Refuse);
  ASSERT_TRUE(plan.stage(a, "new a"));
  ASSERT_TRUE(plan.stage(b, "new b"));
  ASSERT_EQ(::mkfifo(dir.file("b.log").c_str(), 0600), 0);
  const Result placed = plan.commit();
  EXPECT_FALSE(placed);
  EXPECT_NE(placed.error.find("b.log"), std::string::npos) << placed.error;
  EXPECT_EQ(bytesOf(dir.file("a.log")), "old a");
  EXPECT_EQ(plan.outcome(), RunOutcome::Failed);
  EXPECT_EQ(plan.items()[a.item].state, ItemState::Failed);
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 2u) << "a staged file was left";
}

// Staging again for one claim replaces what was staged; a failed stage fails the item alone.
TEST(RunPlan, TheOutcomeFollowsTheItems) {
  testsupport::TempDir dir;
  RunPlan plan(OutputKind::IntoFolder);
  EXPECT_EQ(plan.outcome(), RunOutcome::Done) << "a run of no items did all it had to";
  const RunPlan::Claim a = plan.claim(dir.file("a.log"), "a", TakenName::Refuse);
  ASSERT_TRUE(plan.stage(a, "first"));
  ASSERT_TRUE(plan.stage(a, "second"));
  const std::size_t b = plan.item("b");
  EXPECT_EQ(plan.outcome(), RunOutcome::Failed) << "nothing done yet";
  ASSERT_TRUE(plan.commit());
  EXPECT_EQ(bytesOf(dir.file("a.log")), "second");
  EXPECT_EQ(plan.outcome(), RunOutcome::Partial) << "an item never ended is not done";
  plan.failed(b, "job not found");
  EXPECT_EQ(plan.outcome(), RunOutcome::Partial);
  EXPECT_EQ(plan.notes(), std::vector<std::string>{"\"b\": job not found"});
  plan.item("c");
  plan.cancel();
  EXPECT_EQ(plan.outcome(), RunOutcome::Cancelled);
}

// A plan that lives as long as its program (the pages of the picture view) makes an output
// again when its owner claims it again after a commit: the output takes its place again, over
// what another program of the suite put at its name since; a name the disk now refuses (a
// FIFO) is passed over to the next free form, where the writer allows it.
TEST(RunPlan, AnOutputClaimedAgainAfterItsCommitIsMadeAgain) {
  testsupport::TempDir dir;
  RunPlan plan(OutputKind::IntoFolder);
  const RunPlan::Claim first = plan.claim(dir.file("page.htm"), "the page of a.bmp", TakenName::NextFreeFormPastTheDisk);
  ASSERT_TRUE(plan.stage(first, "a.bmp"));
  ASSERT_TRUE(plan.commit());
  dir.write("page.htm", "b.bmp");
  const RunPlan::Claim again = plan.claim(dir.file("page.htm"), "the page of a.bmp", TakenName::NextFreeFormPastTheDisk);
  EXPECT_EQ(again.path, first.path);
  ASSERT_TRUE(plan.stage(again, "a.bmp"));
  ASSERT_TRUE(plan.commit());
  EXPECT_EQ(bytesOf(dir.file("page.htm")), "a.bmp") << "the page shown again is the other program's";
  ASSERT_EQ(::unlink(dir.file("page.htm").c_str()), 0);
  ASSERT_EQ(::mkfifo(dir.file("page.htm").c_str(), 0600), 0);
  const RunPlan::Claim past = plan.claim(dir.file("page.htm"), "the page of a.bmp", TakenName::NextFreeFormPastTheDisk);
  EXPECT_EQ(past.path, dir.file("page(2).htm"));
  ASSERT_TRUE(plan.stage(past, "a.bmp"));
  ASSERT_TRUE(plan.commit());
  EXPECT_EQ(bytesOf(dir.file("page(2).htm")), "a.bmp");
  EXPECT_EQ(plan.outcome(), RunOutcome::Done);
}

// A name claimed by an origin stays that origin's for the whole run, whatever became of its
// output: another origin takes the form it takes when that output is made, so the same names
// hold the same origins' outputs in every run, and the first origin asking again has its own.
enum class FirstEnds { Done, Failed, Cancelled, RefusedByALink };

struct FirstOutputCase {
  const char* why;
  FirstEnds ends;
  // What the second origin's note says of the name.
  std::string says;
};

class RunPlanFirstOutputTest : public ::testing::TestWithParam<FirstOutputCase> {};

TEST_P(RunPlanFirstOutputTest, ANameStaysItsOriginsWhateverBecameOfItsOutput) {
  const FirstOutputCase& c = GetParam();
  testsupport::TempDir dir;
  const std::string elsewhere = dir.write("elsewhere.txt", "keep");
  if (c.ends == FirstEnds::RefusedByALink) ASSERT_EQ(::symlink(elsewhere.c_str(), dir.file("x.txt").c_str()), 0);
  for (TakenName taken : {TakenName::NextFreeForm, TakenName::Refuse}) {
    SCOPED_TRACE(taken == TakenName::Refuse ? "refused" : "next free form");
    RunPlan plan(OutputKind::IntoFolder);
    const OutputOrigin first = OutputOrigin().part("db1").part("A");
    const RunPlan::Claim one = plan.claim(dir.file("x.txt"), first, "A (db1)", taken);
    switch (c.ends) {
      case FirstEnds::Done:
        ASSERT_TRUE(plan.stage(one, "db1"));
        ASSERT_TRUE(plan.commit());
        break;
      case FirstEnds::Failed: plan.failed(one.item, "Error 11"); break;
      case FirstEnds::Cancelled: plan.cancel(); break;
      case FirstEnds::RefusedByALink:
        ASSERT_FALSE(one.granted());
        break;
    }
    const RunPlan::Claim other = plan.claim(dir.file("X.TXT"), OutputOrigin().part("db2").part("A"), "A (db2)", taken);
    EXPECT_NE(other.item, one.item);
    EXPECT_NE(other.note.find(c.says), std::string::npos) << other.note;
    if (taken == TakenName::NextFreeForm)
      EXPECT_EQ(other.path, dir.file("X(2).TXT")) << other.note;
    else
      EXPECT_FALSE(other.granted()) << other.path;
    const RunPlan::Claim again = plan.claim(dir.file("x.txt"), first, "A (db1)", taken);
    EXPECT_EQ(again.item, one.item);
    EXPECT_EQ(again.path, one.path);
  }
  EXPECT_EQ(bytesOf(elsewhere), "keep");
}

INSTANTIATE_TEST_SUITE_P(
    Ends, RunPlanFirstOutputTest,
    ::testing::Values(FirstOutputCase{"Made", FirstEnds::Done, "\"A (db1)\" writes"},
                      FirstOutputCase{"Failed", FirstEnds::Failed, "stays the name of \"A (db1)\", whose output was not made"},
                      FirstOutputCase{"Cancelled", FirstEnds::Cancelled, "stays the name of \"A (db1)\", whose output was not made"},
                      FirstOutputCase{"RefusedByALink", FirstEnds::RefusedByALink, "stays the name of \"A (db1)\", whose output was not made"}),
    [](const auto& info) { return std::string(info.param.why); });

// A link at an output's name is refused naming where it leads as the run shows paths: a
// relative link's text read from the link's folder.
TEST(RunPlan, ARefusedLinkNamesItsTargetAsTheRunShowsIt) {
  testsupport::TempDir dir;
  dir.write("proj/CONVERT/points.frt", "format");
  std::filesystem::create_directories(dir.file("proj/DATA"));
  ASSERT_EQ(::symlink("../CONVERT/points.frt", dir.file("proj/DATA/A.txt").c_str()), 0);
  RunPlan plan(OutputKind::IntoFolder);
  plan.showPathsAs([&dir](const std::string& path) {
    if (path.rfind(dir.path() + "/", 0) != 0) return std::string();
    std::string drive = "T:" + path.substr(dir.path().size());
    for (char& c : drive)
      if (c == '/') c = '\\';
    return drive;
  });
  const RunPlan::Claim claim = plan.claim(dir.file("proj/DATA/A.txt"), "A", TakenName::NextFreeForm);
  EXPECT_FALSE(claim.granted());
  EXPECT_NE(claim.note.find("it is a link to T:\\proj\\CONVERT\\points.frt"), std::string::npos) << claim.note;
}

// The names an earlier call of a series gave its outputs (the reports of an append mode's
// calls) stay theirs: another owner takes the next free form or is refused naming the
// earlier one, and the same owner, continued, writes its own name again.
TEST(RunPlan, NamesAnEarlierCallGaveStayTheirs) {
  testsupport::TempDir dir;
  dir.write("r.log", "period 1");
  dir.write("r(2).log", "period 2");
  for (TakenName taken : {TakenName::NextFreeForm, TakenName::Refuse}) {
    RunPlan plan(OutputKind::IntoFolder);
    plan.heldBefore(dir.file("r.log"), "period 1");
    plan.heldBefore(dir.file("r(2).log"), "period 2");
    const RunPlan::Claim continued = plan.claim(dir.file("r(2).log"), "period 2", taken);
    ASSERT_TRUE(continued.granted()) << continued.note;
    EXPECT_EQ(continued.path, dir.file("r(2).log"));
    EXPECT_EQ(continued.note, "");
    const RunPlan::Claim later = plan.claim(dir.file("r.log"), "period 3", taken);
    EXPECT_NE(later.note.find("\"period 1\""), std::string::npos) << later.note;
    if (taken == TakenName::NextFreeForm)
      EXPECT_EQ(later.path, dir.file("r(3).log"));
    else
      EXPECT_FALSE(later.granted());
    // Only the outputs of this call are its items.
    EXPECT_EQ(plan.items().size(), 2u);
  }
  EXPECT_EQ(bytesOf(dir.file("r.log")), "period 1");
}

// A writer's failure about its output, as the writer or the library it uses says it (naming
// the staged file or the output's path), reads with the output's path as the run shows it.
TEST(RunPlan, AFailureNamesTheOutputAsTheRunShowsIt) {
  testsupport::TempDir dir;
  RunPlan plan(OutputKind::IntoFolder);
  plan.showPathsAs([&dir](const std::string& path) { return path == dir.file("out.txt") ? "T:\\out.txt" : ""; });
  const RunPlan::Claim claim = plan.claim(dir.file("out.txt"), "job A", TakenName::Refuse);
  const std::string staged = plan.stagingName(claim);
  ASSERT_NE(staged, claim.path);
  EXPECT_EQ(plan.shownFailure(claim, "cannot write " + staged + ": No space left on device"),
            "cannot write T:\\out.txt: No space left on device");
  EXPECT_EQ(plan.shownFailure(claim, "cannot write " + claim.path + ": No space left on device"),
            "cannot write T:\\out.txt: No space left on device");
  plan.discardStaged("not written");
}

// A run that says nothing of how to show paths names its files as the user reads every path:
// by the drive path, a GBK folder beside its UTF-8 twin marked, never by the machine's path.
TEST(RunPlan, ANoteNamesTheFileByItsDrivePathUnasked) {
  testsupport::TempDir dir;
  const ScopedDrive drive('T', dir.path());
  const std::string gbk = text::utf8ToGbk("测量");
  dir.write("测量/.keep", "");
  std::filesystem::create_directories(dir.file(gbk));
  ASSERT_EQ(::mkfifo(dir.file(gbk + "/out.txt").c_str(), 0600), 0);
  RunPlan plan(OutputKind::IntoFolder);
  const RunPlan::Claim claim = plan.claim(dir.file(gbk + "/out.txt"), "job A", TakenName::Refuse);
  EXPECT_FALSE(claim.granted());
  EXPECT_NE(claim.note.find("cannot write T:\\测量 (GBK)\\out.txt: "), std::string::npos) << claim.note;
  EXPECT_EQ(claim.note.find(dir.path()), std::string::npos) << claim.note;
}

// A path the run cannot answer for is refused, naming the output's owner, and nothing is
// written: an empty path, or a relative one (the working folder's, wherever that is).
TEST(RunPlan, AnEmptyOrRelativePathIsRefused) {
  testsupport::TempDir dir;
  const std::string working = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  for (const char* asked : {"", "out.txt", "./out.txt", "sub/../out.txt"}) {
    SCOPED_TRACE(asked);
    for (TakenName taken : {TakenName::Refuse, TakenName::NextFreeForm, TakenName::NextFreeFormPastTheDisk}) {
      RunPlan plan(OutputKind::IntoFolder);
      const RunPlan::Claim claim = plan.claim(asked, "job A", taken);
      EXPECT_FALSE(claim.granted());
      EXPECT_EQ(claim.code, EINVAL);
      EXPECT_NE(claim.note.find("\"job A\""), std::string::npos) << claim.note;
      EXPECT_FALSE(plan.stage(claim, "bytes"));
      EXPECT_EQ(plan.outcome(), RunOutcome::Failed);
    }
  }
  std::filesystem::current_path(working);
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.txt")));
}

// Outputs are told apart by what they come from, never by the text that names them: job "A"
// of two databases is two outputs, whose names meet; the same origin asked again is one.
TEST(RunPlan, TwoOriginsOfOneOwnerTextAreTwoOutputs) {
  testsupport::TempDir dir;
  dir.write("first.jdq", "first");
  dir.write("second.jdq", "second");
  for (TakenName taken : {TakenName::NextFreeForm, TakenName::Refuse}) {
    SCOPED_TRACE(taken == TakenName::Refuse ? "refused" : "next free form");
    RunPlan plan(OutputKind::IntoFolder);
    const OutputOrigin first = OutputOrigin().file(dir.file("first.jdq")).part("A");
    const OutputOrigin second = OutputOrigin().file(dir.file("second.jdq")).part("A");
    const RunPlan::Claim one = plan.claim(dir.file("A.txt"), first, "A", taken);
    ASSERT_TRUE(one.granted()) << one.note;
    const RunPlan::Claim other = plan.claim(dir.file("A.txt"), second, "A", taken);
    EXPECT_NE(other.item, one.item);
    if (taken == TakenName::NextFreeForm) {
      EXPECT_EQ(other.path, dir.file("A(2).txt"));
    } else {
      EXPECT_FALSE(other.granted());
    }
    const RunPlan::Claim again = plan.claim(dir.file("A.txt"), OutputOrigin().file(dir.file("first.jdq")).part("A"), "A", taken);
    EXPECT_EQ(again.item, one.item);
    EXPECT_EQ(again.path, one.path);
  }
}

// A file that stands under another spelling of an output's name (another case, a twin in GBK
// bytes) is a name taken: the output takes the next free form or is refused naming that file,
// which keeps its bytes, and no second name a user reads as the same is made.
TEST(RunPlan, ANameThatReadsAsAFileOnTheDiskIsTaken) {
  struct Case {
    const char* standing;
    const char* asked;
    const char* form;
  } cases[] = {
      {"a_points.txt", "A_POINTS.txt", "A_POINTS(2).txt"},
      {"\xB2\xE2\xC1\xBF.txt", "测量.txt", "测量(2).txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    for (TakenName taken : {TakenName::NextFreeForm, TakenName::Refuse}) {
      testsupport::TempDir dir;
      dir.write(c.standing, "an old output");
      RunPlan plan(OutputKind::IntoFolder);
      plan.showPathsAs([&dir](const std::string& path) { return "T:\\" + path.substr(dir.path().size() + 1); });
      const RunPlan::Claim claim = plan.claim(dir.file(c.asked), "job A", taken);
      if (taken == TakenName::NextFreeForm) {
        EXPECT_EQ(claim.path, dir.file(c.form)) << claim.note;
        ASSERT_TRUE(plan.stage(claim, "new"));
        ASSERT_TRUE(plan.commit());
        EXPECT_EQ(bytesOf(dir.file(c.form)), "new");
      } else {
        EXPECT_FALSE(claim.granted());
        EXPECT_NE(claim.note.find("T:\\" + text::shownName(c.standing)), std::string::npos) << claim.note;
      }
      EXPECT_FALSE(std::filesystem::exists(dir.file(c.asked)));
      EXPECT_EQ(bytesOf(dir.file(c.standing)), "an old output");
    }
  }
}

TEST(RunOutcome, ATallyOfItems) {
  struct Case {
    int done, failed;
    bool cancelled;
    RunOutcome outcome;
  } cases[] = {{0, 0, false, RunOutcome::Done},   {3, 0, false, RunOutcome::Done},
               {2, 1, false, RunOutcome::Partial}, {0, 2, false, RunOutcome::Failed},
               {2, 0, true, RunOutcome::Cancelled}};
  for (const Case& c : cases) {
    OutcomeTally tally;
    for (int i = 0; i < c.done; ++i) tally.done();
    for (int i = 0; i < c.failed; ++i) tally.failed();
    if (c.cancelled) tally.cancelled();
    EXPECT_EQ(tally.outcome(), c.outcome) << c.done << " " << c.failed;
    OutcomeTally whole;
    whole.add(tally.outcome());
    EXPECT_EQ(whole.outcome(), c.outcome);
  }
}

}  // namespace
}  // namespace platform::fs

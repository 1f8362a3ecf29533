// Every command that makes several outputs in one run, against colliding inputs, a target that
// is an input (the file, a hard link, a link, a file a library opened), a held target, a full
// file system, fewer descriptors than outputs and a FIFO at a target: every input keeps its
// bytes, each input has its own whole output or the command refuses naming both, and the
// reported outcome equals the disk (success only when every output is there whole; nothing
// partial or staged is left).

#include "tests/outputs-of-one-run/Row.h"

#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "platform/text/FileNameCase.h"
#include "tools/testsupport/DescriptorLimit.h"
#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

namespace outputsofonerun {

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

const char* describe(Condition condition) {
  switch (condition) {
    case Condition::CollidingInputs: return "CollidingInputs";
    case Condition::TargetIsAnInput: return "TargetIsAnInput";
    case Condition::TargetIsAHardLinkOfAnInput: return "TargetIsAHardLinkOfAnInput";
    case Condition::TargetIsALinkToAnInput: return "TargetIsALinkToAnInput";
    case Condition::TargetIsAnotherOpenedFile: return "TargetIsAnotherOpenedFile";
    case Condition::HeldTarget: return "HeldTarget";
    case Condition::LockedWhileWritten: return "LockedWhileWritten";
    case Condition::BackslashInTheName: return "BackslashInTheName";
    case Condition::FullFileSystem: return "FullFileSystem";
    case Condition::FewDescriptors: return "FewDescriptors";
    case Condition::FifoAtTarget: return "FifoAtTarget";
    case Condition::AnotherFileSystem: return "AnotherFileSystem";
  }
  return "";
}

std::vector<Condition> everyCondition() {
  return {Condition::CollidingInputs,           Condition::TargetIsAnInput,  Condition::TargetIsAHardLinkOfAnInput,
          Condition::TargetIsALinkToAnInput,    Condition::TargetIsAnotherOpenedFile, Condition::HeldTarget,
          Condition::LockedWhileWritten,        Condition::BackslashInTheName,
          Condition::FullFileSystem,            Condition::FewDescriptors,   Condition::FifoAtTarget,
          Condition::AnotherFileSystem};
}

namespace {

namespace stdfs = std::filesystem;

// The descriptor limit of the condition FewDescriptors (ulimit -n 256).
constexpr rlim_t kFewDescriptors = 256;

struct Case {
  Row row;
  Condition condition;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.row.name << " under " << describe(c.condition); }

std::vector<Case> everyCase() {
  std::vector<Case> cases;
  for (const Row& row : rowsUnderTest())
    for (Condition condition : row.conditions) cases.push_back({row, condition});
  return cases;
}

// A file of the output folder as the run found or left it.
struct Standing {
  ino_t inode = 0;
  std::string bytes;
};

std::map<std::string, Standing> filesBelow(const std::string& folder) {
  std::map<std::string, Standing> files;
  std::error_code error;
  for (stdfs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error) || it->is_symlink(error)) continue;
    struct stat st {};
    ::lstat(it->path().c_str(), &st);
    files[it->path().string()] = {st.st_ino, bytesOf(it->path().string())};
  }
  return files;
}

// An answer carried out of the child that ran the command: success, what it said and the
// outputs it reported, separated by bytes no text holds.
std::string encode(const Answer& answer) {
  std::string text = answer.said + '\x1e';
  for (const auto& [owner, path] : answer.reported) text += owner + '\x1f' + path + '\x1e';
  return text;
}

Answer decode(bool success, const std::string& text) {
  Answer answer;
  answer.success = success;
  std::size_t at = text.find('\x1e');
  answer.said = text.substr(0, at);
  while (at != std::string::npos && at + 1 < text.size()) {
    const std::size_t next = text.find('\x1e', at + 1);
    const std::string pair = text.substr(at + 1, next - at - 1);
    const std::size_t split = pair.find('\x1f');
    if (split != std::string::npos) answer.reported[pair.substr(0, split)] = pair.substr(split + 1);
    at = next;
  }
  return answer;
}

class OutputsOfOneRun : public ::testing::TestWithParam<Case> {};

TEST_P(OutputsOfOneRun, InputsKeepTheirBytesEachHasItsOwnOutputAndTheAnswerIsTheDisk) {
  const Row& row = GetParam().row;
  const Condition condition = GetParam().condition;
  testsupport::TempDir dir;
  std::optional<testsupport::SmallTmpfs> full;
  if (condition == Condition::FullFileSystem || condition == Condition::AnotherFileSystem) {
    full.emplace(dir.file("out"), "size=2m");
    if (!full->mounted()) GTEST_SKIP() << "no small file system of our own here: " << full->why();
  }
  stdfs::create_directories(dir.file("out"));
  Scene scene = row.prepare(dir.path(), condition);
  ASSERT_FALSE(scene.outputs.empty());
  ASSERT_EQ(scene.outputFolder.rfind(dir.file("out"), 0), 0u) << "outputs go below the test's out folder";

  std::optional<platform::fs::testing::HeldByAnotherProgram> held;
  const std::string& blocked = scene.blockedTarget;
  switch (condition) {
    case Condition::TargetIsAHardLinkOfAnInput:
      ASSERT_EQ(::link(scene.blockedInput.c_str(), blocked.c_str()), 0) << blocked;
      break;
    case Condition::TargetIsALinkToAnInput:
      ASSERT_EQ(::symlink(scene.blockedInput.c_str(), blocked.c_str()), 0) << blocked;
      break;
    case Condition::FifoAtTarget: ASSERT_EQ(::mkfifo(blocked.c_str(), 0600), 0) << blocked; break;
    case Condition::HeldTarget:
      if (!stdfs::exists(blocked)) std::ofstream(blocked, std::ios::binary) << "an old output";
      held.emplace(blocked);
      ASSERT_TRUE(held->holds());
      break;
    case Condition::FullFileSystem: full->fill(); break;
    default: break;
  }
  // Under LockedWhileWritten another program tries to lock the old file once the run has
  // opened and written it; whether it could decides what the run owes.
  std::optional<platform::fs::testing::HeldByAnotherProgram> lockedMeanwhile;
  if (condition == Condition::LockedWhileWritten) {
    ASSERT_TRUE(stdfs::exists(blocked)) << "no old file at " << blocked;
    scene.whileWriting = [&lockedMeanwhile, &blocked] {
      if (!lockedMeanwhile) lockedMeanwhile.emplace(blocked);
    };
  }

  std::map<std::string, std::string> inputs;
  for (const std::string& input : scene.inputs) inputs[input] = bytesOf(input);
  const std::map<std::string, Standing> before = filesBelow(scene.outputFolder);
  struct stat blockedBefore {};
  const bool blockedStood = !blocked.empty() && ::lstat(blocked.c_str(), &blockedBefore) == 0;
  // A file another program holds is that program's: it keeps its bytes, also where the run
  // would write it in place.
  const std::string heldBytes =
      condition == Condition::HeldTarget || condition == Condition::LockedWhileWritten ? bytesOf(blocked) : std::string();

  Answer answer;
  if (condition == Condition::FewDescriptors && row.runsWindows) {
    rlimit kept {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &kept), 0);
    const rlimit lowered{kFewDescriptors, kept.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    answer = row.run(dir.path(), scene);
    ::setrlimit(RLIMIT_NOFILE, &kept);
  } else if (condition == Condition::FewDescriptors) {
    const testsupport::ChildAnswer child = testsupport::withDescriptorLimit(kFewDescriptors, [&] {
      const Answer inChild = row.run(dir.path(), scene);
      return std::make_pair(inChild.success, encode(inChild));
    });
    ASSERT_TRUE(child.ran) << "the command died under ulimit -n " << kFewDescriptors;
    answer = decode(child.ok, child.said);
  } else {
    answer = row.run(dir.path(), scene);
  }
  SCOPED_TRACE("the run said: " + answer.said);
  if (row.namesDrivePaths)
    EXPECT_EQ(answer.said.find(dir.path()), std::string::npos) << "what the run says names a machine path";

  for (const auto& [input, bytes] : inputs) EXPECT_TRUE(bytesOf(input) == bytes) << input << " changed";
  // The other program got its lock: the file is that program's now and keeps its bytes, and the
  // run must not say it wrote it. It could not: nothing stood in the way of the run.
  const bool lockedByAnother = lockedMeanwhile && lockedMeanwhile->holds();
  if (condition == Condition::LockedWhileWritten) {
    ASSERT_TRUE(lockedMeanwhile) << "the run gave no other program the moment to lock its file";
    if (!lockedByAnother) scene.everyOutputOwed = true;
  }
  if (blockedStood && (condition != Condition::LockedWhileWritten || lockedByAnother)) {
    struct stat after {};
    ASSERT_EQ(::lstat(blocked.c_str(), &after), 0) << blocked << " went";
    EXPECT_EQ(after.st_ino, blockedBefore.st_ino) << "what stood at " << blocked << " was replaced";
    EXPECT_EQ(after.st_mode & S_IFMT, blockedBefore.st_mode & S_IFMT);
    if (condition == Condition::HeldTarget || condition == Condition::LockedWhileWritten)
      EXPECT_TRUE(bytesOf(blocked) == heldBytes) << "the held " << blocked << " changed";
  }

  // Each owner's output: the one the run reports, else a file of the output folder that is
  // its whole output and no other owner's.
  const std::map<std::string, Standing> afterRun = filesBelow(scene.outputFolder);
  std::set<ino_t> taken;
  std::set<std::string> found;
  std::vector<std::string> missing;
  for (const Owed& owed : scene.outputs) {
    std::string at;
    if (const auto reported = answer.reported.find(owed.owner); reported != answer.reported.end()) {
      EXPECT_TRUE(owed.whole(reported->second)) << "the run reports " << reported->second << " for \"" << owed.owner
                                                << "\", which is not its whole output";
      struct stat st {};
      if (owed.whole(reported->second) && ::stat(reported->second.c_str(), &st) == 0 && taken.insert(st.st_ino).second)
        at = reported->second;
    } else {
      for (const auto& [path, standing] : afterRun) {
        if (taken.count(standing.inode) == 0 && owed.whole(path)) {
          at = path;
          taken.insert(standing.inode);
          break;
        }
      }
    }
    if (at.empty())
      missing.push_back(owed.owner);
    else
      found.insert(at);
  }
  if (condition == Condition::FewDescriptors || scene.everyOutputOwed) {
    EXPECT_TRUE(answer.success) << "nothing stood in the way, yet the run failed";
    EXPECT_TRUE(missing.empty()) << "nothing stood in the way of \"" << missing.front() << "\", yet it has no output";
  }
  if (answer.success) {
    EXPECT_TRUE(missing.empty()) << "success, but no whole output of its own for \"" << missing.front() << "\"";
  } else {
    EXPECT_FALSE(missing.empty()) << "a failure, but every output is there whole";
  }
  if (!missing.empty()) {
    for (const std::string& name : scene.refusalNames)
      EXPECT_NE(answer.said.find(name), std::string::npos) << "the refusal does not name " << name;
  }

  // Nothing else is new or changed in the output folder: no partial output, no staged file.
  // No new file stands beside one whose name reads the same (another case, a twin in GBK
  // bytes): a user and Windows would take the two for one.
  std::map<std::string, std::string> byKey;
  for (const auto& [path, standing] : afterRun) {
    const stdfs::path file(path);
    const std::string key = file.parent_path().string() + "/" + platform::text::fileNameKey(file.filename().string());
    const auto [same, first] = byKey.emplace(key, path);
    if (!first && (before.count(path) == 0 || before.count(same->second) == 0))
      ADD_FAILURE() << path << " was made beside " << same->second << ", whose name reads the same";
  }
  std::set<std::string> byproducts(scene.byproducts.begin(), scene.byproducts.end());
  for (const auto& [path, standing] : afterRun) {
    const auto old = before.find(path);
    if (old != before.end() && old->second.inode == standing.inode && old->second.bytes == standing.bytes) continue;
    if (found.count(path) || byproducts.count(stdfs::path(path).filename().string())) continue;
    ADD_FAILURE() << path << " is new or changed, and no whole output";
  }
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name = info.param.row.name + "_" + describe(info.param.condition);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Rows, OutputsOfOneRun, ::testing::ValuesIn(everyCase()), caseName);

}  // namespace
}  // namespace outputsofonerun

// Every conversion that fails says why: the reason names the file concerned and what the
// file system or the source said; the target stays as it was and no temporary file stays,
// beside the target or in the process's private folder.

#include "codelist/library/conversion/CLConverter.h"
#include "codelist/library/conversion/tests/SampleCodelist.h"
#include "codelist/library/model/CLException.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/Path.h"
#include "platform/fs/TempFolder.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The names in folder, the error files of the sources aside (a run may leave one for the user).
std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // Dropping these names lets the before and after listings match even when a run leaves its
    // error file behind.
    if (!name.ends_with(".ERR")) names.insert(name);
  }
  return names;
}

// What stands at path: a file's bytes, or what else is there.
std::string whatIsAt(const std::string& path) {
  std::error_code error;
  // The status is taken without following links and before anything is opened. A link therefore
  // counts as no regular file, and a FIFO is never opened for reading, which could block the test.
  // The error_code form keeps a missing path from throwing.
  const fs::file_status status = fs::symlink_status(path, error);
  if (status.type() == fs::file_type::not_found) return "(nothing)";
  if (status.type() != fs::file_type::regular) return "(no regular file)";
  std::string bytes;
  EXPECT_TRUE(platform::fs::readFile(path, bytes));
  return bytes;
}

// The counts must agree with kOneCode: one code, TREE, followed by five attribute lines (Oak, 12
// and three dashes).
const std::string kCdeHeader = "@new_lst_orig\nVersion 2\nInstrument TS-800\nCreated 2026-12-14\nCodes 1\nAttributes 5\n----\n";
const std::string kOneCode = "TREE\r\nOak\r\n12\r\n-\r\n-\r\n-\r\n";

// Swaps 15 characters for 15, so that a field is wrong while the length and the line numbering
// stay. If the golden lost this text, find would give npos and replace would throw.
std::string damagedIvra() {
  std::string text = clctest::golden("sample-codelist.ivr");
  text.replace(text.find("BLOCK,10,23,24;"), 15, "BLOCK,10,23,25;");
  return text;
}

// One failing conversion: what it reads and writes, what its reason must hold, and what
// keeps it running (a small file system of the test's own, a FIFO the run must not wait on).
struct Failure {
  // The defaults let most cases give three values; a case with a FIFO but no file system passes
  // nullptr in between.
  Failure(std::string from, std::string to, std::vector<std::string> reasonHolds,
          std::shared_ptr<testsupport::SmallTmpfs> fileSystem = nullptr, std::string fifoPath = {})
      : source(std::move(from)), target(std::move(to)), says(std::move(reasonHolds)), mount(std::move(fileSystem)),
        fifo(std::move(fifoPath)) {}
  std::string source;
  std::string target;
  // Each part has to occur somewhere in the reason, so a case can leave out wording it does not
  // want to pin down.
  std::vector<std::string> says;
  // Shared, so the file system outlives the prepare function that made it and lasts as long as the
  // Failure does.
  std::shared_ptr<testsupport::SmallTmpfs> mount;
  // Empty when the case has no FIFO; the run then gets no rescue.
  std::string fifo;
};

// One row of the table. The files are built by a function and not in the row itself, because their
// paths depend on the temporary folder, which exists only once the test runs.
struct Case {
  const char* name;
  std::function<Failure(const testsupport::TempDir&)> prepare;
  // Selects the call: true runs ExportCodelistToIvra, false runs Convert.
  bool exports = false;
};

// A small file system at dir/full holding the files given, then filled to its last byte.
std::shared_ptr<testsupport::SmallTmpfs> fullFileSystem(const testsupport::TempDir& dir,
                                                        const std::vector<std::pair<std::string, std::string>>& files) {
  auto mount = std::make_shared<testsupport::SmallTmpfs>(dir.file("full"), "size=64k");
  // Where mounting is not possible nothing is written, and the unmounted object goes back so that
  // the test can skip the case and print why.
  if (!mount->mounted()) return mount;
  // The files go in before the filling, since afterwards there is no room for them.
  for (const auto& [name, bytes] : files) dir.write("full/" + name, bytes);
  mount->fill();
  return mount;
}

// Each row prepares its files in the given folder and returns the reason it expects. Most targets
// hold "old" beforehand, so that a replaced or emptied target shows up in the comparison.
const Case kCases[] = {
    {"a folder at the error file's name",
     [](const testsupport::TempDir& dir) {
       // The source is the undamaged golden, so the folder at the error file's name is the only
       // thing that can stop the import.
       const std::string source = dir.write("list.ivr", clctest::golden("sample-codelist.ivr"));
       fs::create_directory(dir.file("list.ivr.ERR"));
       return Failure{source, dir.write("list.crf", "old"),
                      {"cannot write " + dir.file("list.ivr.ERR") + ": it is a folder, not a regular file"}};
     }},
    {"a FIFO at the error file's name",
     [](const testsupport::TempDir& dir) {
       const std::string source = dir.write("list.ivr", clctest::golden("sample-codelist.ivr"));
       const std::string fifo = testsupport::makeFifo(dir.file("list.ivr.ERR"));
       return Failure{source, dir.write("list.crf", "old"), {"cannot write " + fifo + ": it is a FIFO, not a regular file"},
                      nullptr, fifo};
     }},
    {"an error file on a full file system",
     [](const testsupport::TempDir& dir) {
       // The source is damaged, so there is an error to list, and it lies on the full file system,
       // where its error file would go. The target lies outside it, so the failure can only come
       // from the error file.
       auto mount = fullFileSystem(dir, {{"列表.ivr", damagedIvra()}});
       return Failure{dir.file("full/列表.ivr"), dir.write("list.crf", "old"),
                      {"cannot write " + dir.file("full/列表.ivr.ERR") + ": No space left on device"}, mount};
     }},
    {"an error file name too long for the file system",
     [](const testsupport::TempDir& dir) {
       // 251 letters and ".ivr" make 255 bytes, the longest name common Linux file systems accept.
       // The source can be created, but ".ERR" brings its error file to 259.
       const std::string source = dir.write(std::string(251, 'x') + ".ivr", clctest::golden("sample-codelist.ivr"));
       return Failure{source, dir.write("list.crf", "old"), {"cannot write " + source + ".ERR: File name too long"}};
     }},
    {"a source that vanished",
     [](const testsupport::TempDir& dir) {
       const std::string source = dir.file("gone.ivr");
       return Failure{source, dir.write("list.crf", "old"), {"cannot open " + source + ": No such file or directory"}};
     }},
    {"a source whose path could name two files (a\\b.ivr beside a folder a holding b.ivr)",
     [](const testsupport::TempDir& dir) {
       // On Linux a backslash is an ordinary character in a file name, so both files can exist:
       // b.ivr in the folder a, and one file whose whole name is a\b.ivr. Read as a separator, the
       // second path would reach the first file.
       dir.write("a/b.ivr", clctest::golden("sample-codelist.ivr"));
       const std::string source = dir.write("a\\b.ivr", clctest::golden("sample-codelist.ivr"));
       return Failure{source, dir.write("list.crf", "old"), {"b.ivr: it could name either of two files"}};
     }},
    {"an export onto a path that could name two files",
     [](const testsupport::TempDir& dir) {
       clctest::writeSampleCodelist(dir.path(), "树木.crf");
       // The same ambiguity on the writing side. Both candidates exist before the export, and the
       // one spelled with the backslash is the target compared afterwards.
       dir.write("o/ut.ivr", "old");
       return Failure{dir.file("树木.crf"), dir.write("o\\ut.ivr", "old"), {"ut.ivr: it could name either of two files"}};
     },
     true},
    {"a source that is a FIFO",
     [](const testsupport::TempDir& dir) {
       const std::string fifo = testsupport::makeFifo(dir.file("pipe.ivr"));
       // The path goes in a second time as the FIFO, so that a run that opens it and waits is
       // released.
       return Failure{fifo, dir.write("list.crf", "old"), {"cannot read " + fifo + ": ", "FIFO"}, nullptr, fifo};
     }},
    {"a code-list name longer than its record holds",
     [](const testsupport::TempDir& dir) {
       const std::string source = dir.write("list.ivr", clctest::golden("sample-codelist.ivr"));
       const std::string title = "测量控制点代码列表一二三四五六七";  // 16 characters, 32 bytes of GBK
       // The limit counts GBK bytes, not characters: 16 characters of two bytes give 32, over the
       // 30 allowed. The target does not exist beforehand, so whatIsAt must say "(nothing)" before
       // and after.
       return Failure{source, dir.file(title + ".crf"),
                      {"cannot write " + dir.file(title + ".crf") + ": the code-list name \"" + title +
                       "\" is longer than 30 bytes"}};
     }},
    {"a code that names a layer the file does not hold",
     [](const testsupport::TempDir& dir) {
       std::string text = clctest::golden("sample-codelist.ivr");
       // Only the layer number changes, from 2 to 9. The record keeps its form, so the failure
       // comes from looking up the layer and not from reading the line.
       const std::string code = "21,1,\"BAUM\",\"\xCA\xF7\",110,2,5;";
       text.replace(text.find(code), code.size(), "21,1,\"BAUM\",\"\xCA\xF7\",110,9,5;");
       const std::string source = dir.write("layer.ivr", text);
       return Failure{source, dir.write("list.crf", "old"),
                      {"cannot read " + source + ": the code \"BAUM\" names layer 9, which the file does not hold"}};
     }},
    {"an older code list that vanished",
     [](const testsupport::TempDir& dir) {
       const std::string source = dir.file("gone.cde");
       return Failure{source, dir.write("list.crf", "old"), {"cannot open " + source + ": No such file or directory"}};
     }},
    {"an older code list into a name longer than a code-list name",
     [](const testsupport::TempDir& dir) {
       const std::string source = dir.write("old.cde", kCdeHeader + kOneCode);
       // 31 letters, one byte over the limit; the extension does not count towards the name.
       const std::string target = dir.write(std::string(31, 'n') + ".crf", "old");
       return Failure{source, target, {"cannot write " + target + ": the code-list name", "longer than 30 bytes"}};
     }},
    {"an older code list into a folder",
     [](const testsupport::TempDir& dir) {
       const std::string source = dir.write("old.cde", kCdeHeader + kOneCode);
       // The target itself is a folder here, so whatIsAt gives "(no regular file)" on both sides
       // of the run.
       fs::create_directory(dir.file("list.crf"));
       return Failure{source, dir.file("list.crf"),
                      {"cannot write " + dir.file("list.crf") + ": it is a folder, not a regular file"}};
     }},
    {"an export onto a folder",
     [](const testsupport::TempDir& dir) {
       clctest::writeSampleCodelist(dir.path(), "树木.crf");
       fs::create_directory(dir.file("out.ivr"));
       return Failure{dir.file("树木.crf"), dir.file("out.ivr"),
                      {"cannot write " + dir.file("out.ivr") + ": it is a folder, not a regular file"}};
     },
     true},
    {"an export to a full file system",
     [](const testsupport::TempDir& dir) {
       // The database is written outside the small file system, so that reading it works and only
       // the target's side is out of room.
       clctest::writeSampleCodelist(dir.path(), "树木.crf");
       auto mount = fullFileSystem(dir, {{"out.ivr", "old"}});
       return Failure{dir.file("树木.crf"), dir.file("full/out.ivr"),
                      {"cannot write " + dir.file("full/out.ivr") + ": No space left on device"}, mount};
     },
     true},
    {"an export of a file that is no code-list database",
     [](const testsupport::TempDir& dir) {
       // Interchange text under a database's extension: the content decides, not the name.
       const std::string source = dir.write("foreign.crf", clctest::golden("sample-codelist.ivr"));
       return Failure{source, dir.write("out.ivr", "old"),
                      {"cannot read " + source + ": it is no code-list database, or a damaged one"}};
     },
     true},
};

// For each row the target, the names beside it and the names in the private folder are recorded,
// the conversion runs, and all three must be unchanged. The private folder is listed once, before
// the first row, so something left there by one row fails that row and the later ones too.
TEST(ConversionFailure, EachFailureNamesTheFileAndWhyAndLeavesTheTarget) {
  const std::set<std::string> privateBefore = namesIn(platform::fs::processTempFolder());
  for (const Case& c : kCases) {
    // Declared before failure, so it is destroyed after it: a file system mounted inside this
    // folder is released before the folder goes.
    testsupport::TempDir dir;
    const Failure failure = c.prepare(dir);
    // Only this row is skipped; the others still run on a machine that cannot mount.
    if (failure.mount && !failure.mount->mounted()) {
      std::cerr << c.name << ": skipped, " << failure.mount->why() << "\n";
      continue;
    }
    // Taken after prepare and before the run, so the row's own files count as the state to keep.
    const std::string targetBefore = whatIsAt(failure.target);
    const std::set<std::string> namesBefore = namesIn(platform::fs::directoryOf(failure.target));
    // Stays in place when nothing is thrown, so a conversion that wrongly succeeds fails the
    // checks below with this text.
    std::string reason = "(it did not fail)";
    {
      std::unique_ptr<testsupport::FifoRescue> rescue;
      // Has to stand before the conversion starts. If the run blocks on the FIFO, it is let go
      // after five seconds, and the test reports a failure where it would otherwise hang.
      if (!failure.fifo.empty()) rescue = std::make_unique<testsupport::FifoRescue>(failure.fifo, std::chrono::seconds(5));
      try {
        if (c.exports) CCLConverter().ExportCodelistToIvra(failure.source, failure.target);
        else CCLConverter().Convert(failure.source, failure.target);
      } catch (const CCLConverterException& e) {
        reason = e.GetReason();
        // The reason is UTF-8, whereas the full text carries it in GBK at the start of a line,
        // hence the conversion before the search.
        EXPECT_NE(e.GetText().find("\n" + clctest::gbk(reason)), std::string::npos) << c.name << ": " << e.GetText();
      }
      if (rescue) EXPECT_FALSE(rescue->rescued()) << c.name << ": the conversion waited on the FIFO";
    }
    for (const std::string& part : failure.says) EXPECT_NE(reason.find(part), std::string::npos) << c.name << ": " << reason;
    EXPECT_EQ(whatIsAt(failure.target), targetBefore) << c.name;
    // A temporary file left beside the target would appear here as an extra name.
    EXPECT_EQ(namesIn(platform::fs::directoryOf(failure.target)), namesBefore) << c.name;
    EXPECT_EQ(namesIn(platform::fs::processTempFolder()), privateBefore) << c.name;
  }
}

// Two runs of one import at once (two programs, or two surveyors on one folder) meet at
// the source's error file and at the target. Round after round both start together; each
// run either succeeds or says why, whatever the order their steps take.
TEST(ConversionFailure, TwoImportsOfOneSourceAtOnceEachSucceedOrSayWhy) {
  testsupport::TempDir dir;
  const std::string source = dir.write("sample-codelist.ivr", clctest::golden("sample-codelist.ivr"));
  const std::string target = dir.file("sample-codelist.crf");
  // Turns one import into one byte that fits through a pipe: o for success, r for a failure with a
  // reason, - for one without.
  auto importOnce = [&]() -> char {
    try {
      CCLConverter().ImportIvra(source, target);
      return 'o';
    } catch (const CCLConverterException& e) {
      return e.GetReason().empty() ? '-' : 'r';
    }
  };
  // One pipe for each direction: toChild carries the start signal of a round, toParent brings back
  // the child's outcome.
  int toChild[2];
  int toParent[2];
  ASSERT_EQ(::pipe(toChild), 0);
  ASSERT_EQ(::pipe(toParent), 0);
  constexpr int kRounds = 120;
  // A second process, not a thread, because the case meant is two programs; both work on the same
  // source and target paths.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit, so it neither runs the rest of the test nor the destructor of
  // dir, whose folder the parent still uses.
  if (child == 0) {
    char go = 0;
    // Blocks until the parent starts the round, which keeps the two runs in step.
    for (int round = 0; round < kRounds && ::read(toChild[0], &go, 1) == 1; ++round) {
      const char outcome = importOnce();
      if (::write(toParent[1], &outcome, 1) != 1) break;
    }
    ::_exit(0);
  }
  std::string mine;
  std::string theirs;
  for (int round = 0; round < kRounds; ++round) {
    // The child is released just before the parent's own import, so the two overlap. The read
    // below then waits for the child's outcome, so no round starts while an import of the last one
    // is still running.
    ASSERT_EQ(::write(toChild[1], "g", 1), 1);
    mine += importOnce();
    char outcome = 0;
    ASSERT_EQ(::read(toParent[0], &outcome, 1), 1);
    theirs += outcome;
  }
  // By now all 120 outcomes have been read, so the child has no import left to do and the wait is
  // short.
  int status = 0;
  ::waitpid(child, &status, 0);
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) ::close(fd);
  // A failure with a reason is allowed in either process; only the dash fails the test.
  EXPECT_EQ(mine.find('-'), std::string::npos) << "o: imported, r: failed saying why, -: failed without a reason\n" << mine;
  EXPECT_EQ(theirs.find('-'), std::string::npos) << theirs;
  // Whoever finished last, the target must be one whole database. As a missing file counts as not
  // intact, this also demands that at least one import succeeded.
  EXPECT_TRUE(clctest::sqliteIntact(target));
  EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"sample-codelist.crf", "sample-codelist.ivr"}));
}

}  // namespace

namespace {

// An error file name that is a link to the source, or another name of it: the listing never
// lands in the source, which stays byte for byte.
TEST(ConversionFailure, AnErrorFileThatIsTheSourceUnderAnotherNameLeavesTheSource) {
  // Runs once with a symbolic link and once with a hard link. The hard link cannot be told from
  // the source by its type, as both names are the same regular file.
  for (const bool hardLink : {false, true}) {
    testsupport::TempDir dir;
    // Damaged on purpose: the import then has an error to list, and the listing is what could
    // overwrite the source.
    const std::string text = damagedIvra();
    const std::string source = dir.write("list.ivr", text);
    const std::string errorFile = source + ".ERR";
    // The symbolic link holds a relative name, which is resolved in the link's own folder.
    if (hardLink) fs::create_hard_link(source, errorFile);
    else fs::create_symlink("list.ivr", errorFile);
    std::string reason = "(it did not fail)";
    try {
      CCLConverter().ImportIvra(source, dir.file("list.crf"));
    } catch (const CCLConverterException& e) {
      reason = e.GetReason();
    }
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // reason begins with the error file's name.
    EXPECT_EQ(reason.rfind("cannot write " + errorFile + ": ", 0), 0u) << reason;
    EXPECT_NE(reason.find("this operation reads"), std::string::npos) << reason;
    EXPECT_EQ(whatIsAt(source), text) << hardLink;
    EXPECT_FALSE(fs::exists(dir.file("list.crf"))) << hardLink;
    // namesIn leaves out the .ERR name, so only the source remains; a half-made target or a
    // temporary file would show.
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"list.ivr"})) << hardLink;
  }
}

}  // namespace

namespace {

// An export onto a FIFO or onto a file another program holds open is refused, naming the
// target and why, without waiting on the FIFO; the FIFO stays one and the held file keeps its
// bytes.
TEST(ConversionFailure, AnExportOntoAFifoOrAHeldFileIsRefusedAndLeavesIt) {
  testsupport::TempDir dir;
  clctest::writeSampleCodelist(dir.path(), "树木.crf");
  const std::string fifo = testsupport::makeFifo(dir.file("pipe.ivr"));
  const std::string held = dir.write("held.ivr", "the user's data\r\n");
  // Keeps the file open until the test ends, so it is still held during the export and the checks.
  const platform::fs::testing::HeldByAnotherProgram anotherProgram(held);
  // Without the hold the second export would simply succeed, so the test stops here if it was not
  // obtained.
  ASSERT_TRUE(anotherProgram.holds());
  const struct {
    std::string target;
    std::string why;
  } cases[] = {{fifo, "it is a FIFO, not a regular file"}, {held, "it is open in another program"}};
  for (const auto& c : cases) {
    std::string reason = "(it did not fail)";
    {
      // Set up for both targets, though only the first export can wait on the FIFO.
      testsupport::FifoRescue rescue(fifo, std::chrono::seconds(5));
      try {
        CCLConverter().ExportCodelistToIvra(dir.file("树木.crf"), c.target);
      } catch (const CCLConverterException& e) {
        reason = e.GetReason();
      }
      EXPECT_FALSE(rescue.rescued()) << c.target << ": the export waited on the FIFO";
    }
    // Compared whole, unlike in the table above, so nothing may be added to the reason.
    EXPECT_EQ(reason, "cannot write " + c.target + ": " + c.why);
  }
  // whatIsAt judges the FIFO by its type without opening it, so this line cannot block.
  EXPECT_EQ(whatIsAt(fifo), "(no regular file)");
  EXPECT_EQ(whatIsAt(held), "the user's data\r\n");
  EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"held.ivr", "pipe.ivr", "树木.crf"}));
}

}  // namespace

namespace {

// An export whose private working space is full says so, naming the file it could not write
// there; the target keeps its bytes.
TEST(ConversionFailure, AnExportWithItsPrivateFolderFullNamesThePrivateFile) {
  testsupport::TempDir dir;
  clctest::writeSampleCodelist(dir.path(), "树木.crf");
  // The database and the old target are written before the mount and lie outside it, so only the
  // working space is full.
  const std::string target = dir.write("out.ivr", "old");
  const std::string privateFolder = platform::fs::processTempFolder();
  // Mounted over the private folder itself, so what the export writes there meets the full file
  // system. It lasts until the test ends.
  testsupport::SmallTmpfs full(privateFolder, "size=64k");
  if (!full.mounted()) GTEST_SKIP() << full.why();
  full.fill();
  std::string reason = "(it did not fail)";
  try {
    CCLConverter().ExportCodelistToIvra(dir.file("树木.crf"), target);
  } catch (const CCLConverterException& e) {
    reason = e.GetReason();
  }
  // Which private file fails first is left open: the reason need only begin with "cannot " and
  // hold a path below the private folder.
  EXPECT_EQ(reason.rfind("cannot ", 0), 0u) << reason;
  EXPECT_NE(reason.find(privateFolder + "/"), std::string::npos) << reason;
  // Naming the target would send the user to the wrong file, since the target's folder has room.
  EXPECT_EQ(reason.find(target), std::string::npos) << reason;
  EXPECT_EQ(whatIsAt(target), "old");
}

}  // namespace

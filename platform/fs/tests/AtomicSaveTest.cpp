/*
 * Checks that saving a file replaces it whole or not at all, and that reading refuses what is not
 * a regular file. New content goes to a temporary file beside the target and takes the target's
 * name on commit, so the tests compare the folder's list of names as well as the bytes: a leftover
 * temporary file counts as a failure. Small helpers list names, modes and file types, and one
 * table of FIFOs and sockets serves both the save and the read tests. The fixtures are made afresh
 * in temporary folders, so no test depends on another.
 */
#include "platform/fs/AtomicSave.h"
#include "platform/fs/AppendFile.h"
#include "platform/fs/CreateFile.h"
#include "platform/fs/MoveFile.h"
#include "platform/fs/SignalSafeReplace.h"
#include "platform/fs/InPlaceSave.h"
#include "platform/fs/tests/ReplacementWriters.h"

#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"
#include "tools/testsupport/Unprivileged.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>

namespace platform::fs {
namespace {

std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> names;
  DIR* dir = opendir(folder.c_str());
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    // Other names starting with a dot are kept on purpose: the temporary files start with one, and
    // a leftover must show up in the set.
    if (name != "." && name != "..") names.insert(name);
  }
  closedir(dir);
  return names;
}

// For a path without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole text is
// returned.
std::string fileNameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Follows a link to its file. The mask drops the file type and keeps the permission bits: 0100640
// becomes 0640.
mode_t modeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST(AtomicSave, ReplacesContentKeepsModeAndLeavesNoTemporaryFile) {
  testsupport::TempDir dir;
  const std::string path = dir.write("ulm.ini", "old");
  // 0640 differs from the 0644 a new file usually gets, so a mode that was kept can be told from a
  // fresh default.
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);

  const Result saved = atomicSave(path, "new\r\ncontent", userDocument(readsNothing()));
  ASSERT_TRUE(saved) << saved.error;
  EXPECT_EQ(dir.read("ulm.ini"), "new\r\ncontent");
  EXPECT_EQ(modeOf(path), 0640u);
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"ulm.ini"});
}

// A save killed half-way leaves its temporary file beside the user's; the file's name carries
// the dead writer's process id, so the next save into the folder removes it, and only it: the
// file of a writer that still runs stays.
TEST(AtomicSave, TheTemporaryFileOfAKilledSaveIsRemovedByTheNextSave) {
  testsupport::TempDir dir;
  dir.write("ulm.ini", "old");
  const pid_t writer = ::fork();
  if (writer == 0) {
    // The save is under way when the process dies: no destructor runs.
    AtomicFile file(dir.file("ulm.ini"), userDocument(readsNothing()));
    (void)file.write("half");
    ::_exit(file.isOpen() ? 0 : 1);
  }
  int status = 0;
  // The wait has to come before the next save: until it is reaped, a dead child still holds its
  // process id and could pass for a running writer.
  ASSERT_EQ(::waitpid(writer, &status, 0), writer);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Two names, the target and the child's temporary file. Without this check the test would pass
  // even if there had been nothing to remove.
  ASSERT_EQ(namesIn(dir.path()).size(), 2u) << "the killed save left no temporary file";
  // A running writer's file, by this process's parent's id, which runs.
  const std::string running = ".ulm.ini." + std::to_string(::getppid()) + "-1.part";
  dir.write(running, "a running writer's");

  const Result saved = atomicSave(dir.file("ulm.ini"), "new", userDocument(readsNothing()));
  ASSERT_TRUE(saved) << saved.error;
  EXPECT_EQ(dir.read("ulm.ini"), "new");
  EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"ulm.ini", running}));
}

TEST(AtomicSave, NewFileGetsTheUsualMode) {
  testsupport::TempDir dir;
  // Fixing the mask makes the result predictable, 0666 without 022 being 0644. It is put back
  // before the first ASSERT, so a failure cannot leave it changed for later tests.
  const mode_t mask = umask(022);
  const Result saved = atomicSave(dir.file("new.txt"), "", userDocument(readsNothing()));
  umask(mask);
  ASSERT_TRUE(saved) << saved.error;
  EXPECT_EQ(dir.read("new.txt"), "");
  EXPECT_EQ(modeOf(dir.file("new.txt")), 0644u);
}

TEST(AtomicSave, FailureLeavesTheOldStateAndNamesTheFile) {
  testsupport::TempDir dir;
  const std::string missingFolder = dir.file("no/such/folder/a.txt");
  const Result inMissingFolder = atomicSave(missingFolder, "x", userDocument(readsNothing()));
  EXPECT_FALSE(inMissingFolder);
  EXPECT_NE(inMissingFolder.error.find(missingFolder), std::string::npos) << inMissingFolder.error;

  // A folder stands where the file should go: the rename fails and nothing changes.
  dir.write("target/keep.txt", "kept");
  // The folder holds a file, so the check below would also notice its contents being lost.
  const Result overFolder = atomicSave(dir.file("target"), "x", userDocument(readsNothing()));
  EXPECT_FALSE(overFolder);
  EXPECT_NE(overFolder.error.find(dir.file("target")), std::string::npos) << overFolder.error;
  EXPECT_EQ(dir.read("target/keep.txt"), "kept");
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"target"});
}

// Renaming over a file needs write permission on the folder only, not on the file. The save
// therefore has to look at the file's own mode to refuse.
TEST(AtomicSave, ReadOnlyFileStaysAsItIs) {
  testsupport::TempDir dir;
  const std::string path = dir.write("locked.ini", "old");
  std::string why;
  ASSERT_TRUE(testsupport::handOverToUnprivileged(dir.path(), &why)) << why;
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  // The superuser may write any file: the save runs as an ordinary user.
  const testsupport::UnprivilegedRun run = testsupport::runUnprivileged([&] {
    // The outcome travels as text, empty when all is well, and is compared after the run.
    const Result saved = atomicSave(path, "new", userDocument(readsNothing()));
    if (saved) return std::string("a read-only file was saved over");
    if (saved.error.find(path) == std::string::npos) return "the message does not name the file: " + saved.error;
    return std::string();
  });
  if (!run.ran) GTEST_SKIP() << "no unprivileged user to run the save as";
  EXPECT_EQ(run.failures, "");
  EXPECT_EQ(dir.read("locked.ini"), "old");
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"locked.ini"});
}

// A file without any write permission bit is read-only, as Windows' read-only attribute,
// also to the superuser whom the system lets write anything (the tests run as root): every
// way of putting data at its name refuses it, naming the file, and leaves it as it was.
TEST(AtomicSave, ReadOnlyFileStaysAsItIsAlsoForTheSuperuser) {
  // One way of putting data at a path, wrapped so that ways with different interfaces can run
  // through the same checks. Each must return a failure that names the path.
  struct Writer {
    std::string what;
    std::function<Result(const std::string&)> write;
  };
  std::vector<Writer> writers;
  // Each writer goes in twice, once for a document and once for a folder's file, since the two
  // kinds of target carry rules of their own. The lambdas keep a reference to the table's entry,
  // not to a copy.
  for (const testing::ReplacementWriter& writer : testing::kReplacementWriters) {
    writers.push_back({std::string(writer.what) + " of a document",
                       [&writer](const std::string& path) { return writer.write(path, userDocument(readsNothing())); }});
    writers.push_back({std::string(writer.what) + " into a folder",
                       [&writer](const std::string& path) { return writer.write(path, intoFolder(readsNothing())); }});
  }
  // This one only asks whether a replacement would be allowed and is given no data to write.
  writers.push_back({"checkReplacement",
                     [](const std::string& path) { return checkReplacement(path, userDocument(readsNothing())); }});
  writers.push_back({"AppendFile", [](const std::string& path) {
                       AppendFile file(path, appendingTo(readsNothing()));
                       // Returned before any write so that the caller sees the reason the open was
                       // refused.
                       if (!file.status()) return file.status();
                       if (Result written = file.write("new"); !written) return written;
                       return file.commit();
                     }});
  writers.push_back({"overwriteInPlace", [](const std::string& path) { return overwriteInPlace(path, "new"); }});
  writers.push_back({"moveFile replacing it", [](const std::string& path) {
                       // The source lies in a folder of its own, so the later list of names covers
                       // the target's folder alone.
                       testsupport::TempDir other;
                       return moveFile(other.write("新.ini", "new"), path, ExistingTarget::Replace);
                     }});
  // These dispositions all accept a file that exists. One that only creates would fail on the
  // existing name and prove nothing about the read-only bit.
  for (const unsigned disposition : {kOpenExisting, kOpenAlways, kTruncateExisting, kCreateAlways})
    writers.push_back({"createFile for writing, disposition " + std::to_string(disposition),
                       [disposition](const std::string& path) {
                         const int fd = createFile(path, kGenericWrite, disposition, 0);
                         // createFile reports through errno alone, so the path is put into the
                         // message here.
                         if (fd < 0) return Result::failure("cannot write " + path + ": " + std::strerror(errno), errno);
                         const bool written = ::write(fd, "new", 3) == 3;
                         return closeFile(fd) && written ? Result::success() : Result::failure("closed", errno);
                       }});
  writers.push_back({"the crash handler's replacement", [](const std::string& path) {
                       // Receives the path of the file made beside the target, which the
                       // replacement step then needs. The caller supplies the buffer because a
                       // signal handler must not allocate memory.
                       char scratch[4096];
                       const int fd = createBesideInSignalHandler(path.c_str(), 0, scratch, sizeof scratch);
                       if (fd < 0) return Result::failure("cannot create beside " + path, errno);
                       const bool written = ::write(fd, "new", 3) == 3;
                       ::close(fd);
                       // The refusal may come from creating the file or from putting it in place;
                       // both ways end in a failure that names the path.
                       if (written && putInPlaceInSignalHandler(scratch, path.c_str())) return Result::success();
                       return Result::failure("cannot replace " + path + ": " + std::strerror(errno), errno);
                     }});
  for (const Writer& writer : writers) {
    SCOPED_TRACE(writer.what);
    testsupport::TempDir dir;
    const std::string path = dir.write("只读.ini", "old");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    const Result written = writer.write(path);
    EXPECT_FALSE(written) << "a read-only file was written";
    EXPECT_NE(written.error.find(path), std::string::npos) << written.error;
    EXPECT_EQ(dir.read("只读.ini"), "old");
    EXPECT_EQ(modeOf(path), 0444u);
    // A writer that made its temporary file before being refused must have removed it by now.
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"只读.ini"});
  }
}

// First a write without a commit, ended by the scope, then two writes joined by one commit. A
// second commit returns false because the first has already finished the save.
TEST(AtomicSave, PieceByPieceAndAbandoned) {
  testsupport::TempDir dir;
  const std::string path = dir.write("job.tesk", "before");
  {
    AtomicFile file(path, userDocument(readsNothing()));
    ASSERT_TRUE(file.isOpen()) << file.error();
    ASSERT_TRUE(file.write("half"));
  }
  EXPECT_EQ(dir.read("job.tesk"), "before");
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"job.tesk"});

  AtomicFile file(path, userDocument(readsNothing()));
  ASSERT_TRUE(file.write("one,"));
  ASSERT_TRUE(file.write("two"));
  ASSERT_TRUE(file.commit());
  EXPECT_FALSE(file.commit());
  EXPECT_EQ(dir.read("job.tesk"), "one,two");
}

// A rename onto the link's own name would put a regular file in place of the link and leave
// real.txt old. The link has to be followed first and the file behind it replaced.
TEST(AtomicSave, ThroughASymbolicLinkUpdatesTheFileItNames) {
  testsupport::TempDir dir;
  const std::string real = dir.write("data/real.txt", "old");
  const std::string link = dir.file("link.txt");
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  ASSERT_TRUE(atomicSave(link, "new", userDocument(readsNothing())));
  EXPECT_EQ(dir.read("data/real.txt"), "new");
  struct stat st {};
  // lstat looks at the link itself; stat would follow it and report a regular file either way.
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// What stands at a save's target or a read's source when it is not a regular file. The
// special file is made in a temporary folder; the link, when there is one, points at it.
struct SpecialCase {
  const char* what;
  std::function<std::string(const testsupport::TempDir&)> make;
  bool throughLink;
};

// Does not follow links, unlike modeOf, so a link that was replaced by a file shows as a changed
// type.
mode_t typeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & S_IFMT;
}

// Each name in folder with the type of what stands there (a link is a link).
std::map<std::string, mode_t> typesIn(const std::string& folder) {
  std::map<std::string, mode_t> types;
  for (const std::string& name : namesIn(folder)) types[name] = typeOf(folder + "/" + name);
  return types;
}

// Sets up the case and returns the path to save to or read from: the special file itself, or
// link.ini pointing at it.
std::string given(const testsupport::TempDir& dir, const SpecialCase& c) {
  const std::string special = c.make(dir);
  if (!c.throughLink) return special;
  const std::string link = dir.file("link.ini");
  // EXPECT is needed because ASSERT returns without a value and does not compile in a function
  // that returns a string.
  EXPECT_EQ(symlink(special.c_str(), link.c_str()), 0);
  return link;
}

// A FIFO and a socket fail differently: opening a FIFO can wait for the other end, while opening a
// socket file fails at once. Each is tried directly and behind a link.
const SpecialCase kSpecialCases[] = {
    {"FIFO", [](const testsupport::TempDir& d) { return testsupport::makeFifo(d.file("管道.ini")); }, false},
    {"socket", [](const testsupport::TempDir& d) { return testsupport::makeSocketFile(d.file("sock.ini")); }, false},
    {"FIFO behind a link", [](const testsupport::TempDir& d) { return testsupport::makeFifo(d.file("pipe.ini")); },
     true},
    {"socket behind a link",
     [](const testsupport::TempDir& d) { return testsupport::makeSocketFile(d.file("sock.ini")); }, true},
};

TEST(AtomicSave, RefusesATargetThatIsNoRegularFileAndLeavesItInPlace) {
  for (const SpecialCase& c : kSpecialCases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    const std::string path = given(dir, c);
    // Types are recorded along with names, since a regular file that took the FIFO's name would
    // leave the list of names unchanged.
    const std::map<std::string, mode_t> before = typesIn(dir.path());

    const Result saved = atomicSave(path, "new", userDocument(readsNothing()));
    EXPECT_FALSE(saved);
    EXPECT_NE(saved.error.find(path), std::string::npos) << saved.error;
    EXPECT_NE(saved.error.find("not a regular file"), std::string::npos) << saved.error;

    AtomicFile piecewise(path, userDocument(readsNothing()));
    EXPECT_FALSE(piecewise.isOpen());
    EXPECT_FALSE(piecewise.commit());

    ReplacementFile replacement(path, userDocument(readsNothing()));
    EXPECT_NE(replacement.refusal().find("not a regular file"), std::string::npos) << replacement.refusal();
    // A refusal does not stop a writer from filling the file at name(), so the commit has to
    // refuse again by itself. dir.write takes a name within the folder, hence only the last part
    // of the path.
    dir.write(fileNameOf(replacement.name()), "whole");
    EXPECT_FALSE(replacement.commit());

    // The replacement object is still alive here, so the failed commit, not the destructor, must
    // have removed the file just written.
    EXPECT_EQ(typesIn(dir.path()), before) << "no file took the special file's place, none was left";
  }
}

// Nothing stands at the path when both saves begin, so their first check passes. A rename would
// silently replace the FIFO made afterwards, which is why commit has to look at the target again.
TEST(AtomicSave, RefusesATargetMadeSpecialWhileTheSaveIsUnderWay) {
  testsupport::TempDir dir;
  const std::string path = dir.file("obs.21o");
  AtomicFile file(path, userDocument(readsNothing()));
  ASSERT_TRUE(file.isOpen()) << file.error();
  ReplacementFile replacement(path, userDocument(readsNothing()));
  ASSERT_EQ(replacement.refusal(), "");
  dir.write(fileNameOf(replacement.name()), "whole");
  testsupport::makeFifo(path);

  ASSERT_TRUE(file.write("new"));
  const Result committed = file.commit();
  EXPECT_FALSE(committed);
  EXPECT_NE(committed.error.find(path), std::string::npos) << committed.error;
  EXPECT_FALSE(replacement.commit());
  EXPECT_EQ(typeOf(path), static_cast<mode_t>(S_IFIFO));
  // Both objects still exist, so both failed commits have already removed their temporary files.
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"obs.21o"});
}

TEST(ReadFile, ReadsBytesOrNamesTheFile) {
  testsupport::TempDir dir;
  // The length is given because the text holds a zero byte, at which a plain C string would end.
  const std::string bytes("a\0b\r\n", 5);
  dir.write("bin", bytes);
  std::string read;
  ASSERT_TRUE(readFile(dir.file("bin"), read));
  EXPECT_EQ(read, bytes);

  const Result missing = readFile(dir.file("none"), read);
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error.find(dir.file("none")), std::string::npos);
  // A failed read leaves the caller's buffer as the last successful one filled it.
  EXPECT_EQ(read, bytes);
  EXPECT_FALSE(readFile(dir.path(), read));
}

TEST(ReadFile, RefusesWhatIsNoRegularFileWithoutWaiting) {
  // A FIFO nobody writes to would block an open for ever; /dev/zero would never end.
  for (const SpecialCase& c : kSpecialCases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    const std::string path = given(dir, c);
    std::string read = "kept";
    const Result result = readFile(path, read);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
    EXPECT_TRUE(read == "kept") << "the bytes were changed";
  }
  // Makes sure the path really is a device here; otherwise the refusals below could have another
  // cause.
  ASSERT_TRUE(testsupport::isCharacterDevice("/dev/zero"));
  testsupport::TempDir dir;
  const std::string zero = dir.file("zero.frt");
  ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
  // A device reports a size of 0, so a size check alone would let it through. It has to be refused
  // by its type, also when reached through a link.
  for (const std::string& path : {std::string("/dev/zero"), zero}) {
    std::string read;
    const Result result = readFile(path, read);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("character device"), std::string::npos) << result.error;
    EXPECT_EQ(read, "");
  }
}

TEST(ReadFile, RefusesAFileLargerThanItsCap) {
  testsupport::TempDir dir;
  const std::string path = dir.write("big.frt", "");
  const std::size_t cap = std::size_t{1} << 20;
  // truncate lengthens the empty file with zero bytes to exactly 1048576, the largest size this
  // cap allows. One byte more is refused below.
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(cap)), 0);
  std::string read;
  ASSERT_TRUE(readFile(path, read, cap));
  EXPECT_EQ(read.size(), cap);

  // Sparse: a file far beyond the default cap costs no disk and must cost no memory.
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(cap + 1)), 0);
  read = "kept";
  const Result overCap = readFile(path, read, cap);
  EXPECT_FALSE(overCap);
  EXPECT_NE(overCap.error.find(path), std::string::npos) << overCap.error;
  EXPECT_NE(overCap.error.find(std::to_string(cap)), std::string::npos) << overCap.error;
  // EXPECT_EQ would print both strings on failure, here possibly a megabyte of zero bytes.
  EXPECT_TRUE(read == "kept") << "the bytes were changed";
  // The cast comes before the multiplication, so the product is computed as off_t. The read that
  // follows passes no cap and so meets the default one.
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(kDefaultReadLimit) * 64), 0);
  EXPECT_FALSE(readFile(path, read));
  EXPECT_TRUE(read == "kept") << "the bytes were changed";
}

// Here the object supplies only a name beside the target; another writer fills that file, played
// by dir.write. Commit moves it over the target, and without a commit the destructor removes it.
TEST(ReplacementFile, ReplacesTheTargetOnlyOnCommit) {
  testsupport::TempDir dir;
  const std::string target = dir.write("obs.21o", "old");
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  {
    ReplacementFile abandoned(target, userDocument(readsNothing()));
    dir.write(fileNameOf(abandoned.name()), "half");
  }
  EXPECT_EQ(dir.read("obs.21o"), "old");
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"obs.21o"});

  ReplacementFile replacement(target, userDocument(readsNothing()));
  // An empty refusal means the target may be replaced. It is worth asking before filling the file,
  // which may be long work.
  ASSERT_EQ(replacement.refusal(), "");
  dir.write(fileNameOf(replacement.name()), "whole");
  const Result committed = replacement.commit();
  ASSERT_TRUE(committed) << committed.error;
  EXPECT_EQ(dir.read("obs.21o"), "whole");
  EXPECT_EQ(modeOf(target), 0640u);
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"obs.21o"});
}

// A writer that names the file it fills in engine text (GBK) finds the replacement of a
// target named in GBK bytes (from a Chinese Windows machine) under the replacement's own
// bytes: the replacement's name is UTF-8, and the target keeps its bytes.
TEST(ReplacementFile, BesideATargetNamedInOtherBytesItsNameIsUtf8) {
  testsupport::TempDir dir;
  struct Case {
    std::string target;
    std::string shown;  // how the replacement's name spells the target's
  };
  // The first two targets are different files on disk whose names read the same once in UTF-8. The
  // byte FF belongs to no character, so it is shown as U+FFFD, whose UTF-8 bytes are EF BF BD.
  const Case cases[] = {{"测量.21o", "测量.21o"}, {"\xb2\xe2\xc1\xbf.21o", "测量.21o"}, {"\xff.21o", "\xef\xbf\xbd.21o"}};
  for (const Case& c : cases) {
    const std::string target = dir.write(c.target, "old");
    ReplacementFile replacement(target, userDocument(readsNothing()));
    ASSERT_EQ(replacement.refusal(), "");
    const std::string name = fileNameOf(replacement.name());
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix: a dot, the shown name and another dot.
    EXPECT_EQ(name.rfind("." + c.shown + ".", 0), 0u) << name;
    dir.write(name, "whole");
    ASSERT_TRUE(replacement.commit());
    EXPECT_EQ(dir.read(c.target), "whole");
    EXPECT_EQ(namesIn(dir.path()).count(name), 0u);
  }
  // Three targets, each still under its own bytes: the GBK name was not merged with its UTF-8
  // twin.
  EXPECT_EQ(namesIn(dir.path()).size(), 3u);
}

}  // namespace
}  // namespace platform::fs

/*
 * Drives the CCompression calls that pack and unpack zip, gzip, self-extracting and compact RINEX
 * files, and checks what they return, what they leave on disk and what they report. The tests work
 * in temporary folders and judge results with outside tools (unzip, zipinfo, gzip, sh) or with
 * zlib directly, so an error shared by packer and unpacker still shows. Small helpers build
 * hostile or oddly coded archives byte by byte, and a recording event log captures the error
 * numbers of refused input. Most tests are tables of cases run in a loop, each case with its own
 * folder and a trace naming it. Much of the ground covered is names: UTF-8 against code page 936,
 * links, and paths that leave the target folder.
 */
#include "Components/Brevin/rinex/Compression.h"
#include "Components/Brevin/rinex/Rinex2CRinex.h"

#include "Components/Basics/EventLog.h"
#include "Components/Basics/REG.h"
#include "Components/Basics/TraceUtil.h"
#include "Components/Brevin/raw/ConvertedFiles.h"
#include "Components/Brevin/rinex/SelfExtractor.h"
#include "Components/Brevin/rinex/ZipPacking.h"
#include "Components/Brevin/rinex/tests/CompactRinexFiles.h"
#include "Components/Brevin/rinex/tests/RinexTestFiles.h"

#include "platform/process/Launch.h"
#include "tools/crinex-expand/CompactRinexExpand.h"
#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using rinextest::contents;

// The last test sets EnableZIPLog under this key and then looks whether a zip call traces.
constexpr const char* kLogKey = "Software\\Corvex\\GPS Strivo\\DebugService";

// Event log sink that lives as long as the object: the constructor installs it for the whole
// process and the destructor leaves no sink at all. Two alive at once would not nest, since the
// second takes the reports and its end leaves the first unhooked, so a test holds one per scope.
class RecordingLog : public IEventLogSink {
 public:
  RecordingLog() { SetEventLogSink(this); }
  ~RecordingLog() override { SetEventLogSink(nullptr); }
  int Report(const std::string&, std::uint16_t type, std::uint32_t id, const std::string& message) override {
    // Folds a report into one string, such as "1/1 Brevin -> CCompression::CreateUnZip failed.
    // iError=4", so that one comparison covers type, id and text. The source name is dropped.
    reports.push_back(std::to_string(type) + "/" + std::to_string(id) + " " + message);
    return 1;
  }
  std::vector<std::string> reports;
};

// Exit code and output of a command-line tool.
platform::process::LaunchResult tool(const std::string& program, const std::vector<std::string>& args) {
  return platform::process::run(platform::process::findOnPath(program), args, true);
}

// Has unzip test every entry's checksum and zipinfo list the names one per line in archive order.
// So names needs the entries in the order they were packed, each followed by a newline.
void expectValidZip(const std::string& archive, const std::string& names) {
  const auto tested = tool("unzip", {"-t", archive});
  EXPECT_EQ(tested.exitCode, 0) << tested.output;
  const auto listed = tool("zipinfo", {"-1", archive});
  EXPECT_EQ(listed.exitCode, 0) << listed.output;
  EXPECT_EQ(listed.output, names);
}

// gzip -t unpacks the data and checks it against the trailer without writing a file.
void expectValidGzip(const std::string& file) {
  const auto tested = tool("gzip", {"-t", file});
  EXPECT_EQ(tested.exitCode, 0) << tested.output;
}

// Index -1 appends, so the list keeps the order of files. Every entry is marked as navigation with
// zero figures; a test that needs an observation file must set the type itself.
CConvertedFiles listOf(const std::vector<std::string>& files) {
  CConvertedFiles list;
  for (const std::string& file : files) list.put_FileData(-1, file, FileTypeNavigation, 0, 0, 0, 0);
  return list;
}

// Uses lstat, so a link counts as existing even when it points nowhere. A check that nothing was
// written therefore also catches a stray dangling link.
bool exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// Packs the same two files in both forms, then unpacks each archive again, so that names and bytes
// are checked in both directions.
TEST(Compression, ZipFlatAndWithFolderNames) {
  testsupport::TempDir dir;
  const std::string a = dir.write("in/站点0010.21o", "observations\r\n");
  const std::string b = dir.write("in/sub/site0010.21n", "navigation\r\n");
  CConvertedFiles list = listOf({a, b});
  ASSERT_EQ(CCompression::CreateZip(&list, dir.file("out/flat.zip"), 0, 0), S_OK);
  // Flat entries lose their folders: in/sub/site0010.21n is stored as site0010.21n.
  expectValidZip(dir.file("out/flat.zip"), "站点0010.21o\nsite0010.21n\n");
  ASSERT_EQ(CCompression::CreateZipWithSubdirectories(&list, dir.file("out/tree.zip"), 0, 0), S_OK);
  // Entries with folder names hold the full path without its leading slash, so a file in /tmp/t/in
  // is expected as tmp/t/in/ and the file name.
  const std::string root = std::filesystem::path(dir.path()).relative_path().generic_string();
  expectValidZip(dir.file("out/tree.zip"), root + "/in/站点0010.21o\n" + root + "/in/sub/site0010.21n\n");

  // Unpacked again: flat into one folder, with folder names into the tree.
  ASSERT_EQ(CCompression::CreateUnZip(dir.file("out/flat.zip"), dir.file("flat"), ""), S_OK);
  EXPECT_EQ(dir.read("flat/站点0010.21o"), "observations\r\n");
  EXPECT_EQ(dir.read("flat/site0010.21n"), "navigation\r\n");
  // The pattern picks entries by file name: *.21n reaches a file several folders deep, and the
  // .21o entry stays packed.
  ASSERT_EQ(CCompression::CreateUnZip(dir.file("out/tree.zip"), dir.file("tree"), "*.21n"), S_OK);
  EXPECT_EQ(dir.read("tree/" + root + "/in/sub/site0010.21n"), "navigation\r\n");
  EXPECT_FALSE(exists(dir.file("tree/" + root + "/in/站点0010.21o")));

  // Single-file forms; the sources go when asked.
  ASSERT_EQ(CCompression::CreateZip(a, dir.file("out/one.zip"), 1, 0), S_OK);
  expectValidZip(dir.file("out/one.zip"), "站点0010.21o\n");
  EXPECT_FALSE(exists(a));
  // The packing calls answer empty names, an empty list and a null list with E_FAIL, where the
  // unpacking calls answer empty names with E_INVALIDARG.
  EXPECT_EQ(CCompression::CreateZip("", dir.file("out/x.zip"), 0, 0), E_FAIL);
  EXPECT_EQ(CCompression::CreateZip(b, "", 0, 0), E_FAIL);
  CConvertedFiles empty;
  EXPECT_EQ(CCompression::CreateZip(&empty, dir.file("out/x.zip"), 0, 0), E_FAIL);
  // The cast picks the overload that takes a list; a bare nullptr could also match the one that
  // takes a file name.
  EXPECT_EQ(CCompression::CreateZip(static_cast<IConvertedFiles*>(nullptr), dir.file("out/x.zip"), 0, 0), E_FAIL);
  // Covers all the refused calls above that named x.zip: none may leave even an empty archive.
  EXPECT_FALSE(exists(dir.file("out/x.zip")));
}

// Packing into a name where a zip archive already stands adds to it, and the older entries stay
// first in the listing.
TEST(Compression, ExistingArchiveKeepsItsEntriesNewOneIsMade) {
  struct Case {
    const char* name;
    bool existing;
    std::string names;
  };
  const std::vector<Case> cases = {
      {"new archive", false, "b.21o\n"},
      {"existing archive", true, "a.21o\nb.21o\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    // This first call also has to make the folder z, which does not exist yet.
    if (c.existing) ASSERT_EQ(CCompression::CreateZip(dir.write("a.21o", "A"), dir.file("z/all.zip"), 0, 0), S_OK);
    ASSERT_EQ(CCompression::CreateZip(dir.write("b.21o", "B"), dir.file("z/all.zip"), 0, 0), S_OK);
    expectValidZip(dir.file("z/all.zip"), c.names);
  }
}

// The last argument of the packing calls asks for a copy of the sources when packing fails. The
// result stays E_FAIL even when that copy succeeds.
TEST(Compression, FailedPackingCopiesTheSourcesBesideTheTarget) {
  testsupport::TempDir dir;
  const std::string source = dir.write("in/site0010.21o", "observations");
  // No zip archive stands at the archive's name: it is kept and the source copied beside it.
  dir.write("out/all.zip", "not an archive");
  EXPECT_EQ(CCompression::CreateZip(source, dir.file("out/all.zip"), 0, 1), E_FAIL);
  EXPECT_EQ(dir.read("out/all.zip"), "not an archive");
  EXPECT_EQ(dir.read("out/site0010.21o"), "observations");
  EXPECT_TRUE(exists(source));
  // Without copy on failure nothing is copied.
  std::filesystem::remove(dir.file("out/site0010.21o"));
  // Same unusable archive, now through the call that keeps folder names and with copying switched
  // off.
  EXPECT_EQ(CCompression::CreateZipWithSubdirectories(source, dir.file("out/all.zip"), 0, 0), E_FAIL);
  EXPECT_FALSE(exists(dir.file("out/site0010.21o")));
  // gzip of a source that is no regular file.
  ASSERT_EQ(::mkfifo(dir.file("in/fifo0010.21o").c_str(), 0600), 0);
  // Opening a FIFO for reading normally blocks until a writer comes, and there is none here, so a
  // packer that simply opened its source would hang the test instead of failing it.
  EXPECT_EQ(CCompression::CreateGZip(dir.file("in/fifo0010.21o"), dir.file("gz/fifo.gz"), 0, 0), E_FAIL);
  EXPECT_FALSE(exists(dir.file("gz/fifo.gz")));
}

// Round trip through the suite's own gzip calls, then input made by the gzip tool.
TEST(Compression, GzipAndBack) {
  testsupport::TempDir dir;
  std::string bytes;
  // Gives 228,890 bytes: 20,000 times 7 for "line " and the line end, plus 88,890 digits. That is
  // more than a 64 KiB buffer holds, so the data has to pass in several pieces.
  for (int i = 0; i < 20000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  const std::string source = dir.write("in/site0010.21o", bytes);
  ASSERT_EQ(CCompression::CreateGZip(source, dir.file("gz/site0010.21o.gz"), 1, 0), S_OK);
  expectValidGzip(dir.file("gz/site0010.21o.gz"));
  EXPECT_FALSE(exists(source));
  ASSERT_EQ(CCompression::CreateGUnZip(dir.file("gz/site0010.21o.gz"), dir.file("back")), S_OK);
  // The unpacked name comes from the packed file, with nothing but a folder passed in.
  EXPECT_EQ(dir.read("back/site0010.21o"), bytes);
  // gzip's own file, and two members one after the other.
  const std::string plain = dir.write("plain/two.txt", "first");
  // -k keeps the source, and gzip stores the name two.txt in the header by default.
  ASSERT_EQ(tool("gzip", {"-k", plain}).exitCode, 0);
  const std::string member = contents(plain + ".gz");
  // Gzip members written one after the other form a valid file whose content is both contents
  // joined, here "firstfirst".
  dir.write("plain/double.txt.gz", member + member);
  ASSERT_EQ(CCompression::CreateGUnZip(plain + ".gz", dir.file("back2")), S_OK);
  EXPECT_EQ(dir.read("back2/two.txt"), "first");
  // -n has gzip name the result after the file, double.txt, and not after the two.txt that both
  // members carry.
  ASSERT_EQ(tool("gzip", {"-d", "-f", "-n", dir.file("plain/double.txt.gz")}).exitCode, 0);
  EXPECT_EQ(dir.read("plain/double.txt"), "firstfirst");
  EXPECT_EQ(CCompression::CreateGZip("", dir.file("gz/x.gz"), 0, 0), E_FAIL);
  // Either argument left empty is refused as an argument error, before any question of the file's
  // content.
  EXPECT_EQ(CCompression::CreateGUnZip("", dir.path()), E_INVALIDARG);
  EXPECT_EQ(CCompression::CreateGUnZip(dir.file("gz/site0010.21o.gz"), ""), E_INVALIDARG);
}

// A gzip file carrying name.
std::string gzipNamed(const std::string& name, const std::string& content) {
  z_stream stream{};
  // Window bits 15 + 16 ask zlib for a gzip wrapper instead of a zlib one; without it
  // deflateSetHeader has no header to fill.
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  // The header keeps only a pointer to the name, so this copy has to live until deflate has
  // written it. The name goes in as raw bytes, up to the terminating zero.
  std::string carried = name;
  gz_header header{};
  header.name = reinterpret_cast<Bytef*>(carried.data());
  // Has to come after deflateInit2 and before the first deflate call, which writes the header.
  deflateSetHeader(&stream, &header);
  // Leaves 256 bytes beyond the content for header, name, trailer and deflate's own overhead:
  // "content" gets 263. One deflate call must finish, so this suits the short names and texts used
  // here, not long ones.
  std::string out(content.size() + 256, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
  stream.avail_in = static_cast<uInt>(content.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  // Cuts the buffer to what was written; the zero bytes left over would otherwise follow the gzip
  // trailer.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// A gzip file that carries no name unpacks to its own name without the gzip suffix, which must
// end the name as characters: in code page 936 "\x81\x5F" is one character, its '_' no suffix.
TEST(Compression, AGzipWithoutANameUnpacksToItsNameWithoutTheSuffix) {
  // The third name is B1 ED, '_', 'Z': one character and a suffix of its own, accepted in capitals
  // too, which leaves 表. The fourth is B1 ED, 81 5F, 'z': two characters and a plain z, so there
  // is no suffix to take off and no name left to unpack to.
  const struct {
    const char* name;
    const char* gzip;
    const char* unpacked;  // as the file system holds it; nullptr: no name to unpack to
  } cases[] = {
      {"plain", "site0010.21o.gz", "site0010.21o"},
      {"UTF-8, '_' after a character", "测_z", "测"},
      {"code page, '_' of its own", "\xB1\xED_Z", "表"},
      {"code page, '_' a trail byte", "\xB1\xED\x81\x5Fz", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    const std::string plain = dir.write("plain", "content");
    // -n keeps the name out of the header, which forces the unpacker to fall back on the name of
    // the gzip file itself.
    ASSERT_EQ(tool("gzip", {"-n", plain}).exitCode, 0);
    std::filesystem::create_directories(dir.file("in"));
    // Renamed only after packing, since the gzip tool would choose the plain .gz suffix.
    std::filesystem::rename(plain + ".gz", dir.file("in/" + std::string(c.gzip)));
    RecordingLog log;
    const HRESULT result = CCompression::CreateGUnZip(dir.file("in/" + std::string(c.gzip)), dir.file("out"));
    if (c.unpacked) {
      ASSERT_EQ(result, S_OK);
      EXPECT_EQ(dir.read("out/" + std::string(c.unpacked)), "content");
    } else {
      EXPECT_EQ(result, E_FAIL);
      EXPECT_EQ(log.reports, std::vector<std::string>{"1/1 Brevin -> CCompression::CreateGUnZip failed. iError=6"});
      // The target folder may or may not have been made by then, and either will do as long as
      // nothing is in it. The order of the test matters, because is_empty throws for a folder that
      // does not exist.
      EXPECT_TRUE(!exists(dir.file("out")) || std::filesystem::is_empty(dir.file("out")));
    }
  }
}

// One entry for zipWith. With link set, content is the path the link points to, as zip archives
// store links.
struct Entry {
  std::string name;
  std::string content;
  bool link = false;
  // How the archive holds the name: ZIP_FL_ENC_CP437 stores its bytes without the UTF-8 flag.
  zip_flags_t coding = ZIP_FL_ENC_GUESS;
};
// Builds an archive with libzip directly, so it can hold names and links the suite's own packers
// would not produce.
std::string zipWith(const testsupport::TempDir& dir, const std::string& name, const std::vector<Entry>& entries) {
  const std::string path = dir.file(name);
  int error = 0;
  // Truncating matters where a test builds the same name again, as late.zip below: otherwise the
  // entries of the previous case would still be in it.
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  for (const Entry& entry : entries) {
    // libzip does not copy the buffer and reads it only in zip_close, so entries must outlive that
    // call. The final 0 leaves the memory with the caller.
    zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
    const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_OVERWRITE | entry.coding);
    // The upper 16 bits of the external attributes hold the Unix mode: S_IFLNK | 0777 is 0xA1FF,
    // stored as 0xA1FF0000. That mode is what marks the entry as a link.
    if (entry.link) zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                                     static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
  }
  // The file is written here, so an earlier mistake with an entry tends to surface as a failed
  // close.
  EXPECT_EQ(zip_close(archive), 0);
  return path;
}

// Three rounds: entries whose names or type are refused, links already standing in the target, and
// archives whose bad entry comes after good ones.
TEST(Compression, UnpackingNeverWritesOutsideTheTargetFolder) {
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    // The iError value expected in the report: 4 for a name that leaves the folder, 5 for a link
    // entry.
    long error;
  };
  const std::vector<Case> cases = {
      {"climbing name", {{"ok.txt", "fine"}, {"../x", "escaped"}}, 4},
      {"deep climbing name", {{"a/../../x", "escaped"}}, 4},
      {"absolute name", {{"ok.txt", "fine"}, {"/tmp/abs-terrak-unzip", "escaped"}}, 4},
      {"backslash climbing name", {{"..\\x", "escaped"}}, 4},
      {"drive name", {{"C:/x", "escaped"}}, 4},
      {"link", {{"ok.txt", "fine"}, {"x", "/etc/passwd", true}}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    const std::string archive = zipWith(dir, "bad.zip", c.entries);
    RecordingLog log;
    // The target lies two levels down so that a climb lands inside the test folder, where it can
    // be seen: "../x" and "a/../../x" would both end up at a/x.
    EXPECT_EQ(CCompression::CreateUnZip(archive, dir.file("a/target"), ""), E_FAIL);
    // A refused archive is reported once, however many entries it has.
    ASSERT_EQ(log.reports.size(), 1u);
    EXPECT_EQ(log.reports[0], "1/1 Brevin -> CCompression::CreateUnZip failed. iError=" + std::to_string(c.error));
    // Shows that ok.txt, the harmless first entry of some cases, was not written either. The
    // folder itself must exist, as is_empty throws otherwise.
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("a/target")));
    EXPECT_FALSE(exists(dir.file("a/x")));
    EXPECT_FALSE(exists(dir.file("x")));
    // The one path outside the temporary folder, so a file left there by anything else would fail
    // the test as well.
    EXPECT_FALSE(exists("/tmp/abs-terrak-unzip"));
  }

  // A link already in the target folder is never written through.
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.file("target"));
  std::filesystem::create_directories(dir.file("elsewhere"));
  // A linked folder on the way to an entry: following it would put sub/evil into elsewhere.
  std::filesystem::create_directory_symlink(dir.file("elsewhere"), dir.file("target/sub"));
  // This link dangles, since elsewhere/file does not exist. Opening target/file for writing in the
  // ordinary way would create that file through the link.
  std::filesystem::create_symlink(dir.file("elsewhere/file"), dir.file("target/file"));
  RecordingLog log;
  EXPECT_EQ(CCompression::CreateUnZip(zipWith(dir, "a.zip", {{"sub/evil", "x"}}), dir.file("target"), ""), E_FAIL);
  EXPECT_EQ(CCompression::CreateUnZip(zipWith(dir, "b.zip", {{"file", "x"}}), dir.file("target"), ""), E_FAIL);
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("elsewhere")));
  // One report for each of the two refused archives.
  EXPECT_EQ(log.reports.size(), 2u);

  // An archive refused for a later entry writes none of the earlier ones.
  const struct {
    const char* name;
    std::vector<Entry> entries;
  } refusedLate[] = {
      {"link in the target", {{"first.txt", "fine"}, {"sub2/ok.txt", "fine"}, {"file", "x"}}},
      {"link on the way", {{"first.txt", "fine"}, {"sub/evil", "x"}}},
      {"file as a folder", {{"first.txt", "fine"}, {"a", "x"}, {"a/b", "y"}}},
  };
  // Uses the target prepared above, with its two links still in place. The last case needs no
  // link: its entry a is a file, while a/b needs a folder of that name.
  for (const auto& c : refusedLate) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CCompression::CreateUnZip(zipWith(dir, "late.zip", c.entries), dir.file("target"), ""), E_FAIL);
    EXPECT_FALSE(exists(dir.file("target/first.txt")));
    // The folder made for an entry counts as a trace just like the file in it.
    EXPECT_FALSE(exists(dir.file("target/sub2")));
    EXPECT_FALSE(exists(dir.file("target/a")));
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("elsewhere")));
  }

  // Damaged or missing archives, a FIFO.
  dir.write("broken.zip", "PK\x03\x04 not really");
  // The content begins with the signature of a zip entry, so looking at the first four bytes alone
  // would take it for an archive.
  EXPECT_EQ(CCompression::CreateUnZip(dir.file("broken.zip"), dir.file("t2"), ""), E_FAIL);
  EXPECT_EQ(CCompression::CreateUnZip(dir.file("missing.zip"), dir.file("t2"), ""), E_FAIL);
  ASSERT_EQ(::mkfifo(dir.file("fifo.zip").c_str(), 0600), 0);
  // With no writer on the FIFO, a plain open for reading would wait forever.
  EXPECT_EQ(CCompression::CreateUnZip(dir.file("fifo.zip"), dir.file("t2"), ""), E_FAIL);
  EXPECT_EQ(CCompression::CreateUnZip("", dir.file("t2"), ""), E_INVALIDARG);
  // a.zip is a real archive from above, so only the empty folder name can be the cause of the
  // error.
  EXPECT_EQ(CCompression::CreateUnZip(dir.file("a.zip"), "", ""), E_INVALIDARG);
}

// An unpack is all or nothing: an entry that cannot be written (a FIFO at its name, a full
// disk) keeps the folder as it was, the files written before it and the folders made for
// them included.
TEST(Compression, AnUnpackThatFailsPartWayLeavesTheFolderAsItWas) {
  // The FIFO case runs first, which matters because the full disk case may skip the rest of the
  // test.
  enum Blocked { FifoAtALaterEntry, FullDisk };
  for (const Blocked blocked : {FifoAtALaterEntry, FullDisk}) {
    SCOPED_TRACE(blocked == FullDisk ? "full disk" : "FIFO");
    testsupport::TempDir dir;
    testsupport::TempDir archives;
    // Declared after dir and so destroyed before it: the small disk goes before the folder it sits
    // on is removed.
    std::unique_ptr<testsupport::SmallTmpfs> disk;
    if (blocked == FullDisk) {
      disk = std::make_unique<testsupport::SmallTmpfs>(dir.file("target"), "size=64k");
      // GTEST_SKIP leaves the whole test, not just this turn of the loop. Mounting may not be
      // permitted where the tests run.
      if (!disk->mounted()) GTEST_SKIP() << "no tmpfs of our own: " << disk->why();
    }
    // Written after the mount, because a file placed in the folder earlier would be hidden beneath
    // it.
    dir.write("target/qg01001d00.21o", "old observations");
    // The first entry replaces an existing file and the second needs a new folder, so both kinds
    // of change have to be undone when the third entry fails.
    std::vector<Entry> entries = {{"qg01001d00.21o", "new observations"}, {"站/qg01001d00.21n", "navigation"}};
    if (blocked == FifoAtALaterEntry) {
      ASSERT_EQ(::mkfifo(dir.file("target/qg01001d00.21m").c_str(), 0600), 0);
      entries.push_back({"qg01001d00.21m", "meteo"});
    } else {
      // 256 KiB of one letter against a disk of 64 KiB: tiny in the archive, but it cannot fit
      // once unpacked.
      entries.push_back({"qg01001d00.21m", std::string(256 * 1024, 'm')});
    }
    RecordingLog log;
    EXPECT_EQ(CCompression::CreateUnZip(zipWith(archives, "set.zip", entries), dir.file("target"), ""), E_FAIL);
    // Both obstacles end in the same error number, 3, unlike the refusals by name or type.
    EXPECT_EQ(log.reports, std::vector<std::string>{"1/1 Brevin -> CCompression::CreateUnZip failed. iError=3"});
    std::vector<std::string> left;
    // The walk lists folders as well as files, so a leftover 站 folder would show even when empty,
    // and so would a forgotten temporary file.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.file("target")))
      left.push_back(std::filesystem::relative(entry.path(), dir.file("target")).string());
    // Directory iteration has no fixed order, so the list is sorted before it is compared.
    std::sort(left.begin(), left.end());
    std::vector<std::string> old = {"qg01001d00.21o"};
    // The FIFO was there before the unpack and has to stay too.
    if (blocked == FifoAtALaterEntry) old = {"qg01001d00.21m", "qg01001d00.21o"};
    EXPECT_EQ(left, old);
    // The name alone proves little, since the first entry has the same one; the old bytes show
    // that the file was kept or put back.
    EXPECT_EQ(dir.read("target/qg01001d00.21o"), "old observations");
  }
}

// Expects code page names to land on disk as UTF-8, and two entries that come to the same file
// name to refuse the whole archive.
TEST(Compression, EntryNamesAreReadInTheirCoding) {
  // In code page 936 "乗" is 0x81 0x5C, "表" 0xB1 0xED and "测" 0xB2 0xE2: a 0x5C after a lead
  // byte is half of a character, never a separator.
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    std::vector<std::string> unpacked;  // below the target folder, in path order
    std::string content;                // of the last one unpacked
  };
  // In the second case B1 ED, 5C, 81 5C reads as 表, a separator and 乗, so only the middle 5C
  // splits the path. In the fourth, 82 is a lead byte but the dot after it cannot be its second
  // half, so the name is no valid text and its bytes are kept. In the sixth, B2 E2 becomes 测 and
  // meets the UTF-8 entry of that name.
  const Case cases[] = {
      {"code page, 0x5C inside a character", {{"\x81\x5C\xB1\xED.txt", "a", false, ZIP_FL_ENC_CP437}}, {"乗表.txt"}, "a"},
      {"code page, a separator of its own", {{"\xB1\xED\\\x81\x5C.txt", "b", false, ZIP_FL_ENC_CP437}},
       {"表", "表/乗.txt"}, "b"},
      {"code page, ending in 0x5C", {{"\xB1\xED\x81\x5C", "c", false, ZIP_FL_ENC_CP437}}, {"表乗"}, "c"},
      {"code page, no text of it", {{"caf\x82.txt", "d", false, ZIP_FL_ENC_CP437}}, {"caf\x82.txt"}, "d"},
      {"UTF-8", {{"测站\\乗.txt", "e", false, ZIP_FL_ENC_UTF_8}}, {"测站", "测站/乗.txt"}, "e"},
      {"UTF-8 and code page naming one file",
       {{"测.txt", "f", false, ZIP_FL_ENC_UTF_8}, {"\xB2\xE2.txt", "g", false, ZIP_FL_ENC_CP437}},
       {},
       ""},
      {"one folder named in both codings, its files apart",
       {{"测/a.txt", "h", false, ZIP_FL_ENC_UTF_8}, {"\xB2\xE2/b.txt", "i", false, ZIP_FL_ENC_CP437}},
       {"测", "测/a.txt", "测/b.txt"},
       "i"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    RecordingLog log;
    const HRESULT result = CCompression::CreateUnZip(zipWith(dir, "in.zip", c.entries), dir.file("target"), "");
    std::vector<std::string> unpacked;
    // Needs the target folder to exist even for the refused archive, as the iterator throws
    // otherwise.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.file("target")))
      unpacked.push_back(std::filesystem::relative(entry.path(), dir.file("target")).string());
    std::sort(unpacked.begin(), unpacked.end());
    EXPECT_EQ(unpacked, c.unpacked);
    // An empty list of expected names marks the case in which the archive is refused, with its own
    // error number, 8.
    if (c.unpacked.empty()) {
      EXPECT_EQ(result, E_FAIL) << "two entries naming one file refuse the archive";
      EXPECT_EQ(log.reports, std::vector<std::string>{"1/1 Brevin -> CCompression::CreateUnZip failed. iError=8"});
    } else {
      EXPECT_EQ(result, S_OK);
      EXPECT_EQ(dir.read("target/" + c.unpacked.back()), c.content);
    }
  }
}

// The packers refuse the files whose entries the suite's unzip would refuse as one name (by
// the one rule of both): nothing is packed, no source deleted, an archive there keeps its
// entries; files the unzip keeps apart are packed and unpack again.
TEST(Compression, PackingRefusesWhatUnpackingWouldRefuse) {
  // A case may first fill the archive through earlier, then packs files in one call with deletion
  // of the sources requested.
  struct Case {
    const char* name;
    bool withFolderNames;
    std::vector<std::string> earlier;  // packed into the archive before, flat
    std::vector<std::string> files;    // below the test folder
    bool packed;
  };
  // Two characters of two bytes each: B2 E2 is 测 and C1 BF is 量. A file can carry these bytes as
  // its name because Linux does not ask for UTF-8.
  const std::string gbk = "\xB2\xE2\xC1\xBF";  // "测量" in GBK bytes
  // In the fourth case the second file is really called a\b.21o; unpacking would read the
  // backslash as a separator and need a folder a where the first entry puts a file. The last case
  // has equal UTF-8 names, which is a replacement and not a clash.
  const Case cases[] = {
      {"a file in GBK bytes beside its UTF-8 twin", false, {}, {"c/测量.21o", "d/" + gbk + ".21o"}, false},
      {"a folder in GBK bytes beside its UTF-8 twin", true, {}, {"in/测量/f.21o", "in/" + gbk + "/f.21o"}, false},
      {"the twin of an entry the archive holds", false, {"c/测量.21o"}, {"d/" + gbk + ".21o"}, false},
      {"a file where another's entry needs a folder", false, {}, {"c/a", "d/a\\b.21o"}, false},
      {"one folder in both codings, its files apart", true, {}, {"in/测量/a.21o", "in/" + gbk + "/b.21o"}, true},
      {"the same entry again replaces it", false, {"c/测量.21o"}, {"d/测量.21o"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    for (const std::string& earlier : c.earlier)
      ASSERT_EQ(CCompression::CreateZip(dir.write("earlier/" + earlier, "earlier " + earlier), dir.file("out/p.zip"), 0, 0),
                S_OK);
    // The archive's bytes before the tested call, so that a refusal can be shown to leave it
    // untouched and not merely rebuilt with the same entries.
    const std::string before = c.earlier.empty() ? std::string() : dir.read("out/p.zip");
    std::vector<std::string> files;
    for (const std::string& file : c.files) files.push_back(dir.write(file, "bytes of " + file));
    CConvertedFiles list = listOf(files);
    // Deletion is requested in every case, since only then does a refusal prove that the sources
    // are spared.
    const HRESULT result = c.withFolderNames ? CCompression::CreateZipWithSubdirectories(&list, dir.file("out/p.zip"), 1, 0)
                                             : CCompression::CreateZip(&list, dir.file("out/p.zip"), 1, 0);
    if (!c.packed) {
      EXPECT_EQ(result, E_FAIL);
      // Comparing content rather than existence also shows that no source was altered.
      for (const std::string& file : c.files) EXPECT_EQ(dir.read(file), "bytes of " + file) << file;
      if (c.earlier.empty())
        EXPECT_FALSE(exists(dir.file("out/p.zip")));
      else
        EXPECT_EQ(dir.read("out/p.zip"), before);
      continue;
    }
    ASSERT_EQ(result, S_OK);
    for (const std::string& file : files) EXPECT_FALSE(exists(file)) << "packed, then deleted as asked";
    EXPECT_EQ(CCompression::CreateUnZip(dir.file("out/p.zip"), dir.file("unpacked"), ""), S_OK)
        << "what is packed unpacks again";
  }
}

// The name in a gzip header must be a single file name: anything with a separator in it, or a
// dot-dot, is refused with error 4.
TEST(Compression, GzipNamesAreOneFileNameInTheirCoding) {
  // A name that is no UTF-8 is code page 936, where "乗" is 0x81 0x5C and "表" 0xB1 0xED: the
  // file is unpacked under the name's UTF-8 text, and only a separator of its own is one.
  struct Case {
    const char* name;
    std::string carried;
    // The unpacked name is compared only for S_OK and is left empty for refused names.
    HRESULT result;
    std::string unpacked;
  };
  const std::vector<Case> cases = {
      {"plain name", "site0010.21o", S_OK, "site0010.21o"},
      {"code page, 0x5C inside a character", "\x81\x5C\xB1\xED.txt", S_OK, "乗表.txt"},
      {"code page, ending in 0x5C", "\xB1\xED\x81\x5C", S_OK, "表乗"},
      {"UTF-8", "乗表.txt", S_OK, "乗表.txt"},
      {"code page, a separator of its own", "\xB1\xED\\\x81\x5C.txt", E_FAIL, ""},
      {"climbing", "../evil", E_FAIL, ""},
      {"folder", "a/b", E_FAIL, ""},
      {"backslash", "a\\b", E_FAIL, ""},
      {"absolute", "/tmp/evil-terrak-gunzip", E_FAIL, ""},
      {"dot dot", "..", E_FAIL, ""},
      {"dot and name", "./x", E_FAIL, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    // The file is plainly called in.gz, so a result named otherwise can only come from the name in
    // the header.
    const std::string gz = dir.write("in.gz", gzipNamed(c.carried, "content"));
    RecordingLog log;
    EXPECT_EQ(CCompression::CreateGUnZip(gz, dir.file("out")), c.result);
    if (c.result == S_OK) {
      std::vector<std::string> unpacked;
      // Collects all names in the folder, so the comparison also catches a second file beside the
      // expected one.
      for (const auto& entry : std::filesystem::directory_iterator(dir.file("out")))
        unpacked.push_back(entry.path().filename().string());
      EXPECT_EQ(unpacked, std::vector<std::string>{c.unpacked});
      EXPECT_EQ(dir.read("out/" + c.unpacked), "content");
      EXPECT_TRUE(log.reports.empty());
    } else {
      // The target folder is expected to exist although the name was refused.
      EXPECT_TRUE(std::filesystem::is_empty(dir.file("out")));
      ASSERT_EQ(log.reports.size(), 1u);
      EXPECT_EQ(log.reports[0], "1/1 Brevin -> CCompression::CreateGUnZip failed. iError=4");
    }
  }
  EXPECT_FALSE(exists("/tmp/evil-terrak-gunzip"));
}

// The name a gzip file carries, as its bytes.
std::string gzipCarriedName(const std::string& gz) {
  const std::string packed = contents(gz);
  z_stream stream{};
  inflateInit2(&stream, 15 + 16);
  std::vector<char> carried(1024, '\0');
  gz_header header{};
  header.name = reinterpret_cast<Bytef*>(carried.data());
  // Leaves out the last byte of the zero-filled buffer: at most 1023 of the 1024 are written, so
  // the name is terminated even if the stored one is longer.
  header.name_max = static_cast<uInt>(carried.size() - 1);
  // Only registers where the fields should go; they are filled in while inflate runs, so this has
  // to come before it.
  inflateGetHeader(&stream, &header);
  std::string out(4096, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  // The header comes first in the stream, so one call is enough and it does not matter whether the
  // content fits into out.
  inflate(&stream, Z_NO_FLUSH);
  inflateEnd(&stream);
  // done turns 1 when a whole gzip header has been read. A header without a name leaves the buffer
  // zeroed and gives an empty string as well.
  return header.done == 1 ? std::string(carried.data()) : std::string();
}

TEST(Compression, GzipCarriesTheFileNameAsTheDiskHoldsIt) {
  // Written as a flat zip entry's name, the disk's bytes (UTF-8, or code page 936 where a
  // program of that code page named the file, "乗" 0x81 0x5C, "表" 0xB1 0xED), and read back
  // by the one rule of both.
  struct Case {
    const char* name;
    std::string source;
    std::string carried;
    std::string unpacked;
  };
  // The third source has 5C bytes in both folder and file name. Splitting at every 5C would carry
  // B1 ED .txt, only the second half of the name; split at the slash, all of 81 5C B1 ED .txt is
  // carried.
  const std::vector<Case> cases = {
      {"Chinese folder", "测站/site0010.21o", "site0010.21o", "site0010.21o"},
      {"Chinese name", "测站/乗表.txt", "乗表.txt", "乗表.txt"},
      {"code page, 0x5C inside a character", "\xB1\xED\x81\x5C/\x81\x5C\xB1\xED.txt", "\x81\x5C\xB1\xED.txt", "乗表.txt"},
      {"code page, ending in 0x5C", "in/\xB1\xED\x81\x5C", "\xB1\xED\x81\x5C", "表乗"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    const std::string source = dir.write(c.source, "content");
    ASSERT_EQ(CCompression::CreateGZip(source, dir.file("gz/packed.gz"), 0, 0), S_OK);
    // The carried bytes are checked apart from the unpacked name, because the conversion to UTF-8
    // belongs to unpacking and not to packing.
    EXPECT_EQ(gzipCarriedName(dir.file("gz/packed.gz")), c.carried);
    // Ties the gzip name to the rule for zip entries, so a change to one that forgets the other
    // fails here.
    EXPECT_EQ(rinex::zipEntryName(source, false), c.carried) << "the flat zip entry's name";
    ASSERT_EQ(CCompression::CreateGUnZip(dir.file("gz/packed.gz"), dir.file("out")), S_OK);
    EXPECT_EQ(dir.read("out/" + c.unpacked), "content");
  }
}

// Converts the observation file of a list and puts the compact file into the same place of the
// list, leaving the other entries alone.
TEST(Compression, CreateCRinexReplacesTheObservationEntry) {
  testsupport::TempDir dir;
  const std::string observations = dir.write("in/hand0010.21o", compacttest::handMadeFile({{compacttest::satellites(3)}}));
  const std::string navigation = dir.write("in/hand0010.21n", "navigation");
  CConvertedFiles list;
  // The figures 1 to 4 and 5 to 8 all differ, so a swap between entries or between fields would
  // show.
  list.put_FileData(-1, navigation, FileTypeNavigation, 1, 2, 3, 4);
  list.put_FileData(-1, observations, FileTypeObservation, 5, 6, 7, 8);
  ASSERT_EQ(CCompression::CreateCRinex(&list, dir.file("out"), 1, "Brevin", 0), S_OK);
  std::int32_t count = 0;
  list.get_Count(&count);
  ASSERT_EQ(count, 2);
  CString name;
  FileTypeFlag type{};
  std::uint32_t c[4] = {};
  list.get_FileData(0, name, &type, &c[0], &c[1], &c[2], &c[3]);
  EXPECT_EQ(name, navigation);
  EXPECT_EQ(c[0], 1u);
  list.get_FileData(1, name, &type, &c[0], &c[1], &c[2], &c[3]);
  // Same index and same base name, in the new folder, with the last letter of the extension
  // changed from o to d.
  EXPECT_EQ(name, dir.file("out/hand0010.21d"));
  EXPECT_EQ(type, FileTypeObservation);
  // The figures given with the observation file stay with the entry when its name is replaced.
  EXPECT_EQ(c[0], 5u);
  EXPECT_EQ(c[3], 8u);
  // The third argument was 1, so the source is removed after the conversion.
  EXPECT_FALSE(exists(observations));
  std::string restored, error;
  // Expands the compact file with the separate tool, which has to accept it as well formed.
  EXPECT_TRUE(crinexexpand::expand(contents(name), restored, error)) << error;

  // No observation entry: nothing changes.
  CConvertedFiles without = listOf({navigation});
  // A list without an observation file is a failure and not an empty success.
  EXPECT_EQ(CCompression::CreateCRinex(&without, dir.file("out"), 0, "", 0), E_FAIL);
  without.get_FileData(0, name, &type, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(name, navigation);
  EXPECT_EQ(CCompression::CreateCRinex(nullptr, dir.file("out"), 0, "", 0), E_INVALIDARG);

  // A failed compression copies the observation file into the target folder when asked.
  const std::string broken = dir.write("in/bad0010.21o", "broken\n");
  CConvertedFiles bad;
  bad.put_FileData(-1, broken, FileTypeObservation, 0, 0, 0, 0);
  // The one broken line cannot be converted. The last argument asks for the copy, and the result
  // is still E_FAIL.
  EXPECT_EQ(CCompression::CreateCRinex(&bad, dir.file("copy"), 0, "", 1), E_FAIL);
  EXPECT_EQ(dir.read("copy/bad0010.21o"), "broken\n");
  bad.get_FileData(0, name, nullptr, nullptr, nullptr, nullptr, nullptr);
  // The list goes on naming the source, not the copy made in the target folder.
  EXPECT_EQ(name, broken);
}

// The compact file lands inside the folder it is given, whatever the folder's name: a name in
// code page 936 bytes may end in 0x5C as the second byte of 乗, which is no separator. The
// copy made when compression fails lands there too, and a source converted beside itself
// stays in its own folder.
TEST(Compression, CreateCRinexWritesIntoTheFolderItIsGiven) {
  const struct {
    const char* name;
    const char* folder;
  } cases[] = {
      {"plain", "out"},
      {"Chinese", "测站"},
      {"code page, ending in 乗", "\xB2\xE2\x81\x5C"},
      {"code page, 乗 inside", "d\xB2\xE2\x81\x5C/\x81\x5Cx"},
  };
  // Each folder name goes through three routes: a conversion into it, a failed conversion copied
  // into it, and a conversion beside the source.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    const std::string folder = dir.file(c.folder);
    const std::string observations = dir.write("in/hand0010.21o", compacttest::handMadeFile({{compacttest::satellites(3)}}));
    CConvertedFiles list = listOf({observations});
    // Overwrites entry 0 to change its type, because listOf marks everything as navigation and no
    // observation file would be found.
    list.put_FileData(0, observations, FileTypeObservation, 0, 0, 0, 0);
    ASSERT_EQ(CCompression::CreateCRinex(&list, folder, 0, "Brevin", 0), S_OK);
    CString name;
    list.get_FileData(0, name, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(name, folder + "/hand0010.21d");
    EXPECT_TRUE(exists(folder + "/hand0010.21d"));
    EXPECT_EQ(std::filesystem::path(folder).parent_path(), std::filesystem::path(dir.file(c.folder)).parent_path());
    // Joining by bytes would take the closing 5C of B2 E2 81 5C for a separator already in place
    // and add none. The file would then stand next to the folder, with the folder's name glued to
    // the front of its own.
    EXPECT_FALSE(exists(folder + "hand0010.21d")) << "beside the folder";

    // The source lies one folder further down, so the copy expected directly in the folder cannot
    // be the source itself.
    const std::string broken = dir.write(std::string(c.folder) + "/src/bad0010.21o", "broken\n");
    CConvertedFiles bad;
    bad.put_FileData(-1, broken, FileTypeObservation, 0, 0, 0, 0);
    EXPECT_EQ(CCompression::CreateCRinex(&bad, folder, 0, "", 1), E_FAIL);
    EXPECT_EQ(dir.read(std::string(c.folder) + "/bad0010.21o"), "broken\n");
    EXPECT_FALSE(exists(folder + "bad0010.21o")) << "beside the folder";

    const std::string beside = dir.write(std::string(c.folder) + "/self0010.21o",
                                         compacttest::handMadeFile({{compacttest::satellites(2)}}));
    CRinex2CRinex converter;
    converter.AddSourceFile(beside);
    // With an empty target folder the converter writes next to the source, so it has to split the
    // folder off the source path correctly.
    ASSERT_EQ(converter.Convert("", nullptr, ""), S_OK);
    EXPECT_TRUE(exists(folder + "/self0010.21d"));
    EXPECT_FALSE(exists(folder + "self0010.21d")) << "beside the folder";
  }
}

// The result has to be two things at once: a shell script that sh can run and an archive that zip
// tools can read.
TEST(Compression, SelfExtractorUnpacksUnderSh) {
  testsupport::TempDir dir;
  const std::string source = dir.write("in/site0010.21o", "observations\r\n");
  // Quotes, $HOME and backquotes would each be interpreted by sh if the caption went into the
  // script unquoted.
  const std::string caption = "Data of 'site' $HOME `x` 数据";
  ASSERT_EQ(CCompression::CreateExeZip(source, dir.file("out/site.run"), 0, caption, 0), S_OK);
  struct stat info {};
  ASSERT_EQ(::stat(dir.file("out/site.run").c_str(), &info), 0);
  // The owner must be able to start the file directly, without a chmod.
  EXPECT_NE(info.st_mode & S_IXUSR, 0u);
  // Zip readers find the directory at the end of the file, so a script may stand in front. unzip
  // returns 0 only without warnings, so the stored offsets have to take the script's length into
  // account.
  expectValidZip(dir.file("out/site.run"), "site0010.21o\n");
  // The script takes the folder to unpack into as its first argument, and the folder does not
  // exist beforehand.
  const auto ran = tool("sh", {dir.file("out/site.run"), dir.file("unpacked")});
  EXPECT_EQ(ran.exitCode, 0) << ran.output;
  // The output has to be the caption and nothing more, so any chatter from unpacking would fail
  // here.
  EXPECT_EQ(ran.output, caption + "\n");
  EXPECT_EQ(dir.read("unpacked/site0010.21o"), "observations\r\n");
  EXPECT_EQ(CCompression::CreateExeZip("", dir.file("out/x.run"), 0, "", 0), E_FAIL);
  // Asks for the copy on failure, but with the source missing there is nothing to copy.
  EXPECT_EQ(CCompression::CreateExeZip(dir.file("in/missing.21o"), dir.file("out/x.run"), 0, "", 1), E_FAIL);
  EXPECT_FALSE(exists(dir.file("out/x.run")));
}

// Packing onto its own source, or unpacking an entry that has the archive's name into the
// archive's folder, would put the result in place of the file being read: refused, the file
// kept byte for byte, also when the name reaches it through a link.
TEST(Compression, PackingAndUnpackingNeverReplaceTheFileTheyRead) {
  testsupport::TempDir dir;
  const std::string observations = "observations\r\n";
  const std::string a = dir.write("in/a.21o", observations);
  const std::string c = dir.write("in/c.21o", observations);
  // The link target is relative, so in/link.21o leads to a.21o in the same folder.
  ASSERT_EQ(::symlink("a.21o", dir.file("in/link.21o").c_str()), 0);
  const std::string zipped = dir.file("in/x.zip");
  // A flat archive x.zip whose only entry is also called x.zip: unpacked into in, the entry would
  // land on the archive.
  ASSERT_EQ(CCompression::CreateZip(dir.write("other/x.zip", "an entry named as its archive"), zipped, 0, 0), S_OK);
  // The gzip counterpart: y.gz carries the name y.gz in its header.
  const std::string gzipped = dir.write("in/y.gz", gzipNamed("y.gz", "an entry named as its archive"));
  const std::string zipBytes = contents(zipped);
  const std::string gzipBytes = contents(gzipped);
  EXPECT_EQ(CCompression::CreateGZip(a, a, 0, 0), E_FAIL);
  // The two paths differ as text, so this is refused only if the files themselves are compared.
  EXPECT_EQ(CCompression::CreateGZip(a, dir.file("in/link.21o"), 0, 0), E_FAIL);
  EXPECT_EQ(CCompression::CreateExeZip(c, c, 0, "caption", 0), E_FAIL);
  EXPECT_EQ(CCompression::CreateZip(zipped, zipped, 0, 0), E_FAIL);
  EXPECT_EQ(CCompression::CreateUnZip(zipped, dir.file("in"), ""), E_FAIL);
  EXPECT_EQ(CCompression::CreateGUnZip(gzipped, dir.file("in")), E_FAIL);
  // Byte comparisons after all the calls: a file emptied or cut short by an early open for writing
  // would fail here even though the call returned E_FAIL.
  EXPECT_EQ(contents(a), observations);
  EXPECT_EQ(contents(c), observations);
  EXPECT_EQ(contents(zipped), zipBytes);
  EXPECT_EQ(contents(gzipped), gzipBytes);
}

// Copies a source into the folder of the target's name; the target's own file name, such as a.zip,
// plays no part. Results here are 1 and 0 and not HRESULT values.
TEST(Compression, CopySourceToTarget) {
  struct Case {
    const char* name;
    const char* source;  // relative to the folder; "" for none
    const char* target;
    bool deleteSource;
    bool existing;  // a file of the source's name already stands in the target folder
    // 1 also when the source already lies in the target folder and nothing had to be copied.
    int result;
    bool copied;
    bool sourceKept;
  };
  // The cases in the source's own folder ask for deletion and still keep the file, because source
  // and copy would be one and the same. An existing destination is not overwritten: the result is
  // 0, and the source stays although its deletion was requested.
  const std::vector<Case> cases = {
      {"copied", "in/a.21o", "out/a.zip", false, false, 1, true, true},
      {"copied and deleted", "in/a.21o", "out/a.zip", true, false, 1, true, false},
      {"own folder", "in/a.21o", "in/a.zip", true, false, 1, false, true},
      // The same file by device and inode under another name.
      {"own folder through \".\"", "in/a.21o", "in/./a.zip", true, false, 1, false, true},
      {"own folder through a link", "in/a.21o", "alias/a.zip", true, false, 1, false, true},
      {"destination exists", "in/a.21o", "out/a.zip", true, true, 0, false, true},
      {"target folder missing", "in/a.21o", "missing/a.zip", true, false, 0, false, true},
      {"source missing", "in/gone.21o", "out/a.zip", true, false, 0, false, false},
      {"no source", "", "out/a.zip", true, false, 0, false, false},
      {"no target", "in/a.21o", "", true, false, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    dir.write("in/a.21o", "source");
    // Made beforehand because the copy does not create folders, as the case with the missing one
    // shows.
    std::filesystem::create_directories(dir.file("out"));
    // alias/a.21o is in/a.21o by another path.
    std::filesystem::create_directory_symlink(dir.file("in"), dir.file("alias"));
    if (c.existing) dir.write("out/a.21o", "older");
    const std::string source = *c.source ? dir.file(c.source) : "";
    const std::string target = *c.target ? dir.file(c.target) : "";
    EXPECT_EQ(CCompression::CopySourceToTarget(source, target, c.deleteSource), c.result);
    // The second half covers the cases that name another source or none: in/a.21o is not involved
    // there and has to remain whatever sourceKept says.
    EXPECT_EQ(exists(dir.file("in/a.21o")), c.sourceKept || std::string(c.source) != "in/a.21o");
    if (c.copied) EXPECT_EQ(dir.read("out/a.21o"), "source");
    if (c.existing) EXPECT_EQ(dir.read("out/a.21o"), "older");
    if (!c.copied && !c.existing) EXPECT_FALSE(exists(dir.file("out/a.21o")));
  }

  testsupport::TempDir dir;
  CConvertedFiles all = listOf({dir.write("in/a.21o", "a"), dir.write("in/b.21n", "b")});
  std::filesystem::create_directories(dir.file("out"));
  // The list form returns 1 only when every file was copied.
  EXPECT_EQ(CCompression::CopySourceToTarget(&all, dir.file("out/x.zip"), 0), 1);
  CConvertedFiles partly = listOf({dir.write("in/c.21o", "c"), dir.file("in/gone.21o")});
  // One missing file makes the result 0, but the file copied before it stays in place and is not
  // taken back.
  EXPECT_EQ(CCompression::CopySourceToTarget(&partly, dir.file("out/x.zip"), 0), 0);
  EXPECT_EQ(dir.read("out/c.21o"), "c");
  CConvertedFiles none;
  // An empty list counts as a failure, the same as a null one.
  EXPECT_EQ(CCompression::CopySourceToTarget(&none, dir.file("out/x.zip"), 0), 0);
  EXPECT_EQ(CCompression::CopySourceToTarget(static_cast<IConvertedFiles*>(nullptr), dir.file("out/x.zip"), 0), 0);

  EXPECT_EQ(CCompression::CreateDirectoryFromFile(""), 0);
  // Makes the folders above the file, here two levels at once, and not the file itself.
  EXPECT_EQ(CCompression::CreateDirectoryFromFile(dir.file("made/deeper/x.zip")), 1);
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("made/deeper")));
  // in/a.21o is a regular file, so no folder of that name can be made.
  EXPECT_EQ(CCompression::CreateDirectoryFromFile(dir.file("in/a.21o/x.zip")), 0);
}

// The switch is compared letter for letter: only "TRUE" in capitals turns the log on, and a
// missing value counts as off.
TEST(Compression, ZipLogOnlyForExactlyTrue) {
  struct Case {
    const char* value;  // nullptr: not set
    bool logged;
  };
  const std::vector<Case> cases = {{"TRUE", true}, {"true", false}, {"True", false}, {"FALSE", false}, {nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "not set");
    testsupport::ScopedRegistry registry;
    // The trace mask is set the same way in every case, which leaves EnableZIPLog as the only
    // difference between them.
    ASSERT_TRUE(REG::WriteLong("Software\\Terrak\\Trace", "Mask", 1));
    CTraceUtil::SetRegistryKey("Software\\Terrak\\Trace", "Mask");
    if (c.value) ASSERT_TRUE(REG::Write(kLogKey, "EnableZIPLog", c.value));
    testsupport::TempDir dir;
    const std::string source = dir.write("a.21o", "a");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(CCompression::CreateZip(source, dir.file("flat.zip"), 0, 0), S_OK);
    EXPECT_EQ(CCompression::CreateZipWithSubdirectories(source, dir.file("tree.zip"), 0, 0), S_OK);
    const std::string written = ::testing::internal::GetCapturedStderr();
    // Compares two truth values, so the case fails both when a line is missing and when one
    // appears unasked.
    EXPECT_EQ(written.find("Brevin zip: creating " + dir.file("flat.zip")) != std::string::npos, c.logged) << written;
    // The call that keeps folder names writes no such line, not even with the switch on.
    EXPECT_EQ(written.find("tree.zip"), std::string::npos) << written;
    // Reading the switch writes nothing into the registry.
    if (!c.value) EXPECT_EQ(REG::Get(kLogKey, "EnableZIPLog", static_cast<const char*>(nullptr)), "");
    // The trace key is shared by the whole process; clearing it keeps later tests from tracing
    // through this one's registry values.
    CTraceUtil::SetRegistryKey("", "");
  }
}

}  // namespace

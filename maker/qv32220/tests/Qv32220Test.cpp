/*
 * Checks the library's checksum, file, mapping, angle, temporary folder and version functions
 * through their public calls. The file tests work on real files in a temporary folder made for
 * each test or table case, so no case depends on what another left behind. The version test reads
 * the running test program itself, which therefore has to carry a version section.
 */
#include "maker/qv32220/Qv32220.h"

#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sys/stat.h>
#include <cstring>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The mask can only be read by setting it, so it is set to 0 and put back at once. It belongs to
// the whole process: a file made by another thread between the two calls would get the wrong mode.
mode_t currentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

TEST(Qv32Crc, KnownValueAndChaining) {
  const char* text = "123456789";
  // 0xCBF43926 is the standard check value of CRC-32 for the text "123456789".
  EXPECT_EQ(Qv32CrcMemory(text, 9, 0), 0xCBF43926u);
  const std::uint32_t first = Qv32CrcMemory(text, 4, 0);
  // The result of the first 4 bytes, passed as the start value for the other 5, must equal the
  // checksum of all 9 in one call.
  EXPECT_EQ(Qv32CrcMemory(text + 4, 5, first), 0xCBF43926u);
  // With no bytes to add, the start value comes back unchanged.
  EXPECT_EQ(Qv32CrcMemory(text, 0, 0x1234u), 0x1234u);
}

TEST(Qv32File, ReadsSeeksAndReportsMissingFiles) {
  testsupport::TempDir dir;
  const std::string path = dir.write("data.bin", "ABCDEFGH");
  const Qv32Handle handle = Qv32FileOpen(path.c_str(), 0x80000000, 3, 0x80, 0, nullptr, nullptr, 0);
  ASSERT_NE(handle, kQv32InvalidHandle);
  EXPECT_EQ(Qv32FileSize(handle, nullptr, nullptr, 0), 8);
  char buffer[4] = {};
  ASSERT_NE(Qv32FileRead(handle, buffer, 3, nullptr, nullptr, 0), 0);
  EXPECT_EQ(std::string(buffer, 3), "ABC");
  ASSERT_NE(Qv32FileSeek(handle, 6, nullptr, nullptr, 0), 0);
  // A read is all or nothing: from offset 6 of 8 bytes, asking for 3 counts as a failure and not
  // as a short read of 2.
  EXPECT_EQ(Qv32FileRead(handle, buffer, 3, nullptr, nullptr, 0), 0) << "only two bytes are left";
  Qv32FileClose(handle);

  EXPECT_NE(Qv32FileFind(path.c_str(), nullptr, nullptr, 0), 0);
  const std::string missing = dir.file("missing.bin");
  EXPECT_EQ(Qv32FileFind(missing.c_str(), nullptr, nullptr, 0), 0);
  long code = 0;
  char text[64] = {};
  EXPECT_EQ(Qv32FileCreate(missing.c_str(), 0x80000000, 3, 0x80, 1, &code, text, sizeof text), kQv32InvalidHandle);
  EXPECT_NE(code, 0);
  EXPECT_STRNE(text, "");
}

// Each row gives the file's state before the call, the access and disposition asked for, and the
// outcome. "new content" shows that opening did not truncate: the 3 bytes "new" replaced "old" at
// the start and the rest stayed. "new" alone shows that the file was created or emptied first.
TEST(Qv32File, AccessAndDispositionDecideWhatOpensAndWhatIsWritten) {
  constexpr unsigned long R = kQv32GenericRead, W = kQv32GenericWrite;
  const struct Case {
    const char* what;
    bool exists;
    unsigned long access, disposition;
    bool opens;
    const char* readBack;  // the file's bytes after writing "new" (or trying to); null: no file
  } cases[] = {
      {"create new, missing", false, W, kQv32CreateNew, true, "new"},
      {"create new, existing", true, W, kQv32CreateNew, false, "old content"},
      {"create always, missing", false, W, kQv32CreateAlways, true, "new"},
      {"create always, existing", true, R | W, kQv32CreateAlways, true, "new"},
      {"open existing, missing", false, R | W, kQv32OpenExisting, false, nullptr},
      {"open existing, for writing", true, W, kQv32OpenExisting, true, "new content"},
      {"open existing, for reading", true, R, kQv32OpenExisting, true, "old content"},
      {"open always, missing", false, R | W, kQv32OpenAlways, true, "new"},
      {"open always, existing", true, W, kQv32OpenAlways, true, "new content"},
      {"truncate existing", true, W, kQv32TruncateExisting, true, "new"},
      {"truncate existing, missing", false, W, kQv32TruncateExisting, false, nullptr},
      {"truncate without write access", true, R, kQv32TruncateExisting, false, "old content"},
      {"no access at all", true, 0, kQv32OpenExisting, false, "old content"},
      {"unknown disposition", true, R | W, 6, false, "old content"},
  };
  // Both functions run through the same table, since they must agree on every row.
  for (auto open : {&Qv32FileCreate, &Qv32FileOpen}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (open == &Qv32FileCreate ? " (create)" : " (open)"));
      testsupport::TempDir dir;
      const std::string path = c.exists ? dir.write("测量.21o", "old content") : dir.file("测量.21o");
      long code = 0;
      const Qv32Handle handle = open(path.c_str(), c.access, c.disposition, 0x80, 0, &code, nullptr, 0);
      EXPECT_EQ(handle != kQv32InvalidHandle, c.opens) << "error " << code;
      if (handle != kQv32InvalidHandle) {
        // The write is tried on read-only handles too, where it has to fail and leave the old
        // bytes in place.
        const int wrote = Qv32FileWrite(handle, "new", 3, nullptr, nullptr, 0);
        EXPECT_EQ(wrote != 0, (c.access & W) != 0);
        Qv32FileClose(handle);
      } else {
        EXPECT_NE(code, 0);
      }
      // Refused opens are checked here as well: an existing file must keep its content, and a
      // missing one must not have been created.
      if (c.readBack)
        EXPECT_EQ(dir.read("测量.21o"), c.readBack);
      else
        EXPECT_EQ(Qv32FileFind(path.c_str(), nullptr, nullptr, 0), 0);
    }
  }
}

TEST(Qv32File, WrittenBytesReadBackThroughOneHandle) {
  testsupport::TempDir dir;
  const std::string path = dir.file("state.bin");
  // The read-only attribute shapes the mode of the new file, not this handle, which must still be
  // able to write.
  const Qv32Handle handle = Qv32FileCreate(path.c_str(), kQv32GenericRead | kQv32GenericWrite, kQv32CreateAlways,
                                           kQv32ReadOnlyAttribute, 0, nullptr, nullptr, 0);
  ASSERT_NE(handle, kQv32InvalidHandle);
  ASSERT_NE(Qv32FileWrite(handle, "ABCDEF", 6, nullptr, nullptr, 0), 0);
  ASSERT_NE(Qv32FileSeek(handle, 2, nullptr, nullptr, 0), 0);
  char buffer[4] = {};
  ASSERT_NE(Qv32FileRead(handle, buffer, 4, nullptr, nullptr, 0), 0);
  EXPECT_EQ(std::string(buffer, 4), "CDEF");
  EXPECT_EQ(Qv32FileSize(handle, nullptr, nullptr, 0), 6);
  Qv32FileClose(handle);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The creation mask still applies to the read-only mode: a mask of 022 leaves 0444, one of 077
  // leaves 0400.
  EXPECT_EQ(info.st_mode & 0777, 0444u & ~currentUmask()) << "the read-only attribute";
}

TEST(Qv32File, OnlyRegularFilesOpen) {
  testsupport::TempDir dir;
  const std::string fifo = dir.file("pipe.21o");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Neither blocks waiting for a writer nor opens a folder.
  for (const std::string& path : {fifo, dir.path()}) {
    long code = 0;
    EXPECT_EQ(Qv32FileOpen(path.c_str(), kQv32GenericRead, kQv32OpenExisting, 0x80, 0, &code, nullptr, 0),
              kQv32InvalidHandle)
        << path;
    EXPECT_NE(code, 0) << path;
  }
}

TEST(Qv32MmFile, MapsWholeFilesButNotEmptyOnes) {
  testsupport::TempDir dir;
  CQv32MmFile mapped;
  const unsigned char* view = mapped.Open(1, dir.write("a.txt", "hello").c_str(), nullptr, nullptr, 0);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(mapped.Size(nullptr), 5);
  EXPECT_EQ(std::memcmp(view, "hello", 5), 0);

  CQv32MmFile empty;
  // An empty file gives no view, so callers cannot take a null result to mean that the file is
  // missing.
  EXPECT_EQ(empty.Open(1, dir.write("empty.txt", "").c_str(), nullptr, nullptr, 0), nullptr);
  EXPECT_LE(empty.Size(nullptr), 0);
}

// Rounding the seconds must carry into minutes and degrees. In the third case 59.999 seconds
// become 60.00 at 2 decimals, so 10 degrees 59 minutes turn into 11 degrees 0 minutes 0 seconds.
TEST(Qv32Angle, DmsNeverShowsSixtySeconds) {
  struct Case {
    double degrees;
    short d, m;
    double s;
  };
  const Case cases[] = {
      {0.0, 0, 0, 0.0},
      {30.5, 30, 30, 0.0},
      {10.0 + 59.0 / 60.0 + 59.999 / 3600.0, 11, 0, 0.0},
      {45.0 + 1.0 / 60.0 + 2.5 / 3600.0, 45, 1, 2.5},
  };
  for (const Case& c : cases) {
    const double radians = c.degrees * kPi / 180.0;
    CQv32Angle angle(radians, 0, 2);
    // Starting at -1, which no case expects, shows up an output that GetDms leaves unset.
    short d = -1, m = -1;
    double s = -1.0;
    angle.GetDms(d, m, s, 2);
    EXPECT_EQ(d, c.d) << c.degrees;
    EXPECT_EQ(m, c.m) << c.degrees;
    EXPECT_NEAR(s, c.s, 1e-9) << c.degrees;
    // The angle itself keeps its full value; only the split parts are rounded.
    EXPECT_NEAR(angle.Deg(), c.degrees, 1e-12);
  }
}

TEST(Qv32TempDirectory, EndsWithSeparator) {
  char buffer[260] = {};
  Qv32TempDirectory(buffer, 259);
  const std::string folder = buffer;
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
}

}  // namespace

#include "maker/qv32220/VersionInfo.h"

#include <sys/utsname.h>

namespace {

TEST(Qv32VersionInfo, GivesOurBuildVersionAndTheSystemFromUname) {
  char version[32] = {0};
  CQv32FileVersionInfo unopened;
  EXPECT_EQ(unopened.GetFixedFileVersion(version, sizeof version), 0);
  CQv32FileVersionInfo info;
  // The same object is used for the failing and the succeeding call, so a failed Open must not
  // hinder the next one.
  EXPECT_EQ(info.Open("/opt/suite/Terrak-missing"), 0);
  // Every binary of the build carries its version values, this test too.
  ASSERT_EQ(info.Open("/proc/self/exe"), 1) << info.GetLastErrorText();
  ASSERT_EQ(info.GetFixedFileVersion(version, sizeof version), 1);
  EXPECT_STREQ(version, TERRAK_TEST_BUILD_VERSION ".0.0");

  utsname name{};
  ASSERT_EQ(::uname(&name), 0);
  char system[256] = {0};
  CQv32SystemVersionInfo().GetSystemName(system, sizeof system);
  EXPECT_EQ(std::string(system), std::string(name.sysname) + " " + name.release);
  EXPECT_EQ(CQv32SystemVersionInfo().GetOperatingSystem(), 0);
  // Six bytes hold five characters and the terminator, so the text must be cut to the first five
  // characters of the full one.
  char cut[6] = {0};
  CQv32SystemVersionInfo().GetSystemName(cut, sizeof cut);
  EXPECT_EQ(std::string(cut), std::string(system).substr(0, 5));
}

}  // namespace

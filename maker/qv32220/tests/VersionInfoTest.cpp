/*
 * Checks that version values are read out of a section of an ELF library without loading it, and
 * that damaged or unsuitable files give an error text and no values. VERSION_PROBE names the
 * intact library; tests open it directly or write altered copies into a temporary folder. The
 * output of readelf and the mark left by the library's constructor confirm the results from
 * outside the reader. The parser for the section's text is tested on its own at the end.
 */
#include "maker/qv32220/VersionInfo.h"
#include "maker/qv32220/VersionSection.h"

#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, which the size check in the damage test
// catches.
std::vector<char> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const char* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
}

// The buffer starts with a text of its own, so a query that fails without clearing it shows up as
// "untouched" instead of passing for an empty value.
std::string query(const CQv32FileVersionInfo& info, const char* name) {
  char buffer[1024] = "untouched";
  info.QueryValue(buffer, sizeof buffer, name, 0);
  return buffer;
}

// Error output is joined to the normal output, so a missing tool or section can be read in the
// message of the failing check.
std::string readelfSection(const std::string& path) {
  const std::string command = "readelf -p .nvx_version '" + path + "' 2>&1";
  std::string out;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char chunk[512];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
    ::pclose(pipe);
  }
  return out;
}

TEST(Qv32FileVersionInfo, ReadsTheSectionWithoutLoadingTheLibrary) {
  testsupport::TempDir dir;
  const std::string marker = dir.path() + "/loaded";
  // Set before the library is opened, because the constructor looks for the variable at the moment
  // of loading.
  testsupport::ScopedEnv env("QV32_VERSION_PROBE_MARKER", marker);

  CQv32FileVersionInfo info;
  ASSERT_EQ(1, info.Open(VERSION_PROBE)) << info.GetLastErrorText();
  EXPECT_FALSE(fs::exists(marker)) << "the library's constructor ran";
  // FileVersion is the build version filled up with ".0.0", while ProductVersion is the build
  // version as it stands.
  EXPECT_EQ(TERRAK_TEST_BUILD_VERSION ".0.0", query(info, "FileVersion"));
  EXPECT_EQ(TERRAK_TEST_BUILD_VERSION ".0.0", query(info, "fileversion"));  // names ignore case
  EXPECT_EQ(TERRAK_TEST_BUILD_VERSION, query(info, "ProductVersion"));
  EXPECT_EQ("qv32220_version_probe", query(info, "InternalName"));
  char buffer[64] = {};
  ASSERT_EQ(1, info.GetInternalName(buffer, sizeof buffer));
  EXPECT_STREQ("qv32220_version_probe", buffer);
  ASSERT_EQ(1, info.GetProductVersion(buffer, sizeof buffer));
  EXPECT_STREQ(TERRAK_TEST_BUILD_VERSION, buffer);

  // readelf sees the same lines in the file.
  const std::string dump = readelfSection(VERSION_PROBE);
  for (const char* name : {"FileVersion", "ProductVersion", "ProductName", "InternalName"})
    EXPECT_NE(std::string::npos, dump.find(std::string(name) + "=" + query(info, name))) << dump;

  // The marker is real: loading the library writes it.
  void* handle = ::dlopen(VERSION_PROBE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(nullptr, handle) << ::dlerror();
  ::dlclose(handle);
  EXPECT_TRUE(fs::exists(marker));
}

TEST(Qv32FileVersionInfo, AMissingNameGivesAnEmptyText) {
  CQv32FileVersionInfo info;
  EXPECT_EQ("", query(info, "FileVersion")) << "nothing open";
  ASSERT_EQ(1, info.Open(VERSION_PROBE));
  // Filled beforehand to show that a missing name both answers 0 and wipes what the buffer held.
  char buffer[1024] = "earlier text";
  EXPECT_EQ(0, info.QueryValue(buffer, sizeof buffer, "SpecialBuild", 0));
  EXPECT_STREQ("", buffer);
  char small[5] = "xxxx";
  // Five bytes take four characters and the closing NUL. A value cut short like this still answers
  // 1, so the answer does not tell a caller that text was lost.
  EXPECT_EQ(1, info.QueryValue(small, sizeof small, "FileVersion", 0));
  EXPECT_EQ(std::string(TERRAK_TEST_BUILD_VERSION ".0.0").substr(0, 4), small);
  info.Close();
  EXPECT_EQ("", query(info, "FileVersion"));
}

TEST(Qv32FileVersionInfo, DamagedFilesGiveAnErrorNamingFileAndOffset) {
  testsupport::TempDir dir;
  const std::vector<char> bytes = fileBytes(VERSION_PROBE);
  ASSERT_GT(bytes.size(), 64u);
  // In a 64-bit ELF header the eight bytes at 0x28 give the offset of the section table, which the
  // cut inside that table is measured from.
  std::uint64_t tableOffset = 0;
  std::memcpy(&tableOffset, bytes.data() + 0x28, sizeof tableOffset);
  ASSERT_LT(tableOffset, bytes.size());

  struct Damage {
    const char* name;
    std::size_t keep;       // bytes kept of the file
    std::size_t offset;     // where a field is overwritten (0: none)
    std::uint64_t value;
    // The width decides whether anything is overwritten: "not-elf" writes at offset 0 with width
    // 4, while rows with width 0 only cut the file.
    std::size_t width;
  };
  // Section entries are 64 bytes long, so keeping 100 bytes of the table cuts the second entry
  // after 36 bytes.
  const Damage damages[] = {
      {"empty", 0, 0, 0, 0},
      {"cut-in-header", 40, 0, 0, 0},
      {"cut-in-section-table", static_cast<std::size_t>(tableOffset) + 100, 0, 0, 0},
      {"table-far-away", bytes.size(), 0x28, 0x7FFFFFFFFFFFFFFFull, 8},
      {"odd-entry-size", bytes.size(), 0x3A, 40, 2},
      {"names-index-out-of-range", bytes.size(), 0x3E, 0xFFFF, 2},
      {"no-sections", bytes.size(), 0x3C, 0, 2},
      {"not-elf", bytes.size(), 0, 0x464c457e, 4},
      {"32-bit", bytes.size(), 4, 1, 1},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    std::vector<char> damaged(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(d.keep));
    // Copies the low bytes of value, as the machine is little-endian: 0x464c457e becomes 7E 45 4C
    // 46, the ELF mark with its first byte one too low.
    if (d.width) std::memcpy(damaged.data() + d.offset, &d.value, d.width);
    const std::string path = dir.path() + "/" + d.name + ".so";
    writeBytes(path, damaged.data(), damaged.size());
    CQv32FileVersionInfo info;
    EXPECT_EQ(0, info.Open(path.c_str()));
    EXPECT_NE(std::string::npos, info.GetLastErrorText().find(path)) << info.GetLastErrorText();
    EXPECT_NE(std::string::npos, info.GetLastErrorText().find("offset")) << info.GetLastErrorText();
    EXPECT_EQ("", query(info, "FileVersion"));
  }
}

TEST(Qv32FileVersionInfo, OnlyRegularFilesAreRead) {
  testsupport::TempDir dir;
  const std::string fifo = dir.path() + "/管道";
  // Opening a FIFO for reading normally blocks until a writer comes, so a reader that skipped the
  // check of the file type would hang here.
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  CQv32FileVersionInfo info;
  EXPECT_EQ(0, info.Open(fifo.c_str())) << "a FIFO is refused, never waited on";
  EXPECT_NE(std::string::npos, info.GetLastErrorText().find(fifo));
  EXPECT_EQ(0, info.Open(dir.path().c_str()));
  struct stat zero{};
  // This device never reaches an end, so reading it whole would not finish. It is tried only where
  // it really is a character device.
  if (::stat("/dev/zero", &zero) == 0 && S_ISCHR(zero.st_mode)) EXPECT_EQ(0, info.Open("/dev/zero"));
  EXPECT_EQ(0, info.Open((dir.path() + "/missing.so").c_str()));
  EXPECT_EQ(0, info.Open(static_cast<const char*>(nullptr)));

  // A Chinese folder name is just a path.
  const std::string chinese = dir.path() + "/版本信息.so";
  const std::vector<char> bytes = fileBytes(VERSION_PROBE);
  writeBytes(chinese, bytes.data(), bytes.size());
  EXPECT_EQ(1, info.Open(chinese.c_str())) << info.GetLastErrorText();
}

TEST(Qv32VersionSection, TextLinesAreNameEqualsValue) {
  // Either line ending works, the blank line is skipped, and only the first equals sign separates,
  // so B keeps "x=y". An empty value is kept as a value.
  const qv32220::VersionValues good = qv32220::parseVersionText("A=1\r\nB=x=y\n\nC=\n", "t");
  EXPECT_TRUE(good.error.empty()) << good.error;
  EXPECT_EQ("1", good.values.at("A"));
  EXPECT_EQ("x=y", good.values.at("B"));
  EXPECT_EQ("", good.values.at("C"));
  // The 13 bytes are "A=1\n", a NUL, "garbage" and the literal's own closing NUL. Text after the
  // first NUL is ignored; otherwise "garbage", having no equals sign, would be an error.
  EXPECT_EQ(std::string("1"), qv32220::parseVersionText(std::string_view("A=1\n\0garbage", 13), "t").values.at("A"));
  const qv32220::VersionValues bad = qv32220::parseVersionText("A=1\nno equals\n", "file.so");
  EXPECT_TRUE(bad.values.empty());
  // "A=1\n" fills bytes 0 to 3, so the bad line starts at byte 4. One bad line also drops the good
  // values before it.
  EXPECT_EQ("file.so, byte 4: not a line Name=value", bad.error);
  EXPECT_FALSE(qv32220::parseVersionText("=value\n", "t").error.empty());
}

}  // namespace

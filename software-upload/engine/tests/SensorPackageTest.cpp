// Sensor software packages (type 220) read from the files make_sensor_packages.py lays out,
// and what the transfer dialog makes of them: the scan, the lines, the upload list.

#include "software-upload/engine/SensorPackageList.h"
#include "software-upload/engine/SensorSoftwarePackage.h"

#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace upload {
namespace {

const std::filesystem::path kPackages = std::filesystem::path(SENSOR_PACKAGES_DIR) / "packages";

// What one file must give. A refused file has a null name and an empty list, and its version
// numbers are not compared.
struct ReadCase {
  const char* file;
  bool valid;
  int major, minor, build;
  const char* name;
  const char* fileList;
};

// The name comes from inside the package, not from the file name: LONG.PKG holds the 19 letters A
// to S. The build is one word whose two bytes are shown as letters, so 0x4142 later appears as AB.
const ReadCase kReadCases[] = {
    {"XYZ.PKG", true, 2, 5, 0x4142, "XYZ", "a.bin,C.BIN"},
    {"SECOND.PKG", true, 1, 10, 0, "SECOND", "A.BIN,B.BIN"},
    {"LOW.PKG", true, 3, 1, 0x0051, "LOW", "L.BIN"},
    {"LONG.PKG", true, 4, 0, 0, "ABCDEFGHIJKLMNOPQRS", "N.BIN"},
    {"BIG.PKG", true, 101, 0, 0, "BIG", "G.BIN"},
    {"FIRMWARE.BIN", false, 0, 0, 0, nullptr, ""},
    {"ZEROMAJ.PKG", false, 0, 0, 0, nullptr, ""},
    {"NOFILES.PKG", false, 0, 0, 0, nullptr, ""},
    {"CUTHEAD.PKG", false, 0, 0, 0, nullptr, ""},
    {"CUTENTRY.PKG", false, 0, 0, 0, nullptr, ""},
    {"HUGE.PKG", false, 0, 0, 0, nullptr, ""},
    {"EVIL0.PKG", false, 0, 0, 0, nullptr, ""},
    {"EVIL1.PKG", false, 0, 0, 0, nullptr, ""},
    {"EVIL2.PKG", false, 0, 0, 0, nullptr, ""},
    {"EVIL3.PKG", false, 0, 0, 0, nullptr, ""},
    {"EVIL4.PKG", false, 0, 0, 0, nullptr, ""},
    {"EVIL5.PKG", false, 0, 0, 0, nullptr, ""},
    {"EVIL6.PKG", false, 0, 0, 0, nullptr, ""},
    {"A.BIN", false, 0, 0, 0, nullptr, ""},
    {"MISSING.PKG", false, 0, 0, 0, nullptr, ""},
};

class PackageReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(PackageReadTest, ReadsOrRefuses) {
  const ReadCase& c = GetParam();
  const CSensorSoftwarePackage package(kPackages / c.file);
  EXPECT_EQ(package.IsValid(), c.valid);
  EXPECT_EQ(package.GetFileList(), c.fileList);
  // Leaves before the name is compared, because c.name is null for these cases and a string must
  // not be compared with a null pointer.
  if (!c.valid) {
    EXPECT_TRUE(package.GetFileName().empty());
    return;
  }
  EXPECT_EQ(package.GetFileName(), kPackages / c.file);
  EXPECT_EQ(package.GetMajorVersion(), c.major);
  EXPECT_EQ(package.GetMinorVersion(), c.minor);
  EXPECT_EQ(package.GetBuildVersion(), c.build);
  EXPECT_EQ(package.GetName(), c.name);
}

INSTANTIATE_TEST_SUITE_P(Files, PackageReadTest, ::testing::ValuesIn(kReadCases), [](const auto& info) {
  std::string name;
  // Test names may hold only letters, digits and underscores, so XYZ.PKG becomes XYZ_PKG. The cast
  // is needed because isalnum is undefined for negative char values.
  for (const char* p = info.param.file; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
});

TEST(SensorSoftwarePackage, SpecialFilesAreNoPackages) {
  testsupport::TempDir dir;
  // Opening a pipe that has no writer can block, so this case also shows that the constructor
  // returns.
  const std::string fifo = testsupport::makeFifo(dir.file("input.pkg"));
  EXPECT_FALSE(CSensorSoftwarePackage(fifo).IsValid());
  EXPECT_FALSE(CSensorSoftwarePackage(dir.path()).IsValid());
  const std::string socket = testsupport::makeSocketFile(dir.file("socket.pkg"));
  EXPECT_FALSE(CSensorSoftwarePackage(socket).IsValid());
  if (testsupport::isCharacterDevice("/dev/zero")) {
    EXPECT_FALSE(CSensorSoftwarePackage("/dev/zero").IsValid());
  }
}

TEST(SensorSoftwarePackage, ChineseNamesAndPaths) {
  testsupport::TempDir dir;
  // "软件" in GBK as package name and a file name of GBK bytes.
  const std::string gbkName = "\xC8\xED\xBC\xFE";
  // Builds a package by hand: 48 header bytes with the type 220 at offset 2 and the name at offset
  // 10, then 12 bytes, then one entry of 14 bytes, 74 in all.
  std::string bytes(48, '\0');
  bytes[0] = 48;
  bytes[2] = static_cast<char>(220);
  bytes[4] = 1;
  bytes.replace(10, gbkName.size(), gbkName);
  bytes += std::string("\x01\0\0\0", 4) + std::string(8, '\0');
  std::string entry = gbkName + ".BIN";
  // The GBK name takes 4 bytes and .BIN another 4, so six zeros fill the entry.
  entry.resize(14, '\0');
  // Entries are stored with all bits inverted, the padding too, so its zeros become 0xFF in the
  // file. The reader has to invert them back before it can find the end of the name.
  for (char& c : entry) c = static_cast<char>(~c);
  bytes += entry;
  const std::string path = dir.write("软件包.PKG", bytes);
  const CSensorSoftwarePackage package(path);
  ASSERT_TRUE(package.IsValid());
  EXPECT_EQ(package.GetName(), gbkName);
  EXPECT_EQ(package.GetFileList(), gbkName + ".BIN");
  std::vector<std::string> upload;
  CUploadComponent component;
  component.AssignWithBuild(kSensorPackageKind, package.GetFileList(), package.GetName(), 1, 0, 0, "");
  AddPackageFiles(component, dir.path(), upload);
  // The package lists the name in GBK bytes, but the upload list gets it as UTF-8, here without a
  // file of that name in the folder.
  EXPECT_EQ(upload, std::vector<std::string>{"软件.BIN"});
}

TEST(SensorSoftwarePackage, UnsafeEntries) {
  // Besides parts of a path, the separators of the lists are refused: a comma would split the name
  // in the package's file list, and > would split it in the selection string.
  for (const char* bad : {"..", "a/b", "a\\b", "C:X", "A>B", "..\\X", "A,BIN"}) EXPECT_FALSE(IsSafePackageEntry(bad)) << bad;
  // An empty name passes, in keeping with the empty pieces that AddPackageFiles accepts below.
  for (const char* good : {"", "A.BIN", "a.b.c", ".hidden"}) EXPECT_TRUE(IsSafePackageEntry(good)) << good;
  EXPECT_FALSE(IsSafePackageEntry("\x81"));  // half a GBK character
}

TEST(SensorPackageList, ScanKeepsPackagesInNameOrderAndInvalidOnes) {
  std::vector<std::string> seen;
  const SensorPackages packages =
      ScanSensorPackages(kPackages, SortedFileNames(kPackages), [&](const std::string& name) { seen.push_back(name); });
  std::vector<std::string> lines;
  for (const auto& p : packages) {
    EXPECT_EQ(p->kind, kSensorPackageKind);
    lines.push_back(PackageLine(*p));
  }
  // The order is that of the file names, not of the names shown: ABCDEFGHIJKLMNOPQRS comes from
  // LONG.PKG and so stands between BIG and LOW.
  EXPECT_EQ(lines, (std::vector<std::string>{"BIG Version 101.00.0", "ABCDEFGHIJKLMNOPQRS Version 4.00.0",
                                             "LOW Version 3.01.", "SECOND Version 1.10.0",
                                             "XYZ Version 2.05.AB"}));
  // BIG.PKG reads as a valid package of version 101.0, yet its component is marked as not valid.
  EXPECT_FALSE(packages[0]->valid);  // listed all the same
  EXPECT_TRUE(packages[4]->valid);
  // The callback gets every file name of the folder, 24 here, while only five of them become
  // packages.
  EXPECT_EQ(seen.size(), 24u);
  EXPECT_EQ(seen.front(), "A.BIN");
  EXPECT_EQ(seen.back(), "ZEROMAJ.PKG");
}

TEST(SensorPackageList, FolderWithoutPackages) {
  const auto folder = std::filesystem::path(SENSOR_PACKAGES_DIR) / "empty";
  EXPECT_TRUE(ScanSensorPackages(folder, SortedFileNames(folder)).empty());
  // A missing folder must give an empty list like an empty one, not an exception.
  EXPECT_TRUE(ScanSensorPackages(folder / "missing", SortedFileNames(folder / "missing")).empty());
}

struct LineCase {
  int build;
  const char* line;
};

TEST(SensorPackageList, LineShowsTheBuildWordAsLetters) {
  const LineCase cases[] = {
      {0x4142, "XYZ Version 2.05.AB"},  // high byte first
      {0, "XYZ Version 2.05.0"},
      {0x0041, "XYZ Version 2.05."},    // a zero high byte ends the text
      {0x4100, "XYZ Version 2.05.A"},   // a zero low byte ends it after the first letter
  };
  for (const LineCase& c : cases) {
    CUploadComponent component;
    component.AssignWithBuild(kSensorPackageKind, "A.BIN", "XYZ", 2, 5, c.build, "");
    EXPECT_EQ(PackageLine(component), c.line) << c.build;
  }
  CUploadComponent wide;
  // The minor version is padded to two digits but not cut: 5 is shown as 05 and 345 stays 345.
  wide.AssignWithBuild(kSensorPackageKind, "A.BIN", "XYZ", 12, 345, 0, "");
  EXPECT_EQ(PackageLine(wide), "XYZ Version 12.345.0");
}

TEST(SensorPackageList, SharedFilesAreListedOnceInFirstPlace) {
  CUploadComponent first, second;
  first.Assign(kSensorPackageKind, "A.BIN,B.BIN", "SECOND", 1, 10, "");
  second.Assign(kSensorPackageKind, "a.bin,C.BIN", "XYZ", 2, 5, "");
  std::vector<std::string> upload;
  AddPackageFiles(first, kPackages, upload);
  // The second package's a.bin counts as the A.BIN already listed, since case does not matter, so
  // only C.BIN is added.
  AddPackageFiles(second, kPackages, upload);
  EXPECT_EQ(upload, (std::vector<std::string>{"A.BIN", "B.BIN", "C.BIN"}));
  EXPECT_EQ(SelectionString("folder", upload), "folder>A.BIN>B.BIN>C.BIN");
  // Without files the folder stands alone, with no separator after it.
  EXPECT_EQ(SelectionString("C:", {}), "C:");
}

TEST(SensorPackageList, EmptyPiecesBetweenCommasCountAsNames) {
  // The list splits into four pieces: A.BIN, an empty one, B.BIN and another empty one after the
  // last comma. The second empty piece repeats the first and is dropped, which leaves three names.
  CUploadComponent package;
  package.Assign(kSensorPackageKind, "A.BIN,,B.BIN,", "P", 1, 0, "");
  std::vector<std::string> upload;
  AddPackageFiles(package, kPackages, upload);
  EXPECT_EQ(upload, (std::vector<std::string>{"A.BIN", "", "B.BIN"}));
}

struct TwinCase {
  const char* what;
  std::vector<std::string> files;  // the folder's files
  std::string listed;              // the package's name, GBK
  std::vector<std::string> upload;
  bool refused;
};

// A listed name reaches the file of its own GBK bytes, else the one that reads as it; a name
// that could mean two files is left out with its reason.
TEST(SensorPackageList, AListedNameReachesTheFileOfItsBytes) {
  const std::string gbk = "\xB2\xE2\xC1\xBF.BIN";  // 测量.BIN in GBK bytes
  const TwinCase cases[] = {
      {"the GBK twin beside its UTF-8 twin", {"测量.BIN", gbk}, gbk, {gbk}, false},
      {"the UTF-8 file alone", {"测量.BIN"}, gbk, {"测量.BIN"}, false},
      {"the GBK file alone", {gbk}, gbk, {gbk}, false},
      {"its own bytes beside another case", {"A.BIN", "a.bin"}, "a.bin", {"a.bin"}, false},
      {"two that differ only in case", {"A.bin", "a.BIN"}, "A.BIN", {}, true},
  };
  for (const TwinCase& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    // The twins need a file system that keeps names apart by case and by raw bytes; elsewhere the
    // second file would replace the first.
    for (const std::string& file : c.files) dir.write(file, file);
    CUploadComponent package;
    package.Assign(kSensorPackageKind, c.listed, "P", 1, 0, "");
    std::vector<std::string> upload;
    const std::vector<std::string> refusals = AddPackageFiles(package, dir.path(), upload);
    EXPECT_EQ(upload, c.upload);
    // An ASSERT, because front() below must not be called on an empty list.
    ASSERT_EQ(refusals.size(), c.refused ? 1u : 0u);
    if (c.refused) EXPECT_NE(refusals.front().find("two files"), std::string::npos) << refusals.front();
  }
}

}  // namespace
}  // namespace upload

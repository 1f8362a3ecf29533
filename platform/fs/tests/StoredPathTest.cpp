// Paths kept in the registry and the profiles: what is written reads back as the very path,
// for every name the disk can hold.

#include "platform/fs/StoredPath.h"

#include "platform/fs/DriveMap.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = platform::fs;
namespace stdfs = std::filesystem;

const std::string kGbk = "\xB2\xE2\xC1\xBF";  // 测量 in GBK bytes

TEST(StoredPath, WhatIsWrittenReadsBackAsTheVeryPath) {
  testsupport::TempDir dir;
  fs::ScopedDrive drive('T', dir.path());
  const std::string names[] = {
      "suite", "测量", kGbk, "\xB2\xE2\x81\x5C", "\xFF\x80", "a\\b", "a📍", "<B2E2>", "<x>", "Program Files",
  };
  for (const std::string& name : names) {
    stdfs::create_directories(stdfs::path(dir.path()) / name / "Global");
    for (const stdfs::path& path : {stdfs::path(dir.path()) / name, stdfs::path(dir.path()) / name / "Global"}) {
      SCOPED_TRACE(path.string());
      EXPECT_EQ(fs::pathFromStoredText(fs::storedPathText(path)), path);
      EXPECT_EQ(fs::pathFromStoredText(fs::storedDrivePathText(path)), path);
    }
  }
  // The UTF-8 twin of a GBK-named folder stays the other folder, both ways.
  EXPECT_NE(fs::storedPathText(stdfs::path(dir.path()) / "测量"), fs::storedPathText(stdfs::path(dir.path()) / kGbk));
}

TEST(StoredPath, TextIsWrittenAsAWindowsProgramWroteIt) {
  testsupport::TempDir dir;
  fs::ScopedDrive drive('T', dir.path());
  EXPECT_EQ(fs::storedPathText("/opt/测量/suite"), "/opt/" + kGbk + "/suite");
  EXPECT_EQ(fs::storedDrivePathText(stdfs::path(dir.path()) / "测量"), "T:\\" + kGbk);
  EXPECT_EQ(fs::storedDrivePathText(stdfs::path(dir.path()) / kGbk), "T:\\<B2E2C1BF>");
  EXPECT_EQ(fs::storedDrivePathText(stdfs::path(dir.path()) / "a\\b"), "T:\\<615C62>");
  EXPECT_EQ(fs::storedPathText("/x/a\\b"), "/x/a\\b");
}

// Values a Windows-style installer wrote: GBK text, either separator, a drive letter.
TEST(StoredPath, AValueOfAWindowsProgramNamesItsFolder) {
  testsupport::TempDir dir;
  fs::ScopedDrive drive('T', dir.path());
  stdfs::create_directories(stdfs::path(dir.path()) / kGbk / "Global");
  stdfs::create_directories(stdfs::path(dir.path()) / "测乗");
  const struct {
    std::string text;
    std::optional<stdfs::path> path;
  } cases[] = {
      // A folder held only in GBK bytes is found by the text's bytes.
      {"T:\\" + kGbk + "\\Global", stdfs::path(dir.path()) / kGbk / "Global"},
      {dir.path() + "/" + kGbk, stdfs::path(dir.path()) / kGbk},
      {"T:\\\xB2\xE2\x81\x5C\\", stdfs::path(dir.path()) / "测乗"},
      {"T:/Data/", stdfs::path(dir.path()) / "Data"},
      {"T:\\..", std::nullopt},
      {"Q:\\x", std::nullopt},
      {"T:\\\x81", std::nullopt},
      {"T:\\<B2E>", stdfs::path(dir.path()) / "<B2E>"},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(fs::pathFromStoredText(c.text), c.path);
  }
}

}  // namespace

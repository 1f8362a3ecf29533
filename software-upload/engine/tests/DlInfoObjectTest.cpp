/*
 * Checks which code CDlInfoObject's ReadFileHeader returns and what it leaves in the getters. Most
 * values come from expected.tsv: readExpected parses it, one test compares a descriptor with each
 * row, and another runs CUploadHeaderReader directly on the rows that record second-list text. The
 * other tests name paths that cannot be opened, or write files into temporary folders to see which
 * file a path reaches. The codes asserted by hand are 0 for a header that was read, 2 for a
 * program file name and 3 for a file that cannot be opened.
 */
#include "software-upload/engine/DlInfoObject.h"

#include "platform/fs/DriveMap.h"
#include "software-upload/engine/UploadHeaderReader.h"
#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace upload {
namespace {

const std::string kFixtures = UPLOAD_FIXTURES_DIR;

// One row of expected.tsv (see testdata/upload/make_upload_files.py).
struct Expected {
  std::string file;
  int result = 0;
  // Holds the whole row, so columns 0 and 1 repeat file and result and the header values begin at
  // column 2.
  std::vector<std::string> columns;
  const std::string& column(std::size_t i) const { return columns[i]; }
  // stol throws on a cell that is not a number, so a damaged table fails the test instead of
  // comparing with 0.
  long number(std::size_t i) const { return std::stol(columns[i]); }
};

std::vector<Expected> readExpected() {
  std::ifstream in(kFixtures + "/expected.tsv", std::ios::binary);
  std::vector<Expected> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    Expected row;
    std::stringstream fields(line);
    // Splitting at each tab keeps an empty cell in the middle, so an empty name does not shift the
    // columns after it. An empty last cell would be lost, because getline finds nothing after the
    // final tab.
    std::string field;
    while (std::getline(fields, field, '\t')) row.columns.push_back(field);
    // at() throws on a row with fewer than two columns, before a half-filled row can join the
    // list.
    row.file = row.columns.at(0);
    row.result = std::stoi(row.columns.at(1));
    rows.push_back(row);
  }
  return rows;
}

TEST(DlInfoObject, NewDescriptorHoldsTheDefaults) {
  const CDlInfoObject d;
  EXPECT_EQ(d.GetInstrumentFamily(), 100);
  EXPECT_EQ(d.GetObjectType(), 7);
  EXPECT_EQ(d.GetName(), "");
  EXPECT_EQ(d.GetFilePath(), "");
  EXPECT_EQ(d.GetVersionMajor(), 0);
  EXPECT_EQ(d.GetHeaderLength(), 0);
  EXPECT_EQ(d.GetIdentifier(), 0u);
  EXPECT_EQ(d.GetAttributeByte(), 0);
  EXPECT_FALSE(d.IsUsed());
  EXPECT_FALSE(d.IsSystemImage());
  EXPECT_FALSE(d.GetNameSuffixFlag());
}

TEST(DlInfoObject, EveryGeneratedFileReadsAsRecorded) {
  const std::vector<Expected> rows = readExpected();
  // A table that cannot be opened gives no rows, and the loop below would then pass without
  // checking anything.
  ASSERT_GT(rows.size(), 70u);
  for (const Expected& row : rows) {
    SCOPED_TRACE(row.file);
    CDlInfoObject d;
    const std::string path = kFixtures + "/" + row.file;
    ASSERT_EQ(d.ReadFileHeader(path), row.result);
    // For a refused file the table is used for its return code only; the descriptor's fields are
    // not compared.
    if (row.result != 0) continue;
    EXPECT_EQ(d.GetFilePath(), path);
    EXPECT_EQ(d.GetInstrumentFamily(), row.number(2));
    EXPECT_EQ(d.GetObjectType(), row.number(3));
    EXPECT_EQ(d.GetName(), row.column(4));
    EXPECT_EQ(d.GetObjectName(), row.column(4));
    EXPECT_EQ(d.GetInfoText(), row.column(5));
    EXPECT_EQ(d.GetVersionMajor(), row.number(6));
    EXPECT_EQ(d.GetVersionMinor(), row.number(7));
    EXPECT_EQ(d.GetVersionBuild(), row.number(8));
    EXPECT_EQ(d.GetHeaderLength(), row.number(9));
    EXPECT_EQ(d.GetIdentifier(), static_cast<std::uint32_t>(row.number(10)));
    EXPECT_EQ(d.GetAttributeByte(), row.number(11));
    EXPECT_EQ(d.IsSystemImage(), row.number(12) != 0);
    EXPECT_EQ(d.GetNameSuffixFlag(), row.number(13) != 0);
    EXPECT_FALSE(d.IsUsed());
  }
}

// Lists longer than the record keeps are read to their end: what follows them still reads.
TEST(UploadHeaderReader, LongFirstListsKeepTwentyAndReadOn) {
  int checked = 0;
  for (const Expected& row : readExpected()) {
    // A dash in column 14 marks a row without second-list text, so there is nothing here to
    // compare it with.
    if (row.result != 0 || row.column(14) == "-") continue;
    SCOPED_TRACE(row.file);
    std::FILE* file = std::fopen((kFixtures + "/" + row.file).c_str(), "rb");
    ASSERT_NE(file, nullptr);
    CUploadHeaderReader reader;
    EXPECT_EQ(reader.Read(file, row.file), kHeaderRead);
    std::fclose(file);
    // With a firstCount of 25 the list holds 20 entries, with a firstCount of 3 it holds 3:
    // firstCount is the number the file gives, not the number kept.
    EXPECT_LE(reader.list().firstList.size(), 20u);
    EXPECT_EQ(reader.list().firstList.size(),
              static_cast<std::size_t>(std::min<int>(reader.list().firstCount, 20)));
    ASSERT_FALSE(reader.list().secondList.empty());
    EXPECT_EQ(reader.list().secondList[0].text, row.column(14));
    EXPECT_EQ(reader.list().lastValue, 0xAB);
    ++checked;
  }
  // Counts the rows that really went through the checks, since a table full of dashes would
  // otherwise pass.
  EXPECT_GE(checked, 7);
}

TEST(DlInfoObject, ProgramFilesAreRefusedWithoutOpening) {
  // None of these paths exists, so result 2 instead of 3 shows that the name is judged before any
  // open. The last two have no dot: the ending letters alone decide, in either case.
  for (const char* path : {"/nonexistent/x.EXE", "/nonexistent/x.Dll", "/nonexistent/dllexe", "exe"}) {
    CDlInfoObject d;
    EXPECT_EQ(d.ReadFileHeader(path), 2) << path;
  }
}

TEST(DlInfoObject, WhatIsNoRegularFileCannotBeOpened) {
  testsupport::TempDir dir;
  CDlInfoObject d;
  EXPECT_EQ(d.ReadFileHeader(dir.file("missing.bin")), 3);
  EXPECT_EQ(d.ReadFileHeader(dir.path()), 3);
  // A plain blocking open of a pipe without a writer would hang here, so the file's kind has to be
  // found out without waiting on it.
  EXPECT_EQ(d.ReadFileHeader(testsupport::makeFifo(dir.file("pipe.app"))), 3);
  EXPECT_EQ(d.ReadFileHeader(""), 3);
  if (testsupport::isCharacterDevice("/dev/zero")) {
    EXPECT_EQ(d.ReadFileHeader("/dev/zero"), 3);
  }
}

TEST(DlInfoObject, ChinesePathsAndDrivePathsRead) {
  testsupport::TempDir dir;
  std::ifstream in(kFixtures + "/s0000.sys", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string path = dir.write("系统软件/s0000.sys", bytes);
  CDlInfoObject d;
  ASSERT_EQ(d.ReadFileHeader(path), 0);
  EXPECT_TRUE(d.GetNameSuffixFlag());

  // Drive K stands for the temporary folder, so the backslash path reaches the same file, while
  // GetFilePath gives back the text exactly as it was passed in.
  const platform::fs::ScopedDrive drive('K', dir.path());
  CDlInfoObject fromDrive;
  ASSERT_EQ(fromDrive.ReadFileHeader("K:\\系统软件\\s0000.sys"), 0);
  EXPECT_EQ(fromDrive.GetFilePath(), "K:\\系统软件\\s0000.sys");
  EXPECT_EQ(fromDrive.GetName(), "SYSIMG");
}

TEST(DlInfoObject, ReadingAgainKeepsNothingOfTheFileBefore) {
  CDlInfoObject d;
  ASSERT_EQ(d.ReadFileHeader(kFixtures + "/s0000.sys"), 0);
  ASSERT_TRUE(d.GetNameSuffixFlag());
  // Sets the used mark by hand, so that the second read has this flag to clear as well as the
  // values of the first header.
  d.MarkUsed();
  ASSERT_EQ(d.ReadFileHeader(kFixtures + "/t1_attr.bin"), 0);
  EXPECT_FALSE(d.GetNameSuffixFlag());
  EXPECT_FALSE(d.IsSystemImage());
  EXPECT_FALSE(d.IsUsed());
  EXPECT_EQ(d.GetName(), "");
  EXPECT_EQ(d.GetAttributeByte(), 5);
}

}  // namespace
}  // namespace upload

namespace upload {
namespace {

TEST(DlInfoObject, BareNameReadsTheFileInTheCurrentFolder) {
  testsupport::ScopedRegistry registry;  // the Windows folder, where a bare INI name would go
  testsupport::TempDir dir;
  dir.write("survey.app", "[Appl Information]\nInternal=HERE\nVersion=1.2.3\n");
  // Both folders hold a survey.app with different contents, so the name HERE or WINDOWS tells
  // which of them was read.
  std::ofstream(registry.windowsDir() + "/survey.app") << "[Appl Information]\nInternal=WINDOWS\nVersion=9.9.9\n";
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  CDlInfoObject d;
  const int result = d.ReadFileHeader("survey.app");
  // The current folder belongs to the whole process. It is put back before the first ASSERT,
  // because a failing ASSERT returns at once and would leave later tests in a folder that is being
  // removed.
  std::filesystem::current_path(here);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(d.GetName(), "HERE");
  EXPECT_EQ(d.GetVersionMajor(), 1);
  EXPECT_EQ(d.GetFilePath(), "survey.app");
}

}  // namespace
}  // namespace upload

/*
 * Checks the file, folder, memory-block and system-version calls against the error numbers and
 * texts Windows gives. The file tests work in a temporary folder, in places mapped to a drive
 * letter, and compare a call's answer (1, 0 or a handle) with what is on the disk afterwards.
 * Error code and text come back through optional out-parameters, so many calls pass null for the
 * ones they do not look at. Two short groups at the end cover zeroed memory blocks and the Windows
 * version questions.
 */
#include "maker/qv32220/Qv32Files.h"
#include "maker/qv32220/Qv32Memory.h"
#include "maker/qv32220/VersionInfo.h"

#include "maker/qv32220/Qv32220.h"
#include "platform/fs/CreateFile.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "platform/text/Codepage.h"
#include "tools/testsupport/NoSpaceLeft.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace {

// Literals here are UTF-8 while the calls under test take GBK, so a Chinese path is converted for
// a call but stays UTF-8 for std::filesystem.
std::string gbk(const std::string& utf8) { return platform::text::utf8ToGbk(utf8); }

TEST(Qv32Files, ErrorsCarryWindowsCodesAndTexts) {
  testsupport::TempDir dir;
  long code = 0;
  char text[260] = {};
  EXPECT_EQ(kQv32InvalidHandle, Qv32FileOpen(dir.file("missing.tesk").c_str(), kQv32GenericRead, kQv32OpenExisting,
                                             0x80, 0, &code, text, sizeof text));
  EXPECT_EQ(2, code);
  EXPECT_STREQ("The system cannot find the file specified.", text);
  // A seek on the invalid handle answers 0 and replaces the 2 left in code with 6; the null text
  // buffer of size 0 means no text is wanted.
  EXPECT_EQ(0, Qv32FileSeekEnd(kQv32InvalidHandle, &code, nullptr, 0));
  EXPECT_EQ(6, code);
}

TEST(Qv32Files, FoldersWithChineseNamesOnAMappedDrive) {
  testsupport::TempDir dir;
  platform::fs::ScopedDrive drive('R', dir.path());
  // Asked for with the closing backslash but created without it; both spellings must mean the same
  // folder.
  const std::string folder = gbk("R:\\测量\\");
  long code = 0;
  EXPECT_EQ(0, Qv32DirectoryExist(folder.c_str(), &code, nullptr, 0));
  EXPECT_EQ(2, code);
  ASSERT_EQ(1, Qv32DirectoryCreate(gbk("R:\\测量").c_str(), &code, nullptr, 0));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/测量"));
  EXPECT_EQ(1, Qv32DirectoryExist(folder.c_str(), nullptr, nullptr, 0));
  // Creating a folder that is already there is an error (183), not a silent success, so a caller
  // that only wants it to exist has to accept that code.
  EXPECT_EQ(0, Qv32DirectoryCreate(gbk("R:\\测量").c_str(), &code, nullptr, 0));
  EXPECT_EQ(183, code);
  EXPECT_EQ(0, Qv32DirectoryCreate(gbk("R:\\无\\子").c_str(), &code, nullptr, 0));
  EXPECT_EQ(2, code) << "one level only";
  dir.write("测量/点.tesk", "x");
  // A path that exists but is a file answers 3, which tells it apart from the 2 of a folder that
  // is missing.
  EXPECT_EQ(0, Qv32DirectoryExist(gbk("R:\\测量\\点.tesk").c_str(), &code, nullptr, 0));
  EXPECT_EQ(3, code);
  EXPECT_EQ(1, Qv32FileHide(gbk("R:\\测量\\点.tesk").c_str(), nullptr, nullptr, 0));
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/测量/点.tesk")) << "hiding keeps the file where it is";
  EXPECT_EQ(0, Qv32FileHide(gbk("R:\\测量\\无.tesk").c_str(), &code, nullptr, 0));
  EXPECT_EQ(0, Qv32DirectoryExist("\x81", &code, nullptr, 0)) << "half a character is no path";
}

TEST(Qv32Files, DirectorySearchStartsWithTheFirstMatch) {
  testsupport::TempDir dir;
  platform::fs::ScopedDrive drive('R', dir.path());
  dir.write("点.tesk", "x");
  platform::fs::WIN32_FIND_DATAA data;
  long code = 0;
  char text[260] = {};
  platform::fs::FindHandle search = Qv32DirectoryFind(gbk("R:\\*.tesk").c_str(), &data, &code, text, sizeof text);
  ASSERT_NE(platform::fs::kInvalidFindHandle, search);
  // The first match is in data as soon as the search handle comes back, so it has to be used
  // before FindNextFileA, which would look for a second one. With a single matching file that next
  // step finds nothing.
  EXPECT_EQ(gbk("点.tesk"), data.cFileName);
  EXPECT_FALSE(platform::fs::FindNextFileA(search, &data));
  platform::fs::FindClose(search);
  // No match at all gives the invalid handle, which leaves nothing to close, and code 2 rather
  // than an empty search.
  EXPECT_EQ(platform::fs::kInvalidFindHandle, Qv32DirectoryFind("R:\\*.frt", &data, &code, text, sizeof text));
  EXPECT_EQ(2, code);
  EXPECT_STREQ("The system cannot find the file specified.", text);
}

TEST(Qv32Files, MovingNeverReplacesATarget) {
  testsupport::TempDir dir;
  dir.write("a.tesk", "A");
  dir.write("b.tesk", "B");
  long code = 0;
  EXPECT_EQ(0, Qv32FileMove(dir.file("a.tesk").c_str(), dir.file("b.tesk").c_str(), &code, nullptr, 0));
  EXPECT_EQ(183, code);
  EXPECT_EQ("B", dir.read("b.tesk"));
  // This move can succeed only if the refused one above left a.tesk in place, so it checks the
  // source as well.
  ASSERT_EQ(1, Qv32FileMove(dir.file("a.tesk").c_str(), gbk(dir.file("新.tesk")).c_str(), nullptr, nullptr, 0));
  EXPECT_EQ("A", dir.read("新.tesk"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("a.tesk")));
}

// A held file answers what Windows answers for it, a sharing violation (32), whether it is
// opened to be written anew or moved (a folder holding one too). Nothing changes.
TEST(Qv32Files, AHeldFileIsASharingViolationToOpenAndToMove) {
  enum class Holder { AnotherProgram, AnOpenOfThisProgramWithoutSharing };
  for (const Holder holder : {Holder::AnotherProgram, Holder::AnOpenOfThisProgramWithoutSharing}) {
    SCOPED_TRACE(holder == Holder::AnotherProgram ? "another program" : "an open without sharing");
    testsupport::TempDir dir;
    const std::string path = dir.write("A/held.tesk", "held");
    // Filled only in the AnotherProgram round. It is declared after dir, so the hold ends before
    // dir is destroyed.
    std::optional<platform::fs::testing::HeldByAnotherProgram> there;
    int earlier = -1;
    if (holder == Holder::AnotherProgram)
      there.emplace(path);
    else
      earlier = platform::fs::createFile(path, platform::fs::kGenericWrite, platform::fs::kOpenExisting, 0);
    // Both dispositions would empty an existing file. The refusal must therefore come before any
    // truncation, which the read of "held" after the loop confirms.
    for (const unsigned long disposition : {kQv32CreateAlways, kQv32TruncateExisting}) {
      long code = 0;
      char text[260] = {};
      EXPECT_EQ(kQv32InvalidHandle, Qv32FileCreate(path.c_str(), kQv32GenericWrite, disposition, 0x80, 0, &code, text,
                                                   sizeof text));
      EXPECT_EQ(32, code) << "disposition " << disposition << ": " << text;
    }
    // A move meets the holds of other programs (a document open there).
    if (holder == Holder::AnotherProgram) {
      // First the held file itself, then the folder A around it; both moves are refused and B must
      // not appear.
      for (const std::string& moved : {path, dir.file("A")}) {
        long code = 0;
        EXPECT_EQ(0, Qv32FileMove(moved.c_str(), dir.file("B").c_str(), &code, nullptr, 0)) << moved;
        EXPECT_EQ(32, code) << moved;
      }
    }
    // The open of this program is a plain descriptor with no owner, so it is closed by hand; -1
    // means that this round made none.
    if (earlier >= 0) platform::fs::closeFile(earlier);
    EXPECT_EQ("held", dir.read("A/held.tesk"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("B")));
  }
}

// A write the full disk refused keeps the old file, and the close answers that write's own
// error (112, "There is not enough space on the disk."), not a made-up one.
TEST(Qv32Files, TheCloseAfterAFailedWriteAnswersTheWritesOwnError) {
  testsupport::TempDir dir;
  const std::string path = dir.write("job.tesk", "old bytes");
  const Qv32Handle handle = Qv32FileCreate(path.c_str(), kQv32GenericWrite, kQv32CreateAlways, 0x80, 0, nullptr, nullptr, 0);
  ASSERT_NE(kQv32InvalidHandle, handle);
  long code = 0;
  char text[260] = {};
  {
    // The disk is full only inside this block. At the close there is room again, so a 112 there
    // has to be the remembered error of the write.
    testsupport::NoSpaceLeft full(dir.path());
    EXPECT_EQ(0, Qv32FileWrite(handle, "new bytes", 9, &code, text, sizeof text));
    EXPECT_EQ(112, code);
  }
  // Cleared so that the checks after the close cannot pass on values the write left behind.
  code = 0;
  text[0] = '\0';
  EXPECT_EQ(0, Qv32FileClose(handle, &code, text, sizeof text));
  EXPECT_EQ(112, code);
  EXPECT_STREQ("There is not enough space on the disk.", text);
  EXPECT_EQ("old bytes", dir.read("job.tesk"));
}

TEST(Qv32Files, SeekEndThenWriteAppends) {
  testsupport::TempDir dir;
  const std::string path = dir.write("log.txt", "abc");
  const Qv32Handle handle = Qv32FileOpen(path.c_str(), kQv32GenericWrite, kQv32OpenExisting, 0x80, 0, nullptr, nullptr, 0);
  ASSERT_NE(kQv32InvalidHandle, handle);
  // "abc" ends at offset 3, so "de" lands on offsets 3 and 4 and the file reads "abcde".
  ASSERT_EQ(1, Qv32FileSeekEnd(handle, nullptr, nullptr, 0));
  ASSERT_EQ(1, Qv32FileWrite(handle, "de", 2, nullptr, nullptr, 0));
  Qv32FileClose(handle);
  EXPECT_EQ("abcde", dir.read("log.txt"));
}

TEST(Qv32Memory, BlocksAreZeroedAndOverflowsRefused) {
  CQv32Memory memory;
  // 16 times 4 gives the 64 bytes that the loop checks for zero.
  auto* block = static_cast<unsigned char*>(memory.Open(16, 4, nullptr, nullptr, 0));
  ASSERT_NE(nullptr, block);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(0, block[i]);
  long code = 0;
  // Half the largest size_t times 4 is about twice what size_t can hold. The product must be
  // recognised as too big instead of wrapping round to another size.
  EXPECT_EQ(nullptr, memory.Open(std::numeric_limits<std::size_t>::max() / 2, 4, &code, nullptr, 0));
  EXPECT_EQ(87, code);
  // A count of zero is refused too, rather than answered with an empty block.
  EXPECT_EQ(nullptr, memory.Open(0, 4, &code, nullptr, 0));
  memory.Close();
  // The second Close finds nothing left to release and must not free the block again.
  memory.Close();
}

TEST(Qv32SystemVersion, NoWindowsSystemIsThisOne) {
  CQv32SystemVersionInfo system;
  // Adding the answers lets one check cover them all: the sum is 0 when none of the systems is
  // reported.
  EXPECT_EQ(0, system.IsNT40() + system.IsWin98() + system.IsWinME() + system.IsWin2000() + system.IsWinXP());
}

}  // namespace

/*
 * Files are written with CAuxFileWriter and read back with CAuxFileReader, so most checks cover
 * both ends of the same text format. The fixture writes a sample with two epochs into a temporary
 * folder, and the tests then look at its raw text, its sequential reading and its lookup by time.
 * Hand-written files cover short lines and damaged headers. The last tests cover what the objects
 * own: the stream of a copied reader, the error of a full disk and the writer's temporary file.
 */
#include "Components/Brevin/qc/AuxFileWriter.h"
#include "Components/Brevin/qc/RTKAuxReader.h"
#include "tools/testsupport/SmallTmpfs.h"

#include "platform/fs/TempFolder.h"
#include "platform/text/TextLines.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// NaN stands for "no correction". It compares unequal even to itself, so the checks use std::isnan
// and not EXPECT_EQ.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kSatellites = 32;

// Index i belongs to PRN i + 1. An integer of -1 means that the column is empty.
struct Epoch {
  double corrections[kSatellites];
  std::int32_t integers[kSatellites];
};

// PRN 1 and 3 carry values, PRN 2 a correction without an integer, the rest nothing.
Epoch sampleEpoch(double base) {
  Epoch epoch;
  for (int i = 0; i < kSatellites; ++i) {
    epoch.corrections[i] = kNaN;
    epoch.integers[i] = -1;
  }
  // With base 1.0 the corrections become 1.125, -1.0 and 2.0, which the raw text test finds again
  // in the first epoch line.
  epoch.corrections[0] = base + 0.125;
  epoch.integers[0] = 7;
  epoch.corrections[1] = -base;
  epoch.corrections[2] = base * 2;
  // The value 0 is a real integer here and must not be confused with the empty mark -1.
  epoch.integers[2] = 0;
  // PRN 32 has an integer but no correction, the reverse of PRN 2. It also puts a value into the
  // last column, which would expose a line that is cut or shifted.
  epoch.integers[31] = 12;
  return epoch;
}

// Corrections are written with three decimals, so 0.0005 is the largest rounding difference.
// Integers must match exactly.
void expectEpoch(const Epoch& expected, const double* corrections, const std::int32_t* integers, const char* what) {
  for (int i = 0; i < kSatellites; ++i) {
    if (std::isnan(expected.corrections[i])) {
      EXPECT_TRUE(std::isnan(corrections[i])) << what << " correction " << i;
    } else {
      EXPECT_NEAR(corrections[i], expected.corrections[i], 0.0005) << what << " correction " << i;
    }
    EXPECT_EQ(integers[i], expected.integers[i]) << what << " integer " << i;
  }
}

// Checks that a failed read clears both arrays. Values left over from an earlier epoch would
// otherwise look like a valid result.
void expectNothing(const double* corrections, const std::int32_t* integers, const char* what) {
  for (int i = 0; i < kSatellites; ++i) {
    EXPECT_TRUE(std::isnan(corrections[i])) << what << " correction " << i;
    EXPECT_EQ(integers[i], -1) << what << " integer " << i;
  }
}

class AuxFileTest : public ::testing::Test {
 protected:
  // Writes marker 1234, location 1.5, 2.5, 3.5 and epochs at 90 and 110 s.
  std::string writeSample() {
    const std::string path = dir.file("rover.aux");
    CAuxFileWriter writer;
    EXPECT_EQ(writer.Init(path.c_str()), CStreamToFileWriter::kOk);
    Epoch first = sampleEpoch(1.0);
    Epoch second = sampleEpoch(2.0);
    // The first epoch is handed over before the marker and the location on purpose: the finished
    // file must still begin with the header.
    writer.PutCorrectionLine(90.0f, first.corrections, first.integers, kSatellites);
    writer.PutMarkerNumber(1234);
    writer.PutLocation(1.5, 2.5, 3.5);
    writer.PutCorrectionLine(110.0f, second.corrections, second.integers, kSatellites);
    // Complete has to succeed before the path is given to a reader, and a successful run leaves
    // the error text empty.
    EXPECT_TRUE(writer.Complete()) << writer.GetWriteError();
    EXPECT_TRUE(writer.GetWriteError().empty());
    return path;
  }

  testsupport::TempDir dir;
};

TEST_F(AuxFileTest, WrittenFileHasTheHeaderFirstAndCrLfLines) {
  const std::string text = dir.read(std::filesystem::path(writeSample()).filename().string());
  const std::vector<std::string> lines = platform::text::splitLines(text);
  // Five header lines, one line of column titles and two epochs make 8.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "One way (Rover)");
  EXPECT_EQ(lines[1], "Rover marker name     : 1234");
  EXPECT_EQ(lines[2], "Rover delta latitude  :   1.50000000");
  EXPECT_EQ(lines[3], "Rover delta longitude :   2.50000000");
  EXPECT_EQ(lines[4], "Rover delta height    :    3.50000");
  EXPECT_EQ(lines[5].substr(0, 24), "GPS Time [sec]\t 1\t 2\t 3\t");
  EXPECT_EQ(lines[5].substr(lines[5].size() - 6), "\t31\t32");
  // The time takes 9 characters and each correction a tab plus 9 more, so 9 + 3 * 10 and the
  // closing tab give the 40 characters compared.
  EXPECT_EQ(lines[6].substr(0, 40), "     90.0\t    1.125\t   -1.000\t    2.000\t");
  // Only the first LF is looked at here. The toCrLf check below covers the others, because
  // converting changes nothing only if each LF already follows a CR.
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "lines end in CR LF";
  EXPECT_NE(text.substr(text.size() - 2), "\r\n") << "no line end after the last line";
  EXPECT_EQ(platform::text::toCrLf(text), text) << "no lone LF";
}

TEST_F(AuxFileTest, WriteAndReadRoundTripWithEmptyColumns) {
  const std::string path = writeSample();
  CAuxFileReader reader;
  ASSERT_TRUE(reader.Open(path));
  std::int32_t marker = 0;
  EXPECT_TRUE(reader.GetMarkerName(marker));
  EXPECT_EQ(marker, 1234);
  double latitude = 0, longitude = 0, height = 0;
  EXPECT_TRUE(reader.GetPosition(latitude, longitude, height));
  // Values such as 1.5 are exact in binary and fit in the decimals written, so plain equality
  // holds after the round trip.
  EXPECT_EQ(latitude, 1.5);
  EXPECT_EQ(longitude, 2.5);
  EXPECT_EQ(height, 3.5);

  float time = 0;
  double corrections[kSatellites];
  std::int32_t integers[kSatellites];
  ASSERT_TRUE(reader.GetNextCorrection(time, corrections, integers, kSatellites));
  EXPECT_EQ(time, 90.0f);
  expectEpoch(sampleEpoch(1.0), corrections, integers, "90 s");
  ASSERT_TRUE(reader.GetNextCorrection(time, corrections, integers, kSatellites));
  EXPECT_EQ(time, 110.0f);
  expectEpoch(sampleEpoch(2.0), corrections, integers, "110 s");
  // The end of the file is reported by the return value, and the arrays, still filled from 110 s,
  // must be emptied.
  EXPECT_FALSE(reader.GetNextCorrection(time, corrections, integers, kSatellites));
  expectNothing(corrections, integers, "after the last line");
}

TEST_F(AuxFileTest, CorrectionsForTimeAreMatchedExactlyInRequestOrder) {
  const std::string path = writeSample();
  CAuxFileReader reader;
  ASSERT_TRUE(reader.Open(path));
  double corrections[kSatellites];
  std::int32_t integers[kSatellites];
  // The lines of the file hold seconds but no week, so the week 2100 is free to choose here.
  EXPECT_TRUE(reader.GetCorrectionForTime(CGPSTime(2100, 90.0), corrections, integers, kSatellites));
  expectEpoch(sampleEpoch(1.0), corrections, integers, "90 s");
  // The search for 100 s has to read the 110 s line to know that it went too far. That line must
  // be kept, or the next request for 110 s would miss it.
  EXPECT_FALSE(reader.GetCorrectionForTime(CGPSTime(2100, 100.0), corrections, integers, kSatellites));
  expectNothing(corrections, integers, "100 s lies between two lines");
  // The 110 s line is in hand now: it comes from the cache.
  EXPECT_TRUE(reader.GetCorrectionForTime(CGPSTime(2100, 110.0), corrections, integers, kSatellites));
  expectEpoch(sampleEpoch(2.0), corrections, integers, "110 s");
  // Requests have to come in rising time order: the reader does not go back, and a time before the
  // line in hand fails.
  EXPECT_FALSE(reader.GetCorrectionForTime(CGPSTime(2100, 100.0), corrections, integers, kSatellites))
      << "a request before the line in hand";
  EXPECT_FALSE(reader.GetCorrectionForTime(CGPSTime(2100, 120.0), corrections, integers, kSatellites)) << "past the end";
  expectNothing(corrections, integers, "past the end");
}

// The header needs the marker first and the location second. A location given too early is
// dropped, and what is missing at the end is filled with zeros, so the file can still be opened.
TEST_F(AuxFileTest, HeaderCallsInAnyOrderGiveAWholeHeader) {
  struct Case {
    const char* name;
    bool marker;
    bool locationFirst;
    std::int32_t expectedMarker;
    double expectedLatitude;
  };
  const std::vector<Case> cases = {
      {"location before marker writes nothing, the destructor adds zeros", true, true, 55, 0.0},
      {"neither: marker 0 and a zero location", false, false, 0, 0.0},
      {"marker then location", true, false, 55, 4.25},
  };
  for (const Case& c : cases) {
    // The first letters l, n and m of the case names keep the three files apart. A new case needs
    // another first letter, or it writes to the same path.
    const std::string path = dir.file(std::string("case") + c.name[0] + ".aux");
    {
      // Complete is not called. The inner block ends the writer's life, and its destructor has to
      // finish the file before the reader opens it.
      CAuxFileWriter writer;
      ASSERT_EQ(writer.Init(path.c_str()), CStreamToFileWriter::kOk);
      Epoch epoch = sampleEpoch(3.0);
      writer.PutCorrectionLine(5.0f, epoch.corrections, epoch.integers, kSatellites);
      if (c.locationFirst) writer.PutLocation(4.25, 1, 1);
      if (c.marker) writer.PutMarkerNumber(55);
      if (!c.locationFirst && c.marker) writer.PutLocation(4.25, 1, 1);
    }
    CAuxFileReader reader;
    ASSERT_TRUE(reader.Open(path)) << c.name;
    // The start values -5 and -1 differ from the expected results, so a getter that leaves its
    // argument untouched is noticed.
    std::int32_t marker = -5;
    reader.GetMarkerName(marker);
    EXPECT_EQ(marker, c.expectedMarker) << c.name;
    double latitude = -1, longitude = -1, height = -1;
    reader.GetPosition(latitude, longitude, height);
    EXPECT_EQ(latitude, c.expectedLatitude) << c.name;
    double corrections[kSatellites];
    std::int32_t integers[kSatellites];
    EXPECT_TRUE(reader.GetCorrectionForTime(CGPSTime(2100, 5.0), corrections, integers, kSatellites)) << c.name;
    expectEpoch(sampleEpoch(3.0), corrections, integers, c.name);
  }
}

TEST_F(AuxFileTest, ShortLinesFillOnlyWhatTheyHold) {
  // The data line holds 0.5, an empty field between two tabs and 0.25, which become PRN 1, 2 and
  // 3. The title line names only one column, so the fields of the data line decide what is filled.
  const std::string path =
      dir.write("short.aux",
                "One way (Rover)\r\nRover marker name     : 9\r\nRover delta latitude  : 1\r\n"
                "Rover delta longitude : 2\r\nRover delta height    : 3\r\nGPS Time [sec]\t 1\r\n"
                "     10.0\t    0.500\t\t    0.250\r\n");
  CAuxFileReader reader;
  ASSERT_TRUE(reader.Open(path));
  double corrections[kSatellites];
  std::int32_t integers[kSatellites];
  ASSERT_TRUE(reader.GetCorrectionForTime(CGPSTime(2100, 10.0), corrections, integers, kSatellites));
  EXPECT_EQ(corrections[0], 0.5);
  EXPECT_TRUE(std::isnan(corrections[1]));
  EXPECT_EQ(corrections[2], 0.25) << "the last token of a CR LF line is read without its CR";
  for (int i = 3; i < kSatellites; ++i) EXPECT_TRUE(std::isnan(corrections[i])) << i;
  // The line ends long before the integers, so all of them keep -1.
  for (int i = 0; i < kSatellites; ++i) EXPECT_EQ(integers[i], -1) << i;
}

TEST_F(AuxFileTest, DamagedHeadersAndOtherFilesDoNotOpen) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty marker line", "One way (Rover)\n\n"},
      {"marker without colon", "One way (Rover)\nRover marker name 5\n"},
      {"no column titles", "One way (Rover)\nm : 1\na : 1\nb : 2\nc : 3\n"},
      {"empty file", ""},
  };
  for (const auto& c : cases) {
    CAuxFileReader reader;
    EXPECT_FALSE(reader.Open(dir.write("bad.aux", c.second))) << c.first;
    double corrections[kSatellites];
    std::int32_t integers[kSatellites];
    float time = 0;
    // Closing after a failed Open must be harmless, and a read afterwards returns false.
    reader.Close();
    EXPECT_FALSE(reader.GetNextCorrection(time, corrections, integers, kSatellites)) << c.first;
  }
  CAuxFileReader reader;
  EXPECT_FALSE(reader.Open(""));
  EXPECT_FALSE(reader.Open(dir.path())) << "a folder";
  const std::string fifo = dir.file("pipe.aux");
  // Opening a FIFO for reading normally waits for a writer. There is none here, so a reader that
  // did not check the file type first would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(reader.Open(fifo)) << "a FIFO";
}

TEST_F(AuxFileTest, ACopiedReaderHasNoStream) {
  CAuxFileReader reader;
  ASSERT_TRUE(reader.Open(writeSample()));
  // The copy takes over the marker already read but not the open stream. Its failed read must not
  // disturb the original, which can still deliver an epoch.
  CAuxFileReader copy(reader);
  std::int32_t marker = 0;
  copy.GetMarkerName(marker);
  EXPECT_EQ(marker, 1234);
  float time = 0;
  double corrections[kSatellites];
  std::int32_t integers[kSatellites];
  EXPECT_FALSE(copy.GetNextCorrection(time, corrections, integers, kSatellites));
  EXPECT_TRUE(reader.GetNextCorrection(time, corrections, integers, kSatellites));
}

TEST_F(AuxFileTest, AWriterOnAFullFileSystemReportsTheFileAndTheReason) {
  // A link to /dev/full at the target name no longer stands for a full disk: the writer
  // replaces a link at its target name instead of writing through it.
  testsupport::SmallTmpfs tmpfs(dir.file("small"), "size=16k");
  // Mounting may not be possible where the test runs. That skips the test, since nothing can then
  // be said about a full disk.
  if (!tmpfs.mounted()) GTEST_SKIP() << "no tmpfs of our own: " << tmpfs.why();
  for (const std::string& target : {dir.file("small/rover.aux")}) {
    CAuxFileWriter writer;
    ASSERT_EQ(writer.Init(target.c_str()), CStreamToFileWriter::kOk) << target;
    writer.PutMarkerNumber(1);
    writer.PutLocation(0, 0, 0);
    Epoch epoch = sampleEpoch(1.0);
    // The lines together must outgrow the 16 KiB of the file system. With too few of them Complete
    // would succeed and the test would fail.
    for (int i = 0; i < 200; ++i)
      writer.PutCorrectionLine(static_cast<float>(i), epoch.corrections, epoch.integers, kSatellites);
    EXPECT_FALSE(writer.Complete()) << target;
    EXPECT_EQ(writer.GetWriteError(), target + ": " + std::strerror(ENOSPC));
    // A second call must not turn the failure into a success, so the caller can ask again at any
    // later point.
    EXPECT_FALSE(writer.Complete()) << "the failure stays";
  }
}

TEST_F(AuxFileTest, TheTemporaryFileIsPrivateAndRemoved) {
  const std::string folder = platform::fs::processTempFolder();
  // Counts the entries whose names begin with "aux". The comparison gives 0 or 1, which is added
  // directly.
  auto count = [&] {
    std::size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) n += entry.path().filename().string().rfind("aux", 0) == 0;
    return n;
  };
  // The folder may already hold such files, so only the difference to this count matters.
  const std::size_t before = count();
  {
    CAuxFileWriter writer;
    // The file exists as soon as the writer is constructed, without a call to Init.
    EXPECT_EQ(count(), before + 1);
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    // The privacy checked is that of the folder: only its owner has access, which also shields the
    // files in it.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    CAuxFileWriter copy(writer);
    EXPECT_EQ(count(), before + 2) << "a copy has its own temporary file";
  }
  // Both writers are gone here, and each must have removed its own file. A copy that shared the
  // file would already have failed the count of 2.
  EXPECT_EQ(count(), before);
}

}  // namespace

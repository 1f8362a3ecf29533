/*
 * Runs CPEFileReader over small SP3 texts written to a temporary folder and compares what it
 * reports with fixed expectations. For scans, a listener turns each callback into one line of
 * text, so a single comparison covers the values, the order of the calls and the records that are
 * passed over. The start and end times and the validity check are asked of the reader directly,
 * with no listener registered. The last test leaves files aside and checks the byte image of the
 * header structure, including images that must be refused. The SP3 texts are built by column, so
 * an edit to them must keep the field widths.
 */
#include "Components/Brevin/qc/PEFileReader.h"

#include "platform/text/CrtFormat.h"
#include "platform/text/TextLines.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Times are compared as text rounded to milliseconds, so a smaller difference does not fail a
// test.
std::string timeText(const mjd::time& time) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double seconds = 0;
  time.GetAsDate(year, month, day, hour, minute, seconds);
  return platform::text::crtFormat("%04d-%02d-%02d %02d:%02d:%06.3f", year, month, day, hour, minute, seconds);
}

// Records every callback as one line, in call order. The reader is given a plain pointer to it, so
// the transcript has to outlive the scan.
class Transcript : public IPENotifications {
 public:
  bool OnHeader(CPreciseEphemerisHeader& header) override {
    std::string text = platform::text::crtFormat("header time %d frame %d reserved %d sats", header.timeSystem,
                                                 header.coordinateSystem, header.reserved);
    // Each satellite reads type/number/accuracy, for example 8/11/4 for E11 with accuracy 4.
    for (const CPreciseEphemerisSatellite& entry : header.satellites.entries)
      text += platform::text::crtFormat(" %d/%d/%d", entry.prn.GetPrnType(), entry.prn.GetPrn(), entry.accuracy);
    lines.push_back(text);
    return true;
  }
  bool OnEpoche(ORBIT_PRECISEDATASET& record) override {
    lines.push_back(platform::text::crtFormat("%d/%d %s x %.3f y %.3f z %.3f clock %.12f flags %d",
                                              record.prn.GetPrnType(), record.prn.GetPrn(),
                                              timeText(record.time).c_str(), record.x, record.y, record.z,
                                              record.clock, record.flags));
    return true;
  }
  bool OnFileBegin() override {
    lines.push_back("begin");
    return true;
  }
  bool OnFileFinished() override {
    lines.push_back("finished");
    return true;
  }
  std::vector<std::string> lines;
};

// A position line with the clock-event and manoeuvre flags in columns 75 and 79 when asked.
std::string position(const char* satellite, double x, double y, double z, double clock, bool event = false,
                     bool manoeuvre = false) {
  // The satellite must be exactly three characters: with the P and four fields of 14 the line is
  // then 60 long, and the coordinates stand in columns 5 to 46 and the clock in 47 to 60.
  std::string line = std::string("P") + satellite + platform::text::crtFormat("%14.6f%14.6f%14.6f%14.6f", x, y, z, clock);
  if (event || manoeuvre) {
    // Blanks up to column 80 make both flag columns exist; index 74 is column 75 and index 78 is
    // column 79.
    line.resize(80, ' ');
    if (event) line[74] = 'E';
    if (manoeuvre) line[78] = 'M';
  }
  return line + "\n";
}

// One file with the cases that matter side by side: a satellite without a system letter, a zero
// among the accuracies, a position of C01, which the header does not list, and an epoch line whose
// seconds are not a number. The transcript below says what becomes of each.
const std::string kSp3c =
    "#cP2010  1 10  0  0  0.00000000       2 ORBIT IGS05 HLM  IGS\n"
    "## 1566 000000.00000000   900.00000000 55206 0.0000000000000\n"
    "+    4   G01R02E11  5  0  0  0  0  0  0  0  0  0  0  0  0  0\n"
    "+          0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0\n"
    "++         2  3  0  4  5  0  0  0  0  0  0  0  0  0  0  0  0\n"
    "++         7  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0\n"
    "%c M  cc UTC ccc cccc cccc cccc cccc ccccc ccccc ccccc ccccc\n"
    "%c cc cc GPS ccc cccc cccc cccc cccc ccccc ccccc ccccc ccccc\n"
    "/* a comment line\n"
    "*  2010  1 10  0  0  0.00000000\n" +
    position("G01", -6114.801556, -13827.040252, 22049.171610, 27.207934) +
    position("R02", 1000.5, 2000.25, -3000.125, -1.5, true, false) +
    position("E11", 1.0, 2.0, 3.0, 0.0, false, true) + position(" 05", 4.0, 5.0, 6.0, 7.0, true, true) +
    position("C01", 1.0, 1.0, 1.0, 1.0) + "*  2010  1 10  0 15  xx\n" + position("G01", 9.0, 9.0, 9.0, 9.0) +
    "*  2010  1 10  0 30  0.00000000\n" + position("G01", 8.0, 8.0, 8.0, 8.0) + "EOF\n";

// Kilometres become metres and microseconds become seconds: a clock of 27.207934 gives
// 0.000027207934. The event flag counts 1 and the manoeuvre flag 2, so both give 3. The accuracies
// 2 3 0 4 5 reach the four satellites as 2, 3, 4 and 5, the zero being passed over. C01 gives no
// line, nor does the position under the unreadable 00:15 epoch, and reading resumes at 00:30.
const std::vector<std::string> kSp3cTranscript = {
    "begin",
    "header time 2 frame 2 reserved -1 sats 1/1/2 2/2/3 8/11/4 1/5/5",
    "1/1 2010-01-10 00:00:00.000 x -6114801.556 y -13827040.252 z 22049171.610 clock 0.000027207934 flags 0",
    "2/2 2010-01-10 00:00:00.000 x 1000500.000 y 2000250.000 z -3000125.000 clock -0.000001500000 flags 1",
    "8/11 2010-01-10 00:00:00.000 x 1000.000 y 2000.000 z 3000.000 clock 0.000000000000 flags 2",
    "1/5 2010-01-10 00:00:00.000 x 4000.000 y 5000.000 z 6000.000 clock 0.000007000000 flags 3",
    "1/1 2010-01-10 00:30:00.000 x 8000.000 y 8000.000 z 8000.000 clock 0.000008000000 flags 0",
    "finished",
};

class PEFileReaderTest : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  Transcript transcript;
};

TEST_F(PEFileReaderTest, AnSp3cFileGivesMetresSecondsSystemsAndFlags) {
  // Both line endings must give the same transcript, so a carriage return may not leak into the
  // last field of a line.
  for (const std::string& text : {kSp3c, platform::text::toCrLf(kSp3c)}) {
    // The transcript is shared by both rounds; without the clearing the second would be compared
    // with the lines of the first as well.
    transcript.lines.clear();
    CPEFileReader reader;
    ASSERT_TRUE(reader.RegisterNotificationListener(&transcript));
    EXPECT_TRUE(reader.Scan(dir.write("igs.sp3", text).c_str()));
    EXPECT_EQ(transcript.lines, kSp3cTranscript);
  }
}

TEST_F(PEFileReaderTest, FrameNamesAndTheOlderLayout) {
  struct Case {
    const char* frame;
    int expected;
  };
  // The frame number follows the name in the first line: 2 for IGS05, 1 for ITR97 and 0 for WGS84.
  for (const Case& c : {Case{"IGS05", 2}, Case{"ITR97", 1}, Case{"WGS84", 0}}) {
    transcript.lines.clear();
    // This layout has no accuracy and no %c lines, so the header is expected with accuracy 0 and
    // time system 1.
    const std::string text = std::string("#aP2001  8  8  0  0  0.00000000       1 ORBIT ") + c.frame +
                             " HLM  IGS\n+    1   G01  0\n*  2001  8  8  0  0  0.00000000\n" +
                             position(" 01", 1.0, 2.0, 3.0, 4.0);
    CPEFileReader reader;
    reader.RegisterNotificationListener(&transcript);
    EXPECT_TRUE(reader.Scan(dir.write("old.sp3", text).c_str()));
    // Begin, header, one position and finished. The check is fatal because the lines are indexed
    // next.
    ASSERT_EQ(transcript.lines.size(), 4u) << c.frame;
    EXPECT_EQ(transcript.lines[1], platform::text::crtFormat("header time 1 frame %d reserved -1 sats 1/1/0", c.expected))
        << c.frame;
    EXPECT_EQ(transcript.lines[2].substr(0, 4), "1/1 ") << "a blank letter counts as GPS";
  }
}

TEST_F(PEFileReaderTest, AFileWithoutEpochsHasNoHeaderCall) {
  CPEFileReader reader;
  reader.RegisterNotificationListener(&transcript);
  // The scan still succeeds: a file with a header line but no epoch is empty, not broken, and only
  // the begin and finished calls are made.
  EXPECT_TRUE(reader.Scan(dir.write("none.sp3", "#cP2010  1 10  0  0  0.00000000\n").c_str()));
  EXPECT_EQ(transcript.lines, (std::vector<std::string>{"begin", "finished"}));
}

TEST_F(PEFileReaderTest, ScanNeedsAListenerAndARegularFile) {
  CPEFileReader reader;
  const std::string path = dir.write("igs.sp3", kSp3c);
  // Must come before the registration below, since the same good file is refused here only for
  // want of a listener.
  EXPECT_FALSE(reader.Scan(path.c_str())) << "no listener";
  EXPECT_FALSE(reader.RegisterNotificationListener(nullptr));
  reader.RegisterNotificationListener(&transcript);
  EXPECT_FALSE(reader.Scan(dir.file("missing.sp3").c_str()));
  // The path of the folder itself: it exists, but is no regular file.
  EXPECT_FALSE(reader.Scan(dir.path().c_str()));
  // Nobody writes to this FIFO, so a plain blocking open for reading would hang the test rather
  // than fail it.
  const std::string fifo = dir.file("pipe.sp3");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(reader.Scan(fifo.c_str())) << "a FIFO neither opens nor blocks";
  EXPECT_TRUE(transcript.lines.empty()) << "no listener call for a file that does not open";
}

std::string ninetySixEpochs() {
  std::string text =
      "#cP2010  1 10  0  0  0.00000000      96 ORBIT IGS05 HLM  IGS\n"
      "## 1566 000000.00000000   900.00000000 55206 0.0000000000000\n";
  for (int i = 0; i < 96; ++i) {
    // Quarter-hour steps: i = 95 gives hour 95 / 4 = 23 and minute 3 * 15 = 45, the last epoch of
    // the day.
    text += platform::text::crtFormat("*  2010  1 10 %2d %2d  0.00000000\n", i / 4, (i % 4) * 15);
    text += position("G01", 1.0, 2.0, 3.0, 4.0);
  }
  return text + "EOF\n";
}

TEST_F(PEFileReaderTest, StartAndEndOfNinetySixEpochsFromMidnight) {
  CPEFileReader reader;
  for (const std::string& text : {ninetySixEpochs(), platform::text::toCrLf(ninetySixEpochs())}) {
    const std::string path = dir.write("day.sp3", text);
    ASSERT_TRUE(reader.IsValidFile(path.c_str()));
    CGPSTime first;
    CGPSTime last;
    ASSERT_TRUE(reader.ScanStartEndTime(path.c_str(), first, last));
    EXPECT_EQ(timeText(first), "2010-01-10 00:00:00.000");
    // The end lies one interval after the last epoch line, 23:45 plus 900 s, which is also 96
    // intervals from the start.
    EXPECT_EQ(timeText(last), "2010-01-11 00:00:00.000");
  }
  std::string noInterval = ninetySixEpochs();
  // Both texts are 15 characters long, so the columns after the interval do not move.
  noInterval.replace(noInterval.find("   900.00000000"), 15, "     0.00000000");
  CGPSTime first;
  CGPSTime last;
  ASSERT_TRUE(reader.ScanStartEndTime(dir.write("zero.sp3", noInterval).c_str(), first, last));
  EXPECT_EQ(timeText(last), "2010-01-11 00:00:00.000") << "an interval of 0 counts as 900 s";
}

TEST_F(PEFileReaderTest, IsValidFileWantsOneHashFirst) {
  CPEFileReader reader;
  // Real times go in, so that a failed call can be seen to clear them rather than leave them
  // alone.
  CGPSTime first(2010, 1, 1, 0, 0, 0.0);
  CGPSTime last = first;
  EXPECT_FALSE(reader.IsValidFile(dir.write("hash.sp3", "## 1566 000000.00000000\n").c_str()));
  EXPECT_FALSE(reader.ScanStartEndTime(dir.file("hash.sp3").c_str(), first, last));
  EXPECT_FALSE(first.IsSet()) << "both times are cleared first";
  EXPECT_FALSE(reader.IsValidFile(dir.file("missing.sp3").c_str()));
  EXPECT_FALSE(reader.IsValidFile(dir.write("empty.sp3", "").c_str()));
  // The first line is enough for validity; no epoch is needed.
  EXPECT_TRUE(reader.IsValidFile(dir.write("ok.sp3", "#c\r\n").c_str()));
}

TEST(PreciseEphemerisHeader, PersistedFormRoundTripsAndRefusesShortImages) {
  CPreciseEphemerisHeader header;
  header.timeSystem = 2;
  header.coordinateSystem = 1;
  header.satellites.entries = {{CPrnID(1, CPrnID::eGPS), 0x0102}, {CPrnID(11, CPrnID::eGalileo), 7}};
  // Six bytes for the two systems and the reserved value, four for the count, and four for each of
  // the two satellites: 18 in all.
  ASSERT_EQ(header.getSize(), 6 + 4 + 8);
  std::vector<BYTE> image(static_cast<std::size_t>(header.getSize()));
  header.SaveData(image.data());
  // Numbers are stored low byte first, which the accuracy 0x0102 shows as 02 01. A satellite is
  // its number, its type and a two-byte accuracy, so Galileo 11 with accuracy 7 is 11, 8, 7, 0.
  const std::vector<BYTE> expected = {2, 1, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 1, 1, 0x02, 0x01, 11, 8, 7, 0};
  EXPECT_EQ(image, expected);

  CPreciseEphemerisHeader loaded;
  ASSERT_TRUE(loaded.LoadData(image.data(), image.size()));
  EXPECT_EQ(loaded.timeSystem, 2);
  EXPECT_EQ(loaded.coordinateSystem, 1);
  EXPECT_EQ(loaded.reserved, -1);
  ASSERT_EQ(loaded.satellites.entries.size(), 2u);
  EXPECT_EQ(loaded.satellites.entries[1].prn, CPrnID(11, CPrnID::eGalileo));
  EXPECT_EQ(loaded.satellites.entries[0].accuracy, 0x0102);

  CPreciseEphemerisHeader untouched;
  EXPECT_FALSE(untouched.LoadData(image.data(), image.size() - 1)) << "an image cut short";
  EXPECT_FALSE(untouched.LoadData(nullptr, image.size()));
  std::vector<BYTE> hostile = image;
  // Bytes 6 and 7 are the low half of the count, which becomes 65535 while the image holds two
  // entries. The count has to be checked against the size before entries are read.
  hostile[6] = 0xFF;
  hostile[7] = 0xFF;
  EXPECT_FALSE(untouched.LoadData(hostile.data(), hostile.size())) << "a count beyond the image";
  // Three refused loads on the same object leave it as constructed, with no satellites and time
  // system 1.
  EXPECT_TRUE(untouched.satellites.entries.empty());
  EXPECT_EQ(untouched.timeSystem, 1);
}

}  // namespace

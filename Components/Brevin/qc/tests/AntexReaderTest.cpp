/*
 * Tests the ANTEX reader by recording its listener calls as lines of text and comparing them with
 * expected transcripts. Small helpers build labelled records, headers and antennas; the fixture's
 * read writes them to a temporary file, runs a new reader over it and returns the result. Because
 * calls are recorded in order, a transcript checks their sequence as well as their values. Further
 * tests cover line ends, a refusing listener, copies and paths that must not open.
 */
#include "Components/Brevin/qc/AntexReader.h"

#include "platform/fs/AtomicSave.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/TextLines.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Writes what the reader hands on, one text per call, so a run compares as a table.
class Transcript : public IAntexComplete {
 public:
  bool OnHeader(AntexHeader header) override {
    lines.push_back(platform::text::crtFormat("header %.1f system %d pcv %d ref '%s'", header.version,
                                              static_cast<int>(header.satelliteSystem), header.pcvType,
                                              header.referenceAntenna.c_str()));
    // The line is recorded before the answer is given, so a refused header still shows up in the
    // transcript.
    return acceptHeader;
  }
  bool OnAntenna(AntexData* antenna) override {
    lines.push_back(platform::text::crtFormat(
        "antenna %u '%s' '%s' method '%s' agency '%s' count %d date '%s' dazi %.1f zen %.1f %.1f %.1f freqs %d "
        "from '%s' until '%s' sinex '%s'",
        antenna->index, antenna->type.c_str(), antenna->serialNumber.c_str(), antenna->method.c_str(),
        antenna->agency.c_str(), antenna->antennaCount, antenna->date.c_str(), antenna->dazi, antenna->zen1,
        antenna->zen2, antenna->dzen, antenna->frequencyCount, antenna->validFrom.c_str(),
        antenna->validUntil.c_str(), antenna->sinexCode.c_str()));
    for (const AntexFrequency& block : antenna->frequencies) describe("frequency", block);
    for (const AntexFrequency& block : antenna->frequencyRms) describe("rms", block);
    return true;
  }
  void OnFileFinished() override { lines.push_back("finished"); }
  bool OnError(std::int32_t code) override {
    lines.push_back("error " + std::to_string(code));
    return true;
  }

  void describe(const char* kind, const AntexFrequency& block) {
    std::string text = platform::text::crtFormat("  %s system %d number %u neu %.2f %.2f %.2f noazi %zu", kind,
                                                 static_cast<int>(block.satelliteSystem), block.frequency, block.north,
                                                 block.east, block.up, block.noAzimuth.size());
    // front and back may only be taken from a filled list, so an empty one prints its size alone.
    if (!block.noAzimuth.empty())
      text += platform::text::crtFormat(" [%.2f..%.2f]", block.noAzimuth.front(), block.noAzimuth.back());
    text += platform::text::crtFormat(" rows %zu", block.azimuthRows.size());
    if (!block.azimuthRows.empty()) {
      const AntexAzimuthRow& last = block.azimuthRows.back();
      text += platform::text::crtFormat(" last %.1f with %zu [%.2f..%.2f]", last.azimuth, last.values.size(),
                                        last.values.front(), last.values.back());
    }
    lines.push_back(text);
  }

  // Grows over every read with this listener; a test that reads more than once must clear it in
  // between.
  std::vector<std::string> lines;
  bool acceptHeader = true;
};

// Pads or cuts the content to 60 characters, so the label always starts in column 61. Contents
// longer than that lose their end without notice.
std::string labelled(const std::string& content, const std::string& label) {
  std::string line = content;
  line.resize(60, ' ');
  return line + label + "\n";
}

// Fixed columns again: a version of three characters, such as "1.3", keeps the G in column 21. In
// the transcript G shows as system 0 and R as pcv 1.
std::string header(const char* version = "1.3") {
  return labelled(std::string("     ") + version + "            G", "ANTEX VERSION / SYST") +
         labelled("R                   REFERENCE ANT", "PCV TYPE / REFANT") + labelled("", "END OF HEADER");
}

// Holds one frequency block and leaves out the optional records, so method, agency, dates and
// count stay empty or 0 in the transcript. Zenith 0 to 10 in steps of 5 calls for exactly three
// NOAZI values, and a DAZI of 0 means that no azimuth rows follow.
std::string simpleAntenna(const char* type) {
  return labelled("", "START OF ANTENNA") + labelled(type, "TYPE / SERIAL NO") + labelled("     0.0", "DAZI") +
         labelled("     0.0  10.0   5.0", "ZEN1 / ZEN2 / DZEN") + labelled("   G01", "START OF FREQUENCY") +
         labelled("      1.00      2.00      3.00", "NORTH / EAST / UP") + "   NOAZI    0.10    0.20    0.30\n" +
         labelled("   G01", "END OF FREQUENCY") + labelled("", "END OF ANTENNA");
}

// Neighbouring literals without a comma between them form one entry. The sizes follow from the
// grid: zenith 0 to 90 by 5 gives 19 values, and azimuth 0 to 360 by 5 gives 73 rows, both ends
// included. The second antenna has dazi 0.0 and therefore no rows.
const std::vector<std::string> kFixtureTranscript = {
    "error 6",
    "header 1.4 system 3 pcv 0 ref ''",
    "antenna 1 'TRM59800.00     NONE' '' method 'ROBOT' agency 'Geo++ GmbH' count 5 date '01-MAR-10' dazi 5.0 zen "
    "0.0 90.0 5.0 freqs 2 from '2010     3     1     0     0    0.0000000' until '2030    12    31    23    59   "
    "59.9999999' sinex 'IGS08_1600'",
    "  frequency system 0 number 1 neu 1.10 0.50 66.20 noazi 19 [1.00..1.18] rows 73 last 360.0 with 19 [1.36..1.54]",
    "  frequency system 0 number 2 neu 0.30 -0.70 57.40 noazi 19 [2.00..2.18] rows 73 last 360.0 with 19 "
    "[2.36..2.54]",
    "  rms system 0 number 1 neu 0.10 0.10 0.20 noazi 19 [0.05..0.05] rows 73 last 360.0 with 19 [0.06..0.06]",
    "antenna 2 'AOAD/M_T        NONE' '' method 'COPIED FROM AOAD/M_B' agency 'NGS' count 0 date '29-JAN-08' dazi "
    "0.0 zen 0.0 90.0 5.0 freqs 1 from '' until '' sinex ''",
    "  frequency system 4 number 1 neu 0.60 -0.40 91.20 noazi 19 [0.25..0.25] rows 0",
    "finished",
};

class AntexReaderTest : public ::testing::Test {
 protected:
  // Reads text through a file and returns Read's result; the transcript is in listener.
  bool read(const std::string& text) {
    const std::string path = dir.write("antenna.atx", text);
    // A new reader for each call, so no error code or antenna index carries over from one text to
    // the next.
    CAntexReader reader;
    reader.AddListener(&listener);
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function returning
    // void.
    EXPECT_TRUE(reader.OpenInputFile(path));
    const bool result = reader.Read();
    // Closing must still succeed after Read, including a Read that failed, so the reader may not
    // close the file by itself.
    EXPECT_TRUE(reader.CloseInputFile());
    return result;
  }

  testsupport::TempDir dir;
  Transcript listener;
};

TEST_F(AntexReaderTest, TheFixtureGivesTheExpectedTranscript) {
  CAntexReader reader;
  reader.AddListener(&listener);
  ASSERT_TRUE(reader.OpenInputFile(testsupport::testdataPath("gnss/antex/fixture.atx")));
  EXPECT_TRUE(reader.Read());
  EXPECT_EQ(listener.lines, kFixtureTranscript);
  // Code 6 was reported before the header, and the successful read after it must not reset the
  // code.
  EXPECT_EQ(reader.GetErrorCode(), CAntexReader::kErrorVersion) << "a version warning stays";
}

TEST_F(AntexReaderTest, CrLfLinesReadLikeLfLines) {
  std::string original;
  ASSERT_TRUE(platform::fs::readFile(testsupport::testdataPath("gnss/antex/fixture.atx"), original).ok);
  // Converts the same fixture to CR LF, so that the line ends are the only difference from the
  // test above.
  EXPECT_TRUE(read(platform::text::toCrLf(original)));
  EXPECT_EQ(listener.lines, kFixtureTranscript);
}

struct FailureCase {
  const char* name;
  std::string text;
  bool result;
  std::vector<std::string> transcript;
};

TEST_F(AntexReaderTest, FailuresAndEndsBehaveAsTheFormatRulesSay) {
  const std::string antenna = simpleAntenna("RECEIVER A");
  // The block's frequency count is 0 here although one block follows: simpleAntenna has no record
  // that states the number.
  const std::string antennaLine =
      "antenna 1 'RECEIVER A' '' method '' agency '' count 0 date '' dazi 0.0 zen 0.0 10.0 5.0 freqs 0 from '' until '' "
      "sinex ''";
  const std::string block = "  frequency system 0 number 1 neu 1.00 2.00 3.00 noazi 3 [0.10..0.30] rows 0";
  const std::string headerLine = "header 1.3 system 0 pcv 1 ref 'REFERENCE ANT'";
  // Each case gives the text, the result of Read and the full transcript. An error before END OF
  // HEADER leaves no header line, since the header is handed over only when complete. A short line
  // ends the data well only directly behind an antenna; with a comment in between it is an error.
  // The satellite case shows that the skipped antenna is not reported and that the next one still
  // gets index 1.
  const std::vector<FailureCase> cases = {
      {"an unlabelled header line is code 1", labelled("     1.2", "ANTEX VERSION / SYST") + "no label here\n", false,
       {"error 1"}},
      {"a file without END OF HEADER reports the current code 0", labelled("x", "COMMENT"), false, {"error 0"}},
      {"a field cut from too short a line is code 1, reported twice", "A PCV TYPE / REFANT\n", false,
       {"error 1", "error 1"}},
      {"an antenna inside an antenna is code 3",
       header() + labelled("", "START OF ANTENNA") + labelled("", "START OF ANTENNA"), false,
       {headerLine, "error 3"}},
      {"a frequency block closed as RMS is code 4",
       header() + labelled("", "START OF ANTENNA") + labelled("   G01", "START OF FREQUENCY") +
           labelled("   G01", "END OF FREQ RMS"),
       false, {headerLine, "error 4"}},
      {"a new start inside a frequency block is code 4",
       header() + labelled("", "START OF ANTENNA") + labelled("   G01", "START OF FREQ RMS") +
           labelled("   G01", "START OF FREQUENCY"),
       false, {headerLine, "error 4"}},
      {"a file ending inside an antenna fails without a report",
       header() + labelled("", "START OF ANTENNA") + labelled("RECEIVER A", "TYPE / SERIAL NO"), false, {headerLine}},
      {"a short line right after an antenna ends the data", header() + antenna + "\n" + "anything after\n", true,
       {headerLine, antennaLine, block, "finished"}},
      {"a short line after a comment between antennas is code 1",
       header() + antenna + labelled("between", "COMMENT") + "\n", false, {headerLine, antennaLine, block, "error 1"}},
      {"a satellite antenna uses up no index",
       header() + simpleAntenna("BLOCK IIR-M") + antenna, true, {headerLine, antennaLine, block, "finished"}},
      {"a version below 1.1 is code 6 and reading goes on", header("1.0") + antenna, true,
       {"error 6", "header 1.0 system 0 pcv 1 ref 'REFERENCE ANT'", antennaLine, block, "finished"}},
  };
  for (const FailureCase& c : cases) {
    // The listener is shared by all cases, so lines from the case before would otherwise spoil the
    // comparison.
    listener.lines.clear();
    EXPECT_EQ(read(c.text), c.result) << c.name;
    EXPECT_EQ(listener.lines, c.transcript) << c.name;
  }
}

TEST_F(AntexReaderTest, AListenerThatRefusesTheHeaderStopsTheReading) {
  listener.acceptHeader = false;
  EXPECT_FALSE(read(header() + simpleAntenna("RECEIVER A")));
  // Just the header line: after the refusal neither an antenna, an error nor the finish is
  // reported.
  EXPECT_EQ(listener.lines.size(), 1u);
}

TEST_F(AntexReaderTest, ACopyGetsNoFileAndTheOriginalKeepsReading) {
  const std::string path = dir.write("antenna.atx", header() + simpleAntenna("RECEIVER A"));
  CAntexReader reader;
  reader.AddListener(&listener);
  ASSERT_TRUE(reader.OpenInputFile(path));
  {
    // The copies live in an inner scope, so their destructors run before the original reads. If
    // they shared its file, closing it there would make the Read below fail.
    CAntexReader copy(reader);
    // False means that there was no file to close, which shows that the copy did not take one
    // over.
    EXPECT_FALSE(copy.CloseInputFile());
    CAntexReader assigned;
    assigned = reader;
    EXPECT_FALSE(assigned.CloseInputFile());
  }
  EXPECT_TRUE(reader.Read());
  EXPECT_EQ(listener.lines.back(), "finished");
}

TEST_F(AntexReaderTest, OnlyRegularFilesOpen) {
  CAntexReader reader;
  EXPECT_FALSE(reader.OpenInputFile(dir.path()));
  EXPECT_FALSE(reader.OpenInputFile(dir.file("missing.atx")));
  const std::string fifo = dir.file("pipe.atx");
  // Must be fatal: without the FIFO the next expectation would pass merely because the path is
  // missing.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(reader.OpenInputFile(fifo)) << "a FIFO without a writer must neither open nor block";
  // All three opens failed on the same reader, so Read has nothing to work on and must say so.
  EXPECT_FALSE(reader.Read()) << "no file";
}

}  // namespace

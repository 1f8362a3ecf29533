/*
 * CIONEXReader reads ionosphere map files and reports the header, each map and the end of the file
 * to a listener. The Dump listener turns these calls into text lines, which are compared with the
 * output of a Python parser for two sample files and with fixed lines for small generated ones.
 * SmallFile builds such a file with parts that a test can replace, so that one error sits at a
 * known line. Further tests cover damaged input, the order of Open, AddListener and Scan, and
 * copies of the reader.
 */
#include "Components/Brevin/qc/IONEXReader.h"
#include "Components/Brevin/qc/tests/ScriptOutput.h"

#include "platform/fs/AtomicSave.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/TextLines.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Numbers are written without leading zeros, as in "2022 1 2 0 0 0", because the lines are
// compared as text with those of the script. Rounding keeps a second stored slightly too low from
// losing 1.
std::string epochText(const mjd::time& time) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double seconds = 0;
  time.GetAsDate(year, month, day, hour, minute, seconds);
  return platform::text::crtFormat("%d %d %d %d %d %d", year, month, day, hour, minute,
                                   static_cast<int>(std::lround(seconds)));
}

// Writes every call in the form of ionex_dump.py.
class Dump : public IIONEXNotificationComplete {
 public:
  bool OnHeader(_IONEXHeader& h) override {
    const auto add = [this](const std::string& line) { lines.push_back(line); };
    add("version " + h.version);
    add("fileType " + h.fileType);
    add("satelliteSystem " + h.satelliteSystem);
    add("program " + h.program);
    add("runBy " + h.runBy);
    add("date " + h.date);
    add("firstEpoch " + epochText(h.firstEpoch));
    add("lastEpoch " + epochText(h.lastEpoch));
    add(platform::text::crtFormat("interval %d", h.interval));
    add(platform::text::crtFormat("mapCount %d", h.mapCount));
    add("mapFunction " + h.mapFunction);
    // Floating-point fields have exactly four decimals, so both programs give the same text for
    // the same value.
    add(platform::text::crtFormat("elevationCutoff %.4f", h.elevationCutoff));
    add("observablesUsed " + h.observablesUsed);
    add(platform::text::crtFormat("stationCount %d", h.stationCount));
    add(platform::text::crtFormat("satelliteCount %d", h.satelliteCount));
    add(platform::text::crtFormat("baseRadius %.4f", h.baseRadius));
    add(platform::text::crtFormat("mapDimension %d", h.mapDimension));
    add(platform::text::crtFormat("hgt %.4f %.4f %.4f", h.hgt1, h.hgt2, h.dhgt));
    add(platform::text::crtFormat("lat %.4f %.4f %.4f", h.lat1, h.lat2, h.dlat));
    add(platform::text::crtFormat("lon %.4f %.4f %.4f", h.lon1, h.lon2, h.dlon));
    add(platform::text::crtFormat("exponent %d", h.exponent));
    add(platform::text::crtFormat("aux %zu", h.auxData.size()));
    for (const IONEXAuxRecord& record : h.auxData)
      add(platform::text::crtFormat("%s %.4f %.4f", record.name.c_str(), record.bias, record.rms));
    return true;
  }
  // Writes one line with time and grid size, then one line per latitude row with the values
  // separated by single blanks.
  bool OnEpoche(_Epoche& epoch) override {
    lines.push_back(platform::text::crtFormat("map %s %d %d", epochText(epoch.time).c_str(), epoch.latitudeCount,
                                              epoch.longitudeCount));
    for (const std::vector<std::int32_t>& row : epoch.grid) {
      std::string text;
      for (std::int32_t value : row) text += (text.empty() ? "" : " ") + std::to_string(value);
      lines.push_back(text);
    }
    ++maps;
    return true;
  }
  bool OnFileFinished() override {
    // This mark is the last line after a complete scan. Its absence shows that a damaged file was
    // not reported as finished.
    lines.push_back("finished");
    return true;
  }

  std::vector<std::string> lines;
  int maps = 0;
};

std::vector<std::string> pythonParse(const std::string& path) {
  return platform::text::splitLines(qctest::runScript("ionex_dump.py", path));
}

// Reports the first line that differs instead of two listings of thousands of lines.
void expectSameLines(const std::vector<std::string>& actual, const std::vector<std::string>& expected,
                     const std::string& what) {
  // Only the common length is compared here, so a shorter listing is not read past its end. The
  // size check below catches lines that are missing or extra.
  for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
    if (actual[i] != expected[i]) {
      ADD_FAILURE() << what << ": line " << i + 1 << " is\n" << actual[i] << "\nexpected\n" << expected[i];
      return;
    }
  }
  EXPECT_EQ(actual.size(), expected.size()) << what;
}

std::string readText(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(platform::fs::readFile(path, bytes).ok) << path;
  return bytes;
}

// The label must begin after 60 characters. The resize pads shorter content and would cut longer
// content, so the label keeps its place either way.
std::string labelled(const std::string& content, const std::string& label) {
  std::string line = content;
  line.resize(60, ' ');
  return line + label + "\n";
}

// A small file: 3 latitudes by the given longitudes, optional header lines chosen by the test.
struct SmallFile {
  int longitudes = 10;
  std::string dlat = "  -5.0";
  std::string dimension = "     2";
  std::string optional = labelled("    12", "# OF SATELLITES");
  std::string exponent;
  std::string aux;

  std::string text() const {
    std::string t = labelled("     1.0            IONOSPHERE MAPS     GPS", "IONEX VERSION / TYPE");
    t += labelled("TESTPGM             TESTER              01-JAN-22 00:00", "PGM / RUN BY / DATE");
    t += labelled("a description", "DESCRIPTION");
    t += labelled("  2022     1     2     0     0     0", "EPOCH OF FIRST MAP");
    t += labelled("  2022     1     2     0     0     0", "EPOCH OF LAST MAP");
    t += labelled("     0", "INTERVAL");
    t += labelled("     1", "# OF MAPS IN FILE");
    t += labelled("  COSZ", "MAPPING FUNCTION");
    t += labelled("    10.0", "ELEVATION CUTOFF");
    t += labelled("GPS", "OBSERVABLES USED");
    t += optional;
    t += labelled("  6371.0", "BASE RADIUS");
    t += labelled(dimension, "MAP DIMENSION");
    t += labelled("   450.0 450.0   0.0", "HGT1 / HGT2 / DHGT");
    // From 10.0 to 0.0 in steps of -5.0 gives the three rows at 10, 5 and 0 that the loop below
    // writes.
    t += labelled("    10.0   0.0" + dlat, "LAT1 / LAT2 / DLAT");
    // The last longitude is one less than the count: 10 values run from 0.0 to 9.0 in steps of
    // 1.0.
    t += labelled(platform::text::crtFormat("     0.0%6.1f   1.0", longitudes - 1.0), "LON1 / LON2 / DLON");
    t += exponent + aux;
    t += labelled("", "END OF HEADER");
    t += labelled("     1", "START OF TEC MAP");
    t += labelled("  2022     1     2     0     0     0", "EPOCH OF CURRENT MAP");
    int value = 0;
    for (int row = 0; row < 3; ++row) {
      t += labelled(platform::text::crtFormat("    %4.1f", 10.0 - row * 5), "LAT/LON1/LON2/DLON/H");
      // A data line holds at most 16 values of 5 characters. With 32 longitudes each row therefore
      // takes two full lines, and with 10 it takes one short line.
      for (int done = 0; done < longitudes;) {
        std::string line;
        // The values count on through the whole map, so a value that is lost or swapped shows up
        // in the comparison.
        for (int i = 0; i < 16 && done < longitudes; ++i, ++done) line += platform::text::crtFormat("%5d", value++);
        t += line + "\n";
      }
    }
    t += labelled("     1", "END OF TEC MAP");
    return t;
  }
};

class IONEXReaderTest : public ::testing::Test {
 protected:
  // The reader lives only in this call, so its error text is copied out. If Open fails, the error
  // member keeps its previous content. The dump is not cleared here: a test that scans more than
  // once has to reset it first.
  bool scan(const std::string& path) {
    CIONEXReader reader;
    reader.AddListener(&dump);
    if (!reader.Open(path)) return false;
    const bool result = reader.Scan();
    error = reader.GetError();
    return result;
  }

  testsupport::TempDir dir;
  Dump dump;
  std::string error;
};

TEST_F(IONEXReaderTest, SampleFilesWithLfAndCrLfEqualThePythonParse) {
  for (const char* name : {"CKMG0020.22I", "CKMG0090.21I"}) {
    const std::string sample = testsupport::testdataPath(std::string("gnss/ionex/") + name);
    const std::vector<std::string> expected = pythonParse(sample);
    // A file has 25 maps of 71 rows each, so the script must print more than 1775 lines. An empty
    // or broken script output stops the test here.
    ASSERT_GT(expected.size(), 25u * 71u) << name;
    // The same content with CR LF must give the same result, so both versions are compared with
    // the one listing of the original.
    const std::string crlf = dir.write(std::string("crlf_") + name, platform::text::toCrLf(readText(sample)));
    for (const std::string& path : {sample, crlf}) {
      dump = Dump();
      EXPECT_TRUE(scan(path)) << path << ": " << error;
      EXPECT_TRUE(error.empty()) << error;
      EXPECT_EQ(dump.maps, 25) << path;
      // Each sample has only one of the two dates, so the sum of both counts is 1 in either case.
      // It also checks the grid size of 71 latitudes by 73 longitudes.
      EXPECT_EQ(std::count(dump.lines.begin(), dump.lines.end(), std::string("map 2022 1 2 0 0 0 71 73")) +
                    std::count(dump.lines.begin(), dump.lines.end(), std::string("map 2021 1 9 0 0 0 71 73")),
                1)
          << path;
      expectSameLines(dump.lines, expected, path);
    }
  }
}

struct DamageCase {
  const char* name;
  std::string text;
  std::string errorStart;  // "<file> line <n>: " is prefixed by the test
  int maps;  // maps handed on before the failure; -1: not even the header
};

TEST_F(IONEXReaderTest, DamagedFilesFailNamingTheLineAndStopTheListeners) {
  const std::string sample = readText(testsupport::testdataPath("gnss/ionex/CKMG0020.22I"));
  std::vector<std::string> lines = platform::text::splitLines(sample);
  // Line 470 lies in the second map: its data line loses its last value.
  std::vector<std::string> cut = lines;
  ASSERT_EQ(cut[469].size(), 80u);
  cut[469].resize(77);
  std::string cutText;
  for (const std::string& line : cut) cutText += line + "\n";

  SmallFile zeroStep;
  zeroStep.dlat = "   0.0";
  SmallFile threeD;
  threeD.dimension = "     3";
  SmallFile wrongOrder;
  wrongOrder.optional = labelled("  6371.0", "BASE RADIUS");
  SmallFile hugeGrid;
  hugeGrid.dlat = "-0.001";
  const std::string small = SmallFile().text();
  std::string letters = small;
  letters.replace(letters.find("    0    1    2"), 15, "    0    x    2");
  const std::size_t lastDataLine = small.rfind('\n', small.rfind('\n', small.size() - 2) - 1) + 1;
  // Errors in the header give -1, because the listener is called only after the whole header has
  // been read. Errors in the first map give 0, and the cut line in the second map gives 1.
  const std::vector<DamageCase> cases = {
      {"a cut data line", cutText, "line 470: 16 values of 5 columns expected, the line is cut after 77 characters",
       1},
      {"DLAT 0", zeroStep.text(), "line 15: an increment of 0 gives no grid", -1},
      {"MAP DIMENSION 3", threeD.text(), "line 13: map dimension 3: only 2-D maps are read", -1},
      {"a header line out of place", wrongOrder.text(), "line 12: expected \"MAP DIMENSION\", found \"BASE RADIUS\"",
       -1},
      {"a grid above 1000 rows", hugeGrid.text(), "line 18: a grid of 1001 x 10 values is outside 1 to 1000 per axis",
       0},
      {"the file ends inside a map", small.substr(0, lastDataLine), "line 25: the file ends inside a TEC map", 0},
      {"a value that is not a number", letters, "line 21: value 2 is not an integer", 0},
  };
  for (const DamageCase& c : cases) {
    dump = Dump();
    const std::string path = dir.write("damaged.22i", c.text);
    EXPECT_FALSE(scan(path)) << c.name;
    // Only the beginning of the message is compared. It must name the file and the line before the
    // reason.
    EXPECT_EQ(error.rfind(path + " " + c.errorStart, 0), 0u) << c.name << ": " << error;
    // The mark -1 also means that no map arrived, so it is raised to 0 for this comparison.
    EXPECT_EQ(dump.maps, std::max(c.maps, 0)) << c.name;
    const bool headerSeen = !dump.lines.empty();
    EXPECT_EQ(headerSeen, c.maps >= 0) << c.name;
    EXPECT_TRUE(dump.lines.empty() || dump.lines.back() != "finished") << c.name;
  }
}

TEST_F(IONEXReaderTest, SmallGridsOptionalLinesAndAuxiliaryData) {
  SmallFile file;
  file.longitudes = 10;
  // The comment line between the bias records must be skipped without ending the block, so three
  // records are expected.
  file.aux = labelled("DIFFERENTIAL CODE BIASES", "START OF AUX DATA") + labelled("   G01    -1.234     0.010", "PRN / BIAS / RMS") +
             labelled("a comment", "COMMENT") + labelled("   G02     2.500     0.020", "PRN / BIAS / RMS") +
             labelled("   R03     0.000     0.030", "PRN / BIAS / RMS") + labelled("DIFFERENTIAL CODE BIASES", "END OF AUX DATA");
  EXPECT_TRUE(scan(dir.write("ten.22i", file.text()))) << error;
  const std::vector<std::string> expectedTail = {
      "exponent 0", "aux 3", "G01 -1.2340 0.0100", "G02 2.5000 0.0200", "R03 0.0000 0.0300", "map 2022 1 2 0 0 0 3 10",
      "0 1 2 3 4 5 6 7 8 9", "10 11 12 13 14 15 16 17 18 19", "20 21 22 23 24 25 26 27 28 29", "finished"};
  // This check has to stop the test first: with fewer lines the iterator below would point before
  // the start of the vector.
  ASSERT_GE(dump.lines.size(), expectedTail.size());
  EXPECT_EQ(std::vector<std::string>(dump.lines.end() - static_cast<long>(expectedTail.size()), dump.lines.end()),
            expectedTail);
  // The file has no line for the stations, and -1 tells this apart from a count of 0. A missing
  // exponent, in contrast, is reported as 0 in the tail above.
  EXPECT_EQ(dump.lines[13], "stationCount -1");
  EXPECT_EQ(dump.lines[14], "satelliteCount 12");
  EXPECT_EQ(dump.lines[10], "mapFunction COSZ");

  dump = Dump();
  SmallFile wide;
  // With 32 longitudes the third row starts at 2 * 32 = 64, which shows that both data lines of a
  // row are joined.
  wide.longitudes = 32;
  wide.exponent = labelled("    -1", "EXPONENT");
  EXPECT_TRUE(scan(dir.write("wide.22i", wide.text()))) << error;
  ASSERT_EQ(dump.maps, 1);
  // The last line is "finished", so the one before it is the last row of the map.
  EXPECT_EQ(dump.lines[dump.lines.size() - 2].substr(0, 12), "64 65 66 67 ");
  EXPECT_NE(std::find(dump.lines.begin(), dump.lines.end(), "exponent -1"), dump.lines.end());
}

TEST_F(IONEXReaderTest, ScanNeedsAListenerAFileAndARewind) {
  const std::string path = dir.write("ten.22i", SmallFile().text());
  CIONEXReader reader;
  // A null listener is refused, so the reader still has none when ScanHeader is tried below.
  EXPECT_FALSE(reader.AddListener(nullptr));
  ASSERT_TRUE(reader.Open(path));
  EXPECT_FALSE(reader.ScanHeader()) << "no listener";
  reader.AddListener(&dump);
  // The call without a listener must not have moved the position, since this one succeeds on the
  // same open file.
  EXPECT_TRUE(reader.ScanHeader()) << reader.GetError();
  EXPECT_EQ(dump.maps, 0);
  EXPECT_FALSE(reader.Scan()) << "the position stands after the header";
  // Closing and opening again brings the position back to the start. The listener stays
  // registered, as the next Scan succeeds without adding it again.
  reader.Close();
  ASSERT_TRUE(reader.Open(path));
  EXPECT_TRUE(reader.Scan()) << reader.GetError();
  // The dump was not reset, so a count of 1 also shows that the failed Scan handed on no map.
  EXPECT_EQ(dump.maps, 1);
}

TEST_F(IONEXReaderTest, OnlyRegularNonEmptyFilesOpenAndACopyHasNoFile) {
  CIONEXReader reader;
  EXPECT_FALSE(reader.Open(dir.path()));
  EXPECT_FALSE(reader.Open(dir.write("empty.22i", "")));
  const std::string fifo = dir.file("pipe.22i");
  // As nobody writes to this FIFO, a reader that simply opened it would block the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(reader.Open(fifo));

  ASSERT_TRUE(reader.Open(dir.write("ten.22i", SmallFile().text())));
  reader.AddListener(&dump);
  {
    CIONEXReader copy(reader);
    EXPECT_FALSE(copy.Scan()) << "a copy has no file";
    // A scan without a file must also leave a reason in the error text, not just return false.
    EXPECT_FALSE(copy.GetError().empty());
  }
  EXPECT_TRUE(reader.Scan()) << "the original keeps its file: " << reader.GetError();
}

}  // namespace

/*
 * CDCBRead scans text files with code bias tables and hands the result to listeners; here a
 * Collector copies what it receives. Installed rtklib files are compared with an independent parse
 * by a Python script, and small generated files cover the edge cases of date, table and line ends.
 * A reader must be opened and given a listener before Scan can succeed. A failed scan delivers
 * nothing.
 */
#include "Components/Brevin/qc/DCBRead.h"
#include "Components/Brevin/qc/tests/ScriptOutput.h"

#include "platform/text/Numbers.h"
#include "platform/text/TextLines.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Keeps a copy of what the reader hands on.
class Collector : public IDCBNotifications {
 public:
  // The values are copied because the pointers lead into data owned by the caller. The getters
  // return 0 on success and 1 when the pointer for the values is null.
  bool OnDcbData(CDcbDataContainer& data) override {
    ++calls;
    data.GetSystemType(&systemType);
    float* values = nullptr;
    std::int32_t count = 0;
    EXPECT_EQ(data.GetBiases(&values, &count), 0);
    // The arrays are indexed by PRN from 1 to 32, so they have 33 entries and entry 0 stays
    // unused.
    EXPECT_EQ(count, 33);
    biases.assign(values, values + count);
    EXPECT_EQ(data.GetBiasRms(&values, &count), 0);
    rms.assign(values, values + count);
    EXPECT_EQ(data.GetBiases(nullptr, &count), 1);
    data.GetValidity(from, until);
    return true;
  }

  int calls = 0;
  std::int32_t systemType = -1;
  std::vector<float> biases;
  std::vector<float> rms;
  CGPSTime from;
  CGPSTime until;
};

// Seconds are rounded, not cut: a time stored as 58.9999999 s would otherwise print as 58 and miss
// the expected 59.
std::string dateText(const CGPSTime& time) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double seconds = 0;
  time.GetAsDate(year, month, day, hour, minute, seconds);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute,
                static_cast<int>(std::lround(seconds)));
  return text;
}

// Tries the folders in order and returns the first regular file. An empty result means not found,
// which the caller turns into a skipped test.
std::string installedDcbFile(const char* name) {
  for (const char* folder : {"/usr/share/rtklib", "/usr/share/rtklib/data", "/usr/share/doc/rtklib"}) {
    const std::string path = std::string(folder) + "/" + name;
    if (std::filesystem::is_regular_file(path)) return path;
  }
  return {};
}

// The system word, the date and the table of dcb_table.py.
struct ScriptTable {
  std::string system;
  // Value and RMS stay text, so that the test can convert them in the same way as it expects of
  // the reader.
  std::map<int, std::pair<std::string, std::string>> values;
};

ScriptTable scriptTable(const std::string& path) {
  const std::string output = qctest::runScript("dcb_table.py", path);
  ScriptTable table;
  for (const std::string& line : platform::text::splitLines(output)) {
    if (line.rfind("system ", 0) == 0) {
      // The word follows "system ", which is 7 characters long.
      table.system = line.substr(7);
    } else if (line.rfind("date ", 0) != 0) {
      char value[32], rms[32];
      int prn = 0;
      // The width 31 leaves room for the terminating null in the 32-byte buffers. Lines without
      // all three fields are ignored.
      if (std::sscanf(line.c_str(), "%d %31s %31s", &prn, value, rms) == 3) table.values[prn] = {value, rms};
    }
  }
  return table;
}

TEST(DCBRead, InstalledSolutionFilesGiveTheirTablesAndValidity) {
  struct Case {
    const char* name;
    std::int32_t systemType;
    const char* systemWord;
  };
  for (const Case& c : {Case{"P1C12011.DCB", 1, "GPS"}, Case{"P1P22011.DCB", 2, "GNSS"}}) {
    const std::string path = installedDcbFile(c.name);
    // GTEST_SKIP leaves the whole test function, so if the first file is missing the second one is
    // not checked either.
    if (path.empty()) GTEST_SKIP() << c.name << " not found: the Debian package rtklib (scripts/bootstrap) installs it";
    const ScriptTable table = scriptTable(path);
    EXPECT_EQ(table.system, c.systemWord) << c.name;
    // Without this check an empty script output would turn each comparison below into "must be
    // NaN" and hide the real cause.
    ASSERT_FALSE(table.values.empty()) << c.name;

    Collector collector;
    CDCBRead reader;
    ASSERT_TRUE(reader.Open(path.c_str())) << path;
    // The type given here is P1C1 for both files, also for the P1P2 one: it does not filter what
    // the listener gets.
    reader.RegisterNotificationListener(&collector, eDCBTypeP1C1);
    ASSERT_TRUE(reader.Scan()) << c.name;
    EXPECT_EQ(collector.calls, 1);
    EXPECT_EQ(collector.systemType, c.systemType) << c.name;
    EXPECT_EQ(dateText(collector.from), "2020-12-04 00:00:00") << c.name;
    // The validity runs from the start of the date in the first line to the end of the third day
    // after it: 4 December gives 7 December, 23:59:59.
    EXPECT_EQ(dateText(collector.until), "2020-12-07 23:59:59") << c.name;
    ASSERT_EQ(collector.biases.size(), 33u);
    EXPECT_TRUE(std::isnan(collector.biases[0]));
    for (int prn = 1; prn <= 32; ++prn) {
      const auto found = table.values.find(prn);
      if (found == table.values.end()) {
        EXPECT_TRUE(std::isnan(collector.biases[prn])) << c.name << " PRN " << prn;
        EXPECT_TRUE(std::isnan(collector.rms[prn])) << c.name << " PRN " << prn;
      } else {
        // Both sides start from the same decimal text and are narrowed to float, so exact equality
        // is expected and no tolerance is needed.
        EXPECT_EQ(collector.biases[prn], static_cast<float>(platform::text::crtAtof(found->second.first)))
            << c.name << " PRN " << prn;
        EXPECT_EQ(collector.rms[prn], static_cast<float>(platform::text::crtAtof(found->second.second)))
            << c.name << " PRN " << prn;
      }
    }
  }
}

// The date must begin at index 65. With "GPS" the text is 37 characters long, so 28 blanks are
// added before the date.
std::string firstLine(const std::string& word, const std::string& date) {
  std::string line = "CODE'S MONTHLY " + word + " P1-C1 DCB SOLUTION";
  line.resize(65, ' ');
  return line + date + "\n";
}

// The line of stars separates the titles from the values. Two cases below show that a scan fails
// without it, or when nothing follows it.
const std::string kTable = "PRN / STATION NAME        VALUE (NS)  RMS (NS)\n***   ****************    *****.***   *****.***\n";

// The texts from and until stay empty for a case that must fail, as they are not compared then.
struct EdgeCase {
  const char* name;
  std::string text;
  bool result;
  std::string from;
  std::string until;
  std::map<int, float> biases;  // every other PRN must be NaN
};

TEST(DCBRead, EdgeCasesOfDateTableAndLines) {
  const std::string g5 = "G05                           1.130       0.009\n";
  // A two-digit year is added to 2000, so 07 gives 2007 while 2007 would give 4007 and is refused.
  // In the case with PRN 33, G05 appears twice and 2.5 replaces 1.130, while G07 has no values and
  // stays NaN.
  const std::vector<EdgeCase> cases = {
      {"February date", firstLine("GPS", "01-FEB-07 06:46") + kTable + g5, true, "2007-02-01 00:00:00",
       "2007-02-04 23:59:59", {{5, 1.130f}}},
      {"month in small letters", firstLine("GPS", "01-Feb-07 06:46") + kTable + g5, false, "", "", {}},
      {"a four-digit year gives 4007", firstLine("GPS", "01-FEB-2007 06:46") + kTable + g5, false, "", "", {}},
      {"a year of twenty digits", firstLine("GPS", "04-FEB-44444444444444444444 06:46") + kTable + g5, false, "", "",
       {}},
      {"day 32", firstLine("GPS", "32-JAN-07 06:46") + kTable + g5, false, "", "", {}},
      {"an unknown system word", firstLine("GLO", "01-FEB-07 06:46") + kTable + g5, false, "", "", {}},
      {"a first line too short for the date", "CODE'S MONTHLY GPS\n" + kTable + g5, false, "", "", {}},
      {"PRN 33 is skipped, a later line for a PRN wins",
       firstLine("GPS", "01-FEB-07") + kTable + "G33    5.0   0.1\n" + g5 + "G05    2.5   0.5\n" + "G07\n", true,
       "2007-02-01 00:00:00", "2007-02-04 23:59:59", {{5, 2.5f}}},
      {"an empty line does not hide the next line", firstLine("GPS", "01-FEB-07") + kTable + "\n" + g5 + "\r\n", true,
       "2007-02-01 00:00:00", "2007-02-04 23:59:59", {{5, 1.130f}}},
      {"CR LF lines", platform::text::toCrLf(firstLine("GPS", "01-FEB-07") + kTable + g5), true,
       "2007-02-01 00:00:00", "2007-02-04 23:59:59", {{5, 1.130f}}},
      {"no line begins with a star", firstLine("GPS", "01-FEB-07") + g5, false, "", "", {}},
      {"nothing after the star line", firstLine("GPS", "01-FEB-07") + "***", false, "", "", {}},
  };
  testsupport::TempDir dir;
  for (const EdgeCase& c : cases) {
    // Collectors and reader are new for each case, so the call counts start at 0 and nothing is
    // left over from the case before.
    Collector first;
    Collector second;
    CDCBRead reader;
    ASSERT_TRUE(reader.Open(dir.write("case.DCB", c.text).c_str())) << c.name;
    reader.RegisterNotificationListener(&first, eDCBTypeP1C1);
    reader.RegisterNotificationListener(&second, eDCBTypeP1P2);
    EXPECT_EQ(reader.Scan(), c.result) << c.name;
    // A listener is called once after a good scan and not at all after a bad one, so it never sees
    // a partial table.
    EXPECT_EQ(first.calls, c.result ? 1 : 0) << c.name;
    EXPECT_EQ(second.calls, first.calls) << c.name << ": both listeners, whatever their type";
    // This must come before the table checks: after a failed scan the bias vector is empty, and
    // indexing it would be undefined behaviour.
    if (!c.result) continue;
    EXPECT_EQ(dateText(first.from), c.from) << c.name;
    EXPECT_EQ(dateText(first.until), c.until) << c.name;
    EXPECT_EQ(second.biases.size(), first.biases.size()) << c.name;
    for (int prn = 0; prn < 33; ++prn) {
      const auto found = c.biases.find(prn);
      if (found == c.biases.end()) {
        EXPECT_TRUE(std::isnan(first.biases[prn])) << c.name << " PRN " << prn;
      } else {
        EXPECT_EQ(first.biases[prn], found->second) << c.name << " PRN " << prn;
      }
    }
  }
}

TEST(DCBRead, ScanNeedsAListenerAndARegularFile) {
  testsupport::TempDir dir;
  const std::string path = dir.write("ok.DCB", firstLine("GPS", "01-FEB-07") + kTable + "G01  1.0  0.1\n");
  CDCBRead reader;
  ASSERT_TRUE(reader.Open(path.c_str()));
  // The same reader scans successfully further down without being opened again, so this refusal
  // must leave it usable.
  EXPECT_FALSE(reader.Scan()) << "no listener";
  Collector collector;
  reader.RegisterNotificationListener(&collector, eDCBTypeP1C1);
  {
    CDCBRead copy(reader);
    EXPECT_FALSE(copy.Scan()) << "a copy has no file";
  }
  EXPECT_TRUE(reader.Scan()) << "the original keeps its file";
  // One call in total shows that neither the refused scan nor the copy delivered anything.
  EXPECT_EQ(collector.calls, 1);

  CDCBRead other;
  EXPECT_FALSE(other.Open(nullptr));
  EXPECT_FALSE(other.Open(dir.path().c_str()));
  // An empty file is already refused by Open, not only by Scan.
  EXPECT_FALSE(other.Open(dir.write("empty.DCB", "").c_str()));
  const std::string fifo = dir.file("pipe.DCB");
  // Nobody writes to this FIFO, so an ordinary blocking open for reading would wait forever.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(other.Open(fifo.c_str())) << "a FIFO neither opens nor blocks";
}

}  // namespace

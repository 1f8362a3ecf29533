// RTKLIB's convbin reads the observation files we write and writes them back as RINEX 2.10;
// the values it writes back must equal ours to the printed precision. Navigation values are
// checked against the ephemerides they were written from.

#include "Components/Brevin/rinex/RinexFields.h"
#include "Components/Brevin/rinex/RinexWrite.h"
#include "Components/Brevin/rinex/tests/RinexTestModel.h"

#include "platform/process/Clock.h"
#include "platform/process/Launch.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace rinextest;

std::string findConvbin() {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / "convbin";
    if (std::filesystem::exists(candidate)) return candidate.string();
  }
  return {};
}

std::vector<std::string> readLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string column(const std::string& line, std::size_t start, std::size_t width) {
  if (start >= line.size()) return std::string(width, ' ');
  std::string part = line.substr(start, width);
  part.resize(width, ' ');
  return part;
}

struct ObservationField {
  std::string value;  // as printed, without blanks; empty when missing
  char lossOfLock = ' ';
};

struct Epoch {
  std::string time;  // the epoch line's date and time columns
  std::map<std::string, std::map<std::string, ObservationField>> satellites;  // id -> type -> field
};

// Observation epochs of a RINEX 2 file, event records skipped.
std::vector<Epoch> readObservationFile(const std::string& path) {
  const std::vector<std::string> lines = readLines(path);
  std::vector<std::string> types;
  std::size_t at = 0;
  for (; at < lines.size(); ++at) {
    const std::string label = trimmed(column(lines[at], 60, 20));
    if (label == "# / TYPES OF OBSERV") {
      for (std::size_t c = 6; c + 6 <= 60; c += 6) {
        const std::string code = trimmed(column(lines[at], c, 6));
        if (!code.empty()) types.push_back(code);
      }
    }
    if (label == "END OF HEADER") break;
  }
  std::vector<Epoch> epochs;
  for (++at; at < lines.size();) {
    const std::string& head = lines[at++];
    const int flag = std::atoi(column(head, 26, 3).c_str());
    const int count = std::atoi(column(head, 29, 3).c_str());
    if (flag > 1) {
      at += static_cast<std::size_t>(count);
      continue;
    }
    Epoch epoch;
    epoch.time = column(head, 0, 26);
    std::vector<std::string> ids;
    std::string idLine = head;
    for (int i = 0; i < count; ++i) {
      if (i > 0 && i % 12 == 0) idLine = lines[at++];
      std::string id = column(idLine, 32 + 3 * (i % 12), 3);
      if (id[0] == ' ') id[0] = 'G';
      ids.push_back(id);
    }
    for (const std::string& id : ids) {
      std::string line;
      for (std::size_t t = 0; t < types.size(); ++t) {
        if (t % 5 == 0) line = lines[at++];
        const std::string field = column(line, 16 * (t % 5), 16);
        epoch.satellites[id][types[t]] = {trimmed(field.substr(0, 14)), field[14]};
      }
    }
    epochs.push_back(epoch);
  }
  return epochs;
}

// Navigation records of a RINEX 2 file: satellite and epoch columns, then the 29 numbers.
std::vector<std::vector<std::string>> readNavigationFile(const std::string& path) {
  const std::vector<std::string> lines = readLines(path);
  std::size_t at = 0;
  while (at < lines.size() && trimmed(column(lines[at], 60, 20)) != "END OF HEADER") ++at;
  std::vector<std::vector<std::string>> records;
  for (++at; at + 8 <= lines.size(); at += 8) {
    std::vector<std::string> fields = {trimmed(column(lines[at], 0, 2)), column(lines[at], 2, 20)};
    for (int i = 0; i < 3; ++i) fields.push_back(trimmed(column(lines[at], 22 + 19 * i, 19)));
    for (int l = 1; l < 8; ++l) {
      for (int i = 0; i < 4; ++i) fields.push_back(trimmed(column(lines[at + l], 3 + 19 * i, 19)));
    }
    records.push_back(fields);
  }
  return records;
}

// The numbers of a date and time written with any padding.
std::vector<double> numbersOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<double> numbers;
  double number = 0;
  while (in >> number) numbers.push_back(number);
  return numbers;
}

double navNumber(std::string text) {
  std::replace(text.begin(), text.end(), 'D', 'E');
  return std::strtod(text.c_str(), nullptr);
}

// The observation and navigation files of the fixed model, written into a fresh folder.
class RinexFilesTest : public ::testing::Test {
 protected:
  RinexFilesTest() : clock_(fixedNow()), scopedClock_(clock_) {}

  void SetUp() override {
    CRinexWrite writer;
    ASSERT_EQ(writer.Start(dir_.path() + "/tmp/", dir_.path() + "/", "trka0010.21", 1, nullptr, nullptr), S_OK);
    writeObservationFile(writer);
    writeNavigationFile(writer);
    CConvertedFiles produced;
    writer.End(&produced, 1);
  }

  testsupport::TempDir dir_;
  platform::process::ManualClock clock_;
  platform::process::ScopedClock scopedClock_;
};

class RinexConvbinTest : public RinexFilesTest {
 protected:
  void SetUp() override {
    convbin_ = findConvbin();
    if (convbin_.empty()) GTEST_SKIP() << "convbin (Debian package rtklib) is not installed";
    RinexFilesTest::SetUp();
  }

  // Runs convbin on input; false when it wrote no output.
  bool convert(const std::string& input, const std::string& outputSwitch, const std::string& output) {
    const platform::process::LaunchResult result = platform::process::run(
        convbin_, {"-r", "rinex", "-v", "2.10", "-od", "-os", outputSwitch, output, input}, true);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return std::filesystem::exists(output);
  }

  std::string convbin_;
};

TEST_F(RinexConvbinTest, ObservationValuesComeBackUnchanged) {
  const std::string ours = dir_.path() + "/trka0010.21o";
  const std::vector<Epoch> written = readObservationFile(ours);
  const std::string back = dir_.path() + "/back.obs";
  ASSERT_TRUE(convert(ours, "-o", back));
  const std::vector<Epoch> readBack = readObservationFile(back);
  ASSERT_EQ(written.size(), 3u);
  ASSERT_EQ(readBack.size(), written.size());

  const auto model = epochChannels();
  const char* codes[7] = {"C1", "L1", "D1", "S1", "P2", "L2", "S2"};
  for (std::size_t e = 0; e < written.size(); ++e) {
    EXPECT_EQ(numbersOf(readBack[e].time), numbersOf(written[e].time));
    ASSERT_EQ(readBack[e].satellites.size(), model[e].size()) << "epoch " << e;
    for (const ChannelValues& channel : model[e]) {
      const std::string id = "G" + std::string(channel.prn < 10 ? "0" : "") + std::to_string(channel.prn);
      ASSERT_TRUE(readBack[e].satellites.count(id)) << id;
      const auto& theirs = readBack[e].satellites.at(id);
      // RTKLIB keeps the observations of a frequency only with a nonzero code on it.
      const auto hasCode = [&channel](int codeIndex) {
        return !std::isnan(channel.values[codeIndex]) && std::fabs(channel.values[codeIndex]) >= 0.0005;
      };
      const bool frequencyKept[2] = {hasCode(0), hasCode(4)};
      for (int t = 0; t < 7; ++t) {
        if (!frequencyKept[t < 4 ? 0 : 1]) continue;
        std::string printed;
        rinex::appendObservationValue(printed, channel.values[t]);
        const auto found = theirs.find(codes[t]);
        const std::string value = found == theirs.end() ? std::string() : found->second.value;
        EXPECT_EQ(value, trimmed(printed)) << "epoch " << e << " " << id << " " << codes[t];
      }
      // RTKLIB marks every phase of its first epoch as a new lock.
      if (e > 0 && frequencyKept[1]) {
        EXPECT_EQ(theirs.at("L2").lossOfLock, channel.lossOfLockL2 == 1 ? '1' : ' ') << id;
      }
    }
  }
}

// This convbin writes no navigation file from RINEX navigation input (RTKLIB issue #414),
// so the navigation file is read here by the test's own column reader and every number is
// compared with the ephemeris it was written from.
TEST_F(RinexFilesTest, NavigationValuesAreTheEphemeridesOwn) {
  const auto written = readNavigationFile(dir_.path() + "/trka0010.21n");
  const std::vector<FixedEphemeris> sources = ephemerides();
  ASSERT_EQ(written.size(), sources.size());
  const char* const epochs[] = {"21 01 01 02 00  0.0", "21 01 01 04 00  0.0"};
  for (std::size_t r = 0; r < sources.size(); ++r) {
    SCOPED_TRACE("record " + std::to_string(r));
    const FixedEphemeris& e = sources[r];
    // The 29 numbers in the order of the record's lines; NaN stands for a missing value.
    const double expected[] = {
        e.bias,   e.drift, e.driftRate,                                              // epoch line
        static_cast<double>(e.iode), e.crs, e.deltaN, e.m0,                        // orbit 1
        e.cuc,    e.e,     e.cus,    e.sqrtA,                                        // orbit 2
        static_cast<double>(e.toe), e.cic, e.omega0, e.cis,                        // orbit 3
        e.i0,     e.crc,   e.omega,  e.omegaDot,                                     // orbit 4
        e.idot,   static_cast<double>(e.codesOnL2), static_cast<double>(e.week),   // orbit 5
        static_cast<double>(e.l2pFlag),
        e.accuracy, static_cast<double>(e.health), e.tgd, static_cast<double>(e.iodc),  // orbit 6
        static_cast<double>(e.toe), 0.0};                                           // orbit 7
    const auto& fields = written[r];
    ASSERT_EQ(fields.size(), 2 + std::size(expected) + 2) << "two unused fields end the last line";
    EXPECT_EQ(std::atoi(fields[0].c_str()), e.prn);
    EXPECT_EQ(trimmed(fields[1]), epochs[r]);
    for (std::size_t f = 0; f < std::size(expected); ++f) {
      const std::string& text = fields[2 + f];
      if (std::isnan(expected[f])) {
        EXPECT_EQ(text, "") << "field " << f;
        continue;
      }
      ASSERT_FALSE(text.empty()) << "field " << f;
      // Twelve decimals of the mantissa: a relative error of at most half a unit in the last.
      EXPECT_NEAR(navNumber(text), expected[f], std::fabs(expected[f]) * 5.1e-13) << "field " << f << ": " << text;
    }
  }
}

}  // namespace

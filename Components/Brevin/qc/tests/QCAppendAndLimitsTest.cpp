// Quality-control conversions over several calls (append mode), the exceeded values gathered
// while reports are written, and failures: a report that cannot be written, a scan or read that
// fails, and the call after them.

#include "Components/Brevin/qc/tests/QCTestFiles.h"
#include "Components/Brevin/raw/ConvertedFiles.h"
#include "tools/testsupport/SmallTmpfs.h"
#include "tools/testsupport/SpecialFiles.h"
#include "platform/fs/DiskFile.h"
#include "platform/process/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace {

using qrdgen::Generation;

// Milliseconds of the GPS week, which starts on Sunday: 432000000 is five whole days, to Friday,
// and 19800000 is five and a half hours.
constexpr std::uint32_t kStartMs = 432000000 + 19800000;  // 05:30 GPS time on 1 January 2021, near the first ephemerides
// At one epoch a second a source covers five minutes.
constexpr int kEpochs = 300;

// A satellite the generator observes at every epoch of the first source.
int steadySatellite() {
  // The generator's manifest tells which satellites were observed, without going through the
  // converter under test. The older generation is used whatever the test parameter is.
  const qrdgen::Output output = qrdgen::generate(qctest::stationOptions(Generation::Older, kEpochs, kStartMs));
  std::map<int, int> channels;
  for (const std::string& line : output.manifest) {
    if (!line.starts_with("rec 20 ")) continue;
    std::istringstream words(line);
    std::string word;
    // Skips the leading words of the record line; those that remain are one entry per channel,
    // with hexadecimal flags before the colon.
    for (int skip = 0; skip < 6; ++skip) words >> word;
    while (words >> word) {
      const auto flags = static_cast<std::uint16_t>(std::stoul(word.substr(0, word.find(':')), nullptr, 16));
      // The top five of the 16 bits hold the satellite number less one: flags of 2000 hexadecimal
      // shifted by 11 give 4, so satellite 5. An entry with bit 0x40 set is not counted.
      if (!(flags & 0x40)) ++channels[(flags >> 11) + 1];
    }
  }
  // The map is ordered, so the lowest number seen at all 300 epochs wins.
  for (const auto& [prn, count] : channels)
    if (count == kEpochs) return prn;
  // 0 means no such satellite; callers assert on it before they use the number.
  return 0;
}

// Runs each test for both raw file generations, with a temporary folder and a clock that stands
// still unless a test moves it. Reports carry their creation time, so only under a fixed clock can
// the reports of separate calls be compared byte for byte.
class QCSeries : public ::testing::TestWithParam<Generation> {
 protected:
  QCSeries() : clock_(std::chrono::system_clock::time_point(std::chrono::seconds(qctest::kCreatedOnSeconds))) {}

  std::string sourceAt(int index, const qrdgen::Options& options) {
    return qctest::generate(dir, std::to_string(index) + (GetParam() == Generation::Newer ? ".m00" : ".o00"), options);
  }
  std::vector<std::string> threeSources() {
    std::vector<std::string> sources;
    // Each source starts 300 s after the one before, so the three join without a gap: 05:30:00,
    // 05:35:00 and 05:40:00, with the last epoch at 05:44:59.
    for (int i = 0; i < 3; ++i)
      sources.push_back(sourceAt(i + 1, qctest::stationOptions(GetParam(), kEpochs, kStartMs + 1000u * kEpochs * i)));
    return sources;
  }

  // The report of one call that converts every source.
  void reportOfOneCall(const std::vector<std::string>& sources, std::string& report) {
    // The report comes back through a parameter because fatal assertions need a function returning
    // void. They leave only this function, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    auto single = qctest::makeConverter(GetParam());
    const qctest::Run one = qctest::convert(*single, sources, dir.file("single"));
    ASSERT_EQ(one.result, S_OK) << one.error;
    ASSERT_EQ(one.files.size(), 1u);
    report = qctest::readFile(one.files[0]);
  }

  testsupport::TempDir dir;
  platform::process::ManualClock clock_;
  // Declared after the clock it refers to, so it is destroyed first and never outlives it.
  platform::process::ScopedClock scoped_{clock_};
};

}  // namespace

// Converts three sources in one call for reference, then the same three as a series of two calls,
// and finally with a damaged state. All three ways must give the same bytes.
TEST_P(QCSeries, AppendedCallsGiveTheReportOfOneCall) {
  const std::vector<std::string> sources = threeSources();
  const std::string state = dir.file("state/series.M2Q");

  std::string expected;
  ASSERT_NO_FATAL_FAILURE(reportOfOneCall(sources, expected));
  // The source names stand one below the other: the label takes 34 columns, and the second name
  // follows 34 blanks.
  EXPECT_NE(expected.find("Input QRD file(s):                1" + std::string(GetParam() == Generation::Newer ? ".m00" : ".o00") +
                          "\r\n" + std::string(34, ' ') + "2"),
            std::string::npos);
  const int prn = steadySatellite();
  ASSERT_GT(prn, 0);
  char steady[80];
  // 900 epochs at 1 s span 899 s, hence 00:14:59. A break at a source border would split this line
  // into shorter periods.
  std::snprintf(steady, sizeof steady, "\r\nG%2.2d  2021-01-01 05:30:00.00  05:44:59.00  00:14:59.00\r\n", prn);
  EXPECT_NE(expected.find(steady), std::string::npos) << "one tracked period over the three sources\n" << expected;

  auto first = qctest::makeConverter(GetParam());
  // The last argument is 0 while more calls are to follow and 1 for the call that ends the series;
  // folder and name together give state/series.M2Q.
  ASSERT_EQ(first->put_AppendMode(dir.file("state/"), "series", 0), S_OK);
  const qctest::Run run1 = qctest::convert(*first, {sources[0], sources[1]}, dir.file("append"));
  ASSERT_EQ(run1.result, S_OK) << run1.error;
  ASSERT_TRUE(std::filesystem::exists(state));
  // Kept for the damaged state further down, since the final call removes the file.
  const std::string stored = qctest::readFile(state);

  // The continuing call reads the third source only: the first two are spoilt once added.
  auto last = qctest::makeConverter(GetParam());
  ASSERT_EQ(last->put_AppendMode(dir.file("state/"), "series", 1), S_OK);
  // The final call is given the whole list again, not just the new source.
  for (const std::string& source : sources) ASSERT_EQ(last->AddSourceFile(source), S_OK);
  const std::string kept[2] = {qctest::readFile(sources[0]), qctest::readFile(sources[1])};
  // With one byte left the sources can no longer supply any epochs, so a matching report proves
  // that theirs came from the state.
  std::filesystem::resize_file(sources[0], 1);
  std::filesystem::resize_file(sources[1], 1);
  CConvertedFiles produced;
  ASSERT_EQ(last->Convert(dir.file("append"), &produced, ""), S_OK);
  std::int32_t count = 0;
  produced.get_Count(&count);
  ASSERT_EQ(count, 1) << "one report, listed once";
  CString reportPath;
  produced.get_FileData(0, reportPath, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(qctest::readFile(reportPath), expected);
  EXPECT_FALSE(std::filesystem::exists(state)) << "the final call removes the state";
  // Put back because the next call has no usable state and must read all three sources.
  for (int i = 0; i < 2; ++i) std::ofstream(sources[i], std::ios::binary) << kept[i];

  // A state cut short is no state: the final call then reads every source itself.
  std::ofstream(state, std::ios::binary) << stored.substr(0, stored.size() / 2);
  auto truncated = qctest::makeConverter(GetParam());
  ASSERT_EQ(truncated->put_AppendMode(dir.file("state/"), "series", 1), S_OK);
  const qctest::Run run3 = qctest::convert(*truncated, sources, dir.file("truncated"));
  ASSERT_EQ(run3.result, S_OK) << run3.error;
  ASSERT_EQ(run3.files.size(), 1u);
  EXPECT_EQ(qctest::readFile(run3.files[0]), expected);
  EXPECT_FALSE(std::filesystem::exists(state));
}

// A final call that fails (a target that is a file, a source gone before it is read, a FIFO
// at the name of the report it continues) keeps the state it read, as it was: the series can
// still be finished, and the call that finishes it gives the report of one call and removes
// the state.
TEST_P(QCSeries, AFinalCallThatFailsKeepsTheStateForTheCallThatFinishesTheSeries) {
  const std::vector<std::string> sources = threeSources();
  const std::string state = dir.file("state/series.M2Q");
  std::string expected;
  ASSERT_NO_FATAL_FAILURE(reportOfOneCall(sources, expected));
  dir.write("plain", "a file where the target folder would be");
  enum class Fault { TargetIsAFile, SourceGone, FifoAtReport };
  const struct {
    const char* what;
    Fault fault;
  } rows[] = {
      {"a target that is a file", Fault::TargetIsAFile},
      {"a source gone", Fault::SourceGone},
      {"a FIFO at the report's name", Fault::FifoAtReport},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // Each row has its own target folder, so no report of an earlier row can be continued by
    // mistake.
    const std::string target = dir.file(std::string("append-") + row.what);
    auto first = qctest::makeConverter(GetParam());
    // Every row begins a new series; the finishing call of the row before has removed the state.
    ASSERT_EQ(first->put_AppendMode(dir.file("state/"), "series", 0), S_OK);
    const qctest::Run begun = qctest::convert(*first, {sources[0], sources[1]}, target);
    ASSERT_EQ(begun.result, S_OK) << begun.error;
    ASSERT_EQ(begun.files.size(), 1u);
    const std::string stored = qctest::readFile(state);

    auto last = qctest::makeConverter(GetParam());
    ASSERT_EQ(last->put_AppendMode(dir.file("state/"), "series", 1), S_OK);
    // The sources are added before the fault is made, so that it is Convert that runs into it and
    // not AddSourceFile.
    for (const std::string& source : sources) ASSERT_EQ(last->AddSourceFile(source), S_OK);
    // Kept so that the removed source can be put back for the finishing call.
    const std::string third = qctest::readFile(sources[2]);
    if (row.fault == Fault::SourceGone) std::filesystem::remove(sources[2]);
    if (row.fault == Fault::FifoAtReport) {
      // The FIFO takes the place of the report the first call wrote, under the very name the final
      // call has to write.
      std::filesystem::remove(begun.files[0]);
      testsupport::makeFifo(begun.files[0]);
    }
    CConvertedFiles produced;
    EXPECT_EQ(last->Convert(row.fault == Fault::TargetIsAFile ? dir.file("plain") : target, &produced, ""), E_FAIL);
    ASSERT_TRUE(std::filesystem::exists(state)) << "the failed final call keeps the state";
    // Existing is not enough: the state must be the same bytes, or a retry would count some data
    // twice or lose it.
    EXPECT_EQ(qctest::readFile(state), stored);
    // The fault is undone before the retry. In the FIFO row the earlier report stays gone, so the
    // finished one is complete without it.
    if (row.fault == Fault::SourceGone) std::ofstream(sources[2], std::ios::binary) << third;
    if (row.fault == Fault::FifoAtReport) std::filesystem::remove(begun.files[0]);

    auto again = qctest::makeConverter(GetParam());
    ASSERT_EQ(again->put_AppendMode(dir.file("state/"), "series", 1), S_OK);
    const qctest::Run finished = qctest::convert(*again, sources, target);
    ASSERT_EQ(finished.result, S_OK) << finished.error;
    ASSERT_EQ(finished.files.size(), 1u);
    EXPECT_EQ(qctest::readFile(finished.files[0]), expected);
    EXPECT_FALSE(std::filesystem::exists(state)) << "the call that finishes the series removes the state";
  }
}

// A state that cannot be written is a warning naming it; the report stands.
TEST_P(QCSeries, AStateThatCannotBeWrittenIsAWarning) {
  const std::vector<std::string> sources = threeSources();
  // A folder at the state's name makes writing the state fail while the target folder stays
  // usable.
  std::filesystem::create_directories(dir.file("state/series.M2Q"));
  auto converter = qctest::makeConverter(GetParam());
  ASSERT_EQ(converter->put_AppendMode(dir.file("state/"), "series", 0), S_OK);
  const qctest::Run run = qctest::convert(*converter, {sources[0], sources[1]}, dir.file("out"));
  EXPECT_EQ(run.result, S_OK) << run.error;
  EXPECT_EQ(run.files.size(), 1u);
  EXPECT_NE(run.warning.find(dir.file("state/series.M2Q")), std::string::npos) << run.warning;
  // The folder must not be removed to make room for the state.
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("state/series.M2Q")));
}

// Converts one source twice, first against limits its values break and then against limits equal
// to those values. Together the two runs pin the comparison as strict: a value at its limit is no
// violation.
TEST_P(QCSeries, ViolationsAreGatheredAndValuesAtTheLimitsAreNot) {
  const int prn = steadySatellite();
  ASSERT_GT(prn, 0);
  qrdgen::Options options = qctest::stationOptions(GetParam(), kEpochs, kStartMs);
  options.gaps = {{prn, 100, 159}};             // 60 epochs at 1 s: a gap of 60 s
  options.lossesOfLock = {{prn, 200, true, false}};
  options.diagnosticsSet = true;
  options.diagnostics.temperature = 40;
  // The memory value is the free share: 750000 of 1000000 is 0.75.
  options.diagnostics.memoryUsed = 250000;
  options.diagnostics.memoryFree = 750000;
  if (GetParam() == Generation::Newer) {
    // The newer generation's levels are percentages, so 30 gives the expected power of 0.3, the
    // same as in the older generation.
    const std::int8_t levels[6] = {50, 20, 30, -1, 80, 0};
    std::copy(levels, levels + 6, options.diagnostics.levels);
  } else {
    const std::int8_t levels[6] = {5, 5, 3, 5, 5, 5};  // external battery 3: power 0.3
    std::copy(levels, levels + 6, options.diagnostics.levels);
  }
  const std::string source = sourceAt(1, options);
  const double power = 0.3;
  // The steady satellite is seen at 300 epochs less the 60 of the gap, which leaves 240
  // observations.
  const double l1Observations = kEpochs - 60;

  // A file system this small is always below the disk space limit of 1.0 set further down,
  // whatever the machine's own disk holds.
  testsupport::SmallTmpfs tmpfs(dir.file("small"), "size=64k");
  if (!tmpfs.mounted()) std::cout << "no tmpfs of our own (" << tmpfs.why() << "): disk space not checked\n";

  CQCLimits limits;
  // Each limit is set on the wrong side of its value: 40 is above 35, 0.3 below 0.6, 0.75 below
  // 0.8, and a gap of 60 above 30.
  limits.put_MaxSensorTemperature(35);
  limits.put_MinSensorPower(0.6);
  limits.put_MinSensorMemory(0.8);
  limits.put_DataGap(30, 0);
  limits.put_ActualToExpectedObservationRatio(0.0, 0);
  limits.put_LossOfLockL1ToL1Ratio(0.001, 0);
  limits.put_MinDiskSpace(1.0);
  auto converter = qctest::makeConverter(GetParam());
  ASSERT_EQ(converter->put_Thresholds(&limits), S_OK);
  qctest::Run run = qctest::convert(*converter, {source}, tmpfs.mounted() ? dir.file("small") : dir.file("out"));
  ASSERT_EQ(run.result, S_OK) << run.error;
  CQCLimits exceeded;
  // Read after Convert, because the exceeded values are gathered while the reports are written.
  ASSERT_EQ(converter->get_ExeededValues(&exceeded), S_OK);
  std::int32_t temperature = 0, gap = 0, gapCount = 0, lliCount = 0;
  double measuredPower = 0, memory = 0, lli = 0, disk = 0;
  exceeded.get_MaxSensorTemperature(&temperature);
  exceeded.get_MinSensorPower(&measuredPower);
  exceeded.get_MinSensorMemory(&memory);
  exceeded.get_DataGap(&gap, &gapCount);
  exceeded.get_LossOfLockL1ToL1Ratio(&lli, &lliCount);
  exceeded.get_MinDiskSpace(&disk);
  EXPECT_EQ(temperature, 40);
  EXPECT_DOUBLE_EQ(measuredPower, power);
  EXPECT_DOUBLE_EQ(memory, 0.75);
  EXPECT_EQ(gap, 60);
  EXPECT_EQ(gapCount, 1);
  // One loss of lock in 240 observations is about 0.0042, above the limit of 0.001.
  EXPECT_DOUBLE_EQ(lli, 1.0 / l1Observations);
  EXPECT_EQ(lliCount, 1);
  if (tmpfs.mounted()) {
    EXPECT_GT(disk, 0.0);
    // The free space must be less than the whole file system: 65536 bytes over 1024000 is 0.064.
    EXPECT_LT(disk, 64 * 1024 / 1024000.0);
  }

  // The same values exactly at their limits are no violations.
  CQCLimits atLimits;
  atLimits.put_MaxSensorTemperature(40);
  // The newer file also has a level of 20, which a limit of 0.3 would report, so its limit is 0.2.
  // The -1 and the 0 among its levels must then give no violation.
  atLimits.put_MinSensorPower(GetParam() == Generation::Newer ? 0.2 : power);
  atLimits.put_MinSensorMemory(0.75);
  atLimits.put_DataGap(60, 0);
  atLimits.put_ActualToExpectedObservationRatio(0.0, 0);
  // The same quotient as the one expected above, so the comparison at the limit does not hang on
  // rounding.
  atLimits.put_LossOfLockL1ToL1Ratio(1.0 / l1Observations, 0);
  atLimits.put_MinDiskSpace(0.0);
  auto exact = qctest::makeConverter(GetParam());
  ASSERT_EQ(exact->put_Thresholds(&atLimits), S_OK);
  run = qctest::convert(*exact, {source}, dir.file("exact"));
  ASSERT_EQ(run.result, S_OK) << run.error;
  CQCLimits none;
  ASSERT_EQ(exact->get_ExeededValues(&none), S_OK);
  // The variables still hold the violations of the first run, so the zeros checked below must have
  // been written by these getters.
  none.get_MaxSensorTemperature(&temperature);
  none.get_MinSensorPower(&measuredPower);
  none.get_MinSensorMemory(&memory);
  none.get_DataGap(&gap, &gapCount);
  none.get_LossOfLockL1ToL1Ratio(&lli, &lliCount);
  none.get_MinDiskSpace(&disk);
  EXPECT_EQ(temperature, 0);
  EXPECT_EQ(measuredPower, 0.0);
  EXPECT_EQ(memory, 0.0);
  EXPECT_EQ(gap, 0);
  EXPECT_EQ(gapCount, 0);
  EXPECT_EQ(lliCount, 0);
  EXPECT_EQ(disk, 0.0);
}

// Fills a small file system after a first report and converts again to the same name. The new
// report has no room, and the old one must survive whole, not cut short or replaced in part.
TEST_P(QCSeries, AReportThatCannotBeWrittenFailsAndKeepsThePreviousOne) {
  testsupport::SmallTmpfs tmpfs(dir.file("small"), "size=64k");
  if (!tmpfs.mounted()) GTEST_SKIP() << "no tmpfs of our own: " << tmpfs.why();
  const std::string source = sourceAt(1, qctest::publicFileOptions(GetParam()));
  auto converter = qctest::makeConverter(GetParam());
  const qctest::Run first = qctest::convert(*converter, {source}, dir.file("small"));
  ASSERT_EQ(first.result, S_OK) << first.error;
  ASSERT_EQ(first.files.size(), 1u);
  const std::string before = qctest::readFile(first.files[0]);
  {
    std::ofstream filler(dir.file("small/filler"), std::ios::binary);
    const std::string block(4096, 'x');
    // 64 blocks of 4096 bytes are 256 KiB, four times the file system, so the loop ends at the
    // write that finds it full. The braces close the file before the conversion.
    for (int i = 0; i < 64 && filler.write(block.data(), block.size()); ++i) {}
  }
  clock_.advanceMs(3600000);  // another creation time: a rewritten report would differ
  auto again = qctest::makeConverter(GetParam());
  const qctest::Run second = qctest::convert(*again, {source}, dir.file("small"));
  EXPECT_EQ(second.result, E_FAIL);
  EXPECT_NE(second.error.find("Write file failed"), std::string::npos) << second.error;
  // The report is named as the client's user reads it: by its drive path.
  EXPECT_NE(second.error.find(platform::fs::shownPath(first.files[0])), std::string::npos) << second.error;
  // A report that failed is not listed among the outputs.
  EXPECT_TRUE(second.files.empty());
  EXPECT_EQ(qctest::readFile(first.files[0]), before);
}

// A progress sink that spoils a source between the scan and the read.
class SpoilingSink : public IProgressSink {
 public:
  explicit SpoilingSink(std::string path) : path_(std::move(path)) {}
  int StartProgress(std::uint32_t) override {
    // The scan has already accepted the file, so the damage shows only when it is read.
    std::filesystem::resize_file(path_, 1);
    return 0;
  }
  int StepProgress() override { return 0; }
  int OnTargetFilesExist() override { return 0; }

 private:
  std::string path_;
};

// Calls one converter three times with the same source list: a failed read, a failed scan, then a
// good run. Neither failure may leave anything behind that stops the last call.
TEST_P(QCSeries, TheCallAfterAFailedScanOrReadOpensItsPeriod) {
  const std::vector<std::string> sources = threeSources();
  const std::string good = qctest::readFile(sources[1]);
  auto converter = qctest::makeConverter(GetParam());
  for (const std::string& source : sources) ASSERT_EQ(converter->AddSourceFile(source), S_OK);

  // The read of the second source fails after the first opened the engine period.
  SpoilingSink spoiler(sources[1]);
  converter->ConnectProgress(&spoiler);
  EXPECT_EQ(converter->Convert(dir.file("out"), nullptr, ""), E_FAIL);
  CString error;
  converter->get_Error(&error);
  EXPECT_NE(error.find(sources[1]), std::string::npos) << error;
  // Disconnected so that the later calls are not spoilt again; the converter holds only a pointer
  // to the sink.
  converter->ConnectProgress(nullptr);

  // The scan of the spoilt source fails.
  EXPECT_EQ(converter->Convert(dir.file("out"), nullptr, ""), E_FAIL);

  // The sources are not added again: the list must have survived both failures.
  std::ofstream(sources[1], std::ios::binary) << good;
  CConvertedFiles produced;
  EXPECT_EQ(converter->Convert(dir.file("out"), &produced, ""), S_OK);
  converter->get_Error(&error);
  // A successful call clears the error text of the failed one before it.
  EXPECT_EQ(error, "");
  std::int32_t count = 0;
  produced.get_Count(&count);
  EXPECT_EQ(count, 1);
}

// Names the instances Older and Newer, so a failure tells which generation it concerns.
INSTANTIATE_TEST_SUITE_P(BothGenerations, QCSeries, ::testing::Values(Generation::Older, Generation::Newer),
                         [](const auto& info) { return info.param == Generation::Newer ? "Newer" : "Older"; });

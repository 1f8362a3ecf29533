// A raw file of four tracks (the generator's plan: another point, another interval, another
// antenna height) checked in either generation: one report per track, each with its own
// point and its own epochs, all of them expected (the epoch shares stay at 100 %; the share
// of "Actual Obs Above Cutoff" is actual over expected observations above the cutoff and may
// pass 100 %, as the report defines it).

#include "Components/Brevin/qc/tests/QCTestFiles.h"
#include "Components/Brevin/raw/tests/RawTestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using qrdgen::Generation;

// The value after label on its line ("" when the report has no such line).
std::string valueOf(const std::string& report, const std::string& label) {
  const std::size_t at = report.find(label);
  if (at == std::string::npos) return {};
  const std::size_t start = report.find_first_not_of(' ', at + label.size());
  return report.substr(start, report.find("\r\n", start) - start);
}

class QCFourTracks : public ::testing::TestWithParam<Generation> {};

TEST_P(QCFourTracks, EachTrackHasAReportOfItsOwnEpochs) {
  testsupport::TempDir dir;
  constexpr int kEpochs = 240;
  qrdgen::Options options = rawtest::options(GetParam(), kEpochs);
  options.seed = 3;
  const std::string source = qctest::generate(dir, GetParam() == Generation::Newer ? "0.m00" : "0.o00", options);
  auto converter = qctest::makeConverter(GetParam());
  const qctest::Run run = qctest::convert(*converter, {source}, dir.file("reports"));
  ASSERT_EQ(run.result, S_OK) << run.error;
  ASSERT_EQ(run.files.size(), 4u);
  const char* points[] = {"P1", "P2", "P2", "P2"};
  const char* intervals[] = {"1.000", "1.000", "2.000", "2.000"};
  for (std::size_t i = 0; i < run.files.size(); ++i) {
    SCOPED_TRACE(run.files[i]);
    const std::string report = qctest::readFile(run.files[i]);
    EXPECT_EQ(valueOf(report, "Site:"), points[i]);
    EXPECT_EQ(valueOf(report, "Obs Interval:"), std::string(intervals[i]) + " second(s)");
    EXPECT_EQ(valueOf(report, "Expected Epochs:"), std::to_string(kEpochs) + "     (100.00%)");
    EXPECT_EQ(valueOf(report, "Actual Epochs with obs:"), std::to_string(kEpochs) + "     (100.00%)");
    EXPECT_EQ(valueOf(report, "Missing Epochs:"), "0       (  0.00%)");
    EXPECT_EQ(valueOf(report, "Actual   epochs with obs:"), std::to_string(kEpochs) + "     (100.00%)");
    EXPECT_EQ(valueOf(report, "Missing  epochs:"), "0       (  0.00%)");
  }
}

// The reports of one conversion take their places together or not at all: a name that may not
// be replaced, at a later period than reports already made, keeps every old report, lists
// none, and the error names each refused report.
TEST_P(QCFourTracks, AReportThatMayNotBeReplacedKeepsEveryOldReport) {
  struct Case {
    const char* what;
    bool rawFileAtTheSecond;  // a hard link to the raw file at the second report's name
    std::vector<std::string> named;
  };
  const Case cases[] = {
      {"a FIFO at the third", false, {"QC_QG01_20210101_0310.log"}},
      {"a FIFO at the third, the raw file at the second", true,
       {"QC_QG01_20210101_0305.log", "QC_QG01_20210101_0310.log"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    qrdgen::Options options = rawtest::options(GetParam(), 300);
    options.tracks[2].epochs = 300;  // at 2 s: ten minutes
    const std::string source = qctest::generate(dir, GetParam() == Generation::Newer ? "0.m00" : "0.o00", options);
    const std::string folder = dir.file("reports");
    auto first = qctest::makeConverter(GetParam());
    const qctest::Run made = qctest::convert(*first, {source}, folder);
    ASSERT_EQ(made.result, S_OK) << made.error;
    const std::vector<std::string> names = {"QC_QG01_20210101_0300.log", "QC_QG01_20210101_0305.log",
                                            "QC_QG01_20210101_0310.log", "QC_QG01_20210101_0320.log"};
    ASSERT_EQ(made.files.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) ASSERT_EQ(made.files[i], folder + "/" + names[i]);

    for (const std::string& name : names) std::ofstream(folder + "/" + name, std::ios::binary) << "old " << name;
    ASSERT_EQ(::unlink((folder + "/" + names[2]).c_str()), 0);
    ASSERT_EQ(::mkfifo((folder + "/" + names[2]).c_str(), 0600), 0);
    const std::string raw = qctest::readFile(source);
    if (c.rawFileAtTheSecond) {
      ASSERT_EQ(::unlink((folder + "/" + names[1]).c_str()), 0);
      ASSERT_EQ(::link(source.c_str(), (folder + "/" + names[1]).c_str()), 0);
    }

    auto again = qctest::makeConverter(GetParam());
    const qctest::Run refused = qctest::convert(*again, {source}, folder);
    EXPECT_EQ(refused.result, E_FAIL);
    EXPECT_TRUE(refused.files.empty()) << "a report listed that was not made";
    for (const std::string& name : c.named) EXPECT_NE(refused.error.find(name), std::string::npos) << refused.error;
    EXPECT_EQ(qctest::readFile(source), raw);
    for (std::size_t i : {0u, 1u, 3u}) {
      if (i == 1 && c.rawFileAtTheSecond) continue;
      EXPECT_EQ(qctest::readFile(folder + "/" + names[i]), "old " + names[i]);
    }
    EXPECT_TRUE(std::filesystem::is_fifo(folder + "/" + names[2]));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++entries;
    EXPECT_EQ(entries, names.size()) << "a new file was left in the folder";
  }
}

// A track the engine refuses (a station far above the earth) ends the conversion: the reports
// of the periods before it are written, together, and listed, and the error names the track.
TEST_P(QCFourTracks, ATrackTheEngineRefusesKeepsTheReportsBeforeItAndIsNamed) {
  testsupport::TempDir dir;
  qrdgen::Options options = rawtest::options(GetParam(), 60);
  options.tracks[2].height = 2.0e6;
  const std::string source = qctest::generate(dir, GetParam() == Generation::Newer ? "0.m00" : "0.o00", options);
  const std::string folder = dir.file("reports");
  auto converter = qctest::makeConverter(GetParam());
  const qctest::Run run = qctest::convert(*converter, {source}, folder);
  EXPECT_EQ(run.result, E_FAIL);
  EXPECT_EQ(run.error, "Invalid parameter for QC processing (coordinates, cutoff angle). : point P2 from "
                       "2021-01-01 03:02:00.00");
  const std::vector<std::string> names = {"QC_QG01_20210101_0300.log", "QC_QG01_20210101_0301.log"};
  ASSERT_EQ(run.files.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(run.files[i], folder + "/" + names[i]);
    EXPECT_EQ(qctest::sectionOrder(qctest::readFile(run.files[i])).back(), 1012u) << "not a whole report";
  }
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++entries;
  EXPECT_EQ(entries, names.size());
}

INSTANTIATE_TEST_SUITE_P(Generations, QCFourTracks, ::testing::Values(Generation::Older, Generation::Newer),
                         [](const auto& info) { return info.param == Generation::Newer ? "newer" : "older"; });

}  // namespace

// A raw file of four tracks (the generator's plan: another point, another interval, another
// antenna height) checked in either generation: one report per track, each with its own
// point and its own epochs, all of them expected (the epoch shares stay at 100 %; the share
// of "Actual Obs Above Cutoff" is actual over expected observations above the cutoff and may
// pass 100 %, as the report defines it).

#include "Components/Brevin/qc/tests/QCTestFiles.h"
#include "Components/Brevin/raw/tests/RawTestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

INSTANTIATE_TEST_SUITE_P(Generations, QCFourTracks, ::testing::Values(Generation::Older, Generation::Newer),
                         [](const auto& info) { return info.param == Generation::Newer ? "newer" : "older"; });

}  // namespace

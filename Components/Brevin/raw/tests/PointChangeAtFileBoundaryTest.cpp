// A change of point at the last track of a raw file: the file b0 holds P1 from 03:00, P2 from
// 03:02 and P1 from 03:04, the file b1 P1 from 03:06 and P2 from 03:08. The same five tracks in
// one file, b0 and b1 in one conversion, and b0 then b0 and b1 in an append series give the
// same RINEX events and the same quality-control reports: P1's epochs from 03:04 stand under P1.

#include "Components/Brevin/qc/tests/QCTestFiles.h"
#include "Components/Brevin/raw/tests/ConversionTestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using qrdgen::Generation;

// 2021-01-01 03:00:00 in milliseconds of GPS week 2138.
constexpr std::uint32_t kThreeOClockMs = (5 * 24 + 3) * 3600 * 1000;
constexpr int kTwoMinutes = 120;

qrdgen::Options rawOf(Generation generation, std::uint32_t minutesAfterThree, const std::vector<std::string>& points) {
  qrdgen::Options options = rawtest::options(generation);
  options.startWeek = 2138;
  options.startMs = kThreeOClockMs + minutesAfterThree * 60 * 1000;
  options.tracks.clear();
  for (const std::string& point : points) {
    qrdgen::TrackPlan track;
    track.epochs = kTwoMinutes;
    track.pointId = point;
    options.tracks.push_back(track);
  }
  return options;
}

enum class Sources { OneFile, TwoFiles, AppendSeries };

struct Case {
  const char* name;
  Sources sources;
  Generation generation;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// The sources of the case in dir: the five tracks in one file, or b0 and b1.
std::vector<std::string> sourcesOf(const testsupport::TempDir& dir, const Case& c) {
  const std::string extension = c.generation == Generation::Newer ? ".m00" : ".o00";
  if (c.sources == Sources::OneFile)
    return {qctest::generate(dir, "b" + extension, rawOf(c.generation, 0, {"P1", "P2", "P1", "P1", "P2"}))};
  return {qctest::generate(dir, "b0" + extension, rawOf(c.generation, 0, {"P1", "P2", "P1"})),
          qctest::generate(dir, "b1" + extension, rawOf(c.generation, 6, {"P1", "P2"}))};
}

// The observation file's marker name, then each epoch-flag-4 event's time and marker name.
std::vector<std::string> markerNames(const std::string& text) {
  std::vector<std::string> names;
  std::istringstream in(text);
  std::string line, time;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() >= 32 && line[28] == '4' && line[29] == ' ') time = line.substr(10, 5);
    if (line.size() > 60 && line.compare(60, 11, "MARKER NAME") == 0) {
      std::string name = line.substr(0, 60);
      name.erase(name.find_last_not_of(' ') + 1);
      names.push_back(time.empty() ? name : time + " " + name);
    }
  }
  return names;
}

std::string siteOf(const std::string& report) {
  const std::size_t at = report.find("Site:");
  if (at == std::string::npos) return {};
  const std::size_t start = report.find_first_not_of(' ', at + 5);
  return report.substr(start, report.find("\r\n", start) - start);
}

class PointChangeAtFileBoundary : public ::testing::TestWithParam<Case> {};

// The case's calls, each with its sources: one call, or b0 then b0 and b1 in an append series.
// call (its sources, and the append mode's final flag or -1 without append mode) converts.
void convertCalls(const testsupport::TempDir& dir, const Case& c,
                  const std::function<void(const std::vector<std::string>& sources, int final)>& call) {
  const std::vector<std::string> sources = sourcesOf(dir, c);
  if (c.sources != Sources::AppendSeries) return call(sources, -1);
  call({sources[0]}, 0);
  call(sources, 1);
}

TEST_P(PointChangeAtFileBoundary, TheRinexFileNamesEachPointFromItsOwnTrack) {
  testsupport::TempDir dir;
  convertCalls(dir, GetParam(), [&](const std::vector<std::string>& sources, int final) {
    auto converter = conversiontest::makeConverter(GetParam().generation);
    converter->put_TargetFileTypes(TargetFileObservation);
    if (final >= 0) ASSERT_EQ(converter->put_AppendMode(dir.file("state") + "/", "series", final), S_OK);
    const conversiontest::Conversion run =
        conversiontest::convert(*converter, sources, dir.file("rinex"), dir.file("work"));
    ASSERT_EQ(run.result, S_OK) << run.error;
  });
  const std::map<std::string, std::string> files = conversiontest::filesBelow(dir.file("rinex"));
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(markerNames(files.begin()->second),
            (std::vector<std::string>{"P1", "03 02 P2", "03 04 P1", "03 08 P2"}));
}

TEST_P(PointChangeAtFileBoundary, EachPointHasTheQualityReportOfItsOwnEpochs) {
  testsupport::TempDir dir;
  convertCalls(dir, GetParam(), [&](const std::vector<std::string>& sources, int final) {
    auto converter = qctest::makeConverter(GetParam().generation);
    if (final >= 0) ASSERT_EQ(converter->put_AppendMode(dir.file("state") + "/", "series", final), S_OK);
    const qctest::Run run = qctest::convert(*converter, sources, dir.file("reports"));
    ASSERT_EQ(run.result, S_OK) << run.error;
  });
  std::map<std::string, std::string> sites;
  for (const auto& [name, report] : conversiontest::filesBelow(dir.file("reports"))) sites[name] = siteOf(report);
  EXPECT_EQ(sites, (std::map<std::string, std::string>{{"QC_QG01_20210101_0300.log", "P1"},
                                                       {"QC_QG01_20210101_0302.log", "P2"},
                                                       {"QC_QG01_20210101_0304.log", "P1"},
                                                       {"QC_QG01_20210101_0308.log", "P2"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, PointChangeAtFileBoundary,
    ::testing::Values(Case{"one_file_older", Sources::OneFile, Generation::Older},
                      Case{"two_files_older", Sources::TwoFiles, Generation::Older},
                      Case{"append_series_older", Sources::AppendSeries, Generation::Older},
                      Case{"one_file_newer", Sources::OneFile, Generation::Newer},
                      Case{"two_files_newer", Sources::TwoFiles, Generation::Newer},
                      Case{"append_series_newer", Sources::AppendSeries, Generation::Newer}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

/*
 * Builds the inputs of whole quality-control conversions and gathers their results for the tests.
 * Options for a generated raw file go through generate, which writes the file and returns its
 * path; makeConverter supplies the converter for the same generation, and convert runs it and
 * collects messages and produced file names. readFile and sectionOrder then turn a report into
 * bytes and a list of section ids to compare.
 */
#include "Components/Brevin/qc/tests/QCTestFiles.h"

#include "Components/Brevin/qc/Qrd2QC.h"
#include "Components/Brevin/qc/Qrd42QC.h"
#include "Components/Brevin/raw/ConvertedFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace qctest {

namespace {

const std::string kGnss = std::string(TERRAK_TESTDATA_DIR) + "/gnss/";

qrdgen::TrackPlan stationTrack(int epochs, std::uint32_t intervalMs) {
  qrdgen::TrackPlan track;
  track.epochs = epochs;
  track.intervalMs = intervalMs;
  track.latitude = 0.9108;
  track.longitude = 0.0767;
  track.height = 45.25;
  track.pointId = "DELF";
  return track;
}

}  // namespace

// The epochs come from the observation file, so no start time is set here; stationOptions does the
// reverse. At 30 s, 105 epochs run over 104 * 30 = 3120 s.
qrdgen::Options publicFileOptions(qrdgen::Generation generation) {
  qrdgen::Options options;
  options.generation = generation;
  options.navigationFile = kGnss + "nav/cbw10010.21n";
  options.observationFile = kGnss + "obs/delf0010.21o";
  options.site = "DELF";
  options.everyEphemeris = true;
  options.tracks = {stationTrack(105, 30000)};
  return options;
}

qrdgen::Options stationOptions(qrdgen::Generation generation, int epochs, std::uint32_t startMs) {
  qrdgen::Options options;
  options.generation = generation;
  options.navigationFile = kGnss + "nav/cbw10010.21n";
  options.site = "DELF";
  options.everyEphemeris = true;
  options.startWeek = 2138;
  options.startMs = startMs;
  options.tracks = {stationTrack(epochs, 1000)};
  return options;
}

std::string generate(const testsupport::TempDir& dir, const std::string& name, const qrdgen::Options& options) {
  const qrdgen::Output output = qrdgen::generate(options);
  // ASSERT macros need a void function, so an error is recorded here and the file is still
  // written.
  EXPECT_EQ(output.error, "");
  return dir.write(name, std::string(output.bytes.begin(), output.bytes.end()));
}

std::unique_ptr<CQrd2QCBase> makeConverter(qrdgen::Generation generation) {
  std::unique_ptr<CQrd2QCBase> converter;
  if (generation == qrdgen::Generation::Newer) converter = std::make_unique<CQrd42QC>();
  else converter = std::make_unique<CQrd2QC>();
  converter->put_ElevationCutoff(kCutoffDegrees);
  return converter;
}

// An empty source list adds nothing, so calling this again with one converts the sources that the
// converter already holds. Messages and files are collected whatever the result, and a failed run
// can still be examined.
Run convert(CQrd2QCBase& converter, const std::vector<std::string>& sources, const std::string& targetFolder) {
  Run run;
  for (const std::string& source : sources) EXPECT_EQ(converter.AddSourceFile(source), S_OK) << source;
  CConvertedFiles produced;
  run.result = converter.Convert(targetFolder, &produced, "");
  converter.get_Error(&run.error);
  converter.get_Warning(&run.warning);
  std::int32_t count = 0;
  produced.get_Count(&count);
  for (std::int32_t index = 0; index < count; ++index) {
    CString name;
    FileTypeFlag type{};
    produced.get_FileData(index, name, &type, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(type, FileTypeQCReport) << name;
    run.files.push_back(name);
  }
  return run;
}

// Binary mode keeps CR LF and NUL bytes as they are stored. A file that cannot be opened gives an
// empty string.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<unsigned> sectionOrder(const std::string& report) {
  const struct {
    unsigned id;
    const char* heading;
  } headings[] = {{1001, "CORVEX STRIVO QC OUTPUT FILE:\r\n"},
                  {1003, "QC SUMMARY SECTION:\r\n"},
                  {1004, "THRESHOLD CRITERIA SETTINGS:\r\n"},
                  {1005, "GENERIC QRD FILE CONDITION:\r\n"},
                  {1006, "GENERIC SENSOR CONDITION:\r\n"},
                  {1007, "SATELLITE INFORMATION:\r\n"},
                  {1008, "OBSERVATION INFORMATION:\r\n"},
                  {1009, "Expected and Actual Observations:\r\n"},
                  {1010, "Observations Summary:\r\n"},
                  {1011, "SATELLITE TRACKING SUMMARY:\r\n"},
                  {1012, "LOSS OF LOCK SUMMARY:\r\n"}};
  std::vector<std::pair<std::size_t, unsigned>> found;
  for (const auto& h : headings) {
    // Searching on from at + 1 finds repeated headings too, so a section printed twice appears
    // twice in the order.
    for (std::size_t at = report.find(h.heading); at != std::string::npos; at = report.find(h.heading, at + 1))
      found.emplace_back(at, h.id);
  }
  // Matches were gathered heading by heading; sorting by position restores the report's order.
  std::sort(found.begin(), found.end());
  std::vector<unsigned> order;
  for (const auto& [at, id] : found) order.push_back(id);
  return order;
}

}  // namespace qctest

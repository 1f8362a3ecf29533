// A raw file of four tracks (the generator's plan: another point, another interval, another
// antenna height) converted in either generation: the main header describes the first track,
// and every later track is one epoch-flag-4 event at its start with the lines it changes.

#include "Components/Basics/GeoCalc.h"
#include "Components/Basics/MjdTime.h"
#include "Components/Brevin/raw/tests/ConversionTestFiles.h"
#include "platform/text/CrtFormat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace conversiontest;

// One "track" line of the generator's manifest. The start is a GPS week and the milliseconds into
// that week, the form epochTime takes.
struct ManifestTrack {
  std::uint32_t week = 0, ms = 0, interval = 0, flags = 0;
  std::string point;
};

// Reads the track lines in file order and passes over other manifest lines. Labels and values
// alternate on a line, so the labels go into throwaway strings and only the numbers are kept. The
// extraction depends on the word order: a new column before the flags would shift every later
// value.
std::vector<ManifestTrack> tracksOf(const std::vector<std::string>& manifest) {
  std::vector<ManifestTrack> tracks;
  for (const std::string& line : manifest) {
    if (line.rfind("track ", 0) != 0) continue;
    std::istringstream in(line);
    std::string word, key, skip;
    ManifestTrack t;
    in >> word >> skip >> word >> key >> word >> t.week >> t.ms >> word >> t.interval >> word >> t.flags;
    // The point name is found by its label instead of by its place. The 7 added below is the
    // length of " point ", and each track line must hold that label.
    const std::size_t point = line.find(" point ");
    std::istringstream rest(line.substr(point + 7));
    rest >> t.point;
    tracks.push_back(t);
  }
  return tracks;
}

// The epoch line's date and time columns of a GPS time, as the writer prints them.
std::string epochTime(std::uint32_t week, std::uint32_t ms) {
  // Dividing by 1000.0 gives seconds and keeps the milliseconds as a fraction; an integer division
  // would drop them.
  const mjd::time time(static_cast<int>(week), ms / 1000.0);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double second = 0;
  time.GetAsDate(year, month, day, hour, minute, second);
  // Five groups of three characters and one of eleven make 26 columns, the width readEvents cuts
  // from an epoch line, so both strings compare directly. 2021-01-01 03:00:00 gives " 21 01 01 03
  // 00  0.0000000".
  return platform::text::crtFormat(" %02d %02d %02d %02d %02d%11.7f", year % 100, month, day, hour, minute, second);
}

// An epoch-flag-4 record: the 26 time columns of its epoch line and the header lines that follow
// it, without line ends.
struct Event {
  std::string time;
  std::vector<std::string> lines;
};

struct ObservationText {
  std::vector<std::string> header;
  std::vector<Event> events;
};

// Splits a RINEX 2 observation file into its header lines and its flag-4 events. Epochs with other
// flags and their observations are dropped. Carriage returns are cut off first, so that both line
// ends give the same strings.
ObservationText readEvents(const std::string& text) {
  ObservationText out;
  std::istringstream in(text);
  std::string line;
  bool body = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!body) {
      out.header.push_back(line);
      // Header labels start at column 60. The line is stored before this check, so END OF HEADER
      // itself is the last header entry.
      body = line.find("END OF HEADER") == 60;
      continue;
    }
    // Column 28 holds the epoch flag and the next three the count of lines. A second observation
    // on a data line has its last two decimals in columns 28 and 29, so a '4' alone could be a
    // measurement; the blank in column 29, there for counts below 100, rules that out.
    if (line.size() < 32 || line[28] != '4' || line.substr(29, 1) != " ") continue;
    Event event{line.substr(0, 26), {}};
    const int count = std::atoi(line.substr(29, 3).c_str());
    // The event's own lines are taken from the same stream here, so the outer loop never tests
    // them as epoch lines. A text that ends early gives a shorter event.
    for (int i = 0; i < count && std::getline(in, line); ++i) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      event.lines.push_back(line);
    }
    out.events.push_back(event);
  }
  return out;
}

// Gives the 60 value columns of the first line with exactly this label, trailing blanks aside. A
// missing label gives an empty string, which fails the comparison with a padded value.
std::string labelled(const std::vector<std::string>& lines, const std::string& label) {
  for (const std::string& line : lines) {
    if (line.size() <= 60) continue;
    std::string found = line.substr(60);
    while (!found.empty() && found.back() == ' ') found.pop_back();
    if (found == label) return line.substr(0, 60);
  }
  return {};
}

// The conversion replaces the three by-value arguments with X, Y and Z, so the names below hold
// metres of a Cartesian position when they are printed.
std::string positionText(double latitude, double longitude, double height) {
  CGeoCalc::GeodeticToXyzWgs84(latitude, longitude, height, nullptr);
  return platform::text::crtFormat("%14.4f%14.4f%14.4f", latitude, longitude, height);
}

class FourTrackConversion : public ::testing::TestWithParam<Source> {};

TEST_P(FourTrackConversion, TheFirstTrackHeadsTheFileAndEachLaterTrackIsItsEvent) {
  testsupport::TempDir dir;
  qrdgen::Options options = rawtest::options(GetParam().generation, 240);
  options.form = GetParam().form;
  options.seed = 3;
  const qrdgen::Output raw = rawtest::generated(options);
  const std::string source = rawtest::save(dir, GetParam().generation == qrdgen::Generation::Newer ? "0.m00" : "0.o00",
                                           raw.bytes);
  const std::vector<ManifestTrack> tracks = tracksOf(raw.manifest);
  // Must be an ASSERT: the loop below indexes tracks 1 to 3.
  ASSERT_EQ(tracks.size(), 4u);

  auto converter = makeConverter(GetParam().generation);
  converter->put_TargetFileTypes(TargetFileObservation);
  const Conversion run = convert(*converter, {source}, dir.file("rinex"), dir.file("work"));
  ASSERT_EQ(run.result, S_OK) << run.error;
  ASSERT_EQ(run.files.size(), 1u);
  const ObservationText file = readEvents(readFile(run.files[0]));

  const qrdgen::TrackPlan first = qrdgen::defaultTracks()[0];
  EXPECT_EQ(labelled(file.header, "MARKER NAME"), platform::text::crtFormat("%-60s", "P1"));
  EXPECT_EQ(labelled(file.header, "APPROX POSITION XYZ"),
            platform::text::crtFormat("%-60s", positionText(first.latitude, first.longitude, first.height).c_str()));
  EXPECT_EQ(labelled(file.header, "INTERVAL").substr(0, 10), "     1.000");

  ASSERT_EQ(file.events.size(), 3u);
  const qrdgen::TrackPlan moved = qrdgen::defaultTracks()[1];
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i + 1);
    // Event i belongs to track i + 1, because the first track has no event and stands in the main
    // header.
    EXPECT_EQ(file.events[i].time, epochTime(tracks[i + 1].week, tracks[i + 1].ms));
  }
  EXPECT_EQ(labelled(file.events[0].lines, "MARKER NAME"), platform::text::crtFormat("%-60s", "P2"));
  EXPECT_EQ(labelled(file.events[0].lines, "APPROX POSITION XYZ"),
            platform::text::crtFormat("%-60s", positionText(moved.latitude, moved.longitude, moved.height).c_str()));
  EXPECT_EQ(labelled(file.events[1].lines, "INTERVAL").substr(0, 10), "     2.000");
  // The fourth track's reading of 1.75 m plus the antenna's vertical offset of 0.0625 m.
  EXPECT_EQ(labelled(file.events[2].lines, "ANTENNA: DELTA H/E/N"),
            platform::text::crtFormat("%14.4f%14.4f%14.4f%18s", 1.8125, 0.0, 0.0, ""));
}

INSTANTIATE_TEST_SUITE_P(Generations, FourTrackConversion,
                         ::testing::Values(Source{qrdgen::Generation::Older, qrdgen::ObservationForm::Full},
                                           Source{qrdgen::Generation::Older, qrdgen::ObservationForm::Compact},
                                           Source{qrdgen::Generation::Newer, qrdgen::ObservationForm::Full}),
                         [](const auto& info) { return parameterName(info.param); });

}  // namespace

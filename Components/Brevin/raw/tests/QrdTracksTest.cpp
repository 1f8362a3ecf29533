// Track list rules, the stored form of a track and the scan's results over tracks.

#include "Components/Brevin/raw/QrdScan.h"
#include "Components/Brevin/raw/QrdTracks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Key = CQrdTracks::Key;

// Longitude and height are the same in every point, so two points from this helper differ only in
// source, latitude and ID. The ID is empty unless given, which SourceRanking uses for a second
// record that brings no ID of its own.
CQrdTrack::PointData point(CQrdTrack::RecordSource source, double lat, const char* id = "") {
  CQrdTrack::PointData p;
  p.source = source;
  p.latitude = lat;
  p.longitude = 0.1;
  p.height = 10.0;
  p.pointId = id;
  return p;
}

// Sets only the height part of the antenna; type name, serial number and offsets keep their
// defaults.
CQrdTrack::AntennaData height(CQrdTrack::RecordSource source, double reading, std::uint8_t kind = 0) {
  CQrdTrack::AntennaData a;
  a.source = source;
  a.heightReading = reading;
  a.heightKind = kind;
  return a;
}

// Serial number and horizontal offset are fixed, so two antennas made with the default vertical
// offset differ in the type name alone.
CQrdTrack::AntennaData antennaType(const char* name, double vertical = 0.1) {
  CQrdTrack::AntennaData a;
  a.typeName = name;
  a.serialNumber = "S1";
  a.verticalOffset = vertical;
  a.horizontalOffset = 0.2;
  return a;
}

// A track with observations, started by a logging-rate record.
void observedTrack(CQrdTracks& tracks, std::uint32_t ordinal, long interval = 1000) {
  // On an empty list the interval record itself starts the track, which is why the track carries
  // the key (28, ordinal). The observation flag comes last; without it the next FinishTrack would
  // drop the track.
  tracks.SetInterval({28, ordinal}, interval);
  tracks.SetTrackTime(2138, 1000 * ordinal);
  tracks.SetTrackHasObs();
}

TEST(QrdTracks, SourceRanking) {
  struct Case {
    const char* name;
    CQrdTrack::RecordSource first, second;
    // Serves twice: as the expected return value of the second SetPoint and as the number of
    // tracks it adds to the first.
    int startsTrack;
  } cases[] = {{"point, then date/time", CQrdTrack::SourcePoint, CQrdTrack::SourceDateTime, 1},
               {"point, then point", CQrdTrack::SourcePoint, CQrdTrack::SourcePoint, 0},
               {"date/time, then point", CQrdTrack::SourceDateTime, CQrdTrack::SourcePoint, 0},
               {"point, then temporary point", CQrdTrack::SourcePoint, CQrdTrack::SourceTemporaryPoint, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQrdTracks tracks;
    observedTrack(tracks, 0);
    // Returns 0 although the track already has observations: the first point fills a value the
    // track did not have yet, so no new track is needed.
    EXPECT_EQ(tracks.SetPoint({13, 0}, point(c.first, 0.5, "A")), 0);
    EXPECT_EQ(tracks.SetPoint({10, 0}, point(c.second, 0.6)), c.startsTrack);
    EXPECT_EQ(tracks.GetCount(), 1u + c.startsTrack);
    // Without a new track the second record overwrites the point of the first.
    EXPECT_EQ(tracks.GetAt(tracks.GetCount() - 1).point.latitude, 0.6);
    // The second record has an empty ID, yet "A" is expected in every case. An empty ID does not
    // overwrite the one in place, and a newly started track takes it over from the track before.
    EXPECT_EQ(tracks.GetAt(tracks.GetCount() - 1).point.pointId, "A");
  }
}

// A height that came with a point record gives way to a later antenna height record, but not
// inside the same track: observations exist by then, so the reading of 1.6 starts a second track
// under the key of the record that caused it.
TEST(QrdTracks, AntennaHeightRanking) {
  CQrdTracks tracks;
  observedTrack(tracks, 0);
  EXPECT_EQ(tracks.SetAntennaHeight({13, 0}, height(CQrdTrack::SourcePoint, 1.5)), 0);
  EXPECT_EQ(tracks.SetAntennaHeight({9, 0}, height(CQrdTrack::SourceAntennaHeight, 1.6)), 1);
  EXPECT_EQ(tracks.GetCount(), 2u);
  EXPECT_EQ(tracks.GetAt(1).recordKey, (Key{9, 0}));
}

TEST(QrdTracks, EmptyTrackIsRemovedWithItsValues) {
  CQrdTracks tracks;
  observedTrack(tracks, 0, 1000);
  tracks.SetAntennaType({8, 0}, antennaType("ANT A"));
  // An interval record starts a track; before any observation an antenna record that
  // differs starts another: the first has no observations and goes with its interval.
  EXPECT_EQ(tracks.SetInterval({28, 1}, 5000), 1);
  // Returns 1 for a started track, yet the list ends with two tracks and not three, because the
  // track of key (28, 1) never saw an observation.
  EXPECT_EQ(tracks.SetAntennaType({8, 1}, antennaType("ANT B")), 1);
  tracks.SetTrackTime(2138, 9000);
  tracks.SetTrackHasObs();
  tracks.FinishTrack();
  ASSERT_EQ(tracks.GetCount(), 2u);
  EXPECT_EQ(tracks.GetAt(1).recordKey, (Key{8, 1}));
  EXPECT_EQ(tracks.GetAt(1).interval, 1000);  // inherited from the track before them
  EXPECT_EQ(tracks.GetAt(1).antenna.typeName, "ANT B");
  // Flags are set against the track that survived, (28, 0). Its interval of 1000 is also the one
  // of the new track, so the dropped 5000 must leave no ChangeInterval behind.
  EXPECT_EQ(tracks.GetAt(1).changeFlags, static_cast<std::uint32_t>(CQrdTrack::ChangeAntenna));
}

// Covers the removal when there is no earlier track to fall back on: the list becomes empty, and
// the position index is then -1 and not 0.
TEST(QrdTracks, TrackWithoutObservationsNeverSurvives) {
  CQrdTracks tracks;
  tracks.SetInterval({28, 0}, 1000);
  EXPECT_EQ(tracks.GetCount(), 1u);
  tracks.FinishTrack();
  EXPECT_EQ(tracks.GetCount(), 0u);
  EXPECT_EQ(tracks.GetPositionIndex(), -1);
}

// Each row differs from the first track (0.5, 1.5, 1000, "ANT A") in at most one value, so a wrong
// flag points to one comparison. The rows with the opposite sign keep the magnitude, which a
// comparison of absolute values would report as unchanged.
TEST(QrdTracks, ChangeFlags) {
  struct Case {
    const char* name;
    double latitude;
    double reading;
    long interval;
    const char* antenna;
    std::uint32_t flags;
  } cases[] = {{"nothing changes", 0.5, 1.5, 1000, "ANT A", 0},
               {"point", 0.6, 1.5, 1000, "ANT A", CQrdTrack::ChangePoint},
               {"point to the opposite sign", -0.5, 1.5, 1000, "ANT A", CQrdTrack::ChangePoint},
               {"height", 0.5, 1.7, 1000, "ANT A", CQrdTrack::ChangeAntenna},
               {"height to the opposite sign", 0.5, -1.5, 1000, "ANT A", CQrdTrack::ChangeAntenna},
               {"interval", 0.5, 1.5, 2000, "ANT A", CQrdTrack::ChangeInterval},
               {"antenna type", 0.5, 1.5, 1000, "ANT B", CQrdTrack::ChangeAntenna}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQrdTracks tracks;
    observedTrack(tracks, 0, 1000);
    tracks.SetAntennaType({8, 0}, antennaType("ANT A"));
    tracks.SetAntennaHeight({9, 0}, height(CQrdTrack::SourceAntennaHeight, 1.5));
    tracks.SetPoint({13, 0}, point(CQrdTrack::SourcePoint, 0.5, "P"));
    // Starts the second track before its records arrive, so even the row in which nothing changes
    // has two tracks to compare.
    tracks.NewTrack({10, 1});
    tracks.SetInterval({28, 1}, c.interval);
    tracks.SetAntennaType({8, 1}, antennaType(c.antenna));
    tracks.SetAntennaHeight({9, 1}, height(CQrdTrack::SourceAntennaHeight, c.reading));
    tracks.SetPoint({13, 1}, point(CQrdTrack::SourcePoint, c.latitude, "P"));
    // Has to come before FinishTrack, which would otherwise remove the second track and leave
    // nothing to check the flags on.
    tracks.SetTrackHasObs();
    tracks.FinishTrack();
    ASSERT_EQ(tracks.GetCount(), 2u);
    EXPECT_EQ(tracks.GetAt(0).changeFlags, 0u);  // against the default reference
    EXPECT_EQ(tracks.GetAt(1).changeFlags, c.flags);
  }
}

TEST(QrdTracks, GetTrackMovesOnlyOnAKeyMatch) {
  CQrdTracks tracks;
  observedTrack(tracks, 0);
  // Only fills the missing point of the observed track, so that track keeps the key (28, 0)
  // although this record is of type 10.
  tracks.SetPoint({10, 1}, point(CQrdTrack::SourceDateTime, 0.1));
  tracks.SetPoint({13, 0}, point(CQrdTrack::SourcePoint, 0.1));
  // The point record in between outranks date/time, so this one cannot overwrite it and starts the
  // second track, with the key (10, 1).
  tracks.SetPoint({10, 1}, point(CQrdTrack::SourceDateTime, 0.2));
  tracks.SetTrackHasObs();
  tracks.FinishTrack();
  ASSERT_EQ(tracks.GetCount(), 2u);
  tracks.ResetPosition();
  EXPECT_EQ(tracks.GetTrack(10, 1), nullptr);  // the first track carries (28, 0)
  // A failed lookup leaves the position alone; otherwise the search for (28, 0) on the next line
  // would already be past its track.
  EXPECT_EQ(tracks.GetPositionIndex(), 0);
  EXPECT_EQ(tracks.GetTrack(28, 0), &tracks.GetAt(0));
  // The match before moved the position to track 1, so the same key is not found a second time: a
  // key counts only at the current position, and earlier tracks are not searched again.
  EXPECT_EQ(tracks.GetTrack(28, 0), nullptr);
  EXPECT_EQ(tracks.GetTrack(10, 1), &tracks.GetAt(1));
  EXPECT_EQ(tracks.GetTrack(10, 1), nullptr);
  // After the last match the position equals the number of tracks, one past the end.
  EXPECT_EQ(tracks.GetPositionIndex(), 2);
}

// Adding 1e-17 to 1.0 gives exactly 1.0 in double precision, so that row compares identical
// values, while a difference of 1e-12 must already count as a change. Pairs of opposite sign are
// never equal.
TEST(QrdTrack, AlmostEqualComparesSignedValues) {
  struct Case {
    double a, b;
    bool equal;
  } cases[] = {{0.0, 0.0, true},   {2.5, -2.5, false},        {1.0, -1.0, false},
               {1.0, 1.0 + 1e-17, true}, {1.0, 1.0 + 1e-12, false}, {-3.0, -3.0, true}};
  for (const Case& c : cases) EXPECT_EQ(CQrdTrack::AlmostEqual(c.a, c.b), c.equal) << c.a << " " << c.b;
}

TEST(QrdTrack, EmptyStoredTrackIsGolden) {
  const CQrdTrack track;
  ASSERT_EQ(track.GetSize(), 76u);
  // The filler 0xCC occurs nowhere in the expected image, so a byte that Save skips shows up as a
  // difference.
  std::vector<unsigned char> image(track.GetSize(), 0xCC);
  ASSERT_EQ(track.Save(image.data()), 1);
  const unsigned char nan[8] = {0, 0, 0, 0, 0, 0, 0xF8, 0x7F};
  std::vector<unsigned char> golden = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 3; ++i) golden.insert(golden.end(), nan, nan + 8);
  golden.push_back(0xFF);
  golden.insert(golden.end(), {0, 0, 0, 0});
  for (int i = 0; i < 3; ++i) golden.insert(golden.end(), nan, nan + 8);
  golden.push_back(0);
  // The images are compared as bytes because the unset values are NaN, which would not compare
  // equal as numbers. The parts add up to the size checked above: 22 + 24 + 1 + 4 + 24 + 1 = 76.
  EXPECT_EQ(image, golden);
}

TEST(QrdTrack, StoredTrackRoundTripAndShortImages) {
  CQrdTrack track;
  track.interval = 5000;
  track.startWeek = 2138;
  track.startMilliseconds = 99;
  track.hasObservations = 1;
  track.antenna = antennaType("天线 A");
  track.antenna.heightReading = 1.25;
  track.antenna.heightKind = 1;
  track.point = point(CQrdTrack::SourcePoint, -0.75, "点1");
  track.changeFlags = 7;
  track.recordKey = {10, 4};
  std::vector<unsigned char> image(track.GetSize());
  ASSERT_EQ(track.Save(image.data()), 1);
  CQrdTrack loaded;
  // Set before loading to show that Load leaves the key alone: (28, 9) is still there afterwards,
  // not the (10, 4) of the saved track. The change flags are not taken from the image either, so
  // the 7 comes back as 0.
  loaded.recordKey = {28, 9};
  ASSERT_EQ(loaded.Load(image.data(), image.size()), 1);
  EXPECT_EQ(loaded.GetSize(), track.GetSize());
  EXPECT_EQ(loaded.point.pointId, "点1");
  EXPECT_EQ(loaded.antenna.typeName, "天线 A");
  EXPECT_EQ(loaded.antenna.heightKind, 1);
  EXPECT_EQ(loaded.point.latitude, -0.75);
  EXPECT_EQ(loaded.changeFlags, 0u);
  EXPECT_EQ(loaded.recordKey, (CQrdTrack::RecordKey{28, 9}));
  // Every shorter image is refused and the error names where it ended.
  for (std::size_t length = 0; length < image.size(); ++length) {
    // A new target for each length, so that an interval other than the default -1 can only come
    // from the refused image itself.
    CQrdTrack target;
    std::string error;
    EXPECT_EQ(target.Load(image.data(), length, &error), 0) << length;
    EXPECT_NE(error.find("offset"), std::string::npos) << length;
    EXPECT_EQ(target.interval, -1) << "a refused image changes nothing";
  }
  EXPECT_EQ(loaded.Load(nullptr, 100), 0);
  EXPECT_EQ(track.Save(nullptr), 0);
}

// Makes the scan usable without a file: Scan does nothing, and the time of the last observation
// can be set by hand.
class ScanUnderTest : public CQrdScan {
 public:
  int Scan(const char*) override { return 0; }
  using CQrdScan::lastMs_;
};

TEST(QrdScan, ExpectedObservationRecords) {
  ScanUnderTest scan;
  CQrdTracks& tracks = scan.GetQrdTracks();
  observedTrack(tracks, 0, 1000);   // start 0
  // The observed track has an interval of 1000, so 2000 starts a second track, which begins at
  // 10000 ms.
  tracks.SetInterval({28, 1}, 2000);
  tracks.SetTrackTime(2138, 10000);
  tracks.SetTrackHasObs();
  tracks.FinishTrack();
  EXPECT_EQ(scan.GetExpectedObsRecords(), 0u);  // last observation 0 ms
  scan.lastMs_ = 20000;
  // Each track runs to the start of the next one, the last to the last observation: (10000 - 0) /
  // 1000 = 10 records and (20000 - 10000) / 2000 = 5, together 15.
  EXPECT_EQ(scan.GetExpectedObsRecords(), 10u / 1 + 5u);
}

TEST(QrdScan, SettingsAndNames) {
  ScanUnderTest scan;
  scan.SetScanInfo(0x1000);
  unsigned long bits = 99;
  scan.GetScannedInfo(bits);
  EXPECT_EQ(bits, 0u);
  // The value 7 tells an untouched output from one set to zero. Both calls return 0, but
  // GetFirstObs leaves the week alone while GetLastObs writes 0 into it.
  unsigned long week = 7, ms = 7;
  scan.SetScanInfo(kScanFirstObs);
  EXPECT_EQ(scan.GetFirstObs(week, ms), 0);
  EXPECT_EQ(week, 7u);
  EXPECT_EQ(scan.GetLastObs(week, ms), 0);
  EXPECT_EQ(week, 0u);
  EXPECT_EQ(CQrdScan::LeastCommonMultiple(1000, 1500), 3000);
  EXPECT_EQ(CQrdScan::LeastCommonMultiple(0, 1500), 0);
  // A refused type must leave the name as it was, so callers can fill in a fallback before the
  // call.
  CString name = "kept";
  EXPECT_EQ(GetReceiverNameByType(39, name), 0);
  EXPECT_EQ(name, "kept");
  EXPECT_EQ(GetReceiverNameByType(-1, name), 0);
  ASSERT_EQ(GetReceiverNameByType(0, name), 1);
  EXPECT_EQ(name, "UNKNOWN");
  ASSERT_EQ(GetReceiverNameByType(21, name), 1);
  EXPECT_EQ(name, "CORVEX ");
  ASSERT_EQ(GetReceiverNameByType(1, name), 1);
  // Searching backwards from position 0 is a test for the prefix. With a length above 7, type 1
  // has a model text after it, unlike type 21, whose name is the prefix alone.
  EXPECT_EQ(name.rfind("CORVEX ", 0), 0u);
  EXPECT_GT(name.size(), 7u);
}

}  // namespace

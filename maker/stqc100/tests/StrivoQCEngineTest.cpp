/*
 * Tests the quality-check engine from outside: it is fed epochs, ephemerides and almanacs, and its
 * counts and status periods are compared with figures worked out here. The EnginePeriod fixture
 * builds an hour of observations from a real navigation file and runs the call order the engine is
 * used in: BeginPeriod, AddEpoch per epoch, SetEphemerides, SetAlmanacs, ComputePeriod, then the
 * getters. Its models map is the yardstick, since both the observations and the expected values
 * come from it. Separate tests cover refused calls, satellites without an orbit and a comparison
 * with an independent Python script.
 */
#include "maker/stqc100/StrivoQC.h"
#include "maker/stqc100/StrivoQCEngine.h"
#include "maker/stqc100/tests/NavigationFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

const double kStation[3] = {3800689.6341, 882077.3857, 5028791.3179};
constexpr double kCutoff = 10.0 * M_PI / 180.0;
constexpr int kWeek = 2138;
constexpr double kStart = 460800.0;  // seconds of the week
// 121 and not 120, because the epochs at both ends of the hour count.
constexpr int kEpochs = 121;         // one hour at 30 s
constexpr std::uint32_t kMask = 0x2 | 0x4 | 0x10 | 0x20;  // L1, L2, C1, P2
// The loss of lock lies outside the gap; inside it the satellite has no entry that could carry the
// flag.
constexpr int kGapFirst = 40, kGapLast = 49, kLossOfLockEpoch = 60;

// Epoch 0 is 44244 + 2138 * 7 + 460800 / 86400 = 59215.3333, which is 08:00 of its day.
double mjdAt(int epoch) { return 44244.0 + (kWeek * 604800.0 + kStart + 30.0 * epoch) / 86400.0; }

// Builds an epoch with compact entries. The time is split into whole days and a fraction: epoch 0
// gives mjd 59215 and dayFraction 28800 / 86400 = 0.3333. Code, phase and strength values stay
// zero, so the flags alone say what was observed. Passing 0 as lossOfLockSatellite marks none, as
// satellite numbers start at 1.
PQX_EPOCH epochAt(int epoch, const std::vector<int>& satellites, int lossOfLockSatellite) {
  PQX_EPOCH result;
  std::memset(&result, 0, sizeof result);
  const double seconds = kWeek * 604800.0 + kStart + 30.0 * epoch;
  result.mjd = static_cast<std::int32_t>(44244 + std::floor(seconds / 86400.0));
  result.dayFraction = std::fmod(seconds, 86400.0) / 86400.0;
  result.count = static_cast<std::uint32_t>(satellites.size());
  result.flags = kPqxCompactLayout;
  result.kind = 1;
  for (std::size_t i = 0; i < satellites.size(); ++i) {
    // Entries are placed by the compact size of 38 bytes, not by the 78 of the full form. The byte
    // positions below are those PqxLayoutTest pins: satellite at 0, flags at 1, l2Flags at 3.
    std::uint8_t* at = result.satellites + i * sizeof(PQX_EPOCH_SV_COMPACT);
    std::uint16_t flags = kPqxL1Data | kPqxL2Data | kPqxL1CACode | kPqxL1Phase;
    if (satellites[i] == lossOfLockSatellite) flags |= kPqxL1LossOfLock;
    at[0] = static_cast<std::uint8_t>(satellites[i]);
    // The 16-bit flags start at an odd offset, so they are written as two bytes, low byte first.
    at[1] = static_cast<std::uint8_t>(flags);
    at[2] = static_cast<std::uint8_t>(flags >> 8);
    at[3] = 0x03;
  }
  return result;
}

// A period over one hour: one satellite known by its almanac only, one by nothing at all, one
// with a gap of ten epochs and one loss of lock; the station observes every other satellite
// above the cutoff at every epoch.
class EnginePeriod : public ::testing::Test {
 protected:
  // Prepares the inputs and runs the whole period. The ASSERT macros matter here: a fatal failure
  // in SetUp keeps the test body from running on half-built data.
  void SetUp() override {
    for (const stqc::GpsEphemeris& e : readNavigation(kNavFile, 1000)) {
      // Keeps the first healthy ephemeris of a satellite whose toe lies within an hour of the
      // start. Later ones for the same satellite are passed over, so there is one orbit to compare
      // with.
      if (e.health == 0 && e.week == kWeek && std::fabs(e.toe - kStart) <= 3600.0 && !orbits.count(e.satellite)) {
        orbits[e.satellite] = e;
      }
    }
    ASSERT_GE(orbits.size(), 12u);
    ASSERT_EQ(orbits.count(unknownSatellite), 0u);
    // The model is decoded from the packed entry rather than taken from the file, so it carries
    // the same rounding to float as the orbit the engine gets.
    for (const auto& [satellite, e] : orbits) models[satellite] = stqc::DecodeEphemerisEntry(stqctest::entryOf(e).bytes);
    // Two satellites above the cutoff for the whole hour: one becomes known by its almanac
    // only, the other carries the gap and the loss of lock.
    std::vector<int> always;
    for (const auto& [satellite, e] : models) {
      bool above = true;
      for (int epoch = 0; epoch < kEpochs && above; ++epoch) above = elevation(satellite, epoch) >= kCutoff;
      if (above) always.push_back(satellite);
    }
    ASSERT_GE(always.size(), 2u);
    almanacSatellite = always[0];
    gapSatellite = always[1];
    for (const auto& [satellite, e] : orbits) {
      // The almanac satellite is held back here, which leaves the engine its almanac as the one
      // source for that orbit.
      if (satellite != almanacSatellite) ephemerides.push_back(stqctest::entryOf(e));
    }
    const PQX_ALMANACHEPHEMERIS almanac = stqctest::almanacOf(orbits[almanacSatellite], kWeek);
    almanacs.push_back(almanac);
    // Must come before the epochs are built: from here on, elevation() has to follow the almanac
    // orbit, as the engine will for this satellite.
    models[almanacSatellite] = stqc::FromAlmanac(almanac);

    engine = StrivoQC_GetIStrivoQC();
    ASSERT_TRUE(engine);
    ASSERT_EQ(engine->BeginPeriod("StrivoQC.pqx", kMask, kStation, kCutoff, 5, kWeek, 0, kWeek, 0), 0);
    for (int epoch = 0; epoch < kEpochs; ++epoch) {
      // The satellite without an orbit is in the list at each epoch, so an epoch is never empty
      // and observedAbove counts it too.
      std::vector<int> seen{unknownSatellite};
      for (const auto& [satellite, e] : models) {
        const bool inGap = satellite == gapSatellite && epoch >= kGapFirst && epoch <= kGapLast;
        if (!inGap && elevation(satellite, epoch) >= kCutoff) seen.push_back(satellite);
      }
      observedAbove.push_back(static_cast<int>(seen.size()));
      const PQX_EPOCH pqx = epochAt(epoch, seen, epoch == kLossOfLockEpoch ? gapSatellite : 0);
      ASSERT_EQ(engine->AddEpoch(&pqx), 0);
    }
    ASSERT_EQ(engine->SetEphemerides(&ephemerides), 0);
    ASSERT_EQ(engine->SetAlmanacs(&almanacs), 0);
    ASSERT_EQ(engine->ComputePeriod(), 0);
  }

  // Throws std::out_of_range for a satellite that has no model, such as unknownSatellite.
  double elevation(int satellite, int epoch) const {
    const stqc::Ecef station{kStation[0], kStation[1], kStation[2]};
    return stqc::Elevation(station, stqc::SatellitePosition(models.at(satellite), kWeek, kStart + 30.0 * epoch));
  }

  std::map<int, stqc::GpsEphemeris> orbits;
  std::map<int, stqc::GpsEphemeris> models;  // what the engine should use per satellite
  PQX_EPHEMERIS_LIST ephemerides;
  PQX_ALMANAC_LIST almanacs;
  int almanacSatellite = 0;
  int gapSatellite = 0;
  const int unknownSatellite = 8;
  std::vector<int> observedAbove;
  CPqxIPtrSmart engine;
};

// A status period with its start and end as epoch numbers of the fixture.
struct Period {
  std::uint32_t kind = 0;
  int first = 0;
  int last = 0;
  bool operator==(const Period& other) const {
    return kind == other.kind && first == other.first && last == other.last;
  }
};

// Lets GoogleTest print a Period in readable form when a comparison of period vectors fails.
std::ostream& operator<<(std::ostream& out, const Period& period) {
  return out << "{kind " << period.kind << ", epochs " << period.first << " to " << period.last << "}";
}

// Turns an MJD back into an epoch number, the inverse of mjdAt. The tolerance of 1e-4 epochs is 3
// ms, far above the rounding of a double of this size, yet narrow enough to expose a time that is
// off the 30 s grid.
int epochOf(double mjd) {
  const double epoch = (mjd - mjdAt(0)) * 86400.0 / 30.0;
  const int whole = static_cast<int>(std::lround(epoch));
  return std::fabs(epoch - whole) < 1e-4 ? whole : -1000;  // off the grid: a number no period has
}

Period periodOf(const PQX_STATUS_PERIOD& period) {
  return {period.kind, epochOf(period.start), epochOf(period.end)};
}

}  // namespace

// Recounts, epoch by epoch, how long each modelled satellite stands above the horizon and above
// the cutoff, and expects the engine to reach the same numbers. The horizon test is strict while
// the cutoff includes equality.
TEST_F(EnginePeriod, ExpectedCountsFollowTheElevations) {
  auto aboveCutoff = std::make_unique<PQX_OBSERVATION_SVSTAT>();
  auto aboveHorizon = std::make_unique<PQX_OBSERVATION_SVSTAT>();
  PQX_OBSERVATION_STAT cutoffAll{}, horizonAll{};
  ASSERT_EQ(engine->GetExpectedObservationStat(aboveCutoff.get(), &cutoffAll, aboveHorizon.get(), &horizonAll), 0);
  std::uint32_t expectedFive = 0;
  std::vector<int> perEpoch(kEpochs, 0);
  for (const auto& [satellite, e] : models) {
    std::uint32_t cutoff = 0, horizon = 0;
    for (int epoch = 0; epoch < kEpochs; ++epoch) {
      const double el = elevation(satellite, epoch);
      if (el > 0) ++horizon;
      if (el >= kCutoff) {
        ++cutoff;
        ++perEpoch[epoch];
      }
    }
    // The unary plus makes a copy of the value. EXPECT_EQ takes its arguments by reference, and a
    // reference cannot bind to a field of a packed struct.
    EXPECT_EQ(+aboveCutoff->sv[satellite].epochs, cutoff) << satellite;
    EXPECT_EQ(+aboveCutoff->sv[satellite].countL1, cutoff) << satellite;
    EXPECT_EQ(+aboveCutoff->sv[satellite].countP2, cutoff) << satellite;
    EXPECT_EQ(+aboveCutoff->sv[satellite].countP1, 0u) << "P1 is not in the mask";
    EXPECT_EQ(+aboveHorizon->sv[satellite].epochs, horizon) << satellite;
  }
  // perEpoch holds modelled satellites only. The one without an orbit is observed but never
  // expected, so it must not help an epoch reach five.
  for (int n : perEpoch) expectedFive += n >= 5 ? 1 : 0;
  EXPECT_EQ(+aboveCutoff->sv[almanacSatellite].epochs, static_cast<std::uint32_t>(kEpochs))
      << "a satellite with an almanac only is still expected";
  EXPECT_EQ(+aboveCutoff->sv[unknownSatellite].epochs, 0u);
  EXPECT_EQ(+aboveHorizon->sv[unknownSatellite].epochs, 0u);
  EXPECT_EQ(engine->GetExpectedEpochsWithFiveSvs(), expectedFive);
  EXPECT_EQ(+cutoffAll.epochs, static_cast<std::uint32_t>(kEpochs));
  // The interval is not passed to the engine as such; 30 s between epochs has to come out as 30000
  // ms.
  EXPECT_EQ(+cutoffAll.intervalMilliseconds, 30000u);
}

// Checks what was observed against what SetUp sent, and that observations are sorted by the
// cutoff.
TEST_F(EnginePeriod, ActualCountsLossOfLockAndEpochFigures) {
  auto actual = std::make_unique<PQX_OBSERVATION_SVSTAT>();
  auto additional = std::make_unique<PQX_OBSERVATION_SVSTAT>();
  PQX_OBSERVATION_STAT actualAll{}, additionalAll{};
  ASSERT_EQ(engine->GetActualObservationStat(actual.get(), &actualAll), 0);
  ASSERT_EQ(engine->GetAdditionalObservationStat(additional.get(), &additionalAll), 0);
  // The satellite is up for the whole hour, so only the gap is missing: 121 - (49 - 40 + 1) = 111.
  EXPECT_EQ(+actual->sv[gapSatellite].countL1, static_cast<std::uint32_t>(kEpochs - (kGapLast - kGapFirst + 1)));
  EXPECT_EQ(+actual->sv[gapSatellite].lossOfLockL1, 1u);
  EXPECT_EQ(+actualAll.lossOfLockL1, 1u);
  EXPECT_EQ(+actual->sv[unknownSatellite].countC1, static_cast<std::uint32_t>(kEpochs))
      << "without an orbit an observation counts above the cutoff";
  // SetUp sends no observation below the cutoff of a satellite with an orbit, so nothing is left
  // for the additional figures.
  EXPECT_EQ(+additionalAll.presence, 0u);
  std::uint32_t total = 0, five = 0;
  for (int n : observedAbove) {
    total += static_cast<std::uint32_t>(n);
    five += n >= 5 ? 1 : 0;
  }
  // Presence adds up satellites over the epochs: three epochs with 8, 8 and 9 satellites would
  // give 25. The mean below is this sum divided by 121.
  EXPECT_EQ(+actualAll.presence, total);
  EXPECT_EQ(+actualAll.epochs, static_cast<std::uint32_t>(kEpochs));
  EXPECT_EQ(engine->GetEpochsWithFiveSvs(), five);
  EXPECT_DOUBLE_EQ(engine->GetMeanSvCount(), static_cast<double>(total) / kEpochs);
}

// Kind 0 is a stretch with observations and kind 1 a stretch where the satellite was above the
// cutoff but missed. Times are mapped back to epoch numbers, so whole period lists can be compared
// exactly.
TEST_F(EnginePeriod, TheGapSplitsTheTrackedPeriodsAndEphemerisPeriodsSayWhatCovers) {
  PQX_STATUS_LIST tracking, ephemeris;
  ASSERT_EQ(engine->GetTrackingStatus(&tracking), 0);
  ASSERT_EQ(engine->GetEphemerisStatus(&ephemeris), 0);
  std::map<int, std::vector<Period>> periods;
  int previous = 0;
  for (const PQX_STATUS_SV& element : tracking) {
    EXPECT_GT(+element.satellite, previous) << "one element per satellite, ascending";
    previous = element.satellite;
    for (const PQX_STATUS_PERIOD& period : element.periods) periods[element.satellite].push_back(periodOf(period));
  }
  // Gives {0, 0, 39}, {1, 40, 49} and {0, 50, 120}: periods include both their end epochs and do
  // not overlap.
  const std::vector<Period> aroundTheGap{
      {0, 0, kGapFirst - 1}, {1, kGapFirst, kGapLast}, {0, kGapLast + 1, kEpochs - 1}};
  EXPECT_EQ(periods[gapSatellite], aroundTheGap);
  EXPECT_EQ(periods[unknownSatellite], (std::vector<Period>{{0, 0, kEpochs - 1}}))
      << "observed at every epoch without an orbit";
  // Starts at 2 for the gap satellite, which the loop skips, and the one without an orbit, which
  // is not in models.
  std::size_t listed = 2;
  for (const auto& [satellite, e] : models) {
    if (satellite == gapSatellite) continue;
    std::vector<Period> wanted;
    for (int epoch = 0; epoch < kEpochs; ++epoch) {
      if (elevation(satellite, epoch) < kCutoff) continue;
      // Joins neighbouring epochs: above the cutoff at 5, 6, 7 and 90 gives {0, 5, 7} and {0, 90,
      // 90}. The time below the cutoff yields no period, as nothing was expected then.
      if (!wanted.empty() && wanted.back().last == epoch - 1) {
        wanted.back().last = epoch;
      } else {
        wanted.push_back({0, epoch, epoch});
      }
    }
    EXPECT_EQ(periods[satellite], wanted) << "observed whenever above the cutoff: " << satellite;
    listed += wanted.empty() ? 0 : 1;
  }
  // A satellite that never rose above the cutoff must have no element at all, not one with an
  // empty period list.
  EXPECT_EQ(tracking.size(), listed);
  std::map<int, std::vector<std::uint32_t>> kinds;
  for (const PQX_STATUS_SV& element : ephemeris) {
    for (const PQX_STATUS_PERIOD& period : element.periods) kinds[element.satellite].push_back(period.kind);
  }
  // An almanac does not count as an ephemeris: that satellite gets the same kind 3 as the one with
  // no orbit, and the gap satellite, which has an ephemeris, gets 2.
  EXPECT_EQ(kinds[unknownSatellite], std::vector<std::uint32_t>{3});
  EXPECT_EQ(kinds[almanacSatellite], std::vector<std::uint32_t>{3});
  EXPECT_EQ(kinds[gapSatellite], std::vector<std::uint32_t>{2});
}

// Follows one engine through refused and empty use. After a refused BeginPeriod there is no
// period, so results and ComputePeriod fail while EndPeriod still succeeds. The same engine must
// then accept a proper BeginPeriod.
TEST(StrivoQCEngine, RefusesABadStationAndResultsBeforeComputing) {
  CPqxIPtrSmart engine = StrivoQC_GetIStrivoQC();
  CPqxIPtrSmart copy = engine;
  EXPECT_EQ(copy.get(), engine.get());
  EXPECT_EQ(engine.use_count(), 2);
  EXPECT_FALSE(CPqxIPtrSmart());
  const double nowhere[3] = {0, 0, 0};
  EXPECT_NE(engine->BeginPeriod("StrivoQC.pqx", kMask, nowhere, kCutoff, 5, 0, 0, 0, 0), 0);
  EXPECT_NE(engine->BeginPeriod("StrivoQC.pqx", kMask, nullptr, kCutoff, 5, 0, 0, 0, 0), 0);
  PQX_STATUS_LIST list;
  EXPECT_NE(engine->GetTrackingStatus(&list), 0);
  EXPECT_NE(engine->ComputePeriod(), 0);
  EXPECT_EQ(engine->EndPeriod(), 0);
  ASSERT_EQ(engine->BeginPeriod("StrivoQC.pqx", kMask, kStation, kCutoff, 5, 0, 0, 0, 0), 0);
  EXPECT_EQ(engine->ComputePeriod(), 0) << "a period without epochs computes to nothing";
  // With no epochs the mean has nothing to divide by and must be 0, not NaN.
  EXPECT_EQ(engine->GetMeanSvCount(), 0.0);
  EXPECT_EQ(engine->GetTrackingStatus(&list), 0);
  EXPECT_TRUE(list.empty());
}

// A satellite without an orbit is never expected: an epoch it misses ends its tracked period
// and gives no period of its own. Observed 00:00 to 00:10 and 00:20 to 00:30 at 30 s.
TEST(StrivoQCEngine, EpochsWithoutTheSatelliteEndATrackedPeriod) {
  constexpr int kSatellite = 8;
  CPqxIPtrSmart engine = StrivoQC_GetIStrivoQC();
  ASSERT_EQ(engine->BeginPeriod("StrivoQC.pqx", kMask, kStation, kCutoff, 5, kWeek, 0, kWeek, 0), 0);
  for (int epoch = 0; epoch <= 60; ++epoch) {
    const bool observed = epoch <= 20 || epoch >= 40;
    // Satellite 8 appears twice in its epochs; the duplicate must not add a second element or
    // period. Satellite 9 fills epochs 21 to 39, so time goes on without satellite 8.
    const PQX_EPOCH pqx = epochAt(epoch, observed ? std::vector<int>{kSatellite, kSatellite} : std::vector<int>{9}, 0);
    ASSERT_EQ(engine->AddEpoch(&pqx), 0);
  }
  ASSERT_EQ(engine->SetEphemerides(nullptr), 0);
  ASSERT_EQ(engine->SetAlmanacs(nullptr), 0);
  ASSERT_EQ(engine->ComputePeriod(), 0);
  PQX_STATUS_LIST tracking;
  ASSERT_EQ(engine->GetTrackingStatus(&tracking), 0);
  ASSERT_EQ(tracking.size(), 2u);
  EXPECT_EQ(tracking[0].satellite, kSatellite);
  std::vector<Period> periods;
  for (const PQX_STATUS_PERIOD& period : tracking[0].periods) periods.push_back(periodOf(period));
  EXPECT_EQ(periods, (std::vector<Period>{{0, 0, 20}, {0, 40, 60}}));
  // Epochs 0 to 20 span 20 * 30 = 600 s.
  EXPECT_NEAR(tracking[0].periods[0].end - tracking[0].periods[0].start, 600.0 / 86400.0, 1e-9);
  EXPECT_EQ(tracking[1].satellite, 9);
  periods.clear();
  for (const PQX_STATUS_PERIOD& period : tracking[1].periods) periods.push_back(periodOf(period));
  EXPECT_EQ(periods, (std::vector<Period>{{0, 21, 39}}));
}

// Two hours of epochs with every healthy ephemerides of the file: the expected counts follow
// the elevations that tests/expected_counts.py computes on its own, one epoch either way at
// rise and at set.
TEST(StrivoQCEngine, ExpectedCountsMatchTheScriptOnANavigationFile) {
  constexpr int kScriptEpochs = 240;
  PQX_EPHEMERIS_LIST entries;
  for (const stqc::GpsEphemeris& e : readNavigation(kNavFile, 1000)) entries.push_back(stqctest::entryOf(e));
  ASSERT_GT(entries.size(), 100u);
  CPqxIPtrSmart engine = StrivoQC_GetIStrivoQC();
  ASSERT_EQ(engine->BeginPeriod("StrivoQC.pqx", kMask, kStation, kCutoff, 5, kWeek, 0, kWeek, 0), 0);
  for (int epoch = 0; epoch < kScriptEpochs; ++epoch) {
    // The epochs hold no satellites. They only set the times at which the engine works out what it
    // should have seen.
    const PQX_EPOCH pqx = epochAt(epoch, {}, 0);
    ASSERT_EQ(engine->AddEpoch(&pqx), 0);
  }
  ASSERT_EQ(engine->SetEphemerides(&entries), 0);
  ASSERT_EQ(engine->SetAlmanacs(nullptr), 0);
  ASSERT_EQ(engine->ComputePeriod(), 0);
  auto aboveCutoff = std::make_unique<PQX_OBSERVATION_SVSTAT>();
  auto aboveHorizon = std::make_unique<PQX_OBSERVATION_SVSTAT>();
  PQX_OBSERVATION_STAT cutoffAll{}, horizonAll{};
  ASSERT_EQ(engine->GetExpectedObservationStat(aboveCutoff.get(), &cutoffAll, aboveHorizon.get(), &horizonAll), 0);

  // The station, week, start, interval and cutoff are repeated here as text. A change to kStation,
  // kWeek, kStart or kCutoff has to be made here as well, or the two sides compute different
  // cases.
  const std::string command = "python3 " TERRAK_SOURCE_DIR "/maker/stqc100/tests/expected_counts.py " +
                              std::string(kNavFile) + " 3800689.6341 882077.3857 5028791.3179 2138 460800 30 " +
                              std::to_string(kScriptEpochs) + " 10";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    // A script that fails must stop the test here, before its partial output is read as counts.
    ASSERT_EQ(pclose(pipe), 0) << command;
  }
  std::istringstream lines(output);
  std::string word;
  std::map<int, std::pair<int, int>> script;
  int five = -1;
  // The output is lines of satellite, horizon count and cutoff count, closed by the word five and
  // a number: "7 200 150" gives script[7] = {200, 150}.
  while (lines >> word) {
    if (word == "five") {
      lines >> five;
      break;
    }
    int horizon = 0, cutoff = 0;
    lines >> horizon >> cutoff;
    script[std::stoi(word)] = {horizon, cutoff};
  }
  ASSERT_GE(script.size(), 20u) << output;
  ASSERT_GE(five, 0) << output;
  int visible = 0;
  for (int satellite = 1; satellite <= 32; ++satellite) {
    // A satellite the script does not list counts as never visible.
    const auto [horizon, cutoff] = script.count(satellite) ? script[satellite] : std::pair{0, 0};
    EXPECT_LE(std::abs(static_cast<int>(aboveHorizon->sv[satellite].epochs) - horizon), 2) << satellite;
    EXPECT_LE(std::abs(static_cast<int>(aboveCutoff->sv[satellite].epochs) - cutoff), 2) << satellite;
    visible += cutoff > 0 ? 1 : 0;
  }
  // Keeps the comparison from passing on zeros alone.
  EXPECT_GE(visible, 5);
  EXPECT_LE(std::abs(static_cast<int>(engine->GetExpectedEpochsWithFiveSvs()) - five), 2);
}

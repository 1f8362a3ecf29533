// The quality-control engine on a raw file computed for a station from a navigation file: two
// hours at 30 s, cutoff 10 degrees, gaps and losses of lock injected by tools/qrdgen. The file
// goes through the older reader; its observation records become engine epochs (full layout)
// as the quality-control sink builds them, its ephemeris records the engine's ephemerides.
// Expected counts, five-satellite epochs and the mean come from
// maker/stqc100/tests/expected_counts.py on the same navigation file; observed and
// loss-of-lock counts from the generator's manifest.

#include "Components/Brevin/qc/QCEpochBuilder.h"
#include "Components/Brevin/qc/QCNavigationLists.h"
#include "Components/Brevin/qc/tests/ScriptOutput.h"
#include "Components/Brevin/raw/QrdRead.h"
#include "Components/Brevin/raw/QrdReadSink.h"
#include "maker/stqc100/StrivoQC.h"
#include "tools/qrdgen/Broadcast.h"
#include "tools/qrdgen/Generator.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kWeek = 2138;
constexpr std::uint32_t kStartMs = 453600000;  // 04:00 GPS time on 1 January 2021
constexpr std::uint32_t kIntervalMs = 30000;
constexpr int kEpochs = 240;
constexpr double kCutoffDegrees = 10.0;
// P1 is left out of the mask, and the test of the expected counts relies on its count staying
// zero.
constexpr std::uint32_t kMask = 0x2 | 0x4 | 0x10 | 0x20;  // L1, L2, C1, P2
// Modified Julian date of 6 January 1980, where GPS week 0 begins.
constexpr int kGpsEpochMjd = 44244;
constexpr double kLatitude = 0.9108, kLongitude = 0.0767, kHeight = 45.25;

// Of the nine satellites above the cutoff at epochs 45 to 49, five are missing at 47 to 49.
const std::vector<qrdgen::ObservationGap> kGaps = {{3, 40, 49},  {4, 45, 59},   {6, 45, 54},
                                                   {19, 45, 50}, {22, 47, 52}, {9, 100, 109}};
// Satellites 9 and 3 lose one frequency each and satellite 4 loses both, which makes two losses
// per frequency. None of these epochs lies in a gap of the same satellite, where there would be no
// observation to carry the loss.
const std::vector<qrdgen::LossOfLock> kLosses = {{9, 60, true, false}, {3, 120, false, true}, {4, 200, true, true}};

double mjdOf(std::uint32_t week, std::uint32_t ms) {
  // The milliseconds since week 0 need 64 bits: 2138 weeks are about 1.29e12. Whole days are split
  // off as integers, so only the part of a day is rounded. Week 2138 with 453600000 ms gives 14971
  // days and 21600000 ms, hence 44244 + 14971 + 0.25 = 59215.25.
  const std::uint64_t total = std::uint64_t{week} * 604800000u + ms;
  return kGpsEpochMjd + static_cast<double>(total / 86400000u) + static_cast<double>(total % 86400000u) / 86400000.0;
}

double mjdOfEpoch(int index) { return mjdOf(kWeek, kStartMs + kIntervalMs * static_cast<std::uint32_t>(index)); }

// Collects what the reader delivers in the form the engine takes: one PQX_EPOCH for each full
// observation record, in file order, and one list of ephemerides. Both callbacks return 0, with
// which the reader carries on to the end of the file.
class EngineFeed : public IQrdReadSink {
 public:
  int OnReadObsFullRecord(const NavraC::_OBSERVATION_FULL& record) override {
    // The epoch is appended first and then filled in place, which saves copying a finished one
    // into the vector.
    epochs.emplace_back();
    qcepoch::FromOlderFull(record, epochs.back());
    return 0;
  }
  int OnReadEphemerisRecord(const NavraC::_EPHEMERIS& record) override {
    ephemerides.AppendOlder(record);
    return 0;
  }
  std::vector<PQX_EPOCH> epochs;
  QCEphemerisList ephemerides;
};

// What the manifest says each satellite delivered.
struct Delivered {
  // l1 and l2 count observations, lostL1 and lostL2 those among them without lock; gapNotes counts
  // the epochs withheld by an injected gap.
  std::uint32_t l1 = 0, l2 = 0, lostL1 = 0, lostL2 = 0;
  int gapNotes = 0;
};

// Adds up two kinds of manifest lines per satellite: the gap notes and the "rec 20" records, whose
// words from the seventh on each describe one observation. A satellite that has only gap notes
// still gets an entry, with l1 and l2 at zero.
std::map<int, Delivered> deliveredOf(const std::vector<std::string>& manifest) {
  std::map<int, Delivered> out;
  for (const std::string& line : manifest) {
    std::istringstream words(line);
    std::string word;
    if (line.starts_with("# gap prn ")) {
      int prn = 0;
      words >> word >> word >> word >> prn;
      ++out[prn].gapNotes;
    }
    if (!line.starts_with("rec 20 ")) continue;
    for (int skip = 0; skip < 6; ++skip) words >> word;
    while (words >> word) {
      // The hexadecimal number before the colon holds the satellite less one from bit 11 up, 0x400
      // for lock kept and 0x40 for L2. So 1440 is satellite 3 on L2 with lock, and 1040 the same
      // with lock lost.
      const auto flags = static_cast<std::uint16_t>(std::stoul(word.substr(0, word.find(':')), nullptr, 16));
      Delivered& d = out[(flags >> 11) + 1];
      const bool lost = !(flags & 0x400);
      if (flags & 0x40) {
        ++d.l2;
        d.lostL2 += lost;
      } else {
        ++d.l1;
        d.lostL1 += lost;
      }
    }
  }
  return out;
}

struct ScriptFigures {
  std::map<int, std::pair<int, int>> expected;  // satellite: above the horizon, above the cutoff
  // No count can be -1, so that value marks a figure the script did not print.
  int five = -1, most = -1, observedFive = -1;
  double mean = -1.0;
};

// Runs the script on the same navigation file, station, period, cutoff and gaps as the engine, so
// that both describe the same sky. The arguments go by position, with times in seconds and each
// gap as satellite:first:last, for example 3:40:49.
ScriptFigures scriptFigures(const std::string& navigationFile, const qrdgen::Vec3& station) {
  std::vector<std::string> arguments = {navigationFile};
  for (double c : station) arguments.push_back(std::to_string(c));
  arguments.insert(arguments.end(), {std::to_string(kWeek), std::to_string(kStartMs / 1000),
                                     std::to_string(kIntervalMs / 1000), std::to_string(kEpochs),
                                     std::to_string(kCutoffDegrees)});
  for (const qrdgen::ObservationGap& gap : kGaps) {
    arguments.push_back(std::to_string(gap.prn) + ":" + std::to_string(gap.firstEpoch) + ":" +
                        std::to_string(gap.lastEpoch));
  }
  std::istringstream lines(qctest::runSourceScript("maker/stqc100/tests/expected_counts.py", arguments));
  ScriptFigures figures;
  std::string word;
  // A word is either one of four keywords followed by its value, or a satellite number followed by
  // its two counts. With any other word std::stoi throws, so unexpected output cannot pass as
  // figures.
  while (lines >> word) {
    if (word == "five") lines >> figures.five;
    else if (word == "most") lines >> figures.most;
    else if (word == "observedfive") lines >> figures.observedFive;
    else if (word == "mean") lines >> figures.mean;
    else lines >> figures.expected[std::stoi(word)].first >> figures.expected[std::stoi(word)].second;
  }
  return figures;
}

// One generated file, read and computed once for all the cases.
class EngineOnGeneratedFile : public ::testing::Test {
 protected:
  // The engine is declared last and so is released first, before the feed whose epochs and
  // ephemerides were handed to it by address.
  struct Period {
    testsupport::TempDir dir;
    EngineFeed feed;
    std::vector<std::string> manifest;
    qrdgen::Vec3 station{};
    ScriptFigures script;
    CPqxIPtrSmart engine;
  };

  static void SetUpTestSuite() {
    period_ = std::make_unique<Period>();
    // An ASSERT in compute returns from compute only. The engine is stored as its last step, so
    // after a failure it stays empty, and SetUp then fails each test instead of letting it use an
    // empty handle.
    compute(*period_);
  }
  static void TearDownTestSuite() {
    if (period_->engine) period_->engine->EndPeriod();
    period_.reset();
  }
  void SetUp() override {
    ASSERT_TRUE(period_->engine) << "the period was not computed";
  }

  // Generates the file, reads it back through the older reader, gets the script's figures and then
  // runs the engine. Each stage asserts its result, because the next would otherwise work on
  // incomplete data and report misleading differences.
  static void compute(Period& p) {
    qrdgen::Options options;
    options.navigationFile = std::string(TERRAK_TESTDATA_DIR) + "/gnss/nav/cbw10010.21n";
    options.startWeek = kWeek;
    options.startMs = kStartMs;
    options.cutoffDegrees = kCutoffDegrees;
    options.everyEphemeris = true;
    options.gaps = kGaps;
    options.lossesOfLock = kLosses;
    qrdgen::TrackPlan track;
    track.epochs = kEpochs;
    track.intervalMs = kIntervalMs;
    track.latitude = kLatitude;
    track.longitude = kLongitude;
    track.height = kHeight;
    options.tracks = {track};
    const qrdgen::Output generated = qrdgen::generate(options);
    ASSERT_EQ(generated.error, "");
    p.manifest = generated.manifest;
    // The Chinese characters and the space in the name make the reader prove that it opens such a
    // path.
    const std::string path = p.dir.write("测站 两小时.o21", std::string(generated.bytes.begin(), generated.bytes.end()));

    CQrdRead reader(&p.feed, 0);
    ASSERT_EQ(reader.Read(path.c_str()), 1);
    ASSERT_EQ(p.feed.epochs.size(), static_cast<std::size_t>(kEpochs));
    ASSERT_GT(p.feed.ephemerides.entries.size(), 100u) << "every ephemeris of the navigation file";

    p.station = qrdgen::geodeticToEcef(kLatitude, kLongitude, kHeight);
    p.script = scriptFigures(options.navigationFile, p.station);
    ASSERT_GE(p.script.expected.size(), 20u);
    // With more than 12 satellites in view the generator would leave some out, and its
    // observations would no longer match the script's expected counts.
    ASSERT_LE(p.script.most, 12) << "the generator observes at most 12 satellites an epoch";

    CPqxIPtrSmart engine = StrivoQC_GetIStrivoQC();
    // The engine takes the cutoff in radians. The period ends one interval after the last epoch:
    // epoch 239 is at start + 7170000 ms, the end at start + 7200000 ms.
    ASSERT_EQ(engine->BeginPeriod("StrivoQC.pqx", kMask, p.station.data(), kCutoffDegrees * M_PI / 180.0, 5, kWeek,
                                  kStartMs, kWeek, kStartMs + kIntervalMs * kEpochs),
              0);
    // Epochs, ephemerides and the empty almanac list all go in between BeginPeriod and
    // ComputePeriod, which works on what it has been given by then.
    for (const PQX_EPOCH& epoch : p.feed.epochs) ASSERT_EQ(engine->AddEpoch(&epoch), 0);
    ASSERT_EQ(engine->SetEphemerides(&p.feed.ephemerides.entries), 0);
    const PQX_ALMANAC_LIST noAlmanacs;
    ASSERT_EQ(engine->SetAlmanacs(&noAlmanacs), 0);
    ASSERT_EQ(engine->ComputePeriod(), 0);
    p.engine = engine;
  }

  // Each rise and each set may move by one epoch between the script and the engine.
  static int risesAndSets() {
    int count = 0;
    for (const auto& [satellite, counts] : period_->script.expected) {
      // Satellites up for none or all of the 240 epochs never cross the cutoff. The others count
      // twice, an upper bound, since one already up at the start may only set.
      if (counts.second > 0 && counts.second < kEpochs) count += 2;
    }
    return count;
  }

  static inline std::unique_ptr<Period> period_;
  IStrivoQC* engine() const { return period_->engine.get(); }
  const ScriptFigures& script() const { return period_->script; }
  const std::vector<std::string>& manifest() const { return period_->manifest; }
};

}  // namespace

TEST_F(EngineOnGeneratedFile, ExpectedCountsFollowTheScriptWithinAnEpochAtRiseAndSet) {
  auto aboveCutoff = std::make_unique<PQX_OBSERVATION_SVSTAT>();
  auto aboveHorizon = std::make_unique<PQX_OBSERVATION_SVSTAT>();
  PQX_OBSERVATION_STAT cutoffAll{}, horizonAll{};
  ASSERT_EQ(engine()->GetExpectedObservationStat(aboveCutoff.get(), &cutoffAll, aboveHorizon.get(), &horizonAll), 0);
  int visible = 0;
  for (int satellite = 1; satellite <= 32; ++satellite) {
    // A satellite the script does not list counts as never visible, so the engine may give it at
    // most the tolerance.
    const auto [horizon, cutoff] = script().expected.count(satellite) ? script().expected.at(satellite) : std::pair{0, 0};
    // Converted to int before subtracting, because an unsigned difference would wrap around when
    // the engine counts fewer epochs.
    const int engineHorizon = static_cast<int>(aboveHorizon->sv[satellite].epochs);
    const int engineCutoff = static_cast<int>(aboveCutoff->sv[satellite].epochs);
    EXPECT_LE(std::abs(engineHorizon - horizon), 2) << satellite;
    EXPECT_LE(std::abs(engineCutoff - cutoff), 2) << satellite;
    // L2 is in the mask, so it is expected in each epoch above the cutoff. The unary plus passes a
    // temporary value to the macro, which would otherwise bind a reference to the field itself.
    EXPECT_EQ(+aboveCutoff->sv[satellite].countL2, +aboveCutoff->sv[satellite].epochs) << satellite;
    EXPECT_EQ(+aboveCutoff->sv[satellite].countP1, 0u) << "P1 is not in the mask";
    visible += cutoff > 0;
  }
  // Keeps the loop from passing on zeros alone.
  EXPECT_GE(visible, 10);
  EXPECT_EQ(+cutoffAll.epochs, static_cast<std::uint32_t>(kEpochs));
  EXPECT_EQ(+cutoffAll.intervalMilliseconds, kIntervalMs);
  EXPECT_LE(std::abs(static_cast<int>(engine()->GetExpectedEpochsWithFiveSvs()) - script().five), 2);
}

// The engine divides the observations between the actual and the additional statistics. Which side
// an observation near the cutoff falls on depends on its own elevation, so only the sum of both is
// compared with the manifest.
TEST_F(EngineOnGeneratedFile, ObservedAndLossOfLockCountsEqualTheManifest) {
  auto actual = std::make_unique<PQX_OBSERVATION_SVSTAT>();
  auto additional = std::make_unique<PQX_OBSERVATION_SVSTAT>();
  PQX_OBSERVATION_STAT actualAll{}, additionalAll{};
  ASSERT_EQ(engine()->GetActualObservationStat(actual.get(), &actualAll), 0);
  ASSERT_EQ(engine()->GetAdditionalObservationStat(additional.get(), &additionalAll), 0);
  const std::map<int, Delivered> delivered = deliveredOf(manifest());
  std::uint32_t lostL1 = 0, lostL2 = 0;
  for (int satellite = 1; satellite <= 32; ++satellite) {
    const Delivered d = delivered.count(satellite) ? delivered.at(satellite) : Delivered{};
    const PQX_OBSERVATION_STAT a = actual->sv[satellite];
    const PQX_OBSERVATION_STAT b = additional->sv[satellite];
    EXPECT_EQ(a.countL1 + b.countL1, d.l1) << satellite;
    // Each L1 observation in the manifest brings both code and phase, so C1 must equal the L1
    // count, just as P2 must equal L2 below.
    EXPECT_EQ(a.countC1 + b.countC1, d.l1) << satellite;
    EXPECT_EQ(a.countL2 + b.countL2, d.l2) << satellite;
    EXPECT_EQ(a.countP2 + b.countP2, d.l2) << satellite;
    EXPECT_EQ(a.lossOfLockL1 + b.lossOfLockL1, d.lostL1) << satellite;
    EXPECT_EQ(a.lossOfLockL2 + b.lossOfLockL2, d.lostL2) << satellite;
    EXPECT_LE(b.epochs, 2u) << "below the cutoff only at rise and set: " << satellite;
    lostL1 += d.lostL1;
    lostL2 += d.lostL2;
  }
  // L1 is lost by satellites 9 and 4, L2 by 3 and 4. The totals also show that the manifest marks
  // no loss where tracking resumes after a gap.
  EXPECT_EQ(lostL1, 2u) << "the injected losses of lock on L1";
  EXPECT_EQ(lostL2, 2u) << "the injected losses of lock on L2";
  EXPECT_EQ(actualAll.lossOfLockL1 + additionalAll.lossOfLockL1, lostL1);
  EXPECT_EQ(actualAll.lossOfLockL2 + additionalAll.lossOfLockL2, lostL2);
  EXPECT_EQ(+actualAll.epochs, static_cast<std::uint32_t>(kEpochs));
}

TEST_F(EngineOnGeneratedFile, EachInjectedGapIsOneTrackingPeriodBetweenTwoTrackedOnes) {
  PQX_STATUS_LIST tracking;
  ASSERT_EQ(engine()->GetTrackingStatus(&tracking), 0);
  const std::map<int, Delivered> delivered = deliveredOf(manifest());
  // Turns a date back into an epoch index; rounding takes up the small error of a date held as a
  // double.
  auto epochOf = [](double mjd) { return std::lround((mjd - mjdOfEpoch(0)) * 86400000.0 / kIntervalMs); };
  for (const qrdgen::ObservationGap& gap : kGaps) {
    // The generator writes one note per withheld epoch, so satellite 3 with epochs 40 to 49 must
    // have 10. Fewer would mean that it was not in view for the whole gap.
    ASSERT_EQ(delivered.at(gap.prn).gapNotes, gap.lastEpoch - gap.firstEpoch + 1) << "the gap was injected: " << gap.prn;
    int matching = 0, covering = 0, before = 0, after = 0;
    for (const PQX_STATUS_SV& element : tracking) {
      if (element.satellite != gap.prn) continue;
      const std::vector<PQX_STATUS_PERIOD>& periods = element.periods;
      for (std::size_t k = 0; k < periods.size(); ++k) {
        const PQX_STATUS_PERIOD& period = periods[k];
        EXPECT_TRUE(period.kind == 0u || period.kind == 1u) << period.kind;
        if (period.kind != 1u) continue;
        // 1e-9 days are about 0.09 ms, far below the 30 s between epochs but well above the
        // rounding of a double at these dates.
        const bool exact = std::fabs(period.start - mjdOfEpoch(gap.firstEpoch)) < 1e-9 &&
                           std::fabs(period.end - mjdOfEpoch(gap.lastEpoch)) < 1e-9;
        matching += exact;
        // Counts each missing period that touches the gap at all. Were the gap split into 40 to 44
        // and 46 to 49, covering would be 2 and matching 0, so both at 1 mean a single exact
        // period.
        covering += period.end >= mjdOfEpoch(gap.firstEpoch) - 1e-9 && period.start <= mjdOfEpoch(gap.lastEpoch) + 1e-9;
        if (!exact) continue;
        // For the gap 40 to 49, the tracked period before it must end at epoch 39 and the one
        // after it start at 50.
        before += k > 0 && periods[k - 1].kind == 0u && epochOf(periods[k - 1].end) == gap.firstEpoch - 1;
        after += k + 1 < periods.size() && periods[k + 1].kind == 0u &&
                 epochOf(periods[k + 1].start) == gap.lastEpoch + 1;
      }
    }
    EXPECT_EQ(matching, 1) << gap.prn;
    EXPECT_EQ(covering, 1) << gap.prn;
    EXPECT_EQ(before, 1) << "tracked up to the epoch before the gap: " << gap.prn;
    EXPECT_EQ(after, 1) << "tracked again from the epoch after the gap: " << gap.prn;
  }
  // Any other period without observations is one epoch at a rise or a set, where the engine's
  // elevation and the generator's straddle the cutoff. The tracked periods, in time order and
  // apart from each other, hold every epoch at which the satellite delivered L1.
  int others = 0;
  for (const PQX_STATUS_SV& element : tracking) {
    long trackedEpochs = 0;
    double previousEnd = -1.0;
    for (const PQX_STATUS_PERIOD& period : element.periods) {
      EXPECT_LE(period.start, period.end) << +element.satellite;
      // Strictly later, as periods sharing an epoch would have it counted twice in trackedEpochs.
      EXPECT_GT(period.start, previousEnd) << "time order: " << +element.satellite;
      previousEnd = period.end;
      if (period.kind == 0u) {
        // Both ends belong to the period, hence the 1: epochs 50 to 59 are 10.
        trackedEpochs += epochOf(period.end) - epochOf(period.start) + 1;
        continue;
      }
      bool injected = false;
      // The start is enough to recognise an injected gap here, because its end was checked in the
      // first loop.
      for (const qrdgen::ObservationGap& gap : kGaps)
        injected = injected || (gap.prn == element.satellite && std::fabs(period.start - mjdOfEpoch(gap.firstEpoch)) < 1e-9);
      if (injected) continue;
      ++others;
      EXPECT_NEAR(period.start, period.end, 1e-9) << +element.satellite;
    }
    const auto found = delivered.find(element.satellite);
    EXPECT_EQ(trackedEpochs, found == delivered.end() ? 0 : static_cast<long>(found->second.l1)) << +element.satellite;
  }
  // The opposite direction: a satellite that delivered L1 must be in the engine's list, and one
  // with gap notes but no observations must not.
  for (const auto& entry : delivered) {
    const auto satellite = entry.first;
    const bool listed = std::any_of(tracking.begin(), tracking.end(), [&](const PQX_STATUS_SV& e) { return e.satellite == satellite; });
    EXPECT_EQ(listed, entry.second.l1 > 0) << satellite;
  }
  // Each crossing of the cutoff can explain at most one such single-epoch period.
  EXPECT_LE(others, risesAndSets());
}

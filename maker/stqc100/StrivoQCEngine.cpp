/*
 * Collects a station's epochs for one period and works out what was observed, what the orbits say
 * was observable, and how the two differ over time. AddEpoch reduces an epoch to a time and a
 * satellite list and needs a successful BeginPeriod; the orbit lists must be set before
 * ComputePeriod. ComputePeriod turns both into statistics, counts and status periods, which stay
 * stored until it runs again. Times are whole milliseconds since the GPS epoch, so epochs can be
 * matched and divided into steps exactly. EndPeriod drops the epochs but leaves orbits and results
 * in place.
 */
#include "maker/stqc100/StrivoQCEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>

namespace stqc {

namespace {

constexpr std::int64_t kDayMs = 86400000;
constexpr std::int64_t kWeekMs = 7 * kDayMs;
// MJD 44244 is 6 January 1980, the start of GPS time; the millisecond times below count from its
// midnight.
constexpr std::int64_t kGpsEpochMjd = 44244;
constexpr std::int64_t kEphemerisReachMs = 2 * 3600 * 1000;  // either side of toe
// Four weeks are 2419200000 ms, more than a signed 32-bit integer holds, so these constants are
// 64-bit.
constexpr std::int64_t kAlmanacReachMs = 4 * kWeekMs;
// Satellite numbers 1 to 32 index the arrays directly, so the orbit lists have 33 slots and slot 0
// stays unused.
constexpr int kSatellites = 32;
// Kinds of a tracking period: observed at each of its epochs, or expected above the cutoff and
// not observed at any.
constexpr std::uint32_t kTracked = 0;
constexpr std::uint32_t kNotObserved = 1;

// Observables as the mask gives them.
enum : std::uint32_t { kL1 = 0x2, kL2 = 0x4, kP1 = 0x8, kC1 = 0x10, kP2 = 0x20, kD1 = 0x80, kD2 = 0x100 };

using Seen = StrivoQCEngine::SeenSatellite;

// Day 44251 with fraction 0.5 gives 7 * 86400000 + 43200000 = 648000000. Rounding removes the
// floating-point error of the fraction, so that equal times merge in ComputePeriod and steps
// divide evenly.
std::int64_t epochMilliseconds(const PQX_EPOCH& epoch) {
  const std::int32_t mjd = epoch.mjd;
  const double fraction = epoch.dayFraction;
  return (mjd - kGpsEpochMjd) * kDayMs + std::llround(fraction * kDayMs);
}

// Inverse of epochMilliseconds: 648000000 gives 44251.5. Equal input gives an equal double, which
// extendStatus relies on.
double mjdOf(std::int64_t gpsMilliseconds) {
  return kGpsEpochMjd + static_cast<double>(gpsMilliseconds) / kDayMs;
}

std::vector<Seen> satellitesOf(const PQX_EPOCH& epoch) {
  std::vector<Seen> seen;
  const std::uint16_t flags = epoch.flags;
  // A layout matches when all bits of its constant are set. Full is tested first, so an epoch that
  // matches both is read with the larger record; one that matches neither yields no satellites.
  const bool full = (flags & kPqxFullLayout) == kPqxFullLayout;
  const bool compact = !full && (flags & kPqxCompactLayout) == kPqxCompactLayout;
  if (!full && !compact) return seen;
  const std::size_t size = full ? sizeof(PQX_EPOCH_SV) : sizeof(PQX_EPOCH_SV_COMPACT);
  // The epoch's own count is capped at the number of whole records that fit the buffer, so a large
  // count cannot read past it.
  const std::size_t count = std::min<std::size_t>(epoch.count, sizeof epoch.satellites / size);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* at = epoch.satellites + i * size;
    Seen s;
    s.satellite = at[0];
    // The flags are stored low byte first and are assembled by bytes, so neither alignment nor
    // host byte order matters.
    s.flags = static_cast<std::uint16_t>(at[1] | at[2] << 8);
    s.l2Flags = at[3];
    s.full = full;
    if (s.satellite >= 1 && s.satellite <= kSatellites) seen.push_back(s);
  }
  return seen;
}

void setTimes(PQX_OBSERVATION_STAT& stat, std::int64_t first, std::int64_t last, std::uint32_t mask,
              std::int64_t interval) {
  // Division gives the week and the remainder the time within it: 648000000 is week 1 and 43200000
  // ms.
  stat.firstWeek = static_cast<std::uint32_t>(first / kWeekMs);
  stat.firstMilliseconds = static_cast<std::uint32_t>(first % kWeekMs);
  stat.firstMask = mask;
  stat.lastWeek = static_cast<std::uint32_t>(last / kWeekMs);
  stat.lastMilliseconds = static_cast<std::uint32_t>(last % kWeekMs);
  stat.lastMask = mask;
  stat.intervalMilliseconds = static_cast<std::uint32_t>(interval);
  stat.hasL1 = (mask & kL1) ? 1 : 0;
  stat.hasL2 = (mask & kL2) ? 1 : 0;
  stat.hasP2 = (mask & kP2) ? 1 : 0;
}

// Adds what one satellite expected at one epoch: every observable of the mask.
void addExpected(PQX_OBSERVATION_STAT& stat, std::uint32_t mask) {
  ++stat.epochs;
  ++stat.presence;
  if (mask & kP1) ++stat.countP1;
  if (mask & kC1) ++stat.countC1;
  if (mask & kL1) ++stat.countL1;
  if (mask & kD1) ++stat.countD1;
  if (mask & kP2) ++stat.countP2;
  if (mask & kL2) ++stat.countL2;
  if (mask & kD2) ++stat.countD2;
}

// Adds what one satellite delivered at one epoch: the observables of the mask it carried.
void addActual(PQX_OBSERVATION_STAT& stat, const Seen& s, std::uint32_t mask) {
  ++stat.epochs;
  ++stat.presence;
  // P1, D1 and D2 need the full layout as well as their flag; a compact record adds nothing to
  // them.
  if ((mask & kP1) && s.full && (s.flags & kPqxL1PCode)) ++stat.countP1;
  if ((mask & kC1) && (s.flags & kPqxL1CACode)) ++stat.countC1;
  if ((mask & kL1) && (s.flags & kPqxL1Phase)) ++stat.countL1;
  if ((mask & kD1) && s.full && (s.flags & (kPqxDopplerP | kPqxDopplerCA))) ++stat.countD1;
  if ((mask & kP2) && (s.l2Flags & 0x01)) ++stat.countP2;
  if ((mask & kL2) && (s.l2Flags & 0x02)) ++stat.countL2;
  if ((mask & kD2) && s.full && (s.flags & kPqxL2Doppler)) ++stat.countD2;
  // Signal strengths and losses of lock are counted whatever the mask says.
  if (s.flags & kPqxL1Strength) ++stat.countS1;
  if (s.flags & kPqxL2Strength) ++stat.countS2;
  if (s.flags & kPqxL1LossOfLock) ++stat.lossOfLockL1;
  if (s.flags & kPqxL2LossOfLock) ++stat.lossOfLockL2;
}

// Leaves out epochs, because satellites share them and a sum would count an epoch once per
// satellite. ComputePeriod fills that field and the times itself.
void sumInto(PQX_OBSERVATION_STAT& all, const PQX_OBSERVATION_STAT& one) {
  all.presence += one.presence;
  all.countP1 += one.countP1;
  all.countC1 += one.countC1;
  all.countC2 += one.countC2;
  all.countL1 += one.countL1;
  all.countS1 += one.countS1;
  all.countD1 += one.countD1;
  all.countP2 += one.countP2;
  all.countL2 += one.countL2;
  all.countD2 += one.countD2;
  all.countS2 += one.countS2;
  all.lossOfLockL1 += one.lossOfLockL1;
  all.lossOfLockL2 += one.lossOfLockL2;
}

// Appends one epoch of a status of one satellite: it extends the last period when that is of
// the same kind and ended at the previous epoch of the period.
void extendStatus(std::map<int, PQX_STATUS_SV>& status, int satellite, std::uint32_t kind, double mjd,
                  double previousMjd) {
  PQX_STATUS_SV& element = status[satellite];
  element.satellite = static_cast<std::uint8_t>(satellite);
  // Exact comparison of doubles works because both values are the mjd that ComputePeriod made for
  // the same epoch. With epochs A, B, C, D and the status present at A, B and D, the result is two
  // periods, A to B and D to D.
  if (!element.periods.empty() && element.periods.back().kind == kind && element.periods.back().end == previousMjd) {
    element.periods.back().end = mjd;
  } else {
    element.periods.push_back({kind, mjd, mjd});
  }
}

// The map's order makes the list ascend by satellite number. The elements are moved out, so the
// map is not to be read afterwards.
PQX_STATUS_LIST listOf(std::map<int, PQX_STATUS_SV>& status) {
  PQX_STATUS_LIST list;
  for (auto& [satellite, element] : status) list.push_back(std::move(element));
  return list;
}

}  // namespace

// Any earlier period is closed first, so a rejected call leaves no period open and AddEpoch and
// ComputePeriod then return 1. The period's time span comes from the epochs added, not from the
// start and end arguments.
std::int32_t StrivoQCEngine::BeginPeriod(const char* /*parameterFile*/, std::uint32_t observationMask,
                                         const double* stationXyz, double cutoffRadians,
                                         std::int32_t minSatellites, std::uint32_t, std::uint32_t,
                                         std::uint32_t, std::uint32_t) {
  EndPeriod();
  if (!stationXyz || !std::isfinite(cutoffRadians)) return 1;
  const Ecef station{stationXyz[0], stationXyz[1], stationXyz[2]};
  const double radius = std::sqrt(station[0] * station[0] + station[1] * station[1] + station[2] * station[2]);
  // The distance from the Earth's centre must be 6000 to 7000 km, which holds at the surface
  // (about 6357 to 6378 km) and rejects a zero position or one given in kilometres.
  if (!std::isfinite(radius) || radius < 6.0e6 || radius > 7.0e6) return 1;
  station_ = station;
  mask_ = observationMask & 0xFFFF;
  cutoff_ = cutoffRadians;
  minSatellites_ = minSatellites;
  open_ = true;
  return 0;
}

// Replaces the earlier lists, and null just empties them. The satellite number is checked before
// it serves as an index; unhealthy satellites and entries without a positive sqrtA are left out,
// so orbitAt can't choose them.
std::int32_t StrivoQCEngine::SetEphemerides(const PQX_EPHEMERIS_LIST* ephemerides) {
  for (auto& list : ephemerides_) list.clear();
  if (!ephemerides) return 0;
  for (const PQX_EPHEMERIS_ENTRY& entry : *ephemerides) {
    const GpsEphemeris e = DecodeEphemerisEntry(entry.bytes);
    if (e.satellite >= 1 && e.satellite <= kSatellites && e.health == 0 && e.sqrtA > 0) {
      ephemerides_[e.satellite].push_back(e);
    }
  }
  return 0;
}

// Converts almanacs to the same element type, so that orbitAt can search both kinds alike; the
// filter is that of SetEphemerides.
std::int32_t StrivoQCEngine::SetAlmanacs(const PQX_ALMANAC_LIST* almanacs) {
  for (auto& list : almanacs_) list.clear();
  if (!almanacs) return 0;
  for (const PQX_ALMANACHEPHEMERIS& almanac : *almanacs) {
    const GpsEphemeris e = FromAlmanac(almanac);
    if (e.satellite >= 1 && e.satellite <= kSatellites && e.health == 0 && e.sqrtA > 0) {
      almanacs_[e.satellite].push_back(e);
    }
  }
  return 0;
}

// An epoch without usable satellites is still stored: its time counts in the period's span and in
// the mean.
std::int32_t StrivoQCEngine::AddEpoch(const PQX_EPOCH* epoch) {
  if (!open_ || !epoch) return 1;
  epochs_.push_back({epochMilliseconds(*epoch), satellitesOf(*epoch)});
  return 0;
}

// Takes the ephemeris whose toe is nearest to t, and an almanac only if no ephemeris is within
// reach. The elements' weeks must count from the GPS epoch, as t does.
StrivoQCEngine::Orbit StrivoQCEngine::orbitAt(int satellite, std::int64_t t) const {
  auto nearest = [&](const std::vector<GpsEphemeris>& list, std::int64_t reach) -> const GpsEphemeris* {
    const GpsEphemeris* best = nullptr;
    // Starting one above the reach lets the strict comparison accept a distance of exactly the
    // reach: 7200000 ms after toe an ephemeris still serves, 7200001 ms after it does not. On a
    // tie the earlier entry stays.
    std::int64_t bestDistance = reach + 1;
    for (const GpsEphemeris& e : list) {
      const std::int64_t toe = e.week * kWeekMs + std::llround(e.toe * 1000.0);
      const std::int64_t distance = std::llabs(t - toe);
      if (distance < bestDistance) {
        best = &e;
        bestDistance = distance;
      }
    }
    return best;
  };
  if (satellite < 1 || satellite > kSatellites) return {};
  if (const GpsEphemeris* e = nearest(ephemerides_[satellite], kEphemerisReachMs)) return {Source::ephemeris, *e};
  if (const GpsEphemeris* a = nearest(almanacs_[satellite], kAlmanacReachMs)) return {Source::almanac, *a};
  return {};
}

// Radians, as the cutoff is; empty when there is no orbit, which callers must tell apart from an
// elevation of 0.
std::optional<double> StrivoQCEngine::elevationOf(const Orbit& orbit, std::int64_t t) const {
  if (orbit.source == Source::none) return std::nullopt;
  const int week = static_cast<int>(t / kWeekMs);
  return Elevation(station_, SatellitePosition(orbit.elements, week, (t % kWeekMs) / 1000.0));
}

void StrivoQCEngine::clearResults() {
  actual_ = {};
  additional_ = {};
  expectedAboveCutoff_ = {};
  expectedAboveHorizon_ = {};
  tracking_.clear();
  ephemerisStatus_.clear();
  epochsWithFiveSvs_ = 0;
  expectedEpochsWithFiveSvs_ = 0;
  meanSvCount_ = 0.0;
  computed_ = false;
}

// Merges the epochs, builds the grid of epochs that were due, counts deliveries over the observed
// epochs and expectations over the grid, then forms the totals. It works on copies of the input,
// so it can run again after more epochs are added.
std::int32_t StrivoQCEngine::ComputePeriod() {
  if (!open_) return 1;
  clearResults();
  // The observed epochs in time order, each with its satellites.
  std::map<std::int64_t, std::vector<Seen>> observed;
  for (const ObservedEpoch& epoch : epochs_) {
    std::vector<Seen>& seen = observed[epoch.gpsMilliseconds];
    for (const Seen& s : epoch.satellites) {
      // Epochs with the same millisecond become one, and a satellite repeated there keeps its
      // first record, so it is counted once.
      if (std::none_of(seen.begin(), seen.end(), [&](const Seen& o) { return o.satellite == s.satellite; })) {
        seen.push_back(s);
      }
    }
  }
  if (observed.empty()) {
    computed_ = true;
    return 0;
  }
  // The smallest step between neighbouring epochs is taken as the recording interval; it stays 0
  // when there is a single epoch.
  std::int64_t interval = 0;
  for (auto it = observed.begin(), next = std::next(it); next != observed.end(); ++it, ++next) {
    const std::int64_t step = next->first - it->first;
    if (step > 0 && (interval == 0 || step < interval)) interval = step;
  }
  const std::int64_t first = observed.begin()->first;
  const std::int64_t last = observed.rbegin()->first;
  // The grid fills gaps and keeps observed epochs that are off the step. Epochs at 0, 30, 90 and
  // 125 s give an interval of 30 s and the grid 0, 30, 60, 90, 120, 125.
  std::vector<std::int64_t> grid;
  if (interval > 0) {
    for (std::int64_t t = first; t <= last; t += interval) grid.push_back(t);
  }
  for (const auto& [t, seen] : observed) {
    if (interval == 0 || (t - first) % interval != 0) grid.push_back(t);
  }
  // The off-step epochs were appended at the end; the status periods below need time order.
  std::sort(grid.begin(), grid.end());

  // What the station delivered, above and below the cutoff.
  double satellitesAboveCutoff = 0.0;
  std::uint32_t actualEpochs = 0, additionalEpochs = 0;
  for (const auto& [t, seen] : observed) {
    std::uint32_t above = 0, below = 0;
    for (const Seen& s : seen) {
      const std::optional<double> elevation = elevationOf(orbitAt(s.satellite, t), t);
      // Without an orbit the elevation is unknown: the observation counts as above the cutoff.
      const bool aboveCutoff = !elevation || *elevation >= cutoff_;
      addActual((aboveCutoff ? actual_ : additional_).perSatellite.sv[s.satellite], s, mask_);
      ++(aboveCutoff ? above : below);
    }
    if (above > 0) ++actualEpochs;
    if (below > 0) ++additionalEpochs;
    satellitesAboveCutoff += above;
    if (static_cast<std::int64_t>(above) >= minSatellites_) ++epochsWithFiveSvs_;
  }
  // The mean is over observed epochs, not the grid: 6 and 8 satellites in two epochs give 7. The
  // early return above rules out a division by zero.
  meanSvCount_ = satellitesAboveCutoff / static_cast<double>(observed.size());

  // What it should have delivered at the period's epochs, and the status periods.
  std::map<int, PQX_STATUS_SV> tracking, ephemeris;
  double previousMjd = -1.0;
  for (const std::int64_t t : grid) {
    const double mjd = mjdOf(t);
    const auto found = observed.find(t);
    std::uint32_t expectedAbove = 0;
    for (int satellite = 1; satellite <= kSatellites; ++satellite) {
      // At a grid epoch without data nothing is seen, so each satellite above the cutoff becomes
      // not observed there.
      const bool seen = found != observed.end() &&
                        std::any_of(found->second.begin(), found->second.end(),
                                    [&](const Seen& s) { return s.satellite == satellite; });
      const Orbit orbit = orbitAt(satellite, t);
      const std::optional<double> elevation = elevationOf(orbit, t);
      // An unknown elevation expects nothing, and a negative cutoff does not extend the
      // expectation below the horizon.
      const bool aboveHorizon = elevation && *elevation > 0.0;
      const bool aboveCutoff = aboveHorizon && *elevation >= cutoff_;
      if (aboveHorizon) addExpected(expectedAboveHorizon_.perSatellite.sv[satellite], mask_);
      if (aboveCutoff) {
        addExpected(expectedAboveCutoff_.perSatellite.sv[satellite], mask_);
        ++expectedAbove;
        // A satellite unseen below the cutoff gets no status, which ends its running period.
        if (!seen) extendStatus(tracking, satellite, kNotObserved, mjd, previousMjd);
      }
      if (seen) extendStatus(tracking, satellite, kTracked, mjd, previousMjd);
      if (aboveHorizon || seen) {
        // Kind 2 stands for an ephemeris; 3 covers an almanac and also a seen satellite without
        // any orbit.
        extendStatus(ephemeris, satellite, orbit.source == Source::ephemeris ? 2 : 3, mjd, previousMjd);
      }
    }
    if (static_cast<std::int64_t>(expectedAbove) >= minSatellites_) ++expectedEpochsWithFiveSvs_;
    previousMjd = mjd;
  }
  tracking_ = listOf(tracking);
  ephemerisStatus_ = listOf(ephemeris);

  for (Pair* pair : {&actual_, &additional_, &expectedAboveCutoff_, &expectedAboveHorizon_}) {
    for (int satellite = 0; satellite <= kSatellites; ++satellite) {
      PQX_OBSERVATION_STAT& one = pair->perSatellite.sv[satellite];
      if (one.presence > 0) setTimes(one, first, last, mask_, interval);
      sumInto(pair->all, one);
    }
    setTimes(pair->all, first, last, mask_, interval);
  }
  // For deliveries, epochs means those with at least one satellite in the group; for expectations
  // it is the whole grid.
  actual_.all.epochs = actualEpochs;
  additional_.all.epochs = additionalEpochs;
  expectedAboveCutoff_.all.epochs = static_cast<std::uint32_t>(grid.size());
  expectedAboveHorizon_.all.epochs = static_cast<std::uint32_t>(grid.size());
  computed_ = true;
  return 0;
}

// Fails with 1 and leaves the outputs untouched until ComputePeriod has succeeded; the other
// getters that return a status do the same.
std::int32_t StrivoQCEngine::GetActualObservationStat(PQX_OBSERVATION_SVSTAT* perSatellite, PQX_OBSERVATION_STAT* all) {
  if (!computed_ || !perSatellite || !all) return 1;
  std::memcpy(perSatellite, &actual_.perSatellite, sizeof *perSatellite);
  std::memcpy(all, &actual_.all, sizeof *all);
  return 0;
}

std::int32_t StrivoQCEngine::GetAdditionalObservationStat(PQX_OBSERVATION_SVSTAT* perSatellite,
                                                          PQX_OBSERVATION_STAT* all) {
  if (!computed_ || !perSatellite || !all) return 1;
  std::memcpy(perSatellite, &additional_.perSatellite, sizeof *perSatellite);
  std::memcpy(all, &additional_.all, sizeof *all);
  return 0;
}

std::int32_t StrivoQCEngine::GetExpectedObservationStat(PQX_OBSERVATION_SVSTAT* aboveCutoffPerSatellite,
                                                        PQX_OBSERVATION_STAT* aboveCutoff,
                                                        PQX_OBSERVATION_SVSTAT* aboveHorizonPerSatellite,
                                                        PQX_OBSERVATION_STAT* aboveHorizon) {
  if (!computed_ || !aboveCutoffPerSatellite || !aboveCutoff || !aboveHorizonPerSatellite || !aboveHorizon) return 1;
  std::memcpy(aboveCutoffPerSatellite, &expectedAboveCutoff_.perSatellite, sizeof *aboveCutoffPerSatellite);
  std::memcpy(aboveCutoff, &expectedAboveCutoff_.all, sizeof *aboveCutoff);
  std::memcpy(aboveHorizonPerSatellite, &expectedAboveHorizon_.perSatellite, sizeof *aboveHorizonPerSatellite);
  std::memcpy(aboveHorizon, &expectedAboveHorizon_.all, sizeof *aboveHorizon);
  return 0;
}

std::int32_t StrivoQCEngine::GetTrackingStatus(PQX_STATUS_LIST* list) {
  if (!computed_ || !list) return 1;
  *list = tracking_;
  return 0;
}

std::int32_t StrivoQCEngine::GetEphemerisStatus(PQX_STATUS_LIST* list) {
  if (!computed_ || !list) return 1;
  *list = ephemerisStatus_;
  return 0;
}

// Works without an open period too, as BeginPeriod needs. Shrinking asks for the memory back,
// which clear alone keeps.
std::int32_t StrivoQCEngine::EndPeriod() {
  open_ = false;
  epochs_.clear();
  epochs_.shrink_to_fit();
  return 0;
}

}  // namespace stqc

// The shared pointer is made from the concrete type and so destroys it as such; the interface's
// destructor is protected and not virtual.
CPqxIPtrSmart StrivoQC_GetIStrivoQC() { return CPqxIPtrSmart(std::make_shared<stqc::StrivoQCEngine>()); }

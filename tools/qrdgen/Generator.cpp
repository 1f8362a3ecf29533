/*
 * Builds a synthetic raw receiver file of either generation together with the manifest of what a
 * reader should get from it. Epochs are made first, computed from ephemerides or carried over from
 * an observation file, and then written as a list of segments, each pairing record bytes with its
 * expected manifest line. Damage is applied last, while the segments are joined, so that bytes,
 * lines and counters change together. The builder's members carry state from one stage to the
 * next, so the stages must run in order and once only. The random draws come from one seeded
 * engine, and adding or moving a draw changes every later one.
 */
#include "tools/qrdgen/Generator.h"

#include "tools/qrdgen/Broadcast.h"
#include "tools/qrdgen/Manifest.h"
#include "tools/qrdgen/ObservationSource.h"
#include "tools/qrdgen/RawRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <random>
#include <set>

namespace qrdgen {

namespace {

constexpr double kLight = 299792458.0;
constexpr double kLambda1 = kLight / 1.57542e9;
constexpr double kLambda2 = kLight / 1.2276e9;
constexpr std::size_t kMaxSatellites = 12;
// Diagnostics go before observation indices 0, 300, 600 and so on, counted over the whole file and
// not per track.
constexpr int kDiagnosticEvery = 300;
constexpr std::uint32_t kChunk = 524288;
constexpr int kSensorEvery = 10;
const std::string kMeteoText = "QM10-MET";
const std::string kTiltText = "QT20-TILT";
// A record the reader counts as good without handing it on.
const std::string kIgnored = "ignored";

// Phases are in cycles, codes in metres and the rate in metres per second. A NaN rate means no
// Doppler is available, which the writers test before they use it.
struct Satellite {
  int prn = 0;
  double l1 = 0, l2 = 0, c1 = 0, p2 = 0;
  double rate = std::numeric_limits<double>::quiet_NaN();
  double elevationDeg = 45;
  bool lostL1 = false, lostL2 = false;
};

struct Epoch {
  std::uint32_t week = 0, ms = 0;
  std::vector<Satellite> satellites;
};

// The line is also a marker: besides real manifest text it can be empty, "ignored", "repeated" or
// "survey-fails", and assemble() treats each differently.
struct Segment {
  std::vector<std::uint8_t> bytes;
  std::string line;  // empty: hands nothing to the sink
  // Stays 0 for bytes that form no record, which keeps them out of the counters.
  std::uint8_t type = 0;
  int epoch = -1;  // observation index
};

// The engine and the modulo are fixed by the standard, so a seed gives the same values with any
// library; the standard distributions do not promise that.
std::uint32_t draw(std::mt19937& rng, std::uint32_t below) { return rng() % below; }

std::string hex(std::uint32_t v) { return crtFormat("%X", v); }

}  // namespace

// Adds up booleans, one per kind of damage requested. Epoch settings count from index 0 up, a
// negative index meaning off.
int Damage::count() const {
  return (badChecksumEpoch >= 0) + (garbageAfterEpoch >= 0) + (zeroLengthEpoch >= 0) + cutLastRecord +
         acrossChunkBorder + undeclaredType + undeclaredVersion + (repeatedEpoch >= 0) + (failingSurveyEpoch >= 0);
}

// Each track changes one thing against the one before: the point, then the interval, then the
// antenna height. The manifest flags therefore come out as 0, 2, 4 and 1, and both orders of
// settings records occur.
std::vector<TrackPlan> defaultTracks() {
  TrackPlan first;
  first.epochs = 1200;
  TrackPlan moved = first;
  moved.epochs = 1000;
  moved.pointId = "P2";
  moved.latitude = -moved.latitude;
  TrackPlan slower = moved;
  slower.epochs = 800;
  slower.intervalMs = 2000;
  TrackPlan raised = slower;
  raised.epochs = 900;
  raised.intervalMs = 2000;
  raised.heightReading = 1.75f;
  return {first, moved, slower, raised};
}

namespace {

// Holds the options by reference and collects state in its members, so one instance serves one
// run.
class Builder {
 public:
  explicit Builder(const Options& o) : o_(o), rng_(o.seed), older_(o.generation == Generation::Older) {
    plan_ = o.tracks.empty() ? defaultTracks() : o.tracks;
  }

  Output run() {
    Output out;
    if (!o_.navigationFile.empty()) {
      ephemerides_ = readNavigation(o_.navigationFile, out.error);
      // Success is judged by the list and not by the error text, which is cleared once the inputs
      // are loaded.
      if (ephemerides_.empty()) return out;
    }
    if (!o_.observationFile.empty()) {
      carried_ = readObservations(o_.observationFile, out.error);
      if (carried_.empty()) return out;
    } else if (ephemerides_.empty()) {
      out.error = "a navigation or an observation file is needed";
      return out;
    }
    out.error.clear();
    if (!makeEpochs(out.error)) return out;
    writeHead();
    writeTracks();
    assemble(out);
    return out;
  }

 private:
  // --- observations -------------------------------------------------------------------
  // The ephemeris the file carries for the satellite (the first of the navigation file) as
  // its record holds it, so that a receiver of the file finds the same orbit and clock.
  const Ephemeris* recorded(int prn) {
    // Filled on first use. An unhealthy satellite gives null and is not observed, although its
    // almanac and ephemeris are still written.
    if (recorded_.empty())
      for (const Ephemeris& e : firstEphemerides()) recorded_[e.prn] = asRecorded(e);
    const auto found = recorded_.find(prn);
    return found == recorded_.end() || found->second.health != 0 ? nullptr : &found->second;
  }

  // Satellites are tried in PRN order until twelve are in view, so the lowest numbers win, not the
  // highest elevations.
  std::vector<Satellite> computed(const TrackPlan& t, double sow) {
    const Vec3 station = geodeticToEcef(t.latitude, t.longitude, t.height);
    std::vector<Satellite> list;
    for (int prn = 1; prn <= 32 && list.size() < kMaxSatellites; ++prn) {
      const Ephemeris* e = recorded(prn);
      if (!e) continue;
      const Vec3 pos = satellitePosition(*e, sow);
      const double el = elevation(station, t.latitude, t.longitude, pos);
      if (el < o_.cutoffDegrees * std::numbers::pi / 180.0) continue;
      // Drawn once per satellite and kept for the whole run, so phases stay continuous across
      // epochs and tracks. The limits matter: L2 can be at most 399 + 399 = 798 cycles off, or
      // 25536 in steps of 1/32 cycle, which still fits the signed 16-bit code-minus-carrier field.
      if (!ambiguity1_.count(prn)) {
        ambiguity1_[prn] = draw(rng_, 400);
        ambiguity2_[prn] = ambiguity1_[prn] + draw(rng_, 400);
      }
      const double range = pseudorange(*e, station, sow);
      Satellite s;
      s.prn = prn;
      s.elevationDeg = el * 180.0 / std::numbers::pi;
      // Central difference over one second, so the value is already in metres per second and
      // positive when the satellite recedes.
      s.rate = distance(station, satellitePosition(*e, sow + 0.5)) - distance(station, satellitePosition(*e, sow - 0.5));
      s.l1 = range / kLambda1 + ambiguity1_[prn];
      s.l2 = range / kLambda2 + ambiguity2_[prn];
      // Code noise from -0.300 to +0.299 m in millimetre steps; the phases stay free of noise.
      s.c1 = range + (static_cast<double>(draw(rng_, 600)) - 300.0) / 1000.0;
      s.p2 = range + (static_cast<double>(draw(rng_, 600)) - 300.0) / 1000.0;
      list.push_back(s);
    }
    return list;
  }

  // Moves a carried phase by whole cycles when its code minus carrier would not fit 16 bits,
  // flagging the loss of lock.
  double carriedPhase(std::map<int, double>& offsets, int prn, double phase, double code, double lambda, bool& lost) {
    // A new satellite starts with offset 0. The offset persists between epochs, so one shift
    // carries on until the difference grows too large again.
    double& offset = offsets[prn];
    // 30000 leaves a margin below 32767. A difference of 1000.3 cycles is 32009.6 steps, so the
    // offset becomes 1000 and 0.3 cycle remains.
    if (std::fabs((code / lambda - (phase + offset)) * 32.0) > 30000.0) {
      offset = std::round(code / lambda - phase);
      lost = true;
    }
    return phase + offset;
  }

  // The first twelve satellites in file order are taken. The rate is left NaN, so carried epochs
  // are written without Doppler.
  std::vector<Satellite> carriedAt(const CarriedEpoch& e) {
    std::vector<Satellite> list;
    for (const CarriedSatellite& c : e.satellites) {
      if (list.size() == kMaxSatellites) break;
      Satellite s;
      s.prn = c.prn;
      s.c1 = c.c1;
      // A zero marks a missing observation: C1 then stands in for P2, and the L2 phase is scaled
      // from L1 by the frequency ratio 60/77.
      s.p2 = c.p2 != 0.0 ? c.p2 : c.c1;
      s.l1 = carriedPhase(offset1_, c.prn, c.l1, s.c1, kLambda1, s.lostL1);
      s.l2 = carriedPhase(offset2_, c.prn, c.l2 != 0.0 ? c.l2 : c.l1 * 60.0 / 77.0, s.p2, kLambda2, s.lostL2);
      list.push_back(s);
    }
    return list;
  }

  // Leaves out the satellites of a gap and flags the losses of lock at observation index i;
  // gives the manifest notes of what it injected.
  std::vector<std::string> injectGapsAndLossOfLock(Epoch& e, int i) const {
    std::vector<std::string> notes;
    // Gaps come before losses of lock, so a loss planned for a satellite just removed leaves
    // neither flag nor note.
    for (const ObservationGap& gap : o_.gaps) {
      if (i < gap.firstEpoch || i > gap.lastEpoch) continue;
      const auto missing = std::remove_if(e.satellites.begin(), e.satellites.end(),
                                          [&](const Satellite& s) { return s.prn == gap.prn; });
      // No note when the satellite was not in view anyway: the manifest names only gaps that took
      // something out.
      if (missing == e.satellites.end()) continue;
      e.satellites.erase(missing, e.satellites.end());
      notes.push_back(crtFormat("# gap prn %d epoch %d %u %u", gap.prn, i, e.week, e.ms));
    }
    for (const LossOfLock& loss : o_.lossesOfLock) {
      if (loss.epoch != i) continue;
      for (Satellite& s : e.satellites) {
        if (s.prn != loss.prn) continue;
        // Combined with the existing flag, so a loss found while shifting a carried phase is never
        // cleared.
        s.lostL1 = s.lostL1 || loss.l1;
        s.lostL2 = s.lostL2 || loss.l2;
        notes.push_back(crtFormat("# loss of lock prn %d epoch %d %u %u l1 %d l2 %d", loss.prn, i, e.week, e.ms,
                                  loss.l1 ? 1 : 0, loss.l2 ? 1 : 0));
      }
    }
    return notes;
  }

  bool makeEpochs(std::string& error) {
    std::uint32_t week = o_.startWeek, ms = o_.startMs;
    // Without a given week the file starts one hour after the first ephemeris's reference time: a
    // toe of 7200 s gives 10800000 ms.
    if (week == 0 && !ephemerides_.empty()) {
      week = static_cast<std::uint32_t>(ephemerides_.front().week);
      ms = static_cast<std::uint32_t>(std::lround(ephemerides_.front().toe)) * 1000u + 3600000u;
    }
    std::size_t carriedAtIndex = 0;
    std::uint32_t fileInterval = carried_.size() > 1 ? carried_[1].ms - carried_[0].ms : 1000;
    // Two carried epochs with equal times would otherwise make the step below divide by zero.
    if (fileInterval == 0) fileInterval = 1000;
    for (std::size_t t = 0; t < plan_.size(); ++t) {
      const TrackPlan& p = plan_[t];
      for (int i = 0; i < p.epochs; ++i) {
        Epoch e;
        if (!carried_.empty()) {
          // When the observation file runs out, this track ends early and later ones get no
          // epochs.
          if (carriedAtIndex >= carried_.size()) break;
          const CarriedEpoch& c = carried_[carriedAtIndex];
          e.week = c.week;
          e.ms = c.ms;
          e.satellites = carriedAt(c);
          // Thins the file to the track's interval: 2000 ms over a 1000 ms file takes every second
          // epoch. The minimum of 1 keeps the loop moving when the track asks for a shorter
          // interval than the file has.
          carriedAtIndex += std::max<std::uint32_t>(1, p.intervalMs / fileInterval);
        } else {
          e.week = week;
          e.ms = ms;
          e.satellites = computed(p, ms / 1000.0);
          // Time advances even if the epoch is then dropped, so an epoch without satellites leaves
          // a hole in the time series.
          ms += p.intervalMs;
        }
        // The index is the one the epoch gets if it is kept. A dropped epoch passes its index to
        // the next one and its notes are discarded, so gap, loss and damage settings all refer to
        // kept epochs.
        const std::vector<std::string> notes = injectGapsAndLossOfLock(e, static_cast<int>(epochs_.size()));
        if (e.satellites.empty()) continue;
        injected_.insert(injected_.end(), notes.begin(), notes.end());
        epochs_.push_back(std::move(e));
        epochTrack_.push_back(static_cast<int>(t));
      }
    }
    if (epochs_.empty()) error = "no epoch with a satellite in view";
    return !epochs_.empty();
  }

  // --- records ------------------------------------------------------------------------
  void add(std::vector<std::uint8_t> bytes, std::string line, int epoch = -1) {
    Segment segment;
    // The type sits in byte 4 and has to be read before the bytes are moved away.
    segment.type = bytes.size() > 4 ? bytes[4] : 0;
    segment.bytes = std::move(bytes);
    segment.line = std::move(line);
    segment.epoch = epoch;
    segments_.push_back(std::move(segment));
  }

  std::uint8_t diagnosticType() const { return older_ ? 5 : 105; }

  // Writes everything that precedes the tracks: the table of declared record types, the fixed head
  // records, the almanacs and the ephemerides.
  void writeHead() {
    std::vector<std::uint16_t> entries;
    std::vector<std::uint8_t> types =
        older_ ? std::vector<std::uint8_t>{2, 3, 4, 5, 8, 9, 10, 13, 15, 19, 20, 21, 22}
               : std::vector<std::uint8_t>{102, 104, 105, 108, 109, 110, 113, 115, 120, 121, 122, 128, 130};
    // Sensor records are declared only when the file will contain some.
    if (o_.sensorEpochs > 0) types.push_back(older_ ? 14 : 114);
    for (std::uint8_t type : types) {
      std::uint8_t version = 0x11;
      if (type == 4) version = 0x12;
      if (type == diagnosticType()) {
        if (o_.damage.undeclaredType) continue;
        if (o_.damage.undeclaredVersion) version = 0x12;
      }
      // Type in the low byte, version in the high byte: type 4 with version 0x12 becomes 0x1204.
      entries.push_back(static_cast<std::uint16_t>(type | (version << 8)));
    }
    // Diagnostic records are written even when undeclared; this flag, needed before the first of
    // them, only decides whether the manifest expects them.
    diagnosticsArrive_ = !o_.damage.undeclaredType && !o_.damage.undeclaredVersion;
    older_ ? writeOlderHead(entries) : writeNewerHead(entries);
    for (const Ephemeris& e : firstEphemerides()) {
      older_ ? writeOlderAlmanac(e) : writeNewerAlmanac(e);
    }
    for (const Ephemeris& e : o_.everyEphemeris ? everyEphemeris() : firstEphemerides()) writeEphemeris(e);
  }

  // The first ephemeris of each PRN in file order, then sorted by PRN. The computed observations
  // use the same selection, so they agree with the first ephemeris written for a satellite.
  std::vector<Ephemeris> firstEphemerides() const {
    std::vector<Ephemeris> list;
    std::set<int> seen;
    for (const Ephemeris& e : ephemerides_)
      if (seen.insert(e.prn).second) list.push_back(e);
    std::sort(list.begin(), list.end(), [](const Ephemeris& a, const Ephemeris& b) { return a.prn < b.prn; });
    return list;
  }

  std::vector<Ephemeris> everyEphemeris() const {
    std::vector<Ephemeris> list = ephemerides_;
    // Stable, so several ephemerides of one satellite keep the order of the navigation file, and
    // the first stays first.
    std::stable_sort(list.begin(), list.end(), [](const Ephemeris& a, const Ephemeris& b) { return a.prn < b.prn; });
    return list;
  }

  void writeOlderHead(const std::vector<std::uint16_t>& entries) {
    // The length grows by two bytes per declared type, since the table starts at offset 26 and
    // ends the record.
    RawRecord header(1, static_cast<std::uint16_t>(26 + 2 * entries.size()));
    header.u8(24, 0x11).u8(25, static_cast<std::uint8_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) header.u16(26 + 2 * i, entries[i]);
    add(header.sealed(), crtFormat("rec 1 format 33 entries %zu", entries.size() + 1));

    RawRecord project(2, 164);
    project.text(11, "QRDGEN PROJECT", 31).text(42, "SURVEYOR   AGENCY OF TESTS", 61).text(103, "NOTES", 61);
    add(project.sealed(), "rec 2 QRDGEN PROJECT|SURVEYOR   AGENCY OF TESTS|NOTES");
    RawRecord job(3, 42);
    job.text(5, "JOB1", 16);
    add(job.sealed(), "rec 3");
    RawRecord system(4, 84 + 34);
    // A negative receiver type in the options selects the default of this generation.
    const int receiver = o_.receiverType >= 0 ? o_.receiverType : 16;
    system.u8(14, 3).u8(15, 10).u8(16, 1).u8(17, 5).text(30, o_.site, 5).u32(35, 123456);
    system.u8(39, static_cast<std::uint8_t>(receiver)).u8(83, 1);
    // The site field is five bytes wide, so the manifest expects the first four characters of the
    // name.
    add(system.sealed(), crtFormat("rec 4 site %s serial 123456 receiver %d entries 1 length 118",
                                   o_.site.substr(0, 4).c_str(), receiver));
    RawRecord iono(22, 36);
    iono.u8(11, 0x02).u8(32, 18);
    add(iono.sealed(), "rec 22 leap 18");
  }

  void writeNewerHead(const std::vector<std::uint16_t>& entries) {
    const std::string text = "QRDGEN";
    RawRecord header(101, static_cast<std::uint16_t>(14 + 2 * entries.size() + text.size() + 1));
    header.u8(11, 2).u8(13, static_cast<std::uint8_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) header.u16(14 + 2 * i, entries[i]);
    // The text follows the variable table directly, so its offset and the record length both
    // depend on the number of entries.
    header.text(14 + 2 * entries.size(), text, text.size() + 1);
    add(header.sealed(), crtFormat("rec 101 main 2 entries %zu text %s", entries.size(), text.c_str()));
    RawRecord job(102, 340);
    job.wide(208, "SURVEYOR", 66).wide(274, "AGENCY OF TESTS", 66);
    add(job.sealed(), "rec 102 SURVEYOR|AGENCY OF TESTS");
    RawRecord system(104, 119);
    const int receiver = o_.receiverType >= 0 ? o_.receiverType : 30;
    // The manifest line below gives the first of these as decimal: 0x30001 is 3 * 65536 + 1 =
    // 196609.
    system.u32(17, 0x30001).u32(21, 0x20005).wide(29, o_.site, 29).u32(58, 654321);
    system.u8(62, static_cast<std::uint8_t>(receiver));
    add(system.sealed(), crtFormat("rec 104 site %s serial 654321 receiver %d firmware 196609", o_.site.c_str(),
                                   receiver));
    RawRecord survey(130, 12);
    survey.u8(5, 1);
    add(survey.sealed(), "rec 130");
    RawRecord iono(122, 36);
    iono.u8(11, 0x03);
    add(iono.sealed(), "rec 122");
  }

  void writeOlderAlmanac(const Ephemeris& e) {
    RawRecord a(21, 37);
    a.u16(5, static_cast<std::uint16_t>(e.week)).u8(11, static_cast<std::uint8_t>(e.prn)).u8(12, 2);
    add(a.sealed(), crtFormat("rec 21 prn %d week %u", e.prn, static_cast<unsigned>(e.week)));
  }

  void writeNewerAlmanac(const Ephemeris& e) {
    RawRecord a(121, 37);
    a.u16(5, static_cast<std::uint16_t>(e.week)).u8(11, 0x01).u8(12, static_cast<std::uint8_t>(e.prn));
    // The newer almanac names PRN 1 to 31 only; PRN 32's page is ignored, yet counted.
    add(a.sealed(), e.prn <= 31 ? crtFormat("rec 121 prn %d week %u", e.prn, static_cast<unsigned>(e.week)) : kIgnored);
  }

  // Both generations share this layout but for the type and the offset of the PRN. Fields written
  // with f32 are those asRecorded() rounds, so a change of width here has to be made there too.
  void writeEphemeris(const Ephemeris& e) {
    const std::uint8_t type = older_ ? 15 : 115;
    RawRecord r(type, 133);
    r.u8(older_ ? 5 : 6, static_cast<std::uint8_t>(e.prn));
    r.u16(7, static_cast<std::uint16_t>(e.health)).u16(9, static_cast<std::uint16_t>(e.week)).u16(11, 0);
    r.u16(19, static_cast<std::uint16_t>(e.codesL2)).u16(21, static_cast<std::uint16_t>(e.l2p));
    // The issue of data is cut to its ten bits here and again in the manifest line, so both hold
    // the same number.
    r.u16(23, static_cast<std::uint16_t>(static_cast<int>(e.iodc) & 0x3FF)).f32(25, static_cast<float>(e.tgd));
    r.f64(29, e.m0).f32(37, static_cast<float>(e.deltaN)).f64(41, e.e).f64(49, e.sqrtA).f64(57, e.omega0);
    r.f64(65, e.i0).f64(73, e.omega).f32(81, static_cast<float>(e.omegaDot)).f32(85, static_cast<float>(e.idot));
    r.f32(89, static_cast<float>(e.cuc)).f32(93, static_cast<float>(e.cus)).f32(97, static_cast<float>(e.crc));
    r.f32(101, static_cast<float>(e.crs)).f32(105, static_cast<float>(e.cic)).f32(109, static_cast<float>(e.cis));
    r.u32(113, static_cast<std::uint32_t>(std::lround(e.toe)));
    r.f32(121, static_cast<float>(e.af0)).f32(125, static_cast<float>(e.af1)).f32(129, static_cast<float>(e.af2));
    add(r.sealed(), crtFormat("rec %u prn %d week %u toe %ld iodc %d", type, e.prn, static_cast<unsigned>(e.week),
                        std::lround(e.toe), static_cast<int>(e.iodc) & 0x3FF));
  }

  std::string trackRef(int index) const { return index < 0 ? "track -" : crtFormat("track %d", index); }

  // Writes the five settings records that open a track. The first of them is expected to name the
  // track, the others get "track -" where their line has such a field; which record comes first
  // depends on whether the interval changed.
  void writeSettings(std::size_t t, bool intervalFirst, const Epoch& start) {
    const TrackPlan& p = plan_[t];
    const std::uint32_t k = static_cast<std::uint32_t>(t);
    const int self = static_cast<int>(t);
    const auto interval = [&](int track) {
      if (older_) {
        RawRecord r(28, 17);
        r.u32(5, p.intervalMs);
        add(r.sealed(), crtFormat("rec 28 %u", p.intervalMs));
      } else {
        RawRecord r(128, 14);
        r.u32(6, p.intervalMs);
        add(r.sealed(), crtFormat("rec 128 %u %s", p.intervalMs, trackRef(track).c_str()));
      }
    };
    const auto dateTime = [&](int track) {
      RawRecord r(older_ ? 10 : 110, 36);
      // The newer layout puts the coordinates one byte later; the three doubles follow each other
      // from there.
      const std::size_t at = older_ ? 11 : 12;
      r.u16(5, static_cast<std::uint16_t>(start.week)).u32(7, start.ms);
      r.f64(at, p.latitude).f64(at + 8, p.longitude).f64(at + 16, p.height);
      add(r.sealed(), crtFormat("rec %d %u %u %.9f %.9f %.4f %s", older_ ? 10 : 110, start.week, start.ms, p.latitude,
                          p.longitude, p.height, trackRef(track).c_str()));
    };
    const auto height = [&]() {
      if (older_) {
        RawRecord r(9, 10);
        r.f32(5, p.heightReading).u8(9, p.heightKind);
        add(r.sealed(), crtFormat("rec 9 %.4f %u", static_cast<double>(p.heightReading), p.heightKind));
      } else {
        RawRecord r(109, 11);
        r.f32(6, p.heightReading).u8(10, p.heightKind);
        add(r.sealed(), crtFormat("rec 109 %.4f %u track -", static_cast<double>(p.heightReading), p.heightKind));
      }
    };
    // Unlike point and height, the antenna comes from the options and is the same for every track.
    const auto antenna = [&]() {
      if (older_) {
        RawRecord r(8, 57);
        r.text(5, o_.antennaName, 31).text(36, o_.antennaSerial, 11).u8(47, 0).f32(49, kVertical).f32(53, kHorizontal);
        add(r.sealed(), crtFormat("rec 8 %s|%s code 0 %.4f %.4f", o_.antennaName.c_str(), o_.antennaSerial.c_str(),
                            static_cast<double>(kVertical), static_cast<double>(kHorizontal)));
      } else {
        RawRecord r(108, 143);
        r.wide(6, o_.antennaName, 62).text(68, o_.antennaSerial, 32).f32(135, kVertical).f32(139, kHorizontal);
        add(r.sealed(), crtFormat("rec 108 %s|%s code 0 %.4f %.4f track -", o_.antennaName.c_str(), o_.antennaSerial.c_str(),
                            static_cast<double>(kVertical), static_cast<double>(kHorizontal)));
      }
    };
    const auto point = [&]() {
      if (older_) {
        RawRecord r(13, 19 + 21 + 27);
        r.u16(15, 0x009).u16(17, 0).text(19, p.pointId, 21);
        r.f64(43, p.latitude).f64(51, p.longitude).f64(59, p.height);
        add(r.sealed(), crtFormat("rec 13 %s kind 800 %.9f %.9f %.4f", p.pointId.c_str(), p.latitude, p.longitude, p.height));
      } else {
        RawRecord r(113, 17 + 12 + 38 + 28);
        r.u16(15, 0x013).u8(23, 0x01).u8(24, 0).u32(25, 0).wide(29, p.pointId, 38);
        r.f64(71, p.latitude).f64(79, p.longitude).f64(87, p.height);
        add(r.sealed(), crtFormat("rec 113 %s kind 800 %.9f %.9f %.4f track -", p.pointId.c_str(), p.latitude, p.longitude,
                            p.height));
      }
    };
    (void)k;
    // A changed interval has to lead, so its record opens the track; otherwise the date and time
    // record does and the interval closes the group.
    if (intervalFirst) {
      interval(self);
      dateTime(-1);
      height();
      antenna();
      point();
    } else {
      dateTime(self);
      height();
      antenna();
      point();
      interval(-1);
    }
  }

  // Values set in the options win. Without them the newer generation gets its own temperature and
  // free memory, the older one the defaults of the struct.
  void writeDiagnostic(const Epoch& at) {
    DiagnosticValues d;
    if (o_.diagnosticsSet) {
      d = o_.diagnostics;
    } else if (!older_) {
      d.temperature = -4;
      d.memoryFree = 800000;
    }
    // A negative setting asks for a value that varies with time: at 10800000 ms the remainder is
    // 242, giving 1242 for the older and 2242 for the newer generation.
    const std::uint32_t used = d.memoryUsed >= 0 ? static_cast<std::uint32_t>(d.memoryUsed)
                                                 : (older_ ? 1000u : 2000u) + at.ms % 977;
    if (older_) {
      RawRecord r(5, 26);
      r.u16(5, static_cast<std::uint16_t>(at.week)).u32(7, at.ms);
      for (int i = 0; i < 6; ++i) r.u8(11 + i, static_cast<std::uint8_t>(d.levels[i]));
      r.u8(17, static_cast<std::uint8_t>(d.temperature)).u32(18, used).u32(22, d.memoryFree);
      add(r.sealed(), diagnosticsArrive_ ? crtFormat("rec 5 %u %u temp %d used %u free %u", at.week, at.ms, d.temperature,
                                                     used, d.memoryFree)
                                         : std::string());
    } else {
      RawRecord r(105, 27);
      r.u16(5, static_cast<std::uint16_t>(at.week)).u32(7, at.ms);
      // This layout holds five levels, one fewer than the older, and a 16-bit temperature.
      for (int i = 0; i < 5; ++i) r.u8(12 + i, static_cast<std::uint8_t>(d.levels[i]));
      r.i16(17, static_cast<std::int16_t>(d.temperature)).u32(19, used).u32(23, d.memoryFree);
      add(r.sealed(), diagnosticsArrive_ ? crtFormat("rec 105 %u %u temp %d used %u free %u", at.week, at.ms,
                                                     d.temperature, used, d.memoryFree)
                                         : std::string());
    }
  }

  struct Phase {
    std::uint32_t whole;
    std::uint16_t fraction;
  };
  // Splits a phase into whole cycles and 1/65536 cycle: 123.75 gives 123 and 49152. The phase has
  // to be non-negative and below 2^32 for the cast.
  static Phase split(double cycles) {
    double whole = std::floor(cycles);
    double fraction = std::floor((cycles - whole) * 65536.0);
    // A tiny negative input can round to a full cycle, which would wrap to 0 in 16 bits.
    if (fraction >= 65536.0) fraction = 65535.0;
    return {static_cast<std::uint32_t>(whole), static_cast<std::uint16_t>(fraction)};
  }
  // The difference of code and carrier in 1/32 cycle: 10.5 cycles become 336. Callers pass the
  // phase as stored, after truncation, so that the code rebuilt from the record does not inherit
  // the rounding of the phase.
  static std::int16_t codeMinusCarrier(double code, double lambda, double phase) {
    const double v = std::round((code / lambda - phase) * 32.0);
    return static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0));
  }
  // Doppler in 1/1024 Hz with the sign turned, so an approaching satellite is positive: one
  // wavelength per second nearer gives 1024. A NaN rate must be ruled out first.
  static std::int32_t doppler(const Satellite& s, double lambda) { return static_cast<std::int32_t>(std::lround(-s.rate / lambda * 1024.0)); }
  // Signal strength rises with elevation from 30 and stops at 55. At 45 degrees it is 45, stored
  // as (45 - 25) << 3 = 160; the cap gives 240, which still fits the byte.
  static std::uint8_t olderCn0(const Satellite& s) {
    const int cn0 = 30 + std::min(25, static_cast<int>(s.elevationDeg / 3.0));
    return static_cast<std::uint8_t>((cn0 - 25) << 3);
  }

  // Writes one channel per satellite and band and builds the manifest text from the same integers,
  // so the two cannot drift apart.
  void writeOlderFull(const Epoch& e, int index) {
    std::vector<std::uint8_t> channels;
    std::string line;
    int count = 0;
    for (const Satellite& s : e.satellites) {
      const bool hasDoppler = !std::isnan(s.rate);
      for (int band = 0; band < 2; ++band) {
        const double lambda = band == 0 ? kLambda1 : kLambda2;
        const double phase = band == 0 ? s.l1 : s.l2;
        const Phase ph = split(phase);
        const double exact = ph.whole + ph.fraction / 65536.0;
        // The PRN less one fills the top five bits, so 1 to 32 fit. Bit 0x400 is set while lock
        // holds, not when it is lost. PRN 5 on L1 with Doppler and lock gives 0x2000 | 0x400 |
        // 0x80 | 0x10 = 0x2490.
        const std::uint16_t flags = static_cast<std::uint16_t>(((s.prn - 1) << 11) | 0x80 | (band ? 0x40 : 0) |
                                                               (hasDoppler ? 0x10 : 0) |
                                                               ((band ? s.lostL2 : s.lostL1) ? 0 : 0x400));
        const std::int16_t cmc = codeMinusCarrier(band == 0 ? s.c1 : s.p2, lambda, exact);
        const std::int32_t dop = hasDoppler ? doppler(s, lambda) : 0;
        RawRecord c(0, 13);
        c.u16(0, flags).u8(2, olderCn0(s)).u32(3, ph.whole).u16(7, ph.fraction).i16(9, cmc).i32(11, dop);
        std::vector<std::uint8_t> raw = c.unsealed();
        // A channel without Doppler ends before that field, so channels of 15 and 11 bytes can
        // follow each other and the flag 0x10 tells them apart.
        raw.resize(hasDoppler ? 15 : 11);
        channels.insert(channels.end(), raw.begin(), raw.end());
        line += crtFormat(" %s:%u:%u:%u:%d:%d", hex(flags).c_str(), olderCn0(s), ph.whole, ph.fraction, cmc, dop);
        ++count;
        noteTypes(band == 0 ? std::vector<int>{2, 7, 0} : std::vector<int>{2, 7, 6});
        if (hasDoppler) noteTypes({band == 0 ? 3 : 8});
      }
    }
    RawRecord r(20, static_cast<std::uint16_t>(12 + channels.size()));
    r.u16(5, static_cast<std::uint16_t>(e.week)).u32(7, e.ms).u8(11, 0).bytes(12, channels);
    add(r.sealed(), crtFormat("rec 20 %u %u 0 %d", e.week, e.ms, count) + line, index);
  }

  // Packs both bands of a satellite into one 18-byte channel by splitting off a coarse count
  // common to both phases. 2541 and 1980 are 33 times 77 and 60, the ratio of the two frequencies,
  // so one count serves both bands. This form has no Doppler.
  void writeOlderCompact(const Epoch& e, int index) {
    std::vector<std::uint8_t> channels;
    std::string line;
    int count = 0;
    for (const Satellite& s : e.satellites) {
      // For a phase of 110000000 cycles the count is 43290, leaving 110 cycles, or 450560 in steps
      // of 1/4096. The count has to fit 16 bits, which holds up to about 166 million cycles.
      const double coarse = std::floor(s.l1 / 2541.0);
      double l2 = s.l2;
      bool lostL2 = s.lostL2;
      // The L2 remainder is stored unsigned. A negative one is lifted by whole cycles, which
      // breaks the continuity of the phase, so the loss of lock is flagged too.
      if (l2 - coarse * 1980.0 < 0) {
        l2 += std::ceil(coarse * 1980.0 - l2);
        lostL2 = true;
      }
      const std::uint16_t c = static_cast<std::uint16_t>(coarse);
      const std::uint32_t f1 = static_cast<std::uint32_t>(std::floor((s.l1 - coarse * 2541.0) * 4096.0));
      const std::uint32_t f2 = static_cast<std::uint32_t>(std::floor((l2 - coarse * 1980.0) * 4096.0));
      const std::int16_t cmc1 = codeMinusCarrier(s.c1, kLambda1, coarse * 2541.0 + f1 / 4096.0);
      const std::int16_t cmc2 = codeMinusCarrier(s.p2, kLambda2, coarse * 1980.0 + f2 / 4096.0);
      // The lock bits differ from the full form: 0x200 belongs to L1 and 0x400 to L2, both in one
      // word because both bands share the channel.
      const std::uint16_t flags = static_cast<std::uint16_t>(((s.prn - 1) << 11) | 0x01 | 0x10 |
                                                             (s.lostL1 ? 0 : 0x200) | (lostL2 ? 0 : 0x400));
      const std::uint8_t cn = olderCn0(s);
      RawRecord ch(0, 16);
      ch.u16(0, flags).u8(2, cn).u16(3, c).u32(5, f1).i16(9, cmc1).u8(11, cn).u32(12, f2).i16(16, cmc2);
      std::vector<std::uint8_t> raw = ch.unsealed();
      raw.resize(18);
      channels.insert(channels.end(), raw.begin(), raw.end());
      line += crtFormat(" %s:%u:%u:%u:%d:%u:%u:%d", hex(flags).c_str(), cn, c, f1, cmc1, cn, f2, cmc2);
      ++count;
      noteTypes({2, 0, 7, 6});
    }
    RawRecord r(19, static_cast<std::uint16_t>(12 + channels.size()));
    r.u16(5, static_cast<std::uint16_t>(e.week)).u32(7, e.ms).u8(11, 0).bytes(12, channels);
    add(r.sealed(), crtFormat("rec 19 %u %u 0 %d", e.week, e.ms, count) + line, index);
  }

  // Writes the newer observation record, where the PRN has a byte of its own and the flags hold
  // only band and lock, for example 0x480 for L1 and 0x4C0 for L2 in lock.
  void writeNewer(const Epoch& e, int index) {
    std::vector<std::uint8_t> channels;
    std::string line;
    int count = 0;
    bool anyDoppler = false;
    // Decided for the whole record, since the channels have one common size: 23 bytes if at least
    // one satellite has Doppler, otherwise 19. A satellite without a rate then carries 0.
    for (const Satellite& s : e.satellites) anyDoppler = anyDoppler || !std::isnan(s.rate);
    std::uint8_t mask = 0;
    for (const Satellite& s : e.satellites) {
      for (int band = 0; band < 2; ++band) {
        const double lambda = band == 0 ? kLambda1 : kLambda2;
        const Phase ph = split(band == 0 ? s.l1 : s.l2);
        const double exact = ph.whole + ph.fraction / 65536.0;
        const std::uint32_t flags = 0x80u | (band ? 0x40u : 0u) | ((band ? s.lostL2 : s.lostL1) ? 0u : 0x400u);
        const std::int16_t cmc = codeMinusCarrier(band == 0 ? s.c1 : s.p2, lambda, exact);
        const std::int32_t dop = anyDoppler && !std::isnan(s.rate) ? doppler(s, lambda) : 0;
        // The same elevation model as the older generation, stored in quarter units without an
        // offset: 45 becomes 180.
        const std::uint8_t cn = static_cast<std::uint8_t>(4 * (30 + std::min(25, static_cast<int>(s.elevationDeg / 3.0))));
        RawRecord c(0, 21);
        c.u32(0, flags).u8(4, static_cast<std::uint8_t>(s.prn)).u8(9, cn).u32(11, ph.whole).u16(15, ph.fraction);
        c.i16(17, cmc).i32(19, dop);
        std::vector<std::uint8_t> raw = c.unsealed();
        raw.resize(anyDoppler ? 23 : 19);
        channels.insert(channels.end(), raw.begin(), raw.end());
        line += crtFormat(" %s:%d:%u:%u:%u:%d:%d", hex(flags).c_str(), s.prn, cn, ph.whole, ph.fraction, cmc, dop);
        ++count;
        // Collects which bands occur; with both present it is 0x05, and the manifest line expects
        // that value.
        mask |= band ? 0x04 : 0x01;
      }
    }
    noteTypes({2, 0});
    if (anyDoppler) noteTypes({3});
    if (mask & 0x04) noteTypes(anyDoppler ? std::vector<int>{7, 6, 8} : std::vector<int>{7, 6});
    RawRecord r(120, static_cast<std::uint16_t>(16 + channels.size()));
    r.u16(5, static_cast<std::uint16_t>(e.week)).u32(7, e.ms).u8(11, 14).u8(12, 33).u8(13, 0x01);
    r.u8(14, anyDoppler ? 0x20 : 0).u8(15, 0x82).bytes(16, channels);
    add(r.sealed(), crtFormat("rec 120 %u %u 1 %u %d %u", e.week, e.ms, anyDoppler ? 0x20u : 0u, count, mask) + line, index);
  }

  // One sensor epoch n at the epoch's time: the older generation carries both blocks in one
  // record, the newer one block per record (meteorological, then tilt).
  void writeSensor(const Epoch& e, int n) {
    const double met[3] = {1013.2 + 0.3 * n, 15.6 + 1.1 * n, 61.4 + 2.3 * n};
    const double tilt[3] = {0.0012 + 0.0003 * n, -0.0021 - 0.0002 * n, 21.125 + 0.5 * n};
    double written[6];
    if (older_) {
      RawRecord r(14, 12 + 23 + 23);
      r.u16(5, static_cast<std::uint16_t>(e.week)).u32(7, e.ms).u8(11, 0x03);
      for (int i = 0; i < 3; ++i) {
        r.f32(12 + 4 * static_cast<std::size_t>(i), static_cast<float>(met[i]));
        r.f32(35 + 4 * static_cast<std::size_t>(i), static_cast<float>(tilt[i]));
        // Keeps the value after rounding to single precision, since that is what a reader gets
        // back and what the note has to say.
        written[i] = static_cast<float>(met[i]);
        written[3 + i] = static_cast<float>(tilt[i]);
      }
      r.text(24, kMeteoText, 11).text(47, kTiltText, 11);
      // Counted as good but absent from the manifest lines; the expected values go into the note
      // below instead.
      add(r.sealed(), kIgnored);
    } else {
      for (int block = 0; block < 2; ++block) {
        const double* values = block == 0 ? met : tilt;
        RawRecord r(114, 12 + 46);
        // Byte 11 tells which block the record holds, where the older record sets both bits at
        // once.
        r.u16(5, static_cast<std::uint16_t>(e.week)).u32(7, e.ms).u8(11, block == 0 ? 0x01 : 0x02).u8(12, 0x0F);
        for (int i = 0; i < 3; ++i) {
          r.f64(13 + 8 * static_cast<std::size_t>(i), values[i]);
          written[3 * block + i] = values[i];
        }
        r.text(37, block == 0 ? kMeteoText : kTiltText, 21);
        add(r.sealed(), kIgnored);
      }
    }
    // 17 significant digits restore a double exactly, so the note can be compared without a
    // tolerance.
    injected_.push_back(crtFormat("# sensor %u %u met %.17g %.17g %.17g %s aux %.17g %.17g %.17g %s", e.week, e.ms,
                                  written[0], written[1], written[2], kMeteoText.c_str(), written[3], written[4],
                                  written[5], kTiltText.c_str()));
  }

  // Gathers the observation types for the manifest summary; the set removes repeats and sorts
  // them.
  void noteTypes(const std::vector<int>& types) { obsTypes_.insert(types.begin(), types.end()); }

  // Walks the epochs once, with the index running on from track to track. Per epoch the order is
  // settings, diagnostic, survey damage, sensors, observation, then repetition and garbage.
  void writeTracks() {
    std::size_t next = 0;
    for (std::size_t t = 0; t < plan_.size(); ++t) {
      // The first track always counts as an interval change, having no predecessor.
      const bool intervalFirst = t == 0 || plan_[t].intervalMs != plan_[t - 1].intervalMs;
      bool settingsWritten = false;
      for (; next < epochs_.size() && epochTrack_[next] == static_cast<int>(t); ++next) {
        // Settings wait for the track's first kept epoch, whose time they carry, so a track
        // without epochs writes none.
        if (!settingsWritten) {
          writeSettings(t, intervalFirst, epochs_[next]);
          // The key is the type of the record that opens the track and the track's index in the
          // plan, for example 28/0 or 10/1.
          keys_.push_back(intervalFirst ? crtFormat("%d/%zu", older_ ? 28 : 128, t) : crtFormat("%d/%zu", older_ ? 10 : 110, t));
          settingsWritten = true;
        }
        if (next % kDiagnosticEvery == 0) writeDiagnostic(epochs_[next]);
        if (o_.damage.failingSurveyEpoch == static_cast<int>(next) && !older_) {
          RawRecord survey(130, 12);
          std::vector<std::uint8_t> bytes = survey.sealed();
          // Altered after sealing, so the record's check value no longer matches its content.
          bytes[12] ^= 0x55;
          add(bytes, "survey-fails");
        }
        const int index = static_cast<int>(next);
        if (index % kSensorEvery == 0 && index / kSensorEvery < o_.sensorEpochs)
          writeSensor(epochs_[next], index / kSensorEvery);
        if (older_)
          o_.form == ObservationForm::Full ? writeOlderFull(epochs_[next], index) : writeOlderCompact(epochs_[next], index);
        else
          writeNewer(epochs_[next], index);
        if (o_.damage.repeatedEpoch == index && !older_) {
          // Has to follow the observation directly, as it copies the last segment. The copy keeps
          // its epoch number but gets a marker line, by which assemble() exempts it from checksum
          // and length damage.
          Segment copy = segments_.back();
          copy.line = "repeated";
          segments_.push_back(copy);
        }
        if (o_.damage.garbageAfterEpoch == index) {
          std::vector<std::uint8_t> garbage(37);
          // Values stay at 0x9A or below. The segment has neither type, epoch nor line, so it
          // affects only the bytes of the file.
          for (auto& b : garbage) b = static_cast<std::uint8_t>(draw(rng_, 0x9B));
          Segment segment;
          segment.bytes = garbage;
          segments_.push_back(segment);
        }
      }
      // An empty key keeps the list aligned with the plan, since the summary looks keys up by
      // track index.
      if (!settingsWritten) keys_.push_back("");
    }
  }

  // --- damage and manifest ------------------------------------------------------------
  void assemble(Output& out) {
    std::map<int, std::pair<unsigned, unsigned>> counts;
    std::vector<std::string> lines;
    std::set<int> lostEpochs;
    bool surveyFailed = false;
    // The older file opens with one zero byte, which is why its chunk border lies at 1 + kChunk.
    if (older_) out.bytes.push_back(0);
    std::size_t lastObs = 0;
    for (std::size_t i = 0; i < segments_.size(); ++i)
      if (segments_[i].epoch >= 0) lastObs = i;
    std::size_t cutAt = 0;
    for (std::size_t i = 0; i < segments_.size(); ++i) {
      Segment& p = segments_[i];
      // After a failed survey record nothing more is expected, though the bytes are still written.
      bool arrives = !p.line.empty() && !surveyFailed;
      bool bad = false;
      const bool ignored = p.line == kIgnored && !surveyFailed;
      if (p.line == kIgnored) arrives = false;
      if (p.epoch >= 0 && p.epoch == o_.damage.badChecksumEpoch && p.line != "repeated") {
        // Flipping bits in the last byte of the sealed record makes it count as bad and removes
        // its epoch from the summary.
        p.bytes[p.bytes.size() - 1] ^= 0x5A;
        arrives = false;
        bad = true;
        lostEpochs.insert(p.epoch);
      }
      if (p.epoch >= 0 && p.epoch == o_.damage.zeroLengthEpoch && p.line != "repeated") {
        // Clears the length in bytes 2 and 3. Such a record enters neither counter, but its epoch
        // is lost all the same.
        p.bytes[2] = p.bytes[3] = 0;
        arrives = false;
        lostEpochs.insert(p.epoch);
      }
      if (p.line == "repeated") {
        arrives = false;
        // The second copy is rejected and counted as bad, unless reading already stopped at the
        // survey record.
        bad = !surveyFailed;
      }
      if (p.line == "survey-fails") {
        arrives = false;
        bad = !surveyFailed;
        surveyFailed = true;
      }
      if (o_.damage.cutLastRecord && i == lastObs) {
        arrives = false;
        lostEpochs.insert(p.epoch);
        // Marks the middle of the last observation record; the file is cut there after the loop,
        // which also drops whatever follows it.
        cutAt = out.bytes.size() + p.bytes.size() / 2;
      }
      // Comes after all damage checks, because they decide between the good and the bad counter.
      // Records that leave no trace are not counted.
      if (p.type != 0 && !p.bytes.empty() && (arrives || bad || ignored)) {
        auto& c = counts[p.type];
        (bad ? c.second : c.first) += 1;
      }
      if (arrives) lines.push_back(p.line);
      const std::size_t offset = out.bytes.size();
      // True for a record that starts before offset 524289 and ends after it.
      if (older_ && offset < 1 + kChunk && offset + p.bytes.size() > 1 + kChunk)
        borderNote_ = crtFormat("# record of type %u across the chunk border at offset %zu", p.type, offset);
      out.bytes.insert(out.bytes.end(), p.bytes.begin(), p.bytes.end());
    }
    if (o_.damage.cutLastRecord) out.bytes.resize(cutAt);
    // The straddling record is not forced, only looked for, so a short file cannot meet the
    // request and yields an error without bytes.
    if (o_.damage.acrossChunkBorder && borderNote_.empty()) {
      out.error = "no record straddles the chunk border: make the file longer";
      out.bytes.clear();
      return;
    }
    // The summary leads the manifest but needs the lost epochs, so it can be written only after
    // all segments are processed.
    summary(out.manifest, lostEpochs);
    for (const std::string& line : lines) out.manifest.push_back(line);
    out.manifest.push_back("end");
    for (const auto& [type, c] : counts) out.manifest.push_back(crtFormat("count %d %u %u", type, c.first, c.second));
    out.manifest.push_back(crtFormat("result 1 %d", surveyFailed ? 0 : 1));
    if (!borderNote_.empty()) out.manifest.push_back(borderNote_);
    out.manifest.push_back(crtFormat("# damage injected %d", o_.damage.count()));
    out.manifest.insert(out.manifest.end(), injected_.begin(), injected_.end());
  }

  // Describes the file from the epochs that survive damage to their own record, and needs at least
  // one of them. A failed survey record does not shorten this list.
  void summary(std::vector<std::string>& m, const std::set<int>& lost) {
    std::vector<int> readable;
    for (std::size_t i = 0; i < epochs_.size(); ++i)
      if (!lost.count(static_cast<int>(i))) readable.push_back(static_cast<int>(i));
    const Epoch& first = epochs_[static_cast<std::size_t>(readable.front())];
    const Epoch& last = epochs_[static_cast<std::size_t>(readable.back())];
    m.push_back(crtFormat("generation %d", older_ ? 1 : 2));
    m.push_back("site " + (older_ ? o_.site.substr(0, 4) : o_.site));
    m.push_back(crtFormat("first %u %u", first.week, first.ms));
    m.push_back(crtFormat("last %u %u", last.week, last.ms));
    std::string types = "obstypes";
    for (int t : obsTypes_) types += crtFormat(" %d", t);
    m.push_back(types);
    m.push_back(crtFormat("interval %u", plan_.front().intervalMs));
    m.push_back("pointname " + plan_.front().pointId);
    // Track starts are the first readable epoch of each track.
    std::vector<const Epoch*> starts(plan_.size(), nullptr);
    for (int i : readable) {
      const auto t = static_cast<std::size_t>(epochTrack_[static_cast<std::size_t>(i)]);
      if (!starts[t]) starts[t] = &epochs_[static_cast<std::size_t>(i)];
    }
    unsigned long expected = 0;
    std::uint32_t t = last.ms;
    // Goes backwards so each track runs up to the start of the next one, and the final track to
    // the last epoch. The default tracks, with no epoch dropped, give 1200 + 1000 + 800 + 899 =
    // 3899.
    for (std::size_t i = plan_.size(); i-- > 0;) {
      if (!starts[i]) continue;
      expected += (t - starts[i]->ms) / plan_[i].intervalMs;
      t = starts[i]->ms;
    }
    m.push_back(crtFormat("expected %lu", expected));
    std::vector<std::string> tracks;
    const TrackPlan* reference = nullptr;
    for (std::size_t i = 0; i < plan_.size(); ++i) {
      if (!starts[i]) continue;
      const TrackPlan& p = plan_[i];
      unsigned flags = 0;
      // Compares with the previous track that has a readable epoch: 1 for the antenna height, 2
      // for the point, 4 for the interval. The first track has nothing to compare with and keeps
      // 0.
      if (reference) {
        if (p.heightReading != reference->heightReading || p.heightKind != reference->heightKind) flags |= 1;
        if (p.latitude != reference->latitude || p.longitude != reference->longitude || p.height != reference->height ||
            p.pointId != reference->pointId)
          flags |= 2;
        if (p.intervalMs != reference->intervalMs) flags |= 4;
      }
      // The number counts only tracks listed so far, so it can fall behind the plan index inside
      // the key when a track has no readable epoch.
      tracks.push_back(crtFormat("track %zu key %s start %u %u interval %u flags %u antenna %s|%s %.4f %.4f height %.4f kind %u "
                           "point %s %.9f %.9f %.4f",
                           tracks.size(), keys_[i].c_str(), starts[i]->week, starts[i]->ms, p.intervalMs, flags,
                           o_.antennaName.c_str(), o_.antennaSerial.c_str(), static_cast<double>(kVertical),
                           static_cast<double>(kHorizontal), static_cast<double>(p.heightReading), p.heightKind,
                           p.pointId.c_str(), p.latitude, p.longitude, p.height));
      reference = &p;
    }
    m.push_back(crtFormat("tracks %zu", tracks.size()));
    m.insert(m.end(), tracks.begin(), tracks.end());
  }

  // Both offsets are exact in binary and in four decimals, so the stored float and the manifest
  // text agree.
  static constexpr float kVertical = 0.0625f;
  static constexpr float kHorizontal = 0.125f;

  // Only a reference: the options must outlive the builder.
  const Options& o_;
  std::mt19937 rng_;
  bool older_;
  std::vector<TrackPlan> plan_;
  std::vector<Ephemeris> ephemerides_;
  std::map<int, Ephemeris> recorded_;
  std::vector<CarriedEpoch> carried_;
  std::vector<Epoch> epochs_;
  // Runs parallel to epochs_ and gives the plan index of each; the values never decrease, which
  // writeTracks() relies on.
  std::vector<int> epochTrack_;
  std::vector<Segment> segments_;
  std::vector<std::string> keys_;
  std::map<int, std::uint32_t> ambiguity1_, ambiguity2_;
  std::map<int, double> offset1_, offset2_;
  std::set<int> obsTypes_;
  bool diagnosticsArrive_ = true;
  std::string borderNote_;
  std::vector<std::string> injected_;  // notes of the gaps and losses of lock
};

}  // namespace

// A new builder per call starts the random engine afresh, so equal options and input files give
// equal output.
Output generate(const Options& options) { return Builder(options).run(); }

}  // namespace qrdgen

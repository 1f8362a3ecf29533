/*
 * Collects facts about a raw file while readers feed it settings records and observation epochs,
 * and answers queries about them afterwards. Settings go to the track list; when one starts a new
 * track, startTimeSet_ drops to 0 so that the next epoch supplies the track's start time. The
 * requested_ and found_ masks run alongside, and the scan is cancelled once they are equal.
 * ClearScan asks for everything again, so SetScanInfo has to come after it.
 */
#include "Components/Brevin/raw/QrdScan.h"

CQrdScan::CQrdScan() = default;
CQrdScan::CQrdScan(const CQrdScan& other) = default;
CQrdScan& CQrdScan::operator=(const CQrdScan& other) = default;

// Zero becomes 1, the neutral value for the least common multiple in scanLoggingRate: the logged
// rate then stays as it is.
void CQrdScan::SetDecimation(unsigned long ms) { decimation_ = ms == 0 ? 1 : static_cast<std::uint32_t>(ms); }

void CQrdScan::SetScanInfo(unsigned long bits) {
  requested_ = bits & kScanAll;
  found_ = 0;
}

void CQrdScan::GetScannedInfo(unsigned long& bits) { bits = found_ & requested_; }

// Keeps the tracks and the values found; only the record numbering, the track position and the
// last epoch time start afresh for another pass.
void CQrdScan::CloseScan() {
  for (auto& counter : ordinals_) counter = 0;
  tracks_.ResetPosition();
  lastEpochTime_ = 0;
}

void CQrdScan::ClearScan() {
  scanCanceled_ = 0;
  firstWeek_ = firstMs_ = lastWeek_ = lastMs_ = 0;
  found_ = 0;
  requested_ = kScanAll;
  obsTypes_.clear();
  tracks_.Clear();
}

// If the first observation was requested but no epoch arrived, the last track's start time stands
// in; without a track the result is 0 and the outputs stay untouched.
int CQrdScan::GetFirstObs(unsigned long& week, unsigned long& ms) {
  if (requested(kScanFirstObs) && !found(kScanFirstObs)) {
    if (tracks_.GetCount() == 0) return 0;
    const CQrdTrack& last = tracks_.GetAt(tracks_.GetCount() - 1);
    week = last.startWeek;
    ms = last.startMilliseconds;
    return 1;
  }
  week = firstWeek_;
  ms = firstMs_;
  return 1;
}

// A week of 0 means that no epoch was noted; the outputs are written even then.
int CQrdScan::GetLastObs(unsigned long& week, unsigned long& ms) {
  week = lastWeek_;
  ms = lastMs_;
  return lastWeek_ != 0 ? 1 : 0;
}

// Appends without clearing types; the added values are ascending and free of repeats because they
// come from a set.
int CQrdScan::GetObsTypes(std::vector<long>& types) {
  types.insert(types.end(), obsTypes_.begin(), obsTypes_.end());
  return 1;
}

int CQrdScan::GetInterval(unsigned long& ms) {
  for (std::size_t i = 0; i < tracks_.GetCount(); ++i) {
    if (tracks_.GetAt(i).interval > 0) {
      ms = static_cast<unsigned long>(tracks_.GetAt(i).interval);
      return 1;
    }
  }
  return 0;
}

int CQrdScan::GetPointName(CString& name) {
  name.clear();
  for (std::size_t i = 0; i < tracks_.GetCount(); ++i) {
    if (!tracks_.GetAt(i).point.pointId.empty()) {
      name = tracks_.GetAt(i).point.pointId;
      return 1;
    }
  }
  return 0;
}

// Walks the tracks backwards from the last epoch, dividing each stretch by its interval. With a
// last epoch at 120000 and tracks starting at 0 (interval 15000) and 60000 (interval 30000), it
// adds 2 and then 4, giving 6. A track without an interval leaves t alone, so its stretch counts
// at the preceding track's interval. The result is 0 unless kScanLastObs was requested, since
// lastMs_ is filled only then.
unsigned long CQrdScan::GetExpectedObsRecords() {
  std::uint32_t t = lastMs_;
  if (t == 0) return 0;
  unsigned long expected = 0;
  for (std::size_t i = tracks_.GetCount(); i-- > 0;) {
    const CQrdTrack& track = tracks_.GetAt(i);
    if (track.interval <= 0) continue;
    expected += (t - track.startMilliseconds) / static_cast<std::uint32_t>(track.interval);
    t = track.startMilliseconds;
  }
  return expected;
}

long CQrdScan::AllFilterFlagsDone() {
  static_cast<IQrdScan*>(this)->CancelScan();
  return 0;
}

// Euclid's method: 30 and 12 become 12 and 6, then 6 and 0, giving 6.
long CQrdScan::GreatestCommonDivisor(long a, long b) {
  while (b != 0) {
    const long r = a % b;
    a = b;
    b = r;
  }
  return a;
}

// For 10000 and 15000 the product 150000000 is divided by 5000, giving 30000. A zero argument
// gives 0, which scanLoggingRate replaces with the plain rate.
long CQrdScan::LeastCommonMultiple(long a, long b) {
  if (a == 0 || b == 0) return 0;
  const std::int32_t product = static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
  const long divisor = GreatestCommonDivisor(a, b);
  return divisor == 0 ? 0 : static_cast<std::int32_t>(product / divisor);
}

// Masking with requested_ keeps found_ a subset of it, so equality means that nothing asked for is
// outstanding.
void CQrdScan::SetDone(unsigned long bits) {
  found_ |= bits & requested_;
  if (found_ == requested_) AllFilterFlagsDone();
}

void CQrdScan::recordObsType(long type, unsigned long bit) {
  if (!requested(bit)) return;
  obsTypes_.insert(type);
  SetDone(bit);
}

// The first epoch after a new track overwrites its start time and marks it as observed, without
// which FinishTrack would drop it. A record being read back must not claim that start.
void CQrdScan::noteObservationEpoch(std::uint32_t week, std::uint32_t ms, bool readingBack) {
  if (!readingBack && startTimeSet_ == 0) {
    tracks_.SetTrackTime(week, ms);
    tracks_.SetTrackHasObs();
    startTimeSet_ = 1;
  }
  if (requested(kScanFirstObs) && !found(kScanFirstObs)) {
    firstWeek_ = week;
    firstMs_ = ms;
    SetDone(kScanFirstObs);
  }
  // The bit is not marked found here: a later epoch may follow, and marking it could cancel the
  // scan too early.
  if (requested(kScanLastObs)) {
    lastWeek_ = week;
    lastMs_ = ms;
  }
}

void CQrdScan::scanAntennaType(std::uint8_t type, std::uint32_t ordinal, const CQrdTrack::AntennaData& data) {
  if (tracks_.SetAntennaType({type, ordinal}, data)) startTimeSet_ = 0;
}

void CQrdScan::scanAntennaHeight(std::uint8_t type, std::uint32_t ordinal, double reading, std::uint8_t kind) {
  CQrdTrack::AntennaData data;
  data.source = CQrdTrack::SourceAntennaHeight;
  data.heightReading = reading;
  data.heightKind = kind;
  if (tracks_.SetAntennaHeight({type, ordinal}, data)) startTimeSet_ = 0;
}

// The record's time is a provisional start, replaced by the first epoch. SetPoint must run first,
// because SetTrackTime writes to whichever track is current.
void CQrdScan::scanDateTime(std::uint8_t type, std::uint32_t ordinal, std::uint32_t week, std::uint32_t ms,
                            const CQrdTrack::PointData& position) {
  CQrdTrack::PointData data = position;
  data.source = CQrdTrack::SourceDateTime;
  if (tracks_.SetPoint({type, ordinal}, data)) {
    startTimeSet_ = 0;
    tracks_.SetTrackTime(week, ms);
  }
}

// The interval is the spacing that fits both the logged rate and the decimation: a rate of 10000
// with a decimation of 15000 gives 30000.
void CQrdScan::scanLoggingRate(std::uint8_t type, std::uint32_t ordinal, long rate) {
  const long multiple = LeastCommonMultiple(rate, static_cast<long>(decimation_));
  if (tracks_.SetInterval({type, ordinal}, multiple != 0 ? multiple : rate)) startTimeSet_ = 0;
}

/*
 * Splits a scan into tracks as settings records arrive, then hands the tracks out in the same
 * order to a later pass. Each setter makes sure a track exists, starts another if the record
 * conflicts with it, stores the values and returns 1 if a track was started. position_ is the
 * track being built during the scan and the next one to hand out afterwards, so it must be reset
 * between the passes. Finishing a track drops it if it saw no observations, or else flags what
 * changed since the last one kept.
 */
#include "Components/Brevin/raw/QrdTracks.h"

#include <cmath>
#include <new>

CQrdTracks::CQrdTracks(const CQrdTracks& other) = default;
CQrdTracks& CQrdTracks::operator=(const CQrdTracks& other) = default;

// With a fresh reference_ the next track finished has nothing set to compare with and gets no
// change flags.
void CQrdTracks::Clear() {
  position_ = kNone;
  tracks_.clear();
  reference_ = CQrdTrack();
  beforeFinished_.reset();
  newTrack_ = 0;
}

CQrdTrack* CQrdTracks::current() {
  return position_ < tracks_.size() ? &tracks_[position_] : nullptr;
}

// Only kNone leads to a new track. A position past the end, as after the last track was handed
// out, makes the setters return 0 without storing.
bool CQrdTracks::ensureTrack(const Key& key) {
  if (position_ == kNone) return NewTrack(key) != 0;
  return current() != nullptr;
}

// Clears the flag as it reads it, so one new track is reported by one setter call, whether
// ensureTrack or a conflict started it.
int CQrdTracks::takeNewTrackFlag() {
  const int flag = newTrack_;
  newTrack_ = 0;
  return flag;
}

namespace {

bool differs(double mine, double record) {
  // An absent value in the record counts as different; exact comparison otherwise.
  return std::isnan(record) || mine != record;
}

}  // namespace

// Only values the track already knows can conflict: an unknown serial number is filled in place,
// while a different or missing one in the record starts a new track. Observations are not checked
// here, because NewTrack discards a current track that has none. The source is left to
// SetAntennaHeight.
int CQrdTracks::SetAntennaType(const Key& key, const CQrdTrack::AntennaData& data) {
  if (!ensureTrack(key)) return 0;
  const CQrdTrack& track = *current();
  const bool starts = (!track.antenna.typeName.empty() && track.antenna.typeName != data.typeName) ||
                      (!track.antenna.serialNumber.empty() && track.antenna.serialNumber != data.serialNumber) ||
                      (!std::isnan(track.antenna.verticalOffset) &&
                       differs(track.antenna.verticalOffset, data.verticalOffset)) ||
                      (!std::isnan(track.antenna.horizontalOffset) &&
                       differs(track.antenna.horizontalOffset, data.horizontalOffset));
  if (starts && !NewTrack(key)) return 0;
  // Fetched again because NewTrack makes another element current and may have erased or moved the
  // one track refers to.
  CQrdTrack& target = *current();
  target.antenna.typeName = data.typeName;
  target.antenna.serialNumber = data.serialNumber;
  target.antenna.verticalOffset = data.verticalOffset;
  target.antenna.horizontalOffset = data.horizontalOffset;
  return takeNewTrackFlag();
}

// The height overwrites the current track in place unless that track has observations and its
// height came from a higher-ranked source.
int CQrdTracks::SetAntennaHeight(const Key& key, const CQrdTrack::AntennaData& data) {
  if (!ensureTrack(key)) return 0;
  const CQrdTrack& track = *current();
  if (track.hasObservations && track.antenna.source > data.source && !NewTrack(key)) return 0;
  CQrdTrack& target = *current();
  target.antenna.source = data.source;
  target.antenna.heightReading = data.heightReading;
  target.antenna.heightKind = data.heightKind;
  return takeNewTrackFlag();
}

// A lower-ranked record after observations signals a new set-up: with a point record (4) stored, a
// date/time record (2) starts a new track. In the reverse order the point record refines the same
// track.
int CQrdTracks::SetPoint(const Key& key, const CQrdTrack::PointData& data) {
  if (!ensureTrack(key)) return 0;
  const CQrdTrack& track = *current();
  if (track.hasObservations && track.point.source > data.source && !NewTrack(key)) return 0;
  CQrdTrack& target = *current();
  target.point.source = data.source;
  // Coordinates are replaced as a set of three, so a partial position cannot mix with the stored
  // one.
  if (!std::isnan(data.latitude) && !std::isnan(data.longitude) && !std::isnan(data.height)) {
    target.point.latitude = data.latitude;
    target.point.longitude = data.longitude;
    target.point.height = data.height;
  }
  // An empty id keeps the one already there, which may come from the preceding track.
  if (!data.pointId.empty()) target.point.pointId = data.pointId;
  return takeNewTrackFlag();
}

// An unset interval (-1) is filled in place; going from 15000 to 30000 starts a new track.
int CQrdTracks::SetInterval(const Key& key, long ms) {
  if (!ensureTrack(key)) return 0;
  const CQrdTrack& track = *current();
  if (track.interval >= 0 && track.interval != ms && !NewTrack(key)) return 0;
  current()->interval = static_cast<std::int32_t>(ms);
  return takeNewTrackFlag();
}

int CQrdTracks::SetTrackTime(unsigned long week, unsigned long ms) {
  CQrdTrack* track = current();
  if (!track) return 0;
  track->startWeek = static_cast<std::uint32_t>(week);
  track->startMilliseconds = static_cast<std::uint32_t>(ms);
  return 1;
}

// This mark keeps the track in the list at FinishTrack and lets lower-ranked height and point
// records split it.
int CQrdTracks::SetTrackHasObs() {
  CQrdTrack* track = current();
  if (!track) return 0;
  track->hasObservations = 1;
  return 1;
}

// FinishTrack must come first, as it may erase the current track. The new one then copies the last
// track remaining, so settings the record does not mention carry over. Resetting the sources lets
// a record of any rank write to it.
int CQrdTracks::NewTrack(const Key& key) {
  FinishTrack();
  try {
    CQrdTrack track = tracks_.empty() ? CQrdTrack() : tracks_.back();
    track.changeFlags = 0;
    track.hasObservations = 0;
    track.antenna.source = CQrdTrack::SourceNone;
    track.point.source = CQrdTrack::SourceNone;
    track.recordKey = key;
    tracks_.push_back(std::move(track));
  } catch (const std::bad_alloc&) {
    // The finished tracks survive a failed allocation, and kNone makes the next setter try again.
    position_ = kNone;
    return 0;
  }
  position_ = tracks_.size() - 1;
  newTrack_ = 1;
  return 1;
}

// A group counts only if both tracks have something set in it. Within the antenna, values unknown
// in t are skipped, but one known in t and absent in r is a change. A new antenna together with a
// new interval gives 1 | 4 = 5.
std::uint32_t CQrdTracks::changesAgainst(const CQrdTrack& t, const CQrdTrack& r) {
  std::uint32_t flags = 0;
  const auto& ta = t.antenna;
  const auto& ra = r.antenna;
  if (ta.IsSet() && ra.IsSet()) {
    const bool offsetsKnown = !std::isnan(ta.verticalOffset) && !std::isnan(ta.horizontalOffset);
    const bool heightKnown = !std::isnan(ta.heightReading) && ta.heightKind != CQrdTrack::kNoHeightKind;
    if ((!ta.typeName.empty() && ta.typeName != ra.typeName) ||
        (!ta.serialNumber.empty() && ta.serialNumber != ra.serialNumber) ||
        (offsetsKnown && (!CQrdTrack::AlmostEqual(ta.verticalOffset, ra.verticalOffset) ||
                          !CQrdTrack::AlmostEqual(ta.horizontalOffset, ra.horizontalOffset))) ||
        (heightKnown && (!CQrdTrack::AlmostEqual(ta.heightReading, ra.heightReading) || ta.heightKind != ra.heightKind)))
      flags |= CQrdTrack::ChangeAntenna;
  }
  const auto& tp = t.point;
  const auto& rp = r.point;
  if (tp.IsSet() && rp.IsSet()) {
    if (!CQrdTrack::AlmostEqual(tp.latitude, rp.latitude) || !CQrdTrack::AlmostEqual(tp.longitude, rp.longitude) ||
        !CQrdTrack::AlmostEqual(tp.height, rp.height) || tp.pointId != rp.pointId)
      flags |= CQrdTrack::ChangePoint;
  }
  if (t.interval >= 0 && r.interval >= 0 && t.interval != r.interval) flags |= CQrdTrack::ChangeInterval;
  return flags;
}

// Gives 0 only when there is no current track; dropping an unobserved one still gives 1.
int CQrdTracks::FinishTrack() {
  CQrdTrack* track = current();
  if (!track) return 0;
  if (track->hasObservations) {
    // A track is finished once against the track before it: finished again (a scan's end,
    // then the next file's first new track), it is compared with that track, not itself.
    if (!beforeFinished_ || beforeFinished_->first != position_) beforeFinished_.emplace(position_, reference_);
    track->changeFlags = changesAgainst(*track, beforeFinished_->second);
    // Must follow the comparison, which needs the earlier track's values.
    reference_ = *track;
  } else {
    // reference_ stays untouched, so the next track is compared with the last one that had
    // observations.
    tracks_.erase(tracks_.begin() + static_cast<std::ptrdiff_t>(position_));
    position_ = tracks_.empty() ? kNone : tracks_.size() - 1;
  }
  return 1;
}

// Tracks come out strictly in list order, and the position advances only on a match. With keys (5,
// 0) and (7, 3), asking for (5, 0) gives the first, (7, 0) null and (7, 3) the second. The caller
// must therefore number records as the scan did.
CQrdTrack* CQrdTracks::GetTrack(unsigned char type, unsigned long ordinal) {
  if (position_ == kNone) position_ = 0;
  if (position_ >= tracks_.size()) return nullptr;
  CQrdTrack& track = tracks_[position_];
  if (track.recordKey.type != type || track.recordKey.ordinal != ordinal) return nullptr;
  ++position_;
  return &track;
}

// Looks ahead from the next track to hand out, without moving the position, for the first one with
// a change flag.
CQrdTrack* CQrdTracks::GetCurrentTrack() {
  if (position_ == kNone) return nullptr;
  for (std::size_t i = position_; i < tracks_.size(); ++i)
    if (tracks_[i].changeFlags != 0) return &tracks_[i];
  return nullptr;
}

// Finds the last track starting at or before the time, relying on ascending starts because it
// stops at the first later one. With starts at 0 and 60000 in one week, 59999 gives the first and
// 60000 the second. A time before every start still gives the first track; null means an empty
// list.
const CQrdTrack* CQrdTracks::TrackAt(std::uint32_t week, std::uint32_t ms) const {
  // The week fills the upper 32 bits, so it outweighs any millisecond value.
  const auto total = [](std::uint32_t w, std::uint32_t m) { return (static_cast<std::uint64_t>(w) << 32) | m; };
  const CQrdTrack* found = nullptr;
  for (const CQrdTrack& track : tracks_) {
    if (found && total(week, ms) < total(track.startWeek, track.startMilliseconds)) break;
    found = &track;
  }
  return found;
}

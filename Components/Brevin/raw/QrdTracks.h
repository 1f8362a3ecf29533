#pragma once
// The track list of a scanned raw file: tracks in file order, the position (current track in
// the scan pass, next expected track in the conversion pass) and the reference track, the
// values of the last finished track.

#include "Components/Brevin/raw/QrdTrack.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

class CQrdTracks {
 public:
  using Key = CQrdTrack::RecordKey;

  CQrdTracks() = default;
  CQrdTracks(const CQrdTracks& other);
  CQrdTracks& operator=(const CQrdTracks& other);
  ~CQrdTracks() = default;

  void Clear();
  void ResetPosition() { position_ = kNone; }

  // Scan-pass setters: each gives the new-track flag (and clears it); 0 when a needed track
  // could not be made.
  int SetAntennaType(const Key& key, const CQrdTrack::AntennaData& data);
  int SetAntennaHeight(const Key& key, const CQrdTrack::AntennaData& data);
  int SetPoint(const Key& key, const CQrdTrack::PointData& data);
  int SetInterval(const Key& key, long ms);
  int SetTrackTime(unsigned long week, unsigned long ms);
  int SetTrackHasObs();

  int NewTrack(const Key& key);
  int FinishTrack();

  // Conversion pass: the track at the position when it carries key (the position then moves
  // on), else null with the position kept.
  CQrdTrack* GetTrack(unsigned char type, unsigned long ordinal);
  CQrdTrack* GetCurrentTrack();
  // The scanned track an epoch belongs to: the last one starting at or before it (the first
  // when the epoch lies before all); null for an empty list. Converters take it for epochs
  // that come before any settings record handed them a track.
  const CQrdTrack* TrackAt(std::uint32_t week, std::uint32_t ms) const;
  CQrdTrack& GetReferenceTrack() { return reference_; }
  void Assign(const CQrdTrack& reference) { reference_ = reference; }

  std::size_t GetCount() const { return tracks_.size(); }
  const CQrdTrack& GetAt(std::size_t index) const { return tracks_[index]; }
  // Index of the position; GetCount () when it stands past the last track, -1 when null.
  long GetPositionIndex() const { return position_ == kNone ? -1 : static_cast<long>(position_); }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  CQrdTrack* current();
  bool ensureTrack(const Key& key);
  int takeNewTrackFlag();
  static std::uint32_t changesAgainst(const CQrdTrack& track, const CQrdTrack& reference);

  std::deque<CQrdTrack> tracks_;
  std::size_t position_ = kNone;
  int newTrack_ = 0;
  CQrdTrack reference_;
  // The last track finished (its index) and the reference it was finished against. A
  // finished track keeps its observations, so it is never removed and its index stays its own.
  std::optional<std::pair<std::size_t, CQrdTrack>> beforeFinished_;
};

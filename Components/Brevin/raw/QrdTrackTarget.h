#pragma once
// Where the conversion pass hands the tracks of the scan. Both raw readers route them the same
// way: every settings record that can start a track (antenna type, antenna height, date/time
// and initial position, point or temporary point, logging rate) hands the track it started in
// the scan to the converter reading, before its record reaches the sink. The RINEX and the
// quality-control converters of both generations take tracks only from here.

class CQrdTrack;

class IQrdTrackTarget {
 public:
  virtual ~IQrdTrackTarget() = default;
  // track is never null; it lives as long as the scan's track list.
  virtual void WriteTrack(const CQrdTrack* track) = 0;
};

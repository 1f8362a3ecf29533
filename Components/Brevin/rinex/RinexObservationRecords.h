#pragma once
// The data part of a RINEX 2 observation file, fed line by line: epochs with their satellite
// lists and values, snapped to the epoch time grid, and the event records that delimit the
// occupations (markers). Lines may come from any number of blocks: the parser keeps an
// unfinished epoch or event until its next line arrives.

#include "Components/Basics/MjdTime.h"
#include "Components/Brevin/rinex/RinexRawHeaders.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace RinexRaw {

struct _OBS_ITEM {
  double value = 0.0;  // 0.0 for a blank field
  std::uint8_t lossOfLock = 0;
  std::uint8_t strength = 0;
};

struct _EPOCH_SATELLITE {
  _PRN prn;
  std::uint32_t l1Factor = 0;  // 0: the header's default applies
  std::uint32_t l2Factor = 0;
  std::vector<_OBS_ITEM> items;  // one per type of the epoch, in type order
};

struct _EPOCH {
  mjd::time time;              // on the epoch time grid
  double gridShiftSeconds = 0.0;  // subtracted from the time as written
  std::int32_t flag = 0;
  std::uint32_t motion = 0;
  double clockOffset = 0.0;
  std::uint64_t offset = 0;    // file offset of the epoch line
  std::vector<std::uint16_t> types;
  std::vector<_EPOCH_SATELLITE> satellites;
};

// Motion codes of the events that start a marker.
enum Motion : std::uint32_t { kStatic = 0, kMotionFlag7 = 1, kMoving = 2, kFirstEpochMoving = 3 };

class ObservationRecordSink {
 public:
  virtual ~ObservationRecordSink() = default;
  virtual void onEpoch(_EPOCH& epoch) = 0;
  // Flags 2, 3 and 7: a new marker begins; its header lines follow through onEventHeaderLine.
  virtual void onNewMarker(std::int32_t flag, std::uint32_t motion) = 0;
  // A header line of an event record (flags 2, 3, 7 and 4), with its line text.
  virtual void onEventHeaderLine(std::int32_t flag, std::string_view line) = 0;
  // An epoch line with flag 2 and a date (kinematic data begins).
  virtual void onKinematic() {}
};

class ObservationRecordParser {
 public:
  ObservationRecordParser(const _OBSERVATION_HEADER& header, const HeaderReaderState& state,
                          ObservationRecordSink& sink);

  // One line without its line end; `offset` is the file offset of its first byte. False when
  // the data is damaged: status() and the first error text tell why.
  bool feedLine(std::string_view line, std::uint64_t offset);
  // The end of the data: an unfinished epoch is dropped, an unfinished event ends. Value
  // lines missing after the first line of the last satellite are blank (missing values).
  void finish();

  // Observation types of the following epochs (an event record may change them).
  void setTypes(std::vector<std::uint16_t> types) { types_ = std::move(types); }
  // The interval of the epoch time grid: learnt from the epochs so far; set when a reading
  // starts again in the middle of the data.
  double shortestIntervalMs() const { return shortestIntervalMs_; }
  // With values unwanted, value fields are only checked to be numbers (the first error text
  // is the same) and epochs come without values: for counting epochs fast.
  void setValuesWanted(bool wanted) { valuesWanted_ = wanted; }
  void setShortestIntervalMs(double ms) { shortestIntervalMs_ = ms; }
  bool epochPending() const { return stage_ != Stage::kIdle; }

  int status() const { return status_; }
  std::uint32_t errorCode() const { return errorCode_; }
  const std::string& errorText() const { return errorText_; }

 private:
  enum class Stage { kIdle, kSatelliteList, kValues, kEventLines };

  bool readEpochLine(std::string_view line, std::uint64_t offset);
  bool readEventLine(std::string_view line);
  bool startEvent(std::int32_t flag, long count);
  void readSatellites(std::string_view line, std::size_t count);
  bool readValueLine(std::string_view line);
  void snapToGrid();
  void finishEpoch();
  bool fail(int status, std::uint32_t code, unsigned message, std::string_view text);
  std::size_t valueLinesPerSatellite() const;

  ObservationRecordSink& sink_;
  const HeaderReaderState& state_;
  std::vector<std::uint16_t> types_;
  double shortestIntervalMs_;
  long previousDayMs_ = -1;
  long previousDay_ = 0;

  Stage stage_ = Stage::kIdle;
  _EPOCH epoch_;
  std::size_t satellitesDue_ = 0;
  std::size_t satelliteAt_ = 0;
  std::size_t valueLineAt_ = 0;
  std::int32_t eventFlag_ = 0;
  long eventLinesDue_ = 0;
  bool valuesWanted_ = true;

  int status_ = 0;
  std::uint32_t errorCode_ = 0;
  std::string errorText_;
};

}  // namespace RinexRaw

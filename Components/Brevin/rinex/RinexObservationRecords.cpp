/*
 * Parses observation data as a state machine that takes one line at a time. An idle parser decides
 * whether a line opens an epoch or an event; the stage then says how following lines are read: as
 * more of the satellite list, as values, or as lines of the event. A finished epoch goes to the
 * sink with its time moved onto a regular grid and its code ranges corrected for that move. The
 * sink may change the type list between epochs. After a failure the status stays set and further
 * lines are refused.
 */
#include "Components/Brevin/rinex/RinexObservationRecords.h"

#include "Components/Brevin/rinex/LibraryMessages.h"
#include "Components/Brevin/rinex/RinexHeaderRead.h"
#include "Components/Brevin/rinex/RinexLabelText.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace RinexRaw {
namespace {

constexpr unsigned kInvalidNumber = 1020;
constexpr unsigned kInvalidDate = 1021;
constexpr int kStatusDamaged = 3;
constexpr int kStatusBadRecord = 20;
// Twelve entries of three columns fill columns 32 to 67, so after a full list the clock offset is
// looked for from column 68.
constexpr std::size_t kListColumn = 32;
constexpr std::size_t kSatellitesPerLine = 12;
constexpr std::size_t kFieldWidth = 16;
constexpr std::size_t kValuesPerLine = 5;
constexpr std::size_t kLongestValueLine = 160;
// In metres per second, so a time shift in seconds becomes a range in metres.
constexpr double kSpeedOfLight = 299792458.0;

// Numbers of a line read as scanf reads "%d %d ...": each skips blanks; the first that does not
// convert ends the reading. Gives how many were read.
struct LineScanner {
  std::string_view rest;
  bool whole(long& out) {
    std::size_t used = 0;
    long v = platform::text::crtStrtol(rest, &used);
    if (used == 0) return false;
    out = v;
    rest.remove_prefix(used);
    return true;
  }
  bool real(double& out) {
    std::size_t used = 0;
    double v = platform::text::crtStrtod(rest, &used);
    if (used == 0) return false;
    out = v;
    rest.remove_prefix(used);
    return true;
  }
};

std::size_t leadingBlanks(std::string_view line) {
  std::size_t n = 0;
  while (n < line.size() && line[n] == ' ') ++n;
  return n;
}

bool isBlankLine(std::string_view line) {
  for (char c : line) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  }
  return true;
}

// What parseDouble takes for a field: a sign, digits with at most one point, and an
// exponent (E or D) with digits; the value itself is not computed.
bool isDecimalNumber(std::string_view text) {
  std::size_t at = 0;
  auto digits = [&] {
    const std::size_t from = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    return at - from;
  };
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  std::size_t mantissa = digits();
  if (at < text.size() && text[at] == '.') {
    ++at;
    mantissa += digits();
  }
  // At least one digit is needed on either side of the point: "5." and ".5" pass, while "." or a
  // lone sign does not.
  if (mantissa == 0) return false;
  if (at < text.size() && (text[at] == 'E' || text[at] == 'e' || text[at] == 'D' || text[at] == 'd')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (digits() == 0) return false;
  }
  return at == text.size();
}

std::uint8_t digitAt(std::string_view line, std::size_t at) {
  // A short line, a blank and a non-digit all give 0, so they cannot be told from a written 0.
  if (at >= line.size()) return 0;
  char c = line[at];
  return (c >= '0' && c <= '9') ? static_cast<std::uint8_t>(c - '0') : 0;
}

std::string dateText(long year, long month, long day, long hour, long minute, double seconds) {
  return platform::text::crtFormat("%5.4ld%3.2ld%3.2ld%3.2ld%3.2ld%11.7f", year, month, day, hour, minute, seconds);
}

}  // namespace

ObservationRecordParser::ObservationRecordParser(const _OBSERVATION_HEADER& header, const HeaderReaderState& state,
                                                 ObservationRecordSink& sink)
    : sink_(sink), state_(state), types_(header.observationTypeList), shortestIntervalMs_(state.shortestIntervalMs) {}

bool ObservationRecordParser::fail(int status, std::uint32_t code, unsigned message, std::string_view text) {
  status_ = status;
  // Only the first text is kept. Message 0 means a failure that is reported by its status alone.
  if (errorText_.empty() && message != 0) {
    errorCode_ = code;
    errorText_ = rinex::libraryMessage(message, text);
  }
  stage_ = Stage::kIdle;
  // The result is constantly false, so that callers can return it directly as their own.
  return false;
}

std::size_t ObservationRecordParser::valueLinesPerSatellite() const {
  // Rounds up: 5 types need one line and 6 need two. No types give 0, and callers must then finish
  // the epoch at once, as no value line will come.
  return (epoch_.types.size() + kValuesPerLine - 1) / kValuesPerLine;
}

bool ObservationRecordParser::feedLine(std::string_view line, std::uint64_t offset) {
  if (status_ != 0) return false;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  switch (stage_) {
    case Stage::kSatelliteList: {
      // With 14 satellites the epoch line lists 12, and this line brings the remaining 2.
      std::size_t count = std::min(satellitesDue_, kSatellitesPerLine);
      readSatellites(line, count);
      if (satellitesDue_ > 0) return true;
      stage_ = Stage::kValues;
      if (epoch_.satellites.empty() || valueLinesPerSatellite() == 0) finishEpoch();
      return true;
    }
    case Stage::kValues: return readValueLine(line);
    case Stage::kEventLines:
      // The stage changes before the sink is told, so after the last line of the event the parser
      // is ready for an epoch. Lines of flag 6 are counted off but not handed on.
      if (--eventLinesDue_ <= 0) stage_ = Stage::kIdle;
      if (eventFlag_ != 6) sink_.onEventHeaderLine(eventFlag_, line);
      return true;
    case Stage::kIdle: break;
  }
  if (isBlankLine(line)) return true;
  // So many leading blanks leave no room for a date, so the line can only be an event with its
  // flag and count.
  if (leadingBlanks(line) >= 20) return readEventLine(line);
  return readEpochLine(line, offset);
}

bool ObservationRecordParser::readEventLine(std::string_view line) {
  LineScanner scan{line};
  long flag = 0;
  long count = 0;
  if (!scan.whole(flag)) return fail(kStatusBadRecord, 0, 0, {});
  // The result is not checked on purpose of the format: a missing count stays 0 and no lines are
  // then expected.
  scan.whole(count);
  if (flag == 1) flag = 0;
  return startEvent(static_cast<std::int32_t>(flag), count);
}

bool ObservationRecordParser::startEvent(std::int32_t flag, long count) {
  switch (flag) {
    case 0:
    case 5: return true;
    case 2:
    case 3:
    case 7:
      // The sink hears of the marker before its header lines arrive, so that they are applied to
      // the new marker and not to the previous one.
      sink_.onNewMarker(flag, flag == 2 ? kMoving : flag == 3 ? kStatic : kMotionFlag7);
      break;
    case 4:
    case 6: break;
    default: return fail(kStatusBadRecord, 0, 0, {});
  }
  if (count > 0) {
    eventFlag_ = flag;
    eventLinesDue_ = count;
    stage_ = Stage::kEventLines;
  }
  return true;
}

bool ObservationRecordParser::readEpochLine(std::string_view line, std::uint64_t offset) {
  LineScanner scan{line};
  long year = 0, month = 0, day = 0, hour = 0, minute = 0, flag = 0, count = 0;
  double seconds = 0.0;
  // Values are converted from left to right and the first failure ends the test. A line that does
  // not fit, or has no satellites or lines to announce, is skipped without being treated as
  // damage.
  if (!(scan.whole(year) && scan.whole(month) && scan.whole(day) && scan.whole(hour) && scan.whole(minute) &&
        scan.real(seconds) && scan.whole(flag) && scan.whole(count)) ||
      count <= 0) {
    return true;  // not an epoch line: passed over
  }
  // An epoch with flag 1 is parsed exactly like an ordinary one.
  if (flag == 1) flag = 0;
  if (year >= 100 && year < 1900) return fail(kStatusBadRecord, 0, 0, {});
  year = widenYear(static_cast<int>(year));
  if (!mjd::time::IsValidDateTime(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day),
                                  static_cast<int>(hour), static_cast<int>(minute), seconds) ||
      day < 1 || hour < 0 || minute < 0 || seconds < 0.0) {
    return fail(kStatusBadRecord, 1, kInvalidDate, dateText(year, month, day, hour, minute, seconds));
  }
  // Comes before startEvent, so the sink gets onKinematic first and onNewMarker after it.
  if (flag == 2) sink_.onKinematic();
  if (flag != 0) return startEvent(static_cast<std::int32_t>(flag), count);

  epoch_ = {};
  epoch_.time = mjd::time(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day),
                          static_cast<int>(hour), static_cast<int>(minute), seconds);
  epoch_.offset = offset;
  // The epoch keeps its own copy of the types, so a later setTypes does not change how its value
  // lines are read.
  epoch_.types = types_;
  epoch_.satellites.reserve(static_cast<std::size_t>(std::min(count, 999L)));
  // The cap of 999 limits how many satellites a wrong count can make the parser reserve and wait
  // for.
  satellitesDue_ = static_cast<std::size_t>(std::min(count, 999L));
  std::size_t onFirstLine = std::min(satellitesDue_, kSatellitesPerLine);
  readSatellites(line, onFirstLine);
  // With 5 satellites the list ends at column 47, and the clock offset is read from there. If
  // nothing converts, it stays 0.0.
  std::size_t afterList = kListColumn + 3 * onFirstLine;
  std::size_t used = 0;
  if (afterList < line.size()) {
    double clock = platform::text::crtStrtod(line.substr(afterList), &used);
    if (used > 0) epoch_.clockOffset = clock;
  }
  satelliteAt_ = 0;
  valueLineAt_ = 0;
  snapToGrid();
  stage_ = satellitesDue_ > 0 ? Stage::kSatelliteList : Stage::kValues;
  if (stage_ == Stage::kValues && valueLinesPerSatellite() == 0) finishEpoch();
  return true;
}

void ObservationRecordParser::readSatellites(std::string_view line, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t at = kListColumn + 3 * i;
    // A list cut short still adds an entry for each satellite announced, made from an empty field,
    // so the number of value lines expected stays right.
    std::string_view field = at < line.size() ? line.substr(at, 3) : std::string_view{};
    _EPOCH_SATELLITE satellite;
    satellite.prn = PrnOfObserv(field);
    satellite.l1Factor = state_.waveLengthFact1(satellite.prn);
    satellite.l2Factor = state_.waveLengthFact2(satellite.prn);
    if (valuesWanted_) satellite.items.resize(epoch_.types.size());
    epoch_.satellites.push_back(std::move(satellite));
  }
  satellitesDue_ -= count;
}

bool ObservationRecordParser::readValueLine(std::string_view line) {
  if (line.size() > kLongestValueLine) return fail(kStatusDamaged, 0, 0, {});
  auto& items = epoch_.satellites[satelliteAt_].items;
  for (std::size_t j = 0; j < kValuesPerLine; ++j) {
    // The second line of a satellite has valueLineAt_ 1, so its third field (j = 2) is type 7. It
    // starts at column 32, with its two digits at columns 46 and 47.
    std::size_t type = valueLineAt_ * kValuesPerLine + j;
    if (type >= epoch_.types.size()) break;
    std::size_t at = j * kFieldWidth;
    std::string_view field = at < line.size() ? line.substr(at, 14) : std::string_view{};
    const std::string_view value = trimmedView(field);
    if (!valuesWanted_) {
      // The text is checked here but not converted, so damaged data fails with the same message
      // whether or not values are wanted.
      if (!value.empty() && !isDecimalNumber(value)) return fail(kStatusDamaged, 1, kInvalidNumber, value);
      continue;
    }
    if (!value.empty()) {
      auto number = platform::text::parseDouble(value);
      if (!number) return fail(kStatusDamaged, 1, kInvalidNumber, value);
      items[type].value = *number;
    }
    items[type].lossOfLock = digitAt(line, at + 14);
    items[type].strength = digitAt(line, at + 15);
  }
  if (++valueLineAt_ < valueLinesPerSatellite()) return true;
  valueLineAt_ = 0;
  if (++satelliteAt_ < epoch_.satellites.size()) return true;
  finishEpoch();
  return true;
}

// Moves the epoch time to the nearest grid point and records the shift for finishEpoch. The grid
// depends on the shortest interval seen so far, which is why a reading that starts midway must be
// given that interval.
void ObservationRecordParser::snapToGrid() {
  double dayMs = epoch_.time.GetMjdFractMilliseconds();
  long wholeMs = static_cast<long>(std::trunc(dayMs));
  long day = epoch_.time.GetMjdDay();
  if (previousDayMs_ >= 0) {
    // The day difference carries the sum over midnight: from 86,399,000 ms to 0 ms on the next day
    // gives 1,000 ms. Repeated or backward times give no positive difference and leave the
    // interval alone.
    double difference = (day - previousDay_) * 86400000.0 + (wholeMs - previousDayMs_);
    if (difference > 0 && difference < shortestIntervalMs_) shortestIntervalMs_ = difference;
  }
  previousDayMs_ = wholeMs;
  previousDay_ = day;
  // One unit is 1e-8 seconds, so the grid spacings are 50 ms, 100 ms and 1 s. Intervals up to 80
  // ms use the first and those up to 800 ms the second.
  long long spacing = shortestIntervalMs_ <= 80.0 ? 5000000LL : shortestIntervalMs_ <= 800.0 ? 10000000LL : 100000000LL;
  long long units = std::llround(dayMs * 100000.0);
  long long remainder = units % spacing;
  // Makes the shift go to the nearer side. On the 1 s grid, 29.999 s leaves 99,900,000 units,
  // which becomes -100,000, a shift of -0.001 s, and the time becomes 30 s.
  if (remainder * 2 >= spacing) remainder -= spacing;
  double shift = static_cast<double>(remainder) * 1e-8;
  epoch_.gridShiftSeconds = shift;
  if (shift != 0.0) epoch_.time.SubSeconds(shift);
}

void ObservationRecordParser::finishEpoch() {
  if (epoch_.gridShiftSeconds != 0.0) {
    // A shift of 0.001 s changes a range by 299,792.458 m. Only C1, P1 and P2 are corrected; the
    // other types keep the values read.
    const double correction = epoch_.gridShiftSeconds * kSpeedOfLight;
    for (std::size_t t = 0; t < epoch_.types.size(); ++t) {
      std::uint16_t code = epoch_.types[t];
      if (code != kC1 && code != kP1 && code != kP2) continue;
      for (auto& satellite : epoch_.satellites) {
        if (t >= satellite.items.size()) continue;  // an epoch counted without its values
        double& value = satellite.items[t].value;
        // Zero stands for a blank field and must stay zero, or a missing value would turn into a
        // range.
        if (std::fabs(value) > std::numeric_limits<double>::epsilon()) value -= correction;
      }
    }
  }
  // Set before the sink is called. The sink may also move the epoch's contents away, as nothing
  // here reads them afterwards.
  stage_ = Stage::kIdle;
  sink_.onEpoch(epoch_);
}

void ObservationRecordParser::finish() {
  // Writers leave out the blank value lines of the last satellite at the end of a file: once
  // one of its lines was read, the rest are missing values, not a cut epoch.
  if (stage_ == Stage::kValues && satelliteAt_ + 1 == epoch_.satellites.size() && valueLineAt_ > 0) {
    finishEpoch();
    return;
  }
  // An epoch cut off earlier than that is dropped and never reaches the sink.
  if (stage_ == Stage::kSatelliteList || stage_ == Stage::kValues) epoch_ = {};
  stage_ = Stage::kIdle;
}

}  // namespace RinexRaw
